#include "tax/Gstr3B.h"

#include "core/LibFun01.h"
#include "core/ReportRun.h"
#include "tax/LXUtilTax.h"

#include <optional>

namespace Gstr3B {

namespace {

struct Section {
    QString heading;
    QList<int> docIds;
    int taxSystem = 0;  // the code that makes the RETAIL model's rates include tax; 0 none
};

struct Model {
    QString code;
    QList<int> input;
    QList<Section> output;
    bool zeroRateTaxAsked = true;
    bool totalRow = true;
};

std::optional<Model> modelOf(const Params& p)
{
    if (p.modelGroup == QLatin1String("AMBER"))
        return Model{QStringLiteral("AMBER"),
                     {92},
                     {{QStringLiteral("Output Tax Retail "), {210}}, {QStringLiteral("Output Tax Wholesale "), {93}}},
                     false};
    if (p.modelGroup == QLatin1String("STD"))
        return Model{QStringLiteral("STD"), {8}, {{QStringLiteral("Output Tax "), {7}}}};
    if (p.modelGroup == QLatin1String("RETAIL"))
        return Model{QStringLiteral("RETAIL"),
                     {134},
                     {{QStringLiteral("Output Tax Retail "), {135}, p.taxSystem1},
                      {QStringLiteral("Output Tax Wholesale "), {141}, p.taxSystem2}}};
    if (p.modelGroup == QLatin1String("WIP"))
        return Model{QStringLiteral("DALVINE"), {170}, {{QStringLiteral("Output Tax "), {165, 259, 228}}}, true, false};
    return std::nullopt;
}

double twoDecimals(double v) { return LibFun01::RoundAmount(v, 2); }

using Totals = std::array<double, kAmounts>;

class Builder {
public:
    QList<Row> rows;

    void fixed(const QString& text) { rows.append({text, {}}); }

    // The three blocks of one document kind list: central and state, integrated, cess.
    void section(AppState& st, const Model& m, const Params& p, const QList<int>& docIds, const QString& position,
                 Totals& totals)
    {
        LXUtilTax::Query q;
        q.from = p.from;
        q.to = p.to;
        q.docIds = docIds;
        q.taxPosition = position;
        q.listGdnId = m.code == QLatin1String("RETAIL") ? p.sectionGdnId : 0;
        const LXUtilTax::PeriodSums sums = LXUtilTax::SumsByRate(st, m.code, q);
        for (auto it = sums.central.cbegin(); it != sums.central.cend(); ++it) {
            if (!it->listed)
                continue;
            const double r = it.key();
            const LXUtilTax::RateSum state = sums.state.value(r);
            const bool taxes = r != 0 || m.zeroRateTaxAsked;
            rate(r, {it->basic, taxes ? it->tax : 0, state.basic, taxes ? state.tax : 0, 0, 0, 0, 0}, totals);
        }
        for (auto it = sums.integrated.cbegin(); it != sums.integrated.cend(); ++it)
            if (it.key() != 0 && it->listed)
                rate(it.key(), {0, 0, 0, 0, it->basic, it->tax, 0, 0}, totals);
        for (auto it = sums.cess.cbegin(); it != sums.cess.cend(); ++it)
            if (it.key() != 0 && it->listed)
                rate(it.key(), {0, 0, 0, 0, 0, 0, it->basic, it->tax}, totals);
    }

private:
    void rate(double r, Totals amounts, Totals& totals)
    {
        for (int i = 0; i < kAmounts; ++i) {
            amounts[i] = twoDecimals(amounts[i]);
            totals[i] += amounts[i];
        }
        rows.append({QString::number(r, 'g', 15) + QStringLiteral(" %"), amounts});
    }
};

}  // namespace

QList<Row> Compute(AppState& st, const Params& p)
{
    const std::optional<Model> m = modelOf(p);
    if (!m)
        return {};
    Builder b;
    Totals input{}, output{};
    b.fixed(QStringLiteral("Input Tax "));
    b.section(st, *m, p, m->input, QStringLiteral("E"), input);
    for (const Section& s : m->output) {
        b.fixed(QStringLiteral(" "));
        b.fixed(s.heading);
        const QString position =
            m->code == QLatin1String("RETAIL") && s.taxSystem == 3 ? QStringLiteral("I") : QStringLiteral("E");
        b.section(st, *m, p, s.docIds, position, output);
    }
    b.fixed(QStringLiteral("  "));
    Row difference{m->totalRow ? QStringLiteral("Total Difference ") : QStringLiteral("Difference "), {}};
    for (int i = 0; i < kAmounts; ++i)
        difference.amounts[i] = twoDecimals(output[i] - input[i]);
    if (m->totalRow)
        b.fixed(QStringLiteral("Difference "));
    b.rows.append(difference);
    return b.rows;
}

const QStringList& Columns()
{
    static const QStringList columns{
        QStringLiteral("Description"), QStringLiteral("CGSTBasic"), QStringLiteral("CGSTVal"),
        QStringLiteral("SGSTBasic"),   QStringLiteral("SGSTVal"),   QStringLiteral("IGSTBasic"),
        QStringLiteral("IGSTVal"),     QStringLiteral("CESSBasic"), QStringLiteral("CESSVal")};
    return columns;
}

namespace {

ReportRun::Table table()
{
    return {QStringLiteral("Tax3B"), QStringLiteral("TaxId"), QString(), QStringList{QStringLiteral("Sr")} + Columns()};
}

}  // namespace

long long WriteRun(Connection& datWk, const QList<Row>& rows)
{
    QList<QVariantList> values;
    int sr = 0;
    for (const Row& r : rows) {
        QVariantList v{++sr, r.description};
        for (double a : r.amounts)
            v << a;
        values << v;
    }
    // No earlier run to replace: each summary takes a fresh id.
    return ReportRun::Replace(datWk, table(), -1, values);
}

ListReportData::Table ReadRun(Connection& datWk, long long runId)
{
    ListReportData::Table t;
    t.fields = Columns();
    QSqlQuery q = datWk.exec(
        QStringLiteral("SELECT %1 FROM Tax3B WHERE TaxId = ? ORDER BY Sr").arg(Columns().join(QStringLiteral(", "))),
        {runId}, QStringLiteral("Tax3B"));
    while (q.next()) {
        QVariantList row{q.value(0).toString()};
        for (int i = 1; i <= kAmounts; ++i)
            row << q.value(i).toDouble();
        t.rows << row;
    }
    return t;
}

void DeleteRun(Connection& datWk, long long runId) { ReportRun::Delete(datWk, table(), runId); }

QString Title(const Params& p)
{
    const QString form = QStringLiteral("dd-MMM-yyyy");
    return QStringLiteral("GSTR - 3B report from ") + p.from.toString(form) + QStringLiteral(" to ") +
           p.to.toString(form) + QStringLiteral(" Section = ") + p.sectionText;
}

}  // namespace Gstr3B
