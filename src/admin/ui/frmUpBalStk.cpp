#include "admin/ui/frmUpBalStk.h"

#include "admin/ui/YearRun.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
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
    const YearRun::CarryBoxes boxes = YearRun::carryBoxes(this, checks, "Update Account Balances",
                                                          "Update Product Stock", "Update Unadjusted Amount");
    chActBal = boxes.balances;
    chPrdStk = boxes.stock;
    chAgA = boxes.unadjusted;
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
    cmdClose = WindowBuild::button(this, QStringLiteral("X  C&lose"), QStringLiteral("cmdClose"));
    lay->addLayout(WindowBuild::buttonRow({cmdUpdate, cmdClose}));
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        if (m_running)
            m_cancel = true;
        else
            close();
    });
}

bool frmUpBalStk::cmdUpdate_Click()
{
    if (m_running)
        return false;
    YearEnd::NextYear ny;
    YearEnd::Found found = YearEnd::Found::NotGenerated;
    if (!ErrorBox::guard(QStringLiteral("Update Next Year Balances"), [&] { found = YearEnd::FindNextYear(m_st, ny); }))
        return false;
    if (found != YearEnd::Found::Ok) {
        YearEnd::ShowNotFound(found, ny.dbName);
        return false;
    }
    const YearEnd::Carry c{chActBal->isChecked(), chPrdStk->isChecked(), chAgA->isChecked(), YearRun::rateBy(OptVal)};
    lblMessage->show();
    m_running = true;
    m_cancel = false;
    cmdUpdate->setEnabled(false);
    PrgBar->setValue(0);
    PrgBar->show();
    YearEnd::Counts n;
    const bool ok = YearRun::guard(QStringLiteral("Updating"), [&] {
        n = YearEnd::UpdateNextYear(
            m_st, ny, c, YearRun::progress(PrgBar, m_cancel, [this](const QString& s) { lblMessage->setText(s); }));
    });
    m_running = false;
    cmdUpdate->setEnabled(true);
    PrgBar->hide();
    if (!ok) {
        lblMessage->clear();
        return false;
    }
    if (n.noCostCentre)
        Msg::show({QStringLiteral("Informative message"),
                   QStringLiteral("There is no any cost centre defined, account balances will not be updated."),
                   Msg::Icon::Information});
    if (c.unadjusted)
        lblMessage->setText(QStringLiteral("Updating Account Adjustments ..."));
    else if (c.stock)
        lblMessage->setText(QStringLiteral("Product Stock Updated"));
    else if (c.balances)
        lblMessage->setText(QStringLiteral("Account Balances Updated"));
    return true;
}
