/*
 * Makes an account's ledger for a period and cost centre and sends it to the screen, a preview,
 * the text printer or a file. The rows live in two places: in memory as m_rows, and as a stored
 * run in the work database under lngActLedgId. m_keepRows, m_reportFromRows and m_screenFromRows
 * decide which of the two an output uses and whether a run is written at all. Ok validates, builds
 * what the output needs and then shows it; closing the window ends the stored run.
 */
#include "accounts/ui/RptLedger.h"

#include "accounts/LedgerReport.h"
#include "accounts/LedgerText.h"
#include "accounts/ui/frmLedger.h"
#include "core/LibFun01.h"
#include "core/LibProc04.h"
#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/LibProc04Ui.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

RptLedger::RptLedger(AppState& st, QWidget* parent)
    : RptLedger(st, parent, QStringLiteral("RptLedger"), QStringLiteral("Ledger"), QString())
{
    // Set only by this constructor, after the shared one has run: the plain ledger shows and
    // previews rows straight from memory. A window built through the other constructor does not
    // get these settings from here.
    m_reportFromRows = true;
    m_screenFromRows = true;
}

// An empty groupType offers the accounts of BillWiseRun::Accounts; otherwise the window is limited
// to accounts of that type, in the list as well as in findByCode and findByName. m_ledgerRun is
// given the run id and the way to delete that run from the work database.
RptLedger::RptLedger(AppState& st, QWidget* parent, const QString& name, const QString& title, const QString& groupType)
    : BillWiseReportWindow(st, parent, name, title, QStringLiteral("Account")), m_groupType(groupType),
      m_ledgerRun(lngActLedgId, [&st](long long id) { LedgerBook::DeleteRun(*st.gcnDatWk, id); })
{
    cboCost = named<QComboBox>(this, QStringLiteral("cboCost"));
    auto* cost = new QFormLayout;
    cost->addRow(QStringLiteral("Cost Centre"), cboCost);
    body()->addLayout(cost);
    DTPFrDt = addDate(QStringLiteral("DTPFrDt"), QStringLiteral("From Date"));
    DTPToDt = addDate(QStringLiteral("DTPToDt"), QStringLiteral("To Date"));
    optPrinter->setText(QStringLiteral("&Print Preview"));
    chkDlyBal = named<QCheckBox>(frPrMode, QStringLiteral("chkDlyBal"), QStringLiteral("Only Daily Balances"));
    frPrMode->layout()->addWidget(chkDlyBal);
    lblRpt = named<QLabel>(this, QStringLiteral("lblRpt"));
    layout()->addWidget(lblRpt);
    pg->hide();
    resize(401, 349);
    move(167, 67);

    QList<QPair<long long, QString>> accounts;
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        if (!m_groupType.isEmpty())
            accounts = LedgerBook::AccountsOfType(*m_st.gcnMst, m_st.gintNewId, m_groupType);
        else
            for (const BillWiseRun::Account& a : BillWiseRun::Accounts(*m_st.gcnMst, m_st.gintNewId))
                accounts.append({a.actId, a.name});
    });
    // Runs after a failed read too, with whatever accounts holds by then, so the window still
    // opens.
    fillList(accounts);
    LibProc04::PopCostCombo(cboCost, *m_st.gcnMst);
    DTPFrDt->setDate(m_st.gdtFrDate);
    DTPToDt->setDate(mdlDate::GetRptToDate(m_st, QDate::currentDate()));
}

RptLedger::~RptLedger() = default;

long long RptLedger::findByCode(const QString& code)
{
    // Looks within the group type, so a typed code cannot pick an account that the list does not
    // offer.
    if (!m_groupType.isEmpty())
        return LedgerBook::FindAccountOfType(*m_st.gcnMst, m_st.gintNewId, m_groupType, LedgerBook::Key::Code, code);
    return BillWiseReportWindow::findByCode(code);
}

long long RptLedger::findByName(const QString& name)
{
    if (!m_groupType.isEmpty())
        return LedgerBook::FindAccountOfType(*m_st.gcnMst, m_st.gintNewId, m_groupType, LedgerBook::Key::Name, name);
    return BillWiseReportWindow::findByName(name);
}

QString RptLedger::accountName() const
{
    // The name as the master holds it, whatever case it was typed in.
    QString name = cmbActName->currentText();
    // The typed text is already in name, so a failed read still leaves a heading to print.
    ErrorBox::guardStep(QStringLiteral("(Printing) "),
                        [&] { name = BillWiseRun::AccountName(*m_st.gcnMst, chosenId()); });
    return name;
}

bool RptLedger::ValidateInput()
{
    // An id of 0 means that no account is chosen. This is tested before the dates, so the focus
    // goes to the account first.
    if (chosenId() == 0) {
        Msg::show({QStringLiteral("Message"), QStringLiteral("Please select account."), Msg::Icon::Information, Msg::Ok,
                   Msg::Ok});
        cmbActName->setFocus();
        return false;
    }
    return periodValid();
}

// Checks From, then To, then their order, and stops at the first failure with the focus on the
// date at fault.
bool RptLedger::periodValid()
{
    if (!mdlDate::ValidFinDate(m_st, DTPFrDt->date())) {
        DTPFrDt->setFocus();
        return false;
    }
    if (!mdlDate::ValidFinDate(m_st, DTPToDt->date())) {
        DTPToDt->setFocus();
        return false;
    }
    return datesInOrder();
}

bool RptLedger::datesInOrder()
{
    // Equal dates pass, for a ledger of one day.
    if (DTPFrDt->date() > DTPToDt->date()) {
        Msg::show({QCoreApplication::applicationName(), QStringLiteral("ToDate Should be Greater than From Date"),
                   Msg::Icon::None, Msg::Ok, Msg::Ok});
        DTPFrDt->setFocus();
        return false;
    }
    return true;
}

bool RptLedger::ProsLedg() { return buildLedger(chosenId()); }

// Gathers the window's choices into one request, read afresh at each call. The account is a
// parameter because buildLedgers passes 0 and names its accounts separately.
LedgerBook::Ask RptLedger::ask(long long actId) const
{
    LedgerBook::Ask ask;
    ask.actId = actId;
    ask.from = DTPFrDt->date();
    ask.to = DTPToDt->date();
    // Without a selected entry the cost centre id is 0.
    ask.costId = cboCost->currentIndex() >= 0 ? cboCost->currentData().toLongLong() : 0;
    ask.book = book();
    return ask;
}

// Builds the ledger as a stored run. The previous run id goes in and the new one comes back; if
// the build throws, the assignment does not happen and lngActLedgId keeps its old value. The rows
// are also collected in m_rows when m_keepRows is set, which readRun and showScreen rely on.
bool RptLedger::buildLedger(long long actId)
{
    return ErrorBox::guardStep(QStringLiteral("(Validating 4th Part) "), [&] {
        lngActLedgId = LedgerBook::ProsLedg(
            m_st, ask(actId), lngActLedgId, [this](int done, int total) { progress(done, total); },
            m_keepRows ? &m_rows : nullptr);
    });
}

bool RptLedger::buildLedgers(const QList<long long>& actIds, std::unique_ptr<LedgerBook::LedgerSet>& ledgers,
                             LedgerBook::Reads reads)
{
    // The set is assigned only once it is fully constructed, so on failure the caller's ledgers
    // pointer is unchanged.
    return ErrorBox::guardStep(QStringLiteral("(Validating 4th Part) "),
                               [&] { ledgers = std::make_unique<LedgerBook::LedgerSet>(m_st, actIds, ask(0), reads); });
}

// Stores the rows already in m_rows, so buildRows has to succeed first. The run id is replaced
// only when the write succeeds.
bool RptLedger::writeRun()
{
    return ErrorBox::guardStep(QStringLiteral("(Validating 4th Part) "),
                               [&] { lngActLedgId = LedgerBook::WriteRun(*m_st.gcnDatWk, lngActLedgId, m_rows); });
}

// Builds in memory only: no run is written and lngActLedgId still names the earlier one.
bool RptLedger::buildRows()
{
    return ErrorBox::guardStep(QStringLiteral("(Validating 4th Part) "),
                               [&] { m_rows = LedgerBook::Build(m_st, ask(chosenId())); });
}

// Shows the ledger before storing it, so the user does not wait for the write. The steps depend on
// each other: build m_rows, show them, paint, write them as a run, and only then let them go.
void RptLedger::showBeforeWriting()
{
    pg->show();
    const bool built = buildRows();
    pg->hide();
    if (!built)
        return;
    showRows(&m_rows);
    // Painted now: the run is written before the event loop runs again.
    screen->repaint();
    // The result is not needed: the ledger is on screen already, and a failed write does not take
    // it down.
    writeRun();
    // Has to follow writeRun, which reads the same list.
    if (!m_keepRows)
        m_rows.clear();
}

// Gives the rows of the last build from memory when they are kept, else from the stored run.
// Without m_keepRows a run must have been built first, since lngActLedgId selects what is read.
bool RptLedger::readRun(QList<LedgerBook::Row>& rows) const
{
    if (m_keepRows) {
        rows = m_rows;
        return true;
    }
    return ErrorBox::guardStep(QStringLiteral("(Printing) "),
                               [&] { rows = LedgerBook::ReadRun(*m_st.gcnDatWk, lngActLedgId); });
}

QString RptLedger::PrintText(int firstPage) const
{
    QList<LedgerBook::Row> rows;
    // A failed read gives an empty text.
    if (!readRun(rows))
        return QString();
    return LedgerText::Print(m_st, rows, {printTitle() + accountName(), DTPFrDt->date(), DTPToDt->date()}, firstPage);
}

// Chooses how to build by where the output goes. The screen with m_screenFromRows has its own path
// that shows first and writes after. A report preview with m_reportFromRows needs rows only, and
// if they are not kept nothing is built here, as reportFile makes them. All other outputs go
// through ProsLedg, which stores a run.
void RptLedger::cmdOk_Click()
{
    if (!ValidateInput())
        return;
    if (m_screenFromRows && optScreen->isChecked()) {
        showBeforeWriting();
        return;
    }
    // The report file's preview takes the rows as built: nothing reads a run of them.
    const bool rowsOnly = m_reportFromRows && optPrinter->isChecked() && !optTextMode->isChecked();
    // A preview of rows not kept makes them as it shows them (reportFile).
    if (!rowsOnly || m_keepRows) {
        pg->show();
        const bool built = rowsOnly ? buildRows() : ProsLedg();
        pg->hide();
        if (!built)
            return;
    }
    // Reached only without m_screenFromRows, so the run has been stored and showScreen can read
    // it.
    if (optScreen->isChecked()) {
        showScreen();
        return;
    }
    if (optPrinter->isChecked()) {
        int firstPage = 1;
        // The page number applies to the text print; reportFile ignores it. With the box ticked an
        // empty number stops the output, and otherwise an entry of 12 makes 12 the first page.
        if (chSelPg->isChecked()) {
            if (txtPgNo->text().trimmed().isEmpty()) {
                Msg::show({QCoreApplication::applicationName(), QStringLiteral("Enter Page No."),
                           Msg::Icon::Information, Msg::Ok, Msg::Ok});
                txtPgNo->setFocus();
                return;
            }
            firstPage = static_cast<int>(LibFun01::Val(txtPgNo->text()));
        }
        if (optTextMode->isChecked())
            LedgerText::WriteAndSend(QDir(m_st.dataFolder).filePath(textFileName()), PrintText(firstPage),
                                     QStringLiteral("LPT1"), QStringLiteral("(Printing) "));
        else
            reportFile(firstPage);
        return;
    }
    // Neither screen nor printer is chosen, so this is the file. An empty path means the name was
    // refused, and the focus returns to it. Pages are numbered from 1 whatever chSelPg says.
    const QString path = LedgerText::FileInFolder(m_st.dataFolder, txtFileName->text());
    if (path.isEmpty()) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("Please enter correct file name."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        txtFileName->setFocus();
        return;
    }
    LedgerText::WriteAndSend(path, PrintText(1), QString(), QStringLiteral("(Printing) "));
}

// Kept rows go to the screen from memory; null makes showRows load the stored run instead.
void RptLedger::showScreen() { showRows(m_keepRows ? &m_rows : nullptr); }

// Fills the ledger screen from the given rows, or from the run lngActLedgId when rows is null.
// Heading and address are put together here from the window's current choices, so they have to be
// the ones the rows were built with.
void RptLedger::showRows(const QList<LedgerBook::Row>* rows)
{
    const QString heading = printTitle() + accountName() + QStringLiteral("  From : ") +
                            DTPFrDt->date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("  To : ") +
                            DTPToDt->date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(". Cost Centre: ") +
                            (cboCost->currentText().isEmpty() ? LibProc04::AllCostCentres : cboCost->currentText());
    QString address;
    // If the address cannot be read, it stays empty but for the two spaces added next, and the
    // ledger is still shown.
    ErrorBox::guardStep(QStringLiteral("(Printing) "),
                        [&] { address = LedgerBook::PrintAddress(*m_st.gcnMst, chosenId()); });
    address += QStringLiteral("  ");
    // Sets the member screen, reusing the open window if there is one. A screen deleted on close
    // leaves the QPointer null, and a new one is then made.
    LedgerScreen::reuse(screen, m_st, QStringLiteral("frmLedger"));
    const QString printTag = heading + QLatin1Char(' ') + address + QLatin1Char('~');
    if (rows)
        screen->Form_Load(*rows, heading, address, printTag);
    else
        screen->Form_Load(lngActLedgId, heading, address, printTag);
    screen->show();
    screen->raise();
}

// Previews the ledger through a report file, with the daily balance layout when chkDlyBal is
// ticked. The rows come from memory: made while the preview shows them, or handed over complete.
void RptLedger::reportFile(int /*firstPage*/)
{
    Cr.reset();
    Cr.SetReportWindow();
    Cr.setDestination(ReportRequest::Destination::Window);
    const QString fmt = QStringLiteral("dd-MMM-yyyy");
    const QList<QPair<const char*, QString>> values{
        {"CompName = '", m_st.gstrCompName},
        {"CompAdd1 = '", m_st.gstrCompAdd1},
        {"CompAdd2 = '", m_st.gstrCompAdd2},
        {"CompCity = '", m_st.gstrCompCity},
        {"CompPin = '", m_st.gstrCompPin},
        {"CompPhone = '", m_st.gstrCompPhone + QLatin1Char(',') + m_st.gstrCompExtra2},
        {"RptTitle = '", QStringLiteral("Ledger of ") + accountName() + QStringLiteral(" from ") +
                             DTPFrDt->date().toString(fmt) + QStringLiteral(" to ") + DTPToDt->date().toString(fmt)}};
    // Each prefix opens a quote that this loop closes, so a city of Pune gives CompCity = 'Pune'.
    // The position in the list is the formula's index, starting at 0.
    for (int i = 0; i < values.size(); ++i)
        Cr.setFormula(i, QString::fromLatin1(values[i].first) + values[i].second + QLatin1Char('\''));
    // The request names the window's run as before; the report takes the rows in hand.
    Cr.setSelectionFormula(QStringLiteral("{ActLedg.ActLedgId} = ") + QString::number(lngActLedgId));
    const QString name = chkDlyBal->isChecked() ? QStringLiteral("rptLedgDlyBal") : QStringLiteral("rptLedger");
    lblRpt->setText(QDir(m_st.installFolder).filePath(name + QStringLiteral(".rpt")));
    setReportFile(name);
    // The case for which cmdOk_Click builds nothing. The shared pointer lets the report hold on to
    // the growing ledger while it draws more rows, and database errors come back through the
    // callback.
    if (m_reportFromRows && !m_keepRows) {
        // The first page shows once the ledger's first days are made; the rest follow.
        pg->show();
        LedgerReport::Run(Cr, std::make_shared<LedgerBook::Growing>(m_st, ask(chosenId())), chkDlyBal->isChecked(),
                          [](const DbError& e) { ErrorBox::step(QStringLiteral("(Validating 4th Part) "), e); });
        pg->hide();
        return;
    }
    try {
        // Kept rows stay in m_rows for later use; otherwise exchange moves them into the report
        // and leaves the list empty.
        LedgerReport::Run(Cr, m_keepRows ? m_rows : std::exchange(m_rows, {}), chkDlyBal->isChecked());
    } catch (const ReportError& e) {
        Msg::error(e.printingText(), QStringLiteral("Information message"));
    }
}

void RptLedger::closeEvent(QCloseEvent* e)
{
    // Deals with the stored run before the base class handles the close.
    m_ledgerRun.closeStep(QStringLiteral("(Closing) "));
    BillWiseReportWindow::closeEvent(e);
}
