#include "inventory/ui/LVWStkMnt.h"

#include "core/ui/DateField.h"
#include "inventory/StockMovementList.h"
#include "inventory/ui/rptStkMntTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

LVWStkMnt::LVWStkMnt(AppState& st, rptStkMntTree* rptFrm, QWidget* parent)
    : ReportListWindow(st, parent, {}, QStringLiteral("LVWStkMnt"), QStringLiteral("Stock Movement"),
                       QStringLiteral("lvwLedger"), PrintChoice::Modes)
{
    lvwLedger = list();
    FillList(rptFrm);
}

void LVWStkMnt::FillList(rptStkMntTree* rptFrm)
{
    const QList<LvwColumn> columns =
        StockMovementList::Columns(rptFrm->chRate->isChecked(), rptFrm->ChkSalQty->isChecked());
    setColumns(columns);
    lblHdng->setText(StockMovementList::Heading(rptFrm->dtpStartDate->date(), rptFrm->dtpEndDate->date(),
                                                rptFrm->gdnId() > 0 ? rptFrm->CboGdn->currentText() : QString()));
    fill(QStringLiteral("(FillList) "), [&] {
        using L = StockMovementList::Level;
        QList<Row> rows;
        for (const StockMovementList::Line& line :
             StockMovementList::Lines(StockMovement::ReadRun(*m_st.gcnDatWk, rptFrm->lngStkMntId()))) {
            const QColor colour = line.level == L::MainHead || line.level == L::MainTotal ? QColor(Qt::blue)
                                  : line.level == L::SubHead || line.level == L::SubTotal ? QColor(Qt::magenta)
                                                                                          : QColor(Qt::black);
            rows.append(rowOf(line.item, int(columns.size()), colour));
        }
        return rows;
    });
}
