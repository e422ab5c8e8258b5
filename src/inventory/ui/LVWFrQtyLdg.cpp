#include "inventory/ui/LVWFrQtyLdg.h"

#include "core/ui/DateField.h"
#include "inventory/ui/LVWStkLdg.h"
#include "inventory/ui/RptFrQtyLdgTree.h"

#include <QComboBox>
#include <QLabel>

LVWFrQtyLdg::LVWFrQtyLdg(AppState& st, RptFrQtyLdgTree* rptFrm)
    : ReportListWindow(st, rptFrm, Qt::Window, QStringLiteral("LVWFrQtyLdg"), QStringLiteral("Free Qty Ledger"),
                       QStringLiteral("lvwLedger"), PrintChoice::Modes)
{
    lvwLedger = list();
    setColumns(LVWStkLdg::columnsOf(FreeQtyLedger::Columns()));
    FillList(rptFrm);
}

void LVWFrQtyLdg::FillList(RptFrQtyLdgTree* rptFrm)
{
    lblHdng->setText(FreeQtyLedger::Heading(rptFrm->dtpStartDate->date(), rptFrm->dtpEndDate->date(), rptFrm->gdnId(),
                                            rptFrm->CboGdn->currentText()));
    fill(QStringLiteral("(FillList) "),
         [&] { return LVWStkLdg::rowsOf(FreeQtyLedger::ListRows(*m_st.gcnDatWk, rptFrm->lSLID())); });
}
