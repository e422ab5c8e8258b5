/*
 * Runs the batch challan window for both of its forms, branching on the flags of a kind row and
 * not on the window's name. The constructor builds the controls, reads the tax settings, fills the
 * lists and only then opens an empty window or the challan handed to it. A stored challan travels
 * from LoadDoc through DisplayDoc into state, the boxes and the grid, and saveInput gathers it
 * back from the same places. The figures in state.totals link the two ways: showTotals fills them,
 * and saving and printing read them instead of the labels. Code that writes to the boxes itself
 * holds m_busy meanwhile.
 */
#include "challan/ui/FrmDCPhrm.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/Options.h"
#include "core/ui/DateField.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "sales/ui/ProductDialogs.h"
#include "printing/ui/RptPhrmBill.h"
#include "trade/ui/frmPhrmQtyI.h"
#include "trade/ui/ReportDialog.h"
#include "trade/ui/SaveInputs.h"
#include "counter/QuotationDoc.h"
#include "sales/SalesDoc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

using WindowBuild::named;
namespace CD = ChallanDoc;  // NOLINT

// The row is a function-local static, so the reference each window keeps in its kind member stays
// valid until the program ends. The values are matched to Kind by position: a field added to the
// struct needs its value at the same place in both rows, and two swapped flags would still
// compile. The order of the columns is the order in the grid, so code must ask col() for an index
// and not count on a fixed one.
const FrmDCPhrm::Kind& FrmDCPhrm::Pharma()
{
    static const Kind k{"FrmDCPhrm",
                        "DC",
                        false,
                        {{Col::Sr, "Sr.", 3},
                         {Col::Code, "Prod.Code", 9},
                         {Col::Name, "Product Name", 74},
                         {Col::Batch, "", 17},
                         {Col::Expiry, "", 20},
                         {Col::Unit, "Unit", 16},
                         {Col::Qty, "Qty", 10, true},
                         {Col::Free, "Free Qty", 10, true},
                         {Col::Rate, "Rate", 12, true},
                         {Col::ActualRate, "Actual Rate", 11, true},
                         {Col::Amount, "Amount", 17, true},
                         {Col::DiscRate, "Disc Rate", 9, true},
                         {Col::DiscVal, "Disc value", 11, true},
                         {Col::TaxType, "TaxType", 9, true},
                         {Col::TaxRate, "STax Rate", 9, true},
                         {Col::TaxVal, "STax value", 11, true},
                         {Col::TotAmount, "Tot Amount", 17, true},
                         {Col::PrdId, "", 3, false, true},
                         {Col::Stock, "", 3, false, true},
                         {Col::UnitId, "", 3, false, true},
                         {Col::BatchCtrl, "", 3, false, true},
                         {Col::BasRate, "", 3, false, true},
                         {Col::PrdEntId, "", 3, false, true},
                         {Col::Mrp, "MRP", 16, true},
                         {Col::TaxCode, "", 3, false, true},
                         {Col::MrpPerBase, "", 3, false, true},
                         {Col::Profit, "Profit", 12, true},
                         {Col::PurRate, "PurRate", 7, false, true}},
                        false,  // locationCosts
                        false,  // productList
                        false,  // amountBeforeDiscount
                        false,  // positiveTotals
                        true,   // roundNet
                        true,   // mrpFooter
                        true,   // askToClose
                        false,  // enterWrapsInRow
                        "Delivery Challan"};
    return k;
}

// This row has no Free, ActualRate, TaxType, BasRate, TaxCode, MrpPerBase, Profit or PurRate
// column, so col() gives -1 for them and shared code must test for that first. Mrp is present but
// hidden here, while the other form shows it. Godown holds the name the user sees, and the hidden
// GdnId the id behind it.
const FrmDCPhrm::Kind& FrmDCPhrm::GodownPerLine()
{
    static const Kind k{"FrmDCPhrmDG",
                        "Delivery Challan",
                        true,
                        {{Col::Sr, "Sr.", 3},
                         {Col::Code, "Prod.Code", 9},
                         {Col::Name, "Product Name", 34},
                         {Col::Godown, "Godown", 19},
                         {Col::Batch, "     ", 19},
                         {Col::Expiry, "           ", 25},
                         {Col::Unit, "Unit", 12},
                         {Col::Qty, "Qty", 11, true},
                         {Col::Rate, "Rate", 13, true},
                         {Col::Amount, "Amount", 18, true},
                         {Col::DiscRate, "Disc Rate", 10, true},
                         {Col::DiscVal, "Disc value", 12, true},
                         {Col::TaxRate, "STax Rate", 10, true},
                         {Col::TaxVal, "STax value", 12, true},
                         {Col::TotAmount, "Tot Amount", 18, true},
                         {Col::PrdId, "", 3, false, true},
                         {Col::Stock, "", 3, false, true},
                         {Col::UnitId, "", 3, false, true},
                         {Col::BatchCtrl, "", 3, false, true},
                         {Col::GdnId, "", 3, false, true},
                         {Col::Mrp, "", 3, false, true},
                         {Col::PrdEntId, "", 3, false, true}},
                        true,   // locationCosts
                        true,   // productList
                        true,   // amountBeforeDiscount
                        true,   // positiveTotals
                        false,  // roundNet
                        false,  // mrpFooter
                        false,  // askToClose
                        true,   // enterWrapsInRow
                        "Delivery Challan Report"};
    return k;
}

// Walks back from the right over the trailing hidden columns. For Pharma that skips PurRate at 27
// and gives 26, Profit; for GodownPerLine it skips the seven id and figure columns and gives 14,
// TotAmount. It goes by the kind's hidden flag and not by the grid, so tax columns hidden through
// the settings do not count as hidden here. The 0 is for a kind without a shown column.
int FrmDCPhrm::lastEntryCol() const
{
    for (int i = int(kind.columns.size()) - 1; i >= 0; --i)
        if (!kind.columns[i].hidden)
            return i;
    return 0;
}

FrmDCPhrm::FrmDCPhrm(AppState& st, const OpenRequest& req, QWidget* parent, const Kind& k)
    : ChallanWindow(
          st,
          [&k] {
              // The base class is constructed before the kind member is set, so this lambda must
              // use the parameter k; reading kind here would use a reference not yet bound.
              Texts t = texts(QStringLiteral("Information message"), QStringLiteral("Are uou sure to exit?"),
                              QStringLiteral("Do you want to add new DC?"));
              // The single-godown form speaks of bills as it browses.
              return k.godownPerLine ? dcSeries(t) : t;
          }(),
          parent),
      kind(k)
{
    setObjectName(QString::fromLatin1(kind.name));
    setWindowTitle(QString::fromLatin1(kind.caption));
    m_handedId = req.openId;
    printDialog = [this](const QString& caption, const PrintRequest& request) {
        ReportDialog::open<RptPhrmBill>(m_st, this, caption, request);
    };
    pickProduct = [this](const QString& seed) { return ProductDialogs::Select(m_st, this, Fg, seed); };
    // Hands the pop-up the whole line list with the row, since it may fill more than one line. The
    // reference l is read only before the dialog runs; do not use it after exec(), because lines
    // added to the list could move its storage. A line without a unit passes 0.
    pickBatch = [this](int row) {
        TradeLine& l = state.lines[row];
        frmPhrmQtyI dlg(m_st, this);
        BatchPopup::Caller caller;
        caller.localDocId = CD::KindPharma;
        caller.docDate = DTPDate->date();
        caller.partyId = state.ids.partyId;
        dlg.setTarget(&state.lines, row, caller);
        dlg.showPhrmQty(l.prdId(), m_st.gdtToDate, state.lngTrnId, m_st.gintNewId, m_st.gintOldId, int(lineGodown(l)),
                        m_st.gintLocId, static_cast<int>(l.unitId.value_or(0)), state.ids.partyId, 0);
        dlg.exec();
        return dlg.rowsWritten();
    };
    build();
    ReadFormSettings();
    // The total labels and the grid's editors.
    tagControls({LblGross, LblNet, LblTotFG, LblTotMRP, LblRndNet, LblRound, LblNetPrft},
                {txtGrid, CboUnit1, DTPFgDate, cboTaxType, GdnList, cmbPrd, Fg});
    // Must run before the tax columns are set below: Pharma does not mark them hidden, so this
    // loop would show them again whatever the tax setting says.
    for (int c = 0; c < kind.columns.size(); ++c)
        Fg->setColumnHidden(c, kind.columns[c].hidden);
    // Its line tax columns show only with the tax in the lines; the
    // godown-per-line form has no tax type and always shows them.
    if (col(Col::TaxType) >= 0)
        for (Col c : {Col::TaxType, Col::TaxRate, Col::TaxVal})
            Fg->setColumnHidden(col(c), options.taxPos != 2);
    step(QStringLiteral("Loading "), [&] {
        fillList(CboGdn, SalesDoc::Godowns(m_st));
        fillList(CboCost, kind.locationCosts ? SalesDoc::LocationCostCentres(m_st) : SalesDoc::CostCentres(m_st));
        fillList(CmbParty, SalesDoc::Parties(m_st, true));
        if (cmbPrd)
            fillList(cmbPrd, QuotationDoc::Products(m_st));
    });
    // Comes last because showing a challan relies on all the above: LoadDoc is given the options,
    // and the names of line godowns are looked up in the filled CboGdn.
    openEmptyOrHanded();
}

void FrmDCPhrm::build()
{
    auto label = [this](const char* name, const QString& text) {
        return named<QLabel>(this, QString::fromLatin1(name), text);
    };

    makeHeaderFields();
    makeDispatch(this);

    const QStringList headers = makeChallanGrid();
    cboTaxType->setEditable(true);
    cboTaxType->setInsertPolicy(QComboBox::NoInsert);
    GdnList = new QComboBox(this);
    // The godown list of a line is the window's CboGdn in the per-line form,
    // where the header godown is hidden.
    GdnList->setObjectName(kind.godownPerLine ? QStringLiteral("CboGdn") : QStringLiteral("GdnList"));
    GdnList->setEditable(true);
    GdnList->setInsertPolicy(QComboBox::NoInsert);
    GdnList->hide();
    // The box, its text field and its drop-down view each receive their own events, so the filter
    // is needed on all three; with one left out, keys pressed there would bypass eventFilter.
    GdnList->installEventFilter(this);
    GdnList->lineEdit()->installEventFilter(this);
    GdnList->view()->installEventFilter(this);
    // This assignment replaces the whole list of editors, so the product list has to be appended
    // after it, further down.
    m_gridKind.editors = {GdnList};
    m_listChosen = {{CboUnit1, [this](int row) { unitChosen(row); }},
                    {cboTaxType, [this](int row) { taxKindChosen(row); }},
                    {GdnList, [this](int row) { godownChosen(row); }}};
    if (kind.productList) {
        cmbPrd = new QComboBox(this);
        cmbPrd->setObjectName(QStringLiteral("cmbPrd"));
        cmbPrd->setEditable(true);
        cmbPrd->setInsertPolicy(QComboBox::NoInsert);
        cmbPrd->hide();
        cmbPrd->installEventFilter(this);
        cmbPrd->lineEdit()->installEventFilter(this);
        cmbPrd->view()->installEventFilter(this);
        m_gridKind.editors << cmbPrd;
        // The list goes away only when the product was accepted. After a refusal it stays open
        // over the cell, so that the name can be corrected.
        m_listChosen.insert(cmbPrd, [this](int row) {
            if (productListed(row, true)) {
                hideEditor(cmbPrd);
                Fg->setFocus();
            }
        });
    }
    // The width follows the length of the heading text: 10 characters with an x 7 pixels wide give
    // 10 * 7 + 6 = 76 pixels. Blanks in a heading therefore widen its column.
    const int charWidth = Fg->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    for (int c = 0; c < headers.size(); ++c)
        Fg->setColumnWidth(c, int(headers[c].size()) * charWidth + 6);

    makeFooter(this, {QStringLiteral("txtDiscRate"), QStringLiteral("Add on Free Goods"), 70});
    // Both tax lists are filled from the same table with the code as item data, so an entry means
    // the same in the footer and in a line. ResetDoc chooses index 0 of CboTax, which makes the
    // first entry of the table the default of a new challan.
    CboTax->clear();
    for (const CD::TaxKind& k : CD::TaxKinds)
        CboTax->addItem(QString::fromLatin1(k.name), k.code);
    cboTaxType->clear();
    for (const CD::TaxKind& k : CD::TaxKinds)
        cboTaxType->addItem(QString::fromLatin1(k.name), k.code);
    txtRmk = lineField("txtRmk");
    LblDrName = label("LblDrName", QString());
    LblNetPrft = label("LblNetPrft", QString());

    // The form that does not ask passes its own close action, which raises m_closing before it
    // calls close(); the flag must be set first, as close() delivers the close event at once.
    if (kind.askToClose)
        makeDocCommands(this);
    else
        makeDocCommands(this, [this] {
            m_closing = true;
            close();
        });

    HeaderGrid head(this);
    // GdnList already bears the name CboGdn in this form, so the header list gives it up;
    // otherwise a lookup by object name would meet two controls.
    if (kind.godownPerLine)
        CboGdn->setObjectName(QStringLiteral("HeaderGdn"));
    head.numberAndPartyRows(!kind.godownPerLine);
    head.dispatchRows(2, *this, 5);
    head.at(3, QString(), LblDrName);

    QGridLayout* foot = footerGrid(this, CboTax);
    // Found by object name among the window's children and used in the loop below without a test,
    // so a label of exactly this name must exist by now. The loop only hides the rounding labels;
    // showTotals still writes LblRndNet in both forms.
    LblRndNetCaption = findChild<QLabel*>(QStringLiteral("LblRndNetCaption"));
    for (QWidget* w : std::initializer_list<QWidget*>{LblRndNetCaption, LblRndNet, LblRound})
        w->setVisible(kind.roundNet);
    QGridLayout* figures = figuresGrid(this, txtRmk, true);
    figures->addWidget(new QLabel(QStringLiteral("Total Profit"), this), 2, 0);
    figures->addWidget(LblNetPrft, 2, 1);
    auto* under = new QHBoxLayout;
    under->addLayout(figures, 1);
    under->addLayout(foot);

    layOut(head.layout(), under,
           {CmdNew, CmdEdit, CmdSave, CmdsavePrint, CmdDelete, CmdPrint, CmdSearch, CmdCancel, CmdClose});
    // Whole-number division gives a starting size of 783 by 478 pixels.
    resize(11745 / 15, 7170 / 15);
    watchHeader();
    for (QComboBox* c : {CmbFrieghtType, CboTax})
        ListDropDown::install(c);
    watchGrid();
    watchListEditors();
    watchTypedBoxes(this, [this](QLineEdit* box, bool leaving) { footerTyped(box, leaving); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // resetting the list does not recalculate. The driver is cleared before the run because a
    // newly chosen tax kind must not be treated as a figure typed in a footer box.
    connect(CboTax, &QComboBox::activated, this, [this] {
        if (m_footerBusy || m_busy || readOnlyGrid())
            return;
        footerDriver = TradeFooter::None;
        CalcTotals();
    });
}

// Offers the event to the window's own lists first, then to the grid, the footer boxes and the
// header. Once ownListEvent says the event belongs to a list, it goes no further than the base
// class, even when it was not consumed. cmbPrd is tested first because it is null in the form
// without a product list.
bool FrmDCPhrm::eventFilter(QObject* watched, QEvent* event)
{
    bool taken = false;
    // Left without Enter: a product named is still taken, without moving on.
    if ((cmbPrd && ownListEvent(cmbPrd, watched, event, taken,
                                [this] {
                                    if (gridRow() < state.lines.size())
                                        productListed(gridRow(), false);
                                })) ||
        ownListEvent(GdnList, watched, event, taken))
        return taken || QWidget::eventFilter(watched, event);
    if (gridEvent(watched, event))
        return true;
    // A key pressed in a footer box is settled by footerKey alone: when that returns false the box
    // handles the key itself, and headerEvent does not see it.
    if (auto* box = qobject_cast<QLineEdit*>(watched); box && footerCode(box) >= 0 && event->type() == QEvent::KeyPress)
        return footerKey(box, static_cast<QKeyEvent*>(event));
    return headerEvent(watched, event) || QWidget::eventFilter(watched, event);
}

// Must run before the first challan is reset or loaded. A taxPos of 2 means the tax stands in the
// lines, which hides the footer tax boxes and shows the line tax columns; the per-line form is
// fixed at 1 and reads no settings.
void FrmDCPhrm::ReadFormSettings()
{
    if (kind.godownPerLine) {
        // Its footer always takes the tax, worked out on the rates, and its
        // lines their own.
        options.taxPos = 1;
        options.taxBase = 2;
        options.lineTax = true;
        return;
    }
    const Options::FormOptions f = readTaxSettings(QStringLiteral("Tax options"));
    options.taxPos = f.TaxPos;
    // Any setting other than 2 counts as 1, so an unset 0 or an unexpected 3 both give 1.
    options.taxBase = f.TaxOnWhat == 2 ? 2 : 1;
}

// Empties what belongs to the challan before and sets the defaults of a new one. The rollback
// object puts m_busy back to its former value on every way out, so a caller that had already set
// it keeps it set.
void FrmDCPhrm::ResetDoc()
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    resetHeader(!kind.godownPerLine);
    state.ids.doctorId = 0;
    state.doctorName.clear();
    LblDrName->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{CboTax, TxtSTaxRate, TxtSTaxVal})
        w->setVisible(options.taxPos != 2);
    // Without this a new challan would still carry the stock header and link of the one shown
    // before.
    state.links = {};
    CmbFrieghtType->setCurrentIndex(0);
    CboTax->setCurrentIndex(0);
    step(QStringLiteral("Loading "), [&] { TxtDocPrefix->setText(SalesDoc::DefaultPrefix(m_st, docKind())); });
}

bool FrmDCPhrm::showDocument(long long id, const QString& label)
{
    return showStored<CD::Loaded>(
        label, CD::KindPharma, [&] { return CD::LoadDoc(m_st, id, options); },
        [this](const CD::Loaded& d) { DisplayDoc(d); });
}

// The order matters: the footer boxes and the lines must be in place before showTotals, which
// works from both, and the snapshot of the footer comes after them all. With m_busy set, the
// filling is not taken for the user's typing.
void FrmDCPhrm::DisplayDoc(const CD::Loaded& d)
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    showHeader(d);
    state.ids.doctorId = d.doctorId;
    state.doctorName = d.doctorName;
    LblDrName->setText(d.doctorName);
    showSavedFooter(d);
    showCost(d.costId);
    // A copy, because the loaded challan is const and the per-line form still has to write the
    // godown names into its lines.
    QList<TradeLine> lines = d.lines;
    if (kind.godownPerLine)
        nameLineGodowns(lines, CboGdn);
    else
        showGodown(d.gdnId);
    txtRmk->setText(d.narration);
    showLines(lines);
    showTotals(d.roundUp);
    // Remembers the footer as loaded, and with no driver set no box counts as typed yet.
    m_footerSeen = footerFields();
    footerDriver = TradeFooter::None;
}

// The figures of the lines shown with the footer as saved.
void FrmDCPhrm::showTotals(double roundOff)
{
    // The assignment yields state.totals itself, so t refers to the stored figures and the labels
    // show exactly what a save or print will take. The round-off comes from the stored challan and
    // is not worked out afresh here.
    const ChallanLines::Totals& t = state.totals =
        ChallanLines::SavedTotals(state.lines, lineRules(), footerFields(), roundOff);
    LblGross->setText(LibFun01::FormatAmount(t.gross));
    LblTotFG->setText(LibFun01::FormatAmount(t.totFG));
    LblTotMRP->setText(LibFun01::FormatAmount(t.totMRP));
    LblNet->setText(LibFun01::FormatAmount(t.net));
    LblRndNet->setText(LibFun01::FormatAmount(t.roundedNet));
}

// The lines are emptied after openNew, and the driver and the footer snapshot are cleared with
// them, so that nothing typed on the last challan steers the first calculation of the new one.
void FrmDCPhrm::enterNew()
{
    CmdsavePrint->setEnabled(true);
    openNew();
    showLines({});
    footerDriver = TradeFooter::None;
    m_footerSeen = {};
}

// An id of 0 or less means no stored challan is on screen, and nothing happens. The product list
// is hidden separately since it is not among the editors handed over and exists in one form only.
void FrmDCPhrm::CmdEdit_Click()
{
    if (state.lngTrnId <= 0)
        return;
    if (!editAllowed())
        return;
    if (openShownForEdit({txtGrid, GdnList}, QStringLiteral("Validating ")) && cmbPrd)
        cmbPrd->setVisible(false);
}

// Only gathers values and checks nothing itself. Being const, it leaves the window as it was, so
// it does not refresh the totals: they must already match the lines and boxes when it is called.
CD::Input FrmDCPhrm::saveInput() const
{
    CD::Input in;
    CD::Header& h = in.header;
    h.godownPerLine = kind.godownPerLine;
    SaveInputs::takeHeader(h, state, *this);
    h.positiveTotals = kind.positiveTotals;
    h.partyName = CmbParty->currentText();
    h.gdnId = state.ids.gdnId;
    takeDispatch(h);
    h.narration = txtRmk->text();
    h.doctorId = state.ids.doctorId;
    h.doctorName = state.doctorName;
    CD::Footer& s = in.footer;
    SaveInputs::takeFooter(s, *this);
    // The net is passed as it stands before rounding, with the round-off beside it; roundedNet is
    // not passed.
    s.roundOff = state.totals.roundOff;
    s.net = state.totals.net;
    in.options = options;
    // Must be taken before the header godown is set below, which replaces the one from state:
    // lines with godowns 4 and 7 give the header 4, while no lines, or a first line without a
    // godown, give 0.
    in.lines = productLines();
    // The header rows carry the godown of the first line.
    if (kind.godownPerLine)
        h.gdnId = in.lines.isEmpty() ? 0 : in.lines.first().gdnId.value_or(0);
    return in;
}

void FrmDCPhrm::checkFocus(const CD::CheckResult& c) { focusRefused(c, col(Col::Name)); }

// When shownForPrint gives no request, no dialog opens.
void FrmDCPhrm::cmdPrint_Click()
{
    if (const std::optional<PrintRequest> r = shownForPrint(CD::KindPharma, state.totals.net))
        printDialog(QString::fromLatin1(kind.printCaption), *r);
}

// The tests run from left to right: without a challan to delete, deleteAllowed is not asked and
// shows no box, and the question comes only after both have passed.
void FrmDCPhrm::CmdDelete_Click()
{
    if (shownForDelete() && deleteAllowed())
        deleteOnYes(CD::MsgDeleteAsk);
}
