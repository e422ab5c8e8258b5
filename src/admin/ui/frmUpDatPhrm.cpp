/*
 * Offers the update and repair jobs for the open company, one button each, and starts none of them
 * while a long run is on. The two long jobs, cmdUpDat_Click and cmdBillWise_Click, go through run,
 * which locks the other buttons, drives the bar and the label and lets Close cancel. The other
 * four handlers call DataRepair directly, without progress or cancel. A handler looks at
 * m_run.running first and returns true when its job went through.
 */
#include "admin/ui/frmUpDatPhrm.h"

#include "admin/DataRepair.h"
#include "admin/LXUtil04.h"
#include "admin/ui/YearRun.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using WindowBuild::named;

frmUpDatPhrm::frmUpDatPhrm(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmUpDatPhrm"));
    setWindowTitle(QStringLiteral("Update Database"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("This will update the database for new changes in Lumetra "), this));
    cmdUpdate = WindowBuild::button(this, QStringLiteral("1. &Update Database Structure"), QStringLiteral("cmdUpdate"));
    cmdUpDat = WindowBuild::button(this, QStringLiteral("2. &Update Database"), QStringLiteral("cmdUpDat"));
    cmdChkActEnt =
        WindowBuild::button(this, QStringLiteral("3. &Check Accounts Entries"), QStringLiteral("cmdChkActEnt"));
    cmdChkDrName = WindowBuild::button(this, QStringLiteral("&Check and Correct Dr Name, Patient Name"),
                                       QStringLiteral("cmdChkDrName"));
    cmdBillWise = WindowBuild::button(this, QStringLiteral("&Check and Correct Bill Wise Adjustment"),
                                      QStringLiteral("cmdBillWise"));
    cmdChkUnits =
        WindowBuild::button(this, QStringLiteral("Check and correct Product rates"), QStringLiteral("cmdChkUnits"));
    for (QPushButton* b : {cmdUpdate, cmdUpDat, cmdChkActEnt, cmdChkDrName, cmdBillWise, cmdChkUnits})
        lay->addWidget(b);
    lblinfo = named<QLabel>(this, QStringLiteral("lblinfo"));
    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    lay->addWidget(lblinfo);
    lay->addWidget(pg);
    // While the repair runs, Close cancels it.
    cmdClose = YearRun::closeRow(this, lay, {}, m_run, QStringLiteral("X  C&lose"));
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdUpDat, &QPushButton::clicked, this, [this] { cmdUpDat_Click(); });
    connect(cmdChkActEnt, &QPushButton::clicked, this, [this] { cmdChkActEnt_Click(); });
    connect(cmdChkDrName, &QPushButton::clicked, this, [this] { cmdChkDrName_Click(); });
    connect(cmdChkUnits, &QPushButton::clicked, this, [this] { cmdChkUnits_Click(); });
    connect(cmdBillWise, &QPushButton::clicked, this, [this] { cmdBillWise_Click(); });
}

bool frmUpDatPhrm::cmdUpdate_Click()
{
    if (m_run.running)
        return false;
    // The failures come back as texts, and an empty list means success. On failure the window
    // stays open after one box with the texts, a blank line between them; on success it closes.
    const QStringList failed = DataRepair::UpdateStructure(m_st);
    if (!failed.isEmpty()) {
        Msg::info(QStringLiteral("(Saving) ") + failed.join(QStringLiteral("\n\n")));
        return false;
    }
    if (m_st.backEnd() == BackEnd::Server)
        Msg::info(QStringLiteral("Data upate complete"));
    close();
    return true;
}

bool frmUpDatPhrm::cmdUpDat_Click()
{
    if (m_run.running)
        return false;
    if (!Msg::ask(QStringLiteral("This will check and correct the data of the open year.\nDo you want to proceed?"),
                  QStringLiteral("Confirmation question"), Msg::No))
        return false;
    const bool ok =
        run(QStringLiteral("Updating data"), [this](const YearEnd::Progress& p) { DataRepair::Run(m_st, p.advance); });
    // A failure has already shown its box inside run, so a false ends quietly here, without the
    // closing messages.
    if (!ok)
        return false;
    Msg::info(LXUtil04::MsgLastYearRemoved);
    if (m_st.backEnd() == BackEnd::Server)
        Msg::info(QStringLiteral("Data upate complete"));
    return true;
}

bool frmUpDatPhrm::cmdBillWise_Click()
{
    if (m_run.running)
        return false;
    return run(QStringLiteral("Checking bill wise adjustment"),
               [this](const YearEnd::Progress& p) { LXUtil04::CheckBillWiseAdjustment(m_st, p); });
}

// The common frame of the long jobs: it marks the run, locks the buttons, calls work under
// YearRun::guard and then undoes both. The guard turns a failure into false, so the lines after it
// give the window back in that case too.
bool frmUpDatPhrm::run(const QString& label, const std::function<void(const YearEnd::Progress&)>& work)
{
    // Sets running and clears cancel, so a Close pressed during an earlier run cannot stop this
    // one.
    m_run = {true, false};
    // The list is taken once and used again at the end, so the buttons turned off are the ones
    // turned on again. cmdClose stays on because it is the way to cancel.
    const QList<QPushButton*> buttons = findChildren<QPushButton*>();
    for (QPushButton* b : buttons)
        b->setEnabled(b == cmdClose);
    pg->setValue(0);
    const YearEnd::Progress p = YearRun::progress(pg, m_run.cancel, [this](const QString& text) {
        lblinfo->setText(text);
        // Draws the text at once; after setText alone it would wait for the event loop, which the
        // work may hold up.
        lblinfo->repaint();
    });
    const bool ok = YearRun::guard(label, [&] { work(p); });
    m_run.running = false;
    for (QPushButton* b : buttons)
        b->setEnabled(true);
    return ok;
}

bool frmUpDatPhrm::cmdChkActEnt_Click()
{
    // The running test stands before the question, so no box opens over a running job.
    if (m_run.running ||
        !Msg::ask(QStringLiteral("This will check and correct accounts entries.\nDo you want to proceed?"),
                  QStringLiteral("Confrimation question"), Msg::No))
        return false;
    if (!ErrorBox::guard(QStringLiteral("CheckFile1-2"), [&] { DataRepair::RemoveUnlinkedSalesPostings(m_st); }))
        return false;
    Msg::info(QStringLiteral("Completed checking accounts entries."), QStringLiteral("Information message'"));
    return true;
}

bool frmUpDatPhrm::cmdChkDrName_Click()
{
    if (m_run.running)
        return false;
    const QString label = QStringLiteral("Checking doctor");
    // guardWith takes a handler of its own, so the doctor label goes both into the error text and
    // along with the box.
    if (!ErrorBox::guardWith([&] { DataRepair::TrimPatientNames(*m_st.gcnYear); },
                             [&](const DbError& e) { Msg::error(e.userText(label), label); }))
        return false;
    Msg::show({QString(), QStringLiteral("Doctor and Patient names checked and corrected.")});
    return true;
}

bool frmUpDatPhrm::cmdChkUnits_Click()
{
    if (m_run.running)
        return false;
    int products = 0;
    if (!ErrorBox::guard(QStringLiteral("Checking product rates"),
                         [&] { products = DataRepair::CorrectProductRates(m_st); }))
        return false;
    // The bar is set full after the work, as nothing reports progress during it. With 0 products
    // the range would become 0 to 0, which Qt draws as an endless busy bar, so the bar is left
    // alone.
    if (products > 0) {
        pg->setRange(0, products);
        pg->setValue(products);
    }
    Msg::info(QStringLiteral("Completed checking and correction of product rates."));
    return true;
}
