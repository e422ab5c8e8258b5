// Quotations without the window: the line fill and its editors, the checks
// before a save, the save of a new and an edited quotation with its lines
// and terms, the number taken meanwhile, the read and the deletion, each all
// or nothing.
#include "QuotationFixture.h"
#include "sales/SavedRows.h"

#include <QSqlQuery>

using namespace QuotationDoc;

// Drives quotations through filling, saving, loading and deleting against a test database, once
// for each backend. A test takes a ready quotation from the fixture, spoils or edits it, passes it
// to the document functions, then looks in two places: the year database for the rows written and
// the recorder for the message boxes shown. Save works on the caller's object and updates its id
// and number, so later steps in a test depend on the saves before them. Several checks count whole
// tables, so a test has to start with no quotation saved.
class QuotationDocTest : public QuotationFixture {};

TEST_P(QuotationDocTest, AProductFillsItsLineWithTheSalesRateAndAnotherUnitTakesThePurchaseRate)
{
    Line l;
    l.qty = 7;
    // The code is found despite the spaces around it and the lower case. The last argument, 0,
    // means no party, so the general rate applies.
    ASSERT_TRUE(FillProduct(st(), l, TradeDoc::ProductIdByCode(st(), QStringLiteral(" pcm ")), QDate(2026, 5, 12), 0));
    EXPECT_EQ(l.prdId, 101);
    EXPECT_EQ(l.code, QStringLiteral("PCM"));
    EXPECT_EQ(l.name, QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(l.unitId, 2);
    EXPECT_EQ(l.unit, QStringLiteral("Stp"));
    // Filling replaces the 7 set beforehand with 1, so the amount equals the rate.
    EXPECT_DOUBLE_EQ(l.qty, 1);
    EXPECT_DOUBLE_EQ(l.rate, 12.5);
    EXPECT_DOUBLE_EQ(l.amount, 12.5);

    // The party's own rate comes first.
    Line own;
    // Same product and date, but the party has a strip rate of its own, 11.75, which wins over the
    // general 12.5.
    ASSERT_TRUE(FillProduct(st(), own, 101, QDate(2026, 5, 12), rama));
    EXPECT_DOUBLE_EQ(own.rate, 11.75);

    // The quantity is changed first to show that a change of unit keeps it. The carton's general
    // row holds 130 for sales and 90 for purchase; the unit change takes 90, so the amount is 3 x
    // 90 = 270.
    ASSERT_TRUE(TakeQty(l, 3));
    ChangeUnit(st(), l, kCarton, QStringLiteral("Nos"), QDate(2026, 5, 12), 0);
    EXPECT_DOUBLE_EQ(l.qty, 3);
    EXPECT_DOUBLE_EQ(l.rate, 90);
    EXPECT_DOUBLE_EQ(l.amount, 270);

    // An unknown product returns false and must leave the line as it was, still holding product
    // 101.
    EXPECT_FALSE(FillProduct(st(), l, 999, QDate(2026, 5, 12), 0));
    EXPECT_EQ(l.prdId, 101);
    // Both name lookups ignore case and outer spaces. A term name that matches nothing gives 0,
    // not an error.
    EXPECT_EQ(ProductByName(st(), QStringLiteral("amoxycillin 250 ")), 102);
    EXPECT_EQ(TermByName(st(), QStringLiteral(" payment")), kPayment);
    EXPECT_EQ(TermByName(st(), QStringLiteral("Freight")), 0);
}

TEST_P(QuotationDocTest, TheEditorsRefuseZeroAndAnAmountSetsTheRateToTwoDecimals)
{
    Line l = qline(101, 3, 2, 10);
    // A refused value must change nothing: the amount is still 3 x 10 = 30 after all three
    // attempts.
    EXPECT_FALSE(TakeQty(l, 0));
    EXPECT_FALSE(TakeRate(l, -1));
    EXPECT_FALSE(TakeAmount(l, 0));
    EXPECT_DOUBLE_EQ(l.amount, 30);
    // The typed amount is kept and the rate is derived from it: 100 / 3 is rounded to 33.33.
    // Multiplying back would give 99.99, so the amount must not be recalculated here.
    ASSERT_TRUE(TakeAmount(l, 100));
    EXPECT_DOUBLE_EQ(l.rate, 33.33);
    EXPECT_DOUBLE_EQ(l.amount, 100);
    // A new rate or quantity does recalculate the amount, 3 x 4.5 = 13.5 and then 2 x 4.5 = 9,
    // which drops the amount typed before.
    ASSERT_TRUE(TakeRate(l, 4.5));
    EXPECT_DOUBLE_EQ(l.amount, 13.5);
    ASSERT_TRUE(TakeQty(l, 2));
    EXPECT_DOUBLE_EQ(l.amount, 9);
    EXPECT_DOUBLE_EQ(Net({l, qline(102, 1, 2, 0.5)}), 9.5);
}

TEST_P(QuotationDocTest, EachCheckRefusesWithItsMessageAndWritesNothing)
{
    // One way to spoil a valid quotation, with the message and the place to put the cursor that
    // must follow. The row is the index of the faulty line, or -1 when no single line is at fault.
    struct Case {
        const char* what;
        std::function<void(Quotation&)> spoil;
        QString text;
        Focus focus;
        int row;
    };
    // Each case breaks one thing only, so no other check can answer first. A number of blanks
    // counts as missing, and the zero amount sits in the second line to prove that row 1 is
    // reported, not just the first.
    const QList<Case> cases{
        {"no party", [](Quotation& q) { q.partyId = 0; }, QStringLiteral("Please select the party."), Focus::Party, -1},
        {"no number", [](Quotation& q) { q.docNo = QStringLiteral(" "); },
         QStringLiteral("Please enter the document number."), Focus::DocNo, -1},
        {"no line", [](Quotation& q) { q.lines.clear(); }, QStringLiteral("Please select at least one product."),
         Focus::Grid, -1},
        {"a line of 0", [](Quotation& q) { q.lines[1].amount = 0; }, QStringLiteral("Amount should not be zero."),
         Focus::Grid, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder is shared by all cases; without clearing it the count of one box below
        // would fail from the second case on.
        rec.clear();
        Quotation q = quotation();
        c.spoil(q);
        const Result r = Save(st(), q);
        EXPECT_EQ(r.status, Status::Refused);
        EXPECT_EQ(r.check.focus, c.focus);
        EXPECT_EQ(r.check.row, c.row);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, c.text);
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    }
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP")).toLongLong(), 0);
}

TEST_P(QuotationDocTest, ANewQuotationIsSavedWithItsLinesInTheFirstUnitAndItsTermsAndReadBack)
{
    Quotation q = quotation();
    const Result r = Save(st(), q);
    ASSERT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.boxes.empty());
    // Save writes the new id back and clears the new flag, so saving the same object again is an
    // edit and not a second quotation.
    EXPECT_EQ(q.spId, r.spId);
    EXPECT_FALSE(q.newDoc);

    const QStringList sp =
        rows(yr(),
             QStringLiteral("SELECT DocId, DocPref, DocNo, Act1Id, Grp1Id, Act2Id, Grp2Id, BillNo, DocRmk, UpStk, "
                            "GdnId, SManId, DiscVal, IssTime, File1Id FROM SP WHERE SPId = ?"),
             {r.spId});
    ASSERT_EQ(sp.size(), 1);
    EXPECT_EQ(sp[0], QStringLiteral("docid=77 docpref=Q docno=1 act1id=%1 grp1id=4 act2id=2 grp2id=6 billno=ENQ-7 "
                                    "docrmk=Valid for a month upstk=1 gdnid=0 smanid=0 discval=0 isstime=00:00 "
                                    "file1id=0")
                         .arg(rama));
    // Quantity and rate stay as entered, while the base columns are in the first unit. Two cartons
    // of ten strips become 20 strips, and 90 a carton becomes 9 a strip, so both pairs give 180.
    EXPECT_EQ(rows(yr(),
                   QStringLiteral("SELECT SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate FROM SPDet WHERE "
                                  "SPId = ? ORDER BY SPDetId"),
                   {r.spId}),
              QStringList({QStringLiteral("srno=1 prdid=101 qty=10 unitid=2 rate=12.5 basqty=10 basrate=12.5"),
                           QStringLiteral("srno=2 prdid=101 qty=2 unitid=1 rate=90 basqty=20 basrate=9")}));
    EXPECT_EQ(
        rows(yr(), QStringLiteral("SELECT TermId, TermVal FROM SPTerm WHERE SPId = ? ORDER BY SPTermId"), {r.spId}),
        QStringList(
            {QStringLiteral("termid=1 termval=Within 3 days"), QStringLiteral("termid=2 termval=15 days credit")}));
    // Nothing moves stock or posts.
    EXPECT_EQ(count("SELECT count(*) FROM PrdEntDet WHERE SPId = ?", r.spId), 0);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM File1")).toLongLong(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1")).toLongLong(), 0);

    // The party's code and name and the lines' amounts are checked here because the fixture sets
    // no party code or name; they must come from the read. The net is 125 + 180 = 305.
    const std::optional<Quotation> back = Load(st(), r.spId);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->docPref, QStringLiteral("Q"));
    EXPECT_EQ(back->docNo, QStringLiteral("1"));
    EXPECT_EQ(back->docDate, QDate(2026, 5, 12));
    EXPECT_EQ(back->billDate, QDate(2026, 5, 9));
    EXPECT_EQ(back->partyCode, QStringLiteral("RAMA"));
    EXPECT_EQ(back->partyName, QStringLiteral("RAMA MEDICALS"));
    ASSERT_EQ(back->lines.size(), 2);
    EXPECT_EQ(back->lines[1].unit, QStringLiteral("Nos"));
    EXPECT_EQ(back->lines[1].code, QStringLiteral("PCM"));
    EXPECT_DOUBLE_EQ(back->lines[1].amount, 180);
    EXPECT_DOUBLE_EQ(Net(back->lines), 305);
    ASSERT_EQ(back->terms.size(), 2);
    EXPECT_EQ(back->terms[0].name, QStringLiteral("Delivery"));
    EXPECT_EQ(back->terms[1].value, QStringLiteral("15 days credit"));
    // A quotation is not read as another kind's document.
    yr().execute(QStringLiteral("UPDATE SP SET DocId = 93 WHERE SPId = ?"), {r.spId});
    // With its kind changed the document is refused by a plain read; passing true as the third
    // argument lifts that check.
    EXPECT_FALSE(Load(st(), r.spId).has_value());
    EXPECT_TRUE(Load(st(), r.spId, true).has_value());
}

// Every column of every row a new quotation and its edit write stays as it is.
TEST_P(QuotationDocTest, TheQuotationsRowsAreWrittenColumnByColumnAsBefore)
{
    Quotation q = quotation();
    ASSERT_TRUE(Save(st(), q).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    // Built with number 1 like the first, so it takes the next number. It stays unedited, so the
    // compared rows hold an untouched quotation beside one that lost its second line and first
    // term.
    Quotation other = quotation();
    ASSERT_TRUE(Save(st(), other).saved());
    q.lines.removeLast();
    q.terms.removeFirst();
    ASSERT_TRUE(Save(st(), q).saved());
    EXPECT_TRUE(rowsAsGolden(yr(), QStringLiteral("quotation-rows"), GetParam()));
}

TEST_P(QuotationDocTest, ANumberTakenMeanwhileGivesTheNextOfThePrefixWithoutAWord)
{
    Quotation first = quotation();
    ASSERT_TRUE(Save(st(), first).saved());
    Quotation second = quotation();
    // The prefix differs in case and spaces but still counts as the same series, so number 1 is
    // taken and 2 is given. The prefix itself is stored as typed.
    second.docPref = QStringLiteral(" q ");
    const Result r = Save(st(), second);
    ASSERT_TRUE(r.saved());
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(r.docNo, 2);
    EXPECT_EQ(second.docNo, QStringLiteral("2"));
    EXPECT_EQ(yr().value(QStringLiteral("SELECT DocPref FROM SP WHERE SPId = ?"), {r.spId}).toString(),
              QStringLiteral(" q "));
}

TEST_P(QuotationDocTest, AnEditKeepsItsIdAndNumberAndWritesLinesAndTermsAfresh)
{
    Quotation q = quotation();
    ASSERT_TRUE(Save(st(), q).saved());
    const long long spId = q.spId;

    Quotation e = *Load(st(), spId);
    // Prefix and number are changed on purpose: an edit must keep the stored Q and 1 whatever the
    // object holds.
    e.docPref = QStringLiteral("ignored");
    e.docNo = QStringLiteral("99");
    e.lines = {qline(102, 4, 2, 40)};
    e.terms = {{kPayment, QStringLiteral("Payment"), QStringLiteral("Advance")}};
    e.docRmk = QStringLiteral("Revised");
    const Result r = Save(st(), e);
    ASSERT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(r.spId, spId);
    // No filter on the id, so a second header, or a line or term left from before the edit, would
    // show up as an extra row.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT DocPref, DocNo, DocRmk FROM SP")),
              QStringList({QStringLiteral("docpref=Q docno=1 docrmk=Revised")}));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPId, SrNo, PrdId, Qty, Rate FROM SPDet")),
              QStringList({QStringLiteral("spid=%1 srno=1 prdid=102 qty=4 rate=40").arg(spId)}));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT TermId, TermVal FROM SPTerm")),
              QStringList({QStringLiteral("termid=2 termval=Advance")}));
}

TEST_P(QuotationDocTest, AnEditOfAQuotationDeletedElsewhereSaysSoAndWritesNothing)
{
    Quotation q = quotation();
    ASSERT_TRUE(Save(st(), q).saved());
    Quotation e = *Load(st(), q.spId);
    // The deletion comes after the load, so the edited copy still carries an id whose header is
    // gone. Save must notice this before writing, or lines and terms would remain without a
    // header.
    Delete(st(), q.spId);
    rec.clear();
    const Result r = Save(st(), e);
    EXPECT_EQ(r.status, Status::Deleted);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Can't save. Somebody else has deleted this record."));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Warning);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SPDet")).toLongLong(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SPTerm")).toLongLong(), 0);
}

TEST_P(QuotationDocTest, ASaveThatFailsHalfWayLeavesNothingAndSaysSo)
{
    // Save calls the probe at its stages; throwing at one of them imitates a database failure
    // after the header, after the lines, or just before the commit.
    for (Probe at : {Probe::HeaderWritten, Probe::LinesWritten, Probe::BeforeCommit}) {
        rec.clear();
        Quotation q = quotation();
        const QString before = savedRows(yr());
        const Result r = Save(st(), q, [at](Probe p) {
            if (p == at)
                throw DbError(DbError::Kind::Other, QStringLiteral("Saving"), QStringLiteral("1"),
                              QStringLiteral("disk full"));
        });
        // Save catches the error itself, rolls back and reports it in one box, so the rows must
        // equal the snapshot taken before the call.
        EXPECT_EQ(savedRows(yr()), before);
        EXPECT_EQ(r.status, Status::Failed);
        EXPECT_EQ(rec.boxes.size(), 1u);
        for (const char* table : {"SP", "SPDet", "SPTerm"})
            EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toLongLong(), 0)
                << table;
    }
}

TEST_P(QuotationDocTest, ADeleteRemovesOnlyThatQuotationAndAFailureRemovesNothing)
{
    Quotation a = quotation();
    ASSERT_TRUE(Save(st(), a).saved());
    Quotation b = quotation();
    b.docNo = QStringLiteral("2");
    ASSERT_TRUE(Save(st(), b).saved());

    // Unlike Save, Delete lets the error reach its caller. The header and both lines must still be
    // there afterwards.
    EXPECT_THROW(Delete(st(), a.spId,
                        [] {
                            throw DbError(DbError::Kind::Other, QStringLiteral("Deleting"), QStringLiteral("1"),
                                          QStringLiteral("x"));
                        }),
                 DbError);
    EXPECT_EQ(count("SELECT count(*) FROM SP WHERE SPId = ?", a.spId), 1);
    EXPECT_EQ(count("SELECT count(*) FROM SPDet WHERE SPId = ?", a.spId), 2);

    Delete(st(), a.spId);
    for (const char* sql : {"SELECT count(*) FROM SP WHERE SPId = ?", "SELECT count(*) FROM SPDet WHERE SPId = ?",
                            "SELECT count(*) FROM SPTerm WHERE SPId = ?"}) {
        EXPECT_EQ(count(sql, a.spId), 0) << sql;
        // The second quotation must keep rows in all three tables, which a deletion without the id
        // condition would empty.
        EXPECT_GT(count(sql, b.spId), 0) << sql;
    }
}

TEST_P(QuotationDocTest, TheListsOfferThePartyGroupsTheProductsAndTheTerms)
{
    QStringList parties;
    for (const TradeDoc::Item& i : Parties(st()))
        parties << i.name;
    EXPECT_TRUE(parties.contains(QStringLiteral("RAMA MEDICALS")));
    EXPECT_TRUE(parties.contains(QStringLiteral("Cash Account")));
    EXPECT_TRUE(parties.contains(QStringLiteral("RAVI KUMAR")));  // a salesman: an employee
    EXPECT_FALSE(parties.contains(QStringLiteral("Sales Account")));
    ASSERT_EQ(Products(st()).size(), 2);
    // Product 102 comes before 101, so the list does not follow the ids.
    EXPECT_EQ(Products(st())[0].name, QStringLiteral("AMOXYCILLIN 250"));
    ASSERT_EQ(Terms(st()).size(), 2);
    EXPECT_EQ(Terms(st())[1].id, kPayment);
}

INSTANTIATE_BOTH_BACKENDS(QuotationDocTest);
