// A company for the in-bill sales return tests: a product held by batch, one
// without batches, both with a general sales rate of 50 a strip, and a party.
#pragma once

#include "support/StockFixture.h"
#include "support/TestRows.h"

class ReturnFixture : public StockTest {
protected:
    static constexpr long long kParty = 900;
    static constexpr long long kGroup = 40;
    const QDate billDate{2026, 6, 15};
    long long prd = 0;
    long long loose = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        st().gintLocId = 1;
        prd = product();
        loose = product(QStringLiteral("COTTON ROLL"));
        mst().exec("UPDATE PrdMst SET PrdNoCtrl = '0' WHERE PrdId = ?", {loose});
        TestAccount(st()).id(kParty).newId(newId).grpId(kGroup).name(QStringLiteral("RAMA MEDICALS")).insert();
        Rate r;
        r.date = d(2026, 4, 1);
        r.salRate = 50;
        rate(prd, r);
        rate(loose, r);
    }

    // A saved return of 2 strips of the product without batches at 50, dated
    // the first of June.
    long long savedReturn()
    {
        const long long ret = doc(96, d(2026, 6, 1));
        StockTest::Line l;
        l.prdId = loose;
        l.qty = 2;
        l.rate = 50;
        line(ret, l);
        return ret;
    }
};
