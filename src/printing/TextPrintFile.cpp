#include "printing/TextPrintFile.h"

#include "core/DbError.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace TextPrintFile {

namespace {

int runProcess(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted())
        return -1;
    p.closeWriteChannel();
    if (!p.waitForFinished(60 * 1000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

QString defaultDevice(const QString& port)
{
    static const QRegularExpression lpt(QStringLiteral("^LPT([0-9]{1,2})$"));
    static const QRegularExpression usb(QStringLiteral("^USB([0-9]{3})$"));
    const QString key = port.trimmed().toUpper();
#ifdef Q_OS_WIN
    if (lpt.match(key).hasMatch() || usb.match(key).hasMatch())
        return key;
#else
    if (const auto m = lpt.match(key); m.hasMatch())
        return QStringLiteral("/dev/lp%1").arg(m.captured(1).toInt() - 1);
    if (const auto m = usb.match(key); m.hasMatch())
        return QStringLiteral("/dev/usb/lp%1").arg(m.captured(1).toInt() - 1);
#endif
    return {};
}

Runner& runner()
{
    static Runner r = runProcess;
    return r;
}

DeviceMap& deviceMap()
{
    static DeviceMap m = defaultDevice;
    return m;
}

bool copyTo(const QString& fileName, const QString& device)
{
    QFile in(fileName);
    QFile out(device);
    // A printer port that is not there must not become a plain file among
    // the device nodes.
    const QString folder = QFileInfo(device).absolutePath();
    const bool node = folder == QLatin1String("/dev") || folder == QLatin1String("/dev/usb");
    const QIODevice::OpenMode mode =
        node ? QIODevice::WriteOnly | QIODevice::ExistingOnly : QIODevice::OpenMode(QIODevice::WriteOnly);
    if (!in.open(QIODevice::ReadOnly) || !out.open(mode))
        return false;
    const QByteArray data = in.readAll();
    return out.write(data) == data.size() && out.flush();
}

}  // namespace

bool Write(const QString& fileName, const QByteArray& bytes, const QString& label, const QString& title)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush()) {
        Msg::show({title, label + QStringLiteral("75 ") + f.errorString(), Msg::Icon::Information});
        return false;
    }
    f.close();
    return true;
}

Runner setRunner(Runner r)
{
    Runner previous = std::move(runner());
    runner() = r ? std::move(r) : Runner(runProcess);
    return previous;
}

DeviceMap setDeviceMap(DeviceMap map)
{
    DeviceMap previous = std::move(deviceMap());
    deviceMap() = map ? std::move(map) : DeviceMap(defaultDevice);
    return previous;
}

QString devicePath(const QString& port) { return deviceMap()(port); }

bool Copy(const QString& fileName, const QString& port)
{
    if (MdlMisc::IsPrintFilePath(port)) {
        const QString target = QFileInfo(port.trimmed()).absoluteFilePath();
        if (QFileInfo(fileName).absoluteFilePath() != target && !copyTo(fileName, target))
            return false;
        Msg::info(QStringLiteral("Printed to the file ") + QDir::toNativeSeparators(target));
        return true;
    }
    const QString device = devicePath(port);
    return device.isEmpty()
               ? runner()(QStringLiteral("lp"), {QStringLiteral("-d"), port.trimmed(), QStringLiteral("-o"),
                                                 QStringLiteral("raw"), fileName}) == 0
               : copyTo(fileName, device);
}

namespace {

struct Target {
    QString port;  // "" when the print stays in its file
    bool chosen = true;
};

Target companyTarget(AppState& st)
{
    bool chosen = true;
    if (st.gcnSet) {
        try {
            chosen = !MdlMisc::ReadPrintSet(*st.gcnSet, st.gintNewId).printName.isEmpty();
        } catch (const DbError&) {
            // The port look-up reads the setting again and says what failed.
        }
    }
    if (chosen)
        return {MdlMisc::GetPrinterPort(st, st.gintNewId), true};
    return {MdlMisc::DefaultPrinter(), false};
}

}  // namespace

QString CompanyPrinter(AppState& st) { return companyTarget(st).port; }

bool CopyToCompanyPrinter(AppState& st, const QString& fileName)
{
    const Target t = companyTarget(st);
    if (t.chosen)
        return Copy(fileName, t.port);
    const QString choose =
        QStringLiteral("\n\nA text printer is chosen in Utilities > Company Preferences > Text printer.");
    if (t.port.isEmpty()) {
        Msg::info(QStringLiteral("No printer is set up: the print is in the file ") +
                  QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()) + choose);
        return true;
    }
    if (!Copy(fileName, t.port))
        return false;
    Msg::info(QStringLiteral("Printed on ") + t.port + QStringLiteral(", the system's default printer.") + choose);
    return true;
}

bool SendToCompanyPrinter(AppState& st, const QString& fileName)
{
    const bool sent = CopyToCompanyPrinter(st, fileName);
    if (!sent)
        Msg::info(QStringLiteral("Please check your default printer is ready."));
    return sent;
}

bool Send(const QString& fileName, const QString& port)
{
    const bool sent = Copy(fileName, port);
    if (!sent)
        Msg::info(QStringLiteral("Please check your default printer is ready."));
    return sent;
}

}  // namespace TextPrintFile
