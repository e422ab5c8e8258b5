// Shared set-up of the core's window tests: an installation with one company
// open, the core windows and two stand-in windows registered.
#pragma once

#include "core/KVChkRgt.h"
#include "core/ui/CoreWindows.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "support/TestSupport.h"
#include "support/WindowKeys.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// Stands in for an entry window: keeps what the menu handed it.
class FakeEntry : public QWidget {
public:
    FakeEntry(AppState&, const OpenRequest& r) : docId(r.docId), menuName(r.menuName), args(r.args) {}
    int docId = 0;
    QString menuName;
    QVariantMap args;
};

// Stands in for a report or master window: keeps the values of the last
// request that opened it or brought it forward.
class FakeReport : public QWidget, public TakesRequests {
public:
    FakeReport(AppState&, const OpenRequest& r) : args(r.args) {}
    void takeRequest(const OpenRequest& r) override { args = r.args; }
    QVariantMap args;
};

class CoreWindowTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        WindowRegistry::clear();
        CoreWindows::registerAll();
        WindowRegistry::add<FakeEntry>(QStringLiteral("FrmSalesPhrmI"));
        WindowRegistry::add<FakeReport>(QStringLiteral("RptLedger"));
        WindowRegistry::add<FakeReport>(QStringLiteral("RptSchedule"));
        WindowRegistry::add<FakeReport>(QStringLiteral("frmSalesBill"));
    }
    void TearDown() override
    {
        WindowRegistry::clear();
        CompanyTest::TearDown();
    }
    void logInSuper()
    {
        KVChkRgt::SetSuperPassword(st(), QStringLiteral("su"));
        ASSERT_EQ(KVChkRgt::Login(st(), KVChkRgt::SuperUserName, QStringLiteral("su")), KVChkRgt::LoginResult::Ok);
    }
    // Shows a window and gives it the keyboard.
    static void activate(QWidget* w) { WindowKeys::activate(w); }
};
