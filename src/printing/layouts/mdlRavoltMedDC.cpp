#include "printing/layouts/mdlRavoltMedDC.h"

#include "core/LibFun01.h"
#include "printing/layouts/SecondFamilyBlocks.h"

namespace mdlRavoltMedDC {

namespace {

using namespace TextBill;

Params params()
{
    Params p;
    p.fileName = QStringLiteral("RavoltMedDC.txt");
    p.readsMargins = false;  // one run of lines: no margins, no pages
    p.salesKinds = {93, 12};
    return p;
}

// The two copies' rule: 24 under the record copy, 50 under the customer's.
QString copiesRule() { return kNormal + Rule(24) + Spaces(3) + Rule(50); }

class RavoltMedDC : public SecondFamily {
public:
    RavoltMedDC(AppState& st, int code) : SecondFamily(st, params(), QStringLiteral("(Printing) ")), m_code(code) {}

protected:
    void dispatch() override;
    void PrintRHeadS() override;
    void PrintDetails() override;
    void PrintRFooter() override;

private:
    void challanHeader(int code);
    void challanFooter(int code);
    void writeItem(const QSqlRecord& r);
    int m_code;
};

void RavoltMedDC::dispatch()
{
    switch (docId()) {
    case 93:
    case 12: PrintRHeadS(); break;
    case 8: PrintRHeadP(); break;
    case 9: PrintRheadG(); break;
    case 95: challanHeader(m_code); break;
    case 11: PrintRHeadSR(); break;
    default: return;  // an empty file is still sent
    }
    PrintDetails();
    if (docId() == 9)
        challanFooter(9);
    else if (docId() == 95)
        challanFooter(m_code);
    else
        PrintRFooter();
}

void RavoltMedDC::challanHeader(int code)
{
    const Party p = readParty(m_label);
    const QString c = kCondensed + QStringLiteral("  ");
    const QString no = (docNoText()).left(12);
    const QString date = docDate("DocDate");
    WriteLine(kCondensed + Spaces(10) + QStringLiteral("Delivery Challan Record Copy") + Spaces(30) +
              QStringLiteral("Delivery Challan Customer Copy"));
    WriteLine();
    if (code == 9) {
        WriteLine(kNormal + QStringLiteral("  ") + L(m_st.gstrCompName.left(25), 25) + Spaces(3) +
                  m_st.gstrCompName.left(50));
        const QString address = m_st.gstrCompAdd1 + QStringLiteral(", ") + m_st.gstrCompCity;
        WriteLine(
            c + L(address, 40) + Spaces(5) +
            L(address + QStringLiteral("-") + m_st.gstrCompPin + QStringLiteral(" Ph.") + m_st.gstrCompPhone, 80));
    }
    const QString to = QStringLiteral("To: ") + p.name;
    WriteLine(c + L(to, 23) + QStringLiteral(" No: ") + L(no, 12) + Spaces(5) + L(to, 60) +
              QStringLiteral("  DC No: ") + L(no, 11));
    WriteLine(c + L(p.hasDet ? p.add1 : QString(), 23) + QStringLiteral(" Dt: ") + L(date, 12) + Spaces(5) +
              L(p.hasDet ? p.add1 : QString(), 60) + QStringLiteral("  DC Dt: ") + L(date, 11));
    if (p.hasDet) {
        const QString place = p.add2 + QStringLiteral(", ") + p.city;
        WriteLine(c + L(place, 40) + Spaces(5) + L(place, 80));
    }
    const QString b = QStringLiteral(" ");
    WriteLine(copiesRule());
    WriteLine(c + L(QStringLiteral("Name of Product"), 15) + b + L(QStringLiteral("Batch No"), 8) + b +
              R(QStringLiteral("Qty"), 4) + b + R(QStringLiteral("Fr"), 3) + b + R(QStringLiteral("M.R.P"), 6) +
              QStringLiteral("  |  ") + L(QStringLiteral("Sr."), 3) + b + L(QStringLiteral("Mfg."), 4) + b +
              L(QStringLiteral("Name of Product"), 15) + b + L(QStringLiteral("Pack."), 5) + b +
              L(QStringLiteral("Batch No"), 8) + b + L(QStringLiteral("Exp."), 5) + b + R(QStringLiteral("Qty."), 4) +
              b + R(QStringLiteral("Fr."), 3) + b + R(QStringLiteral("M.R.P"), 6) + b + R(QStringLiteral("Rate"), 6) +
              b + R(QStringLiteral("Amount"), 6) + b + R(QStringLiteral("Tax%"), 4));
    WriteLine(copiesRule());
}

void RavoltMedDC::PrintDetails()
{
    dblTotQty = 0;
    dblTotFree = 0;
    dblTotAmt = 0;
    for (const QSqlRecord& r : readLines(m_label))
        writeItem(r);
}

void RavoltMedDC::writeItem(const QSqlRecord& r)
{
    const QString b = QStringLiteral(" ");
    const QString unit = unitName(r);
    const double qty = Number(r, "Qty");
    const double amount = addGrossLine(r);
    const Product p = product(r);
    const QString text = p.found ? p.text(QStringLiteral("-"), true, false) : QString();
    const QString batch = Text(r, "RgEntNo").left(8);
    const QString quantity = StoredNumber(r, "Qty");
    const QString free = StoredNumber(r, "Qty1");
    // A line of free goods alone has no rate to show.
    const QString rate = qty != 0 ? FormatAmount(amount / qty).left(6) : QString();
    WriteLine(kCondensed + QStringLiteral("  ") + L(text, 15) + b + L(batch, 8) + b + R(quantity, 4) + b + R(free, 3) +
              b + R(StoredNumber(r, "MrpRate"), 6) + QStringLiteral("  |  ") + L(StoredNumber(r, "SrNo"), 3) + b +
              L(p.name4.left(4), 4) + b + L(text, 15) + b + L(unit.left(5), 5) + b + L(batch, 8) + b +
              L(ExpiryText(Text(r, "RgPgNo"), QStringLiteral("MM/yy")), 5) + b + R(quantity, 4) + b + R(free, 3) + b +
              R(FormatAmount(Number(r, "MrpRate")).left(6), 6) + b + R(rate, 6) + b +
              R(FormatAmount(amount).left(6), 6) + b + R(StoredNumber(r, "ExRate"), 4));
    for (QString rest = text.mid(15); !rest.isEmpty(); rest = rest.mid(15))
        WriteLine(kCondensed + QStringLiteral("  ") + L(rest.left(15), 15) + Spaces(39) + L(rest.left(15), 15));
}

void RavoltMedDC::challanFooter(int code)
{
    computeNet();
    const QString c = kCondensed + QStringLiteral("  ");
    const QString net = R(FormatAmount(dblNetAmt), 35);
    WriteLine(copiesRule());
    if (code == 9) {
        const QString sign =
            L(QStringLiteral("Received By"), 15) + R((QStringLiteral("For ") + m_st.gstrCompName).left(25), 25);
        WriteLine(c + sign + Spaces(5) + sign + net);
    } else {
        WriteLine(kCondensed + Spaces(87) + net);
    }
    const QString remark = QStringLiteral("Remark: ") + m_st.gstrSSTNo + QStringLiteral(", ") + m_st.gstrCSTNo;
    WriteLine(c + L(remark, 40) + Spaces(5) + L(remark, 80));
    if (code == 9) {
        const QString court = QStringLiteral("Subject to ") + m_st.gstrCompCity + QStringLiteral(" Jurisdiction");
        WriteLine(c + L(court, 40) + Spaces(5) + L(court, 80));
    }
    WriteLine();
}

void RavoltMedDC::PrintRHeadS()
{
    const Party p = readParty(m_label);
    const QString b = QStringLiteral(" ");
    QString title = QStringLiteral("TAX INVOICE  ");
    if (docId() == 93)
        title += isCashBill() ? QStringLiteral("(CASH MEMO)") : QStringLiteral("(CREDIT MEMO)");
    WriteLine(Spaces(39 - int(title.size())) + kDoubleWidth + title);
    WriteLine(kNormal + Rule());
    WriteLine(kDoubleWidth + kCondensed + b + m_st.gstrCompName);
    WriteLine(kNormal + b + L(m_st.gstrCompAdd1.left(32), 32) + QStringLiteral("  ") +
              L(QStringLiteral("Inv. No:") + docNoText(), 20) + b +
              L(QStringLiteral("Date:") + docDate("DocDate"), 20));
    WriteLine(b + L(m_st.gstrCompAdd2, 32) + QStringLiteral("  ") + L(QStringLiteral("Name: ") + p.name, 45));
    const QString licence = L(QStringLiteral("DL No.: ") + m_st.gstrExRegNo, 58) + b;
    const QString carrier = L(QStringLiteral("DEL/TRP.: ") + docText("DispThrough"), 30);
    if (!p.hasDet) {
        WriteLine(b + L(cityText(), 32));
        WriteLine(b + L(phoneText(), 32));
        WriteLine(b + kCondensed + L(m_st.gstrSSTNo + b + m_st.gstrCSTNo, 58));
        WriteLine(kNormal + b + kCondensed + licence + Spaces(30) + carrier);
    } else {
        WriteLine(b + L(cityText(), 32) + QStringLiteral("  ") + L(p.add2, 45));
        WriteLine(b + L(phoneText(), 32) + QStringLiteral("  ") + L(p.city, 45));
        WriteLine(b + kCondensed + L(m_st.gstrCSTNo + b + m_st.gstrSSTNo, 58) + b +
                  L(QStringLiteral("B.S.T. No.: ") + p.bstNo + QStringLiteral("  C.S.T. No.: ") + p.cstNo, 75) + b);
        WriteLine(kNormal + b + kCondensed + licence + L(QStringLiteral("DL No.: ") + p.exRegNo, 30) + carrier);
    }
    WriteLine(kNormal + Rule());
    WriteLine(captionLine(QStringLiteral("Tax Rt")));
    WriteLine(kNormal + Rule());
}

void RavoltMedDC::PrintRFooter()
{
    computeNet();
    const auto fa = [](double v) { return FormatAmount(v); };
    const QString b = QStringLiteral(" ");
    WriteLine(kNormal + Rule());
    WriteLine(kNormal + b + L(QStringLiteral("Discount"), 10) + QStringLiteral(": ") + R(fa(docAmount("DiscVal")), 10) +
              QStringLiteral("  ") + L(TaxWord(docText("STaxType")), 4) + kCondensed + QStringLiteral("(Free Good)") +
              kNormal + QStringLiteral(": ") + R(fa(docAmount("TOTVal") + docAmount("STaxVal")), 10) + b + kCondensed +
              R(QStringLiteral("  Total:  "), 8) + R(fa(dblTotQty), 6) + b + R(fa(dblTotFree), 6) + Spaces(17) +
              R(fa(dblTotAmt), 10));
    WriteLine(kNormal + b + L(QStringLiteral("Add Other : "), 12) + R(fa(docAmount("AddOthVal")), 10) +
              QStringLiteral("  ") + L(QStringLiteral("Less Other: "), 12) + R(fa(docAmount("LessOthVal")), 10) +
              QStringLiteral("  ") + L(QStringLiteral("Net Amount: "), 12) + R(fa(dblNetAmt), 10));
    WriteLine(kNormal + Rule());
    WriteLine(QStringLiteral("  Amount Chargable (In Words) : ") + L(strAmtWords.left(45), 47));
    WriteLine(QStringLiteral("  ") + L(strAmtWords.mid(45, 76), 76));
    WriteLine(jurisdictionLine());
    WriteLine(Rule());
    writeCertificate(false);
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req, int code) { TextBill::PrintWith<RavoltMedDC>(st, req, code); }

}  // namespace mdlRavoltMedDC
