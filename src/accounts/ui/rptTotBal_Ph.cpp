/*
 * Serves two reports from one window: receipts and payments over a period when receipts() holds,
 * otherwise a trial balance as on one date. The constructor sets up the date fields for the case,
 * and PopTBStd works out the matching rows and stores them as a run under lngTBWrkId. cmdOk_Click
 * hands that builder to runToOutput together with the screen, text and report outputs, which all
 * read the stored run and take their closing date from balanceDate(). Closing the window runs the
 * closing step of m_run, which was given the deletion of a run.
 */
#include "accounts/ui/rptTotBal_Ph.h"

#include "accounts/FinalAccounts.h"
#include "accounts/FinalAccountsText.h"
#include "accounts/LedgerBook.h"
#include "accounts/ui/frmTotBal_Ph.h"
#include "core/mdlDate.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "printing/ReportError.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

const QString kInformative = QStringLiteral("Informative message");
// Both the account list and the lookups go through these types in this order, so a cash account is
// found before a bank account with the same code or name.
const QStringList kCashAndBank{QStringLiteral("CASH"), QStringLiteral("BANK")};

}  // namespace

// A request without intDecide counts as 1, and a value that is no number becomes 0 through
// toInt(). The deleter given to m_run keeps a reference to st, which must outlive the window.
rptTotBal_Ph::rptTotBal_Ph(AppState& st, const OpenRequest& req, QWidget* parent)
    : FinalAccountsWindow(st, parent, QStringLiteral("rptTotBal_Ph"), QString(), QStringLiteral("&Print / Preview")),
      intDecide(req.args.value(QStringLiteral("intDecide"), 1).toInt()),
      m_run(lngTBWrkId, [&st](long long id) { FinalAccounts::DeleteTrialBalanceRun(*st.gcnDatWk, id); })
{
    setWindowTitle(receipts() ? QStringLiteral("Receipt and Payment account") : QStringLiteral("Trial Balance"));
    DTPFrDt = yearDate(QStringLiteral("DTPFrDt"), QStringLiteral("dd-MMM-yyyy"));
    DTPToDt = yearDate(QStringLiteral("DTPToDt"), QStringLiteral("dd-MMM-yyyy"));
    // The label is kept in a member so that it can be hidden along with its field for the trial
    // balance.
    lblTo = WindowBuild::captionFor(DTPToDt, QStringLiteral("End Date"));
    lblTo->setObjectName(QStringLiteral("lblTo"));
    txtActCode = named<QLineEdit>(this, QStringLiteral("txtActCode"));
    cmbActName = named<QComboBox>(this, QStringLiteral("cmbActName"));
    cmbActName->setEditable(true);
    ListDropDown::install(cmbActName);
    chkDet = named<QCheckBox>(this, QStringLiteral("chkDet"), QStringLiteral("With detail"));
    makeRunControls([this] { cmdOk_Click(); });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("As On Date"), DTPFrDt);
    fields->addRow(lblTo, DTPToDt);
    auto* account = new QHBoxLayout;
    account->addWidget(txtActCode);
    account->addWidget(cmbActName, 1);
    fields->addRow(QStringLiteral("Account"), account);
    auto* root = new QVBoxLayout(this);
    root->addLayout(fields);
    root->addWidget(chkDet);
    root->addWidget(outputFrames());
    addRunControls(root);
    resize(427, 358);

    chkDet->hide();
    // Receipts and payments start with the period from the beginning of the year. The trial
    // balance needs one date only, so the from field carries it and the end date disappears.
    if (receipts()) {
        DTPFrDt->setDate(st.gdtFrDate);
        DTPToDt->setDate(mdlDate::TodayInYear(st));
    } else {
        DTPFrDt->setDate(QDate::currentDate());
        DTPToDt->hide();
        lblTo->hide();
    }
    ErrorBox::guardStep(QStringLiteral("(Loading) "), [&] {
        QList<QPair<long long, QString>> accounts;
        for (const QString& type : kCashAndBank)
            accounts += LedgerBook::AccountsOfType(*st.gcnMst, st.gintNewId, type);
        // The two types arrive one after the other and are merged here into one list by name. The
        // sort is stable, so of two equal names the cash account stays first. QString compares by
        // character code, which puts "Zeta" before "axis".
        std::stable_sort(accounts.begin(), accounts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        for (const auto& [id, name] : accounts)
            cmbActName->addItem(name, id);
        // Adding the first entry to an empty combo box makes it current; -1 undoes that, so the
        // window opens with no account chosen.
        cmbActName->setCurrentIndex(-1);
    });
    connect(txtActCode, &QLineEdit::editingFinished, this, &rptTotBal_Ph::checkActCode);
    connect(cmbActName->lineEdit(), &QLineEdit::editingFinished, this, &rptTotBal_Ph::checkActName);
}

rptTotBal_Ph::~rptTotBal_Ph() = default;

// With receipts and payments the balances stand at the end of the period. Otherwise the end field
// is hidden and was given no date here, so the from field must be used.
QDate rptTotBal_Ph::balanceDate() const { return receipts() ? DTPToDt->date() : DTPFrDt->date(); }

// Returns 0 both when neither type has a match and when the lookup fails. A caller cannot tell the
// two apart and shows its "no Account" message in either case.
long long rptTotBal_Ph::cashOrBankAccount(LedgerBook::Key key, const QString& text)
{
    long long id = 0;
    ErrorBox::guardStep(QStringLiteral("(Account) "), [&] {
        // Once an id is found the remaining type is skipped, so BANK is searched only when CASH
        // gave nothing.
        for (const QString& type : kCashAndBank)
            if (id == 0)
                id = LedgerBook::FindAccountOfType(*m_st.gcnMst, m_st.gintNewId, type, key, text);
    });
    return id;
}

// The account boxes take part in no figure; they only accept a cash or bank
// account.
void rptTotBal_Ph::checkActCode()
{
    const QString code = txtActCode->text().trimmed();
    if (code.isEmpty())
        return;
    const long long id = cashOrBankAccount(LedgerBook::Key::Code, code);
    if (id == 0) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("There is no Account with this code!"),
                   Msg::Icon::Warning});
        // The wrong code is selected as a whole, so the next typing replaces it.
        txtActCode->selectAll();
        txtActCode->setFocus();
        return;
    }
    // findData gives -1 for an id that is not in the list, which leaves no entry chosen.
    cmbActName->setCurrentIndex(cmbActName->findData(id));
}

void rptTotBal_Ph::checkActName()
{
    const QString name = cmbActName->currentText().trimmed();
    // An emptied name also clears the code, so no code is left without its account. An emptied
    // code, on the other hand, leaves the name alone.
    if (name.isEmpty()) {
        txtActCode->clear();
        return;
    }
    if (cashOrBankAccount(LedgerBook::Key::Name, name) == 0) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("There is no Account with this name!"),
                   Msg::Icon::Warning});
        cmbActName->setFocus();
    }
}

bool rptTotBal_Ph::PopTBStd()
{
    pg->show();
    const bool ok = ErrorBox::guardStep(QStringLiteral("(Processing) "), [&] {
        // The window offers no cost centre, so the trial balance passes 0 where rptTotBal passes
        // the chosen one.
        const QList<FinalAccounts::TBRow> rows =
            receipts() ? FinalAccounts::ReceiptsPaymentsRows(m_st, DTPFrDt->date(), DTPToDt->date())
                       : FinalAccounts::TrialBalanceRows(m_st, DTPFrDt->date(), 0);
        // The former id goes in and the id to use comes back. If reading or writing fails, the
        // assignment is not reached and lngTBWrkId keeps its old value.
        lngTBWrkId = FinalAccounts::WriteTrialBalanceRun(*m_st.gcnDatWk, lngTBWrkId, rows);
    });
    pg->hide();
    return ok;
}

QString rptTotBal_Ph::PrintTotBal() const
{
    QString text;
    // After a failed read the text stays empty and is returned so. The rows are asked for by group
    // and then by account, which keeps the accounts of a group together in the print.
    ErrorBox::guardStep(QStringLiteral("(Trial balance print) "), [&] {
        text = FinalAccountsText::TrialBalance(
            m_st, FinalAccounts::ReadTrialBalanceRun(*m_st.gcnDatWk, lngTBWrkId, QStringLiteral("ActGrpId, ActId")),
            balanceDate(), pages());
    });
    return text;
}

void rptTotBal_Ph::cmdOk_Click()
{
    runToOutput([this] { return PopTBStd(); }, screen,
                [&] { return new frmTotBal_Ph(m_st, receipts() ? 1 : 0, lngTBWrkId, DTPFrDt->date(), balanceDate()); },
                {[&] { return PrintTotBal(); },
                 [&](const QString& text) {
                     // port stays empty if the lookup fails, and an empty port falls back to LPT1,
                     // so the text is still written.
                     QString port;
                     ErrorBox::guardStep(QStringLiteral("(Trial balance print) "),
                                         [&] { port = MdlMisc::GetPrinterPort(m_st, m_st.gintNewId); });
                     writeText(QDir(m_st.dataFolder).filePath(QStringLiteral("TotBal.txt")), text,
                               port.isEmpty() ? QStringLiteral("LPT1") : port);
                 },
                 [&] {
                     FinalAccountsUi::trialBalanceReport(Cr, m_st, QStringLiteral("\\RptTotBal.rpt"), lngTBWrkId,
                                                         balanceDate(), true);
                     // Report errors are caught here to tell a missing file, shown with its path,
                     // from the others, shown with their own description.
                     try {
                         Cr.run();
                     } catch (const ReportError& e) {
                         Msg::show({kInformative,
                                    e.number() == ReportError::FileMissing
                                        ? QStringLiteral("Following file not found.\r\r") + Cr.reportPath()
                                        : QStringLiteral("(Trial balance print) ") + e.describedText(),
                                    Msg::Icon::Warning});
                     }
                 }});
}

void rptTotBal_Ph::closeEvent(QCloseEvent* event)
{
    // The run's closing step comes before the window handles the close event.
    m_run.closeStep(QStringLiteral("(Unloading) "));
    QWidget::closeEvent(event);
}
