/*
 * Shows Qt's font dialog; getFont hands back a font even on cancel, so ok decides the answer.
 */
#include "printing/ui/FontChooser.h"

#include <QFontDialog>

namespace FontChooser {

std::optional<QFont> ask(const QFont& initial, QWidget* parent)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent);
    return ok ? std::optional<QFont>(f) : std::nullopt;
}

}  // namespace FontChooser
