#include "accounts/ui/SummaryRegisterWindow.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"

#include <QCloseEvent>
#include <QPushButton>

using VoucherRegisters::Summary;

namespace {

bool income(Summary which) { return which == Summary::Income; }

void information(const QString& text)
{
    Msg::show({QStringLiteral("Information"), text, Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

}  // namespace

SummaryRegisterWindow::SummaryRegisterWindow(AppState& st, QWidget* parent, Summary which)
    : RegisterReportWindow(
          st, parent, income(which) ? QStringLiteral("frmIncoSummRpt") : QStringLiteral("frmExpeSummRpt"),
          income(which) ? QStringLiteral("Income Summary  ") : QStringLiteral("Expences Summary  "), {}),
      m_which(which)
{
    dtpfrom->setDate(QDate::currentDate());
    dtpto->setDate(QDate::currentDate());
    resize(437, 298);
}

SummaryRegisterWindow::~SummaryRegisterWindow()
{
    if (found && lngTempId > 0) {
        try {
            VoucherRegisters::DeleteRun(*m_st.gcnDatWk, lngTempId);
        } catch (const DbError&) {
            // Only left over: no other run reads these rows.
        }
    }
}

bool SummaryRegisterWindow::Build()
{
    VoucherRegisters::SummaryRun run;
    const long long last = found ? lngTempId : 0;
    found = false;
    if (!ErrorBox::guardStep(QStringLiteral("(Building) "), [&] {
            run = VoucherRegisters::FillSummary(m_st, m_which, dtpfrom->date(), dtpto->date(), last);
        }))
        return false;
    if (run.noAccounts)
        information(QStringLiteral("No record found"));
    if (run.missingLines)
        information(QStringLiteral("Missing records in File2"));
    found = run.found;
    lngTempId = run.runId;
    return found;
}

void SummaryRegisterWindow::cmdOk_Click()
{
    if (!Build()) {
        cmdOk->setEnabled(true);
        information(QStringLiteral("No records found"));
        return;
    }
    if (!prepareRequest())
        return;
    cmdOk->setEnabled(false);
    Cr.setSelectionFormula(QStringLiteral("{JVTempReg.TempId} = ") + QString::number(lngTempId));
    setCompanyFormulas();
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    Cr.setFormula(5, QStringLiteral("RptTitle= '") +
                         (income(m_which) ? QStringLiteral("Income Summary  ") : QStringLiteral("Expences Summary  ")) +
                         QStringLiteral("From") + QStringLiteral("  ") + dtpfrom->date().toString(fmt) +
                         QStringLiteral(" to ") + dtpto->date().toString(fmt) + QLatin1Char('\''));
    runReport(income(m_which) ? QStringLiteral("RptIncoSumm.rpt") : QStringLiteral("RptExpeSumm.rpt"), {QString()});
}

void SummaryRegisterWindow::closeEvent(QCloseEvent* e)
{
    if (found && ErrorBox::guardStep(QStringLiteral("(Closing) "),
                                     [&] { VoucherRegisters::DeleteRun(*m_st.gcnDatWk, lngTempId); }))
        found = false;
    RegisterReportWindow::closeEvent(e);
}

frmIncoSummRpt::frmIncoSummRpt(AppState& st, QWidget* parent) : SummaryRegisterWindow(st, parent, Summary::Income) {}

frmExpeSummRpt::frmExpeSummRpt(AppState& st, QWidget* parent) : SummaryRegisterWindow(st, parent, Summary::Expense) {}
