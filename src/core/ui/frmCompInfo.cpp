/*
 * Collects the details, type and period of a new company and hands them to the creation code. The
 * constructor proposes a one-year period, and an opener's request can turn the dialog into the
 * common-counter set-up, which also fixes the name. Leaving the To date checks the length of the
 * period. A successful save clears the open company ids in the application state and closes the
 * dialog, while a database error leaves it open.
 */
#include "core/ui/frmCompInfo.h"

#include "core/Companies.h"
#include "core/Msg.h"
#include "core/ui/CompanyFields.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmCompInfo::frmCompInfo(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmCompInfo"));
    setWindowTitle(QStringLiteral("Company Information"));
    const CompanyFields::Window body = CompanyFields::build(this);
    fields = body.fields;
    txtNewName = fields.value(QStringLiteral("NewName"));
    cboType = body.cboType;
    cmdsave = body.cmdsave;
    cmdclose = body.cmdclose;
    dtpFinDate = WindowBuild::dateField(this, QStringLiteral("dtpFinDate"));
    DTPToDt = WindowBuild::dateField(this, QStringLiteral("DTPToDt"));
    body.form->addRow(QStringLiteral("Period From"), dtpFinDate);
    body.form->addRow(QStringLiteral("To"), DTPToDt);

    const QDate from = Companies::DefaultFrom(QDate::currentDate());
    dtpFinDate->setDate(from);
    // One year less a day, as both ends belong to the period: from 1 April 2024 this gives 31
    // March 2025.
    DTPToDt->setDate(from.addYears(1).addDays(-1));
    cboType->setCurrentIndex(0);
    // Connected after the default dates are set. The check runs when editing of the To date ends,
    // not when the From date changes.
    connect(DTPToDt, &QLineEdit::editingFinished, this, &frmCompInfo::ValidatePeriod);
    connect(cmdsave, &QPushButton::clicked, this, &frmCompInfo::cmdsave_Click);
}

// The delegated constructor has to build the fields first, because setIntDecideId writes into
// txtNewName. Without the argument the id stays 0 and the name can be typed.
frmCompInfo::frmCompInfo(AppState& st, const OpenRequest& req, QWidget* parent) : frmCompInfo(st, parent)
{
    const auto decide = req.args.constFind(QStringLiteral("intDecideId"));
    if (decide != req.args.constEnd())
        setIntDecideId(decide->toInt());
}

void frmCompInfo::setIntDecideId(int id)
{
    m_decideId = id;
    if (id == 1) {
        txtNewName->setText(Companies::CommonCounterName);
        txtNewName->setReadOnly(true);
    }
}

bool frmCompInfo::ValidatePeriod()
{
    if (!Companies::PeriodTooLong(dtpFinDate->date(), DTPToDt->date()))
        return true;
    Msg::show({QStringLiteral("Validation message"),
               QStringLiteral("The accounting period is more than one year.\nPeriod can be up to maximum of one year."),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
    DTPToDt->setFocus();
    return false;
}

bool frmCompInfo::cmdsave_Click()
{
    // Only a fully empty name is refused here; a name of spaces passes this test.
    if (txtNewName->text().isEmpty()) {
        Msg::show(
            {QStringLiteral("Validation message"), Companies::MsgNoName, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        txtNewName->setFocus();
        return false;
    }
    Companies::NewCompany c;
    c.details = CompanyFields::read(fields);
    c.companyType = cboType->currentData().toInt();
    c.frDate = dtpFinDate->date();
    c.toDate = DTPToDt->date();
    // The id is turned into a flag here, so an id other than 1 creates an ordinary company.
    c.commonCounter = m_decideId == 1;
    c.firstCompany = m_st.gblnFirstCo != 0;
    try {
        Companies::Create(m_st, c);
    } catch (const DbError& e) {
        // Nothing was kept; the typed details stay for another try.
        Msg::show({QStringLiteral("Information message"),
                   QStringLiteral("Read following message, Try again or else install once more.\n\n%1 %2")
                       .arg(e.number())
                       .arg(e.description()),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    }
    // The new company is opened through the company and year selection.
    m_st.gintNewId = 0;
    m_st.gintOldId = 0;
    // Cleared only after Create has succeeded, so a retry after a failure still goes in as the
    // first company.
    m_st.gblnFirstCo = 0;
    if (m_st.gfrmMain)
        QMetaObject::invokeMethod(m_st.gfrmMain, "refreshStatus");
    accept();
    return true;
}

void frmCompInfo::ClearFields()
{
    // Read-only fields are skipped, so the fixed common-counter name survives. as_const keeps the
    // loop from detaching the shared hash.
    for (QLineEdit* e : std::as_const(fields))
        if (!e->isReadOnly())
            e->clear();
}
