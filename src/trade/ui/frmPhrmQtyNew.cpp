/*
 * Builds and runs one modal batch list for three families of callers, which differ in window size,
 * columns and in the load and write-back rules picked by the family value. setTarget keeps a
 * pointer to the caller's lines, so that list must outlive the dialog's use of it. showPhrmQty
 * then loads one product, and OK or Cancel hands the stored lines to the family's Ok or Cancel
 * function. The chosen batch travels as a row index, so the visible list must keep the order of
 * the loaded rows.
 */
#include "trade/ui/frmPhrmQtyNew.h"

#include "core/ui/ErrorBox.h"
#include "trade/BatchPopup.h"
#include "trade/ui/BatchListUi.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace OlderBatchPopups;

OlderBatchDialog::OlderBatchDialog(AppState& st, Family family, QWidget* parent)
    : QDialog(parent), m_st(st), m_family(family)
{
    setObjectName(OlderBatchPopups::WindowName(family));
    setWindowTitle(BatchPopup::Caption);
    if (family == Family::New)
        BatchListUi::setTwipsGeometry(this, 1500, 2500, 9645, 4710);
    else
        BatchListUi::setTwipsGeometry(this, 2500, 1500, 7020, 4680);

    auto* grid = new QGridLayout;
    const BatchListUi::ProductRow product = BatchListUi::productRow(this, grid);
    lblPrdName = product.name;
    LblUnit = product.unit;

    const BatchListUi::Parts parts = BatchListUi::build(this, grid);
    lvwClrQty = parts.list;
    cmdOk = parts.ok;
    cmdCancel = parts.cancel;
    connect(cmdOk, &QPushButton::clicked, this, &OlderBatchDialog::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &OlderBatchDialog::reject);
    connect(lvwClrQty, &QTreeWidget::itemDoubleClicked, this, &OlderBatchDialog::cmdOk_Click);
    // Enter on the list takes the highlighted batch, as OK does, instead of
    // moving on to the next control.
    lvwClrQty->setProperty("tag", QStringLiteral("NOENTER"));
    lvwClrQty->installEventFilter(this);
}

bool OlderBatchDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvwClrQty && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOk_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OlderBatchDialog::setTarget(QList<TradeLine>* lines, int current, int docId, const QDate& docDate)
{
    m_grid = lines;
    m_current = current;
    m_docId = docId;
    m_docDate = docDate;
}

void OlderBatchDialog::showPhrmQty(long long prdId, const QDate& date, long long spId, int newId, int oldId, int gdnId,
                                   int locId, int unitId, long long partyId)
{
    const Params p{prdId, date, spId, newId, oldId, gdnId, locId, unitId, partyId};
    m_data = {};
    // Set before the load: if Load throws, m_data keeps the family's headings and no rows, and the
    // list and OK are switched off below.
    m_data.columns = Columns(m_family, 0, 0);
    ErrorBox::guard(BatchPopup::Caption, [&] { m_data = Load(m_st, m_family, p); });

    BatchListUi::setColumns(lvwClrQty, m_data.columns);
    lblPrdName->setText(m_data.prdName);
    LblUnit->setText(m_data.unitName);
    for (const Row& r : m_data.rows)
        lvwClrQty->addTopLevelItem(new QTreeWidgetItem(r.texts));
    if (lvwClrQty->topLevelItemCount() > 0)
        lvwClrQty->setCurrentItem(lvwClrQty->topLevelItem(0));
    lvwClrQty->setEnabled(!m_data.rows.isEmpty());
    cmdOk->setEnabled(!m_data.rows.isEmpty());
}

void OlderBatchDialog::cmdOk_Click()
{
    // Enter and double-click on the list call this slot directly, so the button's state is checked
    // here too.
    if (!cmdOk->isEnabled() || !m_grid)
        return;
    const int selected = lvwClrQty->currentItem() ? lvwClrQty->indexOfTopLevelItem(lvwClrQty->currentItem()) : 0;
    // When Ok returns false the window stays open.
    if (Ok(m_data, m_family, m_docId, m_docDate, *m_grid, m_current, selected))
        QDialog::accept();
}

void OlderBatchDialog::reject()
{
    // QDialog sends Esc and the title bar's close here as well; without a target there is no line
    // to give up.
    if (m_grid)
        Cancel(m_family, m_docId, *m_grid, m_current);
    QDialog::reject();
}
