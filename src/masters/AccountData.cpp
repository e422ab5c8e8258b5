#include "masters/AccountData.h"

#include "core/Companies.h"
#include "core/GstCodes.h"
#include "core/LibFun01.h"
#include "core/Schema.h"
#include "core/SqlText.h"

#include <QDate>
#include <QSqlQuery>

namespace AccountData {

namespace {

// Empty text, never Null: a Null would not compare equal to an empty code.

const QString kValidation = QStringLiteral("Validation message");

long long nextId(Connection& cn, const QString& table, const QString& key)
{
    return std::max(cn.nextKey(table, key, QStringLiteral("Next id")), kFirstFreeId);
}

const QString kMasters = QStringLiteral("masters");

// The typed texts of a group and an account as they are written, with the field the focus goes to.
QList<std::pair<Field, Schema::TextField>> groupTexts(const AccountGroup& g)
{
    return {{Field::Name, {QStringLiteral("ActGrpName"), QStringLiteral("The group name"), g.ActGrpName}},
            {Field::Name, {QStringLiteral("ActGrpCode"), QStringLiteral("The group code"), g.ActGrpCode}},
            {Field::Type, {QStringLiteral("ActGrpType"), QStringLiteral("The group type"), g.ActGrpType}}};
}

QList<std::pair<Field, Schema::TextField>> accountTexts(const Account& a)
{
    return {{Field::Name, {QStringLiteral("ActName"), QStringLiteral("The account name"), a.ActName.toUpper()}},
            {Field::Code, {QStringLiteral("ActUsrCode1"), QStringLiteral("The account code"), a.ActUsrCode1}},
            {Field::State, {QStringLiteral("GSTStateCode"), QStringLiteral("The state code"), a.GSTStateCode}},
            {Field::State, {QStringLiteral("GSTStateName"), QStringLiteral("The state name"), a.GSTStateName}}};
}

Check tooLong(const QString& table, const QList<std::pair<Field, Schema::TextField>>& texts)
{
    for (const auto& [field, text] : texts) {
        const QString message = Schema::textTooLong(kMasters, table, {text});
        if (!message.isEmpty())
            return {message, kValidation, field};
    }
    return {};
}

// Writers refuse, on both back ends, a text the window's checks would have refused.
void requireFits(const QString& table, const QList<std::pair<Field, Schema::TextField>>& texts, const QString& step)
{
    QList<Schema::TextField> fields;
    for (const auto& t : texts)
        fields << t.second;
    Schema::requireTextLengths(kMasters, table, fields, step);
}

}  // namespace

const QList<CodedItem>& GroupTypes()
{
    static const QList<CodedItem> types = {
        {QStringLiteral("Asset"), QStringLiteral("ASST")},    {QStringLiteral("Liability"), QStringLiteral("LIAB")},
        {QStringLiteral("Income"), QStringLiteral("INCO")},   {QStringLiteral("Expence"), QStringLiteral("EXPN")},
        {QStringLiteral("Sales"), QStringLiteral("SALE")},    {QStringLiteral("Purchase"), QStringLiteral("PURC")},
        {QStringLiteral("Cash"), QStringLiteral("CASH")},     {QStringLiteral("Bank"), QStringLiteral("BANK")},
        {QStringLiteral("Employee"), QStringLiteral("EMPY")}, {QStringLiteral("Customer"), QStringLiteral("CUST")},
        {QStringLiteral("Supplier"), QStringLiteral("SUPL")},
    };
    return types;
}

int GroupTypeItem(const QString& code)
{
    const QList<CodedItem>& t = GroupTypes();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].code == code)
            return i;
    return -1;
}

const QList<CodedItem>& AccountTypes()
{
    static const QList<CodedItem> types = {
        {QStringLiteral("None"), QStringLiteral("4")},        {QStringLiteral("Manufacturer"), QStringLiteral("1")},
        {QStringLiteral("Importer"), QStringLiteral("2")},    {QStringLiteral("Supplier"), QStringLiteral("3")},
        {QStringLiteral("Card Holder"), QStringLiteral("5")},
    };
    return types;
}

const QList<CodedItem>& CustomerTypes()
{
    static const QList<CodedItem> types = {
        {QStringLiteral("Super Stockist"), QStringLiteral("1")},
        {QStringLiteral("Stockist"), QStringLiteral("2")},
        {QStringLiteral("Retail Shop"), QStringLiteral("3")},
        {QStringLiteral("End Customer"), QStringLiteral("4")},
    };
    return types;
}

// ------------------------------------------------------------------ groups

long long NextGroupId(Connection& cnMst)
{
    return nextId(cnMst, QStringLiteral("ActGrpMst"), QStringLiteral("ActGrpId"));
}

Check ValidateGroup(Connection& cnMst, int newId, const AccountGroup& g)
{
    if (g.ActGrpName.isEmpty())
        return {MsgGroupName, kValidation, Field::Name};
    if (cnMst.exists(QStringLiteral("SELECT 1 FROM ActGrpMst WHERE upper(ActGrpName) = ? "
                                    "AND NewId = ? AND ActGrpId <> ?"),
                     {g.ActGrpName.toUpper(), newId, g.ActGrpId}, QStringLiteral("Validate group")))
        return {MsgGroupNameExists, kValidation, Field::Name};
    if (cnMst.exists(QStringLiteral("SELECT 1 FROM ActGrpMst WHERE upper(ActGrpCode) = ? "
                                    "AND NewId = ? AND ActGrpId <> ?"),
                     {SqlText::notNull(g.ActGrpCode.toUpper()), newId, g.ActGrpId}, QStringLiteral("Validate group")))
        return {MsgGroupCodeExists, kValidation, Field::Name};
    if (g.ActGrpType.isEmpty())
        return {MsgGroupType, QStringLiteral("validation message"), Field::Type};
    return tooLong(QStringLiteral("ActGrpMst"), groupTexts(g));
}

std::optional<AccountGroup> LoadGroup(Connection& cnMst, long long id)
{
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT ActGrpId, ActGrpName, ActGrpType, ActGrpCode, "
                                            "ActGrpExt FROM ActGrpMst WHERE ActGrpId = ?"),
                             {id}, QStringLiteral("Show group"));
    if (!q.next())
        return std::nullopt;
    AccountGroup g;
    g.ActGrpId = q.value(0).toLongLong();
    g.ActGrpName = SqlText::text(q.value(1));
    g.ActGrpType = SqlText::text(q.value(2)).trimmed();
    g.ActGrpCode = SqlText::text(q.value(3));
    g.ActGrpExt = SqlText::text(q.value(4));
    return g;
}

Check SaveGroup(AppState& st, AccountGroup& g, bool adding, bool trading)
{
    requireFits(QStringLiteral("ActGrpMst"), groupTexts(g), QStringLiteral("Save group"));
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    std::optional<AccountGroup> stored = LoadGroup(cn, g.ActGrpId);
    if (adding && stored) {
        g.ActGrpId = NextGroupId(cn);
        const Check c = ValidateGroup(cn, st.gintNewId, g);
        if (!c.ok())
            return c;
        stored.reset();
    }
    const QString flag = trading ? QStringLiteral("1") : QStringLiteral("0");
    g.ActGrpExt = flag + (stored ? stored->ActGrpExt.mid(1) : QString());
    if (adding || !stored) {
        cn.execute(QStringLiteral("INSERT INTO ActGrpMst (ActGrpId, NewId, OldId, "
                                  "ActGrpName, ActGrpType, ActGrpCode, "
                                  "ActGrpExt) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {g.ActGrpId, st.gintNewId, st.gintOldId, SqlText::notNull(g.ActGrpName), g.ActGrpType,
                    SqlText::notNull(g.ActGrpCode), g.ActGrpExt},
                   QStringLiteral("Save group"));
    } else {
        cn.execute(QStringLiteral("UPDATE ActGrpMst SET NewId = ?, OldId = ?, ActGrpName "
                                  "= ?, ActGrpType = ?, "
                                  "ActGrpCode = ?, ActGrpExt = ? WHERE ActGrpId = ?"),
                   {st.gintNewId, st.gintOldId, SqlText::notNull(g.ActGrpName), g.ActGrpType,
                    SqlText::notNull(g.ActGrpCode), g.ActGrpExt, g.ActGrpId},
                   QStringLiteral("Save group"));
    }
    tr.commit();
    return {};
}

bool GroupHasAccounts(Connection& cnMst, long long id)
{
    return cnMst.exists(QStringLiteral("SELECT 1 FROM ActMst WHERE ActGrpId = ?"), {id},
                        QStringLiteral("Delete group"));
}

bool DeleteGroup(Connection& cnMst, long long id)
{
    Transaction tr(cnMst);
    const int n =
        cnMst.execute(QStringLiteral("DELETE FROM ActGrpMst WHERE ActGrpId = ?"), {id}, QStringLiteral("Delete group"));
    tr.commit();
    return n > 0;
}

QList<AccountGroup> Groups(Connection& cnMst, int newId)
{
    QList<AccountGroup> out;
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT ActGrpId, ActGrpName, ActGrpType, "
                                            "ActGrpCode, ActGrpExt FROM ActGrpMst "
                                            "WHERE NewId = ? ORDER BY ActGrpName"),
                             {newId}, QStringLiteral("Group list"));
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1)), SqlText::text(q.value(2)).trimmed(),
                    SqlText::text(q.value(3)), SqlText::text(q.value(4))});
    return out;
}

// ---------------------------------------------------------------- accounts

long long NextAccountId(Connection& cnMst) { return nextId(cnMst, QStringLiteral("ActMst"), QStringLiteral("ActId")); }

Check ValidateAccount(Connection& cnMst, int newId, const Account& a)
{
    if (a.MWLL == 0)
        return {MsgCustomerType, kValidation, Field::CustomerType};
    if (a.MType == 0)
        return {MsgAccountType, kValidation, Field::Type};
    if (a.ActName.trimmed().isEmpty())
        return {MsgAccountName, kValidation, Field::Name};
    if (a.ActGrpId == 0)
        return {MsgAccountGroup, kValidation, Field::Group};
    if (cnMst.exists(QStringLiteral("SELECT 1 FROM ActMst WHERE upper(ActName) = "
                                    "? AND NewId = ? AND ActId <> ?"),
                     {a.ActName.toUpper(), newId, a.ActId}, QStringLiteral("Valid Form")))
        return {MsgAccountNameExists, kValidation, Field::Name};
    if (!a.ActUsrCode1.isEmpty() &&
        cnMst.exists(QStringLiteral("SELECT 1 FROM ActMst WHERE upper(ActUsrCode1) = ? "
                                    "AND NewId = ? AND ActId <> ?"),
                     {a.ActUsrCode1.toUpper(), newId, a.ActId}, QStringLiteral("Valid Form")))
        return {MsgAccountCodeExists, kValidation, Field::Code};
    if (a.GSTStateCode.isEmpty() && a.GSTStateName.isEmpty())
        return {MsgAccountState, kValidation, Field::State};
    return tooLong(QStringLiteral("ActMst"), accountTexts(a));
}

void SaveAccount(AppState& st, Account& a, bool adding)
{
    requireFits(QStringLiteral("ActMst"), accountTexts(a), QStringLiteral("Saving"));
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    const QDate today = QDate::currentDate();
    a.ActName = a.ActName.toUpper();
    if (adding) {
        a.ActId = NextAccountId(cn);
        cn.execute(QStringLiteral("INSERT INTO ActMst (ActId, NewId, OldId, LocId, "
                                  "ActName, ActGrpId, ActUsrCode1, LBTParty, "
                                  "GSTStateCode, GSTStateName, MOut, EDT, MDT, LocIdD) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0)"),
                   {a.ActId, st.gintNewId, st.gintOldId, st.gintLocId, SqlText::notNull(a.ActName), a.ActGrpId,
                    SqlText::notNull(a.ActUsrCode1), a.LBTParty, SqlText::notNull(a.GSTStateCode),
                    SqlText::notNull(a.GSTStateName), today, today},
                   QStringLiteral("Saving"));
    } else {
        const int n = cn.execute(QStringLiteral("UPDATE ActMst SET NewId = ?, OldId = ?, LocId = ?, "
                                                "ActName = ?, ActGrpId = ?, "
                                                "ActUsrCode1 = ?, LBTParty = ?, GSTStateCode = ?, "
                                                "GSTStateName = ?, MOut = 0, "
                                                "EDT = ?, MDT = ?, LocIdD = 0 WHERE ActId = ?"),
                                 {st.gintNewId, st.gintOldId, st.gintLocId, SqlText::notNull(a.ActName), a.ActGrpId,
                                  SqlText::notNull(a.ActUsrCode1), a.LBTParty, SqlText::notNull(a.GSTStateCode),
                                  SqlText::notNull(a.GSTStateName), today, today, a.ActId},
                                 QStringLiteral("Saving"));
        if (n == 0)
            throw DbError(DbError::Kind::Concurrency, QStringLiteral("Saving"), QString(),
                          QStringLiteral("The account has been deleted by someone else."));
    }
    tr.commit();
}

QString EccNoOf(const QString& box) { return box.left(20); }

QString DlNoOf(const QString& box) { return (box.mid(20) + QLatin1Char(' ')).left(35); }

void SaveAccountDetails(AppState& st, const Account& a)
{
    Connection& cn = *st.gcnMst;
    const auto blankAfter = [](const QString& s) { return (s + QLatin1Char(' ')).left(50); };
    const QDate today = QDate::currentDate();
    const QString name30 = SqlText::notNull(a.ActName.toUpper().left(30));
    // Columns and values in one list, so the insert and the update agree.
    const QList<std::pair<const char*, QVariant>> cols = {
        {"MName", name30},
        {"MSirName", name30},
        {"MAdd1", SqlText::notNull(a.MAdd1.left(50))},
        {"MAdd2", SqlText::notNull(a.MAdd2.left(50))},
        {"MAdd3", SqlText::notNull(a.MAdd3.left(100))},
        {"MCity", SqlText::notNull(a.MCity.left(30))},
        {"MCityId", 0},
        {"MPin", SqlText::notNull(a.MPin.left(10))},
        {"MState", SqlText::notNull(a.MState.left(50))},
        {"MStateId", 0},
        {"MCountry", SqlText::notNull(a.MCountry.left(50))},
        {"MCountryId", 0},
        {"MPhoneR", SqlText::notNull(a.MPhoneR.left(30))},
        {"MPhoneO", SqlText::notNull(a.MPhoneO.left(30))},
        {"MPhoneO1", QStringLiteral("")},
        {"MPhoneO2", QStringLiteral("")},
        {"MPhoneO3", QStringLiteral("")},
        {"MPhoneO4", QStringLiteral("")},
        {"MWLL", QString::number(a.MWLL)},
        {"MFax", QStringLiteral("")},
        {"MMobile", SqlText::notNull(a.MMobile.left(15))},
        {"MEmail", SqlText::notNull(a.MEmail.left(50))},
        {"MURL", SqlText::notNull(a.MURL.left(50))},
        {"CSTNo", SqlText::notNull(a.CSTNo.left(20))},
        {"BSTNo", SqlText::notNull(a.BSTNo.left(20))},
        {"ExRegNo", SqlText::notNull(a.ExRegNo.left(50))},
        {"ECCNo", SqlText::notNull(EccNoOf(a.EccBox))},
        {"DLNo", DlNoOf(a.EccBox)},
        {"ExRng", SqlText::notNull(a.ExRng.left(30))},
        {"ExCom", SqlText::notNull(a.ExCom.left(30))},
        {"ExDiv", SqlText::notNull(a.ExDiv.left(30))},
        {"MType", QString::number(a.MType)},
        {"ContPer1", blankAfter(a.ContPer[0])},
        {"ContPer2", blankAfter(a.ContPer[1])},
        {"ContPer3", blankAfter(a.ContPer[2])},
        {"Ext1", blankAfter(a.Ext[0])},
        {"Ext2", blankAfter(a.Ext[1])},
        {"Ext3", blankAfter(a.Ext[2])},
        {"Ext4", blankAfter(a.Ext[3])},
        {"Ext5", blankAfter(a.Ext[4])},
        {"Ext6", blankAfter(GstCodes::Gstin(a.Ext[5]))},
        {"AreaId", a.AreaId},
        {"MOut", 0},
        {"EDT", today},
        {"MDT", today},
        {"LocIdD", 0},
        {"LocIdS", 0},
        {"LocId", 0},
        {"ActIdOL", 0},
        {"CWId", 0},
    };
    QStringList names;
    QVariantList values;
    for (const auto& [col, v] : cols) {
        names << QString::fromLatin1(col);
        values << v;
    }
    Transaction tr(cn);
    if (cn.exists(QStringLiteral("SELECT 1 FROM ActDet WHERE ActId = ?"), {a.ActId}, QStringLiteral("Savedet"))) {
        values << a.ActId;
        cn.execute(SqlText::update(QStringLiteral("ActDet"), names, QStringLiteral("ActId")), values,
                   QStringLiteral("Savedet"));
    } else {
        values.prepend(a.ActId);
        cn.execute(SqlText::insert(QStringLiteral("ActDet"), QStringList{QStringLiteral("ActId")} + names), values,
                   QStringLiteral("Savedet"));
    }
    tr.commit();
}

void MarkMastersChanged(Connection& cnMst)
{
    cnMst.execute(QStringLiteral("UPDATE PrdUpd SET PrdUpd1 = 1"), {}, QStringLiteral("Saving"));
}

std::optional<Account> LoadAccount(Connection& cnMst, long long id)
{
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT ActId, ActName, ActUsrCode1, ActGrpId, "
                                            "LBTParty, GSTStateCode, "
                                            "GSTStateName FROM ActMst WHERE ActId = ?"),
                             {id}, QStringLiteral("Searching"));
    if (!q.next())
        return std::nullopt;
    Account a;
    a.ActId = q.value(0).toLongLong();
    a.ActName = SqlText::text(q.value(1));
    a.ActUsrCode1 = SqlText::text(q.value(2));
    a.ActGrpId = q.value(3).toLongLong();
    a.LBTParty = q.value(4).toInt() == 1 ? 1 : 0;
    a.GSTStateCode = SqlText::text(q.value(5));
    a.GSTStateName = SqlText::text(q.value(6));
    q.finish();

    QSqlQuery d = cnMst.exec(QStringLiteral("SELECT MAdd1, MAdd2, MAdd3, MCity, MPin, "
                                            "MState, MCountry, MPhoneR, MPhoneO, "
                                            "MMobile, MEmail, MURL, CSTNo, BSTNo, ExRegNo, "
                                            "ECCNo, DLNo, ExRng, ExDiv, ExCom, "
                                            "ContPer1, ContPer2, ContPer3, Ext1, Ext2, "
                                            "Ext3, Ext4, Ext5, Ext6, MType, MWLL, "
                                            "AreaId FROM ActDet WHERE ActId = ?"),
                             {id}, QStringLiteral("Searching"));
    if (!d.next())
        return a;
    a.hasDetail = true;
    int i = 0;
    for (QString* s : {&a.MAdd1, &a.MAdd2, &a.MAdd3, &a.MCity, &a.MPin, &a.MState, &a.MCountry, &a.MPhoneR, &a.MPhoneO,
                       &a.MMobile, &a.MEmail, &a.MURL, &a.CSTNo, &a.BSTNo, &a.ExRegNo})
        *s = SqlText::text(d.value(i++));
    a.EccBox = SqlText::text(d.value(i)) + SqlText::text(d.value(i + 1));
    i += 2;
    for (QString* s : {&a.ExRng, &a.ExDiv, &a.ExCom, &a.ContPer[0], &a.ContPer[1], &a.ContPer[2], &a.Ext[0], &a.Ext[1],
                       &a.Ext[2], &a.Ext[3], &a.Ext[4], &a.Ext[5]})
        *s = SqlText::text(d.value(i++));
    a.MType = static_cast<int>(LibFun01::Val(d.value(i++)));
    a.MWLL = static_cast<int>(LibFun01::Val(SqlText::text(d.value(i++)).left(1)));
    a.AreaId = d.value(i).toLongLong();
    return a;
}

void DeleteAccount(Connection& cnMst, long long id)
{
    Transaction tr(cnMst);
    cnMst.execute(QStringLiteral("DELETE FROM ActMst WHERE ActId = ?"), {id}, QStringLiteral("Deleting"));
    tr.commit();
}

// ------------------------------------------------------------------- lists

QList<AccountRow> Accounts(Connection& cnMst, int newId, const QStringList& groupTypes, bool withoutGroup)
{
    QString sql = QStringLiteral("SELECT a.ActId, a.ActName, a.ActUsrCode1, a.ActGrpId, g.ActGrpType FROM "
                                 "ActMst a "
                                 "LEFT JOIN ActGrpMst g ON g.ActGrpId = a.ActGrpId WHERE a.NewId = ?");
    QVariantList params{newId};
    if (!groupTypes.isEmpty()) {
        QStringList marks;
        for (const QString& t : groupTypes) {
            marks << QStringLiteral("?");
            params << t;
        }
        sql += QStringLiteral(" AND (g.ActGrpType IN (%1)").arg(marks.join(QStringLiteral(", ")));
        sql += withoutGroup ? QStringLiteral(" OR g.ActGrpId IS NULL)") : QStringLiteral(")");
    } else if (!withoutGroup) {
        sql += QStringLiteral(" AND g.ActGrpId IS NOT NULL");
    }
    sql += QStringLiteral(" ORDER BY a.ActName");
    QList<AccountRow> out;
    QSqlQuery q = cnMst.exec(sql, params, QStringLiteral("Account list"));
    while (q.next())
        out.append({q.value(0).toLongLong(), SqlText::text(q.value(1)).trimmed(), SqlText::text(q.value(2)),
                    q.value(3).toLongLong(), SqlText::text(q.value(4)).trimmed()});
    return out;
}

QList<AccountRow> SearchList(Connection& cnMst, int newId)
{
    QList<AccountRow> out;
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT ActId, ActName, ActUsrCode1, ActGrpId FROM ActMst "
                                            "WHERE NewId = ? AND ActGrpId <> 0 ORDER BY ActName"),
                             {newId}, QStringLiteral("Populating"));
    while (q.next())
        out.append({q.value(0).toLongLong(),
                    SqlText::text(q.value(1)).trimmed(),
                    SqlText::text(q.value(2)),
                    q.value(3).toLongLong(),
                    {}});
    return out;
}

QString AccountName(Connection& cnMst, long long id)
{
    return SqlText::text(
        cnMst.value(QStringLiteral("SELECT ActName FROM ActMst WHERE ActId = ?"), {id}, QStringLiteral("Account")));
}

QString AccountGroupType(Connection& cnMst, long long id)
{
    return SqlText::text(cnMst.value(QStringLiteral("SELECT g.ActGrpType FROM ActMst a, ActGrpMst g "
                                                    "WHERE a.ActId = ? AND g.ActGrpId = a.ActGrpId"),
                                     {id}, QStringLiteral("Account")))
        .trimmed();
}

QList<CodedItem> Areas(Connection& cnMst, int newId)
{
    QList<CodedItem> out;
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT AreaName, AreaId FROM AreaMst WHERE "
                                            "NewId = ? ORDER BY AreaName"),
                             {newId}, QStringLiteral("Populating"));
    while (q.next())
        out.append({SqlText::text(q.value(0)), q.value(1).toString()});
    return out;
}

QList<CodedItem> GSTStates(Connection& cnDatSet)
{
    QList<CodedItem> out;
    for (const Companies::GstState& s : Companies::GSTStates(cnDatSet, QStringLiteral("Populating")))
        out.append({s.name, s.code});
    return out;
}

}  // namespace AccountData
