#include "trade/ui/TradeFooterBoxes.h"

#include "core/LibFun01.h"
#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

using WindowBuild::named;

void TradeFooterBoxes::makeFooter(QWidget* window, const Kind& kind)
{
    const auto edit = [window](const QString& name) { return named<QLineEdit>(window, name); };
    const auto figure = [window, &kind](const QString& name) {
        auto* l = named<QLabel>(window, name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(kind.figureWidth);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    TxtDiscRate = edit(kind.discRateName);
    TxtDiscVal = edit(QStringLiteral("TxtDiscVal"));
    CboTax = WindowBuild::listField(window, QStringLiteral("CboTax"), false);
    TxtSTaxRate = edit(QStringLiteral("TxtSTaxRate"));
    TxtSTaxVal = edit(QStringLiteral("TxtSTaxVal"));
    Label1 = named<QLabel>(window, QStringLiteral("Label1"), kind.freeGoodsCaption);
    TxtFGRate = edit(QStringLiteral("TxtFGRate"));
    TxtFGVal = edit(QStringLiteral("TxtFGVal"));
    TxtAORate = edit(QStringLiteral("TxtAORate"));
    TxtAOVal = edit(QStringLiteral("TxtAOVal"));
    TxtLORate = edit(QStringLiteral("TxtLORate"));
    TxtLOVal = edit(QStringLiteral("TxtLOVal"));
    LblGross = figure(QStringLiteral("LblGross"));
    LblNet = figure(QStringLiteral("LblNet"));
    LblTotFG = figure(QStringLiteral("LblTotFG"));
    LblTotMRP = figure(QStringLiteral("LblTotMRP"));
    LblRound = figure(QStringLiteral("LblRound"));
    LblRndNet = figure(QStringLiteral("LblRndNet"));
}

QList<QLineEdit*> TradeFooterBoxes::footerBoxes() const
{
    return {TxtDiscRate, TxtDiscVal, TxtSTaxRate, TxtSTaxVal, TxtAORate,
            TxtAOVal,    TxtLORate,  TxtLOVal,    TxtFGRate,  TxtFGVal};
}

int TradeFooterBoxes::footerCode(const QObject* box) const
{
    const QList<QLineEdit*> boxes = footerBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i] && boxes[i] == box)
            return i;
    return -1;
}

TradeFooter::Fields TradeFooterBoxes::footerFields() const
{
    TradeFooter::Fields f;
    const QList<QLineEdit*> boxes = footerBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        f[i] = LibFun01::Val(boxes[i]->text());
    return f;
}

int TradeFooterBoxes::footerTaxType() const { return CboTax->currentIndex() >= 0 ? CboTax->currentData().toInt() : 0; }

TradeFooter::Tax TradeFooterBoxes::footerTax() const
{
    return {footerTaxType(), LibFun01::Val(TxtSTaxRate->text()), LibFun01::Val(TxtSTaxVal->text()),
            CboTax->currentIndex()};
}
