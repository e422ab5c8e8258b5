/*
 * Checks the voucher that PurchasePost::Post writes for an inward document, one File1 header with
 * its File2 lines, and the bill-wise step that PurchaseAfterSave::Run chooses afterwards. A
 * posting test stores a definition in TaxSet1 and TaxSet2, fills the footer of a
 * PurchaseSave::Input, inserts the SP row and calls Post inside a transaction that the test itself
 * commits. The written rows are then read back as text and compared, together with a balance that
 * must come to zero. The amounts come from the footer, so a test that changes one of them must
 * keep net, rounded net and rounding in step.
 */
#include "PurchaseSaveFixture.h"

#include "core/SaveKeys.h"
#include "purchase/PurFooter.h"
#include "purchase/PurLineAmounts.h"
#include "purchase/PurchaseAfterSave.h"
#include "purchase/PurchasePost.h"
#include "support/TestRows.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

constexpr long long kTaxAct = 61;

// Adds a tax account to the company of the base fixture; the discount account kDiscAct comes from
// there.
class PurchasePostTest : public PurchaseSaveFixture {
protected:
    void SetUp() override
    {
        PurchaseSaveFixture::SetUp();
        // A skip raised in the base SetUp leaves just that function, so without this check the
        // insert below would still run, against a company that may not have been set up.
        if (IsSkipped())
            return;
        TestAccount(st()).id(kTaxAct).grpId(12).name(QStringLiteral("Input Tax")).insert();
    }

    // A definition of the kind from the date naming the discount and "VAT" accounts.
    void definition(int docId, const QDate& from)
    {
        const int id = set().value(QStringLiteral("SELECT count(*) FROM TaxSet1")).toInt() + 1;
        TestPostingDefinition(st()).id(id).date(from).docId(docId).insert();
        TestPostingLine(st())
            .id(id * 10 + 1)
            .definitionId(id)
            .valType(1)
            .taxType(QStringLiteral(""))
            .actId(kDiscAct)
            .insert();
        TestPostingLine(st())
            .id(id * 10 + 2)
            .definitionId(id)
            .valType(2)
            .taxType(QStringLiteral("1"))
            .actId(kTaxAct)
            .insert();
    }

    // The voucher lines as "group account side amount kind".
    QStringList lines(long long file1Id)
    {
        // The expected lists are compared position by position, so the order matters: the goods
        // line first, then the definition's lines, the rounding line last.
        return rows(yr(),
                    QStringLiteral("SELECT GrpId, ActId, ActEffect, Amt, ChqNo FROM File2 WHERE File1Id = ? "
                                   "ORDER BY File2Id"),
                    {file1Id});
    }
};

TEST_P(PurchasePostTest, VoucherBalancesAndPutsEachAmountOnItsAccount)
{
    struct Case {
        const char* what;
        int docId;
        bool cash;
        QDate definedFrom;  // invalid: no definition
        // The header line carries roundedNet, not net; discount and lineTax are given as positive
        // amounts.
        double net, roundedNet, discount, lineTax;
        QString header;
        QStringList lines;
    };
    const QString party = QString::number(rama);
    // The goods line takes what is left: net plus discount less tax. For the second case that is
    // 1130.40 + 50 - 180 = 1000.40, and the debits 1000.40 + 180 equal the credits 1130 + 50 +
    // 0.40. With no definition in force there are neither component lines nor a rounding line, so
    // the goods line takes the rounded net, 1130 although the net is 1130.40.
    const Case cases[] = {
        {"no components",
         PurchaseDoc::KindPurchase,
         false,
         QDate(),
         1130.40,
         1130,
         0,
         0,
         "grpid=4 actid=" + party + " acteffect=2 docamt=1130",
         {QStringLiteral("grpid=7 actid=3 acteffect=1 amt=1130 chqno=")}},
        {"discount, tax and a rounding down",
         PurchaseDoc::KindPurchase,
         false,
         QDate(2026, 4, 1),
         1130.40,
         1130,
         50,
         180,
         "grpid=4 actid=" + party + " acteffect=2 docamt=1130",
         {QStringLiteral("grpid=7 actid=3 acteffect=1 amt=1000.4 chqno="),
          QStringLiteral("grpid=11 actid=60 acteffect=2 amt=50 chqno=6"),
          QStringLiteral("grpid=12 actid=61 acteffect=1 amt=180 chqno=7"),
          QStringLiteral("grpid=8 actid=26 acteffect=2 amt=0.4 chqno=17")}},
        {"a rounding up",
         PurchaseDoc::KindPurchase,
         false,
         QDate(2026, 4, 1),
         1129.75,
         1130,
         50,
         0,
         "grpid=4 actid=" + party + " acteffect=2 docamt=1130",
         {QStringLiteral("grpid=7 actid=3 acteffect=1 amt=1179.75 chqno="),
          QStringLiteral("grpid=11 actid=60 acteffect=2 amt=50 chqno=6"),
          QStringLiteral("grpid=8 actid=26 acteffect=1 amt=0.25 chqno=17")}},
        {"a definition from after the date",
         PurchaseDoc::KindPurchase,
         false,
         QDate(2026, 6, 1),
         1130,
         1130,
         50,
         0,
         "grpid=4 actid=" + party + " acteffect=2 docamt=1130",
         {QStringLiteral("grpid=7 actid=3 acteffect=1 amt=1130 chqno=")}},
        {"a sales return",
         PurchaseDoc::KindSalesReturn,
         false,
         QDate(),
         500,
         500,
         0,
         0,
         "grpid=4 actid=" + party + " acteffect=2 docamt=500",
         {QStringLiteral("grpid=6 actid=2 acteffect=1 amt=500 chqno=")}},
        {"a cash purchase",
         PurchaseDoc::KindPurchase,
         true,
         QDate(),
         500,
         500,
         0,
         0,
         QStringLiteral("grpid=2 actid=1 acteffect=2 docamt=500"),
         {QStringLiteral("grpid=7 actid=3 acteffect=1 amt=500 chqno=")}},
    };
    // Counts on across the cases, because the SP rows of earlier cases stay in the table and each
    // bill needs its own key.
    long long spId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set().execute(QStringLiteral("DELETE FROM TaxSet1"));
        set().execute(QStringLiteral("DELETE FROM TaxSet2"));
        // A definition applies from its own date on. The document is dated 10 May 2026, so one
        // from 1 April is used and one from 1 June is ignored, which leaves the discount of 50 off
        // the voucher.
        if (c.definedFrom.isValid())
            definition(c.docId, c.definedFrom);
        PurchaseSave::Input in = doc({PurSpec{}}, c.docId);
        in.header.cash = c.cash;
        // The default line is worth 200; these values replace that, and the expected amounts
        // follow the footer alone.
        in.footer.net = c.net;
        in.footer.roundedNet = c.roundedNet;
        // Positive when rounding up, negative when rounding down: 1130 - 1129.75 = 0.25 becomes a
        // debit, 1130 - 1130.40 = -0.40 a credit.
        in.footer.roundOff = c.roundedNet - c.net;
        in.footer.discVal = c.discount;
        in.footer.lineTax = c.lineTax;
        ++spId;
        // The bill row has to exist before the posting, because Post writes the voucher's id into
        // its File1Id; the last check of the loop reads it back.
        TestBill(st()).id(spId).docId(c.docId).insert();
        Transaction tr(yr());
        // The 0 at the end says that the bill has no voucher yet; a repost passes the id of the
        // existing one there.
        const long long file1Id = PurchasePost::Post(st(), in, spId, 7, 0);
        tr.commit();
        EXPECT_EQ(rows(yr(), QStringLiteral("SELECT GrpId, ActId, ActEffect, DocAmt FROM File1 WHERE File1Id = ?"),
                       {file1Id}),
                  QStringList{c.header});
        EXPECT_EQ(lines(file1Id), c.lines);
        // Amounts such as 0.4 have no exact binary form, so the sum is compared with a tolerance.
        EXPECT_NEAR(voucherBalance(file1Id), 0, 1e-9);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT File1Id FROM SP WHERE SPId = ?"), {spId}).toLongLong(), file1Id);
    }
}

// The footer as the recomputation leaves it: every tax of the lines goes to
// the tax account and the purchase account keeps the taxable value.
TEST_P(PurchasePostTest, EveryTaxOfTheLinesPostsToTheTaxAccount)
{
    using namespace PurchaseDoc;
    definition(KindPurchase, QDate(2026, 4, 1));
    PurSpec amx;
    amx.prdId = 102;
    amx.qty = 2;
    amx.rate = 50;
    PurchaseSave::Input in = doc({PurSpec{}, amx});
    // 10 x 20 with CGST and SGST 6 %, 2 x 50 with IGST 12 % and cess 1 %.
    const std::pair<int, double> taxes[][2] = {{{ColTaxRate, 6}, {ColSgstRate, 6}},
                                               {{ColIgstRate, 12}, {ColCessRate, 1}}};
    PurLineAmounts::Settings s;
    s.taxPos = 2;
    s.taxOnWhat = 2;
    for (int i = 0; i < 2; ++i) {
        // The rates go in before CalPrdVal, which works out the line's tax from them, and Compute
        // adds up the finished lines, so these steps cannot change places.
        for (const auto& [col, rate] : taxes[i])
            PurchaseDoc::SetCell(in.lines[i], col, rate);
        in.lines[i].taxCode = 4;
        PurLineAmounts::CalPrdVal(in.lines[i], s);
    }
    const PurFooter::Totals t = PurFooter::Compute(in.lines, {}, PurFooter::None, s, 0, {});
    // The posting is given the same tax position that the lines were calculated with.
    in.options.taxPos = 2;
    in.footer.gross = t.gross;
    in.footer.net = t.net;
    in.footer.roundedNet = t.roundedNet;
    in.footer.roundOff = t.roundOff;
    in.footer.lineTax = t.tax;
    // 300 of goods plus 37 of tax. With another total the voucher checks below would mean nothing,
    // so this one ends the test.
    ASSERT_DOUBLE_EQ(t.roundedNet, 337);
    TestBill(st()).id(1).docId(KindPurchase).insert();
    Transaction tr(yr());
    const long long file1Id = PurchasePost::Post(st(), in, 1, 1, 0);
    tr.commit();
    // The four taxes come together in one line of 37 on account 61, and the goods keep 337 - 37 =
    // 300.
    EXPECT_EQ(lines(file1Id), (QStringList{QStringLiteral("grpid=7 actid=3 acteffect=1 amt=300 chqno="),
                                           QStringLiteral("grpid=12 actid=61 acteffect=1 amt=37 chqno=7")}));
    EXPECT_NEAR(voucherBalance(file1Id), 0, 1e-9);
}

// A new bill's voucher written under the key its header took first leaves
// the rows one written after the header leaves, the rounding line too, also
// where a definition names the rounding account itself: that line stays the
// definition's, beside the rounding line, when the voucher is made and when
// an edit changes or drops the rounding.
TEST_P(PurchasePostTest, AVoucherUnderItsBillsKeyIsTheOneWrittenAfterTheBill)
{
    constexpr long long kRoundingAct = 26;
    // In the last two cases the discount goes to the rounding account, so the account alone cannot
    // tell a discount line from a rounding line.
    const struct {
        long long discountAct;
        double roundOff;
    } cases[] = {{kDiscAct, 0}, {kDiscAct, 0.4}, {kDiscAct, -0.3}, {kRoundingAct, 0}, {kRoundingAct, 0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.discountAct).arg(c.roundOff).toStdString());
        set().execute(QStringLiteral("DELETE FROM TaxSet1"));
        set().execute(QStringLiteral("DELETE FROM TaxSet2"));
        // The definition names kDiscAct at first; the update after it moves the discount line to
        // the account of the case.
        definition(PurchaseDoc::KindPurchase, QDate(2026, 4, 1));
        set().execute(QStringLiteral("UPDATE TaxSet2 SET ValActId = ? WHERE ValType = 1"), {c.discountAct});
        PurchaseSave::Input in = doc({PurSpec{}});
        in.footer.discVal = 15;
        in.footer.net = 185;
        in.footer.roundedNet = 185 + c.roundOff;
        in.footer.roundOff = c.roundOff;
        // Indexed by fresh: false is the voucher that gets its key while it is written, true the
        // one whose key the bill already holds.
        QStringList written[2];
        // The pass with fresh set runs last, so its voucher 1 is the one the edits further down
        // work on.
        for (const bool fresh : {false, true}) {
            // Both passes start from empty tables; otherwise their ids would differ and the rows
            // could not be equal.
            for (const char* t : {"SP", "File1", "File2"})
                yr().execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
            TestBill(st()).id(1).docId(PurchaseDoc::KindPurchase).insert();
            Transaction tr(yr());
            SaveKeys keys(yr(), QStringLiteral("Saving"));
            keys.readAll({{QStringLiteral("File1"), QStringLiteral("File1Id")},
                          {QStringLiteral("File2"), QStringLiteral("File2Id")}});
            long long file1Id = 0;
            // A key taken early is not zero, yet no File1 row stands behind it. The flag passed to
            // Post as the last argument says so, since the id alone would look like that of a
            // voucher to edit.
            if (fresh) {
                file1Id = keys.take(QStringLiteral("File1"), QStringLiteral("File1Id"));
                yr().execute(QStringLiteral("UPDATE SP SET File1Id = ?"), {file1Id});
            }
            file1Id = PurchasePost::Post(st(), in, 1, 1, file1Id, &keys, fresh);
            tr.commit();
            EXPECT_EQ(file1Id, 1);
            written[fresh] = rows(yr(), QStringLiteral("SELECT * FROM File1")) +
                             rows(yr(), QStringLiteral("SELECT * FROM File2 ORDER BY File2Id")) +
                             rows(yr(), QStringLiteral("SELECT File1Id FROM SP"));
            EXPECT_NEAR(voucherBalance(1), 0, 1e-9);
        }
        EXPECT_EQ(written[true], written[false]);
        // Two empty lists would be equal too; a header, at least one line and the bill make three.
        EXPECT_GE(written[true].size(), 3);
        // The edits follow each other on the same voucher: a rounding of -0.2, then none, then the
        // case's own, so the rounding line is changed or added, dropped and, where the case has
        // one, brought back.
        for (const double roundOff : {-0.2, 0.0, c.roundOff}) {
            SCOPED_TRACE(roundOff);
            PurchaseSave::Input edit = in;
            // The header as the window holds it for a loaded document whose party and date have
            // not changed.
            edit.header.newDoc = false;
            edit.header.loadedPartyId = rama;
            edit.header.loadedDate = in.header.docDate;
            edit.footer.roundedNet = 185 + roundOff;
            edit.footer.roundOff = roundOff;
            {
                Transaction tr(yr());
                EXPECT_EQ(PurchasePost::Post(st(), edit, 1, 1, 1), 1);
                tr.commit();
            }
            EXPECT_NEAR(voucherBalance(1), 0, 1e-9);
            const QStringList l = lines(1);
            // Lines are told apart by ChqNo, 17 for the rounding and 6 for the discount. It is the
            // last column of lines(), so the $ makes the match exact.
            EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("chqno=17$"))).size(), roundOff != 0 ? 1 : 0)
                << l.join('|').toStdString();
            EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("chqno=6$"))).size(), 1) << l.join('|').toStdString();
        }
    }
}

TEST_P(PurchasePostTest, RepostingRemovesAndAddsComponentLines)
{
    definition(PurchaseDoc::KindPurchase, QDate(2026, 4, 1));
    PurchaseSave::Input in = doc({PurSpec{}});
    // Without a discount the first posting has just a goods line, which leaves the edit a
    // component line to add.
    in.footer.discVal = 0;
    TestBill(st()).id(1).docId(92).insert();
    long long file1Id = 0;
    {
        Transaction tr(yr());
        file1Id = PurchasePost::Post(st(), in, 1, 1, 0);
        tr.commit();
    }
    // From here on the same input is an edit, and Post is given the voucher's id instead of 0.
    in.header.newDoc = false;
    in.header.loadedPartyId = rama;
    in.header.loadedDate = in.header.docDate;
    in.footer.discVal = 20;
    in.footer.roundedNet = in.footer.net = 180;
    {
        Transaction tr(yr());
        EXPECT_EQ(PurchasePost::Post(st(), in, 1, 1, file1Id), file1Id);
        tr.commit();
    }
    // 180 + 20 keeps the goods line at 200; the discount comes in beside it as a credit.
    EXPECT_EQ(lines(file1Id), (QStringList{QStringLiteral("grpid=7 actid=3 acteffect=1 amt=200 chqno="),
                                           QStringLiteral("grpid=11 actid=60 acteffect=2 amt=20 chqno=6")}));
    in.footer.discVal = 0;
    in.footer.roundedNet = in.footer.net = 200;
    {
        Transaction tr(yr());
        PurchasePost::Post(st(), in, 1, 1, file1Id);
        tr.commit();
    }
    EXPECT_EQ(lines(file1Id), QStringList{QStringLiteral("grpid=7 actid=3 acteffect=1 amt=200 chqno=")});
    // The reposts rewrite the header they were given instead of adding a second one.
    EXPECT_EQ(count(QStringLiteral("File1")), 1);
}

TEST_P(PurchasePostTest, BillWiseFollowsTheCommitOfPurchasesAndReturns)
{
    struct Case {
        const char* what;
        int docId;
        bool cash;
        PurchaseAfterSave::Result::BillWiseStep step;
    };
    // A cash purchase is posted to the cash account, and the note and the order post no voucher,
    // so these three leave nothing to settle with a party.
    const Case cases[] = {
        {"credit purchase", PurchaseDoc::KindPurchase, false, PurchaseAfterSave::Result::BillWiseStep::Dialog},
        {"sales return", PurchaseDoc::KindSalesReturn, false, PurchaseAfterSave::Result::BillWiseStep::Dialog},
        {"cash purchase", PurchaseDoc::KindPurchase, true, PurchaseAfterSave::Result::BillWiseStep::None},
        {"goods received note", PurchaseDoc::KindGrn, false, PurchaseAfterSave::Result::BillWiseStep::None},
        {"order", PurchaseDoc::KindOrder, false, PurchaseAfterSave::Result::BillWiseStep::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PurchaseSave::Input in = doc({PurSpec{}}, c.docId);
        in.header.cash = c.cash;
        const PurchaseSave::Result r = savePur(in);
        // Gathered from the finished save: ids, number and voucher come from its result, the
        // prefix, dates and amount from the input.
        PurchaseAfterSave::Saved s;
        s.spId = r.spId;
        s.docId = c.docId;
        s.partyActId = r.partyActId;
        s.file1Id = r.links.file1Id;
        s.prefix = in.header.docPref;
        s.docNo = r.docNo;
        s.docDate = in.header.docDate;
        s.dueDate = in.header.dueDate;
        s.roundedNet = in.footer.roundedNet;
        QStringList opened;
        // The callback takes the place of the dialog and notes what it would have been opened
        // with.
        const PurchaseAfterSave::Result a =
            PurchaseAfterSave::Run(st(), s, [&](const BillWise::BillDoc& d, const QString& op) {
                // The call with two strings fills the two lowest markers still left, %3 and %4, at
                // once.
                opened << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                              .arg(op)
                              .arg(d.actId)
                              .arg(d.svActEff, d.actEff)
                              .arg(d.docNo)
                              .arg(d.file1Id)
                              .arg(d.amt);
            });
        EXPECT_EQ(a.billWise, c.step);
        if (c.step == PurchaseAfterSave::Result::BillWiseStep::Dialog)
            EXPECT_EQ(opened,
                      QStringList{QStringLiteral("1 %1 2 1 %2 %3 200").arg(rama).arg(r.docNo).arg(r.links.file1Id)});
        else
            EXPECT_TRUE(opened.isEmpty());
    }
}

// Gives the suite its parameter values; a TEST_P suite without an instantiation runs no test.
INSTANTIATE_BOTH_BACKENDS(PurchasePostTest);

}  // namespace
