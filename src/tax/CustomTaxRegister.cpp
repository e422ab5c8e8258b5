/*
 * Turns one joined query of bill headers and lines into a register with one row per bill. Run
 * walks the lines, addLine folds each into the open Bill by the rules of the edition's model, and
 * closeBill finishes the figures from the header once SPId changes. After the walk the parties of
 * the shown bills are fetched together and the bills become text rows. The walk relies on the
 * query's order, since a bill's lines must arrive together. AddSheetRow does a similar closing
 * step for worksheet bills whose line figures the caller has gathered.
 */
#include "tax/CustomTaxRegister.h"

#include "core/LibFun01.h"
#include "core/Options.h"
#include "core/SqlText.h"
#include "tax/TaxParties.h"
#include "tax/TaxRegister.h"
#include "tax/WalkRow.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace CustomTaxRegister {

namespace {

enum class Model { Amber, Std, Wip, Retail, Model4, Other };

// Maps the edition number to the rules that addLine and closeBill apply: 57 gives Amber, 4 gives
// Model4, and 5 is in no list and gives Other. Other has no line rules, so its bills keep zero
// figures and an empty tax code. No number is in two lists, so the order of the tests does not
// matter.
Model modelOf(int no)
{
    const auto in = [no](std::initializer_list<int> set) {
        for (int m : set)
            if (m == no)
                return true;
        return false;
    };
    if (in({6, 57, 72, 74, 80, 86, 88, 97, -3}))
        return Model::Amber;
    if (in({1, 2, 3, 47, 50, 53, 54, 55}))
        return Model::Std;
    if (in({58, 59, 60}))
        return Model::Wip;
    if (in({9, 10, 11, 56}))
        return Model::Retail;
    if (no == 4)
        return Model::Model4;
    return Model::Other;
}

using namespace RegisterLine;

// The header values are copied here from the bill's first row, as that row is gone when the bill
// closes or is printed. sTaxVal stays a QVariant so that closeBill can tell a Null header tax from
// a zero one.
struct Bill {
    long long spId = 0, act1Id = 0, act2Id = 0;
    int docId = 0;
    QString docPref;
    QVariant docNo, billNo, billDate;
    QDate docDate;
    BillValues v;
    QString code;   // tax code of the bill's last line
    QVariant rate;  // its rate, as stored
    // The header's figures that the bill's end takes.
    QVariant sTaxVal;
    double totVal = 0, addOth = 0, sur = 0, add1 = 0, add2 = 0, lessOth = 0, disc = 0, spDisc2 = 0, roundUp = 0;
};

// The standard models of the worksheet row.
const int kSheetModels[] = {1, 2, 3, 4, 45, 47, 50, 53, 54, 55, 69, 71, 73, 74, 83, 85, 90, 94, 95};

double num(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// A text value is cut to its first ten characters before ISO parsing, so 2026-04-01 10:15:00
// becomes 01-Apr-2026. Text that is no date comes out empty, as Null does.
QString dayText(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QDate d =
        v.typeId() == QMetaType::QString ? QDate::fromString(v.toString().left(10), Qt::ISODate) : v.toDate();
    return d.toString(QStringLiteral("dd-MMM-yyyy"));
}

QString rateText(const QVariant& v)
{
    if (v.isNull())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(d, 'g', 15) : v.toString();
}

// The walk's row under its step label.
class Line : public WalkRow {
public:
    explicit Line(const QSqlQuery& q) : WalkRow(q, QStringLiteral("(Populating) ")) {}
    QVariant operator[](Col c) const { return WalkRow::operator[](int(c)); }
    double n(Col c) const { return WalkRow::n(int(c)); }
    bool known(std::initializer_list<Col> cols) const
    {
        for (Col c : cols)
            if (!WalkRow::known({int(c)}))
                return false;
        return true;
    }
};

QString first(const QVariant& v) { return SqlText::text(v).left(1); }

// The footer of the retail and model-4 bills, with the bill amount from it.
void retailFooter(BillValues& b, const Line& l)
{
    // The footer figures are set, not added, because each line of the bill carries the same header
    // values; adding would count them once per line.
    if (l.known({TOTVal, AddOthVal}))
        b.addAmt = l.n(TOTVal) + l.n(AddOthVal);
    if (l.known({DiscVal, LessOthVal}))
        b.lessAmt = l.n(DiscVal) + l.n(LessOthVal);
    if (l.known({RoundUp}))
        b.roundUp = l.n(RoundUp);
    b.billAmt = b.addAmt + b.roundUp + b.basic + b.taxValue - b.lessAmt;
}

// Adds one line to the bill. Code and rate are overwritten by each line, so the last line decides
// them, whereas the sums build up. Where a group of columns is tested with known, one unknown
// column skips the whole group and its figures keep their value.
void addLine(Bill& bill, const Line& l, Model model, const QString& strTaxType, int taxMode)
{
    BillValues& b = bill.v;
    switch (model) {
    case Model::Amber:
        bill.code = first(l[PrdExt5]);
        bill.rate = l[ExRate];
        if (l.known({Qty, Rate, Disc1Val}))
            b.basic += l.n(Qty) * l.n(Rate) - l.n(Disc1Val);
        if (l.known({ExPUnit}))
            b.taxValue += l.n(ExPUnit);
        if (l.known({TOTVal, AddOthVal}))
            b.addAmt = l.n(TOTVal) + l.n(AddOthVal);
        if (l.known({DiscVal, LessOthVal, Disc2Val})) {
            // The second discount belongs to the line, but lessAmt is set anew each time, so the
            // running sum needs a field of its own. With a footer deduction of 10 and line
            // discounts of 3 and 4, lessAmt goes to 13, then 17.
            b.lineDisc2 += l.n(Disc2Val);
            b.lessAmt = l.n(DiscVal) + l.n(LessOthVal) + b.lineDisc2;
        }
        if (l.known({RoundUp}))
            b.roundUp = l.n(RoundUp);
        b.billAmt = b.addAmt + b.roundUp + b.basic + b.taxValue - b.lessAmt;
        break;
    case Model::Std: {
        bill.code = first(l[STaxType]);
        bill.rate = l[STaxRate];
        StdLine s;
        s.qty = l.n(Qty);
        s.rate = l.n(Rate);
        s.disc1Val = l.n(Disc1Val);
        s.disc2Val = l.n(Disc2Val);
        s.disc3Val = l.n(Disc3Val);
        s.discVal3 = l.n(DiscVal3);
        s.exVal = l.n(ExVal);
        s.eduVal = l.n(EduVal);
        s.heCessVal = l.n(HECessVal);
        s.insVal = l.n(InsVal);
        s.col1Val = l.n(Col1Val);
        CalculateLine(b, s, Matches(strTaxType, bill.code));
        break;
    }
    case Model::Wip: {
        bill.code = first(l[PrdExt5]);
        bill.rate = l[STax1Rate];
        if (l.known({Qty, Rate, Disc1Val, EDVal, LineECessVal, HECessVal, LinePackChrgVal, LineAdd1Val, STax1Val})) {
            const double w = l.n(Qty) * l.n(Rate) - l.n(Disc1Val) + l.n(EDVal) + l.n(LineECessVal) + l.n(HECessVal) +
                             l.n(LinePackChrgVal) + l.n(LineAdd1Val);
            // Basic and tax take just the lines of the selected type, but lineTotal takes the line
            // either way, so the bill amount covers the whole bill. With w at 1048 and a tax of
            // 52, lineTotal grows by 1100.
            if (Matches(strTaxType, bill.code)) {
                b.basic += w;
                b.taxValue += l.n(STax1Val);
            }
            b.lineTotal += w + l.n(STax1Val);
            b.exciseBasic += l.n(Qty) * l.n(Rate) - l.n(Disc1Val);
            b.exciseValue += l.n(EDVal);
            b.eCess += l.n(LineECessVal);
            b.heCess += l.n(HECessVal);
        }
        if (l.known({TOTVal, AddOthVal, TransIns}))
            b.addAmt = l.n(TOTVal) + l.n(AddOthVal) + l.n(TransIns);
        if (l.known({DiscVal, LessOthVal}))
            b.lessAmt = l.n(DiscVal) + l.n(LessOthVal);
        if (l.known({RoundUp}))
            b.roundUp = l.n(RoundUp);
        b.billAmt = b.lineTotal + b.addAmt + b.roundUp - b.lessAmt;
        break;
    }
    case Model::Retail:
        bill.code = first(l[TaxType]);
        bill.rate = l[STRate];
        // Under any other tax mode the line adds neither basic nor tax. In mode 3, a quantity of 2
        // at 105 with a tax of 10 gives a basic of 200, so basic and tax together return the 210
        // charged.
        if (Matches(strTaxType, bill.code) && (taxMode == 1 || taxMode == 2 || taxMode == 3) &&
            l.known({Qty, Rate, Disc1Val, STVal})) {
            // Rates that include the tax: the basic leaves the line's own tax out.
            b.basic += l.n(Qty) * l.n(Rate) - l.n(Disc1Val) - (taxMode == 3 ? l.n(STVal) : 0);
            b.taxValue += l.n(STVal);
        }
        retailFooter(b, l);
        break;
    case Model::Model4:
        bill.code = first(l[STaxType]);
        bill.rate = l[STaxRate];
        if (Matches(strTaxType, bill.code) && l.known({Qty, Rate, Disc1Val}))
            b.basic += l.n(Qty) * l.n(Rate) - l.n(Disc1Val);
        // taxValue is still 0 here, so the bill amount stays without tax until closeBill adds it.
        retailFooter(b, l);
        break;
    case Model::Other: break;
    }
}

// The bill's end: the header completes the standard models' figures, and
// model 4 has its tax on the header.
void closeBill(Bill& bill, Model model, const QString& strTaxType)
{
    BillValues& b = bill.v;
    const double sTaxVal = num(bill.sTaxVal);
    if (model == Model::Std && (strTaxType == QLatin1String("Excise") || Matches(strTaxType, bill.code))) {
        // The header's tax replaces the sum that CalculateLine built from the lines; it is not
        // added to it.
        b.taxValue = sTaxVal;
        b.addAmt = bill.addOth + bill.totVal + bill.sur + bill.add1 + bill.add2;
        b.lessAmt = bill.lessOth + bill.disc + bill.spDisc2;
        b.roundUp = bill.roundUp;
        b.billAmt = b.lineTotal + b.addAmt + b.roundUp - b.lessAmt + sTaxVal;
    } else if (model == Model::Model4 && Matches(strTaxType, bill.code)) {
        // A Null tax is handed to WalkRow::nullBox and the bill keeps the figures from its lines.
        if (bill.sTaxVal.isNull()) {
            WalkRow::nullBox(QStringLiteral("(Populating) "));
            return;
        }
        b.taxValue += sTaxVal;
        // retailFooter worked out billAmt before this tax was known, so both figures need it.
        // Closing a bill twice would count it twice.
        b.billAmt += sTaxVal;
    }
}

}  // namespace

// The comparison is exact. All Tax accepts even an empty code, while Excise equals no
// one-character code, which is why closeBill and AddSheetRow test for it separately.
bool Matches(const QString& strTaxType, const QString& code)
{
    return strTaxType == QLatin1String("All Tax") || strTaxType == code;
}

void CalculateLine(BillValues& b, const StdLine& l, bool match)
{
    // disc3Val and discVal3 are two separate columns and both come off. A quantity of 10 at 100
    // with a first discount of 50 and no others gives a net of 950.
    const double net = l.qty * l.rate - l.disc1Val - l.discVal3 - l.disc3Val;
    if (match) {
        // disc2Val counts as the line's tax in these models, which agrees with the D.Disc2Rate
        // that Run filters on. From a net of 950, excise of 80 and cesses of 2 and 1 bring basic
        // to 1033.
        b.basic += net + l.exVal + l.eduVal + l.heCessVal;
        b.taxValue += l.disc2Val;
    }
    b.lineTotal += net + l.disc2Val + l.exVal + l.eduVal + l.heCessVal + l.insVal + l.col1Val;
    b.exciseBasic += net;
    b.exciseValue += l.exVal;
    b.eCess += l.eduVal;
    b.heCess += l.heCessVal;
}

// The lists overlap: kinds 5 and 7 each pick one document kind out of the list for 1, and 6 picks
// one out of the list for 2.
QList<int> DocIds(int intOptType)
{
    switch (intOptType) {
    case 1:
        return {2,   5,   7,   14,  87,  93,  108, 110, 112, 114, 116, 118, 120,
                122, 124, 135, 141, 142, 146, 148, 162, 163, 165, 186, 210, 224};
    case 2: return {1, 6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170, 225};
    case 3: return {11, 80, 90, 96, 142};
    case 4: return {12, 81, 91, 97};
    case 5: return {5};
    case 6: return {225};
    case 7: return {224};
    default: break;
    }
    return {};
}

bool AddSheetRow(Workbook::Template& objSheet, const QStringList& strSheetCols, int& intSheetRow, SheetBill& b,
                 const SheetChoice& c, const QHash<long long, TaxParties::Text>& parties, BillValues& totals)
{
    BillValues& v = b.v;
    const bool standard =
        std::find(std::begin(kSheetModels), std::end(kSheetModels), c.modelNo) != std::end(kSheetModels);
    if (standard && (c.strTaxTypeCode == QLatin1String("Excise") || Matches(c.strTaxTypeCode, b.strTaxCode))) {
        v.taxValue = b.sTaxVal;
        // Insurance goes into addAmt here and comes out again in billAmt, because lineTotal
        // already holds it when the lines went through CalculateLine. With lineTotal 1000, other
        // additions 20, insurance 5 and tax 50, addAmt is 25 and billAmt 1070.
        v.addAmt = b.addOthVal + b.totVal + b.surVal + b.add1Val + b.add2Val + b.insVal;
        v.lessAmt = b.lessOthVal + b.discVal + b.spDisc2Val;
        v.roundUp = b.roundUp;
        v.billAmt = v.lineTotal + v.addAmt + v.roundUp - v.lessAmt + b.sTaxVal - b.insVal;
    }
    // The totals are taken before the test for a written row, so bills that get no row count in
    // them too, unlike the totals of Run.
    totals.basic += v.basic;
    totals.taxValue += v.taxValue;
    totals.exciseBasic += v.exciseBasic;
    totals.exciseValue += v.exciseValue;
    totals.eCess += v.eCess;
    totals.heCess += v.heCess;
    totals.addAmt += v.addAmt;
    totals.lessAmt += v.lessAmt;
    totals.roundUp += v.roundUp;
    totals.billAmt += v.billAmt;
    // A purchase of kind 1 is the second account's; a bill on account 1 is
    // named after its counter customer and numbered after the account.
    const long long id = b.docId == 1 ? b.act2Id : b.act1Id;
    const TaxParties::Text numbers = parties.value(id);
    const QString name = b.docId != 1 && b.act1Id == 1 ? parties.value(b.cntId).name : numbers.name;
    const bool excise = c.taxTypeText == QLatin1String("Excise");
    const bool written = excise || Matches(c.strTaxTypeCode, b.strTaxCode);
    if (written) {
        ++intSheetRow;
        const auto amount = [](double x) { return LibFun01::FormatAmount(x, 0); };
        QStringList cells{b.docDate.toString(QStringLiteral("dd-MMM-yyyy")),
                          (b.docPref + SqlText::text(b.docNo)).trimmed()};
        // The two extra cells push the rest to the right, so strSheetCols must be laid out for the
        // same transaction kind. The loop below stops at the shorter list, and cells without a
        // column are dropped.
        if (c.intTrnType == 2 || c.intTrnType == 6)
            cells << SqlText::text(b.billNo).trimmed() << dayText(b.billDate);
        cells << name << numbers.lst << numbers.cst;
        if (excise)
            cells << amount(v.exciseBasic) << amount(v.exciseValue) << amount(v.eCess) << amount(v.heCess);
        else
            cells << (b.strTaxCode == QLatin1String("1")   ? QStringLiteral("VAT")
                      : b.strTaxCode == QLatin1String("2") ? QStringLiteral("CST")
                                                           : QString())
                  << b.rateText << amount(v.taxValue);
        cells << amount(v.billAmt);
        for (int i = 0; i < cells.size() && i < strSheetCols.size(); ++i)
            objSheet.setText(strSheetCols[i] + QString::number(intSheetRow), cells[i]);
    }
    // Cleared even when no row was written, so that the caller can gather the next bill in the
    // same object. The header fields are not reset and must be filled again.
    v = BillValues{};
    b.insVal = 0;
    return written;
}

QString Heading(const Params& p)
{
    const QString fmt = QStringLiteral("dd-MMM-yyyy");
    return QStringLiteral("Tax Summery Report of ") + TaxRegister::KindName(p.intOptType) + QStringLiteral(" From ") +
           p.FrDate.toString(fmt) + QStringLiteral(" TO ") + p.ToDate.toString(fmt) + QStringLiteral(" Tax Type = ") +
           p.taxTypeText.trimmed() + QStringLiteral(" & Tax % = ") + p.taxPerText.trimmed();
}

QList<Column> Columns(const Params& p)
{
    // For other kinds the two bill columns are hidden by a zero width, not left out, because Run
    // gives each row those cells whatever the kind. Columns and cells must agree: eight common
    // ones, three for tax or four for excise, then the bill amount.
    const bool purchase = p.intOptType == 2 || p.intOptType == 6;
    QList<Column> cols{{QStringLiteral("Sr.No."), 500, 0},
                       {QStringLiteral("Date"), 1300, 0},
                       {QStringLiteral("Doc No"), 1200, 0},
                       {QStringLiteral("Bill No"), purchase ? 1200 : 0, 0},
                       {QStringLiteral("Bill Date"), purchase ? 1500 : 0, 0},
                       {QStringLiteral("Party"), 3000, 0},
                       {QStringLiteral("LST No"), 2000, 0},
                       {QStringLiteral("CST No"), 2000, 0}};
    if (p.intDecideCol == 1)
        cols << Column{QStringLiteral("Tax Type"), 1000, 0} << Column{QStringLiteral("Tax %"), 1000, 1}
             << Column{QStringLiteral("Tax Value"), 2000, 1};
    else
        for (const char* c : {"Excise Basic", "Excise Value", "Ecess", "HECess"})
            cols << Column{QString::fromLatin1(c), 2000, 1};
    cols << Column{QStringLiteral("Bill Amount"), 2000, 1};
    return cols;
}

Result Run(AppState& st, const Params& p, const Progress& progress)
{
    const Model model = modelOf(st.gintEditionNo);
    const int taxMode = Options::OptNum(Options::ReadCompanyString(*st.gcnSys, st.gintNewId, 1), 25);

    SqlText::Where w;
    // The end is the start of the day after ToDate, so a bill stamped with a time on the last day
    // still counts.
    w.add(QStringLiteral("S.DocDate >= ?"), p.FrDate).add(QStringLiteral("S.DocDate < ?"), p.ToDate.addDays(1));
    w.addIn(QStringLiteral("S.DocId"), DocIds(p.intOptType));
    w.add(QStringLiteral("S.NewId = ?"), st.gintNewId).add(QStringLiteral("S.OldId = ?"), st.gintOldId);
    // A line counts when its bill's footer rate or its own rate is the one chosen.
    if (p.dblTaxPer >= 0) {
        // The filter works on lines, not bills: with 5 chosen and another rate on the header, a
        // bill with lines at 5 and 12.5 is summed from its lines at 5 alone.
        const QString own = model == Model::Amber    ? QStringLiteral("D.ExRate")
                            : model == Model::Std    ? QStringLiteral("D.Disc2Rate")
                            : model == Model::Wip    ? QStringLiteral("D.STax1Rate")
                            : model == Model::Retail ? QStringLiteral("D.STRate")
                                                     : QString();
        if (own.isEmpty()) {
            w.add(QStringLiteral("S.STaxRate = ?"), p.dblTaxPer);
        } else {
            // The condition has two placeholders and add binds the first. The second value has to
            // follow at once, before another condition is added, to keep the binds in step.
            w.add(QStringLiteral("(S.STaxRate = ? OR ") + own + QStringLiteral(" = ?)"), p.dblTaxPer);
            w.params << p.dblTaxPer;
        }
    }
    const QString from = QStringLiteral(" FROM SP S JOIN SPDet D ON D.SPId = S.SPId") + w.sql();
    Connection& yr = *st.gcnYear;
    const QString step = QStringLiteral("(Populating) ");
    long long total = 0;
    if (progress)
        total = yr.value(QStringLiteral("SELECT count(*)") + from, w.params, step).toLongLong();
    // SPId keeps the bills of one day apart, and SPDetId fixes which line comes last and so gives
    // the bill its code and rate.
    QSqlQuery q = yr.exec(QString::fromLatin1(RegisterLine::kSelect) + from +
                              QStringLiteral(" ORDER BY S.DocDate, S.SPId, D.SPDetId"),
                          w.params, step);
    q.setForwardOnly(true);

    std::vector<Bill> bills;
    long long read = 0;
    Bill* cur = nullptr;
    while (q.next()) {
        const Line l(q);
        const long long spId = l[SPId].toLongLong();
        if (!cur || cur->spId != spId) {
            // The bill has to be closed before emplace_back, which may move the vector's storage
            // and leave cur pointing at freed memory.
            if (cur)
                closeBill(*cur, model, p.strTaxType);
            cur = &bills.emplace_back();
            cur->spId = spId;
            cur->docId = l[DocId].toInt();
            cur->docPref = SqlText::text(l[DocPref]);
            cur->docNo = l[DocNo];
            cur->docDate = l[DocDate].toDate();
            cur->billNo = l[BillNo];
            cur->billDate = l[BillDate];
            cur->act1Id = l[Act1Id].toLongLong();
            cur->act2Id = l[Act2Id].toLongLong();
            cur->sTaxVal = l[STaxVal];
            cur->totVal = l.n(TOTVal);
            cur->addOth = l.n(AddOthVal);
            cur->sur = l.n(SurVal);
            cur->add1 = l.n(Add1Val);
            cur->add2 = l.n(Add2Val);
            cur->lessOth = l.n(LessOthVal);
            cur->disc = l.n(DiscVal);
            cur->spDisc2 = l.n(SPDisc2Val);
            cur->roundUp = l.n(RoundUp);
        }
        addLine(*cur, l, model, p.strTaxType, taxMode);
        // Reports once in 256 lines. The min holds the figure at total should lines be added
        // between the count and the walk.
        if (progress && ++read % 256 == 0)
            progress(std::min(read, total), total);
    }
    // No later line closes the last bill, so it is closed here; cur is null when the query gave no
    // rows.
    if (cur)
        closeBill(*cur, model, p.strTaxType);
    if (progress)
        progress(total, total);

    // A bill shows when it is of the selected tax type; the excise columns
    // show every bill.
    const auto shown = [&](const Bill& b) { return p.intDecideCol == 0 || Matches(p.strTaxType, b.code); };
    const auto partyId = [](const Bill& b) { return b.docId == 1 ? b.act2Id : b.act1Id; };
    QSet<long long> ids;
    for (const Bill& b : bills)
        if (shown(b))
            ids.insert(partyId(b));
    const QHash<long long, TaxParties::Text> parties =
        TaxParties::Accounts(*st.gcnMst, ids, QStringLiteral("Printing values "));

    Result res;
    res.bills = int(bills.size());
    BillValues tot;
    const auto amount = [](double v) { return LibFun01::FormatAmount(v, 0); };
    for (const Bill& b : bills) {
        if (!shown(b))
            continue;
        // Only the bills listed count in the totals, so that the totals row
        // is the sum of the rows above it.
        tot.taxValue += b.v.taxValue;
        tot.exciseBasic += b.v.exciseBasic;
        tot.exciseValue += b.v.exciseValue;
        tot.eCess += b.v.eCess;
        tot.heCess += b.v.heCess;
        tot.billAmt += b.v.billAmt;
        const TaxParties::Text party = parties.value(partyId(b));
        QStringList cells{QString::number(res.rows.size() + 1),
                          b.docDate.toString(QStringLiteral("dd-MMM-yyyy")),
                          (b.docPref + SqlText::text(b.docNo)).trimmed(),
                          SqlText::text(b.billNo).trimmed(),
                          dayText(b.billDate),
                          party.name,
                          party.lst,
                          party.cst};
        if (p.intDecideCol == 1)
            cells << (b.code == QLatin1String("1")   ? QStringLiteral("VAT")
                      : b.code == QLatin1String("2") ? QStringLiteral("CST")
                                                     : QString())
                  << rateText(b.rate) << amount(b.v.taxValue);
        else
            cells << amount(b.v.exciseBasic) << amount(b.v.exciseValue) << amount(b.v.eCess) << amount(b.v.heCess);
        cells << amount(b.v.billAmt);
        res.rows << cells;
    }
    // Eight cells stand under the common columns, so that the amounts land under their own
    // captions; the tax layout needs two more blanks for type and rate.
    res.totals = QStringList{QString(), QStringLiteral("Total"), QString(), QString(), QString(), QString(), QString(),
                             QString()};
    if (p.intDecideCol == 1)
        res.totals << QString() << QString() << amount(tot.taxValue);
    else
        res.totals << amount(tot.exciseBasic) << amount(tot.exciseValue) << amount(tot.eCess) << amount(tot.heCess);
    res.totals << amount(tot.billAmt);
    return res;
}

}  // namespace CustomTaxRegister
