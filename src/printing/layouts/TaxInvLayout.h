// The 72-line tax invoice: company and party block, one line per document
// line with batch and expiry, a tax summary by tax kind, and a footer with the
// party's account summary, the totals in figures and words, the seller's
// certificate, tax numbers and terms. The other layouts of the family are
// built from its parts. The party's balance comes from the accounts area,
// which hands it in.
#pragma once

#include "printing/layouts/TaxInvJob.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <functional>

namespace TaxInvLayout {

// The job and its print codes, as every layout of the family names them.
using TaxInvJob::Job;
using TaxInvJob::kCondensed;
using TaxInvJob::kCondensedOff;

// The labels under which a stage shows a failed read.
inline const QString kHeadLabel = QStringLiteral("(Printing head) ");
inline const QString kDetailLabel = QStringLiteral("(Printing Details) ");
inline const QString kFooterLabel = QStringLiteral("(Printing Footer) ");

// The account's closing balance up to and including the date, debit positive.
using ClosingBalance = std::function<double(AppState& st, long long actId, const QDate& date)>;

// A tax kind of the summary: lines of tax class `taxClass` ("1" VAT, "2" CST,
// "9" service tax) at `rate` (any rate when anyRate), or, for the last kind,
// any line with a tax value.
struct TaxKind {
    QString caption;
    QString taxClass;
    double rate = 0;
    bool anyRate = false;
    bool anyTaxedLine = false;
    double base = 0;
    double tax = 0;
};
// "VAT 0%", "VAT 4%", ("VAT 5%",) "VAT 12.5%", "CST", "S.Tax", "Oth. Tax".
QList<TaxKind> TaxKinds(bool withVat5 = false);

// One line of the document as the tax invoices print it.
struct DocLine {
    qint64 prdId = 0, unitId = 0;
    QVariant qty, free;  // printed as stored
    double rate = 0, discRate = 0, taxRate = 0, mrp = 0;
    double gross = 0;                 // Qty x Rate
    double taxable = 0;               // Qty x Rate less the line's discounts
    double taxVal = 0;                // every tax of the line
    QString batch, expiry, taxClass;  // taxClass: first character of PrdExt5
};
// The lines of the document rows (columns found once, not per row).
QList<DocLine> DocLines(const QList<QSqlRecord>& rows);

// The amount text of the prints ("1234.50").
QString Amt(double value);
// Fields fitted as the layouts fit them: cut to the width, then filled.
QString L(int width, const QString& text);
QString R(int width, const QString& text);
QString C(int width, const QString& text);
QString Dashes(int n);
// A remark of several lines on one line: a line break would add a line to
// the page.
QString OneLine(const QString& remark);

// The party named on the document (CNTId); all empty without its row.
struct Party {
    QString name, add1, add2, add3, city, pin;
    bool found = false;
    QString cityLine() const;   // "MCity - MPin"
    QString placeLine() const;  // "MAdd3 MCity - MPin"
};
Party ReadParty(TaxInvJob::Job& job, const QString& label);

// The company's town line; the longer form adds the two extra texts.
QString CompanyAddressLine(const AppState& st, bool withExtras = false);
// Blanks that centre the name in 40 double-width columns, then the name,
// cut to the line's width (0: whole).
QString CompanyNameLine(const AppState& st, int lineWidth = 40);
// The user who made the document: "Super User" for -1.
QString UserName(TaxInvJob::Job& job);

// The names of the document's products and units, read once per print.
struct Names {
    struct Product {
        QString part1, part2, part3, part4;
    };
    QHash<qint64, Product> products;
    QHash<qint64, QString> units;
};
Names ReadNames(TaxInvJob::Job& job, const QList<DocLine>& lines);

class TaxInvoice : public TaxInvJob::Layout {
public:
    explicit TaxInvoice(ClosingBalance closingBalance);
    static const TaxInvJob::Frame& Frame();

    void header(TaxInvJob::Job& job) override;
    void lines(TaxInvJob::Job& job) override;
    void footer(TaxInvJob::Job& job) override;

protected:
    // What the headers of the family change: the title, the party block's
    // widths and references.
    struct HeaderStyle {
        QString title = QStringLiteral("TAX INVOICE");
        QString numberCaption = QStringLiteral("Inv. No.");
        int block = 70, caption = 11, value = 24, terms = 50;
        bool dueDate = true;
        bool placeWithAdd3 = false;  // "MAdd3 MCity - MPin" in place of "MCity - MPin"
        int nameWidth = 0;           // double-width columns of the name line; 0 prints it whole
    };
    TaxInvoice() = default;
    // Header lines 1 to 5: name, address, town, title and rule.
    void companyHead(TaxInvJob::Job& job);
    virtual QString columnHeadings() const;
    // The line amount of the detail line and the tax kinds.
    virtual double lineAmount(const DocLine& line) const { return line.taxable; }
    virtual QStringList detailLines(const DocLine& line) const;
    QString detailLine(const DocLine& line) const;
    void addToTaxKind(const DocLine& line);
    void taxSummary(TaxInvJob::Job& job);
    // Net amount of running amount with tax and the document's bill amounts.
    double netAmount(const QSqlRecord& head, double amountWithTax) const;
    // The footer pieces the family shares.
    void amountsInWords(TaxInvJob::Job& job, const QString& words, const QString& secondCaption, double secondAmount,
                        double net);
    // Narration, rule and the number of cases (their line in `casesCode`).
    void narrationAndCases(TaxInvJob::Job& job, const QString& casesCode = TaxInvJob::kCondensed);
    // The count of products and the quantity with free quantity so far.
    QString productTotals() const;
    // The invoice's last lines: "Checked by: " and "Prep by: " with the user,
    // in fields of `width` after `lead`, the program's credit under its rule
    // and the bottom margin.
    void lastLines(TaxInvJob::Job& job, const QString& lead, int width);
    // The seller's certificate in five lines; the first three may carry more.
    void certificate(TaxInvJob::Job& job, const QString& tail1 = {}, const QString& tail2 = {},
                     const QString& tail3 = TaxInvJob::kCondensedOff);
    // The seller's tax numbers, licence and registered office in 80 columns;
    // a name longer than the tax-number line holds goes on beside the licence.
    void sellerNumbers(TaxInvJob::Job& job);
    void terms(TaxInvJob::Job& job);

    HeaderStyle m_style;
    int m_summaryIndent = 90;
    int m_summaryWidth = 15;
    ClosingBalance m_closingBalance;
    int m_lineNo = 0;
    double m_totalQty = 0;
    double m_amountWithTax = 0;  // line amounts and their taxes
    double m_lineAmounts = 0;
    double m_lineDiscount = 0;  // Qty x Rate less the taxable amounts
    double m_taxTotal = 0;
    double m_totalFree = 0;
    double m_freeValue = 0;  // free quantity at the line's rate
    QList<TaxKind> m_taxKinds = TaxKinds();
    QList<DocLine> m_docLines;
    double m_documentAmountWithTax = 0;
    Names m_names;
};

}  // namespace TaxInvLayout
