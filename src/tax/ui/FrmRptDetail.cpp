#include "tax/ui/FrmRptDetail.h"

FrmRptDetail::FrmRptDetail(AppState& st, QWidget* parent)
    : GroupRegisterWindow(st, parent, QStringLiteral("FrmRptDetail"), QStringLiteral("Report Details"))
{
}

DetailSummaryRegister::Result FrmRptDetail::run(const DetailSummaryRegister::Progress& progress)
{
    return DetailSummaryRegister::RunDetail(m_st, params, progress);
}

QString FrmRptDetail::heading() const { return DetailSummaryRegister::DetailHeading(params); }
