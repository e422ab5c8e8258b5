// The stock report windows over a stock year of the tests: the program's key
// handling, the company's name and city, godown 2 "Shop Counter", the report
// a window shows caught here instead of previewed, and the helpers that drive
// the windows.
#pragma once

#include "core/ui/KeyFilter.h"
#include "printing/ReportRequest.h"
#include "support/StockReportFixture.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

template <class Base>
class StockReportWindowFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        KeyFilter::install();
        this->st().gstrCompName = QStringLiteral("Test Pharma");
        this->st().gstrCompCity = QStringLiteral("Pune");
        TestGodown(this->st()).id(2).locId(1).name(QStringLiteral("Shop Counter")).insert();
        previous = ReportRequest::setPresenter(
            [this](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown = std::move(doc); });
    }
    void TearDown() override
    {
        ReportRequest::setPresenter(std::move(previous));
        Base::TearDown();
    }

    template <class W>
    void show(W& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        rec.clear();
    }
    static void enter(QWidget* box, const QString& text)
    {
        box->setFocus();
        if (auto* c = qobject_cast<QComboBox*>(box))
            c->setEditText(text);
        else
            static_cast<QLineEdit*>(box)->setText(text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    static QString today(QString text)
    {
        return text.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("<today>"));
    }
    int rowsOf(const QString& table, const QString& run, long long id)
    {
        return this->datWk()
            .value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, run), {id})
            .toInt();
    }

    MessageRecorder rec;
    std::shared_ptr<const ReportDocument> shown;
    ReportRequest::Presenter previous;
};

using StockReportWindowTest = StockReportWindowFixture<StockReportTest>;
