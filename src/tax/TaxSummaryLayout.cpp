// The pages of the tax summary print: the column model shared by the text
// and the drawn print, page headers, bill rows, page ends and the totals.
#include "tax/TaxSummaryPrint.h"

#include "core/LibFun01.h"
#include "core/SqlText.h"
#include "printing/mdlTextPrint.h"

namespace TaxSummaryPrint {

namespace {

// The kind decides the text cellText makes. Amount also right-aligns the cell and gives the column
// a figure in the totals row, where the other kinds stay blank.
enum class Cell { Date, DocNo, BillNo, Party, Amount };

// One entry serves both prints: cap1, cap2 and width lay out the text pages, the win fields the
// drawn ones. The key is what printed() asks the column choice about.
struct PrintCol {
    const char* key;
    Cell cell;
    // Index into the bill's v array and the totals array. The other kinds hold -1, which must not
    // reach an index.
    int value;  // Value of an amount column
    const char* cap1;
    const char* cap2;  // text print; "" for blanks
    int width;         // characters
    // Aligns the captions of both prints. The cells pick their own alignment, so Party has a
    // centred caption over left-aligned text in the text print.
    int capAlign;
    const char* winCap1;
    const char* winCap2;  // "" for none
    int winWidth;         // twips
    // Step to the next column's left edge, 70 more than winWidth throughout the table: after a
    // 1200 field the next one starts 1270 further on.
    int winAdvance;
};

using mdlTextPrint::kCentre;
using mdlTextPrint::kLeft;
using mdlTextPrint::kRight;

// The order here is the print order, left to right. Every Amount column is 15 characters wide, and
// TextPrint's totals row repeats that 15 as a number, so the two must change together.
const PrintCol kCols[] = {
    {"DocDate", Cell::Date, -1, "Date", "", 12, kLeft, "DocDate", "", 1200, 1270},
    {"BillNo", Cell::DocNo, -1, "Doc No", "", 8, kLeft, "Doc No", "", 600, 670},
    {"BillNoNew", Cell::BillNo, -1, "Bill No", "", 8, kLeft, "Bill No", "", 600, 670},
    {"party", Cell::Party, -1, "Party ", "", 30, kCentre, "Party", "", 2300, 2370},
    {"ExciseDBas", Cell::Amount, ExciseDBas, "Excise Duty", "Basic", 15, kRight, "Excise Duty", "Basic", 1200, 1270},
    {"ExciseDPer", Cell::Amount, ExciseDPer, "Excise Duty", "Percentage", 15, kRight, "Excise Duty", "Percentage", 1200,
     1270},
    {"ExciseDVal", Cell::Amount, ExciseDVal, "Excise Duty", "Value", 15, kRight, "Excise Duty", "Value", 1200, 1270},
    {"ServiceBas", Cell::Amount, ServiceBas, "Service Tax", "Basic", 15, kRight, "Service Tax", "Basic", 1200, 1270},
    {"ServicePer", Cell::Amount, ServicePer, "Service Tax", "Percentage", 15, kRight, "Service Tax", "Percentage", 1200,
     1270},
    {"ServiceVal", Cell::Amount, ServiceVal, "Service Tax", "Value", 15, kRight, "Service Tax", "Value", 1200, 1270},
    {"ECessVal", Cell::Amount, ECessVal, "ECess", "Value", 15, kRight, "ECess", "Value", 1000, 1070},
    {"HseVal", Cell::Amount, HseVal, "HSE Cess", "Value", 15, kRight, "HSE Cess", "Value", 1000, 1070},
    {"Vat0Bas", Cell::Amount, Vat0Bas, "VAT 0%", "Basic", 15, kRight, "VAT 0%", "Basic", 1000, 1070},
    {"Vat4Bas", Cell::Amount, Vat4Bas, "VAT 4%", "Basic", 15, kRight, "VAT 4%", "Basic", 1000, 1070},
    {"Vat4Val", Cell::Amount, Vat4Val, "VAT 4%", "Value", 15, kRight, "VAT 4%", "Value", 1000, 1070},
    {"Vat12Bas", Cell::Amount, Vat12Bas, "VAT 12.5%", "Basic", 15, kRight, "VAT 12.5%", "Basic", 1000, 1070},
    {"Vat12Val", Cell::Amount, Vat12Val, "VAT 12.5%", "Value", 15, kRight, "VAT 12.5%", "Value", 1000, 1070},
    {"VatOthBas", Cell::Amount, VatOthBas, "VAT Other", "Basic", 15, kRight, "VAT Other", "Basic", 1000, 1070},
    {"VatOthVal", Cell::Amount, VatOthVal, "VAT Other", "Value", 15, kRight, "VAT Other", "Value", 1000, 1070},
    {"CSTBas", Cell::Amount, CSTBas, "CST", "Basic", 15, kRight, "CST", "Basic", 1000, 1070},
    {"CSTVal", Cell::Amount, CSTVal, "CST", "Value", 15, kRight, "CST", "Value", 1000, 1070},
    {"AddAmt", Cell::Amount, AddAmt, "Add Other", "Value", 15, kRight, "Add Other", "", 1000, 1070},
    {"LessAmt", Cell::Amount, LessAmt, "Less Other", "Value", 15, kRight, "Less Other", "", 1000, 1070},
    {"RoundAmt", Cell::Amount, RoundAmt, "Round Amt", "Value", 15, kRight, "Round", "", 1000, 1070},
    {"NetAmt", Cell::Amount, NetAmt, "Net Amt", "Value", 15, kRight, "Net Amt", "", 1000, 1070},
};

// The columns the choice prints; the supplier's bill number only for purchases.
QList<const PrintCol*> printed(const TaxDetails::Row& flags, int kind)
{
    // The pointers lead into kCols, which lives as long as the program, so the list may be kept
    // and returned freely.
    QList<const PrintCol*> cols;
    for (const PrintCol& c : kCols)
        if (flags.shown(QString::fromLatin1(c.key)) && (c.cell != Cell::BillNo || kind == 2))
            cols << &c;
    return cols;
}

// The cell of a bill; dates in the form the mode asks for.
QString cellText(const PrintCol& c, const Bill& b, const QString& dateFormat)
{
    switch (c.cell) {
    case Cell::Date: return b.docDate.toString(dateFormat);
    case Cell::DocNo: return (b.docPref + SqlText::text(b.docNo)).trimmed();
    case Cell::BillNo: return b.billNo.trimmed();
    case Cell::Party: return b.strBillParty;
    case Cell::Amount: break;
    }
    // Only Amount columns get here, so c.value is a real index; the other kinds have returned
    // inside the switch with their -1 unused.
    return LibFun01::FormatAmount(b.b.v[c.value], 0);
}

QString addressLine(const AppState& st)
{
    return st.gstrCompCity + QStringLiteral("-") + st.gstrCompPin + QStringLiteral(", ") + st.gstrCompState +
           QStringLiteral(", ") + st.gstrCompExtra1 + QStringLiteral(". Phone: ") + st.gstrCompPhone +
           QStringLiteral(", ") + st.gstrCompExtra2;
}

// Centred in 80 columns: the same number of blanks on each side.
QString centre80(const QString& text)
{
    // Longer text is cut at 80. The integer halving drops an odd blank: 75 characters get 2 blanks
    // on each side, 79 columns in all.
    const QString used = text.left(80);
    const QString side = LibFun01::Spaces(int((80 - used.size()) / 2));
    return side + used + side;
}

const QChar kCondensed(15), kNormal(18), kWide(14);

}  // namespace

// Builds the whole print as one string and returns it; writing it out is left to the caller.
// Without bills it still holds one header and a totals row.
QString TextPrint(const AppState& st, const Params& p, const TaxDetails::Row& flags, const std::vector<Bill>& bills)
{
    const QList<const PrintCol*> cols = printed(flags, p.intTrnType);
    QString out;
    const auto line = [&out](const QString& text) { out += text + QStringLiteral("\r\n"); };
    // Starts with kNormal because the lines before it may have switched to kCondensed, and the 80
    // dashes are meant for the normal pitch.
    const QString rule = kNormal + LibFun01::RepeatText(QStringLiteral("-"), 80);
    int pageNo = p.intPageNo;
    int lineNo = 0;
    const int pageLen = 70;
    const auto header = [&] {
        // The header writes exactly 12 lines, so the page's count starts there. A line added or
        // removed below needs the same change here.
        lineNo = 12;
        QString cap1, cap2;
        for (const PrintCol* c : cols) {
            cap1 += mdlTextPrint::KvSpcmnge(c->width, QString::fromLatin1(c->cap1), c->capAlign);
            cap2 += c->cell == Cell::Amount
                        ? mdlTextPrint::KvSpcmnge(c->width, QString::fromLatin1(c->cap2), c->capAlign)
                        : LibFun01::Spaces(c->width);
        }
        line({});
        line({});
        // The name counts double, as it follows kWide: 15 characters give (110 - 30) / 4 = 20
        // blanks, and 16 give 19.5, which rounds to the even 20.
        const int n = int(LibFun01::RoundHalfEven((110.0 - 2.0 * st.gstrCompName.size()) / 4.0, 0));
        line(LibFun01::Spaces(n) + kWide + st.gstrCompName);
        line(centre80(st.gstrCompAdd1 + QStringLiteral(" ") + st.gstrCompAdd2));
        line(centre80(addressLine(st)));
        line({});
        line(kNormal + QStringLiteral("Tax Summery Report."));
        line(QStringLiteral("From:") + p.FrDate.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("  To:") +
             p.ToDate.toString(QStringLiteral("dd-MM-yyyy")) + LibFun01::Spaces(30) + QStringLiteral(" Page No:- ") +
             QString::number(pageNo));
        line(rule);
        line(kCondensed + cap1);
        line(kCondensed + cap2);
        line(rule);
    };
    header();
    for (const Bill& b : bills) {
        QString row;
        for (const PrintCol* c : cols)
            row += mdlTextPrint::KvSpcmnge(c->width, cellText(*c, b, QStringLiteral("dd-MMM-yyyy")),
                                           c->cell == Cell::Amount ? kRight : kLeft);
        line(kCondensed + row);
        // Keeps three lines free at the foot. From 12, the 55th bill brings lineNo to 67, and 67 +
        // 3 reaches 70, so a page takes 55 bills. The test follows the row, so the last bill can
        // turn the page and leave the totals under a fresh header.
        if (++lineNo + 3 >= pageLen) {
            line(kNormal + LibFun01::RepeatText(QStringLiteral("-"), 60) + QStringLiteral(" P.T.O. ") +
                 LibFun01::RepeatText(QStringLiteral("-"), 12));
            // Raised before header() runs, since the lambda reads pageNo by reference.
            ++pageNo;
            header();
        }
    }
    const std::array<double, ValueCount> tot = Totals(bills);
    QString totals;
    for (const PrintCol* c : cols)
        totals += c->cell == Cell::Amount
                      ? mdlTextPrint::KvSpcmnge(15, LibFun01::FormatAmount(tot[c->value], 0), kRight)
                      : LibFun01::Spaces(c->width);
    line(rule);
    line(kCondensed + totals);
    line(rule);
    return out;
}

// Draws the same columns and bills on a Page. The first header goes on the page as it is handed
// over; newPage is called only between pages. The position y is shared by put, header and the
// loops below.
void DrawPrint(Page& page, const AppState& st, const Params& p, const TaxDetails::Row& flags,
               const std::vector<Bill>& bills)
{
    const QList<const PrintCol*> cols = printed(flags, p.intTrnType);
    const double left = 360, right = 11520;
    double y = 0;
    int pageNo = p.intPageNo;
    // Widths are asked of the page at the moment of placing, so the font must be set before put is
    // called.
    const auto measure = [&page](const QString& t) { return page.textWidth(t); };
    // A text placed in its field; the position then drops to the next line.
    const auto put = [&](double x, double width, const QString& text, int align, double top) {
        const mdlTextPrint::Placed placed = mdlTextPrint::KVSpcMngW(measure, x, width, text, align);
        page.text(placed.x, top, placed.text);
        y = top + page.lineHeight();
    };
    const auto header = [&] {
        page.setFont(12, true);
        put(left, right, st.gstrCompName, kCentre, 360);
        page.setFont(10, false);
        put(left, right, st.gstrCompAdd1 + QStringLiteral(" ") + st.gstrCompAdd2, kCentre, y);
        put(left, right, addressLine(st), kCentre, y);
        page.setFont(10, true);
        put(left, right, QStringLiteral("Tax Summery Report."), kLeft, y);
        page.setFont(10, false);
        const QString period = QStringLiteral("From:") + p.FrDate.toString(QStringLiteral("dd-MM-yyyy")) +
                               QStringLiteral("  To:") + p.ToDate.toString(QStringLiteral("dd-MM-yyyy"));
        // Both pieces of this line are drawn directly, without put, because they share one top and
        // y must drop only once.
        const double top = y;
        page.text(left, top, period);
        page.text(left + page.textWidth(period), top, QStringLiteral(" Page No:-") + QString::number(pageNo));
        y = top + page.lineHeight();
        page.rule(left, right, y);
        // Each column's first caption starts from this saved line, as put moves y. The second
        // caption then uses the y its first has just left, one line lower.
        const double capY = y;
        double x = left;
        for (const PrintCol* c : cols) {
            put(x, c->winWidth, QString::fromLatin1(c->winCap1), c->capAlign, capY);
            if (*c->winCap2)
                put(x, c->winWidth, QString::fromLatin1(c->winCap2), c->capAlign, y);
            x += c->winAdvance;
        }
        y += page.lineHeight();
        page.rule(left, right, y);
    };
    header();
    for (const Bill& b : bills) {
        // The bill's cells share this top; put would otherwise push each cell a line below the one
        // before.
        const double top = y;
        double x = left;
        for (const PrintCol* c : cols) {
            const int align = c->cell == Cell::Amount ? kRight : c->cell == Cell::Party ? kCentre : kLeft;
            put(x, c->winWidth, cellText(*c, b, QStringLiteral("dd-MM-yyyy")), align, top);
            x += c->winAdvance;
        }
        y = top + page.lineHeight();
        // Turns the page when fewer than about three lines remain: with a line height of 240 and a
        // page height of 16000, a y of 15280 is enough.
        if (qRound(y + 3 * page.lineHeight()) >= page.pageHeight()) {
            // The rule stops at 10520 to leave room for the mark at 10550.
            page.rule(left, 10520, y);
            page.text(10550, y, QStringLiteral(" P.T.O. "));
            page.newPage();
            ++pageNo;
            header();
        }
    }
    const std::array<double, ValueCount> tot = Totals(bills);
    // Set before the totals are placed, because both their widths and the line height are then
    // taken in bold.
    page.setFont(10, true);
    page.rule(left, right, y);
    const double top = y;
    double x = left;
    for (const PrintCol* c : cols) {
        if (c->cell == Cell::Amount)
            put(x, c->winWidth, LibFun01::FormatAmount(tot[c->value], 0), kRight, top);
        // Moves on for columns without a total too, so that the figures stay under their own
        // columns.
        x += c->winAdvance;
    }
    y = top + page.lineHeight();
    page.setFont(10, false);
    page.rule(left, right, y);
}

}  // namespace TaxSummaryPrint
