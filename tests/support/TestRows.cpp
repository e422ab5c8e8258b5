#include "support/TestRows.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

TestRowData::TestRowData(QString table, QString key, Connection* cn, long long firstFreeKey)
    : m_table(std::move(table)), m_key(std::move(key)), m_cn(cn), m_firstFreeKey(firstFreeKey)
{
}

void TestRowData::put(const QString& column, const QVariant& value)
{
    for (auto& [name, v] : m_columns)
        if (name == column) {
            v = value;
            return;
        }
    m_columns.emplace_back(column, value);
}

void TestRowData::drop(const QString& column)
{
    std::erase_if(m_columns, [&column](const auto& c) { return c.first == column; });
}

void insertRow(Connection& cn, const QString& table, const QStringList& columns, const QVariantList& values)
{
    cn.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, columns.join(QStringLiteral(", ")),
                        QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
               values);
}

void insertRow(Connection& cn, const QString& table, const QVariantMap& values)
{
    insertRow(cn, table, values.keys(), values.values());
}

long long TestRowData::insertInto(Connection& cn) const
{
    QStringList names;
    QVariantList values;
    QVariant key;
    for (const auto& [name, v] : m_columns) {
        if (name == m_key)
            key = v;
        names << name;
        values << v;
    }
    if (!key.isValid()) {
        key = std::max(m_firstFreeKey, cn.nextKey(m_table, m_key));
        names.prepend(m_key);
        values.prepend(key);
    }
    insertRow(cn, m_table, names, values);
    return key.toLongLong();
}

long long TestRowData::insert() const
{
    if (!m_cn)
        throw std::logic_error("a test row made without a connection needs insertInto");
    return insertInto(*m_cn);
}

TestProduct::TestProduct(AppState& st) : TestRow(QStringLiteral("PrdMst"), QStringLiteral("PrdId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestProduct::TestProduct(Connection& cn) : TestRow(QStringLiteral("PrdMst"), QStringLiteral("PrdId"), &cn) {}

TestAccount::TestAccount(AppState& st) : TestRow(QStringLiteral("ActMst"), QStringLiteral("ActId"), st.gcnMst.get(), 31)
{
    newId(st.gintNewId);
}

TestAccount::TestAccount(Connection& cn) : TestRow(QStringLiteral("ActMst"), QStringLiteral("ActId"), &cn, 31) {}

TestBill::TestBill(AppState& st) : TestRow(QStringLiteral("SP"), QStringLiteral("SPId"), st.gcnYear.get())
{
    newId(st.gintNewId);
    oldId(st.gintOldId);
}

TestBill::TestBill(Connection& cn) : TestRow(QStringLiteral("SP"), QStringLiteral("SPId"), &cn) {}

TestVoucher::TestVoucher(AppState& st) : TestRow(QStringLiteral("File1"), QStringLiteral("File1Id"), st.gcnYear.get())
{
    newId(st.gintNewId);
    oldId(st.gintOldId);
}

TestVoucher::TestVoucher(Connection& cn) : TestRow(QStringLiteral("File1"), QStringLiteral("File1Id"), &cn) {}

TestVoucherLine::TestVoucherLine(AppState& st)
    : TestRow(QStringLiteral("File2"), QStringLiteral("File2Id"), st.gcnYear.get())
{
}

TestVoucherLine::TestVoucherLine(Connection& cn) : TestRow(QStringLiteral("File2"), QStringLiteral("File2Id"), &cn) {}

void insertOneLineVoucher(AppState& st, const OneLineVoucher& v)
{
    TestVoucher(st)
        .id(v.id)
        .docId(v.docId)
        .pref(QStringLiteral(""))
        .no(v.id)
        .sttsId(v.sttsId)
        .date(v.date)
        .actId(v.headerAct)
        .effect(v.side)
        .amount(v.amount)
        .costId(v.costId)
        .insert();
    TestVoucherLine line(st);
    line.id(v.id)
        .file1Id(v.id)
        .actId(v.lineAct)
        .effect(v.side == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"))
        .amount(v.amount);
    if (v.lineCostId.isValid())
        line.set(QStringLiteral("ACostId"), v.lineCostId);
    line.insert();
}

TestAccountDetail::TestAccountDetail(AppState& st)
    : TestRow(QStringLiteral("ActDet"), QStringLiteral("ActId"), st.gcnMst.get())
{
}

TestAccountDetail::TestAccountDetail(Connection& cn) : TestRow(QStringLiteral("ActDet"), QStringLiteral("ActId"), &cn)
{
}

TestBillLine::TestBillLine(AppState& st) : TestRow(QStringLiteral("SPDet"), QStringLiteral("SPDetId"), st.gcnYear.get())
{
}

TestBillLine::TestBillLine(Connection& cn) : TestRow(QStringLiteral("SPDet"), QStringLiteral("SPDetId"), &cn) {}

TestGodown::TestGodown(AppState& st) : TestRow(QStringLiteral("GdnMst"), QStringLiteral("GdnId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestGodown::TestGodown(Connection& cn) : TestRow(QStringLiteral("GdnMst"), QStringLiteral("GdnId"), &cn) {}

TestCostCentre::TestCostCentre(AppState& st)
    : TestRow(QStringLiteral("CostMst"), QStringLiteral("CostId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestCostCentre::TestCostCentre(Connection& cn) : TestRow(QStringLiteral("CostMst"), QStringLiteral("CostId"), &cn) {}

TestAccountGroup::TestAccountGroup(AppState& st)
    : TestRow(QStringLiteral("ActGrpMst"), QStringLiteral("ActGrpId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestAccountGroup::TestAccountGroup(Connection& cn)
    : TestRow(QStringLiteral("ActGrpMst"), QStringLiteral("ActGrpId"), &cn)
{
}

TestUnit::TestUnit(AppState& st) : TestRow(QStringLiteral("UnitMst"), QStringLiteral("UnitId"), st.gcnMst.get()) {}

TestUnit::TestUnit(Connection& cn) : TestRow(QStringLiteral("UnitMst"), QStringLiteral("UnitId"), &cn) {}

TestOpeningBalance::TestOpeningBalance(AppState& st)
    : TestRow(QStringLiteral("OpBal"), QStringLiteral("OpBalId"), st.gcnYear.get())
{
    newId(st.gintNewId);
    oldId(st.gintOldId);
}

TestOpeningBalance::TestOpeningBalance(Connection& cn)
    : TestRow(QStringLiteral("OpBal"), QStringLiteral("OpBalId"), &cn)
{
}

TestBatch::TestBatch(AppState& st) : TestRow(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"), st.gcnYear.get())
{
    newId(st.gintNewId);
}

TestBatch::TestBatch(Connection& cn) : TestRow(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"), &cn) {}

TestBatchMove::TestBatchMove(AppState& st)
    : TestRow(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"), st.gcnYear.get())
{
    newId(st.gintNewId);
    oldId(st.gintOldId);
}

TestBatchMove::TestBatchMove(Connection& cn) : TestRow(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"), &cn)
{
}

TestPartyRate::TestPartyRate(AppState& st)
    : TestRow(QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestPartyRate::TestPartyRate(Connection& cn) : TestRow(QStringLiteral("PrtyWRate"), QStringLiteral("PrtyWRateId"), &cn)
{
}

TestUnitConversion::TestUnitConversion(AppState& st)
    : TestRow(QStringLiteral("UnitCnv"), QStringLiteral("UnitCnvId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestUnitConversion::TestUnitConversion(Connection& cn)
    : TestRow(QStringLiteral("UnitCnv"), QStringLiteral("UnitCnvId"), &cn)
{
}

TestOpeningStock::TestOpeningStock(AppState& st)
    : TestRow(QStringLiteral("OpStk"), QStringLiteral("OpStkId"), st.gcnYear.get())
{
    newId(st.gintNewId);
    oldId(st.gintOldId);
}

TestOpeningStock::TestOpeningStock(Connection& cn) : TestRow(QStringLiteral("OpStk"), QStringLiteral("OpStkId"), &cn) {}

TestStockHeader::TestStockHeader(AppState& st)
    : TestRow(QStringLiteral("SF1"), QStringLiteral("SF1Id"), st.gcnYear.get())
{
    newId(st.gintNewId);
    oldId(st.gintOldId);
}

TestStockHeader::TestStockHeader(Connection& cn) : TestRow(QStringLiteral("SF1"), QStringLiteral("SF1Id"), &cn) {}

TestStockLine::TestStockLine(AppState& st) : TestRow(QStringLiteral("SF2"), QStringLiteral("SF2Id"), st.gcnYear.get())
{
}

TestStockLine::TestStockLine(Connection& cn) : TestRow(QStringLiteral("SF2"), QStringLiteral("SF2Id"), &cn) {}

TestProductMainGroup::TestProductMainGroup(AppState& st)
    : TestRow(QStringLiteral("PrdGrpMn"), QStringLiteral("PrdGrpMnId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestProductMainGroup::TestProductMainGroup(Connection& cn)
    : TestRow(QStringLiteral("PrdGrpMn"), QStringLiteral("PrdGrpMnId"), &cn)
{
}

TestProductGroup::TestProductGroup(AppState& st)
    : TestRow(QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestProductGroup::TestProductGroup(Connection& cn)
    : TestRow(QStringLiteral("PrdGrpMst"), QStringLiteral("PrdGrpId"), &cn)
{
}
