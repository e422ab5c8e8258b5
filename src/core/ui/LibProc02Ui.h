// The drill-down from a ledger or day-book line to the document or voucher
// behind it. The entry windows join as they are registered; a kind whose
// window is not part of the program yet says so.
#pragma once

#include "core/AppState.h"
#include "core/ui/WindowRegistry.h"

class QWidget;

namespace LibProc02 {

// Opens the trade document behind the voucher (its SPId) or, without one,
// the voucher itself (on its File1Id). A File1Id of 0 or of no
// voucher opens nothing. Gives the window opened, if any.
QWidget* ShowDoc(AppState& st, long long file1Id, Connection& cnYear);
// The entry window of a trade document of the kind: 93 and 210 a new sales
// window (210 walk-in), 92 a new purchase window, 96 and 97 the return
// windows, 7 and 10 the windows the entry-form settings route "mnuSales1" and
// "mnuDC1" to. The window opens on the stored document openId, if any.
QWidget* ShowDocForm(AppState& st, int docId, long long openId = 0);
// The voucher window of the kind (62, 63, 67 to 71, 136 to 139), on the
// stored voucher openId (a File1Id), if any.
QWidget* ShowVchForm(AppState& st, int docId, long long openId = 0);

// Opens the window by name: through the main window when there is one
// (document area, single instances), else as a window of its own; a
// dialog is shown modally and gives nullptr. A window that is not part of
// the program says so.
QWidget* OpenWindow(AppState& st, const QString& windowName, const OpenRequest& req = {}, bool newInstance = false);

// The name of the window a voucher kind opens; "" for none.
QString VoucherWindowOf(int docId);
inline const QString MsgWindowMissing =
    QStringLiteral("The window of this document (%1) is not part of this program yet.");

}  // namespace LibProc02
