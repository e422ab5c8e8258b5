#include "tax/ui/Gstr3BList.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "tax/ui/rptLX.h"

#include <utility>

namespace Gstr3BList {

namespace {

template <class F>
bool guarded(const QString& label, F&& f)
{
    return ErrorBox::guardWith(std::forward<F>(f),
                               [&label](const DbError& e) { Msg::info(e.userText(label, DbError::Form::Described)); });
}

}  // namespace

rptLX* ShowGSTR3B(AppState& st, Gstr3B::Params& p, QWidget* parent)
{
    p.from = LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, p.from);
    p.to = LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, p.to);
    long long runId = 0;
    if (!guarded(QStringLiteral("(Pros3B) "), [&] { runId = Gstr3B::WriteRun(*st.gcnDatWk, Gstr3B::Compute(st, p)); }))
        return nullptr;
    ListReportData::Table rows;
    const bool read = guarded(QStringLiteral("(Printing) "), [&] { rows = Gstr3B::ReadRun(*st.gcnDatWk, runId); });
    rptLX* w = nullptr;
    if (read && rows.rows.isEmpty()) {
        Msg::info(QStringLiteral("There is no record for this report."));
    } else if (read) {
        w = new rptLX(st, parent);
        w->frmParent = parent;
        w->strRptTitle = Gstr3B::Title(p);
        w->dtFr = p.from;
        w->dtTo = p.to;
        w->strTotal = QStringLiteral("NO");
        w->rsRpt = rows;
        w->show();
    }
    guarded(QStringLiteral("(Printing) "), [&] { Gstr3B::DeleteRun(*st.gcnDatWk, runId); });
    return w;
}

}  // namespace Gstr3BList
