// The purchase window driven with keys: its four kinds as the menu opens
// them, the grid's columns by the settings and the date, the party, a saved
// purchase typed by number, the guards, delete, cancel and close; the checks
// and browsing it shares with the sales window are in DocFrameTest.
#include "support/WindowKeys.h"
#include "support/TestRows.h"
#include "FrmPurPhrmIFixture.h"
#include "core/MenuTree.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "purchase/ui/FrmPurPhrmI.h"
#include "purchase/ui/PurchaseWindows.h"
#include "core/ui/DateField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace PurchaseDoc;

namespace {

// Opens purchase windows as the menu does, works them with typed header fields and Alt keys, and
// compares widgets, window state, recorded messages and database rows with what is expected. Tests
// write their rows and settings first, then open the window; showNumber brings a saved document
// up, and Edit, Delete or Search act on the document shown. The ids returned by addDoc and addGrn
// tie the window's state back to the rows written. Answers are queued in rec before the key that
// asks, and rec is cleared between steps so that counts refer to the last step. A derived fixture
// runs its own test on a company with the installed customisation rows.
class FrmPurPhrmIWindowTest : public PurWindowFixture {
protected:
    static void closePopups(QWidget& w) { WindowKeys::closePopups(w); }
    // Types into a field and leaves it with Tab.
    static void type(FrmPurPhrmI& w, QWidget* field, const QString& text) { WindowKeys::type(w, field, text); }
    // Shows the document of the number typed into the number box.
    static void showNumber(FrmPurPhrmI& w, const QString& prefix, const QString& no)
    {
        // The series goes in first, because leaving the number box is what looks the document up,
        // or asks to start a new one.
        type(w, w.TxtDocPrefix, prefix);
        type(w, w.TxtDocNo, no);
    }
    // isVisibleTo asks whether the widget would show once the window does, so the answer does not
    // depend on the window being on screen.
    bool shown(const QWidget* w, const FrmPurPhrmI& win) const { return w->isVisibleTo(&win); }
};

// Opens the four kinds in turn and checks which groups of fields they show, what is usable before
// a document is chosen, and the defaults taken from the lists.
TEST_P(FrmPurPhrmIWindowTest, EachKindOpensWithItsCaptionFieldsAndDefaults)
{
    struct Case {
        const char* menu;
        int kind;
        const char* title;
        // A flag covers a whole group of widgets. The purchase shows all six groups and is alone
        // in having the GRN fields; the order kind keeps nothing but the stock box.
        bool grn, bill, cashCredit, order, upStk, calculator;
    } cases[] = {
        {"mnuPurch1", 92, "Purchase", true, true, true, true, true, true},
        {"mnuMRN1", 94, "GRN", false, false, true, true, false, true},
        {"mnuSalRet1", 96, "Sales Return", false, true, true, true, true, true},
        {"mnuPO1", 284, "Purchase Order", false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        auto w = open(c.menu);
        EXPECT_EQ(w->LocalDocId, c.kind);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.title));
        // The list's type is spelled out because the widgets are of different classes, from which
        // a plain braced list could not deduce a common one.
        for (QWidget* f :
             std::initializer_list<QWidget*>{w->txtGRNNo, w->CmdGRN, w->DTPGRNDate, w->LblGrnNo, w->LblGrnDt})
            EXPECT_EQ(shown(f, *w), c.grn) << f->objectName().toStdString();
        for (QWidget* f : std::initializer_list<QWidget*>{w->TxtBillNo, w->DTPBillDate, w->LblBillNo, w->LblBillDt})
            EXPECT_EQ(shown(f, *w), c.bill) << f->objectName().toStdString();
        for (QWidget* f : std::initializer_list<QWidget*>{w->optCash, w->optCredit, w->TxtDueDays, w->DTPDueDate,
                                                          w->LblDueDay, w->LblDueDt})
            EXPECT_EQ(shown(f, *w), c.cashCredit) << f->objectName().toStdString();
        for (QWidget* f : std::initializer_list<QWidget*>{w->txtOrderNo, w->DTPOrderDate, w->LblOrdNo, w->LblOrdDt})
            EXPECT_EQ(shown(f, *w), c.order) << f->objectName().toStdString();
        EXPECT_EQ(shown(w->ChkUpStk, *w), c.upStk);
        EXPECT_EQ(shown(w->Frame1, *w), c.calculator);
        // Idle: only the number, series and a few buttons work.
        for (QWidget* f : std::initializer_list<QWidget*>{w->cmdUp, w->cmdDown, w->TxtDocPrefix, w->TxtDocNo, w->CmdNew,
                                                          w->CmdClose, w->CmdSearch, w->CmdCancel})
            EXPECT_TRUE(f->isEnabled()) << f->objectName().toStdString();
        // These stay off until a document is shown or started; the grid is among them although it
        // already has its entry row.
        for (QWidget* f : std::initializer_list<QWidget*>{w->CmdEdit, w->CmdDelete, w->CmdPrint, w->CmdPrintLbl,
                                                          w->CmdSave, w->TxtParty, w->DTPDate, w->Fg})
            EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
        EXPECT_TRUE(w->optCredit->isChecked());
        EXPECT_FALSE(w->optCash->isChecked());
        EXPECT_EQ(w->lblUnitconv->text(), QStringLiteral("No Conversion"));
        // The footer's MRP total stands on the row of its caption.
        QLabel* mrpCaption = nullptr;
        // The caption is found by its text among the window's labels, and the ASSERT below keeps a
        // missing one from being dereferenced.
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("MRP Value"))
                mrpCaption = l;
        ASSERT_NE(mrpCaption, nullptr);
        const QRect mrpBox = w->LblTotMRP->geometry();
        // The middle of the caption has to lie within the height of the box, so the two need not
        // line up to the pixel.
        EXPECT_TRUE(mrpBox.top() <= mrpCaption->geometry().center().y() &&
                    mrpCaption->geometry().center().y() <= mrpBox.bottom());
        EXPECT_EQ(w->CboGdn->currentText(), QStringLiteral("Back Store"));  // the first by name
        // Id 2 belongs to Back Store. The id is held in two places, and both have to agree with
        // the list.
        EXPECT_EQ(w->state.ids.gdnId, 2);
        EXPECT_EQ(w->state.intGdnId, 2);
        EXPECT_EQ(w->CboCost->currentText(), QStringLiteral("Annexe"));
        EXPECT_EQ(w->CboTax->currentText(), QStringLiteral("GST"));
        // cboTaxType is the grid's list for a line and CboTax the footer's; they differ by more
        // than the case of a letter, as their second entries show.
        EXPECT_EQ(w->cboTaxType->itemText(1), QStringLiteral("VATE"));
        EXPECT_EQ(w->CboTax->itemText(1), QStringLiteral("VAT"));
        EXPECT_TRUE(w->optStkRate->isChecked());
        EXPECT_EQ(w->cellText(0, ColSr), QStringLiteral("1"));
        EXPECT_EQ(w->lineCount(), 1);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        rec.clear();
    }
}

// Compares the goods received note with a purchase opened beside it, so that positions are judged
// against each other more than against fixed numbers.
TEST_P(FrmPurPhrmIWindowTest, GoodsReceivedNoteMovesItsFields)
{
    auto purchase = open("mnuPurch1");
    auto grn = open("mnuMRN1");
    // Takes the middle of a widget's left edge in window coordinates. This makes widgets of
    // different heights, or inside different frames, comparable.
    auto rowOf = [](const QWidget* w) { return w->mapTo(w->window(), QPoint(0, w->height() / 2)).y(); };
    // Order fields in the first row, over the cash and credit options.
    EXPECT_NEAR(rowOf(grn->txtOrderNo), rowOf(grn->TxtDocNo), 4);
    EXPECT_NEAR(rowOf(grn->DTPOrderDate), rowOf(grn->optCash), 4);
    // The purchase has its order number clearly below the document number, where the note has both
    // in one row.
    EXPECT_GT(rowOf(purchase->txtOrderNo), rowOf(purchase->TxtDocNo) + 10);
    // Godown and cost centre side by side in the third row.
    EXPECT_NEAR(rowOf(grn->CboGdn), rowOf(grn->CboCost), 4);
    EXPECT_LT(grn->CboGdn->x(), grn->CboCost->x());
    EXPECT_GT(rowOf(purchase->CboCost), rowOf(purchase->CboGdn) + 10);
    // Integer division makes this 173 pixels; the limit of the grid's height below comes to 186 in
    // the same way.
    EXPECT_EQ(grn->CboGdn->width(), 2600 / 15);
    EXPECT_LE(grn->Fg->height(), 2800 / 15);
    EXPECT_LT(grn->Fg->y(), purchase->Fg->y());
}

// Checks that the place of the tax decides between tax columns and footer tax, and that the
// company type decides which of the stockist and retail rates are shown.
TEST_P(FrmPurPhrmIWindowTest, ColumnsFollowTaxPositionCompanyTypeAndDate)
{
    struct Case {
        const char* name;
        QString form, company;
        QStringList boxes;
        // Holds the columns hidden in addition to those that are hidden in all the cases.
        QList<int> hidden;
        bool footerTax;
    } cases[] = {
        {"tax per line, super stockist", options({{4, '2'}}), options({{10, '1'}}), {}, {}, false},
        {"tax in the footer, stockist",
         options({{4, '1'}}),
         options({{10, '2'}}),
         {},
         {ColTaxRate, ColTaxVal, ColStockistRate},
         true},
        {"no settings at all",
         QString(),
         QString(),
         {QStringLiteral("You had not defined where you want tax, in footer or in products.Please go the menu "
                         "'Utilities\\Entry Form Settings' and select 'Tax options'"),
          QStringLiteral("Company type is not defined.")},
         {ColTaxRate, ColTaxVal},
         true},
        {"retail shop", options({{4, '2'}}), options({{10, '3'}}), {}, {ColStockistRate, ColRetailRate}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are written before the window is opened; a fresh window is opened for each
        // case.
        setPurForm(c.form);
        setCompanyString(1, c.company);
        auto w = open("mnuPurch1");
        EXPECT_EQ(rec.texts(), c.boxes);
        // Without settings two boxes come, and tax falls to the footer while both the stockist and
        // the retail rate stay visible.
        if (c.boxes.size() == 2) {
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
            EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Message"));
        }
        rec.clear();
        QList<int> hidden{ColPrdId, ColUnitId,  ColPrdEntId, ColTaxTypeCode, ColSpDetId, ColPrdNoCtrl,
                          ColGrnId, ColTaxType, ColGodown,   ColGdnId};  // the year is after 1 July 2017
        hidden << c.hidden;
        // The comparison works both ways: a listed column must have width 0, and a column not
        // listed must not.
        for (int col = 0; col < ColCount; ++col)
            EXPECT_EQ(w->columnWidth(col) == 0, hidden.contains(col)) << col;
        // isHidden tells whether the widget itself was hidden, regardless of whether its window is
        // showing.
        EXPECT_EQ(!w->CboTax->isHidden(), c.footerTax);
        EXPECT_EQ(!w->TxtSTaxVal->isHidden(), c.footerTax);
    }
}

// The blanks at the end of the captions belong to the expected text, since the column widths
// follow from the header's length.
TEST_P(FrmPurPhrmIWindowTest, CaptionsAndWidthsComeFromTheHeaderText)
{
    auto w = open("mnuPurch1");
    EXPECT_EQ(w->columnHeader(ColSr), QStringLiteral("Sr.    "));
    EXPECT_EQ(w->columnHeader(ColName), QStringLiteral("Product Name") + QString(67, QLatin1Char(' ')));
    EXPECT_EQ(w->columnHeader(ColBatch), QStringLiteral("Batch No.        "));
    EXPECT_EQ(w->columnHeader(ColExpiry), QStringLiteral("Expiry Date") + QString(15, QLatin1Char(' ')));
    EXPECT_EQ(w->columnHeader(ColStockistRate), QStringLiteral("Stockist Rate   "));
    EXPECT_EQ(w->columnHeader(ColTaxTypeCode), QStringLiteral("DetId"));
    EXPECT_EQ(w->columnHeader(ColGrnNo), QStringLiteral("GRN No    "));
    // With its blanks the name's caption has 79 characters against 7 for the serial number.
    EXPECT_GT(w->columnWidth(ColName), 4 * w->columnWidth(ColSr));
    // The expiry's caption has 26 characters against 17 for the batch.
    EXPECT_GT(w->columnWidth(ColExpiry), w->columnWidth(ColBatch));
    // The kind tells how a column takes its entry: from a list, with the date picker, as a number,
    // as text or not at all.
    EXPECT_EQ(w->state.ColumnKind[ColName], EntryList);
    EXPECT_EQ(w->state.ColumnKind[ColMfgDate], EntryDate);
    EXPECT_EQ(w->state.ColumnKind[ColStock], EntryReadOnly);
    EXPECT_EQ(w->state.ColumnKind[ColQty], EntryNumber);
    EXPECT_EQ(w->state.ColumnKind[ColExpiry], EntryText);

    // The tax captions follow the document date.
    w->DTPDate->setDate(QDate(2017, 6, 30));
    // 30 June 2017 is the last day with the old captions and the tax type column; one day later
    // the captions change to CGST and the column's width drops to 0.
    EXPECT_EQ(w->columnHeader(ColTaxRate), QStringLiteral("Tax %"));
    EXPECT_EQ(w->columnHeader(ColTaxVal), QStringLiteral("Tax Val"));
    EXPECT_EQ(w->columnWidth(ColTaxType), 1000 / 15);
    w->DTPDate->setDate(QDate(2017, 7, 1));
    EXPECT_EQ(w->columnHeader(ColTaxRate), QStringLiteral("CGST %"));
    EXPECT_EQ(w->columnHeader(ColTaxVal), QStringLiteral("CGST Val"));
    EXPECT_EQ(w->columnWidth(ColTaxType), 0);
}

TEST_P(FrmPurPhrmIWindowTest, ComputerDefaultsChooseGodownAndCostCentre)
{
    // The computer's name is stored in small letters with a blank on either side, so the row is
    // found only if case and outer blanks are disregarded. Godown 7 is not in the list, while cost
    // centre 1 is.
    TestLocalCost(st())
        .id(1)
        .computer(QStringLiteral(" %1 ").arg(QSysInfo::machineHostName().toLower()))
        .gdnId(7)
        .costId(1)
        .insert();
    auto w = open("mnuPurch1");
    // A godown the list lacks keeps the first selected but counts as the default.
    EXPECT_EQ(w->CboGdn->currentText(), QStringLiteral("Back Store"));
    EXPECT_EQ(w->state.ids.gdnId, 7);
    EXPECT_EQ(w->state.intGdnId, 7);
    EXPECT_EQ(w->CboCost->currentText(), QStringLiteral("Main Cost Centre"));
    EXPECT_EQ(w->state.ids.costId, 1);
}

// Code and name have to lead to the same party id, whichever of the two is typed, and a refused
// code has to clear the id along with the name.
TEST_P(FrmPurPhrmIWindowTest, PartyByCodeAndByName)
{
    auto w = newPurchase();
    type(*w, w->TxtParty, QStringLiteral("shree"));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("SHREE PHARMA"));
    EXPECT_EQ(w->state.ids.partyId, supplier);
    // An expense account's code is refused and takes the name away.
    type(*w, w->TxtParty, QStringLiteral("INT"));
    EXPECT_EQ(w->CmbParty->currentText(), QString());
    EXPECT_EQ(w->state.ids.partyId, 0);
    rec.clear();
    // The refused code is emptied before the name is typed, so the lookup by name starts from a
    // blank code.
    type(*w, w->TxtParty, QString());
    // A salesman is no list entry but is accepted by name, in any case.
    EXPECT_LT(w->CmbParty->findData(salesman), 0);
    // Outer blanks and small letters are accepted, and the code box is filled in from the name.
    type(*w, w->CmbParty, QStringLiteral("  ravi kumar "));
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("SM1"));
    EXPECT_EQ(w->state.ids.partyId, salesman);
    EXPECT_TRUE(rec.boxes.empty());
    // The opening-balance account is never offered.
    EXPECT_LT(w->CmbParty->findData(13), 0);
    EXPECT_GE(w->CmbParty->findData(1), 0);
}

// The due date is the document date plus the days. Typing the days moves the due date, changing
// the due date rewrites the days, and changing the document date keeps the days.
TEST_P(FrmPurPhrmIWindowTest, DatesAndDueDaysKeepInStep)
{
    auto w = newPurchase();
    w->DTPDate->setFocus();
    w->DTPDate->setDate(QDate(2026, 6, 1));
    type(*w, w->TxtDueDays, QStringLiteral("30"));
    // 1 June plus 30 days is 1 July.
    EXPECT_EQ(w->DTPDueDate->date(), QDate(2026, 7, 1));
    w->DTPDueDate->setDate(QDate(2026, 5, 22));
    // 22 May lies ten days before the document's 1 June, so the days may turn negative.
    EXPECT_EQ(w->TxtDueDays->text(), QStringLiteral("-10"));
    type(*w, w->TxtDueDays, QStringLiteral("5"));
    // A date after the year becomes its last day, and the due date follows.
    w->DTPDate->setFocus();
    // The date is put right when the field is left, which is what the Return below does.
    w->DTPDate->setDate(QDate(2027, 5, 1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Tab would walk the date's sections
    EXPECT_EQ(rec.texts(),
              QStringList{QStringLiteral("Date is after the selected financial year. 31-03-2027 will be assigned.")});
    EXPECT_EQ(w->DTPDate->date(), QDate(2027, 3, 31));
    // 31 March plus the 5 days. The due date itself may lie beyond the end of the year.
    EXPECT_EQ(w->DTPDueDate->date(), QDate(2027, 4, 5));
}

// Saves a purchase of two unlike lines, brings it up by its number and compares header, links and
// cells with what was written. The lines differ in entered rate, goods received note, batch, tax
// code and quantity, so a value taken from the wrong line would show.
TEST_P(FrmPurPhrmIWindowTest, SavedPurchaseShowsItsHeaderAndLines)
{
    // The note is written first because the purchase's first line refers to its id.
    const Written g = addGrn();
    Doc d;
    // This makes the message line say that the document was transferred; a document without it
    // gives the opposite text in the cash test.
    d.mOut = 1;
    d.lines = {Line{}, Line{}};
    // The rate as entered and the actual rate are separate values: the first line must show 12.750
    // beside 12.500.
    d.lines[0].entered = 12.75;
    d.lines[0].grnId = g.spId;
    // The blanks around the number must be gone in the cell, which shows GR1.
    d.lines[0].grnNo = QStringLiteral(" GR1 ");
    d.lines[1].prdId = 102;
    d.lines[1].batch = QStringLiteral("B9");
    // A line without a tax code shows the type VATE and an empty code cell.
    d.lines[1].taxCode = QString();
    d.lines[1].qty = 20;
    const Written w0 = addDoc(d);
    // Marks the first product; the second stays unmarked for the comparison of colours at the end.
    mst().execute(QStringLiteral("UPDATE PrdMst SET PrdExt2 = '3' WHERE PrdId = 101"));
    set().execute(QStringLiteral("DELETE FROM PrdColor"));
    set().execute(QStringLiteral("INSERT INTO PrdColor (PrdColorId, PrdColor) VALUES (1, '255')"));

    auto w = open("mnuPurch1");
    // Small letters and a trailing blank still find the series, and the box is then rewritten as
    // PB.
    showNumber(*w, QStringLiteral("pb "), QStringLiteral("1"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->state.lngTrnId, w0.spId);
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("PB"));
    EXPECT_EQ(w->DTPDate->date(), QDate(2026, 5, 10));
    EXPECT_EQ(w->TxtDueDays->text(), QStringLiteral("15"));
    // 10 May plus 15 days.
    EXPECT_EQ(w->DTPDueDate->date(), QDate(2026, 5, 25));
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("SHREE"));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("SHREE PHARMA"));
    EXPECT_EQ(w->state.lngDocPartyId, supplier);
    EXPECT_TRUE(w->optCredit->isChecked());
    EXPECT_EQ(w->txtOrderNo->text(), QStringLiteral("PO-7"));
    EXPECT_EQ(w->TxtBillNo->text(), QStringLiteral("SB-991"));
    EXPECT_EQ(w->DTPBillDate->date(), QDate(2026, 5, 8));
    EXPECT_EQ(w->TxtDiscRate->text(), QStringLiteral("2.50"));
    EXPECT_EQ(w->TxtAORate->text(), QStringLiteral("2.50000"));
    EXPECT_EQ(w->TxtLORate->text(), QStringLiteral("0.50000"));
    // The saved value is shown as it stands and not worked out from its rate: 2.5% of the lines'
    // 353.12 would be well over 3.00.
    EXPECT_EQ(w->TxtAOVal->text(), QStringLiteral("3.00"));
    EXPECT_EQ(w->CboTax->currentText(), QStringLiteral("CST"));
    EXPECT_EQ(w->TxtSTaxVal->text(), QStringLiteral("20.00"));
    EXPECT_EQ(w->LblRound->text(), QStringLiteral("-0.25"));
    EXPECT_EQ(w->CboGdn->currentText(), QStringLiteral("Back Store"));
    EXPECT_EQ(w->state.ids.costId, 2);
    EXPECT_EQ(w->txtRmk->toPlainText(), QStringLiteral("first purchase"));
    EXPECT_EQ(w->lblMsg->text(), QStringLiteral("Transfered to server on 12-05-2026"));
    EXPECT_EQ(w->state.links.file1Id, w0.file1Id);
    EXPECT_EQ(w->state.links.sf1Id, w0.sf1Id);
    EXPECT_EQ(w->state.links.vchLinkId, w0.vchLink);
    EXPECT_EQ(w->state.links.stkLinkId, w0.stkLink);
    // Set because a line came from a goods received note.
    EXPECT_TRUE(w->state.blnGrnLines);
    for (QWidget* f : std::initializer_list<QWidget*>{w->CmdEdit, w->CmdDelete, w->CmdPrint, w->CmdPrintLbl, w->Fg})
        EXPECT_TRUE(f->isEnabled()) << f->objectName().toStdString();
    // Showing a document opens the grid for looking through, but the header fields stay locked
    // until Edit.
    EXPECT_FALSE(w->TxtParty->isEnabled());

    ASSERT_EQ(w->lineCount(), 3);
    // The second line's total is 250 + 7.50 - (25.00 + 11.25) + 7.50 + 0 + 1.25 = 230.00. Its tax
    // values are the saved ones, and so equal the first line's in spite of the doubled quantity.
    const struct {
        int col;
        const char* first;
        const char* second;
    } cells[] = {
        {ColSr, "1", "2"},
        {ColCode, "PCM", "AMX"},
        {ColName, "PARACETAMOL 500", "AMOXYCILLIN 250"},
        {ColHsn, "3004", "3004"},
        {ColBatch, "B1", "B9"},
        {ColMfgDate, "15/Jan/2026", "15/Jan/2026"},
        {ColBestBefore, "24", "24"},
        {ColExpiry, "31/Mar/2028", "31/Mar/2028"},
        // The note brought ten of the first product as well.
        {ColStock, "20.00 Stp", "20.00 Stp"},
        {ColQty, "10", "20"},
        {ColFreeQty, "1", "1"},
        {ColUnit, "Stp", "Stp"},
        {ColRate, "12.750", "12.500"},
        {ColActualRate, "12.500", "12.500"},
        {ColMrp, "30.00", "30.00"},
        {ColAmount, "125.00", "250.00"},
        {ColDiscRate, "10.000", "10.000"},
        {ColDiscVal, "12.50", "25.00"},
        {ColDisc2Rate, "5.000", "5.000"},
        {ColDisc2Val, "5.63", "11.25"},
        {ColAdd, "2.00", "2.00"},
        {ColTaxType, "GST", "VATE"},
        {ColTaxRate, "6.00", "6.00"},
        {ColTaxVal, "7.50", "7.50"},
        {ColSgstVal, "7.50", "7.50"},
        {ColCessVal, "1.25", "1.25"},
        // 125 + 7.50 - (12.50 + 5.63) + 7.50 + 0 + 1.25
        {ColTotAmount, "123.12", "230.00"},
        {ColStockistRate, "14.00", "14.00"},
        {ColRetailRate, "16.50", "16.50"},
        {ColPrdId, "101", "102"},
        {ColUnitId, "2", "2"},
        {ColTaxTypeCode, "4", ""},
        {ColPrdNoCtrl, "0", "0"},
        {ColGrnNo, "GR1", ""},
    };
    // Both lines are compared in one pass; the trace names the column, since the texts alone would
    // not tell which cell failed.
    for (const auto& c : cells) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(w->cellText(0, c.col), QString::fromLatin1(c.first));
        EXPECT_EQ(w->cellText(1, c.col), QString::fromLatin1(c.second));
    }
    // The ids are known only once the rows are written, so they are compared here and not in the
    // table.
    EXPECT_EQ(w->cellText(0, ColPrdEntId), QString::number(w0.prdEntIds[0]));
    EXPECT_EQ(w->cellText(1, ColPrdEntId), QString::number(w0.prdEntIds[1]));
    EXPECT_EQ(w->cellText(0, ColSpDetId), QString::number(w0.detIds[0]));
    EXPECT_EQ(w->cellText(0, ColGrnId), QString::number(g.spId));
    // The empty entry row carries its number.
    EXPECT_EQ(w->cellText(2, ColSr), QStringLiteral("3"));
    EXPECT_EQ(w->cellText(2, ColName), QString());
    // A marked product takes the settings' colour, the others near black.
    EXPECT_EQ(w->cellColour(0, ColName), QColor(255, 0, 0));
    EXPECT_EQ(w->cellColour(0, ColCode), QColor(255, 0, 0));
    EXPECT_EQ(w->cellColour(1, ColName), QColor(15, 15, 15));
}

// Takes rows and dates away from a saved document step by step and shows it again after each step,
// to see what the window falls back on.
TEST_P(FrmPurPhrmIWindowTest, CashDocumentAndMissingBatchRow)
{
    Doc d;
    d.cash = true;
    d.lines[0].batch = QStringLiteral("NB");
    const Written w0 = addDoc(d);
    // Without its movement row the batch is found in the batch master.
    yr().execute(QStringLiteral("DELETE FROM PrdEntDet WHERE SPId = ?"), {w0.spId});
    auto w = open("mnuPurch1");
    // Leading zeros do not matter: 0001 finds the document, and the box then shows 1.
    showNumber(*w, QStringLiteral("PB"), QStringLiteral("0001"));
    EXPECT_EQ(w->state.lngTrnId, w0.spId);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->optCash->isChecked());
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("Cash Account"));
    EXPECT_EQ(w->lblMsg->text(), QStringLiteral("Not transfered to server."));
    // Dates the document has none of show its own date, not the last document's.
    yr().execute(QStringLiteral("UPDATE SP SET PODate = NULL, BillDate = NULL WHERE SPId = ?"), {w0.spId});
    // 0 means that the search chose nothing. Alt+R then reads the document on screen once more,
    // which brings in the changes made to its rows.
    w->searchDoc = [](int) { return 0LL; };
    pressAlt(w.get(), Qt::Key_R);
    // Both dates fall back to the document's own 10 May 2026.
    EXPECT_EQ(w->DTPOrderDate->date(), QDate(2026, 5, 10));
    EXPECT_EQ(w->DTPBillDate->date(), QDate(2026, 5, 10));
    EXPECT_EQ(w->cellText(0, ColPrdEntId), QString::number(w0.prdEntIds[0]));
    // With the batch gone from the master too, it can be found in neither place and its id becomes
    // 0.
    yr().execute(QStringLiteral("DELETE FROM PrdEnt WHERE PrdEntId = ?"), {w0.prdEntIds[0]});
    pressAlt(w.get(), Qt::Key_R);  // Search, cancelled: the document shows again
    EXPECT_EQ(w->cellText(0, ColPrdEntId), QStringLiteral("0"));
}

// Goes through both answers to the question for an unknown number, with and without a document on
// screen, and ends by cancelling the new document.
TEST_P(FrmPurPhrmIWindowTest, UnknownNumberAsksToStartANewDocument)
{
    addDoc(Doc{});
    auto w = open("mnuPurch1");
    // No: the number stays and so does the focus.
    rec.answers.push_back(Msg::No);
    showNumber(*w, QStringLiteral("PB"), QStringLiteral("9"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Do you want to add new purchase voucher?"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Question"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Question);
    // The Tab that left the number box has been undone, so another number can be typed at once.
    EXPECT_EQ(QApplication::focusWidget(), w->TxtDocNo);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("9"));
    EXPECT_FALSE(w->state.blnNewDoc);
    rec.clear();

    // With a document on screen, No brings its number back.
    showNumber(*w, QStringLiteral("PB"), QStringLiteral("1"));
    // This time a document is on screen, so the rejected 8 gives way to that document's number 1.
    rec.answers.push_back(Msg::No);
    type(*w, w->TxtDocNo, QStringLiteral("8"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("PB"));
    rec.clear();

    // New proposes the next number; Yes starts the document.
    rec.answers.push_back(Msg::Yes);
    pressAlt(w.get(), Qt::Key_N);
    closePopups(*w);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Do you want to add new purchase voucher?")});
    EXPECT_TRUE(w->state.blnNewDoc);
    EXPECT_EQ(w->state.lngTrnId, 0);
    // The series holds number 1, so 2 is proposed.
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("PB"));
    EXPECT_EQ(QApplication::focusWidget(), w->DTPDate);
    // While a new document is open its series and number are fixed, and so are the keys that would
    // lead to another document.
    for (QWidget* f : std::initializer_list<QWidget*>{w->cmdUp, w->TxtDocPrefix, w->TxtDocNo, w->CmdNew, w->CmdEdit,
                                                      w->CmdDelete, w->CmdSearch, w->CmdPrint, w->CmdPrintLbl})
        EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
    for (QWidget* f : std::initializer_list<QWidget*>{w->TxtParty, w->CmbParty, w->CboGdn, w->CmdSave, w->CmdCancel})
        EXPECT_TRUE(f->isEnabled()) << f->objectName().toStdString();
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_TRUE(w->optCredit->isChecked());

    // Cancel drops it without a question.
    rec.clear();
    // An unsaved entry is made on purpose, to show that Cancel asks nothing even then.
    type(*w, w->TxtBillNo, QStringLiteral("X1"));
    pressAlt(w.get(), Qt::Key_C);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_FALSE(w->state.blnNewDoc);
    EXPECT_EQ(w->TxtBillNo->text(), QString());
    EXPECT_FALSE(w->TxtParty->isEnabled());
    EXPECT_TRUE(w->TxtDocPrefix->isEnabled());
    // Cancel empties the bill number but keeps the series, ready for the next document.
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("PB"));
    EXPECT_EQ(QApplication::focusWidget(), w->TxtDocPrefix);
}

// A goods received note that has become a purchase can be neither edited nor deleted. The message
// names the purchase, so the test gives that one its own number and date.
TEST_P(FrmPurPhrmIWindowTest, LinkedDocumentsAreRefused)
{
    // Held as a local object until the test ends. The tests that press Alt+E or Alt+D have one.
    RightPassword pass(st());
    const Written g = addGrn();
    Doc p;
    p.no = 12;
    p.date = QDate(2026, 6, 3);
    p.lines[0].grnId = g.spId;
    const Written purchase = addDoc(p);
    // The link is laid from both sides: the purchase's line carries the note's id, and the note's
    // header now carries the purchase's.
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"), {purchase.spId, g.spId});
    // A picture of the note's rows, compared at the end to prove that neither key changed them.
    const QStringList before = present(g);

    auto w = open("mnuMRN1");
    showNumber(*w, QStringLiteral("GR"), QStringLiteral("1"));
    ASSERT_EQ(w->state.lngTrnId, g.spId);
    // Edit and Delete are refused with the same text, so one loop covers both.
    for (Qt::Key key : {Qt::Key_E, Qt::Key_D}) {
        rec.clear();
        pressAlt(w.get(), key);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text,
                  QStringLiteral("Can't Edit/Update/Delete, because purchase voucher 'PB12  Dated: 03-06-2026'\nis "
                                 "prepared using this GRN.\n\nTo edit/delete this GRN, first you need to delete the "
                                 "purchase voucher."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    }
    EXPECT_FALSE(w->TxtParty->isEnabled());
    EXPECT_EQ(present(g), before);
}

// Edits two documents that differ in their line's link to a note, since that link decides whether
// the stock flag can be changed.
TEST_P(FrmPurPhrmIWindowTest, EditOpensTheShownDocument)
{
    RightPassword pass(st());
    Doc p;
    p.lines[0].grnId = 999;  // a copied line keeps the stock flag fixed
    addDoc(p);
    p.no = 2;
    // The same Doc is saved again under number 2 without the link.
    p.lines[0].grnId = 0;
    addDoc(p);
    for (const char* no : {"1", "2"}) {
        SCOPED_TRACE(no);
        auto w = open("mnuPurch1");
        showNumber(*w, QStringLiteral("PB"), QString::fromLatin1(no));
        pressAlt(w.get(), Qt::Key_E);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        // Editing locks the same number fields as a new document does; this flag is what tells the
        // two apart.
        EXPECT_FALSE(w->state.blnNewDoc);
        EXPECT_TRUE(w->TxtParty->isEnabled());
        EXPECT_TRUE(w->CmdSave->isEnabled());
        for (QWidget* f : std::initializer_list<QWidget*>{w->cmdUp, w->CmdNew, w->CmdEdit, w->CmdDelete, w->CmdSearch,
                                                          w->TxtDocPrefix, w->TxtDocNo})
            EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
        EXPECT_EQ(w->ChkUpStk->isEnabled(), QByteArray(no) == "2");
        EXPECT_EQ(QApplication::focusWidget(), w->DTPDate);
        EXPECT_EQ(w->TxtDocNo->text(), QString::fromLatin1(no));
    }
}

// Deletes one of two purchases in a series and checks that the note it used is released, that the
// other purchase is untouched and that browsing goes on with what is left.
TEST_P(FrmPurPhrmIWindowTest, DeleteRemovesTheDocumentAndFreesItsNotes)
{
    RightPassword pass(st());
    const Written g = addGrn();
    Doc p;
    p.lines[0].grnId = g.spId;
    const Written w0 = addDoc(p);
    // Binds the note to the purchase, so that the release after the delete can be seen.
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"), {w0.spId, g.spId});
    p.no = 2;
    p.lines[0].grnId = 0;
    const Written kept = addDoc(p);
    // The neighbour's rows are recorded before the delete, for comparison afterwards.
    const QStringList keptRows = present(kept);

    auto w = open("mnuPurch1");
    w->TxtDocPrefix->setFocus();
    QTest::keyClick(w->TxtDocPrefix, Qt::Key_PageUp);  // browsing: the series is read again
    // Page Up landed on the purchase to be deleted; the steps below would otherwise act on the
    // wrong one.
    ASSERT_EQ(w->state.lngTrnId, w0.spId);
    // No keeps the document.
    rec.answers.push_back(Msg::No);
    pressAlt(w.get(), Qt::Key_D);
    ASSERT_EQ(rec.texts(), QStringList{QStringLiteral("Are you sure to delete the bill?")});
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Question);
    // The document is still complete with its ten entries, the same count that the other refused
    // deletes expect.
    EXPECT_EQ(present(w0).size(), 10);
    EXPECT_EQ(w->state.lngTrnId, w0.spId);
    rec.clear();

    rec.answers.push_back(Msg::Yes);
    pressAlt(w.get(), Qt::Key_D);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are you sure to delete the bill?")});
    EXPECT_EQ(present(w0), QStringList());
    EXPECT_EQ(present(kept), keptRows);
    // The note's link is back to 0. A NULL would read as 0 here too, because toLongLong gives 0
    // for an empty value.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = ?"), {g.spId}).toLongLong(), 0);
    // The window is idle again, the series still open on what is left.
    EXPECT_EQ(w->state.lngTrnId, 0);
    EXPECT_FALSE(w->TxtParty->isEnabled());
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("PB"));
    EXPECT_EQ(w->lineCount(), 1);
    // Deleting does not close the series: its rows were read again and now hold the remaining
    // purchase alone.
    EXPECT_TRUE(w->state.browse.open);
    ASSERT_EQ(w->state.browse.rows.size(), 1);
    EXPECT_EQ(w->state.browse.rows[0].id, kept.spId);
}

// Deleting the purchase would take back ten pieces that are already sold, so a notice about the
// batch comes before the question whether to go on.
TEST_P(FrmPurPhrmIWindowTest, DeleteAsksForEveryBatchThatWouldGoNegative)
{
    RightPassword pass(st());
    Doc p;
    const Written w0 = addDoc(p);
    // A sale took the whole batch afterwards.
    addSale(w0.prdEntIds[0], 10);
    auto w = open("mnuPurch1");
    showNumber(*w, QStringLiteral("PB"), QStringLiteral("1"));
    // Answers are used in the order of the boxes: Ok for the notice about the batch, No for the
    // question.
    rec.answers = {Msg::Ok, Msg::No};
    pressAlt(w.get(), Qt::Key_D);
    ASSERT_EQ(rec.boxes.size(), 2u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Stock of batch No. B1")));
    EXPECT_EQ(rec.boxes[1].text, QStringLiteral("Are you sure you want to delete?"));
    EXPECT_EQ(rec.boxes[1].title, QStringLiteral("Confirmation message"));
    EXPECT_EQ(present(w0).size(), 10);
    EXPECT_EQ(w->state.lngTrnId, w0.spId);
}

// With a line in another godown than the header's, and its goods sold from there, the document may
// be looked at but neither edited nor deleted.
TEST_P(FrmPurPhrmIWindowTest, LineInAnotherGodownThatWouldGoNegativeLocksTheDocument)
{
    RightPassword pass(st());
    Doc d;
    d.lines[0].gdnId = 1;  // the header's godown is 2
    const Written w0 = addDoc(d);
    // The sale is booked in godown 1, where the line's goods are, and not in the header's godown
    // 2.
    addSale(w0.prdEntIds[0], 10, 1);
    auto w = open("mnuPurch1");
    showNumber(*w, QStringLiteral("PB"), QStringLiteral("1"));
    // The notice comes when the document is shown, before any key for editing or deleting.
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Stock of batch No. B1")));
    EXPECT_FALSE(w->state.blnOneGdn);
    const struct {
        Qt::Key key;
        QString text;
    } cases[] = {
        {Qt::Key_E, QStringLiteral("This document is saved as multiple godown product. Editing this may result in "
                                   "negative balance quantity.")},
        {Qt::Key_D, QStringLiteral("This document is saved as multiple godown product. Deleting this may result in "
                                   "negative balance quantity.")},
    };
    // Clearing in the loop drops the notice from the showing, so that the single box counted
    // belongs to the key.
    for (const auto& c : cases) {
        rec.clear();
        pressAlt(w.get(), c.key);
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rec.boxes[0].text, c.text);
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
    }
    EXPECT_FALSE(w->TxtParty->isEnabled());
    EXPECT_EQ(present(w0).size(), 10);
}

// Moving a purchase to another godown would take its goods out of the one they were sold from. The
// test tries this on a batch sold in full and then goes back to the original godown.
TEST_P(FrmPurPhrmIWindowTest, GodownChangeKeepsSoldBatchesWhole)
{
    RightPassword pass(st());
    const Written w0 = addDoc(Doc{});
    addSale(w0.prdEntIds[0], 10);
    auto w = open("mnuPurch1");
    showNumber(*w, QStringLiteral("PB"), QStringLiteral("1"));
    pressAlt(w.get(), Qt::Key_E);
    ASSERT_TRUE(w->CboGdn->isEnabled());
    rec.clear();
    type(*w, w->CboGdn, QStringLiteral("main godown"));
    // The batch is named first, then the change is refused.
    ASSERT_EQ(rec.boxes.size(), 2u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Stock of batch No. B1")));
    EXPECT_EQ(rec.boxes[1].text, QStringLiteral("Can't Change godown. Some Transactions are using this entry."));
    EXPECT_EQ(rec.boxes[1].icon, Msg::Icon::Critical);
    // The focus may be on the combo box itself or on the line edit inside it, so both are
    // accepted.
    EXPECT_TRUE(QApplication::focusWidget() == w->CboGdn || w->CboGdn->isAncestorOf(QApplication::focusWidget()));
    // The refused godown stays in the field (as the list completes it).
    EXPECT_EQ(w->CboGdn->currentText().toLower(), QStringLiteral("main godown"));
    // The document's own godown is always taken, and the balance follows it.
    rec.clear();
    // Going back passes without a box although the batch is sold, since it takes nothing out of
    // the godown.
    type(*w, w->CboGdn, QStringLiteral("Back Store"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->state.ids.gdnId, 2);
    EXPECT_EQ(w->state.intGdnId, 2);
    EXPECT_EQ(w->cellText(0, ColStock), QStringLiteral("10"));
}

// A purchase and a sales return, both with number 1, are shown side by side.
TEST_P(FrmPurPhrmIWindowTest, TwoWindowsHoldTheirOwnDocuments)
{
    Doc p;
    const Written one = addDoc(p);
    // The same Doc is saved a second time as the kind that the sales return menu opens, in its own
    // series.
    p.docId = 96;
    p.pref = QStringLiteral("SR");
    const Written ret = addDoc(p);
    auto a = open("mnuPurch1");
    auto b = open("mnuSalRet1");
    showNumber(*a, QStringLiteral("PB"), QStringLiteral("1"));
    showNumber(*b, QStringLiteral("SR"), QStringLiteral("1"));
    // The first window is checked after the second has loaded its document, so state shared
    // between the two would show up here.
    EXPECT_EQ(a->state.lngTrnId, one.spId);
    EXPECT_EQ(b->state.lngTrnId, ret.spId);
    EXPECT_EQ(b->TxtDocPrefix->text(), QStringLiteral("SR"));
    EXPECT_EQ(a->TxtDocPrefix->text(), QStringLiteral("PB"));
}

// Passing a document's id on opening shows it at once, without a number being typed.
TEST_P(FrmPurPhrmIWindowTest, DrillDownShowsThePurchase)
{
    const Written w0 = addDoc(Doc{});
    auto w = open("mnuPurch1", w0.spId);
    EXPECT_EQ(w->state.lngTrnId, w0.spId);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    // Labels cannot be printed on this path, while the same button is enabled when a purchase is
    // brought up by its number.
    EXPECT_FALSE(w->CmdPrintLbl->isEnabled());
}

// A new company's own customisation rows, as installed.
class FrmPurPhrmIFactoryRowsTest : public FrmPurPhrmIWindowTest {
protected:
    // The fixture asks this to choose the rows it installs. As a virtual function it is reached
    // only by calls made after construction.
    bool factoryRows() const override { return true; }
};

// Compares the captions given by the installed rows with those the window keeps by itself. A
// caption from a row comes without the padding blanks, which tells the two sources apart.
TEST_P(FrmPurPhrmIFactoryRowsTest, RowsNameTheirOwnColumns)
{
    auto w = open("mnuPurch1");
    const struct {
        int col;
        QString header;
    } cases[] = {
        {ColCode, QStringLiteral("Prod.Code")},
        {ColStock, QStringLiteral("Bal. Stk.")},
        {ColFreeQty, QStringLiteral("Free Qty")},
        {ColActualRate, QStringLiteral("Actual Rate")},
        {ColMrp, QStringLiteral("MRP")},
        {ColAmount, QStringLiteral("Amount")},
        {ColDiscRate, QStringLiteral("Disc Rate")},
        {ColDiscVal, QStringLiteral("Disc Val")},
        {ColDisc2Rate, QStringLiteral("Disc Rate2")},
        {ColDisc2Val, QStringLiteral("Disc Val2")},
        {ColTaxType, QStringLiteral("Tax Type")},
        {ColTaxRate, QStringLiteral("Tax %")},
        {ColTaxVal, QStringLiteral("Tax Val")},
        {ColTotAmount, QStringLiteral("Total Amount")},
        {ColStockistRate, QStringLiteral("Stockist Rate")},
        {ColRetailRate, QStringLiteral("Retail Rate")},
        {ColGrnNo, QStringLiteral("GRNNo")},
        // Columns without a row keep the window's captions.
        {ColMfgDate, QStringLiteral("MFG Date       ")},
        {ColExpiry, QStringLiteral("Expiry Date") + QString(15, QLatin1Char(' '))},
        {ColQty, QStringLiteral("Qty") + QString(13, QLatin1Char(' '))},
        {ColUnit, QStringLiteral("Unit        ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(w->columnHeader(c.col), c.header) << c.col;
    // The rows find the window's labels by name.
    EXPECT_EQ(w->LblGrnNo->text(), QStringLiteral("Grn No"));
    EXPECT_EQ(w->LblOrdNo->text(), QStringLiteral("OrdNo"));
    EXPECT_EQ(w->LblFGT->text(), QStringLiteral("Free Goods Total"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Add on Free Goods"));
}

INSTANTIATE_BOTH_BACKENDS(FrmPurPhrmIWindowTest);
// The derived suite needs a line of its own: tests are registered under the fixture they name, and
// those of the base fixture are not repeated for it.
INSTANTIATE_BOTH_BACKENDS(FrmPurPhrmIFactoryRowsTest);

}  // namespace
