// What the account group and account masters share: the id of the row shown,
// the commands New, Edit, Delete, Search, Save, Cancel and Close on their
// function keys (F8 new, F2 edit, F3 delete, F9 search, F6 save, F7 cancel),
// the search over the window and the mark of a row being added.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>
#include <functional>
#include <optional>

class MasterFormWindow : public QWidget {
    Q_OBJECT
public:
    QLabel* lblId = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;

    // Shows the search dialog over this window and gives the id picked, 0
    // for none; tests may replace it.
    std::function<long long()> openSearch;

    bool adding() const { return m_adding; }

    virtual void cmdNew_Click() = 0;
    virtual void cmdEdit_Click() = 0;
    virtual void cmdSave_Click() = 0;
    virtual void cmdDel_Click() = 0;
    // The row picked in the search shown, ready to edit or delete.
    void cmdSearch_Click();
    // The empty form again.
    void cmdCancel_Click();

protected:
    MasterFormWindow(AppState& st, QWidget* parent);

    // The id box and the seven commands, wired to their handlers and keys.
    void makeCommands(const QString& closeCaption);
    // The search is a Dialog over this window, given the name and code boxes.
    template <class Dialog>
    void searchWith(QLineEdit* name, QLineEdit* code)
    {
        openSearch = [this, name, code] {
            Dialog dlg(m_st, name, code, this);
            dlg.exec();
            return dlg.picked;
        };
    }
    // The kind's empty form; the row of id() shown (false: none shown).
    virtual void resetForm() = 0;
    virtual bool showRow() = 0;
    void setButtons(bool nw, bool edit, bool del, bool search, bool save, bool cancel);
    long long id() const { return m_id; }
    // Takes the row's id and shows it in lblId (empty for 0).
    void setId(long long id);
    // After the read of the row of id() (readOk false: it failed and showed
    // its box): a row no longer there says gone and the id goes. Gives
    // whether there is a row to show.
    template <class Row>
    bool rowRead(bool readOk, const std::optional<Row>& row, const QString& gone)
    {
        if (readOk && !row)
            rowGone(gone);
        return readOk && row;
    }
    void rowGone(const QString& gone);

    AppState& m_st;
    bool m_adding = false;
    long long m_id = 0;  // the row shown (or the id a new row takes); 0 for none
};
