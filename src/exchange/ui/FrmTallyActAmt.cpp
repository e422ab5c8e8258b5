/*
 * Compares the amount on each voucher with the sum of its lines and lists both side by side.
 * cmdShow_Click fetches all the figures through DataTools::VoucherAmounts, then adds one row per
 * voucher and a total row at the end. The window changes no data; it marks differences in the list
 * by a remark, the difference and a red amount.
 */
#include "exchange/ui/FrmTallyActAmt.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "exchange/DataTools.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

QString amount(double v) { return LibFun01::FormatAmount(v, 2); }

}  // namespace

FrmTallyActAmt::FrmTallyActAmt(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("FrmTallyActAmt"), QStringLiteral("Tally Account's Amount"))
{
    LVWActT = makeList(QStringLiteral("LVWActT"),
                       {QStringLiteral("Date"), QStringLiteral("Doc No"), QStringLiteral("Type"),
                        QStringLiteral("Particulars"), QStringLiteral("File1.Amt"), QStringLiteral("File2.Amt"),
                        QStringLiteral("Remark"), QStringLiteral("TrnId"), QStringLiteral("Diff Amt")});
    root->addWidget(LVWActT);
    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    root->addWidget(pg);
    cmdShow = WindowBuild::button(this, QStringLiteral("S&how"), QStringLiteral("cmdShow"));
    CmdOk = WindowBuild::closeButton(this, QStringLiteral("&Ok"), QStringLiteral("CmdOk"));
    addCommands({cmdShow, CmdOk});
    connect(cmdShow, &QPushButton::clicked, this, &FrmTallyActAmt::cmdShow_Click);
    resize(900, 500);
}

// Rebuilds the list from scratch on each click. The old rows go before the query, so after a
// database error the list is empty rather than showing figures from an earlier run.
void FrmTallyActAmt::cmdShow_Click()
{
    LVWActT->clear();
    DataTools::VoucherCheck c;
    const bool ok =
        ErrorBox::guardWith([&] { c = DataTools::VoucherAmounts(m_st); },
                            [](const DbError& e) {
                                Msg::info(e.userText(QStringLiteral("(Showing) "), DbError::Form::Described),
                                          QStringLiteral("Informatino message"));
                            });
    if (!ok)
        return;
    // Shared by the voucher rows and the total row, so both align and mark amounts alike. The new
    // item belongs to LVWActT; the pointer is returned for further styling.
    const auto addRow = [&](const QStringList& cells, bool differs) {
        auto* it = new QTreeWidgetItem(LVWActT, cells);
        for (int col : {ColFile1Amt, ColFile2Amt})
            it->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        if (differs)
            it->setForeground(ColFile2Amt, Qt::red);
        return it;
    };
    pg->setRange(0, int(c.rows.size()));
    int n = 0;
    for (const DataTools::VoucherAmount& v : c.rows) {
        pg->setValue(++n);
        const bool differs = !v.matches();
        // The document's own amount goes under File1.Amt and the sum of its lines under File2.Amt.
        // The difference is lines minus document: 100 on the voucher and 90 in its lines gives
        // -10.
        addRow({v.date.toString(QStringLiteral("dd/MM/yyyy")), v.docNo, v.type, v.party, amount(v.docAmt),
                amount(v.lineSum), differs ? QStringLiteral("Amount not matching") : QStringLiteral(" "),
                differs ? QString::number(v.lineSum - v.docAmt) : QStringLiteral(" "), QString()},
               differs);
    }
    // The total compares with the headers' total as it is shown.
    const QString docTotal = amount(c.docTotal);
    // The shown text is turned back into a number for the comparison. If a total of 100.004 is
    // displayed as 100.00, a line total of 100 counts as equal.
    const bool differs = c.lineTotal != docTotal.toDouble();
    QTreeWidgetItem* total =
        addRow({QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("Total "), docTotal,
                amount(c.lineTotal), differs ? QStringLiteral("Total Amount not matching") : QStringLiteral(" "),
                differs ? QString::number(c.diffTotal) : QStringLiteral(" "), QStringLiteral("0")},
               differs);
    // Starts from the row's present font, so only the weight changes.
    QFont bold = total->font(0);
    bold.setBold(true);
    for (int col = 0; col < ColDiff; ++col)
        total->setFont(col, bold);
}
