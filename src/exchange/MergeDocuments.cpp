// The document step of a merge or import run: the source year found through
// its system database, then the 18 document families in their fixed order,
// each handed its document kinds and logged with its count.
#include "exchange/MergeRun.h"

#include "core/RunMarks.h"
#include "core/SqlText.h"

#include <algorithm>

namespace CompanyMerge {

namespace {

// How a family finds its document kinds.
enum class KindsFrom {
    TypeTrimmed,   // DocIdDef, the stored type trimmed and upper-cased
    TypeAsStored,  // DocIdDef, the stored type as it stands (the merge; the import trims)
    Own,           // the copier reads its own kinds and writes its own line
    Fixed,         // a fixed list of voucher kinds
};

using Copier = int (*)(Run&, const DocFamily&);

struct FamilyDef {
    const char* title;
    const char* countLine;
    KindsFrom from;
    const char* type;
    QList<int> fixed;
    Copier copy;
};

const QList<FamilyDef>& families()
{
    static const QList<FamilyDef> all = {
        {"Dellivery Challan", "Delivery Challan Merged : ", KindsFrom::TypeTrimmed, "DLCH", {}, copyChallans},
        {"GRN", "GRN Merged : ", KindsFrom::TypeTrimmed, "MRNS", {}, copyChallans},
        {"Sales Bill", "Sales Invoice Merged : ", KindsFrom::TypeTrimmed, "SALE", {}, copyBills},
        {"Purchase Voucher", "Purchase Voucher Merged : ", KindsFrom::TypeTrimmed, "PURC", {}, copyBills},
        {"Sales Return", "Sales Return Merged : ", KindsFrom::TypeAsStored, "SLRT", {}, copyBills},
        {"Purchase Return", "Purchase Return Merged : ", KindsFrom::TypeAsStored, "PRRT", {}, copyBills},
        {"Opening Balance", "Opening Balance Merged : ", KindsFrom::Own, "", {}, copyOpeningBalances},
        {"Opening Stock", "Opening Stock Merged : ", KindsFrom::Own, "", {}, copyOpeningStock},
        {"Quotation", "Quotation Stock Merged : ", KindsFrom::Own, "", {}, copyQuotations},
        {"Excess of Stock", "Excess of Stock Merged : ", KindsFrom::TypeAsStored, "EXST", {}, copyStockAdjustments},
        {"Shortage of Stock", "Shortage of Stock Merged : ", KindsFrom::TypeAsStored, "SHST", {}, copyStockAdjustments},
        {"Cash Deposit", "Cash Deposit Merged : ", KindsFrom::Fixed, "", {62}, copyCashNotes},
        {"Cash Withdrawal", "Cash Withdrawal Merged : ", KindsFrom::Fixed, "", {63}, copyCashNotes},
        {"Receipt Voucher", "Receipt Voucher Merged : ", KindsFrom::Fixed, "", {15, 67}, copyVouchers},
        {"Payment Voucher", "Payment Voucher Merged : ", KindsFrom::Fixed, "", {16, 68}, copyVouchers},
        {"Journal Voucher", "JV Merged : ", KindsFrom::Fixed, "", {64, 69}, copyVouchers},
        {"Debit Note", "Debit Note Voucher Merged : ", KindsFrom::Fixed, "", {65, 70}, copyVouchers},
        {"Credit Note", "Credit Note Merged : ", KindsFrom::Fixed, "", {66, 71}, copyVouchers},
    };
    return all;
}

// The voucher families follow the stock ones after this line of the log.
constexpr int FirstVoucherFamily = 11;

// The kinds of the open installation's document list of a type: the merge
// takes this edition's batch documents (module 20), the import the older
// edition's (modules 2 and 6).
QList<int> kindsOf(Run& r, const FamilyDef& def)
{
    const bool trimmed = def.from == KindsFrom::TypeTrimmed || !r.merge();
    QString sql = trimmed ? QStringLiteral("SELECT DocId FROM DocIdDef WHERE upper(trim(DocType)) = ?")
                          : QStringLiteral("SELECT DocId FROM DocIdDef WHERE DocType = ?");
    // The excess and shortage without batches (82, 83) are this edition's
    // documents too: its adjustment windows save them.
    const bool adjustment = def.copy == copyStockAdjustments;
    sql += !r.merge()   ? QStringLiteral(" AND (MdlId = 2 OR MdlId = 6)")
           : adjustment ? QStringLiteral(" AND (MdlId = 20 OR DocId IN (82, 83))")
                        : QStringLiteral(" AND MdlId = 20");
    sql += QStringLiteral(" ORDER BY DocIdDefId");
    QList<int> ids;
    QSqlQuery q = r.st.gcnDatSet->exec(sql, {QString::fromLatin1(def.type)}, r.stepTitle);
    while (q.next())
        ids << int(idOf(q.value(0)));
    return ids;
}

void copyDocuments(Run& r, const QList<bool>& ticked)
{
    r.stepTitle = QStringLiteral("Merging documents");
    const SourceYear year = yearOf(*r.src.sys, r.src.company.newId, r.src.company.oldId);
    if (!year.found)
        return;
    r.srcFrDate = year.frDate;
    const bool any = std::any_of(ticked.cbegin(), ticked.cend(), [](bool b) { return b; });
    if (any)
        r.srcYear = openSourceDb(r.src, year.dbName);
    const QList<FamilyDef>& defs = families();
    for (int i = 0; i < defs.size(); ++i) {
        if (i == FirstVoucherFamily) {
            r.note(QString());
            r.note(QStringLiteral("Accounts"));
        }
        if (!ticked.value(i))
            continue;
        const FamilyDef& def = defs[i];
        DocFamily f{QString::fromLatin1(def.title), QString::fromLatin1(def.countLine), def.fixed,
                    QString::fromLatin1(def.type)};
        // The opening stock's title shows once its copier is done.
        if (def.copy != copyOpeningStock)
            r.start(f.title);
        if (def.from == KindsFrom::Own) {
            def.copy(r, f);
            if (def.copy == copyOpeningStock)
                r.start(f.title);
        } else {
            if (def.from != KindsFrom::Fixed)
                f.docIds = kindsOf(r, def);
            const int n = f.docIds.isEmpty() ? 0 : def.copy(r, f);
            r.count(f.countLine, n);
        }
        r.end(f.title);
        r.stepTitle = QStringLiteral("Merging documents");
    }
    copySettlements(r);
    r.srcYear.reset();
}

QString markKind(Kind kind) { return kind == Kind::Merge ? QStringLiteral("Merge") : QStringLiteral("Import"); }

// The source as a mark names it: its place, company and year.
QString markKey(const Source& src)
{
    const QString where = src.place.backEnd == BackEnd::Files ? src.place.folder : QStringLiteral("(server)");
    // The end of a long path names it well enough within the key's width.
    return QStringLiteral("%1|%2|%3").arg(where.right(200)).arg(src.company.newId).arg(src.company.oldId);
}

}  // namespace

QStringList copyRun(AppState& st, const Source& src, Kind kind, const Choice& choice, const Progress& progress)
{
    Run r(st, src, kind, progress);
    r.documentsAtOnce = std::max(choice.documentsAtOnce, 1);
    // A year's documents rewrite most of the year's pages and index pages
    // many times over before the commit.
    const LargePageCache masterPages(*st.gcnMst, 64);
    const LargePageCache yearPages(*st.gcnYear, 512);
    // Both databases are held from the first write to the last: the masters
    // commit first, so documents never stand without the masters they name.
    Transaction masters(*st.gcnMst);
    st.gcnMst->lockForWrite(QStringLiteral("Merge"));
    Transaction documents(*st.gcnYear);
    st.gcnYear->lockForWrite(QStringLiteral("Merge"));
    if (choice.masters) {
        copyMasterSteps(r);
        r.note(QString());
    }
    copyDocuments(r, choice.families);
    // The masters commit first with a mark that the year's commit clears: a
    // run cut off between the two leaves the mark, and the next run from the
    // same source adds what is missing and clears it.
    const QString step = QStringLiteral("Merge");
    const QString kindText = markKind(kind), key = markKey(src);
    RunMarks::Set(*st.gcnMst, kindText, key,
                  QStringLiteral("The %1 from %2 (%3 to %4) stopped after the masters were saved and before the "
                                 "documents were. Run it again from the same company and year to complete it.")
                      .arg(kind == Kind::Merge ? QStringLiteral("merge") : QStringLiteral("import"), src.company.name,
                           src.company.frDate.toString(QStringLiteral("dd/MM/yyyy")),
                           src.company.toDate.toString(QStringLiteral("dd/MM/yyyy"))),
                  step);
    masters.commit();
    if (progress.mastersCommitted)
        progress.mastersCommitted();
    documents.commit();
    RunMarks::Clear(*st.gcnMst, kindText, key, step);
    return r.lines;
}

QStringList unfinishedRuns(AppState& st, Kind kind)
{
    return RunMarks::Unfinished(*st.gcnMst, markKind(kind), QStringLiteral("Merge"));
}

}  // namespace CompanyMerge
