/*
 * Turns one register choice into what its report needs: a record selection, a title, a report
 * file, that file's databases and its formula values. RegisterKind settles the document kind
 * first, and the selection, title, file and formulas all build on its answer, so they agree on
 * what is being listed. DataFiles depends on the ReportFile that ReportFileFor returns. Populating
 * stores product locations under a run id in a work table, which RunSelection and DeleteRun then
 * address. The remaining functions read settings digits and map editions to groups and document
 * kinds.
 */
#include "tax/GstRegister.h"

#include "core/DbError.h"
#include "printing/ReportFormulas.h"
#include "core/ReportRun.h"
#include "tax/GstModel.h"

#include <QHash>
#include <QSqlQuery>
#include <array>
#include <algorithm>
#include <initializer_list>

namespace GstRegister {

namespace {

bool in(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Positions count from 1 and must not be lower: digitAt("0120", 3) reads the character at index 2
// and gives 2. Text that is too short and a character that is not a digit both give 0, so 0 cannot
// be told from a missing setting.
int digitAt(const QString& text, int position)
{
    if (text.size() < position)
        return 0;
    const QChar c = text.at(position - 1);
    return c.isDigit() ? c.digitValue() : 0;
}

// Populating, RunSelection and DeleteRun all take the table from here, so they cannot disagree on
// its name or key columns. The column names must keep the order in which Populating fills its
// rows: product, then location.
const ReportRun::Table& locationTable()
{
    static const ReportRun::Table t{QStringLiteral("TempLocation"), QStringLiteral("TLId"), QStringLiteral("TId"),
                                    ReportRun::Names({"PrdId", "Location"})};
    return t;
}

enum class Kind { Sales, Purchases, SalesReturns, PurchaseReturns, Manufacturing, Other };

// Serves only to choose the headings in Title. A kind in none of the lists becomes Other, which
// has no heading of its own.
Kind kindOf(int docId)
{
    if (docId == 224)
        return Kind::Manufacturing;
    if (in(docId, {93, 210, 7, 228, 135, 141, 165, 259}))
        return Kind::Sales;
    if (in(docId, {92, 8, 134, 170}))
        return Kind::Purchases;
    if (in(docId, {96, 11, 142, 272}))
        return Kind::SalesReturns;
    if (in(docId, {97, 12}))
        return Kind::PurchaseReturns;
    return Kind::Other;
}

}  // namespace

// An edition of no model gets an empty code and, through it, an empty list of document kinds.
Model LXGetModel(int e)
{
    const QString code = GstModel::ModelCode(e);
    return {code, GstModel::SalesDocIdList(code)};
}

// The first match wins, so an edition number listed here takes its group even if its model code
// would match a later test.
Group WindowGroup(int e)
{
    // The window groups a few editions of no model, and edition 74 as STD.
    const QString code = GstModel::ModelCode(e);
    if (code == QLatin1String("STD") || in(e, {5, 7, 74}))
        return Group::Std;
    if (code == QLatin1String("AMBER") || in(e, {8, 79}))
        return Group::Amber;
    if (code == QLatin1String("RETAIL") || e == 75)
        return Group::Retail;
    if (code == QLatin1String("WIP"))
        return Group::Wip;
    return Group::None;
}

// Gives -1 where no single document kind applies, so callers must test for it before using the
// result. Otherwise the report picks the row and the group the column: Amber with SaleWS reads
// column 1 of {7, 93, 141, 228} and gives 93.
int DocIdByOption(Group group, Report report)
{
    if (group == Group::None || report == Report::Gstr3B)
        return -1;
    // Columns STD, AMBER, RETAIL, WIP.
    static const QHash<int, std::array<int, 4>> kinds{
        {int(Report::SaleR), {7, 210, 135, 165}}, {int(Report::SaleWS), {7, 93, 141, 228}},
        {int(Report::SRR), {11, 96, 142, 259}},   {int(Report::SRWS), {11, 96, 272, 272}},
        {int(Report::PurR), {8, 92, 134, 170}},   {int(Report::PurWS), {8, 92, 134, 170}},
        {int(Report::PRR), {12, 97, 12, 12}},     {int(Report::PRWS), {12, 97, 12, 12}}};
    // Group::None has already returned, so the final 3 can only mean Wip. The numbers must follow
    // the column order of the table above.
    const int column = group == Group::Std ? 0 : group == Group::Amber ? 1 : group == Group::Retail ? 2 : 3;
    return kinds.value(int(report)).at(column);
}

// Each setting is one character at a fixed place in a long text: the 25th of NewRes1 and the 50th
// of NewRes2. A null or shorter text reads as 0.
TaxSystems GetSettings(AppState& st)
{
    const QString step = QStringLiteral("(GetSettings) ");
    const QVariant r1 =
        st.gcnSys->value(QStringLiteral("Select NewRes1 from NewMst where NewId = ?"), {st.gintNewId}, step);
    const QVariant r2 =
        st.gcnSys->value(QStringLiteral("Select NewRes2 from NewMst where NewId = ?"), {st.gintNewId}, step);
    return {digitAt(r1.toString(), 25), digitAt(r2.toString(), 50)};
}

// The answer is the fourth character of Ext1 in the form's row for the current NewId and OldId, or
// 0 when that is not a digit.
int TaxPosition(AppState& st)
{
    const QVariant ext = st.gcnSet->value(
        QStringLiteral("Select Ext1 from FormDef where FormName = 'frmSalBilNew' and NewId = ? and OldId = ?"),
        {st.gintNewId, st.gintOldId}, QStringLiteral("(Loading) "));
    return digitAt(ext.toString(), 4);
}

// A report type of 0 or more replaces the chosen document kind, except for 8, 11 and 12, which
// keep theirs. So docId 210 with rptType 2 becomes 228, while docId 8 with rptType 2 stays 8 and
// RecordSelection applies the report type itself. A negative rptType leaves docId alone.
int RegisterKind(const Choice& c)
{
    if (!in(c.docId, {8, 11, 12}) && c.rptType >= 0)
        return c.rptType == 1 ? 224 : c.rptType == 2 ? 228 : 7;
    return c.docId;
}

// Builds the report's filter by appending conditions, each bringing its own "and", so the date
// test must come first. Ids of 0 or less add no condition and leave that field unrestricted.
QString RecordSelection(const Choice& c)
{
    const int kind = RegisterKind(c);
    QString f = QStringLiteral("{Sp.DocDate} >= ") + ReportFormulas::date(c.from);
    f += (in(kind, {11, 12}) ? QStringLiteral("and {Sp.DocDate} <= ") : QStringLiteral(" and {Sp.DocDate} <= ")) +
         ReportFormulas::date(c.to);
    const QString link = QStringLiteral(" and {SP.SPId} = {SPDet.SPId}");
    if (kind == 8) {
        // A purchase register with no report type chosen lists the standard purchases.
        if (c.rptType == 1)
            f += link + QStringLiteral(" and {SP.DocId} = 225 ");
        else if (c.rptType == 2)
            f += link + QStringLiteral(" and {SP.DocId} in [229] ");
        else
            f += link + QStringLiteral(" and {SP.DocId} in [1,6,8,13,86,92,107,109,111,") +
                 QStringLiteral(" 113,115,117,119,121,123,134,150,151,170] ");
    } else {
        f += link + QStringLiteral(" and {SP.DocId} = ") + QString::number(kind);
    }
    f += QStringLiteral(" and {SP.NewId} = ") + QString::number(c.newId) + QStringLiteral(" and {SP.OldId} = ") +
         QString::number(c.oldId);
    // The party goes by its flag and not by its id, so a selected party filters even when its id
    // is 0.
    if (c.partySelected)
        f += QStringLiteral(" and {SP.CNTId} = ") + QString::number(c.partyId);
    if (c.productId > 0)
        f += QStringLiteral(" and {SpDet.PrdId} =  ") + QString::number(c.productId);
    if (c.salesmanId > 0)
        f += QStringLiteral(" and {SP.SManId} = ") + QString::number(c.salesmanId);
    if (c.salesActId > 0)
        f += QStringLiteral(" and {SP.Act2Id} = ") + QString::number(c.salesActId);
    if (c.sectionId > 0)
        f += QStringLiteral(" and {SPDet.GdnId} = ") + QString::number(c.sectionId);
    // The two fields holding a party's registration numbers depend on the group; Ext6 and CSTNo
    // serve when no branch below changes them. B2B wants at least one filled and B2C wants both
    // blank, so the two conditions are opposites and must be changed together. Trim makes a number
    // of spaces count as blank.
    if (c.parties != Parties::Both) {
        const bool b2b = c.parties == Parties::B2B;
        QString number = QStringLiteral("Ext6");
        QString other = QStringLiteral("CSTNo");
        if (c.group == Group::Std || c.group == Group::Retail) {
            number = QStringLiteral("CSTNo");
            other = QStringLiteral("LBTNo");
        } else if (c.group == Group::Wip) {
            number = QStringLiteral("GSTIN");
        }
        f += b2b ? QStringLiteral(" and (Trim({ActDet.%1}) <> '' or Trim({ActDet.%2}) <> '') ").arg(number, other)
                 : QStringLiteral(" and (Trim({ActDet.%1}) = '' and Trim({ActDet.%2}) = '') ").arg(number, other);
    }
    // This condition is added for every grouping, which splits the lines in two: one with an
    // IGSTRate of 18 is listed only under IgstRate, and one with 0 only under the other groupings.
    f += c.grouping == Grouping::IgstRate ? QStringLiteral(" and {SPDet.IGSTRate} > 0")
                                          : QStringLiteral(" and {SPDet.IGSTRate} <= 0");
    return f;
}

QString TitleSuffix(const Choice& c)
{
    QString s;
    if (c.sectionId > 0)
        s += QStringLiteral(" Section = ") + c.sectionName;
    if (c.parties == Parties::B2B)
        s += QStringLiteral(" - B 2 B");
    else if (c.parties == Parties::B2C)
        s += QStringLiteral(" - B 2 C");
    return s;
}

// The manufacturing title returns early and so carries neither section nor party suffix. The
// others join heading, period and TitleSuffix; kind 7 by BillSummary for April 2024 starts "GSTR-1
// Summary - from 01/04/2024 to 30/04/2024". A kind of no known sort keeps the blank headings and
// shows the period alone before the suffix.
QString Title(const Choice& c)
{
    const int kind = RegisterKind(c);
    const QString period = c.from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" to ") +
                           c.to.toString(QStringLiteral("dd/MM/yyyy"));
    if (kind == 224)
        return QStringLiteral("Party Wise Sales Manufacturing report - from ") + period;
    // Headings for IGST rate wise, HSN summary, bill summary, any other grouping.
    std::array<const char*, 4> h{"", "", "", ""};
    switch (kindOf(kind)) {
    case Kind::Sales:
        h = {"GSTR-1(IGST) Report (Sales report) - from ", "HSN Summary (Sales) - from ", "GSTR-1 Summary - from ",
             "GSTR-1 Report (Sales report) - from "};
        break;
    case Kind::Purchases:
        h = {"GSTR-2(IGST) Report (Purchase report) - from ", "HSN Summary (Purchase) - from ",
             "GSTR-2 Report (Purchase report) - from ", "GSTR-2 Report (Purchase report) - from "};
        break;
    case Kind::SalesReturns:
        h = {"GST-2(IGST) Report (Sales Return report) - from ", "GST-2 Report (Sales Return report) - from ",
             "GST-2 Report (Sales Return report) - from ", "GST-2 Report (Sales Return report) - from "};
        break;
    case Kind::PurchaseReturns:
        h = {"GSTR-1(IGST) Report (Purchase Return report) - from ", "GSTR-1 Report (Purchase Return report) - from ",
             "GSTR-1 Report (Purchase Return report) - from ", "GSTR-1 Report (Purchase Return report) - from "};
        break;
    default: break;
    }
    // The index must follow the order of the four headings; groupings not named here share the
    // last one.
    const int i = c.grouping == Grouping::IgstRate      ? 0
                  : c.grouping == Grouping::HsnSummary  ? 1
                  : c.grouping == Grouping::BillSummary ? 2
                                                        : 3;
    return QString::fromLatin1(h.at(i)) + period + TitleSuffix(c);
}

// The grouping's numeric value is the row index, so the enum and the rows must stay in the same
// order; a value past the last row makes at() throw. RETAIL with docId 134 and grouping value 1
// gives RptGSTRetailHSNPur.rpt. docId matters for RETAIL only, and an unknown family gives an
// empty name.
QString GetReportFileName(const QString& family, Grouping grouping, int docId)
{
    // Rows by grouping; columns STANDARD, AMBER, DALVINE, RETAIL, RETAIL 134 and 141.
    static const std::array<std::array<const char*, 5>, 7> files{{
        {"RptGST-1.rpt", "RptGSTPhrm-1.rpt", "RptGSTDv.rpt", "RptGSTRetail-1.rpt", "RptGSTRetailPur.rpt"},
        {"RptGSTHSN.rpt", "RptGSTPhrmHSN.rpt", "RptGSTDvHSN.rpt", "RptGSTRetailHSN.rpt", "RptGSTRetailHSNPur.rpt"},
        {"RptGSTHSNSum.rpt", "RptGSTPhrmHSNSum.rpt", "RptGSTDvHSNSum.rpt", "RptGSTRetailHSNSum.rpt",
         "RptGSTRetailHSNSumPur.rpt"},
        {"RptGSTBillRate.rpt", "RptGSTPhrmBillRate.rpt", "RptGSTDvBillRate.rpt", "RptGSTRetailBillRate.rpt",
         "RptGSTRetailBillRatePur.rpt"},
        {"RptGSTRate.rpt", "RptGSTPhrmRate.rpt", "RptGSTDvRate.rpt", "RptGSTRetailRate.rpt", "RptGSTRetailRatePur.rpt"},
        {"RptIGSTRate.rpt", "RptIGSTPhrmRate.rpt", "RptIGSTDvRate.rpt", "RptIGSTRetailRate.rpt",
         "RptIGSTRetailRatePur.rpt"},
        {"RptGSTBillSum.rpt", "RptGSTBillSum.rpt", "RptGSTBillSum.rpt", "RptGSTBillSum.rpt", "RptGSTBillSumPur.rpt"},
    }};
    int column = -1;
    if (family == QLatin1String("STANDARD"))
        column = 0;
    else if (family == QLatin1String("AMBER"))
        column = 1;
    else if (family == QLatin1String("DALVINE"))
        column = 2;
    else if (family == QLatin1String("RETAIL"))
        column = in(docId, {134, 141}) ? 4 : 3;
    if (column < 0)
        return {};
    return QString::fromLatin1(files.at(std::size_t(grouping)).at(std::size_t(column)));
}

// The flag beside the name tells DataFiles whether to add the work database. Within Std, kind 224
// has its own two files chosen by taxPos, and kind 228 borrows the DALVINE files, both without
// that database. Group::None gives an empty name.
ReportFile ReportFileFor(const Choice& c)
{
    const int kind = RegisterKind(c);
    switch (c.group) {
    case Group::Amber: return {GetReportFileName(QStringLiteral("AMBER"), c.grouping, kind), true};
    case Group::Std:
        if (kind == 224)
            return {c.taxPos == 1 ? QStringLiteral("RptPartyWise.rpt") : QStringLiteral("RptPrtyWisTaxPrd.rpt"), false};
        if (kind == 228)
            return {GetReportFileName(QStringLiteral("DALVINE"), c.grouping, kind), false};
        return {GetReportFileName(QStringLiteral("STANDARD"), c.grouping, kind), true};
    case Group::Retail: return {GetReportFileName(QStringLiteral("RETAIL"), c.grouping, kind), true};
    case Group::Wip: return {GetReportFileName(QStringLiteral("DALVINE"), c.grouping, kind), false};
    case Group::None: break;
    }
    return {};
}

// Databases repeat in the list, so its length and order both count and duplicates must not be
// removed. Names are compared in lower case. The DALVINE and retail purchase files named below
// have fixed lists; the rest grow from four entries in steps.
QList<QString> DataFiles(const AppState& st, const ReportFile& file)
{
    const QString name = file.name.toLower();
    auto listed = [&](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(),
                           [&](const char* n) { return name == QString::fromLatin1(n).toLower(); });
    };
    const QString y = st.gstrYearDb, m = st.gstrMstDb, w = st.gstrDatWkDb, cnt = st.gstrCntDb;
    if (listed({"RptGSTDv.rpt", "RptGSTDvRate.rpt", "RptGSTDvBillRate.rpt", "RptGSTDvHSN.rpt", "RptIGSTDvRate.rpt",
                "RptGSTDvHSNSum.rpt"}))
        return {y, y, m, m, m, m};
    if (listed({"RptGSTRetailPur.rpt", "RptGSTRetailHSNPur.rpt", "RptGSTRetailRatePur.rpt",
                "RptGSTRetailBillRatePur.rpt", "RptIGSTRetailRatePur.rpt", "RptGSTRetailHSNSumPur.rpt"}))
        return {y, y, m, m, w, m, m, m, m};
    QList<QString> files{y, y, m, m};
    if (file.workDatabase)
        files << w;
    const bool listA =
        listed({"RptGST-1.rpt", "RptGSTHSN.rpt", "RptGSTBillRate.rpt", "RptGSTRate.rpt", "RptIGSTRate.rpt",
                "RptGSTBillSum.rpt", "RptGSTPhrm-1.rpt", "RptGSTPhrmHSN.rpt", "RptGSTPhrmBillRate.rpt",
                "RptGSTPhrmRate.rpt", "RptIGSTPhrmRate.rpt", "RptGSTRetail-1.rpt", "RptGSTRetailHSN.rpt",
                "RptGSTRetailBillRate.rpt", "RptGSTRetailRate.rpt", "RptIGSTRetailRate.rpt"});
    const bool listB = listed({"RptGSTRetail-1.rpt", "RptGSTRetailHSN.rpt", "RptGSTRetailBillRate.rpt",
                               "RptGSTRetailRate.rpt", "RptIGSTRetailRate.rpt"});
    // The sizes chain the steps: five entries mean the work database was added, and only then can
    // a file reach seven, and from seven nine. RptGST-1.rpt ends at seven and RptGSTRetail-1.rpt
    // at nine. RptGSTBillSum.rpt reaches seven for Amber but stays at four for Wip, whose flag is
    // false. Swapping the two tests would keep retail files at seven.
    if (listA && files.size() == 5)
        files << m << m;
    if (listB && files.size() == 7)
        files << cnt << cnt;
    return files;
}

// Each value is paired with its formula number, and the numbers do not follow the list order: the
// title is 7 but stands after 8 and 9.
QList<QPair<int, QString>> Formulas(const AppState& st, const Choice& c)
{
    using ReportFormulas::text;
    QList<QPair<int, QString>> f{{1, text(QStringLiteral("CompName"), st.gstrCompName)},
                                 {2, text(QStringLiteral("CompAdd1"), st.gstrCompAdd1)},
                                 {3, text(QStringLiteral("CompAdd2"), st.gstrCompAdd2)},
                                 {4, text(QStringLiteral("CompCity"), st.gstrCompCity)},
                                 {5, text(QStringLiteral("CompPin"), st.gstrCompPin)},
                                 {6, text(QStringLiteral("CompPhone1"), st.gstrCompPhone)},
                                 {8, text(QStringLiteral("CompCST"), st.gstrCSTNo)},
                                 {9, text(QStringLiteral("CompLST"), st.gstrSSTNo)},
                                 {7, text(QStringLiteral("RptTitle"), Title(c))}};
    // Only the retail group gets this formula. Kind 134 is fixed at '1' whatever the setting; any
    // other kind shows taxSystem1 in quotes, such as TaxSystem = '2'.
    if (c.group == Group::Retail)
        f.append({10, QStringLiteral("TaxSystem = '") +
                          (RegisterKind(c) == 134 ? QStringLiteral("1") : QString::number(c.taxSystem1)) +
                          QLatin1Char('\'')});
    return f;
}

// Gathers the distinct products on the period's purchase documents, finds a location for each and
// hands the rows to ReportRun::Replace along with the last run's id. The two optional conditions
// append their text and their parameter together, because the placeholders are matched by
// position.
long long Populating(AppState& st, const Choice& c, long long lastRunId)
{
    const QString step = QStringLiteral("(Populating) ");
    QString sql =
        QStringLiteral("SELECT DISTINCT SPDet.PrdId FROM SP JOIN SPDet ON SP.SPId = SPDet.SPId "
                       "WHERE SP.DocDate >= ? AND SP.DocDate <= ? AND SP.NewId = ? AND SP.OldId = ? AND SP.DocId = ?");
    QVariantList params{st.gcnYear->bindable(c.from), st.gcnYear->bindable(c.to), st.gintNewId, st.gintOldId,
                        c.rptType == 1   ? 225
                        : c.rptType == 2 ? 229
                                         : 8};
    if (c.partySelected) {
        sql += QStringLiteral(" AND SP.Act1Id = ?");
        params << c.partyId;
    }
    if (c.productId > 0) {
        sql += QStringLiteral(" AND SPDet.PrdId = ?");
        params << c.productId;
    }
    sql += QStringLiteral(" ORDER BY SPDet.PrdId");
    QList<long long> products;
    QSqlQuery q = st.gcnYear->exec(sql, params, step);
    while (q.next())
        products << q.value(0).toLongLong();

    // Locations come over a different connection from the products, so the two are matched in
    // memory. The query is sorted by PrdDetFldId and only the first value per product is kept:
    // with "A1" then "B2", the product gets "A1". Without the contains test, insert would
    // overwrite it and the last would win.
    QHash<long long, QString> locations;
    QSqlQuery l = st.gcnMst->exec(
        QStringLiteral("SELECT PrdId, PrdFldVal FROM PrdDetFld WHERE PrdFldId = 1 ORDER BY PrdDetFldId"), {}, step);
    while (l.next())
        if (!locations.contains(l.value(0).toLongLong()))
            locations.insert(l.value(0).toLongLong(), l.value(1).toString());

    QList<QVariantList> rows;
    rows.reserve(products.size());
    // A product with no location still gets a row, with a null text, so no product found above
    // drops out of the run.
    for (long long prdId : products)
        rows.append({prdId, locations.value(prdId)});
    return ReportRun::Replace(*st.gcnDatWk, locationTable(), lastRunId, rows);
}

// Takes the id of the run to remove and works on the same table and connection that Populating
// writes to.
void DeleteRun(AppState& st, long long runId) { ReportRun::Delete(*st.gcnDatWk, locationTable(), runId); }

// Builds the condition that limits a report to one run's rows, so runId must be that of a run
// still in the table.
QString RunSelection(long long runId) { return ReportRun::Selection(locationTable(), runId); }

}  // namespace GstRegister
