#pragma once
// Text prints of a test: the print file goes to a temporary print folder,
// what a port is sent lands in a file named after the port in a temporary
// device folder, and the ports used are listed in order.
#include "core/AppState.h"
#include "core/Connection.h"
#include "printing/TextPrintFile.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include "support/TestRows.h"

class PrintCapture {
protected:
    // The company's print settings name the port LPT1 and the print folder;
    // the print formats are left for the test to set.
    void capturePrints(AppState& s, Connection& set)
    {
        set.execute(QStringLiteral("DELETE FROM PrnFrmt"));
        s.gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1"));
        set.execute(QStringLiteral("DELETE FROM PrintSet WHERE NewId = ?"), {s.gintNewId});
        TestPrinter(set).newId(s.gintNewId).name(QStringLiteral("LPT1")).folder(printFolder.path()).insert();
        previousMap = TextPrintFile::setDeviceMap([this](const QString& port) {
            ports.append(port);
            return QDir(devices.path()).filePath(port);
        });
    }
    void releasePrints() { TextPrintFile::setDeviceMap(previousMap); }

    QTemporaryDir printFolder;
    QTemporaryDir devices;
    QStringList ports;
    TextPrintFile::DeviceMap previousMap;
};
