/*
 * Builds the footer's edit boxes, tax list and figure labels on a window, lays them out in grids
 * and moves numbers between them and the footer model. makeFooter has to run first, because
 * methods such as footerFields, showFigures and footerGrid use the pointers it fills without
 * testing them. Reading and writing both go through footerBoxes, whose order ties a box to its
 * code. Edits travel to the window through the callbacks given to watchTypedBoxes or
 * watchChangedBoxes, and a run's totals come back through showFigures.
 */
#include "trade/ui/TradeFooterBoxes.h"

#include "core/LibFun01.h"
#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using WindowBuild::named;

// Qt's default tab order follows the order in which widgets are created, so moving a line here
// also moves the focus.
void TradeFooterBoxes::makeFooter(QWidget* window, const Kind& kind)
{
    const auto edit = [window](const QString& name) { return named<QLineEdit>(window, name); };
    const auto figure = [window, &kind](const QString& name) { return figureOf(window, name, kind.figureWidth); };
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

QLabel* TradeFooterBoxes::figureOf(QWidget* window, const QString& name, int minWidth)
{
    auto* l = named<QLabel>(window, name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(minWidth);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void TradeFooterBoxes::makeLineFigures(QWidget* window, int minWidth)
{
    // These labels stay null on a window that does not call this, so such a window must not call
    // showLineFigures.
    lblQty = figureOf(window, QStringLiteral("lblQty"), minWidth);
    lblFreeQty = figureOf(window, QStringLiteral("lblFreeQty"), minWidth);
    lblDisc1 = figureOf(window, QStringLiteral("lblDisc1"), minWidth);
    lblDisc2 = figureOf(window, QStringLiteral("lblDisc2"), minWidth);
    lblTax = figureOf(window, QStringLiteral("lblTax"), minWidth);
    lblAdd = figureOf(window, QStringLiteral("lblAdd"), minWidth);
}

void TradeFooterBoxes::showLineFigures(const TradeFooter::Totals& t, QString (*text)(double))
{
    lblQty->setText(text(t.qty));
    lblFreeQty->setText(text(t.freeQty));
    lblDisc1->setText(text(t.disc1));
    lblDisc2->setText(text(t.disc2));
    lblTax->setText(text(t.tax));
    lblAdd->setText(text(t.add));
}

void TradeFooterBoxes::showFigures(const TradeFooter::Totals& t)
{
    LblGross->setText(LibFun01::FormatAmount(t.gross));
    LblNet->setText(LibFun01::FormatAmount(t.net));
    LblRndNet->setText(LibFun01::FormatAmount(t.roundedNet));
    LblRound->setText(LibFun01::FormatAmount(t.roundOff));
    LblTotFG->setText(LibFun01::FormatAmount(t.totFG));
    // Format 'g' with 15 significant digits drops trailing zeros: 1200.0 shows as 1200 and 1250.50
    // as 1250.5.
    LblTotMRP->setText(QString::number(t.totMRP, 'g', 15));
}

QList<QLineEdit*> TradeFooterBoxes::footerBoxes() const
{
    // The position in this list is the box's code, from 0 for TxtDiscRate to 9 for TxtFGVal. Free
    // goods come last here although the focus reaches them before add other, so the two orders
    // must not be merged.
    return {TxtDiscRate, TxtDiscVal, TxtSTaxRate, TxtSTaxVal, TxtAORate,
            TxtAOVal,    TxtLORate,  TxtLOVal,    TxtFGRate,  TxtFGVal};
}

void TradeFooterBoxes::watchTypedBoxes(QWidget* window,
                                       const std::function<void(QLineEdit* box, bool leaving)>& typed) const
{
    for (QLineEdit* box : footerBoxes()) {
        box->installEventFilter(window);
        // textEdited is silent on setText, so a callback that writes into the boxes does not set
        // itself off. The lambda holds its own copy of typed, and naming window as context ends
        // the connection when the window goes.
        QObject::connect(box, &QLineEdit::textEdited, window, [typed, box] { typed(box, false); });
        // editingFinished comes on Enter as well as on loss of focus, so leaving can be true while
        // the box still has the focus.
        QObject::connect(box, &QLineEdit::editingFinished, window, [typed, box] { typed(box, true); });
    }
}

QList<QLineEdit*> TradeFooterBoxes::watchChangedBoxes(QWidget* window,
                                                      const std::function<void(QLineEdit* box)>& changed) const
{
    const QList<QLineEdit*> boxes = footerBoxes();
    for (QLineEdit* box : boxes) {
        box->installEventFilter(window);
        // Unlike textEdited, textChanged also fires on setText, so filling the boxes through
        // showFooterFields runs changed for each box whose text differs.
        QObject::connect(box, &QLineEdit::textChanged, window, [changed, box] { changed(box); });
    }
    return boxes;
}

int TradeFooterBoxes::footerCode(const QObject* box) const
{
    const QList<QLineEdit*> boxes = footerBoxes();
    // The null test matters before makeFooter, when the list holds ten null pointers: a null box
    // would otherwise match code 0 instead of giving -1.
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
    // Carries both the type stored as the item's data and the row in the list; the two are
    // separate numbers and need not agree.
    return {footerTaxType(), LibFun01::Val(TxtSTaxRate->text()), LibFun01::Val(TxtSTaxVal->text()),
            CboTax->currentIndex()};
}

QGridLayout* TradeFooterBoxes::figuresGrid(QWidget* window, QLineEdit* narration, bool mrp) const
{
    // The grid has no parent yet, so the new captions are given the window as theirs; the caller
    // must put the grid into the window's layout.
    auto* figures = new QGridLayout;
    figures->addWidget(new QLabel(QStringLiteral("Narration"), window), 0, 0);
    figures->addWidget(narration, 0, 1, 1, 3);
    figures->addWidget(new QLabel(QStringLiteral("Free Goods Total"), window), 1, 0);
    figures->addWidget(LblTotFG, 1, 1);
    if (mrp) {
        figures->addWidget(new QLabel(QStringLiteral("MRP"), window), 1, 2);
        figures->addWidget(LblTotMRP, 1, 3);
    } else {
        // Left out of the grid, the label would otherwise float at the window's top left corner.
        // It still exists, so showFigures can write to it.
        LblTotMRP->hide();
    }
    return figures;
}

QGridLayout* TradeFooterBoxes::footerGrid(QWidget* window, QWidget* taxCaption) const
{
    auto* foot = new QGridLayout;
    int row = 0;
    // Puts one row in the grid: caption in column 0, rate in column 1, value in column 2. A null
    // rate leaves column 1 empty, and the row count moves on by itself, so the order of the calls
    // below is the order on screen, from Gross on row 0 to Rounded Net on row 7.
    const auto add = [&](QWidget* caption, QWidget* rate, QWidget* value) {
        foot->addWidget(caption, row, 0);
        if (rate)
            foot->addWidget(rate, row, 1);
        foot->addWidget(value, row, 2);
        ++row;
    };
    add(new QLabel(QStringLiteral("Gross"), window), nullptr, LblGross);
    add(new QLabel(QStringLiteral(" Discount "), window), TxtDiscRate, TxtDiscVal);
    // CboTax is not added by this method; it appears in the tax row if taxCaption is that list or
    // holds it.
    add(taxCaption, TxtSTaxRate, TxtSTaxVal);
    add(new QLabel(QStringLiteral("Add Other"), window), TxtAORate, TxtAOVal);
    add(new QLabel(QStringLiteral("Less Other"), window), TxtLORate, TxtLOVal);
    add(Label1, TxtFGRate, TxtFGVal);
    add(new QLabel(QStringLiteral("Net"), window), LblRound, LblNet);
    auto* rounded = new QLabel(QStringLiteral("Rounded Net"), window);
    // No member keeps this caption, so the object name is the way to find it again among the
    // window's children.
    rounded->setObjectName(QStringLiteral("LblRndNetCaption"));
    add(rounded, nullptr, LblRndNet);
    return foot;
}

void TradeFooterBoxes::showFooterFields(const TradeFooter::Fields& f, double roundOff, int taxType)
{
    const QList<QLineEdit*> boxes = footerBoxes();
    for (int code = 0; code < TradeFooter::BoxCount && code < boxes.size(); ++code)
        boxes[code]->setText(LibFun01::FormatAmount(f[code]));
    LblRound->setText(LibFun01::FormatAmount(roundOff));
    const int tax = CboTax->findData(taxType);
    // findData gives -1 for a type the list does not hold; the first row is then chosen, so a
    // filled list is not left without a choice.
    CboTax->setCurrentIndex(tax >= 0 ? tax : 0);
}
