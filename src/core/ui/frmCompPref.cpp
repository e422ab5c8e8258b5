#include "core/ui/frmCompPref.h"

#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "core/Preferences.h"
#include "core/ui/FlagPanel.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/MDIPharma.h"
#include "core/ui/WindowRegistry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmCompPref::frmCompPref(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmCompPref"));
    setWindowTitle(QStringLiteral("Company Preferences"));
    auto* lay = new QVBoxLayout(this);
    flags = new FlagPanel(Preferences::CompanyFlags(), 2, this);
    lay->addWidget(flags, 1);
    auto* buttons = new QHBoxLayout;
    cmdCharityschme = new QPushButton(QStringLiteral("Charity Scheme"), this);
    cmdCharityschme->setObjectName(QStringLiteral("cmdCharityschme"));
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdCharityschme);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    lay->addLayout(buttons);
    cmdCharityschme->setVisible(WindowRegistry::has(QStringLiteral("FrmCharityScheme")));

    connect(flags, &FlagPanel::changed, this, &frmCompPref::updateCharity);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdCharityschme, &QPushButton::clicked, this, [this] {
        if (auto* main = qobject_cast<MDIPharma*>(m_st.gfrmMain))
            main->showWindow(QStringLiteral("FrmCharityScheme"));
    });
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F6), cmdSave);
    LoadPreferences();
}

void frmCompPref::LoadPreferences()
{
    ErrorBox::guard(QStringLiteral("Company Preferences"), [&] {
        const Preferences::CompanyStrings s = Preferences::LoadCompany(*m_st.gcnSys, m_st.gintNewId);
        flags->load({{1, s.res1}, {2, s.res2}, {3, s.res3}});
    });
    updateCharity();
}

void frmCompPref::updateCharity()
{
    cmdCharityschme->setEnabled(flags->values().value(QStringLiteral("cboSalRateSys")) == QLatin1String("D"));
}

bool frmCompPref::cmdSave_Click()
{
    if (!ErrorBox::guard(QStringLiteral("Save preferences"), [&] {
            const Preferences::CompanyStrings now = Preferences::LoadCompany(*m_st.gcnSys, m_st.gintNewId);
            Preferences::SaveCompany(*m_st.gcnSys, m_st.gintNewId, Preferences::ApplyCompany(now, flags->values()));
        })) {
        return false;
    }
    Msg::info(QStringLiteral("The preferences have been saved."));
    return true;
}
