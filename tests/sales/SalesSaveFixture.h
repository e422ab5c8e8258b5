// Bills to save: the sales company with batches in stock, a unit conversion,
// posting definitions and a builder of bill lines as the grid holds them.
#pragma once

#include "SalesFixture.h"
#include "challan/ChallanDoc.h"
#include "sales/SalesSave.h"
#include "stock/mdlPhrmTmp.h"
#include "support/TestRows.h"

#include <QSqlQuery>
#include <QSqlRecord>

// Seeds the books in SetUp, then lets a test describe its bill as a few LineSpec values: bill()
// calls line() for each and adds a header and a footer. The query helpers read the result back,
// and the challan helpers go through ChallanDoc::SaveDoc, so their stock moves as for a real
// document.
class SalesSaveFixture : public SalesFixture {
protected:
    static constexpr long long kDiscAct = 60;
    // SetUp inserts this UnitId with ten units 2 in it, so a quantity in boxes is stored with ten
    // times as much in its base quantity.
    static constexpr int kBox = 3;

    void SetUp() override
    {
        SalesFixture::SetUp();
        // A skip raised in the base SetUp returns only from that method. Without this check the
        // inserts below would still run in a skipped test.
        if (IsSkipped())
            return;
        TestUnit(st()).id(3).name(QStringLiteral("Box")).shortName(QStringLiteral("Box")).insert();
        // A box of amoxycillin holds 10 strips.
        TestUnitConversion(st()).id(1).prdId(102).fromUnit(3).toUnit(2).factor(10).insert();

        // Only product 101 gets this flag, which agrees with line(): it sets batchControl and a
        // batch id for 101 and for no other product.
        mst().execute(QStringLiteral("UPDATE PrdMst SET PrdNoCtrl = '1' WHERE PrdId = 101"));
        TestAccount(st()).id(kDiscAct).grpId(11).name(QStringLiteral("Discount Allowed")).insert();
        // The two batches differ in stock and in both rates, so a movement that took the wrong
        // batch shows. Their opening rows come first in PrdEntDet, which is why the first saved
        // bill expects movement 3.
        b1 = batch(101, QStringLiteral("B1"), 100, 14.5, 15.25);
        b2 = batch(101, QStringLiteral("B2"), 5, 9, 9.5);
    }

    // A batch with its opening stock in godown 1; gives its PrdEntId.
    long long batch(long long prdId, const QString& no, double qty, double rate1, double rate2)
    {
        const long long id = yr().nextKey(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
        TestBatch(st()).id(id).prdId(prdId).no(no).expiry(QStringLiteral("31/Mar/2028")).insert();
        // Document kind 99 marks the opening movement. It has no bill behind it, so orphans()
        // leaves this kind out, and tests that look at a bill's own movements filter by DocId.
        TestBatchMove(st())
            .batchId(id)
            .gdnId(1)
            .locId(1)
            .spId(0)
            .docId(99)
            .date(QDate(2026, 4, 1))
            .qty(qty)
            .unitId(2)
            .basQty(qty)
            .rate1(rate1)
            .rate2(rate2)
            .insert();
        return id;
    }

    // The kind's posting definition naming the discount account.
    void discountDefinition(int docId)
    {
        // The kind's number serves as the id of the definition and of its line as well. A test
        // that adds another line to the same definition needs an id of its own, such as 193 or
        // 200.
        TestPostingDefinition(st()).id(docId).date(QDate(2026, 4, 1)).docId(docId).insert();
        TestPostingLine(st())
            .id(docId)
            .definitionId(docId)
            .valType(1)
            .taxType(QStringLiteral(""))
            .actId(kDiscAct)
            .insert();
    }

    // The defaults make a line of 10 strips of B1 at 20, worth 200. Many expected amounts in the
    // tests rest on these numbers.
    struct LineSpec {
        long long prdId = 101;
        QString batch = QStringLiteral("B1");
        // With 0 the id is found from the batch name in line().
        long long prdEntId = 0;
        int unitId = 2;
        double qty = 10, free = 0, rate = 20;
        double avail = 100;
        long long dcId = 0;
    };
    // The second product of the fixture: 2 boxes at 50.
    static LineSpec twoBoxes()
    {
        // Two boxes are 20 strips and worth 100. The batch name stays at its default here, but
        // line() drops it for product 102.
        LineSpec amx;
        amx.prdId = 102;
        amx.unitId = kBox;
        amx.qty = 2;
        amx.rate = 50;
        return amx;
    }

    SalesDoc::SalesLine line(int sr, const LineSpec& s)
    {
        SalesDoc::SalesLine l = SalesDoc::EmptyLine(sr);
        const bool batched = s.prdId == 101;
        l.name = s.prdId == 101 ? QStringLiteral("PARACETAMOL 500") : QStringLiteral("AMOXYCILLIN 250");
        l.batch = batched ? s.batch : QString();
        l.expiry = batched ? LineExpiry(QDate(2028, 3, 31)) : LineExpiry(QString());
        l.qty = s.qty;
        l.freeQty = s.free;
        l.rate = s.rate;
        l.actualRate = s.rate;
        // Free goods, tax and discount stay out of both amounts; a test that wants them sets the
        // fields on the finished line.
        l.amount = s.qty * s.rate;
        l.totAmount = s.qty * s.rate;
        l.productId = s.prdId;
        l.available = s.avail;
        l.unitId = s.unitId;
        l.batchControl = batched;
        // An id given in the spec wins. Otherwise B2 gives b2 and any other name gives b1, so a
        // test with a third batch must pass prdEntId itself.
        l.prdEntId = batched ? (s.prdEntId > 0 ? s.prdEntId : (s.batch == QLatin1String("B2") ? b2 : b1)) : 0;
        l.mrp = 30;
        l.taxCode = 4;
        // A line read from a challan carries the challan's id, a number made from it (500 gives
        // DC500) and the date the challan helpers use.
        if (s.dcId > 0) {
            l.dcId = s.dcId;
            l.dcNo = QStringLiteral("DC%1").arg(s.dcId);
            l.dcDate = QDate(2026, 5, 2);
        }
        return l;
    }

    SalesSave::Input bill(const QList<LineSpec>& specs, int docId = 93)
    {
        SalesSave::Input in;
        SalesSave::Header& h = in.header;
        h.docId = docId;
        h.docPref = QStringLiteral("WS");
        h.docNo = QStringLiteral("1");
        h.docDate = QDate(2026, 5, 10);
        h.partyId = rama;
        h.gdnId = 1;
        h.costId = 1;
        // Fifteen days from 10 May make the due date 25 May 2026, which the open item tests
        // expect.
        h.dueDays = QStringLiteral("15");
        h.freightType = QStringLiteral("To Pay");
        double net = 0;
        for (int i = 0; i < specs.size(); ++i) {
            in.lines << line(i + 1, specs[i]);
            net += specs[i].qty * specs[i].rate;
        }
        // The net is the plain sum of quantity times rate. A test that adds a discount, tax or
        // charge must set the footer again, because nothing here recomputes it.
        in.footer.net = net;
        in.footer.roundedNet = net;
        return in;
    }

    // A line or movement whose parent row is missing.
    QStringList orphans()
    {
        QStringList out;
        // Each query gives a table name and a key, so a failing test prints the stray row itself.
        // SF2Id 0 is allowed, since a bill saved without updating stock keeps batch movements that
        // have no journal line.
        const char* checks[] = {
            "SELECT 'SPDet', SPDetId FROM SPDet WHERE SPId NOT IN (SELECT SPId FROM SP)",
            "SELECT 'SF2', SF2Id FROM SF2 WHERE SF1Id NOT IN (SELECT SF1Id FROM SF1)",
            "SELECT 'PrdEntDet', PrdEntDetId FROM PrdEntDet WHERE DocId <> 99 AND (SPDetId NOT IN (SELECT SPDetId "
            "FROM SPDet) OR (SF2Id <> 0 AND SF2Id NOT IN (SELECT SF2Id FROM SF2)))",
            "SELECT 'File2', File2Id FROM File2 WHERE File1Id NOT IN (SELECT File1Id FROM File1)",
            "SELECT 'MdlsDefM', MdlDefMId FROM MdlsDefM WHERE MdlFrTrnId NOT IN (SELECT SPId FROM SP)",
        };
        for (const char* sql : checks)
            out += rows(yr(), QString::fromLatin1(sql));
        return out;
    }

    // Every column of the rows the query selects, as "Column=value" texts:
    // dates as yyyy-MM-dd, numbers in their plain form, nulls as NULL.
    QStringList rows(Connection& cn, const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        QSqlQuery q = cn.exec(sql, params);
        while (q.next()) {
            QStringList cols;
            const QSqlRecord rec = q.record();
            // PostgreSQL folds unquoted column names to lower case, so lowering them here lets one
            // expected text serve both backends.
            for (int i = 0; i < rec.count(); ++i)
                cols << rec.fieldName(i).toLower() + QLatin1Char('=') + plain(q.value(i));
            out << cols.join(QLatin1Char(' '));
        }
        return out;
    }
    static QString plain(const QVariant& v)
    {
        // Tested first because a null number would otherwise print as 0, and the tests tell a NULL
        // LinkId from 0.
        if (v.isNull())
            return QStringLiteral("NULL");
        switch (v.typeId()) {
        case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
        case QMetaType::QDateTime: return v.toDateTime().date().toString(Qt::ISODate);
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        // Integers and doubles take the same road, so 300 and 300.0 both print as 300 whichever
        // type the backend reports. Fifteen digits hide binary noise; a longer integer would lose
        // digits.
        case QMetaType::ULongLong: return QString::number(v.toDouble(), 'g', 15);
        default: break;
        }
        return v.toString();
    }
    long long count(const QString& table)
    {
        // A table name cannot be a bound parameter and goes into the text as it is, so pass only
        // literal names.
        return yr().value(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
    }

    // A batch's closing balance in godown 1.
    double balance(long long prdEntId)
    {
        return mdlPhrmTmp::BalanceOfBatch(yr(), st().gintNewId, st().gintOldId, prdEntId, st().gdtToDate, 1,
                                          st().gintLocId, QStringLiteral("CL"))
            .balance();
    }
    // What the bills and challans took of paracetamol in godown 1, by the stock journal.
    double billedFromGodown1()
    {
        // The sum is negated to fall as goods leave: challans of 2 and 4 strips give -6. With no
        // matching row coalesce makes it 0.
        return -yr().value(QStringLiteral("SELECT coalesce(sum(SF2.BasQty), 0) FROM SF2 INNER JOIN SF1 ON "
                                          "SF1.SF1Id = SF2.SF1Id WHERE SF1.DocId IN (93, 95) AND SF2.PrdId = 101 "
                                          "AND SF2.PGdnId = 1"))
                    .toDouble();
    }

    long long b1 = 0, b2 = 0;

    // A challan DC<no> of RAMA dated 2 May saved by its own save: qty (and
    // free) strips of the batch at 10 from godown 1.
    ChallanDoc::Result savedChallan(const QString& batch, long long prdEntId, double qty, double free = 0,
                                    const QString& no = QStringLiteral("1"))
    {
        ChallanDoc::Input in;
        in.header.docPref = QStringLiteral("DC");
        in.header.docNo = no;
        in.header.docDate = QDate(2026, 5, 2);
        in.header.dueDate = QDate(2026, 5, 2);
        in.header.partyId = rama;
        in.header.gdnId = 1;
        in.header.costId = 1;
        TradeLine c;
        c.sr = 1;
        c.productId = 101LL;
        c.unitId = 2;
        c.batchControl = true;
        c.batch = batch;
        c.expiry = QStringLiteral("31/Mar/2028");
        c.prdEntId = prdEntId;
        c.qty = qty;
        c.freeQty = free;
        c.rate = 10.0;
        c.actualRate = 10.0;
        in.lines = {c};
        // Free strips move stock but are not charged, so they stay out of the net.
        in.footer.net = 10 * qty;
        return ChallanDoc::SaveDoc(st(), in);
    }
    // A delivery challan (kind 10) of RAMA dated 2 May saved by its own save: qty strips of AMX from godown 1.
    ChallanDoc::Result savedGeneralChallan(double qty, const QString& no = QStringLiteral("12"))
    {
        ChallanDoc::Input in;
        // The kind is set here, whereas savedChallan() leaves it at the default of the input.
        in.header.docId = ChallanDoc::KindGeneral;
        in.header.docPref = QStringLiteral("D");
        in.header.docNo = no;
        in.header.docDate = QDate(2026, 5, 2);
        in.header.dueDate = in.header.docDate;
        in.header.partyId = rama;
        in.header.gdnId = 1;
        in.header.costId = 1;
        TradeLine c;
        c.sr = 1;
        c.productId = 102LL;
        c.unitId = 2;
        c.gdnId = 1;
        c.batchControl = false;
        c.qty = qty;
        c.rate = 15.0;
        c.actualRate = 15.0;
        c.amount = c.totAmount = 15.0 * qty;
        in.lines = {c};
        in.footer.net = 15.0 * qty;
        return ChallanDoc::SaveDoc(st(), in);
    }
    // What the standard bills (7) and general challans (10) took of a product
    // from godown 1, by the stock journal.
    double taken(long long prdId)
    {
        // Unlike billedFromGodown1() this gives the quantity as a positive number.
        return yr()
            .value(QStringLiteral("SELECT coalesce(sum(SF2.BasQty), 0) FROM SF2 INNER JOIN SF1 ON SF1.SF1Id = "
                                  "SF2.SF1Id WHERE SF1.DocId IN (7, 10) AND SF2.PrdId = ? AND SF2.PGdnId = 1"),
                   {prdId})
            .toDouble();
    }
};
