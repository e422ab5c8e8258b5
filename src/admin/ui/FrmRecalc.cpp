/*
 * Builds the recalculation window and turns its ticked boxes, dates and tax choice into a
 * Recalc::Run. RunAll works through that run and calls back into the window when a kind starts and
 * when it is done. m_run links the run with the buttons: it bars a second start and a reset while
 * a run is on, and makes the close button cancel instead of closing. Kinds that were run and kept
 * are unticked and disabled until InitWindow is called again. Reset is a separate path that
 * handles one kind at a time.
 */
#include "admin/ui/FrmRecalc.h"

#include "core/DbError.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/LibProc01.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using Recalc::Family;
using WindowBuild::named;

namespace {

const QString kLabel = QStringLiteral("Recalculate");

}  // namespace

FrmRecalc::FrmRecalc(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmRecalc"));
    setWindowTitle(QStringLiteral("Recalculate Utility"));
    auto* root = new QVBoxLayout(this);
    Frame1 = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Transaction"));
    auto* grid = new QGridLayout(Frame1);
    WindowBuild::checkGrid(grid, Frame1,
                           {{ChkSales, QStringLiteral("ChkSales"), QStringLiteral("&Sales")},
                            {ChkSalRet, QStringLiteral("ChkSalRet"), QStringLiteral("Sa&le Return")},
                            {ChkPur, QStringLiteral("ChkPur"), QStringLiteral("&Purchase")},
                            {ChkPurRet, QStringLiteral("ChkPurRet"), QStringLiteral("Purchase &Return")},
                            {ChkDc, QStringLiteral("ChkDc"), QStringLiteral("&DC")},
                            {chkSalEx, QStringLiteral("chkSalEx"), QStringLiteral("&Sales Excise Mfg")},
                            {chkSalExTrd, QStringLiteral("chkSalExTrd"), QStringLiteral("&Sales Excise Trading")},
                            {ChkPurExc, QStringLiteral("ChkPurExc"), QStringLiteral("Purchase &Excise")},
                            {chkPatti, QStringLiteral("chkPatti"), QStringLiteral("&Patti")},
                            {ChkGRN, QStringLiteral("ChkGRN"), QStringLiteral("&GRN")}},
                           5, Qt::Vertical);
    root->addWidget(Frame1);
    chkPickTax = named<QCheckBox>(this, QStringLiteral("chkPickTax"), QStringLiteral("Pick up tax from master."));
    root->addWidget(chkPickTax);
    auto* dates = new QGridLayout;
    DTPFrDt = WindowBuild::dateField(this, QStringLiteral("DTPFrDt"));
    DTPToDt = WindowBuild::dateField(this, QStringLiteral("DTPToDt"));
    dates->addWidget(WindowBuild::captionFor(DTPFrDt, QStringLiteral("From Date")), 0, 0);
    dates->addWidget(DTPFrDt, 0, 1);
    dates->addWidget(WindowBuild::captionFor(DTPToDt, QStringLiteral("To Date")), 1, 0);
    dates->addWidget(DTPToDt, 1, 1);
    root->addLayout(dates);
    // The open year, so that a first run takes all of it.
    DTPFrDt->setDate(st.gdtFrDate);
    DTPToDt->setDate(st.gdtToDate);
    ProgressBar1 = named<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ProgressBar2 = named<QProgressBar>(this, QStringLiteral("ProgressBar2"));
    root->addWidget(ProgressBar1);
    root->addWidget(ProgressBar2);
    auto* note = new QLabel(
        QStringLiteral("This process recalculate the values and repost in Accounts books only and not in stock books."),
        this);
    note->setWordWrap(true);
    root->addWidget(note);
    CmdReCalc = WindowBuild::button(this, QStringLiteral("Re&calculate"), QStringLiteral("CmdReCalc"));
    cmdReset = WindowBuild::button(this, QStringLiteral("Reset"), QStringLiteral("cmdReset"));
    // Shares m_run with the close button, so a click during a run sets the cancel flag that the
    // progress function reads.
    cmdClose = YearRun::closeRow(this, root, {CmdReCalc, cmdReset}, m_run);
    connect(CmdReCalc, &QPushButton::clicked, this, [this] { CmdReCalc_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    // Comes last because it uses the boxes, dates, bars and buttons made above, whose pointers are
    // null until then.
    InitWindow();
}

// Switches the controls off first and then enables what may be used. A control added to the window
// stays disabled unless it is named in one of the lists here.
void FrmRecalc::InitWindow()
{
    LibProc01::ClearDisableCtrls(this);
    chkPickTax->setVisible(true);
    chkPickTax->setEnabled(true);
    // Edition 4 offers only sales, sale return and purchase; the other kinds stay disabled from
    // the call above.
    const bool edition4 = m_st.gintEditionNo == 4;
    for (QCheckBox* b : {ChkSales, ChkSalRet, ChkPur})
        b->setEnabled(true);
    if (!edition4)
        for (QCheckBox* b : {chkSalEx, chkSalExTrd, chkPatti, ChkPurRet, ChkPurExc, ChkDc})
            b->setEnabled(true);
    ChkGRN->setEnabled(false);
    // Frame1 has to be in this list: Qt keeps the children of a disabled group box disabled,
    // whatever was set on the boxes themselves.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdReset, cmdClose, CmdReCalc, Frame1, DTPFrDt, DTPToDt})
        w->setEnabled(true);
    for (QProgressBar* bar : {ProgressBar1, ProgressBar2}) {
        // A maximum of 1 avoids the range 0 to 0, which Qt draws as a busy bar.
        bar->setMaximum(1);
        bar->setValue(0);
        bar->hide();
    }
    blnRecalcDone = false;
}

// Callers use the result without a null test, so each kind that Recalc::Families lists needs a
// case here.
QCheckBox* FrmRecalc::boxOf(Family f) const
{
    switch (f) {
    case Family::Sales: return ChkSales;
    case Family::SaleReturn: return ChkSalRet;
    case Family::Purchase: return ChkPur;
    case Family::SalesExciseMfg: return chkSalEx;
    case Family::SalesExciseTrading: return chkSalExTrd;
    case Family::PurchaseExcise: return ChkPurExc;
    case Family::PurchaseReturn: return ChkPurRet;
    case Family::Patti: return chkPatti;
    }
    return nullptr;
}

// True does not mean that something was recalculated: it is also given when no kind is ticked and
// when the user stops before purchases. False means a run was already going, failed or was
// cancelled.
bool FrmRecalc::CmdReCalc_Click()
{
    if (m_run.running)
        return false;
    blnRecalcDone = false;
    intRecalcDocType = 0;
    Recalc::Run run;
    // The kinds are queued in the order of Recalc::Families, whatever order the boxes were ticked
    // in.
    for (const Recalc::FamilyDef& f : Recalc::Families())
        if (boxOf(f.family)->isChecked())
            run.families << f.family;
    if (run.families.isEmpty()) {
        Msg::show({QCoreApplication::applicationName(), QStringLiteral("There is no record for Recalculation"),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return true;
    }
    run.params = {DTPFrDt->date(), DTPToDt->date(), chkPickTax->isChecked()};
    QList<Family> ran;
    bool stopped = false;
    // Both callbacks hold references to locals of this method, which is sound because RunAll is
    // called before it returns. The settings are loaded again for each kind, so their reminders
    // appear once per kind; patti shows none.
    run.starting = [&](Family f) {
        intRecalcDocType = Recalc::FamilyOf(f).runKind;
        if (f != Family::Patti)
            for (const Msg::Box& b : Recalc::LoadRecalcSettings(m_st).reminders)
                Msg::show(b);
    };
    // Asks only after sales or sale return, and only while purchase is ticked too. With Sales and
    // Purchase ticked, a No after Sales leaves ran holding Sales alone and sets stopped, so Sales
    // is unticked below and Purchase stays ticked.
    run.goOn = [&](Family done) {
        ran << done;
        if (!ChkPur->isChecked() || (done != Family::Sales && done != Family::SaleReturn))
            return true;
        const bool yes =
            Msg::show(
                {QCoreApplication::applicationName(),
                 QStringLiteral("Sales Recalulation is Complited.\nAre you want to continue Purchase Recalulation?"),
                 Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) == Msg::Yes;
        stopped = !yes;
        return yes;
    };
    int done = 0;
    bool ok = false;
    {
        // Lives to the end of this block, so the button is enabled again and the bar hidden before
        // the closing message, also after an exception.
        YearRun::Running running(m_run, CmdReCalc, ProgressBar1);
        // No step text is shown, and only the advance function is handed on. It gives false once
        // the close button has set m_run.cancel.
        const YearEnd::Progress p = YearRun::progress(ProgressBar1, m_run.cancel, {});
        try {
            done = Recalc::RunAll(m_st, run, p.advance);
            ok = true;
        } catch (const DbError& e) {
            // The run is rolled back whole: nothing half-recalculated stays.
            Msg::show(
                {QStringLiteral("Information message"), e.userText(kLabel), Msg::Icon::Information, Msg::Ok, Msg::Ok});
        } catch (const Recalc::Cancelled&) {
            Msg::show({QStringLiteral("Information message"),
                       QStringLiteral("(%1) Cancelled. Nothing was changed.").arg(kLabel), Msg::Icon::Information,
                       Msg::Ok, Msg::Ok});
        }
    }
    if (!ok)
        return false;
    // The kinds run are done for this opening of the window.
    if (!stopped)
        ran = run.families;
    // After a full run these are all the ticked kinds, after a stop only those reported as done.
    // Disabling the box keeps the same kind from being run twice by mistake.
    for (Family f : ran) {
        boxOf(f)->setChecked(false);
        boxOf(f)->setEnabled(false);
    }
    // A stop is the user's own answer, so no closing message follows and the method still gives
    // true.
    if (stopped)
        return true;
    // RunAll's count picks the message: 0 says that there was no record, even though the run
    // succeeded. The flag is true only while that box is open.
    blnRecalcDone = done > 0;
    Msg::show({QCoreApplication::applicationName(),
               blnRecalcDone ? QStringLiteral("Recalculation done successfully.")
                             : QStringLiteral("There is no record for Recalculation"),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
    blnRecalcDone = false;
    return true;
}

void FrmRecalc::cmdReset_Click()
{
    // Events are handled during a run, so a click on Reset can arrive in the middle of one.
    if (m_run.running)
        return;
    // The last ticked box of this order decides.
    const Recalc::FamilyDef* chosen = nullptr;
    // Each ticked box replaces the choice before it: with Sales and Purchase ticked, only Purchase
    // is reset. Purchase return and patti are not looked at, so ticking just those leaves chosen
    // null.
    for (Family f : {Family::Sales, Family::SaleReturn, Family::Purchase, Family::SalesExciseMfg,
                     Family::SalesExciseTrading, Family::PurchaseExcise})
        if (boxOf(f)->isChecked())
            chosen = &Recalc::FamilyOf(f);
    // The entries go for good: a later run writes them afresh.
    if (!Msg::ask(QStringLiteral("This will delete the account entries of the selected transactions.\nDo you want to "
                                 "proceed?"),
                  QStringLiteral("Confirmation question"), Msg::No))
        return;
    // Passed when chosen is null, so Recalc::Reset is called in that case too, with empty texts
    // and zero numbers. The question above has been asked by then, with No as its default.
    static const Recalc::FamilyDef none{Family::Patti, QString(), QString(), 0, 0};
    // On an error the guard gives false, and the success message is skipped.
    if (!ErrorBox::guard(QStringLiteral("Reset"), [&] { Recalc::Reset(m_st, chosen ? *chosen : none); }))
        return;
    Msg::show({QStringLiteral("Information message"), QStringLiteral("Account entries has been reset."),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
}
