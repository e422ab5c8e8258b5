/*
 * Rounds net amounts to a step of paise and answers questions about an account's group.
 * RoundNetAmt takes the step from its caller or from the company's options, and gives the amount
 * back unchanged whenever no usable step is found. The group checks turn a list of types into
 * bound parameters; the quoted form is first split by GroupTypes.
 */
#include "core/KeptRead.h"
#include "core/MdlMisc.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/Options.h"

#include <cmath>

namespace MdlMisc {

namespace {

void roundingMessage(const QString& text) { Msg::show({QString(), text, Msg::Icon::None, Msg::Ok, Msg::Ok}); }

// Rounds the paise of a whole-paise amount (sign removed) to the step.
long long roundPaise(long long paise, int stepPaise, int style)
{
    // Only the part below 100 paise is rounded. With 1037 paise and a step of 25, whole is 1000,
    // fraction 37, steps 1 and remainder 12.
    const long long whole = paise / 100 * 100;
    const long long fraction = paise % 100;
    const long long steps = fraction / stepPaise;
    const long long remainder = fraction % stepPaise;
    long long taken = 0;
    // Style 1 goes up unless already on a step (1037 gives 1050). Style 2 goes to the nearest, a
    // half going up (24 < 25, so 1025). For another style taken stays 0 and the paise are dropped
    // (1000).
    if (style == 1)
        taken = remainder == 0 ? steps : steps + 1;
    else if (style == 2)
        taken = remainder * 2 < stepPaise ? steps : steps + 1;
    return whole + taken * stepPaise;
}

}  // namespace

double RoundNetAmt(Connection& sys, int newId, double amount, int code)
{
    // Style 1 holds when the caller names a code; only code -1 reads both code and style from the
    // company's row.
    int style = 1;
    if (code == -1) {
        QString res1;
        try {
            QSqlQuery q = sys.exec(QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {newId},
                                   QStringLiteral("RoundNetAmt"));
            if (!q.next())
                return amount;
            res1 = q.value(0).isNull() ? QString() : q.value(0).toString();
        } catch (const DbError& e) {
            Msg::show({QStringLiteral("Korvane information message"),
                       LibFun01::StandardErrorText(QStringLiteral("Read the following message."), e.number(),
                                                   e.description(), sys.name()),
                       Msg::Icon::Critical, Msg::Ok, Msg::Ok});
            return amount;
        }
        const Options::CompanyOptions o = Options::CompanyOptionsFrom(res1, QString(), QString());
        // A missing code is reported, while a stored code of 0 passes silently below as no
        // rounding.
        if (o.RoundCodeText.isEmpty()) {
            roundingMessage(QStringLiteral("Rounding value is not given in database"));
            return amount;
        }
        code = o.RoundCode;
        style = o.RoundStyle == 0 ? 1 : o.RoundStyle;
    }

    // Indexed by code, in paise: code 3 is a step of 20. Each step divides 100, so a full unit is
    // always on a step.
    static const int kStepPaise[] = {0, 5, 10, 20, 25, 50, 100};
    if (code == 0)
        return amount;
    if (code < 1 || code > 6) {
        roundingMessage(QStringLiteral("Rounding value is not given properly"));
        return amount;
    }
    // Work in whole paise of the amount's two-decimal form, so 10.05 on a
    // 0.05 step stays 10.05 whatever binary fraction the double carries.
    // A negative amount is rounded as its absolute value, like its mirror sale.
    const double twoDecimals = LibFun01::RoundAmount(amount, 2);
    // The product can land a hair off a whole number, so it is rounded to the nearest paise, not
    // truncated.
    const long long paise = std::llround(std::fabs(twoDecimals) * 100.0);
    const long long rounded = roundPaise(paise, kStepPaise[code], style);
    const double result = double(rounded) / 100.0;
    // The sign comes back last: -10.37 with step 25 and style 1 gives -10.50, away from zero.
    return LibFun01::RoundAmount(twoDecimals < 0 ? -result : result, 2);
}

bool IsAccountOfGroupType(Connection& mst, long long actId, const QStringList& types)
{
    // No types can match nothing, and the query would otherwise hold an empty "in ()".
    if (types.isEmpty())
        return false;
    QStringList marks;
    // The account id is bound first because its placeholder stands before those of the types.
    QVariantList params{actId};
    for (const QString& t : types) {
        marks << QStringLiteral("?");
        params << t;
    }
    const QVariant v = LibFun01::GetScalar(
        mst,
        QStringLiteral("Select ActGrpMst.ActGrpId from ActMst, ActGrpMst where ActMst.ActGrpId = ActGrpMst.ActGrpId "
                       "and ActId = ? and ActGrpType in (%1)")
            .arg(marks.join(QStringLiteral(", "))),
        params);
    // No row, and a failure GetScalar has already shown, both come back as "", which reads as 0
    // and so gives false.
    return LibFun01::Val(v) > 0;
}

// The text "'A', 'B'" gives A and B. Items without quotes are kept as they are, and empty ones are
// dropped, even when quoted.
QStringList GroupTypes(const QString& quotedTypes)
{
    QStringList types;
    for (QString t : quotedTypes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        t = t.trimmed();
        if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
            t = t.mid(1, t.size() - 2);
        if (!t.isEmpty())
            types << t;
    }
    return types;
}

// One read gives the account's own group id and whether its type is among kNoBillWiseGroupTypes.
// The left join keeps an account whose group row is missing, so found is still true then. With no
// such account only actId is set.
AccountGroup ReadAccountGroup(Connection& mst, long long actId, const QString& step)
{
    QStringList marks;
    QVariantList params;
    for (const QString& t : GroupTypes(kNoBillWiseGroupTypes)) {
        marks << QStringLiteral("?");
        params << t;
    }
    // Here the account id is bound last, since the types' placeholders come earlier, in the select
    // list.
    params << actId;
    AccountGroup g;
    g.actId = actId;
    KeptRead::EachRow(mst,
                      QStringLiteral("SELECT ActMst.ActGrpId, CASE WHEN ActGrpMst.ActGrpType IN (%1) THEN "
                                     "ActGrpMst.ActGrpId END, ActGrpMst.ActGrpId FROM ActMst LEFT JOIN ActGrpMst "
                                     "ON ActGrpMst.ActGrpId = ActMst.ActGrpId WHERE ActMst.ActId = ?")
                          .arg(marks.join(QStringLiteral(", "))),
                      params, step, [&](const QSqlQuery& q) {
                          // Only the first row counts; later ones are passed over.
                          if (g.found)
                              return;
                          g.found = true;
                          g.ownGrpId = q.value(0).toLongLong();
                          // The CASE has no ELSE, so a type outside the list yields Null instead
                          // of the group's id.
                          g.noBillWise = LibFun01::Val(q.value(1)) > 0;
                          g.grpId = static_cast<long long>(LibFun01::Val(q.value(2)));
                      });
    return g;
}

bool IsAccountOfGroupType(Connection& mst, long long actId, const QString& quotedTypes)
{
    return IsAccountOfGroupType(mst, actId, GroupTypes(quotedTypes));
}

}  // namespace MdlMisc
