// A small year of one product worked out by hand, for the stock reports:
// PARACIP 500 (base STRIP, second unit BOX of 10 strips) with two batches,
// YEAST TAB (only a line of kind 147) and ZINCO (opening stock only).
//
// PARACIP 500 in strips, godown 1 unless said:
//   opening           20 (2 boxes at 50 a box: 5 a strip)
//   10 Apr purchase   +30 (3 boxes at 60, first discount 10%)  balance 50
//   15 Apr sale       -12 (at 8 a strip)                        balance 38
//   20 Apr return     +2  (at 8)                                balance 40
//   25 Apr transfer   -5 out of godown 1, +5 into godown 2      balance 40
//   5 May sale        -10 (1 box at 80)                         balance 30
//   20 May purchase   +10 (at 7 a strip, tax 12%)               balance 40
// Batches of PARACIP 500: PB1 (expiry Mar 2028) holds the opening 20, the
// transfer and the 20 May purchase (7 a strip): 30 at the end of May; PB2
// (expiry Jun 2026) holds the 10 Apr purchase (60 a box, MRP 95), both sales
// (the last at 80 a box) and the return: 10. The 20 May purchase line is
// taxed: type 1, 12%.
// ZINCO: opening 4 strips at 3. Master rates of PARACIP 500 from 1 Apr, in
// strips: purchase 5.5, sales 9.
#pragma once

#include "support/StockFixture.h"

class StockReportTest : public StockTest {
protected:
    long long paracip = 0, yeast = 0, zinco = 0;
    long long batch1 = 0, batch2 = 0;
    static constexpr long long kSupplier = 101, kChemist = 102;

    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        accounts({{kSupplier, "MEDI SUPPLIERS"}, {kChemist, "CITY CHEMIST"}});
        TestProductGroup(st()).id(1).newId(newId).name(QStringLiteral("TABLETS")).insert();
        TestProductGroup(st()).id(2).newId(newId).name(QStringLiteral("SYRUPS")).insert();
        paracip = product(QStringLiteral("PARACIP 500"), 1);
        zinco = product(QStringLiteral("ZINCO"), 2, false);
        yeast = product(QStringLiteral("YEAST TAB"), 2, false);

        opening(paracip, BOX, 2, 20, 0, 1, 1, 50);
        opening(zinco, STRIP, 4, 4, 0, 1, 1, 3);
        batch1 = batch(paracip, QStringLiteral("PB1"), QStringLiteral("31/Mar/2028"));
        batch2 = batch(paracip, QStringLiteral("PB2"), QStringLiteral("30/Jun/2026"));

        entry(92, d(2026, 4, 10), kSupplier, BOX, 3, 30, 60, 6, 1, QStringLiteral("P"), 10);
        entry(93, d(2026, 4, 15), kChemist, STRIP, 12, 12, 8, 8, 1, QStringLiteral("S"));
        entry(96, d(2026, 4, 20), kChemist, STRIP, 2, 2, 8, 8, 1, QStringLiteral("R"));
        entry(191, d(2026, 4, 25), 0, STRIP, 5, 5, 0, 0, 1, QStringLiteral("T"));
        entry(192, d(2026, 4, 25), 0, STRIP, 5, 5, 0, 0, 2, QStringLiteral("T"));
        entry(93, d(2026, 5, 5), kChemist, BOX, 1, 10, 80, 8, 1, QStringLiteral("S"));
        entry(92, d(2026, 5, 20), kSupplier, STRIP, 10, 10, 7, 7, 1, QStringLiteral("P"), 0, 12);
        yr().exec("UPDATE SPDet SET PrdExt5 = '1VAT', ExRate = 12 WHERE SPDetId = (SELECT max(SPDetId) FROM SPDet)");
        // A line of kind 147 of YEAST TAB, which moves no stock here.
        const long long sp = doc(147, d(2026, 4, 2));
        line(sp, {.prdId = yeast, .unitId = STRIP, .qty = 1, .rate = 4, .basRate = 4});

        move(batch1, 99, d(2026, 4, 1), 20);
        move(batch2, 92, d(2026, 4, 10), 30, {.prdRate = 60, .mrp = 95, .basRate = 6});
        move(batch2, 93, d(2026, 4, 15), 12, {.prdRate = 8, .basRate = 8});
        move(batch2, 96, d(2026, 4, 20), 2, {.prdRate = 8, .basRate = 8});
        move(batch1, 191, d(2026, 4, 25), 5);
        move(batch1, 192, d(2026, 4, 25), 5, {.gdnId = 2});
        move(batch2, 93, d(2026, 5, 5), 10, {.prdRate = 80, .basRate = 8});
        move(batch1, 92, d(2026, 5, 20), 10, {.prdRate = 7, .mrp = 11, .basRate = 7});

        rate(paracip, {.date = d(2026, 4, 1), .unitId = STRIP, .purRate = 5.5, .salRate = 9});
    }

    // A document with one line of PARACIP 500: its journal row (SF1, SF2)
    // and its document row (SP, SPDet).
    void entry(int docId, const QDate& date, long long partyId, int unitId, double qty, double basQty, double rate,
               double basRate, int gdnId, const QString& prefix, double disc1 = 0, double tax = 0)
    {
        const long long sf1 = journal(docId, date, paracip, unitId, qty, basQty, 0, gdnId);
        yr().exec("UPDATE SF1 SET PartyId = ?, DocPrefix = ? WHERE SF1Id = ?", {partyId, prefix, sf1});
        yr().exec("UPDATE SF2 SET Rate = ?, BasRate = ? WHERE SF1Id = ?", {rate, basRate, sf1});
        const long long sp = doc(docId, date);
        line(sp, {.prdId = paracip,
                  .unitId = unitId,
                  .qty = qty,
                  .rate = rate,
                  .basRate = basRate,
                  .gdnId = gdnId,
                  .disc1Rate = disc1,
                  .sTaxRate = tax});
    }
    // A product's minimum and maximum level in a godown.
    void level(long long prdId, int gdnId, double min, double max)
    {
        TestGodownLevel(st())
            .id(nextId(mst(), "PrdGdnSet", "PrdGdnSetId"))
            .newId(newId)
            .prdId(prdId)
            .gdnId(gdnId)
            .min(min)
            .max(max)
            .insert();
    }
    // The free quantity of PARACIP 500's document line of that date.
    void free(const QDate& date, double qty)
    {
        yr().exec("UPDATE SPDet SET Qty1 = ? WHERE PrdId = ? AND SPId IN (SELECT SPId FROM SP WHERE DocDate = ? AND "
                  "DocId IN (92, 93))",
                  {qty, paracip, date});
    }
};
