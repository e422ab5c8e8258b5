/*
 * Carries the open year's figures into the next year when the user clicks, with the choices taken
 * from the window. The constructor lays out the carry boxes, the rate options, the message label
 * and the bar; cmdUpdate_Click reads them into one YearEnd::Carry and hands that to
 * YearEnd::UpdateNextYear. m_run ties the two together: a click while it is running is turned
 * away, and its cancel flag goes to the progress.
 */
#include "admin/ui/frmUpBalStk.h"

#include "admin/ui/YearRun.h"
#include "core/Msg.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

frmUpBalStk::frmUpBalStk(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmUpBalStk"));
    setWindowTitle(QStringLiteral("Update Next Year Balances"));
    auto* lay = new QVBoxLayout(this);
    auto* checks = new QVBoxLayout;
    YearRun::carryBoxes(this, checks, {chActBal, chPrdStk, chAgA}, "Update Account Balances", "Update Product Stock",
                        "Update Unadjusted Amount");
    auto* row = new QHBoxLayout;
    row->addLayout(checks);
    row->addWidget(YearRun::rateFrame(this, OptVal));
    lay->addLayout(row);
    lblMessage = named<QLabel>(this, QStringLiteral("lblMessage"));
    lblMessage->hide();
    PrgBar = named<QProgressBar>(this, QStringLiteral("PrgBar"));
    PrgBar->hide();
    lay->addWidget(lblMessage);
    lay->addWidget(PrgBar);
    cmdUpdate = WindowBuild::button(this, QStringLiteral(">>  &Update"), QStringLiteral("cmdUpdate"));
    cmdClose = YearRun::closeRow(this, lay, {cmdUpdate}, m_run, QStringLiteral("X  C&lose"));
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
}

bool frmUpBalStk::cmdUpdate_Click()
{
    YearEnd::NextYear ny;
    // The running test comes first, so a click during a run does not look for the next year again.
    // findNextYear fills ny, which the update needs.
    if (m_run.running || !YearRun::findNextYear(m_st, QStringLiteral("Update Next Year Balances"), ny))
        return false;
    const YearEnd::Carry c{chActBal->isChecked(), chPrdStk->isChecked(), chAgA->isChecked(), YearRun::rateBy(OptVal)};
    lblMessage->show();
    YearEnd::Counts n;
    bool ok = false;
    {
        // The inner block ends the life of this object before the message box below can open,
        // whether the update was kept or failed.
        const YearRun::Running running(m_run, cmdUpdate, PrgBar);
        ok = YearRun::guard(QStringLiteral("Updating"), [&] {
            n = YearEnd::UpdateNextYear(m_st, ny, c, YearRun::progress(PrgBar, m_run.cancel, [this](const QString& s) {
                                            lblMessage->setText(s);
                                        }));
        });
    }
    if (!ok) {
        lblMessage->clear();
        return false;
    }
    if (n.noCostCentre)
        Msg::show({QStringLiteral("Informative message"),
                   QStringLiteral("There is no any cost centre defined, account balances will not be updated."),
                   Msg::Icon::Information});
    // One closing text, chosen in the order unadjusted, stock, balances: with stock and balances
    // ticked the label reads Product Stock Updated. With none ticked the last progress text stays.
    if (c.unadjusted)
        lblMessage->setText(QStringLiteral("Updating Account Adjustments ..."));
    else if (c.stock)
        lblMessage->setText(QStringLiteral("Product Stock Updated"));
    else if (c.balances)
        lblMessage->setText(QStringLiteral("Account Balances Updated"));
    return true;
}
