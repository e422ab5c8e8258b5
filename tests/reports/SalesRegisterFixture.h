// A July of documents worked out by hand for the register window tests: two
// parties (one with an apostrophe) in two account groups, two products in
// two groups, wholesale bills on two days, a return, a retail bill, a
// purchase and an August bill outside the period. The fixture keeps what
// the report engine shows.
#pragma once

#include "core/ui/DateField.h"
#include "printing/ReportRequest.h"
#include "reports/ui/RegisterWindow.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

class SalesRegisterFixture : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        st().gstrCompName = QStringLiteral("D'Souza & Sons औषधालय");
        st().gstrCompAdd1 = QStringLiteral("12 Main Road");
        st().gstrCompCity = QStringLiteral("Nagpur");
        previous = ReportRequest::setPresenter(
            [this](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown = std::move(doc); });
        insertRow(mst(), QStringLiteral("PrdGrpMn"),
                  {{"PrdGrpMnId", 1}, {"NewId", st().gintNewId}, {"PrdGrpMnName", "Tablets"}});
        insertRow(mst(), QStringLiteral("PrdGrpMn"),
                  {{"PrdGrpMnId", 2}, {"NewId", st().gintNewId}, {"PrdGrpMnName", "Capsules"}});
        insertRow(mst(), QStringLiteral("PrdGrpMst"),
                  {{"PrdGrpId", 11}, {"NewId", st().gintNewId}, {"PrdGrpName", "Analgesics"}, {"PrdGrpMnId", 1}});
        insertRow(mst(), QStringLiteral("PrdGrpMst"),
                  {{"PrdGrpId", 12}, {"NewId", st().gintNewId}, {"PrdGrpName", "Antibiotics"}, {"PrdGrpMnId", 2}});
        TestProduct(mst()).id(501).newId(st().gintNewId).name(QStringLiteral("Paracetamol 500 Tab")).grpId(11).insert();
        TestProduct(mst()).id(502).newId(st().gintNewId).name(QStringLiteral("Amoxicillin 250 Cap")).grpId(12).insert();
        TestAccount(mst()).id(5001).newId(st().gintNewId).name(QStringLiteral("City Hospital")).grpId(4).insert();
        TestAccount(mst()).id(5002).newId(st().gintNewId).name(QStringLiteral("D'Souza Medicals")).grpId(5).insert();
        bill(93, 1, QDate(2026, 7, 5), 5001, {{501, 10, 1, 10, 5, 4.5, 0}, {502, 2, 0, 50, 0, 3, 0}});
        bill(93, 2, QDate(2026, 7, 5), 5002, {{501, 5, 0, 10, 0, 2.25, 0}});
        bill(93, 3, QDate(2026, 7, 20), 5001, {{502, 4, 0, 50, 10, 0, 24}});
        bill(96, 1, QDate(2026, 7, 20), 5002, {{501, 1, 0, 10, 0, 0, 0}});
        bill(210, 9, QDate(2026, 7, 10), 5001, {{501, 3, 0, 10, 0, 0, 0}});
        bill(92, 7, QDate(2026, 7, 7), 5002, {{501, 100, 10, 8, 0, 0, 0}});
        bill(93, 4, QDate(2026, 8, 1), 5001, {{501, 7, 0, 10, 0, 0, 0}});
    }
    void TearDown() override
    {
        ReportRequest::setPresenter(previous);
        CompanyTest::TearDown();
    }

    struct Line {
        int prdId;
        double qty, free, rate, disc, sgst, igst;
    };
    void bill(int docId, int no, const QDate& d, long long party, const QList<Line>& lines)
    {
        const long long spId =
            TestBill(st()).docId(docId).pref(QStringLiteral("A")).no(no).date(d).cntId(party).act1Id(party).insert();
        for (const Line& l : lines) {
            ++lineId;
            insertRow(yr(), QStringLiteral("SPDet"),
                      {"SPDetId", "SPId", "SrNo", "PrdId", "Qty", "Qty1", "Rate", "Disc1Val", "SGSTVal", "IGSTVal",
                       "RgEntNo"},
                      {lineId, spId, lineId, l.prdId, l.qty, l.free, l.rate, l.disc, l.sgst, l.igst,
                       QStringLiteral("B%1").arg(lineId)});
        }
    }
    void july(RegisterWindow& w)
    {
        w.DTPFrDt->setDate(QDate(2026, 7, 1));
        w.DTPToDt->setDate(QDate(2026, 7, 31));
    }
    // Ok pressed afresh: no report shown, no box kept from before.
    void run(RegisterReportWindow& w)
    {
        shown.reset();
        rec.clear();
        w.cmdOk_Click();
    }
    // The cells of the shown report's lines of a kind, trimmed.
    QList<QStringList> lines(ReportLine::Kind kind) const
    {
        QList<QStringList> out;
        for (const ReportPage& p : shown->pages)
            for (const ReportLine& l : p.lines)
                if (l.kind == kind) {
                    QStringList cells;
                    for (const QString& c : l.cells)
                        cells << c.trimmed();
                    out << cells;
                }
        return out;
    }
    QStringList headers() const
    {
        QStringList out;
        for (const ReportLine& l : shown->pages.value(0).lines)
            if (l.kind == ReportLine::Kind::Header)
                out << l.text;
        return out;
    }
    QString shownTexts() const { return rec.texts().join(QLatin1Char('|')); }
    // A text print written into the data folder, today's date as "<today>";
    // empty when there is no such file.
    QString printedFile(const QString& name)
    {
        QFile f(QDir(st().dataFolder).absoluteFilePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll())
            .replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("<today>"));
    }

    int lineId = 0;
    ReportRequest::Presenter previous;
    std::shared_ptr<const ReportDocument> shown;
};
