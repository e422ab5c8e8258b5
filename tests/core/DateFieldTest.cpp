/*
 * Checks how typed dates are read, first by LXDate::ReadDate alone and then by a DateField driven
 * with key presses and focus changes. The widget tests put the field between two line edits, so an
 * accepted entry shows by the focus reaching the second one and a refused entry by the focus
 * staying. A MessageRecorder, created before the steps it watches, collects the message boxes for
 * comparison. The last test measures the field's width inside a window far too narrow for it.
 */
#include "core/ui/DateField.h"

#include "core/LXDate.h"
#include "core/ui/KeyFilter.h"
#include "support/TestSupport.h"
#include "support/WindowKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using WindowKeys::activate;

// The children are created in the order they are meant to be visited, which is Qt's default tab
// order: txtBefore, date, txtAfter. All three have the form as parent, so they are destroyed with
// it and need no delete.
struct DateForm : QWidget {
    DateForm()
    {
        // Runs once for each form, and the tests build many forms in one process, so installing
        // again must be harmless.
        KeyFilter::install();
        auto* lay = new QVBoxLayout(this);
        txtBefore = new QLineEdit(this);
        date = new DateField(this);
        date->setObjectName(QStringLiteral("DTPDate"));
        txtAfter = new QLineEdit(this);
        for (QWidget* w : std::initializer_list<QWidget*>{txtBefore, date, txtAfter})
            lay->addWidget(w);
    }
    QLineEdit* txtBefore;
    DateField* date;
    QLineEdit* txtAfter;
};

// A null refusal has two readings: with a valid date no box is expected, with an invalid date the
// box must carry kUnreadable.
struct Typed {
    const char* text;
    QDate date;           // the date taken; invalid when refused
    const char* refusal;  // the message of a refusal
};

const QString kUnreadable =
    QStringLiteral("Please enter the date as day/month/year, for example 15/08/2017 or 15/Aug/2017.");

}  // namespace

TEST(ReadDate, TypedFormsGiveTheirDayOrSayWhyNot)
{
    using T = LXDate::TypedDate;
    // The two-digit years fall in different centuries: 26 gives 2026, 95 gives 1995. Text without
    // separators needs six or eight digits, so the seven of "0106202" are unreadable. A readable
    // form naming an impossible day, or a month 13, is NoSuchDay and not Unreadable, because the
    // two lead to different messages.
    const std::tuple<const char*, T::Status, QDate> cases[] = {
        {"01/06/2026", T::Date, QDate(2026, 6, 1)},
        {"01/Jun/2026", T::Date, QDate(2026, 6, 1)},
        {"1/6/26", T::Date, QDate(2026, 6, 1)},
        {"01-JUN-2026", T::Date, QDate(2026, 6, 1)},
        {" 1.6.2026 ", T::Date, QDate(2026, 6, 1)},
        {"01062026", T::Date, QDate(2026, 6, 1)},
        {"010626", T::Date, QDate(2026, 6, 1)},
        {"15/8/95", T::Date, QDate(1995, 8, 15)},
        {"29/02/2028", T::Date, QDate(2028, 2, 29)},
        {"31/02/2027", T::NoSuchDay, QDate()},
        {"29/02/2027", T::NoSuchDay, QDate()},
        {"01/13/2026", T::NoSuchDay, QDate()},
        {"", T::Empty, QDate()},
        {"  ", T::Empty, QDate()},
        {"abc", T::Unreadable, QDate()},
        {"01/Juni/2026", T::Unreadable, QDate()},
        {"1/6", T::Unreadable, QDate()},
        {"1/6/2026/1", T::Unreadable, QDate()},
        {"0106202", T::Unreadable, QDate()},
    };
    for (const auto& [text, status, date] : cases) {
        const T t = LXDate::ReadDate(QString::fromLatin1(text));
        EXPECT_EQ(t.status, status) << text;
        // Two invalid QDate values compare equal, so for the refused forms this checks that no
        // date is handed back.
        EXPECT_EQ(t.date, date) << text;
    }
}

TEST(DateField, TypedTextIsTakenAsTypedOrRefusedWithTheFocusKept)
{
    // The entries are judged against a range of 01/04/2026 to 31/03/2028. The 2031 entry is a real
    // day and is refused for the range alone, while the February ones fail before the range
    // matters.
    const Typed cases[] = {
        {"31/02/2027", {}, "There is no such date as 31/02/2027."},
        {"29/02/2027", {}, "There is no such date as 29/02/2027."},
        {"29/02/2028", QDate(2028, 2, 29), nullptr},
        {"01/06/2026", QDate(2026, 6, 1), nullptr},
        {"01/Jun/2026", QDate(2026, 6, 1), nullptr},
        {"1/6/26", QDate(2026, 6, 1), nullptr},
        {"", {}, "Please enter the date."},
        {"ab/cd/efgh", {}, nullptr},  // unreadable: the format message
        {"01/04/2031", {}, "The date must lie between 01/04/2026 and 31/03/2028."},
    };
    for (const Typed& c : cases) {
        // Recorder and form are new for each entry, so a box or a date left by one entry cannot
        // affect the next.
        MessageRecorder rec;
        DateForm f;
        f.date->setDateRange(QDate(2026, 4, 1), QDate(2028, 3, 31));
        // Set before the spy exists, so this change is not counted. It is also the date that a
        // refused entry must leave in place.
        f.date->setDate(QDate(2026, 12, 16));
        activate(&f);
        f.date->setFocus();
        QSignalSpy changed(f.date, &DateField::dateChanged);
        // The field already shows a date. Selecting and deleting it first makes the typed text the
        // whole content, and it is what leaves the field empty for the "" entry.
        f.date->selectAll();
        QTest::keyClick(f.date, Qt::Key_Backspace);
        QTest::keyClicks(f.date, QString::fromLatin1(c.text));
        QTest::keyClick(f.date, Qt::Key_Return);
        if (c.date.isValid()) {
            EXPECT_TRUE(rec.boxes.empty()) << c.text;
            EXPECT_EQ(f.date->date(), c.date) << c.text;
            // An accepted entry is rewritten in the display format: "1/6/26" and "01/Jun/2026"
            // both end up as 01/06/2026.
            EXPECT_EQ(f.date->text(), c.date.toString(QStringLiteral("dd/MM/yyyy"))) << c.text;
            EXPECT_EQ(QApplication::focusWidget(), f.txtAfter) << c.text;
            // A fatal check, because the next line reads the first signal and would index an empty
            // list without it.
            ASSERT_EQ(changed.count(), 1) << c.text;
            EXPECT_EQ(changed[0][0].toDate(), c.date) << c.text;
            continue;
        }
        ASSERT_EQ(rec.boxes.size(), 1u) << c.text;
        EXPECT_EQ(rec.boxes[0].text, c.refusal ? QString::fromLatin1(c.refusal) : kUnreadable) << c.text;
        EXPECT_EQ(rec.boxes[0].title, "Validation Message");
        EXPECT_EQ(QApplication::focusWidget(), f.date) << c.text;
        EXPECT_EQ(f.date->text(), QString::fromLatin1(c.text)) << "the typed text stays";
        EXPECT_EQ(f.date->date(), QDate(2026, 12, 16)) << "the date taken before stays";
        EXPECT_EQ(changed.count(), 0) << c.text;
    }
}

TEST(DateField, LeavingByMouseChecksAndUpDownStepTheDay)
{
    MessageRecorder rec;
    DateForm f;
    // With MMM the month is shown by its short name, and the refusal further down quotes the text
    // in that same form.
    f.date->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    f.date->setDate(QDate(2026, 2, 28));
    EXPECT_EQ(f.date->text(), "28/Feb/2026");
    activate(&f);
    f.date->setFocus();
    // 2026 is no leap year, so one step up from 28 February crosses into 1 March. The two steps
    // down then go back over the month end to 27 February.
    QTest::keyClick(f.date, Qt::Key_Up);
    EXPECT_EQ(f.date->text(), "01/Mar/2026");
    QTest::keyClick(f.date, Qt::Key_Down);
    QTest::keyClick(f.date, Qt::Key_Down);
    EXPECT_EQ(f.date->date(), QDate(2026, 2, 27));
    // Setting the text raises no box by itself; the check comes when the focus leaves.
    f.date->setText(QStringLiteral("31/Feb/2026"));
    // No events are processed between this call and the checks, so the box and the returned focus
    // must both be in place when setFocus comes back.
    f.txtAfter->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, "There is no such date as 31/Feb/2026.");
    EXPECT_EQ(QApplication::focusWidget(), f.date);
    EXPECT_EQ(f.date->text(), "31/Feb/2026");
    // A field that may be empty takes the empty text as no date.
    rec.clear();
    f.date->setAllowEmpty(true);
    f.date->clear();
    f.txtAfter->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_FALSE(f.date->date().isValid());
    EXPECT_EQ(QApplication::focusWidget(), f.txtAfter);
}

TEST(DateField, ASqueezedLayoutStillShowsTheWholeDateAndTheCalendarButton)
{
    for (const char* format : {"dd/MM/yyyy", "dd/MMM/yyyy"}) {
        SCOPED_TRACE(format);
        QWidget host;
        auto* row = new QHBoxLayout(&host);
        auto* date = new DateField(&host);
        date->setDisplayFormat(QString::fromLatin1(format));
        date->setCalendarPopup(true);
        date->setDate(QDate(2026, 12, 16));
        row->addWidget(date);
        // The stretch factor gives the spare width to the line edit, so the date field gets no
        // more than it claims for itself.
        row->addWidget(new QLineEdit(&host), 1);
        // 40 pixels cannot hold a date, so the result depends on the minimum width the field
        // reports to the layout.
        host.resize(40, 30);
        host.show();
        // Lets the layout do its work; the width read before that would not be the final one.
        QCoreApplication::processEvents();
        const int icon = date->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, date);
        // The room needed is the text as shown, one small icon for the calendar button and 8
        // pixels of margin. Both formats are tried since the month name changes the text's width.
        EXPECT_GE(date->width(), date->fontMetrics().horizontalAdvance(date->text()) + icon + 8) << date->width();
    }
}
