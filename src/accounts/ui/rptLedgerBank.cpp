/*
 * Fits the shared ledger window to bank accounts: it starts with today as both dates, checks only
 * their order, and draws the rows of its run on the system printer through TwipsSheetPrint.
 */
#include "accounts/ui/rptLedgerBank.h"

#include "accounts/BankBook.h"
#include "accounts/ui/TwipsSheetPrint.h"
#include "core/ui/DateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

rptLedgerBank::rptLedgerBank(AppState& st, QWidget* parent)
    : RptLedger(st, parent, QStringLiteral("rptLedgerBank"), QStringLiteral("Bank Ledger"), QStringLiteral("BANK"))
{
    optPrinter->setText(QStringLiteral("&Printer"));
    chkDlyBal->hide();
    DTPFrDt->setDate(QDate::currentDate());
    DTPToDt->setDate(QDate::currentDate());
    m_keepRows = true;
}

bool rptLedgerBank::ValidateInput() { return datesInOrder(); }

void rptLedgerBank::reportFile(int firstPage)
{
    QList<LedgerBook::Row> rows;
    // If the run cannot be read, nothing is printed.
    if (!readRun(rows))
        return;
    TwipsSheetPrint::Print(
        BankBook::WindowPrint(m_st, rows, {accountName(), DTPFrDt->date(), DTPToDt->date()}, firstPage));
}
