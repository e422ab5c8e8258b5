/*
 * Reads and words the fields that the pharmacy invoices share: product names, units, tax words,
 * expiry dates and the party's numbers. The readers take a connection and a bill line or account
 * id and return plain values; a missing product or party shows in a flag, found or hasDet, which
 * the caller tests. PartyNumberLines() turns what ReadPartyNumbers() gives into header lines.
 */
#include "printing/layouts/PharmacyFields.h"

#include "core/Connection.h"
#include "core/LXDate.h"
#include "core/LibFun01.h"

#include <QSqlQuery>

namespace TextBill {

// PartsLayout::writeClose() cuts this text after 129, 261 and 392 characters, each time just
// behind a blank. A change in the wording moves these places, and the cuts would then fall inside
// words.
const QString kVatCertificate =
    QStringLiteral("I /We hereby certify that my/our registration certificate under "
                   "the Maharashtra Value Added Tax Act 2005 is in force on the date "
                   "on which the sale of goods specified in this Tax Invoice made by me/us "
                   "and that the transaction of sale covered by this tax invoice has been "
                   "effected by me/us and it shall be accounted for in the turnover of sales "
                   "while filling of return and the due tax. If any, payable on the sale has "
                   "been paid or shall be paid.");

// The dashes stay when a name is empty: "A", "" and "C" give "A--C".
QString ProductParts::text123() const { return name1 + QLatin1Char('-') + name2 + QLatin1Char('-') + name3; }

const QString& ProductParts::namesFromPrdMst()
{
    // The order of the five names is the order in which of() reads them. The left joins keep a
    // product that lacks some of its parts; the missing names come back null and read as empty
    // text.
    static const QString s =
        QStringLiteral("PrdMst1.PrdName1, PrdMst2.PrdName2, PrdMst3.PrdName3, PrdMst4.PrdName4, "
                       "PrdMst5.PrdName5 from PrdMst left join PrdMst1 on PrdMst1.PrdId1 = PrdMst.PrdId1 "
                       "left join PrdMst2 on PrdMst2.PrdId2 = PrdMst.PrdId2 "
                       "left join PrdMst3 on PrdMst3.PrdId3 = PrdMst.PrdId3 "
                       "left join PrdMst4 on PrdMst4.PrdId4 = PrdMst.PrdId4 "
                       "left join PrdMst5 on PrdMst5.PrdId5 = PrdMst.PrdId5");
    return s;
}

// The query must already stand on a row. The names are read from column `first` on, so a query may
// select other columns before them.
ProductParts ProductParts::of(const QSqlQuery& q, int first)
{
    ProductParts p;
    p.found = true;
    p.name1 = q.value(first).toString();
    p.name2 = q.value(first + 1).toString();
    p.name3 = q.value(first + 2).toString();
    p.name4 = q.value(first + 3).toString();
    p.name5 = q.value(first + 4).toString();
    return p;
}

ProductParts ReadProductParts(Connection& mst, const QSqlRecord& line)
{
    QSqlQuery q = mst.exec(QStringLiteral("Select ") + ProductParts::namesFromPrdMst() +
                               QStringLiteral(" where PrdMst.PrdId = ?"),
                           {line.value(QStringLiteral("PrdId"))}, QStringLiteral("Product"));
    // Without a row the result has empty names and found is false.
    return q.next() ? ProductParts::of(q, 0) : ProductParts{};
}

QString UnitShortName(Connection& mst, const QSqlRecord& line)
{
    return LibFun01::GetScalar(mst, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"),
                               {line.value(QStringLiteral("UnitId"))})
        .toString();
}

QString TaxWord(const QString& sTaxType)
{
    // The words end in a blank, and any kind other than "2", "3" or "4", an empty one included,
    // gives "VAT ".
    if (sTaxType == QLatin1String("2"))
        return QStringLiteral("LST ");
    if (sTaxType == QLatin1String("3"))
        return QStringLiteral("CST ");
    if (sTaxType == QLatin1String("4"))
        return QStringLiteral("RST ");
    return QStringLiteral("VAT ");
}

QString ExpiryText(const QString& stored, const QString& format)
{
    // A month and year ("11/2028") is the first day of that month.
    LXDate::TypedDate d = LXDate::ReadDate(stored);
    if (d.status != LXDate::TypedDate::Date)
        d = LXDate::ReadDate(QStringLiteral("01/") + stored);
    return d.status == LXDate::TypedDate::Date ? d.date.toString(format) : stored;
}

PartyNumbers ReadPartyNumbers(Connection& mst, long long actId, const QString& label)
{
    PartyNumbers p;
    Trap(label, [&] {
        QSqlQuery q = mst.exec(QStringLiteral("Select MAdd2, MCity, BSTNo, CSTNo, ExRegNo from ActDet where ActId = ?"),
                               {actId}, label.trimmed());
        // Leaves only the lambda; the function still returns p, with hasDet unset and the texts
        // empty.
        if (!q.next())
            return;
        p.hasDet = true;
        const QSqlRecord r = q.record();
        p.add2 = Text(r, "MAdd2");
        p.city = Text(r, "MCity");
        p.bstNo = Text(r, "BSTNo");
        p.cstNo = Text(r, "CSTNo");
        p.exRegNo = Text(r, "ExRegNo");
    });
    return p;
}

QStringList PartyNumberLines(const AppState& st, const PartyNumbers& p, const QString& dispThrough)
{
    const QString b = QStringLiteral(" ");
    const QString city = b + L(st.gstrCompCity + QStringLiteral(" - ") + st.gstrCompPin, 32);
    const QString phone =
        b + L(QStringLiteral("Phone : ") + st.gstrCompPhone + QStringLiteral(", ") + st.gstrCompExtra2, 32);
    const QString licence = kNormal + b + kCondensed + L(QStringLiteral("DL No.: ") + st.gstrExRegNo, 58) + b;
    const QString transport = L(QStringLiteral("DEL/TRP.: ") + dispThrough, 30);
    // Both cases give four lines, so the header keeps its height. Without party details the 30
    // blanks stand in for the party's licence number, and the transport text stays in its column.
    if (!p.hasDet)
        return {city, phone, b + kCondensed + L(st.gstrSSTNo + b + st.gstrCSTNo, 58),
                licence + LibFun01::Spaces(30) + transport};
    return {city + QStringLiteral("  ") + L(p.add2, 45), phone + QStringLiteral("  ") + L(p.city, 45),
            b + kCondensed + L(st.gstrCSTNo + b + st.gstrSSTNo, 58) + b +
                L(QStringLiteral("B.S.T. No.: ") + p.bstNo + QStringLiteral("  C.S.T. No.: ") + p.cstNo, 75) + b,
            licence + L(QStringLiteral("DL No.: ") + p.exRegNo, 30) + transport};
}

}  // namespace TextBill
