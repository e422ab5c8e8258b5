// Transfers to save: the sales company (godowns 1 Main and 2 Back Store,
// cost centres 1 and 2, batches B1 and B2 of paracetamol in godown 1, a box
// of ten strips of amoxycillin) and a builder of transfer lines as the grid
// holds them.
#pragma once

#include "support/TransferCells.h"
#include "core/AppStart.h"
#include "inventory/TransferSave.h"
#include "sales/SalesSaveFixture.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"

class TransferFixture : public SalesSaveFixture {
protected:
    void SetUp() override
    {
        SalesSaveFixture::SetUp();
        if (IsSkipped())
            return;
        AppStart::BuildStockLists(st());
        // A paracetamol carton (unit 1) holds ten strips.
        TestUnitConversion(st()).id(2).prdId(101).fromUnit(1).toUnit(2).factor(10).insert();
    }

    struct XferSpec {
        long long prdId = 101;
        QString batch = QStringLiteral("B1");
        int unitId = 2;
        double qty = 30, rate = 15;
    };

    TransferDoc::Line xline(int sr, const XferSpec& s)
    {
        using namespace TransferDoc;
        TransferDoc::Line c = EmptyLine(sr);
        const bool batched = s.prdId == 101;
        c.code = batched ? QStringLiteral("PCM") : QStringLiteral("AMX");
        c.name = batched ? QStringLiteral("PARACETAMOL 500") : QStringLiteral("AMOXYCILLIN 250");
        c.batch = batched ? s.batch : QString();
        c.expiry = batched ? QStringLiteral("31/Mar/2028") : QString();
        c.qty = s.qty;
        c.rate = s.rate;
        c.mrp = 30.0;
        c.stockistRate = 14.5;
        c.retailRate = 15.25;
        c.taxCode = 1;
        c.productId = s.prdId;
        c.unitId = s.unitId;
        c.batchControl = batched;
        c.prdEntId = batched ? (s.batch == QLatin1String("B2") ? b2 : b1) : 0;
        LineAmounts(c, {2, 2});
        return c;
    }

    // From godown 1 and cost centre 1 to godown 2 and cost centre 2, on 10 May.
    TransferSave::Input transfer(const QList<XferSpec>& specs)
    {
        TransferSave::Input in;
        TransferSave::Header& h = in.header;
        h.docPref = QStringLiteral("GT");
        h.docNo = QStringLiteral("1");
        h.docDate = QDate(2026, 5, 10);
        h.from = {1, 1};
        h.to = {2, 2};
        for (int i = 0; i < specs.size(); ++i)
            in.lines << xline(i + 1, specs[i]);
        return in;
    }

    TransferSave::Result saveXfer(TransferSave::Input& in)
    {
        const TransferSave::Result r = TransferSave::Save(st(), in);
        EXPECT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        return r;
    }

    // The edit of a saved transfer as the window holds it after showing it.
    static void toEdit(TransferSave::Input& in, const TransferDoc::Loaded& d) { TransferEditOf(in, d); }

    // A batch's balance in a godown at the year's end.
    double batchIn(long long prdEntId, int gdnId)
    {
        return mdlPhrmTmp::BalanceOfBatch(yr(), st().gintNewId, st().gintOldId, prdEntId, st().gdtToDate, gdnId,
                                          st().gintLocId, QStringLiteral("CL"))
            .balance();
    }
    // A product's stock in a godown at the year's end, in its first unit.
    double stockIn(long long prdId, int gdnId)
    {
        LibStk01::Position p = LibStk01::Position::of(st(), prdId, st().gdtToDate);
        p.gdnId = gdnId;
        return LibStk01::GetPos(st(), yr(), p);
    }
    long long countWhere(const QString& table, const QString& where, const QVariantList& params = {})
    {
        return yr().value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), params).toLongLong();
    }
};
