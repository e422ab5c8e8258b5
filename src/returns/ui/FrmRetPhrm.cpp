/*
 * Runs the entry window for sales returns and purchase returns, the latter also with a godown on
 * each line. One kind record, chosen in the constructor, decides which columns, header fields and
 * footer parts exist, and the grid's cells are looked up through a column table by field. Lines,
 * ids and totals live in state: DisplayDoc and TxtBillNo_Validate fill it, CalFooter recomputes
 * the totals from it, and saveInput gathers it for RD::SaveDoc. While m_busy is set, the window's
 * own filling of boxes sets off no recalculation or bill look-up.
 */
#include "returns/ui/FrmRetPhrm.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/Options.h"
#include "core/ui/DateField.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "printing/ui/RptPhrmBill.h"
#include "challan/ChallanDoc.h"
#include "sales/SalesDoc.h"
#include "sales/ui/ProductDialogs.h"
#include "trade/ui/frmPhrmQtyNew.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/ui/ReportDialog.h"
#include "trade/ui/SaveInputs.h"

#include <QAbstractItemView>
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
namespace RD = PhrmReturnDoc;  // NOLINT

namespace {

// The grid's columns of each kind: the line's field, the heading (the batch
// and expiry columns the company's captions) with the blanks that set its
// width, and its alignment.
using Field = TradeLines::Field;
// Title and blanks together make the heading text, and build() turns the length of that text into
// the column's width. An empty title with some blanks therefore still gives the column a width.
struct GridColumn {
    Field field;
    const char* title = "";
    int blanks = 0;
    bool right = false;
};
// The position in this table is the grid's column number, so inserting a field shifts the ones
// after it; other code should go through fieldCol() instead of fixed numbers. The constructor
// hides what follows the MRP (column 19), here columns 20 to 24. A field the user must see belongs
// before the MRP.
const QList<GridColumn>& salesColumns()
{
    static const QList<GridColumn> c{{&TradeLine::sr, "Sr."},
                                     {&TradeLine::code, "Prod.Code"},
                                     {&TradeLine::name, "Product Name", 42},
                                     {&TradeLine::batch, "", 2},
                                     {&TradeLine::expiry, "", 4},
                                     {&TradeLine::stock, "Bal. Stk.", 6},
                                     {&TradeLine::qty, "Qty", 6, true},
                                     {&TradeLine::freeQty, "Free Qty", 0, true},
                                     {&TradeLine::unit, "Unit", 8},
                                     {&TradeLine::rate, "Rate", 8, true},
                                     {&TradeLine::amount, "Amount", 11, true},
                                     {&TradeLine::discRate, "Disc Rate", 0, true},
                                     {&TradeLine::discVal, "Disc Val", 0, true},
                                     {&TradeLine::taxType, "Tax Type", 4},
                                     {&TradeLine::taxRate, "STaxRate", 6, true},
                                     {&TradeLine::taxVal, "STaxVal", 9, true},
                                     {&TradeLine::totAmount, "Total Amount", 0, true},
                                     {&TradeLine::stockistRate, "Stockist Rate", 0, true},
                                     {&TradeLine::retailRate, "Retail Rate", 0, true},
                                     {&TradeLine::mrp, "MRP", 8, true},
                                     {&TradeLine::productId, "PrdId"},
                                     {&TradeLine::unitId, "UnitId"},
                                     {&TradeLine::prdEntId, "PrdEntId"},
                                     {&TradeLine::taxCode, "TaxId"},
                                     {&TradeLine::batchControl, "PrdNoCtrl"}};
    return c;
}
// Stock, free quantity and the stockist and retail rates have no column here, so fieldCol() gives
// -1 for them. The MRP is column 15, and columns 16 to 23 behind it are hidden by the constructor
// but still carry their line's values.
const QList<GridColumn>& purchaseColumns()
{
    static const QList<GridColumn> c{{&TradeLine::sr, "Sr."},
                                     {&TradeLine::code, "Prod.Code"},
                                     {&TradeLine::name, "Product Name", 22},
                                     {&TradeLine::batch, "", 5},
                                     {&TradeLine::expiry, "", 15},
                                     {&TradeLine::unit, "Unit", 8},
                                     {&TradeLine::qty, "Qty", 7, true},
                                     {&TradeLine::rate, "Rate", 8, true},
                                     {&TradeLine::amount, "Amount", 11, true},
                                     {&TradeLine::discRate, "Disc Rate", 0, true},
                                     {&TradeLine::discVal, "Disc value", 1, true},
                                     {&TradeLine::taxType, "Tax Type", 4},
                                     {&TradeLine::taxRate, "STax Rate", 0, true},
                                     {&TradeLine::taxVal, "STax value", 1, true},
                                     {&TradeLine::totAmount, "Tot Amount", 7, true},
                                     {&TradeLine::mrp, "MRP", 8, true},
                                     {&TradeLine::productId, "", 3},
                                     {&TradeLine::available, "", 3},
                                     {&TradeLine::unitId, "", 3},
                                     {&TradeLine::batchControl, "", 3},
                                     {&TradeLine::basRate, "", 3},
                                     {&TradeLine::prdEntId, "", 3},
                                     {&TradeLine::taxCode, "", 3},
                                     {&TradeLine::mrpPerBase}};
    return c;
}
// With a godown per line: the godown after the name, no tax type and no MRP
// shown; the hidden columns carry the ids and the batch's balance and MRP.
const QList<GridColumn>& godownColumns()
{
    // The total is the last visible column here (14); the constructor hides columns 15 to 21. The
    // MRP is among the hidden ones, which is why the hiding starts after the total and not after
    // the MRP as in the other two tables.
    static const QList<GridColumn> c{{&TradeLine::sr, "Sr."},
                                     {&TradeLine::code, "Prod.Code"},
                                     {&TradeLine::name, "Product Name", 22},
                                     {&TradeLine::godown, "Godown", 13},
                                     {&TradeLine::batch, "", 5},
                                     {&TradeLine::expiry, "", 11},
                                     {&TradeLine::unit, "Unit", 8},
                                     {&TradeLine::qty, "Qty", 7, true},
                                     {&TradeLine::rate, "Rate", 8, true},
                                     {&TradeLine::amount, "Amount", 11, true},
                                     {&TradeLine::discRate, "Disc Rate", 0, true},
                                     {&TradeLine::discVal, "Disc value", 1, true},
                                     {&TradeLine::taxRate, "STax Rate", 0, true},
                                     {&TradeLine::taxVal, "STax value", 1, true},
                                     {&TradeLine::totAmount, "Tot Amount", 7, true},
                                     {&TradeLine::productId, "", 3},
                                     {&TradeLine::available, "", 3},
                                     {&TradeLine::unitId, "", 3},
                                     {&TradeLine::batchControl, "", 3},
                                     {&TradeLine::gdnId, "", 3},
                                     {&TradeLine::mrp, "", 3},
                                     {&TradeLine::prdEntId, "", 3}};
    return c;
}
// The godown per line is tested first, because such a window also has the purchase return's docId
// and would otherwise get the purchase columns.
const QList<GridColumn>& columnsOf(const RD::Kind& k)
{
    if (k.lineGodown)
        return godownColumns();
    return k.docId == RD::KindPurchaseReturn ? purchaseColumns() : salesColumns();
}

}  // namespace

// Batch and expiry are recognised by their field and take the company's captions; their empty
// titles in the tables are never shown. The blanks are added behind whichever caption was chosen,
// so a longer company caption widens the column. "Product Name" with 42 blanks, for example, gives
// a heading of 54 characters.
QList<FrmRetPhrm::Column> FrmRetPhrm::Columns(const AppState& st, const RD::Kind& k)
{
    QList<Column> out;
    for (const GridColumn& c : columnsOf(k)) {
        const QString caption = c.field == &TradeLine::batch    ? st.gstrCapBatch
                                : c.field == &TradeLine::expiry ? st.gstrCapExpiry
                                                                : QString::fromLatin1(c.title);
        out.append({caption + QString(c.blanks, QLatin1Char(' ')), c.right});
    }
    return out;
}

// Works from the field and not from the column number, so one set of rules serves all three
// tables. It takes the kind as a parameter and reads nothing from the window. A column outside the
// table gives an empty text.
QString FrmRetPhrm::CellText(const RD::Kind& k, const TradeLine& l, int col)
{
    const QList<GridColumn>& columns = columnsOf(k);
    if (col < 0 || col >= columns.size())
        return QString();
    const Field f = columns[col].field;
    const QVariant v = f.get(l);
    if (f == &TradeLine::expiry)
        return DocRows::ExpiryText(v);
    // Rates, values and totals share the money format, while serials, quantities and ids go
    // through the plain number format below. A field in neither list, such as the stock or the tax
    // code, falls through to toString(), so a new figure column has to be added to one of the
    // lists to be formatted.
    if (f == &TradeLine::rate || f == &TradeLine::amount || f == &TradeLine::discRate || f == &TradeLine::discVal ||
        f == &TradeLine::taxRate || f == &TradeLine::taxVal || f == &TradeLine::totAmount ||
        f == &TradeLine::stockistRate || f == &TradeLine::retailRate || f == &TradeLine::mrp)
        return TradeLines::MoneyText(v);
    if (f == &TradeLine::sr || f == &TradeLine::qty || f == &TradeLine::freeQty || f == &TradeLine::productId ||
        f == &TradeLine::unitId || f == &TradeLine::prdEntId || f == &TradeLine::available || f == &TradeLine::gdnId)
        return TradeLines::NumberText(v);
    return v.toString();
}

// A column outside the table gives an empty Field, which callers must be ready for.
TradeLines::Field FrmRetPhrm::fieldAt(int col) const
{
    const QList<GridColumn>& columns = columnsOf(kind);
    return col >= 0 && col < columns.size() ? columns[col].field : Field();
}

// Gives -1 when this kind's table lacks the field. A caller has to know that its kind has the
// column, as the constructor does before it hides one.
int FrmRetPhrm::fieldCol(TradeLines::Field field) const
{
    const QList<GridColumn>& columns = columnsOf(kind);
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field == field)
            return c;
    return -1;
}

FrmRetPhrm::FrmRetPhrm(AppState& st, const OpenRequest& req, int docId, QWidget* parent, bool lineGodown)
    : TradeDocWindow(
          st, state,
          [&] {
              // The base class is built before the member kind is set, so the texts look the kind
              // up from the arguments instead of reading the member.
              const RD::Kind& k = RD::KindOf(docId, lineGodown);
              Texts t = texts(QStringLiteral("Information Message"), QStringLiteral("Are uou sure to exit?"),
                              QString::fromLatin1(k.addNewMsg));
              if (k.documentSeries) {
                  t.lastMsg = QStringLiteral("Last document of the series");
                  t.firstMsg = QStringLiteral("First document of the series");
                  t.noRecordsTitle = QStringLiteral("Search document");
              }
              return t;
          }(),
          parent),
      kind(RD::KindOf(docId, lineGodown))
{
    setObjectName(kind.lineGodown                   ? RD::WindowNameDG
                  : docId == RD::KindPurchaseReturn ? QStringLiteral("FrmPurRetPhrm")
                                                    : QStringLiteral("FrmSalRetPhrm"));
    setWindowTitle(QString::fromLatin1(kind.title));
    m_handedId = req.openId;
    printDialog = [this](const QString& caption, const PrintRequest& request) {
        ReportDialog::open<RptPhrmBill>(m_st, this, caption, request);
    };
    pickProduct = [this](const QString& seed) { return ProductDialogs::Select(m_st, this, Fg, seed); };
    // The pop-up writes the purchase return's fields, whatever the grid shows.
    pickBatch = [this](int row) {
        // The dialog gets the address of the line list and the row, and so works on state.lines
        // itself. After exec() the row is fetched again by index, because a reference taken
        // earlier might not survive a change to the list.
        frmPhrmQtyNew dlg(m_st, this);
        dlg.setTarget(&state.lines, row, kind.docId, DTPDate->date());
        const TradeLine& l = state.lines[row];
        step(QStringLiteral("Validating "), [&] {
            dlg.showPhrmQty(l.prdId(), m_st.gdtToDate, state.lngTrnId, m_st.gintNewId, m_st.gintOldId,
                            int(lineGodownOf(l)), m_st.gintLocId, 0, state.ids.partyId);
        });
        dlg.exec();
        TradeLine& line = state.lines[row];
        // The MRP that the line has after the dialog is taken over as the MRP per base unit as
        // well, so the two agree whenever a batch has been picked.
        line.mrpPerBase = line.mrp;
    };
    build();
    Options::FormOptions f;
    // With a godown per line no settings are read: the line tax and the
    // footer tax are both always there.
    if (kind.lineGodown) {
        // These fixed values go through the same lines below as settings that were read. Tax
        // position 1 would hide the line tax columns in the other kinds, but that step is skipped
        // for this one, so both taxes stay visible.
        f.TaxPos = 1;
        f.TaxOnWhat = 2;
    } else {
        f = readTaxSettings(QStringLiteral("Discount options"));
    }
    options.taxPos = f.TaxPos;
    // Anything other than 2 counts as 1, so an unset 0 also becomes 1 and later code meets just
    // these two values.
    options.taxOnWhat = f.TaxOnWhat == 2 ? 2 : 1;
    tagControls({LblGross, LblNet, LblRndNet, LblRound, LblTotFG},
                {txtGrid, CboUnit1, DTPFgDate, cboTaxType, CboGdnLine, Fg});
    // The columns after the MRP (after the total with a godown per line) hold ids.
    for (int c = fieldCol(kind.lineGodown ? &TradeLine::totAmount : &TradeLine::mrp) + 1;
         c < int(columnsOf(kind).size()); ++c)
        Fg->setColumnHidden(c, true);
    // The godown table has no tax type column, so fieldCol() would give -1 there; hence the test.
    // For the others, position 1 puts the tax in the footer and hides the three line tax columns.
    if (!kind.lineGodown)
        for (Field f : {Field(&TradeLine::taxType), Field(&TradeLine::taxRate), Field(&TradeLine::taxVal)})
            Fg->setColumnHidden(fieldCol(f), options.taxPos == 1);
    // Only the sales table holds the stockist and retail rate columns, so the company type is read
    // for that kind alone.
    if (kind.docId == RD::KindSalesReturn) {
        // A stockist sells at the retail rate only; a retail shop at neither.
        int compType = 0;
        step(QStringLiteral("Loading "), [&] { compType = mdlPhrmTmp::GetCompType(*m_st.gcnSys, m_st.gintNewId); });
        // The type also stays 0 when the reading fails, so that case ends in this message too. The
        // window still opens, with both rate columns visible.
        if (compType <= 0)
            Msg::show({mdlPhrmTmp::TitleNoCompanyType, mdlPhrmTmp::MsgNoCompanyType, Msg::Icon::Information, Msg::Ok,
                       Msg::Ok});
        // Type 2 hides the stockist rate and keeps the retail rate; type 3 hides both; with any
        // other type both stay visible.
        Fg->setColumnHidden(fieldCol(&TradeLine::stockistRate), compType == 2 || compType == 3);
        Fg->setColumnHidden(fieldCol(&TradeLine::retailRate), compType == 3);
    }
    step(QStringLiteral("Loading "), [&] {
        if (!kind.lineGodown)
            fillList(CboGdn, SalesDoc::Godowns(m_st));
        fillList(CboCost, SalesDoc::CostCentres(m_st));
        fillList(CmbParty, SalesDoc::Parties(m_st, true));
    });
    // Has to come last: showing a document needs the filled lists, and ResetDoc reads
    // options.taxPos to decide which footer tax boxes appear.
    openEmptyOrHanded();
}

FrmSalRetPhrm::FrmSalRetPhrm(AppState& st, const OpenRequest& req, QWidget* parent)
    : FrmRetPhrm(st, req, RD::KindSalesReturn, parent)
{
}

FrmPurRetPhrm::FrmPurRetPhrm(AppState& st, const OpenRequest& req, QWidget* parent)
    : FrmRetPhrm(st, req, RD::KindPurchaseReturn, parent)
{
}

// Differs from FrmPurRetPhrm only in the last argument, which selects the kind with a godown on
// each line and with it the other column table, the fixed tax options and the window name.
FrmPurRetPhrmDG::FrmPurRetPhrmDG(AppState& st, const OpenRequest& req, QWidget* parent)
    : FrmRetPhrm(st, req, RD::KindPurchaseReturn, parent, true)
{
}

void FrmRetPhrm::build()
{
    auto date = [this](const char* name) { return WindowBuild::dateField(this, QString::fromLatin1(name)); };

    makeHeaderFields();
    // The old bill and dispatch fields are made only for kinds that have them. Code that touches
    // them first tests the kind's flag or the pointer, and new code has to do the same.
    if (kind.oldBill) {
        TxtBillNo = lineField("TxtBillNo", 20);
        dtpBillDt = date("dtpBillDt");
    }
    if (kind.dispatch) {
        TxtDcNo = lineField("TxtDcNo", 20);
        DTPDCDate = date("DTPDCDate");
        makeDispatch(this);
    }

    const QList<Column> columns = Columns(m_st, kind);
    // The cell function outlives build(), as the model keeps it. It refers to the window's own
    // kind and not to a local copy, so it stays valid after this method returns.
    const RD::Kind& k = kind;
    makeLineGrid(&state.lines, new EntryGridModel<TradeLine>(
                                   columns, [&k](const TradeLine& l, int c) { return CellText(k, l, c); }, 1, 2, this));
    m_gridFirstCol = 1;
    const int charWidth = Fg->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    // The heading's length, blanks included, sets the width: "Sr." gets three times the width of
    // an x plus 6 pixels, the 54 characters of the sales product name 54 times that width plus 6.
    for (int c = 0; c < int(columns.size()); ++c)
        Fg->setColumnWidth(c, int(columns[c].header.size()) * charWidth + 6);

    makeFooter(this, {QStringLiteral("txtDiscRate"), QStringLiteral("Add on Free Goods"), 70});
    // Both lists are emptied and filled from the same table, so footer and line offer the same tax
    // kinds in the same order. The code is kept as item data, which lets a choice be read without
    // comparing names.
    CboTax->clear();
    cboTaxType->clear();
    for (const ChallanDoc::TaxKind& k : ChallanDoc::TaxKinds) {
        CboTax->addItem(QString::fromLatin1(k.name), k.code);
        cboTaxType->addItem(QString::fromLatin1(k.name), k.code);
    }
    txtRmk = lineField("txtRmk");
    // A footer box changed by the user gives a new net.
    for (QLineEdit* box : footerBoxes())
        connect(box, &QLineEdit::editingFinished, this, [this] {
            // Recalculating while a document is being filled in would work from half-set boxes and
            // replace the stored totals that DisplayDoc shows.
            if (!m_busy)
                CalFooter();
        });

    makeDocCommands(this);

    HeaderGrid head(this);
    head.numberAndPartyRows(!kind.lineGodown, true);
    if (kind.oldBill) {
        head.at(2, QStringLiteral("Old Bill No :"), TxtBillNo);
        head.at(2, QStringLiteral("Bill Date"), dtpBillDt);
    }
    if (kind.dispatch) {
        head.at(2, QStringLiteral("DC No"), TxtDcNo);
        head.at(2, QStringLiteral("DC Date"), DTPDCDate);
        head.dispatchRows(2, *this, 3);
    }

    // The tax list doubles as the caption of the footer's tax row. With a godown per line there is
    // no choice of kind in the footer, so the list is hidden and a plain label takes its place in
    // the layout.
    QWidget* taxCaption = CboTax;
    if (kind.lineGodown) {
        CboTax->hide();
        taxCaption = named<QLabel>(this, QStringLiteral("LblSTax"), QStringLiteral("S.Tax "));
    }
    QGridLayout* foot = footerGrid(this, taxCaption);
    // These widgets are made for every kind and only hidden where free goods do not apply, so
    // CalFooter can write to the labels without testing for them.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, TxtFGRate, TxtFGVal, LblRound, LblRndNet, LblTotFG})
        w->setVisible(kind.freeGoods);
    QGridLayout* figures = figuresGrid(this, txtRmk, !kind.lineGodown);
    auto* under = new QHBoxLayout;
    under->addLayout(figures, 1);
    under->addLayout(foot);

    layOut(head.layout(), under,
           {CmdNew, CmdEdit, CmdSave, CmdsavePrint, CmdDelete, CmdPrint, CmdSearch, CmdCancel, CmdClose});
    // Whole-number division gives 783 x 455 for a kind with dispatch and 794 x 457 for the others.
    resize((kind.dispatch ? 11745 : 11910) / 15, (kind.dispatch ? 6825 : 6855) / 15);
    watchHeader();
    ListDropDown::install(CboTax);
    if (TxtBillNo)
        TxtBillNo->installEventFilter(this);
    // Typed units and tax kinds are looked up, not added; the lists' views
    // exist before the grid's events are watched.
    for (QComboBox* c : {CboUnit1, cboTaxType}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->view();
    }
    // Made as a child of the grid's viewport, so that it can lie over a cell. It exists for every
    // kind, though only the godown table has a column for it, which spares the tagging and event
    // code a null test.
    CboGdnLine = named<QComboBox>(Fg->viewport(), QStringLiteral("CboGdnLine"));
    CboGdnLine->hide();
    m_gridKind.editors << CboGdnLine;
    // Ties each list editor to the method that takes its choice into the given row. A further list
    // editor needs an entry here as well as its event filter.
    m_listChosen = {{CboGdnLine, [this](int row) { godownChosen(row); }},
                    {CboUnit1, [this](int row) { unitChosen(row); }},
                    {cboTaxType, [this](int row) { taxKindChosen(row); }}};
    for (QObject* o : std::initializer_list<QObject*>{CboGdnLine, CboGdnLine->view()})
        o->installEventFilter(this);
    watchGrid();
    watchListEditors();
}

// The grid sees each event first, and what it consumes goes no further. Next comes the bill number
// box, and after it the header's general handling.
bool FrmRetPhrm::eventFilter(QObject* watched, QEvent* event)
{
    if (gridEvent(watched, event))
        return true;
    if (watched == TxtBillNo) {
        // The old bill's number goes into a look-up: no apostrophe.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String("'"))
            return true;
        // The look-up runs when the box loses the focus, except while the window itself is filling
        // fields. Returning the base class's answer lets the box still process its own focus
        // change, and headerEvent() is passed over for this event.
        if (event->type() == QEvent::FocusOut && !m_busy) {
            TxtBillNo_Validate();
            return QWidget::eventFilter(watched, event);
        }
    }
    return headerEvent(watched, event) || QWidget::eventFilter(watched, event);
}

// Clearing the controls is not enough: saveInput() reads the totals and the bill's id from state,
// so values left there would be saved with the next return.
void FrmRetPhrm::clearDoc()
{
    LibProc01::ClearCtrls(this);
    showLines({});
    state.totals = {};
    state.billSpId = 0;
}

void FrmRetPhrm::ResetDoc()
{
    // The flag returns to its earlier value when the method ends, on every way out, so nested
    // calls do not switch it off too early.
    const QScopedValueRollback<bool> busy(m_busy, true);
    resetHeader(!kind.lineGodown);
    // Tax position 2 puts the tax on the lines, so the footer's rate and value disappear. With a
    // godown per line they stay regardless, and only the list of kinds is hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{TxtSTaxRate, TxtSTaxVal})
        w->setVisible(kind.lineGodown || options.taxPos != 2);
    CboTax->setVisible(!kind.lineGodown && options.taxPos != 2);
    state.links = {};
    state.oneGodown = true;
    state.loadedPartyId = 0;
    state.loadedDate = QDate();
    state.billSpId = 0;
    // Runs after resetHeader(), so it takes the godown then in force. godownTaken() compares a
    // later choice with this one to see whether the lines would have to move.
    state.linesGdnId = state.ids.gdnId;
    if (CmbFrieghtType)
        CmbFrieghtType->setCurrentIndex(0);
    CboTax->setCurrentIndex(0);
    step(QStringLiteral("Loading "), [&] { TxtDocPrefix->setText(SalesDoc::DefaultPrefix(m_st, docKind())); });
}

// Hands showStored() two steps, the loading and the display. The loading is told whether godowns
// are kept per line, as that changes how the document is read.
bool FrmRetPhrm::showDocument(long long id, const QString& label)
{
    return showStored<RD::Loaded>(
        label, kind.docId, [&] { return RD::LoadDoc(m_st, id, kind.lineGodown); },
        [this](const RD::Loaded& d) { DisplayDoc(d); });
}

void FrmRetPhrm::DisplayDoc(const RD::Loaded& d)
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    // The state is set before any field is shown. The loaded party and date are kept apart from
    // the editable ones, and saveInput() passes them on beside the current values.
    state.links = d.links;
    state.oneGodown = d.oneGodown;
    state.loadedPartyId = d.partyId;
    state.loadedDate = d.docDate;
    m_checkDate = d.docDate;
    state.billSpId = d.billSpId;
    state.linesGdnId = d.gdnId;
    showLoaded(d, QStringLiteral("Displaying "));
    if (kind.oldBill) {
        TxtBillNo->setText(d.billNo);
        // A return stored without a bill date shows its own date, since the date field needs a
        // valid one. The DC date below is treated the same way.
        dtpBillDt->setDate(d.billDate.isValid() ? d.billDate : d.docDate);
    }
    if (kind.dispatch) {
        TxtDcNo->setText(d.dcNo);
        DTPDCDate->setDate(d.dcDate.isValid() ? d.dcDate : d.docDate);
        showDispatch(d);
    }
    showSavedFooter(d);
    showCost(d.costId);
    showGodown(d.gdnId);
    txtRmk->setText(d.narration);
    QList<TradeLine> lines = d.lines;
    QHash<long long, QString> godowns;
    if (kind.lineGodown)
        step(QStringLiteral("Displaying "), [&] {
            for (const TradeDoc::Item& g : SalesDoc::Godowns(m_st))
                godowns.insert(g.id, g.name);
        });
    // The names shown in the grid are derived from the ids: the tax kind from the tax code, with a
    // missing code counting as 0, and the godown from the list just read. A godown id not in that
    // list gives an empty name.
    for (TradeLine& l : lines) {
        l.taxType = LineTaxKind::Of(ChallanDoc::TaxKindName(static_cast<int>(l.taxCode.value_or(0))));
        if (kind.lineGodown)
            l.godown = godowns.value(l.gdnId.value_or(0));
    }
    showLines(lines);
    // As stored: the stored round-off, not a new rounding.
    state.totals = {d.gross, 0, d.net, d.roundedNet};
    LblGross->setText(LibFun01::FormatAmount(d.gross));
    LblNet->setText(LibFun01::FormatAmount(d.net));
    LblRndNet->setText(LibFun01::FormatAmount(d.roundedNet));
}

// The one place that computes totals, from the lines, the footer boxes and the tax position.
// Whatever changes one of these has to call it before a save, because saveInput() takes the totals
// as they stand.
void FrmRetPhrm::CalFooter()
{
    RD::Totals& t = state.totals;
    t = RD::CalcTotals(state.lines, footerFields(), options.taxPos, kind.freeGoods);
    if (kind.rounding)
        step(QStringLiteral("Calculating "),
             [&] { t.roundedNet = MdlMisc::RoundNetAmt(*m_st.gcnSys, m_st.gintNewId, t.net); });
    LblGross->setText(LibFun01::FormatAmount(t.gross));
    LblTotMRP->setText(LibFun01::FormatAmount(t.totMRP));
    LblNet->setText(LibFun01::FormatAmount(t.net));
    LblRndNet->setText(LibFun01::FormatAmount(t.roundedNet));
    // The round-off carries its sign: a net of 100.40 rounded to 100.00 shows -0.40, one of 99.60
    // rounded to 100.00 shows 0.40.
    LblRound->setText(LibFun01::FormatAmount(t.roundedNet - t.net));
}

// Decides whether the bill may change to godown id; false refuses the change. state.linesGdnId is
// the godown the present lines belong to. With a godown per line, no earlier godown, the same
// godown or no product lines there is nothing to move, and the new id is simply taken.
bool FrmRetPhrm::godownTaken(long long id)
{
    const long long from = state.linesGdnId;
    if (kind.lineGodown || from <= 0 || id == from || productLines().isEmpty()) {
        state.linesGdnId = id;
        return true;
    }
    // Puts the old id back into state before answering false, so a save after the refusal still
    // uses the godown that the lines belong to.
    const auto refuse = [&] {
        state.ids.gdnId = from;
        CboGdn->setFocus();
        return false;
    };
    if (!kind.inward) {
        // The goods were checked against the old godown's batches.
        if (Msg::show({QString(), RD::MsgGodownChangeAsk, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) !=
            Msg::Yes)
            return refuse();
        // The new godown is recorded before the lines go, and CalFooter follows so that the totals
        // of the removed lines do not remain.
        state.linesGdnId = id;
        showLines({});
        CalFooter();
        return true;
    }
    // Goods a saved return brought into the old godown may have left it since.
    if (!state.blnNewDoc)
        for (const TradeLine& l : productLines())
            if (!batchAllows(l, static_cast<int>(l.unitId.value_or(0)), 0, from)) {
                // One line that fails is enough. No line has been changed at this point, so a
                // refusal leaves the whole return in the old godown and never split between two.
                Msg::show({QString(), RD::MsgGodownInUse, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
                return refuse();
            }
    // Reached for a new return, or once every product line has passed. Only product lines get the
    // new id; other rows, such as the empty entry line, are left alone.
    state.linesGdnId = id;
    for (TradeLine& l : state.lines)
        if (l.isProduct())
            l.gdnId = id;
    refreshLines();
    return true;
}

void FrmRetPhrm::enterNew()
{
    CmdsavePrint->setEnabled(true);
    openNew();
    showLines({});
}

void FrmRetPhrm::CmdEdit_Click()
{
    if (state.lngTrnId <= 0)
        return;
    // The flag comes from the loaded document and is set back to true by ResetDoc, so it blocks
    // only a shown return whose lines were found in more than one godown.
    if (!state.oneGodown) {
        Msg::show({QStringLiteral("Message"),
                   QStringLiteral("This document is saved as multiple godown product. Editing this may result in "
                                  "negative balance quantity."),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return;
    }
    openShownForEdit({txtGrid}, QStringLiteral("Validating "));
}

// Works in stages: find the bill, link the return to it, offer to copy its lines, then replace the
// party, godown, footer and lines. Every refusal leaves through a return before the screen is
// touched, so a half-copied bill cannot occur.
void FrmRetPhrm::TxtBillNo_Validate()
{
    if (!TxtBillNo || !TxtBillNo->isEnabled())
        return;
    if (TxtBillNo->text().trimmed().isEmpty()) {
        // An emptied number also removes the link, otherwise the return would still be saved
        // against the bill found before.
        state.billSpId = 0;
        return;
    }
    long long billId = 0;
    if (!step(QStringLiteral("Validating "), [&] { billId = RD::FindBill(m_st, RD::SplitBillNo(TxtBillNo->text())); }))
        return;
    // The return is against the bill whether or not its lines are copied.
    state.billSpId = billId;
    if (billId <= 0)
        return;
    if (Msg::show({QString(), RD::MsgCopyAsk, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes)
        return;
    RD::Copied c;
    // For a saved return its own id goes along, and 0 for a new one, so that CopyBill can tell
    // which return is being edited.
    if (!step(QStringLiteral("Validating "),
              [&] { c = RD::CopyBill(m_st, billId, DTPDate->date(), state.blnNewDoc ? 0 : state.lngTrnId, options); }))
        return;
    if (!c.found)
        return;
    // Asked only when a party is already chosen and differs from the bill's; with no party yet,
    // the bill's is taken without a question.
    if (state.ids.partyId > 0 && state.ids.partyId != c.partyId &&
        Msg::show({QString(), RD::MsgOtherParty, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes)
        return;
    // The expired products are only reported, one message each, and the copying then goes on.
    for (const QString& name : c.expired)
        Msg::show({QStringLiteral("Message"),
                   RD::MsgExpired + QLatin1Char('\n') + QLatin1Char('\'') + name + QLatin1Char('\''),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
    const QScopedValueRollback<bool> busy(m_busy, true);
    state.billSpId = billId;
    state.ids.partyId = c.partyId;
    LXUtil01::SelectComboText(CmbParty, c.partyId, QString());
    step(QStringLiteral("Validating "), [&] { TxtParty->setText(TradeDoc::PartyById(m_st, c.partyId).code); });
    showGodown(c.gdnId);
    // Set directly and not through godownTaken(): the old lines are about to be replaced by lines
    // from the bill's godown, so there is nothing to ask or to check.
    state.linesGdnId = c.gdnId;
    showCost(c.costId);
    dtpBillDt->setDate(c.billDate);
    // The footer boxes must be filled before CalFooter() at the end, which reads them back.
    // Filling them after it would leave a net without the bill's discount and tax.
    TxtDiscRate->setText(LibFun01::FormatAmount(c.footer.discRate));
    TxtDiscVal->setText(LibFun01::FormatAmount(c.footer.discVal));
    TxtSTaxRate->setText(LibFun01::FormatAmount(c.footer.sTaxRate));
    TxtSTaxVal->setText(LibFun01::FormatAmount(c.footer.sTaxVal));
    TxtAORate->setText(LibFun01::FormatAmount(c.footer.aoRate));
    TxtAOVal->setText(LibFun01::FormatAmount(c.footer.aoVal));
    TxtLORate->setText(LibFun01::FormatAmount(c.footer.loRate));
    TxtLOVal->setText(LibFun01::FormatAmount(c.footer.loVal));
    QList<TradeLine> lines = c.lines;
    for (TradeLine& l : lines)
        l.taxType = LineTaxKind::Of(ChallanDoc::TaxKindName(static_cast<int>(l.taxCode.value_or(0))));
    showLines(lines);
    CalFooter();
}

// Collects the screen and state into one record without changing either. Fields of the old bill
// and the dispatch are filled only for kinds that have those boxes, since the pointers are not set
// for others.
RD::Input FrmRetPhrm::saveInput() const
{
    RD::Input in;
    RD::Header& h = in.header;
    h.docId = kind.docId;
    SaveInputs::takeHeader(h, state, *this);
    h.loadedPartyId = state.loadedPartyId;
    h.loadedDate = state.loadedDate;
    // With a godown per line the header carries 0 and the lines' own ids count.
    h.gdnId = kind.lineGodown ? 0 : state.ids.gdnId;
    h.godownPerLine = kind.lineGodown;
    if (kind.oldBill) {
        h.billNo = TxtBillNo->text();
        h.billDate = dtpBillDt->date();
        h.billSpId = state.billSpId;
    }
    if (kind.dispatch) {
        h.dcNo = TxtDcNo->text();
        h.dcDate = DTPDCDate->date();
        takeDispatch(h);
    }
    h.narration = txtRmk->text();
    RD::Footer& s = in.footer;
    SaveInputs::takeFooter(s, *this, kind.freeGoods);
    s.gross = state.totals.gross;
    s.net = state.totals.net;
    // Without rounding the net serves as its own rounded figure, so the round-off below comes out
    // as 0. With it, a net of 249.60 rounded to 250.00 gives 0.40, and net plus round-off equals
    // the rounded net.
    s.roundedNet = kind.rounding ? state.totals.roundedNet : state.totals.net;
    s.roundOff = s.roundedNet - s.net;
    in.options = options;
    in.lines = productLines();
    return in;
}

void FrmRetPhrm::checkFocus(const RD::CheckResult& c) { focusRefused(c, 2); }

void FrmRetPhrm::CmdSave_Click()
{
    // Cleared before the attempt, because CmdsavePrint_Click reads the flag afterwards and must
    // not print on the strength of an earlier save.
    state.blnSaved = false;
    state.blnSaved = saveShown([this] {
        RD::Input in = saveInput();
        const RD::Result r = RD::SaveDoc(m_st, in);
        if (!r.saved()) {
            checkFocus(r.check);
            // A row of 0 or more names the refused line, and the cursor goes to its product name.
            // A negative row means the refusal is not about a line, and the focus set by
            // checkFocus() stays.
            if (r.row >= 0) {
                Fg->setFocus();
                setGridCell(r.row, fieldCol(&TradeLine::name));
            }
            return false;
        }
        // Keeps the id and net of what was just saved for CmdsavePrint_Click, so printing does not
        // depend on what the window shows after the save.
        m_saved = PrintRequest::of(kind.docId, r.spId, in.footer.net);
        return true;
    });
}

void FrmRetPhrm::CmdsavePrint_Click()
{
    CmdSave_Click();
    if (state.blnSaved)
        printDialog(QString::fromLatin1(kind.printCaption), m_saved);
}

void FrmRetPhrm::cmdPrint_Click()
{
    if (const std::optional<PrintRequest> r = shownForPrint(kind.docId, state.totals.net))
        printDialog(QString::fromLatin1(kind.printCaption), *r);
}

// Reads the return again from the database and deletes on the basis of that copy, not of the
// fields on screen, which may have been changed or be out of date.
void FrmRetPhrm::CmdDelete_Click()
{
    if (!shownForDelete())
        return;
    RD::Loaded d;
    if (!step(QStringLiteral("Deleting "), [&] { d = RD::LoadDoc(m_st, state.lngTrnId, kind.lineGodown); }) || !d.found)
        return;
    // Both the fresh copy and the shown document must have a single godown; if either says
    // otherwise the deletion is refused before the user is asked.
    d.oneGodown = d.oneGodown && state.oneGodown;
    if (!d.oneGodown) {
        Msg::show({QStringLiteral("Message"), RD::MsgMultiGodownDelete, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return;
    }
    if (Msg::show({QString(), RD::MsgDeleteAsk, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes)
        return;
    // The window moves on only when the deletion is reported as done; any other status leaves the
    // return on screen.
    if (RD::DeleteDoc(m_st, d).status == RD::Status::Deleted)
        showDeleted();
}

void FrmRetPhrm::CmdCancel_Click() { cancelDoc(TxtDocPrefix); }
