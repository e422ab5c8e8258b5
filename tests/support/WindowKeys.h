// Keys of the window tests: typing into a field and leaving it with Tab, and
// closing lists the keyboard dropped down on the way.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace WindowKeys {

// The window shown and active, so that keys reach it.
inline void activate(QWidget* w)
{
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

inline void activate(QWidget& w) { activate(&w); }

// The widget keys go to: a dropped list's view, else the focus.
inline QWidget* focused()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// A key to wherever the focus is, its handling run.
inline void press(Qt::Key k)
{
    QTest::keyClick(focused(), k);
    QCoreApplication::processEvents();
}

// Keys typed one by one, each to wherever the focus is by then.
inline void typeKeys(const QString& text)
{
    for (const QChar c : text) {
        QTest::keyClicks(focused(), QString(c));
        QCoreApplication::processEvents();
    }
}

inline void closePopups(QWidget& w)
{
    QCoreApplication::processEvents();
    for (QComboBox* cb : w.findChildren<QComboBox*>())
        if (cb->view()->isVisible())
            cb->hidePopup();
}

// The controls Tab walks to from a control, that one first: each by its
// name (a list's edit by its list's), as many as asked for.
inline QStringList tabStops(QWidget& w, QWidget* from, int count)
{
    if (!w.isActiveWindow()) {
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w);
    }
    from->setFocus();
    QCoreApplication::processEvents();
    QStringList stops;
    while (stops.size() < count) {
        QWidget* f = QApplication::focusWidget();
        while (f && f->objectName().isEmpty())
            f = f->parentWidget();
        stops << (f ? f->objectName() : QStringLiteral("(none)"));
        closePopups(w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        closePopups(w);
    }
    return stops;
}

// In a grid's list editor that stands open: the entry of that text picked
// in its closed list, then Enter.
inline void pickInList(QWidget& w, QComboBox* list, const QString& text)
{
    closePopups(w);
    list->setCurrentIndex(list->findText(text));
    QTest::keyClick(list, Qt::Key_Return);
}

// Types into a line box or a list's text (replacing what stood there) and
// leaves it with Tab; the window is made active first.
inline void type(QWidget& w, QWidget* field, const QString& text)
{
    if (!w.isActiveWindow()) {
        w.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&w);
    }
    field->setFocus();
    QCoreApplication::processEvents();
    closePopups(w);
    if (auto* cb = qobject_cast<QComboBox*>(field)) {
        cb->setEditText(text);
    } else if (auto* le = qobject_cast<QLineEdit*>(field)) {
        le->selectAll();
        le->del();
        QTest::keyClicks(le, text);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    closePopups(w);
}

// The grid's cell made current with the grid in focus; the window is made
// active first.
inline void cell(QWidget& w, QAbstractItemView* grid, int row, int col)
{
    if (!w.isActiveWindow()) {
        w.activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&w);
    }
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, col));
    QCoreApplication::processEvents();
}

}  // namespace WindowKeys
