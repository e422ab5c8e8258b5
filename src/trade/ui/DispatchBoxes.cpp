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

int DispatchBoxes::freightType() const
{
    const QString freight = CmbFrieghtType->currentText();
    return freight == QLatin1String("To Pay") ? 1 : freight == QLatin1String("Paid") ? 2 : 0;
}
