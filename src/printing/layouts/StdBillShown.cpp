/*
 * Reads a saved sales bill back into plain values and passes finished text lines to the company
 * printer. A layout calls ReadForPrint, which runs Read and turns a database error into a box,
 * then builds its own lines from the Bill and gives them to WriteAndSend. Header and item rows
 * come from st.gcnYear and product names from st.gcnMst, while the gross and net are worked out
 * here from rounded line totals.
 */
#include "printing/layouts/StdBillShown.h"

#include "core/Connection.h"
#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "printing/TextPrintFile.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace StdBillShown {
namespace {

const QString kStep = QStringLiteral("Printing");
const QString kMessage = QStringLiteral("Message");

double num(const QVariant& v) { return LibFun01::Val(v); }
double money(double v) { return LibFun01::RoundAmount(v, 2); }

}  // namespace

Bill Read(AppState& st, long long spId)
{
    Bill b;
    QSqlQuery h = st.gcnYear->exec(
        QStringLiteral("Select DocPref, DocNo, DocDate, CNTId, DiscVal, STaxVal, AddOthVal, LessOthVal, RoundUp, "
                       "PONo, PODate, Destination, DcNo, DcDate, DispThrough from SP where SPId = ?"),
        {spId}, kStep);
    if (!h.next())
        return b;
    b.docPref = h.value(0).toString();
    b.docNo = QString::number(static_cast<long long>(num(h.value(1))));
    b.docDate = toDate(h.value(2));
    b.partyId = static_cast<long long>(num(h.value(3)));
    b.discVal = num(h.value(4));
    b.sTaxVal = num(h.value(5));
    b.aoVal = num(h.value(6));
    b.loVal = num(h.value(7));
    b.roundOff = num(h.value(8));
    b.orderNo = h.value(9).toString();
    b.orderDate = toDate(h.value(10));
    b.destination = h.value(11).toString();
    b.dcNo = h.value(12).toString();
    b.dcDate = toDate(h.value(13));
    b.dispThrough = h.value(14).toString();

    QSqlQuery q = st.gcnYear->exec(QStringLiteral("Select SrNo, PrdId, Qty, Rate, Disc1Val, Disc2Val from SPDet "
                                                  "where SPId = ? order by SrNo, SPDetId"),
                                   {spId}, kStep);
    // The ids are kept in step with b.lines, one per line, so index i means the same item in both
    // lists when the names are filled in.
    QVariantList prdIds;
    while (q.next()) {
        Line l;
        l.sr = static_cast<int>(num(q.value(0)));
        l.qty = num(q.value(2));
        l.rate = num(q.value(3));
        l.discVal = num(q.value(4));
        l.amount = money(l.qty * l.rate);
        // With 3 at 10.50, a discount of 1.50 and 1.20 in Disc2Val, the amount is 31.50 and the
        // total 31.50 - 1.50 + 1.20 = 31.20.
        l.total = money(l.amount - l.discVal + num(q.value(5)));
        b.lines << l;
        prdIds << q.value(1);
    }
    // A bill without lines skips this read, since its placeholder list would be empty. A product
    // that is not found leaves its line's name empty.
    if (!prdIds.isEmpty()) {
        QHash<long long, QString> names;
        QSqlQuery p = st.gcnMst->exec(QStringLiteral("Select PrdId, PrdName from PrdMst where PrdId in (%1)")
                                          .arg(SqlText::placeholders(prdIds.size())),
                                      prdIds, kStep);
        while (p.next())
            names.insert(p.value(0).toLongLong(), p.value(1).toString());
        for (int i = 0; i < b.lines.size(); ++i)
            b.lines[i].name = names.value(prdIds[i].toLongLong());
    }
    double gross = 0;
    for (const Line& l : b.lines)
        gross += l.total;
    // Adds up totals already rounded to two decimals, so the gross agrees with the line totals as
    // a layout prints them.
    b.gross = money(gross);
    b.net = money(b.gross - b.discVal + b.sTaxVal + b.aoVal - b.loVal + b.roundOff);
    return b;
}

bool ReadForPrint(AppState& st, const PrintRequest& req, Bill& b)
{
    // Without both connections the result is false and no box is shown; only a DbError brings one.
    if (!st.gcnYear || !st.gcnMst)
        return false;
    try {
        b = Read(st, req.spId);
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("Error"), QString::number(e.number()) + QLatin1Char('\n') + e.description(),
                   Msg::Icon::Critical});
        return false;
    }
    return true;
}

void WriteAndSend(AppState& st, const QString& fileName, const QStringList& lines)
{
    if (!MdlMisc::GetPrintFolder(st, st.gintNewId))
        return;
    QFile f(QDir(st.gstrPrnFldr).filePath(fileName));
    if (f.exists())
        f.remove();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Msg::show({kMessage, QStringLiteral("Network Error."), Msg::Icon::Critical});
        return;
    }
    for (const QString& line : lines)
        f.write((line + QStringLiteral("\r\n")).toLatin1());
    // Closed before the copy, so that buffered lines are on disk when the file is read again by
    // its name.
    f.close();
    if (!TextPrintFile::CopyToCompanyPrinter(st, f.fileName()))
        Msg::show({kMessage, QStringLiteral("Invalid Printer Name."), Msg::Icon::Critical});
}

}  // namespace StdBillShown
