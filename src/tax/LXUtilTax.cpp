#include "tax/LXUtilTax.h"

#include "core/DbError.h"
#include "core/Msg.h"
#include "core/SqlText.h"

namespace LXUtilTax {
namespace {

// One model's columns: what its lines add to Qty x Rate, and its central-tax pair.
struct Columns {
    const char* basicLabel;
    const char* taxLabel;
    const char* centralRate;
    const char* centralValue;
};

constexpr Columns kRetail{"(BasicRetail) ", "(TaxRetail) ", "STRate", "STVal"};
constexpr Columns kAmber{"(BasicRetail) ", "(TaxAmber) ", "ExRate", "ExPUnit"};
constexpr Columns kStd{"(BasicStd) ", "(TaxStd) ", "Disc2Rate", "Disc2Val"};
constexpr Columns kDalvine{"(BasicDalvine) ", "(TaxDalvine) ", "STax1Rate", "STax1Val"};

QString col(const QString& column) { return QStringLiteral("COALESCE(SPDet.%1, 0)").arg(column); }
QString col(const char* column) { return col(QString::fromLatin1(column)); }

QString amountSql(const QStringList& terms)
{
    QString sql = col("Qty") + QStringLiteral(" * ") + col("Rate");
    for (const QString& t : terms)
        sql += QLatin1Char(' ') + t.at(0) + QLatin1Char(' ') + col(t.mid(1));
    return sql;
}

// The documents asked for: one bill, or the bills of a period; of the listed
// kinds and the open company either way.
SqlText::Where scope(const AppState& st, const Query& q)
{
    SqlText::Where w;
    w.add(QStringLiteral("SP.SPId = SPDet.SPId"));
    if (q.spId > 0) {
        w.add(QStringLiteral("SP.SPId = ?"), q.spId);
    } else {
        w.add(QStringLiteral("SP.DocDate >= ?"), q.from);
        w.add(QStringLiteral("SP.DocDate < ?"), q.to.isValid() ? q.to.addDays(1) : q.to);
    }
    w.addIn(QStringLiteral("SP.DocId"), q.docIds);
    w.add(QStringLiteral("SP.NewId = ?"), st.gintNewId);
    return w;
}

void rateIs(SqlText::Where& w, const char* column, double rate) { w.add(col(column) + QStringLiteral(" = ?"), rate); }

double sum(AppState& st, const QString& label, const QString& expression, const SqlText::Where& w)
{
    try {
        return st.gcnYear
            ->value(QStringLiteral("Select sum(") + expression + QStringLiteral(") from SP, SPDet") + w.sql(), w.params,
                    QStringLiteral("LXUtilTax"))
            .toDouble();
    } catch (const DbError& e) {
        Msg::info(e.userText(label, DbError::Form::Described));
        return 0;
    }
}

bool isCentral(const QString& kind) { return kind == QLatin1String("CGST") || kind == QLatin1String("VAT"); }

double basic(AppState& st, const Columns& c, const QStringList& terms, const Query& q)
{
    SqlText::Where w = scope(st, q);
    if (isCentral(q.taxKind)) {
        rateIs(w, c.centralRate, q.rate);
        rateIs(w, "IGSTRate", 0);
    } else if (q.taxKind == QLatin1String("SGST")) {
        rateIs(w, "SGSTRate", q.rate);
        rateIs(w, "IGSTRate", 0);
    } else if (q.taxKind == QLatin1String("IGST")) {
        rateIs(w, "IGSTRate", q.rate);
    } else if (q.taxKind == QLatin1String("CESS")) {
        rateIs(w, "CESSRate", q.rate);
    }
    return sum(st, QString::fromLatin1(c.basicLabel), amountSql(terms), w);
}

double tax(AppState& st, const Columns& c, const Query& q, bool atRate)
{
    const char* rate = c.centralRate;
    const char* value = c.centralValue;
    if (q.taxKind == QLatin1String("SGST")) {
        rate = "SGSTRate";
        value = "SGSTVal";
    } else if (q.taxKind == QLatin1String("IGST")) {
        rate = "IGSTRate";
        value = "IGSTVal";
    } else if (q.taxKind == QLatin1String("CESS")) {
        rate = "CESSRate";
        value = "CESSVal";
    }
    SqlText::Where w = scope(st, q);
    if (atRate)
        rateIs(w, rate, q.rate);
    return sum(st, QString::fromLatin1(c.taxLabel), col(value), w);
}

const Columns* columnsOf(const QString& modelCode)
{
    if (modelCode == QLatin1String("RETAIL"))
        return &kRetail;
    if (modelCode == QLatin1String("AMBER"))
        return &kAmber;
    if (modelCode == QLatin1String("STD"))
        return &kStd;
    if (modelCode == QLatin1String("DALVINE"))
        return &kDalvine;
    return nullptr;
}

}  // namespace

PeriodSums SumsByRate(AppState& st, const QString& modelCode, const Query& q)
{
    PeriodSums sums;
    const Columns* c = columnsOf(modelCode);
    if (!c)
        return sums;
    Query period = q;
    period.spId = 0;
    SqlText::Where w = scope(st, period);
    w.add(QStringLiteral("SP.OldId = ?"), st.gintOldId);
    w.add(QStringLiteral("SP.SttsId = ?"), st.gstrSttsId);
    const QString amount = amountSql(TaxableTerms(modelCode, q.taxPosition));
    const QString noIgst = col("IGSTRate") + QStringLiteral(" = 0");
    const QString plain = noIgst + QStringLiteral(" AND ") + col("CESSRate") + QStringLiteral(" = 0");
    // kind, rate column, value column, condition of the taxable amount, condition of "listed"
    const struct {
        int kind;
        QString rate, value, basicWhen, listedWhen;
    } parts[] = {
        {1, col(c->centralRate), col(c->centralValue), noIgst, plain},
        {2, col("SGSTRate"), col("SGSTVal"), noIgst, QStringLiteral("1 = 1")},
        {3, col("IGSTRate"), col("IGSTVal"), QStringLiteral("1 = 1"), QStringLiteral("1 = 1")},
        {4, col("CESSRate"), col("CESSVal"), QStringLiteral("1 = 1"), QStringLiteral("1 = 1")},
    };
    QStringList selects;
    QVariantList params;
    const QString inSection =
        q.listGdnId > 0 ? QStringLiteral(" AND ") + col("GdnId") + QStringLiteral(" = ?") : QString();
    for (const auto& p : parts) {
        selects << QStringLiteral("SELECT %1 AS Kind, %2 AS TaxRate, sum(CASE WHEN %3 THEN %4 ELSE 0 END) AS Basic, "
                                  "sum(%5) AS Tax, max(CASE WHEN %6 THEN 1 ELSE 0 END) AS Listed FROM SP, SPDet%7 "
                                  "GROUP BY %2")
                       .arg(p.kind)
                       .arg(p.rate, p.basicWhen, amount, p.value, p.listedWhen + inSection, w.sql());
        if (q.listGdnId > 0)
            params << q.listGdnId;
        params << w.params;
    }
    QSqlQuery rows = st.gcnYear->exec(selects.join(QStringLiteral(" UNION ALL ")), params, QStringLiteral("LXUtilTax"));
    while (rows.next()) {
        QMap<double, RateSum>* into[] = {&sums.central, &sums.state, &sums.integrated, &sums.cess};
        RateSum& s = (*into[rows.value(0).toInt() - 1])[rows.value(1).toDouble()];
        s.basic = rows.value(2).toDouble();
        s.tax = rows.value(3).toDouble();
        s.listed = rows.value(4).toInt() == 1;
    }
    return sums;
}

QStringList TaxableTerms(const QString& modelCode, const QString& taxPosition)
{
    if (modelCode == QLatin1String("RETAIL")) {
        QStringList terms{QStringLiteral("-Disc1Val"), QStringLiteral("-Disc2Val"), QStringLiteral("+AddVal1")};
        if (taxPosition == QLatin1String("I"))
            terms << QStringLiteral("-STVal") << QStringLiteral("-SGSTVal") << QStringLiteral("-IGSTVal")
                  << QStringLiteral("-CESSVal");
        return terms;
    }
    if (modelCode == QLatin1String("AMBER"))
        return {QStringLiteral("-Disc1Val"), QStringLiteral("-Disc3Val")};
    if (modelCode == QLatin1String("STD"))
        return {QStringLiteral("-Disc1Val"), QStringLiteral("-Disc3Val"), QStringLiteral("-DiscVal3"),
                QStringLiteral("+ExVal"),    QStringLiteral("+EduVal"),   QStringLiteral("+InsVal"),
                QStringLiteral("+HECessVal")};
    if (modelCode == QLatin1String("DALVINE"))
        return {QStringLiteral("-Disc1Val"), QStringLiteral("+Add1Val"),   QStringLiteral("+PackChrgVal"),
                QStringLiteral("+ECessVal"), QStringLiteral("+HECessVal"), QStringLiteral("+EDVal")};
    return {};
}

double LineAmount(const QStringList& terms, const QSqlRecord& line)
{
    const auto v = [&line](const QString& name) { return line.value(name).toDouble(); };  // Null gives 0
    double amount = v(QStringLiteral("Qty")) * v(QStringLiteral("Rate"));
    for (const QString& t : terms)
        amount += (t.startsWith(QLatin1Char('-')) ? -1 : 1) * v(t.mid(1));
    return amount;
}

double BasicRetail(AppState& st, const Query& q)
{
    if (q.taxPosition != QLatin1String("E") && q.taxPosition != QLatin1String("I"))
        return 0;
    return basic(st, kRetail, TaxableTerms(QStringLiteral("RETAIL"), q.taxPosition), q);
}
double BasicAmber(AppState& st, const Query& q) { return basic(st, kAmber, TaxableTerms(QStringLiteral("AMBER")), q); }
double BasicStd(AppState& st, const Query& q) { return basic(st, kStd, TaxableTerms(QStringLiteral("STD")), q); }
double BasicDalvine(AppState& st, const Query& q)
{
    return basic(st, kDalvine, TaxableTerms(QStringLiteral("DALVINE")), q);
}

double TaxRetail(AppState& st, const Query& q) { return tax(st, kRetail, q, true); }
double TaxAmber(AppState& st, const Query& q) { return tax(st, kAmber, q, q.rate > 0); }
double TaxStd(AppState& st, const Query& q, const QString& allRates)
{
    return tax(st, kStd, q, allRates == QLatin1String("YES"));
}
double TaxDalvine(AppState& st, const Query& q) { return tax(st, kDalvine, q, q.spId <= 0 || q.rate > 0); }

double LXBasic(AppState& st, const QString& modelCode, const Query& q)
{
    if (modelCode == QLatin1String("STD"))
        return BasicStd(st, q);
    if (modelCode == QLatin1String("RETAIL"))
        return BasicRetail(st, q);
    if (modelCode == QLatin1String("AMBER"))
        return BasicAmber(st, q);
    if (modelCode == QLatin1String("DALVINE"))
        return BasicDalvine(st, q);
    return 0;
}

double LXTax(AppState& st, const QString& modelCode, const Query& q, const QString& allRates)
{
    if (modelCode == QLatin1String("STD"))
        return TaxStd(st, q, allRates);
    if (modelCode == QLatin1String("RETAIL"))
        return TaxRetail(st, q);
    if (modelCode == QLatin1String("AMBER"))
        return TaxAmber(st, q);
    if (modelCode == QLatin1String("DALVINE"))
        return TaxDalvine(st, q);
    return 0;
}

}  // namespace LXUtilTax
