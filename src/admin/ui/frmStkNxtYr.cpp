#include "admin/ui/frmStkNxtYr.h"

#include "admin/YearEnd.h"
#include "admin/ui/YearRun.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

frmStkNxtYr::frmStkNxtYr(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmStkNxtYr"));
    setWindowTitle(QStringLiteral("Transfer Stock Next Year"));
    auto* lay = new QVBoxLayout(this);
    lblUpBal = named<QLabel>(this, QStringLiteral("lblUpBal"), QStringLiteral("Update Stock Balance Next Year"));
    lay->addWidget(lblUpBal);
    lay->addWidget(YearRun::rateFrame(this, OptVal));
    lblPrd = named<QLabel>(this, QStringLiteral("lblPrd"));
    lblPrd1 = named<QLabel>(this, QStringLiteral("lblPrd1"));
    lblMessage = named<QLabel>(this, QStringLiteral("lblMessage"));
    lblMessage->hide();
    PrgBar = named<QProgressBar>(this, QStringLiteral("PrgBar"));
    PrgBar->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{lblPrd, lblPrd1, lblMessage, PrgBar})
        lay->addWidget(w);
    cmdUpdate = WindowBuild::button(this, QStringLiteral("&Update"), QStringLiteral("cmdUpdate"));
    cmdClose = WindowBuild::button(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    lay->addLayout(WindowBuild::buttonRow({cmdUpdate, cmdClose}));
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        if (m_running)
            m_cancel = true;
        else
            close();
    });
}

bool frmStkNxtYr::cmdUpdate_Click()
{
    if (m_running)
        return false;
    YearEnd::NextYear ny;
    YearEnd::Found found = YearEnd::Found::NotGenerated;
    if (!ErrorBox::guard(QStringLiteral("ValidYear"), [&] { found = YearEnd::FindNextYear(m_st, ny); }))
        return false;
    if (found != YearEnd::Found::Ok) {
        YearEnd::ShowNotFound(found, ny.dbName);
        return false;
    }
    lblMessage->setText(QStringLiteral("Updating Product Stock ..."));
    lblMessage->show();
    m_running = true;
    m_cancel = false;
    cmdUpdate->setEnabled(false);
    PrgBar->setValue(0);
    PrgBar->show();
    YearEnd::Progress p = YearRun::progress(PrgBar, m_cancel, [this](const QString& s) { lblPrd1->setText(s); });
    p.advance = [this, bar = std::move(p.advance)](int value, int maximum) {
        lblPrd->setText(QStringLiteral("Tota products to carry are %1").arg(maximum));
        return bar(value, maximum);
    };
    const bool ok = YearRun::guard(QStringLiteral("Updating"),
                                   [&] { YearEnd::UpdateBatchStock(m_st, ny, YearRun::rateBy(OptVal), p); });
    m_running = false;
    cmdUpdate->setEnabled(true);
    PrgBar->hide();
    if (!ok) {
        lblMessage->clear();
        return false;
    }
    lblMessage->setText(QStringLiteral("Product Stock Updated"));
    Msg::show({QStringLiteral("Information message"), QStringLiteral("Completed process"), Msg::Icon::Information});
    return true;
}

bool frmStkNxtYr::UpdatePrdEntEntry()
{
    if (m_running)
        return false;
    m_running = true;
    m_cancel = false;
    PrgBar->setValue(0);
    PrgBar->show();
    const bool ok = YearRun::guard(QStringLiteral("Updating Entries"),
                                   [&] { YearEnd::RebuildBatchRows(m_st, YearRun::progress(PrgBar, m_cancel, {})); });
    m_running = false;
    PrgBar->hide();
    return ok;
}
