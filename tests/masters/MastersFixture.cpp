/*
 * Adds rows for the master and search tests through the row builders, filling in the columns a
 * test does not care about and returning the new id so that rows can be linked. Parents come
 * first: a group, party or bill must exist before its id is passed on. The window set-up at the
 * end prepares the open company for tests that send keys.
 */
#include "MastersFixture.h"

#include "core/ui/KeyFilter.h"
#include "masters/ProductIndex.h"
#include "support/TestRows.h"

namespace MastersData {

// On an empty table max() is null, which converts to 0, so the first id is 1; with a highest id of
// 12 the next is 13. Table and column names are put into the text because SQL cannot bind them as
// parameters.
static long long next(Connection& cn, const QString& table, const QString& key)
{
    return cn.value(QStringLiteral("SELECT max(%1) FROM %2").arg(key, table)).toLongLong() + 1;
}

int addUnit(AppState& st, const QString& shortName)
{
    const int id = static_cast<int>(next(*st.gcnMst, QStringLiteral("UnitMst"), QStringLiteral("UnitId")));
    TestUnit(st).id(id).name(shortName).shortName(shortName).uqc(QStringLiteral("")).insert();
    return id;
}

long long addGroups(AppState& st, const QString& mainName, const QString& subName)
{
    // The main group goes in first because the sub group stores its id.
    const long long mn = TestProductMainGroup(st).name(mainName).insert();
    return TestProductGroup(st).name(subName).mainId(mn).insert();
}

long long addProduct(AppState& st, const QString& name, const QString& code, int unitId, long long grpId,
                     const QString& noCtrl)
{
    TestProduct row(st);
    row.name(name).code(code).spec(QStringLiteral("")).units(unitId, 0, 0).grpId(grpId).noCtrl(noCtrl);
    row.type(QStringLiteral("3"));
    for (const char* part : {"PrdId1", "PrdId2", "PrdId3", "PrdId4", "PrdId5"})
        row.set(QString::fromLatin1(part), 0);
    const long long id = row.insert();
    // Has to follow the insert, so that product data looked up earlier is dropped and the new row
    // can be found.
    ProductLookup::invalidate();
    return id;
}

long long addParty(AppState& st, const QString& name)
{
    return TestAccount(st).oldId(st.gintOldId).name(name).grpId(4).insert();
}

long long addDoc(AppState& st, int docId, const QString& prefix, long long no, const QDate& date, long long partyId,
                 long long linkId)
{
    // These columns get blank text, and SManId 0, unless a test updates them afterwards.
    const QString empty = QStringLiteral("");
    return TestBill(st)
        .docId(docId)
        .pref(prefix)
        .no(no)
        .date(date)
        .act1Id(partyId)
        .linkId(linkId)
        .set(QStringLiteral("SManId"), 0)
        .set(QStringLiteral("RemvTime"), empty)
        .set(QStringLiteral("TPTName"), empty)
        .set(QStringLiteral("BillNo"), empty)
        .insert();
}

long long addLine(AppState& st, long long spId, int srNo, long long prdId, double qty, const QString& retlCode,
                  double mrp, const QString& batch, const QString& expiry)
{
    // The unit is fixed at 1, the default of addProduct; batch is stored in RgEntNo and expiry in
    // RgPgNo.
    return TestBillLine(st)
        .spId(spId)
        .srNo(srNo)
        .prdId(prdId)
        .qty(qty)
        .unitId(1)
        .set(QStringLiteral("RetlCode"), retlCode)
        .mrp(mrp)
        .set(QStringLiteral("RgEntNo"), batch)
        .set(QStringLiteral("RgPgNo"), expiry)
        .insert();
}

long long addStockDoc(AppState& st, int docId, const QString& prefix, long long no, const QDate& date)
{
    return TestStockHeader(st).pref(prefix).no(no).docId(docId).date(date).partyId(0).insert();
}

}  // namespace MastersData

void MastersWindowTest::SetUp()
{
    CompanyTest::SetUp();
    // After a skip in the base set-up, neither the key filter nor the user id is touched.
    if (IsSkipped())
        return;
    KeyFilter::install();
    st().gintUserId = -1;
}
