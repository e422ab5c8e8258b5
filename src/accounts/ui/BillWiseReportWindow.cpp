#include "accounts/ui/BillWiseReportWindow.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/DateField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

BillWiseReportWindow::BillWiseReportWindow(AppState& st, QWidget* parent, const QString& name, const QString& title,
                                           const QString& pickerLabel)
    : ReportWindow(st, parent, {}, name, title),
      m_run(m_runId, [&st](long long id) { BillWiseRun::DeleteRun(*st.gcnDatWk, id); })
{
    usePreview();

    txtActCode = named<QLineEdit>(this, QStringLiteral("txtActCode"));
    cmbActName = named<QComboBox>(this, QStringLiteral("cmbActName"));
    cmbActName->setEditable(true);
    cmbActName->setInsertPolicy(QComboBox::NoInsert);
    ListDropDown::install(cmbActName);
    auto* picker = new QHBoxLayout;
    auto* pickerCaption = new QLabel(pickerLabel, this);
    pickerCaption->setBuddy(txtActCode);
    picker->addWidget(pickerCaption);
    picker->addWidget(txtActCode, 1);
    picker->addWidget(cmbActName, 3);

    frDest = makeOutputChoice({QStringLiteral("frDest"),
                               QStringLiteral("Destination"),
                               {QStringLiteral("&Screen"), QStringLiteral("&Printer"), QStringLiteral("&File")}});
    makeFileName(frDest);
    auto* file = new QFormLayout;
    file->addRow(QStringLiteral("File Name"), txtFileName);
    static_cast<QVBoxLayout*>(frDest->layout())->addLayout(file);

    frPrMode = named<QGroupBox>(this, QStringLiteral("frPrMode"), QStringLiteral("Print Mode"));
    optWinMode = named<QRadioButton>(frPrMode, QStringLiteral("optWinMode"), QStringLiteral("&Window Mode"));
    optTextMode = named<QRadioButton>(frPrMode, QStringLiteral("optTextMode"), QStringLiteral("&Text Mode"));
    chSelPg = named<QCheckBox>(frPrMode, QStringLiteral("chSelPg"), QStringLiteral("Selected Pages"));
    txtPgNo = named<QLineEdit>(frPrMode, QStringLiteral("txtPgNo"));
    auto* mode = new QVBoxLayout(frPrMode);
    auto* modeOptions = new QHBoxLayout;
    modeOptions->addWidget(optWinMode);
    modeOptions->addWidget(optTextMode);
    mode->addLayout(modeOptions);
    auto* pages = new QHBoxLayout;
    pages->addWidget(chSelPg);
    pages->addWidget(new QLabel(QStringLiteral("From Page No. "), frPrMode));
    pages->addWidget(txtPgNo);
    mode->addLayout(pages);

    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    pg->setRange(0, 1);
    pg->setValue(0);
    QHBoxLayout* buttons = WindowBuild::okCloseRow(this, cmdOk, cmdClose);

    m_body = new QVBoxLayout;
    auto* outputs = new QHBoxLayout;
    outputs->addWidget(frDest);
    outputs->addWidget(frPrMode);
    auto* root = new QVBoxLayout(this);
    root->addLayout(picker);
    root->addLayout(m_body);
    root->addLayout(outputs);
    root->addWidget(pg);
    root->addLayout(buttons);

    txtFileName->setEnabled(false);
    optTextMode->setChecked(true);
    frPrMode->setEnabled(false);
    txtPgNo->setEnabled(false);

    for (QRadioButton* o : {optScreen, optPrinter, optFile})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                destinationChosen();
        });
    connect(chSelPg, &QCheckBox::toggled, txtPgNo, &QWidget::setEnabled);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // A box that failed its check keeps the focus, and Ok waits for it.
        if (!m_invalid)
            cmdOk_Click();
    });
    for (QObject* o : {static_cast<QObject*>(txtActCode), static_cast<QObject*>(cmbActName),
                       static_cast<QObject*>(cmbActName->lineEdit())})
        o->installEventFilter(this);
}

BillWiseReportWindow::~BillWiseReportWindow() = default;

long long BillWiseReportWindow::findByCode(const QString& code)
{
    return BillWiseRun::FindAccountByCode(*m_st.gcnMst, m_st.gintNewId, code, m_partiesOnly);
}

long long BillWiseReportWindow::findByName(const QString& name)
{
    return BillWiseRun::FindAccountByName(*m_st.gcnMst, m_st.gintNewId, name, m_partiesOnly);
}

QString BillWiseReportWindow::codeOf(long long id) { return BillWiseRun::AccountCode(*m_st.gcnMst, id); }

QString BillWiseReportWindow::nameOf(long long id) { return BillWiseRun::AccountName(*m_st.gcnMst, id); }

DateField* BillWiseReportWindow::addDate(const QString& name, const QString& label)
{
    auto* date = named<DateField>(this, name);
    date->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    date->setCalendarPopup(true);
    auto* row = new QFormLayout;
    row->addRow(label, date);
    m_body->addLayout(row);
    return date;
}

void BillWiseReportWindow::addAsOnDate() { DTPToDt = addDate(QStringLiteral("DTPToDt"), QStringLiteral("As on Date")); }

long long BillWiseReportWindow::chosenId() const { return qRound64(LibFun01::Val(m_tag)); }

void BillWiseReportWindow::destinationChosen()
{
    txtFileName->setEnabled(optFile->isChecked());
    frPrMode->setEnabled(optPrinter->isChecked());
}

bool BillWiseReportWindow::validatePick(const QString& text, const std::function<long long(const QString&)>& find,
                                        const std::function<QString(long long)>& other, const QString& notFound,
                                        QString& shown)
{
    long long id = 0;
    if (!ErrorBox::guardStep(QStringLiteral("(Validating) "), [&] {
            id = find(text);
            if (id > 0)
                shown = other(id);
        }))
        return true;
    if (id <= 0) {
        Msg::show({QStringLiteral("Validation message"), notFound, Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        return false;
    }
    m_tag = QString::number(id);
    return true;
}

bool BillWiseReportWindow::txtActCode_Validate()
{
    const QString code = txtActCode->text();
    if (code.isEmpty())
        return true;
    QString name;
    const bool ok = validatePick(
        code, [this](const QString& t) { return findByCode(t); }, [this](long long id) { return nameOf(id); },
        QStringLiteral("There is no Account with this code!"), name);
    if (!ok)
        txtActCode->selectAll();
    else if (!name.isNull())
        ListDropDown::showEntry(cmbActName, QVariant::fromValue(m_tag.toLongLong()), name);
    return ok;
}

bool BillWiseReportWindow::cmbActName_Validate()
{
    const QString name = cmbActName->currentText();
    if (name.isEmpty()) {
        m_tag.clear();
        txtActCode->clear();
        return true;
    }
    QString code;
    const bool ok = validatePick(
        name, [this](const QString& t) { return findByName(t); }, [this](long long id) { return codeOf(id); },
        QStringLiteral("There is no Account with this name!"), code);
    if (ok && !code.isNull())
        txtActCode->setText(code);
    return ok;
}

void BillWiseReportWindow::fillList(const QList<QPair<long long, QString>>& entries)
{
    for (const auto& [id, name] : entries)
        cmbActName->addItem(name, id);
    cmbActName->setCurrentIndex(-1);
    cmbActName->setEditText(QString());
}

void BillWiseReportWindow::fillListFrom(const std::function<QList<QPair<long long, QString>>()>& read)
{
    QList<QPair<long long, QString>> entries;
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] { entries = read(); });
    fillList(entries);
}

void BillWiseReportWindow::fillAccounts()
{
    fillListFrom([this] {
        QList<QPair<long long, QString>> accounts;
        for (const BillWiseRun::Account& a : BillWiseRun::Accounts(*m_st.gcnMst, m_st.gintNewId, m_partiesOnly))
            accounts.append({a.actId, a.name});
        return accounts;
    });
}

bool BillWiseReportWindow::fillRun(const QString& label, const QString& emptyMessage, const Collect& collect)
{
    BillWiseReports::Collected c;
    if (!ErrorBox::guardStep(label, [&] { c = collect([this](int done, int total) { progress(done, total); }); }))
        return false;
    if (c.found == 0) {
        Msg::info(emptyMessage, QStringLiteral("Informative message"));
        return false;
    }
    return writeRows(label, c.rows);
}

void BillWiseReportWindow::setOnDate()
{
    Cr.setFormula(8, QStringLiteral("OnDate='") + DTPToDt->date().toString(QStringLiteral("dd-MMM-yyyy")) +
                         QLatin1Char('\''));
}

bool BillWiseReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool inName = watched == cmbActName || watched == cmbActName->lineEdit();
    if (event->type() == QEvent::KeyPress && (watched == txtActCode || inName)) {
        // Codes and names go into look-ups: no apostrophe.
        if (static_cast<QKeyEvent*>(event)->text() == QLatin1String("'"))
            return true;
    }
    if (event->type() == QEvent::FocusOut && !m_validating && (watched == txtActCode || inName)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        QWidget* now = QApplication::focusWidget();
        if (inName &&
            (now == cmbActName || now == cmbActName->lineEdit() ||
             (now && cmbActName->view() && (now == cmbActName->view() || now->isAncestorOf(cmbActName->view())))))
            return false;
        if (watched == txtActCode && now == txtActCode)
            return false;
        m_validating = true;
        const bool ok = watched == txtActCode ? txtActCode_Validate() : cmbActName_Validate();
        m_invalid = !ok;
        if (!ok)
            (watched == txtActCode ? static_cast<QWidget*>(txtActCode) : cmbActName)->setFocus();
        m_validating = false;
        return false;
    }
    if (event->type() == QEvent::FocusIn && watched == txtActCode)
        txtActCode->selectAll();
    return QWidget::eventFilter(watched, event);
}

bool BillWiseReportWindow::checkDestination()
{
    ReportRequest probe(m_st);
    return routeToFileName(probe);
}

bool BillWiseReportWindow::startRun()
{
    // Until its rows are written the window holds run 0, which no run takes:
    // an id taken without rows is free for another desk's rows.
    return m_run.restartStep(QStringLiteral("(Printing) "));
}

bool BillWiseReportWindow::writeRows(const QString& label, const QList<BillWiseRun::Row>& rows)
{
    // The rows go under a run of their own, taken with them: the empty run
    // taken at the start may meanwhile be another workstation's.
    return ErrorBox::guardStep(label, [&] { m_runId = BillWiseRun::WriteRun(*m_st.gcnDatWk, rows); });
}

void BillWiseReportWindow::prepareRequest()
{
    newRequest();
    routeToFileName(Cr);
    Cr.setSelectionFormula(BillWiseRun::RunSelection(m_runId));
    BillWiseRun::SetCompanyFormulas(Cr, m_st);
}

void BillWiseReportWindow::runReport(const QString& reportName)
{
    setReportFile(reportName);
    Cr.runAndReport();
}

void BillWiseReportWindow::setReportFile(const QString& reportName)
{
    if (m_st.gintSqlType == 1) {
        Cr.setReportFileName(QStringLiteral("\\") + reportName + QStringLiteral(".rpt"));
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        Cr.setDataFile(0, m_st.gstrDatWkDb);
    } else {
        Cr.setReportFileName(QStringLiteral("\\") + reportName + QStringLiteral("SQL.rpt"));
    }
}

void BillWiseReportWindow::progress(int done, int total)
{
    if (total > 0)
        pg->setRange(0, total);
    else if (done > pg->maximum())
        pg->setRange(0, done);
    pg->setValue(done);
}

void BillWiseReportWindow::closeEvent(QCloseEvent* e)
{
    m_run.closeStep(m_closeLabel);
    e->accept();
}
