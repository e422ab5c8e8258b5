// Program start: where the data lives, which back end, first-start set-up,
// then the main window.
#pragma once

#include <QStringList>

class QApplication;
struct AppState;

namespace Startup {
// Reads folders and back end from the command line and environment.
void configure(AppState& st, const QStringList& args);
int run(QApplication& app);
}  // namespace Startup
