// Printing a purchase document: the document on screen is handed to the
// print dialog (RptPhrmBill) in a print request with the dialog's caption,
// or to the label dialog (frmLabel) by its id. The window plugs its dialogs
// in; tests record them.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

#include <QString>
#include <functional>

namespace PurchasePrint {

inline const QString CaptionBill = QStringLiteral("Purchase Bill Printing");
inline const QString CaptionSalesReturn = QStringLiteral("Sales Return Report");
inline const QString CaptionOrder = QStringLiteral("Purchase Order Printing");
inline const QString CaptionAfterSave = QStringLiteral("Purchase Voucher Report");
inline const QString LabelPrint = QStringLiteral("Printing ");
inline const QString LabelLabels = QStringLiteral("Label Printing ");
inline const QString TitleError = QStringLiteral("Information Message");

// The print dialog's caption for the Print button of a document kind.
QString Caption(int docKind);

struct Dialogs {
    // RptPhrmBill with that caption for the document requested, modal.
    std::function<void(const QString& caption, const PrintRequest& request)> print;
    // frmLabel of the document spId, modal.
    std::function<void(long long spId)> labels;
};

// The number and prefix boxes after a print: the shown document's own, empty
// when it has no row.
struct Boxes {
    QString docNo;   // TxtDocNo
    QString prefix;  // TxtDocPrefix
};

// cmdPrint_Click: document spId (lngTrnId) of kind docKind (LocalDocId),
// net the unrounded net (LblNet). A failed step shows its box and the dialog
// opens all the same.
Boxes Print(AppState& st, int docKind, long long spId, double net, const Dialogs& d);

// CmdPrintLbl_Click: the label dialog for document spId.
Boxes PrintLabels(AppState& st, long long spId, const Dialogs& d);

// The print of "S&ave && Print" of the document the save committed
// (saved). Nothing when the save failed.
void PrintAfterSave(const PrintRequest& savedDoc, bool saved, const Dialogs& d);

}  // namespace PurchasePrint
