#include "accounts/ui/RptBWDetl.h"

#include "accounts/BillWiseAgeing.h"
#include "accounts/ui/BillWiseAccountPicker.h"
#include "core/Msg.h"
#include "core/ui/WindowBuild.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>

RptBWDetl::RptBWDetl(AppState& st, QWidget* parent)
    : BillWiseReportWindow(st, parent, QStringLiteral("RptBWDetl"),
                           QStringLiteral("Bill Wise Outstanding Detail Report"), true)
{
    DTPFrDt = WindowBuild::named<QDateEdit>(this, QStringLiteral("DTPFrDt"));
    DTPFrDt->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    DTPFrDt->setCalendarPopup(true);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("From Date"), DTPFrDt);
    fields->addRow(QStringLiteral("As on Date"), DTPToDt);
    layOut(fields, QSize(401, 329));

    DTPFrDt->setDate(st.gdtFrDate);
    DTPToDt->setDate(QDate::currentDate());
    Populating();
    connect(cmdOk, &QPushButton::clicked, this, &RptBWDetl::cmdOk_Click);
}

void RptBWDetl::Populating() { m_picker->Populating(); }

void RptBWDetl::cmdOk_Click()
{
    if (DTPFrDt->date() > DTPToDt->date()) {
        Msg::show({QString(), QStringLiteral("ToDate can not be smaller than From Date"), Msg::Icon::None});
        return;
    }
    if (!prepareRun())
        return;
    Cr.setSelectionFormula(
        BillWiseAgeing::DetailSelection(DTPToDt->date(), m_st.gintNewId, m_st.gintOldId, m_picker->actId()));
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
    run();
}
