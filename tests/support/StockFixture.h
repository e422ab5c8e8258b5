// Stock rows for the tests of every area: products, units and conversions in the masters
// database, opening stock, stock journal, documents and batches in the year
// database, written with the ids the saves would give them.
#pragma once

#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDate>
#include <QSqlQuery>

class StockTest : public CompanyTest {
protected:
    int newId = 0;
    int oldId = 0;

    // Units of the tests: strip (base), box of 10 strips, carton of 5 boxes,
    // tablet (10 to a strip), and a unit no conversion reaches.
    static constexpr int STRIP = 11, BOX = 12, CARTON = 13, TABLET = 14, LOOSE = 19;

    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        newId = st().gintNewId;
        oldId = st().gintOldId;
        st().gstrStkInDocIds = QStringLiteral("92,94,96,101,192,99");
        st().gstrStkOutDocIds = QStringLiteral("93,95,97,100,191,210");
        for (auto [id, name] :
             {std::pair{STRIP, "STRIP"}, {BOX, "BOX"}, {CARTON, "CTN"}, {TABLET, "TAB"}, {LOOSE, "LOOSE"}})
            TestUnit(mst()).id(id).name(QString(name).toLower()).shortName(QString(name)).insert();
    }

    static QDate d(int y, int m, int day) { return QDate(y, m, day); }

    // The year as an older program left it: without the kept table and the
    // triggers on the given tables that keep it.
    void dropKept(const QString& kept, const QStringList& tables)
    {
        for (const QString& table : tables) {
            if (GetParam() == BackEnd::Files) {
                for (const char* t : {"add", "remove", "move"})
                    yr().execRaw(QString("DROP TRIGGER %1_%2_%3").arg(table, kept, t));
            } else {
                yr().execRaw(QString("DROP TRIGGER %1_%2 ON %1").arg(table, kept));
                yr().execRaw(QString("DROP FUNCTION %1_%2()").arg(table, kept));
            }
        }
        yr().execRaw("DROP TABLE " + kept);
    }

    long long nextId(Connection& cn, const QString& table, const QString& key)
    {
        return cn.value(QStringLiteral("SELECT max(%1) FROM %2").arg(key, table)).toLongLong() + 1;
    }

    // Accounts of the company, by id and name.
    void accounts(std::initializer_list<std::pair<long long, const char*>> named)
    {
        for (auto [id, name] : named)
            mst().exec("INSERT INTO ActMst (ActId, NewId, OldId, ActName) VALUES (?, ?, ?, ?)",
                       {id, newId, oldId, QString::fromLatin1(name)});
    }

    // A product with base unit STRIP, second unit BOX and third CARTON
    // (1 box = 10 strips, 1 carton = 5 boxes, 1 strip = 10 tablets).
    long long product(const QString& name = QStringLiteral("PARACIP 500"), long long grpId = 1, bool conversions = true)
    {
        const long long id = nextId(mst(), "PrdMst", "PrdId");
        TestProduct(st())
            .id(id)
            .newId(newId)
            .name(name)
            .code(QStringLiteral("C%1").arg(id))
            .grpId(grpId)
            .units(STRIP, BOX, CARTON)
            .noCtrl(QStringLiteral("1"))
            .insert();
        if (conversions) {
            conversion(id, BOX, STRIP, 10);
            conversion(id, CARTON, BOX, 5);
            conversion(id, STRIP, TABLET, 10);
        }
        return id;
    }

    void conversion(long long prdId, int fr, int to, double factor)
    {
        mst().exec(
            "INSERT INTO UnitCnv (UnitCnvId, NewId, PrdId, FrUnitId, ToUnitId, Factor) VALUES (?, ?, ?, ?, ?, ?)",
            {nextId(mst(), "UnitCnv", "UnitCnvId"), newId, prdId, fr, to, factor});
    }

    long long opening(long long prdId, int unitId, double qty, double basQty, double free = 0, int gdnId = 1,
                      int locId = 1, double rate = 0, double rate3 = 0)
    {
        const long long id = nextId(yr(), "OpStk", "OpStkId");
        yr().exec("INSERT INTO OpStk (OpStkId, NewId, OldId, GdnId, CostId, LocId, DocId, PrdId, Qty, Qty1, UnitId, "
                  "Rate, BasQty, BasRate, Rate3) VALUES (?, ?, ?, ?, 1, ?, 99, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {id, newId, oldId, gdnId, locId, prdId, qty, free, unitId, rate, basQty,
                   basQty == 0 ? 0.0 : rate * qty / basQty, rate3});
        return id;
    }

    // One stock-journal document (SF1) with one line (SF2).
    long long journal(int docId, const QDate& date, long long prdId, int unitId, double qty, double basQty,
                      double free = 0, int gdnId = 1, int locId = 1)
    {
        const long long sf1 = nextId(yr(), "SF1", "SF1Id");
        yr().exec("INSERT INTO SF1 (SF1Id, DocPrefix, DocNo, NewId, OldId, LocId, GdnId, DocId, DocDate, PartyId, "
                  "LinkId, SttsId) VALUES (?, '', ?, ?, ?, ?, ?, ?, ?, 0, 0, 1)",
                  {sf1, sf1, newId, oldId, locId, gdnId, docId, date});
        yr().exec("INSERT INTO SF2 (SF2Id, SF1Id, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, PGdnId, Qty1) "
                  "VALUES (?, ?, 1, ?, ?, ?, 0, ?, 0, ?, ?)",
                  {nextId(yr(), "SF2", "SF2Id"), sf1, prdId, qty, unitId, basQty, gdnId, free});
        return sf1;
    }

    // A document header (SP); upStk "1" moves stock.
    long long doc(int docId, const QDate& date, const QString& upStk = QStringLiteral("1"), int locId = 1,
                  double discRate = 0)
    {
        const long long id = nextId(yr(), "SP", "SPId");
        TestBill bill(st());
        bill.id(id).newId(newId).oldId(oldId).sttsId(QStringLiteral("1")).locId(locId).gdnId(1).docId(docId);
        bill.pref(QStringLiteral("")).no(id).date(date).upStk(upStk).set(QStringLiteral("DiscRate"), discRate);
        for (const char* zero : {"DiscVal", "STaxVal", "TOTVal", "AddOthVal", "LessOthVal", "RoundUp"})
            bill.set(QString::fromLatin1(zero), 0);
        return bill.insert();
    }

    struct Line {
        long long prdId = 0;
        int unitId = STRIP;
        double qty = 1;
        double rate = 0;
        double basRate = 0;
        double mrp = 0;
        double disc2Rate = 0;
        double disc2Val = 0;
        int gdnId = 1;
        double disc1Rate = 0;
        double sTaxRate = 0;
        double addOthRate = 0;
        double lessOthRate = 0;
    };
    long long line(long long spId, const Line& l)
    {
        const long long id = nextId(yr(), "SPDet", "SPDetId");
        yr().exec("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, UnitId, Rate, BasQty, BasRate, MRPRate, "
                  "Disc2Rate, Disc2Val, PGdnId, Disc1Rate, STaxRate, AddOthRate, LessOthRate) "
                  "VALUES (?, ?, 1, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {id, spId, l.prdId, l.qty, l.unitId, l.rate, l.basRate, l.mrp, l.disc2Rate, l.disc2Val, l.gdnId,
                   l.disc1Rate, l.sTaxRate, l.addOthRate, l.lessOthRate});
        return id;
    }

    long long batch(long long prdId, const QString& no = QStringLiteral("B1"),
                    const QString& expiry = QStringLiteral("31/Mar/2028"))
    {
        const long long id = nextId(yr(), "PrdEnt", "PrdEntId");
        yr().exec("INSERT INTO PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) VALUES (?, ?, ?, ?, ?)",
                  {id, newId, prdId, no, expiry});
        return id;
    }

    struct Move {
        int unitId = STRIP;
        double prdRate = 0;
        double mrp = 0;
        double rate1 = 0;
        double rate2 = 0;
        double basRate = 0;
        int gdnId = 1;
        int locId = 1;
    };
    // A batch movement of a document (spId 0: a new SP row of that kind and
    // date, moving stock unless upStk says otherwise; kind 99 needs none).
    long long move(long long prdEntId, int docId, const QDate& date, double basQty)
    {
        return move(prdEntId, docId, date, basQty, Move());
    }
    long long move(long long prdEntId, int docId, const QDate& date, double basQty, const Move& m, long long spId = -1,
                   const QString& upStk = QStringLiteral("1"))
    {
        if (spId < 0)
            spId = docId == 99 ? 0 : doc(docId, date, upStk, m.locId);
        const long long id = nextId(yr(), "PrdEntDet", "PrdEntDetId");
        yr().exec("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, SPId, SPDetId, DocId, "
                  "DocDate, PrdQty, PrdRate, UnitId, BasQty, BasRate, Rate1, Rate2, MRPRate) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {id, prdEntId, newId, oldId, m.gdnId, m.locId, spId, docId, date, basQty, m.prdRate, m.unitId, basQty,
                   m.basRate, m.rate1, m.rate2, m.mrp});
        return id;
    }

    struct Rate {
        QString rateType = QStringLiteral("1");
        long long actId = 0;
        QDate date;
        int unitId = STRIP;
        double purRate = 0;
        double salRate = 0;
        double mrp = 0;
        double rateA = 0;
        QString defType = QStringLiteral("1");
        double taxRate = 0;
    };
    long long rate(long long prdId, const Rate& r, long long id = 0)
    {
        if (id == 0)
            id = nextId(mst(), "PrtyWRate", "PrtyWRateId");
        mst().exec("INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, UnitId, RateType, RateDate, ActId, PurRate, "
                   "SalRate, MRP, RateA, DefType, TaxRate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {id, newId, prdId, r.unitId, r.rateType, r.date, r.actId, r.purRate, r.salRate, r.mrp, r.rateA,
                    r.defType, r.taxRate});
        return id;
    }

    long long godownRate(long long prdId, int gdnId, const QDate& date, int unitId, double purRate, double salRate,
                         double mrp, long long id = 0)
    {
        if (id == 0)
            id = nextId(mst(), "PrdGdnRate", "PGRId");
        mst().exec(
            "INSERT INTO PrdGdnRate (PGRId, NewId, LocId, PrdId, GdnId, UnitId, RateDate, PurRate, SalRate, MRP) "
            "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?)",
            {id, newId, prdId, gdnId, unitId, date, purRate, salRate, mrp});
        return id;
    }
};
