/*
 * Turns a seller's exchange file, an SQLite database with a header table and a line table, into a
 * document header and grid lines for the purchase window. Import reads both tables into memory and
 * closes the file, runs every row through Checks, and only then opens a transaction on the
 * company's masters. Inside it header and line look up the party, unit and product by name and
 * create those the company lacks, because the file's ids belong to the seller. The number and text
 * readers fall back quietly on bad input, so they rely on the checks having passed first. Failures
 * come back as message boxes in the Result, and a database error while writing also empties the
 * header and lines.
 */
#include "purchase/PurchaseImport.h"

#include "core/Connection.h"
#include "core/DbError.h"
#include "core/ImportCheck.h"
#include "core/LibFun01.h"
#include "core/ForeignText.h"
#include "core/Schema.h"
#include "core/SqlText.h"
#include "masters/ProductLists.h"
#include "stock/LibPrdEnt.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

using namespace PurchaseDoc;

namespace PurchaseImport {
namespace {

const QString kStep = QStringLiteral("Import purchase");

using Row = QVariantMap;  // columns by lower-case name

// Columns the import reads; a file without one of them is not an exchange file.
const QStringList kHeaderColumns{"DocPrefix",  "DocNo",       "DocDate",     "DueDays", "PartyNo",
                                 "PartyName",  "ActUsrCode1", "ActUsrCode2", "ActType", "ActGrpName",
                                 "ActGrpType", "ActGrpCode",  "CashCredit",  "FreeQty", "Discount1",
                                 "Discount2",  "LTax",        "LAdd",        "FreeGVal"};
// ExportDetails columns that must exist. The GST and cess columns and the name parts (PrdId1 to
// PrdId5, PrdName1 to PrdName5) are read too but are left out here, so a file without them is
// still accepted. Adding a column to this list refuses files that lack it.
const QStringList kLineColumns{"SrNo",       "PrdCode",    "PrdName",      "Qty",         "Qty1",        "UnitId",
                               "UnitName",   "Rate",       "MrpRate",      "Disc1Rate",   "Disc1Val",    "Disc2Rate",
                               "Disc2Val",   "STRate1",    "STVal1",       "AddOth",      "TaxType",     "TotalAmt",
                               "RgEntNo",    "RgPgNo",     "Prdtype",      "PrdUnit1Id",  "PrdUnit1Id2", "PrdUnit1Id3",
                               "PrdGrpName", "PrdGrpCode", "PrdGrpMnName", "PrdGrpMnCode"};

// A number of the file: empty reads as 0; anything else must read as a
// number whole ("1,000" too), so "abc" or "12abc" is no number (nullopt).
std::optional<double> number(const QVariant& v)
{
    // A column absent from the file arrives here as an invalid QVariant, which also counts as
    // null. That is how optional columns read as 0 and pass the checks.
    if (v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString)
        return ImportCheck::Parse(v.toString());
    // Stored numbers can still be infinite, and such a value is refused here like unreadable text.
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// The row's keys were lower-cased when it was read, so the name asked for is lowered too. This
// lets the callers spell columns as the tables do, whatever case the file uses.
QVariant cell(const Row& r, const char* col) { return r.value(QString::fromLatin1(col).toLower()); }
// Only read after the checks: every number is one.
double num(const Row& r, const char* col) { return number(cell(r, col)).value_or(0); }
QString text(const Row& r, const char* col) { return SqlText::text(cell(r, col)); }

// Every row of a table of the file, columns by lower-case name. Texts are
// read as their stored bytes and decoded here: files of other programs hold
// texts in their own encoding, which SQLite would pass on as broken UTF-8.
QList<Row> readRows(Connection& ex, const QString& table, const QString& order)
{
    const QStringList cols = ex.columnNames(table);
    // The raw bytes are of use only when the database is declared UTF-8, since SQLite then hands
    // texts over unchanged. For a UTF-16 database SQLite does the conversion itself, and the
    // second column of each pair is a plain NULL.
    const bool utf8 = SqlText::text(ex.value(QStringLiteral("PRAGMA encoding"), {}, kStep))
                          .compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    // Each column is selected twice, first as it is and then as bytes if it holds text. Column i
    // of the table is therefore at 2 * i and its bytes at 2 * i + 1: column 3 is found at 6 and 7.
    // The loop below depends on this pairing.
    QStringList select;
    for (const QString& c : cols) {
        // Column names come from the file, so they are quoted and inner quotes doubled; a name
        // with a blank or a quote in it would otherwise break the statement.
        const QString quoted =
            QLatin1Char('"') + QString(c).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        select << quoted
               << (utf8 ? QStringLiteral("CASE WHEN typeof(%1) = 'text' THEN CAST(%1 AS BLOB) END").arg(quoted)
                        : QStringLiteral("NULL"));
    }
    // The order text is joined straight onto the table name, so a caller must begin it with a
    // blank, as " ORDER BY SrNo" does.
    QSqlQuery q =
        ex.exec(QStringLiteral("SELECT %1 FROM %2%3").arg(select.join(QStringLiteral(", ")), table, order), {}, kStep);
    QList<Row> out;
    while (q.next()) {
        Row r;
        for (int i = 0; i < cols.size(); ++i) {
            // Null bytes mean the value is not text (a number, a blob or NULL), and the value as
            // SQLite typed it is kept. This is decided cell by cell, as SQLite lets one column mix
            // types.
            const QVariant raw = q.value(2 * i + 1);
            r.insert(cols[i].toLower(),
                     raw.isNull() ? q.value(2 * i) : QVariant(ForeignText::decode(raw.toByteArray())));
        }
        out << r;
    }
    return out;
}

// --- the checks before anything is written

enum class Rule { Any, NotNegative, Percent, Whole, Days };

// One number column to check: its name in the file, the words the user sees for it, and the range
// it must lie in.
struct NumberRule {
    const char* column;
    const char* caption;
    Rule rule;
};

// A text of the file and the column it is written to.
struct TextRule {
    const char* column;
    const char* caption;
    // Kind, table and target together name the destination column whose length Schema::textTooLong
    // compares the text with. They must follow the statements that write the text, or an overlong
    // value is measured against the wrong column.
    const char* kind;
    const char* table;
    const char* target;
};

// Every header number that is later read with num needs an entry here, because num turns an
// unreadable value into 0 without a word. ActMnGrpId is not a required column; when absent it
// reads as 0 and passes.
const NumberRule kHeaderNumbers[] = {
    {"DocNo", "the document number", Rule::Whole},    {"DueDays", "the due days", Rule::Days},
    {"PartyNo", "the party number", Rule::Whole},     {"ActUsrCode2", "the party's second code", Rule::Whole},
    {"ActMnGrpId", "the main group id", Rule::Whole}, {"CashCredit", "cash or credit", Rule::Any},
};

const TextRule kHeaderTexts[] = {
    {"DocPrefix", "the document prefix", "year", "SP", "DocPref"},
    {"PartyName", "the party name", "masters", "ActMst", "ActName"},
    {"ActType", "the account type", "masters", "ActMst", "ActType"},
    {"ActUsrCode1", "the party code", "masters", "ActMst", "ActUsrCode1"},
    {"ActGrpName", "the account group", "masters", "ActGrpMst", "ActGrpName"},
    {"ActGrpType", "the group type", "masters", "ActGrpMst", "ActGrpType"},
    {"ActGrpCode", "the group code", "masters", "ActGrpMst", "ActGrpCode"},
    {"ActMnGrpName", "the main account group", "masters", "ActMnGrp", "ActMnGrpName"},
};

// Quantities, rates and amounts may not be negative, while the addition and the total may carry a
// minus sign. The PrdId1 to PrdId5 entries need no whole-number rule, because the import only
// tests whether they are above 0 and never stores them.
const NumberRule kLineNumbers[] = {
    {"SrNo", "the line number", Rule::Whole},
    {"Qty", "the quantity", Rule::NotNegative},
    {"Qty1", "the free quantity", Rule::NotNegative},
    {"UnitId", "the unit id", Rule::Whole},
    {"Rate", "the rate", Rule::NotNegative},
    {"MrpRate", "the MRP", Rule::NotNegative},
    {"Disc1Rate", "the discount rate", Rule::Percent},
    {"Disc1Val", "the discount", Rule::NotNegative},
    {"Disc2Rate", "the second discount rate", Rule::Percent},
    {"Disc2Val", "the second discount", Rule::NotNegative},
    {"STRate1", "the tax rate", Rule::Percent},
    {"STVal1", "the tax", Rule::NotNegative},
    {"SGSTRate", "the SGST rate", Rule::Percent},
    {"SGSTVal", "the SGST", Rule::NotNegative},
    {"IGSTRate", "the IGST rate", Rule::Percent},
    {"IGSTVal", "the IGST", Rule::NotNegative},
    {"CESSRate", "the cess rate", Rule::Percent},
    {"CESSVal", "the cess", Rule::NotNegative},
    {"AddOth", "the addition", Rule::Any},
    {"TotalAmt", "the total amount", Rule::Any},
    {"PrdUnit1Id", "the product's first unit", Rule::Whole},
    {"PrdUnit1Id2", "the product's second unit", Rule::Whole},
    {"PrdUnit1Id3", "the product's third unit", Rule::Whole},
    {"PrdId1", "name part 1", Rule::Any},
    {"PrdId2", "name part 2", Rule::Any},
    {"PrdId3", "name part 3", Rule::Any},
    {"PrdId4", "name part 4", Rule::Any},
    {"PrdId5", "name part 5", Rule::Any},
};

const TextRule kLineTexts[] = {
    {"PrdName", "the product name", "masters", "PrdMst", "PrdName"},
    {"PrdCode", "the product code", "masters", "PrdMst", "PrdCode"},
    {"Prdtype", "the product type", "masters", "PrdMst", "PrdType"},
    {"UnitName", "the unit", "masters", "UnitMst", "UnitSName"},
    {"PrdGrpName", "the sub group", "masters", "PrdGrpMst", "PrdGrpName"},
    {"PrdGrpCode", "the sub group code", "masters", "PrdGrpMst", "PrdGrpCode"},
    {"PrdGrpMnName", "the main group", "masters", "PrdGrpMn", "PrdGrpMnName"},
    {"PrdGrpMnCode", "the main group code", "masters", "PrdGrpMn", "PrdGrpMnCode"},
    {"PrdName1", "name part 1", "masters", "PrdMst1", "PrdName1"},
    {"PrdName2", "name part 2", "masters", "PrdMst2", "PrdName2"},
    {"PrdName3", "name part 3", "masters", "PrdMst3", "PrdName3"},
    {"PrdName4", "name part 4", "masters", "PrdMst4", "PrdName4"},
    {"PrdName5", "name part 5", "masters", "PrdMst5", "PrdName5"},
    {"RgEntNo", "the batch number", "year", "SPDet", "RgEntNo"},
    {"TaxType", "the tax type", "year", "SPDet", "TaxType"},
};

// What is wrong with the rows, one sentence each, naming the row and field.
class Checks {
public:
    // Gathers the problems of all rows, so the user sees them in one message instead of one per
    // attempt. Empty after the last row means the file may be imported.
    QStringList problems;

    // Checks one row against its number and text rules. It also sets the place named in the
    // messages, so it must be called for a row before required and date are called for that row.
    void row(const QString& where, const Row& r, std::span<const NumberRule> numbers, std::span<const TextRule> texts)
    {
        m_where = where;
        for (const NumberRule& n : numbers)
            checkNumber(r, n);
        for (const TextRule& t : texts) {
            // A text with a NUL is reported for that alone; its length is not checked as well.
            if (text(r, t.column).contains(QChar(0))) {
                add(t.caption, t.column, QStringLiteral("holds a NUL character, which cannot be stored"));
                continue;
            }
            const QString caption = field(t.caption, t.column);
            const QString tooLong = Schema::textTooLong(QString::fromLatin1(t.kind), QString::fromLatin1(t.table),
                                                        {{QString::fromLatin1(t.target), caption, text(r, t.column)}});
            if (!tooLong.isEmpty())
                problems << m_where + QStringLiteral(": ") + tooLong;
        }
    }
    void required(const Row& r, const char* column, const char* caption)
    {
        if (text(r, column).trimmed().isEmpty())
            add(caption, column, QStringLiteral("is empty"));
    }
    void date(const Row& r, const char* column, const char* caption)
    {
        const QString t = text(r, column).trimmed();
        // Accepts the two readings that header tries in the same order: day/month/year first, then
        // whatever LibPrdEnt::ExpiryDate understands. Keep both places in step, or a date could
        // pass here and be invalid in the document.
        if (!QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid() && !LibPrdEnt::ExpiryDate(t).isValid())
            add(caption, column, QStringLiteral("\"%1\" is not a date").arg(t));
    }

private:
    QString m_where;

    static QString maxShown() { return QString::number(ImportCheck::MaxNumber, 'f', 2); }
    static QString field(const char* caption, const char* column)
    {
        return QStringLiteral("%1 (%2)").arg(QLatin1String(caption), QLatin1String(column));
    }
    void add(const char* caption, const char* column, const QString& what)
    {
        problems << QStringLiteral("%1: %2 %3.").arg(m_where, field(caption, column), what);
    }
    void checkNumber(const Row& r, const NumberRule& n)
    {
        const QVariant v = cell(r, n.column);
        const std::optional<double> d = number(v);
        // Text is shown exactly as the file has it, so the user can find it there; a stored number
        // is shown with up to 15 significant digits.
        const QString shown = v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toDouble(), 'g', 15);
        if (!d) {
            add(n.caption, n.column, QStringLiteral("\"%1\" is not a number").arg(shown));
            return;
        }
        const double x = *d;
        // Tests for a whole number from 0 to max: 12 passes, 2.5 and -1 do not. The limit is
        // filled in before the file's own value, so placeholders within that value are left alone.
        const auto whole = [&](double max) {
            if (x < 0 || x > max || x != std::floor(x))
                add(n.caption, n.column,
                    QStringLiteral("must be a whole number from 0 to %1; the file has %2").arg(qint64(max)).arg(shown));
        };
        switch (n.rule) {
        // The only rule that lets a negative number through, bounded by the same size on both
        // sides: an addition of -50 passes.
        case Rule::Any:
            if (std::abs(x) > ImportCheck::MaxNumber)
                add(n.caption, n.column,
                    QStringLiteral("must be from -%1 to %1; the file has %2").arg(maxShown()).arg(shown));
            break;
        case Rule::NotNegative:
            if (x < 0)
                add(n.caption, n.column, QStringLiteral("may not be negative; the file has %1").arg(shown));
            else if (x > ImportCheck::MaxNumber)
                add(n.caption, n.column,
                    QStringLiteral("must be from 0 to %1; the file has %2").arg(maxShown()).arg(shown));
            break;
        // Both ends are allowed, so a rate of 100 passes and 100.5 is refused.
        case Rule::Percent:
            if (x < 0 || x > 100)
                add(n.caption, n.column, QStringLiteral("must be from 0 to 100; the file has %1").arg(shown));
            break;
        // The server keeps these in 32-bit integer columns.
        case Rule::Whole: whole(std::numeric_limits<qint32>::max()); break;
        // The due days are later added to the document date, and this bound keeps the due date
        // within reach of it.
        case Rule::Days: whole(9999); break;
        }
    }
};

// The first table or column of the exchange file that is missing; "" when all are there.
QString missingPart(Connection& ex)
{
    for (const auto& [table, cols] : {std::pair{QStringLiteral("ExportPur"), kHeaderColumns},
                                      std::pair{QStringLiteral("ExportDetails"), kLineColumns}}) {
        // The table is tested before its columns, so a missing table is reported by its own name
        // and a missing column as, for example, "ExportDetails.Rate".
        if (!ex.tableExists(table))
            return table;
        QStringList have;
        for (const QString& c : ex.columnNames(table))
            have << c.toLower();
        for (const QString& c : cols)
            if (!have.contains(c.toLower()))
                return table + QLatin1Char('.') + c;
    }
    return {};
}

// Reads one id as a number. Callers treat 0 as not found, so 0 must not be used as a real key in
// the tables asked.
long long idOf(Connection& cn, const QString& sql, const QVariantList& params)
{
    return (long long)LibFun01::Val(cn.value(sql, params, kStep));
}

// The account group of the file's party, created when the file names one the company lacks.
void ensureGroup(AppState& st, const Row& h)
{
    Connection& cn = *st.gcnMst;
    const QString group = text(h, "ActGrpName");
    if (group.isEmpty() ||
        cn.exists(QStringLiteral("SELECT ActGrpId FROM ActGrpMst WHERE ActGrpName = ?"), {group}, kStep))
        return;
    // The file's main group id counts only when the file gives no main group name. With a name,
    // the id is replaced by that of the company's group of this name, or by a new key if there is
    // none.
    long long mainId = (long long)num(h, "ActMnGrpId");
    const QString mainName = text(h, "ActMnGrpName").trimmed();
    if (!mainName.isEmpty()) {
        mainId = idOf(cn, QStringLiteral("SELECT ActMnGrpId FROM ActMnGrp WHERE ActMnGrpName = ?"), {mainName});
        if (mainId == 0) {
            mainId = cn.nextKey(QStringLiteral("ActMnGrp"), QStringLiteral("ActMnGrpId"), kStep);
            cn.execute(QStringLiteral("INSERT INTO ActMnGrp (ActMnGrpId, NewId, LocId, ActMnGrpName, ActMnGrpCode, "
                                      "UserId) VALUES (?, ?, 0, ?, '', 0)"),
                       {mainId, st.gintNewId, mainName}, kStep);
        }
    }
    const QDate today = QDate::currentDate();
    cn.execute(QStringLiteral("INSERT INTO ActGrpMst (ActGrpId, NewId, OldId, LocId, ActGrpName, ActGrpType, "
                              "ActGrpCode, ActMnGrpId, MnGrpId, ActGrpExt, UserId, MOut, WID, EDT, MDT) "
                              "VALUES (?, ?, ?, 0, ?, ?, ?, ?, 0, '', 1, 0, 0, ?, ?)"),
               {cn.nextKey(QStringLiteral("ActGrpMst"), QStringLiteral("ActGrpId"), kStep), st.gintNewId, st.gintOldId,
                group, text(h, "ActGrpType"), text(h, "ActGrpCode"), mainId, today, today},
               kStep);
}

// The party: the local account of the file's name, or one created for it.
void party(AppState& st, const Row& h, Header& out)
{
    Connection& cn = *st.gcnMst;
    const QString name = text(h, "PartyName");
    out.partyCode = QString::number((long long)num(h, "PartyNo"));
    out.partyName = name;
    out.partyId = idOf(cn, QStringLiteral("SELECT ActId FROM ActMst WHERE ActName = ?"), {name.trimmed()});
    QSqlQuery q = cn.exec(QStringLiteral("SELECT ActUsrCode1 FROM ActMst WHERE ActName = ?"), {name}, kStep);
    if (q.next()) {
        // For an account the company already has, its own code replaces the seller's party number.
        // The function ends here, so the file's type, group and codes do not alter an existing
        // account.
        out.partyCode = SqlText::text(q.value(0));
        return;
    }
    // Must come before the lookup of the group's id below, which finds the group by name and so
    // needs it to exist already.
    ensureGroup(st, h);
    const long long grpId =
        idOf(cn, QStringLiteral("SELECT ActGrpId FROM ActGrpMst WHERE ActGrpName = ?"), {text(h, "ActGrpName")});
    const QDate today = QDate::currentDate();
    cn.execute(QStringLiteral("INSERT INTO ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, "
                              "ActUsrCode1, ActUsrCode2, Mstts, UserId, MOut, WID, EDT, MDT) "
                              "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?)"),
               {cn.nextKey(QStringLiteral("ActMst"), QStringLiteral("ActId"), kStep), st.gintNewId, st.gintOldId,
                name.trimmed(), text(h, "ActType"), grpId, text(h, "ActUsrCode1"), (long long)num(h, "ActUsrCode2"),
                today, today},
               kStep);
}

// Builds the document's header from a row that has passed the checks, and may write the party and
// its groups to the masters. It has to run inside the caller's transaction so that those rows
// vanish if a later line fails.
Header header(AppState& st, const Row& h)
{
    Header out;
    out.present = true;
    out.docPrefix = text(h, "DocPrefix");
    out.docNo = QString::number((long long)num(h, "DocNo"));
    out.docDate = QDate::fromString(text(h, "DocDate").trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!out.docDate.isValid())
        out.docDate = LibPrdEnt::ExpiryDate(text(h, "DocDate"));
    out.dueDays = text(h, "DueDays");
    // The due date is counted from the document date as just parsed: 1 April with 30 due days
    // gives 1 May.
    out.dueDate = out.docDate.addDays((long long)LibFun01::Val(out.dueDays));
    out.cash = num(h, "CashCredit") == 1;
    party(st, h, out);
    return out;
}

// A product the company lacks, with the sub group, main group and name
// parts it lacks; localUnit the company's unit of the line.
void createProduct(AppState& st, const Row& l, int localUnit)
{
    Connection& cn = *st.gcnMst;
    const QString subName = text(l, "PrdGrpName");
    // Sub groups are compared without regard to case or outer blanks, and only within the current
    // NewId. When one is found, it is used with the main group it already has, and the file's main
    // group is not looked at.
    long long subId = idOf(
        cn,
        QStringLiteral("SELECT PrdGrpId FROM PrdGrpMst WHERE NewId = ? AND upper(trim(PrdGrpName)) = upper(trim(?))"),
        {st.gintNewId, subName});
    if (subId == 0) {
        const long long mainId = ProductLists::GetOrAddMainGroup(st, text(l, "PrdGrpMnName"));
        // The file's code is filled in only where the main group has none, since the group may
        // have existed before with a code of its own. The sub group's code is treated the same way
        // below.
        cn.execute(QStringLiteral("UPDATE PrdGrpMn SET PrdGrpMnCode = ? WHERE PrdGrpMnId = ? AND "
                                  "(PrdGrpMnCode IS NULL OR PrdGrpMnCode = '')"),
                   {text(l, "PrdGrpMnCode"), mainId}, kStep);
        subId = ProductLists::GetOrAddSubGroup(st, subName, mainId);
        cn.execute(QStringLiteral("UPDATE PrdGrpMst SET PrdGrpCode = ? WHERE PrdGrpId = ? AND "
                                  "(PrdGrpCode IS NULL OR PrdGrpCode = '')"),
                   {text(l, "PrdGrpCode"), subId}, kStep);
    }
    long long parts[5] = {0, 0, 0, 0, 0};
    for (int n = 1; n <= 5; ++n) {
        // The seller's part id serves only as a sign that the part is in use; the id stored comes
        // from the company's own list by the part's name. With PrdId2 at 7, the name in PrdName2
        // is looked up or added, and its local id goes into parts[1].
        const QString key = QStringLiteral("prdid%1").arg(n);
        if (LibFun01::Val(l.value(key)) > 0)
            parts[n - 1] =
                ProductLists::GetOrAddPart(st, n, SqlText::text(l.value(QStringLiteral("prdname%1").arg(n))));
    }
    // The file's unit ids are the seller's: the line's unit stands in for the
    // unit it names, and a unit the file does not name is left out.
    const int fileUnit = int(num(l, "UnitId"));
    // Example: the line has UnitId 4, which is unit 12 here. A second unit of 4 is stored as 12,
    // while a third unit of 9 is stored as 0, because the file gives no name for it.
    auto unit = [&](const char* col) {
        const int id = int(num(l, col));
        return localUnit > 0 && id == fileUnit ? localUnit : 0;
    };
    const int unit1 = localUnit > 0 ? localUnit : int(num(l, "PrdUnit1Id"));
    const QDate today = QDate::currentDate();
    // The new product starts with zero stock levels, empty texts for what the file does not carry,
    // and '1' in PrdNoCtrl, the product's batch-control flag.
    cn.execute(QStringLiteral("INSERT INTO PrdMst (PrdId, NewId, LocId, PrdName, PrdCode, PrdSpec, PrdType, PrdGrpId, "
                              "PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3, PrdMinLevel, PrdMaxLevel, PrdReOrd, PrdTerifCls, "
                              "PrdIdMark, PrdChaptHead, PrdNoCtrl, PrdExt1, PrdExt2, PrdId1, PrdId2, PrdId3, PrdId4, "
                              "PrdId5, PrdCatId, UserId, UPC, UPCBar, MOut, WID, EDT, MDT) VALUES (?, ?, 1, ?, ?, '', "
                              "?, ?, ?, ?, ?, 0, 0, 0, '', '', '', '1', '', '', ?, ?, ?, ?, ?, 0, 0, '', '', 0, 0, ?, "
                              "?)"),
               {cn.nextKey(QStringLiteral("PrdMst"), QStringLiteral("PrdId"), kStep), st.gintNewId, text(l, "PrdName"),
                text(l, "PrdCode"), text(l, "Prdtype"), subId, unit1, unit("PrdUnit1Id2"), unit("PrdUnit1Id3"),
                parts[0], parts[1], parts[2], parts[3], parts[4], today, today},
               kStep);
}

// Makes one grid line and creates the unit and product it needs. The unit is settled first because
// a new product is stored with it. A product created for one line is found by name when a later
// line of the same file uses it.
PurLine line(Context& c, const Row& l)
{
    AppState& st = c.st;
    Connection& cn = *st.gcnMst;
    PurLine g;
    g.sr = int(num(l, "SrNo"));
    g.code = text(l, "PrdCode");
    const QString name = text(l, "PrdName");
    g.name = name;
    const QString unitName = text(l, "UnitName");
    int unitId = int(num(l, "UnitId"));
    // A named unit is looked up or added by name, and its local id replaces the seller's.
    if (!unitName.isEmpty())
        unitId = ProductLists::GetOrAddUnit(st, unitName);
    if (!cn.exists(QStringLiteral("SELECT PrdId FROM PrdMst WHERE PrdName = ?"), {name}, kStep))
        createProduct(st, l, unitName.isEmpty() ? 0 : unitId);
    // Asked again after the possible insert, so the one query serves both an existing and a newly
    // created product.
    g.productId = idOf(cn, QStringLiteral("SELECT PrdId FROM PrdMst WHERE PrdName = ?"), {name});
    g.qty = num(l, "Qty");
    g.unitId = unitId;
    g.unit = unitName;
    g.rate = num(l, "Rate");
    // The file has a single rate, which fills both the entered and the actual rate.
    g.actualRate = num(l, "Rate");
    g.totAmount = num(l, "TotalAmt");
    g.discRate = num(l, "Disc1Rate");
    g.discVal = num(l, "Disc1Val");
    g.disc2Rate = num(l, "Disc2Rate");
    g.disc2Val = num(l, "Disc2Val");
    g.taxRate = num(l, "STRate1");
    g.taxVal = num(l, "STVal1");
    // Files of older sellers have no GST columns: they read as 0.
    g.sgstRate = num(l, "SGSTRate");
    g.sgstVal = num(l, "SGSTVal");
    g.igstRate = num(l, "IGSTRate");
    g.igstVal = num(l, "IGSTVal");
    g.cessRate = num(l, "CESSRate");
    g.cessVal = num(l, "CESSVal");
    g.batch = text(l, "RgEntNo");
    g.expiry = DocRows::StoredExpiry(text(l, "RgPgNo"));
    g.freeQty = num(l, "Qty1");
    g.addLess = num(l, "AddOth");
    g.taxType = LineTaxKind::Of(text(l, "TaxType"));
    g.mrp = num(l, "MrpRate");
    // Comes after all the fields above are set, as it works on the whole line together with the
    // window's settings.
    PurLineAmounts::CalPrdVal(g, c.settings);
    return g;
}

Msg::Box errorBox(const QString& text) { return PurLineContext::Info(text, TitleError); }

}  // namespace

QString NotExchangeFile(const QString& missing)
{
    return QStringLiteral("The chosen file is not a purchase exchange file (%1 is missing). Nothing was imported.")
        .arg(missing);
}

QString FileUnreadable(const QString& file, std::optional<FileProblem> problem)
{
    const QString name = QDir::toNativeSeparators(file);
    // An error that carries no file problem is treated as damage, and the default branch words
    // that case.
    switch (problem.value_or(FileProblem::Damaged)) {
    case FileProblem::Missing: return QStringLiteral("The file %1 was not found. Nothing was imported.").arg(name);
    case FileProblem::Empty:
        return QStringLiteral("The file %1 is empty. Ask the seller for the file again. Nothing was imported.")
            .arg(name);
    case FileProblem::Locked:
        return QStringLiteral("The file %1 is in use by another program. Close it there and import again. Nothing "
                              "was imported.")
            .arg(name);
    case FileProblem::Unreadable:
    case FileProblem::Unreachable:
    case FileProblem::DiskFault:
        return QStringLiteral("The file %1 cannot be read. Check the disk or copy the file again. Nothing was "
                              "imported.")
            .arg(name);
    default:
        return QStringLiteral("The file %1 is damaged or is not a purchase exchange file, so it cannot be read. Ask "
                              "the seller for the file again. Nothing was imported.")
            .arg(name);
    }
}

// Lists the first ten problems and counts the rest, which keeps the box readable for a badly
// broken file: 13 problems give ten sentences and "... and 3 more."
QString RowsRefused(const QStringList& problems)
{
    constexpr int shown = 10;
    QString text = QStringLiteral("Nothing was imported: the file holds values that cannot be taken.");
    for (const QString& p : problems.mid(0, shown))
        text += QLatin1Char('\n') + p;
    if (problems.size() > shown)
        text += QStringLiteral("\n... and %1 more.").arg(problems.size() - shown);
    return text;
}

Result Import(Context& c, const QString& file, const Progress& progress)
{
    Result r;
    // A blank file name ends the import with no message at all, unlike the other early returns.
    if (file.trimmed().isEmpty())
        return r;
    AppState& st = c.st;
    // Both are declared outside the try block, since the rows must outlive the connection to the
    // file. The header is optional: if its table has no row, the lines are still imported and the
    // result's header is left untouched.
    std::optional<Row> head;
    QList<Row> rows;
    try {
        ConnectionPtr ex = Connection::openSqliteChecked(file, false);
        const QString missing = missingPart(*ex);
        if (!missing.isEmpty()) {
            r.messages << errorBox(LabelImport + NotExchangeFile(missing));
            return r;
        }
        const QList<Row> heads = readRows(*ex, QStringLiteral("ExportPur"), QString());
        // Only the first header row is used; further ones are ignored.
        if (!heads.isEmpty())
            head = heads.first();
        rows = readRows(*ex, QStringLiteral("ExportDetails"), QStringLiteral(" ORDER BY SrNo"));
        ex->close();
    } catch (const DbError& e) {
        // The seller's file is at fault, not the company's data: no advice about our backups.
        r.messages << errorBox(LabelImport + FileUnreadable(file, e.problem()));
        return r;
    }

    if (rows.isEmpty()) {
        r.messages << errorBox(LabelImport + MsgNoLines);
        return r;
    }
    Checks checks;
    if (head) {
        checks.row(QStringLiteral("Header"), *head, kHeaderNumbers, kHeaderTexts);
        checks.required(*head, "PartyName", "the party name");
        checks.date(*head, "DocDate", "the document date");
    }
    for (int i = 0; i < rows.size(); ++i) {
        // The number in the messages is the row's place in the order read, counted from 1, not its
        // SrNo.
        checks.row(QStringLiteral("Line %1").arg(i + 1), rows[i], kLineNumbers, kLineTexts);
        checks.required(rows[i], "PrdName", "the product name");
    }
    // The last exit before the masters are touched, so a refused file leaves no parties, units or
    // products behind.
    if (!checks.problems.isEmpty()) {
        r.messages << errorBox(LabelImport + RowsRefused(checks.problems));
        return r;
    }

    // The masters the file needs are created all together or not at all.
    const int total = int(rows.size());
    try {
        Transaction tr(*st.gcnMst);
        if (head)
            r.header = header(st, *head);
        // The progress callback is optional. It is called with 0 before the first line and then
        // after each one, all while the transaction is still open.
        if (progress)
            progress(0, total);
        for (int i = 0; i < total; ++i) {
            r.lines << line(c, rows[i]);
            if (progress)
                progress(i + 1, total);
        }
        tr.commit();
    } catch (const DbError& e) {
        // The transaction object is destroyed without a commit on the way here, so header and
        // lines may hold ids of rows that no longer exist. Both are emptied so that the caller
        // cannot use them.
        r.header = Header();
        r.lines.clear();
        r.messages << errorBox(e.userText(LabelImport, DbError::Form::Described));
        return r;
    }
    // The grid expects its last row to be the empty entry row. It is numbered one past the
    // imported lines, so three lines are followed by an entry row numbered 4; the size is
    // therefore read before the row is appended.
    PurLine entry;
    entry.sr = int(r.lines.size()) + 1;
    r.lines << entry;
    r.imported = true;
    r.messages << Msg::Box{QCoreApplication::applicationName(), MsgDone, Msg::Icon::None, Msg::Ok, Msg::Ok};
    return r;
}

}  // namespace PurchaseImport
