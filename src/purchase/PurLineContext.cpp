/*
 * Gives the line routines their access to the window's questions, stock test and tax types. A
 * function set in the Context replaces the real message box or database test, so the routines can
 * run without either.
 */
#include "purchase/PurLineContext.h"

#include "stock/StockSql.h"
#include "stock/mdlPhrmTmp.h"

using namespace PurchaseDoc;

namespace PurLineContext {

Context::Context(AppState& s) : st(s) {}

Msg::Button Context::askUser(const Msg::Box& box) const { return ask ? ask(box) : Msg::show(box); }

bool Context::batchHolds(const PurLine& line, int unitId, double qty) const
{
    // A replacement decides alone; the year connection is then not touched.
    if (allowEditDel)
        return allowEditDel(line, unitId, qty);
    return mdlPhrmTmp::AllowEditDel(st, StockSql::year(st), st.gintNewId, st.gintOldId, stockDate, gdnId, st.gintLocId,
                                    unitId, line.prdId(), line.prdEntId.value_or(0), QString::number(spId), docKind,
                                    qty);
}

int Context::applicableTaxType(const PurLine& line) const
{
    // The settings choose between the footer's type and the line's own, so callers need not know
    // where the tax sits.
    return PurLineAmounts::ApplicableTaxType(line, settings, footer);
}

const QList<TradeDoc::Item>& LineTaxTypes()
{
    // Built once and kept until the program ends, so the returned reference stays valid. Code 6 is
    // the one PurLineAmounts treats as tax included.
    static const QList<TradeDoc::Item> types{{4, QStringLiteral("GST")},
                                             {1, QStringLiteral("VATE")},
                                             {2, QStringLiteral("CST")},
                                             {3, QStringLiteral("LST")},
                                             {6, QStringLiteral("VATI")}};
    return types;
}

QString TaxTypeName(int code)
{
    for (const TradeDoc::Item& it : LineTaxTypes())
        if (it.id == code)
            return it.name;
    return {};
}

Msg::Box Info(const QString& text, const QString& title, Msg::Icon icon)
{
    return Msg::Box{title, text, icon, Msg::Ok, Msg::Ok};
}

}  // namespace PurLineContext
