// The sales window's line grid: the key rules of a cell, the editors laid
// over it, the one place an edited text is checked and stored, the check of
// a line that is left, the removal of a line and the product colours; and
// the fill of a line from a product with its batch pop-up.
#include "sales/ui/FrmSalesPhrmI.h"
#include "core/ui/GridEditor.h"
#include "sales/LineFill.h"
#include "sales/ProductChoice.h"
#include "sales/LineValidators.h"
#include "core/ui/DocSteps.h"

#include "core/KVChkRgt.h"
#include "core/LXDate.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/NumberRange.h"
#include "masters/ProductData.h"
#include "masters/ProductLists.h"
#include "sales/BatchLineRules.h"
#include "trade/BatchPopup.h"
#include "sales/LinePrices.h"
#include "sales/SalesFooter.h"
#include "trade/ui/frmPhrmQtyI.h"
#include "stock/LibStk01.h"
#include "core/ui/DateField.h"
#include "trade/TradeDoc.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace SalesDoc;
using BatchLines::Num;

namespace {

constexpr int kBackspace = GridEditor::kBackspaceKey;
constexpr int kEnter = GridEditor::kEnterKey;
constexpr int kSpace = GridEditor::kSpaceKey;
constexpr int kApostrophe = GridEditor::kApostropheKey;
using GridEditor::kNoKey;

const QString kDateFormat = QStringLiteral("dd/MMM/yyyy");

// A colour number as the settings store it: red + 256 x green + 65536 x blue.
QColor colourOf(long long v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }
constexpr long long kPlainProduct = 986895;

bool lineColumn(int col)
{
    switch (col) {
    case ColCode:
    case ColName:
    case ColBatch:
    case ColExpiry:
    case ColUnit:
    case ColQty:
    case ColFreeQty: return true;
    default: return false;
    }
}

}  // namespace

// --- the grid's cursor

int FrmSalesPhrmI::editorKind(int col) const
{
    if (col < 0 || col >= ColCount || state.ColKind.index[col] != col || state.ColKind.kind[col] == KindNone)
        return KindText;
    return state.ColKind.kind[col];
}

bool FrmSalesPhrmI::IsLastCol(int col) const
{
    for (int c = col + 1; c < ColCount; ++c)
        if (columnWidth(c) > 0)
            return false;
    return true;
}

int FrmSalesPhrmI::firstShownCol() const
{
    for (int c = ColCode; c < ColCount; ++c)
        if (columnWidth(c) > 0)
            return c;
    return ColCode;
}

void FrmSalesPhrmI::moveRight()
{
    const int col = gridCol();
    for (int c = col + 1; c < ColCount; ++c)
        if (columnWidth(c) > 0) {
            setGridCell(gridRow(), c);
            return;
        }
}

void FrmSalesPhrmI::moveDownHome()
{
    const int row = gridRow();
    setGridCell(row + 1 < state.lines.size() ? row + 1 : row, firstShownCol());
}

// The lines may have grown or shrunk: the view is told and keeps its cursor.
void FrmSalesPhrmI::refreshGrid()
{
    for (int i = 0; i < state.lines.size(); ++i)
        state.lines[i].sr = i + 1;
    m_grid->refresh(Fg, m_gridMoving);
}

bool FrmSalesPhrmI::typable() const { return state.blnNewDoc || !CmdEdit->isEnabled(); }

void FrmSalesPhrmI::refuseKey() { Fg->setFocus(); }

void FrmSalesPhrmI::challanMessage(const QString& dcNo)
{
    DocSteps::info(QStringLiteral("Can't Edit or Delete product.\nThis product is imported from DC: '") + dcNo +
                       QStringLiteral("'"),
                   QStringLiteral("Information Message"));
}

// --- events

void FrmSalesPhrmI::gridFocusIn()
{
    if (gridCol() == ColCode && columnWidth(ColCode) == 0)
        moveRight();
}

bool FrmSalesPhrmI::listEditorEvent(QObject* watched, QEvent* event)
{
    if (watched != CboUnit1 && watched != cboTaxType)
        return false;
    const QEvent::Type type = event->type();
    auto* cbo = static_cast<QComboBox*>(watched);
    if (type == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            listEditor_Enter(cbo);
            return true;
        }
    } else if (type == QEvent::FocusOut && cbo->isVisible() &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        cbo->hide();
    }
    return false;
}

// The serial column is fixed: the cursor never rests on it.
bool FrmSalesPhrmI::gridCellSkipped(const QModelIndex& current, const QModelIndex& previous)
{
    if (!current.isValid() || current.column() != ColSr || m_gridMoving)
        return false;
    m_gridMoving = true;
    setGridCell(current.row(), firstShownCol());
    m_gridMoving = false;
    if (Fg->currentIndex().column() != ColSr)
        Fg_EnterCell(Fg->currentIndex(), previous);
    return true;
}

bool FrmSalesPhrmI::ValidateGridRow(int row)
{
    if (row < 0 || row >= state.lines.size())
        return true;
    const SalesLine& l = state.lines[row];
    if (!l.isProduct())
        return true;
    if (l.qty.value_or(0) == 0 && l.freeQty.value_or(0) == 0) {
        DocSteps::info(QStringLiteral("Qty and Free Qty both can not zero."), QStringLiteral("Message"));
        return false;
    }
    if (l.qty.value_or(0) > 0 && l.totAmount.value_or(0) <= 0) {
        DocSteps::info(QStringLiteral("Amount should not be less than or zero."), QStringLiteral("Validation message"));
        return false;
    }
    return true;
}

void FrmSalesPhrmI::Fg_KeyPress(int key)
{
    if (!typable() || state.lines.isEmpty())
        return;
    const int row = gridRow();
    const int col = gridCol();
    if (settings.intProtectSalRate == 1 && col == ColRate &&
        !KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate())) {
        refuseKey();
        return;
    }
    SalesLine& line = state.lines[row];
    if (key == kEnter) {
        if (intLocalDocId == KindRetail && col == ColQty) {
            setGridCell(row + 1, ColCode);
            return;
        }
        // Enter on the name of the empty entry row, once a line is entered,
        // leaves the grid for the footer.
        if (col == ColName && !line.isProduct() && state.lines.size() >= 2) {
            focusNextChild();
            return;
        }
        if (IsLastCol(col))
            moveDownHome();
        else
            moveRight();
        return;
    }
    const bool batchLine = line.keepsBatches();
    if ((col == ColBatch || col == ColExpiry) && batchLine)
        return;
    if (editorKind(col) == KindReadOnly)
        return;
    if (settings.intBillFromDC == 1 && intLocalDocId == KindWholesale) {
        DocSteps::info(QStringLiteral("Bill can be made ONLY from D.C."), QStringLiteral("Information message"));
        refuseKey();
        return;
    }
    if (lineColumn(col) && line.dcId.value_or(0) > 0) {
        challanMessage(CellText(line, ColDcNo));
        refuseKey();
        return;
    }
    if (lineColumn(col) && state.ids.linkDocId > 0) {
        challanMessage(TxtDcNo->text());
        refuseKey();
        return;
    }
    if (state.ids.gdnId == 0) {
        DocSteps::info(QStringLiteral("Please select Godown."), QStringLiteral("Message"));
        if (CboGdn->isEnabled() && CboGdn->isVisible())
            CboGdn->setFocus();
        return;
    }
    if (col >= ColHsn && !line.isProduct()) {
        DocSteps::info(QStringLiteral("Please select the product first."), QStringLiteral("Validation message"));
        refuseKey();
        return;
    }
    if (intLocalDocId == KindRetail && (col == ColDisc2Rate || col == ColDisc2Val)) {
        DocSteps::info(QStringLiteral("This is Tax reverse calculated discount. You can not change it."),
                       QStringLiteral("Informative message..."));
        refuseKey();
        return;
    }
    if (col == ColMfgDate || col == ColBestBefore)
        return;
    if (col <= ColFreeQty && batchLine && state.ids.linkDocId > 0) {
        Msg::show({QStringLiteral("Message"),
                   QStringLiteral("Can't Edit/Delete product name or quantity.\nProduct is imported from selected DC."),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        refuseKey();
        return;
    }
    if (col > ColDiscVal && line.amount.value_or(0) > 0 && line.amount.value_or(0) - line.discVal.value_or(0) <= 0) {
        Msg::show({QStringLiteral("Validation Message"),
                   QStringLiteral("Discount can not be greater or same as Amount."), Msg::Icon::Warning, Msg::Ok,
                   Msg::Ok});
        refuseKey();
        return;
    }
    if (col > ColRate && line.qty.value_or(0) == 0)
        return;
    if (col == ColAmount && settings.iMRPRate == 2 &&
        ((settings.iTaxPos == 1 && footerTaxType() == 6) || (settings.iTaxPos == 2 && line.taxCode.value_or(0) == 6)))
        return;
    if ((col == ColBatch || col == ColQty || col == ColFreeQty) && line.isProduct() && !state.blnNewDoc)
        line.edited = true;
    if (key == kApostrophe)
        key = kNoKey;
    intFtrEdit = SalesFooter::None;
    switch (editorKind(col)) {
    case KindText:
    case KindNumber: FGPrdCode(key, editorKind(col)); break;
    case KindList:
        FGPrdName(key);
        if (col == ColName && (intLocalDocId == KindWholesale || intLocalDocId == KindRetail))
            setGridCell(gridRow(), state.lines[gridRow()].isProduct() ? ColQty : ColName);
        break;
    case KindDate: FGSDate(key); break;
    default: break;
    }
}

void FrmSalesPhrmI::Fg_KeyDown()
{
    if (!typable() || state.lines.isEmpty())
        return;
    const int row = gridRow();
    const int col = gridCol();
    const SalesLine& line = state.lines[row];
    if ((col != ColCode && col != ColName) || !line.isProduct())
        return;
    if (line.dcId.value_or(0) > 0) {
        challanMessage(CellText(line, ColDcNo));
    } else if (state.ids.linkDocId > 0) {
        challanMessage(TxtDcNo->text());
    } else if (Msg::show({QString(), QStringLiteral("Are you sure to delete the product?"), Msg::Icon::Question,
                          Msg::Yes | Msg::No, Msg::No}) == Msg::Yes) {
        DeleteGridRow(row);
        PrdSetColor(row, state.lines[std::min(row, int(state.lines.size()) - 1)].prdId());
    }
    Fg->setFocus();
}

void FrmSalesPhrmI::DeleteGridRow(int row)
{
    step(QStringLiteral("Validating "), [&] {
        QList<SalesLine>& lines = state.lines;
        // The entry row below the last line stays.
        if (row < 0 || row >= lines.size() - 1)
            return;
        // Whole lines move up, each with what no column shows.
        LineFill::DeleteGridRow(lines, row);
        m_gridMoving = true;
        refreshGrid();
        m_gridMoving = false;
        state.lngLastRow = std::min(state.lngLastRow, int(lines.size()) - 1);
    });
    CalNet();
}

void FrmSalesPhrmI::PrdSetColor(int row, long long prdId)
{
    DocSteps::stepTitled(
        QStringLiteral("PrdSetColor"), QStringLiteral("Information Message"), DbError::Form::Numbered, [&] {
            int digit = 0;
            if (prdId > 0)
                if (const auto p = ProductData::Load(*m_st.gcnMst, m_st.gintNewId, prdId))
                    digit = QString::number(static_cast<long long>(LibFun01::Val(p->PrdExt2))).left(1).toInt();
            if (digit <= 0)
                m_grid->setRowColour(row, colourOf(kPlainProduct));
            else if (!settings.strPrdColor.isEmpty())
                m_grid->setRowColour(row, colourOf(static_cast<long long>(LibFun01::Val(settings.strPrdColor))));
        });
}

// --- editors

void FrmSalesPhrmI::FGPrdCode(int key, int kind)
{
    blnEditorKeyed = false;
    openTextEditor(key, kind != KindText);
}

void FrmSalesPhrmI::txtGrid_Enter()
{
    blnEditorKeyed = true;
    const int row = gridRow();
    const int col = gridCol();
    const QString text = txtGrid->text();
    if (text.isEmpty()) {
        // The column's check still runs; the cell is cleared whatever it says.
        CommitCell(row, col, text);
        if (row < state.lines.size() && col != ColCode) {
            SetCell(state.lines[row], col, QVariant());
            m_grid->rowsChanged(row);
        }
        hideEditor(txtGrid);
        return;
    }
    intFtrEdit = SalesFooter::None;
    if (!CommitCell(row, col, text)) {
        txtGrid->setFocus();
        txtGrid->cursorForward(false);
        return;
    }
    txtGrid->clear();
    hideEditor(txtGrid);
    if (col == ColCode) {
        setGridCell(gridRow(), ColQty);
        // A batch taken without a quantity leaves the line waiting for one.
        const SalesLine& l = state.lines[gridRow()];
        const bool awaitsQty = l.isProduct() && l.qty.value_or(0) == 0 && l.freeQty.value_or(0) == 0;
        if (intLocalDocId != KindWholesale && !awaitsQty)
            moveDownHome();
    } else if (col == ColQty && intLocalDocId == KindRetail) {
        moveDownHome();
    }
    if (gridCol() == ColRate)
        moveDownHome();
}

void FrmSalesPhrmI::FGPrdName(int key)
{
    blnEditorKeyed = false;
    const int row = gridRow();
    const int col = gridCol();
    if (columnWidth(col) == 0)
        return;
    const QString cell = cellText(row, col);
    if (key == kBackspace && cell.isEmpty())
        return;
    if (col == ColName) {
        ShowProduct(row, key);
        return;
    }
    if (col == ColUnit) {
        const SalesLine& l = state.lines[row];
        FillUnitList(l.prdId());
        CboUnit1->setCurrentIndex(CboUnit1->findData(int(l.unitId.value_or(0))));
        placeEditor(CboUnit1);
        return;
    }
    if (col == ColTaxType) {
        const int at = cboTaxType->findData(int(state.lines[row].taxCode.value_or(0)));
        if (at >= 0)
            cboTaxType->setCurrentIndex(at);
        placeEditor(cboTaxType);
    }
}

void FrmSalesPhrmI::listEditor_Enter(QComboBox* editor)
{
    blnEditorKeyed = true;
    const int row = gridRow();
    const bool done = editor == CboUnit1 ? CboUnit1_Enter(row) : cboTaxType_Enter(row);
    if (done)
        refreshGrid();
}

void FrmSalesPhrmI::FGSDate(int key)
{
    blnEditorKeyed = false;
    const QString cell = cellText(gridRow(), gridCol());
    if (key == kBackspace && cell.isEmpty())
        return;
    DTPFgDate->setDisplayFormat(kDateFormat);
    placeEditor(DTPFgDate);
    GridEditor::seedText(DTPFgDate, key, cell, false);
}

void FrmSalesPhrmI::DTPFgDate_Enter()
{
    const int row = gridRow();
    const int col = gridCol();
    if (!DTPFgDate->date().isValid()) {
        SetCell(state.lines[row], col, QVariant());
        m_grid->rowsChanged(row);
        hideEditor(DTPFgDate);
        return;
    }
    blnEditorKeyed = true;
    CommitCell(row, col, DTPFgDate->date().toString(kDateFormat));
    moveRight();
    hideEditor(DTPFgDate);
}

// --- the commit point

bool FrmSalesPhrmI::CommitCell(int row, int col, const QString& text)
{
    if (row < 0 || row >= state.lines.size() || col <= ColSr || col >= ColCount)
        return false;
    if (const QString range = LineValidators::RangeMessage(col, text); !range.isEmpty()) {
        Msg::validation(range, NumberRange::kTitle);
        return false;
    }
    bool accepted = false;
    const bool ran = step(QStringLiteral("Validating "), [&] {
        switch (col) {
        case ColCode: accepted = ValidProductCode(row, text); break;
        case ColQty:
        case ColFreeQty: accepted = commitQty(row, col == ColFreeQty, LibFun01::Val(text)); break;
        default:
            if (LineValidators::Handles(col)) {
                LineValidators::Context c(m_st, settings, state, intLocalDocId);
                c.footer = footerTax();
                c.dontUpdateStock = ChkUpStk->isChecked();
                c.services = BatchLines::DbServices(m_st, int(state.intGdnId), m_st.gintLocId);
                const LineValidators::Result r = LineValidators::Validate(c, state.lines, row, col, text);
                for (const Msg::Box& b : r.messages)
                    Msg::show(b);
                accepted = r.accepted;
            } else {
                storeCell(row, col, text);
                accepted = true;
            }
            break;
        }
    });
    if (!ran || !accepted)
        return false;
    intFtrEdit = SalesFooter::None;
    refreshGrid();
    CalNet();
    return true;
}

bool FrmSalesPhrmI::commitQty(int row, bool freeQty, double v)
{
    BatchLines::QtyOptions o;
    o.freeQty = freeQty;
    o.newDoc = state.blnNewDoc;
    o.negStock = settings.intNegStock;
    o.dontUpdateStock = ChkUpStk->isChecked();
    const BatchLines::Services sv = BatchLines::DbServices(m_st, int(state.intGdnId), m_st.gintLocId);
    const BatchLines::QtyCheck check = BatchLines::CheckQty(state.lines, row, v, o, sv);
    switch (check.verdict) {
    case BatchLines::Verdict::RefuseSilently: return false;
    case BatchLines::Verdict::Refuse: DocSteps::info(check.text, check.title); return false;
    case BatchLines::Verdict::Ask:
        if (Msg::show({check.title, check.text, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) != Msg::Yes)
            return false;
        break;
    case BatchLines::Verdict::Accept: break;
    }
    BatchLines::LineOptions lo;
    lo.docKind = intLocalDocId;
    lo.taxPos = settings.iTaxPos;
    lo.taxOnWhat = settings.iMRPRate;
    lo.addOthOpt = settings.intAddOthOpt;
    lo.decRate = settings.intDecRate;
    lo.footerTaxId = footerTaxType();
    BatchLines::StoreQty(state.lines[row], freeQty, v, lo, sv);
    return true;
}

// Stores the value of a cell as typed until its own check takes it over.
void FrmSalesPhrmI::storeCell(int row, int col, const QString& text)
{
    SalesLine& l = state.lines[row];
    const auto cell = [&](const QVariant& v) { SetCell(l, col, v); };
    // A list's cell keeps its text, and the id of the entry of that text.
    const auto listed = [&](const QComboBox* list, TradeLines::Field id) {
        cell(text);
        if (const int at = list->findText(text); at >= 0)
            id.set(l, list->itemData(at).toInt());
    };
    switch (col) {
    case ColHsn:
    case ColBatch: cell(text); break;
    case ColMfgDate:
    case ColExpiry: {
        const QDate d = LXDate::ReadDate(text).date;
        cell(d.isValid() ? QVariant(d) : QVariant(text));
        // A batch's expiry is its manufacturing date too until one is given.
        if (col == ColExpiry && d.isValid())
            l.mfgDate = d;
        break;
    }
    case ColUnit: listed(CboUnit1, &TradeLine::unitId); break;
    case ColTaxType: listed(cboTaxType, &TradeLine::taxCode); break;
    case ColRate:
        cell(LibFun01::RoundAmount(LibFun01::Val(text), settings.intDecRate > 0 ? settings.intDecRate : 2));
        break;
    default: cell(LibFun01::RoundAmount(LibFun01::Val(text), 2)); break;
    }
}

// --- the product of a line

bool FrmSalesPhrmI::ValidProductCode(int row, const QString& text)
{
    blnEditorKeyed = false;
    if (text.trimmed().isEmpty()) {
        state.lines[row].code = QString();
        state.lines[row].name = QString();
        m_grid->rowsChanged(row);
        if (row < state.lines.size() - 1)
            DeleteGridRow(row);
        PrdSetColor(row, state.lines[row].prdId());
        return true;
    }
    const long long prdId = productOfCode(text, ProductChoice::TitleValidation);
    if (prdId < 1)
        return false;
    PrdSetColor(row, prdId);
    SelectProduct(row, prdId);
    return true;
}

void FrmSalesPhrmI::ShowProduct(int row, int key)
{
    const LineFill::Context ctx = fillContext();
    ProductChoice::ShowProduct(m_st, ctx, state, m_fillMemory, row, key, fillHooks(), productDialogs);
    refreshGrid();
    CalNet();
}

LineFill::Context FrmSalesPhrmI::fillContext()
{
    const long long partyId = state.ids.partyId;
    return LineFill::MakeContext(m_st, settings, intLocalDocId, DTPDate->date(), partyId, state.intPartyType,
                                 int(state.intGdnId), int(state.ids.costId), state.lngTrnId, footerTaxType());
}

LineFill::Hooks FrmSalesPhrmI::fillHooks()
{
    LineFill::Hooks h;
    h.calNet = [this] {
        refreshGrid();
        CalNet();
    };
    h.prdSetColor = [this](int r, long long id) { PrdSetColor(r, id); };
    // The batch pop-up writes the chosen batch, or the typed quantity spread
    // over the batches, straight into the lines.
    h.batchPopup = [this](QList<SalesLine>& lines, int r, const LineFill::BatchRequest& req) {
        refreshGrid();
        frmPhrmQtyI dlg(m_st, this);
        dlg.intQty = req.intQty;
        dlg.GetMRP = req.GetMRP;
        dlg.intDecRateBatch = req.intDecRateBatch;
        dlg.setTarget(&lines, r, req.caller);
        const BatchPopup::Params& p = req.params;
        dlg.showPhrmQty(p.prdId, p.date, p.spId, p.newId, p.oldId, p.gdnId, p.locId, p.unitId, p.partyId, p.costId);
        dlg.exec();
        return dlg.rowsWritten();
    };
    return h;
}

void FrmSalesPhrmI::SelectProduct(int row, long long prdId)
{
    const LineFill::Context ctx = fillContext();
    const LineFill::Hooks h = fillHooks();
    LineFill::SelectProduct(m_st, ctx, state, m_fillMemory, row, prdId, h);
    refreshGrid();
    CalNet();
}
