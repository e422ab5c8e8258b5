/*
 * Loads and stores the print setup of a report as one database row keyed by report id. Read looks
 * columns up by name and lays them over the defaults of RptPrnSetting, while Save replaces the
 * whole row by position, so a change to the table's columns affects the two differently.
 */
#include "printing/RptPrnSet.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace RptPrnSet {

namespace {

// The order must match RptPrnSetting::fonts, as Read uses one index for both. A prefix and a
// suffix make a column name: "CompFnt" and "Size" give "CompFntSize".
const std::array<QString, 5> kFontPrefix = {QStringLiteral("CompFnt"), QStringLiteral("CompAddFnt"),
                                            QStringLiteral("RptFnt"), QStringLiteral("ColHdngFnt"),
                                            QStringLiteral("ColBodyFnt")};

}  // namespace

std::optional<RptPrnSetting> Read(Connection& set, int reportId)
{
    QSqlQuery q =
        set.exec(QStringLiteral("Select * from RptPrnSet where ReportId = ?"), {reportId}, QStringLiteral("DispInfo "));
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    auto value = [&](const QString& column) { return q.value(r.indexOf(column)); };
    RptPrnSetting s;
    s.prnname = value(QStringLiteral("prnname")).toString();
    // Anything but 1, an empty column included, is read as landscape.
    s.orientation = value(QStringLiteral("Orientaion")).toInt() == 1 ? 1 : 2;
    s.topMargin = value(QStringLiteral("TopMargin")).toDouble();
    s.leftMargin = value(QStringLiteral("LeftMargin")).toDouble();
    for (std::size_t i = 0; i < kFontPrefix.size(); ++i) {
        const QString& p = kFontPrefix[i];
        RptFontSetting& f = s.fonts[i];
        const QString name = value(p + QStringLiteral("Name")).toString();
        if (!name.isEmpty())
            f.name = name;
        const double size = value(p + QStringLiteral("Size")).toDouble();
        if (size != 0)
            f.size = size;
        f.bold = value(p + QStringLiteral("Bold")).toInt() == 1;
        f.italic = value(p + QStringLiteral("itlc")).toInt() == 1;
    }
    s.frPage = value(QStringLiteral("FrPage")).toInt();
    s.toPage = value(QStringLiteral("ToPage")).toInt();
    return s;
}

void Save(Connection& set, int reportId, const RptPrnSetting& s)
{
    // The insert names no columns, so this order must be the table's own. There are 5 leading
    // values, 5 fonts of 4 values each and 2 page numbers, which makes 27 values and as many
    // marks.
    QVariantList values{reportId, s.prnname.trimmed(), s.orientation, s.topMargin, s.leftMargin};
    for (const RptFontSetting& f : s.fonts)
        values << f.name << f.size << (f.bold ? 1 : 0) << (f.italic ? 1 : 0);
    values << s.frPage << s.toPage;
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");

    // Delete and insert together, so a failed insert cannot lose the row.
    Transaction tx(set);
    set.execute(QStringLiteral("Delete from RptPrnSet where ReportId = ?"), {reportId}, QStringLiteral("Ok Click "));
    set.execute(QStringLiteral("Insert into RptPrnSet values (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                values, QStringLiteral("Ok Click "));
    tx.commit();
}

}  // namespace RptPrnSet
