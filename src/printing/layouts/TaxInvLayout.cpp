/*
 * Prints a tax invoice in fixed columns as a layout that TaxInvJob::Print drives through header,
 * lines and footer. The lines stage turns the rows into DocLine values, reads the product and unit
 * names, then writes each item while raising the running totals that the footer prints. As a full
 * page calls the footer from inside that stage, those totals must already hold the item just
 * written. They are added to without being cleared, so a layout object serves one print. Header
 * and footer are split into smaller pieces whose line counts together must match Frame().
 */
#include "printing/layouts/TaxInvLayout.h"

#include "core/BillAmount.h"
#include "core/LibFun01.h"
#include "printing/mdlTextPrint.h"

#include <QLocale>
#include <QSqlQuery>
#include <cmath>

namespace TaxInvLayout {

using LibFun01::RepeatText;
using LibFun01::Spaces;
using LibFun01::Val;
using TaxInvJob::kDoubleWidth;

QString L(int width, const QString& text) { return mdlTextPrint::KvSpcmnge(width, text, mdlTextPrint::kLeft); }
QString R(int width, const QString& text) { return mdlTextPrint::KvSpcmnge(width, text, mdlTextPrint::kRight); }
QString C(int width, const QString& text) { return mdlTextPrint::KvSpcmnge(width, text, mdlTextPrint::kCentre); }
QString Dashes(int n) { return RepeatText(QStringLiteral("-"), n); }

// Line breaks become blanks because a break inside a remark would print as an extra line that the
// page count does not know of, pushing the rest of the footer down.
QString OneLine(const QString& remark)
{
    QString t = mdlTextPrint::KvRemSpc(remark);
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

namespace {

QString dashes(int n) { return Dashes(n); }
QString text(const QSqlRecord& r, const char* column) { return r.value(QLatin1String(column)).toString(); }
double num(const QSqlRecord& r, const char* column) { return Val(r.value(QLatin1String(column))); }

// Condensed columns of the page: a text that would end past them is cut there.
constexpr int kPageColumns = 137;

// The receipt vouchers the last payment is taken from.
const QString kReceiptDocId = QStringLiteral("67");
const QString kCreditLine = QStringLiteral("Billing software KvPharma by Korvane");

struct LastPayment {
    double amount = 0;
    QString date;
};

// Takes the first row of a newest-first list, so of two receipts on the same day the one with the
// higher File1Id wins. A receipt dated on upTo itself counts. Without a receipt the amount is 0
// and the date empty. A database failure goes to the caller, which has to guard the call.
LastPayment lastPayment(Job& job, long long actId, const QDate& upTo)
{
    LastPayment p;
    QSqlQuery q = job.st.gcnYear->exec(
        QStringLiteral("SELECT File2.Amt, File1.DocDate FROM File1 INNER JOIN File2 ON File1.File1Id = File2.File1Id "
                       "WHERE File1.DocId = ? AND File1.NewId = ? AND File1.DocDate <= ? AND File2.ActId = ? "
                       "ORDER BY File1.DocDate DESC, File1.File1Id DESC"),
        {kReceiptDocId, job.st.gintNewId, upTo, actId}, QStringLiteral("Last payment"));
    if (q.next()) {
        p.amount = Val(q.value(0));
        // The C locale keeps English month names, such as "05-Mar-2025", whatever the system
        // language is.
        p.date = QLocale::c().toString(toDate(q.value(1)), QStringLiteral("dd-MMM-yyyy"));
    }
    return p;
}

}  // namespace

// The order carries meaning. addToTaxKind gives a line to the first kind it meets, so the
// catch-all "Oth. Tax" must stay last, and taxSummary treats the first entry as the zero-rated
// one.
QList<TaxKind> TaxKinds(bool withVat5)
{
    QList<TaxKind> kinds{{QStringLiteral("VAT 0%"), QStringLiteral("1"), 0},
                         {QStringLiteral("VAT 4%"), QStringLiteral("1"), 4},
                         {QStringLiteral("VAT 12.5%"), QStringLiteral("1"), 12.5},
                         {QStringLiteral("CST"), QStringLiteral("2"), 0, true},
                         {QStringLiteral("S.Tax"), QStringLiteral("9"), 0, true},
                         {QStringLiteral("Oth. Tax"), QString(), 0, true, true}};
    if (withVat5)
        kinds.insert(2, {QStringLiteral("VAT 5%"), QStringLiteral("1"), 5});
    return kinds;
}

// Turns the joined rows into typed lines, in the same order. Quantity and free quantity stay
// variants so that a Null still prints as an empty column, while the sums take them through Val.
QList<DocLine> DocLines(const QList<QSqlRecord>& rows)
{
    QList<DocLine> lines;
    if (rows.isEmpty())
        return lines;
    // Column positions are looked up once, in the first row, and used for the others: the rows
    // come from one query and share its columns. The empty check above has to come first, as
    // first() needs a row.
    const QSqlRecord& r = rows.first();
    const auto at = [&r](const char* column) { return r.indexOf(QLatin1String(column)); };
    const int prd = at("PrdId"), unit = at("UnitId"), qty = at("Qty"), free = at("Qty1"), rate = at("Rate"),
              discRate = at("Disc1Rate"), taxRate = at("ExRate"), batch = at("RgEntNo"), expiry = at("RgPgNo"),
              taxClass = at("PrdExt5"), mrp = at("MRPRate");
    lines.reserve(rows.size());
    for (const QSqlRecord& row : rows) {
        DocLine l;
        l.prdId = qint64(Val(row.value(prd)));
        l.unitId = qint64(Val(row.value(unit)));
        l.qty = row.value(qty);
        l.free = row.value(free);
        l.rate = Val(row.value(rate));
        l.discRate = Val(row.value(discRate));
        l.taxRate = Val(row.value(taxRate));
        l.mrp = Val(row.value(mrp));
        l.gross = Val(l.qty) * l.rate;
        l.taxable = BillAmount::LineTaxable(row);
        l.taxVal = BillAmount::LineTax(row);
        l.batch = row.value(batch).toString();
        l.expiry = row.value(expiry).toString();
        // Only the first character of PrdExt5 is kept, to be compared with the one-digit classes
        // in TaxKinds.
        l.taxClass = row.value(taxClass).toString().left(1);
        lines.append(l);
    }
    return lines;
}

QString Amt(double value) { return LibFun01::FormatAmount(value, 0); }

// An account that was not found gives an empty text instead of a lone " - ".
QString Party::cityLine() const { return found ? city + QStringLiteral(" - ") + pin : QString(); }

QString Party::placeLine() const { return found ? add3 + QLatin1Char(' ') + cityLine() : QString(); }

// The account is the head row's CNTId. The join needs a row in both tables, so an account without
// an ActDet row counts as not found. In that case, or after a database failure, the Party returned
// is empty and the header still prints all its lines.
Party ReadParty(Job& job, const QString& label)
{
    Party p;
    TaxInvJob::Guarded(label, [&] {
        QSqlQuery q =
            job.st.gcnMst->exec(QStringLiteral("SELECT ActMst.ActName, ActDet.MAdd1, ActDet.MAdd2, ActDet.MAdd3, "
                                               "ActDet.MCity, ActDet.MPin FROM ActMst, ActDet WHERE ActMst.ActId = "
                                               "ActDet.ActId AND ActMst.ActId = ?"),
                                {qint64(num(job.head(), "CNTId"))}, QStringLiteral("Party"));
        if (!q.next())
            return;
        p.found = true;
        p.name = q.value(0).toString();
        p.add1 = q.value(1).toString();
        p.add2 = q.value(2).toString();
        p.add3 = q.value(3).toString();
        p.city = q.value(4).toString();
        p.pin = q.value(5).toString();
    });
    return p;
}

// Centres the name in the 40 double-width characters of an 80-column line. A name of 15 characters
// has 12.5 blanks before it, rounded to 12; one of 13 has 13.5, rounded to 14. Names over 40
// characters get no blanks. A lineWidth above 0 cuts the name so that blanks and name stay within
// it; 0 leaves it whole.
QString CompanyNameLine(const AppState& st, int lineWidth)
{
    const double half = (40 - int(st.gstrCompName.size())) / 2.0;
    const int blanks = std::max(0, int(std::nearbyint(half)));  // an exact half goes to the even number
    const QString name = lineWidth > 0 ? st.gstrCompName.left(lineWidth - blanks) : st.gstrCompName;
    return kDoubleWidth + Spaces(blanks) + name;
}

// Each part brings its own separator and is left out when empty, so a missing pin or state leaves
// no stray comma.
QString CompanyAddressLine(const AppState& st, bool withExtras)
{
    QString line = st.gstrCompCity;
    if (!st.gstrCompPin.isEmpty())
        line += QStringLiteral(" Pin - ") + st.gstrCompPin;
    if (!st.gstrCompState.isEmpty())
        line += QStringLiteral(", ") + st.gstrCompState;
    if (withExtras && !st.gstrCompExtra1.isEmpty())
        line += QStringLiteral(", ") + st.gstrCompExtra1;
    if (!st.gstrCompPhone.isEmpty())
        line += QStringLiteral(". Phone: ") + st.gstrCompPhone;
    // The second extra follows the phone number after a comma; without a phone number it takes
    // over the ". Phone: " caption.
    if (withExtras && !st.gstrCompExtra2.isEmpty())
        line += (st.gstrCompPhone.isEmpty() ? QStringLiteral(". Phone: ") : QStringLiteral(", ")) + st.gstrCompExtra2;
    return line;
}

QString UserName(Job& job)
{
    const QVariant id = job.head().value(QStringLiteral("UserId"));
    // The id -1 is answered here without a read of UserMst.
    if (qint64(Val(id)) == -1)
        return QStringLiteral("Super User");
    return LibFun01::GetScalar(*job.st.gcnSec, QStringLiteral("select UserName from UserMst where UserId = ?"),
                               {qint64(Val(id))})
        .toString();
}

// Collects the distinct ids first, then reads their names in groups. Both reads share one guard,
// so a failure among the products also skips the units; names not read print as empty columns.
Names ReadNames(Job& job, const QList<DocLine>& lines)
{
    Names names;
    QList<qint64> products, units;
    for (const DocLine& l : lines) {
        if (!products.contains(l.prdId))
            products.append(l.prdId);
        if (!units.contains(l.unitId))
            units.append(l.unitId);
    }
    // A bill's products in a few reads instead of several per line.
    constexpr int kChunk = 400;
    // Builds the marks and the bound values in one loop, so their numbers agree. With 900 distinct
    // products the groups hold 400, 400 and 100 ids, which bounds the parameters of one statement.
    const auto inList = [](const QList<qint64>& ids, int from, QVariantList& params) {
        QStringList marks;
        for (int i = from; i < std::min<int>(from + kChunk, ids.size()); ++i) {
            marks.append(QStringLiteral("?"));
            params.append(ids[i]);
        }
        return QStringLiteral("(") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
    };
    Connection& mst = *job.st.gcnMst;
    TaxInvJob::Guarded(kDetailLabel, [&] {
        for (int from = 0; from < products.size(); from += kChunk) {
            QVariantList params;
            const QString in = inList(products, from, params);
            // Left joins keep a product that lacks one of its four name parts; that part comes
            // back empty.
            QSqlQuery q =
                mst.exec(QStringLiteral("SELECT PrdMst.PrdId, PrdMst1.PrdName1, PrdMst2.PrdName2, PrdMst3.PrdName3, "
                                        "PrdMst4.PrdName4 FROM PrdMst "
                                        "LEFT JOIN PrdMst1 ON PrdMst1.PrdId1 = PrdMst.PrdId1 "
                                        "LEFT JOIN PrdMst2 ON PrdMst2.PrdId2 = PrdMst.PrdId2 "
                                        "LEFT JOIN PrdMst3 ON PrdMst3.PrdId3 = PrdMst.PrdId3 "
                                        "LEFT JOIN PrdMst4 ON PrdMst4.PrdId4 = PrdMst.PrdId4 WHERE PrdMst.PrdId IN ") +
                             in,
                         params, QStringLiteral("Product names"));
            while (q.next())
                names.products.insert(q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString(),
                                                                q.value(3).toString(), q.value(4).toString()});
        }
        for (int from = 0; from < units.size(); from += kChunk) {
            QVariantList params;
            const QString in = inList(units, from, params);
            QSqlQuery q = mst.exec(QStringLiteral("SELECT UnitId, UnitName FROM UnitMst WHERE UnitId IN ") + in, params,
                                   QStringLiteral("Unit names"));
            while (q.next())
                names.units.insert(q.value(0).toLongLong(), q.value(1).toString());
        }
    });
    return names;
}

TaxInvoice::TaxInvoice(ClosingBalance closingBalance) : m_closingBalance(std::move(closingBalance))
{
    // A name of more than 40 characters in double width would run past the page.
    m_style.nameWidth = 40;
}

const TaxInvJob::Frame& TaxInvoice::Frame()
{
    // The 13 header lines are 5 from companyHead and 8 from header. The 32 footer lines include 5
    // of the account summary, 5 of the certificate, 6 of the terms and 3 closing ones. Adding or
    // dropping a line in any of these pieces needs the same change here, or the pages drift from
    // the 72-line form. Being static, the frame outlives the job that refers to it.
    static const TaxInvJob::Frame f{QStringLiteral("TaxInv.txt"), 13, 32, 72, true};
    return f;
}

void TaxInvoice::companyHead(Job& job)
{
    const AppState& st = job.st;
    job.topMarginLines();
    job.write(CompanyNameLine(st, m_style.nameWidth));
    job.write(kCondensedOff + C(80, st.gstrCompAdd1 + QLatin1Char(' ') + st.gstrCompAdd2));
    job.write(kCondensedOff + C(80, CompanyAddressLine(st)));
    job.write(kCondensed + kDoubleWidth + C(75, m_style.title));
    job.write(kCondensedOff + dashes(80));
}

// The 13 field widths add up to 124, and 12 single blanks make 136, one less than kPageColumns.
// detailLine uses the same widths in the same order, so a change to one must be made in the other.
QString TaxInvoice::columnHeadings() const
{
    const QString sp = QStringLiteral(" ");
    return kCondensed + L(5, QStringLiteral("SrNo.")) + sp + L(20, QStringLiteral("Description")) + sp +
           L(13, QStringLiteral("MFG. CO.")) + sp + L(13, QStringLiteral("PackSize")) + sp +
           L(10, QStringLiteral("Batch No")) + sp + R(10, QStringLiteral("Exp. Dt")) + sp +
           R(7, QStringLiteral("Qty")) + sp + L(5, QStringLiteral("Unit")) + sp + R(8, QStringLiteral("Free Qty")) +
           sp + R(10, QStringLiteral("Rate")) + sp + R(6, QStringLiteral("Disc %")) + sp +
           R(5, QStringLiteral("Tax %")) + sp + R(12, QStringLiteral("Amount"));
}

// Runs at the start and again after each full page, so it only reads the head row and the style
// and leaves the totals alone.
void TaxInvoice::header(Job& job)
{
    const QSqlRecord& h = job.head();
    const Party party = ReadParty(job, kHeadLabel);
    const QDate docDate = toDate(h.value(QStringLiteral("DocDate")));
    // DueDays are counted from the bill date: 25-03-2025 with 30 days gives 24-04-2025. Without a
    // valid bill date the text is empty.
    const QString dueDate = docDate.isValid()
                                ? docDate.addDays(qint64(num(h, "DueDays"))).toString(QStringLiteral("dd-MM-yyyy"))
                                : QString();
    const QString sep = QStringLiteral(" : ");
    const QString sp = QStringLiteral(" ");
    const HeaderStyle& s = m_style;
    const auto ref = [&](const QString& caption, const QString& value) {
        return sp + L(s.caption, caption) + sep + L(s.value, value);
    };

    companyHead(job);
    job.write(kCondensed + L(s.block, QStringLiteral("To,")) +
              ref(s.numberCaption, text(h, "DocPref") + TaxInvJob::NumberText(h.value(QStringLiteral("DocNo")))) +
              ref(QStringLiteral("Date"), TaxInvJob::DateText(h.value(QStringLiteral("DocDate")))));
    job.write(kCondensed + L(s.block, QStringLiteral("M/s ") + party.name) +
              ref(QStringLiteral("Transport"), text(h, "DispThrough")) +
              (s.dueDate ? ref(QStringLiteral("Due Date"), dueDate) : QString()));
    job.write(kCondensed + L(s.block, party.add1) + ref(QStringLiteral("L.R No."), text(h, "LRNo")) +
              ref(QStringLiteral("Date"), TaxInvJob::DateText(h.value(QStringLiteral("LRDate")))));
    job.write(kCondensed + L(s.block, party.add2) + ref(QStringLiteral("Your Ref "), text(h, "PONo")) +
              ref(QStringLiteral("Ref Date"), TaxInvJob::DateText(h.value(QStringLiteral("PODate")))));
    // Besides the address block, this line uses 1 blank, a 20-column caption and a 3-column
    // separator, the 24 taken off the page width. The terms are cut to what is left.
    job.write(kCondensed + L(s.block, s.placeWithAdd3 ? party.placeLine() : party.cityLine()) + sp +
              L(20, QStringLiteral("Terms of Dilivery")) + sep +
              L(s.terms, text(h, "TermsDelevary").left(kPageColumns - s.block - 24)));
    job.write(kCondensedOff + dashes(80));
    job.write(columnHeadings());
    job.write(kCondensedOff + dashes(80));
}

// m_lineNo must already have been raised for this line, as lines() does before it asks for the
// text. An id without a name gives empty columns.
QString TaxInvoice::detailLine(const DocLine& line) const
{
    const Names::Product names = m_names.products.value(line.prdId);
    const QString unit = m_names.units.value(line.unitId);
    const QString sp = QStringLiteral(" ");
    return kCondensed + L(5, QString::number(m_lineNo)) + sp + L(20, names.part1) + sp + L(13, names.part4) + sp +
           L(13, names.part2) + sp + L(10, line.batch) + sp + R(10, TaxInvJob::DateTextOf(line.expiry)) + sp +
           R(7, TaxInvJob::NumberText(line.qty)) + sp + L(5, unit) + sp + R(8, TaxInvJob::NumberText(line.free)) + sp +
           R(10, Amt(line.rate)) + sp + R(6, Amt(line.discRate)) + sp + R(5, Amt(line.taxRate)) + sp +
           R(12, Amt(lineAmount(line)));
}

QStringList TaxInvoice::detailLines(const DocLine& line) const { return {detailLine(line)}; }

// Adds the line to the first kind it meets and stops, so no line is counted twice. A class "1"
// line at 4% goes to "VAT 4%"; one at 7% fits no listed rate and reaches "Oth. Tax" only if it
// carries tax. An untaxed line that fits none appears in no row. Rates are compared with a small
// tolerance because they are doubles.
void TaxInvoice::addToTaxKind(const DocLine& line)
{
    const double rate = line.taxRate;
    const double tax = line.taxVal;
    for (TaxKind& k : m_taxKinds) {
        const bool meets =
            k.anyTaxedLine ? tax > 0 : line.taxClass == k.taxClass && (k.anyRate || std::abs(rate - k.rate) < 1e-9);
        if (meets) {
            k.base += lineAmount(line);
            k.tax += tax;
            return;
        }
    }
}

// Writes nothing when no kind has tax. Its rows go through lineWritten like item lines, so they
// use up body lines and may break the page.
void TaxInvoice::taxSummary(Job& job)
{
    const bool anyTax = std::any_of(m_taxKinds.cbegin(), m_taxKinds.cend(), [](const TaxKind& k) { return k.tax > 0; });
    if (!anyTax)
        return;
    const QString lead = kCondensed + Spaces(m_summaryIndent);
    const QString sp = QStringLiteral(" ");
    const int w = m_summaryWidth;
    const auto put = [&](const QString& line) {
        job.write(lead + line);
        job.lineWritten();
    };
    put(dashes(3 * w + 2));
    put(L(w, QStringLiteral("Tax")) + sp + R(w, QStringLiteral("Basic")) + sp + R(w, QStringLiteral("Tax Amt")));
    put(dashes(3 * w + 2));
    for (const TaxKind& k : m_taxKinds) {
        // The zero-rated row has no tax to test, so its base decides whether it shows. Comparing
        // addresses works because the loop takes the kinds by reference.
        const bool zeroRated = &k == &m_taxKinds.first();
        if (zeroRated ? k.base > 0 : k.tax > 0)
            put(L(w, k.caption) + sp + R(w, Amt(k.base)) + sp + R(w, Amt(k.tax)));
    }
}

void TaxInvoice::lines(Job& job)
{
    m_docLines = DocLines(job.rows);
    // The whole document is summed before the first line is written, since a page break inside the
    // loop below prints a footer that needs this figure. The names are also read first, for
    // detailLine.
    for (const DocLine& l : m_docLines)
        m_documentAmountWithTax += lineAmount(l) + l.taxVal;
    m_names = ReadNames(job, m_docLines);
    for (const DocLine& l : m_docLines) {
        TaxInvJob::Guarded(kDetailLabel, [&] {
            // These totals are raised before the line is written: lineWritten may print the footer
            // at once, and the page's figures must include its last item. Only the tax kinds can
            // wait, as they are read after the loop.
            m_amountWithTax += lineAmount(l) + l.taxVal;
            m_lineAmounts += lineAmount(l);
            m_lineDiscount += l.gross - l.taxable;
            m_taxTotal += l.taxVal;
            ++m_lineNo;
            // For 10 sold and 1 free at 20.00, the total quantity grows by 11, the free quantity
            // by 1 and the free value by 20.00.
            m_totalQty += Val(l.qty) + Val(l.free);
            m_totalFree += Val(l.free);
            m_freeValue += Val(l.free) * l.rate;
            for (const QString& line : detailLines(l)) {
                job.write(line);
                job.lineWritten();
            }
            addToTaxKind(l);
        });
    }
    // The summary comes after the last item, when the tax kinds are complete, and before fillPage,
    // which pads the page so that the footer starts on its fixed line.
    taxSummary(job);
    job.fillPage();
}

// Adds the bill's footer amounts to whichever sum it is given: footer passes the running sum for
// the printed net and the whole document's sum for the previous balance.
double TaxInvoice::netAmount(const QSqlRecord& head, double amountWithTax) const
{
    return amountWithTax + BillAmount::Footer(head);
}

// Takes exactly three lines whatever the length of the words. The fields of 100, 15 and 20 columns
// with two blanks fill the 137 columns.
void TaxInvoice::amountsInWords(Job& job, const QString& words, const QString& secondCaption, double secondAmount,
                                double net)
{
    const QSqlRecord& h = job.head();
    const QString sp = QStringLiteral(" ");
    job.write(kCondensed + L(100, words.left(100)) + sp + L(15, QStringLiteral("Discount")) + sp +
              R(20, Amt(num(h, "DiscVal"))));
    // Words of 120 characters put 100 on the first line and 20 here; beyond 199 they are cut.
    // Short words are replaced by 101 blanks, the text field and its separator, so the captions
    // stay in their column.
    job.write(kCondensed + (words.size() <= 100 ? Spaces(101) : L(100, words.mid(100, 99)) + sp) +
              L(15, secondCaption) + sp + R(20, Amt(secondAmount)));
    job.write(kCondensed + dashes(100) + sp + L(15, QStringLiteral("Net Amount")) + sp + R(20, Amt(net)));
}

void TaxInvoice::narrationAndCases(Job& job, const QString& casesCode)
{
    const QSqlRecord& h = job.head();
    // The caption and its separator take 13 columns, so the remark is cut to 124 characters.
    job.write(kCondensed + L(10, QStringLiteral("Narration")) + QStringLiteral(" : ") +
              L(125, OneLine(text(h, "DocRmk")).left(kPageColumns - 13)));
    job.write(kCondensedOff + dashes(80));
    job.write(casesCode + L(20, QStringLiteral("No. of Ceses.")) + QLatin1Char(' ') + L(20, text(h, "Destination")));
}

// The count and quantity are the running ones, so on an earlier page they cover the items printed
// so far. The fields and blanks add up to 100 columns, leaving 37 for the amount that footer
// appends.
QString TaxInvoice::productTotals() const
{
    const QString sp = QStringLiteral(" ");
    return kCondensed + L(20, QStringLiteral("Total No. of Products.")) + sp + L(20, Amt(m_lineNo)) + sp +
           L(30, QStringLiteral("Total Qty + Free Qty :")) + sp + L(26, Amt(m_totalQty)) + sp;
}

// Has to be the footer's last call because it ends with the bottom margin. In footer's call the
// lead of 96, two fields of 20 and one blank make 137 columns.
void TaxInvoice::lastLines(Job& job, const QString& lead, int width)
{
    job.write(kCondensed + lead + L(width, QStringLiteral("Checked by: ")) + QLatin1Char(' ') +
              L(width, QStringLiteral("Prep by: ") + UserName(job)));
    job.write(kCondensed + dashes(137));
    job.write(kCondensed + L(50, kCreditLine));
    job.bottomMarginLines();
}

// The three tails stand to the right of the first three lines, from column 101 on, so a caller can
// add text there without using more lines.
void TaxInvoice::certificate(Job& job, const QString& tail1, const QString& tail2, const QString& tail3)
{
    job.write(kCondensed +
              L(100, QStringLiteral("I/We herby certify that my/our registration certificte under the Maharashtra "
                                    "Value Added Tax Act ")) +
              tail1);
    job.write(kCondensed +
              L(100, QStringLiteral("2005 is in force on the date on which the sale of goods specified in this Tax "
                                    "Invoice made by me/us")) +
              tail2);
    job.write(kCondensed +
              L(100, QStringLiteral("and that the transaction of sale covered by this tax invoice has beed effected by "
                                    "me/us and it ")) +
              tail3);
    job.write(kCondensed + L(100, QStringLiteral("shall be accounted for in the turnover of sales while filling of "
                                                 "return and the due tax. If any,")));
    job.write(kCondensed + L(100, QStringLiteral("payable on the sale has been paid or shall be paid.")));
}

// The first line's fields add up to 80 columns, the full width at normal pitch.
void TaxInvoice::sellerNumbers(Job& job)
{
    const AppState& st = job.st;
    const QString sep = QStringLiteral(" : ");
    const QString forName = QStringLiteral("For ") + st.gstrCompName;
    constexpr int kForWidth = 30;
    job.write(kCondensedOff + L(7, QStringLiteral("VAT TIN ")) + sep + L(13, st.gstrSSTNo) + QLatin1Char(' ') +
              L(7, QStringLiteral("CST TIN ")) + sep + L(13, st.gstrCSTNo) + sep + L(kForWidth, forName));
    const QString licence = QStringLiteral("FDA LIC NO : ") + st.gstrECCNo;
    // "For " takes 4 of the 30 columns, so 26 characters of the name fit. A name of 30 characters
    // puts its last 4 on the licence line, whose own field narrows from 50 to 45 to make room. The
    // block stays at three lines either way.
    const qsizetype shown = kForWidth - 4;
    job.write(kCondensedOff + (st.gstrCompName.size() > shown
                                   ? L(45, licence) + QLatin1Char(' ') + L(kForWidth, st.gstrCompName.mid(shown))
                                   : L(50, licence)));
    job.write(kCondensedOff + L(27, st.gstrROAdd1) + QLatin1Char(' ') + L(25, st.gstrROAdd2));
}

void TaxInvoice::terms(Job& job)
{
    const QString sp = QStringLiteral(" ");
    job.write(kCondensed +
              L(75, QStringLiteral("Goods Once Sold will not be taken back of exchanged. Our responsibility")));
    job.write(kCondensed +
              L(75, QStringLiteral("ceases, after goods have left our premises. Any claim arising out of this")));
    job.write(kCondensed + L(75, QStringLiteral("bill is to be adjested in ") + job.st.gstrCompCity +
                                     QStringLiteral(". Interest @24% per annum charged on")));
    job.write(kCondensed +
              L(75, QStringLiteral("all accounts unpaid 30 days after delivery. Breakage if any must be")) + sp +
              Spaces(25) + sp + C(30, QStringLiteral("Authorised Signatory")));
    job.write(kCondensed +
              L(75, QStringLiteral("intimated to us within 8 days time in respect of goods if insured by us.")) + sp);
    // This line holds only a control code, but it is one of the 32 that Frame() counts.
    job.write(kCondensed);
}

// Runs for each page break and once at the end. The net, its words and the product totals cover
// the items printed so far, whereas the balances are the same on each page. The balance and last
// payment belong to Act1Id, while the printed address is that of CNTId.
void TaxInvoice::footer(Job& job)
{
    const QSqlRecord& h = job.head();
    const long long actId = qint64(num(h, "Act1Id"));
    const QDate docDate = toDate(h.value(QStringLiteral("DocDate")));

    double closing = 0;
    // The two reads are guarded separately, so a failed balance leaves 0 and the last payment is
    // still tried.
    TaxInvJob::Guarded(kFooterLabel,
                       [&] { closing = LibFun01::RoundAmount(m_closingBalance(job.st, actId, docDate), 2); });
    LastPayment paid;
    TaxInvJob::Guarded(kFooterLabel, [&] { paid = lastPayment(job, actId, docDate); });
    const double net = netAmount(h, m_amountWithTax);
    // The balance before this bill is the same on every page, so it is taken
    // from the whole document, not from the lines printed so far.
    const double previous = closing - netAmount(h, m_documentAmountWithTax);
    const QString words = mdlTextPrint::KvToWords(net, mdlTextPrint::kIndianWords) + QStringLiteral(" Only");
    const QString sp = QStringLiteral(" ");

    job.write(kCondensed + C(70, QStringLiteral("Account Summery")));
    job.write(kCondensed + dashes(70));
    job.write(kCondensed + L(20, QStringLiteral("Previous Balance: ")) + R(15, Amt(previous) + QStringLiteral("  ")) +
              L(20, QStringLiteral("Last Payment Amt: ")) + R(15, Amt(paid.amount)));
    job.write(kCondensed + L(20, QStringLiteral("Total Balance: ")) + R(15, Amt(closing) + QStringLiteral("  ")) +
              L(20, QStringLiteral("Last Payment Date: ")) + R(15, paid.date));
    job.write(kCondensed);
    narrationAndCases(job);
    job.write(productTotals() + R(37, Amt(m_amountWithTax)));
    job.write(kCondensedOff + dashes(80));
    amountsInWords(job, words, QStringLiteral("Frieght"), num(h, "AddOthVal"), net);
    certificate(job);
    job.write(kCondensed + dashes(137));
    // The tax numbers in 86 columns and the preparer in 141 condensed ones
    // ran past the page: both take the narrower lines of the family.
    sellerNumbers(job);
    job.write(kCondensed + dashes(100));
    terms(job);
    lastLines(job, Spaces(96), 20);
}

}  // namespace TaxInvLayout
