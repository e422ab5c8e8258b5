#include "tax/TaxRegister.h"

#include "core/FileStatement.h"
#include "core/LibFun01.h"
#include "core/Options.h"
#include "core/SqlText.h"
#include "tax/TaxParties.h"
#include "tax/WalkRow.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace TaxRegister {

namespace {

// The bill values, one per amount column; the last three have none.
enum Amount {
    TotPack,
    TotQty,
    TotFreeQty,
    Amt,
    Disc1Val,
    Disc2Val,
    ExciseDBas,
    ExciseDPer,
    ExciseDVal,
    ServiceBas,
    ServicePer,
    ServiceVal,
    ECessVal,
    HseVal,
    Vat0Bas,
    Vat4Bas,
    Vat4Val,
    Vat5Bas,
    Vat5Val,
    Vat12Bas,
    Vat12Val,
    VatOthBas,
    VatOthVal,
    CSTBas,
    CSTVal,
    AddVal,
    TotTaxVal,
    FDisc1Val,
    FDisc2Val,
    MFee,
    Hamali,
    Levi,
    FooterAdd,
    FooterLess,
    AddAmt,
    LessAmt,
    RoundAmt,
    NetAmt,
    Cst0Bas,
    LineTotal,  // the lines with their duties (standard models)
    InsTotal,   // the lines' insurance and extra charges (standard models)
    AmountCount
};
using Amounts = std::array<double, AmountCount>;

// The columns of the bills' read; the standard models' own follow the common ones.
enum HeadCol {
    HSPId,
    HDocId,
    HDocPref,
    HDocNo,
    HDocDate,
    HBillNo,
    HBillDate,
    HAct1Id,
    HAct2Id,
    HCNTId,
    HTOTVal,
    HAddOthVal,
    HDiscVal,
    HLessOthVal,
    HRoundUp,
    HSTaxType,
    HSTaxRate,
    HSTaxVal,
    HSPDisc2Val,
    HSurVal,
    HAdd1Val,
    HAdd2Val,
};

// The columns of the lines' read; a model's own columns follow the common ones.
enum LineCol { LSPId, LQty, LQty1, LRate, LDisc1Val, LDisc3Val, LPrdExt5, LExRate, LExPUnit, LSGSTVal, LIGSTVal, LOwn };
enum WipCol {
    WQty3 = LOwn,
    WSTax1Rate,
    WSTax1Val,
    WEDRate,
    WEDVal,
    WECessVal,
    WHECessVal,
    WPackChrgVal,
    WAdd1Val,
    WDisc2Val
};
enum StdCol { SQty3 = LOwn, SQty4, SDisc2Rate, SDisc2Val, SDiscVal3, SExVal, SEduVal, SHECessVal, SInsVal, SCol1Val };

enum class Shown { Flag, PurchaseOrRg1, Levies };
enum class Text { None, DocDate, DocNo, BillNo, BillDate, Party, LstNo, CstNo };

struct Key {
    const char* key;
    const char* caption;
    int width;
    int align;
    const char* sub;
    Shown shown;
    Text text;
    int amount;  // Amount, or -1 for a text column
    int rate;    // 1 to 4: the caption follows that rate
};

// The columns in the order of the list; rows and totals follow it.
const Key kKeys[] = {
    {"DocDate", "Date", 1500, 0, " ", Shown::Flag, Text::DocDate, -1, 0},
    {"BillNo", "Doc No", 800, 0, " ", Shown::Flag, Text::DocNo, -1, 0},
    {"BillNoNew", "Bill No", 800, 0, " ", Shown::PurchaseOrRg1, Text::BillNo, -1, 0},
    {"BillDate", "Bill Date", 1500, 0, " ", Shown::PurchaseOrRg1, Text::BillDate, -1, 0},
    {"Party", "Party", 3000, 0, " ", Shown::Flag, Text::Party, -1, 0},
    {"LSTNo", "LST No", 3000, 0, " ", Shown::Flag, Text::LstNo, -1, 0},
    {"CSTNo", "CST No", 3000, 0, " ", Shown::Flag, Text::CstNo, -1, 0},
    {"TotPack", "Total Pack", 2000, 1, "Value", Shown::Flag, Text::None, TotPack, 0},
    {"TotQty", "Total Qty", 2000, 1, "Value", Shown::Flag, Text::None, TotQty, 0},
    {"TotFreeQty", "Total Free Qty", 2000, 1, "Value", Shown::Flag, Text::None, TotFreeQty, 0},
    {"Amt", "Amount", 2000, 1, " ", Shown::Flag, Text::None, Amt, 0},
    {"Disc1Val", "Discount1", 2000, 1, "Value", Shown::Flag, Text::None, Disc1Val, 0},
    {"Disc2Val", "Discount2", 2000, 1, "Value", Shown::Flag, Text::None, Disc2Val, 0},
    {"ExciseDBas", "Excise Duty", 2000, 1, "Basic", Shown::Flag, Text::None, ExciseDBas, 0},
    {"ExciseDPer", "Excise Duty", 2000, 1, "Percentage", Shown::Flag, Text::None, ExciseDPer, 0},
    {"ExciseDVal", "Excise Duty", 2000, 1, "Value", Shown::Flag, Text::None, ExciseDVal, 0},
    {"ServiceBas", "Service Tax", 2000, 1, "Basic", Shown::Flag, Text::None, ServiceBas, 0},
    {"ServicePer", "Service Tax", 2000, 2, "Percentage", Shown::Flag, Text::None, ServicePer, 0},
    {"ServiceVal", "Service Tax", 2000, 1, "Value", Shown::Flag, Text::None, ServiceVal, 0},
    {"EcessVal", "Ecess", 2000, 1, "Value", Shown::Flag, Text::None, ECessVal, 0},
    {"HseVal", "HSE Cess", 2000, 1, "Value", Shown::Flag, Text::None, HseVal, 0},
    {"Vat0Bas", "TAX 0%", 2000, 1, "Basic", Shown::Flag, Text::None, Vat0Bas, 0},
    {"Vat4Bas", "", 2000, 1, "Basic", Shown::Flag, Text::None, Vat4Bas, 1},
    {"Vat4Val", "", 2000, 1, "Value", Shown::Flag, Text::None, Vat4Val, 1},
    {"Vat5Bas", "", 2000, 1, "Basic", Shown::Flag, Text::None, Vat5Bas, 2},
    {"Vat5Val", "", 2000, 1, "Value", Shown::Flag, Text::None, Vat5Val, 2},
    {"Vat12Bas", "", 2000, 1, "Basic", Shown::Flag, Text::None, Vat12Bas, 3},
    {"Vat12Val", "", 2000, 1, "Value", Shown::Flag, Text::None, Vat12Val, 3},
    {"VatOthBas", "", 2000, 1, "Basic", Shown::Flag, Text::None, VatOthBas, 4},
    {"VatOthVal", "", 2000, 1, "Value", Shown::Flag, Text::None, VatOthVal, 4},
    {"CSTBas", "CST", 2000, 1, "Basic", Shown::Flag, Text::None, CSTBas, 0},
    {"CSTVal", "CST", 2000, 1, "Value", Shown::Flag, Text::None, CSTVal, 0},
    {"AddVal", "Add", 2000, 1, "Value", Shown::Flag, Text::None, AddVal, 0},
    {"TotTaxVal", "Total Tax", 2000, 1, "Value", Shown::Flag, Text::None, TotTaxVal, 0},
    {"FDisc1Val", "Footer Discount1", 2000, 1, "Value", Shown::Flag, Text::None, FDisc1Val, 0},
    {"FDisc2Val", "Footer Discount2", 2000, 1, "Value", Shown::Flag, Text::None, FDisc2Val, 0},
    {"MFee", "MFee", 2000, 1, "Value", Shown::Levies, Text::None, MFee, 0},
    {"Hamali", "Hamali", 2000, 1, "Value", Shown::Levies, Text::None, Hamali, 0},
    {"Levi", "Levi", 2000, 1, "Value", Shown::Levies, Text::None, Levi, 0},
    {"FooterAdd", "Add Footer", 2000, 1, "Value", Shown::Flag, Text::None, FooterAdd, 0},
    {"FooterLess", "Less Footer", 2000, 1, "Value", Shown::Flag, Text::None, FooterLess, 0},
    {"AddAmt", "Add", 2000, 1, "Value", Shown::Flag, Text::None, AddAmt, 0},
    {"LessAmt", "Less", 2000, 1, "Value", Shown::Flag, Text::None, LessAmt, 0},
    {"RoundAmt", "Round", 2000, 1, "Value", Shown::Flag, Text::None, RoundAmt, 0},
    {"NetAmt", "Net Amount", 2000, 1, "Value", Shown::Flag, Text::None, NetAmt, 0},
};

bool isPurchase(int kind) { return kind == 2 || kind == 6; }

bool keyShown(const Key& k, const TaxDetails::Row& choice, const Params& p, int levies)
{
    const bool flag = choice.shown(QString::fromLatin1(k.key));
    switch (k.shown) {
    case Shown::PurchaseOrRg1: return (flag && isPurchase(p.intOptType)) || p.lngRGRpt == 1;
    case Shown::Levies: return flag && levies == 1;
    case Shown::Flag: break;
    }
    return flag;
}

QString rateText(double rate) { return QString::number(rate, 'g', 15); }

QList<int> parse(const char* list)
{
    QList<int> ids;
    for (const QString& s : QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << s.trimmed().toInt();
    return ids;
}

const char* const kSalesA =
    "2, 5, 7, 14, 87, 93, 108, 110, 112, 114, 116, 118, 120, 122, 124, 135, 141, 142, 146, 148, 162, 163, 165, 186, "
    "210, 224, 228,259";
const char* const kPurchaseA =
    "1, 6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170, 225, 229";

// One bill as the walk leaves it.
struct Bill {
    long long spId = 0;
    int docId = 0;
    QString docPref, billNo, docNo;
    QDate docDate, billDate;
    long long act1Id = 0, act2Id = 0, cntId = 0;
    Amounts a{};
    int lines = 0;
    QString taxCode;     // of the last line (standard models)
    double lastGst = 0;  // SGST and IGST of the last line (model 4)
    // Header amounts the standard models split at the bill's end.
    double totVal = 0, addOth = 0, disc = 0, lessOth = 0, round = 0, sTaxRate = 0, sTaxVal = 0, spDisc2 = 0, sur = 0,
           add1 = 0, add2 = 0;
    QString sTaxType;
};

// Where a bill's name and tax numbers come from: an account or a counter customer.
struct PartyRef {
    bool counter = false;
    long long id = 0;
};

PartyRef partyOf(const Bill& b)
{
    if (b.docId == 1)
        return {false, b.act2Id};
    if (b.docId == 135 || b.docId == 263)
        return {true, b.cntId};
    if (b.docId == 141)
        return {false, b.act1Id};
    if (b.act1Id == 1)
        return {false, b.cntId};
    return {false, b.act1Id};
}

using PartyText = TaxParties::Text;

// A VAT line goes to the first of the four rates its rate equals; from June
// 2017 the rate column holds the CGST rate, half the GST rate.
void addVatLine(Amounts& a, double rate, double taxable, double tax, const QDate& docDate,
                const TaxDetails::Row& choice)
{
    if (rate == 0) {
        a[Vat0Bas] += taxable;
        return;
    }
    const bool halved = docDate > QDate(2017, 6, 1);
    static constexpr Amount bas[] = {Vat4Bas, Vat5Bas, Vat12Bas, VatOthBas};
    for (int i = 0; i < 4; ++i) {
        if (rate == (halved ? choice.tax[i] / 2 : choice.tax[i])) {
            a[bas[i]] += taxable;
            a[bas[i] + 1] += tax;
            return;
        }
    }
}

bool isVatCode(QStringView code) { return code == QLatin1String("1") || code == QLatin1String("4"); }

// The AMBER split of one line (the data model of this installation and its kin).
template <typename Columns>
void addPharmaLine(Amounts& a, const Columns& q, const QDate& docDate, const TaxDetails::Row& choice)
{
    const double qty = q.real(LQty), rate = q.real(LRate), disc1 = q.real(LDisc1Val), disc3 = q.real(LDisc3Val);
    const QString ext5 = q.text(LPrdExt5);
    const QStringView code = QStringView(ext5).left(1);
    const double exRate = q.real(LExRate);
    const double tax = q.real(LExPUnit) + q.real(LSGSTVal) + q.real(LIGSTVal);
    const double taxable = qty * rate - disc1 - disc3;
    a[TotQty] += qty;
    a[TotFreeQty] += q.real(LQty1);
    if (isVatCode(code)) {
        addVatLine(a, exRate, taxable, tax, docDate, choice);
    } else if (code == QLatin1String("2")) {
        if (exRate == 0) {
            a[Cst0Bas] += taxable;
        } else if (exRate > 0) {
            a[CSTBas] += taxable;
            a[CSTVal] += tax;
        }
    } else {
        a[Vat0Bas] += taxable;
    }
    a[Amt] += qty * rate;
    a[Disc1Val] += disc1;
    a[Disc2Val] += disc3;
    a[TotTaxVal] += tax;
}

// The WIP split: the rate and tax columns of that model, the line's excise
// and cesses in its taxable value.
template <typename Columns>
void addWipLine(Amounts& a, const Columns& q, const QDate& docDate, const TaxDetails::Row& choice)
{
    const double qty = q.real(LQty), rate = q.real(LRate), disc1 = q.real(LDisc1Val);
    const QString code = q.text(LPrdExt5).left(1);
    const double taxRate = q.real(WSTax1Rate), edVal = q.real(WEDVal), eCess = q.real(WECessVal),
                 heCess = q.real(WHECessVal), pack = q.real(WPackChrgVal), add1 = q.real(WAdd1Val);
    const double tax = q.real(WSTax1Val) + q.real(LSGSTVal) + q.real(LIGSTVal);
    const double taxable = qty * rate - disc1 + edVal + eCess + heCess + pack + add1;
    a[TotPack] += pack;
    a[TotQty] += qty;
    a[TotFreeQty] += q.real(WQty3);
    if (isVatCode(code)) {
        addVatLine(a, taxRate, taxable, tax, docDate, choice);
    } else if (code == QLatin1String("2")) {
        if (taxRate == 0)
            a[Cst0Bas] += taxable;
        a[CSTBas] += taxable;
        a[CSTVal] += tax;
    }
    a[Amt] += qty * rate;
    a[Disc1Val] += disc1;
    a[Disc2Val] += q.real(WDisc2Val);
    a[TotTaxVal] += tax;
    a[ExciseDBas] += qty * rate - disc1;
    a[ExciseDPer] += q.real(WEDRate);
    a[ExciseDVal] += edVal;
    a[ECessVal] += eCess;
    a[HseVal] += heCess;
    a[AddVal] += add1;
}

bool isStandard(int modelNo)
{
    for (int m : {1, 2, 3, 4, 45, 47, 50, 53, 54, 55, 69, 71, 73, 74, 83, 85, 90, 94, 95})
        if (m == modelNo)
            return true;
    return false;
}

// The standard models keep the line's tax in the second-discount columns.
template <typename Columns>
void addStdLine(Bill& b, const Columns& q, const TaxDetails::Row& choice, bool model4, int taxMode)
{
    Amounts& a = b.a;
    const double qty = q.real(LQty), rate = q.real(LRate), disc1 = q.real(LDisc1Val), disc3 = q.real(LDisc3Val),
                 taxRate = q.real(SDisc2Rate), tax = q.real(SDisc2Val), discVal3 = q.real(SDiscVal3),
                 exVal = q.real(SExVal), edu = q.real(SEduVal), heCess = q.real(SHECessVal), ins = q.real(SInsVal),
                 col1 = q.real(SCol1Val);
    // Model 4 takes the tax type and rate from the bill's header.
    b.taxCode = QString::number(int(LibFun01::Val((model4 ? b.sTaxType : q.text(LPrdExt5)).left(2))));
    b.lastGst = q.real(LSGSTVal) + q.real(LIGSTVal);
    const QString& code = b.taxCode;
    const double gross = qty * rate;
    const double g = gross - disc1 - discVal3 - disc3 + exVal + edu + heCess;
    const double g4 = gross - disc1 - disc3 + exVal + edu;
    const double g4b = gross - disc1 + exVal + edu;
    if (code == QLatin1String("10")) {
        a[ServicePer] = taxRate;
        a[ServiceBas] += g;
        a[ServiceVal] += tax;
    } else if (code == QLatin1String("0")) {
        a[Vat0Bas] += model4 ? g4 : g;
    } else if (code == QLatin1String("2")) {
        if (taxRate == 0)
            a[Cst0Bas] += g;
        a[CSTBas] += g;
        a[CSTVal] += tax;
    } else if (code == QLatin1String("1")) {
        const double r = model4 ? b.sTaxRate : taxRate;
        if (r == 0) {
            a[Vat0Bas] += model4 ? g4 : g;
        } else {
            static constexpr Amount bas[] = {Vat4Bas, Vat5Bas, Vat12Bas, VatOthBas};
            const double taxable[] = {g, model4 ? g4b : g, model4 ? g4 : g, g};
            for (int i = 0; i < 4; ++i) {
                if (r == choice.tax[i]) {
                    // Rates that include the tax: each line's own tax comes off its basic.
                    a[bas[i]] += taxable[i] - (taxMode == 3 ? tax : 0);
                    a[bas[i] + 1] += tax;
                    break;
                }
            }
        }
    }
    a[TotPack] += q.real(SQty4);
    a[TotQty] += qty;
    a[TotFreeQty] += q.real(SQty3);
    a[Amt] += gross;
    a[Disc1Val] += disc1;
    a[Disc2Val] += disc3;
    a[TotTaxVal] += tax;
    if (!model4)
        a[AddVal] += col1;
    a[LineTotal] += taxMode == 3 ? g + ins + col1
                    : model4     ? gross - disc1 - disc3 + tax + exVal + edu + ins
                                 : g + tax + ins + col1;
    if (model4) {
        a[InsTotal] += ins;
        a[ExciseDBas] += gross - disc1 - disc3;
    } else {
        a[InsTotal] += col1 + ins;
        a[ExciseDBas] += gross - disc1 - disc3 - discVal3;
        a[HseVal] += heCess;
    }
    a[ExciseDPer] += q.real(LExRate);
    a[ExciseDVal] += exVal;
    a[ECessVal] += edu;
}

// The standard models take the bill's tax split and footer from its header.
template <typename Columns>
void readStdHeader(Bill& b, const Columns& q)
{
    b.totVal = q.real(HTOTVal);
    b.addOth = q.real(HAddOthVal);
    b.disc = q.real(HDiscVal);
    b.lessOth = q.real(HLessOthVal);
    b.round = q.real(HRoundUp);
    b.sTaxType = q.text(HSTaxType);
    b.sTaxRate = q.real(HSTaxRate);
    b.sTaxVal = q.real(HSTaxVal);
    b.spDisc2 = q.real(HSPDisc2Val);
    b.sur = q.real(HSurVal);
    b.add1 = q.real(HAdd1Val);
    b.add2 = q.real(HAdd2Val);
}

void closeStdBill(Bill& b, const TaxDetails::Row& choice, bool model4, int kind, int levies)
{
    Amounts& a = b.a;
    const double sTaxRate = b.sTaxRate, sTaxVal = b.sTaxVal, addOth = b.addOth, disc = b.disc, lessOth = b.lessOth,
                 spDisc2 = b.spDisc2;
    const int sTaxType = int(LibFun01::Val(b.sTaxType));
    if (model4) {
        // The bill's tax stands on its header, at its (halved from June 2017) rate.
        const QString code = b.sTaxType.left(1);
        const double tax = sTaxVal + b.lastGst;
        if (code == QLatin1String("2")) {
            a[CSTVal] += tax;
        } else if (code == QLatin1String("1") || code == QLatin1String("4")) {
            const bool halved = b.docDate > QDate(2017, 6, 1);
            static constexpr Amount val[] = {Vat4Val, Vat5Val, Vat12Val, VatOthVal};
            for (int i = 0; i < 4; ++i)
                if (sTaxRate == (halved ? choice.tax[i] / 2 : choice.tax[i])) {
                    a[val[i]] += tax;
                    break;
                }
        }
    }
    if (b.taxCode == QLatin1String("0") || b.taxCode.isEmpty()) {
        const double d = a[LineTotal] - disc;
        const double add = (kind == 2 || kind == 4 || kind == 6) ? addOth : 0;
        if (sTaxType == 1 && sTaxRate != 0) {
            const Amount bas = sTaxRate == 4      ? Vat4Bas
                               : sTaxRate == 5    ? Vat5Bas
                               : sTaxRate == 12.5 ? Vat12Bas
                                                  : VatOthBas;
            a[bas] = add + d;
            a[bas + 1] = sTaxVal;
        } else if (sTaxType == 2 && sTaxRate == 0) {
            a[Cst0Bas] = d;
        } else if (sTaxType == 2 && sTaxRate == 2) {
            a[CSTBas] = d;
            a[CSTVal] = sTaxVal;
        }
    }
    a[FooterAdd] = addOth;
    a[FooterLess] = lessOth;
    a[FDisc1Val] = disc;
    a[FDisc2Val] = model4 ? 0 : spDisc2;
    a[MFee] = b.sur;
    a[Hamali] = b.totVal;
    a[Levi] = addOth;
    const double add12 = b.add1 + b.add2;
    const double levy = a[MFee] + a[Hamali] + a[Levi];
    const bool local = levies == 1 && b.docId == 7;
    a[AddAmt] = local ? add12 + a[InsTotal] : model4 ? levy + a[InsTotal] : levy + add12 + a[InsTotal];
    a[LessAmt] = lessOth + disc + (model4 ? 0 : spDisc2);
    a[RoundAmt] = b.round;
    a[NetAmt] = a[LineTotal] + (local ? levy : 0) + a[AddAmt] + a[RoundAmt] - a[LessAmt] + sTaxVal - a[InsTotal];
    // The mean excise rate of the bill's lines.
    if (b.lines > 0)
        a[ExciseDPer] /= b.lines;
}

bool isRetail(int modelNo)
{
    for (int m : {9, 10, 11, 56, 68, 78, 81, 89, 91, 92, -2, -4, -5, -6})
        if (m == modelNo)
            return true;
    return false;
}

// What the retail split reads of the settings: where a purchase keeps its
// tax (1 the footer), whether line rates include the tax, and the same for
// the kinds 141, 142 and 272.
struct RetailSettings {
    int taxPos = 1, taxMode = 0, taxMode2 = 0;
};

// The retail split: the line's own tax columns, or for a purchase with the
// tax in the products its second-discount columns. A Null in a sum fails
// that sum only; the line's rate keeps the last one read.
template <typename Columns>
void addRetailLine(Amounts& a, const Columns& q, int docId, const QDate& docDate, const TaxDetails::Row& choice,
                   int kind, const RetailSettings& rs, double& lineRate)
{
    enum {
        Qty = LQty,
        Rate = LRate,
        D1 = LDisc1Val,
        Ext5 = LPrdExt5,
        Sgst = LSGSTVal,
        Igst = LIGSTVal,
        Qty3 = LOwn,
        Qty4,
        D2,
        D2Rate,
        D3,
        Type,
        StRate,
        StVal,
        StaxVal  // the bill's, on each of its lines
    };
    const WalkRowOf<Columns> l(q, QStringLiteral("(Populating) "));
    const std::pair<int, Amount> counts[] = {{Qty4, TotPack}, {Qty, TotQty}, {Qty3, TotFreeQty}};
    for (const auto& [col, bucket] : counts)
        if (l.known({col}))
            a[bucket] += l.n(col);
    const bool purchase = kind == 2 || kind == 6;
    const bool products = purchase && rs.taxPos != 1;
    const bool footer = purchase && rs.taxPos == 1;
    const QString code = l.first(products ? Ext5 : Type);
    if (l.known({products ? D2Rate : StRate}))
        lineRate = l.n(products ? D2Rate : StRate);
    const double g = l.n(Qty) * l.n(Rate), d1 = l.n(D1), d2 = l.n(D2), d3 = l.n(D3), t = l.n(StVal),
                 gst = l.n(Sgst) + l.n(Igst), h = l.n(StaxVal);
    const auto add = [&](Amount bucket, std::initializer_list<int> cols, double v) {
        if (l.known(cols))
            a[bucket] += v;
    };
    const bool vat = code == QLatin1String("1") || code == QLatin1String("4");
    if (code == QLatin1String("2") && lineRate == 0) {
        if (footer)
            add(Cst0Bas, {Qty, Rate, D1, StaxVal}, g - d1 + h + gst);
        else if (products)
            add(Cst0Bas, {Qty, Rate, D1, D2}, g - d1 + d2);
        else
            add(Cst0Bas, {Qty, Rate, D1, StVal}, g - d1 + t + gst);
    } else if (code == QLatin1String("2")) {
        add(CSTBas, {Qty, Rate, D1}, g - d1);
        if (footer)
            add(CSTVal, {StaxVal}, h + gst);
        else if (products)
            add(CSTVal, {D2}, d2);
        else
            add(CSTVal, {StVal}, t + gst);
    } else if (!vat) {
        if (footer)
            add(Vat0Bas, {Qty, Rate, D1, D2, StaxVal}, g - d1 - d2 - d3 + h + gst);
        else if (products)
            add(Vat0Bas, {Qty, Rate, D1}, g - d1 - d3);
        else
            add(Vat0Bas, {Qty, Rate, D1, D2, StVal}, g - d1 - d2 - d3 + t + gst);
    } else if (lineRate == 0) {
        if (footer)
            add(Vat0Bas, {Qty, Rate, D1, D2, StaxVal}, g - d1 - d2 + h + gst);
        else if (products)
            add(Vat0Bas, {Qty, Rate, D1, D2}, g - d1 + d2);
        else
            add(Vat0Bas, {Qty, Rate, D1, StVal}, g - d1 + t + gst);
    } else {
        // From June 2017 the rate column holds the CGST rate, half the GST rate.
        const bool halved = docDate > QDate(2017, 6, 1);
        int pair = -1;
        for (int i = 0; i < 4 && pair < 0; ++i)
            if (lineRate == (halved ? choice.tax[i] / 2 : choice.tax[i]))
                pair = i;
        static constexpr Amount bas[] = {Vat4Bas, Vat5Bas, Vat12Bas, VatOthBas};
        if (pair >= 0 && purchase) {
            if (footer) {
                add(bas[pair], {Qty, Rate, D1, D2}, g - d1 - d2);
                add(Amount(bas[pair] + 1), {StVal}, t + gst);
            } else {
                add(bas[pair], {Qty, Rate, D1}, g - d1);
                add(Amount(bas[pair] + 1), {D2}, d2);
            }
        } else if (pair >= 0) {
            // The first rule that holds for the line's rate pair decides its
            // taxable value; none holding adds nothing.
            const bool retailBill = docId == 263 || docId == 135;
            const bool kind2 = docId == 272 || docId == 142 || docId == 141;
            const bool firstThree = pair < 3;
            int rule = 0;  // 1 the net, 2 the net less the second discount; with 3 less the tax
            bool lessTax = false;
            if (retailBill && firstThree && rs.taxMode >= 1 && rs.taxMode <= 3) {
                rule = 1;
                lessTax = rs.taxMode == 3;
            } else if (kind2 && firstThree && rs.taxMode2 >= 1 && rs.taxMode2 <= 3) {
                rule = 2;
                lessTax = rs.taxMode2 == 3;
            } else if (docId == 12 && pair == 1 && rs.taxMode == 3) {
                rule = 1;
            } else if (rs.taxMode >= 1 && rs.taxMode <= 3) {
                rule = 1;
                lessTax = rs.taxMode == 3;
            }
            if (rule == 1)
                add(bas[pair], {Qty, Rate, D1, StVal}, g - d1 - (lessTax ? t + gst : 0));
            else if (rule == 2)
                add(bas[pair], {Qty, Rate, D1, D2, StVal}, g - d1 - d2 - (lessTax ? t + gst : 0));
            if (rule)
                add(Amount(bas[pair] + 1), {StVal}, t + gst);
        }
    }
    if (products) {
        add(TotTaxVal, {D2}, d2);
    } else {
        add(TotTaxVal, {StVal}, t + gst);
        if (!purchase)
            a[Disc2Val] += d2;
    }
    add(Amt, {Qty, Rate}, g);
    add(Disc1Val, {D1, D2}, d1 + d2 + d3);
}

bool isWip(int modelNo) { return (modelNo >= 58 && modelNo <= 67) || modelNo == 82 || modelNo == 84; }

bool usesPharmaSplit(int modelNo)
{
    for (int m : {57, 72, 6, 80, 86, 88, 97})
        if (m == modelNo)
            return true;
    return false;
}

// The bill's own amounts, taken from its header.
template <typename Columns>
void closeBill(Amounts& a, const Columns& q)
{
    const double totVal = q.real(HTOTVal), addOth = q.real(HAddOthVal), disc = q.real(HDiscVal),
                 lessOth = q.real(HLessOthVal);
    a[AddAmt] = totVal + addOth;
    a[LessAmt] = disc + lessOth;
    a[RoundAmt] = q.real(HRoundUp);
    a[FooterAdd] = addOth;
    a[FooterLess] = lessOth;
    a[FDisc1Val] = disc;
}

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd-MMM-yyyy")); }

}  // namespace

struct Rows::Data {
    std::vector<Bill> bills;
    QList<const Key*> shownKeys;
    QHash<long long, PartyText> accountText, counterText;
};

qsizetype Rows::size() const { return d ? qsizetype(d->bills.size()) : 0; }

QStringList Rows::at(qsizetype i) const
{
    const Bill& b = d->bills[size_t(i)];
    const PartyRef ref = partyOf(b);
    const PartyText party = (ref.counter ? d->counterText : d->accountText).value(ref.id);
    QStringList cells{QString::number(i + 1)};
    cells.reserve(d->shownKeys.size() + 1);
    for (const Key* key : std::as_const(d->shownKeys)) {
        const Key& k = *key;
        switch (k.text) {
        case Text::DocDate: cells << dayText(b.docDate); break;
        case Text::DocNo: cells << (b.docPref + b.docNo).trimmed(); break;
        case Text::BillNo: cells << (b.docId == 165 ? b.docPref.trimmed() + b.docNo : b.billNo.trimmed()); break;
        case Text::BillDate: cells << dayText(b.docId == 8 || b.docId == 170 ? b.billDate : b.docDate); break;
        case Text::Party: cells << party.name; break;
        case Text::LstNo: cells << party.lst; break;
        case Text::CstNo: cells << party.cst; break;
        case Text::None: cells << LibFun01::FormatAmount(b.a[size_t(k.amount)], 0); break;
        }
    }
    return cells;
}

QString KindName(int intOptType)
{
    static const char* const names[] = {"Sales",
                                        "Purchase",
                                        "Sales Return",
                                        "Purchase Return",
                                        "Cash Memo",
                                        "Purchase Manufacturing",
                                        "Sales Manufacturing"};
    return intOptType >= 1 && intOptType <= 7 ? QString::fromLatin1(names[intOptType - 1]) : QString();
}

QString Heading(const Params& p)
{
    if (p.lngRGRpt == 1)
        return QStringLiteral("RG-1 Report From :- ") + dayText(p.FrDate) + QStringLiteral("  TO :- ") +
               dayText(p.ToDate);
    QString name = KindName(p.intOptType);
    if (p.lngPartyId > 0)
        name += QStringLiteral(" Of ") + p.strPartyName;
    return QStringLiteral("Tax Summery Report of ") + name + QStringLiteral(" From :- ") + dayText(p.FrDate) +
           QStringLiteral("  TO :- ") + dayText(p.ToDate);
}

QList<int> DocIds(const Params& p, int abSplit)
{
    const bool b = abSplit == 1 && p.abChoice == 1;
    const bool ab = abSplit == 1 && p.abChoice == 2;
    switch (p.intOptType) {
    case 1:
        if (p.lngRGRpt == 1)
            return {165};
        if (b)
            return {263, 276};
        return parse(kSalesA) + (ab ? QList<int>{263, 274, 275, 276} : QList<int>{});
    case 2:
        if (b)
            return {273};
        return parse(kPurchaseA) + (ab ? QList<int>{273} : QList<int>{});
    case 3: return parse("11, 80, 90, 96, 142, 231, 272") + (abSplit == 1 ? QList<int>{278, 279} : QList<int>{});
    case 4: return parse("12, 81, 91, 97");
    case 5: return {5};
    case 6: return {225};
    case 7: return {224};
    default: break;
    }
    return parse("2, 5, 7, 14, 87, 93, 108, 110, 112, 114, 116, 118, 120, 122, 124, 135, 141, 142, 146, 148, 162, "
                 "163, 165, 186,210,224,263");
}

QList<Column> Columns(const TaxDetails::Row& choice, const Params& p, int intLocalLevies)
{
    QList<Column> cols;
    for (const Key& k : kKeys) {
        if (!keyShown(k, choice, p, intLocalLevies))
            continue;
        Column c;
        c.key = QString::fromLatin1(k.key);
        c.caption =
            k.rate ? QStringLiteral("TAX ") + (choice.taxSet[k.rate - 1] ? rateText(choice.tax[k.rate - 1]) : QString())
                   : QString::fromLatin1(k.caption);
        c.width = k.width;
        c.alignment = k.align;
        c.subHeading = QString::fromLatin1(k.sub);
        c.amount = k.amount >= 0;
        cols << c;
    }
    return cols;
}

TaxDetails::Row Rg1Choice()
{
    TaxDetails::Row r;
    r.exists = true;
    for (const QString& c : TaxDetails::MarkColumns())
        r.set(c, 0);
    for (const char* c : {"Party", "ExciseDBas", "ExciseDVal", "EcessVal", "HseVal", "TotQty"})
        r.set(QString::fromLatin1(c), 1);
    return r;
}

struct Walk::State {
    AppState& st;
    Params p;
    TaxDetails::Row choice;
    Progress progress;
    Result res;
    int levies = 0;
    QString date, step, order;
    // The rest of the year's lines on the server by their bills' ids (see read).
    bool linesById = false;
    SqlText::Where w;  // the period's start and end first (kPeriodFrom, kPeriodTo)
    static constexpr qsizetype kPeriodFrom = 0, kPeriodTo = 1;
    bool wip = false, retail = false, standard = false, model4 = false, pharma = false;
    RetailSettings rs;
    double lineRate = 0;  // a retail line's rate, kept from line to line
    int taxMode = 0;
    std::shared_ptr<Rows::Data> data = std::make_shared<Rows::Data>();
    long long done = 0;  // bills read before this part
    // The last bill read, in the reads' order; the next part starts after it.
    bool keyed = false, complete = false;
    QDate lastDate;
    long long lastSpId = 0;

    State(AppState& s, const Params& params, const TaxDetails::Row& c, const Progress& pr)
        : st(s), p(params), choice(c), progress(pr)
    {
    }
    // The part's bound: its bills and lines up to the key (or after it).
    void bound(SqlText::Where& part, bool upTo) const
    {
        if (!keyed)
            return;
        // The key's date takes the place of the period's end on its side (the
        // period's first two terms): given both, SQLite took the period's and
        // read the date index to the end of the year for the first page.
        const qsizetype side = upTo ? kPeriodTo : kPeriodFrom;
        part.conds[side] = date + (upTo ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?"));
        part.params[side] = lastDate;
        part.conds << QStringLiteral("(") + date + (upTo ? QStringLiteral(" < ?") : QStringLiteral(" > ?")) +
                          (upTo ? QStringLiteral(" OR S.SPId <= ?)") : QStringLiteral(" OR S.SPId > ?)"));
        part.params << lastDate << lastSpId;
    }
    void read(qsizetype limit);
    void close();
};

// Reads the bills after the last part, at most `limit` of them (0: all), and their lines.
void Walk::State::read(qsizetype limit)
{
    Connection& yr = *st.gcnYear;
    SqlText::Where bills = w;
    bound(bills, false);
    QString more;
    if (limit > 0) {
        more = QStringLiteral(" LIMIT ?");
        bills.params << limit;
    }
    std::vector<Bill>& all = data->bills;
    const size_t from = all.size();
    // The bills' own columns are read once a bill, apart from their lines;
    // both reads go in the same order, and the bills count for the progress.
    // A window's first bills and their lines are read each time it opens:
    // those statements stay prepared on the server's connection, and their
    // rows run nothing else (not even the progress) meanwhile. The rest of
    // the year comes as a long read (on the server in batches, not a result
    // a row).
    const auto each = [&](const QString& sql, const QVariantList& params, auto&& row) {
        if (limit > 0)
            FileStatement::eachRowKept(yr, sql, params, step, row);
        else
            FileStatement::eachRowOfALongRead(yr, sql, params, step, row);
    };
    SqlText::Where lines = w;
    bound(lines, false);
    const auto readBills = [&] {
        each(QStringLiteral("SELECT S.SPId, S.DocId, S.DocPref, S.DocNo, S.DocDate, S.BillNo, S.BillDate, S.Act1Id, "
                            "S.Act2Id, S.CNTId, S.TOTVal, S.AddOthVal, S.DiscVal, S.LessOthVal, S.RoundUp") +
                 (standard ? QStringLiteral(", S.STaxType, S.STaxRate, S.STaxVal, S.SPDisc2Val, S.SurVal, S.Add1Val, "
                                            "S.Add2Val")
                           : QString()) +
                 QStringLiteral(" FROM SP S") + bills.sql() + order + more,
             bills.params, [&](const auto& q) {
                 Bill& b = all.emplace_back();
                 b.spId = q.integer(HSPId);
                 b.docId = int(q.integer(HDocId));
                 b.docPref = q.text(HDocPref);
                 b.docNo = q.text(HDocNo);
                 b.docDate = q.date(HDocDate);
                 b.billNo = q.text(HBillNo);
                 b.billDate = q.date(HBillDate);
                 b.act1Id = q.integer(HAct1Id);
                 b.act2Id = q.integer(HAct2Id);
                 b.cntId = q.integer(HCNTId);
                 closeBill(b.a, q);
                 if (standard)
                     readStdHeader(b, q);
             });
        complete = limit <= 0 || static_cast<long long>(all.size() - from) < limit;
        if (!complete) {
            // The part's lines end with its last bill's.
            const Bill& last = all.back();
            keyed = true;
            lastDate = p.intOptType == 2 ? last.billDate : last.docDate;
            lastSpId = last.spId;
            bound(lines, true);
        }
    };
    // The bills and their lines in one snapshot: a bill saved between the two
    // reads cannot show its old footer with its new lines. On one session: the
    // lines wait for the bills, and a session beside cost more than it gained.
    std::optional<ReadsInOneSnapshot> reads;
    reads.emplace(yr, step, ReadsInOneSnapshot::Beside::No);
    reads->readFirst(readBills);
    const auto partBills = static_cast<long long>(all.size() - from);
    const long long total = done + partBills;
    QHash<long long, size_t> billAt;
    billAt.reserve(qsizetype(partBills));
    for (size_t i = from; i < all.size(); ++i)
        billAt.insert(all[i].spId, i);

    Bill* cur = nullptr;
    long long read = done;
    each(QStringLiteral("SELECT D.SPId, D.Qty, D.Qty1, D.Rate, D.Disc1Val, D.Disc3Val, D.PrdExt5, D.ExRate, D.ExPUnit, "
                        "D.SGSTVal, D.IGSTVal") +
             (wip        ? QStringLiteral(", D.Qty3, D.STax1Rate, D.STax1Val, D.EDRate, D.EDVal, D.ECessVal, "
                                                 "D.HECessVal, D.PackChrgVal, D.Add1Val, D.Disc2Val")
              : standard ? QStringLiteral(", D.Qty3, D.Qty4, D.Disc2Rate, D.Disc2Val, D.DiscVal3, D.ExVal, D.EduVal, "
                                          "D.HECessVal, D.InsVal, D.Col1Val")
              : retail   ? QStringLiteral(", D.Qty3, D.Qty4, D.Disc2Val, D.Disc2Rate, D.DiscVal3, D.TaxType, D.STRate, "
                                            "D.STVal, S.STaxVal")
                         : QString()) +
             QStringLiteral(" FROM SP S JOIN SPDet D ON D.SPId = S.SPId") + lines.sql() +
             (limit <= 0 && linesById ? QStringLiteral(" ORDER BY D.SPId") : order) + QStringLiteral(", D.SPDetId"),
         lines.params, [&](const auto& q) {
             const long long spId = q.integer(LSPId);
             if (!cur || cur->spId != spId) {
                 // A line without its bill (inside a caller's transaction that
                 // sees each statement's saves) is left out.
                 const auto at = billAt.constFind(spId);
                 if (at == billAt.cend()) {
                     cur = nullptr;
                     return;
                 }
                 cur = &all[*at];
                 if (progress && limit <= 0 && ++read % 256 == 0)
                     progress(std::min(read, total), total);
             }
             ++cur->lines;
             if (pharma)
                 addPharmaLine(cur->a, q, cur->docDate, choice);
             else if (wip)
                 addWipLine(cur->a, q, cur->docDate, choice);
             else if (standard)
                 addStdLine(*cur, q, choice, model4, taxMode);
             else if (retail)
                 addRetailLine(cur->a, q, cur->docId, cur->docDate, choice, p.intOptType, rs, lineRate);
         });
    reads.reset();
    if (progress)
        progress(total, total);
    done = total;
    // A bill without lines has no row.
    all.erase(std::remove_if(all.begin() + std::ptrdiff_t(from), all.end(), [](const Bill& b) { return b.lines == 0; }),
              all.end());
    // The net amount takes the bill's lines, so it is formed once they are all in.
    for (size_t i = from; i < all.size(); ++i) {
        Bill& b = all[i];
        Amounts& a = b.a;
        if (standard) {
            closeStdBill(b, choice, model4, p.intOptType, levies);
            continue;
        }
        a[NetAmt] = a[AddAmt] + a[RoundAmt] + a[Vat0Bas] + a[Vat4Bas] + a[Vat5Bas] + a[Vat12Bas] + a[VatOthBas] +
                    a[CSTBas] + a[Vat4Val] + a[Vat5Val] + a[Vat12Val] + a[VatOthVal] + a[CSTVal] - a[LessAmt];
    }

    // The parties' names and tax numbers, read once for the run.
    QSet<long long> accounts, counters;
    for (size_t i = from; i < all.size(); ++i) {
        const PartyRef r = partyOf(all[i]);
        if (!(r.counter ? data->counterText : data->accountText).contains(r.id))
            (r.counter ? counters : accounts).insert(r.id);
    }
    data->accountText.insert(TaxParties::Accounts(*st.gcnMst, accounts, QStringLiteral("Printing values ")));
    data->counterText.insert(TaxParties::Counters(*st.gcnCnt, counters, QStringLiteral("Printing values ")));
    res.bills = int(all.size());
    res.rows.d = data;
    if (complete)
        close();
}

// The totals row, over every bill in order.
void Walk::State::close()
{
    Amounts grand{};
    for (const Bill& b : data->bills)
        for (int i = 0; i < AmountCount; ++i)
            grand[i] += b.a[i];
    const int billCount = std::max(res.bills, 1);
    res.totals.clear();
    res.totals << QStringLiteral("Total");
    for (const Key* key : std::as_const(data->shownKeys)) {
        const Key& k = *key;
        if (k.amount < 0) {
            res.totals << QStringLiteral(" ");
            continue;
        }
        // The rate columns total as the mean over the bills; the basic of
        // CST at rate 0 stays out of the CST total as it stays out of the rows.
        double v = grand[k.amount];
        if (k.amount == ExciseDPer || k.amount == ServicePer)
            v /= billCount;
        res.totals << LibFun01::FormatAmount(v, 0);
    }
}

Walk::Walk(AppState& st, const Params& p, const TaxDetails::Row& choice, const Progress& progress)
    : d(std::make_unique<State>(st, p, choice, progress))
{
    State& s = *d;
    Result& res = s.res;
    const QString res1 = Options::ReadCompanyString(*st.gcnSys, st.gintNewId, 1);
    s.levies = Options::OptNum(res1, 45);
    res.columns << Column{QStringLiteral("Sr.No."), QStringLiteral("Sr.No."), 0, 0, QString(), false};
    res.columns += Columns(choice, p, s.levies);
    res.headingRow << QStringLiteral(" ");
    for (qsizetype i = 1; i < res.columns.size(); ++i)
        res.headingRow << res.columns[i].subHeading;

    // Purchases go by the supplier's bill date.
    s.date = p.intOptType == 2 ? QStringLiteral("S.BillDate") : QStringLiteral("S.DocDate");
    // By bill date the kind's index serves best; by the document's date its
    // own index gives the rows in order as they are read.
    const bool embedded = FileStatement::handle(*st.gcnYear) != nullptr;
    const auto kindTerm = [&](const QString& column) {
        return p.intOptType == 2 ? column : RegisterLine::offIndex(column, embedded);
    };
    SqlText::Where& w = s.w;
    w.add(s.date + QStringLiteral(" >= ?"), p.FrDate).add(s.date + QStringLiteral(" < ?"), p.ToDate.addDays(1));
    w.addIn(kindTerm(QStringLiteral("S.DocId")), DocIds(p, st.gintABSplit));
    w.add(kindTerm(QStringLiteral("S.NewId")) + QStringLiteral(" = ?"), st.gintNewId)
        .add(kindTerm(QStringLiteral("S.OldId")) + QStringLiteral(" = ?"), st.gintOldId);
    if (p.lngRGRpt != 1)
        w.addIfPositive(QStringLiteral("S.Act1Id"), p.lngPartyId);
    s.wip = isWip(st.gintEditionNo);
    s.retail = isRetail(st.gintEditionNo);
    if (s.retail) {
        const QString ext1 =
            Options::ReadFormString(*st.gcnSet, QStringLiteral("RptLvTax"), st.gintNewId, st.gintOldId);
        s.rs.taxPos = ext1.isEmpty() ? 1 : Options::OptNum(ext1, 4);
        s.rs.taxMode = Options::OptNum(res1, 25);
        s.rs.taxMode2 = Options::OptNum(Options::ReadCompanyString(*st.gcnSys, st.gintNewId, 2), 50);
    }
    s.standard = isStandard(st.gintEditionNo);
    s.model4 = st.gintEditionNo == 4;
    s.pharma = usesPharmaSplit(st.gintEditionNo);
    s.taxMode = Options::OptNum(res1, 25);
    s.step = QStringLiteral("(Populating) ");
    s.order = QStringLiteral(" ORDER BY ") + s.date + QStringLiteral(", S.SPId");
    // A line adds to its own bill's amounts alone, so the bills' order does
    // not matter to their lines: the server merges the year's lines with
    // their bills in the order of the ids, where by the date it would sort
    // them all before the first row. Not for the retail bills, whose line
    // rate carries from one line to the next.
    s.linesById = !embedded && !s.retail;
    // Which keys show, decided once for the run.
    for (const Key& k : kKeys)
        if (keyShown(k, choice, p, s.levies))
            s.data->shownKeys << &k;
    res.rows.d = s.data;
}

Walk::~Walk() = default;

void Walk::first(qsizetype bills)
{
    if (!d->complete && !d->keyed)
        d->read(bills);
}

void Walk::rest()
{
    if (!d->complete)
        d->read(0);
}

bool Walk::complete() const { return d->complete; }

const Result& Walk::result() const { return d->res; }

Result Run(AppState& st, const Params& p, const TaxDetails::Row& choice, const Progress& progress)
{
    Walk w(st, p, choice, progress);
    w.rest();
    return w.result();
}

}  // namespace TaxRegister
