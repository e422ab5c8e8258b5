#include "accounts/LedgerBook.h"

#include "core/BulkInsert.h"
#include "core/FurModTemp.h"
#include "core/LibActBal02.h"
#include "core/LibFun01.h"

#include <QSqlQuery>
#include <charconv>
#include <utility>

namespace LedgerBook {

namespace {

const QString kLedgerStep = QStringLiteral("Ledger");
constexpr int kVoucherModule = 14;

// Only the voucher kinds keep a cheque number on their lines; the lines of a
// trade document's voucher hold their posting kind there.
bool linesHoldCheques(int docId)
{
    return docId == 15 || docId == 16 || (docId >= 62 && docId <= 71) || (docId >= 136 && docId <= 139);
}

QString nameOf(const QHash<long long, QString>& names, long long actId)
{
    return actId > 0 ? names.value(actId).left(100) : QString();
}

QString bankOf(const QHash<long long, QString>& names, long long actId)
{
    return actId > 0 ? names.value(actId).left(50) : QString();
}

// Document type codes by kind, made once a run instead of once a row.
class TypeCodes {
public:
    const QString& of(int docId)
    {
        auto it = m_codes.constFind(docId);
        if (it == m_codes.cend())
            it = m_codes.insert(docId, FurModTemp::DocTypeCode(docId).left(10));
        return *it;
    }

private:
    QHash<int, QString> m_codes;
};

// The prefix and number as one text of at most 20, in one allocation: a
// book makes one a row.
QString docNoText(const QString& pref, long long no)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, no).ptr;
    QString text;
    text.reserve(pref.size() + (end - digits));
    text += pref;
    text += QLatin1StringView(digits, end - digits);
    return text.left(20);
}

// The voucher's fields every voucher row and group header carries.
Row voucherRow(const ActBal::Posting& p, Book book, TypeCodes& types)
{
    Row r;
    r.DocDate = p.docDate;
    r.DocNo = docNoText(p.docPref, p.docNo);
    r.DocType = types.of(p.docId);
    r.DocIND = QStringLiteral(" ");
    r.TrnId = p.file1Id;
    r.DocId = p.docId;
    r.MdlId = kVoucherModule;
    if (book == Book::Ledger) {
        r.DocPref = p.docPref;
        r.DocNoRpt = p.docNo;
    }
    return r;
}

// The account's own amount on the side it falls.
void putAmount(Row& r, double own, double& balance)
{
    own = LibFun01::RoundAmount(own, 2);
    r.DrAmt = own > 0 ? own : 0;
    r.CrAmt = own < 0 ? -own : 0;
    balance = LibFun01::RoundAmount(balance + own, 2);
    r.BalAmt = balance;
}

}  // namespace

QList<Row> Rows(const Ask& ask, double opening, const QList<ActBal::Posting>& postings,
                const QHash<long long, QString>& names)
{
    QList<Row> rows;
    rows.reserve(postings.size() + 1);
    TypeCodes types;
    Row open;
    open.DocDate = ask.from;
    open.DocIND = QStringLiteral("0");
    open.Particulars = QStringLiteral("Opening Balance");
    open.DrAmt = opening >= 0 ? opening : 0;
    open.CrAmt = opening < 0 ? -opening : 0;
    const bool bank = ask.book == Book::Bank;
    if (!bank) {
        open.DocPref = QString();
        open.DocNoRpt = 0;
    }
    rows.append(open);

    double balance = opening;
    for (qsizetype i = 0; i < postings.size();) {
        qsizetype end = i + 1;
        while (end < postings.size() && postings.at(end).file1Id == postings.at(i).file1Id)
            ++end;
        const ActBal::Posting& first = postings.at(i);
        const bool headerIsAccount = first.headerAct == ask.actId;
        const bool lineCheques = linesHoldCheques(first.docId);
        double own = 0;
        for (qsizetype k = i; k < end; ++k)
            own += postings.at(k).own;

        Row r = voucherRow(first, ask.book, types);
        if (end - i == 1) {
            r.Particulars = nameOf(names, headerIsAccount ? first.lineAct : first.headerAct);
            const QString rmk1 = first.rmk1.trimmed();
            r.Narration = (rmk1.isEmpty() && !bank ? first.rmk2.trimmed() : rmk1).left(255);
            const QString chq2 = lineCheques && !bank ? first.chq2 : QString();
            r.ChNo = (first.chq1.isEmpty() ? chq2 : first.chq1).left(20);
            r.ChBank = first.drawnBank1 > 0 ? bankOf(names, first.drawnBank1)
                                            : (lineCheques && !bank ? bankOf(names, first.drawnBank2) : QString());
            putAmount(r, own, balance);
            rows.append(std::move(r));
            i = end;
            continue;
        }

        r.Particulars = QStringLiteral("(As per following detail)");
        r.Narration = first.rmk1.trimmed().left(255);
        r.ChNo = first.chq1.left(20);
        r.ChBank = bankOf(names, first.drawnBank1);
        putAmount(r, own, balance);
        rows.append(std::move(r));
        for (qsizetype k = i; k < end; ++k) {
            const ActBal::Posting& p = postings.at(k);
            Row in;
            in.DocIND = k == i ? QStringLiteral(" ") : QStringLiteral("1");
            // Under the account's own header a line is told as its other
            // side; a line naming the account is told as the header's.
            in.Particulars = nameOf(names, headerIsAccount ? p.lineAct : p.headerAct);
            const bool told = !bank || k == i;
            if (told)
                in.Narration = p.rmk2.trimmed().left(255);
            if (lineCheques && told) {
                in.ChNo = p.chq2.left(20);
                in.ChBank = bankOf(names, p.drawnBank2);
            }
            const bool debit = p.lineEffect == QLatin1String("1");
            const bool credit = p.lineEffect == QLatin1String("2");
            const double amt = debit || credit ? p.amt : 0;
            in.InnerCol = headerIsAccount ? (debit ? -amt : amt) : (debit ? amt : -amt);
            in.TrnId = p.file1Id;
            in.DocId = p.docId;
            in.MdlId = kVoucherModule;
            if (k > i && !bank) {
                in.DocPref = p.docPref;
                in.DocNoRpt = p.docNo;
            }
            rows.append(std::move(in));
        }
        i = end;
    }
    return rows;
}

QString PlainAmount(double value) { return QString::number(LibFun01::RoundAmount(value, 2), 'g', 15); }

QHash<long long, QString> AccountNames(Connection& mst, int newId)
{
    QHash<long long, QString> names;
    QSqlQuery q = mst.exec(QStringLiteral("Select ActId, ActName from ActMst where NewId = ?"), {newId}, kLedgerStep);
    while (q.next())
        names.insert(q.value(0).toLongLong(), q.value(1).toString());
    return names;
}

QList<QPair<long long, QString>> AccountsOfType(Connection& mst, int newId, const QString& groupType)
{
    QSqlQuery q = mst.exec(QStringLiteral("Select ActId, ActName from ActMst, ActGrpMst where ActMst.NewId = ? And "
                                          "ActMst.ActGrpId = ActGrpMst.ActGrpId And ActGrpType = ? order by ActName"),
                           {newId, groupType}, kLedgerStep);
    QList<QPair<long long, QString>> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

long long FindAccountOfType(Connection& mst, int newId, const QString& groupType, Key key, const QString& text)
{
    const QVariant v = mst.value(QStringLiteral("Select ActId from ActMst, ActGrpMst where ActMst.NewId = ? And "
                                                "ActMst.ActGrpId = ActGrpMst.ActGrpId And ActGrpType = ? And "
                                                "upper(trim(%1)) = ? order by ActId")
                                     .arg(key == Key::Name ? QStringLiteral("ActName") : QStringLiteral("ActUsrCode1")),
                                 {newId, groupType, text.trimmed().toUpper()}, kLedgerStep);
    return qRound64(LibFun01::Val(v));
}

namespace {

ActBal::Books booksOf(const AppState& st, long long costId)
{
    ActBal::Books books;
    books.newId = st.gintNewId;
    books.oldId = st.gintOldId;
    books.sttsId = st.gstrSttsId;
    books.costId = costId;
    return books;
}

}  // namespace

QList<Row> Build(AppState& st, const Ask& ask)
{
    const double opening = LibActBal02::LXActBal(ask.actId, ask.from, QStringLiteral("OP"), *st.gcnYear, *st.gcnMst,
                                                 st.gintNewId, st.gintOldId, st.gstrSttsId, ask.costId);
    const QList<ActBal::Posting> postings =
        ActBal::Postings(*st.gcnYear, ask.actId, ask.from, ask.to, booksOf(st, ask.costId));
    return Rows(ask, opening, postings, AccountNames(*st.gcnMst, st.gintNewId));
}

long long ProsLedg(AppState& st, const Ask& ask, long long lastRunId, const Progress& progress, QList<Row>* built)
{
    QList<Row> rows = Build(st, ask);
    if (progress)
        progress(0, static_cast<int>(rows.size()));
    const long long runId = WriteRun(*st.gcnDatWk, lastRunId, rows);
    if (progress)
        progress(static_cast<int>(rows.size()), static_cast<int>(rows.size()));
    if (built)
        *built = std::move(rows);
    return runId;
}

QList<QList<Row>> Ledgers(AppState& st, const QList<long long>& actIds, const Ask& ask)
{
    ActBal::Books books = booksOf(st, ask.costId);
    books.yearStart = st.gdtFrDate;
    books.yearEnd = st.gdtToDate;
    QHash<long long, double> openings;
    for (const ActBal::AccountBalance& b : ActBal::Balances(*st.gcnYear, ask.from, ActBal::Upto::Before, books))
        openings.insert(b.actId, b.balance);
    const QHash<long long, QString> names = AccountNames(*st.gcnMst, st.gintNewId);
    // Each account's rows are made as its postings come, so the postings of
    // the whole company are never held at once.
    QHash<long long, QList<Row>> built;
    ActBal::EachAccountPostings(*st.gcnYear, actIds, ask.from, ask.to, books,
                                [&](long long actId, QList<ActBal::Posting>& postings) {
                                    Ask one = ask;
                                    one.actId = actId;
                                    built.insert(actId, Rows(one, openings.value(actId), postings, names));
                                });
    QList<QList<Row>> ledgers;
    ledgers.reserve(actIds.size());
    for (long long actId : actIds) {
        if (const auto it = built.constFind(actId); it != built.cend()) {
            ledgers.append(*it);
            continue;
        }
        Ask one = ask;
        one.actId = actId;
        ledgers.append(Rows(one, openings.value(actId), {}, names));
    }
    return ledgers;
}

long long WriteRun(Connection& datWk, long long lastRunId, const QList<Row>& rows)
{
    return WriteRuns(datWk, lastRunId, {rows}).constFirst();
}

QList<long long> WriteRuns(Connection& datWk, long long lastRunId, const QList<QList<Row>>& runs)
{
    static const QList<BulkInsert::Column> columns{
        {QStringLiteral("ActLedgId"), QMetaType::LongLong},  {QStringLiteral("PageNo"), QMetaType::Int},
        {QStringLiteral("DocDate"), QMetaType::QDate},       {QStringLiteral("DocNo"), QMetaType::QString},
        {QStringLiteral("DocType"), QMetaType::QString},     {QStringLiteral("DocIND"), QMetaType::QString},
        {QStringLiteral("Particulars"), QMetaType::QString}, {QStringLiteral("InnerCol"), QMetaType::Double},
        {QStringLiteral("Narration"), QMetaType::QString},   {QStringLiteral("ChNo"), QMetaType::QString},
        {QStringLiteral("ChBank"), QMetaType::QString},      {QStringLiteral("DrAmt"), QMetaType::Double},
        {QStringLiteral("CrAmt"), QMetaType::Double},        {QStringLiteral("BalAmt"), QMetaType::Double},
        {QStringLiteral("TrnId"), QMetaType::LongLong},      {QStringLiteral("DocId"), QMetaType::Int},
        {QStringLiteral("MdlId"), QMetaType::Int},           {QStringLiteral("DocPref"), QMetaType::QString},
        {QStringLiteral("DocNoRpt"), QMetaType::LongLong},   {QStringLiteral("RowNo"), QMetaType::LongLong}};
    // A run is rebuilt from the books at will, so its commit need not wait for the disk.
    Transaction t(datWk, Connection::Durability::Lazy);
    datWk.lockForWrite(kLedgerStep);
    if (lastRunId > 0)
        datWk.execute(QStringLiteral("Delete from ActLedg where ActLedgId = ?"), {lastRunId}, kLedgerStep);
    const long long firstRunId = datWk.nextKey(QStringLiteral("ActLedg"), QStringLiteral("ActLedgId"), kLedgerStep);
    long long rowNo = datWk.nextKey(QStringLiteral("ActLedg"), QStringLiteral("RowNo"), kLedgerStep);
    QList<long long> ids;
    qsizetype count = 0;
    for (qsizetype k = 0; k < runs.size(); ++k) {
        ids << firstRunId + k;
        count += runs.at(k).size();
    }
    // The rows are asked for in order: run k's row at of each.
    qsizetype k = 0, at = 0;
    BulkInsert::Insert(
        datWk, QStringLiteral("ActLedg"), columns, count,
        [&](qsizetype, BulkInsert::Values& v) {
            while (at >= runs.at(k).size()) {
                ++k;
                at = 0;
            }
            const Row& r = runs.at(k).at(at++);
            v.integer(ids.at(k));
            v.integer(r.PageNo);
            v.date(r.DocDate);
            v.text(r.DocNo);
            v.text(r.DocType);
            v.text(r.DocIND);
            v.text(r.Particulars);
            v.real(r.InnerCol);
            v.text(r.Narration);
            v.text(r.ChNo);
            v.text(r.ChBank);
            v.real(r.DrAmt);
            v.real(r.CrAmt);
            v.real(r.BalAmt);
            v.integer(r.TrnId);
            v.integer(r.DocId);
            v.integer(r.MdlId);
            v.value(r.DocPref);
            v.value(r.DocNoRpt);
            v.integer(rowNo++);
        },
        kLedgerStep);
    t.commit();
    return ids;
}

void DeleteRuns(Connection& datWk, long long firstRunId, long long lastRunId)
{
    Transaction t(datWk);
    datWk.execute(QStringLiteral("Delete from ActLedg where ActLedgId >= ? and ActLedgId <= ?"),
                  {firstRunId, lastRunId}, kLedgerStep);
    t.commit();
}

void DeleteRun(Connection& datWk, long long runId)
{
    Transaction t(datWk);
    datWk.execute(QStringLiteral("Delete from ActLedg where ActLedgId = ?"), {runId}, kLedgerStep);
    t.commit();
}

namespace {

QList<Row> readRows(QSqlQuery q)
{
    QList<Row> rows;
    while (q.next()) {
        Row r;
        r.PageNo = q.value(0).toInt();
        r.DocDate = toDate(q.value(1));
        r.DocNo = q.value(2).toString();
        r.DocType = q.value(3).toString();
        r.DocIND = q.value(4).toString();
        r.Particulars = q.value(5).toString();
        r.InnerCol = q.value(6).toDouble();
        r.Narration = q.value(7).toString();
        r.ChNo = q.value(8).toString();
        r.ChBank = q.value(9).toString();
        r.DrAmt = q.value(10).toDouble();
        r.CrAmt = q.value(11).toDouble();
        r.BalAmt = q.value(12).toDouble();
        r.TrnId = q.value(13).toLongLong();
        r.DocId = q.value(14).toInt();
        r.MdlId = q.value(15).toInt();
        r.DocPref = q.value(16);
        r.DocNoRpt = q.value(17);
        r.RowNo = q.value(18).toLongLong();
        rows.append(std::move(r));
    }
    return rows;
}

const QString kRunColumns = QStringLiteral(
    "Select PageNo, DocDate, DocNo, DocType, DocIND, Particulars, InnerCol, Narration, ChNo, ChBank, DrAmt, CrAmt, "
    "BalAmt, TrnId, DocId, MdlId, DocPref, DocNoRpt, RowNo from ActLedg where ActLedgId = ? ");

}  // namespace

QList<Row> ReadRun(Connection& datWk, long long runId)
{
    return readRows(datWk.exec(kRunColumns + QStringLiteral("order by ActLedgId, RowNo"), {runId}, kLedgerStep));
}

QList<Row> ReadRunPart(Connection& datWk, long long runId, long long afterRowNo, int count)
{
    return readRows(datWk.exec(kRunColumns + QStringLiteral("and RowNo > ? order by ActLedgId, RowNo limit ?"),
                               {runId, afterRowNo, count}, kLedgerStep));
}

}  // namespace LedgerBook
