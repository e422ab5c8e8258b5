// The base of the customers' pharmacy tax invoices on 36-line 8x6 forms
// (Calverra, Orlint): the product text from the part lists with the maker,
// running totals of discount and tax, the page break's carry lines and the
// footer from its second rule on, with the VAT certificate.
#pragma once

#include "printing/layouts/FirstFamilyBlocks.h"
#include "printing/layouts/PharmacyFields.h"

namespace TextBill {

class PartsLayout : public FirstFamily {
protected:
    PartsLayout(AppState& st, Params params, FirstFamilyLabels labels, QString detailsLabel)
        : FirstFamily(st, std::move(params), std::move(labels)), m_detailsLabel(std::move(detailsLabel))
    {
    }

    void PrintDetails() override;
    QString carryLine(const QString& caption) const override;
    // The item line of a row with its product's parts and unit.
    virtual QString itemLine(const QSqlRecord& r, const ProductParts& parts, const QString& unit, double amount) = 0;

    // Reads the party (its name into `name`), writes the top margin and
    // gives the party's number lines beside the company's.
    QStringList openHeader(const QString& label, QString& name);
    // The rule, the condensed column captions (left-aligned up to `firstRight`,
    // then right-aligned, a blank between them) and the rule that close a header.
    void writeCaptions(const QStringList& captions, const QList<int>& widths, int firstRight);
    // The tax caption by the bill's tax kind; `vat` for "1".
    QString taxCaption(const QString& vat) const;
    // The footer: the rule, the discount and tax beside the totals (after
    // `totalsLead` in condensed print), the other amounts and the net, then
    // the close.
    void writeFooter(double discount, const QString& tax, double taxAmount, const QString& totalsLead, int qtyWidth,
                     const QString& addCaption);
    // From the rule under the amounts: the words, the jurisdiction and the
    // certificate, then the bottom margin.
    void writeClose();

    static QString serial(const QSqlRecord& r) { return R(Text(r, "SrNo") + QStringLiteral(" "), 5); }
    static QString taxRate(const QSqlRecord& r) { return R(PlainNumber(Number(r, "ExRate")) + QStringLiteral("%"), 6); }

    double dblTotFree = 0;
    double dblTotDisc = 0;
    double dblTotTax = 0;

private:
    QString m_detailsLabel;
};

}  // namespace TextBill
