// Modal entry window of a small master: adds a row (empty id) or edits the
// row whose id the list window handed over, then closes after the save.
#pragma once

#include "core/AppState.h"
#include "masters/SmallMasters.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>
#include <array>

class DbError;

class MasterEntryDialog : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString windowName;      // FrmGdnEntry
        QString caption;         // "Add/Edit Godown Entry"
        QString idLabelName;     // lblGdn1Id
        QString codeCaption;     // "Code :"; empty: no code box
        QString nameBoxName;     // TxtGdn
        QString nameCaption;     // "Godown :"
        bool locations = false;  // the Location list CboLoc
    };

    MasterEntryDialog(AppState& st, SmallMasters::Kind kind, const Setup& setup, const QString& idText,
                      QWidget* parent = nullptr);

    QLineEdit* txtCode = nullptr;  // null when the master has no code
    QLineEdit* txtName = nullptr;
    QComboBox* CboLoc = nullptr;  // null without a location list
    QLabel* lblId = nullptr;      // shows the row's id; empty for a new row until saved
    // 0 "&Save", 1 "&Cancel"
    std::array<QPushButton*, 2> Command1{};

    void FillLocations();
    void ShowEntry(const SmallMasters::Row& row);
    bool ValidateEntry();
    // Validates and writes; true when saved (the window then closes).
    bool SaveEntry();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusOn(QWidget* w);
    long long id() const { return m_id; }
    // A term that another row already has: box, box emptied, focus kept.
    bool refuseDuplicateTerm();

    AppState& m_st;
    SmallMasters::Kind m_kind;
    long long m_id = 0;  // the row's id; 0 for a new row until saved
    bool m_checking = false;
};
