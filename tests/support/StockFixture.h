// Stock rows for the tests of every area: products, units and conversions in the masters
// database, opening stock, stock journal, documents and batches in the year
// database, written with the ids the saves would give them.
#pragma once

#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDate>
#include <QSqlQuery>

// The statement with its values written into it: the server prepares no
// EXPLAIN, so a plan test on the server reads the text alone.
inline QString WithValuesInText(QString sql, const QVariantList& params)
{
    for (const QVariant& v : params) {
        const QString literal = v.typeId() == QMetaType::QDate
                                    ? QStringLiteral("DATE '%1'").arg(v.toDate().toString(Qt::ISODate))
                                : v.typeId() == QMetaType::QString ? QStringLiteral("'%1'").arg(v.toString())
                                                                   : QString::number(v.toLongLong());
        sql.replace(sql.indexOf('?'), 1, literal);
    }
    return sql;
}

// A statement's plan on either back end, a line of it a row: the server's
// EXPLAIN of the text with its values in it, else SQLite's query plan.
inline QString PlanOf(Connection& db, QString sql, QVariantList params)
{
    const bool server = db.isServer();
    if (server) {
        sql = WithValuesInText(sql, params);
        params.clear();
    }
    QStringList lines;
    QSqlQuery q = db.exec((server ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql, params);
    while (q.next())
        lines << q.value(server ? 0 : 3).toString();
    return lines.join('\n');
}

// The server's plan of a statement planned once for any values, as a read
// kept with Plan::Once runs: prepared with its parameters, explained for its
// values under the generic plan.
inline QString GenericPlanOf(Connection& db, QString sql, const QVariantList& params)
{
    for (int n = 1; sql.contains('?'); ++n)
        sql.replace(sql.indexOf('?'), 1, QStringLiteral("$%1").arg(n));
    QStringList values;
    for (const QVariant& v : params)
        values << WithValuesInText(QStringLiteral("?"), {v});
    QSqlQuery mode = db.exec(QStringLiteral("SHOW plan_cache_mode"));
    const QString before = mode.next() ? mode.value(0).toString() : QStringLiteral("auto");
    mode.finish();
    db.execRaw(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    db.execRaw(QStringLiteral("PREPARE generic_plan_of AS ") + sql);
    QStringList lines;
    QSqlQuery q = db.exec(QStringLiteral("EXPLAIN EXECUTE generic_plan_of (%1)").arg(values.join(", ")));
    while (q.next())
        lines << q.value(0).toString();
    q.finish();
    db.execRaw(QStringLiteral("DEALLOCATE generic_plan_of"));
    // Back to the connection's own mode, which it does not send again.
    db.execRaw(QStringLiteral("SET plan_cache_mode = ") + before);
    return lines.join('\n');
}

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

    // On the server, other batches' sales and their documents, with the
    // year's statistics taken: read whole, these cost the planner more than
    // their indexes, as a real year's do.
    void manyOtherMovements()
    {
        yr().execRaw(QStringLiteral("INSERT INTO SP (SPId, NewId, OldId, DocId, DocDate, UpStk) SELECT 100000 + g, "
                                    "%1, %2, 93, DATE '2026-05-01' + g % 200, '1' FROM generate_series(1, 5000) g")
                         .arg(newId)
                         .arg(oldId));
        yr().execRaw(QStringLiteral("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, SPId, "
                                    "SPDetId, DocId, DocDate, BasQty) SELECT 100000 + g, 5000 + g % 2000, %1, %2, 1, "
                                    "1, 100000 + g % 5000, 0, 93, DATE '2026-05-01' + g % 200, 1 FROM "
                                    "generate_series(1, 20000) g")
                         .arg(newId)
                         .arg(oldId));
        yr().execRaw(QStringLiteral("ANALYZE"));
    }

    // The year's plan of each statement with its values, one text a statement.
    QStringList plansOf(const QStringList& sql, const QList<QVariantList>& params)
    {
        QStringList plans;
        for (qsizetype i = 0; i < sql.size(); ++i) {
            QStringList lines;
            QSqlQuery q = yr().exec("EXPLAIN QUERY PLAN " + sql[i], params.value(i));
            while (q.next())
                lines << q.value(3).toString();
            plans << lines.join('\n');
        }
        return plans;
    }

    // The year as an older program left it: without the kept table and the
    // triggers on the given tables that keep it.
    void dropKept(const QString& kept, const QStringList& tables) { dropKeptTable(yr(), kept, tables); }

    long long nextId(Connection& cn, const QString& table, const QString& key)
    {
        return cn.value(QStringLiteral("SELECT max(%1) FROM %2").arg(key, table)).toLongLong() + 1;
    }

    // Accounts of the company, by id and name.
    void accounts(std::initializer_list<std::pair<long long, const char*>> named)
    {
        for (auto [id, name] : named)
            TestAccount(st()).id(id).newId(newId).oldId(oldId).name(QString::fromLatin1(name)).insert();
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
        TestUnitConversion(st()).newId(newId).prdId(prdId).fromUnit(fr).toUnit(to).factor(factor).insert();
    }

    long long opening(long long prdId, int unitId, double qty, double basQty, double free = 0, int gdnId = 1,
                      int locId = 1, double rate = 0, double rate3 = 0)
    {
        return TestOpeningStock(st())
            .newId(newId)
            .oldId(oldId)
            .gdnId(gdnId)
            .costId(1)
            .locId(locId)
            .docId(99)
            .prdId(prdId)
            .qty(qty)
            .qty1(free)
            .unitId(unitId)
            .rate(rate)
            .basQty(basQty)
            .basRate(basQty == 0 ? 0.0 : rate * qty / basQty)
            .set(QStringLiteral("Rate3"), rate3)
            .insert();
    }

    // One stock-journal document (SF1) with one line (SF2).
    long long journal(int docId, const QDate& date, long long prdId, int unitId, double qty, double basQty,
                      double free = 0, int gdnId = 1, int locId = 1)
    {
        const long long sf1 = nextId(yr(), "SF1", "SF1Id");
        TestStockHeader(st())
            .id(sf1)
            .pref(QStringLiteral(""))
            .no(sf1)
            .newId(newId)
            .oldId(oldId)
            .locId(locId)
            .gdnId(gdnId)
            .docId(docId)
            .date(date)
            .partyId(0)
            .linkId(0)
            .sttsId(1)
            .insert();
        TestStockLine(st())
            .sf1Id(sf1)
            .srNo(1)
            .prdId(prdId)
            .qty(qty)
            .unitId(unitId)
            .rate(0)
            .basQty(basQty)
            .basRate(0)
            .gdnId(gdnId)
            .qty1(free)
            .insert();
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
        return TestBillLine(st())
            .spId(spId)
            .srNo(1)
            .prdId(l.prdId)
            .qty(l.qty)
            .unitId(l.unitId)
            .rate(l.rate)
            .basQty(0)
            .basRate(l.basRate)
            .mrp(l.mrp)
            .set(QStringLiteral("Disc2Rate"), l.disc2Rate)
            .set(QStringLiteral("Disc2Val"), l.disc2Val)
            .gdnId(l.gdnId)
            .set(QStringLiteral("Disc1Rate"), l.disc1Rate)
            .set(QStringLiteral("STaxRate"), l.sTaxRate)
            .set(QStringLiteral("AddOthRate"), l.addOthRate)
            .set(QStringLiteral("LessOthRate"), l.lessOthRate)
            .insert();
    }

    long long batch(long long prdId, const QString& no = QStringLiteral("B1"),
                    const QString& expiry = QStringLiteral("31/Mar/2028"))
    {
        return TestBatch(st()).newId(newId).prdId(prdId).no(no).expiry(expiry).insert();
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
        return TestBatchMove(st())
            .batchId(prdEntId)
            .newId(newId)
            .oldId(oldId)
            .gdnId(m.gdnId)
            .locId(m.locId)
            .spId(spId)
            .spDetId(0)
            .docId(docId)
            .date(date)
            .qty(basQty)
            .rate(m.prdRate)
            .unitId(m.unitId)
            .basQty(basQty)
            .basRate(m.basRate)
            .rate1(m.rate1)
            .rate2(m.rate2)
            .mrp(m.mrp)
            .insert();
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
        return TestPartyRate(st())
            .id(id)
            .newId(newId)
            .prdId(prdId)
            .unitId(r.unitId)
            .rateType(r.rateType)
            .date(r.date)
            .actId(r.actId)
            .purRate(r.purRate)
            .salRate(r.salRate)
            .mrp(r.mrp)
            .rateA(r.rateA)
            .defType(r.defType)
            .taxRate(r.taxRate)
            .insert();
    }

    long long godownRate(long long prdId, int gdnId, const QDate& date, int unitId, double purRate, double salRate,
                         double mrp, long long id = 0)
    {
        if (id == 0)
            id = nextId(mst(), "PrdGdnRate", "PGRId");
        return TestGodownRate(st())
            .id(id)
            .newId(newId)
            .locId(1)
            .prdId(prdId)
            .gdnId(gdnId)
            .unitId(unitId)
            .date(date)
            .purRate(purRate)
            .salRate(salRate)
            .mrp(mrp)
            .insert();
    }
};
