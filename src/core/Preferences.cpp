/*
 * Describes each preference as a Flag, which ties a control name to one character of an option
 * string, and moves values between those strings and a table keyed by control name. In a Flag,
 * which is 1 to 3 for the company strings and 0 for the form string. ValueOf reads one flag from a
 * string; ApplyCompany and ApplyForm return changed strings without storing them. For a company
 * the path is LoadCompany, ApplyCompany, then SaveCompany.
 */
#include "core/Preferences.h"

#include "core/Options.h"

namespace Preferences {

namespace {

Flag combo(int which, int pos, const char* name, const char* group, const char* caption, QList<Choice> choices,
           const char* fallback = "")
{
    Flag f;
    f.which = which;
    f.pos = pos;
    f.name = QString::fromLatin1(name);
    f.group = QString::fromLatin1(group);
    f.caption = QString::fromLatin1(caption);
    f.choices = std::move(choices);
    f.fallback = QString::fromLatin1(fallback);
    // An empty fallback means the first choice, so the list must not be empty then. cboRoundStyle
    // thus falls back to "1", while cboCtrlSalRate has to name "1" itself because its list starts
    // with "0".
    if (f.fallback.isEmpty())
        f.fallback = f.choices.first().value;
    return f;
}

// Ticked is "1", unticked "0"; any other character reads as the fallback.
Flag check(int which, int pos, const char* name, const char* group, const char* caption, const char* fallback = "0")
{
    // The two choices carry no captions; they are there so that ValueOf can read a tick box the
    // same way as a list.
    Flag f = combo(which, pos, name, group, caption,
                   {{QStringLiteral("0"), QString()}, {QStringLiteral("1"), QString()}}, fallback);
    f.check = true;
    return f;
}

Choice c(const char* value, const char* caption) { return {QString::fromLatin1(value), QString::fromLatin1(caption)}; }

QList<Choice> printModes()
{
    return {c("0", "Text file to the printer"), c("1", "Report to the printer"), c("2", "Report on the screen"),
            c("3", "Ask each time")};
}

}  // namespace

// The first two arguments of an entry are the string and the position: combo(1, 18, ...) is
// character 18 of NewRes1. They must agree with the positions Options::CompanyOptionsFrom reads,
// or a setting would be saved where nothing looks for it.
const QList<Flag>& CompanyFlags()
{
    static const QList<Flag> flags{
        // Rates
        combo(1, 18, "cboSalRateSys", "Sales rates", "Sales rate pick-up system",
              {c("0", "1. Pick rate from purchase"), c("9", "2. Pick rate from general rate definition"),
               c("A", "3. Pick rate from party's rate definition"),
               c("C", "4. Pick rate from account group wise definition"),
               c("D", "5. Sales rate as per charity scheme.")}),
        combo(1, 11, "cboNoCtrlOffRate", "Sales rates", "Sales rate of products without batch numbers",
              {c("0", "No rate"), c("1", "Latest purchase rate"), c("2", "Master rate"), c("3", "Party rate"),
               c("4", "Account group wise rate")}),
        combo(1, 27, "cboDiscPickUp", "Sales rates", "Discount pick-up",
              {c("0", "No discount pick-up"), c("1", "General discount definition"),
               c("3", "Account group wise discount")}),
        check(1, 36, "chkProtectSalRate", "Sales rates", "Ask the edit / delete password before a sales rate is typed"),
        combo(2, 39, "cboCtrlSalRate", "Sales rates", "Sales rate below the purchase rate",
              {c("0", "Refuse a sales rate below the purchase rate"), c("1", "Allow any sales rate")}, "1"),
        check(1, 23, "chkAutoUpGenRate", "Sales rates", "Update the general rates when a bill is saved"),
        check(1, 24, "chkAutoUpPrtyRate", "Sales rates", "Update the party's rates when a bill is saved"),
        combo(3, 2, "cboPurRateSys", "Purchase", "Purchase rate pick-up",
              {c("0", "Pick up as per standard system"), c("1", "Pick up from account group wise definition"),
               c("2", "Pick up from master general rates.")}),
        check(1, 3, "chkAutoUpPurRate", "Purchase", "Record the supplier of a product when a purchase is saved"),
        // Bills
        combo(1, 4, "cboRoundCode", "Bills", "Round the bill amount to",
              {c("0", "No rounding"), c("1", "0.05"), c("2", "0.10"), c("3", "0.20"), c("4", "0.25"), c("5", "0.50"),
               c("6", "One rupee")}),
        combo(1, 5, "cboRoundStyle", "Bills", "Rounding style", {c("1", "Full Rounding"), c("2", "Half Rounding")}),
        combo(1, 8, "cboNegStock", "Bills", "Quantity above the stock",
              {c("0", "Allow negative stock"), c("1", "Refuse negative stock"), c("2", "Ask each time")}),
        check(2, 47, "chkDefQtyOne", "Bills", "A new bill line starts with quantity 1"),
        check(3, 4, "chkBillFromDC", "Bills", "Wholesale bills only from delivery challans"),
        // Only "0" lets a product repeat; a shorter string refuses too.
        check(1, 7, "chkNoDupOpStk", "Bills", "Refuse a product on more than one opening stock line", "1"),
        check(1, 2, "chkPrdNoCtrl", "Bills", "Products made by the opening stock import have batch numbers"),
        check(1, 43, "chkCommonCounter", "Bills", "This company takes part in the common counter"),
        // Printing
        combo(1, 35, "cboWsPrintMode", "Printing", "Print of wholesale bills, challans and purchase returns",
              printModes()),
        combo(2, 26, "cboRtPrintMode", "Printing", "Print of walk-in (retail) bills", printModes()),
    };
    return flags;
}

// Positions here must agree with Options::FormOptionsFrom. cboTaxOnWhat offers no "0", so a string
// without that character shows as "1", tax on MRP.
const QList<Flag>& FormFlags()
{
    static const QList<Flag> flags{
        combo(0, 4, "cboTaxPos", "Tax options", "Where the tax is computed",
              {c("0", "Not defined"), c("1", "Tax in footer."), c("2", "Tax in products")}),
        combo(0, 6, "cboTaxOnWhat", "Tax options", "Tax is computed on",
              {c("1", "Tax on MRP"), c("2", "Tax on Rate.")}),
        check(0, 12, "chkAddOthInTax", "Tax options", "\"Add other\" is taxed (added before the tax)"),
        combo(0, 2, "cboDiscOpt", "Discount options", "How the discount is calculated",
              {c("0", "Not defined"), c("1", "Percent of the gross amount"),
               c("2", "Amount per unit of the second quantity"), c("3", "Amount per unit of quantity")}),
        combo(0, 5, "cboFreeQtyOpt", "Free Qty Option", "Free quantity",
              {c("0", "Not defined"), c("1", "Free quantity is given"), c("2", "No free quantity (column hidden)")}),
        combo(0, 10, "cboTaxExempted", "Exempted Rate Option", "Exempted rate",
              {c("0", "Not defined"), c("1", "Exempted rate is used"), c("2", "No exempted rate")}),
        combo(0, 20, "cboAddOthOpt", "Other options", "Add-on column",
              {c("0", "No add-on column"), c("1", "Add other"), c("2", "Add On FG")}),
        combo(0, 17, "cboDecInRate", "Other options", "Decimals in rates",
              {c("0", "Two decimals"), c("1", "1"), c("2", "2"), c("3", "3"), c("4", "4"), c("5", "5"), c("6", "6")}),
    };
    return flags;
}

QString SetChar(const QString& s, int pos, QChar ch)
{
    QString out = s;
    // Fills the gap with zeros so that the character lands on its position: SetChar("12", 5, 'A')
    // gives "1200A". A filled position is no longer missing, which matters where OptChar tells "0"
    // from "", as at position 7 of NewRes1. pos must be at least 1.
    while (out.size() < pos)
        out += QLatin1Char('0');
    out[pos - 1] = ch;
    return out;
}

QString ValueOf(const Flag& f, const QString& stored)
{
    const QString ch = Options::OptChar(stored, f.pos);
    // Ignores case but returns the choice's own spelling, so a stored "a" selects "A" in
    // cboSalRateSys. A position past the end gives "", which matches no choice and ends in the
    // fallback.
    for (const Choice& c : f.choices)
        if (c.value.compare(ch, Qt::CaseInsensitive) == 0)
            return c.value;
    return f.fallback;
}

namespace {
QString applyFlags(QString s, int which, const QList<Flag>& flags, const QHash<QString, QString>& values)
{
    for (const Flag& f : flags) {
        // A flag without an entry in values keeps its stored character, so a caller may pass only
        // the settings it changes.
        if (f.which != which || !values.contains(f.name))
            continue;
        const QString v = values.value(f.name);
        // One position holds one character, so only the first of the value is stored. An empty
        // value becomes '0', not the flag's fallback.
        s = SetChar(s, f.pos, v.isEmpty() ? QLatin1Char('0') : v.at(0));
    }
    return s;
}
}  // namespace

CompanyStrings LoadCompany(Connection& sys, int newId)
{
    // Each call reads the company row again and keeps one of its three strings.
    return {Options::ReadCompanyString(sys, newId, 1), Options::ReadCompanyString(sys, newId, 2),
            Options::ReadCompanyString(sys, newId, 3)};
}

CompanyStrings ApplyCompany(const CompanyStrings& current, const QHash<QString, QString>& values)
{
    CompanyStrings out;
    out.res1 = applyFlags(current.res1, 1, CompanyFlags(), values);
    // Writes character 43 back unchanged; the point is the padding, which brings a shorter string
    // up to 43 characters.
    out.res1 = SetChar(out.res1, 43, out.res1.size() >= 43 ? out.res1.at(42) : QLatin1Char('0'));
    // Cuts the string to exactly 43 characters and sets positions 6 and 25, which have no flag, to
    // '0'. Position 43 is the highest flag of NewRes1; one added beyond it would be lost here
    // unless the cut moves too.
    out.res1 = SetChar(SetChar(out.res1.left(43), 6, QLatin1Char('0')), 25, QLatin1Char('0'));
    out.res2 = applyFlags(current.res2, 2, CompanyFlags(), values);
    // Pads NewRes2 to at least 48 characters in the same way, but a longer string keeps its tail.
    out.res2 = SetChar(out.res2, 48, out.res2.size() >= 48 ? out.res2.at(47) : QLatin1Char('0'));
    // NewRes3 has no fixed length: it grows only as far as the highest flag written.
    out.res3 = applyFlags(current.res3, 3, CompanyFlags(), values);
    return out;
}

void SaveCompany(Connection& sys, int newId, const CompanyStrings& s)
{
    Transaction tr(sys);
    // All three strings are overwritten in one statement, so s must be complete, as ApplyCompany
    // returns it from the loaded strings; a field left empty would wipe that string.
    sys.exec(QStringLiteral("UPDATE NewMst SET NewRes1 = ?, NewRes2 = ?, NewRes3 = ? WHERE NewId = ?"),
             {s.res1, s.res2, s.res3, newId}, QStringLiteral("Save preferences"));
    tr.commit();
}

QString ApplyForm(const QString& current, const QHash<QString, QString>& values)
{
    // No position is forced here, unlike in ApplyCompany. Setting only cboDecInRate to "3" on an
    // empty string gives sixteen zeros and a 3.
    return applyFlags(current, 0, FormFlags(), values);
}

}  // namespace Preferences
