// The date field of every window: the user types day, month and year in
// any of the forms LXDate::ReadDate reads; a date that does not exist or
// lies outside the field's range is refused with a message and the text
// stays as typed, with the focus in the field. Up and Down step the day.
#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The date typed when it is one the field takes, else the last taken;
    // invalid only while a field that may be empty is empty.
    QDate date() const;
    // Shown in the display format, kept inside the range; an invalid date
    // empties a field that may be empty and is ignored by any other.
    void setDate(const QDate& date);

    QDate minimumDate() const { return m_min; }
    QDate maximumDate() const { return m_max; }
    void setMinimumDate(const QDate& date);
    void setMaximumDate(const QDate& date);
    void setDateRange(const QDate& min, const QDate& max);

    QString displayFormat() const { return m_format; }
    void setDisplayFormat(const QString& format);

    bool calendarPopup() const { return m_calendarAction != nullptr; }
    void setCalendarPopup(bool on);

    // An empty field means "no date" (a grid cell to clear).
    bool allowEmpty() const { return m_allowEmpty; }
    void setAllowEmpty(bool on) { m_allowEmpty = on; }

    // An expiry field also takes a month and year ("12/2028": the first of
    // December), as every expiry cell does (LXDate::ReadExpiry).
    void setExpiry(bool on) { m_expiry = on; }

    // Whether leaving the field checks it; an editor over a grid cell is
    // confirmed by Enter only, leaving it drops the edit.
    void setCheckOnLeave(bool on) { m_checkOnLeave = on; }

    // The typed text read: true when the field takes it (then shown in the
    // display format); else the message says why and nothing changes.
    bool acceptInput();
    // The typed text is a date the field takes (no message).
    bool hasAcceptableDate() const;

    // Every date field of the window that leaving checks holds a date it
    // takes; else the first that does not says why and takes the focus.
    static bool allAccepted(QWidget* window);

    // The calendar under the field; its choice is taken as typed.
    void showCalendar();

    // Wide enough for any date in the display format, with the calendar's
    // button: a layout never cuts the date shown.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dateChanged(const QDate& date);
    // Only for a date the user typed, stepped or picked.
    void userDateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Reading { Taken, Empty, Unreadable, NoSuchDay, OutOfRange };
    Reading read(QDate& out) const;
    void refuse(Reading why);
    QDate bounded(const QDate& d) const;
    void display(const QDate& d);
    void take(const QDate& d, bool byUser);

    QDate m_date{2000, 1, 1};
    QDate m_min{1900, 1, 1};
    QDate m_max{9999, 12, 31};
    QString m_format = QStringLiteral("dd/MM/yyyy");
    bool m_allowEmpty = false;
    bool m_expiry = false;
    bool m_checkOnLeave = true;
    bool m_refusing = false;
    bool m_leaveChecked = false;  // the window checked the field as the focus left
    QAction* m_calendarAction = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};
