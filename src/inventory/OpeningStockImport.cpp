/*
 * Reads a range of worksheet rows into opening-stock lines in two passes. The first pass only
 * reads and checks, collecting rows in memory and returning a message at the first one that fails.
 * The second runs inside one master transaction: it finds or adds groups, units and products, and
 * builds a line from each row with the ids obtained. After the commit the cached master lists are
 * queried again, and the lines go back to the caller; no opening-stock row is written here.
 */
#include "inventory/OpeningStockImport.h"

#include "core/ImportCheck.h"
#include "core/LXUtil01.h"
#include "core/LibFun01.h"
#include "core/Options.h"
#include "core/PubRec.h"
#include "core/Workbook.h"
#include "masters/ProductLists.h"
#include "stock/LibPrdEnt.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace OpeningStockImport {

using OpStkLines::Line;

namespace {

const QString kStep = QStringLiteral("(Populating Excel Data): ");
constexpr int kColumns = 15;  // A to O

// Zero-based sheet columns, used directly as the cell index, so the order has to match columns A
// to O.
enum SheetCol {
    A_Code,
    B_Name,
    C_Batch,
    D_Expiry,
    E_Qty,
    F_Unit,
    G_Rate,
    H_Rate1,
    I_Rate2,
    J_Mrp,
    K_TaxType,
    L_TaxRate,
    M_TaxVal,
    N_SubGroup,
    O_MainGroup
};

Msg::Box info(const QString& text, const QString& title = QStringLiteral("Information Message"))
{
    return {title, text, Msg::Icon::Information, Msg::Ok, Msg::Ok};
}

// Result.ok stays false, which together with the box tells the caller that nothing was imported.
Result refused(const Msg::Box& box)
{
    Result r;
    r.box = box;
    return r;
}

// A worksheet row, read and checked.
struct SheetRow {
    int number = 0;
    QString code, name, batch, expiry, unit, taxType, subGroup, mainGroup;
    double qty = 0, rate = 0, rate1 = 0, rate2 = 0, mrp = 0, taxRate = 0, taxVal = 0;
};

// Compares trimmed, upper-cased names within the company. Where several products share a name, the
// lowest PrdId is taken; 0 means there is none.
long long productByName(Connection& mst, int newId, const QString& name)
{
    const QVariant v = mst.value(QStringLiteral("Select PrdId from PrdMst where NewId = ? And upper(trim(PrdName)) = ? "
                                                "order by PrdId"),
                                 {newId, name.trimmed().toUpper()}, kStep);
    return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}

// Adds the product of that name under the sub group: its name parts of 40
// characters each, the code as read and the company's number control.
long long addProduct(AppState& st, const QString& name, long long subGroupId, long long unitId, const QString& code,
                     const QString& noCtrl)
{
    // A name of 90 characters gives parts of 40, 40 and 10, and the last two ids stay 0. Five
    // parts hold 200 characters, the same limit the row check puts on product names, so an
    // accepted name fits whole.
    long long parts[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        if (name.size() > i * 40)
            parts[i] = ProductLists::GetOrAddPart(st, i + 1, name.mid(i * 40, 40));
    Connection& mst = *st.gcnMst;
    // Runs on the connection whose transaction the caller has opened, so the new product is
    // committed together with its group and unit.
    const long long id = mst.nextKey(QStringLiteral("PrdMst"), QStringLiteral("PrdId"), kStep);
    mst.execute(QStringLiteral("Insert into PrdMst (PrdId, NewId, LocId, PrdName, PrdCode, PrdType, PrdGrpId, "
                               "PrdUnit1Id, PrdMinLevel, PrdMaxLevel, PrdReOrd, PrdNoCtrl, PrdId1, PrdId2, PrdId3, "
                               "PrdId4, PrdId5, PrdSpec, PrdTerifCls, PrdIdMark, PrdChaptHead, PrdExt1, PrdExt2, "
                               "UserId) values (?, ?, ?, ?, ?, '3', ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, ?, '', '', '', '', "
                               "'', '', ?)"),
                {id, st.gintNewId, st.gintLocId, name, code, subGroupId, unitId, noCtrl, parts[0], parts[1], parts[2],
                 parts[3], parts[4], st.gintUserId},
                kStep);
    return id;
}

}  // namespace

// The .xls name is tried first and therefore wins when both files are there.
QString WorkbookPath(const AppState& st)
{
    const QDir dir(st.dataFolder);
    for (const char* name : {"OpeningStock.xls", "OpeningStock.xlsx"}) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        if (QFileInfo::exists(p))
            return p;
    }
    return {};
}

Result ImportOpeningStockExcel(AppState& st, const QString& path, int firstRow, int lastRow)
{
    if (firstRow <= 0 || lastRow <= 0)
        return refused(info(MsgNoRange));
    if (lastRow - firstRow <= 0)
        return refused(info(MsgNothing));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return refused({QStringLiteral("Validation Message"), MsgNoFile, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
    const Workbook::ReadResult book = Workbook::ReadFirstSheet(path);
    if (!book.ok)
        return refused(info(book.error));
    // The widest row decides, so a row with fewer cells does not get the sheet refused as long as
    // another row reaches column O.
    int width = 0;
    for (const QStringList& r : book.sheet.rows)
        width = std::max(width, int(r.size()));
    if (width < kColumns)
        return refused(info(QStringLiteral("The first sheet of %1 has no columns A to O of opening stock (product "
                                           "code to main group).")
                                .arg(QFileInfo(path).fileName())));

    // Every row is checked before anything is added.
    QList<SheetRow> rows;
    for (int n = firstRow; n <= lastRow; ++n) {
        // Sheet rows are counted from 1 for the user but from 0 in the sheet, so row 2 is read at
        // index 1.
        const auto cell = [&](int col) { return book.sheet.cell(n - 1, col).trimmed(); };
        SheetRow r;
        r.number = n;
        r.code = LXUtil01::RemApos(cell(A_Code)).trimmed();
        r.name = LXUtil01::RemApos(cell(B_Name)).trimmed();
        r.batch = LXUtil01::RemApos(cell(C_Batch)).trimmed();
        r.unit = cell(F_Unit);
        r.taxType = LXUtil01::RemApos(cell(K_TaxType)).trimmed();
        r.subGroup = cell(N_SubGroup);
        r.mainGroup = cell(O_MainGroup);
        if (r.mainGroup.isEmpty())
            return refused(info(QStringLiteral("Please provide Main Group for Product - ") + cell(B_Name)));
        if (r.subGroup.isEmpty())
            return refused(info(QStringLiteral("Please provide Sub Group for Product - ") + cell(B_Name)));
        if (r.unit.isEmpty())
            return refused(info(QStringLiteral("Please Unit for Product - ") + cell(B_Name)));
        if (r.name.isEmpty())
            return refused(info(QStringLiteral("Row %1 has no product name.").arg(n)));
        // Texts as the masters and the batches store them: too long or a NUL is refused, never cut.
        const QString where = ImportCheck::Row(n);
        QString why = ImportCheck::Texts(where, {{r.name, "product name", 200},
                                                 {r.code, "product code", 50},
                                                 {r.batch, "batch number", 50},
                                                 {r.unit, "unit name", 50},
                                                 {r.subGroup, "sub group name", 100},
                                                 {r.mainGroup, "main group name", 100}});
        // Numbers are parsed only once the texts have passed, so the message names the first
        // problem found. The parsed values are written straight into the row through the pointers.
        if (why.isEmpty())
            why = ImportCheck::Numbers(where, {{cell(E_Qty), "quantity", &r.qty},
                                               {cell(G_Rate), "rate", &r.rate},
                                               {cell(H_Rate1), "stockist rate", &r.rate1},
                                               {cell(I_Rate2), "retailer rate", &r.rate2},
                                               {cell(J_Mrp), "MRP", &r.mrp},
                                               {cell(L_TaxRate), "tax rate", &r.taxRate},
                                               {cell(M_TaxVal), "tax amount", &r.taxVal}});
        if (!why.isEmpty())
            return refused(info(why));
        // A blank expiry is accepted and stays empty. A readable one is brought to a single form,
        // such as 05/Mar/2026, which is also how loaded lines show it.
        const QString expiry = cell(D_Expiry);
        if (!expiry.isEmpty()) {
            const QDate d = LibPrdEnt::ExpiryDate(expiry);
            if (!d.isValid())
                return refused(
                    info(QStringLiteral("Row %1: the expiry date \"%2\" is not a date.").arg(n).arg(expiry)));
            r.expiry = d.toString(QStringLiteral("dd/MMM/yyyy"));
        }
        rows << r;
    }

    Result out;
    Connection& mst = *st.gcnMst;
    const QString noCtrl = Options::ReadCompanyOptions(*st.gcnSys, st.gintNewId).PrdNoCtrl;
    // Opened after the checks, so a refused row has not touched the masters. An exception in the
    // loop leaves before the commit at the end.
    Transaction t(mst);
    // Ids already found or added in this run, keyed by the upper-cased name, so "Box" and "BOX"
    // share one id and a repeated name costs no second lookup.
    QHash<QString, long long> mains, subs, products;
    QHash<QString, int> units;
    for (const SheetRow& r : rows) {
        const QString mk = r.mainGroup.toUpper();
        if (!mains.contains(mk))
            mains.insert(mk, ProductLists::GetOrAddMainGroup(st, r.mainGroup));
        // The main group's id has to be known by now, because a new sub group is created under it.
        const QString sk = r.subGroup.toUpper();
        if (!subs.contains(sk))
            subs.insert(sk, ProductLists::GetOrAddSubGroup(st, r.subGroup, mains.value(mk)));
        const QString uk = r.unit.toUpper();
        if (!units.contains(uk))
            units.insert(uk, ProductLists::GetOrAddUnit(st, r.unit));
        const QString pk = r.name.toUpper();
        // A product found in the masters is left as it is: the sheet's code, unit and group go
        // into PrdMst only when the product is new. A product added for one row is reused by later
        // rows of the same name.
        if (!products.contains(pk)) {
            long long id = productByName(mst, st.gintNewId, r.name);
            if (id == 0)
                id = addProduct(st, r.name, subs.value(sk), units.value(uk), r.code, noCtrl);
            products.insert(pk, id);
        }
        Line l;
        l.prdId = products.value(pk);
        l.prdCode = r.code;
        l.prdName = r.name;
        l.batchNo = r.batch;
        l.expiry = r.expiry;
        // Quantity and rate are rounded before the tax and value below use them, so those agree
        // with the figures in the line.
        l.qty = LibFun01::RoundAmount(r.qty, 2);
        l.unitId = units.value(uk);
        l.unitName = r.unit;
        l.rate = LibFun01::RoundAmount(r.rate, 2);
        l.rate1 = LibFun01::RoundAmount(r.rate1, 2);
        l.rate2 = LibFun01::RoundAmount(r.rate2, 2);
        l.mrp = LibFun01::RoundAmount(r.mrp, 2);
        const QString tt = r.taxType.toUpper();
        // Plain "VAT" is accepted as another spelling of code 1. An unknown type gives code 0 and
        // a blank type name rather than a refusal.
        l.taxType = tt == QLatin1String("VAT") ? 1 : OpStkLines::TaxTypeCode(tt);
        l.taxTypeName = l.taxType > 0 ? r.taxType : QString();
        l.taxRate = LibFun01::RoundAmount(r.taxRate, 2);
        // A positive tax amount in the sheet is kept; otherwise it is worked out, for example 10 x
        // 50 at 5 percent gives 25.
        l.taxVal = LibFun01::RoundAmount(r.taxVal > 0 ? r.taxVal : l.qty * l.rate * l.taxRate / 100, 2);
        l.value = LibFun01::RoundAmount(l.qty * l.rate, 2);
        // Batches are looked up in the year database by product id, number and expiry, so this has
        // to follow the product lookup and the expiry formatting.
        l.prdEntId = LibPrdEnt::GetPrdEntId(l.prdId, st.gintNewId, l.batchNo, l.expiry, *st.gcnYear);
        out.lines << l;
    }
    t.commit();
    // Done after the commit so the cached lists pick up the masters just added; lists that are not
    // loaded are skipped.
    for (const auto& list : {st.grsPrdList, st.grsPrdList2, st.grsPrdList3, st.grsUnit})
        if (list)
            list->requery();
    out.ok = true;
    return out;
}

}  // namespace OpeningStockImport
