/*
 * Runs DataTools::RepairProductParts from a single button and shows its progress in Pg. The repair
 * sits inside ErrorBox::guardWith, so a database error is turned into a message.
 */
#include "exchange/ui/FrmPrdMstUpdate.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "exchange/DataTools.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using WindowBuild::named;

FrmPrdMstUpdate::FrmPrdMstUpdate(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("FrmPrdMstUpdate"), QStringLiteral("Update Product"))
{
    Pg = named<QProgressBar>(this, QStringLiteral("Pg"));
    root->addWidget(Pg);
    cmdPrdChk = WindowBuild::button(this, QStringLiteral("&Check && correct Products"), QStringLiteral("cmdPrdChk"));
    addCommands({cmdPrdChk});
    connect(cmdPrdChk, &QPushButton::clicked, this, &FrmPrdMstUpdate::cmdPrdChk_Click);
}

void FrmPrdMstUpdate::cmdPrdChk_Click()
{
    // The result separates the two endings: after an error the window stays open and the repair
    // can be started again, while success is announced and closes the window.
    const bool ok = ErrorBox::guardWith(
        [&] {
            // The maximum is set before the value, because QProgressBar ignores a value outside
            // its current range.
            DataTools::RepairProductParts(m_st, [this](int v, int max) {
                Pg->setMaximum(max);
                Pg->setValue(v);
            });
        },
        [](const DbError& e) {
            Msg::info(e.userText(QStringLiteral("cmdPrdChk click"), DbError::Form::Reversed),
                      QStringLiteral("Information Message"));
        });
    if (!ok)
        return;
    Msg::info(QStringLiteral("Update Sucessfully."), QStringLiteral("Information Message"));
    close();
}
