// Quotations to enter and save: the sales company with two terms, dated
// sales and purchase rates of paracetamol (by the strip, and for one party),
// a carton of ten strips, and a builder of quotations as the window holds them.
#pragma once

#include "sales/SalesSaveFixture.h"
#include "counter/QuotationDoc.h"
#include "support/TestRows.h"

class QuotationFixture : public SalesSaveFixture {
protected:
    static constexpr long long kDelivery = 1;
    static constexpr long long kPayment = 2;
    static constexpr long long kCarton = 1;  // the second unit of both products ("Nos")

    void SetUp() override
    {
        SalesSaveFixture::SetUp();
        if (IsSkipped())
            return;
        TestTerm(st()).id(kDelivery).name(QStringLiteral("Delivery")).insert();
        TestTerm(st()).id(kPayment).name(QStringLiteral("Payment")).insert();
        // A carton of paracetamol holds ten strips.
        TestUnitConversion(st()).id(2).prdId(101).fromUnit(1).toUnit(2).factor(10).insert();

        rate(101, 2, 0, 12.5, 10);
        rate(101, 1, 0, 130, 90);
        rate(101, 2, rama, 11.75, 0);
        rate(102, 2, 0, 40, 30);
    }

    // A rate row of the product in the unit, general (actId 0) or the party's.
    void rate(long long prdId, int unitId, long long actId, double salRate, double purRate)
    {
        TestPartyRate(st())
            .prdId(prdId)
            .unitId(unitId)
            .rateType(actId > 0 ? QStringLiteral("2") : QStringLiteral("1"))
            .date(QDate(2026, 4, 1))
            .actId(actId)
            .purRate(purRate)
            .salRate(salRate)
            .mrp(0)
            .rateA(0)
            .insert();
    }

    static QuotationDoc::Line qline(long long prdId, double qty, long long unitId, double rate)
    {
        QuotationDoc::Line l;
        l.prdId = prdId;
        l.code = prdId == 101 ? QStringLiteral("PCM") : QStringLiteral("AMX");
        l.name = prdId == 101 ? QStringLiteral("PARACETAMOL 500") : QStringLiteral("AMOXYCILLIN 250");
        l.qty = qty;
        l.unitId = unitId;
        l.unit = unitId == 2 ? QStringLiteral("Stp") : QStringLiteral("Nos");
        l.rate = rate;
        l.amount = qty * rate;
        return l;
    }

    // Q/1 of 12 May to Rama: ten strips of paracetamol at 12.50 and two
    // cartons at 90, with delivery and payment terms.
    QuotationDoc::Quotation quotation()
    {
        QuotationDoc::Quotation q;
        q.docPref = QStringLiteral("Q");
        q.docNo = QStringLiteral("1");
        q.docDate = QDate(2026, 5, 12);
        q.billNo = QStringLiteral("ENQ-7");
        q.billDate = QDate(2026, 5, 9);
        q.partyId = rama;
        q.docRmk = QStringLiteral("Valid for a month");
        q.lines = {qline(101, 10, 2, 12.5), qline(101, 2, kCarton, 90)};
        q.terms = {{kDelivery, QStringLiteral("Delivery"), QStringLiteral("Within 3 days")},
                   {kPayment, QStringLiteral("Payment"), QStringLiteral("15 days credit")}};
        return q;
    }

    long long count(const char* sql, long long spId)
    {
        return yr().value(QString::fromLatin1(sql), {spId}).toLongLong();
    }
};
