/*
 * Runs the entry window for one small master record, with SmallMasters doing the reading, checking
 * and storing. The constructor builds the boxes that the setup asks for and loads the record if an
 * id text is given. Save goes through ValidateEntry to SmallMasters::save, and the dialog is
 * accepted only after a positive id comes back. For the Term kind, eventFilter also checks the
 * name as focus leaves its box. m_checking is shared by both checks and keeps one from starting
 * while the other shows its message or moves the focus.
 */
#include "masters/ui/MasterEntryDialog.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "masters/ui/MastersUi.h"

#include "core/DbError.h"
#include "core/Msg.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/TitleWidth.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

MasterEntryDialog::MasterEntryDialog(AppState& st, SmallMasters::Kind kind, const Setup& setup, const QString& idText,
                                     QWidget* parent)
    : QDialog(parent), m_st(st), m_kind(kind)
{
    setObjectName(setup.windowName);
    setWindowTitle(setup.caption);
    TitleWidth::fit(this);
    const SmallMasters::Def& d = SmallMasters::def(kind);
    // Codes and names of these masters never hold an apostrophe; terms are kept
    // as typed.
    auto* noApostrophe = kind == SmallMasters::Kind::Term
                             ? nullptr
                             : new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), this);

    auto* form = new QFormLayout;
    if (!setup.codeCaption.isEmpty()) {
        txtCode = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtCode"));
        txtCode->setMaxLength(d.codeWidth);
        // For terms this pointer is null, which QLineEdit takes as no validator.
        txtCode->setValidator(noApostrophe);
        form->addRow(setup.codeCaption, txtCode);
    }
    txtName = WindowBuild::named<QLineEdit>(this, setup.nameBoxName);
    // A width of 0 means no limit is set here.
    if (d.nameWidth > 0)
        txtName->setMaxLength(d.nameWidth);
    if (noApostrophe)
        txtName->setValidator(noApostrophe);
    // Lets eventFilter see the name box lose focus.
    txtName->installEventFilter(this);
    // Wide enough to show a usual name whole.
    txtName->setMinimumWidth(txtName->fontMetrics().averageCharWidth() * qMin(d.nameWidth > 0 ? d.nameWidth : 40, 40));
    form->addRow(setup.nameCaption, txtName);
    if (setup.locations) {
        CboLoc = WindowBuild::named<QComboBox>(this, QStringLiteral("CboLoc"));
        ListDropDown::install(CboLoc);
        form->addRow(QStringLiteral("Location :"), CboLoc);
    }
    // Never shown; it only carries the record's id as text.
    lblId = WindowBuild::named<QLabel>(this, setup.idLabelName);
    lblId->setVisible(false);

    static const char* const captions[] = {"&Save", "&Cancel"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        auto* b = WindowBuild::named<QPushButton>(this, QStringLiteral("Command1_%1").arg(i),
                                                  QString::fromLatin1(captions[i]));
        // Keeps Enter in a text box from pressing Save or Cancel.
        b->setAutoDefault(false);
        Command1[static_cast<size_t>(i)] = b;
        buttons->addWidget(b);
    }
    connect(Command1[0], &QPushButton::clicked, this, [this] { SaveEntry(); });
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);

    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addWidget(lblId);
    root->addLayout(buttons);

    if (CboLoc)
        FillLocations();
    // An empty text means a new record. Otherwise m_id is set before the read, which uses it.
    if (!idText.isEmpty()) {
        m_id = idText.toLongLong();
        lblId->setText(idText);
        ErrorBox::guardStep(QStringLiteral("Loading "), [&] { ShowEntry(SmallMasters::read(m_st, m_kind, m_id)); });
    }
}

// Accepts null, since a refusal may point at the code box in a window built without one; the focus
// then stays where it is.
void MasterEntryDialog::focusOn(QWidget* w)
{
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

// Adding the first item to an empty combo box selects it, so the choice is taken off again at the
// end. Neither checking nor saving reads this box.
void MasterEntryDialog::FillLocations()
{
    CboLoc->clear();
    ErrorBox::guardStep(QStringLiteral("Populating "), [&] {
        for (const SmallMasters::Row& r : SmallMasters::locations(m_st))
            CboLoc->addItem(r.name, r.id);
    });
    // Shown for the user's reference; the row always takes this location.
    CboLoc->setCurrentIndex(-1);
}

// Fills the boxes only; m_id and the id label are set by the caller.
void MasterEntryDialog::ShowEntry(const SmallMasters::Row& row)
{
    if (txtCode)
        txtCode->setText(row.code);
    txtName->setText(row.name);
}

// Returns false both when the check itself fails and when the entry is refused, so SaveEntry stops
// in either case.
bool MasterEntryDialog::ValidateEntry()
{
    SmallMasters::Refusal r;
    if (!ErrorBox::guardStep(QStringLiteral("Validating "), [&] {
            r = SmallMasters::validate(m_st, m_kind, id(), txtCode ? txtCode->text() : QString(), txtName->text());
        })) {
        return false;
    }
    if (!r)
        return true;
    // Held until the focus has been moved. focusOn uses a reason that eventFilter does not exempt,
    // so moving from the name to another box could otherwise start a second check and a second
    // message.
    m_checking = true;
    Msg::info(r.message, QStringLiteral("Validation Message"));
    // Only a term whose name is taken is emptied; after other refusals the text stays to be
    // corrected. The case is recognised by comparing the message text, so the refusal must carry
    // msgNameExists unchanged.
    if (m_kind == SmallMasters::Kind::Term && r.message == SmallMasters::def(m_kind).msgNameExists)
        txtName->clear();
    focusOn(r.field == SmallMasters::Refusal::Code ? txtCode : txtName);
    m_checking = false;
    return false;
}

bool MasterEntryDialog::SaveEntry()
{
    if (!ValidateEntry())
        return false;
    long long newId = 0;
    if (!ErrorBox::guardStep(QStringLiteral("Saving "), [&] {
            newId = SmallMasters::save(m_st, m_kind, id(), txtCode ? txtCode->text() : QString(), txtName->text());
        })) {
        return false;
    }
    // An id of 0 or below counts as not saved: the window stays open without the saved message.
    if (newId <= 0)
        return false;
    m_id = newId;
    lblId->setText(QString::number(newId));
    Msg::info(SmallMasters::def(m_kind).msgSaved, QCoreApplication::applicationName());
    // eventFilter skips a read-only box, so focus leaving it while the window closes does not
    // start the duplicate check.
    txtName->setReadOnly(true);
    Command1[0]->setEnabled(false);
    accept();
    return true;
}

// Returns true only if the name was taken and the user was told. A failed lookup returns false
// like a free name, and the text stays; ValidateEntry still runs on Save.
bool MasterEntryDialog::refuseDuplicateTerm()
{
    bool taken = false;
    if (!ErrorBox::guardStep(QStringLiteral("Validating "),
                             [&] { taken = SmallMasters::nameTaken(m_st, m_kind, id(), txtName->text()); })) {
        return false;
    }
    if (!taken)
        return false;
    m_checking = true;
    Msg::info(SmallMasters::def(m_kind).msgNameExists, QStringLiteral("Validation Message"));
    txtName->clear();
    // The focus is on its way elsewhere; bring it back once it has arrived.
    QTimer::singleShot(0, txtName, [t = txtName] { t->setFocus(Qt::OtherFocusReason); });
    // Reset before the timer fires, which is harmless: the box is empty by then, and eventFilter
    // ignores an empty box.
    m_checking = false;
    return true;
}

void MasterEntryDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    QWidget* first = txtCode ? txtCode : txtName;
    // Delayed until the event loop runs, after the focus handling that goes with showing the
    // window. With the box as context object, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, first, [first] { first->setFocus(Qt::ActiveWindowFocusReason); });
}

// Tab or a click on another field that takes the focus starts the duplicate check. Opening a popup
// or switching to another window does not, because the user has not finished with the box.
bool MasterEntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtName && event->type() == QEvent::FocusOut && m_kind == SmallMasters::Kind::Term) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the box for another field, not for a box or another window.
        if (!m_checking && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            !txtName->isReadOnly() && !txtName->text().isEmpty() && isVisible())
            refuseDuplicateTerm();
    }
    // The event is passed on in every case, so the line edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}
