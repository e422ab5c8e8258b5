/*
 * Imports sales rates and MRPs from the first sheet of a workbook into PrtyWRate.
 * ImportProductListExcel() first checks the whole row range against the products in PrdMst,
 * collecting the usable rows, and only then saves them in one transaction through SaveRateRow(). A
 * bad cell refuses the whole import, while an unknown product is merely listed and a rate of 0 or
 * less is passed over. SaveRateRow() can also store a rate for a single party.
 */
#include "exchange/mdlExcelFileRates.h"

#include "core/ImportCheck.h"
#include "core/SqlText.h"
#include "core/Workbook.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

namespace mdlExcelFileRates {

namespace {

const QString kStep = QStringLiteral("(Populating Excel Data): ");
const QString kRateStep = QStringLiteral("Save Party Wise Rate ");
// Counted from 0, so these are the sheet's columns A, B, L and M.
constexpr int ColCode = 0, ColName = 1, ColMrp = 11, ColRate = 12;
constexpr int NameWidth = 200, CodeWidth = 50;  // PrdMst.PrdName, PrdMst.PrdCode

// Nothing imported, and the box that says why.
Result refused(const QString& text, const QString& title = QStringLiteral("Information Message"),
               Msg::Icon icon = Msg::Icon::Information)
{
    Result r;
    r.box = {title, text, icon, Msg::Ok, Msg::Ok};
    return r;
}

struct Row {
    int number = 0;
    long long prdId = 0;
    double rate = 0, mrp = 0;
};

// Upper-cased, trimmed name or code -> the first product that has it.
QHash<QString, long long> productKeys(Connection& mst, int newId, int match)
{
    QHash<QString, long long> keys;
    // A column name cannot be a bound value, so it is put into the text; it is one of two
    // literals, not input.
    QSqlQuery q = mst.exec(QStringLiteral("SELECT PrdId, %1 FROM PrdMst WHERE NewId = ? ORDER BY PrdId")
                               .arg(match == ByName ? QStringLiteral("PrdName") : QStringLiteral("PrdCode")),
                           {newId}, kStep);
    while (q.next()) {
        const QString k = q.value(1).toString().trimmed().toUpper();
        // Rows come in PrdId order, so with a duplicate name or code the lowest id stays; a plain
        // insert would let the last one win.
        if (!keys.contains(k))
            keys.insert(k, q.value(0).toLongLong());
    }
    return keys;
}

}  // namespace

Result ImportProductListExcel(AppState& st, const QString& path, int match, int firstRow, int lastRow,
                              const std::function<void(int, int)>& progress)
{
    // The range needs at least two rows: 5 to 6 goes on, 5 to 5 returns a default Result without a
    // message from refused().
    if (lastRow - firstRow < 1 || firstRow < 1)
        return {};
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return refused(MsgNoFile, QStringLiteral("Validation Message"), Msg::Icon::Critical);
    const Workbook::ReadResult book = Workbook::ReadFirstSheet(path);
    if (!book.ok)
        return refused(book.error);

    Connection& mst = *st.gcnMst;
    const QString what = match == ByName ? QStringLiteral("name") : QStringLiteral("code");
    const int width = match == ByName ? NameWidth : CodeWidth;
    Result out;
    QList<Row> rows;
    try {
        const QHash<QString, long long> products = productKeys(mst, st.gintNewId, match);
        // Every row is checked before anything is written.
        for (int n = firstRow; n <= lastRow; ++n) {
            const auto cell = [&](int col) { return book.sheet.cell(n - 1, col).trimmed(); };
            const QString key = cell(match == ByName ? ColName : ColCode);
            // A blank key inside the range stops the import; on the first row it is taken to mean
            // that there is nothing to import.
            if (key.isEmpty())
                return n == firstRow ? refused(MsgNothing, MsgNothing)
                                     : refused(QStringLiteral("Row %1 has no product %2.").arg(n).arg(what));
            Row r;
            r.number = n;
            const QString where = ImportCheck::Row(n);
            QString why = ImportCheck::Text(where, QStringLiteral("product ") + what, key, width);
            if (why.isEmpty())
                why = ImportCheck::Numbers(where,
                                           {// A sales rate of 0 or less skips the row.
                                            {cell(ColRate), "sales rate", &r.rate, -ImportCheck::MaxNumber},
                                            {cell(ColMrp), "MRP", &r.mrp}});
            if (!why.isEmpty())
                return refused(why);
            // value() gives 0 for a key that is not in the map. This is tested before the rate, so
            // an unknown product is reported even if its rate is 0.
            r.prdId = products.value(key.toUpper());
            if (r.prdId == 0)
                out.unknownRows << n;
            else if (r.rate > 0)
                rows << r;
        }

        // Counts the rows of the range, not those kept. With rows 2 to 11 and 7 kept, progress
        // climbs to 7 of 10, and the last call after the commit takes it to 10.
        const int total = lastRow - firstRow + 1;
        if (progress)
            progress(0, total);
        // Read once, so that an import running past midnight still gives its rows one date.
        const QDate today = QDate::currentDate();
        Transaction t(mst);
        int done = 0;
        for (const Row& r : rows) {
            // Party 0 makes it a general rate. SaveRateRow() opens its own Transaction inside the
            // one above, so this relies on Transaction allowing that.
            if (SaveRateRow(mst, st.gintNewId, today, r.prdId, 0, r.rate, r.mrp))
                ++out.added;
            if (progress)
                progress(++done, total);
        }
        t.commit();
        if (progress)
            progress(total, total);
    } catch (const DbError& e) {
        return refused(e.userText(kStep, DbError::Form::Reversed), QStringLiteral("Informative message"),
                       Msg::Icon::Warning);
    }
    out.ok = true;
    return out;
}

bool SaveRateRow(Connection& mst, int newId, const QDate& rateDate, long long prdId, long long partyId, double salRate,
                 double mrp)
{
    if (prdId <= 0)
        return false;
    // A rate counts as present when product, type and value match, and the party too for a party
    // rate, dated on or before rateDate. The MRP is not compared.
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), newId)
        .add(QStringLiteral("PrdId = ?"), prdId)
        .add(QStringLiteral("RateDate <= ?"), rateDate)
        .add(QStringLiteral("SalRate = ?"), salRate);
    if (partyId > 0)
        w.add(QStringLiteral("ActId = ?"), partyId).add(QStringLiteral("RateType = '2'"));
    else
        w.add(QStringLiteral("RateType = '1'"));
    Transaction t(mst);
    if (mst.exists(QStringLiteral("SELECT 1 FROM PrtyWRate") + w.sql(), w.params, kRateStep))
        return false;
    // The key is taken in the same transaction as the check and the insert.
    const long long id = mst.nextKey(QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId"), kRateStep);
    // Values are matched to columns by position, so the two lists must change together. RateType
    // "2" goes with a party's ActId, "1" with ActId 0.
    mst.execute(SqlText::insert(QStringLiteral("PrtyWRate"),
                                {QStringLiteral("PrtyWRateId"), QStringLiteral("NewId"), QStringLiteral("PrdId"),
                                 QStringLiteral("RateType"), QStringLiteral("SalRate"), QStringLiteral("MRP"),
                                 QStringLiteral("RateDate"), QStringLiteral("ActId"), QStringLiteral("DefType"),
                                 QStringLiteral("DiscRate"), QStringLiteral("DiscRateA")}),
                {id, newId, prdId, partyId > 0 ? QStringLiteral("2") : QStringLiteral("1"), salRate, mrp, rateDate,
                 partyId > 0 ? partyId : 0LL, QStringLiteral("1"), 0.0, 0.0},
                kRateStep);
    t.commit();
    return true;
}

}  // namespace mdlExcelFileRates
