/*
 * Lists the rows of a ledger run with their running balance and two total lines, and prints that
 * list. The run id form of Form_Load reads the rows and hands them to the list form, which sums
 * them in one pass and gives fill a callback that builds the lines. Printing completes the list
 * first and then reads the lines back from the tree.
 */
#include "accounts/ui/frmLedger.h"

#include "accounts/LedgerBook.h"
#include "core/LibFun01.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "printing/mdlTextPrint.h"
#include "printing/ui/LvwPrint.h"
#include "core/Msg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using WindowBuild::named;

// Titles and widths go by position and must keep the order of the Column enum. The three id
// columns at the end have width 0.
frmLedger::frmLedger(AppState& st, QWidget* parent)
    : LedgerScreen(st, parent, QStringLiteral("frmLedger"), QStringLiteral("Ledger"),
                   {QStringLiteral("Date"), QStringLiteral("Doc No"), QStringLiteral("Type"),
                    QStringLiteral("Particulars"), QStringLiteral("Inner Col"), QStringLiteral("Debit Amt"),
                    QStringLiteral("Credit Amt"), QStringLiteral("Balance Amt"), QStringLiteral("TrnId"),
                    QStringLiteral("DocId"), QStringLiteral("MdlId")},
                   {1100, 900, 750, 2500, 1300, 1400, 1400, 1600, 0, 0, 0}, ColBalance, ColTrnId)
{
    lblHdng2 = named<QLabel>(this, QStringLiteral("lblHdng2"));
    root()->insertWidget(1, lblHdng2);
    optText = named<QRadioButton>(this, QStringLiteral("optText"), QStringLiteral("Text Mode"));
    optWin = named<QRadioButton>(this, QStringLiteral("optWin"), QStringLiteral("Graphics Mode"));
    cmdPrint = named<QPushButton>(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    buttons()->insertWidget(0, optText);
    buttons()->insertWidget(1, optWin);
    // With the two mode buttons at 0 and 1, whatever stood first in the row is now at 2, and Print
    // goes right after it.
    buttons()->insertWidget(3, cmdPrint);
    connect(cmdPrint, &QPushButton::clicked, this, &frmLedger::cmdPrint_Click);
}

void frmLedger::Form_Load(long long runId, const QString& heading, const QString& heading2, const QString& printTag)
{
    QList<LedgerBook::Row> rows;
    if (ErrorBox::guardStep(QStringLiteral("(Displaying) "),
                            [&] { rows = LedgerBook::ReadRun(*m_st.gcnDatWk, runId); })) {
        Form_Load(std::move(rows), heading, heading2, printTag);
        return;
    }
    // Reached when the read fails: the new headings are set and the list is emptied, so an earlier
    // run's lines do not stand under them.
    setHeadings(heading, heading2, printTag);
    lvwLedger->clear();
}

void frmLedger::setHeadings(const QString& heading, const QString& heading2, const QString& printTag)
{
    if (!heading.isEmpty())
        lblHdng->setText(heading);
    if (!heading2.isEmpty())
        lblHdng2->setText(heading2);
    if (!printTag.isEmpty())
        m_printTag = printTag;
}

void frmLedger::Form_Load(QList<LedgerBook::Row> built, const QString& heading, const QString& heading2,
                          const QString& printTag)
{
    setHeadings(heading, heading2, printTag);
    lvwLedger->clear();
    // The rows are shared with the callback, which can still be called after this method has
    // returned.
    auto rows = std::make_shared<QList<LedgerBook::Row>>(std::move(built));
    double periodDr = 0, periodCr = 0, grandDr = 0, grandCr = 0;
    for (const LedgerBook::Row& r : std::as_const(*rows)) {
        // Rows with DocIND "0" count in the grand total but not in the period total. A "0" row of
        // 500 debit followed by another row of 200 debit gives a period total of 200 and a grand
        // total of 700.
        if (r.DocIND.trimmed() != QLatin1String("0")) {
            periodDr += r.DrAmt;
            periodCr += r.CrAmt;
        }
        grandDr += r.DrAmt;
        grandCr += r.CrAmt;
    }
    // One entry per row, then one for the two total lines.
    fill(rows->size() + 1, [this, rows, periodDr, periodCr, grandDr, grandCr](qsizetype i,
                                                                              QList<QTreeWidgetItem*>& out) {
        if (i < rows->size()) {
            const LedgerBook::Row& r = rows->at(i);
            QTreeWidgetItem* item = addRow(out, r, true);
            // The sign becomes a suffix: a balance of -250 shows as 250 with Cr, and in red, while
            // 250 shows with Dr. Zero shows as a blank.
            item->setText(ColBalance, r.BalAmt == 0 ? QStringLiteral(" ")
                                                    : LibFun01::FormatAmount(std::abs(r.BalAmt)) +
                                                          (r.BalAmt > 0 ? QStringLiteral("Dr") : QStringLiteral("Cr")));
            if (r.BalAmt < 0)
                item->setForeground(ColBalance, Qt::red);
            return;
        }
        // Reached for the one index past the last row, so a run without rows still gets both total
        // lines.
        const auto totalLine = [&](const QString& label, double dr, double cr) {
            QTreeWidgetItem* item = addLine(out);
            item->setText(ColInner, label);
            item->setText(ColDebit, LedgerBook::PlainAmount(dr));
            item->setText(ColCredit, LedgerBook::PlainAmount(cr));
            bold(item, {ColInner, ColDebit, ColCredit});
        };
        totalLine(QStringLiteral("Period Total"), periodDr, periodCr);
        totalLine(QStringLiteral("Grand Total"), grandDr, grandCr);
    });
}

void frmLedger::cmdPrint_Click()
{
    // The list may still be filling; without this the print would lack the lines not yet added.
    TreeFill::Finish(lvwLedger);
    LvwPrint::PrintInMode(m_st, LvwPrint::FromTree(lvwLedger, m_printTag), optText->isChecked(), optWin->isChecked());
}
