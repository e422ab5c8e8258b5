// The older pharmacy bills' company: the sales company with batches in stock
// and a second sales account, "Export Sales" (code SEXP).
#pragma once

#include "SalesSaveFixture.h"

class PharmaFixture : public SalesSaveFixture {
protected:
    static constexpr long long kExportSales = 61;

    void SetUp() override
    {
        SalesSaveFixture::SetUp();
        if (IsSkipped())
            return;
        TestAccount(st())
            .id(kExportSales)
            .grpId(6)
            .code(QStringLiteral("SEXP"))
            .name(QStringLiteral("Export Sales"))
            .insert();
    }
};
