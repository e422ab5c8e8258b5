// Rows the tests write into the masters and the year: a product, an account,
// a bill header. Only the columns a test sets are written, every value
// bound, so a row holds what the test says and the table's defaults the rest.
//     TestProduct(st()).id(101).code("PCM").name("PARACETAMOL 500").insert();
//     TestBill(st()).docId(93).pref("WS").no(5).date(d).act1Id(rama).insert();
// Made on the application state, a row goes to its masters (products,
// accounts) or year (bills) database with the state's NewId (and a bill's
// OldId); made on a connection, it goes there with nothing but what is set.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <QVariantMap>

#include <utility>
#include <vector>

// Writes one row of a table: the columns named, their values bound.
void insertRow(Connection& cn, const QString& table, const QStringList& columns, const QVariantList& values);
void insertRow(Connection& cn, const QString& table, const QVariantMap& values);

// How often each statement kept prepared on the server's session whose text
// holds text has run: an entry a statement (none for one released after its run).
QList<int> KeptRuns(Connection& cn, const QString& text);
// The runs so far of the reads of a product's last line of a kind (its tax
// type and rate, LibFun01::GetLstTrnTax) on the server's session; 0 on the file.
int LastLineReads(Connection& cn);

// A database as an older program left it: without a kept table and the
// triggers on the given tables that keep it.
void dropKeptTable(Connection& cn, const QString& kept, const QStringList& tables);

// The table-independent part: the columns set so far, and the insert.
class TestRowData {
public:
    // Writes the row; without a key set it takes the table's next one (not
    // below the first free key). Gives the key (0 for a table without one).
    long long insertInto(Connection& cn) const;
    long long insert() const;

protected:
    TestRowData(QString table, QString key, Connection* cn, long long firstFreeKey = 1);
    void put(const QString& column, const QVariant& value);
    void drop(const QString& column);

private:
    QString m_table;
    QString m_key;
    Connection* m_cn;
    long long m_firstFreeKey;
    std::vector<std::pair<QString, QVariant>> m_columns;
};

// Named setters return the builder itself so that they chain.
template <class Self>
class TestRow : public TestRowData {
public:
    // Any other column of the table.
    Self& set(const QString& column, const QVariant& value)
    {
        put(column, value);
        return self();
    }
    // Leaves a column the constructor set to the table's default.
    Self& without(const QString& column)
    {
        drop(column);
        return self();
    }

protected:
    using TestRowData::TestRowData;
    Self& self() { return static_cast<Self&>(*this); }
};

// A financial year row of a company (OldMst, system): its dates and the
// file of its year database.
class TestYear : public TestRow<TestYear> {
public:
    explicit TestYear(AppState& st);
    explicit TestYear(Connection& cn);
    TestYear& id(long long v) { return set(QStringLiteral("OldId"), v); }
    TestYear& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestYear& from(const QDate& v) { return set(QStringLiteral("OldFrDt"), v); }
    TestYear& to(const QDate& v) { return set(QStringLiteral("OldToDt"), v); }
    TestYear& dbName(const QString& v) { return set(QStringLiteral("DbName"), v); }
    TestYear& res1(const QString& v) { return set(QStringLiteral("OldRes1"), v); }
};

// A product master row (PrdMst).
class TestProduct : public TestRow<TestProduct> {
public:
    explicit TestProduct(AppState& st);
    explicit TestProduct(Connection& cn);
    TestProduct& id(long long v) { return set(QStringLiteral("PrdId"), v); }
    TestProduct& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestProduct& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestProduct& code(const QString& v) { return set(QStringLiteral("PrdCode"), v); }
    TestProduct& name(const QString& v) { return set(QStringLiteral("PrdName"), v); }
    TestProduct& spec(const QString& v) { return set(QStringLiteral("PrdSpec"), v); }
    TestProduct& type(const QString& v) { return set(QStringLiteral("PrdType"), v); }
    TestProduct& grpId(long long v) { return set(QStringLiteral("PrdGrpId"), v); }
    TestProduct& unit1(int v) { return set(QStringLiteral("PrdUnit1Id"), v); }
    // Base, second and third unit.
    TestProduct& units(int u1, int u2, int u3)
    {
        return unit1(u1).set(QStringLiteral("PrdUnit1Id2"), u2).set(QStringLiteral("PrdUnit1Id3"), u3);
    }
    // The HSN code as most data models keep it.
    TestProduct& idMark(const QString& v) { return set(QStringLiteral("PrdIdMark"), v); }
    TestProduct& chaptHead(const QString& v) { return set(QStringLiteral("PrdChaptHead"), v); }
    // "1" when the product's stock is kept by batch.
    TestProduct& noCtrl(const QString& v) { return set(QStringLiteral("PrdNoCtrl"), v); }
};

// A part of a product's name (PrdMst1 to PrdMst5, masters) the product
// points to by PrdId1 to PrdId5.
class TestProductName : public TestRow<TestProductName> {
public:
    TestProductName(AppState& st, int part);
    TestProductName(Connection& cn, int part);
    TestProductName& id(long long v) { return set(QStringLiteral("PrdId%1").arg(m_part), v); }
    TestProductName& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestProductName& name(const QString& v) { return set(QStringLiteral("PrdName%1").arg(m_part), v); }

private:
    int m_part;
};

// Where a product is bought (PrdSource, masters): its supplier.
class TestProductSource : public TestRow<TestProductSource> {
public:
    explicit TestProductSource(AppState& st);
    explicit TestProductSource(Connection& cn);
    TestProductSource& id(long long v) { return set(QStringLiteral("PrdSourceId"), v); }
    TestProductSource& prdId(long long v) { return set(QStringLiteral("PrdId"), v); }
    TestProductSource& actId(long long v) { return set(QStringLiteral("ActId"), v); }
};

// An account master row (ActMst). Without an id it takes the next one above
// the reserved accounts.
class TestAccount : public TestRow<TestAccount> {
public:
    explicit TestAccount(AppState& st);
    explicit TestAccount(Connection& cn);
    TestAccount& id(long long v) { return set(QStringLiteral("ActId"), v); }
    TestAccount& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestAccount& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestAccount& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestAccount& name(const QString& v) { return set(QStringLiteral("ActName"), v); }
    TestAccount& type(const QString& v) { return set(QStringLiteral("ActType"), v); }
    TestAccount& grpId(long long v) { return set(QStringLiteral("ActGrpId"), v); }
    TestAccount& code(const QString& v) { return set(QStringLiteral("ActUsrCode1"), v); }
    TestAccount& code2(const QVariant& v) { return set(QStringLiteral("ActUsrCode2"), v); }
    TestAccount& mstts(int v) { return set(QStringLiteral("Mstts"), v); }
    TestAccount& userId(int v) { return set(QStringLiteral("UserId"), v); }
    TestAccount& stateCode(const QString& v) { return set(QStringLiteral("GSTStateCode"), v); }
    // The columns the account window fills on a new account beside its
    // name, group and code: location 1, no type, no second code, no user.
    TestAccount& asEntered() { return locId(1).type(QStringLiteral("")).code2(0).mstts(0).userId(0); }
};

// A document header row (SP): a sales or purchase bill, a challan, a return.
class TestBill : public TestRow<TestBill> {
public:
    explicit TestBill(AppState& st);
    explicit TestBill(Connection& cn);
    // The header a pop-up leaves in the work database (SPT) until the
    // window saves it.
    static TestBill workCopy(AppState& st);
    // An order's header (SPOrd, year).
    static TestBill order(AppState& st);
    TestBill& id(long long v) { return set(QStringLiteral("SPId"), v); }
    TestBill& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestBill& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestBill& sttsId(const QString& v) { return set(QStringLiteral("SttsId"), v); }
    TestBill& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestBill& gdnId(long long v) { return set(QStringLiteral("GdnId"), v); }
    TestBill& docId(int v) { return set(QStringLiteral("DocId"), v); }
    TestBill& pref(const QString& v) { return set(QStringLiteral("DocPref"), v); }
    TestBill& no(const QVariant& v) { return set(QStringLiteral("DocNo"), v); }
    TestBill& date(const QDate& v) { return set(QStringLiteral("DocDate"), v); }
    TestBill& act1Id(long long v) { return set(QStringLiteral("Act1Id"), v); }
    TestBill& cntId(long long v) { return set(QStringLiteral("CNTId"), v); }
    TestBill& dueDays(const QVariant& v) { return set(QStringLiteral("DueDays"), v); }
    TestBill& linkId(const QVariant& v) { return set(QStringLiteral("LinkId"), v); }
    TestBill& upStk(const QString& v) { return set(QStringLiteral("UpStk"), v); }
    TestBill& amtRct(double v) { return set(QStringLiteral("AmtRct"), v); }

private:
    TestBill(const QString& table, Connection* cn);
};

// A voucher header row (File1): a receipt, payment, journal, or the
// accounts side of a bill. DocId is stored as text.
class TestVoucher : public TestRow<TestVoucher> {
public:
    explicit TestVoucher(AppState& st);
    explicit TestVoucher(Connection& cn);
    TestVoucher& id(long long v) { return set(QStringLiteral("File1Id"), v); }
    TestVoucher& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestVoucher& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestVoucher& sttsId(const QString& v) { return set(QStringLiteral("SttsId"), v); }
    TestVoucher& docId(const QVariant& v) { return set(QStringLiteral("DocId"), v.toString()); }
    TestVoucher& pref(const QString& v) { return set(QStringLiteral("DocPref"), v); }
    TestVoucher& no(const QVariant& v) { return set(QStringLiteral("DocNo"), v); }
    TestVoucher& date(const QDate& v) { return set(QStringLiteral("DocDate"), v); }
    TestVoucher& grpId(long long v) { return set(QStringLiteral("GrpId"), v); }
    TestVoucher& actId(long long v) { return set(QStringLiteral("ActId"), v); }
    // "1" debit or "2" credit.
    TestVoucher& effect(const QString& v) { return set(QStringLiteral("ActEffect"), v); }
    TestVoucher& amount(double v) { return set(QStringLiteral("DocAmt"), v); }
    TestVoucher& remark(const QString& v) { return set(QStringLiteral("DocRmk"), v); }
    TestVoucher& chqNo(const QString& v) { return set(QStringLiteral("ChqNo"), v); }
    TestVoucher& chqDate(const QDate& v) { return set(QStringLiteral("ChqDate"), v); }
    TestVoucher& drawnBank(long long v) { return set(QStringLiteral("DrawnBank"), v); }
    TestVoucher& costId(long long v) { return set(QStringLiteral("CostId"), v); }
    TestVoucher& linkId(const QVariant& v) { return set(QStringLiteral("LinkId"), v); }
};

// A voucher line row (File2) under a File1 header.
class TestVoucherLine : public TestRow<TestVoucherLine> {
public:
    explicit TestVoucherLine(AppState& st);
    explicit TestVoucherLine(Connection& cn);
    TestVoucherLine& id(long long v) { return set(QStringLiteral("File2Id"), v); }
    TestVoucherLine& file1Id(long long v) { return set(QStringLiteral("File1Id"), v); }
    TestVoucherLine& actId(long long v) { return set(QStringLiteral("ActId"), v); }
    // "1" debit or "2" credit, as the writers keep it.
    TestVoucherLine& effect(const QString& v) { return set(QStringLiteral("ActEffect"), v); }
    TestVoucherLine& amount(double v) { return set(QStringLiteral("Amt"), v); }
    TestVoucherLine& costId(long long v) { return set(QStringLiteral("ACostId"), v); }
    TestVoucherLine& remark(const QString& v) { return set(QStringLiteral("DocRmk"), v); }
    TestVoucherLine& chqNo(const QString& v) { return set(QStringLiteral("ChqNo"), v); }
    TestVoucherLine& drawnBank(long long v) { return set(QStringLiteral("DrawnBank"), v); }
};

// A bill-wise item row (AgA1, year): a bill or an opening item of a party
// that receipts and payments are set against.
class TestBillWiseItem : public TestRow<TestBillWiseItem> {
public:
    explicit TestBillWiseItem(AppState& st);
    explicit TestBillWiseItem(Connection& cn);
    TestBillWiseItem& id(long long v) { return set(QStringLiteral("AgA1Id"), v); }
    TestBillWiseItem& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestBillWiseItem& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestBillWiseItem& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestBillWiseItem& docId(int v) { return set(QStringLiteral("DocId"), v); }
    TestBillWiseItem& file1Id(long long v) { return set(QStringLiteral("File1Id"), v); }
    TestBillWiseItem& pref(const QString& v) { return set(QStringLiteral("DocPref"), v); }
    TestBillWiseItem& no(const QVariant& v) { return set(QStringLiteral("DocNo"), v); }
    TestBillWiseItem& date(const QDate& v) { return set(QStringLiteral("DocDate"), v); }
    TestBillWiseItem& dueDate(const QDate& v) { return set(QStringLiteral("DueDate"), v); }
    TestBillWiseItem& amount(double v) { return set(QStringLiteral("DocAmt"), v); }
    TestBillWiseItem& grpId(const QVariant& v) { return set(QStringLiteral("GrpId"), v); }
    TestBillWiseItem& actId(long long v) { return set(QStringLiteral("ActId"), v); }
    // "1" debit or "2" credit.
    TestBillWiseItem& effect(const QString& v) { return set(QStringLiteral("ActEffect"), v); }
    TestBillWiseItem& remark(const QString& v) { return set(QStringLiteral("DocRmk"), v); }
    TestBillWiseItem& ext(const QString& v) { return set(QStringLiteral("AgA1Ext"), v); }
};

// A bill-wise adjustment row (AgA2, year): what a document set against the
// AgA1 item in AgA1Id.
class TestBillWiseAdjustment : public TestRow<TestBillWiseAdjustment> {
public:
    explicit TestBillWiseAdjustment(AppState& st);
    explicit TestBillWiseAdjustment(Connection& cn);
    TestBillWiseAdjustment& id(long long v) { return set(QStringLiteral("AgA2Id"), v); }
    TestBillWiseAdjustment& itemId(long long v) { return set(QStringLiteral("AgA1Id"), v); }
    TestBillWiseAdjustment& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestBillWiseAdjustment& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestBillWiseAdjustment& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestBillWiseAdjustment& docId(int v) { return set(QStringLiteral("DocId"), v); }
    TestBillWiseAdjustment& pref(const QString& v) { return set(QStringLiteral("DocPref"), v); }
    TestBillWiseAdjustment& no(const QVariant& v) { return set(QStringLiteral("DocNo"), v); }
    TestBillWiseAdjustment& date(const QDate& v) { return set(QStringLiteral("DocDate"), v); }
    TestBillWiseAdjustment& dueDate(const QDate& v) { return set(QStringLiteral("DueDate"), v); }
    TestBillWiseAdjustment& file1Id(long long v) { return set(QStringLiteral("File1Id"), v); }
    TestBillWiseAdjustment& grpId(const QVariant& v) { return set(QStringLiteral("GrpId"), v); }
    TestBillWiseAdjustment& actId(long long v) { return set(QStringLiteral("ActId"), v); }
    // "1" debit or "2" credit.
    TestBillWiseAdjustment& effect(const QString& v) { return set(QStringLiteral("ActEffect"), v); }
    TestBillWiseAdjustment& amount(double v) { return set(QStringLiteral("DocAmt"), v); }
    // The part of the item this document settled.
    TestBillWiseAdjustment& adjusted(double v) { return set(QStringLiteral("AdjAmt"), v); }
    TestBillWiseAdjustment& ext(const QString& v) { return set(QStringLiteral("AgA2Ext"), v); }
};

// A voucher of one line as the books tests keep them: the header account on
// the side given ("1" debit, "2" credit), numbered by its id without a
// prefix; the line, of the same id, on the other side for the same amount.
struct OneLineVoucher {
    long long id = 0;
    int docId = 0;
    QDate date;
    long long headerAct = 0;
    QString side;
    double amount = 0;
    long long lineAct = 0;
    long long costId = 1;
    QString sttsId = QStringLiteral("1");
    QVariant lineCostId;  // the table's default unless set
};
void insertOneLineVoucher(AppState& st, const OneLineVoucher& v);

// An account's details row (ActDet, masters): addresses, phones, tax
// numbers and the party's kind; only what is set is written.
class TestAccountDetail : public TestRow<TestAccountDetail> {
public:
    explicit TestAccountDetail(AppState& st);
    explicit TestAccountDetail(Connection& cn);
    TestAccountDetail& actId(long long v) { return set(QStringLiteral("ActId"), v); }
    TestAccountDetail& add1(const QString& v) { return set(QStringLiteral("MAdd1"), v); }
    TestAccountDetail& add2(const QString& v) { return set(QStringLiteral("MAdd2"), v); }
    TestAccountDetail& city(const QString& v) { return set(QStringLiteral("MCity"), v); }
    TestAccountDetail& pin(const QString& v) { return set(QStringLiteral("MPin"), v); }
    TestAccountDetail& phone(const QString& v) { return set(QStringLiteral("MPhoneO"), v); }
    TestAccountDetail& mobile(const QString& v) { return set(QStringLiteral("MMobile"), v); }
    // "1" wholesale, "2" retail, "3" both, as the party master keeps it.
    TestAccountDetail& wholesaleRetail(const QVariant& v) { return set(QStringLiteral("MWLL"), v); }
};

// A line of a bill (SPDet, year): product, quantity and rates; any other
// column through set().
class TestBillLine : public TestRow<TestBillLine> {
public:
    explicit TestBillLine(AppState& st);
    explicit TestBillLine(Connection& cn);
    // A line of a work copy header (SPDetT, work database).
    static TestBillLine workCopy(AppState& st);
    TestBillLine& id(long long v) { return set(QStringLiteral("SPDetId"), v); }
    TestBillLine& spId(long long v) { return set(QStringLiteral("SPId"), v); }
    TestBillLine& srNo(int v) { return set(QStringLiteral("SrNo"), v); }
    TestBillLine& prdId(long long v) { return set(QStringLiteral("PrdId"), v); }
    TestBillLine& qty(double v) { return set(QStringLiteral("Qty"), v); }
    TestBillLine& rate(double v) { return set(QStringLiteral("Rate"), v); }
    TestBillLine& mrp(double v) { return set(QStringLiteral("MRPRate"), v); }
    TestBillLine& unitId(long long v) { return set(QStringLiteral("UnitId"), v); }
    TestBillLine& basQty(double v) { return set(QStringLiteral("BasQty"), v); }
    TestBillLine& basRate(double v) { return set(QStringLiteral("BasRate"), v); }
    // The line's godown.
    TestBillLine& gdnId(long long v) { return set(QStringLiteral("PGdnId"), v); }
    // The free quantity.
    TestBillLine& qty1(double v) { return set(QStringLiteral("Qty1"), v); }
    TestBillLine& qty2(double v) { return set(QStringLiteral("Qty2"), v); }
    TestBillLine& disc1Rate(double v) { return set(QStringLiteral("Disc1Rate"), v); }
    TestBillLine& disc1Val(double v) { return set(QStringLiteral("Disc1Val"), v); }
    TestBillLine& disc3Val(double v) { return set(QStringLiteral("Disc3Val"), v); }
    // The tax rate and the tax of one unit.
    TestBillLine& taxRate(double v) { return set(QStringLiteral("ExRate"), v); }
    TestBillLine& taxPerUnit(double v) { return set(QStringLiteral("ExPUnit"), v); }
    TestBillLine& batchNo(const QString& v) { return set(QStringLiteral("RgEntNo"), v); }
    // The batch's expiry as the line keeps it, text.
    TestBillLine& expiry(const QString& v) { return set(QStringLiteral("RgPgNo"), v); }

private:
    TestBillLine(const QString& table, Connection* cn);
};

// A patient row (PatInfo, year) of a retail bill.
class TestPatient : public TestRow<TestPatient> {
public:
    explicit TestPatient(AppState& st);
    explicit TestPatient(Connection& cn);
    TestPatient& id(long long v) { return set(QStringLiteral("PatInfoId"), v); }
    TestPatient& spId(long long v) { return set(QStringLiteral("SPId"), v); }
    TestPatient& customer(const QString& v) { return set(QStringLiteral("CustName"), v); }
    TestPatient& name(const QString& v) { return set(QStringLiteral("PatName"), v); }
    TestPatient& add1(const QString& v) { return set(QStringLiteral("PatAdd1"), v); }
    TestPatient& add2(const QString& v) { return set(QStringLiteral("PatAdd2"), v); }
    TestPatient& add3(const QString& v) { return set(QStringLiteral("PatAdd3"), v); }
    TestPatient& city(const QString& v) { return set(QStringLiteral("PatCity"), v); }
    TestPatient& doctor(const QVariant& v) { return set(QStringLiteral("DrName"), v); }
    // The hospital's three address lines.
    TestPatient& hospital(const QString& a1, const QString& a2, const QString& a3)
    {
        return set(QStringLiteral("HsplAdd1"), a1)
            .set(QStringLiteral("HsplAdd2"), a2)
            .set(QStringLiteral("HsplAdd3"), a3);
    }
};

// A link from a document to what it made (MdlsDefM, year): module 20 a
// trade document, engine 1 its voucher (File1), 2 its stock journal (SF1).
class TestDocLink : public TestRow<TestDocLink> {
public:
    explicit TestDocLink(AppState& st);
    explicit TestDocLink(Connection& cn);
    TestDocLink& id(long long v) { return set(QStringLiteral("MdlDefMId"), v); }
    TestDocLink& module(int v) { return set(QStringLiteral("MdlId"), v); }
    TestDocLink& fromId(long long v) { return set(QStringLiteral("MdlFrTrnId"), v); }
    TestDocLink& toId(long long v) { return set(QStringLiteral("MdlToTrnId"), v); }
    TestDocLink& engine(int v) { return set(QStringLiteral("EngnId"), v); }
    TestDocLink& engineFromId(long long v) { return set(QStringLiteral("EngnFrTrnId"), v); }
    TestDocLink& engineToId(long long v) { return set(QStringLiteral("EngnToTrnId"), v); }
    // A document of one id made one row of one id.
    TestDocLink& span(long long docId, long long engineId)
    {
        return fromId(docId).toId(docId).engineFromId(engineId).engineToId(engineId);
    }
};

// A posting definition row (TaxSet1, settings): from its date on, which
// accounts a document kind posts its footer values to.
class TestPostingDefinition : public TestRow<TestPostingDefinition> {
public:
    explicit TestPostingDefinition(AppState& st);
    explicit TestPostingDefinition(Connection& cn);
    TestPostingDefinition& id(long long v) { return set(QStringLiteral("TaxSet1Id"), v); }
    TestPostingDefinition& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestPostingDefinition& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestPostingDefinition& date(const QDate& v) { return set(QStringLiteral("TaxDt"), v); }
    TestPostingDefinition& docId(int v) { return set(QStringLiteral("DocId"), v); }
};

// A posting definition's line (TaxSet2, settings): the account of one kind
// of value (ValType), for one tax kind where it matters.
class TestPostingLine : public TestRow<TestPostingLine> {
public:
    explicit TestPostingLine(AppState& st);
    explicit TestPostingLine(Connection& cn);
    TestPostingLine& id(long long v) { return set(QStringLiteral("TaxSet2Id"), v); }
    TestPostingLine& definitionId(long long v) { return set(QStringLiteral("TaxSet1Id"), v); }
    TestPostingLine& valType(int v) { return set(QStringLiteral("ValType"), v); }
    TestPostingLine& taxType(const QString& v) { return set(QStringLiteral("STaxType"), v); }
    TestPostingLine& actId(long long v) { return set(QStringLiteral("ValActId"), v); }
};

// A printer row (PrintSet, settings) of a company, keyed by its NewId.
class TestPrinter : public TestRow<TestPrinter> {
public:
    explicit TestPrinter(AppState& st);
    explicit TestPrinter(Connection& cn);
    TestPrinter& newId(int v) { return set(QStringLiteral("NewId"), v); }
    TestPrinter& name(const QString& v) { return set(QStringLiteral("PrintName"), v); }
    TestPrinter& folder(const QString& v) { return set(QStringLiteral("LocFldr"), v); }
};

// A chosen print format row (PrnFrmt, settings): kind 1 a report file,
// 2 a text layout (kept in OldId).
class TestPrintFormat : public TestRow<TestPrintFormat> {
public:
    explicit TestPrintFormat(AppState& st);
    explicit TestPrintFormat(Connection& cn);
    TestPrintFormat& id(long long v) { return set(QStringLiteral("PrnFrmtId"), v); }
    TestPrintFormat& newId(int v) { return set(QStringLiteral("NewId"), v); }
    TestPrintFormat& kind(int v) { return set(QStringLiteral("OldId"), v); }
    TestPrintFormat& docId(int v) { return set(QStringLiteral("DocId"), v); }
    TestPrintFormat& name(const QString& v) { return set(QStringLiteral("FrmtName"), v); }
    TestPrintFormat& listId(int v) { return set(QStringLiteral("FrmtListId"), v); }
    TestPrintFormat& formListId(int v) { return set(QStringLiteral("FormListId"), v); }
    TestPrintFormat& heading(const QString& v) { return set(QStringLiteral("RptHdng"), v); }
};

// A company's own layout of an entry form (FormDef1, settings); its
// controls are FormDef2 rows.
class TestForm : public TestRow<TestForm> {
public:
    explicit TestForm(AppState& st);
    explicit TestForm(Connection& cn);
    TestForm& id(long long v) { return set(QStringLiteral("FormDef1Id"), v); }
    TestForm& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestForm& name(const QString& v) { return set(QStringLiteral("FormName"), v); }
    TestForm& docId(int v) { return set(QStringLiteral("DocId"), v); }
};

// A control row of an entry form's own layout (FormDef2, settings): a box,
// label or grid column ("FG", its column number in CtrlName2) a company
// shows, hides or names.
class TestFormControl : public TestRow<TestFormControl> {
public:
    explicit TestFormControl(AppState& st);
    explicit TestFormControl(Connection& cn);
    TestFormControl& id(long long v) { return set(QStringLiteral("FormDef2Id"), v); }
    TestFormControl& formId(int v) { return set(QStringLiteral("FormDef1Id"), v); }
    TestFormControl& type(const QString& v) { return set(QStringLiteral("CtrlType"), v); }
    TestFormControl& name(const QString& v) { return set(QStringLiteral("CtrlName"), v); }
    TestFormControl& name2(const QString& v) { return set(QStringLiteral("CtrlName2"), v); }
    TestFormControl& labelName(const QString& v) { return set(QStringLiteral("CtrlLblname"), v); }
    TestFormControl& caption(const QString& v) { return set(QStringLiteral("CtrlCaption"), v); }
    TestFormControl& required(int v) { return set(QStringLiteral("Required"), v); }
};

// Form control rows as the customisation tests give them: every text column
// as written, Required 1 or 0.
struct FormControl {
    long long id = 0;
    int formId = 0;
    QString type, name, name2, labelName, caption;
    int required = 0;
};
void insertFormControls(Connection& cn, const std::vector<FormControl>& rows);

// A city, state or country row of the masters (CityMst, StateMst,
// CountryMst): an id and a name.
class TestPlace : public TestRow<TestPlace> {
public:
    enum class Kind { City, State, Country };
    TestPlace(AppState& st, Kind kind);
    TestPlace(Connection& cn, Kind kind);
    TestPlace& id(long long v) { return set(m_prefix + QStringLiteral("Id"), v); }
    TestPlace& name(const QString& v) { return set(m_prefix + QStringLiteral("Name"), v); }

private:
    QString m_prefix;
};

// A user row (UserMst, security).
class TestUser : public TestRow<TestUser> {
public:
    explicit TestUser(AppState& st);
    explicit TestUser(Connection& cn);
    TestUser& id(long long v) { return set(QStringLiteral("UserId"), v); }
    TestUser& name(const QString& v) { return set(QStringLiteral("UserName"), v); }
    // The password as stored.
    TestUser& password(const QString& v) { return set(QStringLiteral("UserPass"), v); }
};

// The charity scheme's settings row (CharitySet, settings).
class TestCharityScheme : public TestRow<TestCharityScheme> {
public:
    explicit TestCharityScheme(AppState& st);
    explicit TestCharityScheme(Connection& cn);
    TestCharityScheme& id(long long v) { return set(QStringLiteral("CSId"), v); }
    // "1" when the scheme's discount needs asking for.
    TestCharityScheme& discReq(const QString& v) { return set(QStringLiteral("DiscReq"), v); }
    // The service charge on card payments and on the others.
    TestCharityScheme& cardCharge(const QVariant& v) { return set(QStringLiteral("SerChargeCard"), v); }
    TestCharityScheme& otherCharge(const QVariant& v) { return set(QStringLiteral("SerChargeOth"), v); }
};

// A term row (TermMst, masters): a line of terms a document may carry.
class TestTerm : public TestRow<TestTerm> {
public:
    explicit TestTerm(AppState& st);
    explicit TestTerm(Connection& cn);
    TestTerm& id(long long v) { return set(QStringLiteral("TermId"), v); }
    TestTerm& name(const QString& v) { return set(QStringLiteral("TermName"), v); }
};

// An area row (AreaMst, masters) parties belong to.
class TestArea : public TestRow<TestArea> {
public:
    explicit TestArea(AppState& st);
    explicit TestArea(Connection& cn);
    TestArea& id(long long v) { return set(QStringLiteral("AreaId"), v); }
    TestArea& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestArea& code(const QString& v) { return set(QStringLiteral("AreaCode"), v); }
    TestArea& name(const QString& v) { return set(QStringLiteral("AreaName"), v); }
};

// A computer's own godown and cost centre (LclCostSet, settings), by its
// name as the row keeps it.
class TestLocalCost : public TestRow<TestLocalCost> {
public:
    explicit TestLocalCost(AppState& st);
    explicit TestLocalCost(Connection& cn);
    TestLocalCost& id(long long v) { return set(QStringLiteral("LclCostSetId"), v); }
    TestLocalCost& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestLocalCost& computer(const QString& v) { return set(QStringLiteral("CompName"), v); }
    TestLocalCost& gdnId(long long v) { return set(QStringLiteral("GdnId"), v); }
    TestLocalCost& costId(long long v) { return set(QStringLiteral("CostId"), v); }
};

// A product's minimum and maximum level in one godown (PrdGdnSet, masters).
class TestGodownLevel : public TestRow<TestGodownLevel> {
public:
    explicit TestGodownLevel(AppState& st);
    TestGodownLevel& id(long long v) { return set(QStringLiteral("PrdGdnSetId"), v); }
    TestGodownLevel& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestGodownLevel& prdId(long long v) { return set(QStringLiteral("PrdId"), v); }
    TestGodownLevel& gdnId(long long v) { return set(QStringLiteral("GdnId"), v); }
    TestGodownLevel& min(double v) { return set(QStringLiteral("MinLevel"), v); }
    TestGodownLevel& max(double v) { return set(QStringLiteral("MaxLevel"), v); }
};

// A product's rates in one godown from a date (PrdGdnRate, masters).
class TestGodownRate : public TestRow<TestGodownRate> {
public:
    explicit TestGodownRate(AppState& st);
    explicit TestGodownRate(Connection& cn);
    TestGodownRate& id(long long v) { return set(QStringLiteral("PGRId"), v); }
    TestGodownRate& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestGodownRate& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestGodownRate& prdId(long long v) { return set(QStringLiteral("PrdId"), v); }
    TestGodownRate& gdnId(long long v) { return set(QStringLiteral("GdnId"), v); }
    TestGodownRate& unitId(int v) { return set(QStringLiteral("UnitId"), v); }
    TestGodownRate& date(const QDate& v) { return set(QStringLiteral("RateDate"), v); }
    TestGodownRate& purRate(double v) { return set(QStringLiteral("PurRate"), v); }
    TestGodownRate& salRate(double v) { return set(QStringLiteral("SalRate"), v); }
    TestGodownRate& mrp(double v) { return set(QStringLiteral("MRP"), v); }
};

// A document kind's print margins (Frmt1, formats), in lines.
class TestPrintMargins : public TestRow<TestPrintMargins> {
public:
    explicit TestPrintMargins(AppState& st);
    explicit TestPrintMargins(Connection& cn);
    TestPrintMargins& id(long long v) { return set(QStringLiteral("FrmtId"), v); }
    TestPrintMargins& docId(long long v) { return set(QStringLiteral("DocId"), v); }
    // "Text" or "Graphics".
    TestPrintMargins& name(const QString& v) { return set(QStringLiteral("FrmtName"), v); }
    TestPrintMargins& top(int v) { return set(QStringLiteral("TopMargin"), v); }
    TestPrintMargins& bottom(int v) { return set(QStringLiteral("BotMargin"), v); }
};

// A counter customer row (CntMst, counter database).
class TestCounterCustomer : public TestRow<TestCounterCustomer> {
public:
    explicit TestCounterCustomer(AppState& st);
    explicit TestCounterCustomer(Connection& cn);
    TestCounterCustomer& id(long long v) { return set(QStringLiteral("CNTId"), v); }
    TestCounterCustomer& code(const QString& v) { return set(QStringLiteral("CNTCode"), v); }
    // First, middle and last name.
    TestCounterCustomer& names(const QString& first, const QString& middle, const QString& last)
    {
        return set(QStringLiteral("FName"), first)
            .set(QStringLiteral("MName"), middle)
            .set(QStringLiteral("LName"), last);
    }
};

// A commission entry row (CommEnt, year) a payment may be made from.
class TestCommission : public TestRow<TestCommission> {
public:
    explicit TestCommission(AppState& st);
    explicit TestCommission(Connection& cn);
    TestCommission& id(long long v) { return set(QStringLiteral("CommEntId"), v); }
    TestCommission& spId(long long v) { return set(QStringLiteral("SPId"), v); }
    TestCommission& date(const QDate& v) { return set(QStringLiteral("CommDate"), v); }
    TestCommission& amount(double v) { return set(QStringLiteral("Commission"), v); }
};

// A voucher's count of one currency note (File4, year).
class TestVoucherNote : public TestRow<TestVoucherNote> {
public:
    explicit TestVoucherNote(AppState& st);
    explicit TestVoucherNote(Connection& cn);
    TestVoucherNote& id(long long v) { return set(QStringLiteral("File4Id"), v); }
    TestVoucherNote& file1Id(long long v) { return set(QStringLiteral("File1Id"), v); }
    // The note's face value and how many.
    TestVoucherNote& note(long long v) { return set(QStringLiteral("Note"), v); }
    TestVoucherNote& count(double v) { return set(QStringLiteral("Nos"), v); }
};

// A row of a bill-wise ageing run (TmpBW, work database): the run's id in
// TmpBWId, one item and its balance.
class TestAgeingRow : public TestRow<TestAgeingRow> {
public:
    explicit TestAgeingRow(AppState& st);
    explicit TestAgeingRow(Connection& cn);
    TestAgeingRow& runId(long long v) { return set(QStringLiteral("TmpBWId"), v); }
    TestAgeingRow& no(const QVariant& v) { return set(QStringLiteral("DocNo"), v); }
    TestAgeingRow& date(const QDate& v) { return set(QStringLiteral("DocDate"), v); }
    TestAgeingRow& balance(double v) { return set(QStringLiteral("BalAmt"), v); }
    // The date the run ages to.
    TestAgeingRow& asOn(const QDate& v) { return set(QStringLiteral("CurDate"), v); }
};

// A row of a reminder letters run (RemLet, work database): the run's id
// in RemLetId, a debtor and the balance.
class TestReminder : public TestRow<TestReminder> {
public:
    explicit TestReminder(AppState& st);
    explicit TestReminder(Connection& cn);
    TestReminder& runId(long long v) { return set(QStringLiteral("RemLetId"), v); }
    TestReminder& actId(long long v) { return set(QStringLiteral("ActId"), v); }
    TestReminder& balance(double v) { return set(QStringLiteral("DrBal"), v); }
};

// A company's choice of a window's options for a year (FormDef, settings):
// the options as a string of digits in Ext1. The table has no key.
class TestFormOptions : public TestRow<TestFormOptions> {
public:
    explicit TestFormOptions(AppState& st);
    explicit TestFormOptions(Connection& cn);
    TestFormOptions& name(const QString& v) { return set(QStringLiteral("FormName"), v); }
    TestFormOptions& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestFormOptions& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestFormOptions& ext1(const QString& v) { return set(QStringLiteral("Ext1"), v); }
};

// The heading lines of a company's documents of one kind (RptHead,
// settings). The table has no key.
class TestReportHeading : public TestRow<TestReportHeading> {
public:
    explicit TestReportHeading(AppState& st);
    explicit TestReportHeading(Connection& cn);
    TestReportHeading& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestReportHeading& docId(int v) { return set(QStringLiteral("DocId"), v); }
    // Line 1 to 5.
    TestReportHeading& line(int n, const QString& v) { return set(QStringLiteral("Line%1").arg(n), v); }
};

// A location row (LocMst, masters): the company's branches, keyed by LocPk.
class TestLocation : public TestRow<TestLocation> {
public:
    explicit TestLocation(AppState& st);
    explicit TestLocation(Connection& cn);
    TestLocation& pk(long long v) { return set(QStringLiteral("LocPk"), v); }
    TestLocation& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestLocation& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestLocation& code(const QString& v) { return set(QStringLiteral("LocCode"), v); }
    TestLocation& name(const QString& v) { return set(QStringLiteral("LocName"), v); }
    TestLocation& add1(const QString& v) { return set(QStringLiteral("LocAdd1"), v); }
    TestLocation& cityId(long long v) { return set(QStringLiteral("LocCityId"), v); }
    TestLocation& stateId(long long v) { return set(QStringLiteral("LocStateId"), v); }
    TestLocation& countryId(long long v) { return set(QStringLiteral("LocCountryId"), v); }
    TestLocation& remark(const QString& v) { return set(QStringLiteral("LocRmk"), v); }
};

// A godown master row (GdnMst).
class TestGodown : public TestRow<TestGodown> {
public:
    explicit TestGodown(AppState& st);
    explicit TestGodown(Connection& cn);
    TestGodown& id(long long v) { return set(QStringLiteral("GdnId"), v); }
    TestGodown& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestGodown& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestGodown& code(const QString& v) { return set(QStringLiteral("GdnCode"), v); }
    TestGodown& name(const QString& v) { return set(QStringLiteral("GdnName"), v); }
};

// A cost centre master row (CostMst).
class TestCostCentre : public TestRow<TestCostCentre> {
public:
    explicit TestCostCentre(AppState& st);
    explicit TestCostCentre(Connection& cn);
    TestCostCentre& id(long long v) { return set(QStringLiteral("CostId"), v); }
    TestCostCentre& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestCostCentre& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestCostCentre& code(const QString& v) { return set(QStringLiteral("CostCode"), v); }
    TestCostCentre& name(const QString& v) { return set(QStringLiteral("CostName"), v); }
};

// An account group row (ActGrpMst).
class TestAccountGroup : public TestRow<TestAccountGroup> {
public:
    explicit TestAccountGroup(AppState& st);
    explicit TestAccountGroup(Connection& cn);
    TestAccountGroup& id(long long v) { return set(QStringLiteral("ActGrpId"), v); }
    TestAccountGroup& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestAccountGroup& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestAccountGroup& name(const QString& v) { return set(QStringLiteral("ActGrpName"), v); }
    // "CASH", "PRTY", "ASST" and the like.
    TestAccountGroup& type(const QString& v) { return set(QStringLiteral("ActGrpType"), v); }
    TestAccountGroup& code(const QString& v) { return set(QStringLiteral("ActGrpCode"), v); }
    TestAccountGroup& ext(const QString& v) { return set(QStringLiteral("ActGrpExt"), v); }
};

// A unit master row (UnitMst); units belong to no company.
class TestUnit : public TestRow<TestUnit> {
public:
    explicit TestUnit(AppState& st);
    explicit TestUnit(Connection& cn);
    TestUnit& id(long long v) { return set(QStringLiteral("UnitId"), v); }
    TestUnit& name(const QString& v) { return set(QStringLiteral("UnitName"), v); }
    TestUnit& shortName(const QString& v) { return set(QStringLiteral("UnitSName"), v); }
    TestUnit& uqc(const QString& v) { return set(QStringLiteral("GSTUQC"), v); }
};

// An opening balance row (OpBal) of the year: a debit positive, a credit
// negative.
class TestOpeningBalance : public TestRow<TestOpeningBalance> {
public:
    explicit TestOpeningBalance(AppState& st);
    explicit TestOpeningBalance(Connection& cn);
    TestOpeningBalance& id(long long v) { return set(QStringLiteral("OpBalId"), v); }
    TestOpeningBalance& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestOpeningBalance& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestOpeningBalance& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestOpeningBalance& costId(long long v) { return set(QStringLiteral("CostId"), v); }
    TestOpeningBalance& userId(int v) { return set(QStringLiteral("UserId"), v); }
    TestOpeningBalance& sttsId(const QString& v) { return set(QStringLiteral("SttsId"), v); }
    TestOpeningBalance& pref(const QString& v) { return set(QStringLiteral("DocPref"), v); }
    TestOpeningBalance& no(const QVariant& v) { return set(QStringLiteral("DocNo"), v); }
    TestOpeningBalance& date(const QDate& v) { return set(QStringLiteral("DocDate"), v); }
    TestOpeningBalance& actId(long long v) { return set(QStringLiteral("ActId"), v); }
    TestOpeningBalance& amount(double v) { return set(QStringLiteral("OpAmt"), v); }
    TestOpeningBalance& remark(const QString& v) { return set(QStringLiteral("OpRmk"), v); }
};

// A batch row (PrdEnt, year): the product's batch number and its expiry as
// the text "dd/Mmm/yyyy".
class TestBatch : public TestRow<TestBatch> {
public:
    explicit TestBatch(AppState& st);
    explicit TestBatch(Connection& cn);
    TestBatch& id(long long v) { return set(QStringLiteral("PrdEntId"), v); }
    TestBatch& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestBatch& prdId(long long v) { return set(QStringLiteral("PrdId"), v); }
    TestBatch& no(const QString& v) { return set(QStringLiteral("RgEntNo"), v); }
    TestBatch& expiry(const QString& v) { return set(QStringLiteral("RgPgNo"), v); }
};

// A batch movement row (PrdEntDet, year): one document line's quantity in
// or out of a batch.
class TestBatchMove : public TestRow<TestBatchMove> {
public:
    explicit TestBatchMove(AppState& st);
    explicit TestBatchMove(Connection& cn);
    TestBatchMove& id(long long v) { return set(QStringLiteral("PrdEntDetId"), v); }
    TestBatchMove& batchId(const QVariant& v) { return set(QStringLiteral("PrdEntId"), v); }
    TestBatchMove& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestBatchMove& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestBatchMove& gdnId(long long v) { return set(QStringLiteral("GdnId"), v); }
    TestBatchMove& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestBatchMove& spId(long long v) { return set(QStringLiteral("SPId"), v); }
    TestBatchMove& spDetId(long long v) { return set(QStringLiteral("SPDetId"), v); }
    TestBatchMove& sf1Id(long long v) { return set(QStringLiteral("SF1Id"), v); }
    TestBatchMove& sf2Id(long long v) { return set(QStringLiteral("SF2Id"), v); }
    TestBatchMove& docId(int v) { return set(QStringLiteral("DocId"), v); }
    TestBatchMove& date(const QDate& v) { return set(QStringLiteral("DocDate"), v); }
    TestBatchMove& pref(const QString& v) { return set(QStringLiteral("DocPref"), v); }
    TestBatchMove& no(const QVariant& v) { return set(QStringLiteral("DocNo"), v); }
    TestBatchMove& qty(double v) { return set(QStringLiteral("PrdQty"), v); }
    TestBatchMove& rate(double v) { return set(QStringLiteral("PrdRate"), v); }
    TestBatchMove& unitId(long long v) { return set(QStringLiteral("UnitId"), v); }
    TestBatchMove& basQty(double v) { return set(QStringLiteral("BasQty"), v); }
    TestBatchMove& basRate(double v) { return set(QStringLiteral("BasRate"), v); }
    TestBatchMove& rate1(double v) { return set(QStringLiteral("Rate1"), v); }
    TestBatchMove& rate2(double v) { return set(QStringLiteral("Rate2"), v); }
    TestBatchMove& mrp(double v) { return set(QStringLiteral("MRPRate"), v); }
};

// A product's rate row (PrtyWRate, masters): RateType "1" for everyone,
// "2" for the party in ActId.
class TestPartyRate : public TestRow<TestPartyRate> {
public:
    explicit TestPartyRate(AppState& st);
    explicit TestPartyRate(Connection& cn);
    TestPartyRate& id(long long v) { return set(QStringLiteral("PrtyWRateId"), v); }
    TestPartyRate& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestPartyRate& prdId(long long v) { return set(QStringLiteral("PrdId"), v); }
    TestPartyRate& unitId(int v) { return set(QStringLiteral("UnitId"), v); }
    TestPartyRate& rateType(const QString& v) { return set(QStringLiteral("RateType"), v); }
    TestPartyRate& date(const QDate& v) { return set(QStringLiteral("RateDate"), v); }
    TestPartyRate& actId(long long v) { return set(QStringLiteral("ActId"), v); }
    TestPartyRate& purRate(double v) { return set(QStringLiteral("PurRate"), v); }
    TestPartyRate& salRate(double v) { return set(QStringLiteral("SalRate"), v); }
    TestPartyRate& mrp(double v) { return set(QStringLiteral("MRP"), v); }
    TestPartyRate& rateA(double v) { return set(QStringLiteral("RateA"), v); }
    TestPartyRate& defType(const QString& v) { return set(QStringLiteral("DefType"), v); }
    TestPartyRate& discRate(double v) { return set(QStringLiteral("DiscRate"), v); }
    TestPartyRate& taxType(int v) { return set(QStringLiteral("TaxType"), v); }
    TestPartyRate& taxRate(double v) { return set(QStringLiteral("TaxRate"), v); }
    TestPartyRate& sgst(double v) { return set(QStringLiteral("SGSTRate"), v); }
    TestPartyRate& igst(double v) { return set(QStringLiteral("IGSTRate"), v); }
    TestPartyRate& cess(double v) { return set(QStringLiteral("CESSRate"), v); }
};

// An account group's rates of a product (ActGrpDisc, masters) from a date.
class TestGroupRate : public TestRow<TestGroupRate> {
public:
    explicit TestGroupRate(AppState& st);
    explicit TestGroupRate(Connection& cn);
    TestGroupRate& id(long long v) { return set(QStringLiteral("AGDId"), v); }
    TestGroupRate& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestGroupRate& date(const QDate& v) { return set(QStringLiteral("AGDDate"), v); }
    TestGroupRate& grpId(long long v) { return set(QStringLiteral("ActGrpId"), v); }
    TestGroupRate& prdId(long long v) { return set(QStringLiteral("PrdId"), v); }
    TestGroupRate& disc1(double v) { return set(QStringLiteral("DiscRate1"), v); }
    TestGroupRate& disc2(double v) { return set(QStringLiteral("DiscRate2"), v); }
    TestGroupRate& mrp(double v) { return set(QStringLiteral("MRPRate"), v); }
    TestGroupRate& stkRate(double v) { return set(QStringLiteral("StkRate"), v); }
    TestGroupRate& retailRate(double v) { return set(QStringLiteral("RetailRate"), v); }
    TestGroupRate& taxType(int v) { return set(QStringLiteral("TaxType"), v); }
    TestGroupRate& taxRate(double v) { return set(QStringLiteral("TaxRate"), v); }
    TestGroupRate& purRate(double v) { return set(QStringLiteral("PurRate"), v); }
};

// A product's unit conversion row (UnitCnv, masters): one FrUnitId is
// Factor ToUnitId.
class TestUnitConversion : public TestRow<TestUnitConversion> {
public:
    explicit TestUnitConversion(AppState& st);
    explicit TestUnitConversion(Connection& cn);
    TestUnitConversion& id(long long v) { return set(QStringLiteral("UnitCnvId"), v); }
    TestUnitConversion& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestUnitConversion& prdId(long long v) { return set(QStringLiteral("PrdId"), v); }
    TestUnitConversion& fromUnit(int v) { return set(QStringLiteral("FrUnitId"), v); }
    TestUnitConversion& toUnit(int v) { return set(QStringLiteral("ToUnitId"), v); }
    TestUnitConversion& factor(double v) { return set(QStringLiteral("Factor"), v); }
};

// An opening stock row (OpStk, year).
class TestOpeningStock : public TestRow<TestOpeningStock> {
public:
    explicit TestOpeningStock(AppState& st);
    explicit TestOpeningStock(Connection& cn);
    TestOpeningStock& id(long long v) { return set(QStringLiteral("OpStkId"), v); }
    TestOpeningStock& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestOpeningStock& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestOpeningStock& gdnId(long long v) { return set(QStringLiteral("GdnId"), v); }
    TestOpeningStock& costId(long long v) { return set(QStringLiteral("CostId"), v); }
    TestOpeningStock& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestOpeningStock& docId(int v) { return set(QStringLiteral("DocId"), v); }
    TestOpeningStock& prdId(long long v) { return set(QStringLiteral("PrdId"), v); }
    TestOpeningStock& qty(double v) { return set(QStringLiteral("Qty"), v); }
    // The free quantity.
    TestOpeningStock& qty1(double v) { return set(QStringLiteral("Qty1"), v); }
    TestOpeningStock& unitId(long long v) { return set(QStringLiteral("UnitId"), v); }
    TestOpeningStock& rate(double v) { return set(QStringLiteral("Rate"), v); }
    TestOpeningStock& basQty(double v) { return set(QStringLiteral("BasQty"), v); }
    TestOpeningStock& basRate(double v) { return set(QStringLiteral("BasRate"), v); }
    TestOpeningStock& taxType(const QVariant& v) { return set(QStringLiteral("TaxType"), v); }
    TestOpeningStock& taxRate(const QVariant& v) { return set(QStringLiteral("TaxRate"), v); }
};

// A stock journal header row (SF1, year): an adjustment, a transfer.
class TestStockHeader : public TestRow<TestStockHeader> {
public:
    explicit TestStockHeader(AppState& st);
    explicit TestStockHeader(Connection& cn);
    TestStockHeader& id(long long v) { return set(QStringLiteral("SF1Id"), v); }
    TestStockHeader& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestStockHeader& oldId(const QVariant& v) { return set(QStringLiteral("OldId"), v); }
    TestStockHeader& pref(const QString& v) { return set(QStringLiteral("DocPrefix"), v); }
    TestStockHeader& no(const QVariant& v) { return set(QStringLiteral("DocNo"), v); }
    TestStockHeader& locId(int v) { return set(QStringLiteral("LocId"), v); }
    TestStockHeader& gdnId(long long v) { return set(QStringLiteral("GdnId"), v); }
    TestStockHeader& docId(int v) { return set(QStringLiteral("DocId"), v); }
    TestStockHeader& date(const QDate& v) { return set(QStringLiteral("DocDate"), v); }
    TestStockHeader& partyId(long long v) { return set(QStringLiteral("PartyId"), v); }
    TestStockHeader& linkId(long long v) { return set(QStringLiteral("LinkId"), v); }
    TestStockHeader& sttsId(int v) { return set(QStringLiteral("SttsId"), v); }
};

// A stock journal line row (SF2, year) under an SF1 header.
class TestStockLine : public TestRow<TestStockLine> {
public:
    explicit TestStockLine(AppState& st);
    explicit TestStockLine(Connection& cn);
    TestStockLine& id(long long v) { return set(QStringLiteral("SF2Id"), v); }
    TestStockLine& sf1Id(long long v) { return set(QStringLiteral("SF1Id"), v); }
    TestStockLine& srNo(int v) { return set(QStringLiteral("SrNo"), v); }
    TestStockLine& prdId(long long v) { return set(QStringLiteral("PrdId"), v); }
    TestStockLine& qty(double v) { return set(QStringLiteral("Qty"), v); }
    TestStockLine& unitId(long long v) { return set(QStringLiteral("UnitId"), v); }
    TestStockLine& rate(double v) { return set(QStringLiteral("Rate"), v); }
    TestStockLine& basQty(double v) { return set(QStringLiteral("BasQty"), v); }
    TestStockLine& basRate(double v) { return set(QStringLiteral("BasRate"), v); }
    TestStockLine& gdnId(long long v) { return set(QStringLiteral("PGdnId"), v); }
    // The free quantity.
    TestStockLine& qty1(double v) { return set(QStringLiteral("Qty1"), v); }
};

// A main product group row (PrdGrpMn, masters).
class TestProductMainGroup : public TestRow<TestProductMainGroup> {
public:
    explicit TestProductMainGroup(AppState& st);
    explicit TestProductMainGroup(Connection& cn);
    TestProductMainGroup& id(long long v) { return set(QStringLiteral("PrdGrpMnId"), v); }
    TestProductMainGroup& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestProductMainGroup& name(const QString& v) { return set(QStringLiteral("PrdGrpMnName"), v); }
    TestProductMainGroup& code(const QString& v) { return set(QStringLiteral("PrdGrpMnCode"), v); }
};

// A product group row (PrdGrpMst, masters) under a main group.
class TestProductGroup : public TestRow<TestProductGroup> {
public:
    explicit TestProductGroup(AppState& st);
    explicit TestProductGroup(Connection& cn);
    TestProductGroup& id(long long v) { return set(QStringLiteral("PrdGrpId"), v); }
    TestProductGroup& newId(const QVariant& v) { return set(QStringLiteral("NewId"), v); }
    TestProductGroup& name(const QString& v) { return set(QStringLiteral("PrdGrpName"), v); }
    TestProductGroup& mainId(long long v) { return set(QStringLiteral("PrdGrpMnId"), v); }
    TestProductGroup& code(const QString& v) { return set(QStringLiteral("PrdGrpCode"), v); }
};
