#include "tax/TaxDetails.h"

#include "core/SqlText.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace TaxDetails {

namespace {

const QStringList kRates{QStringLiteral("Tax1"), QStringLiteral("Tax2"), QStringLiteral("Tax3"),
                         QStringLiteral("Tax4")};

QString canonical(const QString& key)
{
    for (const QString& c : MarkColumns())
        if (c.compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return key;
}

}  // namespace

const QStringList& MarkColumns()
{
    static const QStringList columns =
        QStringLiteral(
            "DocDate BillNo Party ExciseDBas ExciseDPer ExciseDVal ServiceBas ServicePer ServiceVal EcessVal HseVal "
            "Vat0Bas Vat4Bas Vat4Val Vat12Bas Vat12Val VatOthBas VatOthVal CSTBas CSTVal AddAmt LessAmt RoundAmt "
            "NetAmt "
            "BillNoNew Vat5Bas Vat5Val LSTNo CSTNo BillDate Pack Qty FreeQty Unit Rate Disc1Rate Disc1Val Disc2Rate "
            "Disc2Val Amt AddVal TotTaxVal FooterAdd FooterLess FDisc1Val FDisc2Val PrdCode PrdName ECessPer HECessPer "
            "TaxType TaxPer TaxVal AddPer FDisc1Rate FDisc2Rate FooterAddPer FooterLessPer FTaxType FTaxPer FTaxVal "
            "PackChrgVal TransRate TransVal MFee Hamali Levi TotPack TotQty TotFreeQty SMan SectionName")
            .split(QLatin1Char(' '));
    return columns;
}

bool Row::shown(const QString& key) const { return marks.value(canonical(key)) == 1; }

void Row::set(const QString& key, int mark) { marks[canonical(key)] = mark; }

Row Read(Connection& year)
{
    Row r;
    QSqlQuery q = year.exec(QStringLiteral("SELECT * FROM TaxDetails"), {}, QStringLiteral("TaxDetails"));
    if (!q.next())
        return r;
    r.exists = true;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        int rate = -1;
        for (int t = 0; t < 4; ++t)
            if (kRates[t].compare(name, Qt::CaseInsensitive) == 0)
                rate = t;
        if (rate >= 0) {
            r.tax[rate] = q.value(i).toDouble();
            r.taxSet[rate] = !q.value(i).isNull();
        } else
            r.marks[canonical(name)] = q.value(i).toInt();
    }
    return r;
}

void Save(Connection& year, const Row& row)
{
    QStringList columns;
    QVariantList values;
    for (const QString& c : MarkColumns()) {
        if ((c == QLatin1String("SMan") || c == QLatin1String("SectionName")) && !row.marks.contains(c))
            continue;
        columns << c;
        values << row.marks.value(c);
    }
    for (int i = 0; i < 4; ++i) {
        columns << kRates[i];
        values << row.tax[i];  // an empty rate box is stored 0
    }
    // The registers on other workstations never find the table empty.
    Transaction tr(year);
    year.execute(QStringLiteral("DELETE FROM TaxDetails"), {}, QStringLiteral("(Saving) "));
    year.execute(SqlText::insert(QStringLiteral("TaxDetails"), columns), values, QStringLiteral("(Saving) "));
    tr.commit();
}

}  // namespace TaxDetails
