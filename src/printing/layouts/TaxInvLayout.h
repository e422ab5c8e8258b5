// The 72-line tax invoice: company and party block, one line per document
// line with batch and expiry, a tax summary by tax kind, and a footer with the
// party's account summary, the totals in figures and words, the seller's
// certificate, tax numbers and terms. Later layouts of the family change its
// parts. The party's balance comes from the accounts area, which hands it in.
#pragma once

#include "printing/layouts/TaxInvJob.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <functional>

namespace TaxInvLayout {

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
// "VAT 0%", "VAT 4%", "VAT 12.5%", "CST", "S.Tax", "Oth. Tax".
QList<TaxKind> TaxKinds();

// One line of the document as the tax invoices print it.
struct DocLine {
    qint64 prdId = 0, unitId = 0;
    QVariant qty, free;  // printed as stored
    double rate = 0, discRate = 0, taxRate = 0;
    double taxable = 0;               // Qty x Rate less the line's discounts
    double taxVal = 0;                // every tax of the line
    QString batch, expiry, taxClass;  // taxClass: first character of PrdExt5
    double amount() const { return taxable; }
};
// The lines of the document rows (columns found once, not per row).
QList<DocLine> DocLines(const QList<QSqlRecord>& rows);

// The amount text of the prints ("1234.50").
QString Amt(double value);

class TaxInvoice : public TaxInvJob::Layout {
public:
    explicit TaxInvoice(ClosingBalance closingBalance);
    static const TaxInvJob::Frame& Frame();

    void header(TaxInvJob::Job& job) override;
    void lines(TaxInvJob::Job& job) override;
    void footer(TaxInvJob::Job& job) override;

protected:
    struct Party {
        QString name, add1, add2, city;
    };
    Party readParty(TaxInvJob::Job& job) const;
    QString companyNameLine(const AppState& st) const;
    QString companyAddressLine(const AppState& st) const;
    // The names of the document's products and units, read once per print.
    void readNames(TaxInvJob::Job& job);
    QString detailLine(const DocLine& line) const;
    void addToTaxKind(const DocLine& line);
    void taxSummary(TaxInvJob::Job& job, int indent);
    // Net amount of running amount with tax and the document's bill amounts.
    double netAmount(const QSqlRecord& head, double amountWithTax) const;
    QString userName(TaxInvJob::Job& job) const;

    ClosingBalance m_closingBalance;
    int m_lineNo = 0;
    double m_totalQty = 0;
    double m_amountWithTax = 0;
    QList<TaxKind> m_taxKinds;
    QList<DocLine> m_docLines;
    double m_documentAmountWithTax = 0;
    struct ProductNames {
        QString description, pack, maker;
    };
    QHash<qint64, ProductNames> m_products;
    QHash<qint64, QString> m_units;
};

}  // namespace TaxInvLayout
