// A sales window's line grid without the window: its state, the fill's
// context and hooks that record what the fill asked of the window, with
// stock, rates and a product sold by batch in the company.
#pragma once

#include "SalesFixture.h"
#include "sales/LineFill.h"

#include <utility>
#include <vector>

class LineFillFixture : public SalesFixture {
protected:
    static constexpr long long kBatchPrd = 103;
    const QDate billDate{2026, 6, 15};

    void SetUp() override
    {
        SalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        st().gstrStkInDocIds = QStringLiteral("92,94,96,101,192,99");
        st().gstrStkOutDocIds = QStringLiteral("93,95,97,100,191,210");
        product(kBatchPrd, QStringLiteral("CRC"), QStringLiteral("CROCIN 650"), QStringLiteral("300490"))
            .noCtrl(QStringLiteral("1"))
            .units(2, 0, 0)
            .insert();
        s.lines = {SalesDoc::EmptyLine(1)};
        hooks.calNet = [this] { ++calNets; };
        hooks.prdSetColor = [this](int row, long long prdId) { colours.push_back({row, prdId}); };
        hooks.batchPopup = [this](QList<SalesDoc::SalesLine>& lines, int row, const LineFill::BatchRequest& r) {
            requests.push_back(r);
            docIdInPopup = r.caller.localDocId;
            qtyBeforePopup = SalesDoc::CellText(lines.at(row), SalesDoc::ColQty);
            return popup ? popup(lines, row) : 0;
        };
    }

    LineFill::Context context(int kind = SalesDoc::KindWholesale)
    {
        LineFill::Context c;
        c.prices.docKind = kind;
        c.prices.rateSys = QStringLiteral("9");
        c.prices.taxPos = 2;
        c.prices.billDate = billDate;
        c.prices.partyId = rama;
        c.prices.partyType = 2;
        c.prices.gdnId = 1;
        c.prices.locId = 1;
        c.taxOnWhat = 2;
        c.spId = 0;
        c.costId = 1;
        return c;
    }

    // Opening stock of the product in godown 1 (Rate3: its MRP).
    void stock(long long prdId, double qty, double rate3 = 0)
    {
        const long long id = yr().value(QStringLiteral("SELECT max(OpStkId) FROM OpStk")).toLongLong() + 1;
        TestOpeningStock(st())
            .id(id)
            .gdnId(1)
            .costId(1)
            .locId(1)
            .docId(99)
            .prdId(prdId)
            .qty(qty)
            .qty1(0)
            .unitId(2)
            .rate(0)
            .basQty(qty)
            .basRate(0)
            .set(QStringLiteral("Rate3"), rate3)
            .insert();
    }

    // A general rate definition in the strip unit.
    void generalRate(long long prdId, double salRate, int taxType, double taxRate, double sgst = 0)
    {
        const long long id = mst().value(QStringLiteral("SELECT max(PrtyWRateId) FROM PrtyWRate")).toLongLong() + 1;
        TestPartyRate(st())
            .id(id)
            .prdId(prdId)
            .unitId(2)
            .rateType(QStringLiteral("1"))
            .date(QDate(2026, 4, 1))
            .actId(0)
            .purRate(0)
            .salRate(salRate)
            .mrp(0)
            .rateA(0)
            .defType(QStringLiteral("1"))
            .discRate(0)
            .taxType(taxType)
            .taxRate(taxRate)
            .sgst(sgst)
            .igst(0)
            .cess(0)
            .insert();
    }

    SalesDoc::State s;
    LineFill::Memory memory;
    LineFill::Hooks hooks;
    int calNets = 0;
    std::vector<std::pair<int, long long>> colours;
    std::vector<LineFill::BatchRequest> requests;
    int docIdInPopup = -1;
    QString qtyBeforePopup;
    // What the scripted pop-up does to the lines; gives the lines written.
    std::function<int(QList<SalesDoc::SalesLine>& lines, int row)> popup;
};
