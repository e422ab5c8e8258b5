/*
 * Prints sales bills and returns in a full or a compact shape and leaves other documents to
 * DiscBill. In the full shape DiscBill::print() runs the job with the header, item and footer
 * overridden here; in the compact one print() itself runs compactHeader(), writeItems() and
 * compactFooter(). Both begin with firstPageStart(), which reads the title, party and address into
 * members, and then set the net total from the bill's charges. The footers print that total, so
 * they have to come after the items.
 */
#include "printing/layouts/MdlSal8X6Fenwy.h"

#include "core/LibFun01.h"
#include "printing/layouts/MdlPrint8X6Disc.h"
#include "printing/layouts/TextBillEngine.h"

namespace MdlSal8X6Fenwy {

namespace {

using namespace RetailBill;
using LibFun01::Spaces;
using TextBill::Rule;

// The numbers in the two names are the lengths of the texts, the two leading blanks included.
const QString kCreditLine54 = QStringLiteral("  KvTrade billing software by Korvane - www.korvane.in");
const QString kCreditLine66 = QStringLiteral("  KvTrade billing software, Korvane  Ph.: 020-2567890, 020-2567891");

class Fenwy : public MdlPrint8X6Disc::DiscBill {
public:
    Fenwy(AppState& st, bool compact) : DiscBill(st), m_compact(compact) {}

protected:
    void print() override;
    // Documents 7 and 11 take the blocks of this class; another kind, such as 10, goes to
    // DiscBill::print() even when the compact shape is asked for.
    bool isSales() const override { return m_req.docId == 7 || m_req.docId == 11; }
    void salesHeader(bool firstPage) override;
    QString salesItem(const Item& item) override;
    void salesFooter() override;

private:
    bool isReturn() const { return m_req.docId == 11; }
    void firstPageStart();
    QString heads() const;
    QString caption(const char* column) const;
    void compactHeader();
    QString compactItem(const Item& item);
    void compactFooter();
    // The compact body is filled to 15 lines whatever the margins.
    void fillBody() override { blankLines(m_compact && isSales() ? 15 - m_bodyLines : capacity() - m_bodyLines); }

    bool m_compact;
    QString m_address;
};

void Fenwy::print()
{
    if (!isSales() || !m_compact) {
        DiscBill::print();
        return;
    }
    m_fixed += 21;
    compactHeader();
    writeItems(
        30, [this](const Item& item) { return compactItem(item); }, Spaces(5), [this] { pageBreak(); }, 35);
    compactFooter();
}

void Fenwy::firstPageStart()
{
    startPage();
    m_title = isReturn() ? QStringLiteral("Sales Return") : memoTitle();
    m_party = accountName(m_doc.value(isReturn() ? QStringLiteral("Act1Id") : QStringLiteral("CNTId")));
    // A null CNTId reads as 0, so a bill without one takes the address of its Act1Id account.
    const long long cntId = m_doc.value(QStringLiteral("CNTId")).toLongLong();
    m_address =
        LibFun01::GetScalar(*m_st.gcnMst, QStringLiteral("Select MAdd1 from ActDet where ActId = ?"),
                            {cntId > 0 ? m_doc.value(QStringLiteral("CNTId")) : m_doc.value(QStringLiteral("Act1Id"))})
            .toString();
}

// Writes eight lines of its own on a first page and on a later one: the three branches differ in
// wording, but each gives two lines, so the room for items does not change. Later pages reuse the
// title, party and address stored by firstPageStart().
void Fenwy::salesHeader(bool firstPage)
{
    if (firstPage)
        firstPageStart();
    const QString phone = m_st.gstrCompPhone.isEmpty() ? QString() : QStringLiteral("  Ph : ") + m_st.gstrCompPhone;
    WriteLine(C(m_title, 78));
    WriteLine(companyNameLine(78));
    WriteLine(c18 + C(m_st.gstrCompCity + phone + QStringLiteral(", ") + m_st.gstrCompExtra2, 78));
    const QString date = QStringLiteral(" Date: ") + docDate();
    if (firstPage) {
        WriteLine(QStringLiteral(" Customer: ") + L(m_party, 34) + Spaces(8) + QStringLiteral(" Bill No.: ") +
                  L(docNumber(), 15));
        WriteLine(Spaces(11) + L(m_address, 40) + Spaces(7) + date);
        // Set on the first page only. The net total starts as the charges without the items;
        // setting it again at a page break would lose the items counted by then.
        m_discTotal = docAmount("DiscVal");
        m_netTotal = docAmount("TOTVal") - docAmount("DiscVal") + docAmount("AddOthVal") - docAmount("LessOthVal") +
                     docAmount("SurVal") + docAmount("RoundUp");
    } else if (isReturn()) {
        WriteLine(QStringLiteral("  Bill No. : ") + L(docNumber(), 20) + Spaces(20) + QStringLiteral("Date: ") +
                  docDate());
        WriteLine(QStringLiteral("  Customer : ") + m_party);
    } else {
        // Name and gap take 35 + 7 = 42 columns here and 34 + 8 = 42 on the first page, so the
        // bill number stays at the same place.
        WriteLine(QStringLiteral(" Customer: ") + L(m_party, 35) + Spaces(7) + QStringLiteral(" Bill No.: ") +
                  L(docNumber(), 15));
        WriteLine(Spaces(11) + L(m_address, 40) + Spaces(8) + date);
    }
    WriteLine(Rule());
    WriteLine(c18 + heads());
    WriteLine(c18 + Rule());
}

QString Fenwy::heads() const
{
    const QString b = QStringLiteral(" ");
    return QStringLiteral("Sr ") + L(QStringLiteral("PARTICULARS"), 29) + b + R(QStringLiteral("QTY"), 6) +
           QStringLiteral("  ") + L(QStringLiteral("UNIT"), 5) + b + R(QStringLiteral("RATE"), 6) +
           R(QStringLiteral("Disc%"), 7) + b + R(QStringLiteral("Disc"), 7) + R(QStringLiteral("AMOUNT"), 11);
}

QString Fenwy::salesItem(const Item& item)
{
    // The fields and the blanks between them make 80 columns, with the name cut at 30 characters.
    const QString b = QStringLiteral(" ");
    return R(QString::number(m_serial), 3) + b + L(item.name.left(30), 30) + b + R(A(item.qty), 6) + b +
           L(unitName(item.row.value(QStringLiteral("UnitId"))), 4) + b + R(A(item.rate), 8) + b +
           R(A(TextBill::Number(item.row, "Disc1Rate")), 5) + b + R(A(item.disc), 7) + b + R(A(item.amount), 10);
}

QString Fenwy::caption(const char* column) const
{
    // A placeholder cannot stand for a column name, so the column goes into the SQL text; the
    // callers pass literals. DocId is fixed at 7, so returns show the captions of the sales bill.
    return LibFun01::GetScalar(
               *m_st.gcnSet,
               QStringLiteral("Select %1 from CapSet where NewId = ? And DocId = 7").arg(QLatin1String(column)),
               {m_st.gintNewId})
        .toString();
}

void Fenwy::salesFooter()
{
    WriteLine(c18 + Rule());
    // The amounts end at column 78, the width the header is centred on: 35 + 7 + 23 + 13 here and
    // 66 + 12 in the three lines below.
    WriteLine(R(QStringLiteral(" Total: "), 35) + R(A(m_runQty), 7) + R(QStringLiteral("Amount: "), 23) +
              R(A(m_runAmt), 13));
    WriteLine(R(caption("FldCap3") + QStringLiteral(":  "), 66) + R(A(docAmount("AddOthVal")), 12));
    WriteLine(R(caption("FldCap4") + QStringLiteral(":  "), 66) + R(A(docAmount("LessOthVal")), 12));
    WriteLine(R(QStringLiteral("Net Amount:  "), 66) + R(A(m_netTotal), 12));
    WriteLine(Rule());
    closingLines(words(m_netTotal),
                 isReturn()
                     ? QString()
                     : QStringLiteral("  ") + c15 + L(QStringLiteral("Dispatch Through : ") + doc("DispThrough"), 80),
                 kCreditLine54);
}

void Fenwy::compactHeader()
{
    firstPageStart();
    // The number and the date both start after 8 + 34 + 35 = 77 columns.
    WriteLine(Spaces(8) + L(m_party, 34) + Spaces(35) + L(docNumber(), 15));
    WriteLine(Spaces(8) + L(m_address, 34) + Spaces(35) + docDate());
    blankLines(2);
    m_discTotal = docAmount("DiscVal");
    m_netTotal = docAmount("TOTVal") - docAmount("DiscVal") + docAmount("AddOthVal") - docAmount("LessOthVal") +
                 docAmount("SurVal") + docAmount("RoundUp");
}

QString Fenwy::compactItem(const Item& item)
{
    // The name is cut at 35 characters but padded to 40, so the quantity starts after 3 + 1 + 40 +
    // 1 = 45 columns. The whole line is 85 wide, and compactFooter() ends its amounts at the same
    // column.
    const QString b = QStringLiteral(" ");
    return R(QString::number(m_serial), 3) + b + L(item.name.left(35), 40) + b + R(A(item.qty), 6) + b +
           R(A(item.rate), 7) + b + R(A(TextBill::Number(item.row, "Disc1Rate")), 6) + b + R(A(item.disc), 7) + b +
           R(A(item.amount), 10);
}

void Fenwy::compactFooter()
{
    // The headings and captions are on the stationery; the words go without "Rupees ".
    const QString inWords = words(m_netTotal).mid(7);
    // The widths in this footer add up to 85: 44 + 8 + 12 + 12 + 9 here, 13 + 51 + 12 + 9 in the
    // two lines with words, 73 + 12 for the net. The words get two pieces of 51 characters; what
    // goes beyond 102 is dropped.
    WriteLine(R(QStringLiteral(" Total: "), 44) + R(A(m_runQty), 8) + Spaces(12) + R(QStringLiteral("Amount "), 12) +
              R(A(m_runAmt), 9));
    WriteLine(Spaces(13) + L(inWords.left(51), 51) + R(caption("FldCap3") + QStringLiteral(" "), 12) +
              R(A(docAmount("AddOthVal")), 9));
    WriteLine(Spaces(13) + L(inWords.mid(51, 51), 51) + R(caption("FldCap4") + QStringLiteral(" "), 12) +
              R(A(docAmount("LessOthVal")), 9));
    blankLines(4);
    WriteLine(Spaces(73) + R(A(m_netTotal), 12));
    blankLines(isReturn() ? 3 : 2);
    WriteLine(c15 + kCreditLine66 + (m_pageNo > 1 ? pageNoText(57) : QString()) + c18);
    blankLines(m_bottom);
}

}  // namespace

void Printing(AppState& st, const PrintRequest& req, const QString& code)
{
    // Only the code "48" gives the compact shape; any other prints the full one.
    TextBill::PrintWith<Fenwy>(st, req, code == QLatin1String("48"));
}

}  // namespace MdlSal8X6Fenwy
