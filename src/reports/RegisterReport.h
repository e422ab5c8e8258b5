// What a register window hands its report file: the pieces its selection
// formula is built of, the kind text of its title, the company formulas and
// the report file with its data files. Each register names its own pieces.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace RegisterReport {

// "2026,07,01": year, then month and day with two digits.
QString DateParts(const QDate& d);
// "{Sp.DocDate} >= date(2026,04,01)" + joint + "{Sp.DocDate} <= date(2026,04,30)",
// with the field written as the register writes it.
QString PeriodClause(const QString& field, const QDate& from, const QDate& to,
                     const QString& joint = QStringLiteral(" and "));
// " and {SP.NewId} = n and {SP.OldId} = m" of the open company and year.
QString CompanyClause(const AppState& st);
// " and {SP.DocId} = n".
QString KindClause(int docId);
// " and {SP.SPId} = {SPDet.SPId}": each header with its lines.
QString LineJoin();

// The kind's words in a title: "Sales Invoice", "Purchase Voucher" ...; the
// retail sales kind 210 reads "Sales Invoice" only where retailIsSales.
QString KindText(int docId, bool retailIsSales);

// What one run hands its report file.
struct Job {
    QString file;                                     // "RptPhDtWse.rpt", without folder; empty: none set
    QString serverFile;                               // the server dialect's twin; empty: file + "SQL"
    QString selection;                                // the selection formula
    QString title;                                    // formula RptTitle (slot 7); empty: no slot 7
    QString titleName = QStringLiteral("RptTitle ");  // "RptTitle" in some windows
    int dataFiles = 5;                                // year database in 0 and 1, masters in the rest
    QList<int> yearSlots;                             // further slots that get the year database
    QList<int> workSlots;                             // slots that get the work database
    bool filesAlways = false;                         // password and data files whatever the dialect
    QString slotKinds;                    // the data files by slot, "Y" year, "M" masters, "W" work; empty: as above
    QList<QPair<int, QString>> formulas;  // whole formulas over the company's or the title's slots
};

// Formulas 1 to 6 (CompName, CompAdd1, CompAdd2, CompCity, CompPin,
// CompPhone1), each value quoted so that any name reads back whole.
QList<QPair<int, QString>> CompanyFormulas(const AppState& st);
// The title formula ("RptTitle = '...'" or the job's own name) with the
// title quoted.
QString TitleFormula(const Job& job);
// The data files by slot for a job: the year database in 0, 1 and the
// job's year slots, the work database in its work slots, the masters
// database in the others.
QList<QString> DataFiles(const AppState& st, const Job& job);

// The report file, selection, formulas 1 to 7 and, with the embedded files'
// report (gintSqlType 1), the password and data files; the twin "...SQL.rpt"
// on the server dialect, without either.
void Fill(ReportRequest& r, const AppState& st, const Job& job);

}  // namespace RegisterReport
