// Keyboard conventions of every window: Enter moves to the next field (not in
// a control tagged "NOENTER"), Esc closes the window, entering a text field
// selects its text. Installed once on the application.
#pragma once

#include <QObject>

class KeyFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyFilter(QObject* parent = nullptr);
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
