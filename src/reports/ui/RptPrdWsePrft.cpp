/*
 * Runs the product-wise profit window: a period, a set of product groups from the tree, a basis
 * for the purchase rate and, if wanted, one customer, doctor or patient. cmdOk_Click checks the
 * form and takes one Choice from it, then splits. The screen gets a list window fed page by page
 * from ListPages, while the preview and the file get a report fed from RunRows in runReport. Pages
 * and rows are held by shared pointers, as the list and the report go on reading from them after
 * they are handed over.
 */
#include "reports/ui/RptPrdWsePrft.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "inventory/ui/ProductTreeSelector.h"
#include "masters/ui/MastersUi.h"
#include "reports/RegisterLists.h"
#include "reports/ui/LVWPrdPrft.h"
#include "sales/PatientInfo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

// The base window builds its widgets from these names and labels. The file name box is switched
// off because runReport sets a fixed name.
RegisterWindow::Options profitOptions()
{
    RegisterWindow::Options o;
    o.destination = QStringLiteral("Destination");
    o.fromName = QStringLiteral("dtpStartDate");
    o.fromLabel = QStringLiteral("Start Date :");
    o.toName = QStringLiteral("dtpEndDate");
    o.toLabel = QStringLiteral("End Date :");
    o.screen = QStringLiteral("Screen");
    o.printer = QStringLiteral("Print Preview");
    o.file = QStringLiteral("File");
    o.ok = QStringLiteral(">>  &Ok");
    o.close = QStringLiteral("X  &Cancel");
    o.closeName = QStringLiteral("cmdCancel");
    o.fileNameBox = false;
    return o;
}

// One handler for errors while the list or rows are being made and for those raised later, while
// the report fetches more rows.
void failed(const DbError& e) { Msg::error(e.userText(QStringLiteral("(Processing) "), DbError::Form::Plain)); }

}  // namespace

RptPrdWsePrft::RptPrdWsePrft(AppState& st, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QStringLiteral("RptPrdWsePrft"), QStringLiteral("Product Wise Profit"),
                     profitOptions())
{
    // Second names for widgets the base window has already built; both names point to the same
    // object.
    dtpStartDate = DTPFrDt;
    dtpEndDate = DTPToDt;
    cmdCancel = cmdClose;
    lblRpt->hide();

    // The frame helper creates the buttons and sets the members named in the braces, so OptSale
    // and OptAll are usable from here on.
    auto* mode = WindowBuild::choiceFrame(this, QStringLiteral("fraMode"), QString(),
                                          {{OptSale, QStringLiteral("OptSale"), QStringLiteral("Profit as per Sales")},
                                           {OptAll, QStringLiteral("OptAll"), QStringLiteral("All Transactions")}});
    FrRate =
        WindowBuild::choiceFrame(this, QStringLiteral("FrRate"), QStringLiteral("Rate"),
                                 {{OptPurRate, QStringLiteral("OptPurRate"), QStringLiteral("Last Purchase Rate")},
                                  {OptMstRate, QStringLiteral("OptMstRate"), QStringLiteral("Master Purchase Rate")},
                                  {OptRvsRate, QStringLiteral("OptRvsRate"), QStringLiteral("Revised Purchase Rate")}});

    auto* party = named<QGroupBox>(this, QStringLiteral("fraParty"), QString());
    optCust = named<QRadioButton>(party, QStringLiteral("optCust"), QStringLiteral("Select Customer"));
    optDoc = named<QRadioButton>(party, QStringLiteral("optDoc"), QStringLiteral("Select Doctor"));
    optPat = named<QRadioButton>(party, QStringLiteral("optPat"), QStringLiteral("Select Patient"));
    cmbCust = WindowBuild::listField(party, QStringLiteral("cmbCust"), false);
    cmbDoctor = WindowBuild::listField(party, QStringLiteral("cmbDoctor"), false);
    cmbPat = WindowBuild::listField(party, QStringLiteral("cmbPat"), false);
    // The three options are cleared together at load; one of them at most is chosen.
    auto* parties = new QButtonGroup(party);
    // An exclusive group would not let its last checked button be cleared, yet "no party" has to
    // be possible. partyChosen keeps the choice to one instead.
    parties->setExclusive(false);
    auto* partyRows = new QGridLayout(party);
    int row = 0;
    const std::pair<QRadioButton*, QComboBox*> options[] = {{optCust, cmbCust}, {optDoc, cmbDoctor}, {optPat, cmbPat}};
    for (const auto& [option, names] : options) {
        parties->addButton(option);
        ListDropDown::install(names);
        partyRows->addWidget(option, row, 0);
        partyRows->addWidget(names, row++, 1);
        // A plain copy for the lambda, since before C++20 a structured binding cannot be captured.
        QRadioButton* o = option;
        connect(o, &QRadioButton::clicked, this, [this, o] { partyChosen(o); });
    }
    partyRows->setColumnStretch(1, 1);

    tree = new ProductTreeSelector(st, this);
    // The product tree and its check box belong to the selector; the window just keeps pointers to
    // them.
    TvwPrd = tree->TvwPrd;
    chSel = tree->chSel;
    PrgBar1 = named<QProgressBar>(this, QStringLiteral("PrgBar1"));

    auto* left = new QVBoxLayout;
    left->addWidget(mode);
    left->addWidget(FrRate);
    left->addWidget(party);
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(tree, 1);
    body()->addLayout(columns, 1);
    body()->addWidget(PrgBar1);
    resize(762, 597);

    PrgBar1->hide();
    PopCombo();
    // setChecked does not emit clicked, so neither this nor the handlers connected below enable
    // the rate frame at load.
    OptSale->setChecked(true);
    OptRvsRate->setChecked(true);
    // The rate is offered once "Profit as per Sales" is clicked; until then the revised rate holds.
    FrRate->setEnabled(false);
    // A combo box selects its first row when it is filled from empty. Without this reset, a name
    // nobody picked would pass the test for a missing name in FormValid.
    for (QComboBox* names : {cmbCust, cmbDoctor, cmbPat}) {
        names->setCurrentIndex(-1);
        names->setEnabled(false);
    }
    // Disabling the frame keeps the checked rate, and choice() still passes it on with all
    // transactions.
    connect(OptAll, &QRadioButton::clicked, this, [this] { FrRate->setEnabled(false); });
    connect(OptSale, &QRadioButton::clicked, this, [this] { FrRate->setEnabled(true); });
}

void RptPrdWsePrft::PopTree() { tree->PopulateTree(); }

void RptPrdWsePrft::PopCombo()
{
    // Emptied before the read, so names from an earlier fill do not remain if it fails.
    for (QComboBox* names : {cmbCust, cmbDoctor, cmbPat})
        names->clear();
    ErrorBox::guardWith(
        [&] {
            const PatientInfo::Lists names = PatientInfo::PopCombo(*m_st.gcnYear);
            // Doctors and patients are listed by name alone, whereas customers carry their id as
            // item data. choice() relies on this: it takes a name for the first two and an id for
            // a customer.
            cmbDoctor->addItems(names.doctors);
            cmbPat->addItems(names.patients);
            for (const auto& [id, name] : RegisterLists::Parties(m_st))
                cmbCust->addItem(name, id);
        },
        [](const DbError& e) { Msg::error(e.userText(QStringLiteral("(Populating combo) "), DbError::Form::Plain)); });
}

// Makes the clicked option the only one: its name box opens, and the other two are unchecked, lose
// their name and are disabled.
void RptPrdWsePrft::partyChosen(QRadioButton* chosen)
{
    const std::pair<QRadioButton*, QComboBox*> parties[] = {{optCust, cmbCust}, {optDoc, cmbDoctor}, {optPat, cmbPat}};
    for (const auto& [option, names] : parties) {
        if (option == chosen) {
            // In a group that is not exclusive, a second click unchecks a button. Checking it
            // again here means a chosen option stays chosen until another one is clicked.
            option->setChecked(true);
            names->setEnabled(true);
            continue;
        }
        option->setChecked(false);
        names->setCurrentIndex(-1);
        names->setEnabled(false);
    }
}

bool RptPrdWsePrft::FormValid()
{
    if (!mdlDate::ValidFinDate(m_st, dtpStartDate->date())) {
        dtpStartDate->setFocus();
        return false;
    }
    if (!mdlDate::ValidFinDate(m_st, dtpEndDate->date())) {
        dtpEndDate->setFocus();
        return false;
    }
    // Equal dates pass, so a period of a single day is allowed.
    if (dtpStartDate->date() > dtpEndDate->date()) {
        Msg::show({QStringLiteral("Billing.."), QStringLiteral("Start Date should not be greater than end date"),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        dtpEndDate->setFocus();
        return false;
    }
    // Pairs each option with its name box and message, so the loop below needs no branch per
    // party. At most one option is checked, so at most one message appears.
    const struct {
        QRadioButton* option;
        QComboBox* names;
        const char* text;
    } parties[] = {
        {optCust, cmbCust, "You had selected option of customer. Please select customer name from list."},
        {optDoc, cmbDoctor, "You had selected option of Doctor. Please select Doctor name from list."},
        {optPat, cmbPat, "You had selected option of Patient. Please select Patient name from list."},
    };
    for (const auto& p : parties)
        if (p.option->isChecked() && p.names->currentIndex() < 0) {
            Msg::validation(QString::fromLatin1(p.text), QStringLiteral("Validation message"));
            p.names->setFocus();
            return false;
        }
    return true;
}

ProductProfit::Choice RptPrdWsePrft::choice() const
{
    using namespace ProductProfit;
    Choice c;
    c.frDate = dtpStartDate->date();
    c.toDate = dtpEndDate->date();
    // The groups ticked in the tree are read at this moment; later changes in the tree do not
    // reach a run already started.
    c.subGroupIds = tree->selectedGroups();
    c.mode = OptAll->isChecked() ? Mode::AllTransactions : Mode::AsPerSales;
    // The revised rate is the fallback when neither of the other two is checked, which matches the
    // default set in the constructor.
    c.basis = OptPurRate->isChecked()   ? RateBasis::LastPurchase
              : OptMstRate->isChecked() ? RateBasis::MasterPurchase
                                        : RateBasis::RevisedPurchase;
    // With no option checked, party, custId and name keep the defaults of Choice and the run is
    // not limited to a party.
    if (optCust->isChecked()) {
        c.party = Party::Customer;
        c.custId = cmbCust->currentData().toLongLong();
    } else if (optDoc->isChecked()) {
        c.party = Party::Doctor;
        c.name = cmbDoctor->currentText();
    } else if (optPat->isChecked()) {
        c.party = Party::Patient;
        c.name = cmbPat->currentText();
    }
    return c;
}

void RptPrdWsePrft::cmdOk_Click()
{
    if (!FormValid())
        return;
    // A range from 0 to 0 turns the bar into a busy indicator, as the number of steps is not
    // known. Setting 0 to 1 later makes it an ordinary bar again, shown full.
    PrgBar1->setRange(0, 0);
    PrgBar1->show();
    const ProductProfit::Choice c = choice();
    if (optScreen->isChecked()) {
        // The list shows its first page as soon as its products are made and
        // needs no run: the report window and the file read the run whole.
        std::shared_ptr<ProductProfit::ListPages> pages;
        // Making the pages is guarded on its own, before the earlier list is closed, so a failure
        // here leaves that list window open.
        const bool started =
            ErrorBox::guardWith([&] { pages = std::make_shared<ProductProfit::ListPages>(m_st, c); }, failed);
        PrgBar1->setRange(0, 1);
        PrgBar1->setValue(1);
        if (!started) {
            PrgBar1->hide();
            return;
        }
        // An open list of the earlier run would show rows that are gone.
        if (m_ledger)
            m_ledger->close();
        ErrorBox::guard(QStringLiteral("Printing"), [&] {
            auto* ledger = new LVWPrdPrft(m_st, this, pages, c.frDate, c.toDate, c.mode);
            // The list window frees itself when closed. m_ledger refers to it so that the next run
            // can close it first.
            ledger->setAttribute(Qt::WA_DeleteOnClose);
            m_ledger = ledger;
            MastersUi::showWindow(m_st, ledger);
        });
        return;
    }
    // The preview and the file lay the report out over the rows as they are
    // made, a few products at a time as the list does: nothing is written for them.
    std::shared_ptr<ProductProfit::RunRows> rows;
    // The rows are built from the same Choice for preview and file; the destination is set later,
    // in runReport.
    const bool started = ErrorBox::guardWith([&] { rows = std::make_shared<ProductProfit::RunRows>(m_st, c); }, failed);
    PrgBar1->setRange(0, 1);
    PrgBar1->setValue(1);
    if (started)
        runReport(c.mode, rows);
    PrgBar1->hide();
}

void RptPrdWsePrft::runReport(ProductProfit::Mode mode, std::shared_ptr<ProductProfit::RunRows> rows)
{
    // The report name is put together from mode and back end. All transactions with a back end
    // other than 4 gives "\RptPrdPrftAllSQL.rpt"; profit as per sales with back end 4 gives
    // "\RptPrdPrftSale.rpt".
    const bool all = mode == ProductProfit::Mode::AllTransactions;
    const bool server = m_st.gintBackEnd != 4;
    // The request object is reused from run to run, so it is reset before anything is set on it.
    Cr.reset();
    Cr.SetReportWindow();
    Cr.setReportFileName(QStringLiteral("\\") +
                         (all ? QStringLiteral("RptPrdPrftAll") : QStringLiteral("RptPrdPrftSale")) +
                         (server ? QStringLiteral("SQL.rpt") : QStringLiteral(".rpt")));
    Cr.setWindowState(ReportRequest::Maximised);
    // The single quotes are part of the formula: they make the period a text constant inside the
    // report. The dates are read from the fields again, not from the Choice behind the rows.
    Cr.setFormula(0, QStringLiteral("DateValues = 'From date : ") +
                         dtpStartDate->date().toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral("    To Date : ") + dtpEndDate->date().toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral("'"));
    if (optFile->isChecked()) {
        Cr.setDestination(ReportRequest::Destination::File);
        // The print file type and the name with its .doc ending are fixed here, so a change to one
        // calls for a look at the other.
        Cr.setPrintFileType(17);
        Cr.setPrintFileName(QStringLiteral("PrdWsePrft.doc"));
    } else {
        Cr.setDestination(ReportRequest::Destination::Window);
    }
    // The report asks for more rows through the lambda, which holds its own shared pointer; the
    // rows thus stay alive as long as the callback does. An error during such a fetch goes to
    // failed.
    Cr.runFedAndReport(
        ProductProfit::RunRows::Fields(), rows, [rows](qsizetype n) { return rows->more(n); }, failed, reportSlice);
}
