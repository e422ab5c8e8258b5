/*
 * Three print dialogs for master lists follow one pattern: prepare the output, describe the report
 * in Cr, run it. The product dialog works out its file and row selection from the kind and
 * database type, then fills in the company formulas itself. The unit and account dialogs leave
 * most of that to helpers of the base class.
 */
#include "printing/ui/RptPrdMst.h"

#include "core/Msg.h"
#include "printing/ReportError.h"
#include "printing/ReportFormulas.h"

namespace {

// Runs the report; an error of the engine shows under the window's label.
void runOrSay(ReportRequest& r, const QString& label)
{
    // Only ReportError is caught; an exception of another type passes on to the caller.
    try {
        r.run();
    } catch (const ReportError& e) {
        Msg::error(label + QString::number(e.number()) + QLatin1Char(' ') + e.description(),
                   QStringLiteral("Information Message"));
    }
}

}  // namespace

RptPrdMst::RptPrdMst(AppState& st, const OpenRequest& req, QWidget* parent)
    : OutputDialog(st, parent, QStringLiteral("RptPrdMst"), QStringLiteral("Product Master Report"), QSize(356, 208)),
      kind(req.docId)
{
}

RptPrdMst::Run RptPrdMst::RunOf(int docId, int sqlType, int newId)
{
    // Types 2 to 4 take the SQL variant of the report file, other values the plain one. With docId
    // 2, type 3 and newId 5 the result is \RptPrdMstSQL.rpt with three NewId fields each compared
    // to 5.
    const bool server = sqlType >= 2 && sqlType <= 4;
    const QString n = QString::number(newId);
    switch (docId) {
    case 1:
        return {server ? QStringLiteral("\\RptActMstSQL.rpt") : QStringLiteral("\\RptActMst.rpt"),
                QStringLiteral("{ActGrpMst.NewId} = ") + n + QStringLiteral(" And {ActMst.NewId} = ") + n};
    case 2:
        return {server ? QStringLiteral("\\RptPrdMstSQL.rpt") : QStringLiteral("\\RptPrdMst.rpt"),
                QStringLiteral("{PrdGrpMn.NewId} = ") + n + QStringLiteral(" And {PrdGrpMst.NewId} = ") + n +
                    QStringLiteral(" And {PrdMst.NewId} = ") + n};
    default: return {};
    }
}

void RptPrdMst::cmdOk_Click()
{
    if (!fraOutPut->prepare(Cr))
        return;
    // The database type and NewId are read at Ok, not when the dialog was opened.
    const Run run = RunOf(kind, m_st.gintSqlType, m_st.gintNewId);
    Cr.setReportFileName(run.file);
    Cr.setSelectionFormula(run.selection);
    using ReportFormulas::text;
    Cr.setFormula(1, text(QStringLiteral("CompName"), m_st.gstrCompName));
    Cr.setFormula(2, text(QStringLiteral("Address"), m_st.gstrCompAdd1 + QStringLiteral(", ") + m_st.gstrCompAdd2));
    Cr.setFormula(4, text(QStringLiteral("City"), m_st.gstrCompCity + QStringLiteral(" - ") + m_st.gstrCompPin));
    // Type 1 alone gets a password and file paths; slots 0, 1 and 2 all point to the masters
    // database.
    if (m_st.gintSqlType == 1) {
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd2);
        for (int slot = 0; slot < 3; ++slot)
            Cr.setDataFile(slot, m_st.gstrMstDb);
    }
    runOrSay(Cr, QStringLiteral("(Ok Click) "));
}

RptUnitMst::RptUnitMst(AppState& st, QWidget* parent)
    : OutputDialog(st, parent, QStringLiteral("RptUnitMst"), QStringLiteral("Unit Master Report"), QSize(356, 208))
{
}

void RptUnitMst::cmdOk_Click()
{
    if (!fraOutPut->prepare(Cr))
        return;
    setMastersList(QStringLiteral("RptUnitMst"));
    runOrSay(Cr, QStringLiteral("Command Ok Click "));
}

RptActMst::RptActMst(AppState& st, QWidget* parent)
    : OutputDialog(st, parent, QStringLiteral("RptActMst"), QStringLiteral("Account Master Report"), QSize(358, 204))
{
}

void RptActMst::cmdOk_Click()
{
    if (!fraOutPut->prepare(Cr))
        return;
    Cr.setReportFileName(QStringLiteral("\\RptActMst.rpt"));
    // The masters database by its path, as every other list hands it.
    setCompanyAndMasters(true);
    // Set after the shared setup, so this phone and the masters path in slot 1 stand even if that
    // setup wrote the same slots.
    Cr.setFormula(6, ReportFormulas::text(QStringLiteral("CompPhone"), m_st.gstrCompPhone));
    Cr.setDataFile(1, m_st.gstrMstDb);
    Cr.runAndReport();
}
