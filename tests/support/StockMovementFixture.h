// The small stock year of StockReportFixture.h with main groups over its sub
// groups (MEDICINES over TABLETS, LIQUIDS over SYRUPS) and MEDI SUPPLIERS as
// the source of PARACIP 500, for the movement reports.
#pragma once

#include "support/StockReportFixture.h"

class StockMovementTest : public StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TestProductMainGroup(st()).id(1).newId(newId).name(QStringLiteral("MEDICINES")).insert();
        TestProductMainGroup(st()).id(2).newId(newId).name(QStringLiteral("LIQUIDS")).insert();
        mst().exec("UPDATE PrdGrpMst SET PrdGrpMnId = PrdGrpId");
        TestProductSource(st()).id(1).prdId(paracip).actId(kSupplier).insert();
    }
};
