/*
 * Fills a database with made-up but repeatable pharmacy data, either by writing rows straight into
 * the tables or by saving bills through the application's own sales code. MakeCompany opens the
 * company first, because the two generators take connections, ids and year dates from the
 * AppState. Generate writes masters, batches, opening stock and, if asked, a random journal in
 * bulk. GenerateYear calls it with no journal lines, adds parties and a discount account, then
 * builds one bill after another and passes each to SaveBill. The random generators are seeded from
 * the recipe, so adding, removing or reordering a draw changes the data drawn after it. The last
 * functions point an AppState at a PostgreSQL server named in the environment and drop its
 * databases again.
 */
#include "SyntheticData.h"

#include "accounts/BillWise.h"
#include "core/AppStart.h"
#include "core/Databases.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "sales/SalesAfterSave.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace SyntheticData {

namespace {

// Rows written many to a statement, the statement prepared once.
class BulkInsert {
public:
    // Each value is a bound parameter and back ends limit how many a statement may have: the
    // widest table here, PrdEntDet with 18 columns, already sends 900 at 50 rows.
    BulkInsert(Connection& cn, QString table, QStringList columns, int rowsPerStatement = 50)
        : m_cn(cn), m_table(std::move(table)), m_columns(std::move(columns)), m_rows(rowsPerStatement)
    {
    }
    // Writes the rows short of a full statement. An inserter must therefore go out of scope, or be
    // flushed by hand, before its transaction commits.
    ~BulkInsert() { flush(); }

    // The row must hold one value per column, in the order of the constructor's list; nothing
    // checks this here.
    void add(const QVariantList& row)
    {
        // Appending a list to a list adds its values one by one, so m_pending stays flat as the
        // placeholders need it.
        m_pending << row;
        if (++m_count == m_rows)
            flush();
    }
    void flush()
    {
        // Reached with nothing pending when the destructor follows a manual flush or a just-filled
        // statement; an INSERT without rows would be bad SQL.
        if (m_count == 0)
            return;
        // One group of placeholders per row: three columns give "?, " twice and then "?)", so (?,
        // ?, ?).
        const QString one = QLatin1Char('(') + QString(QStringLiteral("?, ")).repeated(int(m_columns.size()) - 1) +
                            QStringLiteral("?)");
        QStringList values;
        // Counts the rows really held, so the last, shorter batch gets a statement of its own
        // length.
        for (int i = 0; i < m_count; ++i)
            values << one;
        m_cn.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                         .arg(m_table, m_columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                     m_pending, QStringLiteral("Synthetic data"));
        m_pending.clear();
        m_count = 0;
    }

private:
    // Held by reference: the connection must outlive the inserter, whose destructor still writes
    // to it.
    Connection& m_cn;
    QString m_table;
    QStringList m_columns;
    int m_rows;
    int m_count = 0;
    QVariantList m_pending;
};

// The weight is a share in percent: pickKind draws from 0 to 99, so the weights of kKinds must go
// on adding up to 100.
struct Kind {
    int docId;
    int weight;
};
// Inward: purchase, goods received, sales return, transfer receipt; outward:
// wholesale and retail sale, challan, transfer issue.
const std::array<Kind, 8> kKinds{{{92, 25}, {94, 5}, {96, 5}, {192, 5}, {93, 40}, {210, 10}, {95, 5}, {191, 5}}};

// Walks the table, taking each weight off the draw until the rest falls inside one. A draw of 37
// becomes 12 after 92, 7 after 94 and 2 after 96, which is below the 5 of 192, so 192 is returned.
int pickKind(QRandomGenerator& rng)
{
    int r = int(rng.bounded(100));
    for (const Kind& k : kKinds) {
        if (r < k.weight)
            return k.docId;
        r -= k.weight;
    }
    // Not reached while the weights add up to 100; with a smaller sum the missing share would go
    // to 93.
    return 93;
}

}  // namespace

// Can be run again on a folder that already has a company: the existing one is reused and given
// the year asked for.
void MakeCompany(AppState& st, const QString& dataFolder, const QDate& yearStart)
{
    st.dataFolder = dataFolder;
    st.installFolder = QCoreApplication::applicationDirPath();
    Databases::ensureInstallation(st);
    // The last day is included in the year: a start on 1 April 2026 ends on 31 March 2027.
    const QDate yearEnd = yearStart.addYears(1).addDays(-1);
    if (!st.gcnSys->exists(QStringLiteral("SELECT 1 FROM NewMst")))
        Databases::createCompany(st, QStringLiteral("Synthetic Pharma"), yearStart, yearEnd);
    // The lowest ids pick the first company and its first year, whether it was created just now or
    // found in the folder.
    const int newId = st.gcnSys->value(QStringLiteral("SELECT min(NewId) FROM NewMst")).toInt();
    const int oldId =
        st.gcnSys->value(QStringLiteral("SELECT min(OldId) FROM OldMst WHERE NewId = ?"), {newId}).toInt();
    // A company found in the folder may have other dates, so they are set before it is opened.
    st.gcnSys->exec(QStringLiteral("UPDATE OldMst SET OldFrDt = ?, OldToDt = ? WHERE OldId = ?"),
                    {yearStart, yearEnd, oldId});
    Databases::openCompany(st, newId, oldId);
    AppStart::BuildStockLists(st);
}

// Needs an open company. The ids it gives to products, batches, documents and lines all start at
// 1, so it expects those tables to be empty.
Counts Generate(AppState& st, const Recipe& recipe)
{
    Counts n;
    QRandomGenerator rng(recipe.seed);
    Connection& mst = *st.gcnMst;
    Connection& yr = *st.gcnYear;
    const int newId = st.gintNewId, oldId = st.gintOldId;
    const QDate yearStart = st.gdtFrDate;
    // Both end days count: 1 April to 31 March is 364 days apart and gives 365, so a draw below it
    // can reach the last day.
    const int days = int(yearStart.daysTo(st.gdtToDate)) + 1;

    {
        Transaction tr(mst);
        // A unit already in the master is kept as it is.
        for (auto [id, name] : {std::pair{kStrip, "STRIP"}, {kBox, "BOX"}, {kCarton, "CTN"}})
            if (!mst.exists(QStringLiteral("SELECT 1 FROM UnitMst WHERE UnitId = ?"), {id}))
                mst.exec(QStringLiteral("INSERT INTO UnitMst (UnitId, UnitName, UnitSName) VALUES (?, ?, ?)"),
                         {id, QString::fromLatin1(name).toLower(), QString::fromLatin1(name)});
        BulkInsert products(mst, QStringLiteral("PrdMst"),
                            {"PrdId", "NewId", "LocId", "PrdCode", "PrdName", "PrdGrpId", "PrdUnit1Id", "PrdUnit1Id2",
                             "PrdUnit1Id3", "PrdNoCtrl"});
        BulkInsert cnv(mst, QStringLiteral("UnitCnv"),
                       {"UnitCnvId", "NewId", "PrdId", "FrUnitId", "ToUnitId", "Factor"});
        BulkInsert rates(mst, QStringLiteral("PrtyWRate"),
                         {"PrtyWRateId", "NewId", "PrdId", "UnitId", "RateType", "RateDate", "ActId", "PurRate",
                          "SalRate", "MRP", "RateA", "DefType", "TaxType", "TaxRate"});
        long long cnvId = 0, rateId = 0;
        for (int p = 1; p <= recipe.products; ++p) {
            // Product 7 gets code C000007. The groups run from 1 to 50 in turn: product 49 falls
            // in group 50 and product 50 in group 1.
            products.add({p, newId, 1, QStringLiteral("C%1").arg(p, 6, 10, QLatin1Char('0')),
                          QStringLiteral("PRODUCT %1").arg(p, 6, 10, QLatin1Char('0')), 1 + p % 50, kStrip, kBox,
                          kCarton, QStringLiteral("1")});
            // The conversions form a chain, box to strips and carton to boxes; the journal below
            // multiplies both to bring cartons to strips.
            cnv.add({++cnvId, newId, p, kBox, kStrip, double(kBoxSize)});
            cnv.add({++cnvId, newId, p, kCarton, kBox, double(kCartonBoxes)});
            // A purchase rate per strip from 5.0 to 54.9.
            const double base = 5 + rng.bounded(500) / 10.0;
            for (int r = 0; r < recipe.ratesPerProduct; ++r) {
                // Each later rate starts 90 days after the one before and adds 5% of the base.
                // With base 10, the third (r = 2) starts on day 180 with f = 1.10: purchase 11,
                // sale 13.2, MRP 16.5 and RateA 14.3.
                const double f = 1 + r * 0.05;
                rates.add({++rateId, newId, p, kStrip, QStringLiteral("1"), yearStart.addDays(r * 90), 0LL, base * f,
                           base * 1.2 * f, base * 1.5 * f, base * 1.3 * f, QStringLiteral("1"), 4, 6.0});
            }
        }
        // These inserters live until the end of the block, after the commit, so their last rows
        // have to be written by hand here.
        products.flush();
        cnv.flush();
        rates.flush();
        tr.commit();
        n.products = recipe.products;
        n.rates = rateId;
    }

    // Covers opening stock and journal together. The inserters below sit in inner blocks, so their
    // destructors have written everything before the commit.
    Transaction tr(yr);
    // Batches, opening stock and its batch movements.
    std::vector<long long> firstBatch(size_t(recipe.products) + 1);
    long long prdEntId = 0, prdEntDetId = 0;
    {
        BulkInsert batches(yr, QStringLiteral("PrdEnt"), {"PrdEntId", "NewId", "PrdId", "RgEntNo", "RgPgNo", "LocId"});
        BulkInsert opening(yr, QStringLiteral("OpStk"),
                           {"OpStkId", "NewId", "OldId", "GdnId", "CostId", "LocId", "DocId", "PrdId", "PrdExt1",
                            "PrdExt2", "Qty", "Qty1", "UnitId", "Rate", "BasQty", "BasRate", "Rate3"});
        BulkInsert moves(yr, QStringLiteral("PrdEntDet"),
                         {"PrdEntDetId", "PrdEntId", "NewId", "OldId", "GdnId", "LocId", "SPId", "SPDetId", "SF1Id",
                          "SF2Id", "DocId", "DocDate", "PrdQty", "PrdRate", "UnitId", "BasQty", "BasRate", "MRPRate"});
        for (int p = 1; p <= recipe.products; ++p) {
            firstBatch[size_t(p)] = prdEntId + 1;
            for (int b = 0; b < recipe.batchesPerProduct; ++b) {
                // From 12 to 47 months after the year's start, so no batch expires within a
                // twelve-month year.
                const QDate expiry = yearStart.addMonths(12 + int(rng.bounded(36)));
                batches.add({++prdEntId, newId, p, QStringLiteral("B%1-%2").arg(p).arg(b),
                             expiry.toString(QStringLiteral("dd/MMM/yyyy")), 1});
            }
            // At least one opening row per product, even in a recipe without batches; the batch
            // movement below is then left out.
            const int stocked = recipe.openingEveryBatch ? std::max(1, recipe.batchesPerProduct) : 1;
            for (int b = 0; b < stocked; ++b) {
                // With openingEveryBatch each batch starts with 1000 to 1999 strips; otherwise the
                // single opening is 0 to 49, so some products start with none.
                const double qty = recipe.openingEveryBatch ? 1000 + rng.bounded(1000) : rng.bounded(50);
                const double rate = 5 + rng.bounded(500) / 10.0;
                // Spreads the products over godowns 1 to recipe.godowns, which must be at least 1.
                const int gdn = 1 + p % recipe.godowns;
                opening.add({++n.openingRows, newId, oldId, gdn, 1, 1, 99, p, QStringLiteral("B%1-%2").arg(p).arg(b),
                             QString(), qty, 0.0, kStrip, rate, qty, rate, rate * 1.5});
                if (recipe.batchMovements && recipe.batchesPerProduct > 0) {
                    // An opening movement has no journal line: its SF1Id, SF2Id and SPDetId are 0,
                    // SPId carries the product's id, and it has the same DocId 99 as its OpStk
                    // row.
                    moves.add({++prdEntDetId, firstBatch[size_t(p)] + b, newId, oldId, gdn, 1, p, 0, 0, 0, 99,
                               yearStart, qty, rate, kStrip, qty, rate, rate * 1.5});
                }
            }
        }
        n.batches = prdEntId;
    }

    // The stock journal, with its documents and batch movements.
    {
        BulkInsert sf1(yr, QStringLiteral("SF1"),
                       {"SF1Id", "DocPrefix", "DocNo", "NewId", "OldId", "LocId", "GdnId", "DocId", "DocDate",
                        "PartyId", "LinkId", "SttsId"});
        BulkInsert sf2(
            yr, QStringLiteral("SF2"),
            {"SF2Id", "SF1Id", "SrNo", "PrdId", "Qty", "UnitId", "Rate", "BasQty", "BasRate", "PGdnId", "Qty1"});
        BulkInsert sp(yr, QStringLiteral("SP"),
                      {"SPId", "NewId", "OldId", "SttsId", "LocId", "GdnId", "DocId", "DocPref", "DocNo", "DocDate",
                       "UpStk", "Act1Id"});
        BulkInsert spDet(yr, QStringLiteral("SPDet"),
                         {"SPDetId", "SPId", "SrNo", "PrdId", "Qty", "UnitId", "Rate", "BasQty", "BasRate", "MRPRate",
                          "PGdnId", "Qty1"});
        BulkInsert moves(yr, QStringLiteral("PrdEntDet"),
                         {"PrdEntDetId", "PrdEntId", "NewId", "OldId", "GdnId", "LocId", "SPId", "SPDetId", "SF1Id",
                          "SF2Id", "DocId", "DocDate", "PrdQty", "PrdRate", "UnitId", "BasQty", "BasRate", "MRPRate"});
        // Rounds up so that a part-filled last document is counted: 1001 lines at 5 each make 201
        // headers. No journal lines make none, which is how GenerateYear gets the masters and
        // opening stock alone.
        const int headers = (recipe.journalLines + recipe.linesPerDocument - 1) / recipe.linesPerDocument;
        long long line = 0;
        for (int h = 1; h <= headers && line < recipe.journalLines; ++h) {
            const int docId = pickKind(rng);
            const QDate date = yearStart.addDays(rng.bounded(days));
            const int gdn = 1 + int(rng.bounded(recipe.godowns));
            // SF1 and SP share the id h, and SF2 and SPDet share the id line, so a journal row and
            // its document row match by id.
            sf1.add({h, QString(), h, newId, oldId, 1, gdn, docId, date, 0LL, 0LL, 1});
            if (recipe.documents)
                sp.add({h, newId, oldId, QStringLiteral("1"), 1, gdn, docId, QString(), h, date, QStringLiteral("1"),
                        0LL});
            for (int s = 1; s <= recipe.linesPerDocument && line < recipe.journalLines; ++s) {
                ++line;
                const int prd = 1 + int(rng.bounded(recipe.products));
                // Of ten draws, six give strips, three boxes and one a carton.
                const int pick = int(rng.bounded(10));
                const int unit = pick < 6 ? kStrip : pick < 9 ? kBox : kCarton;
                // Strips in one billed unit. The quantity is multiplied by it and the rate divided
                // by it, so the value stays the same: if a box held 10 strips, 3 boxes at 50 would
                // be 30 strips at 5.
                const double factor = unit == kStrip ? 1 : unit == kBox ? kBoxSize : kBoxSize * kCartonBoxes;
                const double qty = 1 + rng.bounded(10);
                // About one line in ten has a free unit, which is part of qty. SF2 stores the
                // whole quantity, SPDet the quantity without it, and both give the free unit in
                // Qty1.
                const double free = rng.bounded(10) == 0 ? 1 : 0;
                const double rate = 5 + rng.bounded(500) / 10.0;
                const double basQty = qty * factor;
                sf2.add({line, h, s, prd, qty, unit, rate, basQty, rate / factor, gdn, free});
                if (recipe.documents)
                    spDet.add({line, h, s, prd, qty - free, unit, rate, basQty, rate / factor, rate * 1.5, gdn, free});
                if (recipe.batchMovements && recipe.batchesPerProduct > 0) {
                    // This draw is made only when movements are written, so switching them on also
                    // changes the lines that follow.
                    const long long batch = firstBatch[size_t(prd)] + rng.bounded(recipe.batchesPerProduct);
                    moves.add({++prdEntDetId, batch, newId, oldId, gdn, 1, h, recipe.documents ? line : 0LL, h, line,
                               docId, date, qty, rate, unit, basQty, rate / factor, rate * 1.5});
                }
            }
            n.journalHeaders = h;
        }
        n.journalLines = line;
    }
    // Includes the opening movements, as the id runs on from the opening block into the journal.
    n.batchMovements = prdEntDetId;
    tr.commit();
    // Readers should find the rows in the database file, not in a write-ahead
    // log hundreds of megabytes long.
    if (!yr.isServer()) {
        // Comes after the commit because SQLite cannot checkpoint while the same connection has a
        // write transaction open.
        yr.execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), QStringLiteral("Synthetic data"));
        mst.execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), QStringLiteral("Synthetic data"));
    } else {
        // As a server's autovacuum would: the kept sums' triggers planned
        // while the journal was empty are planned again for its real size.
        yr.execRaw(QStringLiteral("ANALYZE"), QStringLiteral("Synthetic data"));
        mst.execRaw(QStringLiteral("ANALYZE"), QStringLiteral("Synthetic data"));
    }
    return n;
}

// Holds each recipe number that GenerateYear reads, so recipes that would make different years get
// different keys. A new field that changes the data belongs here too.
QString Key(const YearRecipe& r)
{
    return QStringLiteral("year-p%1x%2-a%3-b%4x%5-o%6-s%7")
        .arg(r.products)
        .arg(r.batchesPerProduct)
        .arg(r.parties)
        .arg(r.bills)
        .arg(r.linesPerBill)
        .arg(r.busyPartyBills)
        .arg(r.seed);
}

// Turns a generated bill into the input of the sales save, working out the amounts and totals
// itself.
SalesSave::Input BillInput(const Bill& b)
{
    using namespace SalesDoc;
    SalesSave::Input in;
    in.header.docId = KindWholesale;
    in.header.docPref = kBillPrefix;
    in.header.docNo = b.docNo;
    in.header.docDate = b.date;
    in.header.partyId = b.partyId;
    in.header.gdnId = 1;
    in.header.costId = 1;
    in.header.dueDays = QStringLiteral("30");
    double total = 0;
    for (const BillLine& bl : b.lines) {
        SalesLine l = EmptyLine(int(in.lines.size()) + 1);
        // Free units are not charged. Each amount is rounded before it is added, so the total is
        // the sum of the line amounts as stored.
        const double amount = LibFun01::RoundAmount(bl.qty * bl.rate, 2);
        l.batch = bl.batchNo;
        l.expiry = bl.expiry;
        l.qty = bl.qty;
        l.freeQty = bl.free;
        l.rate = bl.rate;
        l.actualRate = bl.rate;
        l.totAmount = amount;
        l.productId = bl.prdId;
        l.unitId = bl.unitId;
        l.batchControl = true;
        l.prdEntId = bl.prdEntId;
        l.mrp = bl.mrp;
        in.lines << l;
        total += amount;
    }
    in.footer.discVal = b.discount;
    // Net plus round-off gives the rounded net: a total of 1234.56 less a discount of 11 is
    // 1223.56, and if that rounds to 1224 the round-off is 0.44.
    in.footer.net = LibFun01::RoundAmount(total - b.discount, 2);
    in.footer.roundedNet = LibFun01::RoundAmount(in.footer.net, 0);
    in.footer.roundOff = LibFun01::RoundAmount(in.footer.roundedNet - in.footer.net, 2);
    return in;
}

// Saves one bill and runs its after-save steps, returning the new document's id. A bill that is
// not saved throws, with the text of the last message box as the reason.
long long SaveBill(AppState& st, const Bill& b)
{
    SalesSave::Input in = BillInput(b);
    // A refused save would show a box; here it stops the generation.
    QString refusal;
    const Msg::Handler previous = Msg::setHandler([&](const Msg::Box& box) {
        refusal = box.text;
        return box.defaultButton;
    });
    const SalesSave::Result r = SalesSave::SaveSalesDoc(st, in);
    // The handler writes to the local refusal, so it is taken out before this function can throw
    // or return. Boxes from the after-save steps go to the previous handler.
    Msg::setHandler(previous);
    if (!r.saved())
        throw std::runtime_error(("the bill was not saved: " + refusal).toStdString());
    // The 30 days must agree with the dueDays that BillInput puts in the header.
    const SalesAfterSave::Saved s = SalesAfterSave::SavedOf(in, r, b.date.addDays(30));
    SalesAfterSave::Steps steps;
    // What the bill-wise dialog stores on Save & Close as it opened: the
    // pending items it pre-filled, and the bill's own open item.
    steps.billWise = [&st](const BillWise::BillDoc& d, const QString&) {
        const BillWise::Loaded l = BillWise::LoadPendingItems(*st.gcnMst, *st.gcnYear, d);
        BillWise::SaveAdjustments(*st.gcnMst, *st.gcnYear, d, l);
    };
    SalesAfterSave::Run(st, s, {}, steps);
    return r.spId;
}

// Every bill goes through the real save, so a year takes far longer than Generate's bulk rows. The
// recipe needs at least one batch per product and no more lines per bill than products.
YearCounts GenerateYear(AppState& st, const YearRecipe& r, const std::function<void(long long)>& progress)
{
    YearCounts n;
    Recipe masters;
    masters.products = r.products;
    masters.batchesPerProduct = r.batchesPerProduct;
    // No random journal: the year's movements come from the bills saved below.
    masters.journalLines = 0;
    // BillInput sells from godown 1, so the opening stock has to be there as well.
    masters.godowns = 1;
    // The bills pick any batch of a product, so each one needs an opening of its own.
    masters.openingEveryBatch = true;
    masters.seed = r.seed;
    const Counts c = Generate(st, masters);
    n.products = c.products;
    n.batches = c.batches;

    Connection& mst = *st.gcnMst;
    Connection& yr = *st.gcnYear;
    {
        Transaction tr(mst);
        BulkInsert parties(mst, QStringLiteral("ActMst"),
                           {"ActId", "NewId", "OldId", "LocId", "ActName", "ActGrpId", "ActUsrCode1"});
        for (int p = 0; p < r.parties; ++p)
            parties.add({kFirstParty + p, st.gintNewId, st.gintOldId, 1,
                         QStringLiteral("PARTY %1").arg(p + 1, 4, 10, QLatin1Char('0')), 4,
                         QStringLiteral("P%1").arg(p + 1)});
        parties.add(
            {kDiscountAccount, st.gintNewId, st.gintOldId, 1, QStringLiteral("DISCOUNT"), 8, QStringLiteral("DISC")});
        // As in Generate, the inserter outlives the commit and is flushed before it.
        parties.flush();
        tr.commit();
        n.parties = r.parties;
    }
    // The TaxSet1 row covers document kind 93 from the year's first day; the TaxSet2 row points to
    // it by the id 900 and names the discount account.
    st.gcnSet->execute(
        QStringLiteral("INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (900, ?, ?, ?, 93)"),
        {st.gintNewId, st.gintOldId, st.gdtFrDate});
    st.gcnSet->execute(QStringLiteral("INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES "
                                      "(900, 900, 1, '', ?)"),
                       {kDiscountAccount});

    // The batches as the bills pick them.
    struct Batch {
        long long id;
        QString no, expiry;
    };
    // Indexed by product id like firstBatch, with slot 0 left empty.
    std::vector<std::vector<Batch>> batches(size_t(r.products) + 1);
    {
        QSqlQuery q = yr.exec(QStringLiteral("SELECT PrdEntId, PrdId, RgEntNo, RgPgNo FROM PrdEnt ORDER BY PrdEntId"));
        while (q.next()) {
            const long long prd = q.value(1).toLongLong();
            // Keeps the index within the vector should the table hold other products.
            if (prd >= 1 && prd <= r.products)
                batches[size_t(prd)].push_back({q.value(0).toLongLong(), q.value(2).toString(), q.value(3).toString()});
        }
    }

    // A seed of its own, so the bills do not repeat the draws that made the masters.
    QRandomGenerator rng(r.seed + 1);
    const int days = int(st.gdtFrDate.daysTo(st.gdtToDate)) + 1;
    // Spaces the first party's bills evenly: 100,000 bills with 500 for it make every 200th. The
    // division rounds down, so the test below also caps the count: 1000 bills with 300 give every
    // 3rd, and bill 900 is the last. The other bills draw from the parties after the first. Zero
    // turns this off and keeps the modulo from dividing by zero.
    const int busyEvery = r.busyPartyBills > 0 ? std::max(1, r.bills / r.busyPartyBills) : 0;
    int nextAnalyze = 100;
    for (int b = 1; b <= r.bills; ++b) {
        Bill bill;
        // Spreads the bills evenly in date order, so numbers and dates rise together. Over 365
        // days, bill 1 of 100,000 falls on day 0 and the last on day 364. The product is taken in
        // 64 bits, as a large recipe would overflow an int.
        bill.date = st.gdtFrDate.addDays((long long)(b - 1) * days / r.bills);
        bill.docNo = QString::number(b);
        if (busyEvery > 0 && b % busyEvery == 0 && b / busyEvery <= r.busyPartyBills)
            bill.partyId = kFirstParty;
        else
            bill.partyId = kFirstParty + 1 + rng.bounded(std::max(1, r.parties - 1));
        // A product appears once per bill. One already taken gives way to the next id, wrapping
        // from the last to 1, a search that ends only while some product is still free.
        QList<long long> taken;
        for (int i = 0; i < r.linesPerBill; ++i) {
            long long prd = 1 + rng.bounded(r.products);
            while (taken.contains(prd))
                prd = 1 + prd % r.products;
            taken << prd;
            const std::vector<Batch>& bs = batches[size_t(prd)];
            const Batch& batch = bs[size_t(rng.bounded(int(bs.size())))];
            BillLine l;
            l.prdId = prd;
            l.prdEntId = batch.id;
            l.batchNo = batch.no;
            l.expiry = batch.expiry;
            // Nine lines in ten are sold in strips, the rest in boxes.
            const int pick = int(rng.bounded(10));
            l.unitId = pick < 9 ? kStrip : kBox;
            l.qty = 1 + rng.bounded(10);
            l.free = rng.bounded(10) == 0 ? 1 : 0;
            // From 5.0 to 54.9 per strip; a box costs the strip rate times its size, so both units
            // are priced alike.
            l.rate = (50 + rng.bounded(500)) / 10.0 * (l.unitId == kBox ? kBoxSize : 1);
            l.mrp = LibFun01::RoundAmount(l.rate * 1.25, 2);
            bill.lines << l;
        }
        if (rng.bounded(4) == 0)
            bill.discount = b % 50 + 1;
        SaveBill(st, bill);
        ++n.bills;
        n.lines += bill.lines.size();
        // As a server's autovacuum would (the test servers run without it):
        // the statements and triggers planned while the year was small are
        // planned again as it grows, else each bill scans the whole journal.
        if (yr.isServer() && b >= nextAnalyze) {
            yr.execRaw(QStringLiteral("ANALYZE"), QStringLiteral("Synthetic data"));
            // The gap grows with the year: ANALYZE runs after bills 100, 200, 300, 400 and 500,
            // then 625 and 781. This keeps the runs few while the plans never lag far behind the
            // size.
            nextAnalyze = b + std::max(100, b / 4);
        }
        if (progress && b % 1000 == 0)
            progress(b);
    }
    if (!yr.isServer()) {
        yr.execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), QStringLiteral("Synthetic data"));
        mst.execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), QStringLiteral("Synthetic data"));
    } else {
        yr.execRaw(QStringLiteral("ANALYZE"), QStringLiteral("Synthetic data"));
        mst.execRaw(QStringLiteral("ANALYZE"), QStringLiteral("Synthetic data"));
    }
    return n;
}

// Returns false and leaves the state untouched when KV_TEST_PGHOST is unset or empty, so the
// caller can skip the server runs.
bool UseTestServer(AppState& st, const QString& prefix)
{
    const QString host = qEnvironmentVariable("KV_TEST_PGHOST");
    if (host.isEmpty())
        return false;
    st.gintBackEnd = static_cast<int>(BackEnd::Server);
    st.server.host = host;
    // An unset or unreadable port reads as 0 and falls back to PostgreSQL's usual 5432.
    st.server.port =
        qEnvironmentVariableIntValue("KV_TEST_PGPORT") > 0 ? qEnvironmentVariableIntValue("KV_TEST_PGPORT") : 5432;
    st.server.user = qEnvironmentVariable("KV_TEST_PGUSER", QStringLiteral("postgres"));
    // The process id gives each running process database names of its own: prefix "bm_" in process
    // 4321 becomes "bm_4321_".
    st.server.catalogPrefix = prefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('_');
    return true;
}

QStringList ServerCatalogs(const ServerInfo& server, const QString& prefix)
{
    // Connects to the postgres maintenance database, since the list must not depend on one of the
    // databases being looked for.
    ConnectionPtr admin = Connection::openPostgres(server, QStringLiteral("postgres"), false);
    QStringList names;
    {
        QSqlQuery q =
            admin->exec(QStringLiteral("select datname from pg_database where datname like ? order by datname"),
                        {prefix + QLatin1Char('%')});
        while (q.next())
            names << q.value(0).toString();
    }
    // The query is gone before its connection closes.
    admin->close();
    return names;
}

void DropServerCatalogs(AppState& st)
{
    // PostgreSQL refuses to drop a database that still has connections, so they are closed first.
    // This happens on the embedded back end too, before the early return.
    st.closeAll();
    if (st.backEnd() != BackEnd::Server)
        return;
    // A failed drop is reported on stderr and not passed on, so clean-up does not fail the run;
    // the databases after the failing one are left in place.
    try {
        const QStringList names = ServerCatalogs(st.server, st.server.catalogPrefix);
        for (const QString& n : names)
            Connection::dropPostgresDatabase(st.server, n);
    } catch (const DbError& e) {
        fprintf(stderr, "Benchmark databases %s* were not dropped: %s\n", qPrintable(st.server.catalogPrefix),
                qPrintable(e.description()));
    }
}

}  // namespace SyntheticData
