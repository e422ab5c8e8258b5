/*
 * Each public function but FamilyOf turns a choice of kind, period and party or product into a
 * Job: the selection formula, the report file, the title and the settings for its data files. The
 * functions run no query; they only put text together. A selection starts with PeriodClause and
 * grows by clauses that bring their own "and", so the period has to stay first. The names in
 * braces belong to the tables of the chosen report file, which ties selection and file to each
 * other. Kinds goes through FamilyOf first and derives both file and title words from the family.
 */
#include "reports/SalesRegisters.h"

#include "printing/ReportFormulas.h"

#include <algorithm>

namespace SalesRegisters {

using RegisterReport::CompanyClause;
using RegisterReport::Job;
using RegisterReport::KindClause;
using RegisterReport::LineJoin;
using RegisterReport::PeriodClause;

namespace {

QString slashDate(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// "<words> - from 01/04/2026 to 30/04/2026"
QString periodTitle(const QString& words, const QDate& from, const QDate& to,
                    const QString& joint = QStringLiteral(" to "))
{
    return words + slashDate(from) + joint + slashDate(to);
}

// The period's voucher headers of the open company and year, as the report
// file of the voucher headers takes them.
QString VoucherHeaders(const AppState& st, const QDate& from, const QDate& to)
{
    // These fields go by File1, where the other selections say SP and SPDet. The clause therefore
    // fits only a report file that knows that name, which here is RptSales.rpt, and both callers
    // use it with that file alone.
    return PeriodClause(QStringLiteral("{File1.docdate}"), from, to) + QStringLiteral(" and {File1.NewId} = ") +
           QString::number(st.gintNewId) + QStringLiteral(" and {File1.OldId} = ") + QString::number(st.gintOldId);
}

}  // namespace

// docId decides the selection of the Register variant only. DailyCash and ProfitStatement have
// fixed lists of kinds; the profit statement still takes its title words from docId, and the daily
// cash report ignores it.
Job DateWise(const AppState& st, DateWiseVariant variant, int docId, const QDate& from, const QDate& to)
{
    Job s;
    s.selection = PeriodClause(QStringLiteral("{Sp.docdate}"), from, to) + QLatin1Char(' ') + CompanyClause(st);
    switch (variant) {
    case DateWiseVariant::DailyCash:
        s.selection += QStringLiteral(" and {SP.DocId} in[93,96,210] and {SPDet.SPId}={SP.SPID} ");
        s.file = QStringLiteral("RptDailyCashCrd.rpt");
        s.title = periodTitle(QStringLiteral("Daily Cash Credit Report - from "), from, to);
        break;
    case DateWiseVariant::ProfitStatement:
        s.selection += QStringLiteral(" and {Sp.DOCID}in [92,93,210] and {SP.SPId} = {SPDet.SPId} ");
        s.file = QStringLiteral("RptProfitStat.rpt");
        break;
    case DateWiseVariant::Register:
        s.selection += KindClause(docId) + LineJoin();
        // Kind 94 has a file of its own, while 95 shares the common one. Both get the same server
        // file, so the two conditions differ on purpose of the kinds they cover.
        s.file = docId == 94 ? QStringLiteral("rptPhDtWseDc.rpt") : QStringLiteral("RptPhDtWse.rpt");
        if (docId == 94 || docId == 95)
            s.serverFile = QStringLiteral("RptPhDtWseDCSQL.rpt");
        break;
    }
    if (variant != DateWiseVariant::DailyCash)
        s.title = QStringLiteral("Date Wise ") + RegisterReport::KindText(docId, true) +
                  periodTitle(QStringLiteral(" Report - from "), from, to);
    // The register leaves these two settings at the defaults of Job.
    if (variant != DateWiseVariant::Register) {
        s.dataFiles = 7;
        s.yearSlots = {5};
    }
    return s;
}

// The product groups count in the Detail layout only; the other layouts ignore them in both
// selection and title. A partyId of 0 or less means no party condition.
Job PartyWise(const AppState& st, const PartyChoice& c)
{
    Job s;
    // The part without the party is kept apart because the account group below may have to start
    // again from it.
    const QString base =
        PeriodClause(QStringLiteral("{Sp.DocDate}"), c.from, c.to) + KindClause(c.docId) + CompanyClause(st);
    const QString party = c.partyId > 0 ? QStringLiteral(" and {SP.CNTId} = ") + QString::number(c.partyId) : QString();
    const bool detail = c.layout == PartyLayout::Detail;
    const QString main = QString::number(c.mainGroupId), sub = QString::number(c.subGroupId);
    s.selection = base + party;
    // The three cases exclude each other. With main group 3 and sub group 12 the text added is "
    // and {PrdGrpMn.PrdGrpMnId} = 3 and {PrdGrpMst.PrdGrpId} = 12". A main group alone is compared
    // in PrdGrpMn when a party is given and in PrdGrpMst when none is.
    if (detail && c.mainGroup && c.subGroup)
        s.selection += QStringLiteral(" and {PrdGrpMn.PrdGrpMnId} = ") + main +
                       QStringLiteral(" and {PrdGrpMst.PrdGrpId} = ") + sub;
    else if (detail && c.mainGroup)
        s.selection += (c.partyId > 0 ? QStringLiteral(" and {PrdGrpMn.PrdGrpMnId} = ")
                                      : QStringLiteral(" and {PrdGrpMst.PrdGrpMnId} = ")) +
                       main;
    else if (detail && c.subGroup)
        s.selection += QStringLiteral(" and {PrdGrpMst.PrdGrpId} = ") + sub;
    // The group limits the selection only when one has been chosen; accountGroup by itself merely
    // puts the name into the title. For party 25 and group 4, Detail keeps both conditions, while
    // BillWise and Total keep just the group.
    if (c.accountGroup && c.accountGroupChosen) {
        const QString grp = QStringLiteral(" and {ActMst.ActGrpId} = ") + QString::number(c.accountGroupId);
        // The summary layouts print the whole group: the party is not kept.
        s.selection = detail ? s.selection + grp : base + grp;
    }

    // Kind 94 has one file for all layouts. Kinds 92 and 97 only tell BillWise from the rest, so
    // Total gets the detail file there; the sales kinds have a file for each layout. A kind not
    // listed leaves the file unset.
    switch (c.docId) {
    case 94: s.file = QStringLiteral("rptPhPrtyWseDc.rpt"); break;
    case 92:
    case 97:
        s.file = c.layout == PartyLayout::BillWise ? QStringLiteral("RptPhPrtyWse13.rpt")
                                                   : QStringLiteral("RptPhDetPrtyWse13.rpt");
        break;
    case 93:
    case 95:
    case 96:
    case 210:
        s.file = c.layout == PartyLayout::BillWise ? QStringLiteral("RptSalPhPrtyWse13.rpt")
                 : c.layout == PartyLayout::Total  ? QStringLiteral("RptSalAmbPrtyWseTot.rpt")
                                                   : QStringLiteral("RptSalPhDetPrtyWse13.rpt");
        break;
    default: break;
    }
    if (c.docId == 95)
        s.serverFile = QStringLiteral("rptPhPrtyWseDcSQL.rpt");

    QString kind = RegisterReport::KindText(c.docId, false);
    if (c.accountGroup)
        kind += QStringLiteral(" (") + c.accountGroupName + QLatin1Char(')');
    s.title = QStringLiteral("Party Wise ") + kind + periodTitle(QStringLiteral(" Report - from "), c.from, c.to);
    if (detail && c.mainGroup)
        s.title += QStringLiteral(" Main Product : ") + c.mainGroupName;
    if (detail && c.subGroup)
        s.title += QStringLiteral(" Sub Product : ") + c.subGroupName;

    // The setting hangs on the file name picked above, compared in lower case so that its spelling
    // there does not matter. A file renamed above but not here would silently fall back to the
    // default.
    const QString f = s.file.toLower();
    if (f == QLatin1String("rptsalambprtywsetot.rpt"))
        s.dataFiles = 6;
    else if (f == QLatin1String("rptsalphdetprtywse13.rpt") || f == QLatin1String("rptphdetprtywse13.rpt"))
        s.dataFiles = 7;
    return s;
}

// The statement decides file and title, docId the kinds selected. Ids of 0 or less set no
// condition for product or party.
Job ProductWise(const AppState& st, const ProductChoice& c)
{
    using S = ProductStatement;
    Job s;
    const bool patient = c.statement == S::Patient;
    const QString period = PeriodClause(QStringLiteral("{Sp.DocDate}"), c.from, c.to);
    s.selection =
        patient ? period + QStringLiteral(" and {SP.SPId} = {SPDet.SPId} ") + KindClause(c.docId) + CompanyClause(st)
                : period + KindClause(c.docId) + QStringLiteral(" and {SPDet.SPId}={SP.SPId}") + CompanyClause(st);
    // Bills of account 1 (cash) are no credit sales.
    if (c.statement == S::CreditSales || c.statement == S::CreditReturn)
        s.selection += QStringLiteral(" and {Sp.Act1Id} <> 1 ");
    if (c.productId > 0)
        s.selection += QStringLiteral(" and {PrdMst.PrdId} = ") + QString::number(c.productId);
    // The party is compared with Act1Id, unlike PartyWise, which uses CNTId. For the two credit
    // statements, party 1 selects nothing, since the condition above has already excluded that
    // account.
    if (c.partyId > 0)
        s.selection += QStringLiteral(" and {SP.Act1Id} = ") + QString::number(c.partyId);

    // This outranks the statement when the file is picked. Kind 95 counts only for the Patient
    // statement: there it takes rptPhPrdWseDc.rpt, while the Register statement prints 95 with
    // RptPhPrdWse.rpt. The server file below is set for 94 and 95 under every statement.
    const bool challan = patient ? c.docId == 94 || c.docId == 95 : c.docId == 94;
    if (challan)
        s.file = QStringLiteral("rptPhPrdWseDc.rpt");
    else if (patient)
        s.file = QStringLiteral("RptPhPrdWsePnt13.rpt");
    else
        switch (c.statement) {
        case S::RetailSales: s.file = QStringLiteral("rptProdWiseSalNew.rpt"); break;
        case S::SalesReturn: s.file = QStringLiteral("RptSalReturn.rpt"); break;
        case S::CreditSales: s.file = QStringLiteral("RptCreditSal.rpt"); break;
        case S::CreditReturn: s.file = QStringLiteral("RptCreditSalReturnPrdWis.rpt"); break;
        default: s.file = QStringLiteral("RptPhPrdWse.rpt"); break;
        }
    if (c.docId == 94 || c.docId == 95)
        s.serverFile = QStringLiteral("rptPhPrdWseDcSQL.rpt");
    if (patient && !challan)
        s.yearSlots = {5};
    // The sixth data file goes with RptPhPrdWsePnt13.rpt, the same case that sets yearSlots; all
    // other files here take five.
    s.dataFiles = patient && !challan ? 6 : 5;

    // Stays empty when neither id is given, and the title then runs on to the dates. The Patient
    // title adds its two separating blanks only when there is a filter to separate.
    QString filter;
    if (c.productId > 0 && c.partyId > 0)
        filter = QStringLiteral("For the Product : ") + c.productName + QStringLiteral("  Party : ") + c.partyName;
    else if (c.productId > 0)
        filter = QStringLiteral("For the Product : ") + c.productName;
    else if (c.partyId > 0)
        filter = QStringLiteral("For the Party : ") + c.partyName;
    const QString kind = RegisterReport::KindText(c.docId, false);
    const QString dates = periodTitle(QStringLiteral(" - from "), c.from, c.to);
    switch (c.statement) {
    case S::Patient:
        s.title = QStringLiteral("Product Wise ") + kind + QStringLiteral(" Report") +
                  (filter.isEmpty() ? QString() : QStringLiteral("  ") + filter) + dates;
        break;
    case S::RetailSales: s.title = QStringLiteral("Product Wise Sales Statement Report ") + filter + dates; break;
    case S::SalesReturn: s.title = QStringLiteral("Sales Return Report ") + filter + dates; break;
    case S::CreditSales: s.title = QStringLiteral("Product Wise Credit Sales Statement Report") + dates; break;
    case S::CreditReturn: s.title = QStringLiteral("Sales Return Credit Product Wise Report ") + filter + dates; break;
    case S::Register:
        s.title = QStringLiteral("Product Wise ") + kind + QStringLiteral(" Report ") + filter + dates;
        break;
    }
    return s;
}

// The combined report replaces the kind with both 93 and 210, so docId no longer affects the
// selection. The statement still does: it governs the number range and the server file.
Job Summary(const AppState& st, const SummaryChoice& c)
{
    using S = SummaryStatement;
    Job s;
    s.selection = PeriodClause(QStringLiteral("{Sp.docdate}"), c.from, c.to) + QLatin1Char(' ') + CompanyClause(st) +
                  (c.combined ? QStringLiteral(" and {SP.DocId} in [93,210] ") : KindClause(c.docId)) +
                  QStringLiteral(" and {SPDet.SPId}={SP.SPID}");
    // Both ends are included, so 1 to 50 covers bill 50. The text is built for each statement but
    // used by the cash submission alone.
    const QString range = QStringLiteral(" and {Sp.DocNo} >= ") + QString::number(c.fromNo) +
                          QStringLiteral(" and {Sp.DocNo} <= ") + QString::number(c.toNo);
    // A blank prefix leaves the prefix condition out, and the range then applies across all
    // prefixes. Prefix A with 1 to 50 gives "  and {Sp.DocPref} = 'A' and {Sp.DocNo} >= 1 and
    // {Sp.DocNo} <= 50".
    if (c.statement == S::CashSubmission)
        // The prefix is typed: its quotes are doubled so that it stays one text.
        s.selection += c.prefix.trimmed().isEmpty()
                           ? range
                           : QStringLiteral("  and {Sp.DocPref} = '") + ReportFormulas::quoted(c.prefix.trimmed()) +
                                 QLatin1Char('\'') + range;
    // combined is tested first and wins over the statement, which is why the server file has to be
    // settled separately below.
    s.file = c.combined                         ? QStringLiteral("rptPhSummaryComb.rpt")
             : c.statement == S::CashSubmission ? QStringLiteral("rptPhSumNew.rpt")
             : c.statement == S::CashInvoice    ? QStringLiteral("RptCashInvoice.rpt")
                                                : QStringLiteral("rptPhSummary.rpt");
    // The server's twins know no combined file: the statement's own serves.
    if (c.combined)
        s.serverFile = c.statement == S::CashSubmission ? QStringLiteral("rptPhSumNewSQL.rpt")
                       : c.statement == S::CashInvoice  ? QStringLiteral("RptCashInvoiceSQL.rpt")
                                                        : QStringLiteral("rptPhSummarySQL.rpt");
    // Kinds 93 and 210 get wording of their own here in place of KindText. Only the plain summary
    // title uses it.
    QString kind;
    switch (c.docId) {
    case 93: kind = QStringLiteral("Sales Invoice Wholesale"); break;
    case 210: kind = QStringLiteral("Sales Invoice Retail"); break;
    default: kind = RegisterReport::KindText(c.docId, false); break;
    }
    if (c.combined)
        s.title = QStringLiteral("  Combined wholesale & retail");
    else if (c.statement == S::CashSubmission)
        s.title = QStringLiteral("  Cash submission Report - from Doc no.  ") + QString::number(c.fromNo) +
                  QStringLiteral(" to ") + QString::number(c.toNo);
    else if (c.statement == S::CashInvoice)
        s.title = periodTitle(QStringLiteral("  Cash Invoice Summary Report - from "), c.from, c.to);
    else
        s.title = periodTitle(QStringLiteral(" ") + kind + QStringLiteral(" Summary Report - from "), c.from, c.to);
    return s;
}

// partyOrProduct is read as an account id by PartyWise and as a product id by ProductWise; General
// and DateWise ignore it. The four settings at the top hold for all of them.
Job Purchase(const AppState& st, PurchaseRegister kind, int docId, const QDate& from, const QDate& to,
             long long partyOrProduct)
{
    Job s;
    s.titleName = QStringLiteral("RptTitle");
    s.dataFiles = 4;
    s.filesAlways = true;
    const QString company = CompanyClause(st);
    switch (kind) {
    case PurchaseRegister::PartyWise:
    case PurchaseRegister::ProductWise: {
        const bool party = kind == PurchaseRegister::PartyWise;
        // No blank before the second "and": the formula reads the same.
        s.selection = PeriodClause(QStringLiteral("{Sp.DocDate}"), from, to, QStringLiteral("and ")) + LineJoin() +
                      KindClause(docId) + company;
        // Here 0 is an id like any other and only a negative value means all, unlike the choices
        // above, where 0 already means all.
        if (partyOrProduct >= 0)
            s.selection +=
                (party ? QStringLiteral(" and {ActMst.ActId} = ") : QStringLiteral(" and {PrdMst.PrdId} = ")) +
                QString::number(partyOrProduct);
        s.file = party ? QStringLiteral("RptPrtyWse150.rpt") : QStringLiteral("RptPrdWse150.rpt");
        s.title = periodTitle(party ? QStringLiteral("Party Wise Purchase report - from ")
                                    : QStringLiteral("Product Wise Purchase report - from "),
                              from, to);
        break;
    }
    case PurchaseRegister::General:
        s.selection = PeriodClause(QStringLiteral("{Sp.docdate}"), from, to) + QLatin1Char(' ') + LineJoin() +
                      KindClause(docId) + company;
        s.file = QStringLiteral("rptPurReport150.rpt");
        s.title = periodTitle(QStringLiteral("Purchase report from "), from, to, QStringLiteral(" To "));
        break;
    case PurchaseRegister::DateWise:
        s.selection = PeriodClause(QStringLiteral("{Sp.docdate}"), from, to) + QLatin1Char(' ') + company +
                      KindClause(docId) + LineJoin();
        s.file = QStringLiteral("rptPur150.rpt");
        s.title = periodTitle(QStringLiteral("Date Wise Purchase report - from "), from, to);
        break;
    }
    return s;
}

// Kinds 7 and 8 stand for the whole of sales and purchases: each widens to a list of kinds. With
// manufacturing set the list shrinks to the single kind 224 or 225. Any other docId selects just
// itself.
Job SalesSummary(const AppState& st, int docId, bool manufacturing, const QDate& from, const QDate& to)
{
    Job s;
    s.titleName = QStringLiteral("RptTitle");
    s.dataFiles = 3;
    s.filesAlways = true;
    s.file = QStringLiteral("RptSales.rpt");
    s.selection = VoucherHeaders(st, from, to);
    const bool sales = docId == 7 || docId == 224, purchases = docId == 8 || docId == 225;
    // DocId is text in these headers, so the listed kinds are quoted. The last branch compares
    // numbers instead and needs Val around the field.
    if (sales)
        s.selection += manufacturing
                           ? QStringLiteral(" and {File1.DocId} In ['224']")
                           : QStringLiteral(" and {File1.DocId} In ['2','5','7','14','87','93','108','110','112',"
                                            "'114','116','118','120','122','124','135','141','146','148','186']");
    else if (purchases)
        s.selection += manufacturing
                           ? QStringLiteral(" and {File1.DocId} In ['225']")
                           : QStringLiteral(" and {File1.DocId} In ['1','6','8','13','86','92','107','109','111',"
                                            "'113','115','117','119','121','123','134','150','151','170']");
    else
        s.selection += QStringLiteral(" and Val({File1.DocId}) = ") + QString::number(docId);
    // These lists are wider than the two tests above: kind 14 selects only itself yet gets the
    // sales title, and 13 likewise the purchase title. A kind in neither list, such as 3, leaves
    // the title unset.
    static const QList<int> salesTitles{5, 7, 14, 87, 93, 135, 141, 224};
    static const QList<int> purchaseTitles{6, 8, 13, 86, 92, 134, 225};
    if (salesTitles.contains(docId))
        s.title = periodTitle(manufacturing ? QStringLiteral("Date Wise Sales Manufacturing report - from ")
                                            : QStringLiteral("Date Wise Sales report - from "),
                              from, to);
    else if (purchaseTitles.contains(docId))
        s.title = periodTitle(manufacturing ? QStringLiteral("Date Wise Purchase Manufacturing report - from ")
                                            : QStringLiteral("Date Wise Purchase report - from "),
                              from, to);
    return s;
}

// Sorts a kind into the family that shares files and title words. Some kinds depend on the
// register: 11 and 12 are returns except in DateWise, and 146 and 148 are sales only in General.
// No kind is in two families, so the order of the tests is free. None is the answer for every
// other kind.
KindFamily FamilyOf(KindRegister reg, int docId)
{
    const bool dateWise = reg == KindRegister::DateWise;
    const auto in = [docId](std::initializer_list<int> kinds) {
        return std::find(kinds.begin(), kinds.end(), docId) != kinds.end();
    };
    if (in({3, 9, 78, 88, 94}))
        return KindFamily::Grn;
    if (in({4, 10, 79, 89, 95}))
        return KindFamily::Challan;
    if (in({5, 7, 14, 87, 93, 135, 141}) || (reg == KindRegister::General && in({146, 148})))
        return KindFamily::Sales;
    if (in({6, 8, 13, 86, 92, 134}))
        return KindFamily::Purchase;
    if (docId == 77)
        return KindFamily::Quotation;
    if (in({80, 90, 96, 142}) || (!dateWise && docId == 11))
        return KindFamily::SalesReturn;
    if (in({81, 91, 97}) || (!dateWise && docId == 12))
        return KindFamily::PurchaseReturn;
    return KindFamily::None;
}

namespace {

QString familyWords(KindFamily f)
{
    switch (f) {
    case KindFamily::Grn: return QStringLiteral("GRN");
    case KindFamily::Challan: return QStringLiteral("Delivery Challan");
    case KindFamily::Sales: return QStringLiteral("Sales");
    case KindFamily::Purchase: return QStringLiteral("Purchase");
    case KindFamily::Quotation: return QStringLiteral("Quotation");
    case KindFamily::SalesReturn: return QStringLiteral("Sales Return");
    case KindFamily::PurchaseReturn: return QStringLiteral("Purchase Return");
    case KindFamily::None: break;
    }
    return {};
}

// An empty name means that the register has no file for the family. taxPosition matters for Sales
// alone, and differently by register: PartyWise treats everything but 1 as the tax layout, while
// General knows 1 and 2 and gives no file for other values.
QString familyFile(KindRegister reg, KindFamily f, int taxPosition)
{
    using F = KindFamily;
    switch (reg) {
    case KindRegister::DateWise:
        // The caller compares this result with "RptSales.rpt", case included, to decide which
        // tables the selection names. A change of spelling here would switch the selection to the
        // SP fields.
        return f == F::None                     ? QString()
               : f == F::Grn || f == F::Challan ? QStringLiteral("rptDC.rpt")
               : f == F::Quotation              ? QStringLiteral("rptQuot.rpt")
                                                : QStringLiteral("RptSales.rpt");
    case KindRegister::ProductWise:
        switch (f) {
        case F::Grn: return QStringLiteral("RptProductWiseGRN.rpt");
        case F::Challan: return QStringLiteral("RptProductWiseDC.rpt");
        case F::Sales: return QStringLiteral("RptProductWiseSal.rpt");
        case F::Purchase: return QStringLiteral("RptProductWisePur.rpt");
        case F::Quotation: return QStringLiteral("RptPrdWiseQuot.rpt");
        case F::SalesReturn: return QStringLiteral("RptProductWiseSalRet.rpt");
        case F::PurchaseReturn: return QStringLiteral("RptProductWisePurRet.rpt");
        case F::None: return {};
        }
        break;
    case KindRegister::PartyWise:
        switch (f) {
        case F::Grn:
        case F::Challan: return QStringLiteral("RptPartyWiseDC.rpt");
        case F::Sales:
            return taxPosition == 1 ? QStringLiteral("RptPartyWise.rpt") : QStringLiteral("RptPrtyWisTaxPrd.rpt");
        case F::Purchase: return QStringLiteral("RptPartyWise.rpt");
        case F::Quotation: return QStringLiteral("RptPartyWiseQuot.rpt");
        case F::SalesReturn:
        case F::PurchaseReturn: return QStringLiteral("RptPartyWiseSal.rpt");
        case F::None: return {};
        }
        break;
    case KindRegister::General:
        switch (f) {
        case F::Grn:
        case F::Challan: return QStringLiteral("rptDCReport.rpt");
        case F::Sales:
            return taxPosition == 1   ? QStringLiteral("RptSalesReport.rpt")
                   : taxPosition == 2 ? QStringLiteral("RptSalRptPrdTax.rpt")
                                      : QString();
        case F::Purchase: return QStringLiteral("rptSalesReport.rpt");
        case F::Quotation: return QStringLiteral("rptQuotReport.rpt");
        case F::SalesReturn:
        case F::PurchaseReturn: return QStringLiteral("RptSalesReport.rpt");
        case F::None: return {};
        }
        break;
    }
    return {};
}

}  // namespace

// The family settles file and title words, while the selection goes by docId itself. A kind
// without a family still gets its selection, but file and title stay empty.
Job Kinds(const AppState& st, const KindChoice& c)
{
    Job s;
    s.titleName = QStringLiteral("RptTitle");
    s.filesAlways = true;
    const KindFamily family = FamilyOf(c.reg, c.docId);
    s.file = familyFile(c.reg, family, c.taxPosition);
    const QString words = familyWords(family);
    // Company and year are separate texts because the widened kind lists below write the company
    // condition themselves, whereas the year is added after either form.
    const QString company = QStringLiteral(" and {SP.NewId} = ") + QString::number(st.gintNewId);
    const QString year = QStringLiteral(" and {SP.OldId} = ") + QString::number(st.gintOldId);
    switch (c.reg) {
    case KindRegister::DateWise:
        s.dataFiles = 3;
        // The sales, purchase and return kinds print the voucher headers: the
        // selection names the headers' fields, of the one kind.
        if (s.file == QLatin1String("RptSales.rpt"))
            s.selection = VoucherHeaders(st, c.from, c.to) + QStringLiteral(" and {File1.DocId} = '") +
                          QString::number(c.docId) + QLatin1Char('\'');
        else
            s.selection = PeriodClause(QStringLiteral("{Sp.docdate}"), c.from, c.to) + QLatin1Char(' ') + company +
                          year + KindClause(c.docId) + LineJoin();
        if (family != KindFamily::None)
            s.title =
                periodTitle(QStringLiteral("Date Wise ") + words + QStringLiteral(" report - from "), c.from, c.to);
        break;
    case KindRegister::PartyWise:
    case KindRegister::ProductWise: {
        const bool party = c.reg == KindRegister::PartyWise;
        s.dataFiles = 4;
        s.selection = PeriodClause(QStringLiteral("{Sp.DocDate}"), c.from, c.to, QStringLiteral("and ")) + LineJoin();
        // In the party and product registers kind 8 stands for all the purchase kinds listed; kind
        // 7 selects only itself here. The list is numeric, as DocId is compared as a number in SP.
        s.selection += c.docId == 8 ? QStringLiteral(" and {SP.DocId} in [1,6,8,13,86,92,107,109,111,113,115,117,119,"
                                                     "121,123,134,150,151,170]  and {SP.NewId} = ") +
                                          QString::number(st.gintNewId)
                                    : KindClause(c.docId) + company;
        s.selection += year;
        // A chosen id of 0 sets a condition too; only a negative one leaves all parties or
        // products in.
        if (c.chosen >= 0)
            s.selection +=
                (party ? QStringLiteral(" and {ActMst.ActId} = ") : QStringLiteral(" and {PrdMst.PrdId} = ")) +
                QString::number(c.chosen);
        if (family != KindFamily::None)
            s.title = periodTitle((party ? QStringLiteral("Party Wise ") : QStringLiteral("Product Wise ")) + words +
                                      QStringLiteral(" report - from "),
                                  c.from, c.to);
        break;
    }
    case KindRegister::General:
        s.dataFiles = 4;
        s.selection = PeriodClause(QStringLiteral("{Sp.docdate}"), c.from, c.to) + QLatin1Char(' ') + LineJoin();
        // In this register it is kind 7 that widens, to the listed sales kinds, and kind 8 that
        // stays single. The wide list includes 146 and 148, which FamilyOf counts as sales for
        // this register only.
        s.selection += c.docId == 7 ? QStringLiteral(" and {SP.DocId} In [2,5,7,14,87,93,108,110,112,114,116,118,120,"
                                                     "122,124,135,141,146,148,186]  and {SP.NewId} = ") +
                                          QString::number(st.gintNewId)
                                    : KindClause(c.docId) + company;
        s.selection += year;
        if (family != KindFamily::None)
            s.title = periodTitle(words + QStringLiteral(" report from "), c.from, c.to, QStringLiteral(" To "));
        break;
    }
    return s;
}

}  // namespace SalesRegisters
