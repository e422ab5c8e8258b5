/*
 * A line edit for a date, which keeps the last accepted date in m_date beside the text being
 * typed. read() judges the text without changing anything, and acceptInput() turns a good text
 * into the new date or explains the refusal. Changes of the date pass through take(), which sends
 * the signals and marks those made by the user. Leaving the field and pressing Enter both lead to
 * acceptInput(), and m_leaveChecked and m_refusing keep one exit from being checked twice.
 */
#include "core/ui/DateField.h"

#include "core/LXDate.h"
#include "core/Msg.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <utility>

DateField::DateField(QWidget* parent) : QLineEdit(parent) { display(m_date); }

// Sets out for Taken alone; with any other result the caller's date stays as it was.
DateField::Reading DateField::read(QDate& out) const
{
    const LXDate::TypedDate typed = m_expiry ? LXDate::ReadExpiry(text()) : LXDate::ReadDate(text());
    switch (typed.status) {
    case LXDate::TypedDate::Empty: return Reading::Empty;
    case LXDate::TypedDate::Unreadable: return Reading::Unreadable;
    case LXDate::TypedDate::NoSuchDay: return Reading::NoSuchDay;
    case LXDate::TypedDate::Date: break;
    }
    if (typed.date < m_min || typed.date > m_max)
        return Reading::OutOfRange;
    out = typed.date;
    return Reading::Taken;
}

// While the text is unreadable or out of range this answers with the last accepted date, so a
// caller that must know whether the text itself is good asks hasAcceptableDate().
QDate DateField::date() const
{
    QDate d;
    switch (read(d)) {
    case Reading::Taken: return d;
    case Reading::Empty: return m_allowEmpty ? QDate() : m_date;
    default: return m_date;
    }
}

bool DateField::hasAcceptableDate() const
{
    QDate d;
    const Reading r = read(d);
    return r == Reading::Taken || (r == Reading::Empty && m_allowEmpty);
}

QDate DateField::bounded(const QDate& d) const { return qBound(m_min, d, m_max); }

void DateField::display(const QDate& d) { setText(d.toString(m_format)); }

QSize DateField::minimumSizeHint() const
{
    int text = 0;
    // Month names differ in width, so all twelve are measured and the widest counts; day 28 exists
    // in each of them.
    for (int month = 1; month <= 12; ++month)
        text = qMax(text, fontMetrics().horizontalAdvance(QDate(2028, month, 28).toString(m_format)));
    const QMargins margins = textMargins();
    // The line edit's own inner margin is 2 pixels a side; its action icons
    // take their size and a spacing of as much again on either side.
    int need = text + margins.left() + margins.right() + 2 * 2 +
               2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    if (m_calendarAction)
        need += style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this) + 2 * 6;
    QSize least = QLineEdit::minimumSizeHint();
    least.setWidth(qMax(least.width(), need));
    return least;
}

// Does nothing for an unchanged date, so accepting the same text twice sends one signal. Callers
// display the date first, because a slot that asks date() gets its answer from the text.
void DateField::take(const QDate& d, bool byUser)
{
    if (d == m_date)
        return;
    m_date = d;
    Q_EMIT dateChanged(d);
    if (byUser)
        Q_EMIT userDateChanged(d);
}

void DateField::setDate(const QDate& date)
{
    // An invalid date clears the text where an empty field is allowed and is ignored otherwise;
    // m_date stays and no signal is sent.
    if (!date.isValid()) {
        if (m_allowEmpty)
            clear();
        return;
    }
    const QDate d = bounded(date);
    display(d);
    take(d, false);
}

// A minimum beyond the present maximum pulls the maximum along, so the range shrinks to that one
// day instead of being refused as reversed. setMaximumDate() does the same the other way round.
void DateField::setMinimumDate(const QDate& date) { setDateRange(date, qMax(date, m_max)); }

void DateField::setMaximumDate(const QDate& date) { setDateRange(qMin(date, m_min), date); }

void DateField::setDateRange(const QDate& min, const QDate& max)
{
    if (!min.isValid() || !max.isValid() || max < min)
        return;
    m_min = min;
    m_max = max;
    // A date left outside the new range moves to its nearer end through setDate(), which signals
    // the change as not made by the user. A field that is allowed to be empty and is so stays
    // empty.
    if (bounded(m_date) != m_date && !(m_allowEmpty && text().isEmpty()))
        setDate(m_date);
    if (m_calendar)
        m_calendar->setDateRange(m_min, m_max);
}

void DateField::setDisplayFormat(const QString& format)
{
    m_format = format;
    // The text is written anew from m_date, so typing not yet accepted is replaced.
    if (!(m_allowEmpty && text().trimmed().isEmpty()))
        display(m_date);
}

void DateField::setCalendarPopup(bool on)
{
    if (on == calendarPopup())
        return;
    if (!on) {
        removeAction(m_calendarAction);
        delete m_calendarAction;
        // minimumSizeHint() tests this pointer, so it must not outlive the action.
        m_calendarAction = nullptr;
        return;
    }
    m_calendarAction = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(m_calendarAction, &QAction::triggered, this, &DateField::showCalendar);
}

void DateField::showCalendar()
{
    // Made at the first use and then kept; later range changes reach it through setDateRange().
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setDateRange(m_min, m_max);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& d) {
            m_calendar->hide();
            display(d);
            // The days on offer are held to the range by the calendar, so the choice is taken
            // without read().
            take(d, true);
            setFocus(Qt::PopupFocusReason);
        });
    }
    m_calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateField::refuse(Reading why)
{
    QString text;
    switch (why) {
    case Reading::Empty: text = QStringLiteral("Please enter the date."); break;
    case Reading::Unreadable:
        text = QStringLiteral("Please enter the date as day/month/year, for example 15/08/2017 or 15/Aug/2017.");
        break;
    case Reading::NoSuchDay:
        text = QStringLiteral("There is no such date as ") + this->text().trimmed() + QStringLiteral(".");
        break;
    case Reading::OutOfRange:
        text = QStringLiteral("The date must lie between ") + m_min.toString(m_format) + QStringLiteral(" and ") +
               m_max.toString(m_format) + QStringLiteral(".");
        break;
    case Reading::Taken: return;
    }
    // The message box takes the focus from the field; the flag stops focusOutEvent() from checking
    // the same text again while the box is open.
    m_refusing = true;
    Msg::validation(text);
    m_refusing = false;
}

bool DateField::acceptInput()
{
    // When the focus has already moved on but focusOutEvent() has not run yet, this tells that
    // event that the check is done, so the user is not asked twice. focusInEvent() clears it for
    // the next visit.
    if (!hasFocus())
        m_leaveChecked = true;
    QDate d;
    const Reading r = read(d);
    if (r == Reading::Taken) {
        display(d);
        take(d, true);
        return true;
    }
    if (r == Reading::Empty && m_allowEmpty)
        return true;
    refuse(r);
    return false;
}

bool DateField::allAccepted(QWidget* window)
{
    for (DateField* d : window->findChildren<DateField*>()) {
        // Fields that are disabled, hidden in this window or not checked on leaving do not hold
        // the window back.
        if (!d->m_checkOnLeave || !d->isEnabled() || !d->isVisibleTo(window) || d->hasAcceptableDate())
            continue;
        // The focus goes to the field first, so the user is back at the faulty text when the
        // message closes. The search ends here, giving one message at a time.
        d->setFocus(Qt::OtherFocusReason);
        d->acceptInput();
        return false;
    }
    return true;
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Arrow keys of the numeric pad carry KeypadModifier; without removing it they would not step
    // the date.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::NoModifier) {
        QDate d;
        if (read(d) == Reading::Taken) {
            // Stepping stops at the ends: with a maximum of 31/03/2018, Up on that day gives
            // 01/04/2018, which bounded() brings back to 31/03/2018.
            d = bounded(d.addDays(key == Qt::Key_Up ? 1 : -1));
            display(d);
            take(d, true);
        }
        // The arrow is used up even when the text is no date, so it goes no further than this
        // field.
        event->accept();
        return;
    }
    if (calendarPopup() && ((key == Qt::Key_Down && mods == Qt::AltModifier) || key == Qt::Key_F4)) {
        showCalendar();
        event->accept();
        return;
    }
    // A refused Enter ends here, so it cannot reach the dialog and press its default button. An
    // accepted one goes on to QLineEdit.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !acceptInput()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateField::focusInEvent(QFocusEvent* event)
{
    m_leaveChecked = false;
    QLineEdit::focusInEvent(event);
}

void DateField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Reads the flag and resets it in one step, so a check made earlier excuses this one exit and
    // no later one.
    const bool checked = std::exchange(m_leaveChecked, false);
    // Opening a popup or switching to another window is no real exit, as the user returns to the
    // field; a field being hidden with its window is not questioned either.
    if (checked || !m_checkOnLeave || m_refusing || reason == Qt::PopupFocusReason ||
        reason == Qt::ActiveWindowFocusReason || !isVisible() || !window()->isVisible())
        return;
    QWidget* to = QApplication::focusWidget();
    // Leaving for a button that drops the entry.
    if (to == this || (to && to->property("dropsEntry").toBool()))
        return;
    // The focus has already left, so after the message it is brought back for the user to correct
    // the text.
    if (!acceptInput())
        setFocus(Qt::OtherFocusReason);
}
