// A small year of product-wise profit worked out by hand, for the logic and
// the window tests:
//
// ALPHA TAB (TABLETS under PHARMA), in strips:
//   opening           10 at 4                                 balance 10
//   5 Apr purchase    +20 at 5                                balance 30
//   10 Apr sale       -8 billed +2 free at 10, bill discount 10%: net 72 / 10 = 7.20
//   20 Apr purchase   +10 at 6, bill tax 5%: net 6.30
//   25 Apr return     +1 at 10 (in neither mode)
//   1 May sale        -5 at 12 to CITY CHEMIST
// Master purchase rate of ALPHA TAB from 1 Apr: 5.50.
// BETA SYRUP (SYRUPS under GENERAL): opening 4 at 3; 12 Apr sale of 2 at 5 to
// WALK IN, whose patient details name DR O'BRIEN.
// GAMMA (SYRUPS): neither an opening nor a line.
#pragma once

#include "reports/ProductProfit.h"

#include "core/ReportRun.h"
#include "support/StockFixture.h"
#include "support/TestRows.h"

#include <algorithm>
#include <limits>

struct ProfitFooter {
    double discRate = 0;
    double sTaxRate = 0;
};

class ProductProfitTest : public StockTest {
protected:
    using Mode = ProductProfit::Mode;
    using RateBasis = ProductProfit::RateBasis;
    static constexpr long long kSupplier = 101, kChemist = 102, kWalkIn = 103;
    long long alpha = 0, beta = 0, gamma = 0;
    long long betaSale = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        accounts({{kSupplier, "MEDI SUPPLIERS"}, {kChemist, "CITY CHEMIST"}, {kWalkIn, "WALK IN"}});
        TestProductMainGroup(st()).id(1).newId(newId).name(QStringLiteral("Pharma")).insert();
        TestProductMainGroup(st()).id(2).newId(newId).name(QStringLiteral("General")).insert();
        TestProductGroup(st()).id(1).newId(newId).name(QStringLiteral("Tablets")).mainId(1).insert();
        TestProductGroup(st()).id(2).newId(newId).name(QStringLiteral("Syrups")).mainId(2).insert();
        alpha = product(QStringLiteral("Alpha Tab"), 1);
        beta = product(QStringLiteral("BETA SYRUP"), 2);
        gamma = product(QStringLiteral("GAMMA"), 2);

        opening(alpha, STRIP, 10, 10, 0, 1, 1, 4);
        opening(beta, STRIP, 4, 4, 0, 1, 1, 3);
        entry(alpha, 92, d(2026, 4, 5), kSupplier, 20, 0, 5);
        entry(alpha, 93, d(2026, 4, 10), kChemist, 8, 2, 10, {.discRate = 10});
        entry(alpha, 92, d(2026, 4, 20), kSupplier, 10, 0, 6, {.sTaxRate = 5});
        entry(alpha, 96, d(2026, 4, 25), kChemist, 1, 0, 10);
        entry(alpha, 93, d(2026, 5, 1), kChemist, 5, 0, 12);
        betaSale = entry(beta, 93, d(2026, 4, 12), kWalkIn, 2, 0, 5);
        TestPatient(st()).id(1).spId(betaSale).name("RAM").doctor(QStringLiteral("DR O'BRIEN")).insert();
        rate(alpha, {.date = d(2026, 4, 1), .unitId = STRIP, .purRate = 5.5});
    }

    // 40 products ("MANY 39" first, "MANY 00" last) in both sub groups and 160
    // sales and purchases of them entered out of date order, some on one day;
    // withFree: every fifth line with one free.
    QList<long long> manyProducts(bool withFree = false)
    {
        QList<long long> products;
        for (int i = 0; i < 40; ++i)
            products << product(QStringLiteral("MANY %1").arg(39 - i, 2, 10, QLatin1Char('0')), 1 + i % 2);
        for (int i = 0; i < 160; ++i)
            entry(products[(i * 7) % products.size()], i % 3 == 0 ? 93 : 92, d(2026, 4, 1).addDays((i * 37) % 150),
                  i % 2 ? kChemist : kSupplier, 1 + i % 4, withFree && i % 5 == 0 ? 1 : 0, 3 + i % 13);
        return products;
    }

    // A document of one line: its journal rows (billed plus free) and its
    // document rows; returns the document's SPId.
    long long entry(long long prdId, int docId, const QDate& date, long long partyId, double qty, double free,
                    double rate, const ProfitFooter& f = {})
    {
        const long long sf1 = journal(docId, date, prdId, STRIP, qty + free, qty + free);
        yr().exec("UPDATE SF1 SET PartyId = ?, DocPrefix = 'D' WHERE SF1Id = ?", {partyId, sf1});
        yr().exec("UPDATE SF2 SET Rate = ?, BasRate = ? WHERE SF1Id = ?", {rate, rate, sf1});
        const long long sp = doc(docId, date);
        yr().exec("UPDATE SP SET CNTId = ?, DocPref = 'D', DiscRate = ?, STaxRate = ?, AddOthRate = 0, "
                  "LessOthRate = 0 WHERE SPId = ?",
                  {partyId, f.discRate, f.sTaxRate, sp});
        const long long det = line(sp, {.prdId = prdId, .unitId = STRIP, .qty = qty, .rate = rate, .basRate = rate});
        yr().exec("UPDATE SPDet SET Qty1 = ?, Disc1Val = 0, Disc3Val = 0, ExPUnit = 0 WHERE SPDetId = ?", {free, det});
        return sp;
    }

    ProductProfit::Choice choice(Mode mode, RateBasis basis = RateBasis::RevisedPurchase,
                                 const QDate& fr = QDate(2026, 4, 1))
    {
        ProductProfit::Choice c;
        c.frDate = fr;
        c.toDate = d(2027, 3, 31);
        c.subGroupIds = {1, 2};
        c.mode = mode;
        c.basis = basis;
        return c;
    }

    // Every row of the ledger list as the window lists it, the first piece
    // firstPiece products (0: as the window cuts it; kEvery: every product
    // at once, the whole run's list).
    static constexpr qsizetype kEvery = qsizetype(1) << 30;
    QList<ProductProfit::ListRow> listed(const ProductProfit::Choice& c, qsizetype firstPiece = 0)
    {
        ProductProfit::ListPages pages(st(), c, firstPiece);
        QList<ProductProfit::ListRow> rows;
        while (pages.more(kEvery, rows)) {
        }
        return rows;
    }

    // The rows the report files are fed, every one made at once.
    std::shared_ptr<ProductProfit::RunRows> runRows(const ProductProfit::Choice& c)
    {
        auto rows = std::make_shared<ProductProfit::RunRows>(st(), c);
        EXPECT_FALSE(rows->more(std::numeric_limits<qsizetype>::max()));
        return rows;
    }

    // Those rows written as a run of PrdPrft, product by product as a run
    // holds them, for the report files to read back in their own order.
    long long writeRun(const ProductProfit::Choice& c)
    {
        const std::shared_ptr<ProductProfit::RunRows> rows = runRows(c);
        const auto columns = int(ProductProfit::Table().columns.size());
        QList<QVariantList> values;
        for (qsizetype r = 0; r < rows->size(); ++r) {
            QVariantList v;
            for (int f = 0; f < columns; ++f)
                v << rows->value(r, f);
            values << v;
        }
        std::stable_sort(values.begin(), values.end(), [](const QVariantList& a, const QVariantList& b) {
            return a.first().toLongLong() < b.first().toLongLong();
        });
        return ReportRun::Replace(datWk(), ProductProfit::Table(), 0, values);
    }

    static QList<ProductProfit::Row> of(const QList<ProductProfit::Row>& rows, long long prdId)
    {
        QList<ProductProfit::Row> out;
        for (const ProductProfit::Row& r : rows)
            if (r.prdId == prdId)
                out << r;
        return out;
    }

    // The profit of a row under "Profit as per Sales", as the list works it out.
    static double salesProfit(const ProductProfit::Row& r)
    {
        return r.isuQty.toDouble() * r.rate - r.rctQty.toDouble() * r.profit;
    }

    static QStringList cells(const ProductProfit::ListRow& r, std::initializer_list<int> columns)
    {
        QStringList out;
        for (int c : columns)
            out << r.cells.value(c);
        return out;
    }
};
