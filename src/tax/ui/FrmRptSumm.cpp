#include "tax/ui/FrmRptSumm.h"

FrmRptSumm::FrmRptSumm(AppState& st, QWidget* parent)
    : GroupRegisterWindow(st, parent, QStringLiteral("FrmRptSumm"), QStringLiteral("Report Summary"))
{
}

DetailSummaryRegister::Result FrmRptSumm::run(const DetailSummaryRegister::Progress& progress)
{
    return DetailSummaryRegister::RunSummary(m_st, params, progress);
}

QString FrmRptSumm::heading() const { return DetailSummaryRegister::SummaryHeading(params); }
