// Print dialog of a saved voucher (cash deposit and withdrawal, receipt,
// payment, journal voucher, debit and credit note): the company's text layout
// of the kind on the text printer, or its report to the screen, the printer
// or a file, for the voucher the window's request names.
#pragma once

#include "printing/PrintRequest.h"
#include "printing/ui/OutputDialog.h"

class QGroupBox;

class RptVoucherWP : public OutputDialog {
    Q_OBJECT
public:
    RptVoucherWP(AppState& st, const PrintRequest& request, QWidget* parent = nullptr);

    // Window caption of a voucher kind; "Report View" for another kind.
    static QString captionOf(int docId);
    // Selection of the voucher's report: its File1 row joined with its notes
    // (deposit) or its lines (every kind but the withdrawal).
    static QString selectionOf(int docId, long long file1Id);
    // Text layout module of a print-format code; "" for a code that prints
    // nothing.
    static QString layoutOf(const QString& code);

    void cmdOk_Click() override;

    QGroupBox* frPrMode = nullptr;
    QRadioButton* optTextMode = nullptr;
    QRadioButton* optWinMode = nullptr;
    const PrintRequest request;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The options the chosen output allows.
    void followOutput();
    void printText();
};
