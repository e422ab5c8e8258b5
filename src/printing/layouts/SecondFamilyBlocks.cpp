/*
 * Supplies the shared blocks of a family of pharmacy invoices: tax slabs, product and unit
 * lookups, headings, captions and totals, and a complete grouped invoice built from them. The item
 * lines are read in challan order, added to the tax slabs, and then written one by one while the
 * totals of the document grow. The footer works from those totals, so it can only follow the
 * details. Products, units and the last challan are remembered in members between lines, which
 * spares repeated queries and headings.
 */
#include "printing/layouts/SecondFamilyBlocks.h"

#include "core/BillAmount.h"
#include "core/Connection.h"
#include "core/LibFun03.h"
#include "core/LibActBal02.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"

#include <QSqlQuery>

#include <cmath>

namespace TextBill {

using LibFun01::FormatAmount;
using LibFun01::Spaces;

namespace {

const QString kCredit = QStringLiteral("(Korvane Pharma Trade by Korvane Software, Ph. 0253-2570011, 98220 11011)");

}  // namespace

QString VatCertificate(bool withCredit) { return withCredit ? kVatCertificate + kCredit : kVatCertificate; }

// Keeps a missing value apart from a stored zero: Null gives "", while 0 is printed as a number.
QString StoredNumber(const QSqlRecord& r, const char* column)
{
    const QVariant v = r.value(QLatin1String(column));
    return v.isNull() ? QString() : PlainNumber(Number(r, column));
}

// Rounds down, so 5.9 gives "5" and -2.5 gives "-3". Adding 0.0 turns a negative zero into a plain
// one, which would otherwise print as "-0".
QString WholePart(double value) { return QString::number(std::floor(value) + 0.0, 'f', 0); }

// The page-break kinds contain the sales kinds and four more, so a kind added to the first list
// normally belongs in the second too. The bottom margin lines carry kNormal, which ends any
// condensed print left on.
Params SecondFamilyParams(const QString& fileName, int headFootLines, int breakBlankLines)
{
    Params p;
    p.fileName = fileName;
    p.salesKinds = {93, 210, 12};
    p.headFootLines = headFootLines;
    p.pageBreakKinds = {93, 210, 12, 8, 9, 10, 11};
    p.breakBlankLines = breakBlankLines;
    p.bottomMarginLine = kNormal;
    return p;
}

// Rates and captions pair up by position, and the last caption also takes the lines that match no
// rate. Rates 5 and 12.5 with three captions give slabs 0 and 1, and slab 2 for the rest. There
// must be at least one caption and no more rates than captions, since the sums are sized by the
// captions.
TaxSlabs::TaxSlabs(QList<double> rates, QStringList captions)
    : m_rates(std::move(rates)), m_captions(std::move(captions))
{
    clear();
}

void TaxSlabs::clear()
{
    m_basic = QList<double>(m_captions.size(), 0.0);
    m_tax = QList<double>(m_captions.size(), 0.0);
}

// The comparison is exact: 12.5 finds its slab, 12.49 falls into the last one. Null goes to the
// last slab as well, whereas a stored 0 can match a rate of 0.
int TaxSlabs::slabOfRate(const QVariant& rate) const
{
    if (!rate.isNull()) {
        const double r = LibFun01::Val(rate);
        for (qsizetype i = 0; i < m_rates.size(); ++i)
            if (r == m_rates[i])
                return int(i);
    }
    return int(m_captions.size() - 1);
}

// The basic value is net of Disc1Val and Disc3Val: 10 at 50 less 20 and 5 adds 475. ExPUnit is
// added once for the line, not multiplied by the quantity.
void TaxSlabs::add(const QSqlRecord& line)
{
    const int slab = slabOfRate(line.value(QStringLiteral("ExRate")));
    m_basic[slab] += Number(line, "Qty") * Number(line, "Rate") - Number(line, "Disc1Val") - Number(line, "Disc3Val");
    m_tax[slab] += Number(line, "ExPUnit");
}

// Gives an empty list when no slab is to be shown, so the caller can drop the whole block, heading
// included.
QStringList TaxSlabs::summary() const
{
    QStringList lines;
    for (qsizetype i = 0; i < m_captions.size(); ++i)
        if (shows(int(i)))
            lines << Spaces(5) + m_captions[i] + QLatin1Char(' ') + R(FormatAmount(m_basic[i]), 15) + QLatin1Char(' ') +
                         R(FormatAmount(m_tax[i]), 15);
    if (lines.isEmpty())
        return lines;
    lines.prepend(Spaces(5) + QStringLiteral("  Tax ") + R(QStringLiteral("Basic Value"), 15) + QLatin1Char(' ') +
                  R(QStringLiteral("Tax Amt"), 15));
    // Prepended after the heading, so the rule ends up on top. Its 37 columns are the heading's 6
    // + 15 + 1 + 15.
    lines.prepend(Spaces(5) + Rule(37));
    return lines;
}

SecondFamily::SecondFamily(AppState& st, Params params, const QString& label)
    : FirstFamily(st, std::move(params), {label, label, label, label, label}), m_label(label)
{
}

// Empty parts are skipped together with their separator unless `always` is set. With "A", "" and
// "C" and a blank between, the result is "A C", or "A  C" with two blanks when `always` is set.
// The fifth part joins only on request.
QString SecondFamily::Product::text(const QString& separator, bool withPart5, bool always) const
{
    QString t = name1;
    for (const QString* p : {&name2, &name3, withPart5 ? &name5 : nullptr})
        if (p && (always || !p->isEmpty()))
            t += separator + *p;
    return t;
}

// Each product is looked up once per invoice object and kept by PrdId. A product that was not
// found is kept too, so callers must test `found` before using the names.
SecondFamily::Product SecondFamily::product(const QSqlRecord& line)
{
    const long long prdId = line.value(QStringLiteral("PrdId")).toLongLong();
    if (const auto it = m_products.constFind(prdId); it != m_products.constEnd())
        return *it;
    Product p;
    static_cast<ProductParts&>(p) = productParts(line);
    m_products.insert(prdId, p);
    return p;
}

// Keeps unit names by UnitId in the same way, including an empty name.
QString SecondFamily::unitName(const QSqlRecord& line)
{
    const long long unitId = line.value(QStringLiteral("UnitId")).toLongLong();
    if (const auto it = m_units.constFind(unitId); it != m_units.constEnd())
        return *it;
    const QString name = unitShortName(line);
    m_units.insert(unitId, name);
    return name;
}

// The order brings lines of one challan together, with unlinked lines first. challanHeading
// compares a line only with the last challan printed, so without this order a challan could be
// headed more than once.
QList<QSqlRecord> SecondFamily::readLinesByChallan(const QString& label)
{
    QList<QSqlRecord> rows;
    Trap(label, [&] {
        QSqlQuery q = m_st.gcnYear->exec(
            QStringLiteral("Select * from SpDet where SpId = ? Order by coalesce(LnkTrnId, 0), SrNo"),
            {docId64("SpId")}, label.trimmed());
        while (q.next())
            rows.append(q.record());
    });
    return rows;
}

// Returns text only when a line opens a new challan: links 7, 7, 9 give headings at the first and
// third line. The call changes m_lastChallan, so it must be made once for each line, in printing
// order.
QString SecondFamily::challanHeading(const QSqlRecord& line)
{
    const QVariant link = line.value(QStringLiteral("LnkTrnId"));
    const QString docNo = Text(line, "LnkDocNo");
    if (link.isNull() || link.toLongLong() == m_lastChallan || docNo.trimmed().isEmpty())
        return {};
    // Noted before the date is read, so the following lines of this challan stay without a heading
    // even if that query fails.
    m_lastChallan = link.toLongLong();
    const QDate date =
        toDate(LibFun01::GetScalar(*m_st.gcnYear, QStringLiteral("Select DocDate from Sp where SpId = ?"), {link}));
    return kCondensed + QStringLiteral(" DC No. : ") + docNo + QStringLiteral(" , DC Date : ") +
           (date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString());
}

bool SecondFamily::isCashBill() const
{
    return MdlMisc::IsAccountOfGroupType(*m_st.gcnMst, docId64("Act1Id"), QStringLiteral("'CASH'"));
}

// On a cash bill Act1Id is the cash account itself, so the party is taken from CNTId.
long long SecondFamily::billParty() const { return isCashBill() ? docId64("CNTId") : docId64("Act1Id"); }

// A fraction in DueDays is dropped. A document without a valid date gives "".
QString SecondFamily::dueDate(const QString& pattern) const
{
    const QDate d = toDate(m_doc.value(QStringLiteral("DocDate")));
    return d.isValid() ? d.addDays(qint64(LibFun01::Val(m_doc.value(QStringLiteral("DueDays"))))).toString(pattern)
                       : QString();
}

QString SecondFamily::docNoText() const { return docText("DocPref") + docText("DocNo"); }

// The gap is the room left over, held between 1 and `gap`, which must be at least 1. A
// 25-character title leaves 42 places: a 30-character name leaves 12, so a gap of 20 becomes 12
// and a gap of 5 stays 5. Longer names are cut to 41 to keep one blank before the title.
QString SecondFamily::titleLine(int gap, const QString& title) const
{
    // A double-width condensed character takes 14/12 of a column: 68 of
    // them fill the 80 columns.
    const int room = 68 - 1 - int(title.size());
    const QString name = m_st.gstrCompName.left(room - 1);
    return kDoubleWidth + kCondensed + QLatin1Char(' ') + name + Spaces(qBound(1, room - int(name.size()), gap)) +
           title;
}

// The closing balance is taken at the document's date and rounded to two decimals by way of its
// printed form, so a tiny remainder becomes 0.
double SecondFamily::partyBalance(long long actId) const
{
    double balance = 0;
    Trap(QStringLiteral("LXActBal "), [&] {
        balance = LibActBal02::LXActBal(actId, toDate(m_doc.value(QStringLiteral("DocDate"))), QStringLiteral("CL"),
                                        *m_st.gcnYear, *m_st.gcnMst, m_st.gintNewId, m_st.gintOldId,
                                        QStringLiteral("1"), docId64("CostId"));
    });
    return LibFun01::Val(FormatAmount(balance));
}

// The columns add up to 132 and have to stay in step with writeRow and carryTotals, which set the
// same widths on their own.
QString SecondFamily::captionLine(const QString& taxCaption)
{
    const QString b = QStringLiteral(" ");
    return kCondensed + b + L(QStringLiteral("Sr No"), 5) + b + L(QStringLiteral("Mfg"), 6) + b +
           L(QStringLiteral("Product"), 40) + b + L(QStringLiteral("Pack"), 5) + b + L(QStringLiteral("Batch No"), 12) +
           b + L(QStringLiteral("Exp.Date"), 8) + b + R(QStringLiteral("MRP"), 8) + b + R(QStringLiteral("Qty"), 6) +
           b + R(QStringLiteral("Free"), 6) + b + R(QStringLiteral("Rate"), 8) + b + R(taxCaption, 6) + b +
           R(QStringLiteral("Amount"), 10);
}

// 92 columns of caption place the quantity under Qty, and the 17 blanks pass over rate and tax to
// the amount column.
QString SecondFamily::carryTotals(const QString& caption) const
{
    return kCondensed + R(caption, 92) + R(FormatAmount(dblTotQty), 6) + QLatin1Char(' ') +
           R(FormatAmount(dblTotFree), 6) + Spaces(17) + R(FormatAmount(dblTotAmt), 10);
}

QString SecondFamily::jurisdictionLine() const
{
    return QStringLiteral("  ") + kCondensed +
           L(QStringLiteral("Subject to ") + m_st.gstrCompCity + QStringLiteral(" Jurisdiction"), 45) +
           QStringLiteral("  ") + kNormal + R(m_st.gstrCompName + QStringLiteral("  "), 50);
}

// The four pieces join without a gap: 0 + 129, 129 + 132, 261 + 131, then the rest from 392. The
// certificate alone leaves 51 characters for the last line, and the credit follows on there, so
// both forms take four lines. The offsets belong to this exact text and must be set again if its
// wording changes.
void SecondFamily::writeCertificate(bool withCredit)
{
    const QString text = VatCertificate(withCredit);
    const int starts[] = {0, 129, 261, 392};
    const int lengths[] = {129, 132, 131, 130};
    for (int i = 0; i < 4; ++i)
        WriteLine(kCondensed + QStringLiteral("  ") + L(text.mid(starts[i], lengths[i]), 132));
}

// Takes the discounts off and puts the tax on within the line: 10 at 20 less 5 and 3 plus 12 gives
// 204. It also adds to the totals, so a second call for the same line would count it twice.
double SecondFamily::addGrossLine(const QSqlRecord& line)
{
    const double amount = Number(line, "Qty") * Number(line, "Rate") - Number(line, "Disc1Val") -
                          Number(line, "Disc2Val") + Number(line, "ExPUnit");
    dblTotQty += Number(line, "Qty");
    dblTotFree += Number(line, "Qty1");
    dblTotAmt += amount;
    return amount;
}

GroupedInvoice::GroupedInvoice(AppState& st, Params params, TaxSlabs slabs, Style style)
    : SecondFamily(st, std::move(params), QStringLiteral("(Printing) ")), m_slabs(std::move(slabs)), m_style(style)
{
}

// All lines go into the slabs before the first is printed, because the last item's page test must
// know whether a summary follows it. Setting m_lastChallan to -1 lets the first linked challan get
// its heading.
void GroupedInvoice::PrintDetails()
{
    dblTotQty = 0;
    dblTotFree = 0;
    dblTotAmt = 0;
    dblTotTax = 0;
    dblTotDisc = 0;
    m_slabs.clear();
    m_lastChallan = -1;
    const QList<QSqlRecord> rows = readLinesByChallan(m_label);
    for (const QSqlRecord& r : rows)
        m_slabs.add(r);
    const QStringList summary = m_style.slabSummary ? m_slabs.summary() : QStringList();
    for (qsizetype i = 0; i < rows.size(); ++i)
        writeRow(rows[i], int(i + 1), i + 1 < rows.size() || !summary.isEmpty());
    if (!summary.isEmpty())
        breakBefore(int(summary.size()));
    // Summary lines count as body lines and take the page test like items, and the last of them
    // does not open a new page.
    for (qsizetype i = 0; i < summary.size(); ++i) {
        WriteLine(summary[i]);
        ++intLineNo;
        isPageBreak(i + 1 < summary.size());
    }
    fillBody();
}

// Writes a challan heading if one is due, the item line, and the rest of a long product text. The
// amount shown is before discount and tax; these are summed apart and settled in the footer.
void GroupedInvoice::writeRow(const QSqlRecord& r, int serial, bool more)
{
    const QString b = QStringLiteral(" ");
    QString unit;
    Trap(m_label, [&] { unit = unitName(r); });
    const double qty = Number(r, "Qty");
    const double free = Number(r, "Qty1");
    double amount = qty * Number(r, "Rate");
    // Rounding each line makes the total agree with the printed column: two lines of 3 x 1.333 add
    // up to 8.00 instead of 7.998.
    if (m_style.roundedAmounts)
        amount = LibFun01::Val(FormatAmount(amount));
    const auto addTotals = [&] {
        dblTotQty += qty;
        dblTotFree += free;
        dblTotDisc += Number(r, "Disc1Val") + Number(r, "Disc3Val");
        dblTotTax += Number(r, "ExPUnit");
        dblTotAmt = m_style.roundedAmounts ? LibFun01::Val(FormatAmount(dblTotAmt + amount)) : dblTotAmt + amount;
    };
    // The heading below can fill the page and cause a break. This choice decides whether the
    // totals at that break already include the line about to be printed.
    if (m_style.totalsBeforeHeading)
        addTotals();
    Trap(m_label, [&] {
        const QString heading = challanHeading(r);
        if (heading.isEmpty())
            return;
        WriteLine(heading);
        ++intLineNo;
        isPageBreak(true);
    });
    if (!m_style.totalsBeforeHeading)
        addTotals();
    Product p;
    Trap(m_label, [&] { p = product(r); });
    const QString text = p.found ? p.text(b, true, false) : QString();
    const QString quantity = wholeQuantities() ? WholePart(qty) : FormatAmount(qty);
    const QString freeQty = wholeQuantities() ? WholePart(free) : FormatAmount(free);
    const QString batch = Text(r, "RgEntNo").left(10);
    // Both forms are 66 columns wide, so the expiry and the figures after it keep their place when
    // the product is not found; unit and batch are printed either way.
    const QString middle = p.found ? L(p.name4.left(6), 6) + b + L(text.left(40), 40) + b +
                                         L(packText(p, unit).left(5), 5) + QStringLiteral("  ") + L(batch, 11)
                                   : Spaces(6) + b + Spaces(40) + b + L(unit.left(5), 5) + b + L(batch, 12);
    WriteLine(kCondensed + b + R(QString::number(serial) + b, 5) + b + middle + b +
              L(ExpiryText(Text(r, "RgPgNo"), QStringLiteral("MM/yyyy")), 8) +
              R(FormatAmount(Number(r, "MrpRate")), 9) + b + R(quantity, 6) + b + R(freeQty, 6) + b +
              R(FormatAmount(Number(r, "Rate")), 8) + b + R(StoredNumber(r, "ExRate") + QStringLiteral("%"), 6) + b +
              R(FormatAmount(amount), 10));
    ++intLineNo;
    QString rest = text.mid(40);
    isPageBreak(more || !rest.isEmpty());
    for (; !rest.isEmpty(); rest = rest.mid(38)) {
        WriteLine(Spaces(16) + L(rest.left(38), 38));
        ++intLineNo;
        isPageBreak(more || rest.size() > 38);
    }
}

void GroupedInvoice::writeCompanyLines(const QString& licence)
{
    const QString b = QStringLiteral(" ");
    WriteLine(b + L(cityText(), 32));
    WriteLine(b + L(phoneText(), 32));
    WriteLine(b + kCondensed + L(m_st.gstrSSTNo + b + m_st.gstrCSTNo, 58));
    WriteLine(kNormal + b + kCondensed + L(licence, 58) + b + Spaces(30) +
              L(QStringLiteral("DEL/TRP.: ") + docText("DispThrough"), 30));
}

// Picks the party by the same rule as billParty, then writes the top margin and the title. The
// party is returned so that the layout can print its address lines without reading it again.
FirstFamily::Party GroupedInvoice::writeMemoHeading(int gap)
{
    const bool cash = isCashBill();
    const Party p = readParty(m_label, cash ? docId64("CNTId") : docId64("Act1Id"));
    for (int i = 0; i < m_top; ++i)
        WriteLine();
    WriteLine(titleLine(gap, QStringLiteral("TAX INVOICE (") +
                                 (cash ? QStringLiteral("CASH") : QStringLiteral("CREDIT")) +
                                 QStringLiteral(" MEMO)")));
    return p;
}

void GroupedInvoice::writeInvoiceCaptions()
{
    WriteLine(kNormal + Rule());
    WriteLine(captionLine(QStringLiteral("   Tax")));
    WriteLine(kNormal + Rule());
}

// Needs the totals left by PrintDetails. Items of 1000, a footer sum of 20, tax of 120 and
// discounts of 50 give a net amount of 1090. The rounded net amount and its words are kept in
// members, and the words are made from the rounded figure so that both agree.
void GroupedInvoice::writeInvoiceFooter(Words words, bool withCredit)
{
    const double balance = words == Words::WithBalance ? partyBalance(docId64("CNTId")) : 0;
    const QString tax = TaxWord(docText("STaxType"));
    dblNetAmt = LibFun01::Val(FormatAmount(dblTotAmt + BillAmount::Footer(m_doc) + dblTotTax - dblTotDisc));
    strAmtWords = AmountInWords(dblNetAmt);
    const auto fa = [this](double v) { return FormatAmount(v); };
    const QString b = QStringLiteral(" ");
    WriteLine(kNormal + Rule());
    // The tax shown joins the tax of the lines with the document's own STaxVal and TOTVal.
    WriteLine(kNormal + b + L(QStringLiteral("Discount"), 10) + QStringLiteral(": ") + R(fa(dblTotDisc), 10) +
              QStringLiteral("  ") + L(tax, 4) + kCondensed + Spaces(13) + QStringLiteral(":") + kNormal +
              R(fa(dblTotTax + docAmount("STaxVal") + docAmount("TOTVal")), 10) + b + kCondensed +
              R(QStringLiteral("  Total:  "), 8) + R(WholePart(dblTotQty), 6) + b + R(WholePart(dblTotFree), 6) +
              Spaces(17) + R(fa(dblTotAmt), 10));
    WriteLine(kNormal + b + L(QStringLiteral("Add Other : "), 12) + R(fa(docAmount("AddOthVal")), 10) +
              QStringLiteral("  ") + L(QStringLiteral("Less Other: "), 12) +
              R(fa(docAmount("DiscVal") + docAmount("LessOthVal")), 10) + QStringLiteral("  ") +
              L(QStringLiteral("Net Amount: "), 12) + R(fa(dblNetAmt), 10));
    WriteLine(kNormal + Rule());
    // Both branches write two lines, so the footer keeps its height whatever is chosen.
    if (words == Words::None) {
        WriteLine(b);
        WriteLine(Spaces(78));
    } else {
        // The words are split at character 45, with up to 76 more on the next line; the balance,
        // when asked for, stands after the first part.
        QString line = QStringLiteral("  Amount: ") + L(strAmtWords.left(45), 45);
        if (words == Words::WithBalance)
            line += QStringLiteral(" Total bal: ") + LibFun03::DrCrText(balance);
        WriteLine(line);
        WriteLine(QStringLiteral("  ") + L(strAmtWords.mid(45, 76), 76));
    }
    WriteLine(jurisdictionLine());
    WriteLine(Rule());
    writeCertificate(withCredit);
    writeBottomMargin(kNormal);
}

}  // namespace TextBill
