/*
 * Shows a run in one of two layouts, lets the user open a group or account from it, and prints it.
 * intDecide picks the layout: 1 gives the receipt and payment account, anything else the trial
 * balance. The constructor prepares the columns and the print tag for that layout and then fills
 * the tree. Both layouts keep the row's key in a hidden last column, which DrillDown reads.
 * Printing works from the filled tree and the tag, not from the database.
 */
#include "accounts/ui/frmTotBal_Ph.h"

#include "accounts/FinalAccounts.h"
#include "accounts/ui/FinalAccountsOutput.h"
#include "accounts/ui/frmActTally.h"
#include "accounts/ui/TotBalList.h"
#include "accounts/ui/frmTotBal.h"
#include "core/LibFun01.h"
#include "core/LibFun03.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/OpenOnEnter.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"
#include "printing/ui/frmPrnFrmtSet.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

// Column positions of the receipt and payment layout; the trial balance has four columns of its
// own. RpKey must stay last, because the loops over the visible columns stop before it and
// DrillDown takes the key from the last column.
enum RpColumn { RpName = 0, RpOpening = 1, RpDebit = 2, RpCredit = 3, RpClosing = 4, RpKey = 5 };

const QString kBlank = QStringLiteral(" ");

// A balance as "1200.00 Dr"; a blank when zero.
QString balanceText(double v) { return v == 0 ? kBlank : LibFun03::DrCrText(v); }
// For the debit and credit columns, where the column itself tells the side, so no Dr or Cr is
// added.
QString amountText(double v) { return v == 0 ? kBlank : LibFun01::FormatAmount(v); }

void bold(QTreeWidgetItem* item, int from, int to)
{
    for (int c = from; c <= to; ++c) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
    }
}

}  // namespace

frmTotBal_Ph::frmTotBal_Ph(AppState& st, int decide, long long runId, const QDate& from, const QDate& to,
                           QWidget* parent)
    : QWidget(parent), intDecide(decide), m_st(st), m_runId(runId)
{
    setObjectName(QStringLiteral("frmTotBal_Ph"));
    // Closing deletes the window, so it must be made with new and not used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    lvwTotBal = named<QTreeWidget>(this, QStringLiteral("lvwTotBal"));
    lvwTotBal->setRootIsDecorated(false);
    lvwTotBal->setAllColumnsShowFocus(true);
    lvwTotBal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdPrint = WindowBuild::button(this, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    auto* frMode = WindowBuild::choiceFrame(this, QStringLiteral("frPrMode"), QStringLiteral("Print Mode"),
                                            {{optWinMode, QStringLiteral("optWinMode"), QStringLiteral("Window Mode")},
                                             {optText, QStringLiteral("optText"), QStringLiteral("Text Mode (A4)")}});
    auto* frPaper =
        WindowBuild::choiceFrame(this, QStringLiteral("frPaper"), QStringLiteral("Paper Mode"),
                                 {{optLandscape, QStringLiteral("optLandscape"), QStringLiteral("&Landscape")},
                                  {optPortate, QStringLiteral("optPortate"), QStringLiteral("Por&trait")}});
    cmdPrnSet = WindowBuild::button(this, QStringLiteral("Printer Setting"), QStringLiteral("cmdPrnSet"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(cmdPrint);
    bar->addWidget(frMode);
    bar->addWidget(frPaper);
    bar->addWidget(cmdPrnSet);
    bar->addStretch(1);
    bar->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(lvwTotBal, 1);
    root->addLayout(bar);
    resize(794, 509);
    // The choice frames above create these buttons, so the starting choices can only be set now.
    // With a mode checked from the start, Print has one to go by.
    optText->setChecked(true);
    optLandscape->setChecked(true);

    const auto dmy = [](const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); };
    if (intDecide == 1) {
        setWindowTitle(QStringLiteral("Receipt and Payment account"));
        // Setting the labels also creates the columns, so widths, alignment and hiding have to
        // follow it.
        lvwTotBal->setHeaderLabels({QStringLiteral("Particulars"), QStringLiteral("Opening Bal"),
                                    QStringLiteral("Debit Amt"), QStringLiteral("Credit Amt"),
                                    QStringLiteral("Closing Bal"), QStringLiteral("ActId")});
        // One width for each visible column, RpName to RpClosing; the key column is hidden and has
        // none. The division is a whole-number one: 4100 / 15 gives 273 pixels.
        const int widths[] = {4100, 1700, 1800, 1800, 1700};
        for (int c = RpName; c < RpKey; ++c)
            lvwTotBal->setColumnWidth(c, widths[c] / 15);
        for (int c = RpOpening; c < RpKey; ++c)
            lvwTotBal->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        lvwTotBal->setColumnHidden(RpKey, true);
        // Dates are written day first, so 1 April 2023 becomes 01-04-2023. The trial balance tag
        // uses only the end date; from plays no part there.
        m_tag = QStringLiteral("Receipt and Payment account from ") + dmy(from) + QStringLiteral(" to ") + dmy(to) +
                QStringLiteral("~");
    } else {
        setWindowTitle(QStringLiteral("Trial Balance"));
        lvwTotBal->setHeaderLabels({QStringLiteral("Particulars"), QStringLiteral("Debit Amt"),
                                    QStringLiteral("Credit Amt"), QStringLiteral("ActId")});
        lvwTotBal->setColumnWidth(0, 400);
        lvwTotBal->setColumnWidth(1, 133);
        lvwTotBal->setColumnWidth(2, 133);
        for (int c : {1, 2})
            lvwTotBal->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        lvwTotBal->setColumnHidden(3, true);
        m_tag = QStringLiteral("Trial balance as on ") + dmy(to) + QStringLiteral("~");
    }

    connect(cmdPrint, &QPushButton::clicked, this, &frmTotBal_Ph::cmdPrint_Click);
    connect(cmdPrnSet, &QPushButton::clicked, this,
            [this] { FinalAccountsUi::showScreen(m_st, new frmPrnFrmtSet(m_st)); });
    OpenOnEnter::install(lvwTotBal, [this] { DrillDown(); });
    // A double click opens a row here; a single click only selects it.
    connect(lvwTotBal, &QTreeWidget::itemDoubleClicked, this, &frmTotBal_Ph::DrillDown);
    // Filled last, when the columns of the chosen layout exist.
    if (intDecide == 1)
        PopulatingRP();
    else
        PopulatingTB();
}

// Writes a block for each group: a bold heading, its accounts and a total line, with a blank line
// between blocks, then the grand total. A block lasts as long as neighbouring rows share a grpId,
// so the SrNo order must keep a group's rows together; otherwise the group would get a second
// heading and total.
void frmTotBal_Ph::PopulatingRP()
{
    lvwTotBal->clear();
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        const FinalAccounts::Names n = FinalAccounts::AccountNames(m_st);
        QList<FinalAccounts::TBRow> rows;
        // Rows without a group are left out, of the list and of the totals as well.
        for (const FinalAccounts::TBRow& r :
             FinalAccounts::ReadTrialBalanceRun(*m_st.gcnDatWk, m_runId, QStringLiteral("SrNo")))
            if (r.grpId != 0)
                rows.append(r);
        // Appends a line at the end of the tree with blank, right-aligned amount cells. Callers
        // overwrite just the cells they have a value for.
        auto add = [&](const QString& text, const QString& key) {
            auto* item = new QTreeWidgetItem(lvwTotBal);
            item->setText(RpName, text);
            for (int c = RpOpening; c < RpKey; ++c) {
                item->setText(c, kBlank);
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            }
            item->setText(RpKey, key);
            return item;
        };
        // Sums in paise, so that the totals add up exactly.
        const auto paise = [](double v) { return std::llround(v * 100); };
        qint64 debit = 0;
        qint64 credit = 0;
        // The outer loop does not move i; the inner one does. It runs at least once, since grpId
        // was taken from row i, so the outer loop cannot stall.
        for (qsizetype i = 0; i < rows.size();) {
            const long long grpId = rows.at(i).grpId;
            const QString key = QStringLiteral("G%1").arg(grpId);
            const QString name = n.groups.value(grpId);
            // The heading and the total line carry the same "G" key, so either opens the group,
            // while the account lines between them carry an "A" key.
            bold(add(name, key), RpName, RpName);
            qint64 grpDebit = 0;
            qint64 grpCredit = 0;
            for (; i < rows.size() && rows.at(i).grpId == grpId; ++i) {
                const FinalAccounts::TBRow& r = rows.at(i);
                QTreeWidgetItem* item =
                    add(QString(10, QLatin1Char(' ')) + n.accounts.value(r.actId), QStringLiteral("A%1").arg(r.actId));
                item->setText(RpOpening, balanceText(r.opBal));
                item->setText(RpDebit, amountText(r.drAmt));
                item->setText(RpCredit, amountText(r.crAmt));
                item->setText(RpClosing, balanceText(r.amt));
                // Rounding matters here: 1.15 * 100 comes out just under 115 in binary, and
                // cutting off the fraction would give 114.
                grpDebit += paise(r.drAmt);
                grpCredit += paise(r.crAmt);
            }
            // The grand total adds up the whole-paise group sums, so it agrees exactly with the
            // group lines above it.
            debit += grpDebit;
            credit += grpCredit;
            QTreeWidgetItem* total =
                add(QString(10, QLatin1Char(' ')) + QStringLiteral("Total(") + name + QLatin1Char(')'), key);
            // Back from paise to an amount: 12345 becomes 123.45. Dividing by 100 as an integer
            // would lose the paise.
            total->setText(RpDebit, LibFun01::FormatAmount(grpDebit / 100.0));
            total->setText(RpCredit, LibFun01::FormatAmount(grpCredit / 100.0));
            // Groups get totals for debit and credit only, not for the opening or closing balance.
            total->setText(RpClosing, QString());
            bold(total, RpName, RpClosing);
            // The last group's total is not followed by its own separator.
            if (i < rows.size())
                add(kBlank, QString());
        }
        // Without any rows the list is just this blank line and a grand total of zero.
        add(kBlank, QString());
        // The key is a space and not empty; DrillDown trims it, so this line opens nothing.
        QTreeWidgetItem* grand = add(QString(50, QLatin1Char(' ')) + QStringLiteral(" Total Amount :"), kBlank);
        // Dr and Cr are fixed here and name the column's side; they do not depend on the sign of
        // the sum.
        grand->setText(RpDebit, LibFun01::FormatAmount(debit / 100.0) + QStringLiteral("Dr"));
        grand->setText(RpCredit, LibFun01::FormatAmount(credit / 100.0) + QStringLiteral("Cr"));
        bold(grand, RpName, RpClosing);
        grand->setForeground(RpName, Qt::magenta);
        grand->setForeground(RpDebit, Qt::blue);
        grand->setForeground(RpCredit, Qt::red);
    });
}

// Uses the same filler and row order as frmTotBal, but the columns were set up in this class's
// constructor, so their order there must suit TotBalList::Fill. The list is emptied before the
// read, and a failed read leaves it empty.
void frmTotBal_Ph::PopulatingTB()
{
    lvwTotBal->clear();
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        TotBalList::Fill(lvwTotBal,
                         FinalAccounts::ReadTrialBalanceRun(*m_st.gcnDatWk, m_runId, QStringLiteral("ActGrpId, SrNo")),
                         FinalAccounts::AccountNames(m_st), TotBalList::Layout::TrialBalance);
    });
}

void frmTotBal_Ph::DrillDown()
{
    const QTreeWidgetItem* item = lvwTotBal->currentItem();
    // Taking the last column serves both layouts: index 5 for the receipt and payment account and
    // index 3 for the trial balance.
    const QString key = item ? item->text(lvwTotBal->columnCount() - 1).trimmed() : QString();
    // A separator or the grand total has nothing to open.
    if (key.isEmpty())
        return;
    // The run covers every cost centre, and so does its drill-down, whatever
    // an earlier opener chose.
    const long long id = key.mid(1).toLongLong();
    if (key.startsWith(QLatin1Char('G')))
        frmActTally::OpenGroup(m_st, 0, id);
    else
        frmActTally::OpenAccount(m_st, 0, id);
}

// Built from the tree on each call, so the print matches the lines listed at that moment.
LvwReport frmTotBal_Ph::report() const { return LvwPrint::FromTree(lvwTotBal, m_tag); }

void frmTotBal_Ph::cmdPrint_Click()
{
    // The two modes differ in the third argument alone: 0 for text, 1 for window mode.
    if (optText->isChecked())
        mdlKVWLvwPrnt::Printing(m_st, report(), 0, 0);
    else if (optWinMode->isChecked())
        mdlKVWLvwPrnt::Printing(m_st, report(), 1, 0);
}
