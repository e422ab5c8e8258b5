#include "accounts/ui/RptRmndLtr.h"

#include "accounts/ReminderLetters.h"
#include "core/LibFun01.h"
#include "core/mdlDate.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/DateField.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {
enum Column { ColName = 0, ColBal = 1, ColActId = 2 };
}

RptRmndLtr::RptRmndLtr(AppState& st, QWidget* parent)
    : ReportWindow(st, parent, Qt::WindowFlags(), QStringLiteral("RptRmndLtr"),
                   QStringLiteral("Reminder Letters for Payment")),
      m_run(m_runId, [&st](long long id) { ReminderLetters::DeleteRun(*st.gcnDatWk, id); })
{
    usePreview();

    LblDate = named<QLabel>(this, QStringLiteral("LblDate"), QStringLiteral("Sundry Debitors As On Date"));
    DTPDate = named<DateField>(this, QStringLiteral("DTPDate"));
    DTPDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    DTPDate->setCalendarPopup(true);
    LblDate->setBuddy(DTPDate);
    CmdShow = WindowBuild::button(this, QStringLiteral("&Show"), QStringLiteral("CmdShow"));
    LVWAct = named<QTreeWidget>(this, QStringLiteral("LVWAct"));
    LVWAct->setRootIsDecorated(false);
    LVWAct->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LVWAct->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVWAct->setHeaderLabels({QStringLiteral("Account Name"), QStringLiteral("Dr Bal"), QStringLiteral("ActId")});
    LVWAct->headerItem()->setTextAlignment(ColBal, Qt::AlignRight | Qt::AlignVCenter);
    LVWAct->setColumnWidth(ColName, 300);
    LVWAct->setColumnWidth(ColBal, 100);
    LVWAct->setColumnHidden(ColActId, true);
    CboPpr = named<QComboBox>(this, QStringLiteral("CboPpr"));
    ListDropDown::install(CboPpr);
    FrPpr = WindowBuild::choiceFrame(this, QStringLiteral("FrPpr"), QStringLiteral("Paper"),
                                     {{OptPlain1, QStringLiteral("OptPlain1"), QStringLiteral("On Plai&n Paper")},
                                      {OptLtrHead1, QStringLiteral("OptLtrHead1"), QStringLiteral("On Letter &Head")}});
    CmdPreVw = WindowBuild::button(this, QStringLiteral("Print Pre&view"), QStringLiteral("CmdPreVw"));
    CmdPrint = WindowBuild::button(this, QStringLiteral("&Print"), QStringLiteral("CmdPrint"));
    CmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("CmdClose"));
    PrgBar = named<QProgressBar>(this, QStringLiteral("PrgBar"));

    auto* top = new QHBoxLayout;
    top->addWidget(LblDate);
    top->addWidget(DTPDate);
    top->addWidget(CmdShow);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CboPpr, 1);
    bottom->addWidget(FrPpr);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(LVWAct, 1);
    root->addWidget(PrgBar);
    root->addLayout(bottom);
    root->addLayout(WindowBuild::buttonRow({CmdPreVw, CmdPrint, CmdClose}));
    resize(620, 420);

    ErrorBox::guardStep(QStringLiteral("(Form Load) "), [&] {
        DTPDate->setDate(mdlDate::GetRptToDate(st, QDate::currentDate()));
        CmdPreVw->setEnabled(false);
        CmdPrint->setEnabled(false);
        OptLtrHead1->setChecked(true);
        FrPpr->setEnabled(false);
        for (const ReminderLetters::Paper& p : ReminderLetters::Papers())
            CboPpr->addItem(p.text, p.id);
        CboPpr->setCurrentIndex(0);
        PrgBar->hide();
    });

    connect(DTPDate, &DateField::dateChanged, this, [this] { CmdShow->setEnabled(true); });
    connect(CmdShow, &QPushButton::clicked, this, &RptRmndLtr::CmdShow_Click);
    connect(CmdPreVw, &QPushButton::clicked, this, &RptRmndLtr::CmdPreVw_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &RptRmndLtr::CmdPrint_Click);
}

// A window gone without its close says a failed delete too.
RptRmndLtr::~RptRmndLtr() { m_run.closeStep(QStringLiteral("(Form Unload) ")); }

void RptRmndLtr::CmdShow_Click()
{
    PopListView();
    CmdShow->setEnabled(false);
}

void RptRmndLtr::PopListView()
{
    LVWAct->clear();
    PrgBar->setValue(0);
    PrgBar->show();
    ErrorBox::guardStep(QStringLiteral("(PopListView) "), [&] {
        const QList<ReminderLetters::Debtor> debtors = ReminderLetters::Debtors(m_st, DTPDate->date());
        PrgBar->setMaximum(qMax(1, int(debtors.size())));
        for (const ReminderLetters::Debtor& d : debtors) {
            auto* item = new QTreeWidgetItem(LVWAct);
            item->setText(ColName, d.name);
            item->setText(ColBal, LibFun01::FormatAmount(d.balance));
            item->setTextAlignment(ColBal, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(ColActId, QString::number(d.actId));
            item->setData(ColActId, Qt::UserRole, d.actId);
            item->setData(ColBal, Qt::UserRole, d.balance);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(ColName, Qt::Unchecked);
            PrgBar->setValue(PrgBar->value() + 1);
        }
    });
    PrgBar->hide();
    if (LVWAct->topLevelItemCount() > 0) {
        CmdPreVw->setEnabled(true);
        CmdPrint->setEnabled(true);
    }
}

void RptRmndLtr::PopTemTbl()
{
    PrgBar->setValue(0);
    PrgBar->setMaximum(qMax(1, LVWAct->topLevelItemCount()));
    PrgBar->show();
    QList<ReminderLetters::Debtor> ticked;
    for (int i = 0; i < LVWAct->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LVWAct->topLevelItem(i);
        if (item->checkState(ColName) == Qt::Checked)
            ticked.append({item->data(ColActId, Qt::UserRole).toLongLong(), item->text(ColName),
                           item->data(ColBal, Qt::UserRole).toDouble()});
        PrgBar->setValue(i + 1);
    }
    ErrorBox::guardStep(QStringLiteral("(PopTemTbl) "),
                        [&] { m_runId = ReminderLetters::WriteRun(*m_st.gcnDatWk, m_runId, ticked); });
    PrgBar->hide();
}

void RptRmndLtr::runLetters(bool preview)
{
    PopTemTbl();
    if (preview)
        Cr.reset();
    Cr.SetReportWindow();
    Cr.setWindowState(ReportRequest::Maximised);
    Cr.setSelectionFormula(QStringLiteral("{RemLet.RemLetId} = ") + QString::number(m_runId));
    Cr.setDestination(preview ? ReportRequest::Destination::Window : ReportRequest::Destination::Printer);
    const int paper = CboPpr->currentData().toInt();
    ReminderLetters::Paper chosen = ReminderLetters::Papers().constFirst();
    for (const ReminderLetters::Paper& p : ReminderLetters::Papers())
        if (p.id == paper)
            chosen = p;
    if (m_st.gintSqlType == 1) {
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd2);
        Cr.setDataFile(0, m_st.gstrDatWkDb);
        Cr.setDataFile(1, m_st.gstrMstDb);
        Cr.setDataFile(2, m_st.gstrMstDb);
        Cr.setReportFileName(chosen.file);
    } else {
        Cr.setReportFileName(chosen.serverFile);
    }
    const QList<QPair<QString, QString>> formulas{
        {QStringLiteral("CompName= '"), m_st.gstrCompName},
        {QStringLiteral("CompAdd1= '"), m_st.gstrCompAdd1},
        {QStringLiteral("CompAdd2= '"), m_st.gstrCompAdd2},
        {QStringLiteral("CompCity= '"), m_st.gstrCompCity},
        {QStringLiteral("CompPin= '"), m_st.gstrCompPin},
        {QStringLiteral("CompState= '"), m_st.gstrCompState},
        {QStringLiteral("CompPhone='"), m_st.gstrCompPhone + QStringLiteral(" / ") + m_st.gstrCompExtra2},
        {QStringLiteral("OnDate = '"), DTPDate->date().toString(QStringLiteral("dd-MM-yyyy"))}};
    for (int i = 0; i < formulas.size(); ++i)
        Cr.setFormula(i + 1, formulas[i].first + formulas[i].second + QLatin1Char('\''));
    Cr.runAndReport();
}

void RptRmndLtr::CmdPreVw_Click() { runLetters(true); }

void RptRmndLtr::CmdPrint_Click() { runLetters(false); }

void RptRmndLtr::closeEvent(QCloseEvent* e)
{
    m_run.closeStep(QStringLiteral("(Form Unload) "));
    QWidget::closeEvent(e);
}
