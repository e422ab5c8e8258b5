#include "core/ui/TitleWidth.h"

#include <QFontMetrics>
#include <QWidget>

namespace TitleWidth {

int needed(const QWidget* w, const QString& title)
{
    // Title bars draw in a bold, often larger face than the window's; leave
    // room for the icon and the three buttons beside it.
    QFont f = w->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    const QFontMetrics fm(f);
    return fm.horizontalAdvance(title) + 4 * (fm.height() + 10) + 24;
}

void fit(QWidget* w)
{
    const int width = needed(w, w->windowTitle());
    if (w->minimumWidth() < width)
        w->setMinimumWidth(width);
}

}  // namespace TitleWidth
