#include "stock/StockLedgerTree.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "stock/GroupedLedger.h"
#include "stock/StockSql.h"

#include <QSqlQuery>

using SqlText::Where;

namespace StockLedgerTree {

QList<MainGroup> Groups(const AppState& st)
{
    Connection& mst = StockSql::masters(st);
    QSqlQuery m =
        mst.exec(QStringLiteral(
                     "SELECT PrdGrpMnId, PrdGrpMnName FROM PrdGrpMn WHERE NewId = ? ORDER BY PrdGrpMnName, PrdGrpMnId"),
                 {st.gintNewId}, QStringLiteral("Populating"));
    QList<MainGroup> out;
    QHash<long long, qsizetype> at;
    while (m.next()) {
        at.insert(m.value(0).toLongLong(), out.size());
        out.append({m.value(0).toLongLong(), SqlText::text(m.value(1)), {}});
    }
    QSqlQuery s = mst.exec(QStringLiteral("SELECT PrdGrpId, PrdGrpName, PrdGrpMnId FROM PrdGrpMst WHERE NewId = ? "
                                          "ORDER BY PrdGrpName, PrdGrpId"),
                           {st.gintNewId}, QStringLiteral("Populating"));
    while (s.next()) {
        const auto it = at.constFind(s.value(2).toLongLong());
        if (it != at.constEnd())
            out[*it].subGroups.append({s.value(0).toLongLong(), SqlText::text(s.value(1))});
    }
    return out;
}

QList<long long> ProductsOf(const AppState& st, const QList<long long>& subGroupIds)
{
    if (subGroupIds.isEmpty())
        return {};
    Where w;
    w.add(QStringLiteral("NewId = ?"), st.gintNewId);
    w.addIn(QStringLiteral("PrdGrpId"), subGroupIds);
    QSqlQuery q = StockSql::masters(st).exec(QStringLiteral("SELECT PrdId FROM PrdMst") + w.sql() +
                                                 QStringLiteral(" ORDER BY PrdId"),
                                             w.params, QStringLiteral("InsertStockRecords"));
    QList<long long> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

QList<StockLedger::Ledger> Build(const AppState& st, const StockLedger::Choice& c, const QList<long long>& subGroupIds)
{
    return StockLedger::BuildMany(st, c, ProductsOf(st, subGroupIds));
}

QString Heading(const QDate& frDate, const QDate& toDate, int gdnId, const QString& gdnName, const QString& dateFormat)
{
    return QStringLiteral(" Stock Ledger  From : ") + frDate.toString(dateFormat) + QStringLiteral(" To : ") +
           toDate.toString(dateFormat) + QStringLiteral("  ") +
           (gdnId != 0 ? QStringLiteral(" For Godown ") + gdnName : QStringLiteral(" For All Godowns"));
}

const QList<Column>& Columns()
{
    static const QList<Column> c{{QStringLiteral("Date"), 1100, 0},    {QStringLiteral("Doc No"), 1200, 0},
                                 {QStringLiteral("Type"), 750, 0},     {QStringLiteral("Particulars"), 2500, 0},
                                 {QStringLiteral("Rec Qty"), 1100, 1}, {QStringLiteral("Rec Rate"), 1100, 1},
                                 {QStringLiteral("Isu Qty"), 1100, 1}, {QStringLiteral("Isu Rate"), 1100, 1},
                                 {QStringLiteral("Bal Qty"), 1100, 1}, {QStringLiteral("TrnId"), 0, 0},
                                 {QStringLiteral("DocId"), 0, 0},      {QStringLiteral("MdlId"), 0, 0}};
    return c;
}

namespace {

enum Col { Date, DocNo, Type, Particulars, RecQty, RecRate, IsuQty, IsuRate, BalQty, TrnId, DocId, MdlId };

ListRow row(ListRow::Kind kind)
{
    ListRow r;
    r.kind = kind;
    r.cells = QStringList(12, QStringLiteral(" "));
    return r;
}

QString positive(double v) { return v > 0 ? LibFun01::FormatAmount(v, 2) : QStringLiteral(" "); }

ListRow total(ListRow::Kind kind, const QString& caption, double received, double issued)
{
    ListRow r = row(kind);
    r.cells[Particulars] = caption;
    r.cells[RecQty] = LibFun01::FormatAmount(received, 2);
    r.cells[IsuQty] = LibFun01::FormatAmount(issued, 2);
    return r;
}

struct Line {
    long long prdId = 0;
    QString prdName, mainGroup, subGroup, unit;
    QDate date;
    QString docNo, docType, party;
    double opQty = 0;
    QVariant rct, isu, bal;
    double rate = 0;
    QString trnId, docId, mdlId;
};

void read(const QSqlQuery& q, Line& l)
{
    l.prdId = q.value(0).toLongLong();
    l.prdName = SqlText::text(q.value(1));
    l.mainGroup = SqlText::text(q.value(2)).trimmed();
    l.subGroup = SqlText::text(q.value(3)).trimmed();
    l.unit = SqlText::text(q.value(4)).trimmed();
    l.date = toDate(q.value(5));
    l.docNo = SqlText::text(q.value(6));
    l.docType = SqlText::text(q.value(7));
    l.party = SqlText::text(q.value(8)).trimmed();
    l.opQty = StockSql::num(q.value(9));
    l.rct = q.value(10);
    l.isu = q.value(11);
    l.bal = q.value(12);
    l.rate = StockSql::num(q.value(13));
    l.trnId = q.value(14).toString();
    l.docId = q.value(15).toString();
    l.mdlId = q.value(16).toString();
}

}  // namespace

QList<ListRow> ListRows(Connection& datWk, long long runId, const QString& dateFormat)
{
    QSqlQuery q = datWk.exec(
        QStringLiteral("SELECT PrdId, PrdName, PrdMnGrp, PrdSubGrp, Unit, DocDate, DocNo, DocType, PartyName, OpQty, "
                       "RctQty, IsuQty, ClStk, Rate, TrnId, DocId, MdlId FROM StkLdgr WHERE SLId = ? ORDER BY "
                       "PrdMnGrp, PrdSubGrp, PrdName, TempId"),
        {runId}, QStringLiteral("FillList"));
    QHash<qint64, QString> dates;
    auto dateText = [&](const QDate& d) {
        auto it = dates.constFind(d.toJulianDay());
        if (it == dates.constEnd())
            it = dates.insert(d.toJulianDay(), d.toString(dateFormat));
        return *it;
    };

    QList<ListRow> out;
    double prdRct = 0, prdIsu = 0, subRct = 0, subIsu = 0, mainRct = 0, mainIsu = 0;
    Line lines[2];
    using GroupedLedger::Step;
    GroupedLedger::Walk(
        [&](int slot, GroupedLedger::Keys& keys) {
            if (!q.next())
                return false;
            Line& l = lines[slot];
            read(q, l);
            keys = {l.prdId, l.subGroup, l.mainGroup};
            return true;
        },
        [&](Step step, int slot) {
            const Line& l = lines[slot];
            switch (step) {
            case Step::Blank: out.append(row(ListRow::Kind::Blank)); break;
            case Step::MainGroup: {
                ListRow r = row(ListRow::Kind::MainGroup);
                r.cells[Particulars] = l.mainGroup;
                out.append(std::move(r));
                break;
            }
            case Step::SubGroup: {
                ListRow r = row(ListRow::Kind::SubGroup);
                r.cells[Particulars] = QStringLiteral("  ") + l.subGroup;
                out.append(std::move(r));
                break;
            }
            case Step::Product: {
                ListRow r = row(ListRow::Kind::Product);
                r.cells[Particulars] = QStringLiteral("    ") + l.prdName;
                r.cells[RecQty] = QStringLiteral(" ") + l.unit;
                out.append(std::move(r));
                break;
            }
            case Step::Line: {
                const double received =
                    l.docType.trimmed().toUpper() == QLatin1String("OPST") ? l.opQty : StockSql::num(l.rct);
                const double issued = StockSql::num(l.isu);
                // A line that moves nothing has no issue: its rate stands as an issue rate.
                const bool receipt = !l.isu.isNull() && issued == 0;
                ListRow r = row(ListRow::Kind::Line);
                r.cells[Date] = dateText(l.date);
                r.cells[DocNo] = l.docNo;
                r.cells[Type] = l.docType;
                r.cells[Particulars] = l.party;
                r.cells[RecQty] = positive(received);
                r.cells[RecRate] = positive(receipt ? l.rate : 0);
                r.cells[IsuQty] = positive(issued);
                r.cells[IsuRate] = positive(receipt ? 0 : l.rate);
                r.cells[BalQty] = l.bal.isNull() ? QString() : LibFun01::FormatAmount(StockSql::num(l.bal), 2);
                r.cells[TrnId] = l.trnId;
                r.cells[DocId] = l.docId;
                r.cells[MdlId] = l.mdlId;
                out.append(std::move(r));
                prdRct += received;
                subRct += received;
                mainRct += received;
                prdIsu += issued;
                subIsu += issued;
                mainIsu += issued;
                break;
            }
            case Step::ProductTotal:
                out.append(total(ListRow::Kind::ProductTotal, QStringLiteral("Product Total"), prdRct, prdIsu));
                prdRct = prdIsu = 0;
                break;
            case Step::SubGroupTotal:
                out.append(total(ListRow::Kind::SubGroupTotal, QStringLiteral("Sub Group Total"), subRct, subIsu));
                subRct = subIsu = 0;
                break;
            case Step::MainGroupTotal:
                out.append(total(ListRow::Kind::MainGroupTotal, QStringLiteral("Main Group Total"), mainRct, mainIsu));
                mainRct = mainIsu = 0;
                break;
            }
        });
    return out;
}

}  // namespace StockLedgerTree
