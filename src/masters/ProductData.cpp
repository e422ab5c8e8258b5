/*
 * Loads, checks, saves and deletes products in the masters database. Save runs Validate itself,
 * normalises the product, writes PrdMst and, if given, the extra field values, then marks the
 * report copies for refresh and drops the product lookup. SaveWithTexts first turns typed parts,
 * groups and units into ids and then hands over to Save. Deleting is split in two: Delete checks
 * for use in the years, while RemoveRows only deletes and is shared with the product clean-up.
 * Functions that return a QString give an empty one on success and the message to show otherwise.
 */
#include "masters/ProductData.h"

#include "core/GstCodes.h"
#include "core/LXUtil01.h"
#include "core/Schema.h"
#include "masters/CompanyYears.h"
#include "masters/ProductLists.h"
#include "masters/ProductIndex.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

// Lets code loop over the five part fields by number, counted from 1; a number outside 1 to 5
// gives 0.
long long Product::partId(int part) const
{
    switch (part) {
    case 1: return PrdId1;
    case 2: return PrdId2;
    case 3: return PrdId3;
    case 4: return PrdId4;
    case 5: return PrdId5;
    default: return 0;
    }
}

// The counterpart of partId; a number outside 1 to 5 changes nothing.
void Product::setPartId(int part, long long id)
{
    switch (part) {
    case 1: PrdId1 = id; break;
    case 2: PrdId2 = id; break;
    case 3: PrdId3 = id; break;
    case 4: PrdId4 = id; break;
    case 5: PrdId5 = id; break;
    default: break;
    }
}

namespace ProductData {

namespace {

// Tables of a year whose rows name a product: the documents, opening stock and batches.
const QStringList kYearProductTables = {QStringLiteral("SPDet"),  QStringLiteral("SF2"),      QStringLiteral("OpStk"),
                                        QStringLiteral("PrdEnt"), QStringLiteral("SPOrdDet"), QStringLiteral("comDet")};

// Masters rows that belong to one product and go with it.
const QStringList kOwnedRows = {QStringLiteral("UnitCnv"),    QStringLiteral("PrdDetFld"), QStringLiteral("PrdGdnSet"),
                                QStringLiteral("PrdGdnRate"), QStringLiteral("PrdSource"), QStringLiteral("PrdMstOL"),
                                QStringLiteral("PrdDet"),     QStringLiteral("PrdDisc"),   QStringLiteral("PrdTax"),
                                QStringLiteral("PrdSetDet")};

// Unit ids below 1 all mean no unit; they become 0 on reading and on writing, so a stored -1 loads
// as 0.
int unitOrZero(int id) { return id > 0 ? id : 0; }

}  // namespace

// Parts are trimmed, and an empty one after the first adds no dash: "Shirt", "", "Blue" gives
// "Shirt-Blue", not "Shirt--Blue".
QString JoinParts(const QStringList& parts)
{
    QString name;
    for (int i = 0; i < parts.size(); ++i) {
        const QString p = parts[i].trimmed();
        if (i == 0)
            name = p;
        else if (!p.isEmpty())
            name += QLatin1Char('-') + p;
    }
    return name;
}

// Columns are read by name, so their order in PrdMst does not matter. A product of another company
// gives nullopt, the same as an id that does not exist.
std::optional<Product> Load(Connection& cnMst, int newId, long long prdId)
{
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT * FROM PrdMst WHERE PrdId = ? AND NewId = ?"), {prdId, newId},
                             QStringLiteral("Read product"));
    if (!q.next())
        return std::nullopt;
    const QSqlRecord r = q.record();
    const auto s = [&](const char* c) { return r.value(QLatin1String(c)).toString(); };
    Product p;
    p.PrdId = r.value(QStringLiteral("PrdId")).toLongLong();
    p.PrdCode = s("PrdCode").trimmed();
    p.PrdName = s("PrdName").trimmed();
    p.PrdSpec = s("PrdSpec");
    p.PrdType = s("PrdType").trimmed();
    p.PrdGrpId = r.value(QStringLiteral("PrdGrpId")).toLongLong();
    p.PrdUnit1Id = unitOrZero(r.value(QStringLiteral("PrdUnit1Id")).toInt());
    p.PrdUnit1Id2 = unitOrZero(r.value(QStringLiteral("PrdUnit1Id2")).toInt());
    p.PrdUnit1Id3 = unitOrZero(r.value(QStringLiteral("PrdUnit1Id3")).toInt());
    p.PrdMinLevel = r.value(QStringLiteral("PrdMinLevel")).toDouble();
    p.PrdMaxLevel = r.value(QStringLiteral("PrdMaxLevel")).toDouble();
    p.PrdReOrd = r.value(QStringLiteral("PrdReOrd")).toDouble();
    p.PrdTerifCls = s("PrdTerifCls");
    p.PrdIdMark = s("PrdIdMark");
    p.PrdChaptHead = s("PrdChaptHead");
    p.PrdNoCtrl = s("PrdNoCtrl").trimmed();
    p.PrdExt2 = s("PrdExt2").trimmed();
    // Fills PrdId1 to PrdId5, the column name being built from the same number that setPartId
    // takes.
    for (int i = 1; i <= 5; ++i)
        p.setPartId(i, r.value(QStringLiteral("PrdId%1").arg(i)).toLongLong());
    p.UPC = s("UPC");
    p.UPCBar = s("UPCBar");
    return p;
}

// Returns the message of the first check that fails, so the order here decides what the user sees
// when several things are wrong. It changes nothing in the product; Save repeats the same clean-up
// on the fields it stores.
QString Validate(Connection& cnMst, int newId, const Product& p)
{
    // Cleaned and cut exactly as Save stores it, so the duplicate check compares the final name.
    // Two names that differ only beyond kNameWidth count as the same.
    const QString name = LXUtil01::RemApos(p.PrdName).left(kNameWidth).trimmed();
    if (name.isEmpty())
        return MsgNameEmpty;
    // The product's own id is excluded so that it can be saved again under its name. A new product
    // has id 0, which excludes no stored product with a positive id.
    if (cnMst.exists(QStringLiteral("SELECT 1 FROM PrdMst WHERE NewId = ? AND upper(trim(PrdName)) = ? AND PrdId <> ?"),
                     {newId, name.toUpper(), p.PrdId}, QStringLiteral("Check product")))
        return MsgNameExists;
    const QString code = p.PrdCode.trimmed();
    // Bills find a product by its code, so two products may not share one.
    if (!code.isEmpty() &&
        cnMst.exists(QStringLiteral("SELECT 1 FROM PrdMst WHERE NewId = ? AND upper(trim(PrdCode)) = ? AND PrdId <> ?"),
                     {newId, code.toUpper(), p.PrdId}, QStringLiteral("Check product")))
        return MsgCodeExists;
    if (p.PrdGrpId <= 0)
        return MsgGroupEmpty;
    if (p.PrdUnit1Id <= 0)
        return MsgUnitEmpty;
    // Units are filled in order: a third without a second is refused.
    if (p.PrdUnit1Id3 > 0 && p.PrdUnit1Id2 <= 0)
        return MsgSecondUnitFirst;
    // Unset units are not compared, so 4, 0, 0 passes. Units 4, 4, 0 and 4, 5, 4 are both refused.
    if ((p.PrdUnit1Id2 > 0 && p.PrdUnit1Id2 == p.PrdUnit1Id) ||
        (p.PrdUnit1Id3 > 0 && (p.PrdUnit1Id3 == p.PrdUnit1Id || p.PrdUnit1Id3 == p.PrdUnit1Id2)))
        return MsgUnitRepeated;
    // A maximum of 0 means none is set: minimum 10 with maximum 0 passes, minimum 10 with maximum
    // 5 is refused.
    if (p.PrdMaxLevel > 0 && p.PrdMinLevel > p.PrdMaxLevel)
        return MsgLevels;
    if (!GstCodes::HsnOnlyDigits(p.PrdIdMark))
        return MsgHsnDigits;
    // The remaining texts are held against the column widths of the masters schema. The HSN code
    // is measured as its digits, the form Save stores, and the name is absent because it is cut to
    // its width instead.
    return Schema::textTooLong(
        QStringLiteral("masters"), QStringLiteral("PrdMst"),
        {{QStringLiteral("PrdCode"), QStringLiteral("The product code"), code},
         {QStringLiteral("PrdSpec"), QStringLiteral("The description"), p.PrdSpec},
         {QStringLiteral("PrdType"), QStringLiteral("The product type"), p.PrdType},
         {QStringLiteral("PrdTerifCls"), QStringLiteral("The tariff class"), p.PrdTerifCls},
         {QStringLiteral("PrdIdMark"), QStringLiteral("The HSN code"), GstCodes::HsnDigits(p.PrdIdMark)},
         {QStringLiteral("PrdChaptHead"), QStringLiteral("The chapter heading"), p.PrdChaptHead},
         {QStringLiteral("PrdNoCtrl"), QStringLiteral("The batch control"), p.PrdNoCtrl},
         {QStringLiteral("PrdExt2"), QStringLiteral("The mark"), p.PrdExt2},
         {QStringLiteral("UPC"), QStringLiteral("The UPC"), p.UPC},
         {QStringLiteral("UPCBar"), QStringLiteral("The bar code"), p.UPCBar}});
}

// Changes p as it goes: name, code and HSN code take the stored form, and a new product receives
// its id. A null fieldValues leaves the product's field values alone, whereas an empty map removes
// them all.
QString Save(AppState& st, Product& p, const QMap<int, QString>* fieldValues)
{
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    // Checked inside the transaction that also writes, and before p is touched, so a refusal
    // leaves the product as the caller passed it.
    const QString refusal = Validate(cn, st.gintNewId, p);
    if (!refusal.isEmpty())
        return refusal;
    p.PrdName = LXUtil01::RemApos(p.PrdName).left(kNameWidth).trimmed();
    p.PrdCode = p.PrdCode.trimmed();
    // The GST files take the code as its digits.
    p.PrdIdMark = GstCodes::HsnDigits(p.PrdIdMark);
    const QDate today = QDate::currentDate();
    // These 25 values follow the column order from PrdCode to MDT in both statements below. A new
    // column has to go in at the same place in the list, the INSERT and the UPDATE.
    const QVariantList values = {p.PrdCode,
                                 p.PrdName,
                                 p.PrdSpec,
                                 p.PrdType,
                                 p.PrdGrpId,
                                 unitOrZero(p.PrdUnit1Id),
                                 unitOrZero(p.PrdUnit1Id2),
                                 unitOrZero(p.PrdUnit1Id3),
                                 p.PrdMinLevel,
                                 p.PrdMaxLevel,
                                 p.PrdReOrd,
                                 p.PrdTerifCls,
                                 p.PrdIdMark,
                                 p.PrdChaptHead,
                                 p.PrdNoCtrl,
                                 p.PrdExt2,
                                 p.PrdId1,
                                 p.PrdId2,
                                 p.PrdId3,
                                 p.PrdId4,
                                 p.PrdId5,
                                 p.UPC,
                                 p.UPCBar,
                                 st.gintUserId,
                                 today};
    // An id of 0 or less marks a new product. The INSERT puts PrdId, NewId and LocId before the
    // shared values and today once more after them for EDT; the columns after EDT get fixed empty
    // values.
    if (p.PrdId <= 0) {
        p.PrdId = cn.nextKey(QStringLiteral("PrdMst"), QStringLiteral("PrdId"));
        QVariantList row = {p.PrdId, st.gintNewId, st.gintLocId};
        row += values;
        row << today;
        cn.execute(QStringLiteral("INSERT INTO PrdMst (PrdId, NewId, LocId, PrdCode, PrdName, PrdSpec, PrdType, "
                                  "PrdGrpId, PrdUnit1Id, PrdUnit1Id2, PrdUnit1Id3, PrdMinLevel, PrdMaxLevel, PrdReOrd, "
                                  "PrdTerifCls, PrdIdMark, PrdChaptHead, PrdNoCtrl, PrdExt2, PrdId1, PrdId2, PrdId3, "
                                  "PrdId4, PrdId5, UPC, UPCBar, UserId, MDT, EDT, PrdExt1, PrdCatId, MOut, WID, "
                                  "LocIdD, LocIdS, PrdIdOL, CWId, MCId, Unit2Id, UnitConv) VALUES (?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, 0, 0, "
                                  "0, 0, 0, 0, 0, 0, 0)"),
                   row, QStringLiteral("Save product"));
    } else {
        // The UPDATE binds PrdId and NewId last, for its WHERE. LocId and EDT are not in its
        // column list, so they keep what the insert gave them.
        QVariantList row = values;
        row << p.PrdId << st.gintNewId;
        cn.execute(QStringLiteral("UPDATE PrdMst SET PrdCode = ?, PrdName = ?, PrdSpec = ?, PrdType = ?, PrdGrpId = ?, "
                                  "PrdUnit1Id = ?, PrdUnit1Id2 = ?, PrdUnit1Id3 = ?, PrdMinLevel = ?, PrdMaxLevel = ?, "
                                  "PrdReOrd = ?, PrdTerifCls = ?, PrdIdMark = ?, PrdChaptHead = ?, PrdNoCtrl = ?, "
                                  "PrdExt2 = ?, PrdId1 = ?, PrdId2 = ?, PrdId3 = ?, PrdId4 = ?, PrdId5 = ?, UPC = ?, "
                                  "UPCBar = ?, UserId = ?, MDT = ? WHERE PrdId = ? AND NewId = ?"),
                   row, QStringLiteral("Save product"));
    }
    // The old values are all deleted and the map written anew, so a field missing from the map
    // loses its value.
    if (fieldValues) {
        cn.execute(QStringLiteral("DELETE FROM PrdDetFld WHERE PrdId = ?"), {p.PrdId}, QStringLiteral("Save product"));
        // One key is asked for and then counted up for each row inserted.
        long long id = cn.nextKey(QStringLiteral("PrdDetFld"), QStringLiteral("PrdDetFldId"));
        for (auto it = fieldValues->cbegin(); it != fieldValues->cend(); ++it) {
            // A blank value gets no row, which is how clearing a field removes it.
            if (it.value().trimmed().isEmpty())
                continue;
            cn.execute(
                QStringLiteral("INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (?, ?, ?, ?)"),
                {id++, p.PrdId, it.key(), it.value().trimmed().left(100)}, QStringLiteral("Save product"));
        }
    }
    // The year's report copies of the products are refreshed when this is set.
    cn.execute(QStringLiteral("UPDATE PrdUpd SET PrdUpd1 = 1"), {}, QStringLiteral("Save product"));
    tr.commit();
    // Reached only when nothing above refused or threw, so a failed save leaves the lookup as it
    // was.
    ProductLookup::invalidate();
    return {};
}

// The list entries are made before Save because Validate needs the group and unit ids. Save opens
// its own Transaction on the same connection while this one is open.
QString SaveWithTexts(AppState& st, Product& p, const ProductTexts& texts, const QMap<int, QString>* fieldValues)
{
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    // Part numbers start at 1 and the texts at 0, so part 1 takes parts[0]. value() gives an empty
    // text when the list is shorter.
    for (int i = 1; i <= 5; ++i)
        p.setPartId(i, ProductLists::GetOrAddPart(st, i, texts.parts.value(i - 1)));
    // The main group is looked up or made only when a sub group is typed, so a main group text
    // alone adds nothing to the lists.
    const long long mainId =
        texts.subGroup.trimmed().isEmpty() ? 0 : ProductLists::GetOrAddMainGroup(st, texts.mainGroup);
    p.PrdGrpId = ProductLists::GetOrAddSubGroup(st, texts.subGroup, mainId);
    p.PrdUnit1Id = ProductLists::GetOrAddUnit(st, texts.units.value(0));
    p.PrdUnit1Id2 = ProductLists::GetOrAddUnit(st, texts.units.value(1));
    p.PrdUnit1Id3 = ProductLists::GetOrAddUnit(st, texts.units.value(2));
    const long long oldId = p.PrdId;
    const QString refusal = Save(st, p, fieldValues);
    // Returns before the commit below, so the parts, groups and units added above are not
    // committed here.
    if (!refusal.isEmpty()) {
        p.PrdId = oldId;
        return refusal;
    }
    tr.commit();
    return {};
}

// Asks about one product in every table of the year list; the clean-up gathers all used ids from
// the same list, so both judge use alike. A new table that names products belongs in
// kYearProductTables.
bool IsUsed(AppState& st, long long prdId)
{
    return CompanyYears::UsedInYears(st, kYearProductTables, QStringLiteral("PrdId"), prdId);
}

const QStringList& YearProductTables() { return kYearProductTables; }

// Neither checks for use, nor opens a transaction, nor drops the lookup: the caller does all
// three, as Delete and the product clean-up do. Without a transaction a failure halfway would
// leave a product stripped of some of its rows.
void RemoveRows(Connection& cn, int newId, long long prdId)
{
    for (const QString& t : kOwnedRows) {
        // A table the masters database does not have is passed over, as a DELETE on it would fail.
        if (cn.tableExists(t))
            cn.execute(QStringLiteral("DELETE FROM %1 WHERE PrdId = ?").arg(t), {prdId},
                       QStringLiteral("Delete product"));
    }
    // PrtyWRate.PrdId names a group on rows of a group's rates.
    cn.execute(QStringLiteral("DELETE FROM PrtyWRate WHERE PrdId = ? AND (DefType = '1' OR DefType IS NULL OR "
                              "trim(DefType) = '')"),
               {prdId}, QStringLiteral("Delete product"));
    // The product's own row goes last, after the rows that refer to it.
    cn.execute(QStringLiteral("DELETE FROM PrdMst WHERE PrdId = ? AND NewId = ?"), {prdId, newId},
               QStringLiteral("Delete product"));
}

// A product in use is refused before anything is deleted.
QString Delete(AppState& st, long long prdId)
{
    if (IsUsed(st, prdId))
        return MsgInUse;
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    RemoveRows(cn, st.gintNewId, prdId);
    tr.commit();
    ProductLookup::invalidate();
    return {};
}

}  // namespace ProductData
