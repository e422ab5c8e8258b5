/*
 * Lets the user tick several products and returns their ids as text in picked. Typing refills the
 * rows through RefreshList, so ticks are set and read by product id and not by row. Space flips
 * the tick of the current row, and Enter in the list or the Ok button gathers the ticked ids from
 * the model. The cancelling ways out meet in cmdCancel_Click.
 */
#include "masters/ui/frmSrchMultiPrd.h"

#include "core/ui/WindowBuild.h"
#include "masters/ProductListModel.h"
#include "masters/ui/MastersUi.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmSrchMultiPrd::frmSrchMultiPrd(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmSrchMultiPrd"));
    setWindowTitle(QStringLiteral("Select Products"));
    setModal(true);

    txtPrdName = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPrdName"));
    auto* lbl = new QLabel(QStringLiteral("Product &Name"), this);
    lbl->setBuddy(txtPrdName);
    m_model = new ProductListModel({{ProductListModel::Column::Name, QStringLiteral("Product Name")},
                                    {ProductListModel::Column::Code, QStringLiteral("Code")},
                                    {ProductListModel::Column::Pack, QStringLiteral("Pack")},
                                    {ProductListModel::Column::Maker, QStringLiteral("Manufacturer")}},
                                   this);
    m_model->setCheckable(true);
    lvwPrd = MastersUi::makeProductView(this, QStringLiteral("lvwPrd"), m_model);
    lvwPrd->setColumnWidth(0, 300);
    const WindowBuild::OkCancel okCancel = WindowBuild::okCancelButtons(this);
    cmdOk = okCancel.ok;
    cmdCancel = okCancel.cancel;

    auto* top = new QHBoxLayout;
    top->addWidget(lbl);
    top->addWidget(txtPrdName, 1);
    auto* buttons = WindowBuild::buttonRow({cmdOk, cmdCancel});
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(lvwPrd, 1);
    root->addLayout(buttons);
    resize(620, 440);

    // Space ticks the current product; Enter in the list is Ok.
    lvwPrd->setProperty("tag", QStringLiteral("NOENTER"));
    lvwPrd->installEventFilter(this);
    txtPrdName->installEventFilter(this);
    connect(txtPrdName, &QLineEdit::textChanged, this, &frmSrchMultiPrd::RefreshList);
    connect(cmdOk, &QPushButton::clicked, this, &frmSrchMultiPrd::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSrchMultiPrd::cmdCancel_Click);
}

void frmSrchMultiPrd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Fetched only when the model has none, so a dialog shown again keeps the index it already
    // holds.
    if (!m_model->productIndex())
        m_model->setIndex(ProductLookup::shared(m_st));
    RefreshList();
    txtPrdName->setFocus();
}

void frmSrchMultiPrd::RefreshList()
{
    // Text set before the first showing arrives here through textChanged, ahead of showEvent.
    if (!m_model->productIndex())
        m_model->setIndex(ProductLookup::shared(m_st));
    m_model->setRows(m_model->productIndex()->containing(txtPrdName->text()));
    // The rows have just been replaced, so the choice starts again at the first one.
    MastersUi::chooseRow(lvwPrd, 0);
}

void frmSrchMultiPrd::toggleCurrent()
{
    const QModelIndex cur = lvwPrd->currentIndex();
    // When nothing is listed there is no valid index, e is null and the key has no effect.
    if (const ProductEntry* e = cur.isValid() ? m_model->entry(cur.row()) : nullptr)
        m_model->setTicked(e->prdId, !m_model->isTicked(e->prdId));
}

void frmSrchMultiPrd::cmdOk_Click()
{
    QStringList ids;
    for (long long id : m_model->tickedIds())
        ids << QString::number(id);
    // Ticked ids 7 and 12 give "7,12". No ticks give an empty text, just as Cancel does, so only
    // the dialog's result tells the two apart.
    picked = ids.join(QLatin1Char(','));
    QDialog::accept();
}

void frmSrchMultiPrd::cmdCancel_Click()
{
    picked.clear();
    // The base class is named on purpose: this class's own reject() calls this method, and a plain
    // call would recurse without end.
    QDialog::reject();
}

// QDialog calls this for Esc and the window's close button, so both empty picked as well.
void frmSrchMultiPrd::reject() { cmdCancel_Click(); }

bool frmSrchMultiPrd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == lvwPrd && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            cmdOk_Click();
            return true;
        }
        // Only the list treats Space as a tick; in the name box it must still type a blank.
        // Returning true keeps the view from handling the key too, which could flip the tick back.
        if (watched == lvwPrd && key == Qt::Key_Space) {
            toggleCurrent();
            return true;
        }
        if (watched == txtPrdName && MastersUi::moveByKey(lvwPrd, key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
