// Transfers of the report tests: three godowns, four products and six
// issues with their receipts written as the transfer save writes them.
#pragma once

#include "inventory/GdnTransferReport.h"
#include "printing/PrintingTestSupport.h"
#include "support/StockFixture.h"
#include "support/TransferRows.h"

// Gives the report tests a known set of godown transfers and a short way to compare the rows that
// come out. SetUp creates the godowns and products, and a test then calls transfers() itself
// before asking for rows. The choice from quarter() covers April to June 2026 with all godowns and
// products, and tests narrow a copy of it. Over that choice the listed quantities come to 19.50.
class GdnTransferReportTest : public StockTest {
protected:
    // MAIN is not inserted in SetUp, as the base fixture already has that godown under id 1.
    static constexpr int MAIN = 1, SHOP = 2, BACK = 3;
    long long paracip = 0, syrup = 0, hindi = 0, gauze = 0;

    void SetUp() override
    {
        StockTest::SetUp();
        // The rows below need the databases that the base sets up, so nothing is inserted after a
        // skip or a failure.
        if (IsSkipped() || HasFatalFailure())
            return;
        setPrintHeadCompany(st());
        for (auto [id, name] : {std::pair{SHOP, "Shop Godown"}, {BACK, "Back Store"}})
            insertRow(mst(), QStringLiteral("GdnMst"),
                      {{QStringLiteral("GdnId"), id},
                       {QStringLiteral("NewId"), newId},
                       {QStringLiteral("LocId"), 1},
                       {QStringLiteral("GdnCode"), QStringLiteral("G%1").arg(id)},
                       {QStringLiteral("GdnName"), QString::fromLatin1(name)}});
        paracip = product(QStringLiteral("PARACIP 500"));
        syrup = product(QStringLiteral("COUGH SYRUP"));
        hindi = product(QStringLiteral("शर्मा सिरप"));
        // The quotes and the comma in this name make the CSV file quote its field; the Hindi name
        // above tests text outside ASCII.
        gauze = product(QStringLiteral("GAUZE 4\" X 4\", STERILE"));
    }

    static QVariantMap line(long long prdId, const QString& batch, const QString& expiry, double qty, int unitId,
                            double rate, double mrp, const QString& taxType, double taxRate)
    {
        // The keys are the column names of the transfer's lines. Batch and expiry are kept as text
        // in RgEntNo and RgPgNo, the tax code in PrdExt5 and its rate in ExRate.
        return {{QStringLiteral("PrdId"), prdId},   {QStringLiteral("RgEntNo"), batch},
                {QStringLiteral("RgPgNo"), expiry}, {QStringLiteral("Qty"), qty},
                {QStringLiteral("UnitId"), unitId}, {QStringLiteral("Rate"), rate},
                {QStringLiteral("MRPRate"), mrp},   {QStringLiteral("PrdExt5"), taxType},
                {QStringLiteral("ExRate"), taxRate}};
    }

    // Five issues: three listed in the first quarter, one without a receipt,
    // one after the quarter; and one of another company.
    void transfers()
    {
        // The spaces around B1 are to be trimmed in the list, and the tax code "6x" has to be read
        // despite its letter. The quantities 10 and 2.5 give a group total of 12.50.
        TestTransfer(st())
            .pref(QStringLiteral("TR"))
            .no(1)
            .date(d(2026, 4, 10))
            .from(MAIN)
            .to(SHOP)
            .line(line(paracip, QStringLiteral(" B1 "), QStringLiteral("31/Mar/2028"), 10, STRIP, 12.5, 20,
                       QStringLiteral("1"), 5))
            .line(line(hindi, QString(), QString(), 2.5, BOX, 1234.5, 1500, QStringLiteral("6x"), 12))
            .insert();
        // The prefixes of issue and receipt differ in case and in a trailing space, yet the two
        // must be matched. The line of quantity 0 is still listed, and the second expiry is
        // written year first.
        TestTransfer(st())
            .pref(QStringLiteral("tr"))
            .receiptPref(QStringLiteral("TR "))
            .no(2)
            .date(d(2026, 5, 2))
            .from(SHOP)
            .to(BACK)
            .line(line(paracip, QStringLiteral("B2"), QStringLiteral("30/Jun/2027"), 0, STRIP, 0, 0,
                       QStringLiteral("9"), 18))
            .line(line(gauze, QStringLiteral("G7"), QStringLiteral("2027-12-31"), 3, 1, 45, 60, QStringLiteral("2"), 2))
            .insert();
        // Dated inside the quarter, so only the want of a receipt keeps its 7 out of the totals.
        TestTransfer(st())
            .pref(QStringLiteral("TR"))
            .no(3)
            .date(d(2026, 5, 10))
            .from(MAIN)
            .to(SHOP)
            .withoutReceipt()
            .line(line(syrup, QString(), QString(), 7, BOX, 1, 1, QStringLiteral("1"), 5))
            .insert();
        // Its date of 15 July falls after the quarter's end.
        TestTransfer(st())
            .pref(QStringLiteral("TR"))
            .no(4)
            .date(d(2026, 7, 15))
            .from(MAIN)
            .to(SHOP)
            .line(line(syrup, QString(), QString(), 8, BOX, 1, 1, QStringLiteral("1"), 5))
            .insert();
        // The only listed transfer from the main godown to the back store, so a choice of both
        // ends finds it alone.
        TestTransfer(st())
            .pref(QStringLiteral("TR"))
            .no(5)
            .date(d(2026, 6, 1))
            .from(MAIN)
            .to(BACK)
            .line(line(syrup, QString(), QString(), 4, BOX, 55, 70, QStringLiteral("4"), 4))
            .insert();
        // Inside the quarter and with its receipt, so only the other company's id keeps its 9 out
        // of the list.
        TestTransfer(st())
            .newId(newId + 1)
            .pref(QStringLiteral("TR"))
            .no(6)
            .date(d(2026, 4, 20))
            .from(MAIN)
            .to(SHOP)
            .line(line(syrup, QString(), QString(), 9, BOX, 1, 1, QStringLiteral("1"), 5))
            .insert();
    }

    GdnTransferReport::Choice quarter() const
    {
        GdnTransferReport::Choice c;
        // Only the dates are set; the rest of the choice keeps its defaults, which leave godowns
        // and products unrestricted.
        c.frDate = d(2026, 4, 1);
        c.toDate = d(2026, 6, 30);
        return c;
    }

    // Each row as its first cell and its Qty cell.
    QStringList summary(const GdnTransferReport::Choice& c)
    {
        QStringList out;
        // Qty is the third of the sub-items, after batch and expiry. A blank quantity is a single
        // space, so such a row reads "PARACIP 500| ".
        for (const LvwItem& row : GdnTransferReport::Rows(GdnTransferReport::Transfers(st(), c)))
            out << row.text + QStringLiteral("|") + row.subItems.value(2);
        return out;
    }
};
