/*
 * Finds the highest number of a document series, or the row that holds a given number. Each query
 * takes its table and column names from info and its condition from seriesWhere, so the search for
 * the next number and the check for a taken one agree on what a series is. FreeDocNo combines the
 * two for a save. The connection is the caller's throughout.
 */
#include "core/DocNo.h"

namespace DocNo {

namespace {

struct TableInfo {
    QString table;
    QString idColumn;
    QString prefixColumn;
    bool liveOnly;  // vouchers: only rows of the live status count
    bool textKind;  // File1 keeps its kind as text
};

TableInfo info(DocTable t)
{
    switch (t) {
    case DocTable::SPT: return {QStringLiteral("SPT"), QStringLiteral("SPId"), QStringLiteral("DocPref"), false, false};
    case DocTable::File1:
        return {QStringLiteral("File1"), QStringLiteral("File1Id"), QStringLiteral("DocPref"), true, true};
    case DocTable::SF1:
        return {QStringLiteral("SF1"), QStringLiteral("SF1Id"), QStringLiteral("DocPrefix"), false, false};
    case DocTable::SP:
    default: return {QStringLiteral("SP"), QStringLiteral("SPId"), QStringLiteral("DocPref"), false, false};
    }
}

// Condition of the series and its bound values. The prefix is compared as
// the prefix indexes of the year's tables hold it: one index step finds
// the highest number; the two must change together.
QString seriesWhere(const TableInfo& ti, const Series& s, QVariantList& params)
{
    // The values are appended in the order of the question marks; a condition added here needs its
    // value at the same place in the list.
    QString where = QStringLiteral("NewId = ? and OldId = ? and upper(trim(coalesce(%1, ''))) = ? and DocId = ?")
                        .arg(ti.prefixColumn);
    params << s.newId << s.oldId << s.prefix.trimmed().toUpper();
    // The kind is bound with the type the column has, so kind 5 goes to File1 as the text "5" and
    // to the other tables as a number.
    params << (ti.textKind ? QVariant(QString::number(s.docId)) : QVariant(s.docId));
    if (ti.liveOnly) {
        where += QStringLiteral(" and SttsId = ?");
        params << QStringLiteral("1");
    }
    return where;
}

}  // namespace

QString NextDocNoText(const Series& series, QVariantList& params)
{
    const TableInfo ti = info(series.table);
    // The list is emptied first, so a caller may reuse one from an earlier statement.
    params.clear();
    const QString where = seriesWhere(ti, series, params);
    return QStringLiteral("Select max(DocNo) from %1 where %2").arg(ti.table, where);
}

long long NextDocNo(Connection& cn, const Series& series)
{
    QVariantList params;
    const QString text = NextDocNoText(series, params);
    return DocNoAfter(cn.value(text, params, QStringLiteral("NextDocNo")));
}

long long DocNoAfter(const QVariant& highest)
{
    // max() over no rows still returns one row, holding NULL, which is how an empty series arrives
    // here. A highest number of 41 gives 42.
    if (!highest.isValid() || highest.isNull())
        return 1;
    return static_cast<long long>(highest.toDouble()) + 1;
}

long long DocIdOfNo(Connection& cn, const Series& series, long long docNo)
{
    const TableInfo ti = info(series.table);
    QVariantList params;
    const QString where = seriesWhere(ti, series, params);
    // The number goes last because its question mark follows the condition of the series.
    params << docNo;
    const QVariant v =
        cn.value(QStringLiteral("Select %1 from %2 where %3 and DocNo = ?").arg(ti.idColumn, ti.table, where), params,
                 QStringLiteral("DocIdOfNo"));
    if (!v.isValid() || v.isNull())
        return 0;
    return v.toLongLong();
}

bool IsDocNoTaken(Connection& cn, const Series& series, long long docNo) { return DocIdOfNo(cn, series, docNo) > 0; }

long long FreeDocNo(Connection& cn, const Series& series, long long shownNo)
{
    // A shown number of zero or less counts as none and goes straight to the next of the series.
    if (shownNo > 0 && !IsDocNoTaken(cn, series, shownNo))
        return shownNo;
    return NextDocNo(cn, series);
}

}  // namespace DocNo
