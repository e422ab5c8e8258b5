// Inward documents to save: the sales company (parties, products, batches B1
// and B2 in stock, a box of ten strips, a discount account) and a builder of
// purchase lines as the grid holds them.
#pragma once

#include "core/AppStart.h"
#include "purchase/PurchaseSave.h"
#include "sales/SalesSaveFixture.h"

// doc() builds a document in memory, savePur() saves it, and toEdit() turns the saved input into
// an edit for a second save. Tests change the input between these steps.
class PurchaseSaveFixture : public SalesSaveFixture {
protected:
    void SetUp() override
    {
        SalesSaveFixture::SetUp();
        // The stock lists need the company that the base class sets up, so a skipped base ends the
        // set-up here.
        if (IsSkipped())
            return;
        AppStart::BuildStockLists(st());
    }

    // The defaults make a line of 10 x 20 = 200 of product 101, the amount many tests expect
    // without spelling it out.
    struct PurSpec {
        long long prdId = 101;
        QString batch = QStringLiteral("N1");
        int unitId = 2;
        double qty = 10, free = 0, rate = 20;
        double mrp = 30, stockist = 22, retail = 25;
        long long spDetId = 0;  // a saved line
        // SPId of the goods received note the line was copied from, 0 for none.
        long long grnId = 0;
    };

    // 10 strips of the new batch N1 with 2 free, and 2 boxes of amoxycillin.
    static QList<PurSpec> smallSpecs()
    {
        PurSpec pcm;
        pcm.free = 2;
        PurSpec amx;
        amx.prdId = 102;
        amx.unitId = kBox;
        amx.qty = 2;
        amx.rate = 50;
        return {pcm, amx};
    }

    PurchaseDoc::PurLine pline(int sr, const PurSpec& s)
    {
        using namespace PurchaseDoc;
        PurLine l;
        auto& c = l;
        // Product 101 is the one kept in batches; any other id becomes an amoxycillin line without
        // batch, expiry or manufacturing date.
        const bool batched = s.prdId == 101;
        c.sr = sr;
        c.name = batched ? QStringLiteral("PARACETAMOL 500") : QStringLiteral("AMOXYCILLIN 250");
        c.batch = batched ? s.batch : QString();
        c.expiry = batched ? LineExpiry(QDate(2028, 3, 31)) : LineExpiry(QString());
        c.mfgDate = batched ? QDate(2026, 4, 15) : QDate();
        c.bestBefore = batched ? 24 : 0;
        c.qty = s.qty;
        c.freeQty = s.free;
        c.rate = s.rate;
        c.actualRate = s.rate;
        c.mrp = s.mrp;
        // Free goods add nothing: 10 bought and 2 free at 20 still come to 200.
        c.amount = s.qty * s.rate;
        c.totAmount = s.qty * s.rate;
        c.stockistRate = s.stockist;
        c.retailRate = s.retail;
        c.productId = s.prdId;
        c.unitId = s.unitId;
        c.batchControl = batched;
        // A new line keeps the field's default, which leaves the id to the save.
        if (s.spDetId > 0)
            c.spDetId = s.spDetId;
        c.grnId = s.grnId;
        c.grnNo = s.grnId > 0 ? QStringLiteral("G%1").arg(s.grnId) : QString();
        return l;
    }

    // A credit document of the kind from rama, dated 10 May, due in 15 days.
    PurchaseSave::Input doc(const QList<PurSpec>& specs, int docId = PurchaseDoc::KindPurchase)
    {
        PurchaseSave::Input in;
        PurchaseSave::Header& h = in.header;
        h.docId = docId;
        h.docPref = QStringLiteral("PB");
        // Offered to the save, which moves on to the next number when this one is taken; several
        // documents can therefore be built with the same 1.
        h.docNo = QStringLiteral("1");
        h.docDate = QDate(2026, 5, 10);
        h.dueDate = QDate(2026, 5, 25);
        h.partyId = rama;
        h.gdnId = 1;
        h.costId = 1;
        h.billNo = QStringLiteral("INV-7");
        h.billDate = QDate(2026, 5, 8);
        h.grnDate = QDate(2026, 5, 10);
        h.orderDate = QDate(2026, 5, 10);
        // A plain sum of quantity times rate, 200 + 100 = 300 for smallSpecs(). A test with tax,
        // discount or rounding sets the footer itself.
        double net = 0;
        for (int i = 0; i < specs.size(); ++i) {
            in.lines << pline(i + 1, specs[i]);
            net += specs[i].qty * specs[i].rate;
        }
        in.footer.gross = net;
        in.footer.net = net;
        in.footer.roundedNet = net;
        return in;
    }

    // The input is not const because the save writes back to it, for instance the number it really
    // used. A failed save is reported with the texts of the message boxes, but the test goes on.
    PurchaseSave::Result savePur(PurchaseSave::Input& in)
    {
        const PurchaseSave::Result r = PurchaseSave::SavePurDoc(st(), in);
        EXPECT_TRUE(r.saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
        return r;
    }

    // The edit of a saved document as the window holds it after loading.
    void toEdit(PurchaseSave::Input& in, const PurchaseSave::Result& r)
    {
        in.header.newDoc = false;
        in.header.spId = r.spId;
        in.header.links = r.links;
        in.header.docNo = r.docNo;
        in.header.loadedPartyId = in.header.partyId;
        in.header.loadedDate = in.header.docDate;
        // Ids are matched to lines by position, so lines may be added, removed or swapped only
        // after this call.
        for (int i = 0; i < in.lines.size() && i < r.spDetIds.size(); ++i)
            in.lines[i].spDetId = r.spDetIds[i];
        // The batch id is looked up by its number, so the save that stored the batch must have
        // run.
        for (auto& l : in.lines)
            if (l.keepsBatches())
                l.prdEntId = batchId(l.batch);
    }

    long long batchId(const QString& no)
    {
        return yr()
            .value(QStringLiteral("SELECT PrdEntId FROM PrdEnt WHERE PrdId = 101 AND RgEntNo = ?"), {no})
            .toLongLong();
    }

    // Every row a document's save wrote goes; the opening stock stays.
    void clearDocuments()
    {
        for (const char* t : {"SP", "SPDet", "SF1", "SF2", "File1", "File2", "MdlsDefM", "AgA1", "AgA2"})
            yr().execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // The opening stock carries the DocId 99.
        yr().execute(QStringLiteral("DELETE FROM PrdEntDet WHERE DocId <> 99"));
        // Just N1 is removed here; a test that brings in other batch numbers has to delete those
        // itself.
        yr().execute(QStringLiteral("DELETE FROM PrdEnt WHERE RgEntNo = 'N1'"));
    }

    // Debits less credits of the voucher, the header included.
    double voucherBalance(long long file1Id)
    {
        // Side 1 counts as plus, the other as minus: a header credit of 300, goods of 310 and a
        // discount credit of 10 give -300 + 310 - 10 = 0. An id without rows gives 0 as well, so
        // the tests look at the lines too.
        double sum = 0;
        QSqlQuery h = yr().exec(QStringLiteral("SELECT ActEffect, DocAmt FROM File1 WHERE File1Id = ?"), {file1Id});
        while (h.next())
            sum += (h.value(0).toString() == QLatin1String("1") ? 1 : -1) * h.value(1).toDouble();
        QSqlQuery l = yr().exec(QStringLiteral("SELECT ActEffect, Amt FROM File2 WHERE File1Id = ?"), {file1Id});
        while (l.next())
            sum += (l.value(0).toString() == QLatin1String("1") ? 1 : -1) * l.value(1).toDouble();
        return sum;
    }
};
