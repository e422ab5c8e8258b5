// Where the focus is must show in every window: a list box or a list view
// with the focus gets a frame in the focus colour, and an entry grid shows its
// cursor only while it (or its cell editor) has the focus.
#pragma once

#include <QColor>
#include <QProxyStyle>

class QAbstractItemView;

class FocusStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The frame's colour.
    static QColor focusColour() { return QColor(0, 90, 200); }
    // Once on the application.
    static void install();
    // The grid's cursor in that colour while the grid has the focus; without
    // it no cell looks selected.
    static void cursorOnlyWithFocus(QAbstractItemView* grid, const QColor& cursor);

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override;
    void drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const override;
};
