// Windows wide enough for their whole caption: a window manager cuts a title
// that does not fit its title bar ("Valida...ssage").
#pragma once

class QString;
class QWidget;

namespace TitleWidth {

// The width a window needs for the title beside the title bar's buttons.
int needed(const QWidget* w, const QString& title);
// Raises the window's minimum width to that of its own title.
void fit(QWidget* w);

}  // namespace TitleWidth
