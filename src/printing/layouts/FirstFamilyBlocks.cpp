/*
 * Lays out page headers, footers and title lines in fixed columns for the bill layouts that derive
 * from this class. The headers for purchase, goods received, challan and sales return read the
 * party first, then write title, company, references and column captions through the small line
 * helpers. The party and the cash test are kept on the object, so later pages reuse them. The
 * footers print dblTotQty, dblTotAmt and strAmtWords as they stand, so the totals must be complete
 * and computeNet must have run before the words go out.
 */
#include "printing/layouts/FirstFamilyBlocks.h"

#include "core/BillAmount.h"
#include "core/Connection.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"

#include <QSqlQuery>

namespace TextBill {

using LibFun01::FormatAmount;
using LibFun01::Spaces;

namespace {

// The double-width title of an older kind and the blanks before it.
std::pair<int, QString> titleOf(int kind)
{
    // A kind other than 8, 9 and 10 gets the sales return title, which is how writeOpening(11)
    // reaches it. The blanks go out ahead of the double-width code, so they are not doubled.
    switch (kind) {
    case 8: return {25, QStringLiteral("PURCHASE VOUCHER")};
    case 9: return {23, QStringLiteral("GOODS RECEIVED NOTE")};
    case 10: return {25, QStringLiteral("DELIVERY CHALLAN")};
    default: return {25, QStringLiteral("SALES RETURN")};
    }
}

}  // namespace

QString ColumnHeaderA()
{
    return R(QStringLiteral(" Sr "), 5) + L(QStringLiteral("Particulars"), 40) + R(QStringLiteral("Qty"), 4) +
           R(QStringLiteral("Rate"), 14) + R(QStringLiteral("Amount"), 14);
}

QString ColumnHeaderB()
{
    const QString b = QStringLiteral(" ");
    // Widths and single blanks add up to 119 columns, too many for 80 at normal pitch, hence the
    // condensed code in front. The pitch is not set back here.
    return kCondensed + L(QStringLiteral(" Sr "), 4) + L(QStringLiteral("Medicine Name"), 40) + b +
           L(QStringLiteral("Unit"), 4) + b + L(QStringLiteral("Batch No"), 10) + b +
           L(QStringLiteral("Exp. Date"), 10) + b + L(QStringLiteral("MRP Rate"), 10) + b +
           R(QStringLiteral("Qty"), 7) + b + R(QStringLiteral("Scm"), 6) + b + R(QStringLiteral("Rate"), 10) + b +
           R(QStringLiteral("Amount"), 10);
}

FirstFamilyLabels PrintLabels()
{
    return {QStringLiteral("Print RHeadSR "), QStringLiteral("Print RHeadG "), QStringLiteral("Print RHeadD "),
            QStringLiteral("Print RHeadP "), QStringLiteral("Print RFootGD ")};
}

FirstFamily::FirstFamily(AppState& st, Params params, FirstFamilyLabels labels)
    : Engine(st, std::move(params)), m_labels(std::move(labels))
{
}

QString FirstFamily::columnCaptions(bool challan) const { return challan ? ColumnHeaderB() : ColumnHeaderA(); }

QString FirstFamily::footerTotalLine() const
{
    // The 45 covers the 5 + 40 of serial and particulars in ColumnHeaderA, so the quantity falls
    // under Qty and the amount under Amount. A layout that changes those captions has to change
    // this line to match.
    return R(QStringLiteral("Total : "), 45) + R(PlainNumber(dblTotQty), 4) + R(QStringLiteral("Net Amount : "), 14) +
           R(FormatAmount(dblTotAmt), 14);
}

FirstFamily::Party FirstFamily::readParty(const QString& label) const { return readParty(label, docId64("Act1Id")); }

FirstFamily::Party FirstFamily::readParty(const QString& label, long long actId) const
{
    if (const auto it = m_parties.constFind(actId); it != m_parties.cend())
        return *it;
    Party p;
    bool read = false;
    Trap(label, [&] {
        QSqlQuery q =
            m_st.gcnMst->exec(QStringLiteral("Select * from ActDet where ActId = ?"), {actId}, label.trimmed());
        if (q.next()) {
            const QSqlRecord r = q.record();
            p.hasDet = true;
            p.add1 = Text(r, "MAdd1");
            p.add2 = Text(r, "MAdd2");
            p.add3 = Text(r, "MAdd3");
            p.city = Text(r, "MCity");
            p.pin = Text(r, "MPin");
            p.bstNo = Text(r, "BSTNo");
            p.cstNo = Text(r, "CSTNo");
            p.exRegNo = Text(r, "ExRegNo");
        }
        // Reached as well when no row came back, so an account without address details is cached
        // with hasDet false instead of being queried again for each page.
        read = true;
    });
    // The name has its own query outside the trapped read, so a party with no ActDet row can still
    // print its name.
    p.name = LibFun01::GetScalar(*m_st.gcnMst, QStringLiteral("Select ActName from ActMst where ActId = ?"), {actId})
                 .toString();
    // A failed read is tried again on the next page, as it always was.
    if (read)
        m_parties.insert(actId, p);
    return p;
}

QStringList FirstFamily::addressLines(const Party& p)
{
    // Three entries come back even when the fields are empty, because PrintRHeadD and PrintRHeadP
    // index them 0 to 2. With no city and pin the last one still holds the dash.
    return {QStringLiteral(" ") + p.add1, QStringLiteral(" ") + p.add2,
            QStringLiteral(" ") + p.city + QStringLiteral(" - ") + p.pin};
}

QString FirstFamily::pair(const QString& left, const QString& caption, const QString& value, const QString& separator)
{
    // The parts make 2 + 38 + 2 + 18 + 2 + 18 = 80 columns with the default separator: the caption
    // starts after 42 columns, the value after 62. A longer separator pushes the value right.
    return QStringLiteral("  ") + L(left, 38) + QStringLiteral("  ") + L(caption, 18) + separator + L(value, 18);
}

QString FirstFamily::left(const QString& text) { return QStringLiteral("  ") + L(text, 38); }

QString FirstFamily::rulePair(const QString& caption, const QString& value)
{
    return Rule(40) + QStringLiteral("  ") + L(caption, 18) + QStringLiteral(": ") + L(value, 18);
}

QString FirstFamily::blankPair(const QString& caption, const QString& value, const QString& separator)
{
    return Spaces(40) + QStringLiteral("  ") + L(caption, 18) + separator + L(value, 18);
}

QString FirstFamily::companyLine() const
{
    return kDoubleWidth + kCondensed + QStringLiteral("  ") + m_st.gstrCompName;
}

QString FirstFamily::cityText() const { return m_st.gstrCompCity + QStringLiteral(" - ") + m_st.gstrCompPin; }

QString FirstFamily::phoneText() const
{
    return QStringLiteral("Phone : ") + m_st.gstrCompPhone + QStringLiteral(", ") + m_st.gstrCompExtra2;
}

void FirstFamily::writeTitle(int blanks, const QString& title)
{
    WriteLine();
    WriteLine(Spaces(blanks) + kDoubleWidth + title);
    WriteLine(Rule());
    WriteLine(companyLine());
}

void FirstFamily::writeSalesTitle()
{
    if (docId() == 93 || docId() == 210) {
        // The optional tells "not asked yet" from a plain no, so a credit party is not looked up
        // again on later pages either.
        if (!m_cashParty)
            m_cashParty = MdlMisc::IsAccountOfGroupType(*m_st.gcnMst, docId64("Act1Id"), QStringLiteral("'CASH'"));
        if (*m_cashParty)
            WriteLine(Spaces(30) + kDoubleWidth + QStringLiteral("CASH TAX INVOICE"));
        else
            WriteLine(Spaces(28) + kDoubleWidth + QStringLiteral("CREDIT TAX INVOICE"));
    } else if (docId() == 12) {
        WriteLine(Spaces(25) + kDoubleWidth + QStringLiteral("PURCHASE RETURN"));
    }
}

void FirstFamily::writeColumnCaptions(bool challan)
{
    WriteLine(Rule());
    WriteLine(columnCaptions(challan));
    WriteLine(Rule());
}

void FirstFamily::writeSignature()
{
    WriteLine(kNormal + QStringLiteral("  ") +
              L(QStringLiteral("Subject to ") + m_st.gstrCompCity + QStringLiteral(" Jurisdiction"), 45) +
              R(QStringLiteral("Authorised Signatory  "), 35));
    WriteLine(kNormal + QStringLiteral("  ") + R(m_st.gstrCompName + QStringLiteral("  "), 80));
}

void FirstFamily::writeClose()
{
    WriteLine(kNormal + Rule());
    // The words are split after 45 characters and the second line takes up to 76 more, so 121 fit
    // in all. A text of 60 characters leaves 15 for the second line.
    WriteLine(QStringLiteral("  Amount Chargable (In Words) : ") + L(strAmtWords.left(45), 47));
    WriteLine(QStringLiteral("  ") + L(strAmtWords.mid(45, 76), 76));
    WriteLine(kNormal + QStringLiteral("  ") + kCondensed + QStringLiteral("LST No. : ") + m_st.gstrSSTNo +
              QStringLiteral(" ,  SST No. : ") + m_st.gstrCSTNo);
    WriteLine(kNormal + QStringLiteral("  ") + kCondensed +
              L(QStringLiteral("Drug License No. : ") + m_st.gstrExRegNo, 45) + kNormal + QStringLiteral("  ") +
              R(m_st.gstrCompName + QStringLiteral("  "), 50));
    WriteLine(kNormal + QStringLiteral("  ") +
              L(QStringLiteral("Subject to ") + m_st.gstrCompCity + QStringLiteral(" Jurisdiction"), 45) +
              QStringLiteral(" ") + R(QStringLiteral("Authorised Signatory  "), 32));
    WriteLine(Rule());
    writeBottomMargin({});
}

void FirstFamily::writeOpening(int kind)
{
    const auto [blanks, title] = titleOf(kind);
    writeTitle(blanks, title);
    // writeTitle has left the pitch of the company name in force, so this line starts with
    // kNormal. The callers go on with the city line.
    WriteLine(kNormal + pair(m_st.gstrCompAdd1, QStringLiteral("DocNo"), docNumber()));
    WriteLine(pair(m_st.gstrCompAdd2, QStringLiteral("Dated"), docDate("DocDate")));
}

void FirstFamily::writeConsignee(const Party& p)
{
    WriteLine(left(QStringLiteral("Consignee")));
    WriteLine(left(QStringLiteral(" M/s. ") + p.name));
    // Without an address row these three lines are left out and the captions move up, so the
    // height of the header depends on the party.
    if (p.hasDet)
        for (const QString& a : addressLines(p))
            WriteLine(left(a));
    writeColumnCaptions(false);
}

void FirstFamily::PrintRHeadSR()
{
    const Party p = readParty(m_labels.rHeadSR);
    writeOpening(11);
    WriteLine(pair(cityText(), QStringLiteral("Terms Of Payment"), docText("DueDays")));
    WriteLine(left(phoneText()));
    WriteLine(Rule(40));
    writeConsignee(p);
}

void FirstFamily::PrintRheadG()
{
    const Party p = readParty(m_labels.rHeadG);
    writeOpening(9);
    WriteLine(pair(cityText(), QStringLiteral("Terms Of Payment"), docText("DueDays")));
    WriteLine(pair(phoneText(), QStringLiteral("Order No"), docText("PONo")));
    WriteLine(rulePair(QStringLiteral("Dated"), docDateIf("PODate", "PONo")));
    writeConsignee(p);
}

void FirstFamily::PrintRHeadD()
{
    const Party p = readParty(m_labels.rHeadD);
    writeOpening(10);
    WriteLine(pair(cityText(), QStringLiteral("Terms Of Payment"), docText("DueDays")));
    WriteLine(pair(phoneText(), QStringLiteral("Buyer's Order No"), docText("PONo")));
    WriteLine(rulePair(QStringLiteral("Dated"), docDateIf("PODate", "PONo")));
    WriteLine(pair(QStringLiteral("Consignee"), QStringLiteral("Dispatch Doc No"), docText("DispDocNo")));
    WriteLine(pair(QStringLiteral(" M/s. ") + p.name, QStringLiteral("Dated"), docDateIf("DispDocDate", "DispDocNo")));
    const QString terms = docText("TermsDelevary");
    const QStringList captions = {QStringLiteral("Dispatch Through"), QStringLiteral("Destination"),
                                  QStringLiteral("Terms of Delivery")};
    // The value column holds the first 18 characters of the terms; the rest gets its own line
    // after the loop. Terms of 30 characters put 18 beside the address and 12 below.
    const QStringList values = {docText("DispThrough"), docText("Destination"), terms.left(18)};
    const QStringList address = addressLines(p);
    // The captions print with or without an address, so both cases take three lines. In the blank
    // form Destination has a separator one blank longer, which sets its value one column further
    // right.
    for (int i = 0; i < 3; ++i) {
        if (p.hasDet)
            WriteLine(pair(address[i], captions[i], values[i]));
        else
            WriteLine(blankPair(captions[i], values[i], i == 1 ? QStringLiteral(":  ") : QStringLiteral(": ")));
    }
    if (terms.size() > 18)
        WriteLine(Spaces(50) + terms.mid(18));
    writeColumnCaptions(true);
}

void FirstFamily::PrintRHeadP()
{
    const Party p = readParty(m_labels.rHeadP);
    writeOpening(8);
    WriteLine(pair(cityText(), QStringLiteral("GRN No & Date"),
                   docText("DcNo") + QLatin1Char(' ') + docDateIf("DcDate", "DcNo")));
    WriteLine(pair(phoneText(), QStringLiteral("Terms Of Payment"), docText("DueDays")));
    WriteLine(rulePair(QStringLiteral("Order No"), docText("PONo")));
    WriteLine(pair(QStringLiteral("Consignee"), QStringLiteral("Dated"), docDateIf("PODate", "PONo")));
    WriteLine(pair(QStringLiteral(" M/s. ") + p.name, QStringLiteral("Party Bill No"), docText("BillNo")));
    const QStringList address = addressLines(p);
    const QString billDate = docDateIf("BillDate", "BillNo");
    // The bill date shares the first address line. Without an address it gets a line to itself,
    // with blanks in place of the colon, and the header is two lines shorter.
    if (p.hasDet) {
        WriteLine(pair(address[0], QStringLiteral("Dated"), billDate));
        WriteLine(left(address[1]));
        WriteLine(left(address[2]));
    } else {
        WriteLine(blankPair(QStringLiteral("Dated"), billDate, QStringLiteral("  ")));
    }
    writeColumnCaptions(false);
}

void FirstFamily::continuedHeader()
{
    // Kinds outside 8 to 10, the sales return's 11 among them, leave their continued pages to the
    // engine.
    if (docId() < 8 || docId() > 10) {
        Engine::continuedHeader();
        return;
    }
    // The party and the terms stand on the first page.
    const auto [blanks, title] = titleOf(docId());
    writeTitle(blanks, title);
    writeColumnCaptions(docId() == 10);
}

void FirstFamily::computeNet()
{
    // Reads dblTotAmt, so it must run after the last line has been added. Line amounts of 1000 and
    // a stored footer of 55 give a net of 1055, and the words are made from that same figure.
    dblNetAmt = dblTotAmt + BillAmount::Footer(m_doc);
    strAmtWords = AmountInWords(dblNetAmt);
}

void FirstFamily::PrintRFooterGD()
{
    computeNet();
    WriteLine(footerTotalLine());
    WriteLine(Rule());
    WriteLine(L(QStringLiteral("  Amount Chargable (In Words)"), 70));
    // The words are cut into 65, 65 and the remainder: 150 characters print as 65, 65 and 20. Past
    // the end mid() gives an empty string, so short words leave blank lines and the footer keeps
    // its height.
    WriteLine(L(QStringLiteral("  ") + strAmtWords.left(65), 70));
    WriteLine(L(QStringLiteral("   ") + strAmtWords.mid(65, 65), 70));
    WriteLine(L(QStringLiteral("   ") + strAmtWords.mid(130), 70));
    WriteLine(L(QStringLiteral("  Received in good condition"), 70));
    WriteLine(Rule());
    for (int i = 0; i < 4; ++i)
        WriteLine();
    writeSignature();
    WriteLine(Rule());
}

}  // namespace TextBill
