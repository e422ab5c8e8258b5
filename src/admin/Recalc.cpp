/*
 * Works out saved bills again and puts their vouchers back in line with them. A run goes from
 * RunAll through RunFamily to Recalculate, which picks the documents by kind and date and hands
 * them one by one to RecalcDocument. There the work splits by kind into a sales path and a
 * purchase path, both built the same way: compute figures without writing, write lines and footer,
 * then post the voucher and its link. PostVoucher uses the same two paths but computes from the
 * footer as saved and skips the writing of values. Pattis have no such figures; their voucher
 * lines are built straight from the Patti1 row. The transaction of a run is opened in RunAll, so
 * the functions below it rely on their caller for the rollback.
 */
#include "admin/Recalc.h"

#include "accounts/BillWise.h"
#include "accounts/DocVoucher.h"
#include "accounts/VoucherRecords.h"
#include "core/Connection.h"
#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Options.h"
#include "core/SqlText.h"
#include "masters/PostingDefs.h"
#include "purchase/PurFooter.h"
#include "purchase/PurchaseDoc.h"
#include "purchase/PurchasePost.h"
#include "purchase/PurchaseSave.h"
#include "sales/BillTotals.h"
#include "sales/SalesDoc.h"
#include "sales/SalesSave.h"
#include "sales/SalesVoucher.h"
#include "trade/DocRows.h"
#include "trade/TradeDoc.h"
#include "trade/TradeFooter.h"
#include "trade/TradeRecords.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace TR = TradeRecords;

namespace Recalc {
namespace {

const QString kStep = QStringLiteral("Recalculate");
// The kind under which a patti's voucher header is numbered, its posting definition is looked up
// and its bill-wise item is filed; the three must agree or the item no longer points at the
// voucher.
constexpr int kPattiKind = 220;
// Both posting paths report this account instead of the party when the document is a cash one, and
// postSales also compares the bill's own account with it.
constexpr long long kCashAccount = 1;
// The MdlId of a patti's row in MdlsDefM. The lookup and the insert in repostOnePatti both use it,
// which is how a second run finds the voucher that the first one made.
constexpr int kPattiModule = 26;
// Group and account of the first voucher line of a patti, the one that carries the net plus the
// deductions.
constexpr long long kPattiGroup = 7;
constexpr long long kPattiAccount = 30;

QString text(const QVariant& v) { return SqlText::text(v); }

// The callback answers whether to go on, and false becomes an exception, so a cancel takes the
// same way out as a failure and skips the commit in RunAll. An empty callback means a run that
// cannot be cancelled.
void tick(const Progress& pg, int value, int maximum)
{
    if (pg && !pg(value, maximum))
        throw Cancelled{};
}

// The latest tax rate of each product dated on or before the document,
// from the masters' rate history: one query for the document.
void pickTaxFromMaster(AppState& st, QList<SalesDoc::SalesLine>& lines, const QDate& docDate)
{
    // Each product is collected once, however many lines name it, to keep the list in the query
    // short. With no product lines the query is skipped altogether.
    QList<long long> prdIds;
    for (const SalesDoc::SalesLine& l : lines)
        if (l.isProduct() && !prdIds.contains(l.prdId()))
            prdIds << l.prdId();
    if (prdIds.isEmpty())
        return;
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), {st.gintNewId});
    w.addIn(QStringLiteral("PrdId"), prdIds);
    w.add(QStringLiteral("RateDate <= ?"), {docDate});
    w.add(QStringLiteral("TaxRate > 0"));
    // The order does the choosing: within a product the newest RateDate comes first, and of two
    // rows with the same date the one with the higher PrtyWRateId.
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("Select PrdId, TaxRate, TaxType from PrtyWRate") + w.sql() +
                                      QStringLiteral(" order by PrdId, RateDate desc, PrtyWRateId desc"),
                                  w.params, kStep);
    struct Rate {
        double rate = 0;
        QString type;
    };
    QHash<long long, Rate> latest;
    while (q.next()) {
        const long long prd = q.value(0).toLongLong();
        // Just the first row of a product is taken. With rates dated 1 April and 1 July and a bill
        // of 15 August, the July row arrives first and the April row is passed over; for a bill of
        // 10 May the query leaves July out and April is used.
        if (!latest.contains(prd))
            latest.insert(prd, {q.value(1).toDouble(), text(q.value(2)).trimmed()});
    }
    for (SalesDoc::SalesLine& l : lines) {
        const auto it = latest.constFind(l.prdId());
        if (!l.isProduct() || it == latest.constEnd())
            continue;
        l.taxRate = it->rate;
        // The code comes from the first character of the stored type. A blank type changes the
        // rate alone and leaves the line's code as it was.
        if (!it->type.isEmpty())
            l.taxCode = TradeLines::CodeOf(it->type.left(1));
    }
}

// The amount of the bill's in-bill return, as its voucher carries it.
double inBillReturn(AppState& st, long long linkId)
{
    if (linkId <= 0)
        return 0;
    return st.gcnYear
        ->value(QStringLiteral("Select DocAmt from File1 where File1Id = (Select File1Id from SP where SPId = ?)"),
                {linkId}, kStep)
        .toDouble();
}

// The worked-out values written over the document's lines, in line order,
// and its footer.
template <class Lines, class PutLine, class PutFooter>
void writeValues(Connection& yr, long long spId, const Lines& lines, PutLine putLine, PutFooter putFooter)
{
    const QList<TR::Line> rows = TR::ReadLines(yr, QStringLiteral("SPDet"), spId, kStep);
    for (int i = 0; i < rows.size() && i < lines.size(); ++i) {
        // Starts from an empty record holding the row's key, so what putLine sets is all that is
        // handed over besides it. Passing the row just read would send its old values along as
        // well.
        TR::Line values;
        values.spDetId = rows[i].spDetId;
        putLine(values, lines[i]);
        TR::Update(yr, QStringLiteral("SPDet"), values, kStep);
    }
    TR::Header head;
    head.spId = spId;
    putFooter(head);
    TR::Update(yr, QStringLiteral("SP"), head, kStep);
}

// A bill of the sales window worked out again: its lines and footer through
// the window's bill recomputation, every footer value from its rate, or
// (asSaved) the footer's values as saved.
struct SalesFigures {
    SalesDoc::LoadedDoc d;
    SalesSave::Footer footer;
    bool taxInLines = false;
    bool walkIn = false;
};
// Computes and writes nothing, which lets recalcSales and PostVoucher share it. Gives nullopt when
// the document cannot be loaded. pickTax matters just when the tax stands in the lines (iTaxPos
// 2), because the master's rates belong to products and a footer tax has one rate for the whole
// bill.
std::optional<SalesFigures> salesFigures(AppState& st, long long spId, int docId, bool pickTax, bool asSaved)
{
    const SalesDoc::Settings s = SalesDoc::ReadFormSettings(st, docId);
    SalesFigures out;
    out.taxInLines = s.iTaxPos == 2;
    SalesDoc::LoadedDoc& d = out.d;
    d = SalesDoc::LoadDoc(st, spId, docId, s.iTaxPos == 1);
    if (!d.found)
        return std::nullopt;
    // Comes after loading and before the computation, since the new rates are put into the same
    // lines that Compute then reads.
    if (pickTax && out.taxInLines)
        pickTaxFromMaster(st, d.lines, d.docDate);
    out.walkIn = docId == SalesDoc::KindRetail;
    const BillTotals::Options o = BillTotals::OptionsOf(s, docId, out.walkIn, d.sTaxType, d.party.mType);
    // The saved footer values are the starting point in both modes; the steps below decide whether
    // they are kept or derived from their rates.
    SalesFooter::Fields f = TradeFooter::SavedFields(d);
    const double salesReturn = inBillReturn(st, d.linkId);
    // As saved, the bill keeps the round-off it was saved with, whatever the
    // company's rounding is now.
    const BillTotals::RoundNet round =
        asSaved ? BillTotals::RoundNet([roundUp = d.roundUp](double amount) { return amount + roundUp; })
                : BillTotals::RoundNet(
                      [&st](double amount) { return MdlMisc::RoundNetAmt(*st.gcnSys, st.gintNewId, amount); });
    // Every value from its rate: the discount, add-other, less-other and
    // free goods, then the tax on the discounted base, then those that
    // stand on the tax.
    // As saved, the footer's values stand as they were typed.
    SalesFooter::Totals t;
    // The middle pass starts from the tax rate, after the first has settled the discounted base;
    // the last pass then picks up what depends on that tax. With a single pass, values that stand
    // on the tax could still rest on the tax as it was saved.
    const QList<int> steps = asSaved ? QList<int>{SalesFooter::Kept}
                                     : QList<int>{SalesFooter::None, SalesFooter::TaxRate, SalesFooter::None};
    for (int from : steps) {
        t = BillTotals::Compute(d.lines, f, from, o, salesReturn, round);
        // Feeds the fields of one pass into the next, which is what makes the order of the steps
        // count. The totals of the last pass are the ones kept.
        f = t.fields;
    }
    out.footer = SalesSave::FooterOf(t);
    return out;
}

// Links the document to its new voucher; posted comes with the voucher's
// figures and leaves with the document's number and dates.
template <typename Loaded>
Posted linkVoucher(AppState& st, long long spId, const Loaded& d, Posted posted)
{
    // A copy, since the document is const here and WriteLink takes the id as a variable of its
    // own.
    long long linkId = d.links.vchLinkId;
    TradeDoc::WriteLink(st, *st.gcnYear, linkId, {spId, d.docDate, d.docDate, 1, posted.file1Id});
    posted.docPref = d.docPref;
    posted.docNo = d.docNo;
    posted.docDate = d.docDate;
    // The due days are counted from the document's date: a bill of 10 March with 15 due days falls
    // due on 25 March. Fractions of a day are cut off.
    posted.dueDate = d.docDate.addDays(static_cast<qint64>(LibFun01::Val(d.dueDays)));
    return posted;
}

// The sales window's voucher of the bill and its link.
Posted postSales(AppState& st, long long spId, int docId, const SalesFigures& fig)
{
    const SalesDoc::LoadedDoc& d = fig.d;
    SalesSave::Header h;
    h.docId = docId;
    h.docPref = d.docPref;
    h.docDate = d.docDate;
    // The bill stands on the account its save wrote: a party of the cash
    // group (a bank) is not the cash account.
    h.cashOption = d.cash && d.act1Id == kCashAccount;
    h.cashSale = fig.walkIn;
    // The separate party id wins where the bill has one; otherwise the bill's own account is the
    // party.
    h.partyId = d.cntId > 0 ? d.cntId : d.act1Id;
    h.costId = d.costId;
    SalesVoucher::Bill b = SalesSave::VoucherBill(h, fig.footer);
    b.spId = spId;
    // Hands over the voucher id the document is already linked to, together with the repost flag,
    // so that the save knows which voucher the bill had.
    b.file1Id = d.links.file1Id;
    b.docNo = d.docNo;
    b.repost = true;
    const SalesVoucher::Written w = SalesVoucher::Save(st, b);
    return linkVoucher(st, spId, d, {w.file1Id, h.cashOption ? kCashAccount : h.partyId, fig.footer.roundedNet, false});
}

// A bill of the sales window: its lines and footer worked out again and
// written, then the window's voucher.
bool recalcSales(AppState& st, long long spId, int docId, const Params& p)
{
    Connection& yr = *st.gcnYear;
    const std::optional<SalesFigures> fig = salesFigures(st, spId, docId, p.pickTax, false);
    if (!fig)
        return false;
    writeValues(
        yr, spId, fig->d.lines,
        [&](TR::Line& values, const SalesDoc::SalesLine& l) { SalesSave::PutLineValues(values, l, fig->taxInLines); },
        [&](TR::Header& head) { TR::PutFooter(head, fig->footer, fig->taxInLines); });
    postSales(st, spId, docId, *fig);
    return true;
}

// A purchase or sales return of the purchase window worked out again: every
// footer value from its rate through the window's footer, or (asSaved) as saved.
struct PurchaseFigures {
    PurchaseDoc::LoadedDoc d;
    PurchaseSave::Input in;
    int taxPos = 0;
};
// The purchase counterpart of salesFigures, also without writes. One call of Compute is enough
// here, with the edit argument telling it to keep the typed footer values or to work from the
// rates. The result is laid out as the purchase window's own input, so that PurchaseSave and
// PurchasePost can be used unchanged.
std::optional<PurchaseFigures> purchaseFigures(AppState& st, long long spId, int docId, bool asSaved)
{
    const PurchaseDoc::Settings s = PurchaseDoc::ReadSettings(st);
    PurchaseFigures out;
    out.taxPos = s.TaxPos;
    PurchaseDoc::LoadedDoc& d = out.d;
    d = PurchaseDoc::LoadDoc(st, spId, docId, s.DecInRate);
    if (!d.found)
        return std::nullopt;
    PurLineAmounts::Settings ls;
    ls.taxPos = s.TaxPos;
    ls.taxOnWhat = s.TaxOnWhat;
    ls.decInRate = s.DecInRate;
    ls.compType = s.CompType;
    ls.purRateSys = s.PurRateSys;
    const PurFooter::Fields boxes = TradeFooter::SavedFields(d);
    const int edit = asSaved ? PurFooter::Kept : PurFooter::None;
    // The same choice as for sales: the stored round-off is added back when the document is taken
    // as saved, and the company's rounding is asked otherwise.
    const PurFooter::RoundNet round =
        asSaved ? PurFooter::RoundNet([roundUp = d.roundUp](double net) { return net + roundUp; })
                : PurFooter::RoundNet(
                      [&st](double net) { return MdlMisc::RoundNetAmt(*st.gcnSys, st.gintNewId, net, -1); });
    const PurFooter::Totals t = PurFooter::Compute(d.lines, boxes, edit, ls, d.sTaxType, round);

    // The rates and values come from the computed totals, while the tax type is the document's
    // own, as the computation takes it as given. PutTotals then adds the totals, among them the
    // rounded net that becomes the voucher's amount.
    PurchaseSave::Footer& f = out.in.footer;
    f.discRate = t.fields.discRate;
    f.discVal = t.fields.discVal;
    f.sTaxRate = t.fields.taxRate;
    f.sTaxVal = t.fields.taxVal;
    f.sTaxType = d.sTaxType;
    f.fgRate = t.fields.fgRate;
    f.fgVal = t.fields.fgVal;
    f.aoRate = t.fields.aoRate;
    f.aoVal = t.fields.aoVal;
    f.loRate = t.fields.loRate;
    f.loVal = t.fields.loVal;
    PurchaseSave::PutTotals(f, t);
    PurchaseSave::Header& h = out.in.header;
    h.docId = docId;
    h.docPref = d.docPref;
    h.docDate = d.docDate;
    h.cash = d.cash;
    h.partyId = d.partyId;
    h.costId = d.costId;
    return out;
}

// The purchase window's voucher of the document and its link.
Posted postPurchase(AppState& st, long long spId, const PurchaseFigures& fig)
{
    const PurchaseDoc::LoadedDoc& d = fig.d;
    DocVoucher::Doc voucher = PurchasePost::VoucherOf(fig.in, spId, d.docNo, d.links.file1Id);
    voucher.repost = true;
    const DocVoucher::Written w = DocVoucher::Save(st, voucher);
    return linkVoucher(st, spId, d, {w.file1Id, d.cash ? kCashAccount : d.partyId, fig.in.footer.roundedNet, true});
}

// A purchase or sales return of the purchase window: its values worked out
// again and written, then the window's voucher.
bool recalcPurchase(AppState& st, long long spId, int docId)
{
    Connection& yr = *st.gcnYear;
    const std::optional<PurchaseFigures> fig = purchaseFigures(st, spId, docId, false);
    if (!fig)
        return false;
    writeValues(
        yr, spId, fig->d.lines,
        [&](TR::Line& values, const PurchaseDoc::PurLine& l) { PurchaseSave::PutLineValues(values, l, fig->taxPos); },
        [&](TR::Header& head) { TR::PutFooter(head, fig->in.footer, fig->taxPos == 2); });
    postPurchase(st, spId, *fig);
    return true;
}

// The account of a patti's deduction in the definition of kind 220.
struct Deduction {
    const char* column;
    int valType;
    const char* tag;
};
constexpr Deduction kDeductions[] = {
    {"ComAmt", 8, "25"},   {"HamAmt", 9, "26"},  {"KirAmt", 10, "27"}, {"TolAmt", 11, "28"},
    {"ChatAmt", 12, "29"}, {"WarAmt", 13, "30"}, {"OthExp", 14, "31"}, {"Ext1", 15, "32"},
};

long long groupOf(AppState& st, long long actId)
{
    return st.gcnMst->value(QStringLiteral("Select ActGrpId from ActMst where ActId = ?"), {actId}, kStep).toLongLong();
}

// Writes one voucher line under its own new key. The effect is "1" or "2" for the two sides of the
// voucher, and the caller has to see that both sides agree. The tag goes into ChqNo and the line
// is dated today, not with the patti's date.
void addLine(AppState& st, long long file1Id, long long grp, long long act, const QString& effect, double amt,
             const QString& tag)
{
    Connection& yr = *st.gcnYear;
    yr.execute(QStringLiteral("Insert into File2 (File2Id, File1Id, GrpId, ActId, ActEffect, Amt, ChqNo, ChqDate, "
                              "DrawnBank, DocRmk) values (?, ?, ?, ?, ?, ?, ?, ?, 0, '')"),
               {yr.nextKey(QStringLiteral("File2"), QStringLiteral("File2Id"), kStep), file1Id, grp, act, effect, amt,
                tag, QDate::currentDate()},
               kStep);
}

// Brings one patti's voucher up to date in three steps: find or make the File1 header, replace its
// File2 lines, then settle the party's bill-wise item. Each step needs the file1Id from the first.
// It opens no transaction, so an exception leaves the undoing to the caller.
void repostOnePatti(AppState& st, const QSqlRecord& q)
{
    Connection& yr = *st.gcnYear;
    const auto col = [&q](const char* name) { return q.value(QString::fromLatin1(name)); };
    const long long pattiId = col("Patti1Id").toLongLong();
    const QDate docDate = toDate(col("DocDate"));
    const long long partyId = col("Act1Id").toLongLong();
    const double netAmt = col("NetAmt").toDouble();

    // The link row tells whether the patti has a voucher. Of several links the one with the lowest
    // MdlDefMId is used, and 0 means that a header and a link have to be made.
    long long file1Id =
        yr.value(QStringLiteral("Select EngnFrTrnId from MdlsDefM where MdlId = ? and EngnId = 1 and MdlFrTrnId = ? "
                                "order by MdlDefMId"),
                 {kPattiModule, pattiId}, kStep)
            .toLongLong();
    if (file1Id == 0) {
        Voucher::Header h =
            Voucher::DocHeader(st, kPattiKind, text(col("DocPref")), col("DocNo").toLongLong(), docDate);
        h.file1Id = yr.nextKey(QStringLiteral("File1"), QStringLiteral("File1Id"), kStep);
        h.grpId = col("Grp1Id").toLongLong();
        h.actId = partyId;
        h.actEffect = QStringLiteral("2");
        h.docAmt = col("TotAmt").toDouble();
        h.docRmk = text(col("DocRmk"));
        Voucher::InsertHeader(yr, h, false);
        file1Id = h.file1Id;
        // Without this row the next run would not find the header just inserted and would make a
        // second one for the same patti.
        DocRows::Row link;
        link.set("MdlDefMId", yr.nextKey(QStringLiteral("MdlsDefM"), QStringLiteral("MdlDefMId"), kStep));
        link.set("MdlId", kPattiModule);
        link.set("MdlEntType", QStringLiteral("1"));
        link.set("MdlFrDate", docDate);
        link.set("MdlToDate", docDate);
        link.set("MdlFrTrnId", pattiId);
        link.set("MdlToTrnId", pattiId);
        link.set("EngnId", 1);
        link.set("EngnDat", st.gstrEngnDat);
        link.set("EngnEntType", QStringLiteral("1"));
        link.set("EngnFrTrnId", file1Id);
        link.set("EngnToTrnId", file1Id);
        link.insert(yr, QStringLiteral("MdlsDefM"), kStep);
    } else {
        yr.execute(QStringLiteral("Update File1 set DocAmt = ? where File1Id = ?"), {netAmt, file1Id}, kStep);
    }

    // Looked up for the patti's own date, so an older patti is posted by the definition of its
    // time. With no definition in force the function ends before the deletion further down, and
    // the existing lines and bill item remain.
    const auto def = PostingDefs::InForce(*st.gcnSet, st.gintNewId, st.gintOldId, kPattiKind, docDate);
    if (!def)
        return;
    struct Posted {
        long long account;
        double amount;
        const char* tag;
    };
    QList<Posted> posted;
    // The first line has to equal the net plus the deductions posted. With a net of 900, ComAmt 80
    // and TolAmt 20 it becomes 1000, against lines of 80 and 20 and the 900 due to the party.
    double purchase = netAmt;
    for (const Deduction& dd : kDeductions) {
        const double amount = col(dd.column).toDouble();
        if (amount <= 0)
            continue;
        // A deduction without an account is left out of the sum as well as out of the lines.
        // Adding it to one of them alone would put the voucher out of balance by that amount.
        const long long account = def->account(dd.valType);
        if (account <= 0)
            continue;
        purchase += amount;
        posted << Posted{account, amount, dd.tag};
    }
    // All old lines go before the new ones are written; otherwise each run would add another set
    // to the same header.
    yr.execute(QStringLiteral("Delete from File2 where File1Id = ?"), {file1Id}, kStep);
    addLine(st, file1Id, kPattiGroup, kPattiAccount, QStringLiteral("1"), purchase, QStringLiteral(""));
    for (const Posted& line : posted)
        addLine(st, file1Id, groupOf(st, line.account), line.account, QStringLiteral("2"), line.amount,
                QString::fromLatin1(line.tag));

    // Accounts of these groups are not parties that settle bill by bill, so the work ends with the
    // voucher lines.
    if (MdlMisc::IsAccountOfGroupType(*st.gcnMst, partyId,
                                      QStringLiteral("'CASH', 'BANK', 'INCO', 'EXPN', 'SALE', 'PURC'")))
        return;
    // The grower's item carries what the patti leaves due to him; handing the
    // dialog 0 would wipe the item and its adjustments.
    const BillWise::BillDoc b = BillWise::DocItem(st, partyId, QStringLiteral("1"),
                                                  {kPattiKind, text(col("DocPref")), col("DocNo").toLongLong(), docDate,
                                                   docDate.addDays(col("DueDays").toLongLong()), file1Id, netAmt});
    // A text in return is the reason the settlement was refused. It is raised as a DbError so that
    // the run stops and rolls back, instead of leaving a voucher whose bill item does not match.
    const QString refused = BillWise::SettleWithoutDialog(*st.gcnMst, yr, b, QStringLiteral("2"));
    if (!refused.isEmpty())
        throw DbError(DbError::Kind::Other, kStep, QString(), refused);
}

}  // namespace

// Reads the digits from the sales form's option string and the two company strings. A missing
// option does not stop the load: the settings come back with what was read, and the caller decides
// what to do with the reminders.
LoadedSettings LoadRecalcSettings(AppState& st)
{
    LoadedSettings out;
    Settings& s = out.settings;
    const QString form =
        Options::ReadFormString(*st.gcnSet, QStringLiteral("frmSalBilNew"), st.gintNewId, st.gintOldId);
    s.DiscOpt = Options::OptNum(form, 2);
    s.TaxPos = Options::OptNum(form, 4);
    s.FreeQtyCol = Options::OptNum(form, 5);
    s.TaxExempted = Options::OptNum(form, 10);
    s.AddOthInTax = Options::OptNum(form, 12);
    const Options::CompanyOptions company = Options::ReadCompanyOptions(*st.gcnSys, st.gintNewId);
    s.CompOpt25 = company.res1Num(25);
    s.CompOpt45 = company.res1Num(45);
    s.CompOpt2_21 = company.res2Num(21);
    const auto remind = [&](const char* what, const char* advice) {
        out.reminders << Msg::Box{TitleReminder, QString::fromLatin1(what) + QString::fromLatin1(advice),
                                  Msg::Icon::Information, Msg::Ok, Msg::Ok};
    };
    const char* discAdvice = "Please go the menu 'Utilities\\Entry Form Settings' and select 'Discount options'";
    // Here and for the tax position anything not above 0 counts as unset, while the free quantity
    // and the exempted rate are tested for exactly 0. The order of the tests is the order in which
    // the reminders are shown.
    if (s.DiscOpt <= 0)
        remind("You have not defined that how the discount is to be calculated.", discAdvice);
    if (s.TaxPos <= 0)
        remind("You had not defined where you want tax, in footer or in products.", discAdvice);
    if (s.FreeQtyCol == 0)
        remind("You have not defined Free Qty should be given or not.",
               "Please go the menu 'Utilities\\Entry Form Settings' and select 'Free Qty Option'");
    if (s.TaxExempted == 0)
        remind("You have not defined Exempted Rate should be or not.",
               "Please go the menu 'Utlities\\Entry Form Settings' and select 'Exempted Rate Option'");
    return out;
}

// Built on the first call and kept for the life of the program, so references into the list stay
// valid. The empty list of the patti family matters: KindsOf gives nothing for it, and the code
// that works by kinds passes it by.
const QList<FamilyDef>& Families()
{
    static const QList<FamilyDef> families = [] {
        // Puts each number in quotes and keeps the spacing of the list: "11, 80" becomes "'11',
        // '80'" and "5,7" becomes "'5','7'".
        const auto quote = [](const QString& list) {
            QStringList out;
            for (const QString& part : list.split(QLatin1Char(',')))
                out << QStringLiteral("'%1'").arg(part.trimmed());
            // The stored quoted lists keep the blank after each comma the plain list has.
            return out.join(list.contains(QLatin1String(", ")) ? QStringLiteral(", ") : QStringLiteral(","));
        };
        const auto def = [&](Family f, const char* ids, int runKind, int excise) {
            const QString list = QString::fromLatin1(ids);
            return FamilyDef{f, list, list.isEmpty() ? QString() : quote(list), runKind, excise};
        };
        return QList<FamilyDef>{
            def(Family::Sales,
                "5,7,14,87,93,108,110,112,114,116,118,120,122,124,135,141,142,146,148,162,163,165,186,210,228", 93, 0),
            def(Family::SaleReturn, "11, 80, 90, 96, 142", 96, 0),
            def(Family::Purchase,
                "6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170, 225, 229", 92, 0),
            def(Family::SalesExciseMfg, "224", 224, 2),
            def(Family::SalesExciseTrading, "2", 2, 2),
            def(Family::PurchaseExcise, "1", 1, 1),
            def(Family::PurchaseReturn, "12, 81, 91, 97", 92, 0),
            def(Family::Patti, "", 0, 0),
        };
    }();
    return families;
}

// An unknown family falls back to the first entry, so a reference is returned in every case. A
// family added to the enum needs its entry in the list, or it would run as Sales.
const FamilyDef& FamilyOf(Family f)
{
    for (const FamilyDef& d : Families())
        if (d.family == f)
            return d;
    return Families().first();
}

// Pieces that are not whole numbers are dropped without an error, so "11, x, 90" gives 11 and 90.
// Order and repeats are kept.
QList<int> KindsOf(const QString& docIds)
{
    QList<int> out;
    for (const QString& part : docIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int kind = part.trimmed().toInt(&ok);
        if (ok)
            out << kind;
    }
    return out;
}

// The stored kind decides the path. A kind outside the switch returns before anything is written,
// and so does a document that the loaders do not find. It opens no transaction of its own, so a
// failure between the line values and the voucher is undone by the caller's.
Outcome RecalcDocument(AppState& st, long long spId, const Params& p)
{
    const int docId = st.gcnYear->value(QStringLiteral("Select DocId from SP where SPId = ?"), {spId}, kStep).toInt();
    bool found = false;
    switch (docId) {
    case SalesDoc::KindWholesale:
    case SalesDoc::KindRetail:
    case SalesDoc::KindPurchaseReturn: found = recalcSales(st, spId, docId, p); break;
    case PurchaseDoc::KindPurchase:
    case PurchaseDoc::KindSalesReturn: found = recalcPurchase(st, spId, docId); break;
    default: return Outcome::NoEntryWindow;
    }
    return found ? Outcome::Recalculated : Outcome::NoLines;
}

// Asks for the figures as saved, so the voucher agrees with the document as it stands, typed
// footer values and old round-off included. The document is not updated from these figures.
std::optional<Posted> PostVoucher(AppState& st, long long spId, int docId)
{
    switch (docId) {
    case SalesDoc::KindWholesale:
    case SalesDoc::KindRetail:
    case SalesDoc::KindPurchaseReturn:
        if (const std::optional<SalesFigures> fig = salesFigures(st, spId, docId, false, true))
            return postSales(st, spId, docId, *fig);
        return std::nullopt;
    case PurchaseDoc::KindPurchase:
    case PurchaseDoc::KindSalesReturn:
        if (const std::optional<PurchaseFigures> fig = purchaseFigures(st, spId, docId, true))
            return postPurchase(st, spId, *fig);
        return std::nullopt;
    default: return std::nullopt;
    }
}

// The ids are collected before the first document is touched, because every recalculation runs
// statements on the same connection. Both ends of the date range belong to it. The result counts
// the documents actually recalculated, so it can be lower than the number the progress shows.
int Recalculate(AppState& st, const QString& docIds, const Params& p, const Progress& pg)
{
    const QList<int> kinds = KindsOf(docIds);
    if (kinds.isEmpty())
        return 0;
    SqlText::Where w;
    w.add(QStringLiteral("NewId = ?"), {st.gintNewId});
    w.add(QStringLiteral("OldId = ?"), {st.gintOldId});
    w.addIn(QStringLiteral("DocId"), kinds);
    w.add(QStringLiteral("DocDate >= ?"), {p.from});
    w.add(QStringLiteral("DocDate <= ?"), {p.to});
    QList<long long> ids;
    QSqlQuery q = st.gcnYear->exec(QStringLiteral("Select SPId from SP") + w.sql() + QStringLiteral(" order by SPId"),
                                   w.params, kStep);
    while (q.next())
        ids << q.value(0).toLongLong();
    int done = 0;
    for (int i = 0; i < ids.size(); ++i) {
        // Reported before the document's work, so a cancel falls between two documents. The
        // closing call after the loop can still cancel, and that too throws before the count is
        // returned.
        tick(pg, i, static_cast<int>(ids.size()));
        if (RecalcDocument(st, ids[i], p) == Outcome::Recalculated)
            ++done;
    }
    tick(pg, static_cast<int>(ids.size()), static_cast<int>(ids.size()));
    return done;
}

// The result is the number of pattis read, including those for which no posting definition was in
// force. An empty year gives 0 after two progress calls of 0 out of 0 have been reduced to the
// closing one.
int RepostPatti(AppState& st, const Progress& pg)
{
    // Read whole before any write: the server drops an open result when the
    // connection runs another statement.
    QList<QSqlRecord> pattis;
    QSqlQuery q =
        st.gcnYear->exec(QStringLiteral("Select * from Patti1 where NewId = ? and OldId = ? order by Patti1Id"),
                         {st.gintNewId, st.gintOldId}, kStep);
    while (q.next())
        pattis << q.record();
    const int total = static_cast<int>(pattis.size());
    for (int i = 0; i < total; ++i) {
        tick(pg, i, total);
        repostOnePatti(st, pattis[i]);
    }
    tick(pg, total, total);
    return total;
}

// The order of the deletions matters: File2 rows are found through their File1 headers, so the
// headers have to go last. A family without kinds, such as the pattis, skips the first part and
// loses just the vouchers of kind '0'.
void Reset(AppState& st, const FamilyDef& f)
{
    Connection& yr = *st.gcnYear;
    const QString reset = QStringLiteral("Reset");
    const QVariantList year{st.gintNewId, st.gintOldId};
    Transaction tr(yr);
    const QList<int> kinds = KindsOf(f.docIds);
    if (!kinds.isEmpty()) {
        SqlText::Where w;
        w.addIn(QStringLiteral("DocId"), kinds);
        w.add(QStringLiteral("NewId = ?"), {st.gintNewId});
        w.add(QStringLiteral("OldId = ?"), {st.gintOldId});
        // File1.DocId is text: the kinds are bound as their digits.
        QStringList marks;
        QVariantList texts;
        for (int k : kinds) {
            marks << QStringLiteral("?");
            texts << QString::number(k);
        }
        SqlText::Where v;
        v.conds << QStringLiteral("DocId in (%1)").arg(marks.join(QStringLiteral(", ")));
        // The kinds have to be set as parameters before the year conditions are added, since the
        // values are bound in the order of the question marks.
        v.params = texts;
        v.add(QStringLiteral("NewId = ?"), {st.gintNewId});
        v.add(QStringLiteral("OldId = ?"), {st.gintOldId});
        yr.execute(QStringLiteral("Delete from MdlsDefM where MdlFrTrnId in (Select SPId from SP") + w.sql() +
                       QStringLiteral(")"),
                   w.params, reset);
        yr.execute(QStringLiteral("Delete from File2 where File1Id in (Select File1Id from File1") + v.sql() +
                       QStringLiteral(")"),
                   v.params, reset);
        yr.execute(QStringLiteral("Delete from File1") + v.sql(), v.params, reset);
    }
    yr.execute(QStringLiteral("Delete from File2 where File1Id in (Select File1Id from File1 where DocId = '0' and "
                              "NewId = ? and OldId = ?)"),
               year, reset);
    yr.execute(QStringLiteral("Delete from File1 where DocId = '0' and NewId = ? and OldId = ?"), year, reset);
    tr.commit();
}

// Pattis leave early, as they are not SP documents. For the others the tax type is marked first,
// because the figures are computed from the type each document has when it is loaded.
int RunFamily(AppState& st, Family f, const Params& p, const Progress& pg)
{
    const FamilyDef& def = FamilyOf(f);
    if (f == Family::Patti)
        return RepostPatti(st, pg);
    if (def.exciseKind > 0)
        st.gcnYear->execute(QStringLiteral("Update SP set STaxType = '1' where DocId = ?"), {def.exciseKind}, kStep);
    return Recalculate(st, def.docIds, p, pg);
}

// There are three ways out. Running through and stopping by goOn both reach the commit and keep
// the work, while an exception, including a cancel from the progress callback, leaves before it
// and undoes the families already finished too.
int RunAll(AppState& st, const Run& run, const Progress& pg)
{
    Transaction tr(*st.gcnYear);
    int done = 0;
    for (int i = 0; i < run.families.size(); ++i) {
        const Family f = run.families[i];
        if (run.starting)
            run.starting(f);
        done += RunFamily(st, f, run.params, pg);
        // Asked just between families, since after the last one there is nothing left to decide.
        // Without a goOn callback the run goes straight on.
        if (i + 1 < run.families.size() && run.goOn && !run.goOn(f))
            break;
    }
    tr.commit();
    return done;
}

}  // namespace Recalc
