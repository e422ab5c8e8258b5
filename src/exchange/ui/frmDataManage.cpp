/*
 * Lays out twelve numbered buttons with a progress bar below them. Ten buttons open another window
 * by its registered name, and a name the registry does not know leaves its button disabled. The
 * other two, for the common counter and the batch stock, run their task from this window through
 * slots connected at the end of the constructor. Both of those run under ErrorBox::guard.
 */
#include "exchange/ui/frmDataManage.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "exchange/DataTools.h"
#include "stock/mdlBatch.h"

#include <QGridLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using WindowBuild::named;

frmDataManage::frmDataManage(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("frmDataManage"), QStringLiteral("Data Manage"))
{
    auto* grid = new QGridLayout;
    int n = 0;
    // A button that opens a tool window; one the program lacks is disabled.
    const auto button = [&](const char* name, const char* caption, const char* window) {
        auto* b = named<QPushButton>(this, QString::fromLatin1(name), QString::fromLatin1(caption));
        // Fills six rows, then moves one column right: the sixth button has n = 5 and lands in row
        // 5, column 0, while the seventh has n = 6 and starts column 1 at row 0.
        grid->addWidget(b, n % 6, n / 6);
        ++n;
        if (window) {
            const QString w = QString::fromLatin1(window);
            b->setEnabled(WindowRegistry::has(w));
            // w is captured by value because the click comes after this call has returned and its
            // locals are gone.
            connect(b, &QPushButton::clicked, this, [this, w] {
                OpenRequest req;
                if (w == QLatin1String("frmCompInfo"))
                    req.args.insert(QStringLiteral("intDecideId"), 1);  // the common-counter set-up
                LibProc02::OpenWindow(m_st, w, req);
            });
        }
        return b;
    };
    cmdUpdate = button("cmdUpdate", "1. Update Data", "frmUpDatPhrm");
    cmdRecal = button("cmdRecal", "2. Recalculate", "FrmRecalc");
    cmdRproc = button("cmdRproc", "3. Reprocess Data", "frmReproc");
    cmdDel = button("cmdDel", "4. Delete Data", "frmDelDat");
    cmdMrkReup = button("cmdMrkReup", "5. Mark for reupdate to world", "frmDatERP");
    cmdSetCommon = button("cmdSetCommon", "6. Set Common Counter", "frmCompInfo");
    cmdFontSet = button("cmdFontSet", "7. Second language Font set", "FrmFontSetOL");
    cmdDiag = button("cmdDiag", "8. Diagnosis Accounts", "FrmTallyActAmt");
    // A null window name leaves the button enabled and without a connection; its own slot is
    // connected below.
    cmdMarkReCommon = button("cmdMarkReCommon", "9. Mark for reupdate for Common Counter", nullptr);
    // Qt shows the doubled ampersand as one; a single one would be read as a shortcut mark.
    cmdChkBatch = button("cmdChkBatch", "10. Check && correct Batch Stock", nullptr);
    Command1 = button("Command1", "11. Check && correct Products", "FrmPrdMstUpdate");
    cmdChngPrdTax = button("cmdChngPrdTax", "12. Change product tax", "frmChngRate");
    root->addLayout(grid);
    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    root->addWidget(pg);
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    addCommands({cmdClose});
    connect(cmdMarkReCommon, &QPushButton::clicked, this, &frmDataManage::cmdMarkReCommon_Click);
    connect(cmdChkBatch, &QPushButton::clicked, this, &frmDataManage::cmdChkBatch_Click);
}

void frmDataManage::cmdMarkReCommon_Click()
{
    if (!Msg::ask(QStringLiteral("This will mark masters for re-updation into common counter. Do you want to proceed?"),
                  QStringLiteral("Confirmation question"), Msg::No))
        return;
    // The closing message depends on guard returning true, so a failed marking does not also
    // report completion.
    if (ErrorBox::guard(QStringLiteral("Marking"), [&] { DataTools::MarkCommonCounter(*m_st.gcnMst, m_st.gintNewId); }))
        Msg::show({QString(), QStringLiteral("Marking completed"), Msg::Icon::None, Msg::Ok, Msg::Ok});
}

void frmDataManage::cmdChkBatch_Click()
{
    ErrorBox::guard(QStringLiteral("Check Batch Stock"), [&] {
        mdlBatch::ChkBatchStk(m_st, [this](int v, int max) {
            // The maximum is set before the value because QProgressBar ignores a value outside its
            // current range.
            pg->setMaximum(max);
            pg->setValue(v);
        });
    });
}
