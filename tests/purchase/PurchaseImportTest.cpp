/*
 * Exports a sales bill from one company, imports the file into another and compares the resulting
 * purchase lines and master rows with what was sold. The fixture builds the seller's masters,
 * exportBill writes the file and openBuyer then switches to a new company, so the export has to
 * come before the switch. Tests of bad input change the written file by SQL or make one of their
 * own, and count master rows before and after, because a refused import may leave nothing behind.
 * Queries through mst() speak of the company open at that moment.
 */
#include "purchase/PurchaseImport.h"

#include "PurLineTest.h"
#include "core/Databases.h"
#include "sales/ExportPurchase.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace PurchaseDoc;
using namespace PurLineTest;

namespace PurchaseImportTests {

using PurchaseImport::Result;
using PurLineContext::Context;

// Holds the seller's side of the exchange. Tests that do not call openBuyer import into the
// seller's own company, where party and products are already known.
class PurchaseImportTest : public StockTest {
protected:
    // Ids in the seller's master, 0 until SetUp has made the products. They mean nothing in the
    // buyer's company, where the import gives products ids of their own.
    long long para = 0;
    long long amoxy = 0;
    // The name handed to the export. The file to import is the one TargetFile derives from it,
    // which is what exportBill returns.
    QString file;
    // The lines of the last exportBill, kept so that a test can hold the imported lines against
    // them.
    QList<ExportPurchase::Line> sold;

    void SetUp() override
    {
        // A skip or fatal failure in the base SetUp only leaves that function. Without the check
        // below, the inserts would go on without a usable database.
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The seller's masters: groups, name parts, the buyer's account.
        TestProductMainGroup(st())
            .id(71)
            .newId(newId)
            .name(QStringLiteral("TABLETS MAIN"))
            .code(QStringLiteral("TM"))
            .insert();
        // The group hangs under main group 71, so the import has two levels to build again in the
        // buyer's company.
        TestProductGroup(st())
            .id(72)
            .newId(newId)
            .name(QStringLiteral("ANALGESIC"))
            .mainId(71)
            .code(QStringLiteral("AN"))
            .insert();

        TestProductName(mst(), 3).id(5).newId(newId).name(QStringLiteral("500MG")).insert();
        para = product(QStringLiteral("PARACIP 500"), 72);
        amoxy = product(QStringLiteral("AMOXY 250"), 72);
        // Both products share name part 5. The buyer must therefore end up with one such part used
        // by two products, not with two parts.
        mst().exec("UPDATE PrdMst SET PrdId3 = 5, PrdType = '3' WHERE PrdId IN (?, ?)", {para, amoxy});
        TestAccountGroup(st())
            .id(140)
            .newId(newId)
            .oldId(oldId)
            .name(QStringLiteral("RETAIL CHEMISTS"))
            .type(QStringLiteral("PRTY"))
            .code(QStringLiteral("RC"))
            .set(QStringLiteral("ActMnGrpId"), 3)
            .insert();

        // The account has two codes, SM07 and 207. The export sends 207, so a result of SM07 shows
        // that the code came from the local account and not from the file.
        TestAccount(st())
            .id(900)
            .newId(newId)
            .oldId(oldId)
            .name(QStringLiteral("SHREE MEDICALS"))
            .type(QStringLiteral("PRTY"))
            .grpId(140)
            .code(QStringLiteral("SM07"))
            .code2(207)
            .insert();
        file = env->dir.filePath(QStringLiteral("bill"));
    }

    // Works out the line's money from quantity, rate and percentages, so the tests have figures to
    // check the import's own calculation against.
    ExportPurchase::Line soldLine(int sr, long long prdId, const QString& name, double qty, double rate, double disc,
                                  double tax, const QString& batch, const QDate& expiry)
    {
        ExportPurchase::Line l;
        l.srNo = sr;
        l.prdId = prdId;
        l.prdCode = QString("C%1").arg(prdId);
        l.prdName = name;
        l.qty = qty;
        // One free piece on each of the three lines makes up the 3 in the bill's header.
        l.freeQty = 1;
        l.unitId = STRIP;
        l.unitName = QStringLiteral("STRIP");
        l.rate = rate;
        l.basRate = rate;
        // Kept apart from the rate, so that the two columns cannot be mixed up unnoticed: a rate
        // of 20 gives an MRP of 30.
        l.mrp = rate * 1.5;
        l.disc1Rate = disc;
        l.disc1Val = qty * rate * disc / 100;
        l.taxRate = tax;
        // Tax is taken on the amount after discount. For 10 at 20 with 5 % off: 200 less 10 leaves
        // 190, 12 % tax on that is 22.80, and the total is 212.80.
        const double net = qty * rate - l.disc1Val;
        l.taxVal = net * tax / 100;
        l.lineTax = QString::number(4);
        l.taxType = QStringLiteral("GST");
        l.totalAmt = net + l.taxVal;
        l.batchNo = batch;
        l.expiry = expiry;
        return l;
    }

    // The seller's sales bill written through the sales window's export.
    QString exportBill()
    {
        ExportPurchase::Header h;
        h.docPrefix = QStringLiteral("SB");
        h.docNo = 311;
        h.docDate = d(2026, 6, 12);
        h.dueDays = QStringLiteral("30");
        h.dueDate = d(2026, 7, 12);
        // The same number as the second code of account 900, so file and seller's master speak of
        // one party.
        h.partyNo = 207;
        h.partyName = QStringLiteral("SHREE MEDICALS");
        h.freeQty = 3;
        // No line carries this rate; a header discount that found its way into the lines would
        // fail the line checks.
        h.disc1 = 99;
        h.taxInFooter = false;
        // The first and third line sell the same product in different batches, which tests that it
        // is created once. The second has no discount and the third no expiry date, so empty
        // values make the trip too.
        sold = {soldLine(1, para, "PARACIP 500", 10, 20, 5, 12, "P1", d(2028, 3, 31)),
                soldLine(2, amoxy, "AMOXY 250", 4, 55.5, 0, 5, "A7", d(2027, 11, 30)),
                soldLine(3, para, "PARACIP 500", 2, 20, 0, 12, "P2", QDate())};
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed export is
        // reported here and the test goes on to the import.
        EXPECT_TRUE(ExportPurchase::Export(st(), h, sold, file));
        return ExportPurchase::TargetFile(file);
    }

    // Opens a second company, the buyer.
    void openBuyer()
    {
        // Opening a company takes two keys: the id createCompany returns and the OldId of its
        // year, which is looked up in OldMst by that id.
        const int buyer =
            Databases::createCompany(st(), QStringLiteral("Buyer Pharma"), QDate(2026, 4, 1), QDate(2027, 3, 31));
        const int year =
            st().gcnSys->value(QStringLiteral("SELECT OldId FROM OldMst WHERE NewId = ?"), {buyer}).toInt();
        Databases::openCompany(st(), buyer, year);
        // Proves that the shared state has moved to the buyer. As this is a helper, a failure ends
        // openBuyer but not the test that called it.
        ASSERT_EQ(st().gintNewId, buyer);
    }

    Context context()
    {
        // Made from the state as it is now, so a test that imports into the buyer calls this after
        // openBuyer.
        Context c(st());
        c.settings = settings(2, 2);
        // Three days after the bill's own date of 12 June, so a header date taken from the context
        // instead of the file would show.
        c.docDate = d(2026, 6, 15);
        return c;
    }

    // A table name cannot be bound as a parameter, so it is joined into the statement; pass fixed
    // names only. The count is that of the company open at the time of the call.
    long long count(const QString& table) { return mst().value("SELECT count(*) FROM " + table).toLongLong(); }

    // Changes the written exchange file, as another program might have written it.
    static void edit(const QString& path, const QString& sql, const QVariantList& params = {})
    {
        // The exchange file is SQLite whichever backend the company runs on. The connection goes
        // out of scope at the end of the function, before the import opens the file.
        ConnectionPtr ex = Connection::openSqlite(path, false);
        ex->execute(sql, params);
    }

    // The rows of the masters an import may add.
    QList<long long> masterCounts()
    {
        // The order of the tables is fixed, so two lists can be compared as a whole, and one
        // changed count is enough to make them differ.
        QList<long long> out;
        for (const char* t : {"PrdMst", "ActMst", "ActGrpMst", "UnitMst", "PrdGrpMst", "PrdGrpMn", "PrdMst3"})
            out << count(QString::fromLatin1(t));
        return out;
    }
};

TEST_P(PurchaseImportTest, ASalesBillOfOneCompanyBecomesThePurchaseLinesOfAnother)
{
    // Has to run while the seller's company is open, since the bill refers to the seller's
    // products and account.
    const QString path = exportBill();
    openBuyer();
    Context c = context();
    const Result r = PurchaseImport::Import(c, path);

    ASSERT_TRUE(r.imported);
    // Success is reported in one message as well, so the list alone does not tell success from
    // failure; imported does.
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0].text, QStringLiteral("Import sucessfully..."));
    EXPECT_EQ(r.header.docPrefix, QStringLiteral("SB"));
    EXPECT_EQ(r.header.docNo, QStringLiteral("311"));
    EXPECT_EQ(r.header.docDate, d(2026, 6, 12));
    EXPECT_EQ(r.header.dueDays, QStringLiteral("30"));
    EXPECT_EQ(r.header.dueDate, d(2026, 7, 12));
    EXPECT_FALSE(r.header.cash);
    // The party is new to the buyer: created, with its group, but not yet chosen.
    EXPECT_EQ(r.header.partyId, 0);
    // As long as no account is chosen, the code is the file's own 207. A party that is already
    // there gives its local code instead, as the next two tests show.
    EXPECT_EQ(r.header.partyCode, QStringLiteral("207"));
    EXPECT_EQ(r.header.partyName, QStringLiteral("SHREE MEDICALS"));
    // The join checks two things at once: the account exists, and it stands in a group with the
    // seller's group name.
    EXPECT_EQ(mst()
                  .value("SELECT g.ActGrpName FROM ActMst a INNER JOIN ActGrpMst g ON a.ActGrpId = g.ActGrpId "
                         "WHERE a.ActName = 'SHREE MEDICALS'")
                  .toString(),
              QStringLiteral("RETAIL CHEMISTS"));

    // The grid gets one empty line after the last product, so three sold lines give four.
    // Asserted, because the loop below indexes by it.
    ASSERT_EQ(r.lines.size(), sold.size() + 1);
    for (int i = 0; i < sold.size(); ++i) {
        const ExportPurchase::Line& s = sold[i];
        const PurLine& l = r.lines[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(l.sr.value_or(0), s.srNo);
        EXPECT_EQ(l.code, s.prdCode);
        EXPECT_EQ(l.name, s.prdName);
        // The id is the buyer's own and cannot be compared with the seller's, so the product is
        // checked by the name found under that id.
        EXPECT_EQ(mst().value("SELECT PrdName FROM PrdMst WHERE PrdId = ?", {l.prdId()}).toString(), s.prdName);
        EXPECT_DOUBLE_EQ(num(l, ColQty), s.qty);
        EXPECT_DOUBLE_EQ(num(l, ColFreeQty), s.freeQty);
        EXPECT_EQ(l.unit, QStringLiteral("STRIP"));
        // A line without a unit id would look for id 0 and get no STRIP, so a missing id fails
        // here too.
        EXPECT_EQ(mst().value("SELECT UnitSName FROM UnitMst WHERE UnitId = ?", {l.unitId.value_or(0)}).toString(),
                  QStringLiteral("STRIP"));
        EXPECT_DOUBLE_EQ(num(l, ColRate), s.rate);
        EXPECT_DOUBLE_EQ(num(l, ColActualRate), s.rate);
        EXPECT_DOUBLE_EQ(num(l, ColMrp), s.mrp);
        EXPECT_DOUBLE_EQ(num(l, ColDiscRate), s.disc1Rate);
        EXPECT_DOUBLE_EQ(num(l, ColTaxRate), s.taxRate);
        EXPECT_EQ(l.taxType.text(), QStringLiteral("GST"));
        EXPECT_EQ(l.batch, s.batchNo);
        EXPECT_EQ(l.expiry.date, s.expiry);
        // The amounts are checked to within half of 0.01, which leaves room for rounding to two
        // decimals. For the second line: 4 at 55.50 is 222.00, 5 % tax is 11.10, the total is
        // 233.10.
        EXPECT_NEAR(num(l, ColAmount), s.qty * s.rate, 0.005);
        EXPECT_NEAR(num(l, ColDiscVal), s.disc1Val, 0.005);
        EXPECT_NEAR(num(l, ColTaxVal), s.taxVal, 0.005);
        EXPECT_NEAR(num(l, ColTotAmount), s.totalAmt, 0.005);
    }
    // A product made for the first line must be found again for the third within the same import.
    EXPECT_EQ(r.lines[0].prdId(), r.lines[2].prdId());
    EXPECT_NE(r.lines[0].prdId(), r.lines[1].prdId());
    EXPECT_FALSE(r.lines.last().isProduct());
    // Products made with batch control, under the seller's groups and name part.
    EXPECT_EQ(mst()
                  .value("SELECT count(*) FROM PrdMst p INNER JOIN PrdGrpMst g ON p.PrdGrpId = g.PrdGrpId "
                         "INNER JOIN PrdGrpMn m ON g.PrdGrpMnId = m.PrdGrpMnId INNER JOIN PrdMst3 n ON "
                         "p.PrdId3 = n.PrdId3 WHERE g.PrdGrpName = 'ANALGESIC' AND m.PrdGrpMnName = 'TABLETS MAIN' "
                         "AND n.PrdName3 = '500MG' AND p.PrdNoCtrl = '1'")
                  .toLongLong(),
              2);
    // The name part and the unit are used by several lines but may be added once.
    EXPECT_EQ(mst().value("SELECT count(*) FROM PrdMst3 WHERE PrdName3 = '500MG'").toLongLong(), 1);
    EXPECT_EQ(mst().value("SELECT count(*) FROM UnitMst WHERE UnitSName = 'STRIP'").toLongLong(), 1);
}

TEST_P(PurchaseImportTest, ASecondImportFindsWhatTheFirstCreated)
{
    const QString path = exportBill();
    openBuyer();
    Context c = context();
    // Asserted, because the unchanged counts below would prove nothing if the first import had not
    // created anything.
    ASSERT_TRUE(PurchaseImport::Import(c, path).imported);
    // Counted after the first import and before the second, so any growth from here on is a
    // duplicate.
    const long long products = count("PrdMst"), accounts = count("ActMst"), groups = count("ActGrpMst");
    const long long units = count("UnitMst"), subGroups = count("PrdGrpMst");
    const Result r = PurchaseImport::Import(c, path);
    ASSERT_TRUE(r.imported);
    EXPECT_EQ(count("PrdMst"), products);
    EXPECT_EQ(count("ActMst"), accounts);
    EXPECT_EQ(count("ActGrpMst"), groups);
    EXPECT_EQ(count("UnitMst"), units);
    EXPECT_EQ(count("PrdGrpMst"), subGroups);
    // The party exists now: its id and the local code are taken.
    const long long party = mst().value("SELECT ActId FROM ActMst WHERE ActName = 'SHREE MEDICALS'").toLongLong();
    // Without this check, a missing account would read as 0 and match a header whose partyId is
    // also 0.
    EXPECT_GT(party, 0);
    EXPECT_EQ(r.header.partyId, party);
    EXPECT_EQ(r.header.partyCode, mst().value("SELECT ActUsrCode1 FROM ActMst WHERE ActId = ?", {party}).toString());
}

TEST_P(PurchaseImportTest, AnExistingPartyIsTakenAtOnce)
{
    const QString path = exportBill();
    Context c = context();
    const Result r = PurchaseImport::Import(c, path);  // the seller's own company knows the account
    ASSERT_TRUE(r.imported);
    // The account's own id and its code SM07 are taken although the file says 207, and the lines
    // below get the existing product ids instead of new ones.
    EXPECT_EQ(r.header.partyId, 900);
    EXPECT_EQ(r.header.partyCode, QStringLiteral("SM07"));
    EXPECT_EQ(r.lines[0].prdId(), para);
    EXPECT_EQ(r.lines[1].prdId(), amoxy);
}

TEST_P(PurchaseImportTest, ABrokenOrForeignFileAddsNothing)
{
    // Long enough not to count as empty, but its content is no database, so the file is refused as
    // damaged.
    QFile junk(env->dir.filePath(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    const QString foreignPath = env->dir.filePath(QStringLiteral("foreign.mdb"));
    {
        // A valid database with the right table name but no DocNo column. The inner block drops
        // the connection before the import opens the file.
        ConnectionPtr foreign = Connection::openSqlite(foreignPath, true);
        foreign->execRaw(QStringLiteral("CREATE TABLE ExportPur (ExpNo INTEGER, DocPrefix TEXT)"));
    }
    const long long products = count("PrdMst"), accounts = count("ActMst");
    const QString missing = env->dir.filePath(QStringLiteral("missing.mdb"));
    const QString empty = env->dir.filePath(QStringLiteral("empty.mdb"));
    // Opening for writing creates the file with no bytes, and the temporary object closes it at
    // the end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    // About the seller's file, never advice to restore the company's own backups.
    const QList<std::pair<QString, QString>> cases{
        {junk.fileName(), QStringLiteral("The file %1 is damaged or is not a purchase exchange file, so it cannot be "
                                         "read. Ask the seller for the file again. Nothing was imported.")
                              .arg(QDir::toNativeSeparators(junk.fileName()))},
        {missing,
         QStringLiteral("The file %1 was not found. Nothing was imported.").arg(QDir::toNativeSeparators(missing))},
        {empty, QStringLiteral("The file %1 is empty. Ask the seller for the file again. Nothing was imported.")
                    .arg(QDir::toNativeSeparators(empty))},
        {foreignPath, QStringLiteral("The chosen file is not a purchase exchange file (ExportPur.DocNo is missing). "
                                     "Nothing was imported.")}};
    // Four kinds of bad file, each with its own message; all of them must give no lines, one
    // message and the same title.
    for (const auto& [path, text] : cases) {
        SCOPED_TRACE(path.toStdString());
        Context c = context();
        const Result r = PurchaseImport::Import(c, path);
        EXPECT_FALSE(r.imported);
        EXPECT_TRUE(r.lines.isEmpty());
        ASSERT_EQ(r.messages.size(), 1);
        EXPECT_EQ(r.messages[0].text, QStringLiteral("(ImportData) ") + text);
        EXPECT_FALSE(r.messages[0].text.contains(QStringLiteral("AutoBack")));
        EXPECT_EQ(r.messages[0].title, QStringLiteral("Information Message"));
        EXPECT_NE(r.messages[0].text, QStringLiteral("Import sucessfully..."));
    }
    EXPECT_EQ(count("PrdMst"), products);
    EXPECT_EQ(count("ActMst"), accounts);
    // The import must leave the refused file where it is. It must not create the missing one
    // either, which opening a path in SQLite can do.
    EXPECT_TRUE(QFile::exists(junk.fileName()));
    EXPECT_FALSE(QFile::exists(env->dir.filePath(QStringLiteral("missing.mdb"))));
}

TEST_P(PurchaseImportTest, NoFileChosenDoesNothing)
{
    Context c = context();
    // An empty path gives no message at all, unlike a bad file, which gives one.
    const Result r = PurchaseImport::Import(c, QString());
    EXPECT_FALSE(r.imported);
    EXPECT_TRUE(r.messages.isEmpty());
}

TEST_P(PurchaseImportTest, TheGstColumnsAndTheMainAccountGroupAreReadWhenTheFileHasThem)
{
    const QString path = exportBill();
    {
        // The exported file lacks these columns, or adding them would fail. The other tests
        // therefore cover a file without them and this one a file that has them.
        ConnectionPtr ex = Connection::openSqlite(path, false);
        ex->execRaw(QStringLiteral("ALTER TABLE ExportPur ADD COLUMN ActMnGrpName TEXT"));
        ex->execRaw(QStringLiteral("ALTER TABLE ExportPur ADD COLUMN ActMnGrpId INTEGER"));
        ex->execute(QStringLiteral("UPDATE ExportPur SET ActMnGrpName = 'DEBTORS MAIN', ActMnGrpId = 55"));
        // All six columns are added but three get a value. The others stay NULL, which is why the
        // IGST rate is expected to read as 0.
        for (const char* col : {"SGSTRate", "SGSTVal", "IGSTRate", "IGSTVal", "CESSRate", "CESSVal"})
            ex->execRaw(QStringLiteral("ALTER TABLE ExportDetails ADD COLUMN %1 REAL").arg(col));
        ex->execute(QStringLiteral("UPDATE ExportDetails SET SGSTRate = 6, SGSTVal = 11.4, CESSRate = 1"));
    }
    openBuyer();
    Context c = context();
    const Result r = PurchaseImport::Import(c, path);
    ASSERT_TRUE(r.imported);
    // The first line's taxable amount is 10 at 20 less 5 %, so 190; the figures below build on it.
    const PurLine& l = r.lines[0];
    EXPECT_DOUBLE_EQ(num(l, ColSgstRate), 6);
    EXPECT_DOUBLE_EQ(num(l, ColSgstVal), 11.4);  // 6 % of 190
    EXPECT_DOUBLE_EQ(num(l, ColIgstRate), 0);
    // The file gives a cess rate of 1 and no cess value, so the value has to be worked out: 1 % of
    // 190 is 1.90.
    EXPECT_DOUBLE_EQ(num(l, ColCessVal), 1.9);
    // The new account group stands under the buyer's main group of that name, made now.
    const long long mainId =
        mst().value("SELECT ActMnGrpId FROM ActMnGrp WHERE ActMnGrpName = 'DEBTORS MAIN'").toLongLong();
    // Makes sure that the main group was really found, as two missing rows would both read as 0
    // and match. The id is the buyer's own; the file's 55 is not expected anywhere.
    EXPECT_GT(mainId, 0);
    EXPECT_EQ(mst().value("SELECT ActMnGrpId FROM ActGrpMst WHERE ActGrpName = 'RETAIL CHEMISTS'").toLongLong(),
              mainId);
}

TEST_P(PurchaseImportTest, AMasterThatCannotBeWrittenLeavesNoneOfTheOthers)
{
    const QString path = exportBill();
    openBuyer();
    mst().execRaw(QStringLiteral("DROP TABLE PrdMst3"));  // the name part cannot be added
    // Counted before the import. Whatever masters it manages to add before it meets the missing
    // table must be gone again afterwards.
    const long long products = count("PrdMst"), accounts = count("ActMst"), units = count("UnitMst");
    const long long subGroups = count("PrdGrpMst");
    Context c = context();
    const Result r = PurchaseImport::Import(c, path);
    EXPECT_FALSE(r.imported);
    EXPECT_TRUE(r.lines.isEmpty());
    // The header is emptied along with the lines, so a caller cannot fill in half a document.
    EXPECT_EQ(r.header.partyName, QString());
    ASSERT_EQ(r.messages.size(), 1);
    // Only the fixed start is compared here; the whole text is printed if the check fails.
    EXPECT_TRUE(r.messages[0].text.startsWith(QStringLiteral("(ImportData) "))) << r.messages[0].text.toStdString();
    EXPECT_EQ(count("PrdMst"), products);
    EXPECT_EQ(count("ActMst"), accounts);
    EXPECT_EQ(count("UnitMst"), units);
    EXPECT_EQ(count("PrdGrpMst"), subGroups);
}

TEST_P(PurchaseImportTest, ARowThatCannotBeTakenIsNamedAndNothingIsWritten)
{
    // The first line of every refusal in this test; the problem of the case follows on the next
    // line.
    const QString head =
        QStringLiteral("(ImportData) Nothing was imported: the file holds values that cannot be taken.\n");
    // Each case spoils one value by SQL and names the one complaint expected. Blanks alone count
    // as empty, and a number followed by letters is not cut short: '12abc' is refused, not read as
    // 12. Whole numbers end at 2147483647, the largest signed 32-bit value, so 1e20 is too big and
    // 2.5 is refused as a fraction.
    struct Case {
        const char* sql;
        QVariantList params;
        QString problem;
    } cases[] = {
        {"UPDATE ExportDetails SET PrdName = '' WHERE SrNo = 2", {}, "Line 2: the product name (PrdName) is empty."},
        {"UPDATE ExportDetails SET PrdName = '   ' WHERE SrNo = 3", {}, "Line 3: the product name (PrdName) is empty."},
        {"UPDATE ExportDetails SET Qty = 'abc' WHERE SrNo = 2",
         {},
         "Line 2: the quantity (Qty) \"abc\" is not a number."},
        {"UPDATE ExportDetails SET Qty1 = '12abc' WHERE SrNo = 1",
         {},
         "Line 1: the free quantity (Qty1) \"12abc\" is not a number."},
        {"UPDATE ExportDetails SET Rate = -5 WHERE SrNo = 2",
         {},
         "Line 2: the rate (Rate) may not be negative; the file has -5."},
        {"UPDATE ExportDetails SET Disc1Rate = 150 WHERE SrNo = 1",
         {},
         "Line 1: the discount rate (Disc1Rate) must be from 0 to 100; the file has 150."},
        {"UPDATE ExportDetails SET UnitId = 2.5 WHERE SrNo = 2",
         {},
         "Line 2: the unit id (UnitId) must be a whole number from 0 to 2147483647; the file has 2.5."},
        {"UPDATE ExportPur SET DocNo = 1e20",
         {},
         "Header: the document number (DocNo) must be a whole number from 0 to 2147483647; the file has 1e+20."},
        {"UPDATE ExportPur SET DueDays = '-3'",
         {},
         "Header: the due days (DueDays) must be a whole number from 0 to 9999; the file has -3."},
        {"UPDATE ExportPur SET DocDate = '31/02/2026'",
         {},
         "Header: the document date (DocDate) \"31/02/2026\" is not a date."},
        {"UPDATE ExportPur SET PartyName = ''", {}, "Header: the party name (PartyName) is empty."},
        // Texts longer than the company's columns: the server would refuse them.
        {"UPDATE ExportDetails SET PrdName = ? WHERE SrNo = 2",
         {QString(601, QLatin1Char('P'))},
         "Line 2: the product name (PrdName) may have at most 200 characters; it has 601."},
        {"UPDATE ExportPur SET PartyName = ?",
         {QString(201, QLatin1Char('S'))},
         "Header: the party name (PartyName) may have at most 200 characters; it has 201."},
        {"UPDATE ExportPur SET ActUsrCode1 = ?",
         {QStringLiteral("CODE-OF-SIXTEEN!")},
         "Header: the party code (ActUsrCode1) may have at most 15 characters; it has 16."},
        {"UPDATE ExportDetails SET UnitName = ? WHERE SrNo = 3",
         {QString(51, QLatin1Char('U'))},
         "Line 3: the unit (UnitName) may have at most 50 characters; it has 51."},
        {"UPDATE ExportDetails SET RgEntNo = ? WHERE SrNo = 1",
         {QString(51, QLatin1Char('B'))},
         "Line 1: the batch number (RgEntNo) may have at most 50 characters; it has 51."},
        // Figures beyond what an amount column holds, and texts the databases cannot store.
        {"UPDATE ExportDetails SET Qty = 1e20 WHERE SrNo = 2",
         {},
         "Line 2: the quantity (Qty) must be from 0 to 9999999999.99; the file has 1e+20."},
        {"UPDATE ExportDetails SET Rate = 1e300 WHERE SrNo = 1",
         {},
         "Line 1: the rate (Rate) must be from 0 to 9999999999.99; the file has 1e+300."},
        {"UPDATE ExportDetails SET AddOth = -2e10 WHERE SrNo = 3",
         {},
         "Line 3: the addition (AddOth) must be from -9999999999.99 to 9999999999.99; the file has -20000000000."},
        {"UPDATE ExportDetails SET PrdName = ? WHERE SrNo = 2",
         {QStringLiteral("PARA") + QChar(0) + QStringLiteral("CIP")},
         "Line 2: the product name (PrdName) holds a NUL character, which cannot be stored."},
        {"UPDATE ExportPur SET PartyName = ?",
         {QStringLiteral("SHREE") + QChar(0)},
         "Header: the party name (PartyName) holds a NUL character, which cannot be stored."},
    };
    const QString path = exportBill();
    openBuyer();
    const QString copy = env->dir.filePath(QStringLiteral("edited.mdb"));
    // Taken once for all cases, since none of them may add a row; a row left by one case would
    // show up in that case's own comparison.
    const QList<long long> before = masterCounts();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        // QFile::copy does not overwrite, so the copy of the last case has to go first. A new copy
        // for each case keeps the changes from adding up, which matters because one complaint is
        // expected.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy));
        edit(copy, QString::fromLatin1(k.sql), k.params);
        Context c = context();
        QList<std::pair<int, int>> steps;
        // The callback records its calls. It must stay silent, which shows that the values are
        // checked before the first line is reported as being worked on.
        const Result r = PurchaseImport::Import(c, copy, [&](int done, int total) { steps.append({done, total}); });
        EXPECT_FALSE(r.imported);
        EXPECT_TRUE(r.lines.isEmpty());
        EXPECT_TRUE(steps.isEmpty());
        ASSERT_EQ(r.messages.size(), 1);
        // The whole text is compared, so a second complaint about the same file would fail the
        // case as well.
        EXPECT_EQ(r.messages[0].text, head + k.problem);
        EXPECT_EQ(r.messages[0].title, QStringLiteral("Information Message"));
        EXPECT_EQ(masterCounts(), before);
    }
}

TEST_P(PurchaseImportTest, EveryRefusedValueIsListedUpToTen)
{
    const QString path = exportBill();
    edit(path, QStringLiteral("UPDATE ExportDetails SET Qty = 'x', Rate = -1, MrpRate = -2, Disc2Rate = 101"));
    const long long products = count("PrdMst");
    Context c = context();
    const Result r = PurchaseImport::Import(c, path);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0].text,
              QStringLiteral("(ImportData) Nothing was imported: the file holds values that cannot be taken.\n"
                             "Line 1: the quantity (Qty) \"x\" is not a number.\n"
                             "Line 1: the rate (Rate) may not be negative; the file has -1.\n"
                             "Line 1: the MRP (MrpRate) may not be negative; the file has -2.\n"
                             "Line 1: the second discount rate (Disc2Rate) must be from 0 to 100; the file has 101.\n"
                             "Line 2: the quantity (Qty) \"x\" is not a number.\n"
                             "Line 2: the rate (Rate) may not be negative; the file has -1.\n"
                             "Line 2: the MRP (MrpRate) may not be negative; the file has -2.\n"
                             "Line 2: the second discount rate (Disc2Rate) must be from 0 to 100; the file has 101.\n"
                             "Line 3: the quantity (Qty) \"x\" is not a number.\n"
                             "Line 3: the rate (Rate) may not be negative; the file has -1.\n"
                             "... and 2 more."));
    // The listed problems must keep the import from writing, even though it runs in the seller's
    // company, where the products exist.
    EXPECT_EQ(count("PrdMst"), products);
}

TEST_P(PurchaseImportTest, TextsAreReadInTheEncodingTheFileHoldsThemIn)
{
    // Curly quotes and the rupee-era euro sign are where Windows-1252 and Latin-1 part.
    const QString product = QStringLiteral("CAF\u00c9 \u2018SPL\u2019 \u20ac5");
    const QString party = QStringLiteral("M\u00dcLLER MEDICALS");
    // The literal is split before the 5 because a hex escape takes in every hex digit that
    // follows; \x805 would be read as one escape. The other escapes are followed by a blank or a
    // letter that is no hex digit.
    const QByteArray cp1252Product("CAF\xC9 \x91SPL\x92 \x80"
                                   "5");
    const QByteArray cp1252Party("M\xDCLLER MEDICALS");
    auto utf16 = [](const QString& t, bool little) {
        QByteArray out(little ? "\xFF\xFE" : "\xFE\xFF");
        for (const QChar ch : t) {
            const char hi = char(ch.unicode() >> 8), lo = char(ch.unicode() & 0xFF);
            // The length 1 is given because one of the two bytes is often 0, and without a length
            // the array would be read as a zero-terminated string.
            out += little ? QByteArray{&lo, 1} + QByteArray{&hi, 1} : QByteArray{&hi, 1} + QByteArray{&lo, 1};
        }
        return out;
    };
    // The same two names in five byte forms. The last has no mark and is not valid UTF-8, so it
    // has to be recognised by that.
    struct Case {
        const char* name;
        QByteArray product, party;
    } cases[] = {
        {"UTF-8", product.toUtf8(), party.toUtf8()},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + product.toUtf8(), "\xEF\xBB\xBF" + party.toUtf8()},
        {"UTF-16 little-endian with BOM", utf16(product, true), utf16(party, true)},
        {"UTF-16 big-endian with BOM", utf16(product, false), utf16(party, false)},
        {"Windows-1252", cp1252Product, cp1252Party},
    };
    const QString path = exportBill();
    // Opened once for all cases: the first case creates the product and the party, and the later
    // ones must find them.
    openBuyer();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The bytes stay as they are: a text cast of a blob is not converted.
        edit(path, QStringLiteral("UPDATE ExportDetails SET PrdName = CAST(? AS TEXT) WHERE SrNo = 2"), {k.product});
        // Each round overwrites the names in the same file, so no copy is needed between the
        // cases.
        edit(path, QStringLiteral("UPDATE ExportPur SET PartyName = CAST(? AS TEXT)"), {k.party});
        Context c = context();
        const Result r = PurchaseImport::Import(c, path);
        ASSERT_TRUE(r.imported);
        // Index 1 is the line with SrNo 2, the one whose name was replaced.
        EXPECT_EQ(r.lines[1].name, product);
        EXPECT_EQ(mst().value("SELECT PrdName FROM PrdMst WHERE PrdId = ?", {r.lines[1].prdId()}).toString(), product);
        EXPECT_EQ(r.header.partyName, party);
    }
    // Every encoding named the same product and party: made once, found after.
    EXPECT_EQ(mst().value("SELECT count(*) FROM PrdMst WHERE PrdName = ?", {product}).toLongLong(), 1);
    EXPECT_EQ(mst().value("SELECT count(*) FROM ActMst WHERE ActName = ?", {party}).toLongLong(), 1);
    // U+FFFD is the sign a decoder puts in place of bytes it cannot read; a product name holding
    // it would mean the wrong encoding was used.
    EXPECT_EQ(
        mst().value("SELECT count(*) FROM PrdMst WHERE PrdName LIKE ?", {QStringLiteral("%\uFFFD%")}).toLongLong(), 0);
}

TEST_P(PurchaseImportTest, TheLinesReportTheirProgress)
{
    const QString path = exportBill();
    openBuyer();
    Context c = context();
    QList<std::pair<int, int>> steps;
    const Result r = PurchaseImport::Import(c, path, [&](int done, int total) { steps.append({done, total}); });
    ASSERT_TRUE(r.imported);
    // Three lines give four calls: one with 0 before the first line and one after each line. The
    // empty line at the end of the result is not counted in the total.
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

TEST_P(PurchaseImportTest, AFileWithoutLinesSaysSoAndAddsNothing)
{
    const QString path = exportBill();
    // The header row stays, so the file still names a party that the import could wrongly create.
    edit(path, QStringLiteral("DELETE FROM ExportDetails"));
    openBuyer();
    // Counted after the switch, as the masters that must stay unchanged are the buyer's.
    const QList<long long> before = masterCounts();
    Context c = context();
    const Result r = PurchaseImport::Import(c, path);
    EXPECT_FALSE(r.imported);
    EXPECT_TRUE(r.lines.isEmpty());
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0].text, QStringLiteral("(ImportData) The file holds no purchase lines (its ExportDetails "
                                                 "table is empty). Nothing was imported."));
    EXPECT_EQ(r.messages[0].title, QStringLiteral("Information Message"));
    EXPECT_EQ(masterCounts(), before);  // not even the file's party
}

TEST_P(PurchaseImportTest, AFigureWrittenWithThousandsCommasReadsWhole)
{
    const QString path = exportBill();
    // Commas are dropped wherever they stand, so the Indian grouping 1,00,000.50 reads as
    // 100000.5. A reader that stopped at the first comma would return 1 for both figures.
    edit(path, QStringLiteral("UPDATE ExportDetails SET Qty = '1,000', Rate = '1,00,000.50' WHERE SrNo = 1"));
    Context c = context();
    const Result r = PurchaseImport::Import(c, path);
    ASSERT_TRUE(r.imported);
    EXPECT_DOUBLE_EQ(num(r.lines[0], ColQty), 1000);
    EXPECT_DOUBLE_EQ(num(r.lines[0], ColRate), 100000.5);
}

// Runs each test above on both backends; without it the TEST_P bodies would not run.
INSTANTIATE_BOTH_BACKENDS(PurchaseImportTest);

}  // namespace PurchaseImportTests
