/*
 * Collects a document's lines as label requests, expands them into one work table row per label
 * and hands a report file to an installed function. The lines pass from Lines to WriteLabels as a
 * plain list, so quantities can be changed in between. The work table has to be filled before Run
 * if the report is to show these labels.
 */
#include "masters/LabelPrint.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace LabelPrint {

namespace {
// The runner sits in a function's static, so it is built on first use and does not depend on the
// order in which other statics start.
Runner& runner()
{
    static Runner r;
    return r;
}
}  // namespace

QList<LabelLine> Lines(AppState& st, long long spId)
{
    QList<LabelLine> out;
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT SPDet.SPDetId, SPDet.PrdId, SPDet.Qty, SPDet.RetlCode, "
                                                  "SPDet.RgEntNo, SPDet.RgPgNo, SPDet.MRPRate FROM SP, SPDet "
                                                  "WHERE SP.SPId = SPDet.SPId AND SP.SPId = ? ORDER BY SPDet.SrNo, "
                                                  "SPDet.SPDetId"),
                                   {spId}, QStringLiteral("Print Label"));
    while (q.next()) {
        LabelLine l;
        l.spDetId = q.value(0).toLongLong();
        l.prdId = q.value(1).toLongLong();
        // Only whole labels are printed: 2.7 gives 2, and a negative quantity gives 0.
        l.quantity = static_cast<int>(std::floor(std::max(0.0, q.value(2).toDouble())));
        l.retlCode = q.value(3).toString().trimmed();
        l.batchNo = q.value(4).toString().trimmed();
        l.expiry = q.value(5).toString().trimmed();
        l.mrpRate = q.value(6).toDouble();
        out.append(l);
    }
    QHash<long long, QString> names;
    for (LabelLine& l : out) {
        // Each product's name is read once however many lines repeat it; an empty name is
        // remembered too.
        if (!names.contains(l.prdId))
            names.insert(l.prdId, st.gcnMst
                                      ->value(QStringLiteral("SELECT PrdName FROM PrdMst WHERE PrdId = ?"), {l.prdId},
                                              QStringLiteral("Print Label"))
                                      .toString()
                                      .trimmed());
        l.prdName = names.value(l.prdId);
    }
    return out;
}

int WriteLabels(AppState& st, const QList<LabelLine>& lines)
{
    Connection& cn = *st.gcnDatWk;
    // Emptying and refilling share one transaction, so the old labels are replaced together with
    // the new ones being written.
    Transaction tr(cn);
    cn.execute(QStringLiteral("DELETE FROM TblPrintLbl"), {}, QStringLiteral("Print Label"));
    // The table has just been emptied, so the maximum is null, reads as 0, and the first label
    // gets PrintId 1.
    long long id = cn.value(QStringLiteral("SELECT max(PrintId) FROM TblPrintLbl"), {}, QStringLiteral("Print Label"))
                       .toLongLong();
    int written = 0;
    for (const LabelLine& l : lines) {
        for (int i = 0; i < l.quantity; ++i) {
            cn.execute(
                QStringLiteral(
                    "INSERT INTO TblPrintLbl (PrintId, PrdId, MrpRate, RetlCode, PrdName) VALUES (?, ?, ?, ?, ?)"),
                {++id, l.prdId, l.mrpRate, l.retlCode, l.prdName}, QStringLiteral("Print Label"));
            ++written;
        }
    }
    tr.commit();
    return written;
}

Runner SetRunner(Runner r)
{
    // The former runner is handed back so that the caller can put it in place again later.
    Runner old = std::move(runner());
    runner() = std::move(r);
    return old;
}

bool HasRunner() { return static_cast<bool>(runner()); }

// Calling an empty std::function throws, hence the test first.
bool Run(AppState& st, const QString& reportFile) { return runner() ? runner()(st, reportFile) : false; }

}  // namespace LabelPrint
