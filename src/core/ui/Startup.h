// Program start: where the data lives and which back end, the start-up
// checks, the company and year selection and the log-in, then the main window.
#pragma once

#include <QStringList>

class QApplication;
struct AppState;

namespace Startup {
// Reads the data folder and the back end from the command line and the
// environment. True when the back end or the server was given there, so that
// it is stored as the installation's server information.
bool configure(AppState& st, const QStringList& args);
// Runs the program; the windows of every area must be registered first.
int run(QApplication& app);
}  // namespace Startup
