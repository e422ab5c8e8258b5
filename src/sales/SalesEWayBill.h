// The sales window's e-way bill button: the company, transport and party
// checks before a saved bill is handed to the e-way bill file writer, and the
// confirmation after it. The writer belongs to the tax area, which comes after
// sales, so the caller passes it in.
#pragma once

#include "core/AppState.h"

#include <QString>
#include <functional>

namespace SalesEWayBill {

// What the window holds when the button is pressed.
struct Request {
    long long spId = 0;     // the saved bill on screen
    long long partyId = 0;  // the bill's party account
    QString distanceKm;     // the distance as typed
    QString transportMode;  // the chosen transport mode; empty when none is chosen
};

// Writes the file of a bill; false when no file was written (it says why).
// LXGST::Export_JSON_Bill of the tax area is the one the program uses.
using Writer = std::function<bool(AppState& st, long long spId)>;

// The folder the e-way bill files are written to.
QString Folder(const AppState& st);

// The message of the first failing check; "" when the bill may be handed over.
QString Check(AppState& st, const Request& r);

// The button: the first failing check is shown ("Validation message") and
// nothing is written; otherwise the writer runs and, when it wrote the file,
// the confirmation naming the folder is shown. True when the file was written.
bool Export_JSON_EWayBill(AppState& st, const Request& r, const Writer& write);

}  // namespace SalesEWayBill
