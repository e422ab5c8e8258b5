/*
 * Prints one account's bill-wise items as on a date in one of three forms, chosen in the first
 * option frame, while the second frame narrows the kinds of document. cmdOk_Click checks the rate
 * and the destination, starts a run, has FillPendingBills or ProsRptAd fill it from the same
 * query(), lets setFormulas write the headings and then runs the matching report. The option
 * buttons are read anew at each of these steps, so a further form of report has to be carried
 * through the fill, the formulas and the report name.
 */
#include "accounts/ui/rptBWOST.h"

#include "core/mdlDate.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/DateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

rptBWOST::rptBWOST(AppState& st, QWidget* parent)
    : BillWiseReportWindow(st, parent, QStringLiteral("rptBWOST"), QStringLiteral("Bill Wise Outstanding"),
                           QStringLiteral("Account"))
{
    addAsOnDate();

    // The option pointers are null until choiceFrame has set them, so both frames must be made
    // before the defaults are checked further down.
    frmRpt = WindowBuild::choiceFrame(
        this, QStringLiteral("frmRpt"), QStringLiteral("Report options"),
        {{optPend, QStringLiteral("optPend"), QStringLiteral("P&ending bills.")},
         {optPendLet, QStringLiteral("optPendLet"), QStringLiteral("P&ending bills with letter")},
         {optAdj, QStringLiteral("optAdj"), QStringLiteral("&Adjusted bills")}},
        Qt::Vertical);

    frBills = WindowBuild::choiceFrame(this, QStringLiteral("frBills"), QStringLiteral("Bills options"),
                                       {{optAll, QStringLiteral("optAll"), QStringLiteral("Show all documents")},
                                        {optSal, QStringLiteral("optSal"), QStringLiteral("Sales bills only")},
                                        {optPur, QStringLiteral("optPur"), QStringLiteral("Purchase bills only")}},
                                       Qt::Vertical);

    auto* options = new QHBoxLayout;
    options->addWidget(frmRpt);
    options->addWidget(frBills);
    body()->addLayout(options);

    chkInt = named<QCheckBox>(this, QStringLiteral("chkInt"), QStringLiteral("Calculate interest by rate"));
    txtIntRate = named<QLineEdit>(this, QStringLiteral("txtIntRate"));
    auto* interest = new QHBoxLayout;
    interest->addWidget(chkInt);
    interest->addWidget(txtIntRate);
    body()->addLayout(interest);

    resize(429, 400);
    move(167, 67);
    optPend->setChecked(true);
    optAll->setChecked(true);

    fillAccounts();
    DTPToDt->setDate(mdlDate::TodayInYear(m_st));
}

// An empty message means the rate will do. Otherwise the message is shown, the cursor goes back to
// the rate box, and the false result stops cmdOk_Click before a run is started.
bool rptBWOST::CheckIntRate()
{
    const QString message = BillWiseReports::CheckIntRate(chkInt->isChecked(), txtIntRate->text());
    if (message.isEmpty())
        return true;
    Msg::info(message, QStringLiteral("Help message"));
    txtIntRate->setFocus();
    return false;
}

BillWiseReports::AccountQuery rptBWOST::query() const
{
    BillWiseReports::AccountQuery q;
    q.books = {m_st.gintNewId, m_st.gintOldId, m_st.gintLocId};
    q.actId = chosenId();
    q.asOn = DTPToDt->date();
    // Sales and purchase are tested by name; whatever else is chosen falls through to all kinds.
    q.kinds = optSal->isChecked()   ? BillWiseRun::Kinds::Sales
              : optPur->isChecked() ? BillWiseRun::Kinds::Purchase
                                    : BillWiseRun::Kinds::All;
    // The query takes the rate as a number, whereas setFormulas prints the text as it was typed.
    q.rate = LibFun01::Val(txtIntRate->text());
    // The computer's own date goes along separately from asOn, which the user may have set to
    // another day.
    q.today = QDate::currentDate();
    return q;
}

// Serves the pending list and the letter alike, as these differ only in formulas and report file.
// query() is called inside the lambda, so the controls are read when the fill begins.
bool rptBWOST::FillPendingBills()
{
    return fillRun(QStringLiteral("(Populating) "), QStringLiteral("There is no any document pending."),
                   [this](const BillWiseReports::Progress& p) {
                       return BillWiseReports::PendingBills(*m_st.gcnYear, *m_st.gcnDatSet, query(), p);
                   });
}

bool rptBWOST::ProsRptAd()
{
    return fillRun(QStringLiteral("(ProsRptAd) "), QStringLiteral("There is no any document."),
                   [this](const BillWiseReports::Progress& p) {
                       return BillWiseReports::AdjustedBills(*m_st.gcnYear, *m_st.gcnDatSet, query(), p);
                   });
}

// Slot 9 has two uses: the interest caption for the list and the adjusted bills, the first address
// line for the letter. The branch taken here must therefore agree with the report that cmdOk_Click
// names.
void rptBWOST::setFormulas()
{
    Cr.setFormula(7, QStringLiteral("AccountName='") + cmbActName->currentText() + QLatin1Char('\''));
    setOnDate();
    if (!optPendLet->isChecked()) {
        // A rate of 18 gives "Int @ 18%" in slot 9 and "Interest @ 18% a year" in slot 14; with an
        // empty box the note in slot 14 is an empty text.
        const QString rate = txtIntRate->text().trimmed();
        Cr.setFormula(9, QStringLiteral("Interest = 'Int @ ") + rate + QStringLiteral("%'"));
        // The heading names the rate only when one was given.
        Cr.setFormula(
            14, QStringLiteral("InterestNote='") +
                    (rate.isEmpty() ? QString() : QStringLiteral("Interest @ ") + rate + QStringLiteral("% a year")) +
                    QLatin1Char('\''));
        return;
    }
    // Declared outside the guard, so that after a failed lookup the letter's formulas are still
    // set, from an address left as it was constructed.
    BillWiseReports::Address a;
    ErrorBox::guardStep(QStringLiteral("(Printing) "),
                        [&] { a = BillWiseReports::AccountAddress(*m_st.gcnMst, chosenId()); });
    Cr.setFormula(9, QStringLiteral("ActAdd1='") + a.add1 + QLatin1Char('\''));
    Cr.setFormula(10, QStringLiteral("ActAdd2='") + a.add2 + QLatin1Char('\''));
    Cr.setFormula(11, QStringLiteral("ActAdd3='") + a.add3 + QLatin1Char('\''));
    Cr.setFormula(12, QStringLiteral("ActCity='") + a.city + QLatin1Char('\''));
    Cr.setFormula(13, QStringLiteral("ActPhone='") + a.phone + QLatin1Char('\''));
}

void rptBWOST::cmdOk_Click()
{
    if (!CheckIntRate() || !checkDestination())
        return;
    if (!startRun())
        return;
    // The report runs also when nothing was found: it shows an empty run.
    if (optAdj->isChecked())
        ProsRptAd();
    else
        FillPendingBills();
    prepareRequest();
    setFormulas();
    // optAdj is tested first here as it is for the fill above, which keeps the report file in step
    // with the kind of run that was built.
    runReport(optAdj->isChecked()       ? QStringLiteral("rptBillWRAdj")
              : optPendLet->isChecked() ? QStringLiteral("rptBillWRLet")
                                        : QStringLiteral("rptBillWisRpt"));
}
