/*
 * Opens the line-wise tax register on top of TaxListWindow, which supplies the list, the buttons
 * and the row display. Show stores the request and then calls Populating, which hands the base a
 * maker for the register walk.
 */
#include "tax/ui/RptLvTaxDetail.h"

#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

RptLvTaxDetail::RptLvTaxDetail(AppState& st, QWidget* parent)
    : TaxListWindow(st, parent, QStringLiteral("RptLvTaxDetail"))
{
    cmdCSV->setText(QStringLiteral("CSV Files"));
    csvLabel = QStringLiteral("(cmdCSV Click)");
    csvTitle = QStringLiteral("Informaiton Message");
    addPrinterSetting();
}

RptLvTaxDetail* RptLvTaxDetail::Show(AppState& st, const LineTaxRegister::Params& p, QWidget* ParantForm)
{
    auto* w = new RptLvTaxDetail(st);
    // Populating reads both params and ParantForm, so they are set first.
    w->params = p;
    w->ParantForm = ParantForm;
    w->lblHd->setText(LineTaxRegister::Heading(p));
    w->Populating();
    w->show();
    return w;
}

void RptLvTaxDetail::Populating()
{
    const auto progress = progressOf(ParantForm);
    showWalk(QStringLiteral("(Populating) "),
             [&] { return std::make_shared<LineTaxRegister::Walk>(m_st, params, progress); });
}
