// Keyboard conventions of every window: Enter moves to the next field (not in
// a control tagged "NOENTER"), Esc closes the window, entering a text field
// selects its text. Installed once on the application. The function keys
// (F2 edit, F3 delete, F5 print, F6 save, F7 cancel, F8 new, F9 search, F12
// save, print and new) press the window's button of that command (named
// after it, or given it with setCommand) when it is visible and enabled. In
// the main window an Alt-letter of the document window in front (a button, a
// label's field, a tab) wins over the menu bar's. Keys typed into a window's
// fields while its Save is enabled are its unsaved work, which closing asks
// about.
#pragma once

#include <QKeySequence>
#include <QObject>
#include "core/ui/WidgetsFwd.h"

class KeyFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyFilter(QObject* parent = nullptr);
    static void install();
    // The key presses the button (when it is visible and enabled) while the
    // focus is anywhere inside the window.
    static void bindKey(QWidget* window, const QKeySequence& key, QAbstractButton* button);

    // With on, Enter first reaches the control (its own key handling runs, as
    // a grid that commits its cell needs) and then the focus moves on from
    // wherever the control left it. Off (the default), Enter only moves. Set
    // on a container, it holds for every control inside.
    static void setEnterReachesControl(QWidget* control, bool on = true);
    // With on, Esc is left to the control and everything inside it (its
    // editors and their dropped lists): a line grid gives Esc its own meaning
    // instead of closing the window.
    static void setEscapeStays(QWidget* control, bool on = true);
    // Enter walking the fields passes over the control (a command among the
    // fields); Tab still reaches it, and Enter on it presses it.
    static void setEnterPasses(QWidget* control);

    // The command of a conventions' function key the button stands for
    // ("cmdSave", "cmdNew", ...), where its name does not say it.
    static void setCommand(QAbstractButton* button, const QString& command);
    // The control keeps this function key for itself.
    static void keepKey(QWidget* control, int key);

    // Whether keys were typed into the window's fields since its Save was
    // last enabled or disabled, and Save is enabled: work a close would drop.
    static bool typedWork(const QWidget* window);
    // A window about to close: true when it may. With typed work it asks
    // "Are uou sure to exit?" first.
    static bool mayClose(QWidget* window);
    // The question of closing a window: true for Yes.
    static bool askExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
