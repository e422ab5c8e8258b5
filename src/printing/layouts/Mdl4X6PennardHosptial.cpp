/*
 * Prints a pharmacy bill as a cash or credit memo in 85 condensed columns. Layout supplies the
 * header, footer, line amounts and detail lines to the inherited TaxInvoice, and Printing hands
 * that class to TaxInvJob::Print with its page settings. Captions and detail lines share one set
 * of column widths, while the footer works from the inherited m_lineAmounts. The time shown comes
 * from one process-wide function that SetTimeOfDay can replace before printing.
 */
#include "printing/layouts/Mdl4X6PennardHosptial.h"

#include "core/BillAmount.h"
#include "core/LibFun01.h"
#include "printing/layouts/TaxInvLayout.h"

#include <QSqlQuery>

namespace Mdl4X6PennardHosptial {
namespace {

using namespace TaxInvLayout;
using LibFun01::Spaces;
using LibFun01::Val;

constexpr int kWidth = 85;
constexpr int kNameWidth = 45;

// A function-local static is built on first use, so neither SetTimeOfDay nor header() depends on
// the start-up order of globals. While it is empty, header() must not call it, since calling an
// empty std::function throws; it takes the system clock instead.
std::function<QTime()>& timeOfDay()
{
    static std::function<QTime()> now;
    return now;
}

class Layout : public TaxInvoice {
public:
    Layout() { m_taxKinds.clear(); }

    void header(Job& job) override
    {
        const AppState& st = job.st;
        const QSqlRecord& h = job.head();
        const Party party = ReadParty(job, kHeadLabel);
        QString name = party.name;
        QString doctor;
        // Name and doctor have their defaults before the query: with no patient row the memo shows
        // the party's name and a blank doctor. Of several rows for one SPId, the one with the
        // lowest PatInfoId counts.
        TaxInvJob::Guarded(kHeadLabel, [&] {
            QSqlQuery q = job.st.gcnYear->exec(
                QStringLiteral("SELECT PatName, DrName FROM PatInfo WHERE SPId = ? ORDER BY PatInfoId"),
                {h.value(QStringLiteral("SPId"))}, QStringLiteral("Patient"));
            if (q.next()) {
                name = q.value(0).toString();
                doctor = q.value(1).toString();
            }
        });
        // Name and address are joined without a separator and split at 48 characters: a field of
        // 60 puts 48 on the Patient line and 12 on the next.
        const QString nameField = name + party.add1 + party.add2 + party.cityLine();
        const QString memoNo =
            h.value(QStringLiteral("DocPref")).toString() + TaxInvJob::NumberText(h.value(QStringLiteral("DocNo")));
        const QString memoDate = TaxInvJob::DateText(h.value(QStringLiteral("DocDate")), QStringLiteral("dd/MM"));
        const bool cash = qint64(Val(h.value(QStringLiteral("Act1Id")))) == 1;
        const QTime now = timeOfDay() ? timeOfDay()() : QTime::currentTime();
        const QString sp = QStringLiteral(" ");

        job.topMarginLines();
        QString nameLine = CompanyNameLine(st, 42);  // 42 double-width characters fill the 85 columns
        job.write(nameLine.insert(1, kCondensed));
        job.write(kCondensed + C(kWidth, st.gstrCompAdd1 + sp + st.gstrCompAdd2));
        job.write(kCondensed + C(kWidth, CompanyAddressLine(st, true)));
        // The time gets the 12 columns that "Time : hh:mm" needs.
        job.write(kCondensed + L(10, QStringLiteral("Patient : ")) + L(48, nameField.left(48) + sp) +
                  L(15, QStringLiteral("Sale Bill ")) + L(12, QStringLiteral("Time : ") + now.toString("hh:mm")));
        // The name field runs on where the first line ends.
        job.write(kCondensed + Spaces(10) + L(48, nameField.mid(48)) +
                  L(27, (cash ? QStringLiteral("Cash Memo No. ") : QStringLiteral("Cr Memo No. ")) + memoNo + sp));
        job.write(kCondensed + L(10, QStringLiteral("Doctor  : ")) + L(48, doctor + sp) +
                  L(27, (cash ? QStringLiteral("Cash Memo Dt. ") : QStringLiteral("Cr Memo Dt. ")) + memoDate + sp));
        job.write(kCondensed + Dashes(kWidth));
        // These widths repeat those of detailLines(), 84 columns in both; change them together or
        // the captions leave their columns.
        job.write(kCondensed + L(3, QStringLiteral("Sr. ")) + sp + L(45, QStringLiteral("Name of Product")) +
                  L(7, QStringLiteral("MFG. ")) + sp + L(8, QStringLiteral("Batch No ")) + sp +
                  R(5, QStringLiteral("Exp. ")) + sp + R(3, QStringLiteral("Qty ")) + sp +
                  R(8, QStringLiteral("Amount")));
        job.write(kCondensed + Dashes(kWidth));
    }

    void footer(Job& job) override
    {
        const QSqlRecord& h = job.head();
        // The net is rounded to a whole amount, ties going to the even one: 150.50 gives 150 and
        // 151.50 gives 152. The gross stays as summed.
        const double net = LibFun01::RoundHalfEven(m_lineAmounts + BillAmount::Footer(h), 0);
        QString remark = QStringLiteral("Remark : ") + OneLine(h.value(QStringLiteral("DocRmk")).toString());
        // The limit includes the caption, so 76 characters of the remark fit; the condensed code
        // is added afterwards and takes none of them.
        remark.truncate(kWidth);
        job.write(kCondensed + Dashes(kWidth));
        job.write(kCondensed + L(65, QStringLiteral("Gross : ") + Amt(m_lineAmounts)) +
                  R(20, QStringLiteral("Net : ") + Amt(net)));
        job.write(kCondensed + QStringLiteral("OVERCHARGE IF  ANY IS REFUNDABLE, E. & O.E SCHL.H.L."));
        job.write(kCondensed + remark);
        job.write(kCondensed +
                  L(65, QStringLiteral("Subject to ") + job.st.gstrCompCity + QStringLiteral(" Juristriction ")) +
                  R(20, QStringLiteral("PHARMACIST")));
        job.bottomMarginLines();
    }

protected:
    // The memo's amounts are those the bill was saved with, taxes included.
    double lineAmount(const DocLine& line) const override { return line.taxable + line.taxVal; }

    QStringList detailLines(const DocLine& line) const override
    {
        const Names::Product names = m_names.products.value(line.prdId);
        const QString product = names.part1 + names.part2 + names.part3;
        const QString sp = QStringLiteral(" ");
        QStringList out{kCondensed + L(3, QString::number(m_lineNo)) + sp + L(kNameWidth, product + sp) +
                        L(7, names.part4) + sp + L(8, line.batch) + sp +
                        L(5, TaxInvJob::DateTextOf(line.expiry, QStringLiteral("dd/MM"))) + sp +
                        R(3, TaxInvJob::NumberText(line.qty)) + sp + R(8, Amt(lineAmount(line)))};
        // One further line carries the rest of a long name: 60 characters split into 45 and 15.
        if (product.size() > kNameWidth)
            out.append(kCondensed + Spaces(11) + L(kNameWidth, product.mid(kNameWidth)) + sp);
        return out;
    }
};

}  // namespace

void Printing(AppState& st, const PrintRequest& req, int /*code*/, int /*second*/)
{
    // The 9 and 5 equal the lines that header() and footer() write between the margins, and 24 is
    // the page length; a line added to either block needs its number raised too.
    TaxInvJob::Print<Layout>(st, req, {QStringLiteral("PennardHospital.txt"), 9, 5, 24, false, QString(), true});
}

void SetTimeOfDay(std::function<QTime()> now) { timeOfDay() = std::move(now); }

}  // namespace Mdl4X6PennardHosptial
