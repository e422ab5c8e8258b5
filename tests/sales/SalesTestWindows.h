// The windows of the sales bill and of the sales families on it (counter,
// challan, returns), registered as the program does.
#pragma once

#include "challan/ui/ChallanWindows.h"
#include "counter/ui/CounterWindows.h"
#include "returns/ui/ReturnWindows.h"
#include "sales/ui/SalesWindows.h"

namespace SalesTestWindows {
inline void registerAll()
{
    SalesWindows::registerAll();
    CounterWindows::registerAll();
    ChallanWindows::registerAll();
    ReturnWindows::registerAll();
}
}  // namespace SalesTestWindows
