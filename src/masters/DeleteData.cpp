/*
 * Empties tables of the masters and year databases according to the option chosen. Run handles
 * most options by deleting directly, feeding the table lists to empty() or using a fixed
 * condition. The cash option works in two phases: planCash reads the data, asks the user and
 * collects statements, and Run then executes them in one transaction. The order of the planned
 * statements is the order of execution, and nothing is written while questions are open.
 */
#include "masters/DeleteData.h"

#include "core/MdlActivityLog.h"

#include <QCoreApplication>
#include <QLocale>

namespace DeleteData {

// The order matters: Run deletes from the first two tables by id and skips them with mid(2) when
// it empties the rest. A table added here must go after ActGrpMst, or the wrong tables would be
// emptied whole.
const QStringList& AccountTables()
{
    static const QStringList t{"ActMst", "ActGrpMst", "ActDet", "ActLimit", "ActDef1", "ActDef2"};
    return t;
}

// These are emptied whole, without any reserved ids. PrtyWRate is among them, so the products
// option removes the rates of every date, where the rates option removes those of one day.
const QStringList& ProductTables()
{
    static const QStringList t{"PrdMst",   "PrdDet",    "PrdDetFld", "PrdDisc",   "PrdFld",  "PrdFldValMst",
                               "PrdGrpMn", "PrdGrpMst", "PrdSetDet", "PrdSetMst", "PrdMst1", "PrdMst2",
                               "PrdMst3",  "PrdMst4",   "PrdMst5",   "PrdSource", "PrdTax",  "PrtyWRate"};
    return t;
}

// Used by the accounts and products options too, not just by the option for all transactions.
// OpBal and OpStk are included, so opening figures go as well.
const QStringList& TransactionTables()
{
    static const QStringList t{"AgA1",        "AgA2",    "CommEnt", "File1",      "File2",   "File3",   "File4",
                               "File1FldDet", "SF1",     "SF2",     "SP",         "SPDet",   "SPTerm",  "MdlsDefM",
                               "OpBal",       "OpStk",   "PrdEnt",  "PrdEntDet",  "TblExt1", "TblExt2", "SPOrd",
                               "SPOrdDet",    "PatInfo", "TempTbl", "TempTblLedg"};
    return t;
}

// Compared with TransactionTables this leaves out OpBal and OpStk, but also File1FldDet, SPOrd,
// SPOrdDet, PatInfo, TempTbl and TempTblLedg. A new transaction table has to be added to both
// lists if both options are to empty it.
const QStringList& TransactionTablesNoOpening()
{
    static const QStringList t{"AgA1",     "AgA2",   "CommEnt",   "File1",   "File2",  "File3",
                               "File4",    "SF1",    "SF2",       "SP",      "SPDet",  "SPTerm",
                               "MdlsDefM", "PrdEnt", "PrdEntDet", "TblExt1", "TblExt2"};
    return t;
}

// The English locale keeps the month abbreviation the same whatever the language of the system.
// Run writes this text to the activity log.
QString RateMessage(const QDate& date)
{
    return QStringLiteral("Deleted Product rate for the date ") +
           QLocale(QLocale::English).toString(date, QStringLiteral("dd-MMM-yyyy"));
}

namespace {

// One planned deletion or update; params holds the values for the question marks of sql, in their
// order.
struct Statement {
    QString sql;
    QVariantList params;
};

// An older database may lack a table of the lists: it has nothing to delete.
void empty(Connection& cn, const QStringList& tables, const QString& step)
{
    for (const QString& t : tables)
        if (cn.tableExists(t))
            cn.exec(QStringLiteral("DELETE FROM %1").arg(t), {}, step);
}

// Dates as the messages show them: 5 January 2025 becomes 05-01-2025.
QString dmy(const QVariant& d) { return toDate(d).toString(QStringLiteral("dd-MM-yyyy")); }

// The inside of an IN list: 3 gives "?, ?, ?". For 0 the text is empty, so the callers first check
// that they have values.
QString placeholders(int n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

// Reads a single number. A null value comes out as 0, which the checks below take as "nothing
// there" by testing for more than 0.
long long scalar(Connection& cn, const QString& sql, const QVariantList& params, const QString& step)
{
    return cn.value(sql, params, step).toLongLong();
}

// The deletions of the cash option, planned from reads (and the user's
// answers) before anything is written.
QList<Statement> planCash(AppState& st, const CashKinds& k, const Ask& ask, const Refuse& refuse)
{
    const QString step = QStringLiteral("Deleting cash transactions");
    Connection& yr = *st.gcnYear;
    QList<Statement> plan;
    // Voucher kinds are text because File1 is searched by its trimmed DocId, while the document
    // kinds below are numbers compared with SP.DocId directly.
    QVariantList voucherKinds;
    if (k.rec)
        voucherKinds << QStringLiteral("15") << QStringLiteral("67");
    if (k.pay)
        voucherKinds << QStringLiteral("16") << QStringLiteral("68");
    // Each ticked kind adds its DocType code; DocIdDef then turns the codes into the DocId numbers
    // that SP rows carry. One code may stand for several numbers.
    QVariantList types;
    for (const auto& [on, code] : {std::pair{k.dc, "DLCH"}, std::pair{k.grn, "MRNS"}, std::pair{k.purchase, "PURC"},
                                   std::pair{k.purRet, "PRRT"}, std::pair{k.salRet, "SLRT"}, std::pair{k.sale, "SALE"}})
        if (on)
            types << QString::fromLatin1(code);
    QVariantList docKinds;
    if (!types.isEmpty()) {
        QSqlQuery q =
            st.gcnDatSet->exec(QStringLiteral("SELECT DocId FROM DocIdDef WHERE MdlId <> 18 AND DocType IN (%1)")
                                   .arg(placeholders(types.size())),
                               types, step);
        while (q.next())
            docKinds << q.value(0).toInt();
    }
    // Cash transactions are recognised by their account group: vouchers by File1.GrpId, documents
    // by SP.Grp1Id. Every group of type CASH is worked through in turn.
    QList<long long> groups;
    {
        QSqlQuery q =
            st.gcnMst->exec(QStringLiteral("SELECT ActGrpId FROM ActGrpMst WHERE ActGrpType = 'CASH'"), {}, step);
        while (q.next())
            groups << q.value(0).toLongLong();
    }
    // The table and the key column are filled in as text, while the key value stays a bound
    // parameter.
    const QString del = QStringLiteral("DELETE FROM %1 WHERE %2 = ?");
    for (long long grp : groups) {
        if (!voucherKinds.isEmpty()) {
            QSqlQuery v = yr.exec(QStringLiteral("SELECT File1Id, DocPref, DocNo, DocDate FROM File1 WHERE GrpId = ? "
                                                 "AND trim(DocId) IN (%1) ORDER BY File1Id")
                                      .arg(placeholders(voucherKinds.size())),
                                  QVariantList{grp} + voucherKinds, step);
            struct Voucher {
                long long id;
                QString no;
                QString date;
            };
            // The vouchers are copied out first, so that the look-ups and questions below do not
            // run in the middle of reading this query.
            QList<Voucher> vouchers;
            while (v.next())
                vouchers.append(
                    {v.value(0).toLongLong(), v.value(1).toString() + v.value(2).toString(), dmy(v.value(3))});
            for (const Voucher& vc : vouchers) {
                QSqlQuery l =
                    yr.exec(QStringLiteral("SELECT MdlDefMId, MdlFrTrnId, MdlId FROM MdlsDefM WHERE EngnId = 1 "
                                           "AND EngnFrTrnId = ? ORDER BY MdlDefMId"),
                            {vc.id}, step);
                // Only the first link row, by MdlDefMId, is considered. A voucher without one
                // keeps 0 in all three values.
                const bool linked = l.next();
                const long long linkId = linked ? l.value(0).toLongLong() : 0;
                const long long fromId = linked ? l.value(1).toLongLong() : 0;
                const int mdlId = linked ? l.value(2).toInt() : 0;
                // The user is asked only about a voucher that has a link row with a source entry;
                // any other voucher is planned for deletion without a question.
                if (linkId != 0 && fromId > 0) {
                    QString text;
                    // Module 17 means the voucher came from a commission entry, so the date shown
                    // is read from CommEnt. For other modules the source id is looked up as a bill
                    // in SP.
                    if (mdlId == 17)
                        text =
                            QStringLiteral("Payment Voucher '%1' Dated %2 is entered from Commission of Date '%3' ; "
                                           "Deleting this will also delete commission entry.")
                                .arg(vc.no, vc.date,
                                     toDate(yr.value(QStringLiteral("SELECT CommDate FROM CommEnt WHERE CommEntId = ?"),
                                                     {fromId}, step))
                                         .toString(QStringLiteral("dd/MM/yyyy")));
                    else {
                        QSqlQuery b =
                            yr.exec(QStringLiteral("SELECT DocPref, DocNo FROM SP WHERE SPId = ?"), {fromId}, step);
                        const QString bill =
                            b.next() ? b.value(0).toString() + QLatin1Char(' ') + b.value(1).toString() : QString();
                        text =
                            QStringLiteral("Receipt Voucher '%1' Dated %2 is entered from Sales Bill '%3' ; Deleting "
                                           "this will also change amount in Bill.")
                                .arg(vc.no, vc.date, bill);
                    }
                    text +=
                        QStringLiteral("\n Continue to delete this voucher? Press 'No' button to skip this voucher.");
                    // A "no" skips the whole voucher: neither its rows nor its link, commission
                    // entry or bill are touched.
                    if (!ask(text))
                        continue;
                }
                // The detail rows go before their File1 row, which is planned last for the
                // voucher.
                for (const char* t : {"File2", "File3", "File4"})
                    plan.append({del.arg(QLatin1String(t), QStringLiteral("File1Id")), {vc.id}});
                plan.append({del.arg(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId")), {linkId}});
                // The source is treated differently by kind: a commission entry is deleted along
                // with its voucher, whereas a bill stays and only has its AmtRct set back to 0.
                if (mdlId == 17)
                    plan.append({del.arg(QStringLiteral("CommEnt"), QStringLiteral("CommEntId")), {fromId}});
                else
                    plan.append({QStringLiteral("UPDATE SP SET AmtRct = 0 WHERE SPId = ?"), {fromId}});
                plan.append({del.arg(QStringLiteral("File1"), QStringLiteral("File1Id")), {vc.id}});
            }
        }
        // Without document kinds the IN list would be empty, so only the vouchers of this group
        // are handled. This happens when just receipts or payments are ticked, or when DocIdDef
        // has no match.
        if (docKinds.isEmpty())
            continue;
        QSqlQuery d = yr.exec(QStringLiteral("SELECT SPId, DocId, DocPref, DocNo, DocDate FROM SP WHERE Grp1Id = ? AND "
                                             "DocId IN (%1) ORDER BY DocId, SPId")
                                  .arg(placeholders(docKinds.size())),
                              QVariantList{grp} + docKinds, step);
        struct Doc {
            long long id;
            int kind;
            QString no;
            QString date;
        };
        // Copied out first for the same reason as the vouchers: each document needs further
        // queries and may raise a message.
        QList<Doc> docs;
        while (d.next())
            docs.append({d.value(0).toLongLong(), d.value(1).toInt(), d.value(2).toString() + d.value(3).toString(),
                         dmy(d.value(4))});
        // Names the bill that blocks a deletion: prefix "S", number 12 and 5 January 2025 give
        // "S12 Dated 05-01-2025". The text is empty when the bill is not found.
        const auto billText = [&](long long spId) {
            QSqlQuery b =
                yr.exec(QStringLiteral("SELECT DocPref, DocNo, DocDate FROM SP WHERE SPId = ?"), {spId}, step);
            return b.next()
                       ? b.value(0).toString() + b.value(1).toString() + QStringLiteral(" Dated ") + dmy(b.value(2))
                       : QString();
        };
        for (const Doc& doc : docs) {
            // An empty refusal means that the document may go; each check below fills it to keep
            // the document.
            QString refusal;
            QString title = QCoreApplication::applicationName();
            if (doc.kind == 10 || doc.kind == 9) {
                // A bill points back to its source through DCGRN. A document of kind 10 is looked
                // for in bills of kind 7, one of kind 9 in bills of kind 8; a hit means the bill
                // was made from it.
                const long long made = scalar(yr, QStringLiteral("SELECT SPId FROM SP WHERE DocId = ? AND DCGRN = ?"),
                                              {doc.kind == 10 ? 7 : 8, doc.id}, step);
                if (made > 0)
                    refusal =
                        doc.kind == 10
                            ? QStringLiteral("Can't Delete DC '%1' Dated %2. Sales bill '%3' is prepared using this "
                                             "challan.")
                                  .arg(doc.no, doc.date, billText(made))
                            : QStringLiteral("Can't Delete GRN '%1' Dated %2. Purchase bill '%3' is prepared using "
                                             "this GRN.")
                                  .arg(doc.no, doc.date, billText(made));
            } else if (doc.kind == 148) {
                // A bill of kind 148 stays as soon as one commission entry refers to it.
                if (scalar(yr, QStringLiteral("SELECT CommEntId FROM CommEnt WHERE SPId = ?"), {doc.id}, step) > 0) {
                    refusal =
                        QStringLiteral("Cant't delete sales bill '%1' Dated %2. Commission is given for this Bill.")
                            .arg(doc.no, doc.date);
                    title = QStringLiteral("Deletion Message");
                }
            } else if (doc.kind == 134) {
                // A document of kind 134 stays when any line of a kind 135 document has the same
                // RetlCode as one of its own lines. Case and surrounding blanks are ignored, so "
                // ab1" matches "AB1".
                if (yr.exists(
                        QStringLiteral("SELECT 1 FROM SPDet l, SP s, SPDet r WHERE l.SPId = ? AND s.DocId = 135 AND "
                                       "r.SPId = s.SPId AND upper(trim(r.RetlCode)) = upper(trim(l.RetlCode))"),
                        {doc.id}, step)) {
                    refusal =
                        QStringLiteral("Cant't delete sales bill '%1' Dated %2Can't Delete. Some Transactions are "
                                       "using this entry.")
                            .arg(doc.no, doc.date);
                    title = QStringLiteral("Message");
                }
            }
            if (!refusal.isEmpty()) {
                // Only this document is left out; the remaining ones are still checked and
                // planned.
                refuse({title, refusal, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
                continue;
            }
            // Follows MdlsDefM from the document to the entry made for it: engine 1 leads to a
            // File1 id, engine 2 to an SF1 id. With several rows, the one with the lowest
            // MdlDefMId counts.
            const auto engine = [&](int engnId) {
                return scalar(yr,
                              QStringLiteral("SELECT EngnFrTrnId FROM MdlsDefM WHERE EngnId = ? AND MdlFrTrnId = ? "
                                             "ORDER BY MdlDefMId"),
                              {engnId, doc.id}, step);
            };
            // Both ids are read now, while the link rows still exist; the plan below removes those
            // rows.
            const long long file1 = engine(1);
            const long long sf1 = engine(2);
            // Detail rows come before their heads, File2 before File1 and SF2 before SF1, and the
            // SP row itself goes last.
            plan.append({del.arg(QStringLiteral("File2"), QStringLiteral("File1Id")), {file1}});
            plan.append({del.arg(QStringLiteral("File1"), QStringLiteral("File1Id")), {file1}});
            plan.append({del.arg(QStringLiteral("SF2"), QStringLiteral("SF1Id")), {sf1}});
            plan.append({del.arg(QStringLiteral("SF1"), QStringLiteral("SF1Id")), {sf1}});
            plan.append({del.arg(QStringLiteral("PrdEntDet"), QStringLiteral("SPId")), {doc.id}});
            plan.append({del.arg(QStringLiteral("MdlsDefM"), QStringLiteral("MdlFrTrnId")), {doc.id}});
            plan.append({del.arg(QStringLiteral("SP"), QStringLiteral("SPId")), {doc.id}});
        }
    }
    return plan;
}

}  // namespace

// Each option opens its own transactions and commits them as its last database step, so an
// exception on the way leaves the commit undone. The callbacks are used by the cash option alone.
void Run(AppState& st, const Request& r, const Ask& ask, const Refuse& refuse)
{
    Connection& mst = *st.gcnMst;
    Connection& yr = *st.gcnYear;
    const QString trn = QStringLiteral("Deleteing transactions");
    switch (r.option) {
    case Option::ActTrn:
    case Option::PrdTrn: {
        // Accounts and products share this branch because both also empty the year's transactions;
        // they differ in the master tables and the step label.
        const bool accounts = r.option == Option::ActTrn;
        const QString step = accounts ? QStringLiteral("Deleting accounts") : QStringLiteral("Delete products");
        // Both files or neither: the year is committed first, and the
        // masters commit cannot fail for a lock once their rows are written.
        Transaction tm(mst);
        Transaction ty(yr);
        if (accounts) {
            // Only ids from 31 up are deleted here, since the reserved accounts and groups must
            // survive. Their two tables are therefore kept out of the list emptied below.
            mst.exec(QStringLiteral("DELETE FROM ActMst WHERE ActId > 30"), {}, step);
            mst.exec(QStringLiteral("DELETE FROM ActGrpMst WHERE ActGrpId > 30"), {}, step);
            empty(mst, AccountTables().mid(2), step);
        } else {
            empty(mst, ProductTables(), step);
        }
        // Opening balances and opening stock go too, as this is the full list and not the one
        // without opening figures.
        empty(yr, TransactionTables(), trn);
        ty.commit();
        tm.commit();
        return;
    }
    case Option::Trn:
    case Option::TrnNoOp: {
        Transaction ty(yr);
        empty(yr, r.option == Option::Trn ? TransactionTables() : TransactionTablesNoOpening(), trn);
        ty.commit();
        return;
    }
    case Option::OpStk: {
        const QString step = QStringLiteral("Deleting Op Stk");
        Transaction ty(yr);
        // The opening stock also has rows in PrdEntDet, marked by DocId 99; they go in the same
        // transaction as OpStk so that the two stay in step.
        yr.exec(QStringLiteral("DELETE FROM PrdEntDet WHERE DocId = 99"), {}, step);
        yr.exec(QStringLiteral("DELETE FROM OpStk"), {}, step);
        ty.commit();
        return;
    }
    // The range runs from the chosen day up to, but not including, the next: for 5 January 2025 a
    // rate stored at 18:30 that day is deleted, one at midnight on the 6th is kept.
    case Option::PrdRate: {
        const QString step = QStringLiteral("Deleting Product Rates");
        Transaction tm(mst);
        // Whatever the time part a stored rate date carries.
        mst.exec(QStringLiteral("DELETE FROM PrtyWRate WHERE RateDate >= ? AND RateDate < ? AND NewId = ?"),
                 {r.rateDate, r.rateDate.addDays(1), st.gintNewId}, step);
        tm.commit();
        // Logged after the commit, so a failed deletion leaves no entry, and a failure to log does
        // not bring the rates back.
        MdlActivityLog::SaveActivityLog(st, QString(), RateMessage(r.rateDate), QString(), 0, QString(),
                                        QDate::currentDate(), 0, 0);
        return;
    }
    case Option::CashTrn: {
        if (!r.kinds.any())
            return;
        // Planning happens before the transaction is opened, so no write transaction is held while
        // the user is answering.
        const QList<Statement> plan = planCash(st, r.kinds, ask, refuse);
        Transaction ty(yr);
        // Runs in the planned order; a failing statement ends the loop before the commit, so no
        // voucher or document is left half deleted.
        for (const Statement& s : plan)
            yr.exec(s.sql, s.params, QStringLiteral("Deleting cash transactions"));
        ty.commit();
        return;
    }
    }
}

}  // namespace DeleteData
