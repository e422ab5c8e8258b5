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
        return TestBatch(st()).prdId(prdId).no(no).expiry(expiry).insert();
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
        TestBatchMove(st())
            .batchId(prdEntId)
            .gdnId(2)
            .locId(1)
            .spId(spId)
            .spDetId(0)
            .docId(docId)
            .date(date)
            .qty(basQty)
            .unitId(2)
            .basQty(basQty)
            .basRate(basRate)
            .insert();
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
        TestBillLine(st())
            .spId(spId)
            .srNo(srNo)
            .prdId(l.prdId)
            .unitId(2)
            .qty(l.qty)
            .set(QStringLiteral("Qty1"), l.free)
            .rate(l.rate)
            .set(QStringLiteral("Qty4"), l.typedRate)
            .mrp(l.mrp)
            .set(QStringLiteral("RgEntNo"), l.batchNo)
            .set(QStringLiteral("RgPgNo"), l.expiry)
            .set(QStringLiteral("Disc1Rate"), l.disc)
            .set(QStringLiteral("ExRate"), l.cgst)
            .set(QStringLiteral("SGSTRate"), l.sgst)
            .set(QStringLiteral("IGSTRate"), l.igst)
            .set(QStringLiteral("CESSRate"), l.cess)
            .set(QStringLiteral("PrdExt5"), l.taxKind)
            .gdnId(2)
            .basRate(l.rate)
            .insert();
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
