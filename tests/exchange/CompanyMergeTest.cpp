// The merge of another company's masters into the open one: names matched
// trimmed and upper-cased, foreign ids carried by name, the run all or
// nothing, and the window's source choice, messages and log.
#include "MergeSourceCompany.h"
#include "exchange/CompanyMerge.h"
#include "exchange/ui/FrmImp10To11.h"
#include "exchange/ui/frmMergePhrm.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include "core/Databases.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

using MergeSourceCompany::SrcId;
using MergeSourceCompany::SrcYear;

// Each test starts from an open company and a second, source company whose rows are chosen so that
// each one hits a different rule: a name already taken, a new name, a code in use, a reference to
// a missing row. The first test calls CompanyMerge directly and compares rows, the second does the
// same for the import kind, and the third drives the windows. The expected ids, counts and log
// text all follow from the rows put in by SetUp, so a change to a row there has to be carried into
// the expectations.
class CompanyMergeTest : public CompanyTest {
protected:
    // Connection to the source company's data. It is used to fill and trim the source rows and to
    // ask which backend the test runs on; the merge opens its own through source().
    ConnectionPtr src;

    void SetUp() override
    {
        CompanyTest::SetUp();
        // The base set-up can skip or fail, and a return from it does not stop this function.
        // Without the check the inserts below would run with no open company.
        if (IsSkipped() || HasFatalFailure())
            return;
        // These year dates come back in the caption, as 01-Apr-2025 and 31-Mar-2026.
        src = MergeSourceCompany::Add(st(), QDate(2025, 4, 1), QDate(2026, 3, 31));

        // The open company already has a group whose code the source uses,
        // a party and a product of the source's names.
        insertRow(mst(), "ActGrpMst", {"ActGrpId", "NewId", "ActGrpName", "ActGrpType", "ActGrpCode", "UserId"},
                  {20, st().gintNewId, "Stockists", "PRTY", "MS", 0});
        // Pairs with source account 45, "RAMA AGENCIES ", which differs in case and has a trailing
        // blank. The two must count as one account, so rows pointing at 45 end up pointing at 12.
        insertRow(mst(), "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {12, st().gintNewId, "Rama Agencies", 4});
        // Pairs with source product 22, " crocin". Its zero group and unit must still be zero
        // after the merge, which shows that a matched product is not overwritten.
        insertRow(mst(), "PrdMst", {"PrdId", "NewId", "PrdName", "PrdGrpId", "PrdUnit1Id"},
                  {1, st().gintNewId, "CROCIN", 0, 0});

        Connection& s = *src;
        // Same code as the open company's "Stockists" but a new name, so the group is added and
        // the clash of codes has to be settled.
        insertRow(s, "ActGrpMst", {"ActGrpId", "NewId", "ActGrpName", "ActGrpType", "ActGrpCode"},
                  {40, SrcId, "Medical Stores", "PRTY", "MS"});
        // The open company is expected to have this name already: only one of the two source
        // groups counts as merged, although the code SD2 differs.
        insertRow(s, "ActGrpMst", {"ActGrpId", "NewId", "ActGrpName", "ActGrpType", "ActGrpCode"},
                  {41, SrcId, " sundry debtors ", "PRTY", "SD2"});
        insertRow(s, "ActMst", {"ActId", "NewId", "ActName", "ActType", "ActGrpId", "ActUsrCode1"},
                  {40, SrcId, "D'Souza Medicals", "PRTY", 40, "DSM"});
        insertRow(s, "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {45, SrcId, "RAMA AGENCIES ", 41});
        // Group 99 does not exist in the source. The account is still copied, with group 0.
        insertRow(s, "ActMst", {"ActId", "NewId", "ActName", "ActGrpId"}, {46, SrcId, "Ghost Party", 99});
        insertRow(s, "ActDet", {"ActId", "MAdd1", "MCity"}, {45, "12 Main Road", "Pune"});
        insertRow(s, "TermMst", {"TermId", "TermName"}, {5, "Cash only"});
        insertRow(s, "UnitMst", {"UnitId", "UnitName", "UnitSName"}, {8, "Strip", "Stp"});
        // Already known to the open company, so only "Strip" is counted as a merged unit. The
        // conversion below uses it as target, and there 9 becomes 1.
        insertRow(s, "UnitMst", {"UnitId", "UnitName", "UnitSName"}, {9, "NOS", "N"});
        insertRow(s, "PrdFld", {"PrdFldId", "NewId", "PrdFldName", "PrdFldValId"}, {4, SrcId, "Schedule", 2});
        insertRow(s, "PrdGrpMn", {"PrdGrpMnId", "NewId", "PrdGrpMnName", "PrdGrpMnCode"},
                  {5, SrcId, "Analgesics", "AN"});
        insertRow(s, "PrdGrpMst", {"PrdGrpId", "NewId", "PrdGrpName", "PrdGrpMnId", "PrdGrpCode"},
                  {7, SrcId, "Tablets", 5, "TB"});
        insertRow(s, "PrdMst1", {"PrdId1", "NewId", "PrdName1"}, {3, SrcId, "Cipla"});
        insertRow(s, "PrdMst", {"PrdId", "NewId", "PrdName", "PrdCode", "PrdGrpId", "PrdUnit1Id", "PrdId1"},
                  {20, SrcId, "Paracetamol 500", "P500", 7, 8, 3});
        // Unit 77 is in no source row, so there is no name to look up. A merge writes unit 1 for
        // it and an import writes 0.
        insertRow(s, "PrdMst", {"PrdId", "NewId", "PrdName", "PrdGrpId", "PrdUnit1Id"}, {21, SrcId, "Dolo 650", 7, 77});
        insertRow(s, "PrdMst", {"PrdId", "NewId", "PrdName", "PrdGrpId"}, {22, SrcId, " crocin", 7});
        // The missing sub group 99 gives a line in the result as well as a 0 in the product,
        // unlike the account with a missing group, which gives no line.
        insertRow(s, "PrdMst", {"PrdId", "NewId", "PrdName", "PrdGrpId"}, {23, SrcId, "Orphan", 99});
        insertRow(s, "PrtyWRate",
                  {"PrtyWRateId", "NewId", "PrdId", "RateType", "UnitId", "RateDate", "ActId", "PurRate", "SalRate"},
                  {1, SrcId, 20, "P", 8, QDate(2025, 5, 1), 40, 10.5, 12.0});
        // Belongs to the product that is matched and skipped, so a rate of 99.00 in the open
        // company would mean that the children of a skipped product were copied.
        insertRow(s, "PrtyWRate", {"PrtyWRateId", "NewId", "PrdId", "RateType", "ActId", "PurRate"},
                  {2, SrcId, 22, "P", 0, 99.0});
        insertRow(s, "PrdSource", {"PrdSourceId", "PrdId", "ActId", "SupplCode"}, {1, 20, 45, "R-9"});
        insertRow(s, "PrdDetFld", {"PrdDetFldId", "PrdId", "PrdFldId", "PrdFldVal"}, {1, 20, 4, "H1"});
        insertRow(s, "UnitCnv", {"UnitCnvId", "NewId", "PrdId", "FrUnitId", "Factor", "ToUnitId"},
                  {1, SrcId, 20, 8, 10.0, 9});
        // Only the file backend gets this row, with a month of 13. Every expectation that depends
        // on it must therefore ask isServer() too.
        if (!s.isServer())
            // The older files hold dates as text; one that is no date.
            insertRow(s, "PrtyWRate", {"PrtyWRateId", "NewId", "PrdId", "RateType", "RateDate", "ActId"},
                      {3, SrcId, 23, "S", "31/13/2025", 0});
    }

    void TearDown() override
    {
        // Lets go of the source connection before the base class takes down what SetUp built
        // first, the reverse of the order of set-up.
        src.reset();
        CompanyTest::TearDown();
    }

    CompanyMerge::Source source()
    {
        CompanyMerge::Place place;
        // The source lies in the open company's own data folder, so id and year are what pick it
        // out.
        EXPECT_TRUE(CompanyMerge::placeOf(st(), st().dataFolder, place));
        return CompanyMerge::open(place, SrcId, SrcYear);
    }

    // The lines copyMasters must return for a merge, in order. The counts are of rows added, not
    // rows read: four source products give 3, because " crocin" is matched. On a second run each
    // count is 0.
    QStringList expectedLines(bool firstRun) const
    {
        const auto n = [firstRun](int count) { return QString::number(firstRun ? count : 0); };
        QStringList v = {"Account Groups Merged : " + n(1), "Accounts Merged : " + n(2), "Terms Merged : " + n(1),
                         "Units Merged : " + n(1), "Product Fields Merged : " + n(1)};
        // Both messages concern "Orphan" and come only while it is being written. A second run
        // finds the product by name and has nothing to report. They stand before the product
        // lines, ahead of the counts of the groups.
        if (firstRun) {
            v << "Product \"Orphan\": its sub group 99 is not in the source; written without one.";
            if (!src->isServer())
                v << "Product Master: RateDate of \"Orphan\" is not a date (\"31/13/2025\"); left empty.";
        }
        v << "Product Main Groups Merged : " + n(1) << "Product Sub Groups Merged : " + n(1)
          << "Product Part1 Merged : " + n(1) << "Product Part2 Merged : 0"
          << "Product Part3 Merged : 0"
          << "Product Part4 Merged : 0"
          << "Product Part5 Merged : 0"
          << "Products Merged : " + n(3) << "Locations Merged : 0"
          << "Godowns Merged : 0"
          << "Cost Entry Merged : 0";
        return v;
    }
};

TEST_P(CompanyMergeTest, CopiesMastersByNameOnceAndTranslatesIdsOrNothing)
{
    const CompanyMerge::Source s = source();
    EXPECT_EQ(s.company.name, "Source Traders");

    // A failure half-way leaves the open company as it was.
    const QStringList untouched = dumpDatabase(mst());
    CompanyMerge::Progress failing;
    // Product Master is the sixth of nine steps, so the five before it have already run when this
    // throws. An unchanged dump then proves that their rows were taken back too, not just those of
    // the failing step.
    failing.stepDone = [](const QString& title) {
        if (title == "Product Master")
            throw DbError(DbError::Kind::Other, title, "1", "disk gone");
    };
    EXPECT_THROW(CompanyMerge::copyMasters(st(), s, CompanyMerge::Kind::Merge, failing), DbError);
    EXPECT_EQ(dumpDatabase(mst()), untouched);
    // A depth above 0 would mean the failed run left its transaction open, and the next run would
    // then be nested inside it.
    EXPECT_EQ(mst().transactionDepth(), 0);

    EXPECT_EQ(CompanyMerge::caption(s.company), "Source Traders  \n (From 01-Apr-2025  To 31-Mar-2026)");
    QStringList titles;
    CompanyMerge::Progress p;
    p.title = [&](const QString& t) { titles << t; };
    QList<int> productsDone;  // the sub-step bar at its end, a product each
    p.subSteps = [&](int value, int maximum) {
        if (value == maximum)
            productsDone << value;
    };
    EXPECT_EQ(CompanyMerge::copyMasters(st(), s, CompanyMerge::Kind::Merge, p), expectedLines(true));
    EXPECT_EQ(titles, QStringList({"Account Group Master", "Account Master", "Term Master", "Unit Master",
                                   "Product Field Master", "Product Master", "Location Master", "Godown Master",
                                   "Cost Center Master"}));
    // Three products are added and each runs its bar to 12. The closing 0 comes from a call where
    // value and maximum are both 0; the skipped product adds no entry.
    EXPECT_EQ(productsDone, QList<int>({12, 12, 12, 0}));

    // Ids 1 to 30 stay the system's: the new group and accounts start at 31;
    // the group's code is taken, so it gets one of its own.
    EXPECT_EQ(queryRows(mst(), "SELECT ActGrpId, ActGrpName, ActGrpCode, UserId FROM ActGrpMst WHERE ActGrpId IN (20, "
                               "31, 32) ORDER BY ActGrpId"),
              QStringList({"20|Stockists|MS|0", "31|Medical Stores|MS1|3"}));
    // Groups by name; the account whose group the source lacks gets 0.
    const QString co = QString::number(st().gintNewId);
    // "D'Souza" also checks that a quote in a name survives the copy. Its group goes from 40 to 31
    // by way of the name "Medical Stores", and NewId becomes that of the open company.
    EXPECT_EQ(
        queryRows(mst(), "SELECT ActId, ActName, ActGrpId, ActUsrCode1, NewId FROM ActMst WHERE ActId = 12 OR "
                         "ActId > 30 ORDER BY ActId"),
        QStringList({"12|Rama Agencies|4||" + co, "31|D'Souza Medicals|31|DSM|" + co, "32|Ghost Party|0||" + co}));
    // A matched account without details receives the source's.
    EXPECT_EQ(queryRows(mst(), "SELECT ActId, MAdd1, MCity FROM ActDet WHERE ActId = 12 OR ActId > 30"),
              QStringList({"12|12 Main Road|Pune"}));

    const long long strip = mst().value("SELECT UnitId FROM UnitMst WHERE UnitName = 'Strip'").toLongLong();
    const long long field = mst().value("SELECT PrdFldId FROM PrdFld WHERE PrdFldName = 'Schedule'").toLongLong();
    // Unit 1 is what a product gets when no unit matches, so "Strip" must have another id;
    // otherwise the checks below could not tell a match from the default.
    ASSERT_GT(strip, 1);
    ASSERT_GT(field, 0);
    const QString grp = mst().value("SELECT PrdGrpId FROM PrdGrpMst WHERE PrdGrpName = 'Tablets'").toString();
    EXPECT_EQ(queryRows(mst(), "SELECT g.PrdGrpCode, m.PrdGrpMnName, m.PrdGrpMnCode FROM PrdGrpMst g JOIN PrdGrpMn m "
                               "ON m.PrdGrpMnId = g.PrdGrpMnId"),
              QStringList({"TB|Analgesics|AN"}));
    // Unit by name (1 when the open company has none of that name); the
    // product already there is skipped with its rate.
    EXPECT_EQ(queryRows(mst(), "SELECT p.PrdName, p.PrdGrpId, p.PrdUnit1Id, p.PrdCode, coalesce(p1.PrdName1, '') FROM "
                               "PrdMst p LEFT JOIN PrdMst1 p1 ON p1.PrdId1 = p.PrdId1 ORDER BY p.PrdId"),
              QStringList({"CROCIN|0|0||", "Paracetamol 500|" + grp + "|" + QString::number(strip) + "|P500|Cipla",
                           "Dolo 650|" + grp + "|1||", "Orphan|0|1||"}));
    // New ids follow the order of the source and the skipped product uses none up: if this one is
    // n, "Dolo 650" is n + 1 and "Orphan" n + 2, which the rate with the bad date relies on.
    const QString para = mst().value("SELECT PrdId FROM PrdMst WHERE PrdName = 'Paracetamol 500'").toString();
    // Source rate 1 with its ids translated: product 20 to the new one, unit 8 to "Strip", account
    // 40 to 31.
    QStringList rates = {para + "|" + QString::number(strip) + "|31|10.50|12.00|P"};
    if (!src->isServer())
        rates << QString::number(para.toLongLong() + 2) + "|0|0|||S";  // the rate whose date was no date
    EXPECT_EQ(queryRows(mst(), "SELECT PrdId, UnitId, ActId, PurRate, SalRate, RateType FROM PrtyWRate ORDER BY "
                               "PrtyWRateId"),
              rates);
    // Supplier 45 was matched, not added, so the row must point at the existing account 12.
    EXPECT_EQ(queryRows(mst(), "SELECT PrdId, ActId, SupplCode FROM PrdSource"), QStringList({para + "|12|R-9"}));
    EXPECT_EQ(queryRows(mst(), "SELECT PrdId, PrdFldId, PrdFldVal FROM PrdDetFld"),
              QStringList({para + "|" + QString::number(field) + "|H1"}));
    EXPECT_EQ(queryRows(mst(), "SELECT PrdId, FrUnitId, Factor, ToUnitId FROM UnitCnv"),
              QStringList({para + "|" + QString::number(strip) + "|10.00|1"}));

    // A second run finds every name and adds nothing.
    const QStringList before = dumpDatabase(mst());
    // The same source object serves a third run here, after the failed one and the full one. Equal
    // dumps also show that child rows such as rates and conversions are not doubled.
    EXPECT_EQ(CompanyMerge::copyMasters(st(), s, CompanyMerge::Kind::Merge), expectedLines(false));
    EXPECT_EQ(dumpDatabase(mst()), before);
}

TEST_P(CompanyMergeTest, ImportLeavesOutWhatOnlyTheMergeCopies)
{
    const QStringList lines = CompanyMerge::copyMasters(st(), source(), CompanyMerge::Kind::Import);
    // The product count is the last line of an import, so the steps a merge runs after it,
    // locations, godowns and cost centres, are absent and not merely zero.
    EXPECT_EQ(lines.last(), "Products Merged : 3");
    EXPECT_FALSE(lines.join('\n').contains("Locations"));
    // The code is kept, the main group cleared; accounts without location,
    // user or details; products without second units, rate units or conversions.
    EXPECT_EQ(queryRows(mst(), "SELECT ActGrpCode, MnGrpId FROM ActGrpMst WHERE ActGrpId = 31"), QStringList({"MS|0"}));
    // The -1 tells an empty UserId from a stored 0.
    EXPECT_EQ(queryRows(mst(), "SELECT ActName, coalesce(UserId, -1) FROM ActMst WHERE ActId = 31"),
              QStringList({"D'Souza Medicals|-1"}));
    EXPECT_EQ(queryRows(mst(), "SELECT count(*) FROM ActDet WHERE ActId = 12 OR ActId > 30"), QStringList({"0"}));
    EXPECT_EQ(queryRows(mst(), "SELECT PrdUnit1Id FROM PrdMst WHERE PrdName = 'Dolo 650'"), QStringList({"0"}));
    // The filter on 'P' leaves out the file backend's extra rate of type 'S', so one expectation
    // fits both backends. One row also means the skipped product's rate stayed out.
    EXPECT_EQ(queryRows(mst(), "SELECT UnitId FROM PrtyWRate WHERE RateType = 'P'"), QStringList({"0"}));
    EXPECT_EQ(queryRows(mst(), "SELECT count(*) FROM UnitCnv"), QStringList({"0"}));
}

TEST_P(CompanyMergeTest, WindowsChooseTheSourceRunAndWriteTheLog)
{
    const QString log = CompanyMerge::logPath(st(), CompanyMerge::Kind::Merge);
    // Without this row the log has no line about a bad date, so one golden file serves both
    // backends. On a server there is nothing to delete.
    src->execute("DELETE FROM PrtyWRate WHERE PrtyWRateId = 3");
    auto* w = new frmMergePhrm(st());
    w->show();
    QTemporaryDir empty;
    w->setFolder(empty.path());
    w->CmdSelComp->click();
    w->CmdOk->click();
    // Two clicks, two boxes: the folder without database files is refused, then the run is refused
    // for want of a source. Neither may create the log.
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].text, "Database files not found in the Selected path.");
    EXPECT_EQ(rec.boxes[0].title, "Validation Message");
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
    EXPECT_EQ(rec.boxes[1].text, "No Company to import data.");
    EXPECT_EQ(rec.boxes[1].title, "validation Message");
    EXPECT_FALSE(QFile::exists(log));

    // The two clicks take ChTrans through both of its states, and ChMaster must be checked in
    // each.
    w->ChTrans->click();
    EXPECT_TRUE(w->ChMaster->isChecked());
    w->ChTrans->click();
    EXPECT_TRUE(w->ChMaster->isChecked());
    EXPECT_FALSE(w->families.last()->isChecked());

    ModalScript dialogs;
    // The answer is queued before the click, because the modal dialog holds up the test until it
    // closes. The ASSERT inside ends only this handler, not the test.
    dialogs.next("frmSelCmpPhrm", [](QDialog& d) {
        auto* list = d.findChild<QTreeWidget*>("lvComp");
        ASSERT_EQ(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        d.findChild<QPushButton*>("cmdOk")->click();
    });
    w->setFolder(st().dataFolder);
    w->CmdSelComp->click();
    EXPECT_EQ(w->intSrcNewId, SrcId);
    EXPECT_EQ(w->lblCompName->text(), "Source Traders  \n (From 01-Apr-2025  To 31-Mar-2026)");
    // A second pick cancelled, or a folder without the files, keeps the first.
    dialogs.next("frmSelCmpPhrm", [](QDialog& d) { d.findChild<QPushButton*>("cmdCancel")->click(); });
    w->CmdSelComp->click();
    w->setFolder(empty.path());
    w->CmdSelComp->click();
    // The third box is from the folder without files; the cancelled dialog shows none.
    EXPECT_EQ(rec.boxes.size(), 3u);
    EXPECT_EQ(w->intSrcNewId, SrcId);
    // Canonical paths are compared because one folder can be spelled in several ways, for instance
    // through a symbolic link.
    EXPECT_EQ(QDir(w->strAppPath).canonicalPath(), QDir(st().dataFolder).canonicalPath());
    w->CmdOk->click();
    // Still three, so the run ends without a box and its outcome is read from the log.
    EXPECT_EQ(rec.boxes.size(), 3u);

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    // The first line carries the run's date and time.
    const qsizetype eol = text.indexOf("\r\n");
    EXPECT_TRUE(text.left(eol).startsWith("Import/Merge                Date : "));
    // The date and time change with each run, so a fixed text replaces the first line before the
    // comparison. The rest, from the first CR LF on, stays as written.
    text = "Import/Merge                Date : dd-MMM-yyyy  Time : hh:mm" + text.mid(eol);
    EXPECT_EQ(QString::fromLatin1(text).replace("\r\n", "\n"), golden("exchange/KMerge.log"));
    // Read back as lines: the source entry spans two, every line ends in CR LF.
    const QList<QByteArray> lines = text.split('\n');
    // Splitting at LF leaves the CR on each line's end. This one has none, since the break inside
    // the caption is a bare LF.
    EXPECT_EQ(lines[1], "Merged From (Source) : Source Traders  ");
    EXPECT_EQ(lines[2], " (From 01-Apr-2025  To 31-Mar-2026)\r");
    EXPECT_EQ(lines[7], "Accounts Merged : 2\r");

    // The import: a file that is no Access file, or no reader of them here,
    // gives its box and leaves no source.
    rec.clear();
    auto* imp = new FrmImp10To11(st());
    EXPECT_EQ(imp->windowTitle(), "Import Data From Lumetra 1.0");
    // An empty file under the expected name gets past the check for presence and fails when it is
    // read. The message depends on the machine, so only the icon of that box is checked.
    QFile sys(empty.filePath("KVSYSDB.mdb"));
    ASSERT_TRUE(sys.open(QIODevice::WriteOnly));
    sys.close();
    imp->setFolder(empty.path());
    imp->CmdSelComp->click();
    imp->CmdOk->click();
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Critical);
    EXPECT_EQ(rec.boxes[1].text, "No Company to import data.");
    EXPECT_EQ(imp->intSrcNewId, 0);
    delete imp;
}

// Runs each test above once per backend, which is why the expectations branch on isServer().
INSTANTIATE_BOTH_BACKENDS(CompanyMergeTest);

}  // namespace
