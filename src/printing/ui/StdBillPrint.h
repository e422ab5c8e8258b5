// Print dialogs of the standard documents (goods without batches): the
// standard sales bill, challans and the other standard documents,
// quotations and purchases of kind 150. One family: screen, printer or file,
// a text layout on the printer where the dialog has a print mode, else the
// company's report file for the document kind with the company's details.
#pragma once

#include "printing/ui/OutputDialog.h"

class QGroupBox;

class StdBillPrint : public OutputDialog {
    Q_OBJECT
public:
    enum class Kind { Sales, SalesBill, Quot, Pur150 };

    // Prints glngSpId of kind gintDocId.
    void cmdOk_Click() override;

    // RptSalesBill's caption of a document kind; "" for other kinds.
    static QString SalesBillCaption(int docId);

    QGroupBox* frPrMode = nullptr;  // none in RptPur150
    QRadioButton* optTextMode = nullptr;
    QRadioButton* OptText66 = nullptr;
    QRadioButton* OptText86 = nullptr;
    QRadioButton* optWinMode = nullptr;

protected:
    StdBillPrint(AppState& st, Kind kind, QWidget* parent);
    void showEvent(QShowEvent* e) override;

private:
    void outputChosen();
    bool printText();
    void setReport(const QString& fileName);
    void setCaption();

    Kind m_kind;
};

class RptSales : public StdBillPrint {
    Q_OBJECT
public:
    explicit RptSales(AppState& st, QWidget* parent = nullptr) : StdBillPrint(st, Kind::Sales, parent) {}
};

class RptSalesBill : public StdBillPrint {
    Q_OBJECT
public:
    explicit RptSalesBill(AppState& st, QWidget* parent = nullptr) : StdBillPrint(st, Kind::SalesBill, parent) {}
};

class RptQuotBill : public StdBillPrint {
    Q_OBJECT
public:
    explicit RptQuotBill(AppState& st, QWidget* parent = nullptr) : StdBillPrint(st, Kind::Quot, parent) {}
};

class RptPur150 : public StdBillPrint {
    Q_OBJECT
public:
    explicit RptPur150(AppState& st, QWidget* parent = nullptr) : StdBillPrint(st, Kind::Pur150, parent) {}
};
