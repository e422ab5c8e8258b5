// The unit and tax-type lists of the sales window's grid: filling the unit
// list with the line's product's units and what Enter in either list does to
// the line, and the line profit.
#include "core/LibFun01.h"
#include "sales/LineUnits.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "core/ui/DocSteps.h"
#include "stock/LibStk01.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

using namespace SalesDoc;

namespace {

// Wraps the stock conversion in the shape the line rules take. The state is captured by reference,
// so gintNewId is read at each conversion and the AppState must outlive the returned function.
LineUnits::ConvertRate converter(AppState& st)
{
    return [&st](long long prdId, int frUnit, int toUnit, double rate, int decimals) {
        return LibStk01::ConvertRate(st, st.gintNewId, prdId, frUnit, toUnit, 1, rate, decimals);
    };
}

}  // namespace

// Collects the settings and the footer's tax rate and type at the moment of the call. The options
// are made afresh for each choice, so a footer rate typed just before is the one used.
LineUnits::Options FrmSalesPhrmI::lineUnitOptions() const
{
    LineUnits::Options o;
    o.docKind = intLocalDocId;
    o.taxPos = settings.iTaxPos;
    o.taxOnWhat = settings.iMRPRate;
    o.decRate = settings.intDecRate;
    o.footerTaxRate = LibFun01::Val(TxtSTaxRate->text());
    o.footerTaxType = footerTaxType();
    return o;
}

void FrmSalesPhrmI::FillUnitList(long long prdId)
{
    // The unit is typed or picked.
    CboUnit1->setEditable(true);
    // Cleared ahead of the guarded read, so a read that fails leaves an empty list and not the
    // units of the previous product.
    CboUnit1->clear();
    step(QStringLiteral("Populating"), [&] {
        for (const Item& u : LineUnits::FillUnitList(*m_st.gcnMst, prdId))
            CboUnit1->addItem(u.name, u.id);
    });
}

namespace {

// Copies the list into plain items in list order, so a position found by FindEntry fits both the
// copy and the list.
QList<Item> entries(const QComboBox* list)
{
    QList<Item> out;
    for (int i = 0; i < list->count(); ++i)
        out << Item{list->itemData(i).toLongLong(), list->itemText(i)};
    return out;
}

// The editor is done: the grid takes the focus and moves on a cell.
void leaveEditor(QComboBox* list, QTableView* grid, bool moveOn)
{
    list->hide();
    grid->setFocus();
    // The Right key is posted, not sent: the grid handles it once the current key handling has
    // returned, and the event queue deletes the event.
    if (moveOn)
        QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
}

}  // namespace

// Returns true when the line took the entry and the editor closed, false when the row is no line
// or the list stays open.
bool FrmSalesPhrmI::CboUnit1_Enter(int row)
{
    if (row < 0 || row >= state.lines.size())
        return false;
    SalesLine& line = state.lines[row];
    const QString typed = CboUnit1->currentText();
    // An emptied box takes the unit off the line, and the cursor stays on the cell.
    if (typed.isEmpty()) {
        LineUnits::ClearUnit(line);
        m_grid->rowsChanged(row);
        leaveEditor(CboUnit1, Fg, false);
        return true;
    }
    const int at = LineUnits::FindEntry(entries(CboUnit1), typed);
    // The list stays open on a unit the product lacks.
    if (at < 0) {
        DocSteps::info(LineUnits::UnitNotFoundText(typed), LineUnits::TitleUnitNotFound);
        return false;
    }
    const Item unit = entries(CboUnit1).at(at);
    step(QStringLiteral("Key Press"), [&] { LineUnits::ChooseUnit(line, unit, lineUnitOptions(), converter(m_st)); });
    m_grid->rowsChanged(row);
    // Reset before CalNet, so this run is not taken as coming from a footer box edited earlier.
    intFtrEdit = SalesFooter::None;
    CalNet();
    leaveEditor(CboUnit1, Fg, true);
    return true;
}

// Follows the same path as CboUnit1_Enter, except that a type missing from the list keeps the list
// open without a message.
bool FrmSalesPhrmI::cboTaxType_Enter(int row)
{
    if (row < 0 || row >= state.lines.size())
        return false;
    SalesLine& line = state.lines[row];
    if (cboTaxType->currentText().isEmpty()) {
        LineUnits::ClearTaxType(line);
        m_grid->rowsChanged(row);
        leaveEditor(cboTaxType, Fg, false);
        return true;
    }
    const QList<Item> types = entries(cboTaxType);
    const int at = LineUnits::FindEntry(types, cboTaxType->currentText());
    // FindEntry gives a negative position for no match, which must not reach the at() below.
    if (at < 0)
        return false;
    const Item type = types.at(at);
    step(QStringLiteral("Key Press"), [&] { LineUnits::ChooseTaxType(line, type, lineUnitOptions()); });
    m_grid->rowsChanged(row);
    intFtrEdit = SalesFooter::None;
    CalNet();
    leaveEditor(cboTaxType, Fg, true);
    return true;
}

// Works with the same converter and rate decimals as the unit choice, so the profit and the line's
// rates rest on the same conversion.
double FrmSalesPhrmI::CalLineProfit(long long prdId, double purRate, double rate, double qty, int unitId)
{
    return LineUnits::CalLineProfit(converter(m_st), prdId, purRate, rate, qty, unitId, settings.intDecRate);
}
