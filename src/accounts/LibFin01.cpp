#include "accounts/LibFin01.h"

#include "core/Msg.h"

namespace LibFin01 {

void UpdateAccount(long long actId, long long docId, long long vchId, const QDate& date, int newId, int oldId,
                   long long costId, long long gdnId, int locId, const QString& op, Connection& cn, double amount,
                   const QString& side)
{
    Q_UNUSED(actId);
    Q_UNUSED(docId);
    Q_UNUSED(vchId);
    Q_UNUSED(date);
    Q_UNUSED(newId);
    Q_UNUSED(oldId);
    Q_UNUSED(costId);
    Q_UNUSED(locId);
    Q_UNUSED(op);
    Q_UNUSED(cn);
    Q_UNUSED(amount);
    Q_UNUSED(side);
    if (gdnId > 0)
        Msg::show(
            {QString(), QStringLiteral("KV_GdnId : ") + QString::number(gdnId), Msg::Icon::None, Msg::Ok, Msg::Ok});
}

}  // namespace LibFin01
