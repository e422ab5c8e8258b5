#include "printing/layouts/mdlVesmorMeical.h"

#include "core/LibFun01.h"
#include "printing/layouts/SecondFamilyBlocks.h"

namespace mdlVesmorMeical {

namespace {

using namespace TextBill;

TaxSlabs slabs()
{
    return TaxSlabs({0, 4, 12.5}, {QStringLiteral("   0%"), QStringLiteral("   4%"), QStringLiteral("12.5%"),
                                   QStringLiteral(" Oth%")});
}

class Vesmor : public GroupedInvoice {
public:
    explicit Vesmor(AppState& st)
        : GroupedInvoice(st, SecondFamilyParams(QStringLiteral("VesmorMedical.txt"), 22, 8), slabs(), {})
    {
    }

protected:
    void PrintRHeadS() override;
    void PrintRFooter() override { writeInvoiceFooter(Words::WithBalance, true); }
};

void Vesmor::PrintRHeadS()
{
    const Party p = writeMemoHeading(25);
    const QString b = QStringLiteral(" ");
    WriteLine(kNormal + b + L(m_st.gstrCompAdd1.left(32), 32) + QStringLiteral("  ") +
              L(QStringLiteral("Inv. No:") + docNoText(), 18) + b + L(QStringLiteral("To:") + p.name, 22));
    if (!p.hasDet) {
        writeCompanyLines(QStringLiteral("DL No.: ") + m_st.gstrExRegNo);
    } else {
        WriteLine(b + L(m_st.gstrCompAdd2, 32) + QStringLiteral("  ") +
                  L(QStringLiteral("Date:") + docDate("DocDate"), 18) + b +
                  L((p.add1 + QStringLiteral(", ") + p.add2).left(22), 22));
        WriteLine(b + L(cityText(), 32) + QStringLiteral("  ") +
                  L(QStringLiteral("DueDate:") + dueDate(QStringLiteral("dd-MM-yyyy")), 18) + b +
                  L((p.add3 + QStringLiteral(", ") + p.city + QStringLiteral("-") + p.pin).left(22), 22));
        WriteLine(b + L(phoneText(), 32) + QStringLiteral("  ") + Spaces(20) + kCondensed +
                  L(QStringLiteral("BST No: ") + p.bstNo + QStringLiteral("  CST No: ") + p.cstNo, 22));
        WriteLine(b + kCondensed + L(m_st.gstrCSTNo + b + m_st.gstrSSTNo, 64) + b + Spaces(28) +
                  L(QStringLiteral("DL No.: ") + p.exRegNo, 44));
        WriteLine(b + kCondensed + L(QStringLiteral("DL No.: ") + m_st.gstrExRegNo, 64) + b + Spaces(28) +
                  L(QStringLiteral("DEL/TRP.: ") + docText("DispThrough"), 44));
    }
    writeInvoiceCaptions();
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Vesmor>(st, req); }

}  // namespace mdlVesmorMeical
