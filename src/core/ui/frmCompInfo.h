// "Company Information": creates a company with its first financial year and
// databases; also sets up the common-counter company (intDecideId 1).
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>
#include <QHash>

class DateField;
struct OpenRequest;

class frmCompInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmCompInfo(AppState& st, QWidget* parent = nullptr);
    // The opener's intDecideId, when given, as setIntDecideId.
    frmCompInfo(AppState& st, const OpenRequest& req, QWidget* parent = nullptr);

    QHash<QString, QLineEdit*> fields;  // by NewMst column: txtNewName, ...
    QLineEdit* txtNewName = nullptr;
    QComboBox* cboType = nullptr;
    DateField* dtpFinDate = nullptr;
    DateField* DTPToDt = nullptr;
    QPushButton* cmdsave = nullptr;
    QPushButton* cmdclose = nullptr;

    int intDecideId() const { return m_decideId; }
    // 1: the common-counter set-up, its name fixed.
    void setIntDecideId(int id);
    // The one-year check of the To date; false keeps the focus there.
    bool ValidatePeriod();
    bool cmdsave_Click();
    // Empties every text field.
    void ClearFields();

private:
    AppState& m_st;
    int m_decideId = 0;
};
