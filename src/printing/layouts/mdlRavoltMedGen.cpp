#include "printing/layouts/mdlRavoltMedGen.h"

#include "core/LibFun01.h"
#include "printing/layouts/SecondFamilyBlocks.h"

namespace mdlRavoltMedGen {

namespace {

using namespace TextBill;

TaxSlabs slabs()
{
    return TaxSlabs({0, 4, 5, 5.5, 6, 12.5, 13.5},
                    {QStringLiteral("   0%"), QStringLiteral("   4%"), QStringLiteral("   5%"), QStringLiteral(" 5.5%"),
                     QStringLiteral("   6%"), QStringLiteral("12.5%"), QStringLiteral("13.5%"),
                     QStringLiteral(" Oth%")});
}

class RavoltMedGen : public GroupedInvoice {
public:
    RavoltMedGen(AppState& st, int code)
        : GroupedInvoice(st, SecondFamilyParams(QStringLiteral("RavoltMedGen.txt"), 22, 8), slabs(),
                         {.totalsBeforeHeading = false, .roundedAmounts = true}),
          m_code(code)
    {
    }

protected:
    void PrintRHeadS() override;
    void PrintRFooter() override;
    // The older kinds' lines always show whole numbers.
    bool wholeQuantities() const override { return !(isSalesKind() && m_code == 25); }

private:
    int m_code;
};

void RavoltMedGen::PrintRHeadS()
{
    const Party p = writeMemoHeading(6);
    const QString b = QStringLiteral(" ");
    WriteLine(kNormal + b + L(m_st.gstrCompAdd1.left(32), 32) + QStringLiteral("  ") +
              L(QStringLiteral("Inv. No:") + docNoText(), 20) + b +
              L(QStringLiteral("Date:") + docDate("DocDate"), 20));
    WriteLine(b + L(m_st.gstrCompAdd2, 32) + QStringLiteral("  ") + L(QStringLiteral("Name: ") + p.name, 45));
    const QString licence = QStringLiteral("DL No.: ") + m_st.gstrExRegNo + QStringLiteral(" LBT.No.") + m_st.gstrLBTNo;
    if (!p.hasDet) {
        writeCompanyLines(licence);
    } else {
        WriteLine(b + L(cityText(), 32) + QStringLiteral("  ") +
                  L((p.add1 + QStringLiteral(", ") + p.add2).left(45), 45));
        WriteLine(b + L(phoneText(), 32) + QStringLiteral("  ") +
                  L((p.add3 + QStringLiteral(", ") + p.city + QStringLiteral("-") + p.pin).left(45), 45));
        WriteLine(b + kCondensed + L(m_st.gstrCSTNo + b + m_st.gstrSSTNo, 58) + b +
                  L(QStringLiteral("BST No: ") + p.bstNo + QStringLiteral("  CST No: ") + p.cstNo +
                        QStringLiteral("  DueDate: ") + dueDate(QStringLiteral("dd-MM-yyyy")),
                    75) +
                  b);
        WriteLine(kNormal + b + kCondensed + L(licence, 58) + b + L(QStringLiteral("DL No.: ") + p.exRegNo, 30) +
                  L(QStringLiteral("DEL/TRP.: ") + docText("DispThrough"), 30));
    }
    writeInvoiceCaptions();
}

void RavoltMedGen::PrintRFooter()
{
    const Words words = m_code == 25 ? Words::None : m_code == 16 ? Words::WithoutBalance : Words::WithBalance;
    writeInvoiceFooter(words, m_code != 25);
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req, int code) { TextBill::PrintWith<RavoltMedGen>(st, req, code); }

}  // namespace mdlRavoltMedGen
