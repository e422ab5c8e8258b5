/*
 * Makes the dispatch boxes as children of a window and hands them back in caption order.
 * makeDispatch builds the whole block, while a window with fields of its own in between calls
 * makeOrder, makeDelivery and makeFreight itself. The boxes stay null until their part is made, so
 * showing or taking a document has to come after.
 */
#include "trade/ui/DispatchBoxes.h"

#include "core/ui/WindowBuild.h"

namespace {

QLineEdit* edit(QWidget* window, const QString& name, int maxLen)
{
    auto* e = WindowBuild::named<QLineEdit>(window, name);
    e->setMaxLength(maxLen);
    return e;
}

}  // namespace

void OrderBoxes::makeOrder(QWidget* window, const QString& orderNoName)
{
    txtOrderNo = edit(window, orderNoName, 20);
    DTPOrderDate = WindowBuild::dateField(window, QStringLiteral("DTPOrderDate"));
}

void DispatchBoxes::makeDispatch(QWidget* window, bool throughLast)
{
    const Names names;
    makeOrder(window, names.orderNo);
    makeDelivery(window, names, throughLast);
    makeFreight(window, false);
}

void DispatchBoxes::makeDelivery(QWidget* window, const Names& names, bool throughLast)
{
    // Kept because dispatchBoxes must later list the boxes in the order chosen here.
    m_throughLast = throughLast;
    // Qt's default focus order follows creation, so the carrier's box is made at one of two points
    // instead of being moved afterwards.
    if (!throughLast)
        TxtDispTrue = edit(window, QStringLiteral("TxtDispTrue"), 50);
    txtDispDocNo = edit(window, names.dispDocNo, 20);
    DTPDispDocDate = WindowBuild::dateField(window, QStringLiteral("DTPDispDocDate"));
    if (throughLast)
        TxtDispTrue = edit(window, QStringLiteral("TxtDispTrue"), 50);
    txtDestination = edit(window, names.destination, 50);
    TxtTermDelevary = edit(window, QStringLiteral("TxtTermDelevary"), 50);
}

void DispatchBoxes::makeFreight(QWidget* window, bool editable)
{
    CmbFrieghtType = WindowBuild::listField(window, QStringLiteral("CmbFrieghtType"), editable);
    // The order matters: showDispatch selects index 0 for type 1 and index 1 for type 2.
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
    // Compares the text, not the index, so in an editable list other typed words give 0, as does
    // an empty box.
    return freight == QLatin1String("To Pay") ? 1 : freight == QLatin1String("Paid") ? 2 : 0;
}
