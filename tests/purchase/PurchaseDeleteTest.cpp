// Deleting an inward document: exactly the rows its save wrote go, the goods
// received notes it took are freed, and the guards name the document that
// holds it.
#include "FrmPurPhrmIFixture.h"
#include "purchase/PurchaseDelete.h"

#include <gtest/gtest.h>

namespace {

// Builds on PurFixture, whose addDoc and addGrn write the documents; the helpers here turn such a
// written document into the delete's input and read back through yr() what is left.
class PurchaseDeleteTest : public PurFixture {
protected:
    // The delete as the window hands it over for a document addDoc wrote.
    PurchaseDelete::Doc doc(const Doc& d, const Written& w)
    {
        // The ids come from Written, so the delete is aimed at the rows addDoc really wrote;
        // dates, numbers and lines come from the Doc that described them.
        PurchaseDelete::Doc out;
        out.docId = d.docId;
        out.spId = w.spId;
        out.sf1Id = w.sf1Id;
        out.file1Id = w.file1Id;
        out.vchLinkId = w.vchLink;
        out.stkLinkId = w.stkLink;
        // A cash document goes to account 1 even if a party is set; otherwise a party above 0
        // wins, and a party of 0 falls back to the fixture's supplier.
        out.partyId = d.cash ? 1 : d.party > 0 ? d.party : supplier;
        out.docPref = d.pref;
        out.docNo = d.no;
        out.docDate = d.date;
        out.dueDate = d.date.addDays(15);
        out.costId = d.costId;
        out.gdnId = d.gdnId;
        out.dontUpdateStock = d.dontUpdateStock;
        out.roundedNet = 100;
        // Quantity and free quantity go over as one figure, so 10 bought with 1 free is handed
        // over as 11.
        for (const Line& l : d.lines)
            out.lines.append({l.prdId, l.qty + l.free, l.batch, l.expiry, l.grnId});
        return out;
    }
    long long linkOf(long long spId)
    {
        // A NULL LinkId reads as 0 here just as a stored 0 does, so both count as a freed note.
        return yr().value(QStringLiteral("SELECT LinkId FROM SP WHERE SPId = ?"), {spId}).toLongLong();
    }
    bool batchThere(long long prdEntId)
    {
        return yr().exists(QStringLiteral("SELECT 1 FROM PrdEnt WHERE PrdEntId = ?"), {prdEntId});
    }
};

TEST_P(PurchaseDeleteTest, PurchaseGoesWholeAndFreesItsNotes)
{
    const Written g1 = addGrn(1);
    const Written g2 = addGrn(2);
    Doc p;
    // The two lines differ in product, batch and note, so the purchase moves two batches and holds
    // two notes at once.
    p.lines = {Line{}, Line{}};
    p.lines[0].grnId = g1.spId;
    p.lines[0].grnNo = QStringLiteral("GR1");
    p.lines[1].prdId = 102;
    p.lines[1].batch = QStringLiteral("B7");
    p.lines[1].grnId = g2.spId;
    const Written w = addDoc(p);
    // The purchase row and both notes get the purchase's own SPId as link. The checks for 0 after
    // the delete therefore start from a value that has to be cleared.
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId IN (?, ?)"), {w.spId, g1.spId, g2.spId});
    // A second purchase of the same products and batches, but without notes. It shares the batches
    // with the deleted one and must come through untouched.
    Doc other = p;
    other.no = 2;
    for (Line& l : other.lines)
        l.grnId = 0;
    const Written kept = addDoc(other);
    // Taken before the delete, so the later comparison holds whatever set of rows addDoc writes.
    const QStringList everything = present(kept);

    PurchaseDelete::DeletePurDoc(st(), doc(p, w));

    EXPECT_EQ(present(w), QStringList());
    EXPECT_EQ(present(kept), everything);
    EXPECT_EQ(linkOf(g1.spId), 0);
    EXPECT_EQ(linkOf(g2.spId), 0);
    // Both batches are still moved by the other purchase.
    EXPECT_TRUE(batchThere(w.prdEntIds[0]));
    EXPECT_TRUE(batchThere(w.prdEntIds[1]));
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST_P(PurchaseDeleteTest, WhatEachKindAndPartyKeeps)
{
    // In left stand the rows that present still reports after the delete; an empty list means the
    // document is gone entirely.
    struct Case {
        const char* name;
        int docId;
        bool cash;
        bool dontUpdateStock;
        QStringList left;
    } cases[] = {
        // A cash party has no bill-wise item to remove.
        {"cash purchase", 92, true, false, {"AgA1"}},    {"sales return", 96, false, false, {}},
        {"goods received note", 94, false, false, {}},   {"purchase order", 284, false, false, {}},
        {"purchase without stock", 92, false, true, {}},
    };
    // All five documents go into the same database, so each gets its own number, 11 to 15.
    long long no = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc d;
        d.docId = c.docId;
        d.no = ++no;
        d.cash = c.cash;
        d.dontUpdateStock = c.dontUpdateStock;
        const Written w = addDoc(d);
        PurchaseDelete::DeletePurDoc(st(), doc(d, w));
        EXPECT_EQ(present(w), c.left);
    }
}

TEST_P(PurchaseDeleteTest, BatchOfNoMovementGoesAndOthersStay)
{
    Doc d;
    const Written w = addDoc(d);
    // The delete looks the batch up by the grid's number and expiry; a batch
    // master row that no movement uses goes, the one of this very purchase
    // stays because its movement is still there when it is tested.
    const long long lonely = next("PrdEnt", "PrdEntId");
    TestBatch(st()).id(lonely).prdId(102).no("LONE").expiry("30/Apr/2029").insert();
    PurchaseDelete::Doc del = doc(d, w);
    // The line is added to the delete's input only and was not part of the written document, so no
    // movement of this batch exists. Number and expiry must match the inserted row, or the lookup
    // would miss it.
    del.lines.append({102, 1, QStringLiteral("LONE"), QStringLiteral("30/Apr/2029"), 0});
    PurchaseDelete::DeletePurDoc(st(), del);
    EXPECT_FALSE(batchThere(lonely));
    EXPECT_TRUE(batchThere(w.prdEntIds[0]));
}

TEST_P(PurchaseDeleteTest, AFailureDeletesNothing)
{
    const Written g = addGrn();
    Doc p;
    p.no = 2;
    p.lines[0].grnId = g.spId;
    const Written w = addDoc(p);
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"), {w.spId, g.spId});
    // Read while SF2 still exists; the expected list is made from this one by taking SF2 out.
    const QStringList everything = present(w);
    // Without this table the delete has to throw. However far it got before that, its earlier
    // changes must not last.
    yr().execRaw(QStringLiteral("DROP TABLE SF2"));
    EXPECT_THROW(PurchaseDelete::DeletePurDoc(st(), doc(p, w)), DbError);
    // The journal lines went with their table; everything else is kept.
    QStringList withoutSf2 = everything;
    withoutSf2.removeAll(QStringLiteral("SF2"));
    // The copy carries no SF2 ids, as there is no table left to look them up in.
    Written probe = w;
    probe.sf2Ids.clear();
    EXPECT_EQ(present(probe), withoutSf2);
    // Freeing the note belongs to the same all-or-nothing step, so the note must still point to
    // the purchase.
    EXPECT_EQ(linkOf(g.spId), w.spId);
}

TEST_P(PurchaseDeleteTest, NothingHappensWithoutADocument)
{
    const Written w = addDoc(Doc{});
    const QStringList everything = present(w);
    // An input with sf1Id 0 stands for no document; the delete must return without an error and
    // without touching the rows of the one that exists.
    PurchaseDelete::Doc none;
    none.sf1Id = 0;
    PurchaseDelete::DeletePurDoc(st(), none);
    EXPECT_EQ(present(w), everything);
}

TEST_P(PurchaseDeleteTest, GuardsNameTheDocumentThatHoldsIt)
{
    // Shared by the three messages about notes. It opens with the quote mark that closes the
    // document's name.
    const QString tail = QStringLiteral("'\nis prepared using this GRN.\n\nTo edit/delete this GRN, first you need "
                                        "to delete the purchase voucher.");
    // Three notes with three states: the first is tied to the purchase by LinkId, the second by
    // the purchase's dcgrn, the third by nothing.
    const Written copied = addGrn(4);
    const Written byNumber = addGrn(5);
    const Written free = addGrn(6);
    Doc p;
    p.no = 12;
    p.date = QDate(2026, 6, 3);
    p.dcgrn = byNumber.spId;
    const Written purchase = addDoc(p);
    yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"), {purchase.spId, copied.spId});
    const long long bill = next("SP", "SPId");
    TestBill(st()).id(bill).docId(93).pref("WS").no(44).date(QDate(2026, 6, 9)).insert();
    Doc ret;
    ret.docId = 96;
    ret.pref = QStringLiteral("SR");
    ret.linkId = bill;
    const Written salesReturn = addDoc(ret);

    // The texts are compared letter by letter. Spelling and spacing differ with fromEdit and with
    // the kind of tie, so the wording cannot be merged into one. An empty text means nothing
    // stands in the way.
    struct Case {
        const char* name;
        int docId;
        long long spId;
        bool fromEdit;
        QString text;
    } cases[] = {
        {"note a purchase was made from, edit", 94, byNumber.spId, true,
         QStringLiteral("Can't Edit/Update/Delete, becuase purchase voucher 'PB12 Dated 03-06-2026") + tail},
        {"note a purchase was made from, delete", 94, byNumber.spId, false,
         QStringLiteral("Can't Edit/Update/Delete, because purchase voucher 'PB12 Dated 03-06-2026") + tail},
        {"note copied into a purchase", 94, copied.spId, false,
         QStringLiteral("Can't Edit/Update/Delete, because purchase voucher 'PB12  Dated: 03-06-2026") + tail},
        {"return made in a sales bill", 96, salesReturn.spId, true,
         QStringLiteral("Can't Edit/Update/Delete, because this Sales Return is prepared from Sales bill number "
                        "'WS44  Dated: 09-06-2026'\n - \n\nTo edit/delete this Sales Return, you need to goto that "
                        "Sales Bill.")},
        {"free note", 94, free.spId, false, QString()},
        {"purchase", 92, purchase.spId, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PurchaseDelete::LinkGuardMessage(st(), c.docId, c.spId, c.fromEdit), c.text);
    }
}

// TEST_P bodies run only once they are instantiated; this line runs the whole suite on both
// database backends.
INSTANTIATE_BOTH_BACKENDS(PurchaseDeleteTest);

}  // namespace
