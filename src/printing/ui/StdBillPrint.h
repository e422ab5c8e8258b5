// Print dialogs of the standard documents (goods without batches): the
// standard sales bill, challans and the other standard documents,
// quotations and purchases of kind 150. One family: screen, printer or file,
// a text layout on the printer where the dialog has a print mode, else the
// company's report file for the document kind with the company's details.
#pragma once

#include "printing/PrintRequest.h"
#include "printing/ui/OutputDialog.h"

class QGroupBox;

class StdBillPrint : public OutputDialog {
    Q_OBJECT
public:
    enum class Kind { Sales, SalesBill, Quot, Pur150 };

    // Prints the request's document.
    void cmdOk_Click() override;

    // RptSalesBill's caption of a document kind; "" for other kinds.
    static QString SalesBillCaption(int docId);

    QGroupBox* frPrMode = nullptr;  // none in RptPur150
    QRadioButton* optTextMode = nullptr;
    QRadioButton* OptText66 = nullptr;
    QRadioButton* OptText86 = nullptr;
    QRadioButton* optWinMode = nullptr;
    const PrintRequest request;

protected:
    StdBillPrint(AppState& st, Kind kind, const PrintRequest& request, QWidget* parent);
    void showEvent(QShowEvent* e) override;

private:
    void outputChosen();
    bool printText();
    void setReport(const QString& fileName);
    void setCaption();

    Kind m_kind;
};

// A dialog of one kind, under the name its openers know it by.
template <StdBillPrint::Kind kind>
class StdBillPrintOf : public StdBillPrint {
public:
    StdBillPrintOf(AppState& st, const PrintRequest& request, QWidget* parent = nullptr)
        : StdBillPrint(st, kind, request, parent)
    {
    }
};

using RptSales = StdBillPrintOf<StdBillPrint::Kind::Sales>;
using RptSalesBill = StdBillPrintOf<StdBillPrint::Kind::SalesBill>;
using RptQuotBill = StdBillPrintOf<StdBillPrint::Kind::Quot>;
using RptPur150 = StdBillPrintOf<StdBillPrint::Kind::Pur150>;
