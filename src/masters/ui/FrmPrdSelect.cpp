/*
 * Lets the user pick one product from a filtered list and leaves the result in its text boxes,
 * where the caller reads it after exec. Each show clears the earlier result, takes the current
 * shared product index, filters it by the text in txtPrd and places the window at the grid's
 * current cell. Typing in txtPrd refilters, F2 switches the kind of match, and Enter or a double
 * click selects. The caller sets frmMe, fgMe and txtPrd before exec; the shared instance keeps its
 * list mode between calls.
 */
#include "masters/ui/FrmPrdSelect.h"

#include "core/ui/TypedAhead.h"
#include "core/ui/WindowBuild.h"
#include "core/Msg.h"
#include "masters/ProductListModel.h"
#include "masters/ui/MastersUi.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

// QPointer turns null when the window is deleted, so shared() builds a new one after unloadShared.
QPointer<FrmPrdSelect> FrmPrdSelect::s_shared;

namespace {
// Must keep the order of the columns given to the model in the constructor; setAdvanced hides
// ColCode to ColUnit as one run.
enum Col { ColName, ColCode, ColPack, ColMaker, ColUnit };
}

FrmPrdSelect::FrmPrdSelect(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmPrdSelect"));
    setWindowTitle(QStringLiteral("Product Selection"));
    setModal(true);
    setProperty("tag", QStringLiteral("NOENTER"));

    txtPrd = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPrd"));
    const auto hiddenBox = [this](const char* name) {
        auto* b = WindowBuild::named<QLineEdit>(this, QLatin1String(name));
        b->hide();
        return b;
    };
    txtPrdId = hiddenBox("txtPrdId");
    TxtPrdCode = hiddenBox("TxtPrdCode");
    TxtUnit1 = hiddenBox("TxtUnit1");
    TxtNoCtl = hiddenBox("TxtNoCtl");
    txtPrdId->setText(QStringLiteral("0"));

    m_model = new ProductListModel({{ProductListModel::Column::Name, QStringLiteral("Product Name")},
                                    {ProductListModel::Column::Code, QStringLiteral("Code")},
                                    {ProductListModel::Column::Pack, QStringLiteral("Pack")},
                                    {ProductListModel::Column::Maker, QStringLiteral("Manufacturer")},
                                    {ProductListModel::Column::UnitName, QStringLiteral("Unit")}},
                                   this);
    cmbPrd = MastersUi::makeProductView(this, QStringLiteral("cmbPrd"), m_model);
    cmbPrd->setColumnWidth(ColName, 300);
    cmbPrd->setFocusPolicy(Qt::ClickFocus);
    lblMode = WindowBuild::named<QLabel>(this, QStringLiteral("lblMode"));
    cmdSelect = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdSelect"), QStringLiteral("&Select"));
    cmdSelect->setAutoDefault(false);
    cmdClose = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    cmdClose->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblMode, 1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    root->addWidget(txtPrd);
    root->addWidget(cmbPrd, 1);
    root->addLayout(buttons);
    resize(460, 300);
    // The window is not visible yet, so this sets columns and caption without loading the product
    // index.
    setAdvanced(false);

    txtPrd->installEventFilter(this);
    cmbPrd->installEventFilter(this);
    connect(txtPrd, &QLineEdit::textEdited, this, &FrmPrdSelect::RefreshList);
    connect(cmbPrd, &QTableView::doubleClicked, this, &FrmPrdSelect::cmdSelect_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &FrmPrdSelect::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &FrmPrdSelect::cmdClose_Click);
}

FrmPrdSelect& FrmPrdSelect::shared(AppState& st)
{
    if (!s_shared)
        s_shared = new FrmPrdSelect(st);
    return *s_shared;
}

int FrmPrdSelect::exec() { return TypedAhead::exec(*this, txtPrd, frmMe); }

void FrmPrdSelect::unloadShared() { delete s_shared.data(); }

int FrmPrdSelect::minRowHeight() const { return cmbPrd->verticalHeader()->defaultSectionSize(); }

void FrmPrdSelect::setAdvanced(bool on)
{
    m_advanced = on;
    for (int c = ColCode; c <= ColUnit; ++c)
        cmbPrd->setColumnHidden(c, !on);
    cmbPrd->horizontalHeader()->setVisible(on);
    lblMode->setText(on ? QStringLiteral("Advanced list (F2: normal)") : QStringLiteral("Normal list (F2: advanced)"));
    if (isVisible())
        RefreshList();
}

void FrmPrdSelect::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A shared instance keeps its boxes between calls: no earlier choice may show through.
    txtPrdId->setText(QStringLiteral("0"));
    TxtPrdCode->clear();
    TxtUnit1->clear();
    TxtNoCtl->clear();
    m_model->setIndex(ProductLookup::shared(m_st));
    RefreshList();
    placeAtCell();
    txtPrd->setFocus();
    // Puts the cursor behind the text without selecting it, so further typing extends it.
    txtPrd->end(false);
}

void FrmPrdSelect::placeAtCell()
{
    if (!fgMe || !fgMe->currentIndex().isValid())
        return;
    const QRect cell = fgMe->visualRect(fgMe->currentIndex());
    QPoint at = fgMe->viewport()->mapToGlobal(cell.bottomLeft());
    if (QScreen* screen = fgMe->screen()) {
        const QRect avail = screen->availableGeometry();
        // Without room below the cell the window goes above it: with the cell from y 880 to 900, a
        // height of 300 and a screen ending at 1040, 1200 is too far down and the frame's lower
        // edge moves up to 880.
        if (at.y() + height() > avail.bottom())
            at.setY(fgMe->viewport()->mapToGlobal(cell.topLeft()).y() - frameGeometry().height());
        // The inner max keeps the upper bound from falling below the left edge, which std::clamp
        // does not allow. On a screen from 0 to 1919 with a frame 470 wide, a cell at 1600 gives
        // 1449.
        at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - frameGeometry().width())));
    }
    move(at);
}

void FrmPrdSelect::RefreshList()
{
    // Covers a call made before the first show, when the model has no index yet.
    if (!m_model->productIndex())
        m_model->setIndex(ProductLookup::shared(m_st));
    const QString text = txtPrd->text();
    m_model->setRows(m_advanced ? m_model->productIndex()->containing(text)
                                : m_model->productIndex()->startingWith(text));
    MastersUi::chooseRow(cmbPrd, 0);
}

void FrmPrdSelect::cmdSelect_Click()
{
    const QModelIndex cur = cmbPrd->currentIndex();
    const ProductEntry* e = cur.isValid() ? m_model->entry(cur.row()) : nullptr;
    if (!e) {
        Msg::info(MsgNotFound + QLatin1Char('\n') + txtPrd->text());
        txtPrd->setFocus();
        return;
    }
    // setText does not emit textEdited, so RefreshList does not run and refilter the list while e
    // is still being read.
    txtPrd->setText(e->name);
    txtPrdId->setText(QString::number(e->prdId));
    TxtPrdCode->setText(e->code);
    TxtUnit1->setText(QString::number(e->unit1Id));
    TxtNoCtl->setText(e->noCtrl);
    // Drops the grid of this call; placeAtCell then does nothing until a caller sets another.
    fgMe = nullptr;
    QDialog::accept();
}

void FrmPrdSelect::cmdClose_Click()
{
    txtPrd->clear();
    QDialog::reject();
}

// Esc and the window's close box arrive here too, and so also empty txtPrd.
void FrmPrdSelect::reject() { cmdClose_Click(); }

bool FrmPrdSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdSelect_Click();
            return true;
        }
        if (key == Qt::Key_F2) {
            setAdvanced(!m_advanced);
            return true;
        }
        // Movement keys in the text box move the list's current row; in the table they are left to
        // the table itself.
        if (watched == txtPrd && MastersUi::moveByKey(cmbPrd, key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
