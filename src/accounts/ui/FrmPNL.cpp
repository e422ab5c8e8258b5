/*
 * Shows one stored statement run as a tree with a left and a right side, as profit and loss
 * account or as balance sheet. FillList, run at the end of the constructor, turns the run into
 * rows and keeps the group and account ids in hidden columns. OpenLine puts the ids of the current
 * row into lstAct and notes their kinds in lstActTag, and DrillDown needs both to open the account
 * or group. The drill-down also passes intCostIdPNL, which stays 0 unless the owner of the window
 * assigns it.
 */
#include "accounts/ui/FrmPNL.h"

#include "masters/MasterLookups.h"
#include "accounts/FinalAccountsText.h"
#include "accounts/ui/frmActTally.h"
#include "core/LibFun01.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowBuild.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

// The order must match the header labels set in the constructor and the four texts FillList hands
// to each new row; from PlGrp1 on the columns are hidden and hold ids as text.
enum StatementColumn { PlPart1 = 0, PlVal1, PlPart2, PlVal2, PlGrp1, PlAct1, PlGrp2, PlAct2 };

// Makes the given cells bold but colours only the last one: {PlPart1, PlVal1} with blue gives a
// bold caption and a bold blue amount. The list must not be empty when a colour is passed, as its
// last element is read without a check.
void emphasise(QTreeWidgetItem* item, std::initializer_list<int> cols, const QColor& colour = {})
{
    for (int c : cols) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
    }
    if (colour.isValid())
        item->setForeground(*(cols.end() - 1), colour);
}

}  // namespace

FrmPNL::FrmPNL(AppState& st, long long runId, const QString& heading, QWidget* parent)
    : FrmPNL(st, runId, heading, false, parent)
{
}

// The kind comes in as an argument because FillList already runs in this constructor, before the
// body of a derived class, and needs m_balanceSheet by then.
FrmPNL::FrmPNL(AppState& st, long long runId, const QString& heading, bool balanceSheet, QWidget* parent)
    : QWidget(parent), m_st(st), m_runId(runId), m_balanceSheet(balanceSheet)
{
    setObjectName(balanceSheet ? QStringLiteral("FrmBS") : QStringLiteral("FrmPNL"));
    setAttribute(Qt::WA_DeleteOnClose);
    strPLBS = balanceSheet ? QStringLiteral("BS") : QStringLiteral("PNL");
    setWindowTitle(balanceSheet ? QStringLiteral("Balance Sheet") : QStringLiteral("Profit && Loss Amount"));
    lblHdng = named<QLabel>(this, QStringLiteral("lblHdng"), heading);
    lblHdng->setTextFormat(Qt::PlainText);
    LvwPNL = named<QTreeWidget>(this, QStringLiteral("LvwPNL"));
    LvwPNL->setRootIsDecorated(false);
    LvwPNL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LvwPNL->setHeaderLabels(
        {balanceSheet ? QStringLiteral("Liabilities") : QStringLiteral("Particulars"), QStringLiteral("Amount"),
         balanceSheet ? QStringLiteral("Assets") : QStringLiteral("Particulars"), QStringLiteral("Amount"),
         QStringLiteral("GrpId1"), QStringLiteral("ActId1"), QStringLiteral("GrpId2"), QStringLiteral("ActId2")});
    LvwPNL->setColumnWidth(PlPart1, 267);
    LvwPNL->setColumnWidth(PlVal1, 100);
    LvwPNL->setColumnWidth(PlPart2, 267);
    LvwPNL->setColumnWidth(PlVal2, 100);
    for (int c = PlGrp1; c <= PlAct2; ++c)
        LvwPNL->setColumnHidden(c, true);
    LvwPNL->headerItem()->setTextAlignment(PlVal1, Qt::AlignRight | Qt::AlignVCenter);
    LvwPNL->headerItem()->setTextAlignment(PlVal2, Qt::AlignRight | Qt::AlignVCenter);
    LvwPNL->setAllColumnsShowFocus(true);
    LvwPNL->setSelectionMode(QAbstractItemView::SingleSelection);
    lstAct = named<QListWidget>(this, QStringLiteral("lstAct"));
    lstAct->hide();
    lstAct->setMaximumHeight(60);
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHdng);
    root->addWidget(LvwPNL, 1);
    root->addWidget(lstAct);
    root->addLayout(WindowBuild::buttonRow({cmdClose}));
    resize(792, 474);
    for (QWidget* w : {static_cast<QWidget*>(LvwPNL), static_cast<QWidget*>(lstAct)}) {
        KeyFilter::setEnterReachesControl(w);
        w->installEventFilter(this);
    }
    KeyFilter::setEscapeStays(lstAct);
    connect(LvwPNL, &QTreeWidget::itemDoubleClicked, this, &FrmPNL::OpenLine);
    connect(lstAct, &QListWidget::itemClicked, this, &FrmPNL::DrillDown);
    FillList();
}

// Builds lstActTag with one letter for each side: A for an account, G for a group, 0 for nothing.
// An account id wins over the group id of the same side. Group 5 alone on the left and account 12
// of group 7 on the right give "GA" and two entries with the ids 5 and 12.
void FrmPNL::OpenLine()
{
    lstAct->clear();
    lstActTag = QStringLiteral("00");
    const QTreeWidgetItem* item = LvwPNL->currentItem();
    if (!item)
        return;
    auto add = [&](const QString& text, long long id) {
        auto* entry = new QListWidgetItem(text, lstAct);
        entry->setData(Qt::UserRole, id);
    };
    ErrorBox::guardStep(QStringLiteral("(Drill down) "), [&] {
        auto name = [&](bool account, long long id) {
            return account ? MasterLookups::AccountName(m_st, id) : MasterLookups::AccountGroupName(m_st, id);
        };
        // Result lines have no ids: a missing value counts as 0.
        const long long grp1 = item->text(PlGrp1).toLongLong();
        const long long act1 = item->text(PlAct1).toLongLong();
        const long long grp2 = item->text(PlGrp2).toLongLong();
        const long long act2 = item->text(PlAct2).toLongLong();
        if (act1 > 0 || grp1 > 0) {
            lstActTag = act1 > 0 ? QStringLiteral("A0") : QStringLiteral("G0");
            add(name(act1 > 0, act1 > 0 ? act1 : grp1), act1 > 0 ? act1 : grp1);
        }
        if (act2 > 0 || grp2 > 0) {
            // DrillDown picks the letter by the entry's row, so the right side has to sit in row
            // 1. With nothing on the left an empty entry with id 0 fills row 0: account 12 on the
            // right alone gives "0A" and its name in the second row.
            if (lstActTag.at(0) == QLatin1Char('0'))
                add(QString(), 0);
            lstActTag = lstActTag.left(1) + (act2 > 0 ? QStringLiteral("A") : QStringLiteral("G"));
            add(name(act2 > 0, act2 > 0 ? act2 : grp2), act2 > 0 ? act2 : grp2);
        }
    });
    // Blank, total and result lines end here, without moving the focus to the list.
    if (lstActTag == QLatin1String("00"))
        return;
    lstAct->show();
    lstAct->setFocus();
    lstAct->setCurrentRow(0);
}

void FrmPNL::DrillDown()
{
    const QListWidgetItem* entry = lstAct->currentItem();
    if (!entry)
        return;
    const long long id = entry->data(Qt::UserRole).toLongLong();
    if (id == 0)
        return;
    const QChar kind = lstActTag.at(lstAct->row(entry) == 0 ? 0 : 1);
    if (kind == QLatin1Char('A'))
        frmActTally::OpenAccount(m_st, intCostIdPNL, id);
    else if (kind == QLatin1Char('G'))
        frmActTally::OpenGroup(m_st, intCostIdPNL, id);
}

bool FrmPNL::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == LvwPNL) {
            OpenLine();
            return true;
        }
        if (enter && watched == lstAct) {
            DrillDown();
            return true;
        }
        // Esc with the entry list open only hides it.
        if (key == Qt::Key_Escape && watched == lstAct) {
            lstAct->hide();
            LvwPNL->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmPNL::FillList()
{
    LvwPNL->clear();
    auto add = [&](const QString& p1, const QString& v1, const QString& p2, const QString& v2) {
        auto* item = new QTreeWidgetItem(LvwPNL, QStringList{p1, v1, p2, v2});
        item->setTextAlignment(PlVal1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(PlVal2, Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    auto amount = [](double v) { return LibFun01::FormatAmount(v); };
    // A side without a caption gets a space instead of a figure, and so does a zero on the balance
    // sheet; a captioned zero of the profit and loss account still goes through EntryAmount.
    auto entryAmount = [&](int side, const QString& caption, double v) {
        if (caption.trimmed().isEmpty() || (m_balanceSheet && v == 0))
            return QStringLiteral(" ");
        return FinalAccountsText::EntryAmount(m_balanceSheet, side, v);
    };
    const QString indent = QStringLiteral("    ");
    const QString blank = QStringLiteral(" ");
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        FinalAccounts::StatementWalk walk;
        walk.entry = [&](const FinalAccounts::PLRow& r) {
            QTreeWidgetItem* item = add((r.actId1 > 0 ? indent : QString()) + r.part1, entryAmount(1, r.part1, r.val1),
                                        (r.actId2 > 0 ? indent : QString()) + r.part2, entryAmount(2, r.part2, r.val2));
            item->setText(PlGrp1, QString::number(r.grpId1));
            item->setText(PlAct1, QString::number(r.actId1));
            item->setText(PlGrp2, QString::number(r.grpId2));
            item->setText(PlAct2, QString::number(r.actId2));
            // A group id without an account id marks a group line, which is bold. The colour test
            // is turned round between the sides: -500 is red on the left but blue on the right,
            // and 0 is blue on both.
            if (r.grpId1 > 0 && r.actId1 == 0)
                emphasise(item, {PlPart1, PlVal1}, r.val1 < 0 ? Qt::red : Qt::blue);
            if (r.grpId2 > 0 && r.actId2 == 0)
                emphasise(item, {PlPart2, PlVal2}, r.val2 > 0 ? Qt::red : Qt::blue);
        };
        // A gross profit goes on the left and both sides close with side2: d 300 and side2 1000
        // give Gross Profit 300, then 1000 against 1000, a blank line, and 300 brought down on the
        // right. A loss mirrors this with side1: d -200 and side1 900 give 200 on the right, 900
        // twice, and 200 brought down on the left.
        walk.gross = [&](double d, const FinalAccounts::SectionSums& s) {
            if (d >= 0) {
                emphasise(add(QStringLiteral("Gross Profit"), amount(d), blank, blank), {PlPart1, PlVal1}, Qt::blue);
                QTreeWidgetItem* t = add(blank, amount(s.side2), blank, amount(s.side2));
                emphasise(t, {PlVal1}, Qt::magenta);
                emphasise(t, {PlVal2}, Qt::magenta);
                add(blank, blank, blank, blank);
                emphasise(add(blank, blank, QStringLiteral("Gross Profit"), amount(d)), {PlPart2, PlVal2}, Qt::blue);
            } else {
                emphasise(add(blank, blank, QStringLiteral("Gross Loss"), amount(-d)), {PlPart2, PlVal2}, Qt::red);
                QTreeWidgetItem* t = add(blank, amount(s.side1), blank, amount(s.side1));
                emphasise(t, {PlVal1}, Qt::magenta);
                emphasise(t, {PlVal2}, Qt::magenta);
                add(blank, blank, blank, blank);
                emphasise(add(QStringLiteral("Gross Loss"), amount(-d), blank, blank), {PlPart1, PlVal1}, Qt::red);
            }
        };
        // The balance sheet gets the two sums as they are. Otherwise a profit is added to the left
        // and a loss to the right: n 150 with sums 850 and 1000 gives 1000 twice, and n -50 with
        // 850 and 800 gives 850 twice, since subtracting a negative n adds it. The totals agree
        // only when n is side2 less side1.
        walk.end = [&](double n, const FinalAccounts::SectionSums& s) {
            QTreeWidgetItem* t = nullptr;
            if (m_balanceSheet) {
                t = add(blank, amount(s.side1), blank, amount(s.side2));
            } else if (n >= 0) {
                emphasise(add(QStringLiteral("Net Profit"), amount(n), blank, blank), {PlPart1, PlVal1}, Qt::blue);
                t = add(blank, amount(s.side1 + n), blank, amount(s.side2));
            } else {
                emphasise(add(blank, blank, QStringLiteral("Net Loss"), amount(-n)), {PlPart2, PlVal2}, Qt::red);
                t = add(blank, amount(s.side1), blank, amount(s.side2 - n));
            }
            emphasise(t, {PlVal1}, Qt::magenta);
            emphasise(t, {PlVal2}, Qt::magenta);
        };
        FinalAccounts::Walk(FinalAccounts::ReadStatementRun(*m_st.gcnDatWk, m_runId), walk);
    });
}

FrmBS::FrmBS(AppState& st, long long runId, const QString& heading, QWidget* parent)
    : FrmPNL(st, runId, heading, true, parent)
{
}
