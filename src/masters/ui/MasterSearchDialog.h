// The pick list the account and group search dialogs share: name, code and
// a hidden id per line; a header click sorts by that column as text; Select
// or a double click picks the line's id for the master window, Close picks
// none and empties the window's name and code.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class MasterSearchDialog : public QDialog {
    Q_OBJECT
public:
    QTreeWidget* lvS = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;
    // The id picked; 0 when closed without one.
    long long picked = 0;

    void cmdSelect_Click();
    void cmdClose_Click();

protected:
    MasterSearchDialog(AppState& st, const QString& name, const QStringList& headers, QLineEdit* txtName,
                       QLineEdit* txtCode, QWidget* parent);
    // Fills the list with (name, code, id) lines; none disables Select and the
    // list.
    struct Line {
        QString name;
        QString code;
        long long id;
    };
    void fill(const QList<Line>& lines);
    void reject() override;
    void showEvent(QShowEvent* e) override;

    AppState& m_st;

private:
    QLineEdit* m_txtName;
    QLineEdit* m_txtCode;
};
