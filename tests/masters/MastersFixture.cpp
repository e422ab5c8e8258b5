#include "MastersFixture.h"

#include "core/ui/KeyFilter.h"
#include "masters/ProductIndex.h"

namespace MastersData {

static long long next(Connection& cn, const QString& table, const QString& key)
{
    return cn.value(QStringLiteral("SELECT max(%1) FROM %2").arg(key, table)).toLongLong() + 1;
}

int addUnit(AppState& st, const QString& shortName)
{
    const int id = static_cast<int>(next(*st.gcnMst, QStringLiteral("UnitMst"), QStringLiteral("UnitId")));
    st.gcnMst->execute(QStringLiteral("INSERT INTO UnitMst (UnitId, UnitName, UnitSName, GSTUQC) VALUES (?, ?, ?, '')"),
                       {id, shortName, shortName});
    return id;
}

long long addGroups(AppState& st, const QString& mainName, const QString& subName)
{
    const long long mn = next(*st.gcnMst, QStringLiteral("PrdGrpMn"), QStringLiteral("PrdGrpMnId"));
    st.gcnMst->execute(QStringLiteral("INSERT INTO PrdGrpMn (PrdGrpMnId, NewId, PrdGrpMnName) VALUES (?, ?, ?)"),
                       {mn, st.gintNewId, mainName});
    const long long sub = next(*st.gcnMst, QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpId"));
    st.gcnMst->execute(
        QStringLiteral("INSERT INTO PrdGrpMst (PrdGrpId, NewId, PrdGrpName, PrdGrpMnId) VALUES (?, ?, ?, ?)"),
        {sub, st.gintNewId, subName, mn});
    return sub;
}

long long addProduct(AppState& st, const QString& name, const QString& code, int unitId, long long grpId,
                     const QString& noCtrl)
{
    const long long id = next(*st.gcnMst, QStringLiteral("PrdMst"), QStringLiteral("PrdId"));
    st.gcnMst->execute(QStringLiteral("INSERT INTO PrdMst (PrdId, NewId, PrdName, PrdCode, PrdSpec, PrdUnit1Id, "
                                      "PrdUnit1Id2, PrdUnit1Id3, PrdGrpId, PrdNoCtrl, PrdType, PrdId1, PrdId2, PrdId3, "
                                      "PrdId4, PrdId5) VALUES (?, ?, ?, ?, '', ?, 0, 0, ?, ?, '3', 0, 0, 0, 0, 0)"),
                       {id, st.gintNewId, name, code, unitId, grpId, noCtrl});
    ProductLookup::invalidate();
    return id;
}

long long addParty(AppState& st, const QString& name)
{
    const long long id = std::max(31LL, next(*st.gcnMst, QStringLiteral("ActMst"), QStringLiteral("ActId")));
    st.gcnMst->execute(
        QStringLiteral("INSERT INTO ActMst (ActId, NewId, OldId, ActName, ActGrpId) VALUES (?, ?, ?, ?, 4)"),
        {id, st.gintNewId, st.gintOldId, name});
    return id;
}

long long addDoc(AppState& st, int docId, const QString& prefix, long long no, const QDate& date, long long partyId,
                 long long linkId)
{
    const long long id = next(*st.gcnYear, QStringLiteral("SP"), QStringLiteral("SPId"));
    st.gcnYear->execute(
        QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo, DocDate, Act1Id, "
                       "LinkId, SManId, RemvTime, TPTName, BillNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, "
                       "'', '', '')"),
        {id, st.gintNewId, st.gintOldId, docId, prefix, no, date, partyId, linkId});
    return id;
}

long long addLine(AppState& st, long long spId, int srNo, long long prdId, double qty, const QString& retlCode,
                  double mrp, const QString& batch, const QString& expiry)
{
    const long long id = next(*st.gcnYear, QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
    st.gcnYear->execute(QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, RetlCode, MRPRate, "
                                       "RgEntNo, RgPgNo) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                        {id, spId, srNo, prdId, qty, retlCode, mrp, batch, expiry});
    return id;
}

long long addStockDoc(AppState& st, int docId, const QString& prefix, long long no, const QDate& date)
{
    const long long id = next(*st.gcnYear, QStringLiteral("SF1"), QStringLiteral("SF1Id"));
    st.gcnYear->execute(
        QStringLiteral("INSERT INTO SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, DocId, DocDate, PartyId) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
        {id, prefix, no, st.gintNewId, st.gintOldId, docId, date});
    return id;
}

}  // namespace MastersData

void MastersWindowTest::SetUp()
{
    CompanyTest::SetUp();
    if (IsSkipped())
        return;
    KeyFilter::install();
    st().gintUserId = -1;
}
