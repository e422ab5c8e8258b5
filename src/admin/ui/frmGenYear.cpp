/*
 * Builds the window that adds a financial year after or before the open one, and drives the run.
 * Choosing the direction or a closing date ends in propose, which keeps the period in dtNxtFrDt
 * and dtNxtToDt and shows it. cmdGenerate_Click has CheckNewYear test those two dates, gathers the
 * options into one Generation and hands it to YearEnd::Generate under YearRun::guard. m_run is
 * shared by the run and the Close button, which is how a click on Close reaches a run under way.
 */
#include "admin/ui/frmGenYear.h"

#include "admin/ui/YearRun.h"
#include "admin/ui/frmHelp.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

frmGenYear::frmGenYear(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmGenYear"));
    setWindowTitle(QStringLiteral("Generate Year"));
    auto* lay = new QVBoxLayout(this);

    optYear[0] =
        named<QRadioButton>(this, QStringLiteral("optYear(0)"), QStringLiteral("Generate Next Financial Year"));
    optYear[1] =
        named<QRadioButton>(this, QStringLiteral("optYear(1)"), QStringLiteral("Generate Previous Financial Year"));
    lay->addWidget(optYear[0]);
    lay->addWidget(optYear[1]);
    ChOvrWrt = named<QCheckBox>(this, QStringLiteral("ChOvrWrt"), QStringLiteral("Overwrite Existing Data"));
    lay->addWidget(ChOvrWrt);
    auto* closeRow = new QHBoxLayout;
    ChClD = named<QCheckBox>(this, QStringLiteral("ChClD"), QStringLiteral("Close on Date"));
    DTPClDate = WindowBuild::dateField(this, QStringLiteral("DTPClDate"));
    closeRow->addWidget(ChClD);
    closeRow->addWidget(DTPClDate);
    closeRow->addStretch(1);
    lay->addLayout(closeRow);

    auto* carry = named<QGroupBox>(this, QStringLiteral("fraCarry"), QStringLiteral("Carry Balances / Stock"));
    auto* carryLay = new QVBoxLayout(carry);
    // The boxes are handed over by reference, so this call is what fills chActBal, chPrdStk and
    // chAgA. It has to come before optYear_Click(0) below, which uses all three.
    YearRun::carryBoxes(carry, carryLay, {chActBal, chPrdStk, chAgA}, "Carry Account Balances", "Carry Product Stock",
                        "Carry Unadjusted Amount");
    auto* frames = new QHBoxLayout;
    frames->addWidget(carry);
    frames->addWidget(YearRun::rateFrame(this, OptVal));
    lay->addLayout(frames);

    auto* info = new QFormLayout;
    lblCompName = named<QLabel>(this, QStringLiteral("lblCompName"), QLatin1Char(' ') + st.gstrCompName);
    lblCurDate = named<QLabel>(this, QStringLiteral("lblCurDate"), YearEnd::PeriodText({st.gdtFrDate, st.gdtToDate}));
    lblNextDate = named<QLabel>(this, QStringLiteral("lblNextDate"));
    info->addRow(QStringLiteral("Company Name :"), lblCompName);
    info->addRow(QStringLiteral("Current Period :"), lblCurDate);
    info->addRow(QStringLiteral("Next Period :"), lblNextDate);
    lay->addLayout(info);

    PicPrg = named<QPlainTextEdit>(this, QStringLiteral("PicPrg"));
    PicPrg->setReadOnly(true);
    PicPrg->setFocusPolicy(Qt::NoFocus);
    PicPrg->hide();
    PrgBar = named<QProgressBar>(this, QStringLiteral("PrgBar"));
    PrgBar->hide();
    // The window is laid out with room for the run's steps, so that showing
    // them does not press the options together over them.
    PicPrg->setMinimumHeight(PicPrg->fontMetrics().lineSpacing() * 8);
    for (QWidget* w : std::initializer_list<QWidget*>{PicPrg, PrgBar}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    lay->addWidget(PicPrg, 1);
    lay->addWidget(PrgBar);

    cmdGenerate = WindowBuild::button(this, QStringLiteral("&Generate"), QStringLiteral("cmdGenerate"));
    cmdClose = WindowBuild::button(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    CmdHelp = WindowBuild::button(this, QStringLiteral("&Help"), QStringLiteral("CmdHelp"));
    lay->addLayout(WindowBuild::buttonRow({cmdGenerate, cmdClose, CmdHelp}));

    // The closing date must lie within the year after the open one: with gdtToDate 31 March 2024
    // the range is 1 April 2024 to 31 March 2025, and the field starts at the last day. Both calls
    // come before dateChanged is connected, so they do not set off DTPClDate_Change.
    DTPClDate->setDateRange(st.gdtToDate.addDays(1), st.gdtToDate.addYears(1));
    DTPClDate->setDate(st.gdtToDate.addYears(1));
    DTPClDate->setEnabled(false);

    connect(optYear[0], &QRadioButton::clicked, this, [this] { optYear_Click(0); });
    connect(optYear[1], &QRadioButton::clicked, this, [this] { optYear_Click(1); });
    connect(ChClD, &QCheckBox::clicked, this, [this] { ChClD_Click(); });
    connect(DTPClDate, &DateField::dateChanged, this, [this] { DTPClDate_Change(); });
    connect(ChOvrWrt, &QCheckBox::clicked, this, [this] { ChOvrWrt_Click(); });
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(CmdHelp, &QPushButton::clicked, this, &frmGenYear::CmdHelp_Click);
    // While a run goes on, Close cancels it (and nothing of it is kept).
    YearRun::closeOrCancel(this, cmdClose, m_run);

    // setChecked does not emit clicked, so the handler is called by hand to set up the boxes and
    // the first proposal.
    optYear[0]->setChecked(true);
    optYear_Click(0);
}

// The fields and the label change together here, so the period a run uses is the one the user
// sees.
void frmGenYear::propose(const YearEnd::Period& p)
{
    dtNxtFrDt = p.fr;
    dtNxtToDt = p.to;
    lblNextDate->setText(YearEnd::PeriodText(p));
}

void frmGenYear::print(const QString& line) { PicPrg->appendPlainText(line); }

void frmGenYear::CmdHelp_Click()
{
    // The dialog deletes itself when closed and the QPointer then turns null, so the next click
    // builds a new one. While it is still open, the same dialog is only brought to the front.
    if (!help) {
        help = new frmHelp(this);
        help->setAttribute(Qt::WA_DeleteOnClose);
    }
    help->open();
    help->raise();
    help->activateWindow();
}

// Index 0 is the next year, index 1 the previous one. The carry boxes and the closing date apply
// to a next year only, so for the previous year they are unticked as well as disabled; otherwise
// cmdGenerate_Click would still read their ticks.
void frmGenYear::optYear_Click(int index)
{
    const bool next = index == 0;
    for (QCheckBox* c : {chActBal, chPrdStk, chAgA, ChClD}) {
        c->setEnabled(next);
        if (!next)
            c->setChecked(false);
    }
    if (next) {
        propose(YearEnd::NextPeriod(m_st, ChClD->isChecked() ? std::optional(DTPClDate->date()) : std::nullopt));
    } else {
        // Unticking ChClD from code does not run ChClD_Click, so its effects on the date field and
        // the overwrite box are undone here.
        DTPClDate->setEnabled(false);
        ChOvrWrt->setEnabled(true);
        propose(YearEnd::PreviousPeriod(m_st));
    }
}

void frmGenYear::ChClD_Click()
{
    // A closing date and overwriting exclude each other: ticking this box clears and disables
    // ChOvrWrt, unticking it enables ChOvrWrt again but does not restore its tick. Without a
    // closing date, NextPeriod gets nullopt.
    const bool on = ChClD->isChecked();
    DTPClDate->setEnabled(on);
    ChOvrWrt->setEnabled(!on);
    if (on)
        ChOvrWrt->setChecked(false);
    propose(YearEnd::NextPeriod(m_st, on ? std::optional(DTPClDate->date()) : std::nullopt));
}

void frmGenYear::DTPClDate_Change()
{
    // With the previous year selected, a new date must not replace the proposed period by a next
    // year's.
    if (optYear[1]->isChecked())
        return;
    propose(YearEnd::NextPeriod(m_st, ChClD->isChecked() ? std::optional(DTPClDate->date()) : std::nullopt));
}

void frmGenYear::ChOvrWrt_Click()
{
    // Only ticking needs a confirmation. Any answer but Yes takes the tick back, and as setChecked
    // emits no clicked, the question is not asked twice.
    if (!ChOvrWrt->isChecked())
        return;
    const Msg::Button b =
        Msg::show({QString(),
                   QStringLiteral("Enabling this option will overwrite existing data, \nthat means your data for "
                                  "Next/Previous year will lost.\nAre you sure you want to overwrite?"),
                   Msg::Icon::Warning, Msg::Yes | Msg::No, Msg::Yes});
    if (b != Msg::Yes)
        ChOvrWrt->setChecked(false);
}

bool frmGenYear::CheckNewYear()
{
    // r is set inside the guard and counts only if the look-up went through; a failed look-up
    // gives false before r is tested. The overwrite tick goes into the check, so the answer
    // depends on it as well as on the dates.
    YearEnd::Refusal r = YearEnd::Refusal::None;
    if (!ErrorBox::guard(QStringLiteral("Generate Year"), [&] {
            r = YearEnd::CheckNewYear(*m_st.gcnSys, m_st.gintNewId, {dtNxtFrDt, dtNxtToDt}, ChOvrWrt->isChecked());
        }))
        return false;
    if (r == YearEnd::Refusal::Negative) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("Next year Period becomes less than zero."),
                   Msg::Icon::Information});
        return false;
    }
    if (r == YearEnd::Refusal::Exists) {
        Msg::show({QStringLiteral("Validation Message"), QStringLiteral("Can't generate. Year already generated."),
                   Msg::Icon::Critical});
        PicPrg->clear();
        PicPrg->hide();
        return false;
    }
    return true;
}

bool frmGenYear::cmdGenerate_Click()
{
    // A second start while a run is under way would share its m_run and progress bar, so it is
    // refused here and not just by the disabled button.
    if (m_run.running)
        return false;
    PicPrg->clear();
    PicPrg->show();
    const bool previous = optYear[1]->isChecked();
    if (previous) {
        print(QStringLiteral("Generating Previous Financial year ..."));
        // The previous period is worked out again at each start, whereas a next year uses the
        // dates last proposed, closing date included.
        propose(YearEnd::PreviousPeriod(m_st));
    } else {
        print(QStringLiteral("Generating Next Financial year ..."));
    }
    if (!CheckNewYear())
        return false;

    YearEnd::Generation g;
    g.previous = previous;
    g.period = {dtNxtFrDt, dtNxtToDt};
    g.overwrite = ChOvrWrt->isChecked();
    // Called back from the generation to ask about a database found for the year. True means its
    // data is kept. The default button is No, so Yes has to be chosen on purpose.
    g.keepExisting = [] {
        return Msg::show({QStringLiteral("Confirmation question"),
                          QStringLiteral("Database for this year exits, do you want to use existing data? If you say "
                                         "no, then existing data, will be erased."),
                          Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) == Msg::Yes;
    };
    g.carry = {chActBal->isChecked(), chPrdStk->isChecked(), chAgA->isChecked(), YearRun::rateBy(OptVal)};

    YearEnd::Generated done;
    bool ok = false;
    {
        // The block bounds the run: running is destroyed at its end, which ends the run's state
        // before the result boxes below appear. The progress refers to m_run.cancel itself, not to
        // a copy, so a later click on Close is seen by the run.
        const YearRun::Running running(m_run, cmdGenerate, PrgBar);
        ok = YearRun::guard(QStringLiteral("Generate Year"), [&] {
            done = YearEnd::Generate(m_st, g,
                                     YearRun::progress(PrgBar, m_run.cancel, [this](const QString& s) { print(s); }));
        });
    }
    // done is filled by the run's assignment alone, so its counts are read only after success. The
    // log is cleared and hidden whichever way the run ended.
    if (ok) {
        if (done.counts.noCostCentre)
            Msg::show({QStringLiteral("Informative message"),
                       QStringLiteral("There is no any cost centre defined, account balances will not be updated."),
                       Msg::Icon::Information});
        Msg::show({QString(), QStringLiteral("Completed Process."), Msg::Icon::Information});
    }
    PicPrg->clear();
    PicPrg->hide();
    return ok;
}
