#include "purchase/PurchaseImport.h"

#include "core/Connection.h"
#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "masters/ProductLists.h"
#include "stock/LibPrdEnt.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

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
const QStringList kLineColumns{"SrNo",       "PrdCode",    "PrdName",      "Qty",         "Qty1",        "UnitId",
                               "UnitName",   "Rate",       "MrpRate",      "Disc1Rate",   "Disc1Val",    "Disc2Rate",
                               "Disc2Val",   "STRate1",    "STVal1",       "AddOth",      "TaxType",     "TotalAmt",
                               "RgEntNo",    "RgPgNo",     "Prdtype",      "PrdUnit1Id",  "PrdUnit1Id2", "PrdUnit1Id3",
                               "PrdGrpName", "PrdGrpCode", "PrdGrpMnName", "PrdGrpMnCode"};

double num(const Row& r, const char* col) { return LibFun01::Val(r.value(QString::fromLatin1(col).toLower())); }
QString text(const Row& r, const char* col) { return SqlText::text(r.value(QString::fromLatin1(col).toLower())); }

QList<Row> rowsOf(QSqlQuery& q)
{
    QList<Row> out;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        Row r;
        for (int i = 0; i < rec.count(); ++i)
            r.insert(rec.fieldName(i).toLower(), q.value(i));
        out << r;
    }
    return out;
}

// The first table or column of the exchange file that is missing; "" when all are there.
QString missingPart(Connection& ex)
{
    for (const auto& [table, cols] : {std::pair{QStringLiteral("ExportPur"), kHeaderColumns},
                                      std::pair{QStringLiteral("ExportDetails"), kLineColumns}}) {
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
        out.partyCode = SqlText::text(q.value(0));
        return;
    }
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
    long long subId = idOf(
        cn,
        QStringLiteral("SELECT PrdGrpId FROM PrdGrpMst WHERE NewId = ? AND upper(trim(PrdGrpName)) = upper(trim(?))"),
        {st.gintNewId, subName});
    if (subId == 0) {
        const long long mainId = ProductLists::GetOrAddMainGroup(st, text(l, "PrdGrpMnName"));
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
        const QString key = QStringLiteral("prdid%1").arg(n);
        if (LibFun01::Val(l.value(key)) > 0)
            parts[n - 1] =
                ProductLists::GetOrAddPart(st, n, SqlText::text(l.value(QStringLiteral("prdname%1").arg(n))));
    }
    // The file's unit ids are the seller's: the line's unit stands in for the
    // unit it names, and a unit the file does not name is left out.
    const int fileUnit = int(num(l, "UnitId"));
    auto unit = [&](const char* col) {
        const int id = int(num(l, col));
        return localUnit > 0 && id == fileUnit ? localUnit : 0;
    };
    const int unit1 = localUnit > 0 ? localUnit : int(num(l, "PrdUnit1Id"));
    const QDate today = QDate::currentDate();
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

PurLine line(Context& c, const Row& l)
{
    AppState& st = c.st;
    Connection& cn = *st.gcnMst;
    PurLine g;
    g.cell[ColSr] = int(num(l, "SrNo"));
    g.cell[ColCode] = text(l, "PrdCode");
    const QString name = text(l, "PrdName");
    g.cell[ColName] = name;
    const QString unitName = text(l, "UnitName");
    int unitId = int(num(l, "UnitId"));
    if (!unitName.isEmpty())
        unitId = ProductLists::GetOrAddUnit(st, unitName);
    if (!cn.exists(QStringLiteral("SELECT PrdId FROM PrdMst WHERE PrdName = ?"), {name}, kStep))
        createProduct(st, l, unitName.isEmpty() ? 0 : unitId);
    g.cell[ColPrdId] = idOf(cn, QStringLiteral("SELECT PrdId FROM PrdMst WHERE PrdName = ?"), {name});
    g.cell[ColQty] = num(l, "Qty");
    g.cell[ColUnitId] = unitId;
    g.cell[ColUnit] = unitName;
    g.cell[ColRate] = num(l, "Rate");
    g.cell[ColActualRate] = num(l, "Rate");
    g.cell[ColTotAmount] = num(l, "TotalAmt");
    g.cell[ColDiscRate] = num(l, "Disc1Rate");
    g.cell[ColDiscVal] = num(l, "Disc1Val");
    g.cell[ColDisc2Rate] = num(l, "Disc2Rate");
    g.cell[ColDisc2Val] = num(l, "Disc2Val");
    g.cell[ColTaxRate] = num(l, "STRate1");
    g.cell[ColTaxVal] = num(l, "STVal1");
    // Files of older sellers have no GST columns: they read as 0.
    g.cell[ColSgstRate] = num(l, "SGSTRate");
    g.cell[ColSgstVal] = num(l, "SGSTVal");
    g.cell[ColIgstRate] = num(l, "IGSTRate");
    g.cell[ColIgstVal] = num(l, "IGSTVal");
    g.cell[ColCessRate] = num(l, "CESSRate");
    g.cell[ColCessVal] = num(l, "CESSVal");
    g.cell[ColBatch] = text(l, "RgEntNo");
    const QDate expiry = LibPrdEnt::ExpiryDate(text(l, "RgPgNo"));
    g.cell[ColExpiry] = expiry.isValid() ? QVariant(expiry) : QVariant(text(l, "RgPgNo"));
    g.cell[ColFreeQty] = num(l, "Qty1");
    g.cell[ColAdd] = num(l, "AddOth");
    g.cell[ColTaxType] = text(l, "TaxType");
    g.cell[ColMrp] = num(l, "MrpRate");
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

Result Import(Context& c, const QString& file)
{
    Result r;
    if (file.trimmed().isEmpty())
        return r;
    AppState& st = c.st;
    std::optional<Row> head;
    QList<Row> rows;
    try {
        ConnectionPtr ex = Connection::openSqliteChecked(file, false);
        const QString missing = missingPart(*ex);
        if (!missing.isEmpty()) {
            r.messages << errorBox(LabelImport + NotExchangeFile(missing));
            return r;
        }
        QSqlQuery h = ex->exec(QStringLiteral("SELECT * FROM ExportPur"), {}, kStep);
        const QList<Row> heads = rowsOf(h);
        if (!heads.isEmpty())
            head = heads.first();
        QSqlQuery d = ex->exec(QStringLiteral("SELECT * FROM ExportDetails ORDER BY SrNo"), {}, kStep);
        rows = rowsOf(d);
        ex->close();
    } catch (const DbError& e) {
        r.messages << errorBox(e.userText(LabelImport, DbError::Form::Described));
        return r;
    }
    // The masters the file needs are created all together or not at all.
    try {
        Transaction tr(*st.gcnMst);
        if (head)
            r.header = header(st, *head);
        for (const Row& l : rows)
            r.lines << line(c, l);
        tr.commit();
    } catch (const DbError& e) {
        r.header = Header();
        r.lines.clear();
        r.messages << errorBox(e.userText(LabelImport, DbError::Form::Described));
        return r;
    }
    PurLine entry;
    entry.cell[ColSr] = int(r.lines.size()) + 1;
    r.lines << entry;
    r.imported = true;
    r.messages << Msg::Box{QCoreApplication::applicationName(), MsgDone, Msg::Icon::None, Msg::Ok, Msg::Ok};
    return r;
}

}  // namespace PurchaseImport
