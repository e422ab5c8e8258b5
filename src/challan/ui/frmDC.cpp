/*
 * Runs the general delivery challan window, with one godown for the whole challan or one on each
 * line. A grid key opens a text box or a list over the cell; the entry returns through
 * txtGrid_Enter or a chosen-handler, changes state.lines and leads to CalcTotals, which fills the
 * footer and state.totals. A stored challan instead shows its saved footer through DisplayDoc.
 * discDriver tells which discount box leads, and the two busy flags stop the window's own writes
 * from counting as typing. saveInput reads the state and the boxes, so the totals must be current
 * before it.
 */
#include "challan/ui/frmDC.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/GridEditor.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "printing/ui/StdBillPrint.h"
#include "challan/ChallanLines.h"
#include "sales/ProductChoice.h"
#include "counter/QuotationDoc.h"
#include "sales/SalesDoc.h"
#include "trade/LineEntry.h"
#include "trade/ui/ReportDialog.h"
#include "trade/ui/SaveInputs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

using WindowBuild::named;
namespace CD = ChallanDoc;  // NOLINT

namespace {

const QString kValidation = QStringLiteral("Validation message");

void info(const QString& title, const QString& text)
{
    Msg::show({title, text, Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

}  // namespace

// Widths are counted in characters and turned into pixels in build, where a width of 0 hides the
// column. Code has to stay second in both layouts, because validCell recognises it by column
// number 1.
const frmDC::Kind& frmDC::General()
{
    static const Kind k{"frmDC",
                        false,
                        {{Col::Sr, "Sr.", 3},
                         {Col::Code, "Prod.Code ", 10},
                         {Col::Name, "Product Name", 78},
                         {Col::Bal, "Bal.Stk.", 10},
                         {Col::Qty, "Qty", 13, true},
                         {Col::Unit, "Unit", 13},
                         {Col::Rate, "Rate", 24, true},
                         {Col::Amount, "Amount", 24, true},
                         {Col::PrdId, "", 0},
                         {Col::UnitId, "", 0}}};
    return k;
}

// The godown stands just before the balance, and godownChosen moves the cursor there. Since it
// also comes before the quantity, Fg_KeyPress has to name it separately when it asks for a product
// first.
const frmDC::Kind& frmDC::GodownPerLine()
{
    static const Kind k{"frmDCDG",
                        true,
                        {{Col::Sr, "Sr.", 3},
                         {Col::Code, "Prod.Code ", 10},
                         {Col::Name, "Product Name", 52},
                         {Col::Godown, "Godown", 45},
                         {Col::Bal, "Bal.Stk.", 17},
                         {Col::Qty, "Qty", 13, true},
                         {Col::Unit, "Unit", 13},
                         {Col::Rate, "Rate", 24, true},
                         {Col::Amount, "Amount", 24, true},
                         {Col::PrdId, "", 0},
                         {Col::UnitId, "", 0},
                         {Col::GdnId, "", 0}}};
    return k;
}

// The order matters: build creates the combos, the loading step fills them, and a challan is
// opened last because DisplayDoc looks names up in the filled lists.
frmDC::frmDC(AppState& st, const OpenRequest& req, QWidget* parent, const Kind& k)
    : ChallanWindow(st,
                    dcSeries(texts(QStringLiteral("Information message"), QStringLiteral("Are you sure to Quit?"),
                                   QStringLiteral("Do you want to add new delivery challan?"))),
                    parent),
      kind(k)
{
    setObjectName(QString::fromLatin1(kind.name));
    setWindowTitle(QStringLiteral("DC"));
    // Kept before openEmptyOrHanded runs at the end of the constructor.
    m_handedId = req.openId;
    // Held as a function, so that cmdPrint_Click does not depend on the dialog and another one can
    // be set in its place.
    printDialog = [this](const QString& caption, const PrintRequest& request) {
        ReportDialog::open<RptSalesBill>(m_st, this, caption, request);
    };
    build();
    step(QStringLiteral("Loading "), [&] {
        // The godown-per-line form lists the location's godowns and cost centres only.
        fillList(kind.godownPerLine ? GdnList : CboGdn,
                 kind.godownPerLine ? SalesDoc::LocationGodowns(m_st) : SalesDoc::Godowns(m_st));
        fillList(CboCost, kind.godownPerLine ? SalesDoc::LocationCostCentres(m_st) : SalesDoc::CostCentres(m_st));
        fillList(CmbParty, SalesDoc::Parties(m_st, true));
        fillList(CboPrd, QuotationDoc::Products(m_st));
    });
    openEmptyOrHanded();
}

// Creates the controls, lays them out and connects them. The grid must exist before its columns
// are sized, and the watchers are set up at the end, when the controls they follow are there.
void frmDC::build()
{

    makeHeaderFields(true);
    TxtDueDays->setMaxLength(4);
    makeDispatch(this, true);
    txtRmk = lineField("txtRmk");

    makeChallanGrid();
    CboPrd = new QComboBox(this);
    CboPrd->setObjectName(QStringLiteral("CboPrd"));
    GdnList = new QComboBox(this);
    // The godown list of a line is the window's CboGdn in the per-line form.
    GdnList->setObjectName(kind.godownPerLine ? QStringLiteral("CboGdn") : QStringLiteral("GdnList"));
    // The line's list has taken the name CboGdn in this layout, so the header combo gets another
    // one to keep object names distinct.
    if (kind.godownPerLine)
        CboGdn->setObjectName(QStringLiteral("HeaderGdn"));
    // The filter sits on the combo, its edit field and its drop-down view, because each of them
    // can be the one that receives the key. NoInsert keeps a mistyped name from becoming an entry.
    for (QComboBox* c : {CboPrd, GdnList}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setProperty("tag", QStringLiteral("NOENTER"));
        c->hide();
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        c->view()->installEventFilter(this);
    }
    m_gridKind.editors = {CboPrd, GdnList};
    // Ties each list to what happens when an entry is chosen. The product list is hidden only
    // after the name was accepted, so an unknown name leaves it open for correction.
    m_listChosen = {{CboPrd,
                     [this](int row) {
                         if (productByName(row, CboPrd->currentText(), true)) {
                             hideEditor(CboPrd);
                             Fg->setFocus();
                         }
                     }},
                    {CboUnit1, [this](int row) { unitChosen(row); }},
                    {GdnList, [this](int row) { godownChosen(row); }}};
    // The width of an x is the unit: at 7 pixels, a column of width 10 becomes 76 pixels with the
    // 6 added.
    const int charWidth = Fg->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    for (int c = 0; c < kind.columns.size(); ++c) {
        Fg->setColumnWidth(c, kind.columns[c].width * charWidth + 6);
        if (kind.columns[c].width == 0)
            Fg->setColumnHidden(c, true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrid, CboUnit1, Fg})
        w->setProperty("tag", QStringLiteral("NOENTER"));

    LblGross = named<QLabel>(this, QStringLiteral("LblGross"));
    txtDiscRate = lineField("txtDiscRate");
    TxtDiscVal = lineField("TxtDiscVal");
    TxtRound = lineField("TxtRound");
    // CalcTotals and DisplayDoc write this box; the user cannot type in it.
    TxtRound->setReadOnly(true);
    LblNet = named<QLabel>(this, QStringLiteral("LblNet"));

    makeDocCommands(this);

    HeaderGrid head(this);
    head.numberAndPartyRows(!kind.godownPerLine);
    head.dispatchRows(2, *this, 5);

    auto* foot = new QGridLayout;
    foot->addWidget(new QLabel(QStringLiteral("Narration"), this), 0, 0);
    foot->addWidget(txtRmk, 0, 1, 1, 3);
    foot->addWidget(new QLabel(QStringLiteral("Gross"), this), 0, 4);
    foot->addWidget(LblGross, 0, 5);
    foot->addWidget(new QLabel(QStringLiteral(" Discount "), this), 1, 0);
    foot->addWidget(txtDiscRate, 1, 1);
    foot->addWidget(TxtDiscVal, 1, 2);
    foot->addWidget(new QLabel(QStringLiteral("Rounded To"), this), 1, 3);
    foot->addWidget(TxtRound, 1, 4);
    foot->addWidget(new QLabel(QStringLiteral("Net"), this), 2, 4);
    foot->addWidget(LblNet, 2, 5);

    layOut(head.layout(), foot,
           {CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdPrint, CmdSave, CmdsavePrint, CmdCancel, CmdClose});
    // The divisions come out even, at 794 by 444 pixels.
    resize(11910 / 15, 6660 / 15);
    watchHeader();
    ListDropDown::install(CmbFrieghtType);
    TxtFrieghtValue->installEventFilter(this);
    // textEdited reports typing and not setText, so the figures CalcTotals writes do not come back
    // through it. editingFinished arrives on Enter or when the focus leaves, and then the box is
    // formatted too.
    for (QLineEdit* box : {txtDiscRate, TxtDiscVal}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this, box] { discountTyped(box, false); });
        connect(box, &QLineEdit::editingFinished, this, [this, box] { discountTyped(box, true); });
    }
    watchGrid();
    watchListEditors();
}

// Only the full stop, the slash, the digits, Backspace and Enter pass.
static bool amountKeyRefused(QKeyEvent* ke)
{
    // True means the key is to be swallowed. Keys without text pass, and the range from full stop
    // to 9 holds the slash and the digits, so a minus sign is refused.
    const QString t = ke->text();
    if (t.isEmpty() || ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
        return false;
    const QChar ch = t.at(0);
    return ch < QLatin1Char('.') || ch > QLatin1Char('9');
}

// An event is offered to the line lists first, then to the grid, the amount boxes and the header.
// The first that takes it ends the search.
bool frmDC::eventFilter(QObject* watched, QEvent* event)
{
    bool taken = false;
    // Left without Enter: a product named is still taken, without moving on.
    if (ownListEvent(CboPrd, watched, event, taken,
                     [this] {
                         // The list can be left while the cursor is on a row without a line, which
                         // productByName could not index.
                         if (gridRow() < state.lines.size())
                             productByName(gridRow(), CboPrd->currentText(), false);
                     }) ||
        ownListEvent(GdnList, watched, event, taken))
        return taken || QWidget::eventFilter(watched, event);
    if (gridEvent(watched, event))
        return true;
    if (auto* box = qobject_cast<QLineEdit*>(watched);
        box && (box == txtDiscRate || box == TxtDiscVal || box == TxtFrieghtValue) &&
        event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (amountKeyRefused(ke))
            return true;
        // The driver is set on the key press, before the text changes, so discountTyped already
        // finds the right box when the edit is reported. The freight box shares the key check but
        // never drives the discount.
        if (box != TxtFrieghtValue && ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
            discDriver = box == txtDiscRate ? 0 : 1;
        // Not taken here, so the box goes on to handle the key itself.
        return false;
    }
    return headerEvent(watched, event) || QWidget::eventFilter(watched, event);
}

bool frmDC::numberColumn(int column) const
{
    const int q = col(Col::Qty), r = col(Col::Rate), a = col(Col::Amount);
    return column == q || column == r || column == a;
}

// In the per-line layout the header godown is ignored, and 0 stands for a line that has none yet.
long long frmDC::lineGodown(const TradeLine& l) const
{
    return kind.godownPerLine ? l.gdnId.value_or(0) : state.ids.gdnId;
}

// The busy flag keeps discountTyped quiet while the header is emptied. The lines are not touched
// here; enterNew sets them.
void frmDC::ResetDoc()
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    resetHeader(!kind.godownPerLine);
    state.links = {};
    state.totals = {};
    // With -1 neither discount box leads until the user types in one.
    discDriver = -1;
    // As -1 differs from 0, a first typed 0 still counts as a change.
    m_seenRate = m_seenVal = -1;
    m_committed = false;
    CmbFrieghtType->setCurrentIndex(1);
    step(QStringLiteral("Loading "), [&] { TxtDocPrefix->setText(SalesDoc::DefaultPrefix(m_st, docKind())); });
}

// showStored gets two functions, one that reads the challan and one that shows it.
bool frmDC::showDocument(long long id, const QString& label)
{
    return showStored<CD::Loaded>(
        label, CD::KindGeneral,
        [&] {
            CD::Loaded d = CD::LoadDoc(m_st, id, {});
            // Balances are added only for a challan that was found and is of the general kind. In
            // the per-line layout -1 is passed in place of the header godown.
            if (d.found && d.docId == CD::KindGeneral)
                CD::GeneralBalances(m_st, d.lines, d.docDate, kind.godownPerLine ? -1 : d.gdnId);
            return d;
        },
        [this](const CD::Loaded& d) { DisplayDoc(d); }, false);
}

// Fills the window from a stored challan without running CalcTotals, so opening an old challan
// does not alter its figures. The busy flag covers the whole fill.
void frmDC::DisplayDoc(const CD::Loaded& d)
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    showHeader(d);
    txtDiscRate->setText(LibFun01::FormatAmount(d.discRate));
    TxtDiscVal->setText(LibFun01::FormatAmount(d.discVal));
    TxtRound->setText(LibFun01::FormatAmount(d.roundUp));
    if (!kind.godownPerLine)
        showGodown(d.gdnId);
    showCost(d.costId);
    txtRmk->setText(d.narration);
    // The loaded challan is const, so the godown names are written into a copy of its lines.
    QList<TradeLine> lines = d.lines;
    if (kind.godownPerLine)
        nameLineGodowns(lines, GdnList);
    // The gross is summed from the lines, with a missing amount counting as 0.
    double gross = 0;
    for (const TradeLine& l : lines)
        gross += l.amount.value_or(0);
    showLines(lines);
    // The stored footer, not a new rounding.
    ChallanLines::Totals& t = state.totals;
    t = {};
    t.gross = gross;
    t.roundOff = d.roundUp;
    // A gross of 1000.25 less a discount of 50 with a round-off of -0.25 shows 950.
    t.roundedNet = LibFun01::RoundAmount(gross - d.discVal + d.roundUp, 2);
    LblGross->setText(LibFun01::FormatAmount(t.gross));
    LblNet->setText(LibFun01::FormatAmount(t.roundedNet));
    // With the stored values marked as seen, passing through the discount boxes without a change
    // does not start a new run.
    m_seenRate = d.discRate;
    m_seenVal = d.discVal;
    discDriver = -1;
}

void frmDC::enterNew()
{
    openNew();
    // The lines are emptied before the totals run, because CalcTotals reads them for the gross.
    showLines({});
    CalcTotals();
}

// Sums the lines, settles discount rate against discount value, rounds the net and stores the
// result in state.totals. The flag keeps the text written here from starting discountTyped.
void frmDC::CalcTotals()
{
    const QScopedValueRollback<bool> busy(m_footerBusy, true);
    const ChallanLines::GeneralTotals t = ChallanLines::CalcGeneral(state.lines, LibFun01::Val(txtDiscRate->text()),
                                                                    LibFun01::Val(TxtDiscVal->text()), discDriver);
    LblGross->setText(LibFun01::FormatAmount(t.gross));
    // The box the user leads with is not overwritten. With the value leading, the rate is
    // rewritten if there is a gross to relate it to; in all other cases the rate leads and the
    // value follows.
    if (discDriver == 1 && t.gross > 0)
        txtDiscRate->setText(LibFun01::FormatAmount(t.discRate));
    else if (discDriver != 1)
        TxtDiscVal->setText(LibFun01::FormatAmount(t.discVal));
    // Remembered so that discountTyped runs again only when a box holds something else.
    m_seenRate = t.discRate;
    m_seenVal = t.discVal;
    // Starts as the plain net, which stands if the rounding does not complete.
    double rounded = t.net;
    step(QStringLiteral("Calculating "),
         [&] { rounded = MdlMisc::RoundNetAmt(*m_st.gcnSys, m_st.gintNewId, t.net, -1); });
    ChallanLines::Totals& shown = state.totals;
    shown = {};
    shown.gross = t.gross;
    shown.net = t.net;
    shown.roundedNet = LibFun01::RoundAmount(rounded, 2);
    // The round-off is what the rounding added: a net of 950.40 rounded to 950 gives -0.40.
    shown.roundOff = shown.roundedNet - t.net;
    LblNet->setText(LibFun01::FormatAmount(shown.roundedNet));
    TxtRound->setText(LibFun01::FormatAmount(shown.roundOff));
    refreshLines();
}

// A discount box typed drives the run while the gross is not 0 and its value changed.
void frmDC::discountTyped(QLineEdit* box, bool leaving)
{
    // Stops text set by the window, or boxes of a challan that is only being viewed, from changing
    // the totals.
    if (m_footerBusy || m_busy || readOnlyGrid())
        return;
    const int code = box == txtDiscRate ? 0 : 1;
    const double v = LibFun01::Val(box->text());
    // The box must also be the current driver, so leaving the derived box does not turn the
    // calculation round.
    if (state.totals.gross != 0 && discDriver == code && v != (code == 0 ? m_seenRate : m_seenVal))
        CalcTotals();
    // Formatting waits until the box is left, as it would disturb the text under the cursor while
    // typing. An empty box stays empty.
    if (leaving && !box->text().isEmpty()) {
        const QScopedValueRollback<bool> busy(m_footerBusy, true);
        box->setText(LibFun01::FormatAmount(v));
    }
}

// Enter moves the cursor. Other keys open the editor of the cell, once the line has a product and,
// beyond the quantity column, a quantity.
void frmDC::Fg_KeyPress(int key)
{
    const auto [row, column, keyed] = keyedLine();
    if (!keyed)
        return;
    const TradeLine& l = *keyed;
    if (key == GridEditor::kEnterKey) {
        // Enter on the amount goes back to the code cell of the same row.
        setGridCell(row, column == col(Col::Amount) ? col(Col::Code) : column + 1);
        return;
    }
    const Col c = kind.columns.value(column).content;
    // The serial number, the balance and the id columns are filled by the window and take no keys.
    if (c == Col::Bal || c == Col::PrdId || c == Col::UnitId || c == Col::GdnId || c == Col::Sr)
        return;
    if ((c == Col::Godown || column >= col(Col::Qty)) && !l.isProduct())
        return info(kValidation, QStringLiteral("Please select the product first."));
    // A quantity is also what validCell divides by when an amount is typed, so the amount cell
    // must not open without one.
    if (column > col(Col::Qty) && l.qty.value_or(0) <= 0)
        return info(kValidation, CD::MsgZeroQty);
    if (key == GridEditor::kApostropheKey)
        return;
    m_committed = false;
    if (c == Col::Name)
        return openList(CboPrd, row, key);
    if (c == Col::Unit)
        return openList(CboUnit1, row, key);
    if (c == Col::Godown)
        return openList(GdnList, row, key);
    // Code, quantity, rate and amount are the columns that get this far.
    openTextEditor(key, c != Col::Code);
}

// Fills the list if it depends on the line, shows it over the cell, selects the current entry and
// finally puts in the text from the key.
void frmDC::openList(QComboBox* list, int row, int key)
{
    const TradeLine& l = state.lines[row];
    const QString cell = cellText(row, gridCol());
    if (key == GridEditor::kBackspaceKey && cell.isEmpty())
        return;
    // Units belong to the product, so the list is filled again each time it opens.
    if (list == CboUnit1) {
        CboUnit1->clear();
        step(QStringLiteral("Populating "), [&] {
            for (const TradeDoc::Item& u : LineEntry::FillUnitList(*m_st.gcnMst, l.prdId()))
                CboUnit1->addItem(u.name, u.id);
        });
    } else if (list == GdnList) {
        // Each godown with the product's balance in it at the challan's date.
        QList<CD::GodownBalance> godowns;
        // If this read fails the list still opens, with just the blank entry below.
        step(QStringLiteral("Populating "), [&] { godowns = CD::LineGodowns(m_st, l, DTPDate->date()); });
        GdnList->clear();
        for (const CD::GodownBalance& g : godowns)
            GdnList->addItem(g.name + QStringLiteral(" (") + g.balance + QLatin1Char(')'), g.id);
        // The blank entry has id 0, the same value looked up for a line without a godown, so such
        // a line opens on it.
        GdnList->addItem(QStringLiteral(" "), 0);
        GdnList->setCurrentIndex(GdnList->findData(l.gdnId.value_or(0)));
    }
    placeEditor(list);
    list->show();
    list->raise();
    list->setFocus();
    if (list == CboPrd) {
        // An empty line selects nothing, so the product chosen for another line does not show
        // here.
        const int at = l.isProduct() ? CboPrd->findData(l.prdId()) : -1;
        CboPrd->setCurrentIndex(at);
    }
    // With "Soap" in the cell, Space keeps "Soap", Backspace gives "Soa" and a letter starts
    // afresh with that letter. This follows the selection above, which would otherwise replace the
    // text. The godown list keeps its selected entry instead.
    if (list != GdnList && key != GridEditor::kNoKey)
        list->setEditText(key == GridEditor::kSpaceKey       ? cell
                          : key == GridEditor::kBackspaceKey ? cell.chopped(1)
                                                             : QString(QChar(key)));
    ListDropDown::drop(list);
}

// moveOn is true after Enter and false when the list was just left. False comes back only for a
// name that matches no product, and the line is then unchanged.
bool frmDC::productByName(int row, const QString& text, bool moveOn)
{
    TradeLine& l = state.lines[row];
    if (text.trimmed().isEmpty()) {
        l.productId = std::nullopt;
        l.name = QString();
        l.code = QString();
        // The entry row stays as it is.
        if (!moveOn && row < state.lines.size() - 1)
            removeLine(row);
        refreshLines();
        return true;
    }
    const long long prdId = productNamed(CboPrd, text, QStringLiteral("\r\n"));
    if (prdId <= 0)
        return false;
    // No code is passed, so fillLine keeps the stock text as the product lookup gave it.
    fillLine(row, prdId, QString());
    if (moveOn)
        setGridCell(row, gridCol() + 1);
    return true;
}

// Clearing the code empties the line and removes it, unless it is the last one: of four lines,
// rows 0 to 2 go and row 3 stays as the entry row. An unknown code is refused with the line
// unchanged.
bool frmDC::productByCode(int row, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        state.lines[row].code = QString();
        state.lines[row].name = QString();
        if (row < state.lines.size() - 1)
            removeLine(row);
        refreshLines();
        return true;
    }
    const long long prdId = productOfCode(text);
    if (prdId < 1)
        return false;
    fillLine(row, prdId, text);
    return true;
}

// Builds the new line aside and stores it only after the lookup succeeded, so a failure leaves the
// old line whole. Quantity and rate of the earlier product are not carried over.
void frmDC::fillLine(int row, long long prdId, const QString& code)
{
    TradeLine l;
    l.code = code;
    // Has to precede the lookup, which asks lineGodown for the godown of the new line.
    if (kind.godownPerLine) {
        // The line keeps its godown when its product changes.
        l.gdnId = state.lines[row].gdnId;
        l.godown = state.lines[row].godown;
    }
    if (!step(QStringLiteral("Validating "),
              [&] { CD::FillGeneral(m_st, l, prdId, DTPDate->date(), state.ids.partyId, lineGodown(l)); }))
        return;
    // For a product entered by code the number in the stock text is replaced by the balance and
    // the rest from the first space is kept: "12.50 Pcs" with 12.5 available becomes "12.5 Pcs".
    if (!code.isEmpty())
        l.stock = QString::number(l.available.value_or(0)) + l.stock.mid(l.stock.indexOf(u' '));
    state.lines[row] = l;
    // Keeps a blank line at the end for the next entry. productByCode and productByName rely on
    // the last row being that line.
    if (state.lines.last().isProduct()) {
        TradeLine empty;
        state.lines.append(empty);
    }
    CalcTotals();
}

// Writes the unit, fetches the rate for it and works out the amount. The unit has to be on the
// line before GeneralRate is handed it.
void frmDC::unitChosen(int row)
{
    TradeLine& l = state.lines[row];
    const std::optional<TradeDoc::Item> chosen = enteredUnit(l);
    if (!chosen) {
        // Emptied, the list is closed; not found, it keeps the focus.
        if (CboUnit1->isHidden())
            Fg->setFocus();
        return;
    }
    l.unit = chosen->name;
    l.unitId = chosen->id;
    step(QStringLiteral("Key Press "), [&] {
        // Formatting the rate and reading it back leaves the line with the rate as it is
        // displayed, and the amount below is worked from that figure.
        l.rate = LibFun01::FormatAmount(CD::GeneralRate(m_st, l, DTPDate->date(), state.ids.partyId, lineGodown(l)))
                     .toDouble();
    });
    // A quantity of 3 at 12.35 gives 37.05; a missing quantity or rate counts as 0.
    l.amount = LibFun01::RoundAmount(l.qty.value_or(0) * l.rate.value_or(0), 2);
    CalcTotals();
    hideEditor(CboUnit1);
    Fg->setFocus();
    setGridCell(row, gridCol() + 1);
}

// A new godown changes the balance and can change the rate, so both are read again before the
// amount and the totals.
void frmDC::godownChosen(int row)
{
    TradeLine& l = state.lines[row];
    const int at = ChosenGodown(GdnList);
    // No godown recognised: the list stays open and the line keeps the one it had.
    if (at < 0) {
        info(QString(), QStringLiteral("Please Select Godown"));
        return;
    }
    l.godown = GdnList->itemText(at);
    l.gdnId = GdnList->itemData(at).toLongLong();
    step(QStringLiteral("Key Press "), [&] {
        // GeneralBalances works on a list, so the line goes in as a copy in a list of one and only
        // its stock text is taken back.
        QList<TradeLine> one{l};
        CD::GeneralBalances(m_st, one, DTPDate->date(), -1);
        l.stock = one[0].stock;
        l.rate = LibFun01::FormatAmount(CD::GeneralRate(m_st, l, DTPDate->date(), state.ids.partyId, lineGodown(l)))
                     .toDouble();
    });
    l.amount = LibFun01::RoundAmount(l.qty.value_or(0) * l.rate.value_or(0), 2);
    CalcTotals();
    hideEditor(GdnList);
    Fg->setFocus();
    setGridCell(row, col(Col::Bal));
}

// Checks the typed text, and closes the editor and moves on only if it was accepted. m_committed
// is up while the check runs and down again on both ways out.
void frmDC::txtGrid_Enter()
{
    m_committed = true;
    const int column = gridCol();
    const QString text = txtGrid->text();
    // Counted before the check, so that a line removed by it can be noticed afterwards.
    const int rows = int(state.lines.size());
    // Refused text stays in the box with the focus, ready to be corrected.
    if (!text.isEmpty() && !validCell(column, text)) {
        m_committed = false;
        txtGrid->setFocus();
        return;
    }
    // Called for its effect on an emptied code, which clears the line; the result is not needed,
    // as the editor closes either way.
    if (text.isEmpty())
        validCell(column, text);
    m_committed = false;
    txtGrid->clear();
    hideEditor(txtGrid);
    Fg->setFocus();
    // After an empty entry, or when the line is gone, the cursor stays where it is instead of
    // moving along a row that now holds something else.
    if (text.isEmpty() || (column == col(Col::Code) && int(state.lines.size()) < rows))
        return;
    setGridCell(gridRow(), column == col(Col::Amount) ? col(Col::Code)
                           : column == col(Col::Code) ? col(Col::Name)
                                                      : column + 1);
}

// Stores a typed cell and keeps quantity, rate and amount in step. False means the text is refused
// and the line is unchanged.
bool frmDC::validCell(int column, const QString& text)
{
    const int row = gridRow();
    if (row >= state.lines.size())
        return false;
    // Column 1 is the code in both layouts. It is handled before the reference below is taken,
    // since the line may be replaced or removed.
    if (column == 1)
        return productByCode(row, text);
    TradeLine& l = state.lines[row];
    const double v = LibFun01::Val(text);
    // Empty text changes nothing here; it is refused for the quantity and accepted for the other
    // columns.
    if (text.isEmpty())
        return column != col(Col::Qty);
    if (column == col(Col::Qty)) {
        if (v <= 0)
            return false;
        l.qty = v;
        l.amount = LibFun01::RoundAmount(v * l.rate.value_or(0), 2);
    } else if (column == col(Col::Rate)) {
        // The amount is worked from the rate as typed, before rounding: 2.346 at a quantity of 100
        // gives a rate of 2.35 and an amount of 234.60.
        l.rate = LibFun01::RoundAmount(v, 2);
        l.amount = LibFun01::RoundAmount(v * l.qty.value_or(0), 2);
    } else if (column == col(Col::Amount)) {
        l.amount = LibFun01::RoundAmount(v, 2);
        // A typed amount sets the rate backwards: 100 for a quantity of 3 gives 33.33. Fg_KeyPress
        // opens this cell only with a quantity above 0, so the division has a divisor.
        l.rate = LibFun01::RoundAmount(v / l.qty.value_or(0), 2);
    } else {
        return true;
    }
    CalcTotals();
    return true;
}

// False holds the cursor on a product line without a quantity; rows without a product, such as the
// blank last one, can be left freely.
bool frmDC::checkGridRow(int row)
{
    if (row < 0 || row >= state.lines.size())
        return true;
    const TradeLine& l = state.lines[row];
    if (l.isProduct() && l.qty.value_or(0) <= 0) {
        info(kValidation, QStringLiteral("Quantity should not be zero."));
        return false;
    }
    return true;
}

bool frmDC::listEditorEvent(QObject* watched, QEvent* event) { return listEditorKeys(watched, event); }

// Collects what is to be saved without changing the window. Names, narration and discount come
// from the controls, the net from the last run of CalcTotals or DisplayDoc.
CD::Input frmDC::saveInput() const
{
    CD::Input in;
    CD::Header& h = in.header;
    h.docId = CD::KindGeneral;
    h.godownPerLine = kind.godownPerLine;
    SaveInputs::takeHeader(h, state, *this);
    h.partyName = CmbParty->currentText();
    // The per-line layout saves 0 in the header, as each line carries its own godown.
    h.gdnId = kind.godownPerLine ? 0 : state.ids.gdnId;
    takeDispatch(h);
    h.narration = txtRmk->text();
    in.footer.discRate = LibFun01::Val(txtDiscRate->text());
    in.footer.discVal = LibFun01::Val(TxtDiscVal->text());
    in.footer.roundOff = LibFun01::Val(TxtRound->text());
    in.footer.net = state.totals.roundedNet;
    in.lines = productLines();
    return in;
}

void frmDC::checkFocus(const CD::CheckResult& c) { focusRefused(c, col(Col::Qty)); }

void frmDC::cmdPrint_Click()
{
    // The dialog opens only if shownForPrint hands back a request.
    if (const std::optional<PrintRequest> r = shownForPrint(CD::KindGeneral, state.totals.roundedNet))
        printDialog(QStringLiteral("Delivery Challan Report"), *r);
}

void frmDC::CmdEdit_Click()
{
    // An id of 0 or less means no stored challan is shown, so there is nothing to edit.
    if (state.lngTrnId <= 0)
        return;
    putNumberBack(QStringLiteral("Editing "));
    if (editAllowed())
        openShownForEdit({txtGrid, CboPrd, GdnList}, QStringLiteral("Validating "));
}

void frmDC::CmdDelete_Click()
{
    if (state.lngTrnId <= 0)
        return;
    putNumberBack(QStringLiteral("Deleting "));
    // The refusal of a billed challan comes before the user's right here.
    if (deleteAllowed() && KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate()))
        deleteOnYes(CD::MsgDeleteAskGeneral);
}
