// The program: sets up the installation on first start and shows the main window.
#include "core/ui/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KvPharma"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    return Startup::run(app);
}
