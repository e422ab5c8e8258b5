/*
 * Saves, changes and deletes vouchers together with their lines, cash notes and account postings.
 * Save runs Check and then hands Write to the save policy; Write stores everything in one
 * transaction and returns the bill-wise steps still to be done. RunBillWise carries these out
 * afterwards, so the voucher is already committed when a bill-wise dialog opens. On a change, the
 * old postings of the header and then of the lines are taken out through the accounts hook before
 * their replacements go in, while Delete takes them out for good. A payment has no separate header
 * entry: its first line serves as the header.
 */
#include "accounts/VoucherSave.h"

#include "accounts/LibFin01.h"
#include "core/DocNo.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/SavePolicy.h"
#include "core/SqlText.h"
#include "printing/mdlTextPrint.h"

#include <QHash>
#include <algorithm>

using namespace Voucher;

namespace VoucherSave {
namespace {

const QString kSaveStep = QStringLiteral("Saving");

QString amountText(double v) { return LibFun01::FormatAmount(v, 2); }
// Compares the amounts as formatted to two decimals, so 0.1 + 0.2 equals 0.3 although the doubles
// differ.
bool sameAmount(double a, double b) { return amountText(a) == amountText(b); }

// Deposit and withdrawal have no entered lines; Write makes their single line on the cash account
// itself.
bool hasGrid(int docId) { return docId != KindCashDeposit && docId != KindCashWithdrawal; }
// Whether the header's account is settled bill by bill as well as the lines' accounts. Write and
// storedParties must both ask this, or a change would compare unlike lists of parties.
bool headerTakesBillWise(int docId)
{
    return docId == KindJournal || docId == KindDebitNote || docId == KindCreditNote || docId == KindPayment;
}
// The receipt and the payment mark every save for the transfer to the server.
bool marksTransfer(int docId) { return docId == KindReceipt || docId == KindPayment; }

// Row -1 means the refusal concerns no particular grid row.
Refusal refuse(const char* text, const char* title, const char* field, int row = -1)
{
    return {QString::fromUtf8(text), QString::fromUtf8(title), QString::fromUtf8(field), row};
}

// The side of the header of a kind with a fixed side.
QString headerEffect(const Input& in)
{
    // The lines of every kind but the payment go on the side opposite to this one. A payment takes
    // the side of its first line, and a journal counts as credit unless debit was chosen.
    switch (in.docId) {
    case KindReceipt:
    case KindDebitNote:
    case KindCashDeposit: return Debit;
    case KindCreditNote:
    case KindCashWithdrawal: return Credit;
    case KindJournal: return in.effect == Debit ? Debit : Credit;
    case KindPayment:
    default: return in.lines.isEmpty() ? Debit : (in.lines.first().effect == Credit ? Credit : Debit);
    }
}

double linesTotal(const QList<Line>& lines, int from = 0)
{
    double t = 0;
    for (int i = from; i < lines.size(); ++i)
        t += lines[i].amount;
    return t;
}

double notesTotal(const QList<Note>& notes)
{
    double t = 0;
    for (const Note& n : notes)
        t += n.amount();
    return t;
}

// A posting of the voucher on a party account, as the bill-wise steps see it.
struct Party {
    long long actId = 0;
    QString effect;
    double amount = 0;
};

// Remembers the group of each account asked for, so a voucher with many lines on one account
// queries ActMst once. Write makes a new one per call, so a changed group is seen at the next
// save.
class Groups {
public:
    explicit Groups(Connection& mst) : m_mst(mst) {}
    long long of(long long actId)
    {
        auto it = m_ids.find(actId);
        if (it == m_ids.end())
            it = m_ids.insert(
                actId, m_mst.value(QStringLiteral("select ActGrpId from ActMst where ActId = ?"), {actId}, kSaveStep)
                           .toLongLong());
        return it.value();
    }

private:
    Connection& m_mst;
    QHash<long long, long long> m_ids;
};

bool takesBillWise(AppState& st, long long actId)
{
    // An id of 0 or less means no account and is turned down without a query.
    return actId > 0 && !MdlMisc::IsAccountOfGroupType(*st.gcnMst, actId, NoBillWiseTypes);
}

// The parties of a stored voucher: its header where the kind settles it,
// then its lines (the personal account of a personal line).
QList<Party> storedParties(const Record& r)
{
    QList<Party> out;
    if (headerTakesBillWise(r.header.docId))
        out.append({r.header.actId, r.header.actEffect, r.header.docAmt});
    // On a personal line actId is the account it stands under and persId the person, who is the
    // one with bills to settle.
    for (const Voucher::Line& l : r.lines)
        out.append({l.persId > 0 ? l.persId : l.actId, l.actEffect, l.amt});
    return out;
}

BillWise::BillDoc billDoc(const AppState& st, const Header& h, const Party& p, const QDate& today)
{
    return BillWise::DocItem(st, p.actId, p.effect,
                             {h.docId, h.docPref, h.docNo, h.docDate, today, h.file1Id, p.amount});
}

// Compares the parties before and after a save and lists what has to happen to their bill-wise
// items. No items are changed here; RunBillWise does that.
QList<BillWiseStep> billWiseSteps(AppState& st, const Header& h, const QList<Party>& now, const QList<Party>& before,
                                  bool newVoucher, const QDate& today)
{
    QList<BillWiseStep> steps;
    for (const Party& old : before) {
        // Account and side decide, not the amount. If account 5 was debited 100 and is now debited
        // 80, it gets an Edit; if account 7 took its place, 5 gets a Remove and 7 an Edit.
        const bool kept = std::any_of(now.begin(), now.end(),
                                      [&](const Party& p) { return p.actId == old.actId && p.effect == old.effect; });
        if (!kept && takesBillWise(st, old.actId))
            steps.append({BillWiseStep::Op::Remove, billDoc(st, h, old, today)});
    }
    // The operation follows the voucher, not the party: an account newly added to an existing
    // voucher gets an Edit too. Two lines on one account give two steps.
    for (const Party& p : now)
        if (takesBillWise(st, p.actId))
            steps.append({newVoucher ? BillWiseStep::Op::New : BillWiseStep::Op::Edit, billDoc(st, h, p, today)});
    return steps;
}

Msg::Box concurrentBox(int docId)
{
    // The payment's text has no trailing blank.
    QString text = QStringLiteral(
        "Someone else on network is working on same bill OR same data. Please save this bill after some time.");
    if (docId != KindPayment)
        text += QLatin1Char(' ');
    return {TitleConcurrent, text, Msg::Icon::Information, Msg::Ok, Msg::Ok};
}

Msg::Box otherBox(const DbError& e)
{
    return {TitleOther,
            e.userText(QStringLiteral("(Saving): "), DbError::Form::Described) +
                QStringLiteral("\r\rPlease save this bill after some time."),
            Msg::Icon::Warning, Msg::Ok, Msg::Ok};
}

// The one way to LibFin01 from here: op "1" puts a posting in, "3" takes it out. underId is the
// account a personal account stands under, 0 for an ordinary one.
void hook(AppState& st, long long actId, long long underId, const QDate& date, long long costId, const QString& op,
          double amount, const QString& effect)
{
    LibFin01::UpdateAccount(actId, underId, 0, date, st.gintNewId, st.gintOldId, costId, 0, st.gintLocId, op,
                            *st.gcnYear, amount, effect);
}

// The stored voucher's postings go out of the accounts hook.
void unpost(AppState& st, const Record& r)
{
    // Works from the stored values, so date, cost centre, amount and side match those of the
    // postings being taken out.
    const Header& h = r.header;
    hook(st, h.actId, 0, h.docDate, h.costId, QStringLiteral("3"), h.docAmt, h.actEffect);
    for (const Voucher::Line& l : r.lines)
        hook(st, l.persId > 0 ? l.persId : l.actId, l.persId > 0 ? l.actId : 0, h.docDate, h.costId,
             QStringLiteral("3"), l.amt, l.actEffect);
}

}  // namespace

QString AmountInWords(double total)
{
    return mdlTextPrint::KvToWords(total, mdlTextPrint::kIndianWords) + QStringLiteral(" Only");
}

QString SavedMessage(int docId)
{
    if (docId == KindDebitNote)
        return MsgDebitNoteSaved;
    if (docId == KindCreditNote)
        return MsgCreditNoteSaved;
    return MsgSaved;
}

// Stops at the first rule broken, so the order of the tests decides which message appears. It
// looks at the input alone and needs no database. A default Refusal means the voucher may be
// saved.
Refusal Check(const Input& in)
{
    const char* vm = "Validation Message";
    switch (in.docId) {
    case KindReceipt:
        if (in.actId <= 0)
            return refuse("Enter Account name.", vm, "txtActCode");
        if (in.lines.isEmpty())
            return refuse("Enter atleast one credit transaction.", "validation Message", "Fg");
        for (int i = 0; i < in.lines.size(); ++i)
            if (in.lines[i].amount <= 0 || in.lines[i].actId <= 0)
                return refuse("Credit Amount should not be zero.", vm, "Fg", i);
        return {};
    case KindPayment: {
        if (in.lines.isEmpty())
            return refuse("Enter atleast one debit transaction.", "validation Message", "Fg");
        // A payment holds both sides in its grid, so the two totals must agree: debit 100 against
        // credits of 60 and 40 passes.
        double dr = 0, cr = 0;
        for (const Line& l : in.lines)
            (l.effect == Credit ? cr : dr) += l.amount;
        if (!sameAmount(dr, cr))
            return refuse("Debit Total and Credit Total are not maching", "validation Message", "Fg");
        // A line without an account or an amount would post nothing on one side.
        for (int i = 0; i < in.lines.size(); ++i)
            if (in.lines[i].amount <= 0 || in.lines[i].actId <= 0)
                return refuse(in.lines[i].effect == Credit ? "Credit Amount should not be zero."
                                                           : "Debit Amount should not be zero.",
                              vm, "Fg", i);
        return {};
    }
    case KindJournal:
    case KindDebitNote:
    case KindCreditNote: {
        if (in.actId <= 0)
            return refuse("Enter Account name.", vm, "txtActCode");
        if (in.amount <= 0)
            return refuse("Amount can not be zero.", vm, "txtAmt");
        if (!sameAmount(in.amount, linesTotal(in.lines)))
            return refuse("Total Amount is not matching with entered Amout.", vm, "txtAmt");
        if (in.lines.isEmpty())
            return refuse(in.docId == KindJournal     ? "Enter atleast one transaction."
                          : in.docId == KindDebitNote ? "Enter atleast one credit transaction."
                                                      : "Enter atleast one debit transaction.",
                          "validation Message", "Fg");
        for (int i = 0; i < in.lines.size(); ++i) {
            if (in.lines[i].amount > 0 && in.lines[i].actId > 0)
                continue;
            // The lines lie on the other side from the header, so a journal with a credit header
            // is told about its debit amounts.
            if (in.docId == KindJournal)
                return refuse(in.effect == Credit ? "Debit Amount should not be zero."
                                                  : "Credit Amount should not be zero.",
                              "Validation message", "Fg", i);
            return refuse(in.docId == KindDebitNote ? "Credit Amount should not be zero."
                                                    : "Debit Amount should not be zero.",
                          vm, "Fg", i);
        }
        return {};
    }
    case KindCashDeposit:
    case KindCashWithdrawal: {
        if (in.actId <= 0)
            return refuse("Enter Account name.", vm, "txtBnkCode");
        if (in.amount <= 0)
            return refuse("Amount can not be zero.", vm, "txtAmt");
        // The notes may be left out entirely, but once entered they must add up to the deposit:
        // 500 passes with no notes or with notes worth 500, not with 400.
        if (in.docId == KindCashDeposit) {
            const double notes = notesTotal(in.notes);
            if (!sameAmount(notes, 0) && !sameAmount(notes, in.amount))
                return refuse("Total Amount is not matching.", vm, "txtAmt");
        } else if (in.chqNo.trimmed().isEmpty()) {
            return refuse("Enter Cheque No.", vm, "txtChq");
        }
        return {};
    }
    default: return refuse("Enter Account name.", vm, "txtActCode");
    }
}

// Writes the voucher and its postings without showing any message. Gone means that the voucher to
// change no longer exists; database errors leave as DbError for the caller.
Result Write(AppState& st, const Input& in)
{
    Connection& yr = *st.gcnYear;
    Groups groups(*st.gcnMst);
    Result r;
    Transaction t(yr);
    // Numbers and ids are read under the year's write lock, as the bills' saves.
    yr.lockForWrite(kSaveStep);

    // Stays empty for a new voucher, and the steps below use that to tell a change from a first
    // save.
    std::optional<Record> old;
    Header h;
    if (in.newVoucher) {
        h.file1Id = yr.nextKey(QStringLiteral("File1"), QStringLiteral("File1Id"), kSaveStep);
        h.docId = in.docId;
        h.docPref = in.docPref;
        // A number another workstation took meanwhile gives way to the next.
        h.docNo = DocNo::FreeDocNo(yr, {DocNo::DocTable::File1, st.gintNewId, st.gintOldId, in.docPref, in.docId},
                                   static_cast<long long>(LibFun01::Val(in.docNo)));
        h.mOut = 0;
        h.edt = in.today;
    } else {
        // Read inside the transaction and under the lock, so the postings taken out below are
        // those of the voucher as it is stored now, not as the window once loaded it.
        old = Read(yr, in.file1Id);
        if (!old) {
            t.rollback();
            r.status = Status::Gone;
            return r;
        }
        // Starting from the stored header keeps what is not set below, such as the prefix and
        // number, which a change does not touch.
        h = old->header;
    }

    // The header's columns.
    const bool grid = hasGrid(in.docId);
    const bool payment = in.docId == KindPayment;
    // The payment's first line becomes the header and the others become stored lines. Debit 100,
    // credit 60 and credit 40 give a header of debit 100 with two lines.
    const QList<Line> lines = payment ? in.lines.mid(1) : in.lines;
    h.newId = st.gintNewId;
    h.oldId = st.gintOldId;
    h.sttsId = st.gstrSttsId;
    h.locId = st.gintLocId;
    h.docDate = in.docDate;
    h.actId = payment ? (in.lines.isEmpty() ? 0 : in.lines.first().actId) : in.actId;
    h.grpId = groups.of(h.actId);
    h.actEffect = headerEffect(in);
    h.docAmt = payment                   ? (in.lines.isEmpty() ? 0 : in.lines.first().amount)
               : in.docId == KindReceipt ? linesTotal(in.lines)
                                         : in.amount;
    h.docRmk = in.narration;
    // Cheque details are cleared first and filled again by kind, so a receipt moved from a bank to
    // another account does not keep its old cheque number.
    h.chqNo = QString();
    h.chqDate = in.today;
    h.drawnBank = 0;
    if (in.docId != KindJournal)
        h.linkId = 0;  // the journal keeps the link it was loaded with
    h.userId = st.gintUserId;
    h.costId = in.costId;
    h.file1Ext = QString();
    if (in.docId == KindReceipt) {
        // Cheque details belong to a bank account only.
        if (MdlMisc::IsAccountOfGroupType(*st.gcnMst, h.actId, QStringLiteral("'BANK'"))) {
            h.chqNo = in.chqNo;
            h.chqDate = in.chqDate.isValid() ? in.chqDate : in.today;
            h.drawnBank = in.drawnBank;
        }
        // The first character holds the deposit list and the rest of the stored text is carried
        // over: "2X" with list 3 becomes "3X". A choice outside 1 to 3 leaves the field empty.
        if (in.depositList >= 1 && in.depositList <= 3)
            h.file1Ext = QString::number(in.depositList) + (old ? old->header.file1Ext.mid(1) : QString());
    } else if (payment && !in.lines.isEmpty()) {
        h.chqNo = in.lines.first().chqNo;
        h.chqDate = in.lines.first().chqDate.isValid() ? in.lines.first().chqDate : in.today;
    } else if (in.docId == KindCashWithdrawal) {
        h.chqNo = in.chqNo;
    }
    const bool transfer = marksTransfer(in.docId);
    if (transfer) {
        h.mOut = 0;
        h.edt = in.today;
    }

    // Takes out the posting with the old header's account, date, cost centre and amount, as h
    // already holds the new ones.
    if (old)
        hook(st, old->header.actId, 0, old->header.docDate, old->header.costId, QStringLiteral("3"), old->header.docAmt,
             old->header.actEffect);
    if (in.newVoucher) {
        InsertHeader(yr, h, true);
    } else if (UpdateHeader(yr, h, transfer) == 0) {
        // No row was updated, so there is no header left to change. The rollback also drops
        // whatever the hook wrote on this connection.
        t.rollback();
        r.status = Status::Gone;
        return r;
    }
    hook(st, h.actId, 0, h.docDate, h.costId, QStringLiteral("1"), h.docAmt, h.actEffect);
    // The probe is called at three points, all of them before the commit, so an exception from it
    // keeps the voucher from being saved.
    if (in.probe)
        in.probe(Probe::HeaderWritten);

    // Lines are not matched with their predecessors: the old ones are taken out and deleted, and
    // the grid is written anew. This must precede the inserts below, or DeleteLines would remove
    // the new lines too.
    if (old) {
        for (const Voucher::Line& l : old->lines)
            hook(st, l.persId > 0 ? l.persId : l.actId, l.persId > 0 ? l.actId : 0, old->header.docDate,
                 old->header.costId, QStringLiteral("3"), l.amt, l.actEffect);
        DeleteLines(yr, h.file1Id);
    }

    // Collects the accounts as entered while they are written; after the commit billWiseSteps
    // compares them with the stored voucher's.
    QList<Party> parties;
    if (headerTakesBillWise(in.docId))
        parties.append({h.actId, h.actEffect, h.docAmt});
    if (grid) {
        const QString lineEffect = Opposite(h.actEffect);
        const bool cheques = in.docId == KindReceipt || payment;
        for (const Line& g : lines) {
            Voucher::Line l;
            // The grid holds the person in actId and the account above in underActId, the stored
            // line the reverse. Person 50 under account 7 is stored as actId 7 with persId 50, but
            // posted and settled on 50.
            const bool personal = g.underActId > 0;
            l.actId = personal ? g.underActId : g.actId;
            l.persId = personal ? g.actId : 0;
            l.grpId = groups.of(l.actId);
            // A payment line carries its own side, as its grid mixes both; elsewhere the line's
            // side follows from the header.
            l.actEffect = payment ? (g.effect == Credit ? Credit : Debit) : lineEffect;
            l.amt = g.amount;
            l.chqNo = cheques ? g.chqNo : QString();
            l.chqDate = cheques && g.chqDate.isValid() ? g.chqDate : in.today;
            l.drawnBank = in.docId == KindReceipt ? g.drawnBank : 0;
            l.docRmk = cheques ? g.remark.trimmed() : QString();
            InsertLine(yr, h.file1Id, l, in.today);
            hook(st, g.actId, g.underActId, h.docDate, h.costId, QStringLiteral("1"), l.amt, l.actEffect);
            parties.append({g.actId, l.actEffect, l.amt});
        }
    } else {
        // Deposit and withdrawal: the cash account is the other side.
        Voucher::Line l;
        l.actId = kCashAccount;
        l.grpId = kCashGroup;
        l.actEffect = Opposite(h.actEffect);
        l.amt = h.docAmt;
        l.chqDate = in.today;
        InsertLine(yr, h.file1Id, l, in.today);
        hook(st, kCashAccount, 0, h.docDate, h.costId, QStringLiteral("1"), l.amt, l.actEffect);
        if (in.docId == KindCashDeposit) {
            // A deposit without notes still gets one row, for coins with the count 0.
            if (sameAmount(notesTotal(in.notes), 0)) {
                InsertNote(yr, h.file1Id, {kCoins, 0});
            } else {
                for (const Note& n : in.notes)
                    if (n.nos > 0)
                        InsertNote(yr, h.file1Id, n);
            }
        }
    }
    if (in.probe)
        in.probe(Probe::LinesWritten);

    // The voucher's total: the payment's is its credit side.
    r.total = h.docAmt;
    // The header holds just the first line's amount, which need not be the whole. With debits of
    // 70 and 30 against a credit of 100, docAmt is 70 and the total 100.
    if (payment) {
        r.total = 0;
        for (const Line& l : in.lines)
            if (l.effect == Credit)
                r.total += l.amount;
    }
    // The document the voucher was made from follows its total.
    if (old) {
        // Looked up for a change alone. A receipt carries its new total to the trade document, a
        // payment to the commission entry; other kinds leave their origin as it is.
        const Origin o = ReadOrigin(yr, h.file1Id);
        if (in.docId == KindReceipt && o.isTradeDocument())
            yr.execute(QStringLiteral("Update SP set AmtRct = ? where SPId = ?"), {r.total, o.trnId}, kSaveStep);
        else if (payment && o.isCommission())
            yr.execute(QStringLiteral("Update CommEnt set Commission = ? where CommEntId = ?"), {r.total, o.trnId},
                       kSaveStep);
    }
    if (in.probe)
        in.probe(Probe::BeforeCommit);
    t.commit();

    r.status = Status::Saved;
    r.file1Id = h.file1Id;
    r.docNo = h.docNo;
    // Built after the commit and with the final number in h, which may differ from the one entered
    // if that was already taken.
    r.billWise = billWiseSteps(st, h, parties, old ? storedParties(*old) : QList<Party>{}, in.newVoucher, in.today);
    return r;
}

Result Save(AppState& st, Input& in)
{
    Result r;
    r.refusal = Check(in);
    if (r.refusal.refused()) {
        Msg::show({r.refusal.title, r.refusal.text, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        r.status = Status::Refused;
        return r;
    }
    const SavePolicy::Boxes boxes{[&](const DbError&) { return concurrentBox(in.docId); }, otherBox};
    // A false result means the save did not go through; r is returned as it stands and the
    // document date is left alone.
    if (!SavePolicy::RunFor(
            r, [&] { r = Write(st, in); }, boxes))
        return r;
    // Moves the session's document date to the one just saved. A voucher found gone does not move
    // it.
    if (r.saved())
        st.gdtDocDate = in.docDate;
    return r;
}

// Meant to be called after a successful save with the steps from its result, in their order:
// removals come before the entries for current parties.
void RunBillWise(AppState& st, const QList<BillWiseStep>& steps, const BillWiseDialog& dialog)
{
    Connection& mst = *st.gcnMst;
    Connection& yr = *st.gcnYear;
    for (const BillWiseStep& s : steps) {
        switch (s.op) {
        case BillWiseStep::Op::Remove: {
            // Each removal commits by itself, so a failure in a later step does not bring the
            // removed items back.
            Transaction t(yr);
            BillWise::DeleteDocumentItems(yr, s.doc);
            t.commit();
            break;
        }
        case BillWiseStep::Op::Edit: {
            // Items that need the negative rewrite are written without asking the user; the others
            // go to the dialog with "2" for a change. Without a dialog they are left as they are.
            if (BillWise::NeedsNegativeRewrite(BillWise::SettledOf(yr, s.doc)))
                BillWise::SaveNegative(mst, yr, s.doc);
            else if (dialog)
                dialog(s.doc, QStringLiteral("2"));
            break;
        }
        case BillWiseStep::Op::New:
            if (dialog)
                dialog(s.doc, QStringLiteral("1"));
            break;
        }
    }
}

// Reports database errors by a message and a status instead of letting DbError out, unlike Write.
Status Delete(AppState& st, long long file1Id)
{
    Connection& yr = *st.gcnYear;
    try {
        Transaction t(yr);
        const std::optional<Record> r = Read(yr, file1Id);
        if (!r) {
            t.rollback();
            return Status::Gone;
        }
        const Header& h = r->header;
        const QDate today = QDate::currentDate();
        // Here the bill-wise items go in the same transaction as the voucher, so either both are
        // deleted or neither is.
        for (const Party& p : storedParties(*r))
            if (takesBillWise(st, p.actId))
                BillWise::DeleteDocumentItems(yr, billDoc(st, h, p, today));
        // Uses the record read above, which also supplies the header values still needed once
        // DeleteVoucher has run.
        unpost(st, *r);
        DeleteVoucher(yr, file1Id);
        const Origin o = ReadOrigin(yr, file1Id);
        const bool linked = h.docId == KindReceipt || h.docId == KindPayment || h.docId == KindJournal;
        if (linked && o.linkRowId > 0) {
            // Undoes what the voucher left at its origin: a receipt sets the received amount back
            // to 0, while a payment deletes the commission entry itself, which Write would merely
            // have updated.
            if (h.docId == KindReceipt && o.isTradeDocument())
                yr.execute(QStringLiteral("Update SP set AmtRct = 0 where SPId = ?"), {o.trnId}, kSaveStep);
            else if (h.docId == KindPayment && o.isCommission())
                yr.execute(QStringLiteral("Delete from CommEnt where CommEntId = ?"), {o.trnId}, kSaveStep);
            else if (h.docId == KindJournal && o.isTradeDocument()) {
                // The journal's linkId tells which column of the trade document it belongs to;
                // linkId 4, for example, resets SurVal. Any other value leaves SP alone, though
                // the link row below is still deleted.
                const char* column = h.linkId == 3   ? "SurRate"
                                     : h.linkId == 4 ? "SurVal"
                                     : h.linkId == 5 ? "LinkId"
                                                     : nullptr;
                if (column)
                    yr.execute(QStringLiteral("Update SP set %1 = 0 where SPId = ?").arg(QString::fromLatin1(column)),
                               {o.trnId}, kSaveStep);
            }
            yr.execute(QStringLiteral("Delete from MdlsDefM where MdlDefMId = ?"), {o.linkRowId}, kSaveStep);
        }
        t.commit();
        return Status::Deleted;
    } catch (const DbError& e) {
        // The transaction has gone out of scope before the handler runs, so no message box keeps
        // it open while waiting for the user.
        if (e.isConcurrency() || e.isIntegrity()) {
            // The record is out of reach here, so 0 stands for the kind and selects the wording
            // used for all but the payment.
            Msg::show(concurrentBox(0));
            return Status::Busy;
        }
        Msg::show(otherBox(e));
        return Status::Failed;
    }
}

}  // namespace VoucherSave
