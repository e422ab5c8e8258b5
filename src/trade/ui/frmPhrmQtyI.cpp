/*
 * Shows the batches of one product in a list and hands the chosen batch, with the typed quantity,
 * to the trade lines of the caller. For that use setTarget comes before showPhrmQty, which takes
 * the document's kind and date from it, loads m_data and fills the list. cmdOk_Click then passes
 * the choice to BatchPopup::Ok, while closing without one goes through reject. When intDecide is 1
 * the dialog is a quick lookup instead: it asks for products through ShowProduct and has no
 * quantity box.
 */
#include "trade/ui/frmPhrmQtyI.h"

#include "core/ComputerSettings.h"
#include "core/LibFun01.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "masters/ui/FrmPrdSelect.h"
#include "trade/BatchLines.h"
#include "trade/TradeDoc.h"
#include "trade/ui/BatchListUi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

frmPhrmQtyI::frmPhrmQtyI(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmPhrmQtyI"));
    setWindowTitle(BatchPopup::Caption);
    BatchListUi::setTwipsGeometry(this, 1500, 2500, 11835, 4815);

    auto* grid = new QGridLayout;
    const BatchListUi::ProductRow product = BatchListUi::productRow(this, grid);
    lblPrdName = product.name;
    LblUnit = product.unit;
    txtPrd = named<QLineEdit>(this, QStringLiteral("txtPrd"));
    grid->addWidget(txtPrd, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Location"), this), 1, 0);
    lblLocation = named<QLabel>(this, QStringLiteral("lblLocation"));
    grid->addWidget(lblLocation, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ledger Stock"), this), 1, 2);
    lblLedgStk = named<QLabel>(this, QStringLiteral("lblLedgStk"));
    grid->addWidget(lblLedgStk, 1, 3);
    lblQty = named<QLabel>(this, QStringLiteral("lblQty"), QStringLiteral("Quantity"));
    TxtQty = named<QLineEdit>(this, QStringLiteral("TxtQty"));
    grid->addWidget(lblQty, 2, 0);
    grid->addWidget(TxtQty, 2, 1);

    const BatchListUi::Parts parts = BatchListUi::build(this, grid);
    lvwClrQty = parts.list;
    cmdOk = parts.ok;
    cmdCancel = parts.cancel;

    TxtQty->installEventFilter(this);
    txtPrd->installEventFilter(this);
    // Enter on a batch takes it, rather than moving on to OK.
    lvwClrQty->setProperty("tag", QStringLiteral("NOENTER"));
    lvwClrQty->installEventFilter(this);
    connect(TxtQty, &QLineEdit::textChanged, this, &frmPhrmQtyI::TxtQty_Change);
    connect(cmdOk, &QPushButton::clicked, this, &frmPhrmQtyI::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPhrmQtyI::cmdCancel_Click);
    // A double click does not go through the button, which is why cmdOk_Click tests for itself
    // whether OK is enabled.
    connect(lvwClrQty, &QTreeWidget::itemDoubleClicked, this, &frmPhrmQtyI::cmdOk_Click);
    DecideScreen();
    DesignLvw();
}

void frmPhrmQtyI::setTarget(QList<TradeLine>* lines, int current, const BatchPopup::Caller& caller)
{
    // The pointer is kept, not a copy of the lines, so the list must outlive the dialog's use of
    // it.
    m_lines = lines;
    m_current = current;
    m_caller = caller;
    m_caller.decRate = intDecRateBatch;
}

// Fits the controls to intDecide. It runs again on each showPhrmQty because the mode can be
// changed after the dialog is made.
void frmPhrmQtyI::DecideScreen()
{
    const bool quick = intDecide == 1;
    lblPrdName->setVisible(!quick);
    txtPrd->setVisible(quick);
    TxtQty->setVisible(!quick);
    lblQty->setVisible(!quick);
    LblUnit->setMinimumWidth(BatchPopup::TwipsToPixels(quick ? 4935 : 2055));
    // In quick mode Enter must not press OK as the dialog's default button.
    cmdOk->setDefault(!quick);
    cmdOk->setAutoDefault(!quick);
    if (quick) {
        // Declared outside the guarded call so the result can be read after it. If the read fails
        // or finds nothing, m_costGdnId becomes 1, and ShowProduct still has an id to pass on.
        TradeDoc::CostGdn c;
        if (ErrorBox::guardWith([&] { c = TradeDoc::ComputerCostGdn(m_st, ComputerSettings::ComputerName()); },
                                [](const DbError& e) { ErrorBox::step(QStringLiteral("SetCostGdn "), e); }) &&
            c.found)
            m_costGdnId = c.gdnId;
        else
            m_costGdnId = 1;
    }
}

void frmPhrmQtyI::DesignLvw()
{
    BatchListUi::setColumns(lvwClrQty, m_data.columns.isEmpty() ? BatchPopup::Columns(m_data.partyType, m_data.compType)
                                                                : m_data.columns);
}

void frmPhrmQtyI::showPhrmQty(long long prdId, const QDate& date, long long spId, int newId, int oldId, int gdnId,
                              int locId, int unitId, long long partyId, int costId)
{
    DecideScreen();
    m_params = {};
    // Fills the base part of the parameters in one go; the members that follow are set one by one.
    static_cast<BatchPopup::Scope&>(m_params) = {prdId, date, spId, newId, oldId, gdnId, locId, unitId, partyId};
    m_params.costId = costId;
    // A quick lookup belongs to no document, so it loads with kind 0 and a null date.
    m_params.docKind = intDecide == 1 ? 0 : m_caller.localDocId;
    m_params.docDate = intDecide == 1 ? QDate() : m_caller.docDate;
    m_params.decRate = intDecRateBatch;
    // The same rate setting goes to the load and, through m_caller, to BatchPopup::Ok, so both
    // work with one value.
    m_caller.decRate = intDecRateBatch;
    m_rowsWritten = 0;
    // Emptied before the load: if Load throws, the assignment does not happen and the list shows
    // headings without rows, not the batches of the product before.
    m_data = {};
    m_data.columns = BatchPopup::Columns(0, 0);
    ErrorBox::guardWith([&] { m_data = BatchPopup::Load(m_st, m_params); },
                        [](const DbError& e) { ErrorBox::show(QStringLiteral("Showing Qty"), e); });
    fillList();
    // The flag stops TxtQty_Change from limiting text that the program sets itself.
    m_settingQty = true;
    TxtQty->setText(intQty == 1 && intDecide != 1 ? QStringLiteral("1") : QString());
    m_settingQty = false;
}

void frmPhrmQtyI::fillList()
{
    DesignLvw();
    lblPrdName->setText(m_data.prdName);
    LblUnit->setText(m_data.unitName);
    lblLocation->setText(m_data.location);
    lblLedgStk->setText(BatchLines::Plain(m_data.ledgerStock));
    const QList<BatchPopup::Column>& cols = m_data.columns;
    QList<QTreeWidgetItem*> items;
    items.reserve(m_data.rows.size());
    for (const BatchPopup::Row& r : m_data.rows) {
        auto* item = new QTreeWidgetItem(r.texts);
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].right)
                item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    lvwClrQty->addTopLevelItems(items);
    // With the first batch made current, OK works at once without a click in the list.
    if (!items.isEmpty())
        lvwClrQty->setCurrentItem(items.first());
    lvwClrQty->setEnabled(m_data.hasRows());
    cmdOk->setEnabled(m_data.hasRows());
}

// The list shows where the keys act: the current batch highlighted and in view.
void frmPhrmQtyI::showCurrentBatch()
{
    QTreeWidgetItem* item = lvwClrQty->currentItem();
    // The first batch stands in when none is current; an empty list has nothing to show.
    if (!item && lvwClrQty->topLevelItemCount() > 0)
        item = lvwClrQty->topLevelItem(0);
    if (!item)
        return;
    lvwClrQty->setCurrentItem(item);
    item->setSelected(true);
    lvwClrQty->scrollToItem(item);
}

// Holds the typed quantity to what BatchPopup::LimitQty allows. If 12 is typed and the limit gives
// back 10, the box is rewritten as 10. When both agree the text is left alone, which keeps the
// cursor in its place.
void frmPhrmQtyI::TxtQty_Change()
{
    if (m_settingQty)
        return;
    const double typed = LibFun01::Val(TxtQty->text());
    const double kept = BatchPopup::LimitQty(m_data, typed);
    if (kept != typed) {
        // setText calls this slot again before it returns; the flag ends that inner call at once.
        m_settingQty = true;
        TxtQty->setText(BatchLines::Plain(kept));
        m_settingQty = false;
    }
}

void frmPhrmQtyI::cmdOk_Click()
{
    if (!cmdOk->isEnabled())
        return;
    // Position of the batch in the list, which was filled in the order of m_data.rows; 0 when none
    // is current.
    const int selected = lvwClrQty->currentItem() ? lvwClrQty->indexOfTopLevelItem(lvwClrQty->currentItem()) : 0;
    const double typed = intDecide == 1 ? 0 : LibFun01::Val(TxtQty->text());
    // With no target set, an empty local list takes the place of the caller's lines and is dropped
    // on return.
    QList<TradeLine> none;
    QList<TradeLine>& lines = m_lines ? *m_lines : none;
    const BatchPopup::OkResult r =
        BatchPopup::Ok(m_data, lines, m_current, selected, typed, m_caller.localDocId, m_caller,
                       BatchLines::DbServices(m_st, m_params.gdnId, m_params.locId), intDecide == 1 || !m_lines);
    m_rowsWritten = r.rowsWritten;
    // BatchPopup::Ok decides whether the dialog closes; otherwise it stays open with the choice as
    // it was.
    if (r.close)
        QDialog::accept();
}

void frmPhrmQtyI::cmdCancel_Click() { reject(); }

// Escape and the window's close button reach this as well as Cancel, so the line is given up in
// one place. accept does not pass through here.
void frmPhrmQtyI::reject()
{
    // Closing without a choice gives the line up, as Cancel does.
    if (intDecide != 1 && m_lines)
        BatchPopup::Cancel(*m_lines, m_current, m_caller.localDocId);
    QDialog::reject();
}

void frmPhrmQtyI::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (intDecide == 1 && !m_shownOnce) {
        m_shownOnce = true;
        // Queued so that the dialog finishes showing first; ShowProduct runs its own event loop
        // and would hold up the show event. m_shownOnce keeps a repeat show from opening the
        // selection again.
        QMetaObject::invokeMethod(
            this, [this] { ShowProduct(); }, Qt::QueuedConnection);
    } else if (intDecide != 1) {
        TxtQty->setFocus();
    }
}

void frmPhrmQtyI::ShowProduct(const QString& seed)
{
    FrmPrdSelect& dlg = FrmPrdSelect::shared(m_st);
    dlg.frmMe = this;
    // The selection window is shared and may hold an earlier choice. With the id set to 0 first,
    // closing it without a pick reads as no product, and the batches on display stay.
    dlg.txtPrdId->setText(QStringLiteral("0"));
    dlg.txtPrd->setText(seed);
    dlg.exec();
    const long long prdId = (long long)LibFun01::Val(dlg.txtPrdId->text());
    if (prdId <= 0)
        return;
    showPhrmQty(prdId, QDate::currentDate(), 0, m_st.gintNewId, m_st.gintOldId, int(m_costGdnId), m_st.gintLocId,
                int(LibFun01::Val(dlg.TxtUnit1->text())), 0, 0);
    // Set after the load, since the name comes from m_data.
    txtPrd->setText(m_data.prdName);
}

// Returning true swallows a key, and false lets the box handle it. Events other than key presses
// go on to QDialog, including the FocusIn that brings the current batch into view.
bool frmPhrmQtyI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvwClrQty && event->type() == QEvent::FocusIn)
        showCurrentBatch();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == lvwClrQty && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        cmdOk_Click();
        return true;
    }
    if (watched == TxtQty) {
        if (k->key() == Qt::Key_Right || k->key() == Qt::Key_Down) {
            // The list's FocusIn comes back through this filter and highlights the current batch.
            lvwClrQty->setFocus(Qt::TabFocusReason);
            return true;
        }
        const QString t = k->text();
        // Keys without a printable character, such as Backspace, skip this test and still edit the
        // box.
        if (t.size() == 1 && t.at(0).isPrint()) {
            const ushort c = t.at(0).unicode();
            // The codes 46 to 57 are the full stop, the slash and 0 to 9. A 5 is 53 and passes; a
            // minus is 45 and is swallowed.
            return c < 46 || c > 57;  // full stop, slash and digits only
        }
        return false;
    }
    if (watched == txtPrd) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            return true;
        // Typing does not go into txtPrd but opens the product selection with a starting text.
        // With ABC in the box, Backspace starts it with AB, Space with ABC, and the key p with P.
        // Space has to be tested before the printable keys, or it would replace the name. Other
        // keys, such as the arrows, are left to the box.
        QString seed;
        if (k->key() == Qt::Key_Backspace)
            seed = txtPrd->text().left(txtPrd->text().size() - 1);
        else if (k->key() == Qt::Key_Space)
            seed = txtPrd->text();
        else if (k->text().size() == 1 && k->text().at(0).isPrint())
            seed = k->text().toUpper();
        else
            return false;
        // The seed is taken from the text above, so the box can be cleared only now.
        txtPrd->clear();
        ShowProduct(seed);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
