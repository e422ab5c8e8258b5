/*
 * Edits the installation's own location: text boxes for the plain details and three editable lists
 * for city, state and country. The constructor fills the lists first and then loads the stored
 * record over them. Each list has a PlaceState that remembers the id belonging to its text and the
 * result of the last check. checkPlace turns typed text into an id, both when focus leaves a list
 * and before a save. SaveLocation goes through those checks and ValidateLocation before it writes
 * anything, and registration runs separately through LocationRegistry.
 */
#include "masters/ui/frmLocAdd.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "core/ui/ListDropDown.h"
#include "masters/LocationRegistry.h"
#include "masters/ui/MastersUi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

using OwnLocation::Place;

namespace {

// Names and codes go into lookups compared as typed; an apostrophe is dropped.
QValidator* noApostrophe(QObject* parent)
{
    // The pattern has to match the whole text, so one apostrophe anywhere makes the input invalid.
    // Empty text passes.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), parent);
}

// Enter in an editable list moves on to the next field of the window, past
// the list's own text field.
class EnterMovesOn : public QObject {
public:
    // The combo is the parent, so the filter lives exactly as long as the list it serves and
    // nobody has to keep a pointer to it. The list must already be editable here, or there is no
    // line edit to watch.
    explicit EnterMovesOn(QComboBox* combo) : QObject(combo), m_combo(combo)
    {
        combo->setProperty("tag", QStringLiteral("NOENTER"));
        combo->installEventFilter(this);
        if (combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* ke = static_cast<QKeyEvent*>(event);
        // Returning false lets the key go on as usual. That matters most while the drop-down is
        // open, when Enter has to pick the highlighted entry, and for Enter with a modifier.
        if ((ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter) || ke->modifiers() != Qt::NoModifier ||
            (m_combo->view() && m_combo->view()->isVisible()))
            return false;
        // Walks the focus chain to the next widget that Tab could reach, skipping the list's own
        // children and anything disabled or hidden. The chain is a ring, so coming back to the
        // combo means there is no such widget.
        QWidget* next = m_combo->nextInFocusChain();
        while (next && next != m_combo &&
               (m_combo->isAncestorOf(next) || !next->isEnabled() || !next->isVisible() ||
                !(next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        if (next && next != m_combo && m_combo->window()->isAncestorOf(next)) {
            next->setFocus(Qt::TabFocusReason);
            // Swallows the key, so the Enter that moved the focus does nothing else in the window.
            return true;
        }
        return false;
    }

private:
    QComboBox* m_combo;
};

}  // namespace

frmLocAdd::frmLocAdd(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmLocAdd"));
    setWindowTitle(QStringLiteral("Location"));

    const auto box = [this](const char* name) {
        auto* b = WindowBuild::named<QLineEdit>(this, QString::fromLatin1(name));
        return b;
    };
    const auto list = [this](const char* name) {
        auto* c = WindowBuild::named<QComboBox>(this, QString::fromLatin1(name));
        // Has to come first: a combo box without a line edit ignores setValidator, and
        // EnterMovesOn would find no text field.
        c->setEditable(true);
        // Typed names are not added as entries; checkPlace looks them up instead.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setValidator(noApostrophe(c));
        new EnterMovesOn(c);
        ListDropDown::install(c);
        return c;
    };
    TxtName = box("TxtName");
    txtCode = box("txtCode");
    TxtAddress1 = box("TxtAddress1");
    TxtAddress2 = box("TxtAddress2");
    TxtAddress3 = box("TxtAddress3");
    CboCity = list("CboCity");
    CboState = list("CboState");
    CboCountry = list("CboCountry");
    TxtPincode = box("TxtPincode");
    TxtPhone1 = box("TxtPhone1");
    TxtPhone2 = box("TxtPhone2");
    TxtFax = box("TxtFax");
    TxtEmail = box("TxtEmail");
    TxtHead1 = box("TxtHead1");
    TxtHead2 = box("TxtHead2");
    TxtRemarks = box("TxtRemarks");
    TxtName->setValidator(noApostrophe(TxtName));
    txtCode->setValidator(noApostrophe(txtCode));

    lblInfo = WindowBuild::named<QLabel>(this, QStringLiteral("lblInfo"));
    cmdSave = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdReg = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdReg"), QStringLiteral("&Register location"));
    cmdClose = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("C&lose"));

    // Fields in their entry order, which is also the tab order.
    const QList<QPair<QString, QWidget*>> fields{{QStringLiteral("Location Name"), TxtName},
                                                 {QStringLiteral("Location Code"), txtCode},
                                                 {QStringLiteral("Address - 1"), TxtAddress1},
                                                 {QStringLiteral("Address - 2"), TxtAddress2},
                                                 {QStringLiteral("Address - 3"), TxtAddress3},
                                                 {QStringLiteral("City"), CboCity},
                                                 {QStringLiteral("State"), CboState},
                                                 {QStringLiteral("Country"), CboCountry},
                                                 {QStringLiteral("Pin/ Zip"), TxtPincode},
                                                 {QStringLiteral("Phone 1"), TxtPhone1},
                                                 {QStringLiteral("Phone 2"), TxtPhone2},
                                                 {QStringLiteral("Fax"), TxtFax},
                                                 {QStringLiteral("E-Mail"), TxtEmail},
                                                 {QStringLiteral("Location Head -1"), TxtHead1},
                                                 {QStringLiteral("Location Head -2"), TxtHead2},
                                                 {QStringLiteral("Remarks"), TxtRemarks}};
    auto* grid = new QGridLayout;
    int row = 0;
    QWidget* prev = nullptr;
    for (const auto& [caption, w] : fields) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1);
        ++row;
        // setTabOrder links pairs, so each field is chained to the one before it. The first has no
        // predecessor, and the last is linked to cmdSave after the loop.
        if (prev)
            setTabOrder(prev, w);
        prev = w;
    }
    setTabOrder(prev, cmdSave);
    setTabOrder(cmdSave, cmdReg);
    setTabOrder(cmdReg, cmdClose);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblInfo, 1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdReg);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addLayout(buttons);
    resize(560, 560);

    connect(cmdSave, &QPushButton::clicked, this, &frmLocAdd::SaveLocation);
    connect(cmdReg, &QPushButton::clicked, this, &frmLocAdd::RegisterLocation);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // This signal reports focus moves of the whole application, so onFocusChanged has to sort out
    // those of this window. The connection is kept for the destructor to cut.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, &frmLocAdd::onFocusChanged);

    // The order counts. FillPlaceLists resets each list to no place, so it would wipe the entries
    // if it ran after ShowLocation.
    SetFieldLengths();
    FillPlaceLists();
    ShowLocation();
    TxtName->setFocus();
}

// The fields die after this part of the window; a focus move they cause must
// not reach it.
frmLocAdd::~frmLocAdd() { disconnect(m_focusWatch); }

void frmLocAdd::SetFieldLengths()
{
    txtCode->setMaxLength(20);
    TxtName->setMaxLength(50);
    for (QLineEdit* b : {TxtAddress1, TxtAddress2, TxtAddress3})
        b->setMaxLength(100);
    TxtPincode->setMaxLength(10);
    TxtPhone1->setMaxLength(50);
    TxtPhone2->setMaxLength(50);
    TxtFax->setMaxLength(20);
    TxtEmail->setMaxLength(35);
    TxtHead1->setMaxLength(50);
    TxtHead2->setMaxLength(50);
    // Lifts the limit of 32767 characters that a line edit starts with.
    TxtRemarks->setMaxLength(std::numeric_limits<int>::max());
}

frmLocAdd::PlaceState& frmLocAdd::stateOf(const QComboBox* list)
{
    // Any list other than CboCity and CboState gets the country's state, so a fourth list would
    // need its own branch here and in the const version.
    return list == CboCity ? m_city : list == CboState ? m_state : m_country;
}

const frmLocAdd::PlaceState& frmLocAdd::stateOf(const QComboBox* list) const
{
    return list == CboCity ? m_city : list == CboState ? m_state : m_country;
}

long long frmLocAdd::placeId(const QComboBox* list) const { return stateOf(list).id; }

namespace {
// Failure handler for loading; FillPlaceLists and ShowLocation pass it to guardWith in place of
// the default handling.
void showFailure(const DbError& e) { Msg::info(e.userText(QStringLiteral("(Show) "), DbError::Form::Plain)); }
}  // namespace

void frmLocAdd::FillPlaceLists()
{
    for (QComboBox* c : {CboCity, CboState, CboCountry}) {
        c->clear();
        // Each list is guarded on its own, so a failure in one still lets the others fill.
        ErrorBox::guardWith(
            [&] {
                for (const OwnLocation::PlaceItem& p : OwnLocation::PlaceItems(*m_st.gcnMst, stateOf(c).place))
                    c->addItem(p.name, p.id);
            },
            showFailure);
        // Filling can leave the first entry selected; this returns the list to empty text and id
        // 0.
        setPlace(c, 0, QString());
    }
}

void frmLocAdd::setPlace(QComboBox* list, long long id, const QString& name)
{
    // The entry itself, so the list drops down on it and Enter keeps it.
    ListDropDown::showEntry(list, id > 0 ? QVariant::fromValue(id) : QVariant(), name);
    // Text set by the program counts as checked, so checkPlace without force accepts it with no
    // lookup as long as the user leaves it alone.
    PlaceState& ps = stateOf(list);
    ps.id = id;
    ps.checkedText = name;
    ps.checked = true;
    ps.ok = true;
}

QList<std::pair<QLineEdit*, QString OwnLocation::Location::*>> frmLocAdd::textFields() const
{
    using L = OwnLocation::Location;
    // One table serves both loading and saving, so a field added here is shown and written alike.
    // The lists are not in it, because they save ids rather than text.
    return {{txtCode, &L::LocCode},     {TxtName, &L::LocName},     {TxtAddress1, &L::LocAdd1},
            {TxtAddress2, &L::LocAdd2}, {TxtAddress3, &L::LocAdd3}, {TxtPhone1, &L::LocPhone1},
            {TxtPhone2, &L::LocPhone2}, {TxtPincode, &L::LocPin},   {TxtEmail, &L::LocEmail},
            {TxtFax, &L::LocFax},       {TxtHead1, &L::LocHead1},   {TxtHead2, &L::LocHead2},
            {TxtRemarks, &L::LocRmk}};
}

void frmLocAdd::ShowLocation()
{
    // Reset before loading, so a failed or empty load reads as not registered.
    m_regLocId = 0;
    std::optional<OwnLocation::Location> own;
    ErrorBox::guardWith([&] { own = OwnLocation::Load(*m_st.gcnMst); }, showFailure);
    // No record, or a failed load: the fields stay as they are and no registration status is
    // shown.
    if (!own) {
        lblInfo->clear();
        return;
    }
    for (const auto& [box, field] : textFields())
        box->setText((*own).*field);
    const QList<QPair<QComboBox*, long long>> places{
        {CboCity, own->LocCityId}, {CboState, own->LocStateId}, {CboCountry, own->LocCountryId}};
    for (const auto& [c, id] : places) {
        QString name;
        // The stored record holds only ids, so the name to display is fetched for each. If that
        // fails the name stays empty, while setPlace still stores the id.
        ErrorBox::guardWith([&] { name = OwnLocation::PlaceName(*m_st.gcnMst, stateOf(c).place, id); }, showFailure);
        setPlace(c, id, name);
    }
    // Only a positive id counts as registered: 7 shows "Registered No. 7" and sets m_regLocId to
    // 7, while 0 leaves it at 0.
    if (own->LocId > 0) {
        lblInfo->setText(QStringLiteral("Registered No. %1").arg(own->LocId));
        m_regLocId = own->LocId;
    } else {
        lblInfo->setText(QStringLiteral("Not registered."));
    }
}

bool frmLocAdd::checkPlace(QComboBox* list, bool force)
{
    PlaceState& ps = stateOf(list);
    const QString text = list->currentText();
    // Without force, unchanged text gets its earlier verdict back with no second lookup or
    // message. Leaving a field passes force, saving does not.
    if (!force && ps.checked && ps.checkedText == text)
        return ps.ok;
    // Recorded before the lookup, so a refused text is remembered as well. The early returns below
    // only have to adjust ok and id.
    ps.checked = true;
    ps.checkedText = text;
    ps.ok = true;
    // A place is optional: blank text, spaces included, is valid and stands for id 0.
    if (text.trimmed().isEmpty()) {
        ps.id = 0;
        return true;
    }
    long long id = 0;
    // If the lookup fails, id stays 0 and the text is refused like an unknown name.
    ErrorBox::guard(QStringLiteral("Validate"), [&] { id = OwnLocation::PlaceId(*m_st.gcnMst, ps.place, text); });
    if (id <= 0) {
        // A refusal leaves ps.id as it was, so id may be used for saving only after this method
        // has returned true.
        ps.ok = false;
        Msg::validation(OwnLocation::NotFoundMessage(ps.place));
        return false;
    }
    ps.id = id;
    return true;
}

void frmLocAdd::onFocusChanged(QWidget* old, QWidget* now)
{
    // The message box of a refusal moves the focus itself, and m_inCheck keeps that from starting
    // another check. A null widget means focus came from or went to outside the application.
    if (m_inCheck || !old || !now || !isVisible())
        return;
    QComboBox* list = nullptr;
    // Focus may sit in a child of the combo, such as its text field, so ancestors are tested too.
    for (QComboBox* c : {CboCity, CboState, CboCountry})
        if (old == c || c->isAncestorOf(old))
            list = c;
    // Only a move to another field of this window leaves the list; its own
    // drop-down, a message box or the Close button do not.
    if (!list || now == list || list->isAncestorOf(now) || now == cmdClose || now->window() != window() ||
        !isAncestorOf(now))
        return;
    m_inCheck = true;
    const bool ok = checkPlace(list, true);
    m_inCheck = false;
    // Focus is still changing while this handler runs, so it is set back once control returns to
    // the event loop. Using the list as context drops the call if the list is destroyed first.
    if (!ok)
        QTimer::singleShot(0, list, [list] { list->setFocus(Qt::OtherFocusReason); });
}

bool frmLocAdd::ValidateLocation()
{
    OwnLocation::Location loc;
    loc.LocName = TxtName->text();
    loc.LocCode = txtCode->text();
    std::optional<OwnLocation::Refusal> refusal;
    // A failed check counts as not valid, so nothing is saved on an unanswered question. Only name
    // and code are filled in, as the check is made on those two.
    if (!ErrorBox::guard(QStringLiteral("Validate"),
                         [&] { refusal = OwnLocation::Validate(*m_st.gcnMst, m_st.gintNewId, loc); })) {
        return false;
    }
    if (!refusal)
        return true;
    // Focus then goes to the code box for a code refusal and to the name box for any other.
    Msg::validation(refusal->message);
    (refusal->field == OwnLocation::Field::Code ? txtCode : TxtName)->setFocus();
    return false;
}

void frmLocAdd::SaveLocation()
{
    // A list left with a name that is not in its master holds no id to save.
    for (QComboBox* c : {CboCity, CboState, CboCountry}) {
        // A name already refused returns false here without a second message; the focus shows
        // which list is meant.
        if (!checkPlace(c, false)) {
            c->setFocus();
            return;
        }
    }
    if (!ValidateLocation())
        return;
    OwnLocation::Location loc;
    for (const auto& [box, field] : textFields())
        loc.*field = box->text();
    // Valid by now, because each list passed checkPlace above.
    loc.LocCityId = m_city.id;
    loc.LocStateId = m_state.id;
    loc.LocCountryId = m_country.id;
    // On failure the window stays open with the entries intact, so the user can try again.
    if (!ErrorBox::guard(QStringLiteral("Save"), [&] { OwnLocation::Save(*m_st.gcnMst, m_st.gintNewId, loc); })) {
        return;
    }
    Msg::info(OwnLocation::MsgSaved, QStringLiteral("Message"));
    // Closing a widget may merely hide it, so the button is disabled to prevent a second save from
    // the same window.
    cmdSave->setEnabled(false);
    close();
}

// Passes in the number known so far and keeps the one returned, which registeredNo then reports.
void frmLocAdd::RegisterLocation() { m_regLocId = LocationRegistry::RegisterLocation(m_st, m_regLocId).locId; }
