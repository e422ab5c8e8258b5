/*
 * Turns one document of the year database into a text file and sends that file to the company's
 * printer. Printing reads margins and document first, so a refused print creates no file, and then
 * lets the document's kind choose header, details and footer. Page length rests on shared
 * counters: intFixedLines holds what header, closing and margins take of intPageLines, and
 * intLineNo counts the body lines used, so a body line written without being counted moves the
 * page break. Product and unit names are fetched in batches with the lines and then served from
 * caches.
 */
#include "printing/layouts/TextBillEngine.h"

#include "core/Connection.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/SqlText.h"
#include "core/Msg.h"
#include "printing/PrintFormatSettings.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/PharmacyFields.h"
#include "printing/mdlTextPrint.h"

#include <QDir>
#include <QSqlQuery>

#include <cmath>

namespace TextBill {

namespace {

const QString kMessageTitle = QStringLiteral("Message");

// The entry's own failures: a missing path reads as the network being down.
void showNetworkError() { Msg::show({kMessageTitle, QStringLiteral("Network Error."), Msg::Icon::Critical}); }

void showEntryError(const DbError& e)
{
    Msg::show({QStringLiteral("Error"), QString::number(e.number()) + QLatin1Char('\n') + e.description(),
               Msg::Icon::Critical});
}

}  // namespace

// Text comes first and width second, the reverse of KvSpcmnge and of the helpers of the same name
// in TaxInvLayout, so a call moved between the two must swap its arguments.
QString L(const QString& text, int width) { return mdlTextPrint::KvSpcmnge(width, text, mdlTextPrint::kLeft); }

QString R(const QString& text, int width) { return mdlTextPrint::KvSpcmnge(width, text, mdlTextPrint::kRight); }

QString Rule(int n) { return LibFun01::RepeatText(QStringLiteral("-"), n); }

// Fifteen significant digits hide binary noise and drop trailing zeros: 0.1 + 0.2 gives "0.3" and
// 12.50 gives "12.5". From 1e15 upwards the text turns to exponent form.
QString PlainNumber(double value) { return QString::number(value, 'g', 15); }

// Rounds to four decimals first, so 1234.56789 goes to the words as 1234.5679.
QString AmountInWords(double amount)
{
    return mdlTextPrint::KvToWords(std::round(amount * 10000.0) / 10000.0, mdlTextPrint::kIndianWords);
}

void ShowBlockError(const QString& label, const DbError& e)
{
    Msg::show(
        {QStringLiteral("Information Message"), e.userText(label, DbError::Form::Numbered), Msg::Icon::Information});
}

// A database error ends only the step: it is shown under the label and the caller carries on, so a
// failed read costs its own block and not the whole print. Other exceptions pass through.
void Trap(const QString& label, const std::function<void()>& step)
{
    try {
        step();
    } catch (const DbError& e) {
        ShowBlockError(label, e);
    }
}

// NULL and a column the record does not have both give an empty text. Blanks are kept, so callers
// trim where they matter.
QString Text(const QSqlRecord& r, const char* column)
{
    const QVariant v = r.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

double Number(const QSqlRecord& r, const char* column) { return LibFun01::Val(r.value(QLatin1String(column))); }

QString DateText(const QVariant& value)
{
    const QDate d = toDate(value);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

Engine::Engine(AppState& st, Params params) : m_st(st), m_p(std::move(params)) {}

Engine::~Engine() = default;

QString Engine::printPath() const { return QDir(m_st.gstrPrnFldr).filePath(m_p.fileName); }

// The order matters: the page counters must be set before dispatch, which adds to intFixedLines,
// and m_written must be tested before the copy, so that an empty file never reaches the printer.
void Engine::Printing(const PrintRequest& req)
{
    m_req = req;
    if (!m_st.gcnYear || !m_st.gcnMst || (m_p.readsMargins && !m_st.gcnFrmt))
        return;
    if (m_p.readsMargins && !readMargins())
        return;
    if (!readDocument())
        return;
    if (!MdlMisc::GetPrintFolder(m_st, m_st.gintNewId) || !openFile()) {
        showNetworkError();
        return;
    }
    intFixedLines = m_top + m_bottom;
    intLineNo = 0;
    intPageLines = 36;
    intPageNo = 1;
    dispatch();
    // The copy works from the file's name while m_file is still open, so buffered text has to be
    // on disk by then.
    m_file.flush();
    if (m_written == 0) {
        // A kind the layout has no text for: say so rather than send an empty file.
        m_file.close();
        Msg::show({kMessageTitle,
                   QStringLiteral("Nothing was printed: this print format has no text layout for document %1%2 of %3.")
                       .arg(Text(m_doc, "DocPref").trimmed(), Text(m_doc, "DocNo").trimmed(),
                            DateText(m_doc.value(QStringLiteral("DocDate")))),
                   Msg::Icon::Information});
        return;
    }
    strPrnPort = TextPrintFile::CompanyPrinter(m_st);
    beforeCopy(strPrnPort);
    if (!TextPrintFile::CopyToCompanyPrinter(m_st, m_file.fileName()))
        Msg::show({kMessageTitle, QStringLiteral("Invalid Printer Name."), Msg::Icon::Critical});
    m_file.close();
}

bool Engine::readMargins()
{
    try {
        const auto m = PrintFormatSettings::ReadMargins(*m_st.gcnFrmt, m_req.docId);
        if (!m.found) {
            Msg::validation(kNoMargins);
            return false;
        }
        // A negative margin counts as 0; taken as it is, it would lower intFixedLines and lengthen
        // the body beyond the page.
        m_top = qMax(m.top, 0);
        m_bottom = qMax(m.bottom, 0);
        return true;
    } catch (const DbError& e) {
        showEntryError(e);
        return false;
    }
}

bool Engine::readDocument()
{
    try {
        QSqlQuery q = m_st.gcnYear->exec(QStringLiteral("Select * from SP where SPId = ?"), {m_req.spId},
                                         QStringLiteral("Printing"));
        if (!q.next()) {
            Msg::show({kMessageTitle, kBillDeleted, Msg::Icon::Warning});
            return false;
        }
        // The record is a copy that outlives the query; the doc... readers below all take their
        // values from it.
        m_doc = q.record();
        return true;
    } catch (const DbError& e) {
        showEntryError(e);
        return false;
    }
}

bool Engine::openFile()
{
    m_file.setFileName(printPath());
    if (m_file.exists())
        m_file.remove();
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool Engine::isSalesKind() const { return m_p.salesKinds.contains(docId()); }

// Sales kinds add a header and footer size fixed by the layout's parameters, while the older kinds
// have their header measured after it is written. With olderKinds off, other documents write
// nothing, which Printing reports.
void Engine::dispatch()
{
    if (isSalesKind()) {
        intFixedLines += m_p.headFootLines;
        PrintRHeadS();
        PrintDetails();
        PrintRFooter();
        return;
    }
    if (!m_p.olderKinds)
        return;
    const int before = m_written;
    if (!olderKindHeader())
        return;  // a kind the layout does not print leaves the file empty
    countHeaderLines(m_written - before);
    PrintDetails();
    if (docId() == 9 || docId() == 10)
        PrintRFooterGD();
    else
        PrintRFooter();
}

bool Engine::olderKindHeader()
{
    switch (docId()) {
    case 8: PrintRHeadP(); return true;
    case 9: PrintRheadG(); return true;
    case 10: PrintRHeadD(); return true;
    case 11: PrintRHeadSR(); return true;
    default: return false;
    }
}

// The 4 stands for the carry line, the two rules around it and the page number. With 3 blank
// lines, kinds 8 and 11 get 7 and kinds 9 and 10 get 15; with 12 blank lines all of them get 16.
int Engine::closingLines() const
{
    // The goods-received and challan footer is 15 lines; the others close a
    // page as the page break does.
    const int pageBreak = 4 + m_p.breakBlankLines;
    return (docId() == 9 || docId() == 10) ? qMax(15, pageBreak) : pageBreak;
}

// With 12 header lines, 7 closing lines and a bottom margin of 2, intFixedLines becomes 21 and
// leaves 15 of the 36 lines for the body. The value replaces the sum set in Printing, so nothing
// is counted twice.
void Engine::countHeaderLines(int written)
{
    if (m_p.readsMargins)
        intFixedLines = written + closingLines() + m_bottom;
}

QString Engine::carryLine(const QString& caption) const { return caption; }

void Engine::WriteLine(const QString& line)
{
    // Inside writeCondensed each line loses its kNormal codes and starts with kCondensed, so a
    // code within the text cannot switch the width back. Empty lines stay without a code.
    QString text = line;
    if (m_condensedLines) {
        text.remove(kNormal);
        if (!text.isEmpty() && !text.startsWith(kCondensed))
            text.prepend(kCondensed);
    }
    // Characters outside Latin-1 do not survive the conversion.
    if (m_file.isOpen())
        m_file.write((text + QStringLiteral("\r\n")).toLatin1());
    ++m_written;
}

void Engine::writeBottomMargin(const QString& line)
{
    for (int i = 0; i < m_bottom; ++i)
        WriteLine(line);
}

// Calls must not be nested: the inner one clears the flag, and the rest of the outer block would
// be written as ordinary lines.
void Engine::writeCondensed(const std::function<void()>& block)
{
    m_condensedLines = true;
    block();
    m_condensedLines = false;
}

// Breaks only when the body is exactly full, so it has to be called after every single increment
// of intLineNo; a step of two could jump over the limit. Without more rows there is no break, and
// the footer closes the page.
void Engine::isPageBreak(bool more)
{
    if (intLineNo != intPageLines - intFixedLines || !more || !m_p.pageBreakKinds.contains(docId()))
        return;
    PageBVreakS1();
}

// Closes the page with the C/F line and its number, then opens the next with a header and the B/F
// line. It does not fill the body, so the caller must have reached its last line before.
void Engine::PageBVreakS1()
{
    WriteLine(kNormal + Rule(m_p.breakRuleWidth));
    WriteLine(carryLine(QStringLiteral(" C/F ")));
    WriteLine(kNormal + Rule(m_p.breakRuleWidth));
    // A page that a longer footer closes gets as many lines from its break,
    // so every page keeps its length on continuous stationery.
    const int blanks = isSalesKind() ? m_p.breakBlankLines : closingLines() - 4;
    for (int i = 0; i < blanks; ++i)
        WriteLine();
    WriteLine(kCondensed + LibFun01::Spaces(m_p.pageNoBlanks) + QStringLiteral("Page No ") +
              R(QString::number(intPageNo), 57) + kNormal);
    writeBottomMargin(m_p.bottomMarginLine);
    ++intPageNo;
    const int before = m_written;
    // The sales header continues the sales kinds and the sales return.
    if (isSalesKind() || docId() == 11)
        PrintRHeadS();
    else
        continuedHeader();
    // The continuation header may differ in length from the first one, so the room for the body is
    // worked out again for this page. Sales kinds keep their fixed count.
    if (!isSalesKind())
        intFixedLines = (m_written - before) + closingLines() + m_bottom;
    WriteLine(carryLine(QStringLiteral(" B/F ")));
    // The B/F line already takes the first body line of the new page.
    intLineNo = 1;
}

// Keeps a block of lines together. With 14 body lines and 10 used, a block of 4 still fits, while
// a block of 5 pads the page with 4 blanks and starts a new one. At intLineNo 1 or less it does
// nothing, since a new page would offer no more room.
void Engine::breakBefore(int lines)
{
    if (intLineNo <= 1 || intLineNo + lines <= intPageLines - intFixedLines || !m_p.pageBreakKinds.contains(docId()))
        return;
    fillBody();
    PageBVreakS1();
}

// Pads the body with blank lines so that what follows starts at a fixed place. intLineNo is left
// as it was, so a second call without a page break between would pad again.
void Engine::fillBody()
{
    for (int n = intPageLines - intFixedLines - intLineNo; n > 0; --n)
        WriteLine();
}

void Engine::writeBody(const QList<QSqlRecord>& rows, int indent,
                       const std::function<QString(const QSqlRecord&)>& writeItem)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // writeItem returns the text to be continued, and its own output is counted as one line,
        // so it must write exactly one.
        const QString text = writeItem(rows[i]);
        const bool more = i + 1 < rows.size();
        ++intLineNo;
        isPageBreak(more);
        // The first 40 characters belong to the item's line and the rest follows in pieces of 38:
        // a text of 100 characters leaves 60, which makes two more lines, of 38 and 22. Each is
        // counted and may itself cause a break.
        for (QString rest = text.mid(40); !rest.isEmpty(); rest = rest.mid(38)) {
            WriteLine(LibFun01::Spaces(indent) + L(rest.left(38), 38));
            ++intLineNo;
            isPageBreak(more);
        }
    }
    fillBody();
}

QList<QSqlRecord> Engine::readLines(const QString& label, const QString& order)
{
    return readLinesOf(docId64("SpId"), label, order);
}

// The order is joined into the statement, as column names cannot be bound, so it must be fixed
// text from the code. If the read fails, the error is shown and the rows fetched until then are
// returned.
QList<QSqlRecord> Engine::readLinesOf(long long spId, const QString& label, const QString& order)
{
    QList<QSqlRecord> rows;
    Trap(label, [&] {
        QSqlQuery q = m_st.gcnYear->exec(QStringLiteral("Select * from SpDet where SpId = ? Order by ") + order, {spId},
                                         label.trimmed());
        while (q.next())
            rows.append(q.record());
    });
    readLineMasters(rows);
    return rows;
}

// Fills the name caches for all lines at once instead of querying per line. Ids already cached or
// repeated are left out, and blocks of 500 keep the IN list bounded: 1200 new products take three
// queries.
void Engine::readLineMasters(const QList<QSqlRecord>& rows)
{
    QList<long long> products, units;
    for (const QSqlRecord& r : rows) {
        const long long prdId = r.value(QStringLiteral("PrdId")).toLongLong();
        const long long unitId = r.value(QStringLiteral("UnitId")).toLongLong();
        if (!m_productParts.contains(prdId) && !products.contains(prdId))
            products << prdId;
        if (!m_unitNames.contains(unitId) && !units.contains(unitId))
            units << unitId;
    }
    // A failed read leaves the look-ups to each line, which shows the error
    // under its block's label as before.
    try {
        for (qsizetype at = 0; at < products.size(); at += 500) {
            const QList<long long> chunk = products.mid(at, 500);
            SqlText::Where w;
            w.addIn(QStringLiteral("PrdMst.PrdId"), chunk);
            QSqlQuery q = m_st.gcnMst->exec(QStringLiteral("Select PrdMst.PrdId, PrdMst.PrdName, ") +
                                                ProductParts::namesFromPrdMst() + w.sql(),
                                            w.params, QStringLiteral("Product"));
            QHash<long long, ProductParts> parts;
            QHash<long long, QString> names;
            while (q.next()) {
                const long long id = q.value(0).toLongLong();
                names.insert(id, q.value(1).toString());
                parts.insert(id, ProductParts::of(q, 2));
            }
            // Runs over the ids asked for, not the rows found, so an id without a master row is
            // cached as empty and is not looked up again.
            for (long long id : chunk) {
                m_productParts.insert(id, parts.value(id));
                m_productNames.insert(id, names.value(id));
            }
        }
        // Units share the try block with the products, so a failed product read skips them too;
        // blocks cached before the failure stay.
        for (qsizetype at = 0; at < units.size(); at += 500) {
            const QList<long long> chunk = units.mid(at, 500);
            SqlText::Where w;
            w.addIn(QStringLiteral("UnitId"), chunk);
            QSqlQuery q = m_st.gcnMst->exec(QStringLiteral("Select UnitId, UnitSName from UnitMst") + w.sql(), w.params,
                                            QStringLiteral("Unit"));
            QHash<long long, QString> names;
            while (q.next())
                names.insert(q.value(0).toLongLong(), q.value(1).toString());
            for (long long id : chunk)
                m_unitNames.insert(id, names.value(id));
        }
    } catch (const DbError&) {
    }
}

namespace {

// The value kept for the line's id in that column, read once per print.
template <class T, class Read>
T cached(QHash<long long, T>& cache, const QSqlRecord& line, const QString& idColumn, Read read)
{
    // A NULL id becomes 0, so all such lines share one entry.
    const long long id = line.value(idColumn).toLongLong();
    const auto it = cache.constFind(id);
    if (it != cache.cend())
        return *it;
    // If the read throws, nothing is stored and the next line with this id tries again.
    return *cache.insert(id, read());
}

}  // namespace

// Queries only for an id the batch read did not cache; the result is then kept, even though the
// method is const.
QString Engine::productName(const QSqlRecord& line) const
{
    return cached(m_productNames, line, QStringLiteral("PrdId"), [&] {
        return LibFun01::GetScalar(*m_st.gcnMst, QStringLiteral("Select PrdName from PrdMst where PrdId = ?"),
                                   {line.value(QStringLiteral("PrdId"))})
            .toString();
    });
}

ProductParts Engine::productParts(const QSqlRecord& line) const
{
    return cached(m_productParts, line, QStringLiteral("PrdId"), [&] { return ReadProductParts(*m_st.gcnMst, line); });
}

QString Engine::unitShortName(const QSqlRecord& line) const
{
    return cached(m_unitNames, line, QStringLiteral("UnitId"), [&] { return UnitShortName(*m_st.gcnMst, line); });
}

QString Engine::docText(const char* column) const { return Text(m_doc, column); }

double Engine::docAmount(const char* column) const { return Number(m_doc, column); }

long long Engine::docId64(const char* column) const { return m_doc.value(QLatin1String(column)).toLongLong(); }

QString Engine::docDate(const char* column) const { return DateText(m_doc.value(QLatin1String(column))); }

// The date appears only beside its number, so a stored date without a number prints as empty.
QString Engine::docDateIf(const char* dateColumn, const char* numberColumn) const
{
    return docText(numberColumn).isEmpty() ? QString() : docDate(dateColumn);
}

// The blank is put in even when the prefix is empty, so the number may start with a space.
QString Engine::docNumber() const { return docText("DocPref") + QLatin1Char(' ') + docText("DocNo"); }

}  // namespace TextBill
