/*
 * Builds the text pieces of a register's selection formula and hands a finished Job to the report
 * request. A register joins the clauses itself, beginning with the period, since the company, kind
 * and line clauses open with "and". Fill then settles the file name for the database dialect, sets
 * the selection and formulas, and adds password and data files where the dialect or the job asks
 * for them.
 */
#include "reports/RegisterReport.h"

#include "printing/ReportFormulas.h"

namespace RegisterReport {

QString DateParts(const QDate& d)
{
    return QString::number(d.year()) + QLatin1Char(',') + QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) +
           QLatin1Char(',') + QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString PeriodClause(const QString& field, const QDate& from, const QDate& to, const QString& joint)
{
    // Both ends belong to the period. The joint is inserted as given, so its spacing is the
    // caller's.
    return field + QStringLiteral(" >= date(") + DateParts(from) + QLatin1Char(')') + joint + field +
           QStringLiteral(" <= date(") + DateParts(to) + QLatin1Char(')');
}

QString CompanyClause(const AppState& st)
{
    return QStringLiteral(" and {SP.NewId} = ") + QString::number(st.gintNewId) + QStringLiteral(" and {SP.OldId} = ") +
           QString::number(st.gintOldId);
}

QString KindClause(int docId) { return QStringLiteral(" and {SP.DocId} = ") + QString::number(docId); }

QString LineJoin() { return QStringLiteral(" and {SP.SPId} = {SPDet.SPId}"); }

QString KindText(int docId, bool retailIsSales)
{
    // An unlisted kind gives an empty text, as does 210 when retail is not counted as sales.
    switch (docId) {
    case 92:
    case 117:
    case 119: return QStringLiteral("Purchase Voucher");
    case 93:
    case 118:
    case 120: return QStringLiteral("Sales Invoice");
    case 210: return retailIsSales ? QStringLiteral("Sales Invoice") : QString();
    case 94: return QStringLiteral("GRN");
    case 95: return QStringLiteral("Delivery Challan");
    case 96: return QStringLiteral("Sales Return");
    case 97: return QStringLiteral("Purchase Return");
    default: return {};
    }
}

QList<QPair<int, QString>> CompanyFormulas(const AppState& st)
{
    using ReportFormulas::text;
    return {{1, text(QStringLiteral("CompName"), st.gstrCompName)},
            {2, text(QStringLiteral("CompAdd1"), st.gstrCompAdd1)},
            {3, text(QStringLiteral("CompAdd2"), st.gstrCompAdd2)},
            {4, text(QStringLiteral("CompCity"), st.gstrCompCity)},
            {5, text(QStringLiteral("CompPin"), st.gstrCompPin)},
            {6, text(QStringLiteral("CompPhone1"), st.gstrCompPhone)}};
}

QString TitleFormula(const Job& job)
{
    // The title stands between apostrophes, so it must be quoted or an apostrophe inside it would
    // end the text early.
    return job.titleName + QStringLiteral("= '") + ReportFormulas::quoted(job.title) + QLatin1Char('\'');
}

QList<QString> DataFiles(const AppState& st, const Job& job)
{
    QList<QString> files;
    // When slotKinds is set it decides alone, and the count and slot lists of the job are ignored:
    // "YMW" gives year, masters, work. Any letter other than Y or W means masters.
    for (const QChar k : job.slotKinds)
        files << (k == u'Y' ? st.gstrYearDb : k == u'W' ? st.gstrDatWkDb : st.gstrMstDb);
    if (!files.isEmpty())
        return files;
    // The work slots are tested first, so they win even over slots 0 and 1. Five files with work
    // slot 4 give year, year, masters, masters, work.
    for (int slot = 0; slot < job.dataFiles; ++slot)
        files << (job.workSlots.contains(slot)               ? st.gstrDatWkDb
                  : slot < 2 || job.yearSlots.contains(slot) ? st.gstrYearDb
                                                             : st.gstrMstDb);
    return files;
}

void Fill(ReportRequest& r, const AppState& st, const Job& job)
{
    const bool files = st.gintSqlType == 1;
    QString name = job.file;
    // Without a named twin the last four characters are replaced, so the file name must end in
    // ".rpt": "RptA.rpt" becomes "RptASQL.rpt".
    if (!files && !job.filesAlways && !name.isEmpty())
        name = job.serverFile.isEmpty() ? name.chopped(4) + QStringLiteral("SQL.rpt") : job.serverFile;
    // The backslash is added only to a real name, so a job without a file hands over an empty
    // text.
    r.setReportFileName(name.isEmpty() ? QString() : QStringLiteral("\\") + name);
    r.setSelectionFormula(job.selection);
    for (const auto& [slot, text] : CompanyFormulas(st))
        r.setFormula(slot, text);
    if (!job.title.isEmpty())
        r.setFormula(7, TitleFormula(job));
    // Set after the company and title formulas so that the job's own formula for the same slot has
    // the last word.
    for (const auto& [slot, text] : job.formulas)
        r.setFormula(slot, text);
    if (!files && !job.filesAlways)
        return;
    r.setPassword(QStringLiteral("\n") + st.gstrDbPwd);
    const QList<QString> data = DataFiles(st, job);
    // Data file slots count from 0, while the formula slots above begin at 1.
    for (int slot = 0; slot < data.size(); ++slot)
        r.setDataFile(slot, data.at(slot));
}

}  // namespace RegisterReport
