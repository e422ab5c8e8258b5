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

    // The party's number lines and the tax numbers beside the company.
    QStringList partyLines(const QString& label) const;
    // The totals line's end: quantity, free quantity and amount in condensed
    // columns under the item line's.
    QString totals(int qtyWidth) const;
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
