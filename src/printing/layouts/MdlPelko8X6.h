// A customer's 8x6 bill (text print-format code 20): sales bills as value-
// added-tax invoices with the buyer's address and tax numbers, a litre
// column on every kind, the tax certificate beside the tax summary and the
// company's own heading lines. Other kinds keep the 8x6 bill's blocks.
#pragma once

#include "printing/PrintRequest.h"

#include "printing/layouts/MdlPrint8X6.h"

namespace MdlPelko8X6 {

// Prints the document of the request into "Dunmo8X6.txt" of the
// print folder and sends it to the company's text printer.
void Printing(AppState& st, const PrintRequest& req);

// The maker's credit line of the tax-invoice footers (52 characters).
extern const QString kSecondCreditLine;

// The tax-invoice header, page break and footer, also for the variant that
// keeps the 8x6 bill's item lines.
class TaxInvoice8X6 : public MdlPrint8X6::Bill8X6 {
public:
    explicit TaxInvoice8X6(AppState& st);

protected:
    int fixedLines(bool firstPage) const override;
    void salesHeader() override;
    int nameWidth() const override { return 30; }
    QString itemText(const RetailBill::Item& item) override;
    void count(const RetailBill::Item& item) override;
    bool salesPageBreak() override;
    void salesFooter() override;

    // Lines of the tax-invoice header, its footer, and the empty lines of
    // its carried-forward block.
    virtual int headerLines() const { return 12; }
    virtual int footerLines() const { return 15; }
    virtual int breakBlankLines() const { return 11; }
    virtual QString taxHeads() const;

    // The 12 lines after the top margin.
    void taxHeader();
    // "VAT 12.5 %", "CST", "LST" or "RST" by the bill's tax type ("" for another).
    QString taxLabel() const;
    // The company's caption of the added amount, else the tax label.
    QString extraCaption() const;
    QString headLine(const char* column) const;

    double m_gross = 0;
    double m_litres = 0;
};

}  // namespace MdlPelko8X6
