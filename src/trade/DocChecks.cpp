#include "trade/DocChecks.h"

#include "core/Msg.h"

namespace DocChecks {

QVariantList ProductIds(const QList<TradeLine>& lines)
{
    QVariantList ids;
    for (const TradeLine& l : lines)
        if (!ids.contains(l.prdId()))
            ids << l.prdId();
    return ids;
}

SavePolicy::Boxes SaveBoxes(const QString& busy)
{
    return {[busy](const DbError&) {
                return Msg::Box{TitleBusy, busy, Msg::Icon::Information, Msg::Ok, Msg::Ok};
            },
            [](const DbError& e) {
                return Msg::Box{QStringLiteral("Informative message"),
                                QStringLiteral("(Saving): ") + e.description() + QLatin1Char(' ') +
                                    QString::number(e.number()) + QLatin1Char(' ') + e.step() + QStringLiteral("\r\r") +
                                    QStringLiteral("Please save this bill after some time."),
                                Msg::Icon::Warning, Msg::Ok, Msg::Ok};
            }};
}

}  // namespace DocChecks
