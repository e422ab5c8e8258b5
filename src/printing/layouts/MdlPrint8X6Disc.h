// The retail 8x6 bill with a discount-rate column (text print-format code
// 16): sales bills with the tax under the company's own caption and the
// round-off, and delivery challans with their discount total.
#pragma once

#include "printing/PrintRequest.h"

#include "printing/layouts/RetailBill.h"

namespace MdlPrint8X6Disc {

// Prints the document of the request (7, 10 or 171) into
// "BillDisc8X6.txt" of the print folder and sends it to the text printer.
void Printing(AppState& st, const PrintRequest& req);

// The layout, for the customer's variant that prints its own sales bills
// and these challans.
class DiscBill : public RetailBill::Job {
public:
    explicit DiscBill(AppState& st);

protected:
    void print() override;
    // The sales kinds and their blocks; a continuation header is the sales
    // header with firstPage false.
    virtual bool isSales() const;
    virtual void salesHeader(bool firstPage);
    virtual QString salesItem(const RetailBill::Item& item);
    virtual void salesFooter();

    QString salesCarry(const QString& caption) const;
    void pageBreak();
    // The words, the place line, the tax numbers and the credit line of the footers.
    void closingLines(const QString& inWords, const QString& placeLine, const QString& creditLine = {});

    QString m_title;
    QString m_party;

private:
    void header(bool firstPage);
    QString salesHeads(bool firstPage) const;
    void challanFooter();
};

}  // namespace MdlPrint8X6Disc
