/*
 * Runs a restore from the folder chosen in the base window and reports how it ended. The click
 * handler remembers the open company, year and user, closes the connections, restores, reopens
 * everything and only then looks at the result. Backup::Restored carries that result as lists of
 * database names and copy outcomes, which are checked one after the other, the first problem found
 * deciding the message.
 */
#include "core/ui/frmRestore.h"

#include "core/AppStart.h"
#include "core/Backup.h"
#include "core/Databases.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"

#include <QPushButton>
#include <optional>

frmRestore::frmRestore(AppState& st, QWidget* parent)
    : DataFolderWindow(st, QStringLiteral("frmRestore"), QStringLiteral("Restore Data"),
                       QStringLiteral("Restore Data From :"), QStringLiteral("&Restore"), parent)
{
    // The button comes from DataFolderWindow, which names it cmdBackUp; here it carries the
    // caption "Restore".
    connect(cmdBackUp, &QPushButton::clicked, this, &frmRestore::cmdBackUp_Click);
}

// Returns true only when the files were restored and the connections, and the company if one was
// open, came back.
bool frmRestore::cmdBackUp_Click()
{
    // The program's own connections let go of the files for the restore and
    // open them again afterwards, the company and year as they were.
    const int newId = m_st.gintNewId;
    const int oldId = m_st.gintOldId;
    const int userId = m_st.gintUserId;
    const QString userName = m_st.gstrUserName;
    // The ids and the name above are copied first, as they are needed to reopen after the shared
    // state has been closed.
    m_st.closeAll();
    // Holds a value only once Backup::Restore has returned; the check of ran below must therefore
    // come before *restored.
    std::optional<Backup::Restored> restored;
    const QString label = QStringLiteral("Restore Data");
    const bool ran = ErrorBox::guard(label, [&] {
        restored = waitWhile(QStringLiteral("Please wait, now restoring data..."),
                             [&] { return Backup::Restore(m_st, chosenFolder()); });
    });
    // Runs whether or not the restore succeeded, so that a failed restore also gets its
    // connections back before the function returns.
    bool reopened = ErrorBox::guard(label, [&] { Databases::openShared(m_st); });
    // An id of 0 means no company was open, and then the shared databases are all there is to
    // reopen.
    if (reopened && newId > 0) {
        reopened = AppStart::OpenCompanyYear(m_st, newId, oldId);
        if (reopened) {
            // Puts the user back after the company is open, so the same person goes on working
            // without a new log-in.
            m_st.gintUserId = userId;
            m_st.gstrUserName = userName;
        }
    }
    if (!ran)
        return false;
    const Backup::Restored& r = *restored;
    const auto fail = [](const QString& text) {
        Msg::show({QStringLiteral("Informative message"), text, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    };
    const QChar nl(QLatin1Char('\n'));
    if (!r.refused.isEmpty())
        return fail(QStringLiteral("Nothing was restored: these databases are open in this program, and a restore "
                                   "must not copy over them:\n\n%1\n\nCopy them back while the program is closed.")
                        .arg(r.refused.join(nl)));
    if (!r.inUse.isEmpty())
        return fail(QStringLiteral("Nothing was restored: these databases are in use on other workstations:\n\n%1\n\n"
                                   "Close the program on the other workstations and restore again.")
                        .arg(r.inUse.join(nl)));
    if (!r.safety.ok())
        return fail(QStringLiteral("Nothing was restored: the safety copy in %1 is not complete:\n\n%2")
                        .arg(r.safety.folder, r.safety.failed.join(nl)));
    // Checked before the plain failure below, whose message promises that every database was left
    // as it was. Both lists are joined: with A failed and B not put back, the message names A and
    // B.
    if (!r.left.isEmpty())
        return fail(QStringLiteral("The restore failed, and these databases could not be put back as they were:\n\n%1"
                                   "\n\nThe safety copy is in %2.")
                        .arg((r.restored.failed + r.left).join(nl), r.safety.folder));
    if (!r.restored.ok())
        return fail(QStringLiteral("Nothing was restored: the restore failed at\n\n%1\n\nEvery database was left as it "
                                   "was.")
                        .arg(r.restored.failed.join(nl)));
    if (!reopened)
        return false;
    Msg::show({QStringLiteral("Informative message"), QStringLiteral("Completed restoring of data"),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
    return true;
}
