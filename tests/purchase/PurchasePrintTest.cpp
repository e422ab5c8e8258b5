/*
 * Checks what PurchasePrint passes on when a document, its labels or a document just saved is
 * printed. The fixture replaces the dialogs with callbacks that append to one list; a test calls
 * Print, PrintLabels or PrintAfterSave and then looks at that list and, where it matters, at the
 * returned boxes and the recorded messages. The list keeps growing within a test unless the test
 * clears it.
 */
#include "purchase/PurchasePrint.h"

#include "printing/mdlTextPrint.h"
#include "purchase/PurchaseDoc.h"
#include "support/StockFixture.h"

#include <gtest/gtest.h>

using namespace PurchaseDoc;

namespace PurchasePrintTests {

class PurchasePrintTest : public StockTest {
protected:
    // What the dialogs were handed when they opened.
    struct Opened {
        QString dialog;  // "print" or "labels"
        QString caption;
        int docId = 0;
        long long spId = 0;
        QString words;
    };
    QList<Opened> opened;

    // The callbacks hold this, so the returned object must not outlive the fixture.
    PurchasePrint::Dialogs dialogs()
    {
        PurchasePrint::Dialogs d;
        d.print = [this](const QString& caption, const PrintRequest& r) {
            opened << Opened{"print", caption, r.docId, r.spId, r.amtWords};
        };
        // The label dialog is handed just the document's id, hence the kind 0 and the blank
        // caption and words.
        d.labels = [this](long long spId) { opened << Opened{"labels", {}, 0, spId, {}}; };
        return d;
    }

    long long saved(int kind, const QString& prefix, long long no)
    {
        // The prefix and number are set after the document is created, so that a test knows
        // exactly what the boxes should show.
        const long long id = doc(kind, d(2026, 6, 1));
        yr().exec("UPDATE SP SET DocPref = ?, DocNo = ? WHERE SPId = ?", {prefix, no, id});
        return id;
    }
};

TEST_P(PurchasePrintTest, PrintHandsTheShownDocumentAndItsUnroundedNetInWords)
{
    const long long id = saved(KindPurchase, "PB", 17);
    const PurchasePrint::Boxes b = PurchasePrint::Print(st(), KindPurchase, id, 1234.50, dialogs());
    EXPECT_EQ(b.docNo, QStringLiteral("17"));
    EXPECT_EQ(b.prefix, QStringLiteral("PB"));
    // The entries below are read by index, so a wrong count has to end the test here.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].dialog, QStringLiteral("print"));
    EXPECT_EQ(opened[0].caption, QStringLiteral("Purchase Bill Printing"));
    EXPECT_EQ(opened[0].docId, KindPurchase);
    EXPECT_EQ(opened[0].spId, id);
    EXPECT_EQ(opened[0].words, mdlTextPrint::KvToWords(1234.50, mdlTextPrint::kIndianWords));
    // Rules out the rounded amount: 1234.50 and 1235.00 must give different words.
    EXPECT_NE(opened[0].words, mdlTextPrint::KvToWords(1235.00, mdlTextPrint::kIndianWords));
    EXPECT_TRUE(opened[0].words.contains(QStringLiteral("Paise Fifty"))) << opened[0].words.toStdString();
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(PurchasePrintTest, TheCaptionFollowsTheDocumentKind)
{
    // A goods received note shares the caption of the purchase bill.
    const QList<std::pair<int, QString>> cases{{KindPurchase, "Purchase Bill Printing"},
                                               {KindGrn, "Purchase Bill Printing"},
                                               {KindSalesReturn, "Sales Return Report"},
                                               {KindOrder, "Purchase Order Printing"}};
    for (const auto& [kind, caption] : cases) {
        // Keeps the count at one for each kind.
        opened.clear();
        PurchasePrint::Print(st(), kind, saved(kind, "X", kind), 10, dialogs());
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].caption, caption) << kind;
        EXPECT_EQ(opened[0].docId, kind);
    }
}

TEST_P(PurchasePrintTest, WithoutADocumentTheBoxesEmptyAndTheDialogOpensForNone)
{
    // The id 0 stands for no document; the dialog opens all the same and is given the 0.
    const PurchasePrint::Boxes b = PurchasePrint::Print(st(), KindPurchase, 0, 0, dialogs());
    EXPECT_TRUE(b.docNo.isEmpty());
    EXPECT_TRUE(b.prefix.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].spId, 0);
}

TEST_P(PurchasePrintTest, AFailedReadIsShownAndTheDialogStillOpens)
{
    // With the year's connection closed the number cannot be read, which may empty the boxes but
    // must not keep the dialog from opening.
    yr().close();
    const PurchasePrint::Boxes b = PurchasePrint::Print(st(), KindPurchase, 5, 10, dialogs());
    EXPECT_TRUE(b.docNo.isEmpty());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Printing "))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Information Message"));
    EXPECT_EQ(opened.size(), 1);

    // Just the messages start again; the list of dialogs goes on, so the label dialog is its
    // second entry.
    rec.clear();
    PurchasePrint::PrintLabels(st(), 5, dialogs());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Label Printing "))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(opened.size(), 2);
}

TEST_P(PurchasePrintTest, LabelsHandTheShownDocumentToTheLabelDialog)
{
    const long long id = saved(KindGrn, "GR", 4);
    const PurchasePrint::Boxes b = PurchasePrint::PrintLabels(st(), id, dialogs());
    EXPECT_EQ(b.docNo, QStringLiteral("4"));
    EXPECT_EQ(b.prefix, QStringLiteral("GR"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].dialog, QStringLiteral("labels"));
    EXPECT_EQ(opened[0].spId, id);
}

TEST_P(PurchasePrintTest, SaveAndPrintPrintsOnlyWhatWasSaved)
{
    // No document 41 is stored; the request alone supplies the kind, the id and the words. The
    // variable hides the fixture's saved() in this test.
    const PrintRequest saved{KindOrder, 41, QStringLiteral("Forty One")};
    PurchasePrint::PrintAfterSave(saved, false, dialogs());
    EXPECT_TRUE(opened.isEmpty());
    PurchasePrint::PrintAfterSave(saved, true, dialogs());
    ASSERT_EQ(opened.size(), 1);
    // An order printed through Print has its own caption, Purchase Order Printing; after a save it
    // gets this one.
    EXPECT_EQ(opened[0].caption, QStringLiteral("Purchase Voucher Report"));
    EXPECT_EQ(opened[0].docId, KindOrder);
    EXPECT_EQ(opened[0].spId, 41);
    EXPECT_EQ(opened[0].words, QStringLiteral("Forty One"));
}

INSTANTIATE_BOTH_BACKENDS(PurchasePrintTest);

}  // namespace PurchasePrintTests
