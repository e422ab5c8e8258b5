#include "core/ui/frmRestore.h"

#include "core/Backup.h"
#include "core/Msg.h"

#include <QPushButton>

frmRestore::frmRestore(AppState& st, QWidget* parent)
    : DataFolderWindow(st, QStringLiteral("frmRestore"), QStringLiteral("Restore Data"),
                       QStringLiteral("Restore Data From :"), QStringLiteral("&Restore"), parent)
{
    connect(cmdBackUp, &QPushButton::clicked, this, &frmRestore::cmdBackUp_Click);
}

bool frmRestore::cmdBackUp_Click()
{
    const Backup::Restored r = waitWhile(QStringLiteral("Please wait, now restoring data..."),
                                         [&] { return Backup::Restore(m_st, chosenFolder()); });
    const auto fail = [](const QString& text) {
        Msg::show({QStringLiteral("Informative message"), text, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    };
    const QChar nl(QLatin1Char('\n'));
    if (!r.refused.isEmpty())
        return fail(QStringLiteral("Nothing was restored: these databases are open in this program, and a restore "
                                   "must not copy over them:\n\n%1\n\nCopy them back while the program is closed.")
                        .arg(r.refused.join(nl)));
    if (!r.safety.ok())
        return fail(QStringLiteral("Nothing was restored: the safety copy in %1 is not complete:\n\n%2")
                        .arg(r.safety.folder, r.safety.failed.join(nl)));
    if (!r.restored.ok())
        return fail(QStringLiteral("Restoring of data is not complete. These were not restored:\n\n%1")
                        .arg(r.restored.failed.join(nl)));
    Msg::show({QStringLiteral("Informative message"), QStringLiteral("Completed restoring of data"),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
    return true;
}
