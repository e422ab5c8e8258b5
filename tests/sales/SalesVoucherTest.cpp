/*
 * Checks how SalesVoucher posts a bill: a header in File1 for the party or cash, a sales line in
 * File2, and further lines for footer amounts and round-off. SetUp makes the accounts and an SP
 * row, definition() says which account takes which footer amount, save() writes the voucher, and
 * lines(), header() and imbalance() read it back. They share the bill member, whose file1Id names
 * the voucher, so save() must run before the readers. The sales line is the balancing figure
 * between the net and the other lines.
 */
#include "sales/SalesVoucher.h"

#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

constexpr long long kParty = 40;
constexpr long long kDiscAct = 41;
constexpr long long kTaxAct = 42;
constexpr long long kAddAct = 43;
constexpr long long kLessAct = 44;

class SalesVoucherTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        // The second number is the group. It returns as the second figure of an expected line: 6
        // 11 41 is tag 6, group 11, account 41.
        const QList<QPair<long long, long long>> accounts{
            {kParty, 4}, {kDiscAct, 11}, {kTaxAct, 12}, {kAddAct, 13}, {kLessAct, 14}};
        for (const auto& [act, grp] : accounts)
            TestAccount(st()).id(act).grpId(grp).name(QStringLiteral("Account %1").arg(act)).insert();
        TestBill(yr()).id(1).docId(93).newId(st().gintNewId).insert();
        bill.spId = 1;
        bill.docPref = QStringLiteral("WS");
        bill.docNo = 12;
        bill.docDate = QDate(2026, 6, 10);
        bill.partyId = kParty;
        bill.costId = 3;
    }

    // Posting definition of the kind from a date: ValType, STaxType, account.
    void definition(int docId, const QDate& from)
    {
        // Counting on from the rows present keeps the ids apart when a test adds two definitions.
        const int id = set().value(QStringLiteral("Select count(*) from TaxSet1")).toInt() + 1;
        TestPostingDefinition(st()).id(id).date(from).docId(docId).insert();
        // The value types 1, 2, 5 and 6 come out in File2 under the tags 6, 7, 8 and 9. Round-off
        // has no row here, yet posts to account 26 under tag 17.
        const struct {
            int valType;
            const char* sTaxType;
            long long act;
        } rows[] = {{1, "", kDiscAct}, {2, "1", kTaxAct}, {5, "", kAddAct}, {6, "", kLessAct}};
        for (const auto& r : rows)
            TestPostingLine(st())
                .id(id * 10 + r.valType)
                .definitionId(id)
                .valType(r.valType)
                .taxType(QString::fromLatin1(r.sTaxType))
                .actId(r.act)
                .insert();
    }

    SalesVoucher::Written save()
    {
        Transaction tr(yr());
        const auto w = SalesVoucher::Save(st(), bill);
        tr.commit();
        // Kept so that the readers find this voucher and a second save() rewrites it instead of
        // adding another.
        bill.file1Id = w.file1Id;
        return w;
    }

    // "ChqNo Grp Act Effect Amt" of each line, by tag; then the header.
    QStringList lines()
    {
        QStringList out;
        QSqlQuery q =
            yr().exec(QStringLiteral("Select ChqNo, GrpId, ActId, ActEffect, Amt from File2 where File1Id = ? "
                                     ""),
                      {bill.file1Id});
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.value(0).toString().isEmpty() ? QStringLiteral("-") : q.value(0).toString(),
                            q.value(1).toString(), q.value(2).toString(), q.value(3).toString())
                       .arg(q.value(4).toDouble(), 0, 'f', 2);
        // The query sets no order, so the lines are sorted as text: the dash of the untagged sales
        // line comes first, and 17 comes before 6.
        out.sort();
        return out;
    }
    QString header()
    {
        QSqlQuery q =
            yr().exec(QStringLiteral("Select GrpId, ActId, ActEffect, DocAmt, DocPref, DocNo, CostId from File1 "
                                     "where File1Id = ?"),
                      {bill.file1Id});
        if (!q.next())
            return {};
        return QStringLiteral("%1 %2 %3 %4 %5%6 cost %7")
            .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
            .arg(q.value(3).toDouble(), 0, 'f', 2)
            .arg(q.value(4).toString(), q.value(5).toString(), q.value(6).toString());
    }
    // Debits (header and lines "1") less credits (lines "2").
    double imbalance()
    {
        // The header amount counts as a debit without a look at its ActEffect, so this suits bills
        // whose header is on side 1. Example: 1000 + 0.40 + 50 - 1050.40 = 0.
        return yr()
            .value(QStringLiteral("Select (Select DocAmt from File1 where File1Id = ?) + "
                                  "(Select coalesce(sum(case when ActEffect = '1' then Amt else -Amt end), 0) "
                                  "from File2 where File1Id = ?)"),
                   {bill.file1Id, bill.file1Id})
            .toDouble();
    }

    SalesVoucher::Bill bill;
};

TEST_P(SalesVoucherTest, FooterComponentsPostToTheirAccounts)
{
    struct Case {
        const char* name;
        bool withDefinition;
        double disc, tax, addOther, lessOther, salesReturn, roundOff, roundedNet;
        QStringList want;
    };
    // The sales line is worked back from the net: 986 + 10 discount + 27 less - 18 tax - 5 add -
    // 0.25 round-off = 999.75, where 27 is less-other 7 plus sales return 20. Round-off gets its
    // own line just where another part posts too; otherwise it stays in the sales line, like the
    // 0.30 of the first case.
    const Case cases[] = {
        {"no footer amounts", true, 0, 0, 0, 0, 0, 0.30, 1000, {"- 6 2 2 1000.00"}},
        {"no definition up to the date", false, 50, 18, 0, 0, 0, -0.40, 1000, {"- 6 2 2 1000.00"}},
        {"discount and a negative round-off",
         true,
         50,
         0,
         0,
         0,
         0,
         -0.40,
         1000,
         {"- 6 2 2 1050.40", "17 8 26 1 0.40", "6 11 41 1 50.00"}},
        {"every component",
         true,
         10,
         18,
         5,
         7,
         20,
         0.25,
         986,
         {"- 6 2 2 999.75", "17 8 26 2 0.25", "6 11 41 1 10.00", "7 12 42 2 18.00", "8 13 43 2 5.00",
          "9 14 44 1 27.00"}},
        {"negative footer values stay in the sales line", true, -5, 0, -2, 0, 0, 0.10, 500, {"- 6 2 2 500.00"}},
    };
    long long spId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set().execRaw(QStringLiteral("DELETE FROM TaxSet2"));
        set().execRaw(QStringLiteral("DELETE FROM TaxSet1"));
        // Without this one the table holds just the July definition, whose accounts are set to 99
        // below, so that picking it by mistake would show in the lines.
        if (c.withDefinition)
            definition(93, QDate(2026, 4, 1));
        // A later definition is not yet in force on the bill's date.
        definition(93, QDate(2026, 7, 1));
        set().execute(QStringLiteral("Update TaxSet2 set ValActId = 99 where TaxSet1Id in "
                                     "(Select TaxSet1Id from TaxSet1 where TaxDt > ?)"),
                      {bill.docDate});
        // Clears the id that save() kept from the previous case, so that each case starts without
        // a voucher.
        bill.file1Id = 0;
        bill.discountTotal = c.disc;
        bill.taxTotal = c.tax;
        bill.addOther = c.addOther;
        bill.lessOther = c.lessOther;
        bill.salesReturn = c.salesReturn;
        bill.roundOff = c.roundOff;
        bill.roundedNet = c.roundedNet;
        save();
        EXPECT_EQ(lines(), c.want);
        EXPECT_EQ(header(), QStringLiteral("4 40 1 %1 WS12 cost 3").arg(c.roundedNet, 0, 'f', 2));
        if (c.want.size() > 1) {
            EXPECT_NEAR(imbalance(), 0, 0.001);
        }
        EXPECT_EQ(yr().value(QStringLiteral("Select File1Id from SP where SPId = ?"), {spId}).toLongLong(),
                  bill.file1Id);
    }
}

TEST_P(SalesVoucherTest, ResaveRewritesInPlaceAndDropsWhatNoLongerApplies)
{
    definition(93, QDate(2026, 4, 1));
    bill.discountTotal = 50;
    bill.roundOff = -0.40;
    bill.roundedNet = 1000;
    save();
    const long long voucher = bill.file1Id;
    // The empty ChqNo marks the sales line. Its row id is remembered to prove that a resave
    // updates the row rather than replacing it.
    const long long salesLine =
        yr().value(QStringLiteral("Select File2Id from File2 where File1Id = ? and ChqNo = ''"), {voucher})
            .toLongLong();

    // Edited: the round-off is gone, a tax appears, the prefix is not rewritten.
    bill.docPref = QStringLiteral("XX");
    // The sales line becomes 1068 + 50 - 18 = 1100, and the line with tag 17 must disappear.
    bill.roundOff = 0;
    bill.taxTotal = 18;
    bill.roundedNet = 1068;
    save();
    EXPECT_EQ(bill.file1Id, voucher);
    EXPECT_EQ(lines(), (QStringList{"- 6 2 2 1100.00", "6 11 41 1 50.00", "7 12 42 2 18.00"}));
    EXPECT_EQ(header(), QStringLiteral("4 40 1 1068.00 WS12 cost 3"));
    EXPECT_EQ(yr().value(QStringLiteral("Select File2Id from File2 where File1Id = ? and ChqNo = ''"), {voucher})
                  .toLongLong(),
              salesLine);

    // The discount removed: its line goes, the sales line carries the rest.
    bill.discountTotal = 0;
    // Now 1118 - 18 = 1100, so the sales line keeps its amount while the discount line goes.
    bill.roundedNet = 1118;
    save();
    EXPECT_EQ(lines(), (QStringList{"- 6 2 2 1100.00", "7 12 42 2 18.00"}));
    EXPECT_NEAR(imbalance(), 0, 0.001);
}

TEST_P(SalesVoucherTest, CashBillAndPurchaseReturn)
{
    // Cash takes the place of the party: the header goes to group 2, account 1, although partyId
    // is still set.
    bill.cash = true;
    bill.roundedNet = 250;
    save();
    EXPECT_EQ(header(), QStringLiteral("2 1 1 250.00 WS12 cost 3"));

    TestBill(yr()).id(2).docId(97).newId(st().gintNewId).insert();
    // An empty bill drops the cash flag and the first voucher's id. Prefix, number and cost are
    // not set again, so just the start of the header is compared below.
    bill = {};
    bill.docId = 97;
    bill.spId = 2;
    bill.partyId = kParty;
    bill.docDate = QDate(2026, 6, 10);
    bill.roundedNet = 300;
    save();
    EXPECT_EQ(lines(), QStringList{"- 7 3 2 300.00"});
    EXPECT_TRUE(header().startsWith(QStringLiteral("4 40 1 300.00")));
    EXPECT_EQ(yr().value(QStringLiteral("Select DocId from File1 where File1Id = ?"), {bill.file1Id}).toString(),
              QStringLiteral("97"));
}

INSTANTIATE_BOTH_BACKENDS(SalesVoucherTest);

}  // namespace
