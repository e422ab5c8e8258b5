// The skeleton every text bill layout shares: reads the document and its
// margins, writes the print file line by line, counts the body into pages of
// 36 lines with carried-forward totals, and sends the file to the company's
// text printer. A layout derives from it, gives its parameters and writes its
// own header, item and footer blocks.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"
#include "core/DbError.h"
#include "core/LibFun01.h"

#include <functional>
#include <utility>

#include <QFile>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

namespace TextBill {

// The amount and padding helpers every text bill writes with.
using LibFun01::FormatAmount;
using LibFun01::Spaces;

// Printer control bytes of the print files.
inline const QString kDoubleWidth = QStringLiteral("\x0E");  // rest of the line in double width
inline const QString kCondensed = QStringLiteral("\x0F");    // condensed print on
inline const QString kNormal = QStringLiteral("\x12");       // condensed print off

// Texts of the engine's boxes.
inline const QString kNoMargins = QStringLiteral("Printing format margin is not defined.");
inline const QString kBillDeleted = QStringLiteral("Bill is deleted by somebody.");

// What a layout gives the engine.
struct Params {
    QString fileName{};        // in the print folder, e.g. "Bill8X6.txt"
    bool readsMargins = true;  // false: no Frmt1 row is read, no pages are made
    QList<int> salesKinds{};   // printed with PrintRHeadS, PrintDetails, PrintRFooter
    bool olderKinds = true;    // prints kinds 8 to 11 with their own headers
    int headFootLines = 0;     // counted as fixed lines for the sales kinds
    QList<int> pageBreakKinds{};
    int breakBlankLines = 0;
    QString bottomMarginLine{};  // text of each bottom-margin line of a page break
    int breakRuleWidth = 80;     // the rules around the C/F line
    int pageNoBlanks = 45;       // condensed blanks before the page number's field
    // Kinds printed with the blocks of another kind (a batch document as its
    // standard counterpart); the margins stay those of the kind itself.
    QHash<int, int> blocksOf{};
};

// Field fitting of the line tables: the text cut to width and padded.
QString L(const QString& text, int width);
QString R(const QString& text, int width);
QString Rule(int n = 80);
// A number as the plain number of a total (no trailing zeros).
QString PlainNumber(double value);
// An amount rounded to four decimals, as the amount-in-words routine takes it.
QString AmountInWords(double amount);

// The five name parts of a product (PrdMst1 to PrdMst5).
struct ProductParts {
    bool found = false;  // the product has a PrdMst row
    QString name1, name2, name3, name4, name5;
    // Parts 1, 2 and 3 joined by "-".
    QString text123() const;

    // The five names read from PrdMst with their joins: "PrdMst1.PrdName1,
    // ... PrdMst5.PrdName5 from PrdMst left join PrdMst1 ...".
    static const QString& namesFromPrdMst();
    // The parts of a found row whose columns from `first` on are the five names.
    static ProductParts of(const QSqlQuery& q, int first);
};

// Shows a failed step of a block: its label, the error number, a blank and
// the description, in the "Information Message" box.
void ShowBlockError(const QString& label, const DbError& e);
// Runs one step of a block; a failure is shown under the block's label and
// the block goes on with its next step.
void Trap(const QString& label, const std::function<void()>& step);

class Engine {
public:
    Engine(AppState& st, Params params);
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Prints the document of the request and sends the file.
    void Printing(const PrintRequest& req);

    // Full path of the print file (valid once the print folder is known).
    QString printPath() const;

protected:
    // The layout's blocks.
    virtual void PrintRHeadS() = 0;
    virtual void PrintDetails() = 0;
    virtual void PrintRFooter() = 0;
    virtual void PrintRHeadP() {}
    virtual void PrintRheadG() {}
    virtual void PrintRHeadD() {}
    virtual void PrintRHeadSR() {}
    virtual void PrintRFooterGD() {}
    // The header of a continued page of a kind that the sales header does
    // not continue.
    virtual void continuedHeader() { olderKindHeader(); }
    // The C/F or B/F line with the running totals.
    virtual QString carryLine(const QString& caption) const;
    // Runs just before the file goes to the printer `port`.
    virtual void beforeCopy(const QString& port) { Q_UNUSED(port); }
    // Header, body and footer of the document's kind.
    virtual void dispatch();

    void WriteLine(const QString& line = {});
    // The bottom margin: one `line` for each of its lines.
    void writeBottomMargin(const QString& line);
    // Runs a block of 80-column lines so that each prints condensed, which
    // keeps them on a narrower form.
    void writeCondensed(const std::function<void()>& block);
    // Page-full test after a body line; `more` tells whether an item follows.
    void isPageBreak(bool more);
    void PageBVreakS1();
    // Takes the page break before a block of `lines` body lines that the
    // page can no longer hold (unless the page holds nothing but its B/F).
    void breakBefore(int lines);
    // Empty lines until the body of the page is full.
    void fillBody();
    // Each row's item line (the writer gives the line's product text), then
    // the rest of that text from its 41st character in pieces of 38 after
    // `indent` blanks, every line counted into the page; then the fill.
    void writeBody(const QList<QSqlRecord>& rows, int indent,
                   const std::function<QString(const QSqlRecord&)>& writeItem);
    // The SPDet rows of the document in line order (a failure is shown under
    // the label and gives none); `order` names the sort columns.
    QList<QSqlRecord> readLines(const QString& label, const QString& order = QStringLiteral("SrNo"));
    // The rows of document `spId`, as readLines.
    QList<QSqlRecord> readLinesOf(long long spId, const QString& label, const QString& order);
    // PrdMst.PrdName of the line's product ("" without a master row).
    QString productName(const QSqlRecord& line) const;
    // The line's product parts and unit short name, as ReadProductParts and
    // UnitShortName give them.
    ProductParts productParts(const QSqlRecord& line) const;
    QString unitShortName(const QSqlRecord& line) const;
    // The kind whose blocks print the document.
    int docId() const { return m_p.blocksOf.value(m_req.docId, m_req.docId); }
    bool isSalesKind() const;

    // Fields of the document row.
    QString docText(const char* column) const;
    double docAmount(const char* column) const;
    long long docId64(const char* column) const;
    QString docDate(const char* column) const;
    // The date, or "" when the number it belongs to is empty.
    QString docDateIf(const char* dateColumn, const char* numberColumn) const;
    QString docNumber() const;  // DocPref, a blank, DocNo

    AppState& m_st;
    PrintRequest m_req;  // the document printed, set by Printing
    Params m_p;
    QSqlRecord m_doc;  // rsDoc
    int m_top = 0;
    int m_bottom = 0;
    int intLineNo = 0;
    int intPageLines = 36;
    int intFixedLines = 0;
    int intPageNo = 1;
    QString strPrnPort;

private:
    bool readMargins();
    bool readDocument();
    bool openFile();
    // A kind printed with the headers of the older kinds counts the lines
    // its header really took, so that its pages keep their length too.
    void countHeaderLines(int written);
    // The header of an older kind; false for a kind that has none.
    bool olderKindHeader();
    // Lines that close a page of an older kind: its footer or the break.
    int closingLines() const;

    // The masters of the lines read so far, each product and unit once: a
    // bill repeats them, and a read per line is a round trip on the server.
    void readLineMasters(const QList<QSqlRecord>& rows);
    mutable QHash<long long, QString> m_productNames;
    mutable QHash<long long, ProductParts> m_productParts;
    mutable QHash<long long, QString> m_unitNames;

    QFile m_file;
    int m_written = 0;  // lines written so far
    bool m_condensedLines = false;
};

// Fields of a record, Null giving "" or 0.
QString Text(const QSqlRecord& r, const char* column);
double Number(const QSqlRecord& r, const char* column);
QString DateText(const QVariant& value);

// A layout's entry: prints the request's document with a layout made for
// the one print from the state and the layout's own arguments.
template <class Layout, class... Args>
void PrintWith(AppState& st, const PrintRequest& req, Args&&... args)
{
    Layout layout(st, std::forward<Args>(args)...);
    layout.Printing(req);
}

}  // namespace TextBill
