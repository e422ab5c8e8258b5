/*
 * Builds the common ledger window and turns ledger rows into list lines. A derived screen passes
 * its columns to the constructor, then gives fill or stream a callback that makes lines with
 * addRow and addLine; both empty the list first and show firstRows entries at once. The ids that
 * addRow writes into the trailing columns are what a later click or Enter reads back to open the
 * voucher.
 */
#include "accounts/ui/LedgerScreen.h"

#include "accounts/ui/LedgerListView.h"
#include "core/LibFun01.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/WindowBuild.h"
#include "printing/mdlTextPrint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

LedgerScreen::LedgerScreen(AppState& st, QWidget* parent, const QString& name, const QString& title,
                           const QStringList& headings, const QList<int>& widthsInTwips, int lastAmountColumn,
                           int trnIdColumn)
    : QWidget(parent), m_st(st), m_lastAmount(lastAmountColumn), m_trnId(trnIdColumn)
{
    setObjectName(name);
    setWindowTitle(title);
    lblHdng = named<QLabel>(this, QStringLiteral("lblHdng"));
    lvwLedger = named<QTreeWidget>(this, QStringLiteral("lvwLedger"));
    LedgerListView::setUp(lvwLedger, headings, widthsInTwips, ColInner, lastAmountColumn);
    cmdClose = named<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("C&lose"));
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);
    m_buttons->addWidget(cmdClose);
    // Set as the window's layout, this also takes in the button row; a derived screen adds its own
    // widgets through root() and buttons().
    m_root = new QVBoxLayout(this);
    m_root->addWidget(lblHdng);
    m_root->addWidget(lvwLedger, 1);
    m_root->addLayout(m_buttons);
    resize(792, 480);
    LedgerListView::connectDrillDown(m_st, lvwLedger, m_trnId);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void LedgerScreen::lvwLedger_Click(QTreeWidgetItem* item) { LedgerListView::drillDown(m_st, item, m_trnId); }

void LedgerScreen::fill(qsizetype count, TreeFill::Items items)
{
    lvwLedger->clear();
    TreeFill::InSlices(lvwLedger, count, std::move(items), firstRows);
}

void LedgerScreen::stream(TreeFill::Source more)
{
    lvwLedger->clear();
    TreeFill::Stream(lvwLedger, std::move(more), firstRows);
}

QTreeWidgetItem* LedgerScreen::addLine(QList<QTreeWidgetItem*>& out, const QString& particulars) const
{
    auto* item = new QTreeWidgetItem;
    out.append(item);
    // Each cell gets a blank, the id cells too, so a line made here alone has no voucher to open
    // until addRow writes one.
    for (int c = 0; c < lvwLedger->columnCount(); ++c)
        item->setText(c, QStringLiteral(" "));
    for (int c = ColInner; c <= m_lastAmount; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    item->setText(ColParticulars, particulars);
    return item;
}

// Appends one to three lines to out: the row, then its narration, then its cheque. The item
// returned is the row's own line, not the last one appended, so a caller can go on to style or
// fill it.
QTreeWidgetItem* LedgerScreen::addRow(QList<QTreeWidgetItem*>& out, const LedgerBook::Row& r, bool fixedDecimals) const
{
    const auto amount = [fixedDecimals](double v) {
        return v == 0 ? QStringLiteral(" ") : fixedDecimals ? LibFun01::FormatAmount(v) : LedgerBook::PlainAmount(v);
    };
    QTreeWidgetItem* item = addLine(out, r.Particulars);
    item->setText(ColDate, r.DocDate.isValid() ? r.DocDate.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    item->setText(ColDocNo, r.DocNo);
    item->setText(ColType, r.DocType);
    // The sign becomes the side: an inner amount of -250 is shown as 250 with Cr, +250 with Dr,
    // and zero leaves the cell blank.
    if (r.InnerCol != 0)
        item->setText(ColInner, LedgerBook::PlainAmount(std::abs(r.InnerCol)) +
                                    (r.InnerCol > 0 ? QStringLiteral("Dr") : QStringLiteral("Cr")));
    item->setText(ColDebit, amount(r.DrAmt));
    item->setText(ColCredit, amount(r.CrAmt));
    // Three adjacent columns from m_trnId on are written, so the headings have to run at least to
    // m_trnId + 2. The narration and cheque lines below get no ids.
    item->setText(m_trnId, QString::number(r.TrnId));
    item->setText(m_trnId + 1, QString::number(r.DocId));
    item->setText(m_trnId + 2, QString::number(r.MdlId));
    if (!r.Narration.isEmpty())
        addLine(out, mdlTextPrint::KvRemSpc(r.Narration));
    if (!r.ChNo.isEmpty())
        addLine(out, r.ChBank + QStringLiteral("  Ch.No. ") + r.ChNo);
    return item;
}

void LedgerScreen::bold(QTreeWidgetItem* item, std::initializer_list<int> columns)
{
    // The font of column 0 is the base for all the columns named, so they come out alike even if
    // they had fonts of their own.
    QFont f = item->font(0);
    f.setBold(true);
    for (int c : columns)
        item->setFont(c, f);
}

QWidget* LedgerScreen::mainWindowScreen(AppState& st, const QString& name)
{
    // Null when the main window is not an MDIPharma; reuse then makes a new screen.
    auto* main = qobject_cast<MDIPharma*>(st.gfrmMain);
    return main ? main->showWindow(name) : nullptr;
}
