/*
 * One class serves four registers, and the familyWindows table holds what differs in their frames.
 * registerKinds() enters a window for each row, and the constructor looks its row up again by
 * kind. Ok adjusts the dates where the kind asks for it, checks them, and only then gathers the
 * choices for the job. The tax position is read once, in the constructor, and kept in TaxPosFlag
 * until Ok passes it on.
 */
#include "reports/ui/KindRegisterWindow.h"

#include "core/KindRows.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "tax/GstRegister.h"

#include <QRadioButton>

using SalesRegisters::KindRegister;

namespace {

struct FamilyWindow {
    KindRegister kind;
    RegisterWindow::TableWindow window;
    bool taxPosition;  // reads the sales form's tax position when it loads
};

// A kind needs its row here both to be registered and to be constructed, as the two go through
// this table.
const FamilyWindow familyWindows[] = {
    {KindRegister::DateWise, {"RptSalesDatewise", "Date Wise Sales Report", "dd-MM-yyyy", true}, false},
    {KindRegister::PartyWise, {"RptPartyWise", "Party wise Sales Report", "dd/MM/yyyy", false}, true},
    {KindRegister::ProductWise, {"RptProductWise", "Product Wise Sales Report", "dd/MM/yyyy", false}, false},
    {KindRegister::General, {"RptSalesReport", "Sales Report", "dd/MM/yyyy", true, false}, true},
};

}  // namespace

KindRegisterWindow::KindRegisterWindow(AppState& st, KindRegister kind, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, KindRows::rowOf(familyWindows, kind).window), m_kind(kind)
{
    // Only these two kinds get a name to choose. For the others OptSelected can be null, which is
    // why cmdOk_Click tests it before use.
    if (kind == KindRegister::PartyWise || kind == KindRegister::ProductWise)
        addPartyOrProduct(kind == KindRegister::PartyWise);
    if (kind == KindRegister::General) {
        // From 30 April 1990 with no upper limit: quotations of any later year can be chosen.
        DTPToDt->setDate(QDate::currentDate());
        for (DateField* d : {DTPFrDt, DTPToDt})
            d->setMinimumDate(QDate(1990, 4, 30));
    }
    if (KindRows::rowOf(familyWindows, kind).taxPosition) {
        // A failed read leaves TaxPosFlag at 0, so the message below appears then too. It only
        // informs: the window still opens, and Ok passes the 0 on.
        ErrorBox::guard(QStringLiteral("(Loading) "), [&] { TaxPosFlag = GstRegister::TaxPosition(st); });
        if (TaxPosFlag <= 0)
            Msg::show({QStringLiteral("Informative message"),
                       QStringLiteral("You had not defined where you want tax, in footer or in products.") +
                           QStringLiteral("Please go the menu 'Utilities\\Entry Form Settings' and select 'Discount "
                                          "options'"),
                       Msg::Icon::Information, Msg::Ok, Msg::Ok});
    }
}

void KindRegisterWindow::registerKinds()
{
    for (const FamilyWindow& k : familyWindows)
        WindowRegistry::addKind<KindRegisterWindow>(QString::fromLatin1(k.window.name), k.kind);
}

void KindRegisterWindow::cmdOk_Click()
{
    if (m_kind == KindRegister::PartyWise || m_kind == KindRegister::General) {
        // These two bring both dates into the year first, saying so.
        clampDate(DTPFrDt);
        clampDate(DTPToDt);
    }
    // The checks come after the adjustment above, so they see the dates the report will use.
    // General has its own check, while the other three share checkDates.
    if (m_kind == KindRegister::General ? !checkPeriod() : !checkDates(YearCheck::DateWise))
        return;
    auto c = kindChoice<SalesRegisters::KindChoice>();
    c.reg = m_kind;
    // "Selected" without a name found restricts the register to id 0: nothing.
    c.chosen = OptSelected && OptSelected->isChecked() ? selectedTag() : -1;
    c.taxPosition = TaxPosFlag;
    runJob(SalesRegisters::Kinds(m_st, c));
}
