/*
 * Narrows a product list by the typed text and hands one product back through the selection
 * members of frmParent. The constructor builds the widgets without a product index; showEvent
 * attaches the shared one and fills the list, and later text changes refill it. Enter and a double
 * click end in ChooseProduct, Esc in reject. Both write the result before closing, so frmParent
 * has to be set before the dialog runs and is read after it.
 */
#include "masters/ui/frmSelectPrd.h"

#include "core/ui/TypedAhead.h"
#include "core/ui/WindowBuild.h"
#include "masters/ProductListModel.h"
#include "masters/ui/MastersUi.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

frmSelectPrd::frmSelectPrd(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmSelectPrd"));
    setWindowTitle(QStringLiteral("Select Product"));
    setModal(true);
    // Enter chooses here, in the box and in the list alike.
    setProperty("tag", QStringLiteral("NOENTER"));

    txtPrdSel = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPrdSel"));
    m_model = new ProductListModel({{ProductListModel::Column::Name, QStringLiteral("Product Name")},
                                    {ProductListModel::Column::Description, QStringLiteral("Description")},
                                    {ProductListModel::Column::Id, QStringLiteral("PrdId")},
                                    {ProductListModel::Column::Code, QStringLiteral("PrdCode")},
                                    {ProductListModel::Column::Unit1Id, QStringLiteral("UnitId")}},
                                   this);
    lvwPrdSel = MastersUi::makeProductView(this, QStringLiteral("lvwPrdSel"), m_model);
    // PrdId, PrdCode and UnitId stay out of sight; ChooseProduct takes these values from the
    // ProductEntry, not from the cells.
    for (int c = 2; c <= 4; ++c)
        lvwPrdSel->setColumnHidden(c, true);
    lvwPrdSel->setColumnWidth(0, 320);

    auto* root = new QVBoxLayout(this);
    root->addWidget(txtPrdSel);
    root->addWidget(lvwPrdSel, 1);
    resize(560, 360);

    txtPrdSel->installEventFilter(this);
    lvwPrdSel->installEventFilter(this);
    connect(txtPrdSel, &QLineEdit::textChanged, this, &frmSelectPrd::RefreshList);
    // A click only moves the choice; a double click takes it.
    connect(lvwPrdSel, &QTableView::doubleClicked, this, &frmSelectPrd::ChooseProduct);
}

int frmSelectPrd::exec() { return TypedAhead::exec(*this, txtPrdSel); }

void frmSelectPrd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Asked for at each showing, so a dialog shown again does not stay on the index it held
    // before.
    m_model->setIndex(ProductLookup::shared(m_st));
    RefreshList();
    txtPrdSel->setFocus();
    // Moves the cursor behind the text without selecting it, so further typing adds to what is
    // there instead of replacing it.
    txtPrdSel->end(false);
}

void frmSelectPrd::RefreshList()
{
    // A text set before the first showing gets here through textChanged while the model has no
    // index yet.
    if (!m_model->productIndex())
        m_model->setIndex(ProductLookup::shared(m_st));
    const QString text = txtPrdSel->text().trimmed();
    // The trimmed length decides the limit: " abc " counts as 3 characters and lists at most 30
    // products, while "abcd" passes 0 and lists all matches.
    m_model->setRows(m_model->productIndex()->containing(text, text.size() < kShortText ? kShortLimit : 0));
    MastersUi::chooseRow(lvwPrdSel, 0);
}

void frmSelectPrd::ChooseProduct()
{
    if (frmParent) {
        const QModelIndex cur = lvwPrdSel->currentIndex();
        // Without a current row e is null, and the typed text goes back under id 0.
        const ProductEntry* e = cur.isValid() ? m_model->entry(cur.row()) : nullptr;
        if (e) {
            frmParent->lngSelPrdId = e->prdId;
            frmParent->strselPrdName = e->name;
            frmParent->strSelPrdCode = e->code;
            frmParent->lngSelUnitId = e->unit1Id;
        } else {
            frmParent->lngSelPrdId = 0;
            frmParent->strselPrdName = txtPrdSel->text().trimmed();
            frmParent->strSelPrdCode.clear();
            frmParent->lngSelUnitId = 0;
        }
    }
    QDialog::accept();
}

void frmSelectPrd::reject()
{
    // QDialog also comes here for the window's close button, so that too leaves no earlier product
    // in the caller.
    if (frmParent) {
        frmParent->lngSelPrdId = 0;
        frmParent->strselPrdName.clear();
        frmParent->strSelPrdCode.clear();
        frmParent->lngSelUnitId = 0;
    }
    QDialog::reject();
}

bool frmSelectPrd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChooseProduct();
            return true;
        }
        if (watched == txtPrdSel && MastersUi::moveByKey(lvwPrdSel, key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
