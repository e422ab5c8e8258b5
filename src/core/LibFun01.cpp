#include "core/LibFun01.h"

#include "core/Msg.h"

#include <QSqlQuery>

namespace LibFun01 {

namespace {
const QString kRequest = QStringLiteral(
    "Please write down the above error number and message, and contact "
    "Korvane support department. It is recommended that you capture "
    "the screen by 'Print Screen' key and save it.");
}

QString StandardErrorText(const QString& heading, int number, const QString& description, const QString& source)
{
    QString body = QString::number(number) + QLatin1Char(' ') + description;
    if (!source.isEmpty())
        body += QLatin1Char(' ') + source;
    return heading + QStringLiteral("\n\n") + body + QStringLiteral("\n\n") + kRequest;
}

QVariant GetScalar(Connection& cn, const QString& sql, const QVariantList& params)
{
    try {
        const QVariant v = cn.value(sql, params, QStringLiteral("GetScalar"));
        if (!v.isValid() || v.isNull())
            return QString();
        return v;
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("Korvane information message"),
                   StandardErrorText(QStringLiteral("Read the following message."), e.number(), e.description(),
                                     cn.name()),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return QString();
    }
}

double GetNextId(Connection& cn, const QString& sql, const QVariantList& params)
{
    try {
        const QVariant v = cn.value(sql, params, QStringLiteral("GetNextId"));
        if (!v.isValid() || v.isNull())
            return 1;
        return v.toDouble() + 1;
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("Korvane information message"),
                   StandardErrorText(QStringLiteral("Read the following message (01/03)."), e.number(),
                                     e.description(), QString()),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return 0;
    }
}

long long NextId(Connection& cn, const QString& table, const QString& keyColumn)
{
    return static_cast<long long>(GetNextId(cn, QStringLiteral("Select max(%1) from %2").arg(keyColumn, table)));
}

bool RecExists(Connection& cn, const QString& sql, const QVariantList& params)
{
    try {
        return cn.exists(sql, params, QStringLiteral("RecExists"));
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("Information message"),
                   QStringLiteral("Information message(01/04).\r\r") + QString::number(e.number()) +
                       QLatin1Char(' ') + e.description() +
                       QStringLiteral("\r\rPlease write down the above message , and contact "
                                      "Korvane support department. It is recommended that you capture "
                                      "the screen by 'Print Screen' key and save it."),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    }
}

}  // namespace LibFun01
