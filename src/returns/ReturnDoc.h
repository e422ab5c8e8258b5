// The sales return taken inside a bill: its 49-column line grid, the line
// arithmetic, the loading of stored lines and the pending return kept in the
// work database (SPT, SPDetT) until the bill around it is saved.
#pragma once

#include "core/AppState.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace ReturnDoc {

inline constexpr int KindReturn = 96;
inline constexpr int KindWholesale = 93;
inline constexpr int ColCount = 49;

enum Col : int {
    ColSr = 0,
    ColCode = 1,
    ColName = 2,
    ColBatch = 3,
    ColMfg = 4,
    ColBestBefore = 5,
    ColExpiry = 6,
    ColUnit = 7,
    ColQty = 8,
    ColFreeQty = 9,
    ColQty2 = 10,
    ColQty3 = 11,
    ColRate = 12,
    ColActRate = 13,
    ColAmount = 14,
    ColDisc1Rate = 15,
    ColDisc1Val = 16,
    ColDisc2Rate = 17,
    ColDisc2Val = 18,
    ColTaxType = 19,
    ColCgstRate = 20,
    ColCgstVal = 21,
    ColSgstRate = 22,
    ColSgstVal = 23,
    ColIgstRate = 24,
    ColIgstVal = 25,
    ColCessRate = 26,
    ColCessVal = 27,
    ColAddOnFG = 28,
    ColAddOth = 29,
    ColLessOth = 30,
    ColTotAmt = 31,
    ColPrdId = 32,
    ColTotQty = 33,
    ColUnitId = 34,
    ColNoCtrl = 35,
    ColBasRate = 36,
    ColPrdEntId = 37,
    ColMrp = 38,
    ColTaxId = 39,
    ColMrpBas = 40,
    ColProfit = 41,
    ColPurRate = 42,
    ColDcNo = 43,
    ColDcId = 44,
    ColLoadedQty = 45,
    ColLoadedDisc2 = 46,
    ColUnit2 = 47,
    ColUnit3 = 48,
};

// Editor of a column: text, numbers only, a list, none, a date.
enum EditKind : int { EditText = 0, EditNumber = 1, EditList = 2, EditReadOnly = 3, EditDate = 4 };
int EditKindOf(int col);

// The grid's header captions, each padded with its blanks; a leading ">"
// right-aligns the column. Column 48 has no caption.
QStringList GridHeaders(const AppState& st, int addOthOpt);
// Columns hidden from the start (width 0) under the settings.
QList<int> HiddenColumns(int taxPos, int addOthOpt);

// The tax-type list of the grid, in list order, with its codes.
struct TaxItem {
    int code = 0;
    QString name;
};
const QList<TaxItem>& TaxTypes();
QString TaxTypeName(int code);  // "" for a code not in the list

// Entry-form options of the sales window and the company's rate choices.
struct Settings {
    int taxPos = 0;     // 1 tax in the footer, 2 tax on the lines
    int taxOnWhat = 0;  // 2 tax on the rate, else on the MRP
    int decInRate = 0;  // decimals of rates, 0 two
    int addOthOpt = 0;  // 1 add-other column, 2 tax on free goods in Add On FG
    QString salRateSys;
    int discPickUp = 0;
};
Settings ReadSettings(AppState& st);

// What the bill hands over: its date, party, godown and cost centre.
struct Header {
    QDate docDate;
    long long partyId = 0;
    QString partyName;
    long long gdnId = 0;
    long long costId = 0;
};

// One grid row on the typed trade line; a table maps each grid column to a
// field. The line keeps, per column, the decimals a figure is shown with
// (-1: as a plain number), so "9.00" typed shows "9.00".
struct Line : TradeLine {
    Line() { dec.fill(-1); }
    std::array<qint8, ColCount> dec;

    // The grid's cells by column, for its model and the edited cell only;
    // the line rules, the window's checks and the writer name the field
    // (l.setNum(&TradeLine::qty, ...)), which finds its column for the
    // decimals. A figure's column reads and writes its number directly.
    using Field = TradeLines::Field;
    QVariant cell(int col) const;
    void setCell(int col, const QVariant& v);
    // The grid's column of a field; -1 for a field the grid does not show.
    static int colOf(Field field);
    // The field a column shows; none outside the grid.
    static Field fieldOf(int col);
    // The number a cell's text begins with; 0 for an empty or other text.
    double num(int col) const;
    double num(const QVariant& v) const;
    QString text(int col) const { return CellText(col); }
    QString text(Field field) const;
    QString CellText(int col) const;
    // A cell's text with the decimals given (less than 0: as the number is).
    static QString text(const QVariant& v, int decimals);
    bool empty(int col) const { return CellText(col).isEmpty(); }
    bool empty(Field field) const { return text(field).isEmpty(); }
    // Rounded to the decimals written (0 or less: two, as the amounts are);
    // plain: kept as it is. The decimals are the grid's, kept per column; a
    // field the grid does not show is written all the same.
    void setNum(int col, double v, int decimals = 0);
    void setNum(Field field, double v, int decimals = 0);
    void setPlain(int col, double v);
    void setPlain(Field field, double v);
    void setText(Field field, const QString& t) { field.set(*this, t); }
    // A number column keeps the number and shows it with the decimals typed.
    void setText(int col, const QString& t);
    void setDate(Field field, const QDate& d) { field.set(*this, d); }
    void clear(Field field) { field.set(*this, QVariant()); }
    int taxId() const { return int(taxCode.value_or(0)); }
    bool isBatch() const { return keepsBatches(); }
};

// A new entry line numbered sr.
Line EntryLine(int sr);

// --- line arithmetic

// A line's total: rate x qty - disc, plus the taxes when they are on the
// lines (not for a tax-included type under tax on MRP), plus Add On FG.
double CalTotAmt(double rate, double qty, double disc, double tax, int taxId, int taxPos, int mrpRate, double addOnFG,
                 double addOth, double lessOth);
void CalLineTotAmt(const Settings& s, Line& l);
// Sum of Tot Amount over the lines (the caller leaves out the entry line).
double CalNet(const QList<Line>& lines);

// The four taxes, in the order of TradeLines::TaxFields.
enum class Tax { Cgst, Sgst, Igst, Cess };

// The validators of the discount and tax columns (15 to 28); false refuses
// the typed value, nothing written.
bool ValidateAmountCell(const Settings& s, Line& l, int col, const QString& typed);
// The tax-type list's choice (code 0: the list text was empty).
void TaxTypeChosen(const Settings& s, Line& l, int code);

// --- checks that read the masters and the stock

struct Ctx {
    AppState& st;
    Settings set;
    Header hdr;
};

// (Rate - purchase rate in the line's unit) x qty.
double CalProfit(AppState& st, long long prdId, double purRate, double rate, double qty, int unitId);

// The checks of Qty, Free Qty, Rate and Amount on rows[row] (the line rows
// without the entry line may be passed; rows are read for the batch limit).
bool ValidateQtyCell(Ctx& c, QList<Line>& rows, int row, int col, const QString& typed);
// Column 1 to 28 after Enter in the text editor; column 1 is the product code.
bool ValidateGridCell(Ctx& c, QList<Line>& rows, int row, int col, const QString& typed);

// The units of a product: short name and id.
struct Unit {
    int id = 0;
    QString name;
};
QList<Unit> UnitsOf(AppState& st, long long prdId);
// The unit typed in the unit list; false when it is not one of the list's
// (the message is shown), nothing changed. An empty text clears the unit.
bool UnitChosen(Ctx& c, Line& l, const QList<Unit>& list, const QString& typed);

// --- product entry

// The product of the typed code filled into rows[row]; false (with the
// message) when no product has the code. An empty code removes a line that
// is not the entry line. A new entry line follows a filled entry line.
bool ValidProductCode(Ctx& c, QList<Line>& rows, int row, const QString& typed);
// The product chosen by name filled into rows[row].
void ProductChosen(Ctx& c, QList<Line>& rows, int row, long long prdId, const QString& name, const QString& code,
                   int unitId);
// Removes rows[row]: the lines below move up whole under the serials of
// the rows they move into.
void DeleteGridRow(QList<Line>& rows, int row);

// --- stored returns

// A stored return or bill as the window shows it.
struct Shown {
    long long spId = 0;
    QString docPref;
    QString docNo;
    QDate docDate;
    QList<Line> lines;  // without the entry line
};
// The pending return of this company and year; nullopt when it has no lines.
std::optional<Shown> ReadPending(Ctx& c, long long spIdTemp);
std::optional<Shown> ReadPendingByNo(Ctx& c, const QString& prefix, long long docNo);
// A saved return of kind 96, or any document, from the year database.
std::optional<Shown> ReadSaved(Ctx& c, long long linkId);
std::optional<Shown> ReadDocument(Ctx& c, long long spId);

// The prefix of the latest pending return (the last saved of its day), and the
// next pending number of a prefix.
QString LatestPendingPrefix(AppState& st);
// The statement LatestPendingPrefix runs, for its plan.
QString LatestPendingPrefixText(AppState& st, QVariantList& params);
long long NextPendingNo(AppState& st, const QString& prefix);

// The wholesale returns of a party in this company and year, in the order
// they were saved, as the search window lists them.
struct Listed {
    long long spId = 0;
    QString docNo;  // prefix and number
    QString party;
    QDate docDate;
};
QList<Listed> PartyReturns(AppState& st, long long actId, const QString& step);

// Row (0-based among the line rows) refused by the checks of the save, with
// its message shown; -1 when every line is acceptable.
int ValidateReturn(const QList<Line>& lines);

struct SaveInput {
    bool saveAsNew = true;
    long long spIdTemp = 0;  // the pending return to rewrite
    QString docPref;
    long long docNo = 0;
    QList<Line> lines;  // without the entry line
};
struct SaveResult {
    enum Status { Saved, Vanished, Busy };
    Status status = Saved;
    long long spId = 0;
    long long docNo = 0;
    double total = 0;
    int collisions = 0;  // saves started again after another station took the id
};
// One transaction on the work database; a key taken meanwhile by another
// station starts the save again under fresh ids.
SaveResult SaveTempReturn(Ctx& c, const SaveInput& in);

// Copies the saved return into the pending tables as a new pending return;
// its SPId, 0 when there is no such return.
long long PopTempSpSpDet(AppState& st, long long linkId);

}  // namespace ReturnDoc
