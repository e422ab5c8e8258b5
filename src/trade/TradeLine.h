// One line of a trade document (purchase, sales, returns and the stock
// transfer), named by what it holds. Each grid binds its columns to these
// fields as TradeLines::Field (read by Cell, written by SetCell or setCell);
// the line rules, the validators and the writers name the fields, and so do
// the batch pop-ups. A column number is left only where the grid says which
// cell was edited or shown, and the validators choose their check by it.
#pragma once

#include "core/LibFun01.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// Every id is an optional id: none while its cell is empty (each grid starts
// a line with its id cells empty, and an emptied cell reads back empty), 0
// being a value of its own (a loaded line that came from no challan). No id
// is a plain qint64, as each is unset on a new line. Readers and writers take
// prdId() or value_or(0) (0 as the saves always wrote for none); an optional
// does not convert to QVariant, nor to a record's column, so it cannot be
// bound or written as it stands. The line's number (sr) is typed the same
// way. Every quantity, rate, discount, tax and amount a grid shows is a
// Number, an optional double: none while its cell is empty (a new line's
// cells are empty and an emptied one shows empty again; an empty rate box is
// not a zero rate), 0 a value of its own. Readers take value_or(0), as every
// rule and save read an empty cell, and compare that (an optional compares
// as less than every number). The working figures no one types (the batch's
// balance, the rates per base unit, the profit) are Numbers too: each is a
// column of some grid, hidden or not, and an emptied cell reads back empty.
// A cell hands a number field a number: text typed in the grid stays in the
// grid's edit buffer until the validator has checked it. Texts are QString
// (null for an empty cell), the manufacturing and challan dates QDate
// (invalid for none: text typed that is no date stays in the grid's editor),
// the batch flag an optional bool (none until the product is read), the
// tax kind a LineTaxKind (none for an empty cell) and the tax code an
// optional code of the family's own list (its meaning differs by family,
// said at the field). The stock beside the line and the pack are QString,
// the text the grid shows ("12.00 Strip", "10's"): no rule reads a figure
// from them. The balance a rule checks is available (the challan, the
// returns, the batch pop-ups and a batch in a new unit read it there); the
// pack's figure, which its row keeps, is packQty. The expiry is a
// LineExpiry: a day, none, or a text that is no day kept as it came (a
// batch row's stored "NA"); a typed expiry is checked before it reaches the
// line (the date boxes, the purchase's expiry check reading "12/27" or
// "MM/yyyy"). The best-before months are a Number (none for a batch
// without them, 0 being the manufacturing date). Typed besides: edited.

// The tax kind a line names, as the windows' tax lists name it. The kind goes
// by its name: the code beside it (taxCode) means different kinds in
// different families (4 is GST in sales, RST in the transfer). A text outside
// the lists (blank, or one a grid was handed) is kept as it came, so a cell
// reads back as it was; none is an empty cell.
struct LineTaxKind {
    enum class Kind { None, Gst, Vat, Vate, Cst, Lst, Rst, Vati, STax, Other };
    Kind kind = Kind::None;
    QString other;  // the text of an Other kind

    static LineTaxKind Of(const QString& text)
    {
        if (text.isNull())
            return {};
        for (const auto& [k, name] : Names)
            if (text == QLatin1String(name))
                return {k, {}};
        return {Kind::Other, text};
    }
    QString text() const
    {
        if (kind == Kind::Other)
            return other;
        for (const auto& [k, name] : Names)
            if (k == kind)
                return QString::fromLatin1(name);
        return {};
    }
    bool isNone() const { return kind == Kind::None; }
    bool operator==(const LineTaxKind&) const = default;

    static constexpr std::pair<Kind, const char*> Names[] = {
        {Kind::Gst, "GST"}, {Kind::Vat, "VAT"}, {Kind::Vate, "VATE"}, {Kind::Cst, "CST"},
        {Kind::Lst, "LST"}, {Kind::Rst, "RST"}, {Kind::Vati, "VATI"}, {Kind::STax, "S.Tax"}};
};

// A line's expiry: the batch's expiry day, none for an empty cell, or a
// text that is no day in the grids' forms, kept as it came (a batch row or
// an imported file may hold "11/2028" or "NA"). A day shows as the batch
// rows keep it ("dd/MMM/yyyy"), or as the text it came as when that was
// another form (an imported sheet's "31/12/2027"), so a cell shows what it
// was handed; each writer writes the day in the rows' form. Text typed in a
// grid is checked by its date box or the purchase's expiry check before it
// reaches the line.
struct LineExpiry {
    QDate date;     // valid when the expiry is a day
    QString other;  // the text as it came, when it is no day or a day in another form; else null

    LineExpiry() = default;
    LineExpiry(const QDate& d) : date(d) {}
    // A stored or handed text: a day in the grids' forms, else kept.
    LineExpiry(const QString& text);
    static LineExpiry Of(const QVariant& v);

    bool isNone() const { return !date.isValid() && other.isNull(); }
    // As the cell shows it: the text it came as, else the day (null for none).
    QString text() const { return other.isNull() && date.isValid() ? dayText(date) : other; }
    static QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd/MMM/yyyy")); }
    bool operator==(const LineExpiry&) const = default;
};

struct TradeLine {
    using Number = std::optional<double>;
    // product
    std::optional<qint64> sr;  // the line's number in the grid; none until numbered
    QString code, name, hsn;
    std::optional<qint64> productId;  // PrdId; none on a line without a product
    // PrdNoCtrl: "1" the product keeps batches, "0" it does not; none until
    // the product is read (an empty cell)
    std::optional<bool> batchControl;
    // unit
    QString unit;
    std::optional<qint64> unitId;  // none until a unit is chosen
    // batch and its dates
    QString batch;
    QDate mfgDate;      // none (invalid) until one is given
    Number bestBefore;  // months from the manufacturing date to the expiry
    LineExpiry expiry;
    std::optional<qint64> prdEntId;  // the batch row's id; none before a batch is chosen
    // The balance beside the line as the grid shows it ("12.00 Strip", or
    // the bare figure); shown text only: the figure a rule reads is available.
    QString stock;
    // quantities
    Number qty, freeQty;
    // rates
    Number rate, actualRate, mrp;
    Number stockistRate, retailRate;
    // discounts
    Number discRate, discVal, disc2Rate, disc2Val;
    Number addLess;  // the purchase line's add column
    // tax: the type's name and code, then CGST (or the one tax before GST),
    // SGST, IGST and cess
    LineTaxKind taxType;
    // The tax type's code as the family's own list numbers it (the code its
    // rows keep in PrdExt5); none until a tax type is chosen or read. The
    // codes differ by family: sales 1 VAT, 2 CST, 3 LST, 4 GST, 9 S.Tax;
    // purchase 1 VATE, 2 CST, 3 LST, 4 GST, 6 VATI; the standard sales bill
    // 1 VAT, 2 CST, 3 LST, 4 RST; the pharmacy bill, the challans, the
    // returns and the transfer 1 VATE, 2 CST, 3 LST, 4 RST, 6 VATI (the
    // in-bill return 9 S.Tax too). 6 is tax included in the rate wherever it
    // is listed.
    std::optional<qint64> taxCode;
    Number taxRate, taxVal, sgstRate, sgstVal, igstRate, igstVal, cessRate, cessVal;
    // amounts
    Number amount, totAmount;
    // the saved line's id; none on a line not saved yet
    std::optional<qint64> spDetId;
    // the goods received note a purchase line was copied from; none on a
    // line typed in
    QString grnNo;
    std::optional<qint64> grnId;
    // the line's own godown (a window with a godown on each line); none
    // before one is chosen
    QString godown;
    std::optional<qint64> gdnId;

    // --- what a sales line holds besides
    // the quantity in the product's second and third units, and the pack
    Number qty2, qty3;
    // The sales grid's Pack column (the packing), as typed or as the stored
    // row gave it; shown only.
    QString pack;
    // The pack's figure, which the row keeps (Qty2): the number the typed
    // text begins with, or the stored figure; none for an empty cell.
    Number packQty;
    // the product's second and third units' ids and its base unit's id
    std::optional<qint64> unit2, unit3;
    std::optional<qint64> baseUnitId;  // none until the product is read; 0 when it has none
    Number available;                  // the batch's or product's balance, the figure beside the line
    Number savedQty;                   // quantity and free of the saved line, for the stock check
    Number savedDisc2;                 // the saved line's second discount value
    bool edited = false;               // the line was changed after loading (its cell shows "1")
    // add-on free goods, add other and less other of the line
    Number addOnFree, addOther, lessOther;
    // the rate per base unit, the MRP per base unit, the purchase and landing
    // rates of the batch and the line's profit
    Number basRate, mrpPerBase, purRate, landRate, profit;
    // the delivery challan a sales line was copied from; none on a line
    // typed in, 0 on a loaded line that came from none
    QString dcNo;
    std::optional<qint64> dcId;
    QDate dcDate;

    long long prdId() const { return productId.value_or(0); }
    bool isProduct() const { return prdId() > 0; }
    bool keepsBatches() const { return batchControl.value_or(false); }
    bool operator==(const TradeLine&) const = default;
};

namespace TradeLines {

// A field as a grid cell shows it and takes it back: the one place where a
// field's type meets the cell's QVariant. An empty cell is a null QVariant.
inline QVariant ToCell(const QVariant& v) { return v; }
inline void FromCell(QVariant& f, const QVariant& v) { f = v; }
inline QVariant ToCell(double v) { return v; }
inline void FromCell(double& f, const QVariant& v) { f = LibFun01::Val(v); }
inline QVariant ToCell(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }
inline void FromCell(std::optional<double>& f, const QVariant& v)
{
    f = v.isNull() || v.toString().trimmed().isEmpty() ? std::nullopt : std::optional<double>(LibFun01::Val(v));
}
inline QVariant ToCell(qint64 v) { return v; }
inline void FromCell(qint64& f, const QVariant& v) { f = qint64(LibFun01::Val(v)); }
inline QVariant ToCell(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }
inline void FromCell(std::optional<qint64>& f, const QVariant& v)
{
    f = v.isNull() || v.toString().trimmed().isEmpty() ? std::nullopt : std::optional<qint64>(qint64(LibFun01::Val(v)));
}
// A text's cell is empty (a null QVariant) for a null text.
inline QVariant ToCell(const QString& v) { return v.isNull() ? QVariant() : QVariant(v); }
inline void FromCell(QString& f, const QVariant& v) { f = v.toString(); }
// A date cell taken back: a date, or a text in one of the grids' forms;
// any other text (typed but no date) is none. Its cell is empty for none.
inline QDate DateOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QString t = v.toString().trimmed();
    for (const char* f : {"dd/MMM/yyyy", "dd/MM/yyyy", "dd-MMM-yyyy", "dd-MM-yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}
inline QVariant ToCell(const QDate& v) { return v.isValid() ? QVariant(v) : QVariant(); }
inline void FromCell(QDate& f, const QVariant& v) { f = DateOf(v); }
// The expiry's cell: empty for none, else its text (a day as the batch
// rows keep it).
inline QVariant ToCell(const LineExpiry& v) { return v.isNone() ? QVariant() : QVariant(v.text()); }
inline void FromCell(LineExpiry& f, const QVariant& v) { f = LineExpiry::Of(v); }
}  // namespace TradeLines

inline LineExpiry::LineExpiry(const QString& text) : date(TradeLines::DateOf(text))
{
    if (!date.isValid() || text != dayText(date))
        other = text;
}

inline LineExpiry LineExpiry::Of(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return LineExpiry(v.toString());
}

namespace TradeLines {

// A product's PrdNoCtrl as the line's flag: it keeps batches when "1".
inline bool KeepsBatches(const QVariant& noCtrl) { return noCtrl.toString().trimmed() == QLatin1String("1"); }
// The batch flag's cell: empty for none, else "1" or "0".
inline QVariant ToCell(const std::optional<bool>& v)
{
    return v ? QVariant(*v ? QStringLiteral("1") : QStringLiteral("0")) : QVariant();
}
inline void FromCell(std::optional<bool>& f, const QVariant& v)
{
    f = v.isNull() || v.toString().trimmed().isEmpty() ? std::nullopt : std::optional<bool>(LibFun01::Val(v) == 1);
}
// A flag's cell is "1" or empty.
inline QVariant ToCell(bool v) { return v ? QVariant(QStringLiteral("1")) : QVariant(); }
inline void FromCell(bool& f, const QVariant& v) { f = LibFun01::Val(v) == 1; }
// The tax kind's cell: empty for none, else its name (or the text kept).
inline QVariant ToCell(const LineTaxKind& v) { return v.isNone() ? QVariant() : QVariant(v.text()); }
inline void FromCell(LineTaxKind& f, const QVariant& v)
{
    f = v.isNull() ? LineTaxKind() : LineTaxKind::Of(v.toString());
}

// A field of a line (of TradeLine or of a line type built on it) as a grid
// binds its column: compared as the member it names, read and written as
// the cell's QVariant. Null names no field.
template <class L>
class FieldOf {
public:
    constexpr FieldOf() = default;
    constexpr FieldOf(std::nullptr_t) {}
    template <class T, class B>
    requires std::is_base_of_v<B, L>
    constexpr FieldOf(T B::*member) : m_member(static_cast<T L::*>(member)) {}

    QVariant get(const L& l) const
    {
        return std::visit(
            [&l](auto m) {
                if constexpr (std::is_same_v<decltype(m), std::monostate>)
                    return QVariant();
                else
                    return ToCell(l.*m);
            },
            m_member);
    }
    void set(L& l, const QVariant& v) const
    {
        std::visit(
            [&](auto m) {
                if constexpr (!std::is_same_v<decltype(m), std::monostate>)
                    FromCell(l.*m, v);
            },
            m_member);
    }
    // The field itself, when it holds a T.
    template <class T>
    T L::*as() const
    {
        const auto* m = std::get_if<T L::*>(&m_member);
        return m ? *m : nullptr;
    }

    constexpr explicit operator bool() const { return m_member.index() != 0; }
    friend constexpr bool operator==(const FieldOf&, const FieldOf&) = default;

private:
    std::variant<std::monostate, QVariant L::*, double L::*, std::optional<double> L::*, qint64 L::*,
                 std::optional<qint64> L::*, bool L::*, std::optional<bool> L::*, QString L::*, QDate L::*,
                 LineTaxKind L::*, LineExpiry L::*>
        m_member;
};

using Field = FieldOf<TradeLine>;
using Money = std::optional<double> TradeLine::*;

// The four taxes of a line, rate and value: CGST (or the one tax before GST),
// SGST, IGST and cess.
inline constexpr std::pair<Money, Money> TaxFields[] = {{&TradeLine::taxRate, &TradeLine::taxVal},
                                                        {&TradeLine::sgstRate, &TradeLine::sgstVal},
                                                        {&TradeLine::igstRate, &TradeLine::igstVal},
                                                        {&TradeLine::cessRate, &TradeLine::cessVal}};

// With tax in the footer a line carries no tax of its own: its four rates and
// values are 0.
inline void ZeroTaxes(TradeLine& l)
{
    for (const auto& [rate, value] : TaxFields) {
        l.*rate = 0.0;
        l.*value = 0.0;
    }
}

// A cell's text in the grid: empty for an empty cell, else the amount
// formatted, or the number as it is.
inline QString MoneyText(const QVariant& v)
{
    return v.isNull() ? QString() : LibFun01::FormatAmount(LibFun01::Val(v));
}
inline QString NumberText(const QVariant& v) { return v.isNull() ? QString() : QString::number(LibFun01::Val(v)); }
inline QString MoneyText(double v) { return LibFun01::FormatAmount(v); }
inline QString MoneyText(const std::optional<double>& v) { return v ? MoneyText(*v) : QString(); }
inline QString NumberText(double v) { return QString::number(v); }
inline QString NumberText(const std::optional<double>& v) { return v ? NumberText(*v) : QString(); }
// An id's text in the grid: empty for none, else its digits. A tax code is
// written to its row the same way.
inline QString IdText(const std::optional<qint64>& v) { return v ? QString::number(*v) : QString(); }
// A code kept as text in a row (PrdExt5's first digit): none for blank text,
// else the number the text begins with, as the cell takes it.
inline std::optional<qint64> CodeOf(const QString& text)
{
    std::optional<qint64> c;
    FromCell(c, text);
    return c;
}

}  // namespace TradeLines
