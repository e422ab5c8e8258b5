#include "trade/ui/DispatchBoxes.h"

#include "core/ui/WindowBuild.h"

void DispatchBoxes::makeDispatch(QWidget* window, bool throughLast)
{
    auto edit = [window](const char* name, int maxLen) {
        auto* e = WindowBuild::named<QLineEdit>(window, QString::fromLatin1(name));
        e->setMaxLength(maxLen);
        return e;
    };
    auto date = [window](const char* name) { return WindowBuild::dateField(window, QString::fromLatin1(name)); };
    m_throughLast = throughLast;
    txtOrderNo = edit("txtOrderNo", 20);
    DTPOrderDate = date("DTPOrderDate");
    if (!throughLast)
        TxtDispTrue = edit("TxtDispTrue", 50);
    txtDispDocNo = edit("txtDispDocNo", 20);
    DTPDispDocDate = date("DTPDispDocDate");
    if (throughLast)
        TxtDispTrue = edit("TxtDispTrue", 50);
    txtDestination = edit("txtDestination", 50);
    TxtTermDelevary = edit("TxtTermDelevary", 50);
    CmbFrieghtType = WindowBuild::listField(window, QStringLiteral("CmbFrieghtType"), false);
    CmbFrieghtType->addItems({QStringLiteral("To Pay"), QStringLiteral("Paid")});
    TxtFrieghtValue = WindowBuild::named<QLineEdit>(window, QStringLiteral("TxtFrieghtValue"));
}

QList<DispatchBoxes::Captioned> DispatchBoxes::dispatchBoxes() const
{
    const Captioned through{QStringLiteral("Dispatch Through"), TxtDispTrue};
    QList<Captioned> boxes{{QStringLiteral("Order No"), txtOrderNo}, {QStringLiteral("Order Date"), DTPOrderDate}};
    if (m_throughLast)
        boxes << Captioned{QStringLiteral("Dispatch Doc No"), txtDispDocNo}
              << Captioned{QStringLiteral("Dispatch Date"), DTPDispDocDate} << through;
    else
        boxes << through << Captioned{QStringLiteral("Dispatch Doc No"), txtDispDocNo}
              << Captioned{QStringLiteral("Dispatch Date"), DTPDispDocDate};
    return boxes << Captioned{QStringLiteral("Destination"), txtDestination}
                 << Captioned{QStringLiteral("Terms Of Delivery"), TxtTermDelevary}
                 << Captioned{QStringLiteral("Frieght Type"), CmbFrieghtType}
                 << Captioned{QStringLiteral("Frieght Value"), TxtFrieghtValue};
}

int DispatchBoxes::freightType() const
{
    const QString freight = CmbFrieghtType->currentText();
    return freight == QLatin1String("To Pay") ? 1 : freight == QLatin1String("Paid") ? 2 : 0;
}
