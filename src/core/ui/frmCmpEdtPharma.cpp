/*
 * Edits the stored details of the company whose id is in the application state. The constructor
 * builds the shared company fields, adds a state list, then fills that list and loads the company
 * into the controls. Saving checks type and state, writes the details, and reloads the company
 * information into the state before the dialog accepts. The database steps up to the save run
 * inside an error guard.
 */
#include "core/ui/frmCmpEdtPharma.h"

#include "core/Companies.h"
#include "core/Msg.h"
#include "core/SubMainPharma.h"
#include "core/ui/CompanyFields.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmCmpEdtPharma::frmCmpEdtPharma(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmCmpEdtPharma"));
    setWindowTitle(QStringLiteral("Company Information"));
    const CompanyFields::Window body = CompanyFields::build(this);
    fields = body.fields;
    cboType = body.cboType;
    // Starts with no type, so if the load fails before setting one, cmdsave_Click asks for it.
    cboType->setCurrentIndex(-1);
    cmdsave = body.cmdsave;
    cmdclose = body.cmdclose;
    cmbState = WindowBuild::listField(this, QStringLiteral("cmbState"), false);
    CompanyFields::dropDownOnFocus(cmbState);
    body.form->addRow(QStringLiteral("GST State"), cmbState);
    connect(cmdsave, &QPushButton::clicked, this, &frmCmpEdtPharma::cmdsave_Click);
    // The states must be listed first, because LoadCompany picks one by comparing its name with
    // the list entries.
    PopCombo();
    LoadCompany();
}

void frmCmpEdtPharma::PopCombo()
{
    ErrorBox::guard(QStringLiteral("PopCombo"), [&] {
        cmbState->clear();
        // The code is held as an int, so "07" becomes 7 and cmdsave_Click reads it back as "7".
        for (const Companies::GstState& s : Companies::GSTStates(*m_st.gcnDatSet, QStringLiteral("PopCombo")))
            cmbState->addItem(s.name, s.code.toInt());
        cmbState->setCurrentIndex(-1);
    });
}

void frmCmpEdtPharma::LoadCompany()
{
    ErrorBox::guard(QStringLiteral("Showing comp info"), [&] {
        QString res1;
        const Companies::Details d = Companies::Load(*m_st.gcnSys, m_st.gintNewId, &res1);
        CompanyFields::write(fields, d);
        // findData gives -1 for a type not in the list, which leaves the box empty and makes the
        // save ask for one.
        cboType->setCurrentIndex(cboType->findData(Companies::TypeOf(res1)));
        const QString state = d.value(QStringLiteral("NewState")).trimmed();
        // Stays -1 when no name matches, so the user must choose a state before saving. The match
        // ignores case and outer spaces: " kerala" finds "Kerala".
        int found = -1;
        for (int i = 0; i < cmbState->count() && found < 0; ++i)
            if (cmbState->itemText(i).trimmed().compare(state, Qt::CaseInsensitive) == 0)
                found = i;
        cmbState->setCurrentIndex(found);
    });
}

bool frmCmpEdtPharma::cmdsave_Click()
{
    if (cboType->currentIndex() < 0) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("Please select company type. Data not saved"),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    if (cmbState->currentIndex() < 0) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("Please select STATE."), Msg::Icon::Information,
                   Msg::Ok, Msg::Ok});
        cmbState->setFocus();
        return false;
    }
    Companies::Edit e;
    e.details = CompanyFields::read(fields);
    e.companyType = cboType->currentData().toInt();
    e.stateName = cmbState->currentText();
    e.stateCode = cmbState->currentData().toString();
    // A failed save keeps the row as it was and the window with what was typed.
    if (!ErrorBox::guard(QStringLiteral("Saving"), [&] { Companies::Save(*m_st.gcnSys, m_st.gintNewId, e); }))
        return false;
    // Runs only after a successful save, so the application state takes up the new details before
    // the main window refreshes its status.
    SubMainPharma::LoadCompanyInfo(m_st, m_st.gintNewId, *m_st.gcnSys);
    if (m_st.gfrmMain)
        QMetaObject::invokeMethod(m_st.gfrmMain, "refreshStatus");
    accept();
    return true;
}
