/*
 * Prints a tax invoice with its tax slabs shown beside the closing amounts. GroupedInvoice prints
 * the items and gathers the totals and the slab figures; the class here adds the heading, the text
 * of the Pack column and the footer. The footer depends on the finished totals and settles the net
 * amount before it writes its first line. Its left part is built to the same width on every amount
 * line, so that the two amount columns stay straight.
 */
#include "printing/layouts/mdlQuenlo.h"

#include "core/BillAmount.h"
#include "core/Connection.h"
#include "core/LibFun01.h"
#include "core/LibFun03.h"
#include "printing/layouts/SecondFamilyBlocks.h"

namespace mdlQuenlo {

namespace {

using namespace TextBill;

// The values are positions in the lists given to TaxSlabs below, so both have to keep the same
// order. Other has a caption but no rate of its own.
enum Slab { Zero, Four, Five, TwelveAndHalf, Other };

TaxSlabs slabs()
{
    return TaxSlabs({0, 4, 5, 12.5}, {QStringLiteral("0%"), QStringLiteral("4%"), QStringLiteral("5%"),
                                      QStringLiteral("12.5"), QStringLiteral("Oth")});
}

class Quenlo : public GroupedInvoice {
public:
    Quenlo(AppState& st, int code)
        : GroupedInvoice(st, SecondFamilyParams(QStringLiteral("Quenlo.txt"), 21, 8), slabs(), {.slabSummary = false}),
          m_code(code)
    {
    }

protected:
    void PrintRHeadS() override;
    void PrintRFooter() override;
    // The test is for code 18 alone, so any other code prints the second name part.
    QString packText(const Product& p, const QString& unit) const override { return m_code == 18 ? unit : p.name2; }

private:
    // The slab's figures beside the footer's amounts, or blanks without any.
    QString slabColumns(int slab) const;
    int m_code;
};

void Quenlo::PrintRHeadS()
{
    const bool cash = isCashBill();
    // A cash bill takes its party from CNTId, a credit bill from Act1Id.
    const Party p = readParty(m_label, cash ? docId64("CNTId") : docId64("Act1Id"));
    const QString title = cash ? QStringLiteral("TAX INVOICE (CASH)") : QStringLiteral("TAX INVOICE (CREDIT)");
    const QString b = QStringLiteral(" ");
    for (int i = 0; i < m_top; ++i)
        WriteLine();
    // The name gives up what the title needs: 46 + 1 + 18 for cash and 44 + 1 + 20 for credit are
    // both 65 characters, so the title ends at the same column on either bill.
    WriteLine(b + kDoubleWidth + kCondensed + L(m_st.gstrCompName, 64 - int(title.size())) + b + title);
    WriteLine(kNormal + b + L(m_st.gstrCompAdd1.left(32), 32) + QStringLiteral("  ") +
              L(QStringLiteral("To:") + p.name, 25) + b + L(QStringLiteral("Inv. No:") + docNoText(), 15));
    if (!p.hasDet) {
        writeCompanyLines(QStringLiteral("DL No.: ") + m_st.gstrExRegNo);
    } else {
        WriteLine(b + L(cityText(), 32) + QStringLiteral("  ") +
                  L((p.add1 + QStringLiteral(", ") + p.add2).left(25), 25) + b +
                  L(QStringLiteral("Date:") +
                        toDate(m_doc.value(QStringLiteral("DocDate"))).toString(QStringLiteral("dd/MM/yy")),
                    15));
        // The two-digit year matters here: DueDt: and dd/MM/yy take 14 of the 15 columns, while a
        // four-digit year would need 16.
        WriteLine(b + L(phoneText(), 32) + QStringLiteral("  ") +
                  L((p.city + QStringLiteral("-") + p.pin).left(25), 25) + b +
                  L(QStringLiteral("DueDt:") + dueDate(QStringLiteral("dd/MM/yy")), 15));
        WriteLine(b + kCondensed + L(m_st.gstrCSTNo + b + m_st.gstrSSTNo, 57) + b +
                  L(QStringLiteral("BST No: ") + p.bstNo + QStringLiteral("  CST No: ") + p.cstNo, 44) + b +
                  L(QStringLiteral("DEL/TRP.: ") + docText("DispThrough"), 26));
        WriteLine(QStringLiteral("  ") + kCondensed + L(QStringLiteral("DL No.: ") + m_st.gstrExRegNo, 57) + b +
                  L(QStringLiteral("DL No.: ") + p.exRegNo, 44));
    }
    WriteLine(kNormal + Rule());
    WriteLine(captionLine(QStringLiteral("Tax")));
    WriteLine(kNormal + Rule());
}

// Expects Five or TwelveAndHalf, since any slab other than Five is captioned 12.5. The 24
// condensed characters take the room of 14 normal columns, so 2 + 14 + 19 equals the 35 blanks
// printed for a slab without figures.
QString Quenlo::slabColumns(int slab) const
{
    if (!m_slabs.shows(slab))
        return Spaces(35);
    return QStringLiteral("  ") + kCondensed + R(slab == Five ? QStringLiteral("5%") : QStringLiteral("12.5"), 4) +
           QStringLiteral(" ") + R(FormatAmount(m_slabs.basic(slab)), 10) + QStringLiteral(" ") +
           R(FormatAmount(m_slabs.tax(slab)), 8) + kNormal + Spaces(19);
}

void Quenlo::PrintRFooter()
{
    const double balance = partyBalance(docId64("Act1Id"));
    // The sum goes through its printed form and back, so the words are made from the same value
    // that Net Amt shows.
    dblNetAmt = LibFun01::Val(FormatAmount(dblTotAmt + BillAmount::Footer(m_doc) + dblTotTax - dblTotDisc));
    strAmtWords = AmountInWords(dblNetAmt);
    // A caption and figure take 20 columns, so an amount line is 35 + 20 + 3 + 20 = 78 wide, as is
    // the first one with its rule of 55.
    const auto pair = [](const char* caption, double value) {
        return L(QString::fromLatin1(caption), 10) + R(FormatAmount(value), 10);
    };
    const QString gap = Spaces(3);
    WriteLine(kNormal + Rule(55) + gap + pair("GR.AMT : ", dblTotAmt));
    WriteLine(QStringLiteral("  ") + kCondensed + R(QStringLiteral("Tax"), 4) + QStringLiteral(" ") +
              R(QStringLiteral("Bas Value"), 10) + QStringLiteral(" ") + R(QStringLiteral("Tax Amt"), 8) + kNormal +
              Spaces(19) + pair("Discount : ", dblTotDisc) + gap + pair("Add Oth : ", docAmount("AddOthVal")));
    // The document's own discount, DiscVal, is counted under Less Oth; the Discount figure above
    // is dblTotDisc from the items.
    WriteLine(slabColumns(Five) + pair("TAX : ", dblTotTax) + gap +
              pair("Less Oth : ", docAmount("LessOthVal") + docAmount("DiscVal")));
    WriteLine(slabColumns(TwelveAndHalf) + pair("Round Up : ", docAmount("RoundUp")) + gap +
              pair("Net Amt : ", dblNetAmt));
    // The caption's 8 characters and 45 of the words fill the 53 columns. The next line takes 53
    // more, so words beyond 98 characters are not printed.
    WriteLine(QStringLiteral("  ") + L(QStringLiteral("Amount: ") + strAmtWords.left(45), 53));
    WriteLine(QStringLiteral("  ") + L(strAmtWords.mid(45, 53), 53));
    WriteLine(QStringLiteral("  ") + L(QStringLiteral("Ledger Bal: ") + LibFun03::DrCrText(balance), 25) +
              QStringLiteral(" ") + R(m_st.gstrCompName, 50));
    WriteLine(Rule());
    writeCertificate(true);
    writeBottomMargin(kNormal);
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req, int code) { TextBill::PrintWith<Quenlo>(st, req, code); }

}  // namespace mdlQuenlo
