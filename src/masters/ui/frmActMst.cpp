/*
 * Runs the account form: a head with name, group and types, and tabs with address, contact and
 * extra fields. The boxes are tied to the Account record by two lists in the same order,
 * detailBoxes and detailValues, which gather uses to read the form and ShowAccount to fill it.
 * cmdSave_Click validates, saves the account and its details, refreshes the party list other
 * windows use and resets the form. Editing and deleting first ask mayChange for the right.
 * m_adding tells a new account from an edited one and must hold its value until the save is
 * through.
 */
#include "masters/ui/frmActMst.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/KVChkRgt.h"
#include "core/Msg.h"
#include "core/PubRec.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/ListDropDown.h"
#include "masters/AccountData.h"
#include "masters/AccountInUse.h"
#include "masters/ui/MastersUi.h"
#include "masters/ui/frmSrchAct.h"
#include "stock/LXUtilCW.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace {

// What typing may put into a box whose text goes into queries: no
// apostrophe, and in the name and GSTIN boxes capitals for a to z.
class TypingFilter : public QValidator {
public:
    TypingFilter(bool capitals, QObject* parent) : QValidator(parent), m_capitals(capitals) {}
    // Repairs the text in place instead of refusing it, and so always returns Acceptable. The
    // cursor moves back by as many places as apostrophes were removed: one typed after the O of
    // "ONeil" gives "O'Neil" with the cursor at 2, which becomes "ONeil" with the cursor at 1.
    State validate(QString& input, int& pos) const override
    {
        const int before = static_cast<int>(input.size());
        input.remove(QLatin1Char('\''));
        pos -= before - static_cast<int>(input.size());
        // Apostrophes to the right of the cursor count as well, so a cursor at the start could
        // otherwise go below 0.
        if (pos < 0)
            pos = 0;
        if (m_capitals)
            for (QChar& c : input)
                if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                    c = c.toUpper();
        return Acceptable;
    }

private:
    bool m_capitals;
};

// The type list takes no typed character; the arrows and Tab still work.
class DropTyping : public QObject {
public:
    using QObject::QObject;
    // Returning true eats the key press. Letters, digits and the space count as printable; arrows
    // carry no text and Tab carries a control character, so both go on to the list.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            if (!t.isEmpty() && t.at(0).isPrint())
                return true;
        }
        return QObject::eventFilter(o, e);
    }
};

// The account's fields the detail boxes hold, in the boxes' order.
QList<QString*> detailValues(Account& a)
{
    // These are pointers into a, so the list is good only while that Account stays where it is.
    // Position alone ties it to detailBoxes(): index 5 is MState for TxtState, index 19 is
    // ContPer[0] for txtCP1, and the last, index 27, is Ext[5] for txtEXT6, the GSTIN box. A field
    // added to one list must be added to the other at the same place.
    return {&a.MAdd1,      &a.MAdd2,   &a.MAdd3,   &a.MCity,  &a.MPin,   &a.MState,     &a.MCountry,
            &a.MPhoneR,    &a.MPhoneO, &a.MMobile, &a.MEmail, &a.MURL,   &a.CSTNo,      &a.BSTNo,
            &a.ExRegNo,    &a.EccBox,  &a.ExRng,   &a.ExDiv,  &a.ExCom,  &a.ContPer[0], &a.ContPer[1],
            &a.ContPer[2], &a.Ext[0],  &a.Ext[1],  &a.Ext[2], &a.Ext[3], &a.Ext[4],     &a.Ext[5]};
}

}  // namespace

frmActMst::frmActMst(AppState& st, QWidget* parent) : MasterFormWindow(st, parent)
{
    setObjectName(QStringLiteral("frmActMst"));
    setWindowTitle(QStringLiteral("Account Master"));

    const auto box = [](QWidget* parent, const QString& name) {
        auto* b = WindowBuild::named<QLineEdit>(parent, name);
        return b;
    };
    const auto list = [](QWidget* parent, const QString& name) {
        auto* c = WindowBuild::named<QComboBox>(parent, name);
        return c;
    };
    lblId = WindowBuild::named<QLabel>(this, QStringLiteral("lblId"));
    lblId->setFrameShape(QFrame::Panel);
    lblId->setFrameShadow(QFrame::Sunken);
    lblId->setMinimumWidth(80);
    txtActName = box(this, QStringLiteral("txtActName"));
    txtActCode = box(this, QStringLiteral("txtActCode"));
    cmbGrp = list(this, QStringLiteral("cmbGrp"));
    CboMType = list(this, QStringLiteral("CboMType"));
    cboActType = list(this, QStringLiteral("cboActType"));
    chkLBT = WindowBuild::named<QCheckBox>(this, QStringLiteral("chkLBT"), QStringLiteral("LBT Party"));

    SSTab1 = WindowBuild::named<QTabWidget>(this, QStringLiteral("SSTab1"));
    SSTab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    FrameActMst = WindowBuild::named<QGroupBox>(SSTab1, QStringLiteral("FrameActMst"));
    TxtAdd1 = box(FrameActMst, QStringLiteral("TxtAdd1"));
    TxtAdd2 = box(FrameActMst, QStringLiteral("TxtAdd2"));
    TxtAdd3 = box(FrameActMst, QStringLiteral("TxtAdd3"));
    TxtCity = box(FrameActMst, QStringLiteral("TxtCity"));
    TxtPin = box(FrameActMst, QStringLiteral("TxtPin"));
    // The form keeps two separate states: this list gives GSTStateCode and GSTStateName, while the
    // free text in TxtState goes to MState.
    cmbState = list(FrameActMst, QStringLiteral("cmbState"));
    TxtState = box(FrameActMst, QStringLiteral("TxtState"));
    TxtCountry = box(FrameActMst, QStringLiteral("TxtCountry"));
    TxtPhoneR = box(FrameActMst, QStringLiteral("TxtPhoneR"));
    TxtPhoneO = box(FrameActMst, QStringLiteral("TxtPhoneO"));
    TxtMobile = box(FrameActMst, QStringLiteral("TxtMobile"));
    TxtEmail = box(FrameActMst, QStringLiteral("TxtEmail"));
    TxtMURL = box(FrameActMst, QStringLiteral("TxtMURL"));
    TxtCSTNo = box(FrameActMst, QStringLiteral("TxtCSTNo"));
    TxtBSTNo = box(FrameActMst, QStringLiteral("TxtBSTNo"));
    TxtExRegNo = box(FrameActMst, QStringLiteral("TxtExRegNo"));
    TxtEccNo = box(FrameActMst, QStringLiteral("TxtEccNo"));
    TxtExRng = box(FrameActMst, QStringLiteral("TxtExRng"));
    TxtExDiv = box(FrameActMst, QStringLiteral("TxtExDiv"));
    TxtExCom = box(FrameActMst, QStringLiteral("TxtExCom"));
    cmbArea = list(FrameActMst, QStringLiteral("cmbArea"));
    for (QComboBox* c : {cmbGrp, CboMType, cboActType, cmbState})
        ListDropDown::install(c);
    txtEXT6 = box(FrameActMst, QStringLiteral("txtEXT6"));
    auto* contacts = new QWidget(SSTab1);
    txtCP1 = box(contacts, QStringLiteral("txtCP1"));
    txtCP2 = box(contacts, QStringLiteral("txtCP2"));
    txtCP3 = box(contacts, QStringLiteral("txtCP3"));
    auto* extras = new QWidget(SSTab1);
    txtEXT1 = box(extras, QStringLiteral("txtEXT1"));
    txtEXT2 = box(extras, QStringLiteral("txtEXT2"));
    txtEXT3 = box(extras, QStringLiteral("txtEXT3"));
    txtEXT4 = box(extras, QStringLiteral("txtEXT4"));
    txtEXT5 = box(extras, QStringLiteral("txtEXT5"));

    makeCommands(QStringLiteral("X  C&lose"));

    // --- layout, in the order Enter moves through the fields
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Id"), lblId);
    head->addRow(QStringLiteral("Account Name"), txtActName);
    head->addRow(QStringLiteral("Account Code"), txtActCode);
    head->addRow(QStringLiteral("Under Group"), cmbGrp);
    head->addRow(QStringLiteral("Type"), CboMType);
    head->addRow(QStringLiteral("Customer Type "), cboActType);
    head->addRow(QString(), chkLBT);

    auto* addr = new QGridLayout(FrameActMst);
    int row = 0;
    // This helper and the next write to the current grid row and move row on, so the order of the
    // calls below is the order on screen. A null w2 leaves the right half empty.
    const auto pair = [&](const QString& l1, QWidget* w1, const QString& l2, QWidget* w2) {
        addr->addWidget(new QLabel(l1, FrameActMst), row, 0);
        addr->addWidget(w1, row, 1);
        if (w2) {
            addr->addWidget(new QLabel(l2, FrameActMst), row, 2);
            addr->addWidget(w2, row, 3);
        }
        ++row;
    };
    const auto wide = [&](const QString& l, QWidget* w) {
        addr->addWidget(new QLabel(l, FrameActMst), row, 0);
        addr->addWidget(w, row, 1, 1, 3);
        ++row;
    };
    wide(QStringLiteral("Address1"), TxtAdd1);
    wide(QStringLiteral("Address2"), TxtAdd2);
    wide(QStringLiteral("Address3"), TxtAdd3);
    pair(QStringLiteral("City"), TxtCity, QStringLiteral("Pin"), TxtPin);
    pair(QStringLiteral("State"), cmbState, QString(), TxtState);
    pair(QStringLiteral("Country"), TxtCountry, QString(), nullptr);
    pair(QStringLiteral("Phone-R"), TxtPhoneR, QStringLiteral("Phone-O"), TxtPhoneO);
    pair(QStringLiteral("Mobile"), TxtMobile, QStringLiteral("Email"), TxtEmail);
    pair(QStringLiteral("URL"), TxtMURL, QString(), nullptr);
    pair(QStringLiteral("CST No."), TxtCSTNo, QStringLiteral("BST No."), TxtBSTNo);
    pair(QStringLiteral("Exsice Reg/DL No"), TxtExRegNo, QStringLiteral("ECC No"), TxtEccNo);
    pair(QStringLiteral("Exsice Range"), TxtExRng, QStringLiteral("Exsice Division"), TxtExDiv);
    pair(QStringLiteral("ExCom"), TxtExCom, QString(), nullptr);
    pair(QStringLiteral("Area"), cmbArea, QStringLiteral("GSTIN"), txtEXT6);
    // row now stands one past the last line used, so the stretch goes to an empty row and the
    // fields stay together at the top.
    addr->setRowStretch(row, 1);
    auto* cp = new QFormLayout(contacts);
    cp->addRow(QStringLiteral("Contact person 1 "), txtCP1);
    cp->addRow(QStringLiteral("Contact person 2"), txtCP2);
    cp->addRow(QStringLiteral("Contact person 3"), txtCP3);
    auto* ex = new QFormLayout(extras);
    ex->addRow(QStringLiteral("Extra 1 "), txtEXT1);
    ex->addRow(QStringLiteral("Extra 2"), txtEXT2);
    ex->addRow(QStringLiteral("Extra 3"), txtEXT3);
    ex->addRow(QStringLiteral("Extra 4"), txtEXT4);
    ex->addRow(QStringLiteral("Extra 5"), txtEXT5);
    SSTab1->addTab(FrameActMst, QStringLiteral("&Address"));
    SSTab1->addTab(contacts, QStringLiteral("Contact Person"));
    SSTab1->addTab(extras, QStringLiteral("Ex&tra"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdEdit, cmdDel, cmdSearch, cmdSave, cmdCancel, cmdClose})
        buttons->addWidget(b);
    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addWidget(SSTab1, 1);
    root->addLayout(buttons);
    resize(700, 600);  // 10470 by 9090 twips

    // The chain runs through fields() and then on through the buttons; prev carries the last field
    // over into the second loop.
    QWidget* prev = nullptr;
    for (QWidget* w : fields()) {
        if (prev)
            setTabOrder(prev, w);
        prev = w;
    }
    for (QPushButton* b : {cmdNew, cmdEdit, cmdDel, cmdSearch, cmdSave, cmdCancel, cmdClose}) {
        setTabOrder(prev, b);
        prev = b;
    }

    txtActName->setValidator(new TypingFilter(true, txtActName));
    // The GSTIN is kept in capitals, as the GST files take it.
    txtEXT6->setValidator(new TypingFilter(true, txtEXT6));
    for (QLineEdit* b :
         {txtActCode, TxtAdd1,  TxtAdd2, TxtAdd3,  TxtCity,  TxtPin,     TxtState, TxtCountry, TxtPhoneR, TxtPhoneO,
          TxtMobile,  TxtEmail, TxtMURL, TxtCSTNo, TxtBSTNo, TxtExRegNo, TxtEccNo, TxtExRng,   TxtExDiv,  TxtExCom})
        b->setValidator(new TypingFilter(false, b));
    // The list is made the parent so that it deletes the filter; installEventFilter does not take
    // ownership.
    CboMType->installEventFilter(new DropTyping(CboMType));

    searchWith<frmSrchAct>(txtActName, txtActCode);

    SetFieldLengths();
    // Comes before the reset, because ResetAccountForm can choose a first row only in a list that
    // has one.
    FillLists();
    ResetAccountForm();
}

QList<QLineEdit*> frmActMst::detailBoxes() const
{
    return {TxtAdd1,  TxtAdd2, TxtAdd3,  TxtCity,  TxtPin,     TxtState, TxtCountry, TxtPhoneR, TxtPhoneO, TxtMobile,
            TxtEmail, TxtMURL, TxtCSTNo, TxtBSTNo, TxtExRegNo, TxtEccNo, TxtExRng,   TxtExDiv,  TxtExCom,  txtCP1,
            txtCP2,   txtCP3,  txtEXT1,  txtEXT2,  txtEXT3,    txtEXT4,  txtEXT5,    txtEXT6};
}

// The order is the tab order set up in the constructor, and setFieldsEnabled works from the same
// list, so a field left out would miss both. txtEXT6 stands after cmbArea, as it does on the
// address tab, and not after txtEXT5.
QList<QWidget*> frmActMst::fields() const
{
    return {txtActName, txtActCode, cmbGrp,   CboMType,   cboActType, chkLBT,    TxtAdd1,   TxtAdd2,   TxtAdd3,
            TxtCity,    TxtPin,     cmbState, TxtState,   TxtCountry, TxtPhoneR, TxtPhoneO, TxtMobile, TxtEmail,
            TxtMURL,    TxtCSTNo,   TxtBSTNo, TxtExRegNo, TxtEccNo,   TxtExRng,  TxtExDiv,  TxtExCom,  cmbArea,
            txtEXT6,    txtCP1,     txtCP2,   txtCP3,     txtEXT1,    txtEXT2,   txtEXT3,   txtEXT4,   txtEXT5};
}

// The limits also hold for text set by code: ShowAccount shows a longer stored value cut to the
// length given here.
void frmActMst::SetFieldLengths()
{
    txtActName->setMaxLength(50);
    txtActCode->setMaxLength(15);
    for (QLineEdit* b : {TxtAdd1, TxtAdd2, TxtAdd3})
        b->setMaxLength(100);
    TxtCity->setMaxLength(30);
    TxtPin->setMaxLength(10);
    TxtPhoneR->setMaxLength(30);
    TxtPhoneO->setMaxLength(30);
    TxtCSTNo->setMaxLength(20);
    TxtBSTNo->setMaxLength(20);
    for (QLineEdit* b : {TxtState, TxtCountry, TxtMobile, TxtEmail, TxtMURL, TxtExRegNo, TxtEccNo, TxtExRng, TxtExDiv,
                         TxtExCom, txtCP1, txtCP2, txtCP3, txtEXT1, txtEXT2, txtEXT3, txtEXT4, txtEXT5, txtEXT6})
        b->setMaxLength(50);
}

// Clears all five lists before the queries, so a failure leaves no old rows behind. With no
// account groups it stops after a message and leaves the other lists empty too, which is why the
// methods that choose a first row test count().
void frmActMst::FillLists()
{
    cmbGrp->clear();
    cmbArea->clear();
    CboMType->clear();
    cboActType->clear();
    cmbState->clear();
    ErrorBox::guardStep(QStringLiteral("Populating "), [&] {
        const QList<AccountGroup> groups = AccountData::Groups(*m_st.gcnMst, m_st.gintNewId);
        if (groups.isEmpty()) {
            Msg::info(AccountData::MsgNoGroups, QStringLiteral("Information message"));
            return;
        }
        for (const AccountGroup& g : groups)
            cmbGrp->addItem(g.ActGrpName, g.ActGrpId);
        // The value 0 stands for no area. It has to be the first row, since the reset,
        // cmdNew_Click and ShowAccount go to index 0 to show it.
        cmbArea->addItem(QStringLiteral("<Select>"), 0LL);
        for (const CodedItem& a : AccountData::Areas(*m_st.gcnMst, m_st.gintNewId))
            cmbArea->addItem(a.caption, a.code.toLongLong());
        for (const CodedItem& t : AccountData::AccountTypes())
            CboMType->addItem(t.caption, t.code.toInt());
        for (const CodedItem& t : AccountData::CustomerTypes())
            cboActType->addItem(t.caption, t.code.toInt());
        CboMType->setCurrentIndex(0);
        cboActType->setCurrentIndex(0);
        for (const CodedItem& s : AccountData::GSTStates(*m_st.gcnDatSet))
            cmbState->addItem(s.caption, s.code);
    });
}

void frmActMst::setFieldsEnabled(bool on)
{
    for (QWidget* w : fields())
        w->setEnabled(on);
}

// A code that is not in the list makes findData return -1, which clears the choice.
void frmActMst::chooseByData(QComboBox* c, const QVariant& code) { c->setCurrentIndex(c->findData(code)); }

// Esc and the title bar's close ask before typing is dropped.
void frmActMst::closeEvent(QCloseEvent* e)
{
    if (!KeyFilter::mayClose(this))
        e->ignore();
}

// Returns the form to idle: no account, not adding, fields disabled. Group and state start with
// nothing chosen, unlike the other lists, which go to their first row if there is one.
void frmActMst::ResetAccountForm()
{
    setButtons(true, false, false, true, false, false);
    m_adding = false;
    txtActName->clear();
    txtActCode->clear();
    setId(0);
    for (QLineEdit* b : detailBoxes())
        b->clear();
    chkLBT->setChecked(false);
    cmbGrp->setCurrentIndex(-1);
    CboMType->setCurrentIndex(CboMType->count() > 0 ? 0 : -1);
    cboActType->setCurrentIndex(cboActType->count() > 0 ? 0 : -1);
    cmbArea->setCurrentIndex(cmbArea->count() > 0 ? 0 : -1);
    cmbState->setCurrentIndex(-1);
    setFieldsEnabled(false);
}

void frmActMst::cmdNew_Click()
{
    setFieldsEnabled(true);
    m_adding = true;
    CboMType->setCurrentIndex(CboMType->count() > 0 ? 0 : -1);      // "None"
    cboActType->setCurrentIndex(cboActType->count() > 0 ? 0 : -1);  // "Super Stockist"
    cmbArea->setCurrentIndex(cmbArea->count() > 0 ? 0 : -1);        // "<Select>"
    setButtons(false, false, false, false, true, true);
    txtActName->setReadOnly(false);
    SSTab1->setCurrentIndex(0);
    txtActName->setFocus();
    // A new account has no id yet; SaveAccount shows the one it finds in a.ActId after the write.
    setId(0);
}

// True only when the check both ran and gave permission: allowed starts false, and a failed
// guardStep counts as a refusal too.
bool frmActMst::mayChange(const QString& step)
{
    bool allowed = false;
    return ErrorBox::guardStep(step, [&] { allowed = KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate()); }) &&
           allowed;
}

void frmActMst::cmdEdit_Click()
{
    if (!mayChange(QStringLiteral("Edit Click ")))
        return;
    setFieldsEnabled(true);
    m_adding = false;
    setButtons(false, false, false, false, true, true);
    txtActName->setFocus();
}

// Reads the form into a fresh Account without checking it. A list with nothing chosen gives 0, and
// with no state chosen both GST state fields stay as the new Account has them.
Account frmActMst::gather() const
{
    Account a;
    a.ActId = m_adding ? 0 : id();
    a.ActName = txtActName->text();
    a.ActUsrCode1 = txtActCode->text();
    a.ActGrpId = cmbGrp->currentIndex() < 0 ? 0 : cmbGrp->currentData().toLongLong();
    a.LBTParty = chkLBT->isChecked() ? 1 : 0;
    if (cmbState->currentIndex() >= 0) {
        a.GSTStateCode = cmbState->currentData().toString();
        a.GSTStateName = cmbState->currentText();
    }
    const QList<QLineEdit*> boxes = detailBoxes();
    const QList<QString*> values = detailValues(a);
    for (qsizetype i = 0; i < boxes.size(); ++i)
        *values[i] = boxes[i]->text();
    a.MType = CboMType->currentIndex() < 0 ? 0 : CboMType->currentData().toInt();
    a.MWLL = cboActType->currentIndex() < 0 ? 0 : cboActType->currentData().toInt();
    a.AreaId = cmbArea->currentIndex() < 0 ? 0 : cmbArea->currentData().toLongLong();
    return a;
}

bool frmActMst::ValidateAccount()
{
    AccountData::Check c;
    if (!ErrorBox::guardStep(QStringLiteral("Valid Form "),
                             [&] { c = AccountData::ValidateAccount(*m_st.gcnMst, m_st.gintNewId, gather()); })) {
        return false;
    }
    if (c.ok())
        return true;
    Msg::info(c.text, c.title);
    QWidget* focus = txtActName;
    switch (c.field) {
    case AccountData::Field::CustomerType: focus = cboActType; break;
    case AccountData::Field::Type: focus = CboMType; break;
    case AccountData::Field::Group: focus = cmbGrp; break;
    case AccountData::Field::Code: focus = txtActCode; break;
    case AccountData::Field::State:
        // A box on a hidden tab cannot take the focus, so the address tab is brought to the front
        // first. The other fields named here stand above the tabs.
        SSTab1->setCurrentWidget(FrameActMst);
        focus = cmbState;
        break;
    default: break;
    }
    focus->setFocus();
    return false;
}

// The account is written first and the details second, from the same record, so that the details
// carry the id it has after the first write.
bool frmActMst::SaveAccount()
{
    Account a = gather();
    if (!ErrorBox::guardStep(QStringLiteral("Saving "), [&] { AccountData::SaveAccount(m_st, a, m_adding); })) {
        return false;
    }
    setId(a.ActId);
    SaveAccountDetails(a);
    // m_adding must still be true here for a new account; it is cleared afterwards, by
    // ResetAccountForm in cmdSave_Click.
    if (m_adding && m_st.gintCmnCounter == 1)
        LXUtilCW::UpActCommon(this, 1);
    return true;
}

void frmActMst::SaveAccountDetails(const Account& a)
{
    ErrorBox::guardStep(QStringLiteral("Savedet "), [&] { AccountData::SaveAccountDetails(m_st, a); });
}

void frmActMst::cmdSave_Click()
{
    if (!ValidateAccount())
        return;
    // A row that could not be written keeps what was typed for another try.
    if (!SaveAccount())
        return;
    {
        // Neither this step nor the requery decides whether the form is reset, because the account
        // is already stored.
        ErrorBox::guardStep(QStringLiteral("Saving "), [&] { AccountData::MarkMastersChanged(*m_st.gcnMst); });
        // The party boxes of the entry windows find the account from now on.
        if (m_st.grsParty && m_st.grsParty->isOpen()) {
            // Must follow the save, or the refreshed set would lack the new row.
            ErrorBox::guardStep(QStringLiteral("Saving "), [&] { m_st.grsParty->requery(); });
        }
    }
    ResetAccountForm();
    cmdNew->setFocus();
}

bool frmActMst::ShowAccount()
{
    std::optional<Account> a;
    if (!rowRead(ErrorBox::guardStep(QStringLiteral("Searching "),
                                     [&] { a = AccountData::LoadAccount(*m_st.gcnMst, id()); }),
                 a, AccountData::MsgAccountGone))
        return false;
    txtActName->setText(a->ActName);
    txtActCode->setText(a->ActUsrCode1);
    chooseByData(cmbGrp, a->ActGrpId);
    chkLBT->setChecked(a->LBTParty == 1);
    // The stored state name picks the state, trimmed and in any letter case.
    int state = -1;
    // The first match wins, as the loop stops once state is set: a stored " goa " picks "Goa". An
    // empty name is kept out, since it would match a row with an empty caption.
    if (!a->GSTStateName.trimmed().isEmpty())
        for (int i = 0; i < cmbState->count() && state < 0; ++i)
            if (cmbState->itemText(i).trimmed().compare(a->GSTStateName.trimmed(), Qt::CaseInsensitive) == 0)
                state = i;
    cmbState->setCurrentIndex(state);
    // An account without details still shows its head. The boxes are emptied so that nothing of
    // the account shown before stays, and the state picked above is taken back.
    if (!a->hasDetail) {
        for (QLineEdit* b : detailBoxes())
            b->clear();
        cmbArea->setCurrentIndex(cmbArea->count() > 0 ? 0 : -1);
        cmbState->setCurrentIndex(-1);
        CboMType->setCurrentIndex(CboMType->count() > 0 ? 0 : -1);
        cboActType->setCurrentIndex(-1);
        return true;
    }
    const QList<QLineEdit*> boxes = detailBoxes();
    const QList<QString*> values = detailValues(*a);
    for (qsizetype i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(*values[i]);
    // No area (or one since deleted) shows "<Select>", as on a new account: both save 0.
    cmbArea->setCurrentIndex(std::max(0, cmbArea->findData(a->AreaId)));
    chooseByData(CboMType, a->MType);
    // A stored value of 0 or less selects nothing, and gather reads an empty choice back as 0, so
    // such an account is not given the first customer type just by being shown.
    cboActType->setCurrentIndex(a->MWLL > 0 ? cboActType->findData(a->MWLL) : -1);
    return true;
}

// True means the account is free and may be deleted, whatever the name suggests. An account in
// use, a missing year and a failed scan all return false, so a scan that could not finish blocks
// the deletion.
bool frmActMst::AccountInUse()
{
    // A name in front of :: is looked up only among namespaces, types and templates, so
    // AccountInUse:: means the one from the header and not this method of the same name.
    const AccountInUse::Scan s = AccountInUse::Check(m_st, id());
    switch (s.result) {
    case AccountInUse::Result::Free: return true;
    case AccountInUse::Result::Used: Msg::error(AccountInUse::MsgUsed, AccountInUse::MsgUsedTitle); return false;
    case AccountInUse::Result::YearMissing:
        Msg::error(AccountInUse::MsgMissing(s.dbName), AccountInUse::MsgMissingTitle);
        return false;
    case AccountInUse::Result::Failed: return false;
    }
    return false;
}

// The user is asked only after the right, the reserved ids and the use scan have been passed. Ids
// 1 to 30 are refused, and so is 0, the id of an empty form.
void frmActMst::cmdDel_Click()
{
    if (!mayChange(QStringLiteral("Deleting ")))
        return;
    if (id() <= 30) {
        Msg::info(AccountData::MsgAccountReserved, QStringLiteral("Validation message"));
        return;
    }
    if (!AccountInUse())
        return;
    if (Msg::show({QStringLiteral("Warning"), AccountData::MsgConfirmDelete, Msg::Icon::Question, Msg::Yes | Msg::No,
                   Msg::No}) != Msg::Yes)
        return;
    ErrorBox::guardStep(QStringLiteral("Deleting "), [&] { AccountData::DeleteAccount(*m_st.gcnMst, id()); });
    ResetAccountForm();
    cmdNew->setFocus();
}
