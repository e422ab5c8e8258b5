/*
 * Builds rows for the tests' databases: a row collects column values by name, then goes in as one
 * parameterised INSERT through the row's connection. The typed constructors further down only
 * choose a table, its key column and a database, and those taking an AppState may also fill in the
 * current NewId and OldId. A test then sets the columns it cares about and calls insert, which
 * picks a key if none was set and returns it. Nothing is written before that call, and the
 * connection is held as a bare pointer, so it must still be open then. The functions at the end
 * work on existing databases: they count the runs of prepared statements and remove a kept table
 * with its triggers.
 */
#include "support/TestRows.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

// cn may be null, for a row that goes in through insertInto alone. firstFreeKey is the lowest key
// insertInto may pick by itself; a key the test sets is not held to it.
TestRowData::TestRowData(QString table, QString key, Connection* cn, long long firstFreeKey)
    : m_table(std::move(table)), m_key(std::move(key)), m_cn(cn), m_firstFreeKey(firstFreeKey)
{
}

// Keeps one entry a column: a second put of the same name replaces the value where it stands, so a
// test can override what a constructor filled in without the INSERT naming a column twice. Names
// are compared case-sensitively, so two spellings of one column would count as two.
void TestRowData::put(const QString& column, const QVariant& value)
{
    for (auto& [name, v] : m_columns)
        if (name == column) {
            v = value;
            return;
        }
    m_columns.emplace_back(column, value);
}

// Takes a column out of the INSERT altogether, so the table's own default applies, which is not
// the same as putting a null. A column that was not set is no error. Dropping the key column makes
// insertInto pick a key again.
void TestRowData::drop(const QString& column)
{
    std::erase_if(m_columns, [&column](const auto& c) { return c.first == column; });
}

// Values are matched to columns by position, so both lists need the same length and order, and at
// least one entry. Only the values are bound; the table and column names go into the text as they
// are. Table SP with columns SPId and DocId gives "INSERT INTO SP (SPId, DocId) VALUES (?, ?)".
void insertRow(Connection& cn, const QString& table, const QStringList& columns, const QVariantList& values)
{
    cn.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, columns.join(QStringLiteral(", ")),
                        QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
               values);
}

void insertRow(Connection& cn, const QString& table, const QVariantMap& values)
{
    // keys() and values() of a map both come in ascending key order, so each value still stands at
    // its column's position.
    insertRow(cn, table, values.keys(), values.values());
}

// Writes the row to cn, whatever connection the row was made with, and returns its key. The row
// itself stays unchanged and a picked key is not stored in it, so inserting the same row twice
// without a key of its own gives two rows with different keys.
long long TestRowData::insertInto(Connection& cn) const
{
    QStringList names;
    QVariantList values;
    QVariant key;
    // The key column is noted in passing but stays among the others, so a key set by the test is
    // inserted like any other value.
    for (const auto& [name, v] : m_columns) {
        if (name == m_key)
            key = v;
        names << name;
        values << v;
    }
    // Reached with an invalid key only when the test set none. A table with an empty key name is
    // left alone: no key is made up for it, and the return value below is then 0.
    if (!key.isValid() && !m_key.isEmpty()) {
        // The floor wins over a lower next key: with a first free key of 31, a next key of 5 gives
        // 31, while a next key of 40 stays 40.
        key = std::max(m_firstFreeKey, cn.nextKey(m_table, m_key));
        // Name and value both go to the front, which keeps the two lists in step.
        names.prepend(m_key);
        values.prepend(key);
    }
    insertRow(cn, m_table, names, values);
    return key.toLongLong();
}

// Uses the connection the row was made with. If that was null, as when the AppState's database was
// not open at construction, it throws instead of following the null pointer.
long long TestRowData::insert() const
{
    if (!m_cn)
        throw std::logic_error("a test row made without a connection needs insertInto");
    return insertInto(*m_cn);
}

// OldId is this table's own key, so only NewId is filled in; the year gets its number from the
// test or from insertInto.
TestYear::TestYear(AppState& st) : TestRow(QStringLiteral("OldMst"), QStringLiteral("OldId"), st.gcnSys.get())
{
    newId(st.gintNewId);
}

// With a bare connection there is no AppState to read ids from, so nothing is filled in. The same
// holds for the other constructors below that take a Connection: a test using one must set NewId
// and OldId itself where its reads filter on them.
TestYear::TestYear(Connection& cn) : TestRow(QStringLiteral("OldMst"), QStringLiteral("OldId"), &cn) {}

TestProduct::TestProduct(AppState& st) : TestRow(QStringLiteral("PrdMst"), QStringLiteral("PrdId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestProduct::TestProduct(Connection& cn) : TestRow(QStringLiteral("PrdMst"), QStringLiteral("PrdId"), &cn) {}

// The part number is appended to both names: part 2 writes to PrdMst2 under the key PrdId2.
TestProductName::TestProductName(AppState& st, int part)
    : TestRow(QStringLiteral("PrdMst%1").arg(part), QStringLiteral("PrdId%1").arg(part), st.gcnMst.get()), m_part(part)
{
    newId(st.gintNewId);
}

TestProductName::TestProductName(Connection& cn, int part)
    : TestRow(QStringLiteral("PrdMst%1").arg(part), QStringLiteral("PrdId%1").arg(part), &cn), m_part(part)
{
}

TestProductSource::TestProductSource(AppState& st)
    : TestRow(QStringLiteral("PrdSource"), QStringLiteral("PrdSourceId"), st.gcnMst.get())
{
}

TestProductSource::TestProductSource(Connection& cn)
    : TestRow(QStringLiteral("PrdSource"), QStringLiteral("PrdSourceId"), &cn)
{
}

// Accounts without an id of their own start at 31, even in an empty table. A test that needs a
// lower one has to set it with id.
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

// For the other tables that share SP's key name: workCopy and order pass theirs here, and so get
// the same setters as a bill in SP.
TestBill::TestBill(const QString& table, Connection* cn) : TestRow(table, QStringLiteral("SPId"), cn) {}

// The same kind of row in SPT of the work database instead of SP of the year. The two tables
// number their keys separately, so a copy of a given bill needs that bill's id set by the test.
TestBill TestBill::workCopy(AppState& st)
{
    TestBill b(QStringLiteral("SPT"), st.gcnDatWk.get());
    b.newId(st.gintNewId).oldId(st.gintOldId);
    return b;
}

TestVoucher::TestVoucher(AppState& st) : TestRow(QStringLiteral("File1"), QStringLiteral("File1Id"), st.gcnYear.get())
{
    newId(st.gintNewId);
    oldId(st.gintOldId);
}

TestVoucher::TestVoucher(Connection& cn) : TestRow(QStringLiteral("File1"), QStringLiteral("File1Id"), &cn) {}

// Unlike the header, a line gets no NewId or OldId here; it is tied to its voucher by the File1Id
// the test sets.
TestVoucherLine::TestVoucherLine(AppState& st)
    : TestRow(QStringLiteral("File2"), QStringLiteral("File2Id"), st.gcnYear.get())
{
}

TestVoucherLine::TestVoucherLine(Connection& cn) : TestRow(QStringLiteral("File2"), QStringLiteral("File2Id"), &cn) {}

TestBillWiseItem::TestBillWiseItem(AppState& st)
    : TestRow(QStringLiteral("AgA1"), QStringLiteral("AgA1Id"), st.gcnYear.get())
{
    newId(st.gintNewId);
    oldId(st.gintOldId);
}

TestBillWiseItem::TestBillWiseItem(Connection& cn) : TestRow(QStringLiteral("AgA1"), QStringLiteral("AgA1Id"), &cn) {}

TestBillWiseAdjustment::TestBillWiseAdjustment(AppState& st)
    : TestRow(QStringLiteral("AgA2"), QStringLiteral("AgA2Id"), st.gcnYear.get())
{
    newId(st.gintNewId);
    oldId(st.gintOldId);
}

TestBillWiseAdjustment::TestBillWiseAdjustment(Connection& cn)
    : TestRow(QStringLiteral("AgA2"), QStringLiteral("AgA2Id"), &cn)
{
}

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
    // Any side other than "1" gives the line effect "1", so a header side should be "1" or "2" for
    // the two to be opposite.
    line.id(v.id)
        .file1Id(v.id)
        .actId(v.lineAct)
        .effect(v.side == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"))
        .amount(v.amount);
    // Without a line cost the column is left out of the INSERT, so the table's default applies and
    // not a written null.
    if (v.lineCostId.isValid())
        line.set(QStringLiteral("ACostId"), v.lineCostId);
    line.insert();
}

// The key is the ActId of the account the details belong to, so a test should set it. Left out, it
// becomes the next number in ActDet, which need not match an account in ActMst.
TestAccountDetail::TestAccountDetail(AppState& st)
    : TestRow(QStringLiteral("ActDet"), QStringLiteral("ActId"), st.gcnMst.get())
{
}

TestAccountDetail::TestAccountDetail(Connection& cn) : TestRow(QStringLiteral("ActDet"), QStringLiteral("ActId"), &cn)
{
}

// An order has a bill's columns but lives in SPOrd of the year database, with keys counted apart
// from SP's.
TestBill TestBill::order(AppState& st)
{
    TestBill b(QStringLiteral("SPOrd"), st.gcnYear.get());
    b.newId(st.gintNewId).oldId(st.gintOldId);
    return b;
}

TestBillLine::TestBillLine(AppState& st) : TestRow(QStringLiteral("SPDet"), QStringLiteral("SPDetId"), st.gcnYear.get())
{
}

TestBillLine::TestBillLine(Connection& cn) : TestRow(QStringLiteral("SPDet"), QStringLiteral("SPDetId"), &cn) {}

TestBillLine::TestBillLine(const QString& table, Connection* cn) : TestRow(table, QStringLiteral("SPDetId"), cn) {}

// Nothing is filled in, so the test links the line to its SPT row through spId, as it would link
// an SPDet line to SP.
TestBillLine TestBillLine::workCopy(AppState& st) { return TestBillLine(QStringLiteral("SPDetT"), st.gcnDatWk.get()); }

TestPatient::TestPatient(AppState& st)
    : TestRow(QStringLiteral("PatInfo"), QStringLiteral("PatInfoId"), st.gcnYear.get())
{
}

TestPatient::TestPatient(Connection& cn) : TestRow(QStringLiteral("PatInfo"), QStringLiteral("PatInfoId"), &cn) {}

// The key is spelt without the s of the table name. insertInto finds a set key by its exact
// spelling, so the two must not be made alike.
TestDocLink::TestDocLink(AppState& st)
    : TestRow(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"), st.gcnYear.get())
{
}

TestDocLink::TestDocLink(Connection& cn) : TestRow(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"), &cn) {}

TestPostingDefinition::TestPostingDefinition(AppState& st)
    : TestRow(QStringLiteral("TaxSet1"), QStringLiteral("TaxSet1Id"), st.gcnSet.get())
{
    newId(st.gintNewId);
    oldId(st.gintOldId);
}

TestPostingDefinition::TestPostingDefinition(Connection& cn)
    : TestRow(QStringLiteral("TaxSet1"), QStringLiteral("TaxSet1Id"), &cn)
{
}

TestPostingLine::TestPostingLine(AppState& st)
    : TestRow(QStringLiteral("TaxSet2"), QStringLiteral("TaxSet2Id"), st.gcnSet.get())
{
}

TestPostingLine::TestPostingLine(Connection& cn) : TestRow(QStringLiteral("TaxSet2"), QStringLiteral("TaxSet2Id"), &cn)
{
}

// PrintSet is keyed by NewId itself. The value filled in here is therefore the row's key, no next
// number is picked, and a second row for the same NewId would repeat the key.
TestPrinter::TestPrinter(AppState& st) : TestRow(QStringLiteral("PrintSet"), QStringLiteral("NewId"), st.gcnSet.get())
{
    newId(st.gintNewId);
}

// NewId has to be set by the test here, or insertInto treats it as a missing key and takes the
// next free number for it.
TestPrinter::TestPrinter(Connection& cn) : TestRow(QStringLiteral("PrintSet"), QStringLiteral("NewId"), &cn) {}

TestPrintFormat::TestPrintFormat(AppState& st)
    : TestRow(QStringLiteral("PrnFrmt"), QStringLiteral("PrnFrmtId"), st.gcnSet.get())
{
    newId(st.gintNewId);
}

TestPrintFormat::TestPrintFormat(Connection& cn) : TestRow(QStringLiteral("PrnFrmt"), QStringLiteral("PrnFrmtId"), &cn)
{
}

TestForm::TestForm(AppState& st) : TestRow(QStringLiteral("FormDef1"), QStringLiteral("FormDef1Id"), st.gcnSet.get())
{
    newId(st.gintNewId);
}

TestForm::TestForm(Connection& cn) : TestRow(QStringLiteral("FormDef1"), QStringLiteral("FormDef1Id"), &cn) {}

TestFormControl::TestFormControl(AppState& st)
    : TestRow(QStringLiteral("FormDef2"), QStringLiteral("FormDef2Id"), st.gcnSet.get())
{
}

TestFormControl::TestFormControl(Connection& cn)
    : TestRow(QStringLiteral("FormDef2"), QStringLiteral("FormDef2Id"), &cn)
{
}

// Each control goes in as its own INSERT, in the order given and with the id it carries, so the
// ids must be distinct and unused in FormDef2. An empty list writes nothing.
void insertFormControls(Connection& cn, const std::vector<FormControl>& rows)
{
    for (const FormControl& c : rows)
        TestFormControl(cn)
            .id(c.id)
            .formId(c.formId)
            .type(c.type)
            .name(c.name)
            .name2(c.name2)
            .labelName(c.labelName)
            .caption(c.caption)
            .required(c.required)
            .insert();
}

namespace {
// The common start of a place table's names: City gives the table CityMst and the key CityId.
QString placePrefix(TestPlace::Kind kind)
{
    switch (kind) {
    case TestPlace::Kind::City: return QStringLiteral("City");
    case TestPlace::Kind::State: return QStringLiteral("State");
    case TestPlace::Kind::Country: return QStringLiteral("Country");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point here when a kind is added.
    return {};
}
}  // namespace

// Dereferences the masters connection at once, so it must be open already; the constructors that
// pass the bare pointer on would get as far as insert first.
TestPlace::TestPlace(AppState& st, Kind kind) : TestPlace(*st.gcnMst, kind) {}

TestPlace::TestPlace(Connection& cn, Kind kind)
    : TestRow(placePrefix(kind) + QStringLiteral("Mst"), placePrefix(kind) + QStringLiteral("Id"), &cn),
      m_prefix(placePrefix(kind))
{
}

TestUser::TestUser(AppState& st) : TestRow(QStringLiteral("UserMst"), QStringLiteral("UserId"), st.gcnSec.get()) {}

TestUser::TestUser(Connection& cn) : TestRow(QStringLiteral("UserMst"), QStringLiteral("UserId"), &cn) {}

TestCharityScheme::TestCharityScheme(AppState& st)
    : TestRow(QStringLiteral("CharitySet"), QStringLiteral("CSId"), st.gcnSet.get())
{
}

TestCharityScheme::TestCharityScheme(Connection& cn)
    : TestRow(QStringLiteral("CharitySet"), QStringLiteral("CSId"), &cn)
{
}

TestTerm::TestTerm(AppState& st) : TestRow(QStringLiteral("TermMst"), QStringLiteral("TermId"), st.gcnMst.get()) {}

TestTerm::TestTerm(Connection& cn) : TestRow(QStringLiteral("TermMst"), QStringLiteral("TermId"), &cn) {}

TestArea::TestArea(AppState& st) : TestRow(QStringLiteral("AreaMst"), QStringLiteral("AreaId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestArea::TestArea(Connection& cn) : TestRow(QStringLiteral("AreaMst"), QStringLiteral("AreaId"), &cn) {}

TestLocalCost::TestLocalCost(AppState& st)
    : TestRow(QStringLiteral("LclCostSet"), QStringLiteral("LclCostSetId"), st.gcnSet.get())
{
    newId(st.gintNewId);
}

TestLocalCost::TestLocalCost(Connection& cn)
    : TestRow(QStringLiteral("LclCostSet"), QStringLiteral("LclCostSetId"), &cn)
{
}

// A product's minimum and maximum in one godown. OldId is not filled in, so a level is not tied to
// a year unless the test sets one.
TestGodownLevel::TestGodownLevel(AppState& st)
    : TestRow(QStringLiteral("PrdGdnSet"), QStringLiteral("PrdGdnSetId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestGodownRate::TestGodownRate(AppState& st)
    : TestRow(QStringLiteral("PrdGdnRate"), QStringLiteral("PGRId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestGodownRate::TestGodownRate(Connection& cn) : TestRow(QStringLiteral("PrdGdnRate"), QStringLiteral("PGRId"), &cn) {}

TestPrintMargins::TestPrintMargins(AppState& st)
    : TestRow(QStringLiteral("Frmt1"), QStringLiteral("FrmtId"), st.gcnFrmt.get())
{
}

TestPrintMargins::TestPrintMargins(Connection& cn) : TestRow(QStringLiteral("Frmt1"), QStringLiteral("FrmtId"), &cn) {}

// The table says Cnt and its key CNT; the key must keep this spelling to be recognised among the
// set columns.
TestCounterCustomer::TestCounterCustomer(AppState& st)
    : TestRow(QStringLiteral("CntMst"), QStringLiteral("CNTId"), st.gcnCnt.get())
{
}

TestCounterCustomer::TestCounterCustomer(Connection& cn)
    : TestRow(QStringLiteral("CntMst"), QStringLiteral("CNTId"), &cn)
{
}

TestCommission::TestCommission(AppState& st)
    : TestRow(QStringLiteral("CommEnt"), QStringLiteral("CommEntId"), st.gcnYear.get())
{
}

TestCommission::TestCommission(Connection& cn) : TestRow(QStringLiteral("CommEnt"), QStringLiteral("CommEntId"), &cn) {}

TestVoucherNote::TestVoucherNote(AppState& st)
    : TestRow(QStringLiteral("File4"), QStringLiteral("File4Id"), st.gcnYear.get())
{
}

TestVoucherNote::TestVoucherNote(Connection& cn) : TestRow(QStringLiteral("File4"), QStringLiteral("File4Id"), &cn) {}

// Rows of the work database, which get neither NewId nor OldId here; a test sets whatever column
// its reads select by.
TestAgeingRow::TestAgeingRow(AppState& st)
    : TestRow(QStringLiteral("TmpBW"), QStringLiteral("TmpBWId"), st.gcnDatWk.get())
{
}

TestAgeingRow::TestAgeingRow(Connection& cn) : TestRow(QStringLiteral("TmpBW"), QStringLiteral("TmpBWId"), &cn) {}

TestReminder::TestReminder(AppState& st)
    : TestRow(QStringLiteral("RemLet"), QStringLiteral("RemLetId"), st.gcnDatWk.get())
{
}

TestReminder::TestReminder(Connection& cn) : TestRow(QStringLiteral("RemLet"), QStringLiteral("RemLetId"), &cn) {}

// This table has no single key column, so the key name is empty: insertInto picks no number and
// insert returns 0, which must not be used as an id.
TestFormOptions::TestFormOptions(AppState& st) : TestRow(QStringLiteral("FormDef"), QString(), st.gcnSet.get())
{
    newId(st.gintNewId);
    oldId(st.gintOldId);
}

TestFormOptions::TestFormOptions(Connection& cn) : TestRow(QStringLiteral("FormDef"), QString(), &cn) {}

// Keyless like FormDef, so insert returns 0 here too. Only NewId is filled in.
TestReportHeading::TestReportHeading(AppState& st) : TestRow(QStringLiteral("RptHead"), QString(), st.gcnSet.get())
{
    newId(st.gintNewId);
}

TestReportHeading::TestReportHeading(Connection& cn) : TestRow(QStringLiteral("RptHead"), QString(), &cn) {}

TestLocation::TestLocation(AppState& st) : TestRow(QStringLiteral("LocMst"), QStringLiteral("LocPk"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestLocation::TestLocation(Connection& cn) : TestRow(QStringLiteral("LocMst"), QStringLiteral("LocPk"), &cn) {}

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

// Only NewId is filled in for a batch, while its movements in PrdEntDet get OldId as well.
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

TestGroupRate::TestGroupRate(AppState& st)
    : TestRow(QStringLiteral("ActGrpDisc"), QStringLiteral("AGDId"), st.gcnMst.get())
{
    newId(st.gintNewId);
}

TestGroupRate::TestGroupRate(Connection& cn) : TestRow(QStringLiteral("ActGrpDisc"), QStringLiteral("AGDId"), &cn) {}

// One conversion step between two units of a product. With from BOX, to STRIP and factor 10, one
// box is ten strips.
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

// No NewId or OldId is filled in: a journal line belongs to its SF1 header through sf1Id, which
// the test has to set.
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

// How often each prepared statement containing text has run, one number a statement and an empty
// list when none matches. The view lists only the statements of the session that asks, so cn must
// be the connection that ran the reads. It exists on the server alone.
QList<int> KeptRuns(Connection& cn, const QString& text)
{
    QList<int> runs;
    // Each run uses either a generic or a custom plan, so the sum of both counters is the number
    // of runs. strpos looks for the text literally and minds case, so % and _ in it are no
    // wildcards. As text is bound, this query's own statement does not contain it.
    QSqlQuery q = cn.exec(QStringLiteral("SELECT generic_plans + custom_plans FROM pg_prepared_statements WHERE "
                                         "strpos(statement, ?) > 0"),
                          {text});
    while (q.next())
        runs << q.value(0).toInt();
    return runs;
}

// Adds up the runs of the two reads recognised by the end of their SQL: the last document line and
// the opening stock. The counters grow for as long as the statements stay prepared, so a test
// compares the values before and after a step: 5 before and 7 after means two reads.
int LastLineReads(Connection& cn)
{
    int n = 0;
    // SQLite has no such view, so the result there is 0 however many reads ran.
    if (cn.isServer())
        for (const char* text : {"SP.DocDate Desc, SP.SPId Desc, SPDet.SrNo Desc", "DocId = 99 Order By OpStkId"})
            for (int runs : KeptRuns(cn, QString::fromLatin1(text)))
                n += runs;
    return n;
}

// Removes kept and the three triggers on each of tables that maintain it, named like
// SP_<kept>_add. There is no IF EXISTS, so each listed table must have all three. A table left out
// of the list keeps triggers that refer to a table no longer there.
void dropKeptTable(Connection& cn, const QString& kept, const QStringList& tables)
{
    for (const QString& table : tables) {
        for (const char* t : {"add", "remove", "move"}) {
            if (cn.isServer()) {
                // On the server a trigger's name belongs to its table, hence the ON. The trigger
                // goes before its function, since the server refuses to drop a function a trigger
                // still uses.
                cn.execRaw(QString("DROP TRIGGER %1_%2_%3 ON %1").arg(table, kept, t));
                cn.execRaw(QString("DROP FUNCTION %1_%2_%3()").arg(table, kept, t));
            } else {
                // SQLite keeps the trigger's body in the trigger itself and its name stands for
                // the whole database, so there is no function to drop and no ON to give.
                cn.execRaw(QString("DROP TRIGGER %1_%2_%3").arg(table, kept, t));
            }
        }
    }
    // Goes last, when the listed tables no longer have triggers that keep it.
    cn.execRaw("DROP TABLE " + kept);
}
