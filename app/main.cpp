// The program: registers the windows of every area, then starts.
#include "accounts/ui/AccountsWindows.h"
#include "admin/ui/AdminWindows.h"
#include "challan/ui/ChallanWindows.h"
#include "core/ui/CoreWindows.h"
#include "counter/ui/CounterWindows.h"
#include "exchange/ui/ExchangeWindows.h"
#include "inventory/ui/InventoryWindows.h"
#include "masters/ui/MastersWindows.h"
#include "printing/ui/PrintingWindows.h"
#include "purchase/ui/PurchaseWindows.h"
#include "reports/ui/ReportsWindows.h"
#include "returns/ui/ReturnWindows.h"
#include "sales/ui/SalesWindows.h"
#include "tax/LXGST.h"
#include "tax/ui/TaxWindows.h"
#include "core/Allocator.h"
#include "core/ui/Application.h"
#include "core/ui/Startup.h"

#include <QApplication>

// Does all the registering and hooking up first and hands control to Startup::run last, so what is
// set here is in place before startup begins.
int main(int argc, char** argv)
{
    // Comes ahead of the Application constructor, so the call has been made before Qt allocates
    // anything for the application object.
    Allocator::keepFreedMemory();
    Application app(argc, argv);
    // Qt derives the default QSettings location and the QStandardPaths application folders from
    // this name and the organization name below, so changing either points them elsewhere.
    QApplication::setApplicationName(QStringLiteral("KvPharma"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    // One line per area: each area's window library registers its windows.
    CoreWindows::registerAll();
    CoreWindows::useSystemDefaultPrinter();
    PrintingWindows::registerAll();
    MastersWindows::registerAll();
    AccountsWindows::registerAll();
    SalesWindows::registerAll();
    CounterWindows::registerAll();
    ChallanWindows::registerAll();
    ReturnWindows::registerAll();
    PurchaseWindows::registerAll();
    InventoryWindows::registerAll();
    TaxWindows::registerAll();
    ExchangeWindows::registerAll();
    ReportsWindows::registerAll();
    AdminWindows::registerAll();
    // Passes the function's address without calling it; main is where the sales windows are given
    // the tax side's export.
    SalesWindows::setEWayBillWriter(&LXGST::Export_JSON_Bill);
    // The result becomes the process's exit code; app, a local here, is destroyed after run
    // returns.
    return Startup::run(app);
}
