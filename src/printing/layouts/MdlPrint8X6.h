// The retail 8x6 bill of the standard documents (text print-format code 14,
// and the quotation dialog's "Text Mode (8 X 6)"): sales bills as cash or
// credit memos, returns, quotations, goods received notes and challans.
#pragma once

#include "printing/PrintRequest.h"

#include "printing/layouts/RetailBill.h"

namespace MdlPrint8X6 {

// Prints the document of the request into "Bill8X6.txt" of the
// print folder and sends it to the company's text printer.
void Printing(AppState& st, const PrintRequest& req);

// The layout, with the hooks by which the customers' variants print their
// own sales bills and returns.
class Bill8X6 : public RetailBill::Job {
public:
    explicit Bill8X6(AppState& st, const QString& fileName = QStringLiteral("Bill8X6.txt"));

protected:
    void print() override;
    // Fixed lines of kinds 7 and 11 (a variant's first page may differ).
    virtual int fixedLines(bool firstPage) const
    {
        Q_UNUSED(firstPage);
        return 19;
    }
    virtual void salesHeader();
    virtual int nameWidth() const { return 35; }
    virtual QString itemText(const RetailBill::Item& item);
    // The page break of kinds 7 and 11; false leaves it to the model.
    virtual bool salesPageBreak() { return false; }
    virtual void salesFooter();

    int kind() const { return m_req.docId; }
    bool isChallan() const { return kind() == 10 || kind() == 171; }
    bool isSalesFooter() const { return kind() == 7 || kind() == 11; }

    void startTotals();
    QString docNoLine(const QString& caption) const;
    QString challanTitle() const;
    void generalHeader();
    void challanHeader();
    void pageBreak();
    void otherFooter();

    QString m_title;
    QString m_party;
};

}  // namespace MdlPrint8X6
