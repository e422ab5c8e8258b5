// Batches, batch movements, purchases and delivery challans on top of the
// sales fixture, for the tests of loading a bill's lines and of reading
// challans into a bill.
#pragma once

#include "SalesFixture.h"
#include "core/MenuTree.h"
#include "core/ui/WindowRegistry.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "sales/ui/SalesWindows.h"

#include <memory>

class ChallanData : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        if (IsSkipped())
            return;
        // A product under batch control.
        product(103, QStringLiteral("CRO"), QStringLiteral("CROCIN 650"), QStringLiteral("3004"))
            .noCtrl(QStringLiteral("1"))
            .insert();
    }

    long long batch(long long prdId, const QString& no, const QString& expiry)
    {
        const long long id = yr().nextKey(QStringLiteral("PrdEnt"), QStringLiteral("PrdEntId"));
        yr().execute(QStringLiteral("INSERT INTO PrdEnt (PrdEntId, NewId, PrdId, RgEntNo, RgPgNo) VALUES (?, ?, ?, ?, "
                                    "?)"),
                     {id, st().gintNewId, prdId, no, expiry});
        return id;
    }

    // A document header of the kind that moves stock unless upStk is "2";
    // without a number it takes the next of its series.
    long long header(int docId, const QDate& date, long long actId = 0, const QString& pref = QStringLiteral("X"),
                     long long no = 0, const QString& upStk = QStringLiteral("1"), long long linkId = 0)
    {
        if (no <= 0)
            no = yr().value(QStringLiteral("SELECT max(DocNo) FROM SP WHERE DocId = ? AND DocPref = ?"), {docId, pref})
                     .toLongLong() +
                 1;
        return TestBill(st())
            .locId(1)
            .gdnId(2)
            .docId(docId)
            .pref(pref)
            .no(no)
            .date(date)
            .act1Id(actId)
            .cntId(actId)
            .upStk(upStk)
            .linkId(linkId)
            .insert();
    }

    // A movement of the batch in godown 2 (opening rows need no document).
    void move(long long prdEntId, int docId, const QDate& date, double basQty, double basRate, long long spId = -1)
    {
        if (spId < 0)
            spId = docId == 99 ? 0 : header(docId, date);
        const long long id = yr().nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"));
        yr().execute(QStringLiteral("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, SPId, "
                                    "SPDetId, DocId, DocDate, PrdQty, UnitId, BasQty, BasRate) VALUES (?, ?, ?, ?, 2, "
                                    "1, ?, 0, ?, ?, ?, 2, ?, ?)"),
                     {id, prdEntId, st().gintNewId, st().gintOldId, spId, docId, date, basQty, basQty, basRate});
    }

    struct Line {
        long long prdId = 101;
        double qty = 1;
        double free = 0;
        double rate = 0;
        double typedRate = 0;  // Qty4
        double mrp = 0;
        QString batchNo;
        QString expiry;
        double disc = 0;
        double cgst = 0, sgst = 0, igst = 0, cess = 0;
        QString taxKind = QStringLiteral("4");
    };
    void line(long long spId, int srNo, const Line& l)
    {
        const long long id = yr().nextKey(QStringLiteral("SPDet"), QStringLiteral("SPDetId"));
        yr().execute(
            QStringLiteral("INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, UnitId, Qty, Qty1, Rate, Qty4, "
                           "MRPRate, RgEntNo, RgPgNo, Disc1Rate, ExRate, SGSTRate, IGSTRate, CESSRate, PrdExt5, "
                           "PGdnId, BasRate) VALUES (?, ?, ?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, "
                           "?)"),
            {id, spId, srNo, l.prdId, l.qty, l.free, l.rate, l.typedRate, l.mrp, l.batchNo, l.expiry, l.disc, l.cgst,
             l.sgst, l.igst, l.cess, l.taxKind, l.rate});
    }

    // A purchase of the product at the rate (its latest inward line).
    void purchase(long long prdId, const QDate& date, double rate)
    {
        Line l;
        l.prdId = prdId;
        l.rate = rate;
        line(header(92, date), 1, l);
    }
};
