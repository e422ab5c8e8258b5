/*
 * Runs the backup from the button: on a server back end it first lists the databases, then copies
 * into the chosen folder behind a wait message and shows one of two closing messages. The click
 * handler returns true only when the copy result is ok.
 */
#include "core/ui/frmBackUp.h"

#include "core/Backup.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"

#include <QPushButton>

frmBackUp::frmBackUp(AppState& st, QWidget* parent)
    : DataFolderWindow(st, QStringLiteral("frmBackUp"), QStringLiteral("BackUp Data"),
                       QStringLiteral("BackUp Data To :"), QStringLiteral("&BackUp"), parent)
{
    connect(cmdBackUp, &QPushButton::clicked, this, &frmBackUp::cmdBackUp_Click);
}

bool frmBackUp::cmdBackUp_Click()
{
    // Stays empty for the other back ends. On the server, a failed listing ends the backup before
    // anything is copied.
    QStringList serverDbs;
    if (m_st.backEnd() == BackEnd::Server &&
        !ErrorBox::guard(QStringLiteral("Backup"), [&] { serverDbs = Backup::ServerDatabases(m_st); }))
        return false;
    const Backup::Result r = waitWhile(QStringLiteral("Please wait, now taking back up of data..."),
                                       [&] { return Backup::CopyInto(m_st, chosenFolder(), serverDbs); });
    if (!r.ok()) {
        Msg::show({QStringLiteral("Informative message"),
                   QStringLiteral("The back up of data is not complete. These were not copied:\n\n%1")
                       .arg(r.failed.join(QLatin1Char('\n'))),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    }
    Msg::show({QStringLiteral("Informative message"), QStringLiteral("Completed back up of data"),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
    return true;
}
