/*
 * Edits profit shares in two linked grids: the partners above, and below them the cost-centre
 * shares of the partner in currentAct. LoadGrids fills both and records the row ids in m_actIds
 * and m_costIds, which later steps use to get from a row to its account or cost centre. Editing a
 * partner's share moves the focus down to the cost centres, and leaving those runs
 * FgCost_Validate, which checks them against currentShare and saves them. m_filling must be set
 * while code writes cells, or the grids' own signals would treat the writes as user edits.
 */
#include "accounts/ui/FrmProfitShrDist11.h"

#include "accounts/ProfitShare.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

enum ShareColumn { ColSr = 0, ColName = 1, ColShare = 2, ColId = 3 };

QTableWidget* shareGrid(QWidget* parent, const QString& name, const QString& caption)
{
    auto* g = named<QTableWidget>(parent, name, 0, 4);
    g->setHorizontalHeaderLabels({QStringLiteral("Sr.  "), caption, QStringLiteral("Share"), QString()});
    g->horizontalHeaderItem(ColShare)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setColumnHidden(ColId, true);
    g->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    g->verticalHeader()->hide();
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                       QAbstractItemView::EditKeyPressed);
    g->setProperty("tag", QStringLiteral("NOENTER"));
    return g;
}

// A grid row: serial, name, share and the hidden id; only the share edits.
void setRow(QTableWidget* g, int row, int sr, const QString& name, const QString& share, long long id)
{
    // A serial or id of 0 leaves its cell blank; LoadGrids uses this for the empty last row of
    // both grids.
    const QStringList cells{sr > 0 ? QString::number(sr) : QString(), name, share,
                            id > 0 ? QString::number(id) : QString()};
    for (int c = 0; c < 4; ++c) {
        auto* item = new QTableWidgetItem(cells.at(c));
        // In a row without an id even the share is read-only, so nothing can be typed into the
        // empty last row.
        if (c != ColShare || id == 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        if (c == ColShare)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Putting an item into the grid raises cellChanged, so the caller must have m_filling set.
        g->setItem(row, c, item);
    }
}

double shareOf(const QTableWidget* g, int row)
{
    const QTableWidgetItem* item = g->item(row, ColShare);
    return item ? LibFun01::Val(item->text()) : 0.0;
}

}  // namespace

FrmProfitShrDist11::FrmProfitShrDist11(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmProfitShrDist11"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Profit Share Distribution"));
    Fg = shareGrid(this, QStringLiteral("Fg"), QStringLiteral("Account Name"));
    FgCost = shareGrid(this, QStringLiteral("FgCost"), QStringLiteral("Cost Centre"));
    LblNet = named<QLabel>(this, QStringLiteral("LblNet"));
    CmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("CmdClose"));
    auto* total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(new QLabel(QStringLiteral("Total"), this));
    total->addWidget(LblNet);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Fg, 1);
    root->addLayout(total);
    root->addWidget(FgCost, 1);
    root->addLayout(WindowBuild::buttonRow({CmdClose}));
    resize(393, 344);
    // Fires for a move between columns too. Only currentAct follows here; currentShare is read
    // when the focus enters FgCost or a partner's share is edited. The empty last row has no id,
    // so it gives account 0.
    connect(Fg, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (m_filling || row < 0)
            return;
        currentAct = m_actIds.value(row);
        ShowCostShare();
    });
    connect(Fg, &QTableWidget::cellChanged, this, [this](int r, int c) { shareEdited(Fg, r, c); });
    connect(FgCost, &QTableWidget::cellChanged, this, [this](int r, int c) { shareEdited(FgCost, r, c); });
    FgCost->installEventFilter(this);
    LoadGrids();
}

void FrmProfitShrDist11::LoadGrids()
{
    m_filling = true;
    Fg->setRowCount(0);
    FgCost->setRowCount(0);
    ErrorBox::guardStep(QStringLiteral("(Load) "), [&] {
        const QList<ProfitShare::CostCentre> costs = ProfitShare::CostCentres(m_st);
        // One row more than there are cost centres; loops over the shares stop at r + 1 <
        // rowCount() to leave it out.
        FgCost->setRowCount(int(costs.size()) + 1);
        m_costIds.clear();
        for (int i = 0; i < costs.size(); ++i) {
            setRow(FgCost, i, i + 1, costs.at(i).name, QString(), costs.at(i).costId);
            m_costIds << costs.at(i).costId;
        }
        setRow(FgCost, int(costs.size()), 0, QString(), QString(), 0);
        const QList<ProfitShare::Partner> partners = ProfitShare::Partners(m_st);
        Fg->setRowCount(int(partners.size()) + 1);
        m_actIds.clear();
        for (int i = 0; i < partners.size(); ++i) {
            setRow(Fg, i, i + 1, partners.at(i).name, LibFun01::FormatAmount(partners.at(i).share),
                   partners.at(i).actId);
            m_actIds << partners.at(i).actId;
        }
        setRow(Fg, int(partners.size()), 0, QString(), QString(), 0);
        currentAct = partners.isEmpty() ? 0 : partners.first().actId;
        currentShare = partners.isEmpty() ? 0 : partners.first().share;
    });
    // Cleared before ShowCostShare, which sets and clears the flag itself.
    m_filling = false;
    ShowCostShare();
    ShowTotal();
}

// Overwrites the whole share column with the stored shares of currentAct. A cost centre without an
// entry shows a formatted 0, the default that the hash returns.
void FrmProfitShrDist11::ShowCostShare()
{
    m_filling = true;
    QHash<long long, double> shares;
    ErrorBox::guardStep(QStringLiteral("(Display share) "),
                        [&] { shares = ProfitShare::CostShares(m_st, currentAct); });
    for (int r = 0; r + 1 < FgCost->rowCount(); ++r) {
        FgCost->item(r, ColShare)->setText(LibFun01::FormatAmount(shares.value(m_costIds.value(r))));
    }
    m_filling = false;
}

// Adds up the shares as they stand in the cells; the empty last row counts as 0. The sum is
// rounded because shares such as 33.33, 33.33 and 33.34 need not add up to exactly 100 as doubles,
// and CheckTotal judges totalShare.
void FrmProfitShrDist11::ShowTotal()
{
    double total = 0;
    for (int r = 0; r < Fg->rowCount(); ++r)
        total += shareOf(Fg, r);
    totalShare = LibFun01::RoundAmount(total, 2);  // the figure shown
    LblNet->setText(LibFun01::FormatAmount(total));
}

bool FrmProfitShrDist11::CheckTotal()
{
    const QString msg = ProfitShare::TotalCheck(totalShare);
    if (msg.isEmpty())
        return true;
    Msg::info(msg, QString());
    return false;
}

bool FrmProfitShrDist11::FgCost_Validate()
{
    double sum = 0;
    QList<QPair<long long, double>> shares;
    for (int r = 0; r + 1 < FgCost->rowCount(); ++r) {
        sum += shareOf(FgCost, r);
        shares.append({m_costIds.value(r), shareOf(FgCost, r)});
    }
    // An empty message means that the sum is accepted. After a refusal nothing is written, so the
    // stored shares stay as they were.
    const QString msg = ProfitShare::CostTotalCheck(sum, currentShare);
    if (!msg.isEmpty()) {
        Msg::info(msg, QString());
        return false;
    }
    // Without a partner there is no account to save under, but the focus may still leave the grid.
    if (currentAct > 0)
        ErrorBox::guardStep(QStringLiteral("(Save share) "),
                            [&] { ProfitShare::SaveCostShares(m_st, currentAct, shares); });
    return true;
}

void FrmProfitShrDist11::shareEdited(QTableWidget* grid, int row, int col)
{
    if (m_filling || col != ColShare)
        return;
    // Writing the formatted text back raises cellChanged again; the flag keeps that from calling
    // this method without end.
    m_filling = true;
    QTableWidgetItem* item = grid->item(row, col);
    const double v = LibFun01::Val(item->text());
    item->setText(LibFun01::FormatAmount(v));
    m_filling = false;
    // A new partner share has to be divided anew, so the focus goes to the first cost centre. An
    // edit in FgCost is only reformatted here and is saved when the grid is left.
    if (grid == Fg) {
        ShowTotal();
        currentAct = m_actIds.value(row);
        currentShare = v;
        FgCost->setFocus();
        FgCost->setCurrentCell(0, ColShare);
    }
}

bool FrmProfitShrDist11::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the cost centres checks and saves them, or keeps the focus there.
    if (watched == FgCost && event->type() == QEvent::FocusIn && Fg->currentRow() >= 0) {
        // Reads the partner and the share afresh from the selected row, so that the later check
        // compares with the figure now in the grid.
        if (Fg->item(Fg->currentRow(), ColId)) {
            currentAct = m_actIds.value(Fg->currentRow());
            currentShare = shareOf(Fg, Fg->currentRow());
        }
    }
    // A cell editor is a child of the grid, so opening one to type a share does not count as
    // leaving.
    if (watched == FgCost && event->type() == QEvent::FocusOut && !FgCost->isAncestorOf(QApplication::focusWidget()) &&
        !FgCost_Validate())
        FgCost->setFocus();
    return QWidget::eventFilter(watched, event);
}

void FrmProfitShrDist11::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the window open until the partners' total passes.
    if (!CheckTotal()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}
