/*
 * Lets the user pick the godown and cost centre stored as this computer's defaults. The
 * constructor fills both combo boxes from the master connection for the open company and then
 * selects the stored choice, if one was found. Ids travel as item data beside the names, so
 * cmdSave_Click can hand them to ComputerSettings::Save through the shared AppState without
 * looking up a name.
 */
#include "core/ui/frmLclCostSet.h"

#include "core/ui/ErrorBox.h"
#include "core/ComputerSettings.h"
#include "core/Msg.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Keeps the id as the item's data, so the window can find and save a choice by id whatever its
// position in the list.
void fill(QComboBox* cbo, const QList<ComputerSettings::Choice>& choices)
{
    for (const ComputerSettings::Choice& c : choices)
        cbo->addItem(c.name, c.id);
}
}  // namespace

frmLclCostSet::frmLclCostSet(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmLclCostSet"));
    setWindowTitle(QStringLiteral("Computer Wise Settings"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lblComputer = WindowBuild::named<QLabel>(this, QStringLiteral("lblComputer"), ComputerSettings::ComputerName());
    cboGdn = WindowBuild::named<QComboBox>(this, QStringLiteral("cboGdn"));
    cboCost = WindowBuild::named<QComboBox>(this, QStringLiteral("cboCost"));
    form->addRow(QStringLiteral("This computer :"), lblComputer);
    form->addRow(QStringLiteral("Default &Godown :"), cboGdn);
    form->addRow(QStringLiteral("Default C&ost Center :"), cboCost);
    lay->addLayout(form);
    cmdSave = WindowBuild::button(this, QStringLiteral("&Save"), QStringLiteral("cmdSave"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    lay->addLayout(WindowBuild::buttonRow({cmdSave, cmdClose}));
    lay->addStretch(1);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F6), cmdSave);
    // The lists are filled before the stored ids are looked up, because findData can only match
    // items already there.
    ErrorBox::guard(QStringLiteral("Computer Wise Settings"), [&] {
        fill(cboGdn, ComputerSettings::Godowns(*st.gcnMst, st.gintNewId));
        fill(cboCost, ComputerSettings::CostCentres(*st.gcnMst, st.gintNewId));
        const ComputerSettings::Defaults d = ComputerSettings::Read(st);
        if (d.found) {
            // findData gives -1 for an id that is not in the list, and std::max turns that into
            // row 0: a stored id 7 without an item 7 selects the first entry. On an empty list the
            // index stays -1.
            cboGdn->setCurrentIndex(std::max(0, cboGdn->findData(d.gdnId)));
            cboCost->setCurrentIndex(std::max(0, cboCost->findData(d.costId)));
        }
    });
    resize(420, 180);
}

bool frmLclCostSet::cmdSave_Click()
{
    // An index of -1 means nothing is selected. Without this check currentData() would be an
    // invalid QVariant and toInt() would save the id 0.
    if (cboGdn->currentIndex() < 0 || cboCost->currentIndex() < 0) {
        Msg::validation(QStringLiteral("Please select the godown and the cost center."));
        return false;
    }
    if (!ErrorBox::guard(QStringLiteral("Computer Wise Settings"), [&] {
            ComputerSettings::Save(m_st, cboGdn->currentData().toInt(), cboCost->currentData().toInt());
        })) {
        return false;
    }
    Msg::info(QStringLiteral("The settings of this computer have been saved."));
    return true;
}
