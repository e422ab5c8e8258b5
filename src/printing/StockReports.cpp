#include "printing/StockReports.h"

#include "core/Msg.h"
#include "printing/ReportFormulas.h"

namespace StockReports {

namespace {

const QString kOpening = QStringLiteral("Opening Stock");
const QString kExcess = QStringLiteral("Excess Of Stock");
const QString kShortage = QStringLiteral("Shortage Of Stock");

struct Row {
    Viewer viewer;
    Kind kind;
};

// Excess and shortage share one report file per viewer; formula 6 tells
// them apart.
const QList<Row>& rows()
{
    static const QList<Row> r{
        {Viewer::Batches, {99, kOpening, QStringLiteral("\\RptPhrmOpStk.rpt"), QString(), QStringLiteral("MYM")}},
        {Viewer::Batches, {101, kExcess, QStringLiteral("\\RptPhrmShortStk.rpt"), kExcess, QStringLiteral("YYYYMM")}},
        {Viewer::Batches,
         {100, kShortage, QStringLiteral("\\RptPhrmShortStk.rpt"), kShortage, QStringLiteral("YYYYMM")}},
        {Viewer::Plain, {83, kExcess, QStringLiteral("\\RptShortStk.rpt"), kExcess, QStringLiteral("YYMM")}},
        {Viewer::Plain, {82, kShortage, QStringLiteral("\\RptShortStk.rpt"), kShortage, QStringLiteral("YYMM")}},
    };
    return r;
}

// The server back end's twin of a report file: "\RptPhrmOpStkSQL.rpt".
QString serverTwin(const QString& reportFile)
{
    QString f = reportFile;
    return f.insert(f.size() - 4, QStringLiteral("SQL"));
}

void setPassword(ReportRequest& r, const AppState& st) { r.setPassword(QStringLiteral("\n") + st.gstrDbPwd); }

}  // namespace

std::optional<Kind> kindOf(Viewer viewer, int docId)
{
    for (const Row& row : rows())
        if (row.viewer == viewer && row.kind.docId == docId)
            return row.kind;
    return std::nullopt;
}

QString captionOf(Viewer viewer, int docId)
{
    const std::optional<Kind> k = kindOf(viewer, docId);
    return k ? k->caption : QString();
}

void setUpDocument(ReportRequest& r, const AppState& st, Viewer viewer, int docId, const Document& doc)
{
    const std::optional<Kind> kind = kindOf(viewer, docId);
    // The batch viewer has server twins of its files, which take no password
    // and no data files.
    const bool files = viewer != Viewer::Batches || st.backEnd() == BackEnd::Files;
    if (kind) {
        r.setReportFileName(files ? kind->reportFile : serverTwin(kind->reportFile));
        // Opening stock is one document per company and year; the report
        // definition keeps it to the open ones.
        r.setSelectionFormula(kind->docId == 99 ? QStringLiteral("{OpStk.DocId} = 99")
                                                : QStringLiteral("{SF1.SF1Id} = ") + QString::number(doc.sf1Id));
    }
    if (files)
        setPassword(r, st);
    // On the server too: the report shows the company only through these.
    ReportFormulas::setCompany(r, st);
    if (!kind)
        return;
    if (!kind->heading.isEmpty())
        r.setFormula(6, QStringLiteral("RptHdng='") + kind->heading + QLatin1Char('\''));
    if (files)
        for (int i = 0; i < kind->dataFiles.size(); ++i)
            r.setDataFile(i, kind->dataFiles.at(i) == QLatin1Char('M') ? st.gstrMstDb : st.gstrYearDb);
}

void setUpLog(ReportRequest& r, const AppState& st)
{
    r.setReportFileName(QStringLiteral("\\RptStkLog.rpt"));
    r.setSelectionFormula(QStringLiteral("{StkLog.NewId} = ") + QString::number(st.gintNewId));
    setPassword(r, st);
    ReportFormulas::setCompany(r, st);
    r.setFormula(6, QStringLiteral("CompState= '") + st.gstrCompState + QLatin1Char('\''));
    r.setFormula(7, QStringLiteral("CompPhone='") + st.gstrCompPhone + QLatin1Char('\''));
    r.setDataFile(0, st.gstrStkLogDb);
}

void run(ReportRequest& r, Viewer viewer)
{
    try {
        r.run();
    } catch (const ReportError& e) {
        switch (viewer) {
        case Viewer::Batches:
            Msg::show({QStringLiteral("information message"), QStringLiteral("(Printing ) ") + e.description(),
                       Msg::Icon::Information});
            break;
        case Viewer::Plain:
            Msg::show({QStringLiteral("Informative message"), e.describedText(), Msg::Icon::Warning});
            break;
        case Viewer::Log:
            Msg::show({QStringLiteral("Informative message"), QStringLiteral("(Printing) ") + e.describedText(),
                       Msg::Icon::Information});
            break;
        }
    }
}

}  // namespace StockReports
