// The purchase window's footer: the running totals under the grid, the five
// rate and value pairs with the keys and changes of their boxes, the net and
// its rounding, and the rate calculator ("Calculate").
#include "purchase/ui/FrmPurPhrmI.h"

#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/ui/GridEditor.h"
#include "core/ui/TypedNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace PurchaseDoc;

namespace {

// A sum under the grid: the number with no fixed decimals.
QString plain(double v) { return QString::number(v, 'g', 15); }

}  // namespace

void FrmPurPhrmI::buildFooter()
{
    m_footerBoxes = watchChangedBoxes(this, [this](QLineEdit* b) { footerChanged(b); });
    CboTax->installEventFilter(this);
    connect(cmdCalculate, &QPushButton::clicked, this, &FrmPurPhrmI::cmdCalRate_Click);
    CalFooter = [this] { runFooter(); };
}

bool FrmPurPhrmI::footerEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == CboTax) {
        if (type == QEvent::FocusOut && !m_busy && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            footerEdit.code = PurFooter::None;
            CalFooter();
        }
        return false;
    }
    const int code = footerCode(watched);
    if (code < 0)
        return false;
    auto* b = static_cast<QLineEdit*>(watched);
    if (type == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Delete) {
            footerEdit.keyDown(code, 46);
            return false;
        }
        const int key = GridEditor::typedKey(ke);
        if (key == GridEditor::kNoKey)
            return false;  // moving keys are no typed characters
        if (!footerEdit.keyPress(code, key, settings.TaxPos, footerTaxType()))
            return true;
        // Even codes are the rates, odd ones the values.
        const NumberRange::Kind kind = code % 2 == 0 ? NumberRange::Kind::Percent : NumberRange::Kind::Amount;
        return key != GridEditor::kBackspaceKey && key != GridEditor::kEnterKey &&
               TypedNumber::refuse(b, ke->text(), kind);
    }
    if (type == QEvent::FocusOut && !m_busy) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            footerLeft(b);
    }
    return false;
}

// A box's Change: the footer runs when the box typed in has a new number and
// its guard label is not 0.
void FrmPurPhrmI::footerChanged(QLineEdit* b)
{
    if (m_footerBusy)
        return;
    const int code = footerCode(b);
    if (code >= 0 && footerEdit.changed(code, LibFun01::Val(b->text()), footerTotals))
        CalFooter();
}

// A box's Validate: the same without the guard, then two decimals.
void FrmPurPhrmI::footerLeft(QLineEdit* b)
{
    const int code = footerCode(b);
    if (code < 0)
        return;
    if (footerEdit.validated(code, LibFun01::Val(b->text())))
        CalFooter();
    m_footerBusy = true;
    b->setText(LibFun01::FormatAmount(LibFun01::Val(b->text())));
    m_footerBusy = false;
}

void FrmPurPhrmI::runFooter() { footerRun(footerEdit.code, nullptr); }

// A saved document shows the figures it was saved with: working its boxes out
// again from their rates would change a typed discount value (33.33 comes
// back from its two-decimal rate as 33.30), and today's rounding rule its
// round-off.
void FrmPurPhrmI::showSavedFooter(double roundOff) { footerRun(PurFooter::Kept, &roundOff); }

void FrmPurPhrmI::footerRun(int code, const double* roundOff)
{
    const PurFooter::Fields boxes = footerFields();
    const PurLineContext::Context c = lineContext();
    const PurFooter::RoundNet round = [this, roundOff](double net) {
        return roundOff ? net + *roundOff : MdlMisc::RoundNetAmt(*m_st.gcnSys, m_st.gintNewId, net, -1);
    };
    const PurFooter::Totals t = PurFooter::Compute(state.lines, boxes, code, c.settings, footerTaxType(), round);
    if (CboTax->currentIndex() < 0 && CboTax->count() > 0)
        CboTax->setCurrentIndex(0);
    m_footerBusy = true;
    for (int i = 0; i < m_footerBoxes.size(); ++i)
        if (t.derived & PurFooter::bit(i))
            m_footerBoxes[i]->setText(PurFooter::BoxText(t, i));
    if (t.discountCleared) {
        TxtDiscRate->setText(QStringLiteral("0"));
        TxtDiscVal->setText(QStringLiteral("0"));
    }
    m_footerBusy = false;
    footerEdit.remember(t);
    state.intFooterEdit = footerEdit.code;
    showFigures(t);
    lblTotVal->setText(plain(t.totVal));
    showLineFigures(t, plain);
    footerTotals = t;
    // With the tax in the footer the lines were worked out again.
    if (settings.TaxPos == 1)
        m_grid->rowsChanged();
    for (const Msg::Box& b : t.messages)
        Msg::show(b);
}

void FrmPurPhrmI::cmdCalRate_Click()
{
    const PurFooter::CalRateResult r = PurFooter::CalRate(state.lines, LibFun01::Val(txtCalRate->text()),
                                                          optRetRate->isChecked(), chkTax->isChecked(), {});
    if (r.done)
        m_grid->rowsChanged();
    for (const Msg::Box& b : r.messages)
        Msg::show(b);
}
