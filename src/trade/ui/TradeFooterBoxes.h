// The footer of a trade document window: the ten rate and value boxes by
// their code, the footer's tax list, the caption of the add-on free goods and
// the figures every kind shows (gross, free goods, MRP value, net, round-off
// and rounded net). The controls are made once here with their names as
// children of the window, so that the window's layout places them and its
// tab order walks them; the window reads the boxes into the footer model
// (trade/TradeFooter.h) and shows what its run wrote.
#pragma once

#include "trade/TradeFooter.h"

#include <QList>
#include <functional>
#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

class TradeFooterBoxes {
public:
    // What a kind of window names or sizes its own way.
    struct Kind {
        QString discRateName = QStringLiteral("TxtDiscRate");
        QString freeGoodsCaption;  // Label1
        int figureWidth = 70;      // the least width of a figure label
    };
    // Makes the controls on the window in the order the focus walks them:
    // discount, tax list, tax, add-on free goods, add other, less other,
    // then the figures.
    void makeFooter(QWidget* window, const Kind& kind);

    // The lines' figures (quantity, free quantity, the two discounts, the
    // taxes and the add other), made on the window at the least width
    // given and shown from a footer run's totals in the kind's text of a
    // number.
    void makeLineFigures(QWidget* window, int minWidth);
    void showLineFigures(const TradeFooter::Totals& t, QString (*text)(double));
    // A footer run's figures in their labels: the amounts at two decimals,
    // the MRP total with no fixed decimals.
    void showFigures(const TradeFooter::Totals& t);
    // A named figure label: sunk, right aligned, at least minWidth wide.
    static QLabel* figureOf(QWidget* window, const QString& name, int minWidth);

    // The boxes by TradeFooter::Code; -1 for another control.
    QList<QLineEdit*> footerBoxes() const;
    int footerCode(const QObject* box) const;
    // The boxes reach the window's event filter; typed runs on each edit of
    // a box by the user (leaving false) and when the box is left (true).
    void watchTypedBoxes(QWidget* window, const std::function<void(QLineEdit* box, bool leaving)>& typed) const;
    // The boxes reach the window's event filter; changed runs on every
    // change of a box's text. The boxes are returned.
    QList<QLineEdit*> watchChangedBoxes(QWidget* window, const std::function<void(QLineEdit* box)>& changed) const;
    // The numbers typed in the boxes.
    TradeFooter::Fields footerFields() const;
    // The footer tax the lines read.
    TradeFooter::Tax footerTax() const;
    // The footer's tax type; 0 none chosen.
    int footerTaxType() const;
    // A saved document's footer (Saved: a kind's loaded header) in the boxes,
    // the round-off and the tax list, as stored.
    template <class Saved>
    void showSavedFooter(const Saved& d)
    {
        showFooterFields(TradeFooter::SavedFields(d), d.roundUp, d.sTaxType);
    }
    void showFooterFields(const TradeFooter::Fields& f, double roundOff, int taxType);
    // The boxes in rows under their captions: gross, discount, tax (under
    // taxCaption), add other, less other, add-on free goods, net with the
    // round-off, rounded net.
    QGridLayout* footerGrid(QWidget* window, QWidget* taxCaption) const;
    // The figures beside the footer: the narration on row 0, the free goods'
    // total and (with mrp; else hidden) the MRP total on row 1; a kind adds
    // its own rows under them.
    QGridLayout* figuresGrid(QWidget* window, QLineEdit* narration, bool mrp) const;

    QLineEdit* TxtDiscRate = nullptr;  // named by the kind
    QLineEdit* TxtDiscVal = nullptr;
    QComboBox* CboTax = nullptr;  // the footer's tax type
    QLineEdit* TxtSTaxRate = nullptr;
    QLineEdit* TxtSTaxVal = nullptr;
    QLabel* Label1 = nullptr;  // the add-on free goods' caption
    QLineEdit* TxtFGRate = nullptr;
    QLineEdit* TxtFGVal = nullptr;
    QLineEdit* TxtAORate = nullptr;
    QLineEdit* TxtAOVal = nullptr;
    QLineEdit* TxtLORate = nullptr;
    QLineEdit* TxtLOVal = nullptr;
    QLabel* LblGross = nullptr;
    QLabel* LblNet = nullptr;
    QLabel* LblTotFG = nullptr;
    QLabel* LblTotMRP = nullptr;
    QLabel* LblRound = nullptr;
    QLabel* LblRndNet = nullptr;
    // The lines' figures; none on a kind without them.
    QLabel* lblQty = nullptr;
    QLabel* lblFreeQty = nullptr;
    QLabel* lblDisc1 = nullptr;
    QLabel* lblDisc2 = nullptr;
    QLabel* lblTax = nullptr;
    QLabel* lblAdd = nullptr;
};
