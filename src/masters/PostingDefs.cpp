/*
 * Keeps the accounts that receive each component of a document's amount, stored as a TaxSet1
 * header with TaxSet2 rows. InForce, OfDate and ById differ only in how they pick the header; all
 * run the same joined SELECT through read, which folds the rows into one Definition.
 * Definition::account then finds a component's row by ValType and, for ValType 2, by STaxType,
 * codes that come from the fixed list in Components. Save walks that same list and finds rows by
 * the same codes, so what it writes is what the readers look up.
 */
#include "masters/PostingDefs.h"

#include "core/KeptRead.h"
#include "core/FactorySettings.h"

namespace PostingDefs {

// The order must stay that of the Component enum, since Info uses the enum value as an index, and
// Save matches its accounts to this list by position. Eleven entries share ValType 2 and are told
// apart only by STaxType.
const QList<ComponentInfo>& Components()
{
    static const QList<ComponentInfo> list = {
        {Component::Vat, 2, "1", "VAT", "cboVAT"},
        {Component::Cst, 2, "2", "CST", "cboCST"},
        {Component::Lst, 2, "3", "LST", "cboLST"},
        {Component::Rst, 2, "4", "RST", "cboRST"},
        {Component::Discount, 1, "", "Discount", "cboDisc"},
        {Component::Tot, 3, "", "TOT", "cboTOT"},
        {Component::Surcharge, 4, "", "Surcharge", "cboSur"},
        {Component::AddOther, 5, "", "Add Other", "cboAddOth"},
        {Component::LessOther, 6, "", "Less Other", "cboLessOth"},
        {Component::ServiceTax, 2, "10", "Service Tax", "cboST"},
        {Component::ExciseDuty, 2, "12", "Excise Duty", "cboEx"},
        {Component::EducationCess, 2, "13", "Education Cess", "cboEC"},
        {Component::HigherEducationCess, 2, "14", "Higher Education Cess", "cboHse"},
        {Component::Commission, 8, "", "Commision", "cmbComm"},
        {Component::Hamali, 9, "", " Hamali", "cmbHamali"},
        {Component::Kiraya, 10, "", "Kiraya", "cmbKiraya"},
        {Component::Tolai, 11, "", "Tolai", "cmbTolai"},
        {Component::Chatai, 12, "", "Chatai ", "cmbChatai"},
        {Component::Warai, 13, "", "Warai ", "cmbWarai"},
        {Component::OtherExpenses, 14, "", "Oth Expences", "cmbOthExp"},
        {Component::Advance, 15, "", "Advance", "cmbAdv"},
        // Each GST to its own account (the factory definitions name them).
        {Component::Cgst, 2, FactorySettings::kGstComponents[0].sTaxType, "CGST", "cboCGST"},
        {Component::Sgst, 2, FactorySettings::kGstComponents[1].sTaxType, "SGST", "cboSGST"},
        {Component::Igst, 2, FactorySettings::kGstComponents[2].sTaxType, "IGST", "cboIGST"},
    };
    return list;
}

// Discount, for example, has enum value 4 and so gets the fifth entry, ValType 1. An entry
// inserted in the list but not at the same place in the enum would shift all that follow.
const ComponentInfo& Info(Component c) { return Components().at(static_cast<int>(c)); }

const QList<DocKind>& DocKinds()
{
    static const QList<DocKind> list = {
        {"Sales invoice - Standard", 7},
        {"Cash memo", 5},
        {"Sales invoice - Excise Trading", 2},
        {"Sales invoice - Excise Mfg", 224},
        {"Sales invoice - Velmora", 87},
        {"Sales invoice - Pharma(Wholesale)", 93},
        {"Sales invoice - Pharma(Retail)", 210},
        {"Sales return - Standard", 11},
        {"Sales return - Velmora", 90},
        {"Sales return - Pharma", 96},
        {"Purchase - Standard", 8},
        {"Purchase - Excise Trading", 1},
        {"Purchase - Excise Mfg", 225},
        {"Purchase - Standard 150", 150},
        {"Purchase - Velmora", 86},
        {"Purchase - Velmora 151", 151},
        {"Purchase - Pharma", 92},
        {"Purchase Return - Standard", 12},
        {"Purchase Return - Velmora", 91},
        {"Purchase Return - Pharma", 97},
        {"Patti - Entry", 220},
    };
    return list;
}

// The first matching line decides, even when its account id is below 1; later lines are then not
// tried. The tax kind counts only for ValType 2: (2, " 3 ") finds the LST row, while for ValType 1
// whatever is passed as tax kind is ignored.
long long Definition::account(int valType, const QString& sTaxType) const
{
    const QString tax = sTaxType.trimmed();
    for (const Line& l : lines) {
        if (l.valType != valType || (valType == 2 && l.sTaxType != tax))
            continue;
        return l.actId >= 1 ? l.actId : 0;
    }
    return 0;
}

long long Definition::account(Component c) const
{
    const ComponentInfo& i = Info(c);
    return account(i.valType, QString::fromLatin1(i.sTaxType));
}

namespace {

// The LEFT JOIN keeps a header that has no component rows: it comes back as one row with NULL in
// the TaxSet2 columns. With an inner join such a definition would look as if it did not exist.
const QString kSelect = QStringLiteral("SELECT t1.TaxSet1Id, t1.DocId, t1.TaxDt, t2.ValType, t2.STaxType, "
                                       "t2.ValActId "
                                       "FROM TaxSet1 t1 LEFT JOIN TaxSet2 t2 ON t2.TaxSet1Id = t1.TaxSet1Id ");
// Lines arrive by ascending TaxSet2Id, so where two rows carry the same code, Definition::account
// settles on the one with the lowest id.
const QString kOrder = QStringLiteral(" ORDER BY t2.TaxSet2Id");

// Returns nullopt when the statement gives no row at all. The callback reads columns by position,
// so the statement has to begin with kSelect.
std::optional<Definition> read(Connection& cn, const QString& sql, const QVariantList& params, const QString& step)
{
    std::optional<Definition> d;
    KeptRead::EachRow(cn, sql, params, step, [&](const QSqlQuery& q) {
        // Each joined row repeats the header, so it is taken from the first row only.
        if (!d) {
            d.emplace();
            d->id = q.value(0).toInt();
            d->docId = q.value(1).toInt();
            d->date = toDate(q.value(2));
        }
        if (q.value(3).isNull())
            return;  // a definition without components
        d->lines.append({q.value(3).toInt(), q.value(4).toString().trimmed(), q.value(5).toLongLong()});
    });
    return d;
}

}  // namespace

// The inner SELECT picks one header and the outer one reads it with its lines. With definitions
// effective on 1 April and 1 July, a document of 15 June gets the April one and a document of 1
// July the July one. Parameters are bound in the order NewId, OldId, DocId, date.
QString InForceSql()
{
    // The latest effective date on or before the document's; the id breaks a
    // tie the window never makes.
    return kSelect +
           QStringLiteral("WHERE t1.TaxSet1Id = (SELECT TaxSet1Id FROM TaxSet1 "
                          "WHERE NewId = ? AND OldId = ? AND "
                          "DocId = ? AND TaxDt <= ? ORDER BY TaxDt DESC, "
                          "TaxSet1Id DESC LIMIT 1)") +
           kOrder;
}

std::optional<Definition> InForce(Connection& cnSet, int newId, int oldId, int docId, const QDate& date)
{
    if (!date.isValid())
        return std::nullopt;
    return read(cnSet, InForceSql(), {newId, oldId, docId, date}, QStringLiteral("Posting definition"));
}

// Matches the effective date exactly and does not fall back to an earlier one. Save depends on
// this: a nullopt makes it write a new header instead of changing the definition of another date.
std::optional<Definition> OfDate(Connection& cnSet, int newId, int oldId, int docId, const QDate& date)
{
    if (!date.isValid())
        return std::nullopt;
    return read(cnSet,
                kSelect +
                    QStringLiteral("WHERE t1.NewId = ? AND t1.OldId = ? AND "
                                   "t1.DocId = ? AND t1.TaxDt = ?") +
                    kOrder,
                {newId, oldId, docId, date}, QStringLiteral("Posting definition"));
}

// Company, year and kind are part of the condition, so an id that exists but belongs elsewhere
// gives nullopt.
std::optional<Definition> ById(Connection& cnSet, int newId, int oldId, int docId, int id)
{
    return read(cnSet,
                kSelect +
                    QStringLiteral("WHERE t1.TaxSet1Id = ? AND t1.NewId = ? AND "
                                   "t1.OldId = ? AND t1.DocId = ?") +
                    kOrder,
                {id, newId, oldId, docId}, QStringLiteral("Posting definition"));
}

QList<ListRow> List(Connection& cnSet, int newId, int oldId)
{
    QSqlQuery q = cnSet.exec(QStringLiteral("SELECT TaxSet1Id, TaxDt, DocId FROM TaxSet1 "
                                            "WHERE NewId = ? AND OldId = ? "
                                            "ORDER BY TaxDt, TaxSet1Id"),
                             {newId, oldId}, QStringLiteral("Searching"));
    QList<ListRow> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), toDate(q.value(1)), q.value(2).toInt()});
    return rows;
}

// Looks by id alone, without company or year; ById is the lookup that checks them.
int DocIdOf(Connection& cnSet, int id)
{
    return cnSet
        .value(QStringLiteral("SELECT DocId FROM TaxSet1 WHERE TaxSet1Id = ?"), {id}, QStringLiteral("Searching"))
        .toInt();
}

// Header and component rows are written in one transaction, so a definition is not left with part
// of its accounts. For each component the row is deleted, updated or inserted, depending on the
// account given and on whether a row is there.
int Save(Connection& cnSet, int newId, int oldId, int docId, const QDate& date, const QList<long long>& accounts)
{
    const QString step = QStringLiteral("Saving");
    Transaction tr(cnSet);
    // Looked up inside the transaction; an existing header is reused with its id and is itself not
    // changed.
    std::optional<Definition> d = OfDate(cnSet, newId, oldId, docId, date);
    int id = d ? d->id : 0;
    if (!d) {
        id = static_cast<int>(cnSet.nextKey(QStringLiteral("TaxSet1"), QStringLiteral("TaxSet1Id"), step));
        cnSet.execute(QStringLiteral("INSERT INTO TaxSet1 (TaxSet1Id, NewId, "
                                     "OldId, TaxDt, DocId, TaxRmk, TaxExt) "
                                     "VALUES (?, ?, ?, ?, ?, '', '')"),
                      {id, newId, oldId, date, docId}, step);
    }
    const QList<ComponentInfo>& comps = Components();
    int nextLineId = 0;
    for (int i = 0; i < comps.size(); ++i) {
        const ComponentInfo& c = comps.at(i);
        // A list shorter than the components counts as 0 for the rest. With 21 accounts, positions
        // 21 to 23 get 0, and the CGST, SGST and IGST rows are removed.
        const long long actId = i < accounts.size() ? accounts.at(i) : 0;
        const QString tax = QString::fromLatin1(c.sTaxType);
        // The component's row, found as the readers find it.
        QString where = QStringLiteral(" WHERE TaxSet1Id = ? AND ValType = ?");
        QVariantList params{id, c.valType};
        // Without the tax kind, saving VAT would touch the rows of all the components with ValType
        // 2.
        if (c.valType == 2) {
            where += QStringLiteral(" AND STaxType = ?");
            params.append(tax);
        }
        if (actId < 1) {
            cnSet.execute(QStringLiteral("DELETE FROM TaxSet2") + where, params, step);
            continue;
        }
        // Used only to see whether the component has a row; min over no rows gives NULL, which
        // leads to the insert.
        const QVariant lineId = cnSet.value(QStringLiteral("SELECT min(TaxSet2Id) FROM TaxSet2") + where, params, step);
        if (!lineId.isNull() && lineId.isValid()) {
            cnSet.execute(QStringLiteral("UPDATE TaxSet2 SET ValActId = ?") + where, QVariantList{actId} + params,
                          step);
            continue;
        }
        // The key is asked for once, at the first insert, and counted up from there: if it is 41,
        // the new rows get 41, 42 and so on. A save that only updates or deletes asks for none.
        if (nextLineId == 0)
            nextLineId = static_cast<int>(cnSet.nextKey(QStringLiteral("TaxSet2"), QStringLiteral("TaxSet2Id"), step));
        cnSet.execute(QStringLiteral("INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, "
                                     "ValActId, "
                                     "TaxSet2Ext1, TaxSet2Ext2) VALUES (?, ?, ?, ?, ?, 0, '')"),
                      {nextLineId++, id, c.valType, tax, actId}, step);
    }
    tr.commit();
    return id;
}

// Sorted without regard to case, with the id settling equal names so that the order stays the same
// between calls.
QList<Account> Accounts(Connection& cnMst)
{
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT ActId, ActName FROM ActMst ORDER BY upper(ActName), ActId"), {},
                             QStringLiteral("Accounts"));
    QList<Account> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString()});
    return rows;
}

}  // namespace PostingDefs
