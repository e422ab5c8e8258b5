/*
 * Translates the callers' mode numbers and side texts into requests to ActBal and hands its
 * figures back. Both period totals build their request with periodAsk; LXActOrCr adds the year's
 * first day, by which the opening comes in, and LXActDrCr leaves that field unset. Failures
 * differ: LXActOrCr shows a box and returns 0, while the other two let DbError pass to the caller.
 */
#include "core/LibActBal02.h"

#include "core/ActBal.h"
#include "core/LibFun01.h"
#include "core/Msg.h"

namespace LibActBal02 {
namespace {

// The side is compared trimmed and without case: " cr " gives Credit, and any other text, even an
// empty one, gives Debit.
ActBal::PeriodAsk periodAsk(const QDate& from, const QDate& to, const QString& side, int mode)
{
    ActBal::PeriodAsk a;
    a.side = side.trimmed().compare(QLatin1String("CR"), Qt::CaseInsensitive) == 0 ? ActBal::Side::Credit
                                                                                   : ActBal::Side::Debit;
    a.period = mode == 1 ? ActBal::Period::Range : mode == 2 ? ActBal::Period::Month : ActBal::Period::All;
    a.from = from;
    a.to = to;
    return a;
}

void showFailure(const QString& tag, const DbError& e)
{
    Msg::show({QStringLiteral("Information Message"), e.userText(tag + QLatin1Char(' '), DbError::Form::Numbered),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

}  // namespace

double LXActBal(long long actId, const QDate& date, const QString& mode, Connection& year, Connection& /*mst*/,
                int newId, int oldId, const QString& sttsId, long long costId)
{
    // A failing read is thrown: the prints and windows that ask say in their
    // own words which step failed.
    const double bal = ActBal::Balance(year, actId, date, ActBal::UptoOf(mode), {newId, oldId, sttsId, costId});
    // Rounds a half by its decimal digits, so a balance of 2.675 becomes 2.68.
    return LibFun01::RoundAmount(bal, 2);
}

double LXActOrCr(long long actId, const QDate& from, const QDate& to, const QString& side, Connection& year,
                 Connection& /*mst*/, int newId, int oldId, const QString& sttsId, int mode, long long costId,
                 const QDate& yearStart)
{
    ActBal::PeriodAsk a = periodAsk(from, to, side, mode);
    a.yearStart = yearStart;
    try {
        return ActBal::PeriodTotal(year, actId, a, {newId, oldId, sttsId, costId});
    } catch (const DbError& e) {
        showFailure(QStringLiteral("LXActOrCr"), e);
        return 0;
    }
}

double LXActDrCr(long long actId, const QDate& from, const QDate& to, const QString& side, Connection& year,
                 Connection& /*mst*/, int newId, int oldId, const QString& sttsId, int mode)
{
    return ActBal::PeriodTotal(year, actId, periodAsk(from, to, side, mode), {newId, oldId, sttsId, 0});
}

}  // namespace LibActBal02
