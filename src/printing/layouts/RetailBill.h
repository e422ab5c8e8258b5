// One print of a standard (non-batch) document by a retail text layout: the
// margins of the kind, the print file, pages of 36 lines with carried-forward
// and brought-forward totals, and the copy to the company's text printer. A
// layout derives from the job and writes its headers, items and footers.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"
#include "printing/layouts/TextBillEngine.h"

#include <functional>

#include <QFile>
#include <QList>
#include <QSqlRecord>
#include <QString>

namespace RetailBill {

inline constexpr int kPageLines = 36;

// The printer's control bytes by their codes: double width, condensed on, off.
inline const QString c14 = TextBill::kDoubleWidth;
inline const QString c15 = TextBill::kCondensed;
inline const QString c18 = TextBill::kNormal;
// The rule of the 50-column bills.
QString Rule50();

// The maker's credit line of the footers (45 characters).
extern const QString kCreditLine;

// Field fitting: cut to the width, then padded.
QString L(const QString& text, int width);
QString R(const QString& text, int width);
QString C(const QString& text, int width);
// "#########0.00".
QString A(double value);
// Dates as the headers print them; "" for none.
QString Date(const QVariant& value, const QString& format = QStringLiteral("dd/MM/yyyy"));

// One item of the document as the lines print it.
struct Item {
    QSqlRecord row;
    QString name;  // PrdMst.PrdName
    double qty = 0;
    double rate = 0;
    double disc = 0;    // Disc1Val
    double amount = 0;  // Qty * Rate - Disc1Val
};

class Job {
public:
    Job(AppState& st, QString fileName);
    virtual ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Prints the document of the request and sends the file.
    void Printing(const PrintRequest& req);
    QString printPath() const;

protected:
    // Writes the document; a kind the layout does not print writes nothing.
    virtual void print() = 0;

    void WriteLine(const QString& line = {});
    void blankLines(int n);
    // The bottom margin: one `line` for each of its lines.
    void writeBottomMargin(const QString& line);
    int capacity() const { return kPageLines - m_fixed; }

    // Items of the document in line order, with their product names.
    QList<Item> readItems();
    QList<Item> readItems(long long spId);
    // Adds the item to the running totals, the net total and the discount total.
    virtual void count(const Item& item);
    // The item lines: each item's line, then the rest of its name in pieces
    // of `width` after `prefix`, every body line followed by the page test.
    // A full page breaks when an item or name text follows, so no line runs
    // past the body. Filling lines follow the last item.
    // `firstWidth` is the part of the name on the item line, when it differs.
    void writeItems(int width, const std::function<QString(const Item&)>& itemLine, const QString& prefix,
                    const std::function<void()>& pageBreak, int firstWidth = 0);
    // The same for the given items, without the filling lines.
    void writeItemList(const QList<Item>& items, int width, const std::function<QString(const Item&)>& itemLine,
                       const QString& prefix, const std::function<void()>& pageBreak, int firstWidth = 0);
    // Empty lines up to the end of the body.
    virtual void fillBody();
    // A line the layout prints below an item's name ("" for none).
    virtual QString extraLine(const Item& item)
    {
        Q_UNUSED(item);
        return {};
    }
    // Opens the next page after a carried-forward block: bottom margin,
    // page number, top margin.
    void nextPage();

    // Fields of the document row, Null giving "" or 0.
    QString doc(const char* column) const;
    double docAmount(const char* column) const;
    QString docNumber() const;  // DocPref followed by DocNo
    QString docDate(const QString& format = QStringLiteral("dd/MM/yyyy")) const;
    // The date of a reference, "" when its number is empty.
    QString refDate(const char* dateColumn, const char* numberColumn) const;

    QString accountName(const QVariant& actId) const;
    QString unitName(const QVariant& unitId) const;
    // "CASH MEMO" for an account of a cash group, else "CREDIT MEMO".
    QString memoTitle() const;
    // The company's name condensed at double width, centred by its printed
    // width in `width` columns.
    QString companyNameLine(int width) const;
    // The document kind's message of the company's message master, condensed
    // in 80 columns; an empty line without one.
    void messageLine();
    // The amount in words followed by " Only".
    static QString words(double amount);
    // The first `width` characters of the words, and "_" when they go on.
    static QString wordsHead(const QString& words, int width);

    // A first-page header begins: page number, body count, top margin.
    void startPage();
    QString pageNoText(int width) const;

    // Lines of the 80-column bills.
    QString addressLine() const;  // city, phone and the company's second phone
    QString heads(const QString& unit) const;
    QString itemLine(const Item& item);
    QString carryLine(const QString& caption) const;  // " C/F " or " B/F "
    QString totalsLine() const;                       // discount, quantity and net total
    // " Bill No.: " with the challan reference, and the customer with the order.
    QString billNoLine() const;
    QString customerLine(const QString& name) const;

    AppState& m_st;
    PrintRequest m_req;  // the document printed, set by Printing
    QSqlRecord m_doc;
    int m_top = 0;
    int m_bottom = 0;
    int m_fixed = 0;  // fixed-line total
    int m_pageNo = 0;
    int m_bodyLines = 0;
    int m_serial = 1;
    double m_runQty = 0;
    double m_runAmt = 0;
    double m_netTotal = 0;
    double m_discTotal = 0;
    QString m_pending;     // the current item's name still to print
    QString m_marginLine;  // what each margin line of a page break holds

private:
    QString m_fileName;
    QFile m_file;
};

}  // namespace RetailBill
