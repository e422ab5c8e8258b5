// The program's application: every event goes through the last guard, so a
// database error that a window let through shows its box instead of ending
// the program.
#pragma once

#include <QApplication>

class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
