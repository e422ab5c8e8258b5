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
      m_which(which), m_run(lngTempId, [&st](long long id) { VoucherRegisters::DeleteRun(*st.gcnDatWk, id); })
{
    dtpfrom->setDate(QDate::currentDate());
    dtpto->setDate(QDate::currentDate());
    resize(437, 298);
}

bool SummaryRegisterWindow::Build()
{
    VoucherRegisters::SummaryRun run;
    found = false;
    if (!ErrorBox::guardStep(QStringLiteral("(Building) "), [&] {
            run = VoucherRegisters::FillSummary(m_st, m_which, dtpfrom->date(), dtpto->date(), lngTempId);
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
    m_run.closeStep(QStringLiteral("(Closing) "));
    RegisterReportWindow::closeEvent(e);
}

frmIncoSummRpt::frmIncoSummRpt(AppState& st, QWidget* parent) : SummaryRegisterWindow(st, parent, Summary::Income) {}

frmExpeSummRpt::frmExpeSummRpt(AppState& st, QWidget* parent) : SummaryRegisterWindow(st, parent, Summary::Expense) {}
