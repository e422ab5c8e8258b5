/*
 * Lists the batches of a product that still have stock and copies the chosen one into a trade
 * line. Load collects the batches, gets their quantities from Available and builds each row's
 * texts in the order given by Columns. TargetOf maps a family and document kind to the line fields
 * to fill; Ok writes the selected row through that map, and Cancel uses it to clear the total
 * quantity. Ok reads the texts by position, so Columns, Load and Ok have to change together.
 * GetQty stands apart and sums the movements of a batch found by its number and expiry.
 */
#include "trade/OlderBatchPopups.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "trade/BatchLines.h"
#include "trade/BatchPopup.h"
#include "stock/LibStk01.h"
#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/LineEntry.h"

#include <QSqlQuery>
#include <algorithm>

using SqlText::Where;

namespace OlderBatchPopups {

namespace {

const QString kStep = QStringLiteral("Quantity of Selected Product");

QString fmt(double v) { return LibFun01::FormatAmount(v); }

// The MRP of an inward movement of each batch (the first one found).
QHash<long long, double> inwardMrp(Connection& cnYear, const BatchPopup::Params& p)
{
    Where w;
    w.add(QStringLiteral("PrdEnt.PrdId = ?"), p.prdId);
    w.addIn(QStringLiteral("d.DocId"), mdlPhrmTmp::kBatchInRateKinds);
    w.add(QStringLiteral("d.DocDate < ?"), StockSql::dayAfter(p.date));
    QSqlQuery q = cnYear.exec(QStringLiteral("SELECT d.PrdEntId, d.MRPRate FROM PrdEntDet d "
                                             "INNER JOIN PrdEnt ON PrdEnt.PrdEntId = d.PrdEntId") +
                                  w.sql() + QStringLiteral(" ORDER BY d.PrdEntDetId"),
                              w.params, kStep);
    // Rows arrive by ascending PrdEntDetId, and the contains test keeps the first one; a plain
    // insert would replace it with each later row.
    QHash<long long, double> out;
    while (q.next())
        if (!out.contains(q.value(0).toLongLong()))
            out.insert(q.value(0).toLongLong(), StockSql::num(q.value(1)));
    return out;
}

}  // namespace

QString WindowName(Family f)
{
    switch (f) {
    case Family::New: return QStringLiteral("frmPhrmQtyNew");
    case Family::Plain: return QStringLiteral("frmPhrmQty");
    case Family::Godown: return QStringLiteral("frmPhrmQtyDG");
    }
    return {};
}

// These kinds tell Available which movements of the document itself to add back. New alone has 191
// and Plain alone has 210.
QList<int> OwnKinds(Family f)
{
    switch (f) {
    case Family::New: return {93, 95, 97, 118, 120, 191};
    case Family::Plain: return {93, 95, 97, 118, 120, 210};
    case Family::Godown: return {93, 95, 97, 118, 120};
    }
    return {};
}

// Adds the document's own outward quantity back to the balance, so that editing a stored document
// does not count its own lines against it: a balance of 7 with 3 taken by the document gives 10.
// Each id asked for gets an entry, even when neither hash knows it.
QHash<long long, double> Available(Connection& cnYear, Family f, int newId, int oldId,
                                   const QList<long long>& prdEntIds, const QDate& date, int gdnId, int locId,
                                   long long spId, mdlPhrmTmp::Read read)
{
    const QString kind = QStringLiteral("CL");
    QHash<long long, StockMath::BatchBalance> bal, own;
    // For Kept, one call returns both the balances and the document's movements; the other read
    // modes fetch them separately.
    if (read == mdlPhrmTmp::Read::Kept) {
        auto both = mdlPhrmTmp::KeptBalancesWithDocMoves(cnYear, newId, oldId, prdEntIds, spId, OwnKinds(f), date,
                                                         gdnId, locId, kind);
        bal = std::move(both.balances);
        own = std::move(both.docMoves);
    } else {
        bal = mdlPhrmTmp::BatchBalances(cnYear, newId, oldId, prdEntIds, date, gdnId, locId, kind, read);
        own = mdlPhrmTmp::DocBatchMoves(cnYear, newId, oldId, prdEntIds, spId, OwnKinds(f), date, gdnId, locId, kind);
    }
    QHash<long long, double> out;
    for (long long id : prdEntIds)
        out.insert(id, bal.value(id).balance() + own.value(id).outward);
    return out;
}

QList<Column> Columns(Family f, int partyType, int compType)
{
    if (f != Family::New)
        return {{QStringLiteral("Batch No"), 1600},
                {QStringLiteral("Expiry Date"), 1600},
                {QStringLiteral("Quantity"), 1500},
                {QStringLiteral("Rate"), 1500},
                {QStringLiteral("PrdEntId"), 0}};
    // The sixth column borrows its header and width from the entry at index 8 of BatchPopup's
    // columns, so its meaning varies with party and company type. Load compares this header to
    // choose the rate shown.
    const BatchPopup::Column rate = BatchPopup::Columns(partyType, compType).at(8);
    return {{QStringLiteral("Batch No"), 1600}, {QStringLiteral("Expiry Date"), 1600},
            {QStringLiteral("Quantity"), 1400}, {QStringLiteral("Pur. Rate"), 1400},
            {QStringLiteral("PrdEntId"), 0},    {rate.header, rate.width},
            {QStringLiteral("MRP"), 1400}};
}

Data Load(AppState& st, Family f, const Params& in)
{
    Data d;
    Connection& cnYear = StockSql::year(st);
    Connection& cnMst = StockSql::masters(st);
    BatchPopup::Params p;
    // Copies just the Scope part, so the override below changes p and leaves the argument
    // untouched. Later steps have to read p; partyId is not copied and is taken from the argument.
    static_cast<BatchPopup::Scope&>(p) = in;
    // The godown-per-line pop-up reads the session's year, whatever it is given.
    if (f == Family::Godown) {
        p.newId = st.gintNewId;
        p.oldId = st.gintOldId;
    }

    int partyType = 0, compType = 0;
    if (f == Family::New) {
        partyType = mdlPhrmTmp::GetPartyType(cnMst, in.partyId);
        compType = mdlPhrmTmp::GetCompType(StockSql::system(st), p.newId);
    }
    d.columns = Columns(f, partyType, compType);
    const BatchPopup::Product prd = BatchPopup::ProductOf(cnMst, p.prdId);
    d.prdName = prd.name;
    d.unitId = prd.unitId;
    d.unitName = prd.unitName;

    QHash<long long, BatchPopup::Inward> inward;
    QHash<long long, double> mrps;
    if (f != Family::New)
        mrps = inwardMrp(cnYear, p);
    // Stays 1 when either unit is not set or both are the same. It scales the available quantity
    // and not the rates: a factor of 10 turns 2.5 into 25.
    double unitCnv = 1;
    if (p.unitId > 0 && d.unitId > 0 && p.unitId != d.unitId)
        unitCnv = LibStk01::GetCnvQty(st, p.newId, p.prdId, d.unitId, p.unitId, 1);

    QList<Row> batches;
    QList<long long> ids;
    // RgEntNo holds the batch number and RgPgNo the expiry text. The batches are gathered first so
    // that stock and inward figures can be fetched for the whole list of ids at once.
    QSqlQuery q =
        cnYear.exec(QStringLiteral("SELECT PrdEntId, RgEntNo, RgPgNo FROM PrdEnt WHERE PrdId = ? ORDER BY PrdEntId"),
                    {p.prdId}, kStep);
    while (q.next()) {
        Row r;
        r.prdEntId = q.value(0).toLongLong();
        r.batchNo = SqlText::text(q.value(1));
        r.expiry = SqlText::text(q.value(2));
        batches << r;
        ids << r.prdEntId;
    }
    if (f == Family::New)
        inward = BatchPopup::LatestInward(cnYear, p, ids);
    const auto available = Available(cnYear, f, p.newId, p.oldId, ids, p.date, p.gdnId, p.locId, p.spId);
    for (Row r : batches) {
        // Converted with what the document took, both being base quantities.
        r.available = LibFun01::RoundAmount(available.value(r.prdEntId) * unitCnv, 2);
        // Batches with nothing left after rounding are dropped: 0.004 becomes 0.00 and is not
        // listed.
        if (LibFun01::RoundAmount(r.available, 2) <= 0)
            continue;
        if (f == Family::New) {
            const auto mv = inward.constFind(r.prdEntId);
            if (mv != inward.cend()) {
                r.purRate = LibFun01::RoundAmount(mv->basRate);
                // The header text decides which rate is taken, so these strings have to match
                // those of BatchPopup's columns exactly. An unknown header gives 0, which Ok
                // treats as no listed rate for kind 93 and for lines that stand.
                const QString header = d.columns.at(5).header;
                const double v = header == QLatin1String("Pur Rate")        ? mv->basRate
                                 : header == QLatin1String("Stockist Rate") ? mv->rate1
                                 : header == QLatin1String("Retail Rate")   ? mv->rate2
                                 : header == QLatin1String("MRP")           ? mv->mrp
                                                                            : 0;
                r.partyRate = LibFun01::RoundAmount(v);
                r.mrp = LibFun01::RoundAmount(mv->mrp);
            }
            // Positions matter: Ok takes the quantity from 2, the purchase rate from 3, the party
            // rate from 5 and the MRP from 6.
            r.texts = {r.batchNo,
                       r.expiry,
                       BatchLines::Plain(r.available),
                       fmt(r.purRate),
                       QString::number(r.prdEntId),
                       fmt(r.partyRate),
                       fmt(r.mrp)};
        } else {
            // In these families the Rate column shows the MRP of the batch's first inward
            // movement.
            r.rate = LibFun01::RoundAmount(mrps.value(r.prdEntId));
            r.texts = {r.batchNo, r.expiry, fmt(r.available), fmt(r.rate), QString::number(r.prdEntId)};
        }
        d.rows << r;
    }
    return d;
}

// Returns an empty Target for a kind the family does not fill; Ok and Cancel then leave the lines
// alone. Fields left unset are skipped by put, so each branch names just what it writes.
Target TargetOf(Family f, int docKind)
{
    using L = TradeLine;
    Target t;
    // Neither prdEntId nor duplicate is set here, so Ok makes no duplicate check and stores no
    // batch id for this family.
    if (f == Family::Plain) {
        if (docKind != 118 && docKind != 120)
            return t;
        t.batchNo = &L::batch;
        t.expiry = &L::expiry;
        t.totQty = &L::available;
        t.qty = {&L::qty, t.totQty};
        return t;
    }
    if (f == Family::Godown) {
        if (docKind != 93 && docKind != 95 && docKind != 97)
            return t;
        t.batchNo = &L::batch;
        t.expiry = &L::expiry;
        t.unitName = &L::unit;
        t.totQty = &L::available;
        t.qty = {&L::qty, t.totQty};
        t.unitId = &L::unitId;
        t.rate = {&L::rate, &L::basRate};
        t.prdEntId = &L::prdEntId;
        t.duplicate = t.prdEntId;
        return t;
    }
    t.batchNo = &L::batch;
    t.expiry = &L::expiry;
    t.unitName = &L::unit;
    t.unitId = &L::unitId;
    t.prdEntId = &L::prdEntId;
    // Reached for the New family. The fields set above are common to its three kinds; the default
    // branch discards them by returning a fresh Target.
    switch (docKind) {
    case 93:
        t.totQty = &L::available;
        t.purRate = {&L::purRate};
        t.partyRate = {&L::rate, &L::basRate};
        t.mrp2 = &L::mrp;
        t.mrp = {&L::mrpPerBase};
        t.expiryTest = true;
        break;
    case 97:
        // The purchase return takes the batch's purchase rate as the rate
        // and the listed rate as the MRP.
        t.totQty = &L::available;
        t.purRate = {&L::rate, &L::basRate};
        t.partyRate = {&L::mrp, &L::mrpPerBase};
        break;
    case 191:
        t.totQty = &L::available;
        // The line's rate has to come first, because Ok reads the first field of the list as the
        // rate already on the line.
        t.partyRate = {&L::rate, &L::stockistRate, &L::retailRate, &L::basRate};
        t.mrp = {&L::mrp, &L::mrpPerBase};
        t.lineStands = true;
        break;
    default: return Target();
    }
    // Has to come after the switch, since totQty is set there; earlier, the list would hold an
    // empty field.
    t.qty = {&L::qty, t.totQty};
    t.duplicate = t.prdEntId;
    return t;
}

namespace {

void put(TradeLine& line, Field f, const QVariant& v)
{
    if (f)
        f.set(line, v);
}

}  // namespace

// Returns false just when another line already holds the batch, and then nothing on the lines has
// changed. An expired batch returns true, with the total quantity set to 0 and the other fields
// untouched.
bool Ok(const Data& d, Family f, int docKind, const QDate& docDate, QList<TradeLine>& lines, int current, int selected)
{
    const Target t = TargetOf(f, docKind);
    if (!t.valid() || d.rows.isEmpty() || current < 0 || current >= lines.size())
        return true;
    // A selection of -1 falls on the first row and one past the end on the last. The test for
    // empty rows above is needed, as clamp requires an upper bound not below the lower.
    const Row& r = d.rows.at(std::clamp(selected, 0, int(d.rows.size()) - 1));
    if (t.expiryTest) {
        // Negative months mean expired and end the method; 0 to 3 give a notice and carry on. If
        // no month count can be had, the test is passed over.
        const auto months = BatchLines::MonthsToExpiry(r.expiry, docDate);
        if (months && *months < 0) {
            Msg::show({QStringLiteral("Message"), QStringLiteral("This Product is expird."), Msg::Icon::Critical});
            put(lines[current], t.totQty, QStringLiteral("0"));
            return true;
        }
        if (months && *months == 0)
            Msg::show({QStringLiteral("Message"), QStringLiteral("This product is expiring this month"),
                       Msg::Icon::Information});
        else if (months && *months <= 3)
            Msg::show({QStringLiteral("Message"),
                       QStringLiteral("This product is expiring in next ") + QString::number(*months) +
                           QStringLiteral(" month"),
                       Msg::Icon::Information});
    }
    // The current line is left out, so choosing the batch it already holds is allowed.
    if (t.duplicate)
        for (int i = 0; i < lines.size(); ++i)
            if (i != current && LibFun01::Val(t.duplicate.get(lines.at(i))) == double(r.prdEntId)) {
                Msg::show({QStringLiteral("Message"), MsgDuplicate, Msg::Icon::Information});
                return false;
            }
    TradeLine& line = lines[current];
    put(line, t.batchNo, r.batchNo);
    put(line, t.expiry, r.expiry);
    put(line, t.unitName, d.unitName);
    // Both figures have to be read before the loops below, which overwrite the very fields they
    // come from.
    const double onLineQty = t.qty.isEmpty() ? 0 : LibFun01::Val(t.qty.first().get(line).toString());
    const double onLineRate = t.partyRate.isEmpty() ? 0 : LibFun01::Val(t.partyRate.first().get(line).toString());
    // Where the line stands, its quantity is kept within the batch's stock: 5 on the line and 12
    // available leave 5 in the quantity and put 12 in the total. Otherwise both fields get the
    // full available quantity.
    for (const Field c : t.qty)
        put(line, c,
            t.lineStands && c != t.totQty ? BatchLines::Plain(LineEntry::BatchChoiceQty(onLineQty, r.available))
                                          : r.texts.value(2));
    put(line, t.unitId, d.unitId);
    put(line, t.prdEntId, r.prdEntId);
    for (const Field c : t.purRate)
        put(line, c, r.texts.value(3));
    // With no listed rate, kind 93 falls back to the MRP, and a line that stands keeps its own
    // rate. Rows of the other families have five texts, so value(5) is empty there, but their
    // targets have no party rate fields to receive it.
    QString partyRate = r.partyRate == 0 && docKind == 93 ? r.texts.value(6) : r.texts.value(5);
    if (t.lineStands && r.partyRate == 0)
        partyRate = fmt(LineEntry::BatchChoiceRate(r.partyRate, onLineRate));
    for (const Field c : t.partyRate)
        put(line, c, partyRate);
    put(line, t.mrp2, r.texts.value(6));
    for (const Field c : t.mrp)
        put(line, c, r.texts.value(6));
    for (const Field c : t.rate)
        put(line, c, r.texts.value(3));
    return true;
}

// Clears the total quantity alone; the line's batch, quantity and rates stay as they are.
void Cancel(Family f, int docKind, QList<TradeLine>& lines, int current)
{
    const Target t = TargetOf(f, docKind);
    if (t.valid() && current >= 0 && current < lines.size())
        put(lines[current], t.totQty, QStringLiteral("0"));
}

// Matches on batch number and expiry text, so several PrdEnt rows with the same pair are summed
// together.
double GetQty(AppState& st, long long prdId, const QString& batchNo, const QString& expiry, int newId, int oldId,
              const QDate& date, long long spId)
{
    auto sum = [&](const QList<int>& kinds, bool leaveOutOwn) {
        Where w;
        w.add(QStringLiteral("PrdEnt.PrdId = ?"), prdId);
        w.add(QStringLiteral("PrdEnt.RgEntNo = ?"), SqlText::notNull(batchNo));
        w.add(QStringLiteral("PrdEnt.RgPgNo = ?"), SqlText::notNull(expiry));
        w.add(QStringLiteral("d.NewId = ?"), newId);
        w.add(QStringLiteral("d.OldId = ?"), oldId);
        w.addIn(QStringLiteral("d.DocId"), kinds);
        w.add(QStringLiteral("d.DocDate < ?"), StockSql::dayAfter(date));
        // In SQL this comparison also drops rows whose SPId is null.
        if (leaveOutOwn)
            w.add(QStringLiteral("d.SPId <> ?"), spId);
        return StockSql::num(StockSql::year(st).value(
            QStringLiteral("SELECT sum(d.BasQty) FROM PrdEntDet d INNER JOIN PrdEnt ON PrdEnt.PrdEntId = d.PrdEntId") +
                w.sql(),
            w.params, kStep));
    };
    // The document's own rows are left out of the subtracted kinds alone: with 50 in and 20 out, 5
    // of them by this document, the result is 50 - 15 = 35.
    return sum({92, 94, 96, 99, 117, 119}, false) - sum({93, 95, 97, 118, 120, 210}, true);
}

}  // namespace OlderBatchPopups
