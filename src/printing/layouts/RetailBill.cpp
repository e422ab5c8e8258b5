/*
 * Runs one print from request to printer and supplies the line builders the layouts share.
 * Printing reads the margins and the document row, opens the print file, calls the layout's
 * print() and then copies the finished file to the printer. During print() the item loop, the page
 * test and the header and footer lines work on the same members: the body line count, the page
 * number, the serial and the running totals. A layout has to settle its fixed line count before it
 * writes items, because the body height is derived from it.
 */
#include "printing/layouts/RetailBill.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "printing/PrintFormatSettings.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/TextBillEngine.h"
#include "printing/mdlTextPrint.h"

#include <QDir>
#include <QSqlQuery>

#include <cmath>

namespace RetailBill {

const QString kCreditLine = QStringLiteral("  (www.korvane.co.in  Ph.: +91 020 2567 8900)");

namespace {

const QString kMessage = QStringLiteral("Message");

void showError(int number, const QString& description)
{
    Msg::show(
        {QStringLiteral("Error"), QString::number(number) + QLatin1Char('\n') + description, Msg::Icon::Critical});
}

}  // namespace

QString L(const QString& text, int width) { return TextBill::L(text, width); }

QString R(const QString& text, int width) { return TextBill::R(text, width); }

QString C(const QString& text, int width) { return mdlTextPrint::KvSpcmnge(width, text, mdlTextPrint::kCentre); }

QString A(double value) { return LibFun01::FormatAmount(value); }

QString Rule50() { return TextBill::Rule(50); }

// A value that toDate cannot turn into a valid date gives "", so the headers show a blank.
QString Date(const QVariant& value, const QString& format)
{
    const QDate d = toDate(value);
    return d.isValid() ? d.toString(format) : QString();
}

Job::Job(AppState& st, QString fileName) : m_st(st), m_fileName(std::move(fileName)) {}

Job::~Job() = default;

// Built anew on each call, so it follows the print folder held in the state at that moment.
QString Job::printPath() const { return QDir(m_st.gstrPrnFldr).filePath(m_fileName); }

// The serial, page number and totals start from their member initialisers and are not reset here,
// so a second print needs a new Job. Each early return leaves before anything is sent.
void Job::Printing(const PrintRequest& req)
{
    m_req = req;
    if (!m_st.gcnYear || !m_st.gcnMst || !m_st.gcnFrmt)
        return;
    try {
        const auto margins = PrintFormatSettings::ReadMargins(*m_st.gcnFrmt, m_req.docId);
        if (!margins.found) {
            Msg::validation(TextBill::kNoMargins);
            return;
        }
        // A negative margin counts as 0; otherwise it would lower m_fixed and raise capacity()
        // above what the page holds.
        m_top = qMax(margins.top, 0);
        m_bottom = qMax(margins.bottom, 0);
        QSqlQuery q = m_st.gcnYear->exec(QStringLiteral("Select * from SP where SPId = ?"), {m_req.spId},
                                         QStringLiteral("Printing"));
        // Without the document nothing is written, rather than a bill of blanks.
        if (!q.next()) {
            Msg::show({kMessage, QStringLiteral("Bill not found."), Msg::Icon::Critical});
            return;
        }
        m_doc = q.record();
        if (!MdlMisc::GetPrintFolder(m_st, m_st.gintNewId))
            return;
        m_file.setFileName(printPath());
        if (m_file.exists())
            m_file.remove();
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            Msg::show({kMessage, QStringLiteral("Network Error."), Msg::Icon::Critical});
            return;
        }
        // Only the margins are counted at this point: with 2 and 3, capacity() is 36 - 5 = 31.
        // Header and footer lines have to be added by the layout in print(), or they are taken for
        // body space.
        m_fixed = m_top + m_bottom;
        print();
    } catch (const DbError& e) {
        // A failed read ends the print before anything is sent.
        showError(e.number(), e.description());
        // The lines written so far stay in the file on disk, but the copy to the printer is
        // skipped.
        m_file.close();
        return;
    }
    // The copy works from the file's name while m_file is still open, so buffered lines must reach
    // the disk first or the printout would lose its end.
    m_file.flush();
    if (!TextPrintFile::CopyToCompanyPrinter(m_st, m_file.fileName()))
        Msg::show({kMessage, QStringLiteral("Invalid Printer Name."), Msg::Icon::Critical});
    m_file.close();
}

// The file is opened without text translation, so the line end is written out here. Latin-1 keeps
// one byte for each character, which the control codes and column widths count on.
void Job::WriteLine(const QString& line) { m_file.write((line + QStringLiteral("\r\n")).toLatin1()); }

// Zero or a negative n writes nothing; fillBody relies on this when the body is already full.
void Job::blankLines(int n)
{
    for (int i = 0; i < n; ++i)
        WriteLine();
}

void Job::writeBottomMargin(const QString& line)
{
    for (int i = 0; i < m_bottom; ++i)
        WriteLine(line);
}

QList<Item> Job::readItems() { return readItems(m_req.spId); }

// SPDetId settles the order of lines that share a SrNo. The amount is worked out from the row: 10
// at 12.50 less 5 gives 120. Product names are fetched after the rows have been read, with one
// query for each item.
QList<Item> Job::readItems(long long spId)
{
    QList<Item> items;
    QSqlQuery q = m_st.gcnYear->exec(QStringLiteral("Select * from SPDet where SPId = ? Order by SrNo, SPDetId"),
                                     {spId}, QStringLiteral("Printing"));
    while (q.next()) {
        Item it;
        it.row = q.record();
        it.qty = TextBill::Number(it.row, "Qty");
        it.rate = TextBill::Number(it.row, "Rate");
        it.disc = TextBill::Number(it.row, "Disc1Val");
        it.amount = it.qty * it.rate - it.disc;
        items.append(it);
    }
    for (Item& it : items)
        it.name = LibFun01::GetScalar(*m_st.gcnMst, QStringLiteral("Select PrdName from PrdMst where PrdId = ?"),
                                      {it.row.value(QStringLiteral("PrdId"))})
                      .toString();
    return items;
}

// The amount goes into two sums: m_runAmt is what carryLine prints and m_netTotal what totalsLine
// prints. writeItemList calls this before it writes the item, so a page break after the item
// already carries it.
void Job::count(const Item& item)
{
    m_runAmt += item.amount;
    m_netTotal += item.amount;
    m_runQty += item.qty;
    m_discTotal += item.disc;
}

void Job::writeItems(int width, const std::function<QString(const Item&)>& itemLine, const QString& prefix,
                     const std::function<void()>& pageBreak, int firstWidth)
{
    writeItemList(readItems(), width, itemLine, prefix, pageBreak, firstWidth);
    fillBody();
}

// Each item is counted, written, followed by the rest of its name and its extra line, and only
// then numbered on. The continuation lines are gathered before the first page test, because that
// test has to know whether more text follows.
void Job::writeItemList(const QList<Item>& items, int width, const std::function<QString(const Item&)>& itemLine,
                        const QString& prefix, const std::function<void()>& pageBreak, int firstWidth)
{
    // The test is for equality, so pageBreak must set m_bodyLines back to 0, as startPage does and
    // nextPage does not; otherwise the count runs past capacity() and no further break comes. When
    // the last line exactly fills the body, nothing follows and no empty page is opened.
    auto bodyLine = [&](bool follows) {
        ++m_bodyLines;
        if (m_bodyLines == capacity() && follows)
            pageBreak();
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const bool more = i + 1 < items.size();
        count(item);
        WriteLine(itemLine(item));
        // The rest of the name and the item's own extra line.
        QStringList rest;
        // With firstWidth 35 and width 30, an 80-character name leaves 45 after the item line,
        // printed as pieces of 30 and 15.
        for (QString pending = item.name.mid(firstWidth > 0 ? firstWidth : width); !pending.isEmpty();
             pending = pending.mid(width))
            rest << prefix + L(pending.left(width), width);
        if (const QString extra = extraLine(item); !extra.isEmpty())
            rest << extra;
        bodyLine(more || !rest.isEmpty());
        for (qsizetype r = 0; r < rest.size(); ++r) {
            WriteLine(rest[r]);
            bodyLine(more || r + 1 < rest.size());
        }
        // Raised after the item's last line, so a break in the middle of a name still sees the
        // current item's number.
        ++m_serial;
    }
}

// With a capacity of 20 and 13 body lines written, 7 empty lines follow and the footer starts at
// its fixed place.
void Job::fillBody() { blankLines(capacity() - m_bodyLines); }

// Counts the page itself, so a break that also calls startPage would count it twice. m_bodyLines
// is left alone and has to be reset by the caller.
void Job::nextPage()
{
    writeBottomMargin(m_marginLine);
    ++m_pageNo;
    for (int i = 0; i < m_top; ++i)
        WriteLine(m_marginLine);
}

QString Job::doc(const char* column) const { return TextBill::Text(m_doc, column); }

double Job::docAmount(const char* column) const { return TextBill::Number(m_doc, column); }

QString Job::docNumber() const { return doc("DocPref") + doc("DocNo"); }

QString Job::docDate(const QString& format) const { return Date(m_doc.value(QStringLiteral("DocDate")), format); }

QString Job::refDate(const char* dateColumn, const char* numberColumn) const
{
    return doc(numberColumn).isEmpty() ? QString() : Date(m_doc.value(QLatin1String(dateColumn)));
}

QString Job::accountName(const QVariant& actId) const
{
    return LibFun01::GetScalar(*m_st.gcnMst, QStringLiteral("Select ActName from ActMst where ActId = ?"), {actId})
        .toString();
}

QString Job::unitName(const QVariant& unitId) const
{
    return LibFun01::GetScalar(*m_st.gcnMst, QStringLiteral("Select UnitSName from UnitMst where UnitId = ?"), {unitId})
        .toString();
}

// An account without a group type, or with one other than CASH in any letter case, is titled as
// credit.
QString Job::memoTitle() const
{
    const QString type =
        LibFun01::GetScalar(*m_st.gcnMst,
                            QStringLiteral("Select ActGrpType from ActGrpMst, ActMst where "
                                           "ActMst.ActId = ? And ActGrpMst.ActGrpId = ActMst.ActGrpId"),
                            {m_doc.value(QStringLiteral("Act1Id"))})
            .toString();
    return type.trimmed().toUpper() == QLatin1String("CASH") ? QStringLiteral("CASH MEMO")
                                                             : QStringLiteral("CREDIT MEMO");
}

// Each character is reckoned as 6/5 of a column: 25 characters print as 30, which in a width of 80
// gives a lead of 25. A name wider than the line starts at the left edge.
QString Job::companyNameLine(int width) const
{
    const int printed = int(std::lround(m_st.gstrCompName.size() * 6.0 / 5.0));
    const int lead = (width - printed) / 2;
    return TextBill::kNormal + LibFun01::Spaces(lead < 1 ? 0 : lead) + TextBill::kDoubleWidth + TextBill::kCondensed +
           m_st.gstrCompName + TextBill::kNormal;
}

// One line is written with or without a message, so the layout's fixed line count holds in both
// cases.
void Job::messageLine()
{
    QSqlQuery q = m_st.gcnMst->exec(QStringLiteral("Select Msg from MsgMst where DocId = ? And NewId = ?"),
                                    {m_req.docId, m_st.gintNewId}, QStringLiteral("Printing"));
    if (q.next())
        WriteLine(QStringLiteral("  ") + c15 + q.value(0).toString().left(80));
    else
        WriteLine();
}

QString Job::words(double amount) { return TextBill::AmountInWords(amount) + QStringLiteral(" Only"); }

QString Job::wordsHead(const QString& words, int width)
{
    return words.left(width) + (words.size() > width ? QStringLiteral("_") : QString());
}

// Resets only the body count; the serial and the running totals go on from page to page.
void Job::startPage()
{
    ++m_pageNo;
    m_bodyLines = 0;
    for (int i = 0; i < m_top; ++i)
        WriteLine(m_marginLine);
}

QString Job::pageNoText(int width) const { return R(QStringLiteral("Page No ") + QString::number(m_pageNo), width); }

QString Job::addressLine() const
{
    return TextBill::kNormal + C(m_st.gstrCompCity + QStringLiteral("  Ph : ") + m_st.gstrCompPhone +
                                     QStringLiteral(", ") + m_st.gstrCompExtra2,
                                 78);
}

QString Job::heads(const QString& unit) const
{
    const QString b = QStringLiteral(" ");
    return TextBill::kNormal + QStringLiteral("  Sr ") + L(QStringLiteral("PARTICULARS"), 35) + b +
           R(QStringLiteral("QTY"), 6) + b + L(unit, 5) + b + R(QStringLiteral("RATE"), 10) + b +
           R(QStringLiteral("AMOUNT"), 12);
}

// The widths match heads() column by column, 77 in all. The name takes 35 characters, so the item
// loop must continue it from character 35.
QString Job::itemLine(const Item& item)
{
    const QString b = QStringLiteral(" ");
    return b + R(QString::number(m_serial), 3) + b + L(item.name.left(35), 35) + b + R(A(item.qty), 6) + b +
           L(unitName(item.row.value(QStringLiteral("UnitId"))), 5) + b + R(A(item.rate), 10) + b +
           R(A(item.amount), 12);
}

// 40 + 7 ends under the quantity column of itemLine, and the 18 blanks span unit and rate, so the
// amount falls in its own column.
QString Job::carryLine(const QString& caption) const
{
    return R(caption, 40) + R(A(m_runQty), 7) + LibFun01::Spaces(18) + R(A(m_runAmt), 12);
}

// Uses the same columns as carryLine. The discount is named only when it is above 0.
QString Job::totalsLine() const
{
    const QString caption = m_discTotal > 0
                                ? QStringLiteral("Discount: ") + A(m_discTotal) + QStringLiteral("  Total: ")
                                : QStringLiteral(" Total: ");
    return R(caption, 40) + R(A(m_runQty), 7) + LibFun01::Spaces(18) + R(A(m_netTotal), 12);
}

// The line ends with condensed print still on; customerLine switches back to normal before its own
// text.
QString Job::billNoLine() const
{
    return QStringLiteral(" Bill No.: ") + L(docNumber(), 15) + QStringLiteral(" Date: ") + docDate() +
           QStringLiteral("   ") + TextBill::kCondensed + QStringLiteral("DC No   : ") + L(doc("DcNo"), 15) +
           QStringLiteral(" Date: ") + refDate("DcDate", "DcNo");
}

QString Job::customerLine(const QString& name) const
{
    return TextBill::kNormal + QStringLiteral(" Customer: ") + L(name.left(35), 35) + TextBill::kCondensed +
           QStringLiteral("Order No: ") + L(doc("PONo"), 15) + QStringLiteral(" Date: ") + refDate("PODate", "PONo") +
           TextBill::kNormal;
}

}  // namespace RetailBill
