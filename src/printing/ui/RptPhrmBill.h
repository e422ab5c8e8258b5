// Print dialog of one saved batch document (sales, challans, purchases,
// returns, orders, transfers): the company's text layout on the text
// printer, or a report by the company's report file or one of the fixed
// formats, to the screen, the printer or a file.
#pragma once

#include "printing/BillPrint.h"
#include "printing/PrintRequest.h"
#include "printing/ui/OutputDialog.h"

class QLabel;

class RptPhrmBill : public OutputDialog {
    Q_OBJECT
public:
    RptPhrmBill(AppState& st, const PrintRequest& request, QWidget* parent = nullptr);

    // Prints the request's document; several prints may be made.
    void cmdOk_Click() override;

    // The sales window's printing by the company's print mode for the
    // document kind: 0 printer in text mode, 1 printer in window mode,
    // 2 the report on the screen, each without showing the dialog; 3 shows
    // the dialog.
    static void PrintByMode(AppState& st, int mode, const PrintRequest& request, const BillPrint::Inputs& inputs,
                            const QString& caption, QWidget* parent = nullptr);

    BillPrint::Inputs inputs;  // set by the caller
    const PrintRequest request;

    QRadioButton* opt1 = nullptr;
    QRadioButton* opt2 = nullptr;
    QRadioButton* opt3 = nullptr;
    QRadioButton* opt4 = nullptr;
    QRadioButton* opt5 = nullptr;
    QRadioButton* optTextMode = nullptr;
    QRadioButton* optWinMode = nullptr;
    // Where the text mode prints, and the setting that chooses it.
    QLabel* lblTextPrinter = nullptr;
};
