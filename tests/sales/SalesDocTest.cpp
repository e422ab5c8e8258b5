// The sales window's data without the window: settings per kind, header
// checks against the masters, the numbers of a series and a saved bill read
// back.
#include "SalesFixture.h"
#include "support/GridCells.h"
#include "support/TestRows.h"

using namespace SalesDoc;

namespace {

// Adds nothing to SalesFixture. A type of its own gives the TEST_P cases a suite name, which
// INSTANTIATE_BOTH_BACKENDS needs further down.
class SalesDocTest : public SalesFixture {};

TEST_P(SalesDocTest, SettingsComeFromTheirPositions)
{
    // Each pair is a position and the character put there. The characters differ where they can,
    // so that a setting read from the wrong position shows up: the "4" of strNoCtrlRate can come
    // only from position 11 of company string 1, and the "A" of strRateSys only from position 18.
    setFormString(options({{4, '2'}, {6, '1'}, {17, '3'}, {20, '2'}}));
    setCompanyString(1,
                     options({{8, '2'}, {11, '4'}, {18, 'A'}, {23, '1'}, {24, '1'}, {27, '3'}, {35, '2'}, {36, '1'}}));
    // Position 26 is the one at work for kind 210: its '3' becomes that kind's intPrintMode, while
    // kind 93 reads 2 from elsewhere. Both kinds are read from the same strings, so the difference
    // lies in the kind alone.
    setCompanyString(2, options({{26, '3'}, {39, '0'}, {47, '1'}}));
    setCompanyString(3, options({{4, '1'}}));
    set().execute(QStringLiteral("INSERT INTO PrdColor (PrdColorId, PrdAtrrib, PrdColor) VALUES (1, 'x', '255')"));
    set().execute(QStringLiteral("INSERT INTO SMSSet (SSId, NewId, DocId, SMSMatter, schPeriodHH, schPeriodMM) "
                                 "VALUES (7, ?, 210, 'Thanks', 1, 30)"),
                  {st().gintNewId});

    const Settings w = ReadFormSettings(st(), 93);
    EXPECT_EQ(w.iTaxPos, 2);
    EXPECT_EQ(w.iMRPRate, 1);
    EXPECT_EQ(w.intDecRate, 3);
    EXPECT_EQ(w.intAddOthOpt, 2);
    EXPECT_EQ(w.intPrintMode, 2);
    EXPECT_EQ(w.intNegStock, 2);
    EXPECT_EQ(w.strNoCtrlRate, QStringLiteral("4"));
    EXPECT_EQ(w.strRateSys, QStringLiteral("A"));
    EXPECT_EQ(w.intAutoUpGenRate, 1);
    EXPECT_EQ(w.intAutoUpPrtyRate, 1);
    EXPECT_EQ(w.intDiscPickUp, 3);
    EXPECT_EQ(w.intProtectSalRate, 1);
    EXPECT_EQ(w.strCtrlSalRate, QStringLiteral("0"));
    EXPECT_EQ(w.intDefQtyOne, 1);
    EXPECT_EQ(w.intBillFromDC, 1);
    EXPECT_EQ(w.strPrdColor, QStringLiteral("255"));
    // The SMSSet row inserted above is for DocId 210, so kind 93 finds none: the flag stays off
    // and the text is "0", not empty.
    EXPECT_FALSE(w.blnSMS);
    EXPECT_EQ(w.strSMSMatter, QStringLiteral("0"));

    const Settings r = ReadFormSettings(st(), 210);
    EXPECT_EQ(r.intPrintMode, 3);  // walk-in bills print by the second string
    EXPECT_TRUE(r.blnSMS);
    EXPECT_EQ(r.intSSID, 7);
    EXPECT_EQ(r.intSchPeriodHH, 1);
    EXPECT_EQ(r.intSchPeriodMM, 30);
    EXPECT_EQ(r.strSMSMatter, QStringLiteral("Thanks"));
}

TEST(SalesDocRules, RateSystemCaptions)
{
    EXPECT_EQ(RateSysCaption(QStringLiteral("0")), QStringLiteral("Pick rate from purchase"));
    EXPECT_EQ(RateSysCaption(QStringLiteral("9")), QStringLiteral("Pick rate from general rate definition"));
    EXPECT_EQ(RateSysCaption(QStringLiteral("A")), QStringLiteral("Pick rate from party's rate definition"));
    // A code without a caption gives an empty string, not the caption of some default.
    EXPECT_EQ(RateSysCaption(QStringLiteral("C")), QString());
    // Kind 97 shares the customisation of 93, while a kind such as 95 that is not mapped comes
    // back as itself.
    EXPECT_EQ(CustomisationKind(97), 93);
    EXPECT_EQ(CustomisationKind(95), 95);
}

TEST_P(SalesDocTest, PartiesByCodeAndNameFitCashOrCredit)
{
    struct Case {
        const char* text;
        bool byName;
        bool cash;
        long long expectId;
        bool fits;
    };
    // An account of the wrong sort is still returned with its id, and fits alone says that it
    // cannot be used: CASH on a credit bill gives id 1 with fits false, and SALES on a cash bill
    // gives id 2 with fits false. Id 0 means that nothing was found. Case and surrounding blanks
    // do not matter, as "rama" and " RAMA MEDICALS " show.
    const Case cases[] = {
        {"rama", false, false, rama, true},         {" RAMA MEDICALS ", true, false, rama, true},
        {"CASH", false, false, 1, false},           {"CASH", false, true, 1, true},
        {"Cash Account", true, false, 1, false},    {"SM1", false, false, salesman, true},
        {"RAVI KUMAR", true, true, salesman, true}, {"NOBODY", false, true, 0, false},
        {"SALES", false, true, 2, false},
    };
    for (const Case& c : cases) {
        const Party p = c.byName ? PartyByName(st(), QString::fromLatin1(c.text), c.cash)
                                 : PartyByCode(st(), QString::fromLatin1(c.text), c.cash);
        EXPECT_EQ(p.actId, c.expectId) << c.text;
        EXPECT_EQ(p.fits, c.fits) << c.text;
    }
    const Party p = PartyByCode(st(), QStringLiteral("RAMA"), false);
    EXPECT_EQ(p.name, QStringLiteral("RAMA MEDICALS"));
    EXPECT_EQ(p.partyType, 3);
    EXPECT_EQ(p.mType, QStringLiteral("5"));
    EXPECT_EQ(p.areaId, 2);
    // The kind is not the number passed in: 1, 2 and 3 turn into 3, 1 and 2, and 0 gives 6. Using
    // the argument directly as the kind would pick the wrong rate.
    EXPECT_EQ(GrpRateKind(1), 3);
    EXPECT_EQ(GrpRateKind(2), 1);
    EXPECT_EQ(GrpRateKind(3), 2);
    EXPECT_EQ(GrpRateKind(0), 6);
    EXPECT_EQ(CardHolderText(QStringLiteral("5")), QStringLiteral("CARD HOLDER"));
    EXPECT_EQ(CardHolderText(QStringLiteral("1")), QStringLiteral("GENERAL"));
}

TEST_P(SalesDocTest, PartyListsLeaveOutTheRightAccounts)
{
    // Reduces a list to its ids, so that the checks do not depend on the order or the wording of
    // the items.
    auto ids = [](const QList<Item>& items) {
        QList<long long> out;
        for (const Item& i : items)
            out << i.id;
        return out;
    };
    const QList<long long> cash = ids(Parties(st(), true));
    const QList<long long> credit = ids(Parties(st(), false));
    EXPECT_TRUE(cash.contains(1));
    EXPECT_TRUE(cash.contains(14));
    EXPECT_FALSE(cash.contains(13));
    // The list is narrower than the lookup: PartyByName lets the same salesman fit a cash bill,
    // yet he is not offered here.
    EXPECT_FALSE(cash.contains(salesman));  // listed types say "EMPLY"
    EXPECT_FALSE(credit.contains(1));
    EXPECT_FALSE(credit.contains(14));
    EXPECT_TRUE(credit.contains(rama));
    EXPECT_EQ(CashAccountId(Parties(st(), true)), 1);
    // Only the name changes, yet the id found drops from 1 to 0. The cash account is therefore
    // recognised by its name, and callers have to cope with 0 once a company renames it.
    mst().execute(QStringLiteral("UPDATE ActMst SET ActName = 'Cash in Hand' WHERE ActId = 1"));
    EXPECT_EQ(CashAccountId(Parties(st(), true)), 0);
}

TEST_P(SalesDocTest, MastersByName)
{
    // The lookups by name ignore case, and this one a leading blank as well. A name that is not in
    // the master gives 0 and no error.
    EXPECT_EQ(GodownId(st(), QStringLiteral(" back store")), 2);
    EXPECT_EQ(GodownId(st(), QStringLiteral("Attic")), 0);
    EXPECT_EQ(CostId(st(), QStringLiteral("ANNEXE")), 2);
    EXPECT_EQ(CostId(st(), QStringLiteral("Nowhere")), 0);
    EXPECT_EQ(AreaId(st(), QStringLiteral("south")), 2);
    EXPECT_EQ(AreaId(st(), QStringLiteral("East")), 0);
    EXPECT_EQ(SalesmanByName(st(), QStringLiteral("ravi kumar")).code, QStringLiteral("SM1"));
    EXPECT_EQ(SalesmanByCode(st(), QStringLiteral("sm1")).name, QStringLiteral("RAVI KUMAR"));
    // A party's code is not a salesman's.
    EXPECT_EQ(SalesmanByCode(st(), QStringLiteral("RAMA")).actId, 0);
}

TEST_P(SalesDocTest, NumbersOfASeries)
{
    // With no bill in the series the highest number counts as 0, so numbering starts at 1, and
    // there is no prefix to propose.
    EXPECT_EQ(NextDocNo(st(), 93, QStringLiteral("WS")), 1);
    EXPECT_EQ(DefaultPrefix(st(), 93), QString());
    // One Bill is changed and added again, so a field keeps its value until it is set anew. The
    // four bills are WS/1 of 10 May, WS/5 of 1 June, X/3 of 20 April and WS/9, which also has the
    // date 20 April and no lines.
    Bill b;
    b.act1Id = rama;
    const long long first = addBill(b);
    b.no = 5;
    b.date = QDate(2026, 6, 1);
    const long long second = addBill(b);
    b.pref = QStringLiteral("X");
    b.no = 3;
    b.date = QDate(2026, 4, 20);
    addBill(b);
    b.lines = 0;
    b.pref = QStringLiteral("WS");
    b.no = 9;
    const long long empty = addBill(b);

    // The highest number plus one: WS holds 1, 5 and 9, which gives 10. The bill without lines
    // counts here although FindDoc passes it over, because its number is used up all the same.
    EXPECT_EQ(NextDocNo(st(), 93, QStringLiteral(" ws ")), 10);
    EXPECT_EQ(NextDocNo(st(), 93, QStringLiteral("X")), 4);
    EXPECT_EQ(NextDocNo(st(), 95, QStringLiteral("WS")), 1);
    // The proposal follows the bill with the latest date, which is WS/5 of 1 June.
    EXPECT_EQ(DefaultPrefix(st(), 93), QStringLiteral("WS"));
    EXPECT_EQ(FindDoc(st(), 93, QStringLiteral("ws"), 5), second);
    EXPECT_EQ(FindDoc(st(), 93, QStringLiteral("WS"), 9), 0);  // no lines
    EXPECT_EQ(FindDoc(st(), 210, QStringLiteral("WS"), 5), 0);
    // The series includes the bill without lines and does not run by date: that bill is dated 20
    // April, before the other two, and still comes last.
    const QList<SeriesRow> ws = Series(st(), 93, QStringLiteral("WS"));
    ASSERT_EQ(ws.size(), 3);
    EXPECT_EQ(ws[0].spId, first);
    EXPECT_EQ(ws[1].spId, second);
    EXPECT_EQ(ws[2].spId, empty);
    // An empty prefix puts no limit on the list, so the X bill joins the three of WS.
    EXPECT_EQ(Series(st(), 93, QString()).size(), 4);
    EXPECT_EQ(NumberOf(st(), second).docNo, 5);
}

// The window's reads of a series answer as the statements they replaced did,
// over prefixes in any case and with blanks, an empty and a missing prefix,
// a tie of dates, another kind and another year.
TEST_P(SalesDocTest, TheSeriesReadsAnswerAsTheOlderStatements)
{
    // max() over no rows is NULL, which toLongLong turns into 0, so an unused series yields 1.
    // Prefixes are compared trimmed and in upper case on both sides, which makes "WS" and " ws "
    // one series.
    const auto oldNext = [&](int docId, const QString& prefix) {
        return yr().value("SELECT max(DocNo) FROM SP WHERE NewId = ? AND OldId = ? AND upper(trim(DocPref)) = ? AND "
                          "DocId = ?",
                          {st().gintNewId, st().gintOldId, prefix.trimmed().toUpper(), docId})
                   .toLongLong() +
               1;
    };
    // EXISTS leaves out bills without lines. If several bills match, the lowest SPId wins, and no
    // match reads as 0.
    const auto oldFind = [&](int docId, const QString& prefix, long long no) {
        return yr()
            .value("SELECT SP.SPId FROM SP WHERE SP.NewId = ? AND SP.OldId = ? AND SP.DocId = ? AND "
                   "upper(trim(SP.DocPref)) = ? AND SP.DocNo = ? AND "
                   "EXISTS (SELECT 1 FROM SPDet WHERE SPDet.SPId = SP.SPId) ORDER BY SP.SPId",
                   {st().gintNewId, st().gintOldId, docId, prefix.trimmed().toUpper(), no})
            .toLongLong();
    };
    // The latest date wins and the higher SPId breaks a tie. The prefix comes back as stored,
    // blanks and case included, and a NULL one reads as an empty string.
    const auto oldPrefix = [&](int docId) {
        QSqlQuery q = yr().exec("SELECT DocPref FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ? ORDER BY "
                                "DocDate DESC, SPId DESC",
                                {st().gintNewId, st().gintOldId, docId});
        return q.next() ? q.value(0).toString() : QString();
    };
    // Compares the three reads with their older statements for two kinds, five prefixes and five
    // numbers. It reads whatever the year holds at the time, so it is called again after each
    // change of the bills, and the trace names the state that failed.
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int docId : {93, 95}) {
            EXPECT_EQ(DefaultPrefix(st(), docId), oldPrefix(docId)) << docId;
            for (const QString& prefix : {QString("WS"), QString(" ws "), QString(), QString("x"), QString("Q")}) {
                EXPECT_EQ(NextDocNo(st(), docId, prefix), oldNext(docId, prefix))
                    << docId << " " << prefix.toStdString();
                for (long long no : {1, 5, 7, 8, 20})
                    EXPECT_EQ(FindDoc(st(), docId, prefix, no), oldFind(docId, prefix, no))
                        << docId << " " << prefix.toStdString() << " " << no;
            }
        }
    };
    // Returns the id of the new bill, which lets a caller alter its row straight afterwards. The
    // bill keeps the fixture's default lines, without which FindDoc would not see it.
    const auto bill = [&](int docId, const QString& pref, long long no, const QDate& date) {
        Bill b;
        b.act1Id = rama;
        b.docId = docId;
        b.pref = pref;
        b.no = no;
        b.date = date;
        return addBill(b);
    };
    check("no bills");
    bill(93, "WS", 5, QDate(2026, 6, 1));
    // Same date as WS/5 but entered later, so the tie has to be settled by SPId. Its prefix
    // differs in case and blanks while belonging to the same series.
    const long long tie = bill(93, " ws ", 7, QDate(2026, 6, 1));
    // The bill is added while the argument list is built, and the statement then sets its prefix.
    // This row and the next pin down NULL and '' in the table, whatever saving an empty prefix
    // stores.
    yr().execute("UPDATE SP SET DocPref = NULL WHERE SPId = ?", {bill(93, "", 20, QDate(2026, 5, 1))});
    yr().execute("UPDATE SP SET DocPref = '' WHERE SPId = ?", {bill(93, "", 8, QDate(2026, 5, 2))});
    // The bill of kind 95 and the one moved to another OldId are dated after the rest. A read that
    // forgot the kind or the year would propose "x" or "Q" for kind 93.
    bill(95, "x", 1, QDate(2026, 12, 1));
    yr().execute("UPDATE SP SET OldId = ? WHERE SPId = ?", {st().gintOldId + 1, bill(93, "Q", 1, QDate(2027, 1, 1))});
    check("bills");
    // The proposed prefix is the stored text, untrimmed, yet the two checks below find the same
    // bill under "WS" and count its 7, which makes 8 the next number.
    EXPECT_EQ(DefaultPrefix(st(), 93), " ws ");
    EXPECT_EQ(FindDoc(st(), 93, "WS", 7), tie);
    EXPECT_EQ(NextDocNo(st(), 93, "WS"), 8);
    // The latest bill has no prefix: an empty one, as before.
    yr().execute("UPDATE SP SET DocPref = NULL, DocDate = ? WHERE SPId = ?", {QDate(2026, 7, 1), tie});
    check("latest without a prefix");
    EXPECT_EQ(DefaultPrefix(st(), 93), QString());
}

// Opening the window and finding a bill read one step of an index each,
// never the year's other bills of the kind.
TEST_P(SalesDocTest, TheSeriesReadsTakeOneIndexStep)
{
    if (GetParam() != BackEnd::Files)
        GTEST_SKIP() << "the plan asked for is the embedded database's";
    // Column 3 of SQLite's EXPLAIN QUERY PLAN holds the readable detail. The steps are joined into
    // one text, so a check can look for a phrase anywhere in the plan.
    const auto plan = [&](const QString& sql, const QVariantList& params) {
        QStringList lines;
        QSqlQuery q = yr().exec("EXPLAIN QUERY PLAN " + sql, params);
        while (q.next())
            lines << q.value(3).toString();
        return lines.join('\n');
    };
    // The ...Text functions return the SQL and fill p with its values. The lambda takes its
    // parameters by reference, so it sees p as filled; taken by value, p might be copied before
    // the call that fills it, since the order in which arguments are evaluated is not fixed.
    QVariantList p;
    const QString latest = plan(DefaultPrefixText(st(), 93, p), p);
    EXPECT_TRUE(latest.contains("INDEX SP_KindLatest (NewId=? AND OldId=? AND DocId=?)")) << latest.toStdString();
    // SQLite reports a temporary B-tree when it has to sort rows itself. Its absence shows that
    // the index already delivers the bills in the order wanted, so the read can stop at the first.
    EXPECT_FALSE(latest.contains("TEMP B-TREE")) << latest.toStdString();
    const QString next = plan(TradeDoc::NextDocNoText(st(), 93, " ws ", p), p);
    // SQLite prints <expr> for an indexed expression. The index is used only while the expression
    // in the statement matches the one in the index, so a change to how prefixes are compared must
    // be made in both.
    EXPECT_TRUE(next.contains("SP_DocPrefKey (DocId=? AND <expr>=? AND NewId=? AND OldId=?)")) << next.toStdString();
    const QString find = plan(TradeDoc::FindDocText(st(), 93, "ws", 5, p), p);
    // No closing bracket is expected after DocNo, so further terms may follow it in the index
    // step.
    EXPECT_TRUE(find.contains("SP_DocPrefKey (DocId=? AND <expr>=? AND NewId=? AND OldId=? AND DocNo=?"))
        << find.toStdString();
}

TEST_P(SalesDocTest, LoadsHeaderLinksAndLines)
{
    // A cash bill: act1Id is the cash account and cntId the customer at the counter. The loaded
    // party must be that customer, while act1Id still reads 1.
    Bill b;
    b.act1Id = 1;
    b.cntId = shop;
    b.grp1Id = 2;
    b.mOut = 1;
    b.freightType = QStringLiteral("2");
    b.linkId = 77;
    const long long spId = addBill(b);
    // FromId 77 matches the bill's linkId, which is how the load finds this link: its own id 90
    // and its engineFromId 555 return in rtnLinks.
    TestDocLink(st()).id(90).module(20).fromId(77).engine(1).engineFromId(555).insert();

    // The ids of the lines are given out on insert, so the second line is looked up by its serial
    // number before a batch movement is tied to it.
    const long long secondLine =
        yr().value(QStringLiteral("SELECT SPDetId FROM SPDet WHERE SPId = ? AND SrNo = 2"), {spId}).toLongLong();
    TestBatchMove(st()).id(1).batchId(44).spId(spId).spDetId(secondLine).insert();

    const LoadedDoc d = LoadDoc(st(), spId, 93, false);
    ASSERT_TRUE(d.found);
    // Neither product is under batch control: no batch, whatever movement
    // the line has.
    EXPECT_EQ(CellText(d.lines[1], ColPrdEntId), QStringLiteral("0"));
    EXPECT_EQ(CellText(d.lines[0], ColPrdEntId), QStringLiteral("0"));
    EXPECT_EQ(d.docPref, QStringLiteral("WS"));
    EXPECT_EQ(d.docNo, 1);
    EXPECT_EQ(d.docDate, QDate(2026, 5, 10));
    EXPECT_EQ(d.dueDays, QStringLiteral("15"));
    EXPECT_TRUE(d.cash);
    EXPECT_EQ(d.party.actId, shop);  // the counter's customer
    EXPECT_EQ(d.party.code, QStringLiteral("CNT"));
    EXPECT_EQ(d.act1Id, 1);
    EXPECT_EQ(d.salesman.name, QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(d.areaId, 2);
    EXPECT_EQ(d.areaName, QStringLiteral("South"));
    EXPECT_EQ(d.dcNo, QStringLiteral("DC-7"));
    EXPECT_EQ(d.freightType, QStringLiteral("Paid"));
    EXPECT_EQ(d.freightVal, 120);
    EXPECT_EQ(d.sTaxType, 2);
    EXPECT_EQ(d.lessOthVal, 1.5);
    EXPECT_EQ(d.roundUp, -0.25);
    EXPECT_EQ(d.gdnId, 2);
    EXPECT_EQ(d.costId, 2);
    EXPECT_TRUE(d.dontUpdateStock);
    EXPECT_EQ(d.trptMode, QStringLiteral("Rail"));
    EXPECT_EQ(d.transferText, QStringLiteral("Transfered to server on 12-05-2026"));
    EXPECT_GT(d.links.vchLinkId, 0);
    EXPECT_EQ(d.links.file1Id,
              yr().value(QStringLiteral("SELECT File1Id FROM SP WHERE SPId = ?"), {spId}).toLongLong());
    EXPECT_EQ(d.links.sf1Id, spId * 10);
    EXPECT_EQ(d.rtnLinks.vchLinkId, 90);
    EXPECT_EQ(d.rtnLinks.file1Id, 555);
    // Stops the test here if a line is missing, since the checks below index the list.
    ASSERT_EQ(d.lines.size(), 2);
    const SalesLine& l = d.lines[1];
    EXPECT_EQ(CellText(l, ColSr), QStringLiteral("2"));
    EXPECT_EQ(CellText(l, ColCode), QStringLiteral("AMX"));
    EXPECT_EQ(CellText(l, ColName), QStringLiteral("AMOXYCILLIN 250"));
    EXPECT_EQ(CellText(l, ColHsn), QStringLiteral("3004"));
    EXPECT_EQ(CellText(l, ColBatch), QStringLiteral("B2"));
    EXPECT_EQ(CellText(l, ColExpiry), QStringLiteral("31/Mar/2028"));
    EXPECT_EQ(CellText(l, ColBestBefore), QString());  // none stored
    EXPECT_EQ(CellText(l, ColUnit), QStringLiteral("Stp"));
    EXPECT_EQ(CellText(l, ColQty), QStringLiteral("20"));
    EXPECT_EQ(CellText(l, ColRate), QStringLiteral("22"));
    EXPECT_EQ(CellText(l, ColAmount), QStringLiteral("440.00"));
    EXPECT_EQ(CellText(l, ColTaxType), QStringLiteral("GST"));
    EXPECT_EQ(CellText(l, ColSgstVal), QStringLiteral("2.40"));
    EXPECT_EQ(l.prdId(), 102);
    EXPECT_EQ(CellText(l, ColPurRate), QStringLiteral("0"));  // no purchase of the product
    EXPECT_EQ(CellText(l, ColBasUnitId), QStringLiteral("2"));
    EXPECT_FALSE(d.otherSettings);

    // The id exists, but as a bill of kind 93, so asking for it as kind 95 finds nothing.
    EXPECT_FALSE(LoadDoc(st(), spId, 95, false).found);
    // A bill without lines is not loaded, even under its own kind. It takes number 2 because WS/1
    // is already used.
    b.lines = 0;
    b.no = 2;
    EXPECT_FALSE(LoadDoc(st(), addBill(b), 93, false).found);
}

TEST_P(SalesDocTest, LineTaxUnderFooterTaxIsCleared)
{
    // Both bills carry line tax, and the last argument of LoadDoc makes the difference: with true
    // the tax is cleared to 0.00 and otherSettings reports it, with false otherSettings stays off.
    Bill b;
    b.act1Id = rama;
    b.lineTax = 4;
    const LoadedDoc d = LoadDoc(st(), addBill(b), 93, true);
    ASSERT_TRUE(d.found);
    EXPECT_TRUE(d.otherSettings);
    EXPECT_EQ(CellText(d.lines[0], ColTaxVal), QStringLiteral("0.00"));
    b.no = 2;  // a number is used once in its series
    EXPECT_FALSE(LoadDoc(st(), addBill(b), 93, false).otherSettings);
}

TEST(SalesDocRules, TaxCaptionsTurnOnTheGstDate)
{
    // The two dates are neighbours, the last day before GST came into force in India and its
    // first, so a comparison that is off by one day fails here.
    const TaxCaptions before = TaxCaptionsFor(QDate(2017, 6, 30));
    EXPECT_EQ(before.rate, QStringLiteral("TAX %"));
    EXPECT_EQ(before.value, QStringLiteral("TAX Val"));
    EXPECT_TRUE(before.taxTypeShown);
    const TaxCaptions after = TaxCaptionsFor(QDate(2017, 7, 1));
    EXPECT_EQ(after.rate, QStringLiteral("CGST %"));
    EXPECT_EQ(after.value, QStringLiteral("CGST Val"));
    EXPECT_FALSE(after.taxTypeShown);
}

TEST_P(SalesDocTest, GridColumnsKeepTheirNumbers)
{
    const QList<GridColumn> cols = GridColumns(st());
    // The Col constants index this list directly. A column added to one but not to the other would
    // shift or overrun the checks below, so the size is settled first.
    ASSERT_EQ(cols.size(), ColCount);
    // The trailing blanks belong to the header and are compared here; the two headers further down
    // are trimmed first.
    EXPECT_EQ(cols[ColBatch].header, QStringLiteral("Batch No.        "));
    EXPECT_EQ(cols[ColExpiry].header, QStringLiteral("Expiry Date         "));
    EXPECT_EQ(cols[ColDcId].header.trimmed(), QStringLiteral("DCId"));
    EXPECT_EQ(cols[ColEdited].header.trimmed(), QStringLiteral("Edited"));
    const ColKinds k = InitialColKinds();
    EXPECT_TRUE(k.readOnly(ColStock));
    EXPECT_FALSE(k.readOnly(ColQty));
    EXPECT_EQ(k.index[ColPack], -1);  // no entry: never read-only
    EXPECT_EQ(k.kind[ColName], KindList);
    EXPECT_EQ(k.kind[ColExpiry], KindDate);
}

// Without this the TEST_P cases would not run at all. The SalesDocRules tests are plain TESTs,
// since they use no database.
INSTANTIATE_BOTH_BACKENDS(SalesDocTest);

}  // namespace

// Every column reads and writes a field of its own; an emptied cell reads
// back empty (saved as NULL, shown as ""), not as 0.
TEST(SalesDocRules, EachColumnTakesItsOwnFieldAndAnEmptyCellStaysEmpty)
{
    // The sweep starts past the serial column. The two date columns are named apart, and ColExpiry
    // is not among them: the cell table further down shows it keeping typed text as well as a
    // date.
    GridCells::ExpectOwnFields(EmptyLine(1), ColSr + 1, ColCount, &Cell, &SetCell, &CellText, {ColMfgDate, ColDcDate});
}

TEST(SalesDocRules, AnIdColumnIsEmptyUntilItTakesANumberAndZeroIsANumber)
{
    // Pairs each id column with the field it must write. A new id column is covered only once it
    // is paired here.
    GridCells::ExpectIdColumns(EmptyLine(1),
                               {{ColPrdId, &TradeLine::productId},
                                {ColUnitId, &TradeLine::unitId},
                                {ColPrdEntId, &TradeLine::prdEntId},
                                {ColDcId, &TradeLine::dcId},
                                {ColBasUnitId, &TradeLine::baseUnitId}},
                               &Cell, &SetCell, &CellText);
}

TEST(SalesDocRules, ACellShowsADateATypedTextAndAZeroAsTheyAre)
{
    struct Case {
        int col;
        QVariant value;
        const char* shown;
    };
    // The expiry cell keeps what was typed, so "12/27" is not turned into a date. A zero amount
    // shows "0.00" while an empty one shows nothing, and quantities lose surrounding blanks and
    // needless decimals.
    const Case cases[] = {
        {ColExpiry, QDate(2027, 12, 31), "31/Dec/2027"},
        {ColExpiry, QStringLiteral("12/27"), "12/27"},
        {ColMfgDate, QDate(2026, 1, 1), "01/Jan/2026"},
        {ColAmount, 0.0, "0.00"},
        {ColAmount, QVariant(), ""},
        {ColQty, 2.5, "2.5"},
        {ColQty, QStringLiteral(" 2.5 "), "2.5"},
        // A number cell holds a number: text that is none reads as 0.
        {ColQty, QStringLiteral("abc"), "0"},
        {ColTaxType, QStringLiteral("GST"), "GST"},
        {ColEdited, QStringLiteral("1"), "1"},
        {ColEdited, QVariant(), ""},
        {ColBasUnitId, 2, "2"},
        {ColBasUnitId, QVariant(), ""},
    };
    for (const Case& c : cases) {
        // A fresh line for each case, so that no value is left over from the case before.
        SalesLine l = EmptyLine(1);
        SetCell(l, c.col, c.value);
        EXPECT_EQ(CellText(l, c.col), QString::fromLatin1(c.shown)) << c.col << " " << c.shown;
    }
}

// The Pack cell shows the text it was given; the line keeps the figure the
// text begins with, which its row saves, and none once the cell is emptied.
TEST(SalesDocRules, ThePackCellShowsItsTextAndTheLineKeepsItsFigure)
{
    struct Case {
        QVariant cell;
        const char* shown;
        std::optional<double> figure;
    };
    // The figure is the number at the start of the text: "1x15" gives 1, not 15, and " 2.5 Strip"
    // gives 2.5 although the shown text keeps its blank. Text without a leading number gives 0. An
    // empty string is still text and gives 0; only a null value leaves no figure.
    const Case cases[] = {
        {QStringLiteral("10's"), "10's", 10},
        {QStringLiteral("1x15"), "1x15", 1},
        {QStringLiteral(" 2.5 Strip"), " 2.5 Strip", 2.5},
        {QStringLiteral("Strip"), "Strip", 0},
        {QStringLiteral(""), "", 0},
        {12.5, "12.5", 12.5},
        {0.0, "0", 0},
        {QVariant(), "", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string at = c.cell.toString().toStdString();
        SalesLine l = EmptyLine(1);
        SetCell(l, ColPack, c.cell);
        EXPECT_EQ(CellText(l, ColPack), QString::fromLatin1(c.shown)) << at;
        EXPECT_EQ(l.pack, c.cell.isNull() ? QString() : QString::fromLatin1(c.shown)) << at;
        EXPECT_EQ(l.packQty, c.figure) << at;
        // Emptying the cell must clear the text and the figure together. Comparing with an
        // untouched line also catches a change to some other field.
        SetCell(l, ColPack, QVariant());
        EXPECT_TRUE(l == EmptyLine(1)) << at;
    }
}
