// Keys typed faster than a product search opens, on the cell that opens it.
#pragma once

#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

namespace SearchKeys {

// `first` opens the search from the focus; `queued` stand behind it, posted
// before any is handled; `late` come through the window system to the window
// typed on while the search runs (the window manager hands the keyboard to
// the search only some milliseconds after it shows). What the search's box
// then holds; the search is closed without a choice.
inline QString typedIntoSearch(const QString& dialog, const QString& box, const QString& first, const QString& queued,
                               const QString& late)
{
    QWidget* at = QApplication::focusWidget();
    if (!at)
        return QStringLiteral("(no focus)");
    QWindow* typedOn = at->window()->windowHandle();
    QString seen = QStringLiteral("(no search)");
    ModalScript dialogs;
    dialogs.next(dialog, [&](QDialog& d) {
        for (const QChar c : late)
            QTest::keyClick(typedOn, c.toLatin1());
        QCoreApplication::processEvents();
        if (auto* b = d.findChild<QLineEdit*>(box))
            seen = b->text();
    });
    for (const QChar c : first + queued)
        for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(at, new QKeyEvent(t, c.toUpper().unicode(), Qt::NoModifier, QString(c)));
    QCoreApplication::processEvents();
    return seen;
}

}  // namespace SearchKeys
