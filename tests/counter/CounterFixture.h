// A counter day: products under batch control with opening stock, slips made
// through the patient save, and a second workstation with its own
// connections to the work and year databases.
#pragma once

#include "core/Databases.h"
#include "counter/CounterSlips.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <QSqlQuery>
#include <memory>

class CounterFixture : public StockTest {
protected:
    QDate day{2026, 6, 15};
    long long prd = 0;    // batch product, base unit STRIP
    long long loose = 0;  // product without batch control
    long long b1 = 0, b2 = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        st().gintLocId = 1;
        st().gintUserId = -1;
        prd = product(QStringLiteral("PARACIP 500"));
        b1 = batch(prd, QStringLiteral("A1"), QStringLiteral("30/Jun/2027"));
        b2 = batch(prd, QStringLiteral("B2"), QStringLiteral("31/Dec/2027"));
        move(b1, 99, d(2026, 4, 1), 100, Move{.mrp = 12});
        move(b2, 99, d(2026, 4, 1), 50, Move{.mrp = 15});
        loose = product(QStringLiteral("COTTON ROLL"), 1, false);
        mst().execute(QStringLiteral("Update PrdMst set PrdNoCtrl = '0' where PrdId = ?"), {loose});
    }

    // Another counter: the same company and year on connections of its own.
    std::unique_ptr<AppState> otherStation()
    {
        auto other = std::make_unique<AppState>(st());
        other->gcnDatWk = Databases::open(st(), Databases::DatWkDb);
        other->gcnYear = Databases::open(st(), Databases::yearDb(st().gintNewId, st().gintOldId));
        other->gcnMst = Databases::open(st(), Databases::masterDb(st().gintNewId));
        return other;
    }

    CounterSlips::MadeSlip slip(AppState& s, const QString& patient = QStringLiteral("Walk In"),
                                const QString& doctor = QStringLiteral("DR RAO"))
    {
        return CounterSlips::MakeSlip(s, day, {patient, doctor, {}, {}, {}, {}},
                                      CounterSlips::CustomerNo(*s.gcnDatWk, day));
    }

    // A batch line of the slip: qty strips of the batch at its MRP.
    CounterSlips::Line batchLine(long long salCntId, long long prdEntId, double qty, double rate = 12)
    {
        CounterSlips::Line l;
        l.salCntId = salCntId;
        l.prdId = prd;
        l.prdEntId = prdEntId;
        l.batchNo = prdEntId == b1 ? QStringLiteral("A1") : QStringLiteral("B2");
        l.expDate = prdEntId == b1 ? QStringLiteral("30/Jun/2027") : QStringLiteral("31/Dec/2027");
        l.unitId = STRIP;
        l.qty = qty;
        l.rate = rate;
        l.mrpRate = rate;
        l.basMrp = rate;
        l.noCtrl = QStringLiteral("1");
        return l;
    }
    CounterSlips::Line looseLine(long long salCntId, double qty, double rate)
    {
        CounterSlips::Line l;
        l.salCntId = salCntId;
        l.prdId = loose;
        l.unitId = STRIP;
        l.qty = qty;
        l.rate = rate;
        l.noCtrl = QStringLiteral("0");
        return l;
    }

    // A rate master row of the product's strip giving its GST in halves, the
    // company's unless another is named.
    void masterRate(long long prdId, const QDate& date, double cgst, double sgst, long long company = 0)
    {
        TestPartyRate(st())
            .newId(company > 0 ? company : newId)
            .prdId(prdId)
            .unitId(STRIP)
            .rateType(QStringLiteral("1"))
            .date(date)
            .actId(0)
            .defType(QStringLiteral("1"))
            .taxRate(cgst)
            .sgst(sgst)
            .insert();
    }

    double batchBalance(long long prdEntId)
    {
        return yr()
            .value(QStringLiteral("Select sum(case when DocId in (99, 92) then BasQty else -BasQty end) from "
                                  "PrdEntDet where PrdEntId = ?"),
                   {prdEntId})
            .toDouble();
    }
    long long count(Connection& cn, const QString& table)
    {
        return cn.value(QStringLiteral("Select count(*) from ") + table).toLongLong();
    }
};
