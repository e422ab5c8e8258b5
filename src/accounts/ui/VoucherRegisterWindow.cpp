#include "accounts/ui/VoucherRegisterWindow.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using VoucherRegisters::Kind;
using WindowBuild::named;

VoucherRegisterWindow::VoucherRegisterWindow(AppState& st, QWidget* parent, Kind kind)
    : RegisterReportWindow(st, parent, VoucherRegisters::MemberOf(kind).window,
                           VoucherRegisters::MemberOf(kind).caption, {}),
      m_kind(kind)
{
    if (kind == Kind::DayBook) {
        ChkPref = named<QCheckBox>(this, QStringLiteral("ChkPref"), QStringLiteral("Filter on Prefix"));
        TxtPref = named<QLineEdit>(this, QStringLiteral("TxtPref"));
        auto* pref = new QFormLayout;
        pref->addRow(ChkPref, TxtPref);
        body()->addLayout(pref);
        TxtPref->setEnabled(false);
        connect(ChkPref, &QCheckBox::toggled, this, [this](bool on) {
            TxtPref->setEnabled(on);
            if (!on)
                TxtPref->clear();
        });
        // The day book's default period is one day.
        const QDate day = mdlDate::GetRptToDate(m_st, QDate::currentDate());
        dtpfrom->setDate(day);
        dtpto->setDate(day);
    } else {
        dtpfrom->setDate(m_st.gdtFrDate);
        dtpto->setDate(LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, QDate::currentDate()));
    }
    resize(437, 298);
}

VoucherRegisterWindow::~VoucherRegisterWindow()
{
    if (rowsWritten) {
        try {
            VoucherRegisters::DeleteRun(*m_st.gcnDatWk, lngTempId);
        } catch (const DbError&) {
            // Only left over: no other run reads these rows.
        }
    }
}

bool VoucherRegisterWindow::InfoTemp()
{
    const VoucherRegisters::Member& m = VoucherRegisters::MemberOf(m_kind);
    VoucherRegisters::Ask ask;
    ask.kind = m_kind;
    ask.from = dtpfrom->date();
    ask.to = dtpto->date();
    ask.byPrefix = ChkPref && ChkPref->isChecked();
    ask.prefix = TxtPref ? TxtPref->text() : QString();
    VoucherRegisters::Run run;
    if (!ErrorBox::guardStep(m.fillLabel,
                             [&] { run = VoucherRegisters::Fill(m_st, ask, rowsWritten ? lngTempId : 0); }))
        return false;
    rowsWritten = run.runId > 0;
    if (rowsWritten)
        lngTempId = run.runId;
    if (!rowsWritten) {
        Msg::show({QStringLiteral("Information"), QStringLiteral("No record found"), Msg::Icon::Information, Msg::Ok,
                   Msg::Ok});
        return false;
    }
    for (long long id : run.withoutLines)
        Msg::show({QStringLiteral("Information"),
                   m_kind == Kind::DayBook ? QStringLiteral("Missing records in File2 of ") + QString::number(id)
                                           : QStringLiteral("Missing records in File2"),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
    return true;
}

void VoucherRegisterWindow::cmdOk_Click()
{
    if (!InfoTemp())
        return;
    if (!prepareRequest())
        return;
    const VoucherRegisters::Member& m = VoucherRegisters::MemberOf(m_kind);
    Cr.setSelectionFormula(QStringLiteral("{JVTempReg.TempId} = ") + QString::number(lngTempId));
    setCompanyFormulas();
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    const QString title = m.title + QStringLiteral("From") + QStringLiteral("  ") + dtpfrom->date().toString(fmt) +
                          QStringLiteral(" to ") + dtpto->date().toString(fmt);
    Cr.setFormula(5, QStringLiteral("RptTitle= '") + title + QLatin1Char('\''));
    runReport(m.report + (serverBackEnd() ? QStringLiteral("SQL.rpt") : QStringLiteral(".rpt")), {m_st.gstrDatWkDb});
}

void VoucherRegisterWindow::deleteRun(const QString& label)
{
    if (rowsWritten && ErrorBox::guardStep(label, [&] { VoucherRegisters::DeleteRun(*m_st.gcnDatWk, lngTempId); }))
        rowsWritten = false;
}

void VoucherRegisterWindow::closeEvent(QCloseEvent* e)
{
    deleteRun(m_kind == Kind::DayBook ? QStringLiteral("(Unloading) ") : QStringLiteral("(Close Click) "));
    RegisterReportWindow::closeEvent(e);
}

frmJVRegRpt::frmJVRegRpt(AppState& st, QWidget* parent) : VoucherRegisterWindow(st, parent, Kind::Journal) {}

frmDebitNoteRegRpt::frmDebitNoteRegRpt(AppState& st, QWidget* parent)
    : VoucherRegisterWindow(st, parent, Kind::DebitNote)
{
}

frmCreditNoteRegRpt::frmCreditNoteRegRpt(AppState& st, QWidget* parent)
    : VoucherRegisterWindow(st, parent, Kind::CreditNote)
{
}

frmDayBookRpt::frmDayBookRpt(AppState& st, QWidget* parent) : VoucherRegisterWindow(st, parent, Kind::DayBook) {}
