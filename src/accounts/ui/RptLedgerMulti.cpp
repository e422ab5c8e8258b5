#include "accounts/ui/RptLedgerMulti.h"

#include "accounts/LedgerText.h"
#include "accounts/MultiLedger.h"
#include "accounts/ui/TwipsSheetPrint.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using WindowBuild::named;

RptLedgerMulti::RptLedgerMulti(AppState& st, QWidget* parent)
    : RptLedger(st, parent, QStringLiteral("RptLedgerMulti"), QStringLiteral("Print Multi Ledger"), QString()),
      sheetHeight(TwipsSheetPrint::SheetHeight())
{
    m_keepRows = true;
    chkAll = named<QCheckBox>(this, QStringLiteral("chkAll"), QStringLiteral("All accounts"));
    body()->insertWidget(0, chkAll);
    optWinModeFile =
        named<QRadioButton>(frPrMode, QStringLiteral("optWinModeFile"), QStringLiteral("&Graphics Mode File"));
    frPrMode->layout()->addWidget(optWinModeFile);
    optWinMode->setText(QStringLiteral("&Graphics Mode Printer"));
    optPrinter->setText(QStringLiteral("&Print"));
    optScreen->hide();
    optFile->hide();
    optPrinter->click();
    optWinMode->setChecked(true);
    cmdOk->setText(QStringLiteral(">>  &Ok"));
    cmdClose->setText(QStringLiteral("X  &Close"));
    QList<QPair<long long, QString>> groups;
    ErrorBox::guardStep(QStringLiteral("(Populating) "),
                        [&] { groups = MultiLedger::Groups(*m_st.gcnMst, m_st.gintNewId); });
    fillList(groups);
    connect(chkAll, &QCheckBox::toggled, this, [this](bool all) {
        if (all) {
            cmbActName->setEditText(QString());
            cmbActName_Validate();
        }
        cmbActName->setEnabled(!all);
        txtActCode->setEnabled(!all);
    });
}

long long RptLedgerMulti::findByCode(const QString& code)
{
    return MultiLedger::FindGroup(*m_st.gcnMst, m_st.gintNewId, LedgerBook::Key::Code, code);
}

long long RptLedgerMulti::findByName(const QString& name)
{
    return MultiLedger::FindGroup(*m_st.gcnMst, m_st.gintNewId, LedgerBook::Key::Name, name);
}

QString RptLedgerMulti::codeOf(long long id) { return MultiLedger::GroupCode(*m_st.gcnMst, id); }

QString RptLedgerMulti::nameOf(long long id) { return MultiLedger::GroupName(*m_st.gcnMst, id); }

bool RptLedgerMulti::ValidateInput() { return chkAll->isChecked() ? periodValid() : RptLedger::ValidateInput(); }

void RptLedgerMulti::cmdOk_Click()
{
    if (!ValidateInput())
        return;
    int firstPage = 1;
    if (chSelPg->isChecked()) {
        if (txtPgNo->text().trimmed().isEmpty()) {
            Msg::show({QCoreApplication::applicationName(), QStringLiteral("Enter Page No."), Msg::Icon::Information,
                       Msg::Ok, Msg::Ok});
            txtPgNo->setFocus();
            return;
        }
        firstPage = static_cast<int>(LibFun01::Val(txtPgNo->text()));
    }
    const bool drawn = optWinMode->isChecked();
    QList<QPair<long long, QString>> accounts;
    QSet<long long> used;
    if (!ErrorBox::guardStep(QStringLiteral("(Printing) "), [&] {
            accounts = MultiLedger::Accounts(*m_st.gcnMst, m_st.gintNewId, chkAll->isChecked() ? 0 : chosenId());
            if (drawn)
                used = MultiLedger::UsedAccounts(m_st);
        }))
        return;
    // An account without an opening or a posting in the year is not drawn.
    QList<long long> actIds;
    QStringList names;
    for (const auto& [actId, name] : accounts)
        if (!drawn || used.contains(actId)) {
            actIds << actId;
            names << name;
        }
    if (actIds.isEmpty())
        return;
    MultiLedger::GraphicsJob job(m_st, sheetHeight);
    pg->show();
    // Each account's rows are made and printed in turn, the report file
    // taking them in hand. The graphics print goes out after the last, so
    // its postings are all read at once; the others send the first ledger
    // before the rest are read.
    std::unique_ptr<LedgerBook::LedgerSet> ledgers;
    if (!buildLedgers(actIds, ledgers, drawn ? LedgerBook::Reads::AllAtOnce : LedgerBook::Reads::FirstEarly)) {
        pg->hide();
        return;
    }
    const bool reportFiles = optWinModeFile->isChecked();
    for (qsizetype i = 0; i < actIds.size(); ++i) {
        m_printing = names.at(i);
        if (!ErrorBox::guardStep(QStringLiteral("(Validating 4th Part) "), [&] { ledgers->rows(i, m_rows); })) {
            pg->hide();
            return;
        }
        progress(static_cast<int>(i + 1), static_cast<int>(actIds.size()));
        if (reportFiles) {
            reportFile(firstPage);
        } else if (drawn) {
            job.addLedger(m_rows, m_printing, DTPFrDt->date(), DTPToDt->date(), firstPage);
        } else {
            LedgerText::WriteAndSend(QDir(m_st.dataFolder).filePath(textFileName()), PrintText(firstPage),
                                     QStringLiteral("LPT1"), QStringLiteral("(Printing) "));
        }
    }
    // After the report files the last account's run stays until the window
    // closes, as a single ledger's would; the prints read none.
    if (reportFiles)
        writeRun();
    pg->hide();
    if (drawn)
        TwipsSheetPrint::Print(job.sheets());
}
