// A customer's 8x6 bill (text print-format code 25): sales bills as value-
// added-tax invoices with the 8x6 bill's item lines, a shorter footer with
// the grand total and the amount in words. Other kinds keep the 8x6 bill's
// blocks.
#pragma once

#include "printing/PrintRequest.h"

#include "printing/layouts/MdlPelko8X6.h"

namespace MdlYarbelTrd8X6 {

// Prints the document of the request into "Dunmo8X6.txt" of the
// print folder and sends it to the company's text printer.
void Printing(AppState& st, const PrintRequest& req);

// The layout, also for the variant that adds exempt rates below the items.
class YarbelBill : public MdlPelko8X6::TaxInvoice8X6 {
public:
    explicit YarbelBill(AppState& st);

protected:
    int footerLines() const override { return 13; }
    int breakBlankLines() const override { return 9; }
    int nameWidth() const override { return 35; }
    QString itemText(const RetailBill::Item& item) override;
    QString taxHeads() const override;
    void salesFooter() override;
};

}  // namespace MdlYarbelTrd8X6
