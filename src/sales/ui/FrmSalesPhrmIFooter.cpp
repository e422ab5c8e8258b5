// The sales window's footer: the keys and changes of its rate and value
// fields, the recalculation of the bill, and the checks of the grid's lines
// against their batches' stock.
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/NumberRange.h"
#include "core/ui/TypedNumber.h"
#include "trade/BatchLines.h"
#include "sales/BillTotals.h"
#include "sales/SalesFooter.h"
#include "sales/SalesStockCheck.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "core/ui/DocSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

using namespace SalesDoc;

namespace {

// Whether a figure shows as nothing at two decimals.
bool shownZero(double v) { return LibFun01::RoundAmount(v, 2) == 0; }

double cellValue(const QVariant& cell) { return LibFun01::Val(cell); }

}  // namespace

void FrmSalesPhrmI::buildFooter()
{
    m_footer = watchChangedBoxes(this, [this](QLineEdit* le) { footerChange(le); });
    TxtFrieghtValue->installEventFilter(this);
    CboTax->installEventFilter(this);
}

void FrmSalesPhrmI::syncFooterLast()
{
    for (int i = 0; i < m_footer.size(); ++i)
        m_lastFtr[i] = LibFun01::Val(m_footer[i]->text());
}

bool FrmSalesPhrmI::footerKey(QLineEdit* field, QKeyEvent* ke)
{
    const int code = footerCode(field);
    const int key = ke->key();
    if (key == Qt::Key_Delete) {
        if (code >= 0)
            intFtrEdit = code;
        return false;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool back = key == Qt::Key_Backspace;
    const QString text = ke->text();
    // Moving keys are not typed characters.
    if (!enter && !back && (text.isEmpty() || !text[0].isPrint()))
        return false;
    if (enter)
        return false;
    if (code >= 0)
        intFtrEdit = code;
    if (!back) {
        const char16_t c = text[0].unicode();
        if (c < 46 || c > 57)
            return true;
        // Even codes are the rates, odd ones and the freight the values.
        const NumberRange::Kind kind =
            code >= 0 && code % 2 == 0 ? NumberRange::Kind::Percent : NumberRange::Kind::Amount;
        if (TypedNumber::refuse(field, text, kind))
            return true;
    }
    const SalesFooter::Totals& t = state.totals;
    const bool noGross = shownZero(t.gross);
    const bool footerTax6 = settings.iTaxPos == 1 && footerTaxType() == 6;
    switch (code) {
    case SalesFooter::DiscRate: return footerTax6;
    case SalesFooter::DiscVal: return noGross || footerTax6;
    case SalesFooter::TaxVal:
    case SalesFooter::AOVal:
    case SalesFooter::LOVal: return noGross;
    case SalesFooter::FGVal: return shownZero(t.totFG);
    default: return false;
    }
}

void FrmSalesPhrmI::footerChange(QLineEdit* field)
{
    const int code = footerCode(field);
    if (code < 0 || m_inCalNet)
        return;
    if (shownZero(TradeFooter::Guard(state.totals, code)))
        return;
    const double v = LibFun01::Val(field->text());
    if (v != m_lastFtr[code] && intFtrEdit == code) {
        m_lastFtr[code] = v;
        CalNet();
    }
}

void FrmSalesPhrmI::footerValidate(QLineEdit* field)
{
    const int code = footerCode(field);
    if (code < 0 || code == SalesFooter::FGRate)
        return;
    const double v = LibFun01::Val(field->text());
    if (v != m_lastFtr[code] && intFtrEdit == code) {
        m_lastFtr[code] = v;
        CalNet();
    }
    const QString shown = LibFun01::FormatAmount(QVariant(field->text()));
    if (shown != field->text())
        field->setText(shown);
}

void FrmSalesPhrmI::CboTax_LostFocus()
{
    intFtrEdit = SalesFooter::None;
    CalNet();
}

void FrmSalesPhrmI::CalNet()
{
    if (m_inCalNet)
        return;
    m_inCalNet = true;
    if (CboTax->currentIndex() < 0 && CboTax->count() > 0)
        CboTax->setCurrentIndex(0);
    if (pubSalCash == 1)
        ResetRetailFields(-1);
    const SalesFooter::Fields f = footerFields();
    const BillTotals::Options o =
        BillTotals::OptionsOf(settings, intLocalDocId, pubSalCash == 1, footerTaxType(), state.strMType);
    state.totals = BillTotals::Compute(state.lines, f, intFtrEdit, o, state.returnAmt, [this](double amount) {
        double rounded = amount;
        step(QStringLiteral("CalNet "), [&] { rounded = MdlMisc::RoundNetAmt(*m_st.gcnSys, m_st.gintNewId, amount); });
        return rounded;
    });
    m_grid->rowsChanged();
    showTotals();
    m_inCalNet = false;
}

void FrmSalesPhrmI::showTotals()
{
    const SalesFooter::Totals& t = state.totals;
    const auto show = [](QLabel* l, double v) { l->setText(LibFun01::FormatAmount(v)); };
    show(LblGross, t.gross);
    show(LblTotFG, t.totFG);
    show(LblTotMRP, t.totMRP);
    show(LblNetPrft, t.profit);
    showLineFigures(t, [](double v) { return LibFun01::FormatAmount(v); });
    show(LblNet, t.net);
    show(LblRndNet, t.roundedNet);
    show(LblRound, t.roundOff);

    const SalesFooter::Fields& f = t.fields;
    for (int i = 0; i < m_footer.size(); ++i) {
        if (!(t.derived & SalesFooter::bit(i)))
            continue;
        const bool plain = t.addOtherPlain && i == SalesFooter::AOVal;
        m_footer[i]->setText(plain ? BatchLines::Plain(f[i]) : LibFun01::FormatAmount(f[i]));
        m_lastFtr[i] = f[i];
    }
    // A discount rate or a change elsewhere takes the discount and tax
    // values in as they stand.
    if (intFtrEdit == SalesFooter::None || intFtrEdit == SalesFooter::DiscRate) {
        m_lastFtr[SalesFooter::DiscVal] = f.discVal;
        m_lastFtr[SalesFooter::TaxVal] = f.taxVal;
    }
    if (t.charity) {
        LblCustSaving->setText(BatchLines::Plain(t.custSaving));
        lblDispTotMRP->setText(BatchLines::Plain(t.dispTotMRP));
    }
}

// --- grid checks

namespace {

QList<SalesStockCheck::Row> stockRows(const QList<SalesLine>& lines, QList<int>* at)
{
    QList<SalesStockCheck::Row> rows;
    for (int i = 0; i < lines.size(); ++i) {
        const SalesLine& l = lines[i];
        if (!l.isProduct())
            continue;
        rows << SalesStockCheck::RowOf(l);
        if (at)
            at->append(i);
    }
    return rows;
}

}  // namespace

bool FrmSalesPhrmI::CheckBatchStock()
{
    const QString refusal = SalesStockCheck::CheckBatchStock(stockRows(state.lines, nullptr), !state.blnNewDoc);
    if (refusal.isEmpty())
        return true;
    DocSteps::info(refusal, QStringLiteral("Validation message"));
    return false;
}

void FrmSalesPhrmI::PopBalQty()
{
    QList<int> at;
    QList<SalesStockCheck::Row> rows = stockRows(state.lines, &at);
    SalesStockCheck::PopBalQty(rows);
    for (int k = 0; k < rows.size(); ++k)
        state.lines[at[k]].available = rows[k].available;
    m_grid->rowsChanged();
}

void FrmSalesPhrmI::ResetRetailFields(int row)
{
    if (pubSalCash != 1)
        return;
    if (row >= 0 && row < state.lines.size() && state.lines[row].isProduct()) {
        ClearCashFields(state.lines[row]);
        m_grid->rowsChanged(row);
    }
    for (QLineEdit* le : {TxtDueDays, TxtDcNo, TxtDispTrue, TxtSalCode, txtOrderNo, txtDispDocNo, TxtTermDelevary,
                          TxtFrieghtValue, TxtSTaxRate, TxtSTaxVal, TxtFGRate, TxtFGVal})
        if (le->text() != QLatin1String("0"))
            le->setText(QStringLiteral("0"));
    txtDestination->clear();
    for (QComboBox* c : {CboArea, CboSalName, CmbFrieghtType, CboTax})
        c->setCurrentIndex(-1);
    ChkUpStk->setChecked(false);
}
