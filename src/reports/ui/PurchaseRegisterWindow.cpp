/*
 * Builds the purchase register windows from one table: the row of a kind gives the window's name,
 * caption, date format and outputs, and registerKinds offers each row to the registry. The
 * constructor adds a name to choose for two of the kinds, and Ok checks the dates, works out the
 * chosen id and hands the job to runJob.
 */
#include "reports/ui/PurchaseRegisterWindow.h"

#include "core/KindRows.h"
#include "core/ui/DateField.h"

#include <QRadioButton>

using SalesRegisters::PurchaseRegister;

namespace {

struct Kind {
    PurchaseRegister kind;
    RegisterWindow::TableWindow window;
};

// The rows leave out the fifth value, so clampOnLeave keeps its default of true in all of these
// windows.
const Kind kinds[] = {
    {PurchaseRegister::PartyWise, {"RptPrtyWsePur", "Party wise Purchase Report", "dd/MM/yyyy", false}},
    {PurchaseRegister::ProductWise, {"RptPrdWsePur", "Product Wise Purchase Report", "dd/MM/yyyy", false}},
    {PurchaseRegister::General, {"RptPurReport", "Purchase Report", "dd/MM/yyyy", true}},
    {PurchaseRegister::DateWise, {"RptPurDatewise", "Date Wise Purchase Report", "dd-MM-yyyy", true}},
};

}  // namespace

PurchaseRegisterWindow::PurchaseRegisterWindow(AppState& st, PurchaseRegister kind, const OpenRequest& req,
                                               QWidget* parent)
    : RegisterWindow(st, req, parent, KindRows::rowOf(kinds, kind).window), m_kind(kind)
{
    if (kind == PurchaseRegister::PartyWise || kind == PurchaseRegister::ProductWise)
        addPartyOrProduct(kind == PurchaseRegister::PartyWise);
}

void PurchaseRegisterWindow::registerKinds()
{
    for (const Kind& k : kinds)
        WindowRegistry::addKind<PurchaseRegisterWindow>(QString::fromLatin1(k.window.name), k.kind);
}

void PurchaseRegisterWindow::cmdOk_Click()
{
    if (!checkDates(YearCheck::EachDate))
        return;
    // "Selected" without a name found restricts the register to id 0: nothing.
    const long long chosen = OptSelected && OptSelected->isChecked() ? selectedTag() : -1;
    // The id is -1 when "All" is chosen, and also for General and DateWise, which have no
    // OptSelected.
    runJob(SalesRegisters::Purchase(m_st, m_kind, docKind(), DTPFrDt->date(), DTPToDt->date(), chosen));
}
