// The rows of a trade document, typed: its header (SP, and the pending
// header SPT), its lines (SPDet, SPDetT), its stock journal (SF1, SF2), and
// its batches and batch movements (PrdEnt, PrdEntDet). Each record lists its
// columns once; a field left empty is not written, so it keeps what the row
// holds (Null in a new row), and a Null read back leaves it empty.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"
#include "trade/DocParts.h"
#include "trade/DocRows.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <concepts>
#include <optional>

namespace TradeRecords {

// A column: empty (not written) or a value. A line's optional (an id none
// while its cell is empty) is no column's value: each writer says what none
// writes (value_or(0) today), so assigning one does not compile.
template <class T>
struct Col : std::optional<T> {
    using std::optional<T>::optional;
    constexpr Col() = default;
    template <class U>
    Col(const std::optional<U>&) = delete;
    template <class U>
    Col& operator=(const std::optional<U>&) = delete;
    template <std::same_as<Col> C>
    friend constexpr bool operator==(const C& a, const C& b)
    {
        return static_cast<const std::optional<T>&>(a) == static_cast<const std::optional<T>&>(b);
    }
};

// A document header.
struct Header {
    Col<long long> spId;
    Col<int> newId, oldId;
    Col<QString> sttsId;
    Col<int> locId;
    Col<long long> gdnId;
    Col<long long> sManId;
    Col<int> docId;
    Col<QString> docPref;
    Col<long long> docNo;
    Col<QDate> docDate;
    Col<long long> grp1Id, act1Id;  // the account posted: the party's, or cash
    Col<long long> grp2Id, act2Id;  // the sales or purchase account
    Col<long long> cntId;           // the party, for cash documents too
    Col<QString> dueDays;
    Col<QString> dcNo;  // purchases: the goods received note taken
    Col<QDate> dcDate;
    Col<QString> poNo;
    Col<QDate> poDate;
    Col<QString> dispThrough, dispDocNo;
    Col<QDate> dispDocDate;
    Col<QString> destination, termsDelevary;
    Col<QString> billNo;  // purchases: the supplier's bill
    Col<QDate> billDate;
    Col<double> discRate, discVal;
    Col<QString> sTaxType;
    Col<double> sTaxRate, sTaxVal;
    Col<double> surRate, surVal;
    Col<double> totRate, totVal;  // free goods
    Col<double> addOthRate, addOthVal, lessOthRate, lessOthVal;
    Col<double> roundUp;
    Col<double> amtRct;
    Col<QDate> issDate;
    Col<QString> issTime;  // sales: the doctor's id
    Col<QDate> remvDate;
    Col<QString> remvTime;  // sales: the area's id
    Col<QString> docRmk;
    Col<long long> file1Id;
    Col<QString> vehNo;  // sales: the doctor's name
    Col<QString> lrNo;
    Col<QDate> lrDate;
    Col<QString> freightType;  // "1" to pay, "2" paid
    Col<double> freightVal;
    Col<QString> tptName;   // sales: the patient's name
    Col<long long> linkId;  // a challan or note: the bill that took it; an in-bill return and its bill: each other
    Col<long long> dcgrn;   // the challan or goods received note the document came from
    Col<QString> upStk;     // "1" moves stock, "2" does not
    Col<int> userId;
    Col<long long> costId;
    Col<QString> spExt;
    Col<int> mOut;
    Col<QDate> edt;
    Col<QDate> mdt;  // when the document went to the server
    Col<double> distKm;
    Col<QString> trptMode;
    Col<QString> vehNo1;  // the vehicle's number

    friend bool operator==(const Header&, const Header&) = default;

    template <class R, class F>
    static void columns(R& r, F&& f)
    {
        f("SPId", r.spId), f("NewId", r.newId), f("OldId", r.oldId), f("SttsId", r.sttsId), f("LocId", r.locId);
        f("GdnId", r.gdnId), f("SManId", r.sManId), f("DocId", r.docId), f("DocPref", r.docPref);
        f("DocNo", r.docNo), f("DocDate", r.docDate), f("Grp1Id", r.grp1Id), f("Act1Id", r.act1Id);
        f("Grp2Id", r.grp2Id), f("Act2Id", r.act2Id), f("CNTId", r.cntId), f("DueDays", r.dueDays);
        f("DcNo", r.dcNo), f("DcDate", r.dcDate), f("PONo", r.poNo), f("PODate", r.poDate);
        f("DispThrough", r.dispThrough), f("DispDocNo", r.dispDocNo), f("DispDocDate", r.dispDocDate);
        f("Destination", r.destination), f("TermsDelevary", r.termsDelevary), f("BillNo", r.billNo);
        f("BillDate", r.billDate), f("DiscRate", r.discRate), f("DiscVal", r.discVal), f("STaxType", r.sTaxType);
        f("STaxRate", r.sTaxRate), f("STaxVal", r.sTaxVal), f("SurRate", r.surRate), f("SurVal", r.surVal);
        f("TOTRate", r.totRate), f("TOTVal", r.totVal), f("AddOthRate", r.addOthRate);
        f("AddOthVal", r.addOthVal), f("LessOthRate", r.lessOthRate), f("LessOthVal", r.lessOthVal);
        f("RoundUp", r.roundUp), f("AmtRct", r.amtRct), f("IssDate", r.issDate), f("IssTime", r.issTime);
        f("RemvDate", r.remvDate), f("RemvTime", r.remvTime), f("DocRmk", r.docRmk), f("File1Id", r.file1Id);
        f("VehNo", r.vehNo), f("LRNo", r.lrNo), f("LRDate", r.lrDate), f("FreightType", r.freightType);
        f("FreightVal", r.freightVal), f("TPTName", r.tptName), f("LinkId", r.linkId), f("DCGRN", r.dcgrn);
        f("UpStk", r.upStk), f("UserId", r.userId), f("CostId", r.costId), f("SPExt", r.spExt);
        f("MOut", r.mOut), f("EDT", r.edt), f("MDT", r.mdt), f("DistKM", r.distKm), f("TrptMode", r.trptMode);
        f("VehNo1", r.vehNo1);
    }
};

// A document line.
struct Line {
    Col<long long> spDetId, spId;
    Col<int> srNo;
    Col<long long> prdId;
    Col<double> qty;  // billed, without the free quantity
    Col<long long> unitId;
    Col<double> rate;             // the actual rate
    Col<double> basQty, basRate;  // billed and free quantity, and the rate, in the first unit
    Col<double> mrpRate;
    Col<QString> retlCode;
    Col<double> disc1Rate, disc1Val;
    Col<double> disc2Rate, disc2Val;  // sales: purchase rate and second discount; purchases: stockist and retail rates
    Col<double> exRate, exPUnit;      // the line's tax when tax is entered in the lines
    Col<QString> rgEntNo;             // the batch number
    Col<QString> rgPgNo;              // the expiry, dd/MMM/yyyy
    Col<QString> prdExt3, prdExt4;    // purchases: PrdExt4 the retail code's serial
    Col<QString> prdExt5;             // the tax type's code, when tax is entered in the lines
    Col<double> qty1;                 // the free quantity
    Col<double> qty2, qty3;           // sales: the pack and the second quantity
    Col<double> qty4;                 // the rate as typed, before its scheme
    Col<double> qty5;                 // sales: the third quantity
    Col<QString> spDetExt;
    Col<long long> pGdnId;  // the line's godown
    Col<double> exumRate, salRate;
    Col<QString> lnkDocNo;    // the challan or note the line came from
    Col<long long> lnkTrnId;  // and its SPId
    Col<double> addOnFG, addOth, lessOth;
    Col<double> disc3Rate, disc3Val;
    Col<QDate> dateMfg;
    Col<double> bestBefore;
    Col<double> exVal;  // purchases: the line's addition
    Col<double> sgstRate, sgstVal, igstRate, igstVal, cessRate, cessVal;
    Col<QDate> dcDateNew;
    Col<double> landRate;

    friend bool operator==(const Line&, const Line&) = default;

    template <class R, class F>
    static void columns(R& r, F&& f)
    {
        f("SPDetId", r.spDetId), f("SPId", r.spId), f("SrNo", r.srNo), f("PrdId", r.prdId), f("Qty", r.qty);
        f("UnitId", r.unitId), f("Rate", r.rate), f("BasQty", r.basQty), f("BasRate", r.basRate);
        f("MRPRate", r.mrpRate), f("RetlCode", r.retlCode), f("Disc1Rate", r.disc1Rate);
        f("Disc1Val", r.disc1Val), f("Disc2Rate", r.disc2Rate), f("Disc2Val", r.disc2Val), f("ExRate", r.exRate);
        f("ExPUnit", r.exPUnit), f("RgEntNo", r.rgEntNo), f("RgPgNo", r.rgPgNo), f("PrdExt3", r.prdExt3);
        f("PrdExt4", r.prdExt4), f("PrdExt5", r.prdExt5), f("Qty1", r.qty1), f("Qty2", r.qty2), f("Qty3", r.qty3);
        f("Qty4", r.qty4), f("Qty5", r.qty5), f("SPDetExt", r.spDetExt), f("PGdnId", r.pGdnId);
        f("ExumRate", r.exumRate), f("SalRate", r.salRate), f("LnkDocNo", r.lnkDocNo), f("LnkTrnId", r.lnkTrnId);
        f("AddOnFG", r.addOnFG), f("AddOth", r.addOth), f("LessOth", r.lessOth), f("Disc3Rate", r.disc3Rate);
        f("Disc3Val", r.disc3Val), f("DateMfg", r.dateMfg), f("BestBefore", r.bestBefore), f("ExVal", r.exVal);
        f("SGSTRate", r.sgstRate), f("SGSTVal", r.sgstVal), f("IGSTRate", r.igstRate), f("IGSTVal", r.igstVal);
        f("CESSRate", r.cessRate), f("CESSVal", r.cessVal), f("DCDateNew", r.dcDateNew);
        f("LandRate", r.landRate);
    }
};

// The stock journal's header of a document.
struct StockHeader {
    Col<long long> sf1Id;
    Col<QString> docPrefix;
    Col<long long> docNo;
    Col<int> newId, oldId;
    Col<long long> sManId;
    Col<int> locId, userId;
    Col<long long> gdnId, costId;
    Col<int> docId;
    Col<QDate> docDate;
    Col<long long> partyId, linkId;
    Col<int> sttsId;
    Col<QString> sf1Ext;

    friend bool operator==(const StockHeader&, const StockHeader&) = default;

    template <class R, class F>
    static void columns(R& r, F&& f)
    {
        f("SF1Id", r.sf1Id), f("DocPrefix", r.docPrefix), f("DocNo", r.docNo), f("NewId", r.newId);
        f("OldId", r.oldId), f("SManId", r.sManId), f("LocId", r.locId), f("UserId", r.userId);
        f("GdnId", r.gdnId), f("CostId", r.costId), f("DocId", r.docId), f("DocDate", r.docDate);
        f("PartyId", r.partyId), f("LinkId", r.linkId), f("SttsId", r.sttsId), f("SF1Ext", r.sf1Ext);
    }
};

// A line of the stock journal.
struct StockLine {
    Col<long long> sf2Id, sf1Id;
    Col<int> srNo;
    Col<long long> prdId;
    Col<double> qty;  // billed and free
    Col<long long> unitId;
    Col<double> rate;
    Col<QString> sf2Ext;
    Col<double> basQty, basRate;
    Col<long long> pGdnId;
    Col<double> qty1;  // the free quantity

    friend bool operator==(const StockLine&, const StockLine&) = default;

    template <class R, class F>
    static void columns(R& r, F&& f)
    {
        f("SF2Id", r.sf2Id), f("SF1Id", r.sf1Id), f("SrNo", r.srNo), f("PrdId", r.prdId), f("Qty", r.qty);
        f("UnitId", r.unitId), f("Rate", r.rate), f("SF2Ext", r.sf2Ext), f("BasQty", r.basQty);
        f("BasRate", r.basRate), f("PGdnId", r.pGdnId), f("Qty1", r.qty1);
    }
};

// A batch of a product.
struct Batch {
    Col<long long> prdEntId;
    Col<int> newId;
    Col<long long> prdId;
    Col<QString> rgEntNo;  // the batch number
    Col<QString> rgPgNo;   // the expiry, dd/MMM/yyyy
    Col<QDate> mfgDate;
    Col<QString> prdExt3, prdExt4, prdExt5;
    Col<double> bestBfr;

    friend bool operator==(const Batch&, const Batch&) = default;

    template <class R, class F>
    static void columns(R& r, F&& f)
    {
        f("PrdEntId", r.prdEntId), f("NewId", r.newId), f("PrdId", r.prdId), f("RgEntNo", r.rgEntNo);
        f("RgPgNo", r.rgPgNo), f("MfgDate", r.mfgDate), f("PrdExt3", r.prdExt3), f("PrdExt4", r.prdExt4);
        f("PrdExt5", r.prdExt5), f("BestBfr", r.bestBfr);
    }
};

// A document line's movement of a batch.
struct BatchMove {
    Col<long long> prdEntDetId, prdEntId;
    Col<int> newId, oldId;
    Col<long long> gdnId;
    Col<int> locId;
    Col<long long> spId, spDetId, sf1Id, sf2Id;
    Col<int> docId;
    Col<QDate> docDate;
    Col<QString> docPref;
    Col<long long> docNo;
    Col<double> prdQty;  // billed and free, in the line's unit
    Col<double> prdRate;
    Col<long long> unitId;
    Col<double> basQty, basRate;
    Col<double> qty1, qty2, qty3;
    Col<double> rate1, rate2;  // the batch's stockist and retail rates
    Col<double> mrpRate;
    Col<long long> costId;
    Col<int> userId;
    Col<QString> ext;  // purchases: the retail code

    friend bool operator==(const BatchMove&, const BatchMove&) = default;

    template <class R, class F>
    static void columns(R& r, F&& f)
    {
        f("PrdEntDetId", r.prdEntDetId), f("PrdEntId", r.prdEntId), f("NewId", r.newId), f("OldId", r.oldId);
        f("GdnId", r.gdnId), f("LocId", r.locId), f("SPId", r.spId), f("SPDetId", r.spDetId);
        f("SF1Id", r.sf1Id), f("SF2Id", r.sf2Id), f("DocId", r.docId), f("DocDate", r.docDate);
        f("DocPref", r.docPref), f("DocNo", r.docNo), f("PrdQty", r.prdQty), f("PrdRate", r.prdRate);
        f("UnitId", r.unitId), f("BasQty", r.basQty), f("BasRate", r.basRate), f("Qty1", r.qty1);
        f("Qty2", r.qty2), f("Qty3", r.qty3), f("Rate1", r.rate1), f("Rate2", r.rate2);
        f("MRPRate", r.mrpRate), f("CostId", r.costId), f("UserId", r.userId), f("Ext", r.ext);
    }
};

namespace detail {
void assign(Col<int>& c, const QVariant& v);
void assign(Col<long long>& c, const QVariant& v);
void assign(Col<double>& c, const QVariant& v);
void assign(Col<QString>& c, const QVariant& v);
void assign(Col<QDate>& c, const QVariant& v);
}  // namespace detail

// Every column of the record, the key first.
template <class R>
QStringList Columns()
{
    QStringList out;
    R r;
    R::columns(r, [&](const char* name, auto&) { out << QString::fromLatin1(name); });
    return out;
}

// The columns the record holds, as a row to write.
template <class R>
DocRows::Row RowOf(const R& r)
{
    DocRows::Row row;
    R::columns(r, [&](const char* name, const auto& v) {
        if (v)
            row.set(name, QVariant::fromValue(*v));
    });
    return row;
}

// The record of a query row that selected Columns<R>() in order.
template <class R>
R RecordOf(const QSqlQuery& q)
{
    R r;
    int i = 0;
    R::columns(r, [&](const char*, auto& v) { detail::assign(v, q.value(i++)); });
    return r;
}

// The record of a row read with "Select *": each column the row has, by
// its name; a column the row lacks stays empty.
template <class R>
R RecordFrom(const QSqlRecord& row)
{
    R r;
    R::columns(r, [&](const char* name, auto& v) {
        const int i = row.indexOf(QString::fromLatin1(name));
        if (i >= 0)
            detail::assign(v, row.value(i));
    });
    return r;
}

// The records of table whose column where equals id, in the order given.
template <class R>
QList<R> Read(Connection& cn, const QString& table, const QString& where, long long id, const QString& order,
              const QString& step)
{
    QList<R> out;
    QSqlQuery q = cn.exec(QStringLiteral("Select %1 from %2 where %3 = ?%4")
                              .arg(Columns<R>().join(QStringLiteral(", ")), table, where,
                                   order.isEmpty() ? QString() : QStringLiteral(" order by ") + order),
                          {id}, step);
    while (q.next())
        out << RecordOf<R>(q);
    return out;
}

// Adds the record's row.
template <class R>
void Insert(Connection& cn, const QString& table, const R& r, const QString& step = QStringLiteral("Saving"))
{
    RowOf(r).insert(cn, table, step);
}

// Writes the record's columns into the row its key names; false when there is none.
template <class R>
bool Update(Connection& cn, const QString& table, const R& r, const QString& step = QStringLiteral("Saving"))
{
    DocRows::Row row = RowOf(r);
    const QString key = Columns<R>().first();
    Q_ASSERT(!row.cols.isEmpty() && row.cols.first() == key);
    row.cols.removeFirst();
    const long long id = row.vals.takeFirst().toLongLong();
    return row.update(cn, table, key, id, step) > 0;
}

// A column's value, or the type's zero when the row holds Null.
template <class T>
T Value(const Col<T>& c)
{
    return c.value_or(T{});
}

// A header (of SP or SPT) by its id.
std::optional<Header> ReadHeader(Connection& cn, const QString& table, long long spId, const QString& step);
// A document's lines (of SPDet or SPDetT) in their order.
QList<Line> ReadLines(Connection& cn, const QString& table, long long spId, const QString& step);

// A saved document (SP and SPDet): its header and lines.
struct Doc {
    Header header;
    QList<Line> lines;
};
// None when the header is missing, is of another kind than docId (when
// docId > 0), or has no lines.
std::optional<Doc> ReadDoc(Connection& cn, long long spId, int docId, const QString& step);

// A header stamped for this workstation: issued, removed, carried and
// entered today, without surcharge, lorry receipt or amount received.
Header HeaderOf(AppState& st);

// The footer's figures (of a sales or a purchase footer); tax entered in the
// lines leaves the footer's tax 0.
template <class Footer>
void PutFooter(Header& h, const Footer& f, bool taxInLines)
{
    h.discRate = f.discRate;
    h.discVal = f.discVal;
    h.sTaxRate = taxInLines ? 0.0 : f.sTaxRate;
    h.sTaxVal = taxInLines ? 0.0 : f.sTaxVal;
    h.totRate = f.fgRate;
    h.totVal = f.fgVal;
    h.addOthRate = f.aoRate;
    h.addOthVal = f.aoVal;
    h.lessOthRate = f.loRate;
    h.lessOthVal = f.loVal;
    h.roundUp = f.roundOff;
}

// The two sides of a sales header: the party (or the cash account) debited
// under its group, the sales account 2 of group 6 credited, and the party
// chosen kept as the customer.
void PutSaleSides(Header& h, long long grp1Id, long long act1Id, long long cntId);

// The references of a sales header as its window holds them (due days, the
// challan, the order, the dispatch, the terms and the freight; "To Pay" is
// stored as 1 and "Paid" as 2, another text leaves the column unwritten),
// with no bill number of the buyer's and today's date for it.
template <class Refs>
void PutReferences(Header& h, const Refs& r)
{
    h.dueDays = r.dueDays;
    h.dcNo = r.dcNo;
    h.dcDate = r.dcDate;
    h.poNo = r.orderNo;
    h.poDate = r.orderDate;
    h.dispThrough = r.dispThrough;
    h.dispDocNo = r.dispDocNo;
    h.dispDocDate = r.dispDocDate;
    h.destination = r.destination;
    h.termsDelevary = r.termsDelivery;
    h.billNo = QString();
    h.billDate = QDate::currentDate();
    if (r.freightType == QLatin1String("To Pay"))
        h.freightType = QStringLiteral("1");
    else if (r.freightType == QLatin1String("Paid"))
        h.freightType = QStringLiteral("2");
    h.freightVal = r.freightVal;
}

// What names a loaded document: found, its id, kind, number, date and due days.
void TakeIdentity(TradeDoc::StoredIdentity& d, const Header& h);

// The footer's figures of a loaded document, as PutFooter wrote them.
int TaxTypeOf(const Header& h);
template <class Loaded>
void TakeFooter(Loaded& d, const Header& h)
{
    d.discRate = Value(h.discRate);
    d.discVal = Value(h.discVal);
    d.sTaxType = TaxTypeOf(h);
    d.sTaxRate = Value(h.sTaxRate);
    d.sTaxVal = Value(h.sTaxVal);
    d.addOthRate = Value(h.addOthRate);
    d.addOthVal = Value(h.addOthVal);
    d.lessOthRate = Value(h.lessOthRate);
    d.lessOthVal = Value(h.lessOthVal);
    d.totRate = Value(h.totRate);
    d.totVal = Value(h.totVal);
    d.roundUp = Value(h.roundUp);
}

// The dispatch block of a header: the order, the dispatch document, the
// destination, the terms and the freight (its type only when one was chosen).
void PutDispatch(Header& h, const TradeDoc::Dispatch& d);
// The dispatch block of a loaded document, as PutDispatch wrote it.
void TakeDispatch(TradeDoc::Dispatch& d, const Header& h);

// The masters a loaded document's lines show, read once for the document:
// the company's products (code, name, batch control) and the units' short
// names.
struct LineMasters {
    struct Product {
        QString code, name, noCtrl;
    };
    QHash<long long, Product> products;
    QHash<long long, QString> units;
};
LineMasters ReadLineMasters(AppState& st, const QString& step);
// A stored line as a loaded batch document shows it: its product and unit,
// quantities, rate and amount, discount, tax, total, MRP, batch, expiry and
// godown; no balance yet.
TradeLine LoadedLine(const Line& l, const LineMasters& m);

// The stock journal's line of a document line, with the line's quantity (a
// line that moves its free quantity too sets the sum).
StockLine StockLineOf(const Line& l, long long sf2Id, long long sf1Id);

// The document a batch movement belongs to.
struct MoveStamp {
    long long spId = 0;
    long long sf1Id = 0;
    int docId = 0;
    QDate docDate;
    QString docPref;
    long long docNo = 0;
    long long gdnId = 0;
    long long costId = 0;
};
// What a line moves of its batch, in the line's unit and in the first.
struct MoveValues {
    Col<double> prdQty;  // billed and free
    Col<double> prdRate;
    Col<long long> unitId;
    Col<double> basQty, basRate;
    Col<double> qty1 = 0.0;
    Col<double> rate1, rate2;  // the batch's stockist and retail rates
    Col<double> mrpRate;
    Col<QString> ext;  // purchases: the retail code
};
// A document line's batch movement as this workstation writes it; Qty2 and
// Qty3 are 0.
BatchMove BatchMoveOf(AppState& st, const MoveStamp& doc, long long prdEntDetId, long long prdEntId, long long spDetId,
                      long long sf2Id, const MoveValues& v);

// The stock journal's header of a document as this workstation writes it.
StockHeader StockHeaderOf(AppState& st, int docId, const QDate& docDate, long long partyId, long long gdnId,
                          long long costId);
// Rewrites the header in place when its id names one, else adds it under
// the next id with the prefix and number; gives its id.
long long WriteStockHeader(Connection& yr, SaveKeys& keys, StockHeader h, const QString& docPref, long long docNo);

}  // namespace TradeRecords
