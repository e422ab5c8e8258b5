// The line grid of the sales and the purchase window alike: a number out of
// its range is refused where it is typed, with a saying why, and Delete asks
// before it takes a line out and numbers the lines below again.
#include "FrmPurPhrmIFixture.h"
#include "sales/ui/FrmSalesPhrmI.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

namespace SD = SalesDoc;
namespace PD = PurchaseDoc;

// Drives either window through its shared base DocWindow, by the keys a user would press. The
// static helpers place the cursor, type and read back; rec holds the message boxes and the answers
// to them.
class TradeGridTest : public PurWindowFixture {
protected:
    // Compared as strings: == on two char pointers would compare addresses.
    static bool isSales(const char* kind) { return std::string(kind) == "sales"; }

    // A new document of the kind, with each window's own settings: sales
    // rates of the batches by MRP, purchase tax in the lines on the rate.
    std::unique_ptr<DocWindow> newDoc(const char* kind)
    {
        // Settings are written before the window is opened in both branches.
        if (!isSales(kind)) {
            setPurForm(options({{4, '2'}, {6, '2'}}));
            setCompanyString(1, options({{10, '1'}}));
            return newPurchase();
        }
        setFormString(options({{4, '1'}, {20, '1'}}));
        setCompanyString(1, options({{18, 'D'}}));
        auto w = openWindow("mnuSalesW1");
        // F8 is pressed only if the window has not opened on a new document by itself.
        if (!w->state.blnNewDoc)
            QTest::keyClick(w.get(), Qt::Key_F8);
        // Pop-ups and boxes from opening are cleared, so the boxes a test counts come from its own
        // keys.
        WindowKeys::closePopups(*w);
        rec.clear();
        return w;
    }
    // Makes a cell current and gives the grid the focus. Keys go to the widget that has the focus,
    // so without this they could land in a pop-up or in an editor still open.
    static void at(DocWindow& w, int row, int col)
    {
        // A closed pop-up hands the activation back to the window.
        if (!w.isActiveWindow()) {
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        }
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, col));
    }
    // A cell typed and committed with Enter.
    static void typeCell(DocWindow& w, int row, int col, const QString& text)
    {
        at(w, row, col);
        WindowKeys::typeKeys(text);
        WindowKeys::press(Qt::Key_Return);
    }
    // A purchase line typed by code with its quantity, rate and MRP on the
    // row given; Enter after the rate leads to the MRP.
    static void purchaseLine(DocWindow& w, int row, const char* code, const char* qty, const char* rate,
                             const char* mrp)
    {
        // The MRP is not placed with at(): it is typed wherever Enter leads from the rate. A
        // change in the order of the cells that Enter visits would put it into another column.
        typeCell(w, row, PD::ColCode, QString::fromLatin1(code));
        typeCell(w, row, PD::ColQty, QString::fromLatin1(qty));
        typeCell(w, row, PD::ColRate, QString::fromLatin1(rate));
        WindowKeys::press(Qt::Key_Return);
        WindowKeys::typeKeys(QString::fromLatin1(mrp));
        WindowKeys::press(Qt::Key_Return);
    }
    static int lineCount(const DocWindow& w)
    {
        // Expects one of the two windows: the second cast is used without a check. The count
        // includes the empty entry row at the end.
        if (const auto* s = qobject_cast<const FrmSalesPhrmI*>(&w))
            return int(s->state.lines.size());
        return qobject_cast<const FrmPurPhrmI*>(&w)->lineCount();
    }
    static QString label(const DocWindow& w, const char* name)
    {
        const auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
        // A missing label gives a text such as "(no LblGross)", so a failed comparison names the
        // label instead of crashing on a null pointer.
        return l ? l->text() : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
    }
    static QStringList column(const DocWindow& w, int col)
    {
        QStringList out;
        // Runs over the entry row too, which is why the expected code lists end with an empty
        // text.
        for (int r = 0; r < lineCount(w); ++r)
            out << w.cellText(r, col);
        return out;
    }
};

TEST_P(TradeGridTest, NumbersOutOfRangeAreRefusedWhereTheyAreTypedWithASayingWhy)
{
    struct Case {
        const char* kind;
        int col;
        const char* text;
        const char* message;
    };
    // Several values lie one above the limit: 10000000 against 9999999, 100000000 against
    // 99999999, 101 against 100. The quantity of twenty digits is too large even for a signed
    // 64-bit number and must get the same plain refusal. The saying goes by the kind of number,
    // not by the heading: MRP is refused as a rate, a discount value as an amount.
    const Case cases[] = {
        {"sales", SD::ColQty, "12345678901234567890", "Quantity cannot be more than 9999999."},
        {"sales", SD::ColFreeQty, "10000000", "Quantity cannot be more than 9999999."},
        {"sales", SD::ColRate, "-5", "Rate cannot be negative."},
        {"sales", SD::ColRate, "123456789", "Rate cannot be more than 99999999."},
        {"sales", SD::ColAmount, "99999999999", "Amount cannot be more than 9999999999."},
        {"sales", SD::ColDiscRate, "150", "Percentage cannot be more than 100."},
        {"sales", SD::ColDiscVal, "-2", "Amount cannot be negative."},
        {"sales", SD::ColMrp, "-20", "Rate cannot be negative."},
        {"purchase", PD::ColQty, "12345678901234567890", "Quantity cannot be more than 9999999."},
        {"purchase", PD::ColQty, "-3", "Quantity cannot be negative."},
        {"purchase", PD::ColFreeQty, "10000000", "Quantity cannot be more than 9999999."},
        {"purchase", PD::ColRate, "-5", "Rate cannot be negative."},
        {"purchase", PD::ColRate, "123456789", "Rate cannot be more than 99999999."},
        {"purchase", PD::ColMrp, "100000000", "Rate cannot be more than 99999999."},
        {"purchase", PD::ColDiscRate, "101", "Percentage cannot be more than 100."},
        {"purchase", PD::ColDiscVal, "-1", "Amount cannot be negative."},
        {"purchase", PD::ColDisc2Rate, "250", "Percentage cannot be more than 100."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.text);
        // A new window for each case, so the editor left open by a refusal cannot disturb the next
        // one.
        auto w = newDoc(c.kind);
        ASSERT_NE(w, nullptr);
        // One line: sales put in the grid, purchase typed (PCM, 2 at 10).
        if (isSales(c.kind)) {
            putLines(*qobject_cast<FrmSalesPhrmI*>(w.get()), 1);
        } else {
            typeCell(*w, 0, PD::ColCode, QStringLiteral("PCM"));
            typeCell(*w, 0, PD::ColQty, QStringLiteral("2"));
            typeCell(*w, 0, PD::ColRate, QStringLiteral("10"));
        }
        // Entering the line may have recorded boxes of its own; the count below is for the refused
        // number alone.
        rec.clear();
        const QString before = w->cellText(0, c.col);
        typeCell(*w, 0, c.col, QString::fromLatin1(c.text));
        // ASSERT rather than EXPECT, as the next lines read the first box and there may be none.
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
        // After a refusal the editor stays open for another try, while the cell keeps the value it
        // had before.
        EXPECT_TRUE(w->txtGrid->isVisible());
        EXPECT_EQ(w->cellText(0, c.col), before);
        rec.clear();
    }
}

TEST_P(TradeGridTest, DeleteAsksAndTheLowerLinesMoveUpNumberedAgain)
{
    struct Case {
        const char* kind;
        int srCol, codeCol, nameCol;
        int otherCol;  // a column Delete does nothing on; -1: none tried
        const char* question;
        QStringList codesAfter;
        const char* grossAfter;
    };
    const Case cases[] = {
        {"sales",
         SD::ColSr,
         SD::ColCode,
         SD::ColName,
         -1,
         "Are you sure to delete the product?",
         {"P1", "P3", "P4", ""},
         "30.00"},
        {"purchase",
         PD::ColSr,
         PD::ColCode,
         PD::ColName,
         PD::ColHsn,
         "Are you sure to delete the AMOXYCILLIN 250",
         {"PCM", "PCM", ""},
         "105.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto w = newDoc(c.kind);
        ASSERT_NE(w, nullptr);
        if (isSales(c.kind)) {
            putLines(*qobject_cast<FrmSalesPhrmI*>(w.get()), 4);
        } else {
            purchaseLine(*w, 0, "PCM", "10", "10", "20");
            purchaseLine(*w, 1, "AMX", "2", "30", "40");
            purchaseLine(*w, 2, "PCM", "1", "5", "20");
            EXPECT_EQ(label(*w, "LblGross"), QStringLiteral("165.00"));
        }
        rec.clear();
        const int lines = lineCount(*w);
        // The last row is the empty one where the next line is typed.
        const int entryRow = lines - 1;

        // Delete on the entry row, or off the code and name: nothing.
        if (c.otherCol >= 0) {
            // Row 1 holds a real line, so it is the column that keeps Delete from asking here.
            at(*w, 1, c.otherCol);
            WindowKeys::press(Qt::Key_Delete);
        }
        at(*w, entryRow, c.codeCol);
        WindowKeys::press(Qt::Key_Delete);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lineCount(*w), lines);

        // No keeps the line.
        at(*w, 1, c.nameCol);
        // Answers are queued before the key is pressed, since the box is answered while the key is
        // being handled.
        rec.answers.push_back(Msg::No);
        WindowKeys::press(Qt::Key_Delete);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.question));
        // With No as the default button, an Enter pressed by habit keeps the line.
        EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
        EXPECT_EQ(lineCount(*w), lines);

        rec.answers.push_back(Msg::Yes);
        WindowKeys::press(Qt::Key_Delete);
        EXPECT_EQ(column(*w, c.codeCol), c.codesAfter);
        QStringList numbers;
        // The entry row is numbered as well: three rows in purchase give 1, 2, 3.
        for (int r = 1; r <= c.codesAfter.size(); ++r)
            numbers << QString::number(r);
        EXPECT_EQ(column(*w, c.srCol), numbers);
        EXPECT_EQ(label(*w, "LblGross"), QString::fromLatin1(c.grossAfter));
        rec.clear();

        if (!isSales(c.kind)) {
            auto* p = qobject_cast<FrmPurPhrmI*>(w.get());
            // The former third line, 1 at 5, has moved up with its amount, and the total quantity
            // is 10 + 1 = 11. The line taken out was never saved, so its id goes into the list of
            // deleted lines as 0. The focus is back in the grid, ready for the next key.
            EXPECT_EQ(w->cellText(1, PD::ColAmount), QStringLiteral("5.00"));
            EXPECT_EQ(p->state.lngDelDetIds, QList<long long>{0});
            EXPECT_EQ(label(*w, "lblQty"), QStringLiteral("11"));
            EXPECT_EQ(QApplication::focusWidget(), w->Fg);
            continue;
        }
        // The last line leaves its row as the entry row.
        at(*w, 2, SD::ColCode);
        // Row 2 now holds P4, the last real line; once it is gone the same row is the empty entry
        // row and still bears number 3.
        rec.answers.push_back(Msg::Yes);
        WindowKeys::press(Qt::Key_Delete);
        EXPECT_EQ(column(*w, SD::ColCode), QStringList({"P1", "P3", ""}));
        EXPECT_EQ(column(*w, SD::ColSr), QStringList({"1", "2", "3"}));
        // Nothing to delete on the entry row.
        rec.clear();
        at(*w, 2, SD::ColCode);
        WindowKeys::press(Qt::Key_Delete);
        EXPECT_TRUE(rec.boxes.empty());
        // A code emptied in its editor gives the line up too.
        at(*w, 0, SD::ColCode);
        WindowKeys::press(Qt::Key_Backspace);
        // Backspace on a cell opens the editor on its text less the last character: "P1" becomes
        // "P", and the second Backspace empties it.
        EXPECT_EQ(w->txtGrid->text(), QStringLiteral("P"));
        WindowKeys::press(Qt::Key_Backspace);
        WindowKeys::press(Qt::Key_Return);
        // This way out asks no question. P3 moves up to the first row and its 10.00 is all that is
        // left of the gross.
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(column(*w, SD::ColCode), QStringList({"P3", ""}));
        EXPECT_EQ(label(*w, "LblGross"), QStringLiteral("10.00"));
    }
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(TradeGridTest);
