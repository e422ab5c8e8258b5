/*
 * Prints the pending bills of one account group as on a date. The base window's account box is
 * turned to groups: the constructor fills its list with them, and the four overrides translate
 * between a group's id, code and name. cmdOk_Click checks the destination, starts a run and calls
 * ProsRpt, which refreshes the stored group ids through UpdateItemGroups before it fills the run
 * from the chosen side and documents. The heading and the report follow from the same option
 * buttons.
 */
#include "accounts/ui/rptBWOSTGrp.h"

#include "core/mdlDate.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

rptBWOSTGrp::rptBWOSTGrp(AppState& st, QWidget* parent)
    : BillWiseReportWindow(st, parent, QStringLiteral("rptBWOSTGrp"), QStringLiteral("Bill Wise Outstanding Group"),
                           QStringLiteral("Account GrP"))
{
    m_closeLabel = QStringLiteral("(Unloading) ");
    DTPFrDt = addDate(QStringLiteral("DTPFrDt"), QStringLiteral("From Date"));
    addAsOnDate();

    frSide = WindowBuild::choiceFrame(this, QStringLiteral("frSide"), QStringLiteral("Recievables or payables"),
                                      {{optRec, QStringLiteral("optRec"), QStringLiteral("Receivable")},
                                       {optPay, QStringLiteral("optPay"), QStringLiteral("Payable")},
                                       {OptRecPay, QStringLiteral("OptRecPay"), QStringLiteral("Both")}},
                                      Qt::Vertical);
    frDocs =
        WindowBuild::choiceFrame(this, QStringLiteral("frDocs"), QStringLiteral("Document options"),
                                 {{optSalPur, QStringLiteral("optSalPur"), QStringLiteral("Sales / Purchase bills")},
                                  {optAll, QStringLiteral("optAll"), QStringLiteral("All documents")}},
                                 Qt::Vertical);
    auto* options = new QHBoxLayout;
    options->addWidget(frSide);
    options->addWidget(frDocs);
    body()->addLayout(options);

    resize(401, 367);
    move(167, 67);
    OptRecPay->setChecked(true);
    optAll->setChecked(true);
    DTPFrDt->setDate(m_st.gdtFrDate);
    DTPToDt->setDate(mdlDate::TodayInYear(m_st));
    // The default document date replaces both.
    LXUtil01::SetDefaultDates(m_st, this);

    // The lambda hands over plain pairs of id and name, so the code that fills the list needs to
    // know nothing about groups.
    fillListFrom([this] {
        QList<QPair<long long, QString>> groups;
        for (const BillWiseReports::Group& g : BillWiseReports::ListedGroups(*m_st.gcnMst, m_st.gintNewId))
            groups.append({g.grpId, g.name});
        return groups;
    });
}

// The lookups by code and by name are made under gintNewId, while codeOf and nameOf below need the
// id alone.
long long rptBWOSTGrp::findByCode(const QString& code)
{
    return BillWiseReports::FindGroupByCode(*m_st.gcnMst, m_st.gintNewId, code);
}

long long rptBWOSTGrp::findByName(const QString& name)
{
    return BillWiseReports::FindGroupByName(*m_st.gcnMst, m_st.gintNewId, name);
}

QString rptBWOSTGrp::codeOf(long long id) { return BillWiseReports::GroupCode(*m_st.gcnMst, id); }

QString rptBWOSTGrp::nameOf(long long id) { return BillWiseReports::GroupName(*m_st.gcnMst, id); }

// A database error ends in a message here and is not reported to the caller. ProsRpt therefore
// goes on to the fill after a failed update, with the group ids as they then stand.
void rptBWOSTGrp::UpdateItemGroups()
{
    ErrorBox::guardWith(
        [&] {
            BillWiseReports::UpdateItemGroups(*m_st.gcnMst, *m_st.gcnYear, m_st.gintNewId,
                                              [this](int done, int total) { progress(done, total); });
        },
        [](const DbError& e) {
            Msg::info(e.userText(QStringLiteral("(Updating Group) "), DbError::Form::Plain),
                      QStringLiteral("Information message"));
        });
}

bool rptBWOSTGrp::ProsRpt()
{
    // This has to come before the fill, so that the fill meets the refreshed group ids.
    UpdateItemGroups();
    BillWiseReports::GroupQuery q;
    q.books = {m_st.gintNewId, m_st.gintOldId, m_st.gintLocId};
    q.grpId = chosenId();
    q.asOn = DTPToDt->date();
    // Receivable and payable are tested by name; whatever else is chosen counts as both sides.
    q.side = optRec->isChecked()   ? BillWiseReports::Side::Receivable
             : optPay->isChecked() ? BillWiseReports::Side::Payable
                                   : BillWiseReports::Side::Both;
    q.salesPurchase = optSalPur->isChecked();
    // q is a local captured by reference, which holds only as long as fillRun calls the lambda
    // before it returns; a fill put off until later would need a copy.
    return fillRun(QStringLiteral("(ProsRpt) "), QStringLiteral("There is no any document pending."),
                   [this, &q](const BillWiseReports::Progress& p) {
                       return BillWiseReports::GroupPendingBills(*m_st.gcnMst, *m_st.gcnYear, *m_st.gcnDatSet, q, p);
                   });
}

void rptBWOSTGrp::cmdOk_Click()
{
    // The destination is checked first, so a refused one does not start a run.
    if (!checkDestination() || !startRun())
        return;
    // The report runs also when nothing was found: it shows an empty run.
    ProsRpt();
    prepareRequest();
    const QString group = cmbActName->currentText();
    // The buttons are tested in the same order as in ProsRpt, so the heading names the side that
    // was filled. For a group "Debtors" with receivable chosen, slot 7 reads AccountName='Bills
    // receivable of Debtors'.
    Cr.setFormula(7, optRec->isChecked()   ? QStringLiteral("AccountName='Bills receivable of ") + group + "'"
                     : optPay->isChecked() ? QStringLiteral("AccountName='Bills payable of ") + group + "'"
                                           : QStringLiteral("AccountName='Bills of ") + group + "'");
    setOnDate();
    runReport(QStringLiteral("rptBillWisGrp"));
}
