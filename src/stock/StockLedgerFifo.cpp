/*
 * Turns one product's ledger lines into rate layers in a single forward pass and stores them
 * beside the run's rows. Layers keeps one running list, changes it by the opening, receipt or
 * issue rule, and copies it out after each line, so list i belongs to line i. Replace relies on
 * that index to tie each layer to its stored row.
 */
#include "stock/StockLedgerFifo.h"

#include "core/BulkInsert.h"

namespace StockLedgerFifo {

namespace {

void receive(QList<Layer>& layers, double qty, double rate)
{
    // The rate must match exactly. A shortfall of -5 at rate 10 is settled by a receipt of 5 at
    // 10: it becomes 0 and dropEmpty removes it.
    for (Layer& l : layers)
        if (l.rate == rate) {
            l.balQty += qty;
            return;
        }
    layers.append({qty, rate});
}

void issue(QList<Layer>& layers, double qty, double rate)
{
    if (qty <= 0)
        return;
    double remaining = qty;
    for (Layer& l : layers) {
        if (remaining <= 0)
            break;
        if (l.balQty < remaining) {
            // A negative layer also comes here and raises remaining: with layers of -3 and 10, an
            // issue of 4 grows to 7 and leaves 3.
            remaining -= l.balQty;
            l.balQty = 0;
        } else {
            l.balQty -= remaining;
            remaining = 0;
        }
    }
    if (remaining > 0)
        layers.append({-remaining, rate});
}

void dropEmpty(QList<Layer>& layers)
{
    layers.removeIf([](const Layer& l) { return l.balQty == 0; });
}

}  // namespace

QList<QList<Layer>> Layers(const StockLedger::Ledger& led)
{
    QList<QList<Layer>> out;
    out.reserve(led.lines.size());
    QList<Layer> layers;
    for (const StockLedger::Line& l : led.lines) {
        // Holds for the first line only, as out gains a list with every line.
        if (l.docType == QLatin1String("OPST") && l.trnId == -1 && out.isEmpty())
            layers.append({l.opQty, l.rate});
        else if (l.rctQty.isValid() && l.rctQty.toDouble() != 0)
            receive(layers, l.rctQty.toDouble(), l.rate);
        else if (l.isuQty.isValid())
            issue(layers, l.isuQty.toDouble(), l.rate);
        dropEmpty(layers);
        out.append(layers);
    }
    return out;
}

const ReportRun::Table& LayerTable()
{
    static const ReportRun::Table t{QStringLiteral("TempStkRate"), QStringLiteral("SLId"), QString(),
                                    ReportRun::Names({"TempId", "BalQty", "Rate"})};
    return t;
}

long long Replace(Connection& datWk, long long lastRunId, const StockLedger::Ledger& led)
{
    const QList<QList<Layer>> layers = Layers(led);
    struct Flat {
        long long line;
        Layer layer;
    };
    QList<Flat> flat;
    for (qsizetype i = 0; i < layers.size(); ++i)
        for (const Layer& l : layers.at(i))
            flat.append({i, l});
    const ReportRun::Table& t = LayerTable();
    return ReportRun::Replace(
        datWk, StockLedger::Table(), lastRunId, StockLedger::Rows(led),
        [&](Connection& cn, long long runId, long long firstRowId) {
            cn.execute(QStringLiteral("DELETE FROM TempStkRate WHERE SLId = ?"), {lastRunId}, t.name);
            BulkInsert::InsertValues(
                cn, t.name, QStringList{t.runColumn} + t.columns, flat.size(),
                [&](qsizetype i, QVariantList& params) {
                    // The values follow the order of t.runColumn and t.columns. Row ids must run
                    // without gaps: with firstRowId 101, the layers of line index 2 go under 103.
                    params << runId << firstRowId + flat.at(i).line << flat.at(i).layer.balQty << flat.at(i).layer.rate;
                },
                t.name);
        });
}

void Delete(Connection& datWk, long long runId)
{
    Transaction t(datWk);
    for (const QString& table : {QStringLiteral("StkLdgr"), QStringLiteral("TempStkRate")})
        datWk.execute(QStringLiteral("DELETE FROM %1 WHERE SLId = ?").arg(table), {runId}, table);
    t.commit();
}

}  // namespace StockLedgerFifo
