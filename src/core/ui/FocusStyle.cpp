/*
 * Frames the combo boxes and item views that hold the focus, drawing over what the base style has
 * painted, and recolours a grid's selection as the focus comes and goes. The draw methods ask for
 * the focus only while painting, so install also has the widgets on both sides of a focus change
 * repainted. CursorPalette works apart from the style, through the grid's own palette.
 */
#include "core/ui/FocusStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStyleOption>

namespace {

// A focused child counts as well, so a cell editor inside a grid or the text field of an editable
// box keeps its owner marked.
bool holdsFocus(const QWidget* w)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

bool framed(const QWidget* w) { return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w); }

// The box or view a widget belongs to (an editable box's text field is its own child).
QWidget* framedOwner(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (framed(p))
            return p;
    return nullptr;
}

void drawFocusFrame(QPainter* p, const QRect& r)
{
    p->save();
    p->setPen(QPen(FocusStyle::focusColour(), 2));
    p->setBrush(Qt::NoBrush);
    // The pen is 2 pixels wide and centred on the path, so the rectangle moves in by 1 on each
    // side to keep the stroke inside: 100 by 20 becomes 98 by 18.
    p->drawRect(r.adjusted(1, 1, -1, -1));
    p->restore();
}

}  // namespace

void FocusStyle::install()
{
    // A second call must stop here, or it would replace the style and connect the repaint handler
    // again.
    if (qobject_cast<FocusStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new FocusStyle);
    // The frame follows the focus: the boxes it leaves and enters are drawn again.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        // Either pointer is null when no widget had or gets the focus.
        for (QWidget* w : {old, now})
            if (QWidget* owner = w ? framedOwner(w) : nullptr)
                owner->update();
    });
}

namespace {

// Paints a grid's selection in the cursor colour while the focus is in the
// grid, else in the grid's own colours.
class CursorPalette : public QObject {
public:
    CursorPalette(QAbstractItemView* grid, const QColor& cursor) : QObject(grid), m_grid(grid), m_cursor(cursor)
    {
        apply();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            apply();
        return false;
    }
    void apply()
    {
        const bool shown = holdsFocus(m_grid);
        QPalette pal = m_grid->palette();
        // Both groups are set because a view in an inactive window paints from the Inactive one.
        // Without the focus, the highlight takes the base and text colours, so a selected cell
        // looks like its neighbours.
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(g, QPalette::Highlight, shown ? m_cursor : pal.color(g, QPalette::Base));
            pal.setColor(g, QPalette::HighlightedText, shown ? QColor(Qt::black) : pal.color(g, QPalette::Text));
        }
        m_grid->setPalette(pal);
    }

private:
    QAbstractItemView* m_grid;
    QColor m_cursor;
};

}  // namespace

void FocusStyle::cursorOnlyWithFocus(QAbstractItemView* grid, const QColor& cursor)
{
    grid->installEventFilter(new CursorPalette(grid, cursor));
}

void FocusStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                                    const QWidget* w) const
{
    QProxyStyle::drawComplexControl(cc, opt, p, w);
    if (cc == CC_ComboBox && w && holdsFocus(w))
        drawFocusFrame(p, opt->rect);
}

void FocusStyle::drawControl(ControlElement ce, const QStyleOption* opt, QPainter* p, const QWidget* w) const
{
    QProxyStyle::drawControl(ce, opt, p, w);
    // Other QFrame widgets draw their frames through this element too, hence the test for an item
    // view.
    if (ce == CE_ShapedFrame && qobject_cast<const QAbstractItemView*>(w) && holdsFocus(w))
        drawFocusFrame(p, opt->rect);
}
