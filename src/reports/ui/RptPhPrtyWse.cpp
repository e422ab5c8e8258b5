/*
 * Builds the party-wise register window, checks what is chosen in it and hands a filled
 * PartyChoice to runJob. The constructor creates the widgets and loads the lists; after that,
 * signals keep them in step: a layout button refills or empties the group lists, and the main
 * group's tick and pick decide which sub groups are listed. OK runs FormValid first and then
 * choice(), which reads the widgets as they stand, so a list that is refilled or cleared also
 * loses the choice made in it.
 */
#include "reports/ui/RptPhPrtyWse.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

RptPhPrtyWse::RptPhPrtyWse(AppState& st, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QStringLiteral("RptPhPrtyWse"), QStringLiteral("Party wise Report"),
                     destinationOptions())
{
    auto* layouts = new QHBoxLayout;
    OptSummary = named<QRadioButton>(this, QStringLiteral("OptSummary"), QStringLiteral("Summary Bill Wise"));
    optSumTot = named<QRadioButton>(this, QStringLiteral("optSumTot"), QStringLiteral("Summary Total"));
    OpDetail = named<QRadioButton>(this, QStringLiteral("OpDetail"), QStringLiteral("Detail"));
    // An explicit group keeps these three exclusive among themselves, whatever other radio buttons
    // have the window as parent.
    auto* layoutGroup = new QButtonGroup(this);
    for (QRadioButton* o : {OptSummary, optSumTot, OpDetail}) {
        layouts->addWidget(o);
        layoutGroup->addButton(o);
    }
    body()->addLayout(layouts);

    // If the read fails, the guard catches it and the list holds just the blank row added next.
    RegisterLists::Items parties;
    ErrorBox::guard(QStringLiteral("ComboDisl"), [&] { parties = RegisterLists::Parties(st); });
    // The blank row takes index 0 with id 0, which is why choice() accepts an index above 0 as a
    // picked party.
    parties.prepend({0, QString()});
    addSelection(
        QStringLiteral("Parties"), parties, [&st](const QString& n) { return RegisterLists::AccountByName(st, n); },
        QStringLiteral("Party Name does not found"), true);

    auto* groups = new QGridLayout;
    chkActGrp = named<QCheckBox>(this, QStringLiteral("chkActGrp"), QStringLiteral("Show Account Group Wise"));
    cmbActGrp = named<QComboBox>(this, QStringLiteral("cmbActGrp"));
    chkSelPrdMn = named<QCheckBox>(this, QStringLiteral("chkSelPrdMn"), QStringLiteral("Select Product Main Group"));
    cmbPrdMn = named<QComboBox>(this, QStringLiteral("cmbPrdMn"));
    chkSelPrdSub = named<QCheckBox>(this, QStringLiteral("chkSelPrdSub"), QStringLiteral("Select Product Sub Group"));
    cmbPrdSubGrp = named<QComboBox>(this, QStringLiteral("cmbPrdSubGrp"));
    groups->addWidget(chkActGrp, 0, 0);
    groups->addWidget(cmbActGrp, 0, 1);
    groups->addWidget(chkSelPrdMn, 1, 0);
    groups->addWidget(cmbPrdMn, 1, 1);
    groups->addWidget(chkSelPrdSub, 2, 0);
    groups->addWidget(cmbPrdSubGrp, 2, 1);
    body()->addLayout(groups);

    ErrorBox::guard(QStringLiteral("(PopComboActGrp) "), [&] { fill(cmbActGrp, RegisterLists::AccountGroups(st)); });
    // The casts give the braced list one element type, as check boxes and combo boxes mix in it.
    // The window opens on a summary layout, so the product group widgets start hidden.
    for (QWidget* w : {static_cast<QWidget*>(chkSelPrdMn), static_cast<QWidget*>(cmbPrdMn),
                       static_cast<QWidget*>(chkSelPrdSub), static_cast<QWidget*>(cmbPrdSubGrp)})
        w->hide();
    cmbPrdMn->setEnabled(false);
    cmbPrdSubGrp->setEnabled(false);

    // A change of layout toggles two buttons, the one released and the one pressed; only the
    // pressed one may act, or layoutChosen would run twice.
    for (QRadioButton* o : {OptSummary, optSumTot, OpDetail})
        connect(o, &QRadioButton::toggled, this, [this, o](bool on) {
            if (on)
                layoutChosen(o == OpDetail);
        });
    // Ticking and unticking both drop the account group, so one picked before the tick does not
    // count.
    connect(chkActGrp, &QCheckBox::toggled, this, [this] { cmbActGrp->setCurrentIndex(-1); });
    connect(chkSelPrdMn, &QCheckBox::toggled, this, [this](bool on) {
        cmbPrdMn->setEnabled(on);
        if (!on) {
            cmbPrdMn->setCurrentIndex(-1);
            // Clearing the main group from code does not emit activated, so the sub groups have to
            // be reloaded here, with 0 in place of a main group id.
            PopComboPrdSub(0);
        }
    });
    connect(chkSelPrdSub, &QCheckBox::toggled, this, [this](bool on) {
        cmbPrdSubGrp->setEnabled(on);
        if (!on)
            cmbPrdSubGrp->setCurrentIndex(-1);
    });
    connect(cmbPrdMn, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            PopComboPrdSub(cmbPrdMn->itemData(index).toLongLong());
    });
    // Set after the connections, so that this first toggle runs layoutChosen(false) and the window
    // starts in the state that method leaves.
    OptSummary->setChecked(true);
}

// Row 0 is blank with id 0 and the items follow from row 1. Nothing is chosen afterwards, so "no
// choice" has two forms, index -1 and index 0, and chosenId treats them alike.
void RptPhPrtyWse::fill(QComboBox* box, const RegisterLists::Items& items)
{
    box->clear();
    box->addItem(QString(), 0);
    for (const auto& [id, name] : items)
        box->addItem(name, id);
    box->setCurrentIndex(-1);
}

long long RptPhPrtyWse::chosenId(const QComboBox* box)
{
    return box->currentIndex() > 0 ? box->currentData().toLongLong() : -1;
}

void RptPhPrtyWse::PopComboPrdSub(long long mainGroupId)
{
    ErrorBox::guard(QStringLiteral("(PopComboPrdSub) "),
                    [&] { fill(cmbPrdSubGrp, RegisterLists::SubGroups(m_st, mainGroupId)); });
}

// Detail shows the product groups and loads the lists anew, which also drops an account group
// picked earlier. The other two layouts empty the product lists and clear the ticks, so a move
// from Summary to Total resets the account group as well.
void RptPhPrtyWse::layoutChosen(bool detail)
{
    for (QWidget* w : {static_cast<QWidget*>(chkSelPrdMn), static_cast<QWidget*>(cmbPrdMn),
                       static_cast<QWidget*>(chkSelPrdSub), static_cast<QWidget*>(cmbPrdSubGrp)})
        w->setVisible(detail);
    if (detail) {
        ErrorBox::guard(QStringLiteral("(PopComboPrdMn) "), [&] {
            fill(cmbPrdMn, RegisterLists::MainGroups(m_st));
            fill(cmbActGrp, RegisterLists::AccountGroups(m_st));
        });
        PopComboPrdSub(0);
        return;
    }
    cmbPrdMn->clear();
    cmbPrdSubGrp->clear();
    // If this was ticked, its handler runs now: it disables the main group box and loads the sub
    // groups again, with none chosen.
    chkSelPrdMn->setChecked(false);
    chkSelPrdSub->setChecked(false);
    chkActGrp->setChecked(false);
}

bool RptPhPrtyWse::FormValid()
{
    if (!checkDates(YearCheck::DateWise))
        return false;
    // A tag of 0 means that no party has been resolved, whether the name is blank or unknown.
    if (OptSelected->isChecked() && selectedTag() == 0) {
        Msg::validation(QStringLiteral("Please Select the Party."));
        CmbSelected->setFocus();
        return false;
    }
    // The ticks for product groups are visible in the detail layout alone. A ticked group needs a
    // real row: with the blank row chosen, chosenId gives -1 and the run is refused.
    if (OpDetail->isChecked()) {
        if (chkSelPrdMn->isChecked() && chosenId(cmbPrdMn) < 0) {
            Msg::validation(QStringLiteral("Please Select the Main Group."));
            cmbPrdMn->setFocus();
            return false;
        }
        if (chkSelPrdSub->isChecked() && chosenId(cmbPrdSubGrp) < 0) {
            Msg::validation(QStringLiteral("Please Select the Sub Group."));
            cmbPrdSubGrp->setFocus();
            return false;
        }
    }
    return true;
}

SalesRegisters::PartyChoice RptPhPrtyWse::choice() const
{
    auto c = kindChoice<SalesRegisters::PartyChoice>();
    c.layout = OpDetail->isChecked()    ? SalesRegisters::PartyLayout::Detail
               : optSumTot->isChecked() ? SalesRegisters::PartyLayout::Total
                                        : SalesRegisters::PartyLayout::BillWise;
    // A row picked from the list gives its own id; otherwise the id found for the typed name is
    // used. With all parties, partyId keeps the value it had from kindChoice.
    if (OptSelected->isChecked())
        c.partyId = CmbSelected->currentIndex() > 0 ? CmbSelected->currentData().toLongLong() : selectedTag();
    c.mainGroup = chkSelPrdMn->isChecked();
    c.subGroup = chkSelPrdSub->isChecked();
    // These ids are 0 when nothing is chosen, not the -1 of chosenId, so they mean something only
    // together with the two flags above.
    c.mainGroupId = cmbPrdMn->currentData().toLongLong();
    c.subGroupId = cmbPrdSubGrp->currentData().toLongLong();
    c.mainGroupName = cmbPrdMn->currentText();
    c.subGroupName = cmbPrdSubGrp->currentText();
    c.accountGroup = chkActGrp->isChecked();
    c.accountGroupChosen = cmbActGrp->currentIndex() >= 0;
    c.accountGroupId = cmbActGrp->currentData().toLongLong();
    c.accountGroupName = cmbActGrp->currentText();
    return c;
}

void RptPhPrtyWse::cmdOk_Click()
{
    if (!FormValid())
        return;
    runJob(SalesRegisters::PartyWise(m_st, choice()));
}
