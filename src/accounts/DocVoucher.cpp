/*
 * Turns a trade document into one File1 header and its File2 lines. Save first settles which
 * account takes each footer amount, moving those amounts out of the main line as it goes. It then
 * looks up the groups of these accounts, writes the header, and writes the lines last because they
 * carry the header's id. On a later save, earlier rows are matched by the tag in ChqNo and then
 * updated or deleted, and missing ones are added. TaxLines makes the same choice of accounts but
 * returns the tax amounts instead of writing lines.
 */
#include "accounts/DocVoucher.h"

#include "accounts/VoucherRecords.h"
#include "core/KeptRead.h"
#include "core/LibFun01.h"
#include "core/RowBatch.h"
#include "core/FactorySettings.h"
#include "core/SqlText.h"
#include "masters/PostingDefs.h"

#include <QSqlQuery>
#include <cmath>

namespace DocVoucher {
namespace {

// Fixed ids: the header of a cash document goes on the first pair, the rounding line on the
// second.
constexpr long long kCashGroup = 2;
constexpr long long kCashAccount = 1;
constexpr long long kRoundingGroup = 8;
constexpr long long kRoundingAccount = 26;
const QString kStep = QStringLiteral("Bill voucher");

// Rounds by way of the formatted text, so a stored amount is the number that FormatAmount shows.
double money(double v) { return LibFun01::FormatAmount(v).toDouble(); }

// The party's side of the voucher and the other side.
QString partySide(const Doc& d) { return d.partyCredited ? QStringLiteral("2") : QStringLiteral("1"); }
// A sale has the party on "1" and its goods on "2"; a purchase swaps the two.
QString otherSide(const Doc& d) { return d.partyCredited ? QStringLiteral("1") : QStringLiteral("2"); }

// A footer kind: its tag in File2.ChqNo, side, account and amount.
struct FooterLine {
    QString tag;
    QString effect;
    long long account = 0;
    double amount = 0;
    // Set once an earlier row with this tag is found; 0 means the row still has to be added.
    long long lineId = 0;
    // With no account the amount stays in the main line, and an amount of zero gets no row.
    bool posted() const { return account > 0 && amount > 0; }
};

long long groupOf(AppState& st, long long actId)
{
    return st.gcnMst
        ->value(QStringLiteral("Select ActGrpId from ActMst where ActId = ?"), {actId},
                QStringLiteral("Group of the account"))
        .toLongLong();
}

// The groups of a voucher's accounts, read at once: the party's through its
// group's row (0 when that row is gone), the others' as the account keeps it.
struct Groups {
    long long party = 0;
    QHash<long long, long long> of;
};

Groups groupsOf(AppState& st, const Doc& b, const Accounts& a)
{
    Groups g;
    // A group read for another account must not be used, so the ids have to match; otherwise the
    // party joins the query below.
    const bool partyKnown = b.partyId > 0 && b.partyGroup.actId == b.partyId;
    if (!b.cash && partyKnown)
        g.party = b.partyGroup.grpId;
    QList<long long> ids;
    if (!b.cash && !partyKnown)
        ids << b.partyId;
    // One account may serve several footer amounts, or be the party too, so its id is asked for
    // once.
    for (long long id : {a.discount, a.tax, a.cgst, a.sgst, a.igst, a.addOther, a.lessOther})
        if (id > 0 && !ids.contains(id))
            ids << id;
    if (ids.isEmpty())
        return g;
    KeptRead::EachRowByIds(*st.gcnMst,
                           QStringLiteral("Select ActMst.ActId, ActMst.ActGrpId, ActGrpMst.ActGrpId from ActMst "
                                          "left join ActGrpMst on ActGrpMst.ActGrpId = ActMst.ActGrpId"),
                           {}, QStringLiteral("ActMst.ActId"), ids, {}, QStringLiteral("Groups of the accounts"),
                           [&](const QSqlQuery& q) {
                               const long long id = q.value(0).toLongLong();
                               // The first row for an account wins; a later one with the same id
                               // is ignored.
                               if (g.of.contains(id))
                                   return;
                               g.of.insert(id, q.value(1).toLongLong());
                               if (!b.cash && !partyKnown && id == b.partyId)
                                   g.party = q.value(2).toLongLong();
                           });
    return g;
}

// The tax left for the tax (VAT) account: all but the GST that has its own.
double otherTax(const Doc& b, const Accounts& a)
{
    // With taxTotal 180, CGST 90 and SGST 90, where only CGST has an account, 180 - 90 leaves 90
    // for the tax account.
    return money(b.taxTotal - (a.cgst > 0 ? b.gst.cgst : 0) - (a.sgst > 0 ? b.gst.sgst : 0) -
                 (a.igst > 0 ? b.gst.igst : 0));
}

Accounts footerAccounts(AppState& st, const Doc& b, double& mainLine)
{
    Accounts a;
    // With no footer amount there is nothing to split: the main line keeps the rounded net,
    // rounding included.
    if (!(b.discountTotal > 0 || b.taxTotal > 0 || b.addOther > 0 || b.lessOther > 0))
        return a;
    // For example, goods 1000, discount 50 and CGST and SGST of 23.75 each give a net of 997.50,
    // rounded to 998 with roundOff 0.50. With an account for each, the main line goes 998 - 0.50 -
    // 23.75 - 23.75 + 50 and ends at the 1000 of the goods.
    mainLine -= b.roundOff;
    const auto def = PostingDefs::InForce(*st.gcnSet, st.gintNewId, st.gintOldId, b.docId, b.docDate);
    // These pointers, the amounts below and kGstComponents are paired by index, so the three must
    // keep the same order.
    long long* gstAccounts[] = {&a.cgst, &a.sgst, &a.igst};
    const double gst[] = {money(b.gst.cgst), money(b.gst.sgst), money(b.gst.igst)};
    for (int i = 0; i < 3; ++i) {
        const FactorySettings::GstComponent& g = FactorySettings::kGstComponents[i];
        // With no definition the factory one holds: each GST to its own account.
        if (gst[i] > 0 && (*gstAccounts[i] = def ? def->account(2, QString::fromLatin1(g.sTaxType)) : g.actId) > 0) {
            FactorySettings::EnsureGstAccount(*st.gcnMst, st.gintNewId, st.gintOldId, *gstAccounts[i]);
            // A GST left without an account is not taken off here; it counts in otherTax instead.
            mainLine -= gst[i];
        }
    }
    // Discount, other tax and charges take their accounts from the definition alone, so without
    // one they stay in the main line.
    if (!def)
        return a;
    if (b.discountTotal > 0 && (a.discount = def->account(1)) > 0)
        mainLine += b.discountTotal;
    // otherTax depends on the GST accounts chosen in the loop, so this has to come after it.
    if (otherTax(b, a) > 0 && (a.tax = def->account(2, QStringLiteral("1"))) > 0)
        mainLine -= otherTax(b, a);
    if (b.addOther > 0 && (a.addOther = def->account(5)) > 0)
        mainLine -= b.addOther;
    // The return moves together with the less-other amount; writeLines posts the same sum, and the
    // two must stay alike for the voucher to balance.
    if (b.lessOther > 0 && (a.lessOther = def->account(6)) > 0)
        mainLine += b.lessOther + b.salesReturn;
    return a;
}

long long writeHeader(AppState& st, const Doc& b, const Groups& groups)
{
    Connection& yr = *st.gcnYear;
    long long grp = kCashGroup;
    long long act = kCashAccount;
    if (!b.cash) {
        act = b.partyId;
        grp = groups.party;
    }
    Voucher::Header h = Voucher::DocHeader(st, b.docId, b.docPref, b.docNo, b.docDate);
    h.grpId = grp;
    h.actId = act;
    h.actEffect = partySide(b);
    h.docAmt = money(b.roundedNet);
    h.costId = b.costId;
    // The key was taken for a header not yet written, so there is no row to look for.
    if (b.fresh) {
        h.file1Id = b.file1Id;
        Voucher::InsertHeader(yr, h, false);
        return h.file1Id;
    }
    if (b.file1Id > 0 && yr.exists(QStringLiteral("Select 1 from File1 where File1Id = ?"), {b.file1Id})) {
        if (b.repost) {
            yr.execute(QStringLiteral("Update File1 set DocAmt = ? where File1Id = ?"), {h.docAmt, b.file1Id}, kStep);
            return b.file1Id;
        }
        h.file1Id = b.file1Id;
        Voucher::UpdateHeader(yr, h, false);
        return b.file1Id;
    }
    // Also reached when file1Id names a header that is gone; the voucher then gets a new key,
    // which Save links to the document.
    h.file1Id = b.keys ? b.keys->take(QStringLiteral("File1"), QStringLiteral("File1Id"))
                       : yr.nextKey(QStringLiteral("File1"), QStringLiteral("File1Id"));
    Voucher::InsertHeader(yr, h, false);
    return h.file1Id;
}

// The voucher's new lines, written together.
class NewLines {
public:
    NewLines(Connection& yr, SaveKeys* keys, long long file1Id)
        : m_yr(yr), m_keys(keys), m_file1Id(file1Id), m_rows(yr, QStringLiteral("File2"), kStep)
    {
    }
    void add(long long grp, long long act, const QString& effect, double amt, const QString& tag)
    {
        m_rows.add(LineRow(m_keys ? m_keys->take(QStringLiteral("File2"), QStringLiteral("File2Id"))
                                  : m_yr.nextKey(QStringLiteral("File2"), QStringLiteral("File2Id")),
                           m_file1Id, grp, act, effect, amt, tag));
        // A key read from the table needs the row before it is read again.
        if (!m_keys)
            write();
    }
    // Rows whose keys come from m_keys wait in the batch until this is called.
    void write() { m_rows.flush(); }

private:
    Connection& m_yr;
    SaveKeys* m_keys;
    long long m_file1Id;
    RowBatch m_rows;
};

// A fresh voucher has no lines to read: what it adds is all it has.
void writeLines(AppState& st, const Doc& b, long long file1Id, const Accounts& acc, const Groups& groups,
                double mainLineAmt)
{
    Connection& yr = *st.gcnYear;
    // Without any footer account the main line takes the whole rounded net, not the figure from
    // which footerAccounts has already taken the rounding.
    const double mainAmt = acc.any() ? mainLineAmt : b.roundedNet;
    // Each amount here must equal what footerAccounts moved out of the main line. In the sale of
    // 998 above, the credits are 1000 + 23.75 + 23.75 + 0.50 = 1048, and the debits are the
    // party's 998 plus the discount of 50.
    FooterLine footer[] = {
        {QStringLiteral("6"), partySide(b), acc.discount, b.discountTotal},
        {QStringLiteral("7"), otherSide(b), acc.tax, otherTax(b, acc)},
        {QStringLiteral("18"), otherSide(b), acc.cgst, money(b.gst.cgst)},
        {QStringLiteral("19"), otherSide(b), acc.sgst, money(b.gst.sgst)},
        {QStringLiteral("20"), otherSide(b), acc.igst, money(b.gst.igst)},
        {QStringLiteral("8"), otherSide(b), acc.addOther, b.addOther},
        {QStringLiteral("9"), partySide(b), acc.lessOther, b.lessOther + b.salesReturn},
    };

    long long mainLineId = 0;
    struct Existing {
        long long id;
        QString tag;
    };
    QList<Existing> lines;
    if (!b.fresh) {
        QSqlQuery q = yr.exec(QStringLiteral("Select File2Id, ChqNo from File2 where File1Id = ? order by File2Id"),
                              {file1Id}, kStep);
        // Tags have at most two characters, so the rest of ChqNo is cut off before comparing.
        while (q.next())
            lines.append({q.value(0).toLongLong(), q.value(1).toString().left(2).trimmed()});
    }
    // The voucher's own rounding line is the one tagged as such; a footer line a
    // definition posts to the rounding account stays the footer's.
    long long roundLine = 0;
    for (const Existing& line : lines)
        if (line.tag == QLatin1String("17") && roundLine == 0)
            roundLine = line.id;
    // Lines deleted below free their keys for the new ones: those read as taken.
    NewLines added(yr, lines.isEmpty() ? b.keys : nullptr, file1Id);
    for (const Existing& line : lines) {
        // The rounding line is settled after this loop, where its side may change too.
        if (line.id == roundLine)
            continue;
        // The main line is the one without a tag; it keeps its side and takes the document's
        // current account and amount.
        if (line.tag.isEmpty()) {
            mainLineId = line.id;
            yr.execute(QStringLiteral("Update File2 set Amt = ?, GrpId = ?, ActId = ? where File2Id = ?"),
                       {money(mainAmt), b.mainGroup, b.mainAccount, line.id}, kStep);
            continue;
        }
        for (FooterLine& f : footer) {
            if (f.tag != line.tag)
                continue;
            // Marks the tag as found, so that the loop further down does not add a second row for
            // it.
            f.lineId = line.id;
            // The amount has gone or has lost its account, in which case the main line carries it
            // again.
            if (!f.posted())
                yr.execute(QStringLiteral("Delete from File2 where File2Id = ?"), {line.id}, kStep);
            else
                yr.execute(QStringLiteral("Update File2 set GrpId = ?, ActId = ?, Amt = ? where File2Id = ?"),
                           {groups.of.value(f.account), f.account, money(f.amount), line.id}, kStep);
        }
    }
    if (mainLineId == 0)
        added.add(b.mainGroup, b.mainAccount, otherSide(b), mainAmt, QString());
    for (const FooterLine& f : footer)
        if (f.posted() && f.lineId == 0)
            added.add(groups.of.value(f.account), f.account, f.effect, f.amount, f.tag);

    // With no footer account the rounding is already inside the main line, so a line of its own
    // would count it twice.
    if (acc.any() && b.roundOff != 0) {
        // The sign picks the side and the amount is stored positive: a sale rounded down by 0.30
        // gets a debit of 0.30.
        const QString effect = b.roundOff > 0 ? otherSide(b) : partySide(b);
        if (roundLine == 0)
            added.add(kRoundingGroup, kRoundingAccount, effect, std::abs(b.roundOff), QStringLiteral("17"));
        else if (b.repost)
            yr.execute(QStringLiteral("Update File2 set GrpId = ?, ActId = ?, ActEffect = ?, Amt = ?, ChqNo = '17' "
                                      "where File2Id = ?"),
                       {kRoundingGroup, kRoundingAccount, effect, money(std::abs(b.roundOff)), roundLine}, kStep);
        else
            yr.execute(QStringLiteral("Update File2 set GrpId = ?, ActId = ?, ActEffect = ?, Amt = ?, ChqNo = '17', "
                                      "ChqDate = ?, DrawnBank = 0, DocRmk = '' where File2Id = ?"),
                       {kRoundingGroup, kRoundingAccount, effect, money(std::abs(b.roundOff)), QDate::currentDate(),
                        roundLine},
                       kStep);
    } else if (roundLine != 0) {
        // An earlier save left a rounding line that no longer applies.
        yr.execute(QStringLiteral("Delete from File2 where File2Id = ?"), {roundLine}, kStep);
    }
    // Rows gathered under the save's keys reach File2 here, so this must stay the last step.
    added.write();
}

}  // namespace

QList<TaxLine> TaxLines(AppState& st, const Doc& doc, double& mainLine)
{
    // Has to run first: it fills the accounts that otherTax and the table below read, and reduces
    // the caller's mainLine.
    const Accounts a = footerAccounts(st, doc, mainLine);
    const struct {
        const char* tag;
        long long account;
        double amount;
    } taxes[] = {{"7", a.tax, otherTax(doc, a)},
                 {"18", a.cgst, money(doc.gst.cgst)},
                 {"19", a.sgst, money(doc.gst.sgst)},
                 {"20", a.igst, money(doc.gst.igst)}};
    QList<TaxLine> out;
    // The same test as FooterLine::posted, so a tax without an account gives no line and stays in
    // mainLine.
    for (const auto& t : taxes)
        if (t.account > 0 && t.amount > 0)
            out << TaxLine{QString::fromLatin1(t.tag), groupOf(st, t.account), t.account, t.amount};
    return out;
}

Written Save(AppState& st, const Doc& bill)
{
    Written w;
    // footerAccounts works on this figure in place, so it must start from the rounded net.
    w.mainLineAmt = bill.roundedNet;
    w.accounts = footerAccounts(st, bill, w.mainLineAmt);
    // Needs the accounts just found, and gives the party's group for the header as well as the
    // groups for the lines.
    const Groups groups = groupsOf(st, bill, w.accounts);
    w.file1Id = writeHeader(st, bill, groups);
    // A fresh voucher's key is already on the document, while any other save may just have given
    // the voucher a new one.
    if (!bill.fresh)
        st.gcnYear->execute(QStringLiteral("Update SP set File1Id = ? where SPId = ?"), {w.file1Id, bill.spId}, kStep);
    writeLines(st, bill, w.file1Id, w.accounts, groups, w.mainLineAmt);
    return w;
}

ColumnRow LineRow(long long file2Id, long long file1Id, long long grp, long long act, const QString& effect, double amt,
                  const QString& tag)
{
    ColumnRow r;
    r.set("File2Id", file2Id);
    r.set("File1Id", file1Id);
    r.set("GrpId", grp);
    r.set("ActId", act);
    r.set("ActEffect", effect);
    // Rounding happens here, so callers may pass a raw amount.
    r.set("Amt", money(amt));
    r.set("ChqNo", tag);
    r.set("ChqDate", QDate::currentDate());
    r.set("DrawnBank", 0);
    r.set("DocRmk", QString());
    return r;
}

}  // namespace DocVoucher
