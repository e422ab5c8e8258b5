/*
 * Loads and stores the single font row used for second-language text. Read takes the row with the
 * lowest FontId, and Save writes to that same row, so both work on one record even if the table
 * holds more. After the commit Save copies the stored values into AppState, which then matches the
 * row.
 */
#include "printing/FontSet.h"

#include "core/LibFun01.h"

#include <cmath>

#include <QSqlQuery>

namespace FontSet {

std::optional<OtherLanguageFont> Read(Connection& set)
{
    QSqlQuery q = set.exec(QStringLiteral("Select FontUsrName, FontName, RightToLeft, FontSize, FontBold, FontItalic "
                                          "From FontSet order by FontId"));
    if (!q.next())
        return std::nullopt;
    // RightToLeft is compared as the text "1", while bold and italic are compared as numbers;
    // other values count as false.
    return OtherLanguageFont{q.value(0).toString(), q.value(1).toString(),   q.value(2).toString() == "1",
                             q.value(3).toDouble(), q.value(4).toInt() == 1, q.value(5).toInt() == 1};
}

void Save(AppState& st, const OtherLanguageFont& f)
{
    Connection& set = *st.gcnSet;
    // The size column holds whole points.
    const int size = static_cast<int>(std::nearbyint(f.size));
    const QString rtl = f.rightToLeft ? QStringLiteral("1") : QStringLiteral("0");
    Transaction tx(set);
    const QVariant first = set.value(QStringLiteral("Select min(FontId) From FontSet"));
    // The order follows the placeholders of both statements below, which end with FontId, so one
    // list serves the update and the insert. A new column has to go before FontId in both.
    const QVariantList values{f.usrName, f.fontName, rtl, size, f.bold ? 1 : 0, f.italic ? 1 : 0, QString(), 0.0};
    if (first.isValid() && !first.isNull()) {
        set.execute(QStringLiteral("Update FontSet set FontUsrName = ?, FontName = ?, RightToLeft = ?, FontSize = ?, "
                                   "FontBold = ?, FontItalic = ?, FontExt1 = ?, FontExt2 = ? where FontId = ?"),
                    values + QVariantList{first});
    } else {
        const int id = static_cast<int>(LibFun01::GetNextId(set, QStringLiteral("Select Max(FontId) From FontSet")));
        set.execute(QStringLiteral("Insert into FontSet (FontUsrName, FontName, RightToLeft, FontSize, FontBold, "
                                   "FontItalic, FontExt1, FontExt2, FontId) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values + QVariantList{id});
    }
    tx.commit();
    // The state takes the rounded size and the "1"/"0" text rather than the caller's originals, so
    // the session uses what a later Read would give.
    st.gstrFontName = f.fontName;
    st.gstrRightToLeft = rtl;
    st.gintFontSize = size;
    st.gintFontBold = f.bold ? 1 : 0;
    st.gintFontItalic = f.italic ? 1 : 0;
}

}  // namespace FontSet
