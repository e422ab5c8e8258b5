#include "accounts/ui/RptSchedule.h"

#include "accounts/FinalAccounts.h"
#include "accounts/FinalAccountsText.h"
#include "accounts/Schedule.h"
#include "accounts/ui/FrmSchedule.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "masters/AccountData.h"
#include "masters/ByDownDefs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {
const QString kValidation = QStringLiteral("Validation message");
const QString kInformative = QStringLiteral("Informative message");

// The group of the code or name typed; none, said, when there is none.
std::optional<ByDownDefs::Named> groupTyped(AppState& st, bool byCode, const QString& text)
{
    std::optional<ByDownDefs::Named> g;
    ErrorBox::guardStep(QStringLiteral("(Validate) "), [&] {
        g = byCode ? ByDownDefs::GroupByCode(*st.gcnMst, st.gintNewId, text, {})
                   : ByDownDefs::GroupByName(*st.gcnMst, st.gintNewId, text, {});
    });
    if (!g)
        Msg::show({kValidation,
                   byCode ? QStringLiteral("There is no Account Group with this code!")
                          : QStringLiteral("There is no Account Group with this name!"),
                   Msg::Icon::Warning, Msg::Ok, Msg::Ok});
    return g;
}
}  // namespace

RptSchedule::RptSchedule(AppState& st, QWidget* parent) : RptSchedule(st, OpenRequest{}, parent) {}

RptSchedule::RptSchedule(AppState& st, const OpenRequest& req, QWidget* parent)
    : FinalAccountsWindow(st, parent, QStringLiteral("RptSchedule"),
                          req.title.isEmpty() ? QStringLiteral("Schedule") : req.title,
                          QStringLiteral("&Print Preview"))
{
    txtActCode = named<QLineEdit>(this, QStringLiteral("txtActCode"));
    cmbActName = named<QComboBox>(this, QStringLiteral("cmbActName"));
    cmbActName->setEditable(true);
    cmbActName->setInsertPolicy(QComboBox::NoInsert);
    ListDropDown::install(cmbActName);
    lblActGrp = named<QLabel>(this, QStringLiteral("lblActGrp"), QStringLiteral("Account Group"));
    DTPFrDt = yearDate(QStringLiteral("DTPFrDt"), QStringLiteral("dd-MMM-yyyy"));
    ChkPhone = named<QCheckBox>(frPrMode, QStringLiteral("ChkPhone"), QStringLiteral("with Phone No"));
    frPrMode->layout()->addWidget(ChkPhone);
    makeRunControls([this] { cmdOk_Click(); });
    lblRpt = named<QLabel>(this, QStringLiteral("lblRpt"));

    auto* group = new QHBoxLayout;
    group->addWidget(txtActCode, 1);
    group->addWidget(cmbActName, 3);
    auto* fields = new QFormLayout;
    fields->addRow(lblActGrp, group);
    fields->addRow(QStringLiteral("As On Date"), DTPFrDt);
    auto* root = new QVBoxLayout(this);
    root->addLayout(fields);
    root->addWidget(outputFrames());
    addRunControls(root);
    root->insertWidget(root->indexOf(pg) + 1, lblRpt);
    resize(407, 364);

    DTPFrDt->setDate(mdlDate::GetRptToDate(st, QDate::currentDate()));
    cnDatWk = st.gcnDatWk;
    ErrorBox::guardStep(QStringLiteral("(Form Load) "), [&] {
        for (const AccountGroup& g : AccountData::Groups(*st.gcnMst, st.gintNewId))
            cmbActName->addItem(g.ActGrpName, g.ActGrpId);
    });
    cmbActName->setCurrentIndex(-1);
    setActGrpId(req.args.value(QStringLiteral("lngActGrpId")).toLongLong());

    m_leave.add(txtActCode, [this] { return txtActCode_Validate(); });
    m_leave.add(cmbActName, [this] { return cmbActName_Validate(); });
    m_leave.abandonFor({cmdClose});
    for (QObject* o : {static_cast<QObject*>(txtActCode), static_cast<QObject*>(cmbActName)})
        o->installEventFilter(this);
}

void RptSchedule::takeRequest(const OpenRequest& req)
{
    const auto grp = req.args.constFind(QStringLiteral("lngActGrpId"));
    if (grp != req.args.constEnd())
        setActGrpId(grp->toLongLong());
}

void RptSchedule::setActGrpId(qlonglong grpId)
{
    lngActGrpId = grpId;
    std::optional<ByDownDefs::Named> g;
    if (grpId > 0)
        ErrorBox::guardStep(QStringLiteral("(Form Load) "),
                            [&] { g = ByDownDefs::Group(*m_st.gcnMst, m_st.gintNewId, grpId); });
    const bool fixed = g && !g->name.isEmpty();
    grpChosen = fixed ? grpId : 0;
    txtActCode->setText(fixed ? g->code : QString());
    cmbActName->setEditText(fixed ? g->name : QString());
    for (QWidget* w :
         {static_cast<QWidget*>(txtActCode), static_cast<QWidget*>(cmbActName), static_cast<QWidget*>(lblActGrp)})
        w->setVisible(!fixed);
}

bool RptSchedule::txtActCode_Validate()
{
    const QString code = txtActCode->text();
    if (code.trimmed().isEmpty())
        return true;
    const std::optional<ByDownDefs::Named> g = groupTyped(m_st, true, code);
    if (!g) {
        txtActCode->selectAll();
        return false;
    }
    grpChosen = g->id;
    // The entry itself, so the list drops down on it and Enter takes it again.
    ListDropDown::showEntry(cmbActName, QVariant::fromValue(g->id), g->name);
    return true;
}

bool RptSchedule::cmbActName_Validate()
{
    const QString name = cmbActName->currentText();
    if (name.trimmed().isEmpty()) {
        txtActCode->clear();
        grpChosen = 0;
        return true;
    }
    const std::optional<ByDownDefs::Named> g = groupTyped(m_st, false, name);
    if (!g)
        return false;
    grpChosen = g->id;
    txtActCode->setText(g->code);
    return true;
}

bool RptSchedule::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == txtActCode)
        txtActCode->selectAll();
    else if (event->type() == QEvent::FocusOut && !m_busy)
        m_leave.focusOut(watched, event, this, m_busy);
    return QWidget::eventFilter(watched, event);
}

bool RptSchedule::Build()
{
    return FinalAccountsUi::writeBalanceRun(*cnDatWk, lngTBWrkId, pg,
                                            [&] { return Schedule::ScheduleRows(m_st, grpChosen, DTPFrDt->date()); });
}

QString RptSchedule::PrintSchedule() const
{
    return FinalAccountsUi::balanceRunText(*cnDatWk, lngTBWrkId, [&](const QList<FinalAccounts::TBRow>& rows) {
        return FinalAccountsText::Schedule(m_st, rows, cmbActName->currentText(), DTPFrDt->date(), pages());
    });
}

void RptSchedule::cmdOk_Click()
{
    if (grpChosen == 0) {
        Msg::info(QStringLiteral("Select Account Group."), QStringLiteral("Validation Message"));
        txtActCode->setFocus();
        return;
    }
    runToOutput([this] { return Build(); }, screen,
                [&] {
                    return new FrmSchedule(m_st, *cnDatWk, lngTBWrkId,
                                           windowTitle() + QStringLiteral(" As on Date : ") +
                                               DTPFrDt->date().toString(QStringLiteral("dd-MM-yyyy")));
                },
                {[&] { return PrintSchedule(); },
                 [&](const QString& text) { printToCompanyPrinter(QStringLiteral("Schedule.txt"), text); },
                 [&] { printReport(); }});
}

void RptSchedule::printReport()
{
    const bool files = m_st.backEnd() == BackEnd::Files;
    const QString name = ChkPhone->isChecked() ? QStringLiteral("RptSchedulePh") : QStringLiteral("RptTotBal");
    Cr.reset();
    Cr.SetReportWindow();
    Cr.setReportFileName(QStringLiteral("\\") + name + (files ? QString() : QStringLiteral("SQL")) +
                         QStringLiteral(".rpt"));
    Cr.setSelectionFormula(QStringLiteral("{TBStd.TBStdId} = ") + QString::number(lngTBWrkId));
    if (files) {
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        Cr.setDestination(ReportRequest::Destination::Printer);
        Cr.setDataFile(0, m_st.gstrDatWkDb);
        for (int slot : {1, 2, 3})
            Cr.setDataFile(slot, m_st.gstrMstDb);
    }
    const QList<QString> company = FinalAccountsUi::companyFormulas(m_st);
    for (int i = 0; i < company.size(); ++i)
        Cr.setFormula(i, company.at(i));
    Cr.setFormula(3, QStringLiteral("OnDate = '") + DTPFrDt->date().toString(QStringLiteral("dd/MM/yyyy")) +
                         QLatin1Char('\''));
    Cr.setFormula(4, QStringLiteral("RptHdng = 'Scedule of ") + cmbActName->currentText() + QStringLiteral(" '"));
    Cr.setFormula(5, QStringLiteral("FrmCall = '2'"));
    lblRpt->setText(Cr.reportPath());
    try {
        Cr.run();
    } catch (const ReportError& e) {
        if (e.number() == ReportError::FileMissing)
            Msg::info(QStringLiteral("Missing file(s). \nPlease copy files 'RptSchedulePh.rpt' and 'RptTotBal.rpt'"),
                      kInformative);
        else
            Msg::info(e.description() + QLatin1Char('\n') + ReportError::source() + QLatin1Char('\n') +
                          QString::number(e.number()),
                      kInformative);
    }
}

void RptSchedule::closeEvent(QCloseEvent* e)
{
    if (lngTBWrkId != 0 && ErrorBox::guardStep(QStringLiteral("(Form Unload) "),
                                               [&] { FinalAccounts::DeleteTrialBalanceRun(*cnDatWk, lngTBWrkId); }))
        lngTBWrkId = 0;
    QWidget::closeEvent(e);
}
