// The stock report windows on the small year of the stock report fixture,
// with the program's keys, a second godown "Shop Counter" and the reports
// caught instead of shown.
#pragma once

#include "core/ui/KeyFilter.h"
#include "printing/ReportRequest.h"

#include "support/StockReportFixture.h"

#include <QDate>
#include <QTest>

class StockReportWindowTest : public StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyFilter::install();
        st().gstrCompName = QStringLiteral("Test Pharma");
        st().gstrCompCity = QStringLiteral("Pune");
        mst().exec("INSERT INTO GdnMst (GdnId, NewId, LocId, GdnName) VALUES (2, ?, 1, 'Shop Counter')", {newId});
        previous = ReportRequest::setPresenter(
            [this](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown = std::move(doc); });
    }
    void TearDown() override
    {
        ReportRequest::setPresenter(std::move(previous));
        StockReportTest::TearDown();
    }

    template <class W>
    void show(W& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        rec.clear();
    }
    // Today's date, which reports print, as "<today>".
    static QString today(QString text)
    {
        return text.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("<today>"));
    }

    MessageRecorder rec;
    std::shared_ptr<const ReportDocument> shown;
    ReportRequest::Presenter previous;
};
