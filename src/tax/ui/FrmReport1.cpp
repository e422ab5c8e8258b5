/*
 * Asks for a document kind, a grouping, a period, a series and payment choices, and opens a
 * summary or detail register window with them. build creates the controls and connects them, then
 * load sets the starting choices, which already run destination and group through the buttons'
 * signals. Those two keep the controls in step with the chosen kind and grouping. cmdOk_Click
 * turns the buttons into the numbers of the register's parameters, which have to be in place
 * before the window loads.
 */
#include "tax/ui/FrmReport1.h"

#include "masters/MasterLookups.h"
#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "tax/ui/GroupRegisterWindow.h"
#include "tax/ui/frmColOptions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

// The button starts without a parent; build gives it one.
QRadioButton* option(const char* name, const char* caption)
{
    auto* o = new QRadioButton(QString::fromUtf8(caption));
    o->setObjectName(QString::fromLatin1(name));
    return o;
}

}  // namespace

// build has to come first: load fills the lists and sets buttons that it creates, and relies on
// the connections it makes.
FrmReport1::FrmReport1(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("FrmReport1"), QStringLiteral("Select From"), OnClose::Keep)
{
    build();
    load();
}

void FrmReport1::build()
{
    frmDest = WindowBuild::choiceFrame(
        this, QStringLiteral("frmDest"), QStringLiteral("Destination"),
        {{optSR, QStringLiteral("optSR"), QStringLiteral("Sales Retail")},
         {optSW, QStringLiteral("optSW"), QStringLiteral("Sales Wholesale")},
         {optSRR, QStringLiteral("optSRR"), QStringLiteral("Sales Return Retail")},
         {optSRW, QStringLiteral("optSRW"), QStringLiteral("Sales Return Wholesale")},
         {optSComm, QStringLiteral("optSComm"), QStringLiteral("Sales Common")},
         {optP, QStringLiteral("optP"), QStringLiteral("Purchase")},
         {optPR, QStringLiteral("optPR"), QStringLiteral("Purchase Return")},
         {OptDC, QStringLiteral("OptDC"), QStringLiteral("Delivery challan (DC)")},
         {OptGRN, QStringLiteral("OptGRN"), QStringLiteral("Goods Return Note (GRN )")},
         {OptMRJW, QStringLiteral("OptMRJW"), QStringLiteral("Material receive for Job Work")}},
        Qt::Vertical);

    frmGrp = named<QGroupBox>(this, QStringLiteral("frmGrp"), QStringLiteral("Group On"));
    auto* grp = new QGridLayout(frmGrp);
    OptGrpPrd = option("OptGrpPrd", "Product");
    OptGrpParty = option("OptGrpParty", "Party");
    OptGrpCust = option("OptGrpCust", "Customer");
    OptGrpSalM = option("OptGrpSalM", "Sale Man Wise");
    optSec = option("optSec", "Section");
    // The lists do not exist yet, so each button is paired with the address of the member that the
    // loop below fills. listNames follows the same order.
    const QList<QPair<QRadioButton*, QComboBox**>> groups{{OptGrpPrd, &cmbPrd},
                                                          {OptGrpParty, &CmbParty},
                                                          {OptGrpCust, &cmbCust},
                                                          {OptGrpSalM, &cmbSalM},
                                                          {optSec, &cmbSec}};
    const QStringList listNames{"cmbPrd", "CmbParty", "cmbCust", "cmbSalM", "cmbSec"};
    for (int i = 0; i < groups.size(); ++i) {
        // Radio buttons under one parent exclude one another, so sharing frmGrp makes the five
        // groupings a single choice.
        groups[i].first->setParent(frmGrp);
        *groups[i].second = WindowBuild::listField(frmGrp, listNames[i], false);
        ListDropDown::install(*groups[i].second);
        grp->addWidget(groups[i].first, i, 0);
        grp->addWidget(*groups[i].second, i, 1);
    }
    frmSalM = WindowBuild::choiceFrame(frmGrp, QStringLiteral("frmSalM"), QString(),
                                       {{optSalPrd, QStringLiteral("optSalPrd"), QStringLiteral("Salesman in product")},
                                        {optHSal, QStringLiteral("optHSal"), QStringLiteral("Salesman in header ")},
                                        {optBoth, QStringLiteral("optBoth"), QStringLiteral("Both")}});
    // Goes into row 5, below the five groupings in rows 0 to 4, across both columns.
    grp->addWidget(frmSalM, int(groups.size()), 0, 1, 2);

    // The doubled ampersand in the last caption shows as a single one; alone it would mark a
    // shortcut key.
    frameANB = WindowBuild::choiceFrame(this, QStringLiteral("frameANB"), QStringLiteral("Select Option"),
                                        {{OptA, QStringLiteral("OptA"), QStringLiteral("A")},
                                         {OptB, QStringLiteral("OptB"), QStringLiteral("B")},
                                         {OptAB, QStringLiteral("OptAB"), QStringLiteral("A &&  B")}});
    frmPay = WindowBuild::choiceFrame(this, QStringLiteral("frmPay"), QStringLiteral("Payment Options"),
                                      {{optCash, QStringLiteral("optCash"), QStringLiteral("CASH")},
                                       {optCredit, QStringLiteral("optCredit"), QStringLiteral("CREDIT")},
                                       {OptAll, QStringLiteral("OptAll"), QStringLiteral("Both")}});
    frmPaid = WindowBuild::choiceFrame(this, QStringLiteral("frmPaid"), QString(),
                                       {{optPaid, QStringLiteral("optPaid"), QStringLiteral("Paid")},
                                        {optUnpaid, QStringLiteral("optUnpaid"), QStringLiteral("Unpaid")},
                                        {optPayAll, QStringLiteral("optPayAll"), QStringLiteral("Both")}});

    frmTax = named<QGroupBox>(this, QStringLiteral("frmTax"), QStringLiteral("Tax Option"));
    optStd = named<QRadioButton>(frmTax, QStringLiteral("optStd"), QStringLiteral("Standadrd"));
    auto* kind = WindowBuild::choiceFrame(frmTax, QStringLiteral("frmDetSum"), QString(),
                                          {{optDetail, QStringLiteral("optDetail"), QStringLiteral("Detail")},
                                           {optSummary, QStringLiteral("optSummary"), QStringLiteral("Summary")}});
    auto* tax = new QVBoxLayout(frmTax);
    tax->addWidget(optStd);
    tax->addWidget(kind);
    // Nothing fills or reads the tax filter.
    auto* filter = named<QGroupBox>(this, QStringLiteral("frmTaxFilter"), QStringLiteral("Tax filter"));
    cmbTax = WindowBuild::listField(filter, QStringLiteral("cmbTax"), false);
    txtRate = named<QLineEdit>(filter, QStringLiteral("txtRate"));
    auto* filterRows = new QFormLayout(filter);
    filterRows->addRow(cmbTax);
    filterRows->addRow(QStringLiteral("Tax %"), txtRate);

    DTPFrDt = WindowBuild::dateField(this, QStringLiteral("DTPFrDt"));
    DTPToDt = WindowBuild::dateField(this, QStringLiteral("DTPToDt"));
    for (DateField* d : {DTPFrDt, DTPToDt})
        d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    Pg = named<QProgressBar>(this, QStringLiteral("Pg"));
    cmdOk = WindowBuild::button(this, QStringLiteral(">>  &Ok"), QStringLiteral("cmdOk"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("X  &Close"), QStringLiteral("cmdClose"));
    cmdColOpt = WindowBuild::button(this, QStringLiteral("Cus&tomize"), QStringLiteral("cmdColOpt"));

    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From Date"), DTPFrDt);
    dates->addRow(QStringLiteral("To Date"), DTPToDt);
    root->addLayout(dates);
    auto* middle = new QHBoxLayout;
    middle->addWidget(frmDest);
    auto* right = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{frmGrp, frameANB, frmPay, frmPaid, frmTax, filter})
        right->addWidget(w);
    middle->addLayout(right);
    root->addLayout(middle);
    addCommands({cmdColOpt, cmdOk, cmdClose});
    root->addWidget(Pg);

    for (QRadioButton* o : {optSR, optSW, optSRR, optSRW, optSComm, optP, optPR, OptDC, OptGRN, OptMRJW})
        connect(o, &QRadioButton::toggled, this, [this, o](bool on) {
            // toggled also fires for the button being switched off, so a change of choice arrives
            // twice and just the newly set button is acted on.
            if (on)
                destination(o);
        });
    for (QRadioButton* o : {OptGrpPrd, OptGrpParty, OptGrpCust, OptGrpSalM})
        connect(o, &QRadioButton::toggled, this, [this, o](bool on) {
            if (on)
                group(o);
        });
    connect(cmdOk, &QPushButton::clicked, this, &FrmReport1::cmdOk_Click);
    connect(cmdColOpt, &QPushButton::clicked, this, &FrmReport1::cmdColOpt_Click);
}

// The order counts, because setting a button runs its handler at once and later lines override
// what the handlers did.
void FrmReport1::load()
{
    optStd->setChecked(true);
    optSummary->setChecked(true);
    optPayAll->setChecked(true);
    // The lists are filled before the destination and grouping buttons are set, with no entry
    // selected in them.
    PopCombo();
    // Runs destination for retail sales, which sets the Customer grouping, hides the paid frame
    // and puts the payment choice on Both.
    optSR->setChecked(true);
    OptGrpPrd->setChecked(true);
    DTPFrDt->setDate(m_st.gdtFrDate);
    DTPToDt->setDate(mdlDate::GetRptToDate(m_st, QDate::currentDate()));
    optBoth->setChecked(true);
    frmPaid->setVisible(false);
    OptAll->setChecked(true);
    // Set even when the series frame is hidden, so that cmdOk_Click finds a series and passes 1.
    OptA->setChecked(true);
    // Replaces the Product grouping set above: the dialog opens on Customer, with group having
    // enabled that list.
    OptGrpCust->setChecked(true);
    // Without the A/B split neither the series choice nor the common sales kind is offered.
    const bool series = m_st.gintABSplit == 1;
    frameANB->setVisible(series);
    optSComm->setVisible(series);
}

// Gives each list a first entry for everything, with id 0, followed by the records with their ids
// as item data. A read that throws ends the step, and the lists after it keep what they had.
void FrmReport1::PopCombo()
{
    const auto fill = [](QComboBox* c, const QString& all, const MasterLookups::Items& items) {
        c->clear();
        // Stored as a long long, the type cmdOk_Click reads the ids back as.
        c->addItem(all, 0LL);
        for (const auto& [id, name] : items)
            c->addItem(name, id);
        // Adding the first item to an empty list selects it, so the selection is taken away again.
        // No selection and the first entry both mean everything later on.
        c->setCurrentIndex(-1);
    };
    const QString all = QStringLiteral("<ALL>");
    const QString step = QStringLiteral("Popcombo");
    ErrorBox::guardStep(step, [&] {
        fill(CmbParty, all, MasterLookups::AccountsOfTypes(m_st, MasterLookups::PartyTypes, step));
        fill(cmbCust, all, MasterLookups::Customers(m_st, step));
        fill(cmbSalM, all, MasterLookups::Salesmen(m_st, step));
        fill(cmbPrd, all, MasterLookups::Products(m_st, step));
        fill(cmbSec, QStringLiteral("<All Sections>"), MasterLookups::AllGodowns(m_st, step));
    });
}

// Works out a rule for the chosen kind in three steps, each overriding the one before, and then
// applies it. For wholesale sales: Customer off and Party on, then the series frame hidden, then
// the paid frame shown.
void FrmReport1::destination(QRadioButton* o)
{
    const bool series = m_st.gintABSplit == 1;
    // Customer enabled, Party enabled, series frame shown; -1 leaves it.
    struct Rule {
        int customer, party, frame;
    };
    Rule r{-1, -1, series};
    // Retail sales, their returns, common sales and delivery challans go by customer; the other
    // kinds start out going by party.
    if (o == optSR || o == optSRR || o == optSComm || o == OptDC)
        r = {1, 0, series};
    else
        r = {0, 1, series};
    // These four kinds hide the series frame even when the A/B split is on; the others show it
    // exactly when the split is on.
    if (o == optSW || o == optSComm || o == optPR || o == OptDC)
        r.frame = 0;
    // Goods return notes and job work receipts leave both buttons as the previous kind set them,
    // so their state depends on what was chosen before.
    if (o == OptGRN || o == OptMRJW)
        r.customer = r.party = -1;
    if (r.customer >= 0)
        OptGrpCust->setEnabled(r.customer == 1);
    if (r.party >= 0)
        OptGrpParty->setEnabled(r.party == 1);
    frameANB->setVisible(r.frame == 1);
    // A return to retail sales also moves the grouping to Customer; the other kinds leave the
    // checked grouping alone.
    if (o == optSR)
        OptGrpCust->setChecked(true);
    frmPaid->setVisible(o == optSW);
    // Each change of kind puts the payment choice back to Both, so an earlier Cash or Credit does
    // not carry over.
    OptAll->setChecked(true);
}

// Changes what can be used and not what is selected: a list that is switched off keeps its entry,
// and cmdOk_Click reads the list beside the checked button.
void FrmReport1::group(QRadioButton* o)
{
    cmbPrd->setEnabled(o == OptGrpPrd);
    CmbParty->setEnabled(o == OptGrpParty);
    cmbCust->setEnabled(o == OptGrpCust);
    cmbSalM->setEnabled(o == OptGrpSalM);
    frmSalM->setEnabled(o == OptGrpSalM);
}

void FrmReport1::cmdColOpt_Click()
{
    frmColOptions dlg(m_st, this);
    // Purchase is the one kind passed by name; the other nine share the empty text.
    dlg.strReport = optP->isChecked() ? QStringLiteral("Purchase") : QString();
    // 1 stands for summary and 2 for detail, the reverse of OptDet in cmdOk_Click. The fields must
    // be set before exec, which returns only once the dialog closes.
    if (optStd->isChecked())
        dlg.intDecide = optSummary->isChecked() ? 1 : 2;
    dlg.exec();
}

// Reads the buttons into the members, checks series and period, and then opens the window. A
// refused check shows a message, puts the focus on the control concerned and opens nothing, though
// members already set keep their new values.
void FrmReport1::cmdOk_Click()
{
    // The place in this array is the number handed to the register: Sales Retail is 1, Purchase 6,
    // job work 10. Reordering it would change what a number means.
    const QRadioButton* dests[] = {optSR, optSW, optSRR, optSRW, optSComm, optP, optPR, OptDC, OptGRN, OptMRJW};
    for (int i = 0; i < 10; ++i)
        if (dests[i]->isChecked())
            intOptType = i + 1;
    if (!OptA->isChecked() && !OptB->isChecked() && !OptAB->isChecked()) {
        Msg::show({QStringLiteral("Validation"), QStringLiteral("Please Select option"), Msg::Icon::Information});
        OptA->setFocus();
        return;
    }
    // 1 is series A, 2 is B and 3 both; the titles below are looked up with this number less one.
    intopt = OptA->isChecked() ? 1 : OptB->isChecked() ? 2 : 3;
    // An inverted period would list nothing without saying why.
    if (DTPFrDt->date() > DTPToDt->date()) {
        Msg::validation(QStringLiteral("From Date Should not be Greater than To Date"));
        DTPFrDt->setFocus();
        return;
    }
    // Here too the position gives the number, from 1 for Product to 5 for Section.
    const QPair<QRadioButton*, QComboBox*> groups[] = {
        {OptGrpPrd, cmbPrd}, {OptGrpParty, CmbParty}, {OptGrpCust, cmbCust}, {OptGrpSalM, cmbSalM}, {optSec, cmbSec}};
    for (int i = 0; i < 5; ++i) {
        if (!groups[i].first->isChecked())
            continue;
        intGrpType = i + 1;
        const QComboBox* c = groups[i].second;
        // Index -1 is no selection and 0 the entry for everything, so both give id 0; from 1 on
        // the item data holds the record's id.
        lngGrpId = c->currentIndex() >= 1 ? c->currentData().toLongLong() : 0;
    }
    static const QStringList series{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A and B")};
    GroupRegisterWindow* w = nullptr;
    if (optSummary->isChecked()) {
        w = new GroupRegisterWindow(m_st, GroupRegisterWindow::Kind::Summary);
        w->setWindowTitle(QStringLiteral("Summary report of ") + series.at(intopt - 1));
    } else if (optDetail->isChecked()) {
        w = new GroupRegisterWindow(m_st, GroupRegisterWindow::Kind::Detail);
        w->setWindowTitle(intopt == 2 ? QStringLiteral("Detial report of B")
                                      : QStringLiteral("Detail report of ") + series.at(intopt - 1));
    } else {
        return;
    }
    // A reference into the new window, so the lines below write straight into its parameters. They
    // must all run before Load.
    DetailSummaryRegister::Params& p = w->params;
    // Only "Salesman in product" gives 2; the header choice and Both give 1.
    p.intSalM = optSalPrd->isChecked() ? 2 : 1;
    // 1 is detail and 2 summary, the other way round from intDecide in cmdColOpt_Click.
    p.OptDet = optDetail->isChecked() ? 1 : 2;
    p.DocDate = DTPFrDt->date();
    p.ToDate = DTPToDt->date();
    p.intOptType = intOptType;
    p.intGrpType = intGrpType;
    p.intopt = intopt;
    p.lngGrpId = lngGrpId;
    // Payment and paid choices go to the summary alone; a detail window keeps the values its
    // parameters started with.
    if (optSummary->isChecked()) {
        p.intCash = optCash->isChecked() ? 1 : optCredit->isChecked() ? 2 : 0;
        p.paid = optPaid->isChecked() ? 1 : optUnpaid->isChecked() ? 2 : 0;
        // Follows Both in the payment frame. Both in the paid frame is a different button,
        // optPayAll, and shows up as paid being 0.
        p.payAll = OptAll->isChecked();
    }
    w->ParantForm = this;
    m_last = w;
    w->Load();
    w->show();
}
