// Hands a finished text print file to the company's text printer: a port
// (LPT1.., USB001..) goes to its device, a full file path gets a copy of the
// file (and the user is told where it is), any other name is a printer queue
// that gets the file as raw text.
#pragma once

#include "core/AppState.h"

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TextPrintFile {

// Writes the file anew (an old one is replaced). When it cannot be written,
// shows label + "75 " + the reason in the box of that title and gives
// false; what was written before the failure stays.
bool Write(const QString& fileName, const QByteArray& bytes, const QString& label,
           const QString& title = QStringLiteral("Information Message"));

// Runs a program with its arguments and gives its exit code (-1 when it could
// not be started). The program's runner starts the process; tests install
// their own.
using Runner = std::function<int(const QString& program, const QStringList& args)>;
Runner setRunner(Runner runner);

// The device a port name writes to; "" for a name that is not a port.
using DeviceMap = std::function<QString(const QString& port)>;
DeviceMap setDeviceMap(DeviceMap map);
QString devicePath(const QString& port);

// Sends the file to the port or queue; false when no printer took it. The
// file is left in place; the caller says what a failure means to its user.
bool Copy(const QString& fileName, const QString& port);

// Copy, where a missing printer or a refusal shows that the printer is not
// ready.
bool Send(const QString& fileName, const QString& port);

// Where the company's text prints go: the printer or port chosen for the
// company (MdlMisc::GetPrinterPort), else the system's default printer; ""
// when neither (the print stays in its file).
QString CompanyPrinter(AppState& st);
// Copy to the company's text printer (MdlMisc::GetPrinterPort). With no
// printer chosen yet, the file goes to the system's default printer, or,
// where there is none, stays where it was written; the user is told where it
// went and where a printer is chosen. False when a printer did not take it.
bool CopyToCompanyPrinter(AppState& st, const QString& fileName);
// The same, where a refusal shows that the printer is not ready (as Send).
bool SendToCompanyPrinter(AppState& st, const QString& fileName);

}  // namespace TextPrintFile
