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
using TaxInvJob::Job;
using TaxInvJob::kCondensed;
using TaxInvJob::kCondensedOff;
using TaxInvJob::kDoubleWidth;

namespace {

QString L(int width, const QString& text) { return mdlTextPrint::KvSpcmnge(width, text, mdlTextPrint::kLeft); }
QString R(int width, const QString& text) { return mdlTextPrint::KvSpcmnge(width, text, mdlTextPrint::kRight); }
QString C(int width, const QString& text) { return mdlTextPrint::KvSpcmnge(width, text, mdlTextPrint::kCentre); }
QString dashes(int n) { return RepeatText(QStringLiteral("-"), n); }
QString text(const QSqlRecord& r, const char* column) { return r.value(QLatin1String(column)).toString(); }
double num(const QSqlRecord& r, const char* column) { return Val(r.value(QLatin1String(column))); }

const QString kHeadLabel = QStringLiteral("(Printing head) ");
const QString kDetailLabel = QStringLiteral("(Printing Details) ");
const QString kFooterLabel = QStringLiteral("(Printing Footer) ");

// The receipt vouchers the last payment is taken from.
const QString kReceiptDocId = QStringLiteral("67");
const QString kCreditLine = QStringLiteral("Billing software KvPharma by Korvane");

struct LastPayment {
    double amount = 0;
    QString date;
};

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
        p.date = QLocale::c().toString(toDate(q.value(1)), QStringLiteral("dd-MMM-yyyy"));
    }
    return p;
}

// A remark of several lines would add lines to the page.
QString oneLine(const QString& remark)
{
    QString t = mdlTextPrint::KvRemSpc(remark);
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

}  // namespace

QList<TaxKind> TaxKinds()
{
    return {{QStringLiteral("VAT 0%"), QStringLiteral("1"), 0},
            {QStringLiteral("VAT 4%"), QStringLiteral("1"), 4},
            {QStringLiteral("VAT 12.5%"), QStringLiteral("1"), 12.5},
            {QStringLiteral("CST"), QStringLiteral("2"), 0, true},
            {QStringLiteral("S.Tax"), QStringLiteral("9"), 0, true},
            {QStringLiteral("Oth. Tax"), QString(), 0, true, true}};
}

QList<DocLine> DocLines(const QList<QSqlRecord>& rows)
{
    QList<DocLine> lines;
    if (rows.isEmpty())
        return lines;
    const QSqlRecord& r = rows.first();
    const auto at = [&r](const char* column) { return r.indexOf(QLatin1String(column)); };
    const int prd = at("PrdId"), unit = at("UnitId"), qty = at("Qty"), free = at("Qty1"), rate = at("Rate"),
              discRate = at("Disc1Rate"), taxRate = at("ExRate"), batch = at("RgEntNo"), expiry = at("RgPgNo"),
              taxClass = at("PrdExt5");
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
        l.taxable = BillAmount::LineTaxable(row);
        l.taxVal = BillAmount::LineTax(row);
        l.batch = row.value(batch).toString();
        l.expiry = row.value(expiry).toString();
        l.taxClass = row.value(taxClass).toString().left(1);
        lines.append(l);
    }
    return lines;
}

QString Amt(double value) { return LibFun01::FormatAmount(value, 0); }

TaxInvoice::TaxInvoice(ClosingBalance closingBalance)
    : m_closingBalance(std::move(closingBalance)), m_taxKinds(TaxKinds())
{
}

const TaxInvJob::Frame& TaxInvoice::Frame()
{
    static const TaxInvJob::Frame f{QStringLiteral("TaxInv.txt"), 13, 32, 72, true};
    return f;
}

QString TaxInvoice::companyNameLine(const AppState& st) const
{
    const double half = (40 - int(st.gstrCompName.size())) / 2.0;
    const int blanks = std::max(0, int(std::nearbyint(half)));  // an exact half goes to the even number
    return kDoubleWidth + Spaces(blanks) + st.gstrCompName;
}

QString TaxInvoice::companyAddressLine(const AppState& st) const
{
    QString line = st.gstrCompCity;
    if (!st.gstrCompPin.isEmpty())
        line += QStringLiteral(" Pin - ") + st.gstrCompPin;
    if (!st.gstrCompState.isEmpty())
        line += QStringLiteral(", ") + st.gstrCompState;
    if (!st.gstrCompPhone.isEmpty())
        line += QStringLiteral(". Phone: ") + st.gstrCompPhone;
    return line;
}

TaxInvoice::Party TaxInvoice::readParty(Job& job) const
{
    Party p;
    TaxInvJob::Guarded(kHeadLabel, [&] {
        QSqlQuery q = job.st.gcnMst->exec(
            QStringLiteral("SELECT ActMst.ActName, ActDet.MAdd1, ActDet.MAdd2, ActDet.MCity, ActDet.MPin FROM ActMst, "
                           "ActDet WHERE ActMst.ActId = ActDet.ActId AND ActMst.ActId = ?"),
            {qint64(num(job.head(), "CNTId"))}, QStringLiteral("Party"));
        if (!q.next())
            return;
        p.name = q.value(0).toString();
        p.add1 = q.value(1).toString();
        p.add2 = q.value(2).toString();
        p.city = q.value(3).toString() + QStringLiteral(" - ") + q.value(4).toString();
    });
    return p;
}

void TaxInvoice::header(Job& job)
{
    const AppState& st = job.st;
    const QSqlRecord& h = job.head();
    const Party party = readParty(job);
    const QDate docDate = toDate(h.value(QStringLiteral("DocDate")));
    const QString dueDate = docDate.isValid()
                                ? docDate.addDays(qint64(num(h, "DueDays"))).toString(QStringLiteral("dd-MM-yyyy"))
                                : QString();
    const QString sep = QStringLiteral(" : ");
    const QString sp = QStringLiteral(" ");

    job.topMarginLines();
    job.write(companyNameLine(st));
    job.write(kCondensedOff + C(80, st.gstrCompAdd1 + sp + st.gstrCompAdd2));
    job.write(kCondensedOff + C(80, companyAddressLine(st)));
    job.write(kCondensed + kDoubleWidth + C(75, QStringLiteral("TAX INVOICE")));
    job.write(kCondensedOff + dashes(80));
    job.write(kCondensed + L(70, QStringLiteral("To,")) + sp + L(11, QStringLiteral("Inv. No.")) + sep +
              L(24, text(h, "DocPref") + TaxInvJob::NumberText(h.value(QStringLiteral("DocNo")))) + sp +
              L(11, QStringLiteral("Date")) + sep + L(24, TaxInvJob::DateText(h.value(QStringLiteral("DocDate")))));
    job.write(kCondensed + L(70, QStringLiteral("M/s ") + party.name) + sp + L(11, QStringLiteral("Transport")) + sep +
              L(24, text(h, "DispThrough")) + sp + L(11, QStringLiteral("Due Date")) + sep + L(24, dueDate));
    job.write(kCondensed + L(70, party.add1) + sp + L(11, QStringLiteral("L.R No.")) + sep + L(24, text(h, "LRNo")) +
              sp + L(11, QStringLiteral("Date")) + sep + L(24, TaxInvJob::DateText(h.value(QStringLiteral("LRDate")))));
    job.write(kCondensed + L(70, party.add2) + sp + L(11, QStringLiteral("Your Ref ")) + sep + L(24, text(h, "PONo")) +
              sp + L(11, QStringLiteral("Ref Date")) + sep +
              L(24, TaxInvJob::DateText(h.value(QStringLiteral("PODate")))));
    job.write(kCondensed + L(70, party.city) + sp + L(20, QStringLiteral("Terms of Dilivery")) + sep +
              L(50, text(h, "TermsDelevary")));
    job.write(kCondensedOff + dashes(80));
    job.write(kCondensed + L(5, QStringLiteral("SrNo.")) + sp + L(20, QStringLiteral("Description")) + sp +
              L(13, QStringLiteral("MFG. CO.")) + sp + L(13, QStringLiteral("PackSize")) + sp +
              L(10, QStringLiteral("Batch No")) + sp + R(10, QStringLiteral("Exp. Dt")) + sp +
              R(7, QStringLiteral("Qty")) + sp + L(5, QStringLiteral("Unit")) + sp + R(8, QStringLiteral("Free Qty")) +
              sp + R(10, QStringLiteral("Rate")) + sp + R(6, QStringLiteral("Disc %")) + sp +
              R(5, QStringLiteral("Tax %")) + sp + R(12, QStringLiteral("Amount")));
    job.write(kCondensedOff + dashes(80));
}

void TaxInvoice::readNames(Job& job)
{
    QList<qint64> products, units;
    for (const DocLine& l : m_docLines) {
        const qint64 prd = l.prdId;
        const qint64 unit = l.unitId;
        if (!products.contains(prd))
            products.append(prd);
        if (!units.contains(unit))
            units.append(unit);
    }
    // A bill's products in a few reads instead of three per line.
    constexpr int kChunk = 400;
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
            QSqlQuery q = mst.exec(
                QStringLiteral("SELECT PrdMst.PrdId, PrdMst1.PrdName1, PrdMst2.PrdName2, PrdMst4.PrdName4 FROM PrdMst "
                               "LEFT JOIN PrdMst1 ON PrdMst1.PrdId1 = PrdMst.PrdId1 "
                               "LEFT JOIN PrdMst2 ON PrdMst2.PrdId2 = PrdMst.PrdId2 "
                               "LEFT JOIN PrdMst4 ON PrdMst4.PrdId4 = PrdMst.PrdId4 WHERE PrdMst.PrdId IN ") +
                    in,
                params, QStringLiteral("Product names"));
            while (q.next())
                m_products.insert(q.value(0).toLongLong(),
                                  {q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
        }
        for (int from = 0; from < units.size(); from += kChunk) {
            QVariantList params;
            const QString in = inList(units, from, params);
            QSqlQuery q = mst.exec(QStringLiteral("SELECT UnitId, UnitName FROM UnitMst WHERE UnitId IN ") + in, params,
                                   QStringLiteral("Unit names"));
            while (q.next())
                m_units.insert(q.value(0).toLongLong(), q.value(1).toString());
        }
    });
}

QString TaxInvoice::detailLine(const DocLine& line) const
{
    const ProductNames names = m_products.value(line.prdId);
    const QString& description = names.description;
    const QString& pack = names.pack;
    const QString& maker = names.maker;
    const QString unit = m_units.value(line.unitId);
    const QString sp = QStringLiteral(" ");
    return kCondensed + L(5, QString::number(m_lineNo)) + sp + L(20, description) + sp + L(13, maker) + sp +
           L(13, pack) + sp + L(10, line.batch) + sp + R(10, TaxInvJob::DateTextOf(line.expiry)) + sp +
           R(7, TaxInvJob::NumberText(line.qty)) + sp + L(5, unit) + sp + R(8, TaxInvJob::NumberText(line.free)) + sp +
           R(10, Amt(line.rate)) + sp + R(6, Amt(line.discRate)) + sp + R(5, Amt(line.taxRate)) + sp +
           R(12, Amt(line.amount()));
}

void TaxInvoice::addToTaxKind(const DocLine& line)
{
    const QString& taxClass = line.taxClass;
    const double rate = line.taxRate;
    const double tax = line.taxVal;
    const double lineAmount = line.amount();
    for (TaxKind& k : m_taxKinds) {
        const bool meets =
            k.anyTaxedLine ? tax > 0 : taxClass == k.taxClass && (k.anyRate || std::abs(rate - k.rate) < 1e-9);
        if (meets) {
            k.base += lineAmount;
            k.tax += tax;
            return;
        }
    }
}

void TaxInvoice::taxSummary(Job& job, int indent)
{
    const bool anyTax = std::any_of(m_taxKinds.cbegin(), m_taxKinds.cend(), [](const TaxKind& k) { return k.tax > 0; });
    if (!anyTax)
        return;
    const QString lead = kCondensed + Spaces(indent);
    const QString sp = QStringLiteral(" ");
    const auto put = [&](const QString& line) {
        job.write(lead + line);
        job.lineWritten();
    };
    put(dashes(47));
    put(L(15, QStringLiteral("Tax")) + sp + R(15, QStringLiteral("Basic")) + sp + R(15, QStringLiteral("Tax Amt")));
    put(dashes(47));
    for (const TaxKind& k : m_taxKinds) {
        const bool zeroRated = &k == &m_taxKinds.first();
        if (zeroRated ? k.base > 0 : k.tax > 0)
            put(L(15, k.caption) + sp + R(15, Amt(k.base)) + sp + R(15, Amt(k.tax)));
    }
}

void TaxInvoice::lines(Job& job)
{
    m_docLines = DocLines(job.rows);
    for (const DocLine& l : m_docLines)
        m_documentAmountWithTax += l.amount() + l.taxVal;
    readNames(job);
    for (const DocLine& l : m_docLines) {
        TaxInvJob::Guarded(kDetailLabel, [&] {
            m_amountWithTax += l.amount() + l.taxVal;
            ++m_lineNo;
            m_totalQty += Val(l.qty) + Val(l.free);
            job.write(detailLine(l));
            job.lineWritten();
            addToTaxKind(l);
        });
    }
    taxSummary(job, 90);
    job.fillPage();
}

double TaxInvoice::netAmount(const QSqlRecord& head, double amountWithTax) const
{
    return amountWithTax + BillAmount::Footer(head);
}

QString TaxInvoice::userName(Job& job) const
{
    const QVariant id = job.head().value(QStringLiteral("UserId"));
    if (qint64(Val(id)) == -1)
        return QStringLiteral("Super User");
    return LibFun01::GetScalar(*job.st.gcnSec, QStringLiteral("select UserName from UserMst where UserId = ?"),
                               {qint64(Val(id))})
        .toString();
}

void TaxInvoice::footer(Job& job)
{
    const AppState& st = job.st;
    const QSqlRecord& h = job.head();
    const long long actId = qint64(num(h, "Act1Id"));
    const QDate docDate = toDate(h.value(QStringLiteral("DocDate")));

    double closing = 0;
    TaxInvJob::Guarded(kFooterLabel,
                       [&] { closing = LibFun01::RoundAmount(m_closingBalance(job.st, actId, docDate), 2); });
    LastPayment paid;
    TaxInvJob::Guarded(kFooterLabel, [&] { paid = lastPayment(job, actId, docDate); });
    const double net = netAmount(h, m_amountWithTax);
    // The balance before this bill is the same on every page, so it is taken
    // from the whole document, not from the lines printed so far.
    const double previous = closing - netAmount(h, m_documentAmountWithTax);
    const QString words = mdlTextPrint::KvToWords(net, mdlTextPrint::kIndianWords) + QStringLiteral(" Only");
    const QString user = userName(job);
    const QString sp = QStringLiteral(" ");

    job.write(kCondensed + C(70, QStringLiteral("Account Summery")));
    job.write(kCondensed + dashes(70));
    job.write(kCondensed + L(20, QStringLiteral("Previous Balance: ")) + R(15, Amt(previous) + QStringLiteral("  ")) +
              L(20, QStringLiteral("Last Payment Amt: ")) + R(15, Amt(paid.amount)));
    job.write(kCondensed + L(20, QStringLiteral("Total Balance: ")) + R(15, Amt(closing) + QStringLiteral("  ")) +
              L(20, QStringLiteral("Last Payment Date: ")) + R(15, paid.date));
    job.write(kCondensed);
    job.write(kCondensed + L(10, QStringLiteral("Narration")) + QStringLiteral(" : ") +
              L(125, oneLine(text(h, "DocRmk"))));
    job.write(kCondensedOff + dashes(80));
    job.write(kCondensed + L(20, QStringLiteral("No. of Ceses.")) + sp + L(20, text(h, "Destination")));
    job.write(kCondensed + L(20, QStringLiteral("Total No. of Products.")) + sp + L(20, Amt(m_lineNo)) + sp +
              L(30, QStringLiteral("Total Qty + Free Qty :")) + sp + L(26, Amt(m_totalQty)) + sp +
              R(37, Amt(m_amountWithTax)));
    job.write(kCondensedOff + dashes(80));
    job.write(kCondensed + L(100, words.left(100)) + sp + L(15, QStringLiteral("Discount")) + sp +
              R(20, Amt(num(h, "DiscVal"))));
    job.write(kCondensed + (words.size() <= 100 ? Spaces(101) : L(100, words.mid(100, 99)) + sp) +
              L(15, QStringLiteral("Frieght")) + sp + R(20, Amt(num(h, "AddOthVal"))));
    job.write(kCondensed + dashes(100) + sp + L(15, QStringLiteral("Net Amount")) + sp + R(20, Amt(net)));
    job.write(kCondensed +
              L(100, QStringLiteral("I/We herby certify that my/our registration certificte under the Maharashtra "
                                    "Value Added Tax Act ")));
    job.write(kCondensed + L(100, QStringLiteral("2005 is in force on the date on which the sale of goods specified "
                                                 "in this Tax Invoice made by me/us")));
    job.write(kCondensed +
              L(100, QStringLiteral("and that the transaction of sale covered by this tax invoice has beed effected by "
                                    "me/us and it ")) +
              kCondensedOff);
    job.write(kCondensed + L(100, QStringLiteral("shall be accounted for in the turnover of sales while filling of "
                                                 "return and the due tax. If any,")));
    job.write(kCondensed + L(100, QStringLiteral("payable on the sale has been paid or shall be paid.")));
    job.write(kCondensed + dashes(137));
    job.write(kCondensedOff + L(10, QStringLiteral("VAT TIN ")) + QStringLiteral(" : ") + L(14, st.gstrSSTNo) + sp +
              L(8, QStringLiteral("CST TIN ")) + QStringLiteral(" : ") + L(14, st.gstrCSTNo) + QStringLiteral(" : ") +
              L(30, QStringLiteral("For ") + st.gstrCompName));
    job.write(kCondensedOff + L(50, QStringLiteral("FDA LIC NO : ") + st.gstrECCNo) +
              (st.gstrCompName.size() >= 51 ? sp + L(30, st.gstrCompName.mid(30)) : QString()));
    job.write(kCondensedOff + L(27, st.gstrROAdd1) + sp + L(25, st.gstrROAdd2));
    job.write(kCondensed + dashes(100));
    job.write(kCondensed +
              L(75, QStringLiteral("Goods Once Sold will not be taken back of exchanged. Our responsibility")));
    job.write(kCondensed +
              L(75, QStringLiteral("ceases, after goods have left our premises. Any claim arising out of this")));
    job.write(kCondensed + L(75, QStringLiteral("bill is to be adjested in ") + st.gstrCompCity +
                                     QStringLiteral(". Interest @24% per annum charged on")));
    job.write(kCondensed +
              L(75, QStringLiteral("all accounts unpaid 30 days after delivery. Breakage if any must be")) + sp +
              Spaces(25) + sp + C(30, QStringLiteral("Authorised Signatory")));
    job.write(kCondensed +
              L(75, QStringLiteral("intimated to us within 8 days time in respect of goods if insured by us.")) + sp);
    job.write(kCondensed);
    job.write(kCondensed + Spaces(100) + L(20, QStringLiteral("Checked by: ")) + sp +
              L(20, QStringLiteral("Prep by: ") + user));
    job.write(kCondensed + dashes(137));
    job.write(kCondensed + L(50, kCreditLine));
    job.bottomMarginLines();
}

}  // namespace TaxInvLayout
