/*
 * Reads receipts or payments from File1 and File2 and writes them as VOUCHER elements through a
 * TallyXml. Accounts() has to run first: its map supplies the ledger names and group types that
 * Write() hands on to VoucherBlock(). Write() loads the vouchers, then their lines, joins the two
 * in memory and lets TallyProgress::messages wrap each block in a message. Signs follow one
 * convention: a debit is deemed positive and carries a negated amount, a credit is not and carries
 * a plain one. Nothing here flushes the writer, so a caller that streams must call flush() at the
 * end.
 */
#include "exchange/TallyVouchers.h"

#include "exchange/TallyMasters.h"

#include <QHash>

namespace TallyVouchers {

namespace {

// Both party and own go in as they are: party is a ledger name already escaped by Accounts(), own
// an amount already signed by VoucherBlock(). Passing party through TallyXml::text() as well would
// turn "&lt;" into "&amp;lt;".
void bankAllocation(TallyXml& x, const Voucher& v, const QString& party, const QString& own)
{
    // Year, month and day without separators: 5 April 2024 becomes 20240405. An invalid QDate
    // gives an empty string, and so empty date elements.
    const QString date = v.date.toString(QStringLiteral("yyyyMMdd"));
    x.line(7, QStringLiteral("<BANKALLOCATIONS.LIST>"));
    x.line(8, QStringLiteral("<DATE>%1</DATE>").arg(date));
    x.line(8, QStringLiteral("<INSTRUMENTDATE>%1</INSTRUMENTDATE>").arg(date));
    x.line(8, QStringLiteral("<NAME>03467ce1-fc93-401a-aa5d-d7634a9fd480</NAME>"));
    x.line(8, QStringLiteral("<TRANSACTIONTYPE>Cheque/DD</TRANSACTIONTYPE>"));
    x.line(8, QStringLiteral("<PAYMENTFAVOURING>%1</PAYMENTFAVOURING>").arg(party));
    x.line(8, QStringLiteral("<UNIQUEREFERENCENUMBER></UNIQUEREFERENCENUMBER>"));
    x.line(8, QStringLiteral("<STATUS>No</STATUS>"));
    x.line(8, QStringLiteral("<PAYMENTMODE>Transacted</PAYMENTMODE>"));
    x.line(8, QStringLiteral("<BANKPARTYNAME>%1</BANKPARTYNAME>").arg(party));
    x.values(8,
             {QStringLiteral("ISCONNECTEDPAYMENT"), QStringLiteral("ISSPLIT"), QStringLiteral("ISCONTRACTUSED"),
              QStringLiteral("ISACCEPTEDWITHWARNING"), QStringLiteral("ISTRANSFORCED")},
             QStringLiteral("No"));
    // Only a payment carries its cheque number, escaped because it is stored text; a receipt gets
    // a single blank even when its ChqNo holds something.
    x.line(8, QStringLiteral("<CHEQUEPRINTED>%1</CHEQUEPRINTED>")
                  .arg(v.payment ? TallyXml::text(v.chequeNo) : QStringLiteral(" ")));
    x.line(8, QStringLiteral("<AMOUNT>%1</AMOUNT>").arg(own));
    x.line(8, QStringLiteral("<CONTRACTDETAILS.LIST>        </CONTRACTDETAILS.LIST>"));
    x.line(8, QStringLiteral("<BANKSTATUSINFO.LIST>        </BANKSTATUSINFO.LIST>"));
    x.line(7, QStringLiteral("</BANKALLOCATIONS.LIST>"));
}

// The bank details are written only for a group type of exactly "BANK", case included. Other
// types, and the empty one of an account missing from the map, get the list element with nothing
// but blanks in it.
void allocationOrEmpty(TallyXml& x, const Voucher& v, const QString& groupType, const QString& party,
                       const QString& own)
{
    if (groupType == QLatin1String("BANK"))
        bankAllocation(x, v, party, own);
    else
        x.line(7, QStringLiteral("<BANKALLOCATIONS.LIST>       </BANKALLOCATIONS.LIST>"));
}

// Decides by exclusion: whatever is not one of these four group types is a party ledger. An
// account without a group has an empty type and so counts as one too.
bool partyLedger(const QString& groupType)
{
    static const QStringList books{QStringLiteral("SALE"), QStringLiteral("PURC"), QStringLiteral("EXPN"),
                                   QStringLiteral("INCO")};
    return !books.contains(groupType);
}

}  // namespace

QHash<long long, Account> Accounts(AppState& st)
{
    QHash<long long, Account> out;
    const TallyMasters::LedgerNames names = TallyMasters::ReadLedgerNames(st);
    // The left joins keep accounts that have no group or no details row, their missing columns
    // ending up as empty strings. Inner joins would drop them from the map, and vouchers on them
    // would be written with an empty LEDGERNAME.
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT a.ActId, a.ActName, g.ActGrpType, d.MAdd1, d.MAdd2, d.MCity, d.MState FROM ActMst a "
                       "LEFT JOIN ActGrpMst g ON g.ActGrpId = a.ActGrpId LEFT JOIN ActDet d ON d.ActId = a.ActId "
                       "WHERE a.NewId = ?"),
        {st.gintNewId}, QStringLiteral("Export_WriteRct"));
    // The name from ReadLedgerNames wins; the account's own name is only the fallback for an id it
    // lacks. Escaping is done here once, so users of the map write these strings as they stand.
    while (q.next())
        out.insert(q.value(0).toLongLong(),
                   {names.byId.value(q.value(0).toLongLong(), TallyXml::name(q.value(1).toString())),
                    q.value(2).toString(), TallyXml::name(q.value(3).toString()), TallyXml::name(q.value(4).toString()),
                    TallyXml::name(q.value(5).toString()), TallyXml::name(q.value(6).toString())});
    return out;
}

// Works from the voucher and the map alone, without the database. An id that is not in accounts
// yields a default Account, so its entry is still written, but with an empty name.
void VoucherBlock(TallyXml& x, const Voucher& v, const QHash<long long, Account>& accounts)
{
    const Account own = accounts.value(v.actId);
    // The bank details have room for one party, so the first line's account stands for them all.
    // The empty check is needed because first() must not be called on an empty list.
    const QString party = v.lines.isEmpty() ? QString() : accounts.value(v.lines.first().actId).name;
    // A receipt debits its own account, a payment credits it.
    const bool ownPositive = !v.payment;
    // For 125.50 a payment gives "125.50" and a receipt "-125.5". The one string serves the
    // voucher level, the last entry and the bank allocation, so the three cannot disagree.
    const QString ownAmount = v.payment ? TallyXml::amount(v.amount) : TallyXml::negated(v.amount);
    const QString date = v.date.toString(QStringLiteral("yyyyMMdd"));
    const QString kind = v.payment ? QStringLiteral("Payment") : QStringLiteral("Receipt");
    // The own account stands twice: at the voucher's level and as its last entry.
    const auto ownSides = [&](int indent) {
        x.line(indent, QStringLiteral("<LEDGERNAME>%1</LEDGERNAME>").arg(own.name));
        x.line(indent, QStringLiteral("<GSTCLASS/>"));
        x.flag(indent, QStringLiteral("ISDEEMEDPOSITIVE"), ownPositive);
        x.line(indent, QStringLiteral("<LEDGERFROMITEM>No</LEDGERFROMITEM>"));
        x.line(indent, QStringLiteral("<REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>"));
        x.line(indent, QStringLiteral("<ISPARTYLEDGER>Yes</ISPARTYLEDGER>"));
        x.flag(indent, QStringLiteral("ISLASTDEEMEDPOSITIVE"), ownPositive);
        x.line(indent, QStringLiteral("<ISCAPVATTAXALTERED>No</ISCAPVATTAXALTERED>"));
        x.line(indent, QStringLiteral("<AMOUNT>%1</AMOUNT>").arg(ownAmount));
    };

    x.line(6,
           QStringLiteral("<VOUCHER VCHTYPE=\"%1\" ACTION=\"Create\" OBJVIEW=\"Accounting Voucher View\">").arg(kind));
    x.line(6, QStringLiteral("<OLDAUDITENTRYIDS.LIST TYPE=\"Number\">"));
    x.line(7, QStringLiteral("<OLDAUDITENTRYIDS>-1</OLDAUDITENTRYIDS>"));
    x.line(6, QStringLiteral("</OLDAUDITENTRYIDS.LIST>"));
    x.line(6, QStringLiteral("<DATE>%1</DATE>").arg(date));
    x.line(6, QStringLiteral("<GUID></GUID>"));
    // The remark goes through name(), which drops characters by RemSpclChr before it escapes the
    // angle brackets. The voucher number below goes through text(), which drops nothing and writes
    // "&" as an entity too.
    x.line(6, QStringLiteral("<NARRATION>%1</NARRATION>").arg(TallyXml::name(v.remark)));
    x.line(6, QStringLiteral("<VOUCHERTYPENAME>%1</VOUCHERTYPENAME>").arg(kind));
    x.line(6, QStringLiteral("<VOUCHERNUMBER>%1</VOUCHERNUMBER>").arg(TallyXml::text(v.number)));
    ownSides(6);
    allocationOrEmpty(x, v, own.groupType, party, ownAmount);
    for (const char* l : {"<CSTFORMISSUETYPE/>", "<CSTFORMRECVTYPE/>", "<FBTPAYMENTTYPE>Default</FBTPAYMENTTYPE>",
                          "<PERSISTEDVIEW>Accounting Voucher View</PERSISTEDVIEW>", "<VCHGSTCLASS/>"})
        x.line(6, QString::fromLatin1(l));
    x.values(6,
             {QStringLiteral("DIFFACTUALQTY"), QStringLiteral("ISMSTFROMSYNC"), QStringLiteral("ASORIGINAL"),
              QStringLiteral("AUDITED"), QStringLiteral("FORJOBCOSTING"), QStringLiteral("ISOPTIONAL")},
             QStringLiteral("No"));
    x.line(6, QStringLiteral("<EFFECTIVEDATE>%1</EFFECTIVEDATE>").arg(date));
    x.values(6,
             {QStringLiteral("USEFOREXCISE"),
              QStringLiteral("ISFORJOBWORKIN"),
              QStringLiteral("ALLOWCONSUMPTION"),
              QStringLiteral("USEFORINTEREST"),
              QStringLiteral("USEFORGAINLOSS"),
              QStringLiteral("USEFORGODOWNTRANSFER"),
              QStringLiteral("USEFORCOMPOUND"),
              QStringLiteral("USEFORSERVICETAX"),
              QStringLiteral("ISEXCISEVOUCHER"),
              QStringLiteral("EXCISETAXOVERRIDE"),
              QStringLiteral("USEFORTAXUNITTRANSFER"),
              QStringLiteral("EXCISEOPENING"),
              QStringLiteral("USEFORFINALPRODUCTION"),
              QStringLiteral("ISTDSOVERRIDDEN"),
              QStringLiteral("ISTCSOVERRIDDEN"),
              QStringLiteral("ISTDSTCSCASHVCH"),
              QStringLiteral("INCLUDEADVPYMTVCH"),
              QStringLiteral("ISSUBWORKSCONTRACT"),
              QStringLiteral("ISVATOVERRIDDEN"),
              QStringLiteral("IGNOREORIGVCHDATE"),
              QStringLiteral("ISSERVICETAXOVERRIDDEN"),
              QStringLiteral("ISISDVOUCHER"),
              QStringLiteral("ISEXCISEOVERRIDDEN"),
              QStringLiteral("ISEXCISESUPPLYVCH"),
              QStringLiteral("ISGSTOVERRIDDEN"),
              QStringLiteral("GSTNOTEXPORTED"),
              QStringLiteral("ISVATPRINCIPALACCOUNT"),
              QStringLiteral("ISBOENOTAPPLICABLE"),
              QStringLiteral("ISSHIPPINGWITHINSTATE"),
              QStringLiteral("ISOVERSEASTOURISTTRANS"),
              QStringLiteral("ISCANCELLED")},
             QStringLiteral("No"));
    x.line(6, QStringLiteral("<HASCASHFLOW>Yes</HASCASHFLOW>"));
    x.values(6,
             {QStringLiteral("ISPOSTDATED"), QStringLiteral("USETRACKINGNUMBER"), QStringLiteral("ISINVOICE"),
              QStringLiteral("MFGJOURNAL"), QStringLiteral("HASDISCOUNTS"), QStringLiteral("ASPAYSLIP"),
              QStringLiteral("ISCOSTCENTRE"), QStringLiteral("ISSTXNONREALIZEDVCH"),
              QStringLiteral("ISEXCISEMANUFACTURERON"), QStringLiteral("ISBLANKCHEQUE"), QStringLiteral("ISVOID"),
              QStringLiteral("ISONHOLD"), QStringLiteral("ORDERLINESTATUS"), QStringLiteral("VATISAGNSTCANCSALES"),
              QStringLiteral("VATISPURCEXEMPTED"), QStringLiteral("ISVATRESTAXINVOICE"),
              QStringLiteral("VATISASSESABLECALCVCH")},
             QStringLiteral("No"));
    x.line(6, QStringLiteral("<ISVATDUTYPAID>Yes</ISVATDUTYPAID>"));
    x.values(6,
             {QStringLiteral("ISDELIVERYSAMEASCONSIGNEE"), QStringLiteral("ISDISPATCHSAMEASCONSIGNOR"),
              QStringLiteral("ISDELETED"), QStringLiteral("CHANGEVCHMODE")},
             QStringLiteral("No"));
    // Each voucher keeps ids of its own, so that one import does not fold
    // the vouchers of a kind into one.
    x.line(6, QStringLiteral("<ALTERID> 7</ALTERID>"));
    x.line(6, QStringLiteral("<MASTERID> %1</MASTERID>").arg(v.id));
    // The kind, then the id padded to twelve digits: payment 345 gives 68000000000345, receipt 345
    // gives 67000000000345. Twelve is a minimum width; a longer id is written in full and
    // lengthens the key.
    x.line(
        6,
        QStringLiteral("<VOUCHERKEY>%1%2</VOUCHERKEY>").arg(v.payment ? 68 : 67).arg(v.id, 12, 10, QLatin1Char('0')));
    x.blankPairs(6,
                 {QStringLiteral("EXCLUDEDTAXATIONS.LIST"), QStringLiteral("OLDAUDITENTRIES.LIST"),
                  QStringLiteral("ACCOUNTAUDITENTRIES.LIST"), QStringLiteral("AUDITENTRIES.LIST"),
                  QStringLiteral("DUTYHEADDETAILS.LIST"), QStringLiteral("SUPPLEMENTARYDUTYHEADDETAILS.LIST"),
                  QStringLiteral("INVOICEDELNOTES.LIST"), QStringLiteral("INVOICEORDERLIST.LIST"),
                  QStringLiteral("INVOICEINDENTLIST.LIST"), QStringLiteral("ATTENDANCEENTRIES.LIST"),
                  QStringLiteral("ORIGINVOICEDETAILS.LIST"), QStringLiteral("INVOICEEXPORTLIST.LIST"),
                  QStringLiteral("INVOICEEXPORTLIST.LIST")},
                 6);

    for (const Line& l : v.lines) {
        const Account a = accounts.value(l.actId);
        // An effect other than "1" or "2" leaves both false; the entry then names its ledger but
        // has no deemed-positive flags and no AMOUNT.
        const bool credit = l.effect == QLatin1String("2"), debit = l.effect == QLatin1String("1");
        x.line(6, QStringLiteral("<ALLLEDGERENTRIES.LIST>"));
        x.line(8, QStringLiteral("<LEDGERNAME>%1</LEDGERNAME>").arg(a.name));
        if (credit || debit)
            x.flag(8, QStringLiteral("ISDEEMEDPOSITIVE"), debit);
        x.line(8, QStringLiteral("<LEDGERFROMITEM>No</LEDGERFROMITEM>"));
        x.line(6, QStringLiteral("<REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>"));
        x.flag(6, QStringLiteral("ISPARTYLEDGER"), partyLedger(a.groupType));
        if (credit || debit)
            x.flag(8, QStringLiteral("ISLASTDEEMEDPOSITIVE"), debit);
        x.line(6, QStringLiteral("<ISCAPVATTAXALTERED>No</ISCAPVATTAXALTERED>"));
        // In a receipt of 500 with a single credit line, the line's 500.00 and the own account's
        // -500 cancel out.
        if (credit || debit)
            x.line(6, QStringLiteral("<AMOUNT>%1</AMOUNT>")
                          .arg(debit ? TallyXml::negated(l.amount) : TallyXml::amount(l.amount)));
        x.line(6, QStringLiteral("</ALLLEDGERENTRIES.LIST>"));
    }

    x.line(6, QStringLiteral("<ALLLEDGERENTRIES.LIST>"));
    x.line(7, QStringLiteral("<OLDAUDITENTRYIDS.LIST TYPE=\"Number\">"));
    x.line(8, QStringLiteral("<OLDAUDITENTRYIDS>-1</OLDAUDITENTRYIDS>"));
    x.line(7, QStringLiteral("</OLDAUDITENTRYIDS.LIST>"));
    ownSides(7);
    x.line(7, QStringLiteral("<SERVICETAXDETAILS.LIST>       </SERVICETAXDETAILS.LIST>"));
    allocationOrEmpty(x, v, own.groupType, party, ownAmount);
    // Skips the first two standard lists, SERVICETAXDETAILS.LIST and BANKALLOCATIONS.LIST, because
    // they have just been written above; the other 21 follow as blank pairs. The 2 depends on the
    // order in TallyXml::standardListTags(), so a change there must be matched here.
    x.blankPairs(7, TallyXml::standardLists().mid(2), 7);
    x.line(6, QStringLiteral("</ALLLEDGERENTRIES.LIST>"));
    x.line(6, QStringLiteral("</VOUCHER>"));
}

// Both queries are read to their end before the first block is written, so all the chosen vouchers
// are in memory at once, even when the XML itself is streamed.
void Write(AppState& st, TallyXml& x, bool payments, const QDate& from, const QDate& to,
           const QHash<long long, Account>& accounts, const Progress& p)
{
    p.say(payments ? QStringLiteral("Payment ...") : QStringLiteral("Receipt ..."));
    const QString kind = payments ? QStringLiteral("68") : QStringLiteral("67");
    // Shared by both queries, so that lines are read for just the vouchers selected. The File1
    // prefix keeps the columns unambiguous once File2 is joined. Both end dates are included, and
    // args must keep the order of the placeholders.
    const QString where =
        QStringLiteral("File1.NewId = ? AND File1.OldId = ? AND File1.SttsId = ? AND File1.DocId = ? AND "
                       "File1.DocDate >= ? AND File1.DocDate <= ?");
    const QVariantList args{st.gintNewId, st.gintOldId, st.gstrSttsId, kind, from, to};
    QList<Voucher> vouchers;
    // Position in vouchers by File1Id. Positions stay right while the list grows, whereas pointers
    // into it could dangle after a reallocation.
    QHash<long long, qsizetype> at;
    QSqlQuery h = st.gcnYear->exec(QStringLiteral("SELECT File1Id, DocDate, DocPref, DocNo, DocRmk, ActId, DocAmt, "
                                                  "ChqNo FROM File1 WHERE ") +
                                       where + QStringLiteral(" ORDER BY DocDate, File1Id"),
                                   args, QStringLiteral("Export_WriteRct"));
    while (h.next()) {
        Voucher v;
        v.id = h.value(0).toLongLong();
        v.payment = payments;
        v.date = h.value(1).toDate();
        // Joined without a separator: a prefix "R/" and a number 15 give "R/15".
        v.number = h.value(2).toString() + h.value(3).toString();
        v.remark = h.value(4).toString();
        v.actId = h.value(5).toLongLong();
        v.amount = h.value(6).toDouble();
        v.chequeNo = h.value(7).toString();
        // Taken before the append, while size() is still the index this voucher is about to get: 0
        // for the first.
        at.insert(v.id, vouchers.size());
        vouchers.append(v);
    }
    // File2Id order can interleave the lines of different vouchers; the lookup by id sorts them
    // out and keeps the order within each voucher. That order also decides which account
    // VoucherBlock() takes as the party. A line whose voucher is not in the map is dropped.
    QSqlQuery l = st.gcnYear->exec(
        QStringLiteral("SELECT File2.File1Id, File2.ActId, File2.ActEffect, File2.Amt FROM File2 JOIN File1 ON "
                       "File1.File1Id = File2.File1Id WHERE ") +
            where + QStringLiteral(" ORDER BY File2.File2Id"),
        args, QStringLiteral("Export_WriteRct"));
    while (l.next())
        if (const auto i = at.constFind(l.value(0).toLongLong()); i != at.constEnd())
            vouchers[*i].lines.append({l.value(1).toLongLong(), l.value(2).toString(), l.value(3).toDouble()});
    p.messages(x, vouchers, [&](const Voucher& v) { VoucherBlock(x, v, accounts); });
}

}  // namespace TallyVouchers
