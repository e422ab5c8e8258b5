/*
 * Builds the window that reprocesses saved entries, and starts its runs. kOptions ties the check
 * boxes to their document kinds; the constructor, DocIds and anyTicked all walk that one table.
 * cmdProc_Click checks the input and then goes either to the batch-register run or to the run over
 * documents, while cmdReset_Click clears the stock journal for the chosen kinds and dates. The two
 * reprocess runs mark themselves in m_run, which the Close button uses to cancel them.
 */
#include "admin/ui/frmReproc.h"

#include "admin/Reprocess.h"
#include "core/mdlDate.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

// One row of the option table. box is a pointer to a member, so a single constant table can serve
// to create the check boxes and later to read them in any frmReproc.
struct Option {
    QCheckBox* frmReproc::*box;
    const char* name;
    const char* caption;
    int docId;  // 0: the batch-register run
    // A box that is not shown is still created, but DocIds and anyTicked pass over it even if code
    // ticks it.
    bool shown;
};
// The options in the order their kinds make the list; the data model has
// no counter billing, standard sales invoice or standard purchase return.
const Option kOptions[] = {
    {&frmReproc::chkCounter, "chkCounter", "Counter Billing (POS)", 135, false},
    {&frmReproc::chkSalPhrm, "chkSalPhrm", "Sales invoice Amber", 93, true},
    {&frmReproc::chkSalPhrmRet, "chkSalPhrmRet", "Sales invoice Amber Retail", 210, true},
    {&frmReproc::chkSalRetAmber, "chkSalRetAmber", "Sales Return Amber", 96, true},
    {&frmReproc::chkDCPhrm, "chkDCPhrm", "Delivery Challan", 95, true},
    {&frmReproc::chkSalStd, "chkSalStd", "Sales invoice Standard", 7, false},
    {&frmReproc::chkPurRet, "chkPurRet", "Purchase Return Standard", 12, false},
    {&frmReproc::chkPurPhrm, "chkPurPhrm", "Purchase Bill Amber", 92, true},
    {&frmReproc::chkPurRetAmb, "chkPurRetAmb", "Purchase Return Amber", 97, true},
    {&frmReproc::chkRepBatch, "chkRepBatch", "Reprocess Batch Wise Stock", 0, true},
};

}  // namespace

frmReproc::frmReproc(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmReproc"));
    setWindowTitle(QStringLiteral("Reprocess Entries"));
    auto* lay = new QVBoxLayout(this);
    auto* dates = new QFormLayout;
    DTPFrDt = named<DateField>(this, QStringLiteral("DTPFrDt"));
    DTPToDt = named<DateField>(this, QStringLiteral("DTPToDt"));
    DTPFrDt->setDate(st.gdtFrDate);
    DTPToDt->setDate(mdlDate::TodayInYear(st));
    dates->addRow(QStringLiteral("From"), DTPFrDt);
    dates->addRow(QStringLiteral("To"), DTPToDt);
    lay->addLayout(dates);
    auto* frame = new QGroupBox(QStringLiteral("Entries"), this);
    auto* boxes = new QVBoxLayout(frame);
    for (const Option& o : kOptions) {
        QCheckBox* b = named<QCheckBox>(frame, QString::fromLatin1(o.name), QString::fromLatin1(o.caption));
        // Stores the new box in the member the row names; for the first row this is chkCounter.
        // Hidden boxes get theirs too, so none of the table's members stays null.
        this->*o.box = b;
        boxes->addWidget(b);
        b->setVisible(o.shown);
    }
    lay->addWidget(frame);
    lblInfo = named<QLabel>(this, QStringLiteral("lblInfo"));
    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    pg->hide();
    lay->addWidget(lblInfo);
    lay->addWidget(pg);
    cmdProc = WindowBuild::button(this, QStringLiteral("Re&process"), QStringLiteral("cmdProc"));
    cmdReset = WindowBuild::button(this, QStringLiteral("&Reset Data"), QStringLiteral("cmdReset"));
    // While a run goes on, Close cancels it and the run rolls back.
    cmdClose = YearRun::closeRow(this, lay, {cmdProc, cmdReset}, m_run);
    connect(cmdProc, &QPushButton::clicked, this, [this] { cmdProc_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
}

// The order is that of the table, not of the clicks: Delivery Challan ticked first and Sales
// invoice Amber second still gives 93, 95. The batch option has docId 0 and adds nothing, so the
// list can be empty although anyTicked is true.
QList<int> frmReproc::DocIds() const
{
    QList<int> out;
    for (const Option& o : kOptions)
        if (o.docId > 0 && o.shown && (this->*o.box)->isChecked())
            out << o.docId;
    return out;
}

bool frmReproc::anyTicked() const
{
    for (const Option& o : kOptions)
        if (o.shown && (this->*o.box)->isChecked())
            return true;
    return false;
}

// The confirmation comes first, then the checks on the options and the dates; a refusal at any
// step gives false with nothing started. Equal dates are accepted and mean a single day.
bool frmReproc::cmdProc_Click()
{
    if (m_run.running)
        return false;
    if (!Msg::ask(QStringLiteral("This will start reprocessing of transactions as you selected. This may take some "
                                 "time depending on the volume of data. You shold take back up before proceding.") +
                      QStringLiteral("\n\n") + QStringLiteral("Are you sure you want to start process?"),
                  QStringLiteral("Confirmation question"), Msg::No))
        return false;
    if (!anyTicked()) {
        Msg::show({QStringLiteral("Transaction not selected"),
                   QStringLiteral("Please select at least one transaction type."), Msg::Icon::Information, Msg::Ok,
                   Msg::Ok});
        return false;
    }
    if (DTPToDt->date() < DTPFrDt->date()) {
        Msg::show({QStringLiteral("Date are wrong"),
                   QStringLiteral("To date should be either more than or equal to from date."), Msg::Icon::Information,
                   Msg::Ok, Msg::Ok});
        return false;
    }
    // The batch option decides the run: when it is ticked, the document kinds ticked beside it and
    // the date range are not passed on.
    if (chkRepBatch->isChecked())
        return ReprocessBatchStock();
    return ReprocessDocuments();
}

bool frmReproc::cmdReset_Click()
{
    // Running switches off only the button it is given, which is cmdProc, so Reset can still be
    // clicked during a run and has to be refused here.
    if (m_run.running)
        return false;
    if (!anyTicked()) {
        Msg::show({QStringLiteral("Please select document option"), QStringLiteral("Please select document option"),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    // A reset leaves the range without stock journal until the next reprocess.
    if (!Msg::ask(QStringLiteral("Are you sure you want to reset data?\n\nYou must reprocess the data after a reset."),
                  QStringLiteral("Confirmation question"), Msg::No))
        return false;
    const Reprocess::Range r{DocIds(), DTPFrDt->date(), DTPToDt->date()};
    // The reset runs under guard alone, without Running, so it shows no progress bar and Close
    // does not cancel it.
    if (!YearRun::guard(QStringLiteral("Reset Data"), [&] { Reprocess::ResetStockJournal(m_st, r); }))
        return false;
    Msg::show({QStringLiteral("Reset successfull"), QStringLiteral("Data has been reset successfully."),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
    return true;
}

// Gives true also when no document was found, but then the window stays open for another choice;
// after a run that handled documents it closes.
bool frmReproc::ReprocessDocuments()
{
    const Reprocess::Range r{DocIds(), DTPFrDt->date(), DTPToDt->date()};
    int docs = 0;
    bool ok = false;
    {
        // The block ends the run's state before a message box appears or close() is called below.
        const YearRun::Running running(m_run, cmdProc, pg);
        const YearEnd::Progress p = YearRun::progress(pg, m_run.cancel, {});
        // Only the advance callback is passed on, as this run has no step text to show; the batch
        // run passes both.
        ok = YearRun::guard(QStringLiteral("Reprocess transactions"),
                            [&] { docs = Reprocess::ReprocessDocuments(m_st, r, p.advance); });
    }
    if (!ok)
        return false;
    if (docs == 0) {
        Msg::show({QStringLiteral("Not found any transaction"),
                   QStringLiteral("Not found any transaction from your selected options."), Msg::Icon::Information,
                   Msg::Ok, Msg::Ok});
        return true;
    }
    Msg::show({QStringLiteral("Reprocess completed."), QStringLiteral("Reprocess of data completed."),
               Msg::Icon::Information, Msg::Ok, Msg::Ok});
    close();
    return true;
}

// Takes neither kinds nor dates, since it covers the whole register. The step texts go to lblInfo,
// which is cleared after success and failure alike, and the window stays open.
bool frmReproc::ReprocessBatchStock()
{
    bool ok = false;
    {
        const YearRun::Running running(m_run, cmdProc, pg);
        const YearEnd::Progress p =
            YearRun::progress(pg, m_run.cancel, [this](const QString& s) { lblInfo->setText(s); });
        ok = YearRun::guard(QStringLiteral("Reprocess Batch Wise Stock"), [&] {
            Reprocess::ReprocessBatchStock(m_st, {p.step, p.advance});
        });
    }
    lblInfo->clear();
    if (!ok)
        return false;
    Msg::info(QStringLiteral("Batch wise stock reporcess completed successfully"));
    return true;
}
