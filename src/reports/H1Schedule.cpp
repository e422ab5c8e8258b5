/*
 * Lists the bill lines of a chosen set of drugs with a running number, the patient or party and a
 * total quantity. Run stores the drug ids in TmpH1 under a run id and filters both the patient
 * query and the line query through that run, so the two work on the same bills. Lines are gathered
 * first, party names are then fetched in one call, and the cell texts are made last. The runId in
 * the result is what the next Run takes as lastRunId, or DeleteRun at the end.
 */
#include "reports/H1Schedule.h"

#include "core/SqlText.h"
#include "stock/StockSql.h"
#include "reports/YearDocs.h"

#include <QHash>
#include <QSqlQuery>

using SqlText::Where;

namespace H1Schedule {

namespace {

const QString kStep = QStringLiteral("(PopLv)");

struct Patient {
    QString doctor;
    QString patient;
};

// A retail bill's doctor with the hospital's address and patient with theirs;
// a name not recorded leaves its cell empty.
Patient patientOf(const QSqlQuery& q)
{
    // Column 0 is SPId, so the texts start at 1: patient name 1, address 2 to 5, doctor 6,
    // hospital address 7 to 9. The numbers follow the PatInfo query in Run, and the two must
    // change together.
    auto t = [&](int i) { return SqlText::text(q.value(i)); };
    Patient p;
    if (!t(1).isEmpty())
        p.patient = t(1) + QLatin1Char('(') + t(2) + QLatin1Char(' ') + t(3) + QLatin1Char(' ') + t(4) +
                    QStringLiteral(" , ") + t(5) + QLatin1Char(')');
    if (!t(6).isEmpty())
        p.doctor =
            t(6) + QLatin1Char('(') + t(7) + QLatin1Char(' ') + t(8) + QLatin1Char(' ') + t(9) + QLatin1Char(')');
    return p;
}

}  // namespace

const ReportRun::Table& Table()
{
    static const ReportRun::Table t{
        QStringLiteral("TmpH1"), QStringLiteral("TmpH1Id"), QString(), {QStringLiteral("PrdId")}, true};
    return t;
}

Result Run(const AppState& st, const QDate& frDate, const QDate& toDate, Kind kind, long long lastRunId)
{
    // The list keeps the name order for the work rows; the hash finds a name again by its id.
    QList<long long> drugs;
    QHash<long long, QString> names;
    QSqlQuery p = StockSql::masters(st).exec(
        QStringLiteral("SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ? AND trim(upper(substr(PrdExt2, 1, 1))) = ? "
                       "ORDER BY PrdName"),
        {st.gintNewId, QStringLiteral("1")}, kStep);
    while (p.next()) {
        drugs << p.value(0).toLongLong();
        names.insert(drugs.constLast(), SqlText::text(p.value(1)));
    }
    // PrdMst is read through the masters connection and the bills through the year's, so the ids
    // are copied into TmpH1 on this side, where a subquery can reach them.
    Connection& year = StockSql::year(st);
    Result r;
    // Without drugs the run holds run 0, which no run takes: an id without
    // rows is free for another desk's drugs.
    if (drugs.isEmpty())
        ReportRun::Delete(year, Table(), lastRunId);
    else
        r.runId = ReportRun::Replace(year, Table(), lastRunId, drugs.size(),
                                     [&](qsizetype i, QVariantList& params) { params << drugs.at(i); });

    Where w;
    // With runId still 0 the subquery finds nothing, so the queries below give no lines and the
    // total stays 0.
    w.add(QStringLiteral("SPDet.PrdId IN (SELECT PrdId FROM TmpH1 WHERE TmpH1Id = ?)"), r.runId);
    w.addIn(QStringLiteral("SP.DocId"), kind == Kind::Purchase ? QList<int>{92} : QList<int>{93, 210});
    YearDocs::addPeriod(w, st, QStringLiteral("SP."), frDate, toDate);
    // This text carries the placeholders of w, so each query that uses it must bind w.params.
    const QString from = QStringLiteral(" FROM SP INNER JOIN SPDet ON SPDet.SPId = SP.SPId") + w.sql();

    QHash<long long, Patient> patients;
    if (kind == Kind::Sale) {
        QSqlQuery q = year.exec(QStringLiteral("SELECT SPId, PatName, PatAdd1, PatAdd2, PatAdd3, PatCity, DrName, "
                                               "HsplAdd1, HsplAdd2, HsplAdd3 FROM PatInfo WHERE SPId IN (SELECT "
                                               "SP.SPId") +
                                    from + QStringLiteral(") ORDER BY SPId, PatInfoId"),
                                w.params, kStep);
        // A bill can have several PatInfo rows. They come in PatInfoId order and the first one is
        // kept.
        while (q.next())
            if (!patients.contains(q.value(0).toLongLong()))
                patients.insert(q.value(0).toLongLong(), patientOf(q));
    }

    // SPId keeps bills with the same date and number apart, and SPDetId fixes the order of lines
    // inside a bill.
    QSqlQuery q = year.exec(QStringLiteral("SELECT SP.SPId, SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.CNTId, "
                                           "SPDet.PrdId, SPDet.RgEntNo, SPDet.Qty, SPDet.Qty1") +
                                from + QStringLiteral(" ORDER BY SP.DocDate, SP.DocNo, SP.SPId, SPDet.SPDetId"),
                            w.params, kStep);
    struct Line {
        long long spId;
        int docId;
        QDate date;
        QString billNo;
        long long partyId;
        long long prdId;
        QString batch;
        double qty;
    };
    QList<Line> lines;
    QSet<long long> parties;
    while (q.next()) {
        lines.append({q.value(0).toLongLong(), q.value(1).toInt(), ::toDate(q.value(2)),
                      SqlText::text(q.value(3)) + QLatin1Char(' ') + SqlText::text(q.value(4)), q.value(5).toLongLong(),
                      q.value(6).toLongLong(), SqlText::text(q.value(7)),
                      StockSql::num(q.value(8)) + StockSql::num(q.value(9))});
        // A 210 line shows its patient instead of the party, so its party needs no lookup. The set
        // holds a party once however many lines it has.
        if (lines.constLast().docId != 210)
            parties.insert(lines.constLast().partyId);
    }
    const QHash<long long, QString> partyNames = StockSql::partyNames(st, parties);
    // The number counts lines, not bills: a bill with three listed drugs takes three numbers.
    int srNo = 1;
    for (const Line& l : lines) {
        Patient cells;
        // A retail bill without a PatInfo row gets an empty Patient here, so both cells stay
        // blank.
        if (l.docId == 210)
            cells = patients.value(l.spId);
        else
            cells.patient = partyNames.value(l.partyId);
        r.rows.append({QString::number(srNo++), l.date.toString(QStringLiteral("dd-MMM-yyyy")), cells.doctor,
                       cells.patient, l.billNo, names.value(l.prdId), l.batch, QString::number(l.qty)});
        r.total += l.qty;
    }
    return r;
}

QStringList TotalRow(double total)
{
    // Eight cells, as in the rows of Run: "Total" stands under Batch No and the figure under Qty.
    return {QString(),           QStringLiteral(" "), QStringLiteral(" "),     QStringLiteral(" "),
            QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("Total"), QString::number(total)};
}

// Must use the year connection, since Run writes its drugs there.
void DeleteRun(const AppState& st, long long runId) { ReportRun::Delete(StockSql::year(st), Table(), runId); }

}  // namespace H1Schedule
