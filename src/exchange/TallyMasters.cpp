/*
 * Writes the chart of accounts as XML through TallyXml, block by block, and works out the ledger
 * names that the masters and the bills share. ReadLedgerNames comes first: its result goes to
 * AccountGroups, which writes the groups with their accounts, and to BookLedgersMissing, whose
 * list GstLedgers takes as extra ledgers. GroupBlock makes a stored name fit for the file itself,
 * while LedgerBlock inserts the strings of its Ledger as they stand, so its callers must prepare
 * them. GstLedgerName builds the same names that GstLedgers declares, so the wording and the rates
 * of the two must change together.
 */
#include "exchange/TallyMasters.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace TallyMasters {

namespace {

// The group that GstLedgers writes and the parent its tax ledgers name; one constant keeps the two
// spellings equal.
const QString kDuties = QStringLiteral("Duties and Taxes");
// The two book names serve both BookLedgersMissing and GstLedgers, which tells sales from purchase
// by comparing with kSalesBook.
const QString kSalesBook = QStringLiteral("Sales Account");
const QString kPurchaseBook = QStringLiteral("Purchase Account");

// Gives the AFFECTSSTOCK answer for groups and ledgers alike, so that a ledger agrees with its
// group. Types outside the list, such as BANK, INCO and EXPN, give No, and so does an empty or
// lower case type.
bool affectsStock(const QString& t)
{
    static const QStringList kinds{QStringLiteral("ASST"), QStringLiteral("LIAB"), QStringLiteral("SALE"),
                                   QStringLiteral("PURC"), QStringLiteral("CASH")};
    return kinds.contains(t);
}

// LedgerBlock passes this list to x.values with "No", so these flags are the same for every
// ledger. A flag that has to vary by ledger must leave the list and be written by x.flag, or it
// would appear twice.
const QStringList kLedgerNoFlags{QStringLiteral("ISRATEINCLUSIVEVAT"),
                                 QStringLiteral("FORPAYROLL"),
                                 QStringLiteral("ISABCENABLED"),
                                 QStringLiteral("ISCREDITDAYSCHKON"),
                                 QStringLiteral("INTERESTONBILLWISE"),
                                 QStringLiteral("OVERRIDEINTEREST"),
                                 QStringLiteral("OVERRIDEADVINTEREST"),
                                 QStringLiteral("USEFORVAT"),
                                 QStringLiteral("IGNORETDSEXEMPT"),
                                 QStringLiteral("ISTCSAPPLICABLE"),
                                 QStringLiteral("ISTDSAPPLICABLE"),
                                 QStringLiteral("ISFBTAPPLICABLE"),
                                 QStringLiteral("ISGSTAPPLICABLE"),
                                 QStringLiteral("ISEXCISEAPPLICABLE"),
                                 QStringLiteral("ISTDSEXPENSE"),
                                 QStringLiteral("ISEDLIAPPLICABLE"),
                                 QStringLiteral("ISRELATEDPARTY"),
                                 QStringLiteral("USEFORESIELIGIBILITY"),
                                 QStringLiteral("ISINTERESTINCLLASTDAY"),
                                 QStringLiteral("APPROPRIATETAXVALUE"),
                                 QStringLiteral("ISBEHAVEASDUTY"),
                                 QStringLiteral("INTERESTINCLDAYOFADDITION"),
                                 QStringLiteral("INTERESTINCLDAYOFDEDUCTION"),
                                 QStringLiteral("OVERRIDECREDITLIMIT"),
                                 QStringLiteral("ISAGAINSTFORMC"),
                                 QStringLiteral("ISCHEQUEPRINTINGENABLED"),
                                 QStringLiteral("ISPAYUPLOAD"),
                                 QStringLiteral("ISPAYBATCHONLYSAL"),
                                 QStringLiteral("ISBNFCODESUPPORTED"),
                                 QStringLiteral("ALLOWEXPORTWITHERRORS"),
                                 QStringLiteral("USEFORNOTIONALITC"),
                                 QStringLiteral("ISECOMMOPERATOR"),
                                 QStringLiteral("SHOWINPAYSLIP"),
                                 QStringLiteral("USEFORGRATUITY"),
                                 QStringLiteral("ISTDSPROJECTED"),
                                 QStringLiteral("FORSERVICETAX"),
                                 QStringLiteral("ISINPUTCREDIT"),
                                 QStringLiteral("ISEXEMPTED"),
                                 QStringLiteral("ISABATEMENTAPPLICABLE"),
                                 QStringLiteral("ISSTXPARTY"),
                                 QStringLiteral("ISSTXNONREALIZEDTYPE"),
                                 QStringLiteral("ISUSEDFORCVD"),
                                 QStringLiteral("LEDBELONGSTONONTAXABLE"),
                                 QStringLiteral("ISEXCISEMERCHANTEXPORTER"),
                                 QStringLiteral("ISPARTYEXEMPTED"),
                                 QStringLiteral("ISSEZPARTY"),
                                 QStringLiteral("TDSDEDUCTEEISSPECIALRATE"),
                                 QStringLiteral("ISECHEQUESUPPORTED"),
                                 QStringLiteral("ISEDDSUPPORTED"),
                                 QStringLiteral("HASECHEQUEDELIVERYMODE"),
                                 QStringLiteral("HASECHEQUEDELIVERYTO"),
                                 QStringLiteral("HASECHEQUEPRINTLOCATION"),
                                 QStringLiteral("HASECHEQUEPAYABLELOCATION"),
                                 QStringLiteral("HASECHEQUEBANKLOCATION"),
                                 QStringLiteral("HASEDDDELIVERYMODE"),
                                 QStringLiteral("HASEDDDELIVERYTO"),
                                 QStringLiteral("HASEDDPRINTLOCATION"),
                                 QStringLiteral("HASEDDPAYABLELOCATION"),
                                 QStringLiteral("HASEDDBANKLOCATION"),
                                 QStringLiteral("ISEBANKINGENABLED"),
                                 QStringLiteral("ISEXPORTFILEENCRYPTED"),
                                 QStringLiteral("ISBATCHENABLED"),
                                 QStringLiteral("ISPRODUCTCODEBASED"),
                                 QStringLiteral("HASEDDCITY"),
                                 QStringLiteral("HASECHEQUECITY"),
                                 QStringLiteral("ISFILENAMEFORMATSUPPORTED"),
                                 QStringLiteral("HASCLIENTCODE"),
                                 QStringLiteral("PAYINSISBATCHAPPLICABLE"),
                                 QStringLiteral("PAYINSISFILENUMAPP"),
                                 QStringLiteral("ISSALARYTRANSGROUPEDFORBRS"),
                                 QStringLiteral("ISEBANKINGSUPPORTED"),
                                 QStringLiteral("ISSCBUAE"),
                                 QStringLiteral("ISBANKSTATUSAPP"),
                                 QStringLiteral("ISSALARYGROUPED"),
                                 QStringLiteral("USEFORPURCHASETAX"),
                                 QStringLiteral("AUDITED")};

// Passed to x.empties at the end of each LEDGER block, after the language name. Five more list
// elements go ahead of the language name in LedgerBlock itself and must not be repeated here.
const QStringList kLedgerLists{QStringLiteral("XBRLDETAIL.LIST"),
                               QStringLiteral("AUDITDETAILS.LIST"),
                               QStringLiteral("SCHVIDETAILS.LIST"),
                               QStringLiteral("EXCISETARIFFDETAILS.LIST"),
                               QStringLiteral("TCSCATEGORYDETAILS.LIST"),
                               QStringLiteral("TDSCATEGORYDETAILS.LIST"),
                               QStringLiteral("SLABPERIOD.LIST"),
                               QStringLiteral("GRATUITYPERIOD.LIST"),
                               QStringLiteral("ADDITIONALCOMPUTATIONS.LIST"),
                               QStringLiteral("EXCISEJURISDICTIONDETAILS.LIST"),
                               QStringLiteral("EXCLUDEDTAXATIONS.LIST"),
                               QStringLiteral("BANKALLOCATIONS.LIST"),
                               QStringLiteral("PAYMENTDETAILS.LIST"),
                               QStringLiteral("BANKEXPORTFORMATS.LIST"),
                               QStringLiteral("BILLALLOCATIONS.LIST"),
                               QStringLiteral("INTERESTCOLLECTION.LIST"),
                               QStringLiteral("LEDGERCLOSINGVALUES.LIST"),
                               QStringLiteral("LEDGERAUDITCLASS.LIST"),
                               QStringLiteral("OLDAUDITENTRIES.LIST"),
                               QStringLiteral("TDSEXEMPTIONRULES.LIST"),
                               QStringLiteral("DEDUCTINSAMEVCHRULES.LIST"),
                               QStringLiteral("LOWERDEDUCTION.LIST"),
                               QStringLiteral("STXABATEMENTDETAILS.LIST"),
                               QStringLiteral("LEDMULTIADDRESSLIST.LIST"),
                               QStringLiteral("STXTAXDETAILS.LIST"),
                               QStringLiteral("CHEQUERANGE.LIST"),
                               QStringLiteral("DEFAULTVCHCHEQUEDETAILS.LIST"),
                               QStringLiteral("ACCOUNTAUDITENTRIES.LIST"),
                               QStringLiteral("AUDITENTRIES.LIST"),
                               QStringLiteral("BRSIMPORTEDINFO.LIST"),
                               QStringLiteral("AUTOBRSCONFIGS.LIST"),
                               QStringLiteral("BANKURENTRIES.LIST"),
                               QStringLiteral("DEFAULTCHEQUEDETAILS.LIST"),
                               QStringLiteral("DEFAULTOPENINGCHEQUEDETAILS.LIST"),
                               QStringLiteral("CANCELLEDPAYALLOCATIONS.LIST"),
                               QStringLiteral("ECHEQUEPRINTLOCATION.LIST"),
                               QStringLiteral("ECHEQUEPAYABLELOCATION.LIST"),
                               QStringLiteral("EDDPRINTLOCATION.LIST"),
                               QStringLiteral("EDDPAYABLELOCATION.LIST"),
                               QStringLiteral("AVAILABLETRANSACTIONTYPES.LIST"),
                               QStringLiteral("LEDPAYINSCONFIGS.LIST"),
                               QStringLiteral("TYPECODEDETAILS.LIST"),
                               QStringLiteral("FIELDVALIDATIONDETAILS.LIST"),
                               QStringLiteral("INPUTCRALLOCS.LIST"),
                               QStringLiteral("GSTCLASSFNIGSTRATES.LIST"),
                               QStringLiteral("EXTARIFFDUTYHEADDETAILS.LIST"),
                               QStringLiteral("VOUCHERTYPEPRODUCTCODES.LIST")};

}  // namespace

// Writes the GROUP element only; the caller provides the TALLYMESSAGE around it. The type t is not
// written anywhere: it picks the parent and the flags. Give the name as stored, since it is
// converted here.
void GroupBlock(TallyXml& x, const QString& storedName, const QString& t)
{
    // The converted name goes into the NAME attribute and the language name alike. AccountGroups
    // converts the same stored name for its ledgers' PARENT, which is how they find this group.
    const QString n = TallyXml::name(storedName);
    x.line(6, QStringLiteral("<GROUP NAME=\"%1\" RESERVEDNAME=\"\">").arg(n));
    // Called only where a case below matches. A group of type LIAB, ASST, BANK, INCO or EXPN with
    // an ordinary name gets no PARENT element at all, as happens for "Duties and Taxes".
    const auto parent = [&x](const QString& p) { x.line(8, QStringLiteral("<PARENT>%1</PARENT>").arg(p)); };
    if (t == QLatin1String("SALE"))
        parent(QStringLiteral("Sales Accounts"));
    else if (t == QLatin1String("PURC"))
        parent(QStringLiteral("Purchase Accounts"));
    else if (t == QLatin1String("CASH"))
        parent(QStringLiteral("Current Assets"));
    // Here the name decides, not the type, because debtors and creditors belong under a parent
    // that their type alone does not give. The comparison is case-sensitive and made on the
    // converted name.
    if (n == QLatin1String("SUNDRY CREDITORS"))
        parent(QStringLiteral("Current Liabilities"));
    else if (n == QLatin1String("SUNDRY DEBTORS"))
        parent(QStringLiteral("Current Assets"));
    x.line(8, QStringLiteral("<GRPDEBITPARENT />"));
    x.line(8, QStringLiteral("<GRPCREDITPARENT />"));
    x.values(8,
             {QStringLiteral("ISBILLWISEON"), QStringLiteral("ISCOSTCENTRESON"), QStringLiteral("ISADDABLE"),
              QStringLiteral("ISUPDATINGTARGETID"), QStringLiteral("ASORIGINAL"), QStringLiteral("ISSUBLEDGER")},
             QStringLiteral("No"));
    // Income and expense types of both kinds, trading or not, count as revenue; the same value
    // also answers AFFECTSGROSSPROFIT below. Example: PURC gives Yes for both, LIAB gives No for
    // both.
    const bool revenue = t == QLatin1String("SALE") || t == QLatin1String("INCO") || t == QLatin1String("PURC") ||
                         t == QLatin1String("EXPN");
    // Stated by exclusion, so a type not named here, even an unknown or empty one, counts as
    // positive. Example: PURC and CASH give Yes; SALE, INCO and LIAB give No.
    const bool positive = t != QLatin1String("SALE") && t != QLatin1String("INCO") && t != QLatin1String("LIAB");
    x.flag(8, QStringLiteral("ISREVENUE"), revenue);
    x.flag(8, QStringLiteral("AFFECTSGROSSPROFIT"), revenue);
    x.flag(8, QStringLiteral("ISDEEMEDPOSITIVE"), positive);
    x.flag(8, QStringLiteral("TRACKNEGATIVEBALANCES"), true);
    x.flag(8, QStringLiteral("ISCONDENSED"), false);
    x.flag(8, QStringLiteral("AFFECTSSTOCK"), affectsStock(t));
    x.values(8,
             {QStringLiteral("ISGROUPFORLOANRCPT"), QStringLiteral("ISGROUPFORLOANPYMNT"),
              QStringLiteral("ISRATEINCLUSIVEVAT"), QStringLiteral("ISINVDETAILSENABLE")},
             QStringLiteral("No"));
    x.line(8, QStringLiteral("<SORTPOSITION>210</SORTPOSITION>"));
    x.line(8, QStringLiteral("<ALTERID>22</ALTERID>"));
    x.empties(8, {QStringLiteral("SERVICETAXDETAILS.LIST"), QStringLiteral("VATDETAILS.LIST"),
                  QStringLiteral("SALESTAXCESSDETAILS.LIST"), QStringLiteral("GSTDETAILS.LIST")});
    x.languageName(8, n);
    x.empties(8, {QStringLiteral("XBRLDETAIL.LIST"), QStringLiteral("AUDITDETAILS.LIST"),
                  QStringLiteral("SCHVIDETAILS.LIST"), QStringLiteral("EXCISETARIFFDETAILS.LIST"),
                  QStringLiteral("TCSCATEGORYDETAILS.LIST"), QStringLiteral("TDSCATEGORYDETAILS.LIST"),
                  QStringLiteral("GSTCLASSFNIGSTRATES.LIST"), QStringLiteral("EXTARIFFDUTYHEADDETAILS.LIST")});
    x.line(6, QStringLiteral("</GROUP>"));
}

// Writes the LEDGER element only, inside a TALLYMESSAGE the caller has opened. Name, parent, tax
// type, duty head and holder go in without any conversion, so each must already be fit for XML.
// The group type is not written; it decides the parent and AFFECTSSTOCK.
void LedgerBlock(TallyXml& x, const Ledger& l, const QDate& startingFrom, const QString& holder)
{
    x.line(6, QStringLiteral("<LEDGER NAME=\"%1\" RESERVEDNAME=\"\">").arg(l.name));
    x.line(8, QStringLiteral("<MAILINGNAME.LIST TYPE=\"String\">"));
    // The double quotes are part of the element's text, here and in BANKACCHOLDERNAME; they do not
    // delimit an attribute.
    x.line(9, QStringLiteral("<MAILINGNAME>\"%1\"</MAILINGNAME>").arg(l.name));
    x.line(8, QStringLiteral("</MAILINGNAME.LIST>"));
    // Eight digits without separators: 1 April 2024 becomes 20240401. An invalid QDate formats as
    // an empty string and would leave the element empty, so the caller must pass a real date.
    x.line(8, QStringLiteral("<STARTINGFROM>%1</STARTINGFROM>").arg(startingFrom.toString(QStringLiteral("yyyyMMdd"))));
    x.line(8, QStringLiteral("<COUNTRYNAME>India</COUNTRYNAME>"));
    x.line(8, QStringLiteral("<GUID></GUID>"));
    // Cash and bank ledgers go under Tally's own groups whatever l.parent says. An account in a
    // BANK group "City Banks" is thus written under "Bank Accounts", although AccountGroups still
    // writes the "City Banks" group. All other types keep the parent given.
    const QString parent = l.groupType == QLatin1String("CASH")   ? QStringLiteral("CAsh-in-Hand")
                           : l.groupType == QLatin1String("BANK") ? QStringLiteral("Bank Accounts")
                                                                  : l.parent;
    x.line(8, QStringLiteral("<PARENT>%1</PARENT>").arg(parent));
    x.line(8, QStringLiteral("<IFSCODE></IFSCODE>"));
    x.line(8, QStringLiteral("<TAXCLASSIFICATIONNAME />"));
    x.line(8, QStringLiteral("<TAXTYPE>%1</TAXTYPE>").arg(l.taxType));
    x.line(8, QStringLiteral("<BANKDETAILS> </BANKDETAILS>"));
    x.line(8, QStringLiteral("<BANKBRANCHNAME> </BANKBRANCHNAME>"));
    x.line(8, QStringLiteral("<COUNTRYOFRESIDENCE>India</COUNTRYOFRESIDENCE>"));
    x.line(8, QStringLiteral("<GSTTYPE />"));
    x.line(8, QStringLiteral("<APPROPRIATEFOR />"));
    x.line(8, QStringLiteral("<GSTDUTYHEAD>%1</GSTDUTYHEAD>").arg(l.dutyHead));
    x.line(8, QStringLiteral("<GSTTYPEOFSUPPLY>Services</GSTTYPEOFSUPPLY>"));
    // The &#4; is a character reference, so its ampersand has to reach the file as it is; escaping
    // it would turn the reference into plain text.
    x.line(8, QStringLiteral("<SERVICECATEGORY>&#4; Not Applicable</SERVICECATEGORY>"));
    x.empties(8, {QStringLiteral("EXCISELEDGERCLASSIFICATION"), QStringLiteral("EXCISEDUTYTYPE"),
                  QStringLiteral("EXCISENATUREOFPURCHASE"), QStringLiteral("LEDGERFBTCATEGORY")});
    x.line(8, QStringLiteral("<BANKACCHOLDERNAME>\"%1\"</BANKACCHOLDERNAME>").arg(holder));
    x.line(8, QStringLiteral("<LEDSTATENAME>Maharashtra</LEDSTATENAME>"));
    x.values(8,
             {QStringLiteral("ISBILLWISEON"), QStringLiteral("ISCOSTCENTRESON"), QStringLiteral("ISINTERESTON"),
              QStringLiteral("ALLOWINMOBILE"), QStringLiteral("ISCOSTTRACKINGON"),
              QStringLiteral("ISBENEFICIARYCODEON"), QStringLiteral("ISUPDATINGTARGETID")},
             QStringLiteral("No"));
    x.flag(8, QStringLiteral("ASORIGINAL"), true);
    x.flag(8, QStringLiteral("ISCONDENSED"), false);
    // The same test as in GroupBlock. CASH gives Yes and BANK gives No, even though both have
    // their parent replaced above.
    x.flag(8, QStringLiteral("AFFECTSSTOCK"), affectsStock(l.groupType));
    x.values(8, kLedgerNoFlags, QStringLiteral("No"));
    x.line(8, QStringLiteral("<SORTPOSITION>1000</SORTPOSITION>"));
    x.line(8, QStringLiteral("<ALTERID>32</ALTERID>"));
    x.empties(8, {QStringLiteral("SERVICETAXDETAILS.LIST"), QStringLiteral("LBTREGNDETAILS.LIST"),
                  QStringLiteral("VATDETAILS.LIST"), QStringLiteral("SALESTAXCESSDETAILS.LIST"),
                  QStringLiteral("GSTDETAILS.LIST")});
    x.languageName(8, l.name);
    x.empties(8, kLedgerLists);
    x.line(6, QStringLiteral("</LEDGER>"));
}

// Opens and closes its own TALLYMESSAGE, so it must not be called inside another. It reads nothing
// from the database: the set is fixed at 44 ledgers, 30 for CGST, SGST and IGST, 10 for cess and 4
// for bill additions and deductions, plus one for each entry in books.
void GstLedgers(TallyXml& x, const QDate& startingFrom, const QString& holder, const QStringList& books)
{
    x.openMessage();
    // Goes ahead of the ledgers, which name this group as their parent. With LIAB it is written as
    // neither revenue nor positive.
    GroupBlock(x, kDuties, QStringLiteral("LIAB"));
    // Fills a Ledger with tax type GST. The defaults put it under "Duties and Taxes" as a
    // liability; only the bill add and less ledgers override them.
    const auto put = [&](const QString& name, const QString& head, const QString& parent = kDuties,
                         const QString& type = QStringLiteral("LIAB")) {
        LedgerBlock(x, {name, parent, type, QStringLiteral("GST"), head}, startingFrom, holder);
    };
    const QString central = QStringLiteral("Central Tax"), state = QStringLiteral("State Tax");
    const QString integrated = QStringLiteral("Integrated Tax"), cess = QStringLiteral("CESS Tax");
    // Central and state tax each take half of a GST rate and integrated tax takes the whole, so
    // the entries pair up: 9% CGST and 9% SGST stand against 18% IGST. GstLedgerName holds the
    // same numbers, and a rate added to one place only gives a bill line without a ledger, or a
    // ledger no bill names.
    const QStringList halfRates{QStringLiteral("2.5%"), QStringLiteral("6%"), QStringLiteral("9%"),
                                QStringLiteral("14%")};
    const QStringList fullRates{QStringLiteral("5%"), QStringLiteral("12%"), QStringLiteral("18%"),
                                QStringLiteral("28%")};
    // The rates are held by reference, which works because halfRates and fullRates outlive the
    // loop. Do not bind a temporary list here.
    struct Set {
        QString tax;
        const QStringList& rates;
        QString head;
    };
    for (const Set& s : {Set{QStringLiteral("CGST"), halfRates, central}, Set{QStringLiteral("SGST"), halfRates, state},
                         Set{QStringLiteral("IGST"), fullRates, integrated}}) {
        // The side, tax and rate are joined with single spaces, as in "Sales CGST 2.5%" or
        // "Purchase IGST 18%". Bills refer to ledgers by name, so any change of wording must also
        // be made in GstLedgerName.
        for (const QString& side : {QStringLiteral("Sales"), QStringLiteral("Purchase")}) {
            for (const QString& r : s.rates)
                put(QStringLiteral("%1 %2 %3").arg(side, s.tax, r), s.head);
            put(QStringLiteral("%1 %2 Others").arg(side, s.tax), state);
        }
    }
    // Cess uses the full rates, and the ledger without a rate, "Sales CESS" or "Purchase CESS", is
    // the one GstLedgerName falls back on for any other rate.
    for (const QString& side : {QStringLiteral("Sales"), QStringLiteral("Purchase")}) {
        for (const QString& r : fullRates)
            put(QStringLiteral("%1 CESS %2").arg(side, r), cess);
        put(QStringLiteral("%1 CESS").arg(side), cess);
    }
    // These four belong to the value of the bill and not to the tax, so they hang under Tally's
    // standard sales and purchase groups. No GROUP block is written for those groups here.
    put(QStringLiteral("Sales bill add value"), cess, QStringLiteral("Sales Accounts"), QStringLiteral("SALE"));
    put(QStringLiteral("Sales bill less value"), cess, QStringLiteral("Sales Accounts"), QStringLiteral("SALE"));
    put(QStringLiteral("Purchase bill add value"), cess, QStringLiteral("Purchase Accounts"), QStringLiteral("PURC"));
    put(QStringLiteral("Purchase bill less value"), cess, QStringLiteral("Purchase Accounts"), QStringLiteral("PURC"));
    // Only pass names that no account's ledger has, as BookLedgersMissing returns them; otherwise
    // the file would declare the same ledger twice. Any name other than "Sales Account" is treated
    // as a purchase book.
    for (const QString& book : books) {
        const bool sales = book == kSalesBook;
        // Only the first three fields are given, so tax type and duty head keep their default
        // "Others" and the book is not marked as a GST ledger.
        LedgerBlock(x,
                    {book, sales ? QStringLiteral("Sales Accounts") : QStringLiteral("Purchase Accounts"),
                     sales ? QStringLiteral("SALE") : QStringLiteral("PURC")},
                    startingFrom, holder);
    }
    x.closeMessage();
}

// Ignores case and outer spaces on both sides, so " SALES ACCOUNT" counts as "Sales Account". It
// goes through every name on each call, which suits the two lookups of BookLedgersMissing but not
// a lookup per bill line.
bool LedgerNames::has(const QString& name) const
{
    const QString k = name.trimmed().toUpper();
    return std::any_of(byId.cbegin(), byId.cend(), [&](const QString& n) { return n.trimmed().toUpper() == k; });
}

// Run this once and hand the same result to everything that names a ledger; names worked out
// separately could differ in their added numbers.
LedgerNames ReadLedgerNames(AppState& st)
{
    // The order by ActId decides who keeps a contested name: if accounts 3 and 8 both come out as
    // "Cash", 3 stays "Cash" and 8 becomes "Cash (2)". Another order would give the names to other
    // accounts.
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT ActId, ActName FROM ActMst WHERE NewId = ? ORDER BY ActId"),
                                  {st.gintNewId}, QStringLiteral("Export_Ledgers"));
    QList<std::pair<long long, QString>> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString()});
    // The text is a template whose %1, %2 and %3 are left open here on purpose; the names are
    // known only once clashes are found.
    TallyNames names = DistinctTallyNames(rows, QStringLiteral("The ledger of account \"%1\" is exported as \"%2\": "
                                                               "\"%3\" has its name once the characters Tally refuses "
                                                               "are taken out."));
    LedgerNames out;
    out.byId = std::move(names.byId);
    out.notes = std::move(names.notes);
    return out;
}

// Compares with the names as written, after clashes are resolved. If an account is already called
// "sales account" and none "Purchase Account", the result is just "Purchase Account"; if both
// exist it is empty and GstLedgers adds no book.
QStringList BookLedgersMissing(const LedgerNames& names)
{
    QStringList out;
    for (const QString& book : {kSalesBook, kPurchaseBook})
        if (!names.has(book))
            out << book;
    return out;
}

// Picks from fixed rates and never looks at which ledgers were written. An unknown tax kind gives
// "ERROR" whatever the document type, so callers must check for both "ERROR" and an empty result
// before using the name.
QString GstLedgerName(const QString& taxKind, double rate, const QString& docType)
{
    const bool sale = docType == QLatin1String("SALE"), purchase = docType == QLatin1String("PURC");
    const QString side = sale ? QStringLiteral("Sales") : QStringLiteral("Purchase");
    // The rate is compared exactly, so it must be the plain rate and not a computed value that is
    // slightly off. QString::number drops trailing zeros: 6.0 gives "Sales SGST 6%" and 2.5 gives
    // "Sales SGST 2.5%", just as GstLedgers spells them.
    const auto pick = [&](std::initializer_list<double> rates, const QString& other) -> QString {
        for (double r : rates)
            if (rate == r)
                return QStringLiteral("%1 %2 %3%").arg(side, taxKind, QString::number(r));
        return other;
    };
    // Takes the half rate: a bill at 18% asks for 9 here, and asking for 18 gives "ERROR".
    if (taxKind == QLatin1String("CGST") || taxKind == QLatin1String("SGST"))
        return sale || purchase ? pick({2.5, 6, 9, 14}, QStringLiteral("ERROR")) : QString();
    if (taxKind == QLatin1String("IGST"))
        return sale || purchase ? pick({5, 12, 18, 28}, QStringLiteral("ERROR")) : QString();
    // Unlike the other kinds, an unlisted rate is no error: a sale at 3 gives "Sales CESS". Here
    // it is another document type that gives "ERROR" instead of an empty string.
    if (taxKind == QLatin1String("CESS"))
        return sale || purchase ? pick({5, 12, 18, 28}, side + QStringLiteral(" CESS")) : QStringLiteral("ERROR");
    return QStringLiteral("ERROR");
}

// Reads all groups and all accounts with two queries before writing anything, then matches them in
// memory, so the number of queries does not grow with the number of groups.
void AccountGroups(AppState& st, TallyXml& x, const LedgerNames& names, const Progress& p)
{
    Connection& cn = *st.gcnMst;
    struct Group {
        long long id;
        QString name, type;
    };
    QList<Group> groups;
    QSqlQuery g = cn.exec(QStringLiteral("SELECT ActGrpId, ActGrpName, ActGrpType FROM ActGrpMst WHERE NewId = ? "
                                         "ORDER BY ActGrpName"),
                          {st.gintNewId}, QStringLiteral("Export_Ledgers"));
    while (g.next())
        groups.append({g.value(0).toLongLong(), g.value(1).toString(), g.value(2).toString()});
    // Account names by group id, each list in the order of the stored names because the query
    // sorts them; the id settles the order of equal names.
    QHash<long long, QStringList> accounts;
    // Selects accounts by the company of their group, while ReadLedgerNames goes by the account's
    // own NewId, so the two sets need not be the same.
    QSqlQuery a = cn.exec(QStringLiteral("SELECT a.ActGrpId, a.ActName, a.ActId FROM ActMst a JOIN ActGrpMst g "
                                         "ON g.ActGrpId = a.ActGrpId WHERE g.NewId = ? ORDER BY a.ActName, a.ActId"),
                          {st.gintNewId}, QStringLiteral("Validating 4th Part"));
    while (a.next()) {
        const long long id = a.value(2).toLongLong();
        // The name from ReadLedgerNames comes first, as it may carry a number such as " (2)". An
        // id it does not hold falls back to the converted stored name, which has not been checked
        // against the other ledgers.
        accounts[a.value(0).toLongLong()].append(names.byId.contains(id) ? names.byId.value(id)
                                                                         : TallyXml::name(a.value(1).toString()));
    }
    const QDate from = st.gdtFrDate;
    // Converted once here because LedgerBlock writes the holder unchanged into each ledger.
    const QString holder = TallyXml::text(st.gstrCompName);
    p.messages(x, groups, [&](const Group& grp) {
        GroupBlock(x, grp.name, grp.type);
        // Must be the same conversion GroupBlock applies, or the ledgers would name a parent that
        // does not match the group just written.
        const QString parent = TallyXml::name(grp.name);
        // A group without accounts has no entry in the hash; value() then returns an empty list,
        // so just its GROUP block is written. Tax type and duty head stay "Others" for these
        // ledgers.
        p.inner(accounts.value(grp.id), [&](const QString& act) {
            LedgerBlock(x, {act, parent, grp.type}, from, holder);
        });
    });
}

}  // namespace TallyMasters
