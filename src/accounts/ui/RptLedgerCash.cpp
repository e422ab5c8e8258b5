#include "accounts/ui/RptLedgerCash.h"

#include "accounts/ui/frmLedgerCash.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/TreeFill.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

RptLedgerCash::RptLedgerCash(AppState& st, QWidget* parent)
    : RptLedger(st, parent, QStringLiteral("RptLedgerCash"), QStringLiteral("Cash Ledger"), QStringLiteral("CASH"))
{
    frBal = WindowBuild::choiceFrame(this, QStringLiteral("frBal"), QStringLiteral("Balances"),
                                     {{optBal0, QStringLiteral("optBal0"), QStringLiteral("&Daily")},
                                      {optBal1, QStringLiteral("optBal1"), QStringLiteral("&Monthly")}});
    body()->addWidget(frBal);
    // A reading needs a break choice: without one every row would break.
    optBal0->setChecked(true);
    chkDlyBal->hide();
    optPrinter->setText(QStringLiteral("&Printer"));
    m_keepRows = true;
    m_screenFromRows = true;
}

CashBook::Breaks RptLedgerCash::breaks() const
{
    return optBal1->isChecked() ? CashBook::Breaks::Monthly : CashBook::Breaks::Daily;
}

QString RptLedgerCash::PrintText(int firstPage) const
{
    QList<LedgerBook::Row> rows;
    if (!readRun(rows))
        return QString();
    return CashBook::Print(m_st, rows, {accountName(), DTPFrDt->date(), DTPToDt->date(), breaks()}, firstPage);
}

QString RptLedgerCash::heading() const
{
    return QStringLiteral("  Ledger of ") + accountName() + QStringLiteral("  From : ") +
           DTPFrDt->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  To : ") +
           DTPToDt->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ");
}

void RptLedgerCash::showScreen()
{
    QList<LedgerBook::Row> rows;
    if (!readRun(rows))
        return;
    LedgerScreen::reuse(cashScreen, m_st, QStringLiteral("frmLedgerCash"));
    cashScreen->PopListView(rows, breaks(), heading());
    raiseScreen();
}

void RptLedgerCash::raiseScreen()
{
    cashScreen->show();
    cashScreen->raise();
    // Painted now: the run is written before the event loop runs again.
    cashScreen->repaint();
}

void RptLedgerCash::showBeforeWriting()
{
    const QString label = QStringLiteral("(Validating 4th Part) ");
    const auto ledger = std::make_shared<LedgerBook::Growing>(m_st, ask(chosenId()));
    pg->show();
    const bool begun = ErrorBox::guardStep(label, [&] { ledger->more(); });
    pg->hide();
    if (!begun)
        return;
    LedgerScreen::reuse(cashScreen, m_st, QStringLiteral("frmLedgerCash"));
    cashScreen->PopListView(std::shared_ptr<const LedgerBook::Growing>(ledger), breaks(), heading());
    raiseScreen();
    if (!ErrorBox::guardStep(label, [&] {
            while (ledger->more()) {
            }
        })) {
        // A book cut short shows nothing: its closing and totals would be wrong.
        cashScreen->close();
        return;
    }
    m_rows = ledger->rows();
    writeRun();
}

void RptLedgerCash::reportFile(int /*firstPage*/)
{
    // Window mode draws the lines of the screen on the system printer.
    QList<LedgerBook::Row> rows;
    if (!readRun(rows))
        return;
    frmLedgerCash lines(m_st);
    lines.PopListView(rows, breaks(), heading());
    TreeFill::Finish(lines.lvwLedger);
    mdlKVWLvwPrnt::Printing(m_st, LvwPrint::FromTree(lines.lvwLedger, heading() + QLatin1Char('~')), 1, 0);
}
