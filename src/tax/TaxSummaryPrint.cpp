/*
 * Turns the sale or purchase lines of a period into one Bill each, with its amounts split into tax
 * buckets and a footer worked out from the bill's header. Displaying runs one ordered query;
 * addLine adds each line to the current bill, and closeBill finishes that bill once the next one
 * starts or the lines end. The model number picks the family of rules, and standard models go
 * through CalcStdLine. CalStdVal is a separate step on a finished bill that reworks standard
 * footers and feeds the run totals, while Totals simply adds up the bills' buckets.
 */
#include "tax/TaxSummaryPrint.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/Options.h"
#include "core/SqlText.h"
#include "printing/mdlTextPrint.h"
#include "tax/CustomTaxRegister.h"
#include "tax/TaxParties.h"
#include "tax/WalkRow.h"

#include <QDir>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <initializer_list>

namespace TaxSummaryPrint {

namespace {

bool in(int no, std::initializer_list<int> set)
{
    for (int m : set)
        if (m == no)
            return true;
    return false;
}

// The standard models of the walk and of the bill row (74 among them).
bool isStandard(int no) { return in(no, {1, 2, 3, 4, 45, 47, 50, 53, 54, 55, 69, 71, 73, 74, 83, 85, 90, 94, 95}); }
// The four families share no model number, which matters because addLine takes the first that
// matches. A model in none of them adds no line amounts and gets only its rounding in closeBill.
bool isAmber(int no) { return in(no, {6, 57, 72, 80, 86, 88, 97}); }
bool isRetail(int no) { return in(no, {9, 10, 11, 56, 68, 78, 81, 89, 91, 92, 96}); }
bool isWip(int no) { return no >= 58 && no <= 60; }

const QString kLine = QStringLiteral("Calculate FUR ");
const QString kWalk = QStringLiteral("(Displaying) ");

// A number of the line; a Null column counts as 0.
double n0(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// A number read without the Null rule: a Null fails the step.
bool strict(std::initializer_list<QVariant> vs)
{
    // Stops at the first Null, so one call reports at most once. The caller decides what the
    // failed step leaves out.
    for (const QVariant& v : vs)
        if (v.isNull()) {
            WalkRow::nullBox(kLine);
            return false;
        }
    return true;
}

// The VAT and CST buckets of a line by its code and rate, the fixed rates of
// the AMBER, retail and WIP rows.
void addByRate(Buckets& b, const QString& code, const QVariant& rateValue, double taxable, double tax)
{
    // Code 1 is split by rate: 1000 taxable with 40 tax at rate 4 adds 1000 to Vat4Bas and 40 to
    // Vat4Val. A Null rate goes to the other-rate pair, whereas a real 0 fills only Vat0Bas. Code
    // 2 counts only at rate 2; other codes add nothing. The bas + 1 step needs each VAT value to
    // follow its basic in the Value enum.
    const double rate = n0(rateValue);
    auto& v = b.v;
    if (code == QLatin1String("1")) {
        if (!rateValue.isNull() && rate == 0) {
            v[Vat0Bas] += taxable;
            return;
        }
        const Value bas = rateValue.isNull() ? VatOthBas : rate == 4 ? Vat4Bas : rate == 12.5 ? Vat12Bas : VatOthBas;
        v[bas] += taxable;
        v[bas + 1] += tax;
    } else if (code == QLatin1String("2") && rate == 2) {
        v[CSTBas] += taxable;
        v[CSTVal] += tax;
    }
}

double basesAndTaxes(const Buckets& b)
{
    // The VAT and CST part of a bill, from which closeBill builds the net of AMBER and retail
    // bills. Excise, service tax and cesses are left out.
    const auto& v = b.v;
    return v[Vat0Bas] + v[Vat4Bas] + v[Vat12Bas] + v[VatOthBas] + v[CSTBas] + v[Vat4Val] + v[Vat12Val] + v[VatOthVal] +
           v[CSTVal];
}

using namespace RegisterLine;

// The custom register's kinds; the sales take the retail B series too.
QList<int> docIds(int kind) { return CustomTaxRegister::DocIds(kind) + (kind == 1 ? QList<int>{263} : QList<int>{}); }

// The rate column the Custom choice filters on; "" when the model has none.
QString rateColumn(int no, const Params& p)
{
    // Position 1 means the rate stands on the bill header S, otherwise on the line D. Model 74 is
    // standard elsewhere but is held back here so that it takes the ExRate column below.
    if (isStandard(no) && no != 74)
        return p.intTaxPos == 1 ? QStringLiteral("S.STaxRate") : QStringLiteral("D.Disc2Rate");
    if (isAmber(no) || no == 74)
        return p.intTaxPos == 1 ? QStringLiteral("S.STaxRate") : QStringLiteral("D.ExRate");
    if (isRetail(no))
        return p.intTrnType == 2 || p.intTrnType == 6 ? QStringLiteral("D.Disc2Rate") : QStringLiteral("D.STRate");
    if (isWip(no))
        return QStringLiteral("D.STax1Rate");
    return {};
}

// Adds one line to its bill by the rules of the model's family. The line's code replaces
// strPrnTaxType each time, so after the walk the last line's code stands there until closeBill.
void addLine(Bill& bill, const WalkRow& l, int no, int taxMode)
{
    Buckets& b = bill.b;
    auto& v = b.v;
    if (isStandard(no)) {
        bill.strPrnTaxType = l.first(PrdExt5);
        // Filled by position, so this order must follow the fields of StdLine. The line's tax rate
        // and tax travel in Disc2Rate and Disc2Val.
        StdLine s{l[Qty],    l[Rate],  l[Disc1Val], l[DiscVal3],  l[Disc3Val], l[Disc2Rate], l[Disc2Val],
                  l[ExRate], l[ExVal], l[EduVal],   l[HECessVal], l[InsVal],   l[Col1Val],   l[STaxRate]};
        CalcStdLine(b, bill.strPrnTaxType, s, no, taxMode);
        return;
    }
    if (isAmber(no)) {
        bill.strPrnTaxType = l.first(PrdExt5);
        // A Null among the quantity, rate and discount leaves the taxable
        // value out; the line's tax still counts.
        const double taxable =
            l.known({Qty, Rate, Disc1Val}) ? l.n(Qty) * l.n(Rate) - l.n(Disc1Val) - l.n(Disc3Val) : 0;
        // For example, quantity 10 at 5 with discounts of 2 and 3 gives 45 taxable.
        addByRate(b, bill.strPrnTaxType, l[ExRate], taxable, l.known({ExPUnit}) ? l.n(ExPUnit) : 0);
    } else if (isRetail(no)) {
        bill.strPrnTaxType = l.first(TaxType);
        const double taxable = l.known({Qty, Rate, Disc1Val}) ? l.n(Qty) * l.n(Rate) - l.n(Disc1Val) : 0;
        addByRate(b, bill.strPrnTaxType, l[STRate], taxable, l.known({STVal}) ? l.n(STVal) : 0);
    } else if (isWip(no)) {
        bill.strPrnTaxType = l.first(PrdExt5);
        // One Null among these leaves out all the line's amounts, so that the taxable value, tax
        // and line total stay in step. Quantity 10 at 100 less 50, with duty 76 and cesses 2 and
        // 1, gives w = 1029, while ExciseDBas gets 950.
        if (l.known({Qty, Rate, Disc1Val, EDVal, LineECessVal, HECessVal, LinePackChrgVal, LineAdd1Val, STax1Val})) {
            const double w = l.n(Qty) * l.n(Rate) - l.n(Disc1Val) + l.n(EDVal) + l.n(LineECessVal) + l.n(HECessVal) +
                             l.n(LinePackChrgVal) + l.n(LineAdd1Val);
            addByRate(b, bill.strPrnTaxType, l[STax1Rate], w, l.n(STax1Val));
            b.lineTotal += w + l.n(STax1Val);
            v[ExciseDBas] += l.n(Qty) * l.n(Rate) - l.n(Disc1Val);
            v[ExciseDVal] += l.n(EDVal);
            v[ECessVal] += l.n(LineECessVal);
            v[HseVal] += l.n(HECessVal);
        }
        // Set, not added: the bill keeps the rate of its last line that has one.
        if (l.known({EDRate}))
            v[ExciseDPer] = l.n(EDRate);
    }
}

// The bill's end: its code, model 4's header tax, and the footer figures.
void closeBill(Bill& bill, int no, int kind)
{
    // Runs once for each bill, after its last line, because the net needs the full lineTotal and
    // buckets.
    Buckets& b = bill.b;
    auto& v = b.v;
    // From here on the header's code counts for standard models, in place of the last line's.
    if (isStandard(no))
        bill.strPrnTaxType = bill.sTaxType.left(1);
    if (no == 4) {
        const double rate = n0(bill.sTaxRate);
        // Added to what the lines have already put in the bucket; at header rate 4 the header's
        // tax goes to Vat4Val.
        if (bill.strPrnTaxType == QLatin1String("1"))
            v[rate == 4 ? Vat4Val : rate == 12.5 ? Vat12Val : VatOthVal] += bill.sTaxVal;
        else if (bill.strPrnTaxType == QLatin1String("2") && rate == 2)
            v[CSTVal] += bill.sTaxVal;
    }
    if (isStandard(no)) {
        // With code 0, CalcStdLine filled no tax bucket, so the basic is worked out here from the
        // whole bill. A line total of 1000 less 50 discount, plus 20 other charges on a purchase,
        // gives 970; at rate 4 that becomes Vat4Bas and the header's tax Vat4Val.
        if (bill.strPrnTaxType == QLatin1String("0")) {
            const double rate = n0(bill.sTaxRate);
            const double base = b.lineTotal - bill.discVal + (kind == 2 || kind == 4 ? bill.addOthVal : 0);
            const bool withBase = kind >= 1 && kind <= 5;
            // Only a rate really stored as 0 counts as zero-rated; a Null rate falls to the
            // other-rate pair below.
            if (rate == 0 && !bill.sTaxRate.isNull()) {
                if (withBase)
                    v[Vat0Bas] = base;
            } else {
                const Value bas = rate == 4 ? Vat4Bas : rate == 12.5 ? Vat12Bas : VatOthBas;
                if (withBase)
                    v[bas] = base;
                v[bas + 1] = bill.sTaxVal;
            }
        }
        v[AddAmt] = bill.addOthVal + bill.totVal + bill.surVal + bill.add1Val + bill.add2Val + b.insVal;
        v[LessAmt] = bill.lessOthVal + bill.discVal + bill.spDisc2Val;
        v[RoundAmt] = bill.roundUp;
        // insVal is inside both lineTotal and AddAmt, so it is taken off once. A line total of
        // 1060 holding 10 of it, plus 20 other charges, gives AddAmt 30 and a net of 1060 + 30 -
        // 10 = 1080.
        v[NetAmt] = b.lineTotal + v[AddAmt] + v[RoundAmt] - v[LessAmt] + bill.sTaxVal - b.insVal;
        return;
    }
    v[RoundAmt] = bill.roundUp;
    if (isWip(no)) {
        v[AddAmt] = bill.totVal + bill.addOthVal + bill.transIns;
        v[LessAmt] = bill.discVal + bill.lessOthVal;
        // The line total of these models already holds each line's tax, so the buckets are not
        // added again.
        v[NetAmt] = b.lineTotal + v[AddAmt] + v[RoundAmt] - v[LessAmt];
    } else if (isAmber(no) || isRetail(no)) {
        // The footer comes from the header alone: the lines' taxes are in
        // their buckets already.
        v[AddAmt] = bill.totVal + bill.addOthVal;
        v[LessAmt] = bill.discVal + bill.lessOthVal;
        // These models never fill lineTotal, so the net is built from the buckets: 1000 basic, 40
        // tax and 5 in AddAmt give 1045 before rounding and deductions.
        v[NetAmt] = v[AddAmt] + v[RoundAmt] + basesAndTaxes(b) - v[LessAmt];
    }
}

}  // namespace

// Adds one standard line to the buckets. The code and rate choose the tax bucket, while the gross,
// discounts, line total and excise figures below are added whatever the code is.
void CalcStdLine(Buckets& b, const QString& code, const StdLine& l, int modelNo, int intTaxMode)
{
    auto& v = b.v;
    const bool model4 = modelNo == 4;
    const double qty = n0(l.qty), rate = n0(l.rate), disc1 = n0(l.disc1Val), discVal3 = n0(l.discVal3),
                 disc3 = n0(l.disc3Val), tax = n0(l.disc2Val), exVal = n0(l.exVal), edu = n0(l.eduVal),
                 heCess = n0(l.heCessVal), ins = n0(l.insVal), col1 = n0(l.col1Val);
    // The line's value before tax: quantity times rate, less three discounts, plus excise and
    // cesses. Null amounts count as 0.
    const double g = qty * rate - disc1 - discVal3 - disc3 + exVal + edu + heCess;
    if (code == QLatin1String("2")) {
        v[CSTBas] += g;
        v[CSTVal] += tax;
    } else if (code == QLatin1String("10")) {
        // A Null rate is reported and leaves ServicePer as it was; the basic and tax are still
        // added.
        if (strict({l.disc2Rate}))
            v[ServicePer] = l.disc2Rate.toDouble();
        v[ServiceBas] += g;
        v[ServiceVal] += tax;
    } else if (code == QLatin1String("1")) {
        const QVariant rv = model4 ? l.sTaxRate : l.disc2Rate;
        // A Null rate is reported and then treated as 0, so the line lands in Vat0Bas.
        const double r = strict({rv}) ? rv.toDouble() : 0;
        // With rates that include the tax, each line's basic loses its own tax.
        const double less = intTaxMode == 3 ? tax : 0;
        // With tax mode 3, a g of 104 holding 4 tax at rate 4 adds 100 to Vat4Bas and 4 to
        // Vat4Val. The 5% sums live in fields outside v, so Totals does not add them; CalStdVal
        // carries them to the run totals.
        if (r == 0) {
            v[Vat0Bas] += g;
        } else if (r == 4) {
            v[Vat4Bas] += g - less;
            v[Vat4Val] += tax;
        } else if (r == 5) {
            b.vat5Bas += (model4 ? qty * rate - disc1 + exVal + edu : g) - less;
            b.vat5Val += tax;
        } else if (r == 12.5) {
            v[Vat12Bas] += (model4 ? qty * rate - disc1 - disc3 + exVal + edu : g) - less;
            v[Vat12Val] += tax;
        } else {
            v[VatOthBas] += g - less;
            v[VatOthVal] += tax;
        }
    }
    b.gross += qty * rate;
    b.disc1 += disc1;
    b.disc3 += disc3;
    // In tax mode 3 the tax is already inside g and must not be added again: that line of 104 adds
    // 104, while in another mode a g of 100 with 4 tax gives the same.
    b.lineTotal += intTaxMode == 3 ? g + ins + col1
                   : model4        ? qty * rate - disc1 - disc3 + tax + exVal + edu + ins
                                   : g + tax + ins + col1;
    const bool assessable = strict({l.qty, l.rate});
    if (model4) {
        b.insVal += ins;
        if (assessable)
            v[ExciseDBas] += qty * rate - disc1 - disc3;
    } else {
        // Must hold the same extras that went into lineTotal above, since closeBill and CalStdVal
        // take them off the net again.
        b.insVal += col1 + ins;
        if (assessable)
            v[ExciseDBas] += qty * rate - disc1 - disc3 - discVal3;
        v[HseVal] += heCess;
    }
    v[ExciseDPer] += n0(l.exRate);
    v[ExciseDVal] += exVal;
    v[ECessVal] += edu;
}

// Returns the bills in date order, each finished by closeBill and with its party's name. Progress
// counts lines, not bills.
std::vector<Bill> Displaying(AppState& st, const Params& p, const Progress& progress)
{
    const int no = st.gintEditionNo;
    const QString rateCol = rateColumn(no, p);
    // The rate filters only under the custom choice, with a rate typed in and a model that has a
    // rate column. On a line column it drops the other lines of a bill, whose amounts then cover
    // the matching lines alone.
    const bool filter = p.optCustom && !p.txtTaxPer.isEmpty() && !rateCol.isEmpty();
    // Purchases without a rate go by the supplier's bill date.
    const QString date = p.intTrnType == 2 && !filter ? QStringLiteral("S.BillDate") : QStringLiteral("S.DocDate");
    SqlText::Where w;
    // Below the day after ToDate, so that a time of day on the last date still falls inside the
    // period.
    w.add(date + QStringLiteral(" >= ?"), p.FrDate).add(date + QStringLiteral(" < ?"), p.ToDate.addDays(1));
    w.addIn(QStringLiteral("S.DocId"), docIds(p.intTrnType));
    w.add(QStringLiteral("S.NewId = ?"), st.gintNewId).add(QStringLiteral("S.OldId = ?"), st.gintOldId);
    if (filter)
        w.add(rateCol + QStringLiteral(" = ?"), LibFun01::Val(p.txtTaxPer));
    // Shared by the count and the reading, so both see the same lines. The inner join leaves out
    // headers that have no line.
    const QString from = QStringLiteral(" FROM SP S JOIN SPDet D ON D.SPId = S.SPId") + w.sql();
    Connection& yr = *st.gcnYear;
    long long total = 0;
    if (progress)
        total = yr.value(QStringLiteral("SELECT count(*)") + from, w.params, QStringLiteral("(GetQry) ")).toLongLong();
    // SPId in the order keeps a bill's lines together, on which the change test in the loop
    // depends; SPDetId fixes which line comes last.
    QSqlQuery q = yr.exec(QString::fromLatin1(RegisterLine::kSelect) + from + QStringLiteral(" ORDER BY ") + date +
                              QStringLiteral(", S.SPId, D.SPDetId"),
                          w.params, QStringLiteral("(GetQry) "));
    q.setForwardOnly(true);

    std::vector<Bill> bills;
    Bill* cur = nullptr;
    long long read = 0;
    const int taxMode = p.intTaxMode;
    while (q.next()) {
        const WalkRow l(q, kWalk);
        const long long spId = l[SPId].toLongLong();
        // A new SPId closes the bill before. Growing the vector may move the bills, so cur is
        // closed first and then pointed at the new one.
        if (!cur || cur->spId != spId) {
            if (cur)
                closeBill(*cur, no, p.intTrnType);
            cur = &bills.emplace_back();
            cur->spId = spId;
            cur->docDate = l[DocDate].toDate();
            cur->docPref = SqlText::text(l[DocPref]);
            cur->docNo = l[DocNo];
            cur->billNo = SqlText::text(l[BillNo]);
            cur->act1Id = l[Act1Id].toLongLong();
            cur->cntId = l[CNTId].toLongLong();
            cur->sTaxType = SqlText::text(l[STaxType]);
            // Kept as a variant so that closeBill can still tell a Null rate from 0.
            cur->sTaxRate = l[STaxRate];
            cur->sTaxVal = l.n(STaxVal);
            cur->discVal = l.n(DiscVal);
            cur->addOthVal = l.n(AddOthVal);
            cur->totVal = l.n(TOTVal);
            cur->surVal = l.n(SurVal);
            cur->add1Val = l.n(Add1Val);
            cur->add2Val = l.n(Add2Val);
            cur->lessOthVal = l.n(LessOthVal);
            cur->spDisc2Val = l.n(SPDisc2Val);
            cur->roundUp = l.n(RoundUp);
            cur->transIns = l.n(TransIns);
        }
        addLine(*cur, l, no, taxMode);
        // Reports every 256 lines; the minimum keeps the figure within the total should more lines
        // be read than were counted.
        if (progress && ++read % 256 == 0)
            progress(std::min(read, total), total);
    }
    // No further SPId follows the last bill, so it is closed here; without any lines there is
    // nothing to close.
    if (cur)
        closeBill(*cur, no, p.intTrnType);
    if (progress)
        progress(total, total);

    // A bill on account 1 names the account of its counter customer.
    QSet<long long> ids;
    // Collected as a set, so a party with many bills is looked up once. An id that brings no entry
    // back gives an empty name.
    for (const Bill& b : bills)
        ids.insert(b.act1Id == 1 ? b.cntId : b.act1Id);
    const QHash<long long, TaxParties::Text> names =
        TaxParties::Accounts(*st.gcnMst, ids, QStringLiteral("Printing values "));
    for (Bill& b : bills)
        b.strBillParty = names.value(b.act1Id == 1 ? b.cntId : b.act1Id).name;
    return bills;
}

void CalStdVal(Bill& bill, const LastLine& last, RunTotals& tot, int modelNo, int intTrnType, int intLineCount)
{
    // Meant to run once for each bill: a second call would divide ExciseDPer again and add the
    // bill twice to the run totals.
    Buckets& b = bill.b;
    auto& v = b.v;
    if (isStandard(modelNo)) {
        if (bill.strPrnTaxType == QLatin1String("0") || bill.strPrnTaxType.isEmpty()) {
            const bool sales = intTrnType == 1 || intTrnType == 3 || intTrnType == 5 || intTrnType == 7;
            const bool purchase = intTrnType == 2 || intTrnType == 4 || intTrnType == 6;
            // For purchase kinds the other charges belong to the taxable value: 1000 less 50 plus
            // 20 gives 970, where a sale gives 950.
            const double taxable = b.lineTotal - bill.discVal + (purchase ? bill.addOthVal : 0);
            const int type = int(LibFun01::Val(bill.sTaxType));
            const double rate = n0(bill.sTaxRate);
            if (type == 1 && rate == 0) {
                if (sales || purchase)
                    v[Vat0Bas] = taxable;
            } else if (type == 1) {
                // Pointers, because the 5% pair lies outside v and cannot be reached by an index
                // as the others can.
                double* bas = rate == 4      ? &v[Vat4Bas]
                              : rate == 5    ? &b.vat5Bas
                              : rate == 12.5 ? &v[Vat12Bas]
                                             : &v[VatOthBas];
                double* val = rate == 4      ? &v[Vat4Val]
                              : rate == 5    ? &b.vat5Val
                              : rate == 12.5 ? &v[Vat12Val]
                                             : &v[VatOthVal];
                if (sales || purchase)
                    *bas = taxable;
                *val = bill.sTaxVal;
            } else if (type == 2 && rate == 2) {
                v[CSTBas] = b.lineTotal - bill.discVal;
                v[CSTVal] = bill.sTaxVal;
            }
        }
        if (modelNo == 4) {
            v[AddAmt] = bill.addOthVal + bill.totVal + bill.surVal + b.insVal;
            v[LessAmt] = bill.lessOthVal + bill.discVal;
        } else {
            v[AddAmt] = bill.addOthVal + bill.totVal + bill.surVal + bill.add1Val + bill.add2Val + b.insVal;
            v[LessAmt] = bill.lessOthVal + bill.discVal + bill.spDisc2Val;
        }
        v[RoundAmt] = bill.roundUp;
        // insVal sits in both lineTotal and AddAmt, so one of the two is removed.
        v[NetAmt] = b.lineTotal + v[AddAmt] + v[RoundAmt] - v[LessAmt] + bill.sTaxVal - b.insVal;
        // The bill's own packs and quantities only: the run totals are not
        // fed the earlier bills' again.
        tot.pack += last.qty4;
        tot.qty += last.qty;
        tot.freeQty += last.qty3;
    }
    // Turns the summed excise rates into their average. A count of 0 shows the message and leaves
    // the sum undivided, and the run totals below are still fed.
    if (intLineCount != 0)
        v[ExciseDPer] /= intLineCount;
    else
        Msg::show({QStringLiteral("Information"), QStringLiteral("(CalStdVal) 11 - Division by zero"),
                   Msg::Icon::Information});
    // ServicePer is a rate, so it is not summed: after bills at 10 and 12 the run total holds 12.
    for (int i = 0; i < ValueCount; ++i)
        if (i != ServicePer)
            tot.v[i] += v[i];
    tot.v[ServicePer] = v[ServicePer];
    tot.vat5Bas += b.vat5Bas;
    tot.vat5Val += b.vat5Val;
    tot.disc1 += b.disc1;
    tot.disc3 += b.disc3;
    tot.gross += b.gross;
}

Setting GetSetting(AppState& st, int intTrnType)
{
    const int no = st.gintEditionNo;
    const auto formPos = [&](const QString& form) {
        return Options::OptNum(Options::ReadFormString(*st.gcnSet, form, st.gintNewId, st.gintOldId), 4);
    };
    Setting s;
    // Other families keep the default tax mode of Setting.
    if (isStandard(no) || isRetail(no))
        s.intTaxMode = Options::OptNum(Options::ReadCompanyString(*st.gcnSys, st.gintNewId, 1), 25);
    if (isStandard(no)) {
        s.intTaxPos = formPos(QStringLiteral("frmSalBilNew"));
    } else if (isAmber(no)) {
        // Each kind reads the option string of its own entry form; kind 5 has no case and keeps
        // the default position.
        switch (intTrnType) {
        case 1:
        case 7: s.intTaxPos = formPos(QStringLiteral("FrmSalesPhrmI")); break;
        case 2:
        case 6: s.intTaxPos = formPos(QStringLiteral("FrmPurPhrmI")); break;
        case 3: s.intTaxPos = formPos(QStringLiteral("FrmSalRetPhrm")); break;
        case 4: s.intTaxPos = formPos(QStringLiteral("FrmPurRetPhrm")); break;
        default: break;
        }
    } else if (isRetail(no)) {
        const bool purchase = intTrnType == 2 || intTrnType == 4 || intTrnType == 6;
        const QString ext1 =
            purchase ? Options::ReadFormString(*st.gcnSet, QStringLiteral("FrmPurRetl"), st.gintNewId, st.gintOldId)
                     : QString();
        // Sales kinds read no form, so their empty string gives position 1, as does a purchase
        // form without saved options.
        s.intTaxPos = ext1.isEmpty() ? 1 : Options::OptNum(ext1, 4);
    }
    return s;
}

QString TextFileName(const AppState& st)
{
    // The data folder stands in when no print folder is set.
    const QString folder = st.gstrPrnFldr.isEmpty() ? st.dataFolder : st.gstrPrnFldr;
    return QDir(folder).filePath(QStringLiteral("TaxSumm.txt"));
}

std::array<double, ValueCount> Totals(const std::vector<Bill>& bills)
{
    // The braces start every sum at 0, so an empty list gives zeros rather than stray values.
    std::array<double, ValueCount> t{};
    for (const Bill& b : bills)
        for (int i = 0; i < ValueCount; ++i)
            t[i] += b.b.v[i];
    return t;
}

}  // namespace TaxSummaryPrint
