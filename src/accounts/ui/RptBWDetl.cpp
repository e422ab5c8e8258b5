/*
 * Runs the outstanding detail report for one party between two dates. Ok checks the dates and the
 * destination first, then prepares the request, and only after that sets the selection, the
 * formulas and the report file on it before showing it.
 */
#include "accounts/ui/RptBWDetl.h"

#include "accounts/BillWiseAgeing.h"
#include "core/Msg.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/DateField.h"

#include <QFormLayout>
#include <QVBoxLayout>

RptBWDetl::RptBWDetl(AppState& st, QWidget* parent)
    : BillWiseAccountWindow(st, parent, QStringLiteral("RptBWDetl"),
                            QStringLiteral("Bill Wise Outstanding Detail Report"), true)
{
    DTPFrDt = addDate(QStringLiteral("DTPFrDt"), QStringLiteral("From Date"));
    addAsOnDate();
    resize(401, 329);

    DTPFrDt->setDate(st.gdtFrDate);
    DTPToDt->setDate(QDate::currentDate());
    Populating();
}

void RptBWDetl::cmdOk_Click()
{
    // Equal dates are accepted and cover a single day.
    if (DTPFrDt->date() > DTPToDt->date()) {
        Msg::show({QString(), QStringLiteral("ToDate can not be smaller than From Date"), Msg::Icon::None});
        return;
    }
    if (!checkDestination())
        return;
    prepareRequest();
    // The report reads the items and adjustments themselves: no run.
    Cr.setSelectionFormula(
        BillWiseAgeing::DetailSelection(DTPToDt->date(), m_st.gintNewId, m_st.gintOldId, chosenId()));
    setAccountName();
    setOnDate();
    // With type 1 the report gets a password and its data files by index: the year's database at 0
    // and 1, the master at 2, the data set at 3 and 4. Repeated entries are separate positions and
    // cannot be merged. Any other type uses its own report file and gets neither.
    if (m_st.gintSqlType == 1) {
        Cr.setReportFileName(QStringLiteral("\\RptAgAAdj.rpt"));
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        Cr.setDataFile(0, m_st.gstrYearDb);
        Cr.setDataFile(1, m_st.gstrYearDb);
        Cr.setDataFile(2, m_st.gstrMstDb);
        Cr.setDataFile(3, m_st.gstrDatSetDb);
        Cr.setDataFile(4, m_st.gstrDatSetDb);
    } else {
        Cr.setReportFileName(QStringLiteral("\\RptAgAAdjSQL.rpt"));
    }
    runShown();
}
