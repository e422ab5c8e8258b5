/*
 * Brings products from a workbook sheet, and suppliers or customers from a table's CSV text, into
 * the open company's masters. Each import checks its rows first and can refuse before anything is
 * written, then passes them to writeAll, which holds the transaction, the write lock and the
 * progress calls. Product rows turn names into ids through NameIds caches, filled on first use
 * inside that transaction, and DayRates then writes the day's rates. For parties, ReadMdbTable
 * yields the CSV, PartiesFromCsv turns it into records and ImportParties writes them. Products and
 * parties already present keep their master data; a product's rates are still rewritten.
 */
#include "exchange/ProductImport.h"

#include "core/ImportCheck.h"
#include "core/LXUtil01.h"
#include "core/SqlText.h"
#include "core/Workbook.h"
#include "exchange/mdlExcelFileRates.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>

#include <limits>
#include <utility>

namespace ProductImport {

namespace {

const QString kStep = QStringLiteral("Import Qelm List ");
const QString kPartyStep = QStringLiteral("Loading ");
const QString kInfo = QStringLiteral("Information Message");
const QString kEmpty = QStringLiteral("");  // empty text, not NULL

// Builds the answer for an import that stops: a box with a single Ok button. The ok flag is left
// at Result's default, since writeAll sets it only after a commit.
Result refused(const QString& text, const QString& title = kInfo, Msg::Icon icon = Msg::Icon::Information)
{
    Result r;
    r.box = {title, text, icon, Msg::Ok, Msg::Ok};
    return r;
}

// A null result is turned into empty text, because Qt binds a null QString as NULL.
QString clean(const QString& text)
{
    const QString s = LXUtil01::RemApos(text);
    return s.isNull() ? kEmpty : s;
}

// The first id stored under a key stays and later ones are ignored. Fed in ascending key order,
// this leaves the lowest id.
template <class Key>
void keepFirst(QHash<Key, long long>& ids, const Key& key, long long id)
{
    if (!ids.contains(key))
        ids.insert(key, id);
}

// The ids of a master's rows by name (trimmed, case ignored), read once with
// one query and kept for the run; the rows the run adds join them, so a name
// met on many rows of a sheet costs no further query. The keys of new rows
// are counted on from the highest one read, under the write lock of the
// caller's transaction.
class NameIds {
public:
    // Only stores the settings and touches no data, so an object may be built before the
    // transaction starts. scope and scopeCols pair by position and serve both as the read's filter
    // and as fixed values of new rows; extraCols get their values at each findOrAdd.
    NameIds(Connection& mst, QString table, QString key, QString nameCol, QVariantList scope = {},
            QStringList scopeCols = {}, QStringList extraCols = {})
        : m_mst(mst), m_table(std::move(table)), m_key(std::move(key)), m_nameCol(std::move(nameCol)),
          m_scope(std::move(scope)), m_scopeCols(std::move(scopeCols)), m_extraCols(std::move(extraCols))
    {
    }

    // The id of the row named text, added with the extra columns' values
    // when there is none; of several, the lowest id.
    long long findOrAdd(const QString& text, const QVariantList& extra = {})
    {
        // The name is stored as given, while lookups use its trimmed upper-case form: after
        // "Steel" is added, " STEEL " returns the same id and adds no row.
        const QString name = text.isNull() ? kEmpty : text;
        if (const long long id = find(name))
            return id;
        const long long id = newKey();
        // Values must follow the column order of the insert below: key, scope, name, extras. An
        // extra list shorter or longer than extraCols would break the pairing.
        QVariantList values{id};
        values << m_scope << name << extra;
        m_mst.execute(SqlText::insert(m_table, QStringList{m_key} + m_scopeCols + QStringList{m_nameCol} + m_extraCols),
                      values, kStep);
        // Without this the next row with the same name would miss the cache and insert the name
        // again.
        remember(name, id);
        return id;
    }

    // The lowest id of the rows named text; 0 when none.
    long long find(const QString& text)
    {
        load();
        // 0 doubles as "not found", which is why callers test for it before adding.
        return m_ids.value(text.trimmed().toUpper(), 0);
    }
    // A key for a row the caller adds, and the row's name once added.
    long long newKey()
    {
        // Loading has to come first: until then m_next is only its initial 1, not a key counted on
        // from the table.
        load();
        return m_next++;
    }
    // Does not load by itself. It follows newKey here, so the cache is already filled, and a name
    // that already has an id keeps it.
    void remember(const QString& text, long long id) { keepFirst(m_ids, text.trimmed().toUpper(), id); }

private:
    void load()
    {
        if (m_loaded)
            return;
        // With no scope columns the condition stays empty and the whole table is read, as happens
        // for the units.
        SqlText::Where w;
        for (int i = 0; i < m_scopeCols.size(); ++i)
            w.add(m_scopeCols[i] + QStringLiteral(" = ?"), m_scope[i]);
        QSqlQuery q = m_mst.exec(QStringLiteral("SELECT %1, %2 FROM %3").arg(m_key, m_nameCol, m_table) + w.sql() +
                                     QStringLiteral(" ORDER BY ") + m_key,
                                 w.params, kStep);
        // Ordered by key, so the first of a name stands: the lowest id wins.
        while (q.next())
            keepFirst(m_ids, q.value(1).toString().trimmed().toUpper(), q.value(0).toLongLong());
        // The scope is not passed on: the key is asked for the table as a whole, not for one
        // company's rows. From here on keys are counted in memory, which holds only while the
        // write lock keeps other writers out.
        m_next = m_mst.nextKey(m_table, m_key, kStep);
        m_loaded = true;
    }

    Connection& m_mst;
    const QString m_table, m_key, m_nameCol;
    const QVariantList m_scope;
    const QStringList m_scopeCols, m_extraCols;
    QHash<QString, long long> m_ids;
    long long m_next = 1;
    bool m_loaded = false;
};

// The main and sub groups of the company by name.
class Groups {
public:
    // Both masters are limited to one company through NewId. A sub group has the id of its main
    // group among its extra columns, so subId must supply that value first in its list.
    Groups(Connection& mst, int newId)
        : m_main(mst, QStringLiteral("PrdGrpMn"), QStringLiteral("PrdGrpMnId"), QStringLiteral("PrdGrpMnName"), {newId},
                 {QStringLiteral("NewId")}, {QStringLiteral("PrdGrpMnCode"), QStringLiteral("PrdGrpMnRmk")}),
          m_sub(mst, QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpId"), QStringLiteral("PrdGrpName"), {newId},
                {QStringLiteral("NewId")},
                {QStringLiteral("PrdGrpMnId"), QStringLiteral("PrdGrpCode"), QStringLiteral("PrdGrpRmk")})
    {
    }

    // Names are cut to 100 characters before the lookup, so that a longer name finds the row that
    // was stored cut.
    long long mainId(const QString& name) { return m_main.findOrAdd(clean(name).left(100), {kEmpty, kEmpty}); }
    long long subId(const QString& subName, const QString& mainName)
    {
        // A blank main name falls back to "MAIN GROUP". The main group is found or added first
        // because a new sub group stores its id; a sub group already known by name is returned as
        // it is, whichever main group was named.
        const long long mainId = this->mainId(mainName.trimmed().isEmpty() ? QStringLiteral("MAIN GROUP") : mainName);
        return m_sub.findOrAdd(clean(subName).left(100), {mainId, kEmpty, kEmpty});
    }

private:
    NameIds m_main, m_sub;
};

// One checked sheet row. number is the row as the user counts it, from 1; parts are the five
// separate name pieces, and name is those pieces joined.
struct ProductRow {
    int number = 0;
    QString parts[5];
    QString name, code, details, subGroup, mainGroup, unit, bar, mark;
    double mrp = 0, salRate = 0, rateA = 0, purRate = 0, tax = 0, sgst = 0, igst = 0;
};

// Columns of the sheet, from 0.
enum {
    // The values are positions, so a column may not be moved or inserted without shifting the
    // rest. ColB to ColF must stay adjacent, because the name parts are read as ColB + i.
    ColA,
    ColB,
    ColC,
    ColD,
    ColE,
    ColF,
    ColG,
    ColH,
    ColI,
    ColJ,
    ColK,
    ColL,
    ColM,
    ColN,
    ColO,
    ColP,
    ColQ,
    ColR,
    ColS
};

// The row as it will be written, or the message that refuses it. A row
// without a name is taken as it stands: it adds nothing.
QString readProductRow(const Workbook::Sheet& sheet, int n, ProductRow& r)
{
    // Sheet rows count from 1 for the user and from 0 in the sheet, so row 2, column B is cell(1,
    // 1).
    const auto cell = [&](int col) { return clean(sheet.cell(n - 1, col)); };
    r.number = n;
    for (int i = 0; i < 5; ++i)
        r.parts[i] = cell(ColB + i);
    // Empty later parts leave no stray hyphen: "Bolt", "", "M8" gives "Bolt-M8".
    QString name = r.parts[0];
    for (int i = 1; i < 5; ++i)
        if (!r.parts[i].isEmpty())
            name += QLatin1Char('-') + r.parts[i];
    r.name = name.trimmed();
    // Leaves before the checks, so text or numbers in the other columns of a nameless row cannot
    // refuse the import. The empty return means no objection; the caller drops the row by its
    // empty name.
    if (r.name.isEmpty())
        return {};
    r.code = cell(ColA);
    r.details = cell(ColG);
    // The defaults for groups and unit go in before the length checks and the lookups, so later
    // steps never meet an empty value in these three fields.
    r.subGroup = cell(ColH).isEmpty() ? QStringLiteral("Undefined Sub Group") : cell(ColH);
    r.mainGroup = cell(ColI).isEmpty() ? QStringLiteral("Undefined Main Group") : cell(ColI);
    r.unit = cell(ColJ).isEmpty() ? QStringLiteral("Nos") : cell(ColJ);
    r.bar = cell(ColK);
    r.mark = cell(ColS);
    const QString where = ImportCheck::Row(n);
    // Tests the joined name, not its parts; each part is cut to 40 characters when it is looked
    // up. Too long a text here refuses the whole import, where the cut would silently change it.
    const QString why = ImportCheck::Texts(where, {{r.name, "product name", 200},
                                                   {r.code, "product code", 50},
                                                   {r.details, "product details", 200},
                                                   {r.subGroup, "sub group name", 100},
                                                   {r.mainGroup, "main group name", 100},
                                                   {r.unit, "unit name", 50},
                                                   {r.bar, "bar code", 30},
                                                   {r.mark, "product mark", 20}});
    if (!why.isEmpty())
        return why;
    // The numbers are written through the pointers into r, so its rates may be used only when the
    // returned text is empty.
    return ImportCheck::Numbers(where, {{cell(ColL), "MRP", &r.mrp},
                                        {cell(ColM), "sales rate", &r.salRate},
                                        {cell(ColN), "rate A", &r.rateA},
                                        {cell(ColO), "purchase rate", &r.purRate},
                                        {cell(ColP), "tax rate", &r.tax},
                                        {cell(ColQ), "SGST rate", &r.sgst},
                                        {cell(ColR), "IGST rate", &r.igst}});
}

// The products' general rate rows of one day, read once; save writes or
// rewrites a product's row.
class DayRates {
public:
    DayRates(Connection& mst, int newId, int userId, const QDate& day)
        : mst(mst), newId(newId), userId(userId), day(day)
    {
    }

    void save(long long prdId, long long unitId, const ProductRow& r)
    {
        // Reads on the first save and not in the constructor, because the object is built before
        // the transaction and its lock exist.
        if (!m_loaded) {
            QSqlQuery q = mst.exec(QStringLiteral("SELECT PrdId, PrtyWRateId FROM PrtyWRate WHERE NewId = ? AND "
                                                  "RateType = '1' AND RateDate = ? ORDER BY PrtyWRateId"),
                                   {newId, day}, kStep);
            // Should a product have several rows for the day, the one with the lowest PrtyWRateId
            // is kept and is the one rewritten.
            while (q.next())
                keepFirst(m_ids, q.value(0).toLongLong(), q.value(1).toLongLong());
            m_next = mst.nextKey(QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId"), kStep);
            m_loaded = true;
        }
        write(prdId, unitId, r);
    }

private:
    void write(long long prdId, long long unitId, const ProductRow& r);

    Connection& mst;
    const int newId, userId;
    const QDate day;
    QHash<long long, long long> m_ids;  // rate row by product
    long long m_next = 1;
    bool m_loaded = false;
};

void DayRates::write(long long prdId, long long unitId, const ProductRow& r)
{
    const long long found = m_ids.value(prdId, 0);
    // Rewrites only the unit, the rates and the tax columns; the rest of the row stays. The row's
    // key goes last in the values because the condition follows the assignments.
    if (found != 0) {
        mst.execute(SqlText::update(QStringLiteral("PrtyWRate"),
                                    {QStringLiteral("UnitId"), QStringLiteral("PurRate"), QStringLiteral("SalRate"),
                                     QStringLiteral("MRP"), QStringLiteral("TaxType"), QStringLiteral("TaxRate"),
                                     QStringLiteral("RateA"), QStringLiteral("SGSTRate"), QStringLiteral("IGSTRate")},
                                    QStringLiteral("PrtyWRateId")),
                    {unitId, r.purRate, r.salRate, r.mrp, 4, r.tax, r.rateA, r.sgst, r.igst, found}, kStep);
        return;
    }
    const long long id = m_next++;
    // Remembers the new row, so a product met twice on the sheet gets one rate row: if product 12
    // stands on rows 5 and 9, row 5 inserts and row 9 rewrites, leaving the rates of row 9.
    m_ids.insert(prdId, id);
    const QStringList cols{QStringLiteral("PrtyWRateId"),
                           "NewId",
                           "LocId",
                           "PrdId",
                           "UnitId",
                           "RateType",
                           "RateDate",
                           "ActId",
                           "PurRate",
                           "SalRate",
                           "PrtyWRateExt",
                           "UserId",
                           "MRP",
                           "DefType",
                           "DiscRate",
                           "DiscRateA",
                           "MOut",
                           "WID",
                           "EDT",
                           "MDT",
                           "LocIdD",
                           "LocIdS",
                           "CWId",
                           "MCId",
                           "TaxType",
                           "TaxRate",
                           "RateA",
                           "RateB",
                           "SGSTRate",
                           "IGSTRate"};
    // Values pair with cols by position, thirty of each. RateType "1" and the day must match the
    // filter in save, or a second import on the same day would not find this row and would insert
    // another.
    mst.execute(SqlText::insert(QStringLiteral("PrtyWRate"), cols), {id,        newId,
                                                                     1,         prdId,
                                                                     unitId,    QStringLiteral("1"),
                                                                     day,       0,
                                                                     r.purRate, r.salRate,
                                                                     kEmpty,    userId,
                                                                     r.mrp,     QStringLiteral("1"),
                                                                     0.0,       0.0,
                                                                     0,         0,
                                                                     day,       day,
                                                                     0,         0,
                                                                     0,         0,
                                                                     4,         r.tax,
                                                                     r.rateA,   0.0,
                                                                     r.sgst,    r.igst},
                kStep);
}

// Writes every row in one transaction, moving the progress once per row; a
// database failure leaves nothing written.
template <class Row, class Write>
Result writeAll(Connection& mst, const QList<Row>& rows, const QString& step, const Progress& progress,
                const Msg::Box& done, Write write)
{
    Result out;
    try {
        // Opened inside the try block, so the transaction object is gone before the handler builds
        // its answer.
        Transaction t(mst);
        // The import counts its keys on from those it read.
        mst.lockForWrite(step);
        if (progress)
            progress(0, int(rows.size()));
        int n = 0;
        for (const Row& r : rows) {
            // Receives out so that the row writer can count what it added. A DbError thrown here
            // ends the loop and skips the commit.
            write(r, out);
            if (progress)
                progress(++n, int(rows.size()));
        }
        t.commit();
    } catch (const DbError& e) {
        // Returns a new Result instead of out, so counts from rows that were not committed do not
        // reach the caller. Other kinds of exception pass through.
        return refused(e.userText(step, DbError::Form::Reversed));
    }
    out.ok = true;
    out.box = done;
    return out;
}

}  // namespace

long long FindOrAddMainGroup(Connection& mst, int newId, const QString& name)
{
    // Each call builds its own cache and reads the company's main groups again. For many names,
    // one Groups object kept over the loop is the cheaper way, as the product import does.
    return Groups(mst, newId).mainId(name);
}

long long FindOrAddSubGroup(Connection& mst, int newId, const QString& subName, const QString& mainName)
{
    // Adds the main group as well when it is new, so one call may insert two rows.
    return Groups(mst, newId).subId(subName, mainName);
}

Result ImportProductsWithGroups(AppState& st, const ProductParams& p, const Progress& progress)
{
    if (p.lastRow - p.firstRow <= 0 || p.firstRow < 1)
        return refused(MsgRange, QStringLiteral("Message"));
    if (p.path.isEmpty() || !QFileInfo(p.path).isFile())
        return refused(mdlExcelFileRates::MsgNoFile, QStringLiteral("Validation Message"), Msg::Icon::Critical);
    const Workbook::ReadResult book = Workbook::ReadFirstSheet(p.path);
    if (!book.ok)
        return refused(book.error);
    QList<ProductRow> rows;
    // Both ends are included, so 2 to 5 reads four rows. Every row is checked before the database
    // is used, and the first refusal ends the import with nothing written.
    for (int n = p.firstRow; n <= p.lastRow; ++n) {
        ProductRow r;
        const QString why = readProductRow(book.sheet, n, r);
        if (!why.isEmpty())
            return refused(why);
        if (!r.name.isEmpty())
            rows << r;
    }

    Connection& mst = *st.gcnMst;
    const int newId = st.gintNewId;
    // An invalid date means today. It is fixed once, so a run that passes midnight still writes
    // one day.
    const QDate day = p.rateDate.isValid() ? p.rateDate : QDate::currentDate();
    const Msg::Box done{QStringLiteral("Information message"), MsgDone, Msg::Icon::Information, Msg::Ok, Msg::Ok};
    // The masters the rows name, each read once when first needed (inside
    // the transaction) and kept for the run.
    const auto part = [&](int i) {
        // Each name part has its own numbered table: i = 0 gives PrdMst1 with PrdId1 and PrdName1,
        // i = 4 gives PrdMst5.
        const QString n = QString::number(i + 1);
        return NameIds(mst, QStringLiteral("PrdMst") + n, QStringLiteral("PrdId") + n, QStringLiteral("PrdName") + n,
                       {newId}, {QStringLiteral("NewId")});
    };
    NameIds parts[5] = {part(0), part(1), part(2), part(3), part(4)};
    // Units carry no company scope, so they are matched and added across companies. The short name
    // is the one extra column and gets the same text as the name.
    NameIds units(mst, QStringLiteral("UnitMst"), QStringLiteral("UnitId"), QStringLiteral("UnitName"), {}, {},
                  {QStringLiteral("UnitSName")});
    // Used for find, newKey and remember only; a product needs far more columns than findOrAdd
    // fills, so its insert is written out below.
    NameIds products(mst, QStringLiteral("PrdMst"), QStringLiteral("PrdId"), QStringLiteral("PrdName"), {newId},
                     {QStringLiteral("NewId")});
    Groups groups(mst, newId);
    DayRates rates(mst, newId, st.gintUserId, day);
    // The lambda takes the caches by reference, which is sound because writeAll calls it before
    // returning. Each row settles its parts and unit, then the product, then the rates, as each
    // step needs the ids before it.
    return writeAll(mst, rows, kStep, progress, done, [&](const ProductRow& r, Result& out) {
        // A part that is skipped keeps 0 as its id in the product row.
        long long partIds[5] = {};
        for (int i = 0; i < 5; ++i) {
            // The first name part is looked up even when empty, so an empty one is added once.
            if (i > 0 && r.parts[i].isEmpty())
                continue;
            partIds[i] = parts[i].findOrAdd(r.parts[i].left(40));
        }
        const long long unitId = units.findOrAdd(r.unit, {r.unit});
        // A known product is not changed: the sheet's details, code, groups and marks are used for
        // new products only, and the row then merely sets rates.
        long long prdId = products.find(r.name);
        if (prdId == 0) {
            // Looked up only for a new product, so rows of known products add no groups.
            const long long grpId = groups.subId(r.subGroup, r.mainGroup);
            prdId = products.newKey();
            const QStringList cols{"PrdId",     "NewId",       "PrdName",      "PrdSpec",     "PrdCode",  "Prdtype",
                                   "PrdGrpId",  "PrdUnit1Id",  "PrdMinLevel",  "PrdMaxLevel", "PrdReOrd", "PrdIdMark",
                                   "PrdNoCtrl", "PrdId1",      "PrdId2",       "PrdId3",      "PrdId4",   "PrdId5",
                                   "UPCBar",    "PrdTerifCls", "PrdChaptHead", "PrdExt1",     "PrdExt2",  "UPC"};
            mst.execute(SqlText::insert(QStringLiteral("PrdMst"), cols),
                        {prdId,
                         newId,
                         r.name,
                         r.details,
                         r.code,
                         QStringLiteral("3"),
                         grpId,
                         unitId,
                         0,
                         0,
                         0,
                         r.mark,
                         QStringLiteral("1"),
                         partIds[0],
                         partIds[1],
                         partIds[2],
                         partIds[3],
                         partIds[4],
                         r.bar,
                         kEmpty,
                         kEmpty,
                         kEmpty,
                         kEmpty,
                         kEmpty},
                        kStep);
            // Makes a later row with the same name find this product instead of inserting it
            // twice.
            products.remember(r.name, prdId);
            ++out.added;
        }
        rates.save(prdId, unitId, r);
        // Counts rows handled, not rate rows created: two sheet rows for one product count as two.
        ++out.rates;
    });
}

// Any kind other than Suppliers is treated as customers, the same choice ImportParties makes for
// the account group.
QString TableName(int kind) { return kind == Suppliers ? QStringLiteral("Suppliers") : QStringLiteral("Customers"); }

// The first record names the columns, in any order and letter case, and the others become parties.
// Empty text succeeds with no parties; on failure error holds the reason. out is cleared only
// after the text has split properly.
bool PartiesFromCsv(const QString& csv, QList<Party>& out, QString& error)
{
    // Split into records: quoted fields may hold commas, doubled quotes and line breaks.
    QList<QStringList> records;
    QStringList fields;
    QString field;
    // any records that the current line has held something, even an empty quoted value or a comma.
    // A blank line therefore gives no record, while a line of just "," gives one with two empty
    // fields.
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes stands for one: "5"" pipe" reads as 5" pipe. The
                // second is skipped, or it would close the field.
                if (i + 1 < csv.size() && csv[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else
                    quoted = false;
            } else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = any = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // A CR LF pair is taken as one line end; a lone CR or LF ends the record as well.
            if (c == QLatin1Char('\r') && i + 1 < csv.size() && csv[i + 1] == QLatin1Char('\n'))
                ++i;
            if (any || !field.isEmpty()) {
                fields << field;
                records << fields;
            }
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (quoted) {
        error = QStringLiteral("The table's text ends inside a quoted value.");
        return false;
    }
    // Picks up the last record when the text does not end with a line break.
    if (any || !field.isEmpty()) {
        fields << field;
        records << fields;
    }
    out.clear();
    if (records.isEmpty())
        return true;
    // The order here is the order of Party's members, since get(i) below refers to this list by
    // position. Change both together.
    const QStringList names{"name",   "Code",   "Address1", "Address2", "City", "PIN",
                            "phone1", "Phone2", "Phone3",   "Phone4",   "LST",  "CST"};
    QList<int> at;
    for (const QString& n : names) {
        int found = -1;
        // The search runs to the end, so if a heading occurs twice the last column is used.
        for (int c = 0; c < records[0].size(); ++c)
            if (records[0][c].trimmed().compare(n, Qt::CaseInsensitive) == 0)
                found = c;
        if (found < 0) {
            error = QStringLiteral("The table has no column \"%1\".").arg(n);
            return false;
        }
        at << found;
    }
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList& rec = records[r];
        // A record shorter than the heading gives empty text for its missing fields instead of
        // reading past its end.
        const auto get = [&](int i) { return at[i] < rec.size() ? rec[at[i]] : kEmpty; };
        out << Party{get(0), get(1), get(2), get(3), get(4), get(5), get(6), get(7), get(8), get(9), get(10), get(11)};
    }
    return true;
}

bool ReadMdbTable(const QString& mdbPath, const QString& table, QString& csv, QString& error)
{
    QProcess p;
    // The arguments go as a list without a shell, so a path or table name with spaces arrives as
    // one argument.
    p.start(QStringLiteral("mdb-export"), {mdbPath, table});
    if (!p.waitForStarted()) {
        error = QStringLiteral("The Access reader mdb-export (mdbtools) could not be started.");
        return false;
    }
    // Waits without a time limit, so a large table blocks the caller until the export ends.
    // QProcess buffers the output meanwhile.
    p.waitForFinished(-1);
    // Both tests are needed: the exit code means something only after a normal exit. On failure
    // the tool's own error text goes into the message.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QStringLiteral("The table '%1' of '%2' could not be read: %3")
                    .arg(table, QFileInfo(mdbPath).fileName(), QString::fromUtf8(p.readAllStandardError()).trimmed());
        return false;
    }
    csv = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

Result ImportParties(AppState& st, int kind, const QList<Party>& rows, const Progress& progress)
{
    const QString table = TableName(kind);
    // A full pass of checks before the write pass, so one bad row refuses the list with nothing
    // written. Rows are numbered from 1 without the heading; a name over 50 characters is refused,
    // not cut.
    for (int i = 0; i < rows.size(); ++i) {
        const QString name = clean(rows[i].name);
        if (name.isEmpty())
            return refused(QStringLiteral("Row %1 of %2 has no name.").arg(i + 1).arg(table));
        const Party& p = rows[i];
        // The other texts are cut to their columns, as the table of the import says.
        constexpr int any = std::numeric_limits<int>::max();
        const QString why = ImportCheck::Texts(QStringLiteral("Row %1 of %2").arg(i + 1).arg(table),
                                               {{name, "name", 50},
                                                {p.code, "code", any},
                                                {p.add1, "first address line", any},
                                                {p.add2, "second address line", any},
                                                {p.city, "city", any},
                                                {p.pin, "PIN", any},
                                                {p.phone1, "first phone", any},
                                                {p.phone2, "second phone", any},
                                                {p.phone3, "third phone", any},
                                                {p.phone4, "fourth phone", any},
                                                {p.lst, "LST number", any},
                                                {p.cst, "CST number", any}});
        if (!why.isEmpty())
            return refused(why);
    }
    Connection& mst = *st.gcnMst;
    const Msg::Box done{QStringLiteral("Message"), QStringLiteral("Data Imported succesfully."), Msg::Icon::Information,
                        Msg::Ok, Msg::Ok};
    return writeAll(mst, rows, kPartyStep, progress, done, [&](const Party& p, Result& out) {
        const QString name = clean(p.name);
        // Asks the database for each row instead of using a cache, so a party inserted earlier in
        // the run also counts as present. A name that exists is left alone, details included.
        if (!mst.exists(QStringLiteral("SELECT 1 FROM ActMst WHERE NewId = ? AND UPPER(TRIM(ActName)) = ?"),
                        {st.gintNewId, name.toUpper()}, kPartyStep)) {
            const long long id = mst.nextKey(QStringLiteral("ActMst"), QStringLiteral("ActId"), kPartyStep);
            mst.execute(
                SqlText::insert(QStringLiteral("ActMst"), {"ActId", "NewId", "OldId", "ActName", "ActType", "ActGrpId",
                                                           "ActUsrCode1", "ActUsrCode2", "Mstts"}),
                {id, st.gintNewId, st.gintOldId, name, kEmpty, kind == Suppliers ? 5 : 4, clean(p.code).left(15), 0, 1},
                kPartyStep);
            ++out.added;
            // The name and code are left out on purpose of the test below: a party with nothing
            // but those gets an account row and no ActDet row.
            const QString detail[] = {p.add1,   p.add2,   p.city,   p.pin, p.phone1,
                                      p.phone2, p.phone3, p.phone4, p.lst, p.cst};
            bool hasDetail = false;
            for (const QString& d : detail)
                hasDetail = hasDetail || !d.trimmed().isEmpty();
            if (hasDetail && !mst.exists(QStringLiteral("SELECT 1 FROM ActDet WHERE ActId = ?"), {id}, kPartyStep)) {
                // Cleans before cutting, so the width applies to the text as it is stored.
                const auto cut = [](const QString& s, int w) { return clean(s).left(w); };
                const QString apos = QStringLiteral("'");
                QStringList cols{"ActId",   "MName",    "MAdd1",    "MAdd2",    "MCity",      "MPin",
                                 "MPhoneO", "MPhoneO1", "MPhoneO2", "MPhoneO3", "CSTNo",      "BSTNo",
                                 "MAdd3",   "MEmail",   "MCityId",  "MStateId", "MCountryId", "MCountry"};
                // Pairs with cols by position. CST comes before LST here, the reverse of Party's
                // order, and LST goes to BSTNo. MName takes 30 characters, so a 45-character name
                // is whole in ActName and shortened here.
                QVariantList values{id,
                                    cut(name, 30),
                                    cut(p.add1, 50),
                                    cut(p.add2, 50),
                                    cut(p.city, 30),
                                    cut(p.pin, 10),
                                    cut(p.phone1, 30),
                                    cut(p.phone2, 20),
                                    cut(p.phone3, 20),
                                    cut(p.phone4, 20),
                                    cut(p.cst, 20),
                                    cut(p.lst, 20),
                                    apos,
                                    apos,
                                    0,
                                    0,
                                    0,
                                    QStringLiteral("0")};
                // The remaining texts are written empty, not left NULL.
                for (const char* c : {"MSirName", "MState", "MPhoneO4", "MWLL", "MFax", "MPhoneR", "MMobile", "MURL",
                                      "ExRegNo", "ECCNo", "ExRng", "ExCom", "ExDiv", "MType"}) {
                    // Column and value are appended together to keep the two lists in step for the
                    // insert.
                    cols << QString::fromLatin1(c);
                    values << kEmpty;
                }
                mst.execute(SqlText::insert(QStringLiteral("ActDet"), cols), values, kPartyStep);
            }
        }
    });
}

}  // namespace ProductImport
