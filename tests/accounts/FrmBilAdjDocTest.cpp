// The bill-wise adjustment dialog driven with keys, and the callers'
// protocol around it (labels read back, SaveNegative, status "3").
#include "BillWiseFixture.h"
#include "accounts/ui/FrmBilAdjDoc.h"
#include "core/ui/KeyFilter.h"
#include "support/WindowKeys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QScrollBar>
#include <QTest>

namespace {

using WindowKeys::activate;

// Each test posts documents through the fixture, loads a dialog with a status, and drives it with
// key clicks or direct handler calls. The result is then checked in three places: the dialog's
// grid and labels, the message boxes collected in rec, and the database rows read back by
// adjustments() and items(). The tests are parameterised by backend, so an expectation has to hold
// on both.
class FrmBilAdjDocTest : public BillWiseFixture {
protected:
    void SetUp() override
    {
        BillWiseFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this override has to
        // test for it and stop before installing anything.
        if (IsSkipped())
            return;
        KeyFilter::install();
    }

    void popGrid(FrmBilAdjDoc& dlg, const BillWise::BillDoc& d, const QString& status)
    {
        // The status picks the dialog's work: "1" prefills a new document, "2" loads an edited one
        // with its stored adjustments, "3" removes the document's rows at once. This call does not
        // show the dialog, so tests that send keys call activate() afterwards.
        dlg.PopGrid({.KVMst = mst(), .KVcon = cn(), .doc = d, .Stts = status});
    }
    // Types an amount into the adjusted cell of a row and presses Enter: the
    // first key opens the editor with it, the rest go to the editor.
    static void typeAmount(FrmBilAdjDoc& dlg, int row, const QString& amount)
    {
        // The current cell has to be set before the first key, because the editor opens on that
        // cell. For "250" the grid receives "2", and the editor receives "50" and then Enter.
        dlg.Fg->setFocus();
        dlg.setCurrentCell(row, FrmBilAdjDoc::ColAdjusted);
        QTest::keyClicks(dlg.Fg, amount.left(1));
        // A failed ASSERT leaves this helper only; the calling test carries on with its next line.
        ASSERT_TRUE(dlg.txtGrid->isVisible());
        QTest::keyClicks(dlg.txtGrid, amount.mid(1));
        QTest::keyClick(dlg.txtGrid, Qt::Key_Return);
    }
    // A new bill's grid shown, the cursor on a cell.
    void openAt(FrmBilAdjDoc& dlg, double amount, int row, int col)
    {
        popGrid(dlg, bill(1, amount), QStringLiteral("1"));
        // The window is shown and activated before the grid takes focus, since a widget in an
        // inactive window does not become the application's focus widget.
        activate(&dlg);
        dlg.Fg->setFocus();
        dlg.setCurrentCell(row, col);
    }
    // Reads the displayed text, so amounts compare as formatted strings such as "400.00" and not
    // as numbers.
    static QString cell(const FrmBilAdjDoc& dlg, int row, int col)
    {
        return dlg.Fg->model()->index(row, col).data().toString();
    }
    static int rows(const FrmBilAdjDoc& dlg) { return dlg.Fg->model()->rowCount(); }
    // The order is total, adjusted against others, still available, adjusted by others. The last
    // one is empty for a new document and "0.00" or more for an edited one, so it also tells the
    // two kinds of load apart.
    static QStringList labels(const FrmBilAdjDoc& dlg)
    {
        return {dlg.lblTotal->text(), dlg.lblAdjust->text(), dlg.lblUnAdjust->text(), dlg.lblAdjBy->text()};
    }
    // Two receipts waiting: 600 of the 5th and 700 of the 12th.
    void twoReceipts()
    {
        // The later receipt is posted first, so insertion order and date order differ, and a
        // prefill that starts with R1 must have gone by date. For the same reason items() lists R2
        // before R1 in the tests below.
        postNew(receipt(2, 700, 12));
        postNew(receipt(1, 600, 5));
    }
};

// Pins the texts, object names and column layout of a dialog that has been constructed but not
// loaded.
TEST_P(FrmBilAdjDocTest, CaptionsControlsAndGridColumns)
{
    FrmBilAdjDoc dlg(env->st);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Bill Wise Adjustment"));
    EXPECT_TRUE(dlg.isModal());
    EXPECT_EQ(dlg.lblAcc->text(), QStringLiteral("Account"));
    EXPECT_EQ(dlg.ChZero->text(), QStringLiteral("Accept &Total Amount On Account"));
    EXPECT_FALSE(dlg.ChZero->isChecked());
    EXPECT_EQ(dlg.CmdAdjust->text(), QStringLiteral("&Auto Adjust"));
    EXPECT_EQ(dlg.CmdSaveClose->text(), QStringLiteral("&Save && Close (F12)"));
    EXPECT_EQ(labels(dlg), QStringList({"0.00", "0.00", "0.00", ""}));
    EXPECT_EQ(dlg.txtGrid->property("tag").toString(), QStringLiteral("NOENTER"));
    EXPECT_TRUE(dlg.txtGrid->isHidden());
    // Looked up by object name and not through the members, so a widget whose name is not set
    // fails here even though its pointer is valid.
    for (const char* name : {"lblAcc", "lblAccount", "lblTotal", "lblAdjust", "lblUnAdjust", "lblAdjBy", "lblPreAmt",
                             "Fg", "txtGrid", "ChZero", "CmdAdjust", "CmdSaveClose"})
        EXPECT_NE(dlg.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;

    const auto* frame = dlg.findChild<QGroupBox*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("Current Document Amount"));
    QStringList captions;
    // The value labels carry object names and the captions do not, so an empty name picks out the
    // captions, in the order they were added to the frame.
    for (const QLabel* l : frame->findChildren<QLabel*>())
        if (l->objectName().isEmpty())
            captions << l->text();
    EXPECT_EQ(captions, QStringList({"Total Document Amount :", "Adjusted Against Other Document :",
                                     "Avialable for Adjustment :", "Adjusted By Other Document :"}));
    for (QLabel* l : {dlg.lblTotal, dlg.lblAdjust, dlg.lblUnAdjust, dlg.lblAdjBy, dlg.lblPreAmt})
        EXPECT_TRUE(frame->isAncestorOf(l)) << l->objectName().toStdString();

    QStringList header;
    for (int c = 0; c < FrmBilAdjDoc::ColCount; ++c) {
        header << dlg.Fg->model()->headerData(c, Qt::Horizontal).toString();
        // Of the ten columns, the seven with a caption are shown. The three from ColAgA1Id on have
        // an empty header and stay hidden, because they carry ids and stored values for the
        // dialog's own use.
        EXPECT_EQ(dlg.Fg->isColumnHidden(c), c >= FrmBilAdjDoc::ColAgA1Id) << c;
    }
    EXPECT_EQ(header, QStringList({"SrNo", "Date", "Doc No", "Type", "Amount", "Dr/Cr", "Amt. Adjusted", "", "", ""}));
    for (int c : {FrmBilAdjDoc::ColAmount, FrmBilAdjDoc::ColAdjusted})
        EXPECT_TRUE(dlg.Fg->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                    Qt::AlignRight);
}

// The cursor starts on the adjusted amount, the last column: the bill's date
// and number stay in view beside it.
TEST_P(FrmBilAdjDocTest, EveryColumnShowsWithoutScrolling)
{
    FrmBilAdjDoc dlg(env->st);
    openAt(dlg, 1000, 0, FrmBilAdjDoc::ColAdjusted);
    // A scroll bar maximum of 0 means that all shown columns fit the viewport. The date column's
    // position would be negative if it had been scrolled off to the left.
    EXPECT_EQ(dlg.Fg->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(dlg.Fg->columnViewportPosition(FrmBilAdjDoc::ColDate), 0);
}

// Follows a new bill through its whole life: prefill, one changed amount, cursor keys, save by
// key, and the rows that end up in the database.
TEST_P(FrmBilAdjDocTest, NewDocumentIsPrefilledOldestFirstAndSavedWithF12)
{
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 1000), QStringLiteral("1"));
    EXPECT_EQ(dlg.lblAccount->text(), QStringLiteral("RAMA MEDICALS"));
    // The bill's 1000 takes all 600 of R1, dated the 5th, then 400 of the 700 on R2, which leaves
    // 0.00 available.
    EXPECT_EQ(labels(dlg), QStringList({"1000.00", "1000.00", "0.00", ""}));
    // The label is empty for a new document, yet the amount behind it reads as 0, so callers can
    // compare it without a special case.
    EXPECT_DOUBLE_EQ(dlg.AdjByAmount(), 0);
    ASSERT_EQ(rows(dlg), 2);
    QStringList first;
    for (int c = 0; c <= FrmBilAdjDoc::ColAdjusted; ++c)
        first << cell(dlg, 0, c);
    EXPECT_EQ(first, QStringList({"1", "05-05-2026", "R1", "RCPT", "600.00", "Cr", "600.00"}));
    EXPECT_EQ(cell(dlg, 1, FrmBilAdjDoc::ColAdjusted), QStringLiteral("400.00"));
    EXPECT_EQ(cell(dlg, 1, FrmBilAdjDoc::ColAgA2Id), QStringLiteral("0"));

    activate(&dlg);
    typeAmount(dlg, 1, QStringLiteral("250"));
    EXPECT_FALSE(dlg.txtGrid->isVisible());
    EXPECT_EQ(cell(dlg, 1, FrmBilAdjDoc::ColAdjusted), QStringLiteral("250.00"));
    // 600 on the first row plus the typed 250 makes 850, and 1000 - 850 leaves 150.
    EXPECT_EQ(labels(dlg), QStringList({"1000.00", "850.00", "150.00", ""}));
    EXPECT_DOUBLE_EQ(dlg.UnAdjustAmount(), 150);

    // Enter in the adjusted column goes back to the row's first column.
    QTest::keyClick(dlg.Fg, Qt::Key_Return);
    EXPECT_EQ(dlg.currentColumn(), FrmBilAdjDoc::ColDate);
    QTest::keyClick(dlg.Fg, Qt::Key_Return);
    EXPECT_EQ(dlg.currentColumn(), FrmBilAdjDoc::ColDocNo);

    // Esc does not close: there is no cancel.
    QTest::keyClick(dlg.Fg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());

    QTest::keyClick(dlg.Fg, Qt::Key_F12);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // An entry reads as the adjusting document, the document it is set against, and the amount.
    EXPECT_EQ(adjustments(), QStringList({"S1>R1:600.00", "S1>R2:250.00"}));
    // The 150 that was not adjusted is stored as the bill's own open item, where later documents
    // can settle it.
    EXPECT_TRUE(items().contains(QStringLiteral("S1/1:150.00")));
}

// Runs the amount rules one by one. A refused amount gives exactly one message and keeps the
// editor open; an accepted one closes the editor and reaches the cell.
TEST_P(FrmBilAdjDocTest, TypedAmountsAreChecked)
{
    struct Case {
        double docAmount;
        int row;
        QString typed;
        QString message;  // empty: accepted
    };
    // With 1000 the rows start at 600 and 400. 700 exceeds the 600 on R1. For a bill of 300, 400
    // fits R1 but not the bill. 500 on the second row fits both R2 and the bill, yet 600 + 500 =
    // 1100 exceeds 1000. The minus of "-50" gets in because it is the first key, which goes to the
    // grid; the editor itself drops it.
    const Case cases[] = {
        {1000, 0, QStringLiteral("700"), QStringLiteral("Adjusted amount can not be more than Doc Amount.")},
        {300, 0, QStringLiteral("400"), QStringLiteral("Adjusted amount can not be more than Total Amount.")},
        {1000, 1, QStringLiteral("500"), QStringLiteral("Total Adjusted amount can not be more than Total Amount.")},
        {1000, 1, QStringLiteral("300"), QString()},
        {1000, 1, QStringLiteral("2a5'0"), QString()},  // only digits reach the editor: 250
        {1000, 1, QStringLiteral("-50"), QStringLiteral("Adjusted amount can not be less than zero.")},
    };
    twoReceipts();
    for (const Case& c : cases) {
        // A fresh dialog for each case brings back the prefilled amounts. The receipts can be
        // shared because no case saves.
        FrmBilAdjDoc dlg(env->st);
        popGrid(dlg, bill(1, c.docAmount), QStringLiteral("1"));
        activate(&dlg);
        // Cleared after the load, so the count below covers just the boxes raised by typing.
        rec.clear();
        typeAmount(dlg, c.row, c.typed);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
            EXPECT_FALSE(dlg.txtGrid->isVisible());
            EXPECT_EQ(cell(dlg, c.row, FrmBilAdjDoc::ColAdjusted),
                      c.typed == QLatin1String("300") ? QStringLiteral("300.00") : QStringLiteral("250.00"));
        } else {
            ASSERT_EQ(rec.boxes.size(), 1u) << c.typed.toStdString();
            EXPECT_EQ(rec.boxes[0].text, c.message);
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
            EXPECT_TRUE(dlg.txtGrid->isVisible());  // the editor stays open
        }
    }
    EXPECT_EQ(adjustments(), QStringList());  // nothing saved
}

// Ticking the box drops the prefilled adjustments and turns off auto adjust, so the save writes
// one item for the full amount and no adjustment rows.
TEST_P(FrmBilAdjDocTest, OnAccountSavesTheWholeAmountAsTheDocumentsItem)
{
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 1000), QStringLiteral("1"));
    activate(&dlg);
    dlg.ChZero->setFocus();
    QTest::keyClick(dlg.ChZero, Qt::Key_Space);
    ASSERT_TRUE(dlg.ChZero->isChecked());
    EXPECT_FALSE(dlg.CmdAdjust->isEnabled());
    // The prefilled 600 and 400 are gone: nothing is adjusted and the whole 1000 is available
    // again.
    EXPECT_EQ(labels(dlg), QStringList({"1000.00", "0.00", "1000.00", ""}));
    // Typing in the grid is ignored while ticked.
    dlg.Fg->setFocus();
    dlg.setCurrentCell(0, FrmBilAdjDoc::ColAdjusted);
    QTest::keyClick(dlg.Fg, Qt::Key_5);
    EXPECT_FALSE(dlg.txtGrid->isVisible());

    ASSERT_TRUE(dlg.CmdSaveClose_Click());
    EXPECT_TRUE(adjustments().isEmpty());
    EXPECT_TRUE(items().contains(QStringLiteral("S1/1:1000.00")));
}

// Unticking does not bring the earlier amounts back. The rows stay at 0.00 until auto adjust is
// pressed, which fills them oldest first as in a new load.
TEST_P(FrmBilAdjDocTest, UntickingOnAccountLetsAutoAdjustRefill)
{
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 1000), QStringLiteral("1"));
    activate(&dlg);
    dlg.ChZero->click();
    dlg.ChZero->click();
    EXPECT_TRUE(dlg.CmdAdjust->isEnabled());
    EXPECT_EQ(cell(dlg, 0, FrmBilAdjDoc::ColAdjusted), QStringLiteral("0.00"));
    dlg.CmdAdjust->setFocus();
    QTest::keyClick(dlg.CmdAdjust, Qt::Key_Space);
    EXPECT_EQ(cell(dlg, 0, FrmBilAdjDoc::ColAdjusted), QStringLiteral("600.00"));
    EXPECT_EQ(cell(dlg, 1, FrmBilAdjDoc::ColAdjusted), QStringLiteral("400.00"));
    EXPECT_EQ(dlg.lblUnAdjust->text(), QStringLiteral("0.00"));
}

// An edit loads the stored adjustments as they are, even when they exceed the new amount. The save
// is refused until they have been brought down to fit.
TEST_P(FrmBilAdjDocTest, EditBelowOwnAdjustmentsMustBeReadjusted)
{
    twoReceipts();
    postNew(bill(1, 1000));
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 500), QStringLiteral("2"));
    // The bill was stored with 600 on R1 and 400 on R2. Against the new amount of 500 that gives
    // 500 - 1000 = -500 available.
    EXPECT_EQ(labels(dlg), QStringList({"500.00", "1000.00", "-500.00", "0.00"}));
    // This hidden column keeps the amount as stored, without the two decimals of the shown cells.
    EXPECT_EQ(cell(dlg, 0, FrmBilAdjDoc::ColStoredAdj), QStringLiteral("600"));
    activate(&dlg);
    EXPECT_FALSE(dlg.CmdSaveClose_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Amount is not adjusted properly"));
    EXPECT_TRUE(dlg.isVisible());
    dlg.CmdAdjust_Click();
    EXPECT_EQ(labels(dlg), QStringList({"500.00", "500.00", "0.00", "0.00"}));
    ASSERT_TRUE(dlg.CmdSaveClose_Click());
    // Auto adjust starts again with the oldest receipt, and R1 covers all 500. The former 400 on
    // R2 is removed by the save, and S1 has no open item because nothing of it is left.
    EXPECT_EQ(adjustments(), QStringList({"S1>R1:500.00"}));
    EXPECT_EQ(items(), QStringList({"R2/2:700.00", "R1/2:600.00"}));
}

// Here a later receipt was set against the bill, so the bill's own grid cannot mend the shortfall.
// The caller sees a total below the adjusted-by amount and calls SaveNegative instead of letting
// the user adjust.
TEST_P(FrmBilAdjDocTest, CallersRewriteWhenLaterAdjustmentsNoLongerFit)
{
    postNew(bill(1, 1000));
    postNew(receipt(1, 800, 20));
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 500), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(dlg.TotalAmount(), 500);
    EXPECT_DOUBLE_EQ(dlg.AdjByAmount(), 800);
    ASSERT_LT(dlg.TotalAmount(), dlg.AdjByAmount());
    dlg.hide();
    dlg.SaveNegative();
    // The receipt's adjustment is cut from 800 to the bill's new 500, and the other 300 goes back
    // to the receipt as its own open item.
    EXPECT_EQ(adjustments(), QStringList({"R1>S1:500.00"}));
    EXPECT_EQ(items(), QStringList({"S1/1:500.00", "R1/2:300.00"}));
}

TEST_P(FrmBilAdjDocTest, StatusThreeRemovesTheDocumentInTheCallersTransaction)
{
    BillWise::BillDoc op = doc(BillWise::kOpeningDocId, QString(), 0, 500, env->st.gdtFrDate);
    op.file1Id = 0;
    postNew(op);
    postNew(receipt(1, 200, 20));
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 0), QStringLiteral("1"));
    // The opening item shows with an empty number and its type.
    ASSERT_EQ(rows(dlg), 0);
    popGrid(dlg, receipt(2, 100), QStringLiteral("1"));
    ASSERT_EQ(rows(dlg), 1);
    EXPECT_EQ(cell(dlg, 0, FrmBilAdjDoc::ColDocNo), QString());
    EXPECT_EQ(cell(dlg, 0, FrmBilAdjDoc::ColType), QStringLiteral("OPBL"));
    // The opening item of 500 was already reduced by the 200 of R1, so 300 is left to offer to the
    // second receipt.
    EXPECT_EQ(cell(dlg, 0, FrmBilAdjDoc::ColAmount), QStringLiteral("300.00"));
    EXPECT_EQ(cell(dlg, 0, FrmBilAdjDoc::ColDrCr), QStringLiteral("Dr"));

    // The removal is asked for with another file1Id and due date than the item was posted with,
    // and the rows still go, so finding them does not depend on these two fields.
    op.file1Id = -1;
    op.dueDate = QDate::currentDate();
    // Status "3" writes during PopGrid itself, so the caller's transaction has to be open before
    // the call and is committed by the caller afterwards.
    Transaction tx(cn());
    FrmBilAdjDoc del(env->st);
    popGrid(del, op, QStringLiteral("3"));
    tx.commit();
    // R1 had been used up against the opening item. With that item gone, its 200 stands open again
    // under its own number.
    EXPECT_EQ(items(), QStringList({"R1/2:200.00"}));
    EXPECT_TRUE(adjustments().isEmpty());
}

TEST_P(FrmBilAdjDocTest, AFailedSaveIsReportedAndTheDialogStaysOpen)
{
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 1000), QStringLiteral("1"));
    activate(&dlg);
    // Dropped after PopGrid, so the load succeeds and the failure falls in the save.
    cn().execRaw(QStringLiteral("DROP TABLE AgA2"));
    EXPECT_FALSE(dlg.CmdSaveClose_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Saving bill wise): ")));
    EXPECT_TRUE(rec.boxes[0].text.endsWith(QStringLiteral("\n\nPlease save this bill after some time.")));
    EXPECT_TRUE(dlg.isVisible());
    // The two items are the receipts' own.
    EXPECT_EQ(items().size(), 2);  // nothing of the bill was written
}

// Another workstation settled the receipt while the dialog was open.
TEST_P(FrmBilAdjDocTest, AReceiptUsedUpMeanwhileIsReportedAndNothingIsWritten)
{
    postNew(receipt(1, 600, 5));
    FrmBilAdjDoc first(env->st);
    FrmBilAdjDoc second(env->st);
    // Both dialogs load while R1 still has its full 600, so each prefills the same 600. After the
    // first one saves, the second holds a stale row, and its save has to find that out from the
    // database.
    popGrid(first, bill(1, 600), QStringLiteral("1"));
    popGrid(second, bill(2, 600), QStringLiteral("1"));
    ASSERT_TRUE(first.CmdSaveClose_Click());
    activate(&second);
    second.Fg->setFocus();
    QTest::keyClick(second.Fg, Qt::Key_F12);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Help message - Save bill after some time"));
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("(Saving bill wise) Someone else on network is working on same bill "
                                                "OR same data. Please save this bill after some time. \nOnly 0.00 "
                                                "is left to adjust on R1 of 05-05-2026."));
    EXPECT_TRUE(second.isVisible());
    EXPECT_EQ(adjustments(), QStringList({"S1>R1:600.00"}));
    // On account it saves.
    second.ChZero->click();
    QTest::keyClick(second.Fg, Qt::Key_F12);
    EXPECT_EQ(second.result(), QDialog::Accepted);
    EXPECT_EQ(items(), QStringList({"R1/2:600.00", "S2/1:600.00"}));
}

// The grid and labels are output only. Amounts come from the rows and totals held by the dialog,
// so a changed label cannot alter what is saved.
TEST_P(FrmBilAdjDocTest, WhatIsShownIsNotReadBack)
{
    // The dialog saves what it holds, whatever the cells and labels say.
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 1000), QStringLiteral("1"));
    activate(&dlg);
    typeAmount(dlg, 1, QStringLiteral("250"));
    // The cells take no text: the grid only shows the dialog's rows.
    QAbstractItemModel* m = dlg.Fg->model();
    EXPECT_FALSE(m->setData(m->index(0, FrmBilAdjDoc::ColAdjusted), QStringLiteral("5.00")));
    EXPECT_FALSE(m->setData(m->index(1, FrmBilAdjDoc::ColAgA1Id), QStringLiteral("77")));
    EXPECT_FALSE(m->setData(m->index(1, FrmBilAdjDoc::ColAmount), QStringLiteral("1.00")));
    EXPECT_EQ(cell(dlg, 0, FrmBilAdjDoc::ColAdjusted), QStringLiteral("600.00"));
    dlg.lblTotal->setText(QStringLiteral("9.00"));
    dlg.lblPreAmt->setText(QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(dlg.TotalAmount(), 1000);
    // Still 1000 - 600 - 250, although the total label now reads 9.00.
    EXPECT_DOUBLE_EQ(dlg.UnAdjustAmount(), 150);
    ASSERT_TRUE(dlg.CmdSaveClose_Click()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(adjustments(), QStringList({"S1>R1:600.00", "S1>R2:250.00"}));
    EXPECT_TRUE(items().contains(QStringLiteral("S1/1:150.00")));
}

// ShowSettlement takes items the caller has loaded. F12 then accepts the dialog without writing,
// and the caller fetches the result with settlement() and saves it in its own transaction.
TEST_P(FrmBilAdjDocTest, AShownSettlementIsLeftToTheCallerToWrite)
{
    twoReceipts();
    const BillWise::BillDoc d = bill(1, 1000);
    FrmBilAdjDoc dlg(env->st);
    dlg.ShowSettlement(d, BillWise::LoadPendingItems(mst(), cn(), d));
    activate(&dlg);
    typeAmount(dlg, 1, QStringLiteral("250"));
    // R1 has just 600, so the 700 is refused and the row keeps its 600. The settlement read below
    // shows that the refused amount did not get into it.
    typeAmount(dlg, 0, QStringLiteral("700"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Adjusted amount can not be more than Doc Amount."));
    QTest::keyClick(dlg.txtGrid, Qt::Key_Escape);
    dlg.Fg->setFocus();
    QTest::keyClick(dlg.Fg, Qt::Key_F12);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(adjustments().isEmpty()) << "nothing written by the dialog";
    const BillWise::Loaded& l = dlg.settlement();
    ASSERT_EQ(l.rows.size(), 2);
    EXPECT_DOUBLE_EQ(l.rows[0].adjusted, 600);
    EXPECT_DOUBLE_EQ(l.rows[1].adjusted, 250);
    EXPECT_DOUBLE_EQ(BillWise::UnAdjusted(l), 150);

    Transaction tx(cn());
    BillWise::SaveAdjustments(mst(), cn(), d, l);
    tx.commit();
    EXPECT_EQ(adjustments(), QStringList({"S1>R1:600.00", "S1>R2:250.00"}));
}

TEST_P(FrmBilAdjDocTest, EnterMovesRightAndFromTheAdjustedColumnBackToTheFirst)
{
    struct Case {
        int from, to;
    };
    // From the adjusted column, 6, the cursor goes to column 1, the date, and not to the serial
    // number in column 0.
    const Case cases[] = {{0, 1}, {1, 2}, {3, 4}, {5, 6}, {6, 1}};
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 1000), QStringLiteral("1"));
    activate(&dlg);
    dlg.Fg->setFocus();
    for (const Case& c : cases) {
        dlg.setCurrentCell(1, c.from);
        QTest::keyClick(dlg.Fg, Qt::Key_Return);
        EXPECT_EQ(dlg.currentColumn(), c.to) << c.from;
        EXPECT_EQ(dlg.currentRow(), 1) << c.from;
        EXPECT_EQ(QApplication::focusWidget(), dlg.Fg) << "Enter stays in the grid";
    }
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(FrmBilAdjDocTest, TheCurrentCellIsLightCyanAndTheOthersWhite)
{
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 1000), QStringLiteral("1"));
    activate(&dlg);
    EXPECT_EQ(FrmBilAdjDoc::kCurrentCell.rgb(), QColor(0xC0, 0xFF, 0xFF).rgb());
    // Both groups are checked so that the cell colours stay the same when the window loses
    // activation.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_EQ(dlg.Fg->palette().color(group, QPalette::Highlight), FrmBilAdjDoc::kCurrentCell);
        EXPECT_EQ(dlg.Fg->palette().color(group, QPalette::Base), QColor(Qt::white));
    }
    dlg.Fg->setFocus();
    dlg.setCurrentCell(0, FrmBilAdjDoc::ColDocNo);
    QTest::keyClick(dlg.Fg, Qt::Key_Down);
    const QModelIndexList painted = dlg.Fg->selectionModel()->selectedIndexes();
    // One selected index means that the cell alone is painted and not its whole row.
    ASSERT_EQ(painted.size(), 1);
    EXPECT_EQ(painted[0].row(), 1);
    EXPECT_EQ(painted[0].column(), FrmBilAdjDoc::ColDocNo);
    // Entering another cell closes an open editor.
    dlg.setCurrentCell(1, FrmBilAdjDoc::ColAdjusted);
    QTest::keyClick(dlg.Fg, Qt::Key_5);
    ASSERT_TRUE(dlg.txtGrid->isVisible());
    dlg.setCurrentCell(0, FrmBilAdjDoc::ColAdjusted);
    EXPECT_FALSE(dlg.txtGrid->isVisible());
    // The 5 typed into the closed editor is dropped; the prefilled 400.00 stays.
    EXPECT_EQ(cell(dlg, 1, FrmBilAdjDoc::ColAdjusted), QStringLiteral("400.00"));
}

// The key that opens the editor also decides its first text. Row 1 shows 400.00: Space keeps it
// and selects it all, Backspace takes off the last character, and a digit or plus replaces it. A
// letter opens the editor empty, while an apostrophe or any key tried outside the adjusted column
// does not open it.
TEST_P(FrmBilAdjDocTest, TheCellEditorOpensWithTheKeysText)
{
    struct Case {
        int column;
        Qt::Key key;
        // Used only to name the case in a failure message; the key click is made from the key
        // code.
        QString keyText;
        bool opens;
        QString text;
        bool selected;
    };
    const Case cases[] = {
        {FrmBilAdjDoc::ColAdjusted, Qt::Key_Space, " ", true, "400.00", true},
        {FrmBilAdjDoc::ColAdjusted, Qt::Key_Backspace, "\b", true, "400.0", false},
        {FrmBilAdjDoc::ColAdjusted, Qt::Key_7, "7", true, "7", false},
        {FrmBilAdjDoc::ColAdjusted, Qt::Key_Plus, "+", true, "+", false},
        {FrmBilAdjDoc::ColAdjusted, Qt::Key_A, "a", true, "", false},
        {FrmBilAdjDoc::ColAdjusted, Qt::Key_Apostrophe, "'", false, "", false},
        {FrmBilAdjDoc::ColAmount, Qt::Key_7, "7", false, "", false},
    };
    twoReceipts();
    for (const Case& c : cases) {
        FrmBilAdjDoc dlg(env->st);
        openAt(dlg, 1000, 1, c.column);
        QTest::keyClick(dlg.Fg, c.key);
        EXPECT_EQ(dlg.txtGrid->isVisible(), c.opens) << c.keyText.toStdString();
        if (!c.opens)
            continue;
        EXPECT_EQ(dlg.txtGrid->text(), c.text) << c.keyText.toStdString();
        EXPECT_EQ(dlg.txtGrid->hasSelectedText(), c.selected) << c.keyText.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), dlg.txtGrid);
        // The editor lies exactly over the current cell.
        EXPECT_EQ(dlg.txtGrid->geometry(), dlg.Fg->visualRect(dlg.Fg->currentIndex()));
    }
}

TEST_P(FrmBilAdjDocTest, TheEditorTakesOnlyDigitsPointAndSlash)
{
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    openAt(dlg, 1000, 1, FrmBilAdjDoc::ColAdjusted);
    QTest::keyClick(dlg.Fg, Qt::Key_5);
    QTest::keyClicks(dlg.txtGrid, QStringLiteral("a1-/.' x+,"));
    // Of the typed characters 1, slash and point pass; the letters, minus, apostrophe, space, plus
    // and comma are dropped. Plus and minus can therefore come in only as the key that opens the
    // editor.
    EXPECT_EQ(dlg.txtGrid->text(), QStringLiteral("51/."));
    QTest::keyClick(dlg.txtGrid, Qt::Key_Backspace);
    EXPECT_EQ(dlg.txtGrid->text(), QStringLiteral("51/"));
    // Nothing is pasted past the key rules.
    QGuiApplication::clipboard()->setText(QStringLiteral("-999"));
    QTest::keyClick(dlg.txtGrid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg.txtGrid->text(), QStringLiteral("51/"));
    EXPECT_EQ(dlg.txtGrid->contextMenuPolicy(), Qt::NoContextMenu);
    // Esc leaves the editor and the dialog open.
    QTest::keyClick(dlg.txtGrid, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(dlg.txtGrid, Qt::Key_Return);
    EXPECT_FALSE(dlg.txtGrid->isVisible());
    // The text "51/" is taken as 51, so 1000 - 600 - 51 leaves 349.
    EXPECT_EQ(cell(dlg, 1, FrmBilAdjDoc::ColAdjusted), QStringLiteral("51.00"));
    EXPECT_EQ(dlg.lblUnAdjust->text(), QStringLiteral("349.00"));
}

// F12 in the editor saves the rows as last accepted. The typed 1 is discarded without a message,
// and R2 keeps its prefilled 400.
TEST_P(FrmBilAdjDocTest, F12LeavesAnAmountNotAcceptedWithEnter)
{
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    openAt(dlg, 1000, 1, FrmBilAdjDoc::ColAdjusted);
    QTest::keyClick(dlg.Fg, Qt::Key_1);
    ASSERT_TRUE(dlg.txtGrid->isVisible());
    QTest::keyClick(dlg.txtGrid, Qt::Key_F12);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(adjustments(), QStringList({"S1>R1:600.00", "S1>R2:400.00"}));
}

// The dialog's writes belong to the caller's transaction: they are kept or
// undone with the document, and a failed save leaves the caller's transaction
// usable for another try.
TEST_P(FrmBilAdjDocTest, TheDialogsWritesCommitOrRollBackWithTheCaller)
{
    struct Case {
        bool firstSaveFails;
        bool commit;
    };
    // All four combinations of a failing or clean first save with a commit or rollback by the
    // caller.
    const Case cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
    const bool pg = cn().isServer();
    for (const Case& c : cases) {
        cn().execute(QStringLiteral("DELETE FROM AgA1"));
        cn().execute(QStringLiteral("DELETE FROM AgA2"));
        rec.clear();
        if (c.firstSaveFails) {
            if (pg) {
                // PostgreSQL needs a function for the trigger to call, while SQLite takes the
                // statement inside the trigger. Either way every insert into AgA2 fails until the
                // trigger is dropped.
                cn().execRaw(QStringLiteral("CREATE OR REPLACE FUNCTION kv_block() RETURNS trigger LANGUAGE "
                                            "plpgsql AS $$ BEGIN RAISE EXCEPTION 'blocked'; END $$"));
                cn().execRaw(QStringLiteral("CREATE TRIGGER kv_block BEFORE INSERT ON AgA2 FOR EACH ROW "
                                            "EXECUTE PROCEDURE kv_block()"));
            } else {
                cn().execRaw(QStringLiteral("CREATE TRIGGER kv_block BEFORE INSERT ON AgA2 BEGIN "
                                            "SELECT RAISE(ABORT, 'blocked'); END"));
            }
        }
        {
            Transaction caller(cn());
            // This passes even with the trigger in place, because a receipt with nothing to adjust
            // against adds no row to AgA2.
            postNew(receipt(1, 600, 5));  // the caller's own writes
            FrmBilAdjDoc dlg(env->st);
            popGrid(dlg, bill(1, 1000), QStringLiteral("1"));
            if (c.firstSaveFails) {
                EXPECT_FALSE(dlg.CmdSaveClose_Click());
                ASSERT_EQ(rec.boxes.size(), 1u);
                EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Saving bill wise)")))
                    << rec.boxes[0].text.toStdString();
                EXPECT_NE(dlg.result(), QDialog::Accepted);
                // The failed save must undo its own work and leave just the caller's level open.
                // On PostgreSQL an error blocks all further statements until a rollback, so the
                // items() query and the second save below also prove that this was done.
                EXPECT_EQ(cn().transactionDepth(), 1);
                EXPECT_EQ(items(), QStringList({"R1/2:600.00"})) << "the caller's rows stay";
                cn().execRaw(pg ? QStringLiteral("DROP TRIGGER kv_block ON AgA2")
                                : QStringLiteral("DROP TRIGGER kv_block"));
            }
            ASSERT_TRUE(dlg.CmdSaveClose_Click()) << rec.texts().join('|').toStdString();
            EXPECT_EQ(cn().transactionDepth(), 1);
            // R1 covers 600 of the 1000 and the remaining 400 is the bill's item.
            EXPECT_EQ(items(), QStringList({"R1/2:600.00", "S1/1:400.00"}));
            // Without the commit, leaving the block destroys the Transaction and rolls everything
            // back, including the receipt posted by the caller.
            if (c.commit)
                caller.commit();
        }
        // Needed again because the drop above ran inside the caller's transaction: a rollback
        // brings the trigger back, and it would block the next case. After a commit, or when no
        // trigger was made, IF EXISTS lets the statement pass.
        cn().execRaw(pg ? QStringLiteral("DROP TRIGGER IF EXISTS kv_block ON AgA2")
                        : QStringLiteral("DROP TRIGGER IF EXISTS kv_block"));
        EXPECT_EQ(cn().transactionDepth(), 0);
        if (c.commit) {
            EXPECT_EQ(items(), QStringList({"R1/2:600.00", "S1/1:400.00"}));
            EXPECT_EQ(adjustments(), QStringList({"S1>R1:600.00"}));
        } else {
            EXPECT_TRUE(items().isEmpty());
            EXPECT_TRUE(adjustments().isEmpty());
        }
    }
}

// The tools and the edit callers read the labels after PopGrid and act
// without showing the dialog.
TEST_P(FrmBilAdjDocTest, CallersReadTheLabelsAndPressTheButtonsInCode)
{
    struct Case {
        const char* name;
        double newAmount;
        QString stts;
        QStringList labels;  // lblTotal, lblAdjust, lblUnAdjust, lblAdjBy
        // This comparison is what the callers branch on: true leads to SaveNegative, false to auto
        // adjust and save.
        bool rewrite;        // lblTotal below lblAdjBy
        QStringList adjustments;
        QStringList items;
    };
    // The bill of 1000 settled R1 600 and R2 took 300 of its rest.
    const Case cases[] = {
        {"other status",
         900,
         "4",
         {"0.00", "0.00", "0.00", ""},
         false,
         {"S1>R1:600.00", "R2>S1:300.00"},
         {"R1/2:600.00", "S1/1:400.00"}},
        {"edit covered",
         950,
         "2",
         {"950.00", "600.00", "50.00", "300.00"},
         false,
         {"S1>R1:600.00", "R2>S1:300.00"},
         {"R1/2:600.00", "S1/1:350.00"}},
        {"edit below own",
         700,
         "2",
         {"700.00", "600.00", "-200.00", "300.00"},
         false,
         {"S1>R1:400.00", "R2>S1:300.00"},
         {"R1/2:600.00", "S1/1:300.00"}},
        {"edit below later",
         200,
         "2",
         {"200.00", "600.00", "-700.00", "300.00"},
         true,
         {"R2>S1:200.00"},
         {"R1/2:600.00", "S1/1:200.00", "R2/2:100.00"}},
    };
    for (const Case& c : cases) {
        // Each case starts from empty tables and posts the same three documents, since the case
        // before has rewritten them.
        cn().execute(QStringLiteral("DELETE FROM AgA1"));
        cn().execute(QStringLiteral("DELETE FROM AgA2"));
        postNew(receipt(1, 600, 5));
        postNew(bill(1, 1000));
        postNew(receipt(2, 300, 20));
        FrmBilAdjDoc dlg(env->st);
        popGrid(dlg, bill(1, c.newAmount), c.stts);
        // Available is the new amount less both kinds of adjustment: 950 - 600 - 300 = 50, 700 -
        // 600 - 300 = -200 and 200 - 600 - 300 = -700. Status "4" loads nothing and leaves the
        // labels as constructed.
        EXPECT_EQ(labels(dlg), c.labels) << c.name;
        EXPECT_EQ(dlg.TotalAmount() < dlg.AdjByAmount(), c.rewrite) << c.name;
        if (c.stts == QLatin1String("2")) {
            if (c.rewrite) {
                dlg.hide();
                // The amount 200 does not even cover the 300 taken by R2. The bill's own
                // adjustment against R1 goes, the one from R2 is cut to 200, and R2 gets an item
                // for the other 100.
                dlg.SaveNegative();
            } else {
                // Auto adjust leaves room for what later documents took: at 700, R1 gets 700 - 300
                // = 400. At 950 the full 600 still fits and stays.
                dlg.CmdAdjust_Click();
                EXPECT_TRUE(dlg.CmdSaveClose_Click()) << c.name << rec.texts().join('|').toStdString();
            }
        }
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(adjustments(), c.adjustments) << c.name;
        // The bill's item is its amount less its own adjustments, with the part taken by R2 still
        // in it: 950 - 600 = 350 and 700 - 400 = 300.
        EXPECT_EQ(items(), c.items) << c.name;
    }
}

// A document moved to another party: the old party's rows go (status "3"),
// the new party's are made by the same dialog (status "2").
TEST_P(FrmBilAdjDocTest, APartyChangeMovesTheDocumentsRows)
{
    const long long other = addParty(QStringLiteral("OTHER"));
    twoReceipts();
    postNew(bill(1, 1000));
    postNew(doc(67, QStringLiteral("R"), 9, 300, QDate(2026, 5, 1), other));
    FrmBilAdjDoc dlg(env->st);
    {
        // The removal for the old party is committed before the same dialog object is loaded again
        // for the new one.
        Transaction tx(cn());
        popGrid(dlg, bill(1, 1000), QStringLiteral("3"));
        tx.commit();
    }
    popGrid(dlg, doc(93, QStringLiteral("S"), 1, 1000, QDate(2026, 5, 10), other), QStringLiteral("2"));
    EXPECT_EQ(dlg.lblAccount->text(), QStringLiteral("OTHER"));
    // Status "2" on a document without stored rows does not prefill: the waiting receipt is listed
    // with nothing adjusted, and auto adjust has to be pressed.
    EXPECT_EQ(labels(dlg), QStringList({"1000.00", "0.00", "1000.00", "0.00"}));
    ASSERT_EQ(rows(dlg), 1);
    dlg.CmdAdjust_Click();
    ASSERT_TRUE(dlg.CmdSaveClose_Click());
    // With the bill gone both receipts of the old party are fully open again. The new party's rows
    // do not appear in this list, so the bill's item is looked up directly below.
    EXPECT_EQ(items(), QStringList({"R2/2:700.00", "R1/2:600.00"}));
    EXPECT_TRUE(adjustments().isEmpty());
    const long long own = BillWise::OwnItemId(cn(), doc(93, QStringLiteral("S"), 1, 0, QDate(), other));
    // 1000 less the 300 of the other party's receipt.
    EXPECT_DOUBLE_EQ(BillWise::Outstanding(cn(), env->st.gintNewId, own), 700);
}

// Each failed step of an edit load is reported and the load goes on.
TEST_P(FrmBilAdjDocTest, AFailedEditLoadStepIsReportedAndTheLoadGoesOn)
{
    twoReceipts();
    postNew(bill(1, 1000));
    // Only the step that needs this table fails. The adjustments are read through the other
    // connection, so the rows and totals still load.
    mst().execRaw(QStringLiteral("DROP TABLE ActMst"));
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 1000), QStringLiteral("2"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(UpdateAgA) "))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rows(dlg), 2);
    EXPECT_EQ(labels(dlg), QStringList({"1000.00", "1000.00", "0.00", "0.00"}));
}

// A new load that fails leaves no rows of the document loaded before it.
TEST_P(FrmBilAdjDocTest, AFailedNewLoadKeepsNoRowsOfTheDocumentBefore)
{
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 1000), QStringLiteral("1"));
    ASSERT_EQ(rows(dlg), 2);
    // Dropped between the two loads, so the second load fails while the grid still holds the two
    // rows of the first bill.
    cn().execRaw(QStringLiteral("DROP TABLE AgA2"));
    popGrid(dlg, bill(2, 500), QStringLiteral("1"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information message"));
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(LoadPendingItems) "))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rows(dlg), 0);
    // The new document's own amount is shown in full as available, with nothing carried over from
    // the 1000 before.
    EXPECT_EQ(labels(dlg), QStringList({"500.00", "0.00", "500.00", ""}));
}

// Parameterised tests do not run until they are instantiated, so this line is what makes the cases
// above run, once for each backend.
INSTANTIATE_BOTH_BACKENDS(FrmBilAdjDocTest);

}  // namespace
