// What the second family of pharmacy text layouts (Tovrin, Ravolt, Vesmor,
// Quenlo) shares besides the older kinds' headers and footer: the product
// text from the part lists, the challan headings of grouped item lists, the
// tax slabs, the carry lines, the invoice footer's pieces and the party of a
// cash or credit bill.
#pragma once

#include "printing/layouts/FirstFamilyBlocks.h"
#include "printing/layouts/PharmacyFields.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace TextBill {

// The VAT certificate printed under the invoices, without or with the
// program's credit after it.
QString VatCertificate(bool withCredit);
// A number column as stored, without fixed decimals ("" for Null).
QString StoredNumber(const QSqlRecord& r, const char* column);
// The whole part of a quantity, rounded down.
QString WholePart(double value);

// The engine settings the members share: their sales kinds, the bottom
// margin's byte and page breaks in every kind they print, so that no page
// runs past its length.
Params SecondFamilyParams(const QString& fileName, int headFootLines, int breakBlankLines);

// Sums of the item lines by tax rate: a slab per listed rate, compared
// exactly, and a last slab for every other rate.
class TaxSlabs {
public:
    TaxSlabs(QList<double> rates, QStringList captions);
    void clear();
    // Taxable value (Qty x Rate less the line discounts) and tax of the line.
    void add(const QSqlRecord& line);
    int slabOfRate(const QVariant& rate) const;
    double basic(int slab) const { return m_basic.value(slab); }
    double tax(int slab) const { return m_tax.value(slab); }
    bool shows(int slab) const { return basic(slab) > 0 || tax(slab) > 0; }
    // The summary under the items: none when no slab has a value.
    QStringList summary() const;

private:
    QList<double> m_rates;
    QStringList m_captions;
    QList<double> m_basic;
    QList<double> m_tax;
};

class SecondFamily : public FirstFamily {
protected:
    // `label` opens the boxes of failures the family blocks show.
    SecondFamily(AppState& st, Params params, const QString& label);

    struct Product : ProductParts {
        // Parts 1, 2, 3 (and 5) joined; `always` keeps the separator of an
        // empty part.
        QString text(const QString& separator, bool withPart5, bool always) const;
    };
    Product product(const QSqlRecord& line);
    QString unitName(const QSqlRecord& line);
    // The lines with those billed directly first, then each challan's.
    QList<QSqlRecord> readLinesByChallan(const QString& label);
    // The "DC No." heading before the first line of a challan ("" when the
    // line opens no new challan).
    QString challanHeading(const QSqlRecord& line);

    bool isCashBill() const;
    // The customer of a cash bill, else the bill's party account.
    long long billParty() const;
    QString dueDate(const QString& pattern) const;
    QString docNoText() const;  // DocPref followed by DocNo
    // The double-width heading of an 80-column invoice: the company name,
    // `gap` blanks and the title; the gap narrows (and then the name is cut)
    // so that the line stays on the form.
    QString titleLine(int gap, const QString& title) const;
    // The account's closing balance on the bill date, to two decimals.
    double partyBalance(long long actId) const;

    // The condensed column captions of the invoices.
    static QString captionLine(const QString& taxCaption);
    // The carry line: quantity, free quantity and amount under their columns.
    QString carryTotals(const QString& caption) const;
    // Jurisdiction at condensed pitch and the company name.
    QString jurisdictionLine() const;
    // The four certificate lines.
    void writeCertificate(bool withCredit);
    // Adds the line to the quantity, free and amount totals; gives its
    // amount: Qty x Rate less the first two discounts, with its tax.
    double addGrossLine(const QSqlRecord& line);

    QString m_label;
    double dblTotFree = 0;
    long long m_lastChallan = -1;

private:
    QHash<long long, Product> m_products;
    QHash<long long, QString> m_units;
};

// The invoices whose item list is grouped under the challans the lines were
// billed from, with a serial number, the maker and the tax rate of each line,
// and the tax slabs under the items.
class GroupedInvoice : public SecondFamily {
protected:
    struct Style {
        bool totalsBeforeHeading = true;  // a heading's page break carries its first line
        bool roundedAmounts = false;      // line amounts and their sum to two decimals
        bool slabSummary = true;
    };
    GroupedInvoice(AppState& st, Params params, TaxSlabs slabs, Style style);

    void PrintDetails() override;
    QString carryLine(const QString& caption) const override { return carryTotals(caption); }

    // Whole quantities on the item lines (else two decimals).
    virtual bool wholeQuantities() const { return true; }
    // The Pack column of a line whose product is found.
    virtual QString packText(const Product&, const QString& unit) const { return unit; }

    // The invoice footer of the Ravolt and Vesmor layouts: totals, the net,
    // the words (with the balance of the bill's customer), the certificate.
    enum class Words { WithBalance, WithoutBalance, None };
    // City, phone, tax numbers and licence of the company, for a party
    // without an address row.
    void writeCompanyLines(const QString& licence);
    // The top margin and the memo's heading with `gap` blanks before its
    // title; gives the bill's party (the customer of a cash bill).
    Party writeMemoHeading(int gap);
    // The invoice's column captions between two rules.
    void writeInvoiceCaptions();
    void writeInvoiceFooter(Words words, bool withCredit);

    TaxSlabs m_slabs;
    double dblTotDisc = 0;
    double dblTotTax = 0;

private:
    // `more`: body lines follow the row's own.
    void writeRow(const QSqlRecord& r, int serial, bool more);
    Style m_style;
};

}  // namespace TextBill
