// The bill-wise adjustment dialog driven with keys, and the callers'
// protocol around it (labels read back, SaveNegative, status "3").
#include "BillWiseFixture.h"
#include "accounts/ui/FrmBilAdjDoc.h"
#include "core/ui/KeyFilter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class FrmBilAdjDocTest : public BillWiseFixture {
protected:
    void SetUp() override
    {
        BillWiseFixture::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
    }

    void popGrid(FrmBilAdjDoc& dlg, const BillWise::BillDoc& d, const QString& status)
    {
        dlg.PopGrid({.KVMst = mst(), .KVcon = cn(), .doc = d, .Stts = status});
    }
    static void activate(QWidget* w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Types an amount into the adjusted cell of a row and presses Enter.
    static void typeAmount(FrmBilAdjDoc& dlg, int row, const QString& amount)
    {
        dlg.Fg->setFocus();
        dlg.setCurrentCell(row, FrmBilAdjDoc::ColAdjusted);
        QTest::keyClick(dlg.Fg, Qt::Key_Backspace);  // opens the editor with the
                                                     // cell's text less one digit
        ASSERT_TRUE(dlg.txtGrid->isVisible());
        dlg.txtGrid->clear();
        QTest::keyClicks(dlg.txtGrid, amount);
        QTest::keyClick(dlg.txtGrid, Qt::Key_Return);
    }
    static QString cell(const FrmBilAdjDoc& dlg, int row, int col)
    {
        return dlg.Fg->model()->index(row, col).data().toString();
    }
    static int rows(const FrmBilAdjDoc& dlg) { return dlg.Fg->model()->rowCount(); }
    static QStringList labels(const FrmBilAdjDoc& dlg)
    {
        return {dlg.lblTotal->text(), dlg.lblAdjust->text(), dlg.lblUnAdjust->text(), dlg.lblAdjBy->text()};
    }
    // Two receipts waiting: 600 of the 5th and 700 of the 12th.
    void twoReceipts()
    {
        postNew(receipt(2, 700, 12));
        postNew(receipt(1, 600, 5));
    }
};

TEST_P(FrmBilAdjDocTest, NewDocumentIsPrefilledOldestFirstAndSavedWithF12)
{
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 1000), QStringLiteral("1"));
    EXPECT_EQ(dlg.lblAccount->text(), QStringLiteral("RAMA MEDICALS"));
    EXPECT_EQ(labels(dlg), QStringList({"1000.00", "1000.00", "0.00", ""}));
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
    EXPECT_EQ(adjustments(), QStringList({"S1>R1:600.00", "S1>R2:250.00"}));
    EXPECT_TRUE(items().contains(QStringLiteral("S1/1:150.00")));
}

TEST_P(FrmBilAdjDocTest, TypedAmountsAreChecked)
{
    struct Case {
        double docAmount;
        int row;
        QString typed;
        QString message;  // empty: accepted
    };
    const Case cases[] = {
        {1000, 0, QStringLiteral("700"), QStringLiteral("Adjusted amount can not be more than Doc Amount.")},
        {300, 0, QStringLiteral("400"), QStringLiteral("Adjusted amount can not be more than Total Amount.")},
        {1000, 1, QStringLiteral("500"), QStringLiteral("Total Adjusted amount can not be more than Total Amount.")},
        {1000, 1, QStringLiteral("300"), QString()},
        {1000, 1, QStringLiteral("2a5'0"), QString()},  // only digits reach the editor: 250
    };
    twoReceipts();
    for (const Case& c : cases) {
        FrmBilAdjDoc dlg(env->st);
        popGrid(dlg, bill(1, c.docAmount), QStringLiteral("1"));
        activate(&dlg);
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

TEST_P(FrmBilAdjDocTest, EditBelowOwnAdjustmentsMustBeReadjusted)
{
    twoReceipts();
    postNew(bill(1, 1000));
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 500), QStringLiteral("2"));
    EXPECT_EQ(labels(dlg), QStringList({"500.00", "1000.00", "-500.00", "0.00"}));
    EXPECT_EQ(cell(dlg, 0, FrmBilAdjDoc::ColStoredAdj), QStringLiteral("600"));
    activate(&dlg);
    EXPECT_FALSE(dlg.CmdSaveClose_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Amount is not adjusted properly"));
    EXPECT_TRUE(dlg.isVisible());
    dlg.CmdAdjust_Click();
    EXPECT_EQ(labels(dlg), QStringList({"500.00", "500.00", "0.00", "0.00"}));
    ASSERT_TRUE(dlg.CmdSaveClose_Click());
    EXPECT_EQ(adjustments(), QStringList({"S1>R1:500.00"}));
    EXPECT_EQ(items(), QStringList({"R2/2:700.00", "R1/2:600.00"}));
}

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
    EXPECT_EQ(cell(dlg, 0, FrmBilAdjDoc::ColAmount), QStringLiteral("300.00"));
    EXPECT_EQ(cell(dlg, 0, FrmBilAdjDoc::ColDrCr), QStringLiteral("Dr"));

    op.file1Id = -1;
    op.dueDate = QDate::currentDate();
    Transaction tx(cn());
    FrmBilAdjDoc del(env->st);
    popGrid(del, op, QStringLiteral("3"));
    tx.commit();
    EXPECT_EQ(items(), QStringList({"R1/2:200.00"}));
    EXPECT_TRUE(adjustments().isEmpty());
}

TEST_P(FrmBilAdjDocTest, AFailedSaveIsReportedAndTheDialogStaysOpen)
{
    twoReceipts();
    FrmBilAdjDoc dlg(env->st);
    popGrid(dlg, bill(1, 1000), QStringLiteral("1"));
    activate(&dlg);
    cn().execRaw(QStringLiteral("DROP TABLE AgA2"));
    EXPECT_FALSE(dlg.CmdSaveClose_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("(Saving bill wise): ")));
    EXPECT_TRUE(rec.boxes[0].text.endsWith(QStringLiteral("\n\nPlease save this bill after some time.")));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(items().size(), 2);  // nothing of the bill was written
}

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
    EXPECT_DOUBLE_EQ(dlg.UnAdjustAmount(), 150);
    ASSERT_TRUE(dlg.CmdSaveClose_Click()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(adjustments(), QStringList({"S1>R1:600.00", "S1>R2:250.00"}));
    EXPECT_TRUE(items().contains(QStringLiteral("S1/1:150.00")));
}

TEST_P(FrmBilAdjDocTest, AShownSettlementIsLeftToTheCallerToWrite)
{
    twoReceipts();
    const BillWise::BillDoc d = bill(1, 1000);
    FrmBilAdjDoc dlg(env->st);
    dlg.ShowSettlement(d, BillWise::LoadPendingItems(mst(), cn(), d));
    activate(&dlg);
    typeAmount(dlg, 1, QStringLiteral("250"));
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

INSTANTIATE_BOTH_BACKENDS(FrmBilAdjDocTest);

}  // namespace
