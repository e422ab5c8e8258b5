/*
 * Builds a window with three tick boxes and runs one marking for each ticked kind of master
 * record. The click handler takes the kinds in a fixed order, asks before each one and hands it to
 * DataTools on the master connection. The boxes hold the only state between clicks: a box is
 * cleared once its marking has succeeded, so a declined or failed kind stays ticked for another
 * try.
 */
#include "exchange/ui/frmDatERP.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "exchange/DataTools.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using WindowBuild::named;

frmDatERP::frmDatERP(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("frmDatERP"), QStringLiteral("Data Manage ERP"))
{
    auto* frame = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Marking for data update"));
    auto* boxes = new QVBoxLayout(frame);
    boxes->addWidget(new QLabel(QStringLiteral("THIS WILL PUT MARKING FOR RE-UPDATING OF MASTER DATA ON WEB SERVER")));
    chkPrd = named<QCheckBox>(frame, QStringLiteral("chkPrd"), QStringLiteral("Products"));
    chkAct = named<QCheckBox>(frame, QStringLiteral("chkAct"), QStringLiteral("Accounts"));
    chkUnit = named<QCheckBox>(frame, QStringLiteral("chkUnit"), QStringLiteral("Units of measurement"));
    for (QCheckBox* b : {chkPrd, chkAct, chkUnit})
        boxes->addWidget(b);
    root->addWidget(frame);
    cmdMark = WindowBuild::button(this, QStringLiteral("Mark for Re-Update"), QStringLiteral("cmdMark"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    addCommands({cmdMark, cmdClose});
    connect(cmdMark, &QPushButton::clicked, this, &frmDatERP::cmdMark_Click);
}

void frmDatERP::cmdMark_Click()
{
    // Without this check the loop below would skip all three kinds and the click would end with no
    // answer to the user.
    if (!chkPrd->isChecked() && !chkAct->isChecked() && !chkUnit->isChecked()) {
        Msg::info(QStringLiteral("You had not selected any of the above options!"));
        return;
    }
    // The table order is the order of the questions.
    const struct {
        QCheckBox* box;
        DataTools::Masters which;
        const char* what;  // as the question and the message name them
        const char* done;
    } steps[] = {
        {chkPrd, DataTools::Masters::Products, "products", "Products"},
        {chkAct, DataTools::Masters::Accounts, "Accounts", "Accounts"},
        {chkUnit, DataTools::Masters::Units, "units", "Units"},
    };
    for (const auto& s : steps) {
        // The tick is tested first, so an unticked kind raises no question. A No goes on to the
        // next kind.
        if (!s.box->isChecked() ||
            !Msg::ask(
                QStringLiteral("Do you want to mark %1 for re-updating on web server?").arg(QLatin1String(s.what)),
                QStringLiteral("Confirmation question"), Msg::No))
            continue;
        // A DbError from the marking goes to the second lambda, which shows it, and the false
        // result then skips the success message. The kinds are independent: one that fails does
        // not hold back those after it.
        const bool ok =
            ErrorBox::guardWith([&] { DataTools::MarkForReupdate(*m_st.gcnMst, s.which); },
                                [](const DbError& e) {
                                    Msg::info(e.userText(QStringLiteral("(Marking) "), DbError::Form::Plain),
                                              QStringLiteral("INformation message"));
                                });
        if (!ok)
            continue;
        s.box->setChecked(false);
        Msg::info(QStringLiteral("%1 has been marked to re-update on web server.").arg(QLatin1String(s.done)));
    }
}
