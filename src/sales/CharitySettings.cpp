/*
 * Reads and replaces the single row of charity settings. Load turns the stored text and numbers
 * into a Charity, and Save writes one back as "1" or "0" with the two charges.
 */
#include "sales/CharitySettings.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"

#include <QSqlQuery>

namespace CharitySettings {

std::optional<Charity> Load(Connection& set)
{
    QSqlQuery q = set.exec(QStringLiteral("SELECT DiscReq, SerChargeCard, SerChargeOth FROM CharitySet ORDER BY CSId"),
                           {}, QStringLiteral("(DispData)"));
    // An empty table is reported as nothing, so the caller can tell it from stored zero charges.
    if (!q.next())
        return std::nullopt;
    Charity c;
    // Only a stored "0" turns the discount off; an empty value keeps it on.
    c.discReq = SqlText::text(q.value(0)).trimmed() != QLatin1String("0");
    c.serChargeCard = LibFun01::Val(q.value(1));
    c.serChargeOth = LibFun01::Val(q.value(2));
    return c;
}

void Save(Connection& set, const Charity& c)
{
    const QString step = QStringLiteral("(cmdOk click)");
    Transaction t(set);
    // The delete comes before nextKey so that the new row's id starts over. The commit follows the
    // insert, which keeps the old row from being given up before its replacement is written.
    set.execute(QStringLiteral("DELETE FROM CharitySet"), {}, step);
    const long long id = set.nextKey(QStringLiteral("CharitySet"), QStringLiteral("CSId"), step);
    set.execute(SqlText::insert(QStringLiteral("CharitySet"),
                                {QStringLiteral("CSId"), QStringLiteral("DiscReq"), QStringLiteral("SerChargeCard"),
                                 QStringLiteral("SerChargeOth")}),
                {id, c.discReq ? QStringLiteral("1") : QStringLiteral("0"), c.serChargeCard, c.serChargeOth}, step);
    t.commit();
}

}  // namespace CharitySettings
