/*
 * Lets the user pick the by-down accounts and save them, turning typed codes and names into ids.
 * Leaving a box runs ValidateField through the event filter, and picking from a list goes straight
 * to showAccount or showGroup; both ways end in setShown for the text and in chosen for the id. A
 * group fills the supplier list, and the current supplier decides the by-down account shown. The
 * save methods read the ids in chosen, so text and id have to change together.
 */
#include "masters/ui/frmActDefByDn.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "masters/ByDownDefs.h"
#include "core/ui/ListDropDown.h"
#include "masters/ui/MastersUi.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
const char* kLooked = "looked";  // the text a field was last looked up or shown with

QString textOf(const QWidget* w)
{
    if (auto* le = qobject_cast<const QLineEdit*>(w))
        return le->text().trimmed();
    if (auto* cb = qobject_cast<const QComboBox*>(w))
        return cb->currentText().trimmed();
    return {};
}
}  // namespace

frmActDefByDn::frmActDefByDn(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmActDefByDn"));
    setWindowTitle(QStringLiteral("Account Definition - Bye Down"));

    // No apostrophe in any field.
    auto* noApostrophe = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), this);
    const auto code = [this, noApostrophe](const char* name) {
        auto* le = WindowBuild::named<QLineEdit>(this, QString::fromLatin1(name));
        // An apostrophe makes the text invalid, so the key press or the whole paste is refused
        // rather than the mark being stripped.
        le->setValidator(noApostrophe);
        le->installEventFilter(this);
        return le;
    };
    const auto names = [this, noApostrophe](const char* name) {
        auto* cb = WindowBuild::named<QComboBox>(this, QString::fromLatin1(name));
        // Must come before setValidator: a combo box that is not editable has no line edit and
        // ignores the validator.
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->setValidator(noApostrophe);
        cb->setMinimumContentsLength(24);
        ListDropDown::install(cb);
        cb->installEventFilter(this);
        return cb;
    };
    txtOwnAct = code("txtOwnAct");
    cmbOwnAct = names("cmbOwnAct");
    cmdSaveOwn = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdSaveOwn"), QStringLiteral("S&ave"));
    txtActGrp = code("txtActGrp");
    cmbActName = names("cmbActName");
    lstAct = WindowBuild::named<QListWidget>(this, QStringLiteral("lstAct"));
    txtByDnAct = code("txtByDnAct");
    cmbByDnAct = names("cmbByDnAct");
    cmdSave = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdClose = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("C&lose"));
    for (QPushButton* b : {cmdSaveOwn, cmdSave, cmdClose})
        b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    MastersUi::addCaptioned(grid, 0, 0, QStringLiteral("Own Bye-Down Account"), txtOwnAct);
    grid->addWidget(cmbOwnAct, 0, 2);
    grid->addWidget(cmdSaveOwn, 0, 3);
    MastersUi::addCaptioned(grid, 1, 0, QStringLiteral("Account group"), txtActGrp);
    grid->addWidget(cmbActName, 1, 2);
    grid->addWidget(WindowBuild::captionFor(lstAct, QStringLiteral("Account under above group")), 2, 0, Qt::AlignTop);
    grid->addWidget(lstAct, 2, 1, 1, 2);
    MastersUi::addCaptioned(grid, 3, 0, QStringLiteral("Bye Down account name"), txtByDnAct);
    grid->addWidget(cmbByDnAct, 3, 2);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid, 1);
    root->addLayout(buttons);
    resize(560, 420);

    QWidget* chain[] = {txtOwnAct, cmbOwnAct,  cmdSaveOwn, txtActGrp, cmbActName,
                        lstAct,    txtByDnAct, cmbByDnAct, cmdSave,   cmdClose};
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // A name picked from a list is resolved at once.
    connect(cmbOwnAct, &QComboBox::activated, this,
            [this](int i) { showAccount(txtOwnAct, cmbOwnAct, cmbOwnAct->itemData(i).toLongLong()); });
    // activated is sent only for the user's own choice, so the index changes made by setShown do
    // not lead back here.
    connect(cmbByDnAct, &QComboBox::activated, this,
            [this](int i) { showAccount(txtByDnAct, cmbByDnAct, cmbByDnAct->itemData(i).toLongLong()); });
    connect(cmbActName, &QComboBox::activated, this,
            [this](int i) { showGroup(cmbActName->itemData(i).toLongLong()); });
    // Unlike activated, this signal also fires when code changes the current row, as fillSuppliers
    // does with setCurrentItem.
    connect(lstAct, &QListWidget::currentItemChanged, this, [this] { showSupplierAccount(); });
    connect(cmdSaveOwn, &QPushButton::clicked, this, [this] { cmdSaveOwn_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    LoadDefinitions();
    txtOwnAct->setFocus();
}

// Maps a code box to the field of chosen that holds its id; a box other than txtOwnAct and
// txtActGrp falls to byDnActId. The reference is writable, so showAccount and ValidateField set
// ids through it.
long long& frmActDefByDn::idRef(const QWidget* codeBox)
{
    if (codeBox == txtOwnAct)
        return chosen.ownActId;
    return codeBox == txtActGrp ? chosen.grpId : chosen.byDnActId;
}

long long frmActDefByDn::idOf(const QWidget* codeBox) const { return const_cast<frmActDefByDn*>(this)->idRef(codeBox); }

void frmActDefByDn::setShown(QWidget* field, const QString& text)
{
    if (auto* le = qobject_cast<QLineEdit*>(field)) {
        le->setText(text);
    } else if (auto* cb = qobject_cast<QComboBox*>(field)) {
        // MatchFixedString ignores case, so a name that differs only in capitals still selects its
        // row. Empty text goes straight to -1.
        const int i = text.isEmpty() ? -1 : cb->findText(text, Qt::MatchFixedString);
        cb->setCurrentIndex(i);
        // Text that is not in the list can still be shown: the edit text is set by hand, and after
        // setCurrentIndex(-1), which would clear it.
        if (i < 0)
            cb->setEditText(text);
    }
    field->setProperty(kLooked, text.trimmed());
}

void frmActDefByDn::LoadDefinitions()
{
    ErrorBox::guard(QStringLiteral("Account Definition"), [&] {
        const int co = m_st.gintNewId;
        const auto fill = [](QComboBox* cb, const QList<ByDownDefs::Named>& rows) {
            cb->clear();
            for (const ByDownDefs::Named& r : rows)
                cb->addItem(r.name, r.id);
            // Adding to an empty combo box selects its first row, so the selection is taken off
            // again.
            cb->setCurrentIndex(-1);
        };
        fill(cmbActName, ByDownDefs::SupplierGroups(*m_st.gcnMst, co));
        fill(cmbOwnAct, ByDownDefs::AccountsOfTypes(*m_st.gcnMst, co, ByDownDefs::OwnAccountGroupTypes()));
        fill(cmbByDnAct, ByDownDefs::AccountsOfTypes(*m_st.gcnMst, co, ByDownDefs::ByDownAccountGroupTypes()));
        for (QWidget* w : {static_cast<QWidget*>(txtOwnAct), static_cast<QWidget*>(cmbOwnAct),
                           static_cast<QWidget*>(txtActGrp), static_cast<QWidget*>(cmbActName)})
            setShown(w, {});
        chosen.ownActId = 0;
        chosen.grpId = 0;
        lstAct->clear();
        emptyByDown();

        if (const long long own = ByDownDefs::OwnAccount(*m_st.gcnMst, co); own > 0)
            showAccount(txtOwnAct, cmbOwnAct, own);
        if (const auto last = ByDownDefs::LastSupplierDefinition(*m_st.gcnMst, co)) {
            // The steps run from group to supplier to account, because showGroup drops the
            // supplier selection and empties the by-down boxes. With a pair of supplier 41 and
            // account 77, the group of 41 is shown, 41 is selected in the refilled list, and 77 is
            // shown last, over whatever selecting 41 brought up.
            const long long grp = ByDownDefs::GroupOf(*m_st.gcnMst, last->first);
            showGroup(grp);
            fillSuppliers(grp, last->first);
            showAccount(txtByDnAct, cmbByDnAct, last->second);
        }
    });
}

// An id of 0 or below, or one that Account does not find, empties both boxes and stores 0, so box
// text and id change together.
void frmActDefByDn::showAccount(QLineEdit* code, QComboBox* name, long long actId)
{
    const std::optional<ByDownDefs::Named> a =
        actId > 0 ? ByDownDefs::Account(*m_st.gcnMst, m_st.gintNewId, actId) : std::nullopt;
    setShown(code, a ? a->code : QString());
    setShown(name, a ? a->name : QString());
    idRef(code) = a ? actId : 0;
}

// A group that is not found is treated as none: both boxes are emptied and the list gets no
// suppliers. The by-down boxes are emptied in either case, since they belong to a supplier of the
// earlier group.
void frmActDefByDn::showGroup(long long grpId)
{
    const std::optional<ByDownDefs::Named> g = ByDownDefs::Group(*m_st.gcnMst, m_st.gintNewId, grpId);
    setShown(txtActGrp, g ? g->code : QString());
    setShown(cmbActName, g ? g->name : QString());
    chosen.grpId = g ? grpId : 0;
    fillSuppliers(g ? grpId : 0, 0);
    emptyByDown();
}

void frmActDefByDn::fillSuppliers(long long grpId, long long selectSupId)
{
    lstAct->clear();
    if (grpId > 0) {
        for (const ByDownDefs::Named& a : ByDownDefs::AccountsOfGroup(*m_st.gcnMst, m_st.gintNewId, grpId)) {
            auto* it = new QListWidgetItem(a.name, lstAct);
            it->setData(Qt::UserRole, a.id);
            if (a.id == selectSupId)
                lstAct->setCurrentItem(it);
        }
    }
}

void frmActDefByDn::emptyByDown()
{
    setShown(txtByDnAct, {});
    setShown(cmbByDnAct, {});
    chosen.byDnActId = 0;
}

// Follows the list's current row. No row, or a supplier for which SupplierAccount gives no id,
// empties the by-down boxes rather than leaving the previous supplier's account in them.
void frmActDefByDn::showSupplierAccount()
{
    QListWidgetItem* it = lstAct->currentItem();
    if (!it) {
        emptyByDown();
        return;
    }
    ErrorBox::guard(QStringLiteral("Account Definition"), [&] {
        const long long act =
            ByDownDefs::SupplierAccount(*m_st.gcnMst, m_st.gintNewId, it->data(Qt::UserRole).toLongLong());
        if (act > 0)
            showAccount(txtByDnAct, cmbByDnAct, act);
        else
            emptyByDown();
    });
}

void frmActDefByDn::refuse(QWidget* field, const QString& text)
{
    Msg::validation(text);
    field->setProperty(kLooked, QVariant());  // looked up again when next left
}

// Called by the event filter when a box loses focus. Text unchanged since the last look-up returns
// at once; otherwise CheckField decides, and a found id refreshes code and name together, so
// typing either one fills in the other.
bool frmActDefByDn::ValidateField(QWidget* field)
{
    using ByDownDefs::Field;
    const QString text = textOf(field);
    // isValid matters after a refusal: refuse leaves an invalid property, which reads as an empty
    // string, so without the test an emptied box would pass as already looked up.
    if (field->property(kLooked).isValid() && text == field->property(kLooked).toString())
        return true;
    const Field f = field == txtActGrp    ? Field::GroupCode
                    : field == cmbActName ? Field::GroupName
                    : field == txtOwnAct  ? Field::OwnCode
                    : field == cmbOwnAct  ? Field::OwnName
                    : field == txtByDnAct ? Field::ByDownCode
                                          : Field::ByDownName;
    const bool own = f == Field::OwnCode || f == Field::OwnName;
    QLineEdit* codeBox = own ? txtOwnAct : txtByDnAct;
    QComboBox* nameBox = own ? cmbOwnAct : cmbByDnAct;
    ByDownDefs::FieldCheck c;
    // A failed query lets the focus go on, so the user is not held in the field; the looked-up
    // text stays as it was, so the next leave tries again.
    if (!ErrorBox::guard(QStringLiteral("Account Definition"),
                         [&] { c = ByDownDefs::CheckField(*m_st.gcnMst, m_st.gintNewId, f, text); }))
        return true;
    switch (c.outcome) {
    case ByDownDefs::FieldCheck::Outcome::Refused: refuse(field, c.refusal); return false;
    case ByDownDefs::FieldCheck::Outcome::Found:
        if (f == Field::GroupCode || f == Field::GroupName)
            showGroup(c.id);
        else
            showAccount(codeBox, nameBox, c.id);
        return true;
    case ByDownDefs::FieldCheck::Outcome::Empty: break;
    }
    field->setProperty(kLooked, text);
    if (f == Field::GroupName) {  // an emptied name forgets the group and its suppliers
        setShown(txtActGrp, {});
        chosen.grpId = 0;
        lstAct->clear();
    } else if (field == nameBox) {
        setShown(codeBox, {});
        idRef(codeBox) = 0;
    }
    return true;
}

// Watches the code and name boxes. Opening a drop-down list or switching to another window, a
// message box included, also takes the focus away but does not mean the field is finished, so
// these two reasons skip the look-up.
bool frmActDefByDn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        auto* field = qobject_cast<QWidget*>(watched);
        if (field && r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason && !ValidateField(field))
            field->setFocus(Qt::OtherFocusReason);  // the focus stays in the field refused
    }
    return QWidget::eventFilter(watched, event);
}

// Works from the id the look-ups left in chosen, not from the text in the boxes; 0 means nothing
// has been resolved.
bool frmActDefByDn::cmdSaveOwn_Click()
{
    const long long act = chosen.ownActId;
    if (act <= 0) {
        Msg::validation(QStringLiteral("Enter Own Bye Down Account Name"));
        cmbOwnAct->setFocus();
        return false;
    }
    if (!ErrorBox::guard(QStringLiteral("Saving"), [&] { ByDownDefs::SaveOwn(*m_st.gcnMst, m_st.gintNewId, act); })) {
        return false;
    }
    Msg::info(QStringLiteral("Account Definition for Own Bye Down Account Saved."), QStringLiteral("Message"));
    return true;
}

bool frmActDefByDn::cmdSave_Click()
{
    QListWidgetItem* sup = lstAct->currentItem();
    // A row can be current without being selected, for instance when the list gains the focus by
    // Tab; such a row counts as no choice.
    if (!sup || !sup->isSelected()) {
        Msg::validation(QStringLiteral("Select Supplier Name"));
        lstAct->setFocus();
        return false;
    }
    const long long act = chosen.byDnActId;
    if (act <= 0) {
        Msg::validation(QStringLiteral("Select By Down Account Name."));
        cmbByDnAct->setFocus();
        return false;
    }
    if (!ErrorBox::guard(QStringLiteral("Saving"), [&] {
            ByDownDefs::SaveSupplier(*m_st.gcnMst, m_st.gintNewId, sup->data(Qt::UserRole).toLongLong(), act);
        })) {
        return false;
    }
    Msg::info(QStringLiteral("Account Definition for Bye Down Account Saved."), QStringLiteral("Message"));
    return true;
}
