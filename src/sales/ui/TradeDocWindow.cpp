#include "sales/ui/TradeDocWindow.h"

#include "masters/ui/frmSrchPhrmDoc.h"
#include "sales/SalesDoc.h"

TradeDocWindow::TradeDocWindow(AppState& st, DocFrame::State& frame, Texts texts, QWidget* parent)
    : DocWindow(st, frame, std::move(texts), parent)
{
    searchDoc = [this] {
        frmSrchPhrmDoc dlg(m_st, this);
        dlg.exec();
        return m_st.glngSrchDocId;
    };
}

QList<DocFrame::SeriesRow> TradeDocWindow::readSeries(const QString& prefix)
{
    QList<DocFrame::SeriesRow> rows;
    for (const SalesDoc::SeriesRow& r : SalesDoc::Series(m_st, docKind(), prefix))
        rows.append({r.spId, r.docNo});
    return rows;
}

long long TradeDocWindow::readNextNo(const QString& prefix) { return SalesDoc::NextDocNo(m_st, docKind(), prefix); }

long long TradeDocWindow::readFind(const QString& prefix, long long no)
{
    return SalesDoc::FindDoc(m_st, docKind(), prefix, no);
}

DocFrame::Number TradeDocWindow::readNumber(long long id)
{
    const SalesDoc::DocNumber n = SalesDoc::NumberOf(m_st, id);
    return {n.found, n.prefix, n.docNo};
}
