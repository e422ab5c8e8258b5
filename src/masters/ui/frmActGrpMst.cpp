/*
 * Drives the account group form through its states: idle with the fields disabled, adding, and
 * editing. cmdNew_Click sets m_adding and takes a new id, while cmdEdit_Click leaves the flag
 * false; cmdSave_Click validates, saves and goes back to idle through ResetGroupForm. The base
 * form holds the id through setId and id. Group types are kept in the combo box as positions in
 * AccountData::GroupTypes and turned into codes when a group is read from the fields.
 */
#include "masters/ui/frmActGrpMst.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "core/ui/ListDropDown.h"
#include "masters/AccountData.h"
#include "masters/ui/MastersUi.h"
#include "masters/ui/frmSrchActGrp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmActGrpMst::frmActGrpMst(AppState& st, QWidget* parent) : MasterFormWindow(st, parent)
{
    setObjectName(QStringLiteral("frmActGrpMst"));
    setWindowTitle(QStringLiteral("Account Group Master"));

    lblId = WindowBuild::named<QLabel>(this, QStringLiteral("lblId"));
    lblId->setFrameShape(QFrame::Panel);
    lblId->setFrameShadow(QFrame::Sunken);
    txtGrpName = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtGrpName"));
    txtGrpName->setMaxLength(50);  // the column's width
    txtGrpCode = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtGrpCode"));
    txtGrpCode->setMaxLength(20);
    cmbGrpType = WindowBuild::named<QComboBox>(this, QStringLiteral("cmbGrpType"));
    ListDropDown::install(cmbGrpType);
    chkPNL =
        WindowBuild::named<QCheckBox>(this, QStringLiteral("chkPNL"), QStringLiteral("This is trading account Group"));

    makeCommands(QStringLiteral("C&lose"));

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Id"), this), 0, 0);
    form->addWidget(lblId, 0, 1);
    MastersUi::addCaptioned(form, 1, 0, QStringLiteral("Group Name"), txtGrpName, 2);
    MastersUi::addCaptioned(form, 2, 0, QStringLiteral("Group Code"), txtGrpCode);
    MastersUi::addCaptioned(form, 3, 0, QStringLiteral("Group Type"), cmbGrpType);
    form->addWidget(chkPNL, 4, 1, 1, 2);
    form->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdEdit, cmdDel, cmdSearch, cmdSave, cmdCancel, cmdClose})
        buttons->addWidget(b);
    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addStretch(1);
    root->addLayout(buttons);
    resize(416, 230);  // 6240 by 3945 twips

    setTabOrder(txtGrpName, txtGrpCode);
    setTabOrder(txtGrpCode, cmbGrpType);
    setTabOrder(cmbGrpType, chkPNL);
    setTabOrder(chkPNL, cmdNew);
    QWidget* prev = cmdNew;
    for (QPushButton* b : {cmdEdit, cmdDel, cmdSearch, cmdSave, cmdCancel, cmdClose}) {
        setTabOrder(prev, b);
        prev = b;
    }

    searchWith<frmSrchActGrp>(txtGrpName, txtGrpCode);

    // Resetting before the type list is filled works because FillGroupTypes itself ends with
    // nothing selected.
    ResetGroupForm();
    FillGroupTypes();
}

void frmActGrpMst::setFieldsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrpName, txtGrpCode, cmbGrpType, chkPNL})
        w->setEnabled(on);
}

void frmActGrpMst::ResetGroupForm()
{
    m_adding = false;
    setId(0);
    txtGrpName->clear();
    txtGrpCode->clear();
    cmbGrpType->setCurrentIndex(-1);
    chkPNL->setChecked(false);
    setFieldsEnabled(false);
    setButtons(true, false, false, true, false, false);
}

void frmActGrpMst::FillGroupTypes()
{
    cmbGrpType->clear();
    const QList<CodedItem>& types = AccountData::GroupTypes();
    // The stored number is the type's position in GroupTypes, not its code; ValidateGroup and
    // SaveGroup use it to fetch the code.
    for (int i = 0; i < types.size(); ++i)
        cmbGrpType->addItem(types[i].caption, i);
    // The first item added to an empty combo box becomes current, so the choice is cleared to make
    // the user pick a type.
    cmbGrpType->setCurrentIndex(-1);
}

void frmActGrpMst::SelectGroupType(int itemCode) { cmbGrpType->setCurrentIndex(cmbGrpType->findData(itemCode)); }

bool frmActGrpMst::ValidateGroup()
{
    AccountGroup g;
    g.ActGrpId = id();
    g.ActGrpName = txtGrpName->text();
    g.ActGrpCode = txtGrpCode->text();
    // With nothing chosen, item is -1 and the type code stays empty, so the check sees a missing
    // type. Reading currentData alone would give 0, the first type.
    const int item = cmbGrpType->currentIndex() < 0 ? -1 : cmbGrpType->currentData().toInt();
    g.ActGrpType = item < 0 ? QString() : AccountData::GroupTypes().value(item).code;
    AccountData::Check c;
    if (!ErrorBox::guard(QStringLiteral("Validate"),
                         [&] { c = AccountData::ValidateGroup(*m_st.gcnMst, m_st.gintNewId, g); })) {
        return false;
    }
    if (c.ok())
        return true;
    Msg::info(c.text, c.title);
    (c.field == AccountData::Field::Type ? static_cast<QWidget*>(cmbGrpType) : txtGrpName)->setFocus();
    return false;
}

// Expects ValidateGroup to have passed: with no type chosen, currentData().toInt() would be 0 here
// and store the first type in the list.
bool frmActGrpMst::SaveGroup()
{
    AccountGroup g;
    g.ActGrpId = id();
    g.ActGrpName = txtGrpName->text();
    g.ActGrpCode = txtGrpCode->text();
    g.ActGrpType = AccountData::GroupTypes().value(cmbGrpType->currentData().toInt()).code;
    AccountData::Check c;
    if (!ErrorBox::guard(QStringLiteral("Save"),
                         [&] { c = AccountData::SaveGroup(m_st, g, m_adding, chkPNL->isChecked()); }))
        return false;
    // The id is read back from g before the result is looked at, so the form also shows it when
    // the save is refused.
    setId(g.ActGrpId);
    if (!c.ok()) {
        Msg::info(c.text, c.title);
        (c.field == AccountData::Field::Type ? static_cast<QWidget*>(cmbGrpType) : txtGrpName)->setFocus();
        return false;
    }
    return true;
}

// Fills the form from the row that id() names. When rowRead returns false, the fields keep what
// they held.
bool frmActGrpMst::ShowGroup()
{
    std::optional<AccountGroup> g;
    if (!rowRead(ErrorBox::guard(QStringLiteral("Show"), [&] { g = AccountData::LoadGroup(*m_st.gcnMst, id()); }), g,
                 AccountData::MsgGroupGoneShow))
        return false;
    txtGrpName->setText(g->ActGrpName);
    txtGrpCode->setText(g->ActGrpCode);
    SelectGroupType(AccountData::GroupTypeItem(g->ActGrpType));
    // Only the first character of ActGrpExt counts: "1" or "10" ticks the box, "01" or empty text
    // does not.
    chkPNL->setChecked(g->ActGrpExt.left(1) == QLatin1String("1"));
    return true;
}

// none starts false, so a failed query gives the same answer as a group that has accounts.
bool frmActGrpMst::CheckNoAccounts()
{
    bool none = false;
    ErrorBox::guard(QStringLiteral("Delete"), [&] { none = !AccountData::GroupHasAccounts(*m_st.gcnMst, id()); });
    return none;
}

void frmActGrpMst::cmdNew_Click()
{
    m_adding = true;
    setFieldsEnabled(true);
    setButtons(false, false, false, false, true, true);
    ErrorBox::guard(QStringLiteral("New"), [&] { setId(AccountData::NextGroupId(*m_st.gcnMst)); });
    txtGrpName->setFocus();
}

// m_adding is not set here; the method relies on the false that ResetGroupForm left. A reserved
// group, id 30 or below, gives a message and can still be edited.
void frmActGrpMst::cmdEdit_Click()
{
    if (id() <= 30)
        Msg::info(AccountData::MsgGroupReservedEdit, QStringLiteral("Informative message"));
    setFieldsEnabled(true);
    setButtons(false, false, false, false, true, true);
    txtGrpName->setFocus();
}

// Either refusal keeps the fields enabled and as typed, so the user can correct them and save
// again.
void frmActGrpMst::cmdSave_Click()
{
    if (!ValidateGroup())
        return;
    if (!SaveGroup())
        return;
    ResetGroupForm();
    cmdNew->setFocus();
}

// Asks for confirmation only once the group has no accounts and its id is above 30, so id 0, with
// no group loaded, is turned away too.
void frmActGrpMst::cmdDel_Click()
{
    bool hasAccounts = false;
    if (!ErrorBox::guard(QStringLiteral("Delete"),
                         [&] { hasAccounts = AccountData::GroupHasAccounts(*m_st.gcnMst, id()); })) {
        return;
    }
    if (hasAccounts) {
        Msg::info(AccountData::MsgGroupHasAccounts, QStringLiteral("Validation message"));
        return;
    }
    if (id() <= 30) {
        Msg::info(AccountData::MsgGroupReserved, QStringLiteral("Information"));
        return;
    }
    if (Msg::show({QStringLiteral("Warning"), AccountData::MsgConfirmDelete, Msg::Icon::Question, Msg::Yes | Msg::No,
                   Msg::No}) != Msg::Yes)
        return;
    // A group that is already gone brings a message but does not count as a failure, so the form
    // is still reset.
    if (!ErrorBox::guard(QStringLiteral("Delete"), [&] {
            if (!AccountData::DeleteGroup(*m_st.gcnMst, id()))
                Msg::show({QString(), AccountData::MsgGroupGoneDelete, Msg::Icon::None, Msg::Ok, Msg::Ok});
        })) {
        return;
    }
    ResetGroupForm();
    cmdNew->setFocus();
}
