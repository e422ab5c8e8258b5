#include "printing/layouts/TextLayouts.h"

#include "printing/VoucherText.h"
#include "printing/layouts/Haldune.h"
#include "printing/layouts/Mdl4X6PennardHosptial.h"
#include "printing/layouts/MdlCalverra.h"
#include "printing/layouts/MdlDunmo8X6.h"
#include "printing/layouts/MdlPelko8X6.h"
#include "printing/layouts/MdlPrint5X6.h"
#include "printing/layouts/MdlPrint6X6.h"
#include "printing/layouts/MdlPrint8X6.h"
#include "printing/layouts/MdlPrint8X6Disc.h"
#include "printing/layouts/MdlPrintBrisel.h"
#include "printing/layouts/MdlRetl5X6.h"
#include "printing/layouts/MdlRetlNuvik.h"
#include "printing/layouts/MdlSal8X6Fenwy.h"
#include "printing/layouts/MdlTeskPrint.h"
#include "printing/layouts/MdlYarbelTrd8X6.h"
#include "printing/layouts/PrintRetlBill.h"
#include "printing/layouts/TaxInvPrint.h"
#include "printing/layouts/mdlBill8X6.h"
#include "printing/layouts/mdlBillPrintDb.h"
#include "printing/layouts/mdlBillPrintWemble.h"
#include "printing/layouts/mdSendra8X6.h"
#include "printing/layouts/mdlCntr8X6Ph.h"
#include "printing/layouts/mdlOrlint8X6.h"
#include "printing/layouts/mdlPrintDCDrosk.h"
#include "printing/layouts/mdlPrintTaxInvDrosk.h"
#include "printing/layouts/mdlPrintTaxInvNew.h"
#include "printing/layouts/mdlQuenlo.h"
#include "printing/layouts/mdlRavoltMedCash.h"
#include "printing/layouts/mdlRavoltMedDC.h"
#include "printing/layouts/mdlRavoltMedGen.h"
#include "printing/layouts/mdlTovrin5X6.h"
#include "printing/layouts/mdlTovrin8X6.h"
#include "printing/layouts/mdlVesmorMeical.h"

#include <QHash>

namespace TextLayouts {
namespace {
QHash<QString, Entry>& table()
{
    static QHash<QString, Entry> t;
    return t;
}
}  // namespace

void Add(const QString& module, Entry entry) { table().insert(module, std::move(entry)); }

Entry Remove(const QString& module) { return table().take(module); }

bool Has(const QString& module) { return table().contains(module); }

bool Run(AppState& st, const QString& module, int code)
{
    const auto it = table().constFind(module);
    if (it == table().constEnd())
        return false;
    (*it)(st, code);
    return true;
}

void RegisterAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each layout adds itself here, one line each.
    Add(QStringLiteral("mdlBill8X6"), [](AppState& st, int) { mdlBill8X6::Printing(st); });
    Add(QStringLiteral("mdlCntr8X6Ph"), [](AppState& st, int) { mdlCntr8X6Ph::Printing(st); });
    Add(QStringLiteral("MdlCalverra"), [](AppState& st, int) { MdlCalverra::Printing(st); });
    Add(QStringLiteral("mdlOrlint8X6"), [](AppState& st, int) { mdlOrlint8X6::Printing(st); });
    Add(QStringLiteral("mdSendra8X6"), [](AppState& st, int) { mdSendra8X6::Printing(st); });
    Add(QStringLiteral("mdlRavoltMedCash"), [](AppState& st, int) { mdlRavoltMedCash::Printing(st); });
    Add(QStringLiteral("mdlBillPrintDb"), [](AppState& st, int) { mdlBillPrintDb::Printing(st); });
    Add(QStringLiteral("mdlPrintTaxInv"), [](AppState& st, int code) { mdlPrintTaxInv::Printing(st, code); });
    Add(QStringLiteral("mdlPrintTaxInvNew"), [](AppState& st, int code) { mdlPrintTaxInvNew::Printing(st, code); });
    Add(QStringLiteral("mdlPrintTaxInvDrosk"), [](AppState& st, int) { mdlPrintTaxInvDrosk::Printing(st); });
    Add(QStringLiteral("mdlPrintDCDrosk"), [](AppState& st, int) { mdlPrintDCDrosk::Printing(st); });
    Add(QStringLiteral("HalduneSal"), [](AppState& st, int) { HalduneSal::Printing(st); });
    Add(QStringLiteral("HalduneDC"), [](AppState& st, int) { HalduneDC::Printing(st); });
    Add(QStringLiteral("Mdl4X6PennardHosptial"),
        [](AppState& st, int code) { Mdl4X6PennardHosptial::Printing(st, code, 0); });
    Add(QStringLiteral("MdlLotPrint8X6"), [](AppState& st, int) { MdlLotPrint8X6::PrintVoucher(st); });
    Add(QStringLiteral("MdlLotPrint5X6"), [](AppState& st, int) { MdlLotPrint5X6::PrintVoucher(st); });
    Add(QStringLiteral("mdlTovrin8X6"), [](AppState& st, int) { mdlTovrin8X6::Printing(st); });
    Add(QStringLiteral("mdlTovrin5X6"), [](AppState& st, int) { mdlTovrin5X6::Printing(st); });
    Add(QStringLiteral("mdlRavoltMedGen"), [](AppState& st, int code) { mdlRavoltMedGen::Printing(st, code); });
    Add(QStringLiteral("mdlVesmorMeical"), [](AppState& st, int) { mdlVesmorMeical::Printing(st); });
    Add(QStringLiteral("mdlRavoltMedDC"), [](AppState& st, int code) { mdlRavoltMedDC::Printing(st, code); });
    Add(QStringLiteral("mdlQuenlo"), [](AppState& st, int code) { mdlQuenlo::Printing(st, code); });
    Add(QStringLiteral("MdlPrint8X6"), [](AppState& st, int) { MdlPrint8X6::Printing(st); });
    Add(QStringLiteral("MdlPrint8X6Disc"), [](AppState& st, int) { MdlPrint8X6Disc::Printing(st); });
    Add(QStringLiteral("MdlPrint6X6"), [](AppState& st, int) { MdlPrint6X6::Printing(st); });
    Add(QStringLiteral("MdlPrint5X6"), [](AppState& st, int) { MdlPrint5X6::Printing(st); });
    Add(QStringLiteral("MdlPelko8X6"), [](AppState& st, int) { MdlPelko8X6::Printing(st); });
    Add(QStringLiteral("MdlDunmo8X6"), [](AppState& st, int) { MdlDunmo8X6::Printing(st); });
    Add(QStringLiteral("MdlYarbelTrd8X6"), [](AppState& st, int) { MdlYarbelTrd8X6::Printing(st); });
    Add(QStringLiteral("MdlRetl5X6"), [](AppState& st, int) { MdlRetl5X6::Printing(st); });
    Add(QStringLiteral("MdlRetlNuvik"), [](AppState& st, int) { MdlRetlNuvik::Printing(st); });
    Add(QStringLiteral("MdlSal8X6Fenwy"),
        [](AppState& st, int code) { MdlSal8X6Fenwy::Printing(st, QString::number(code)); });
    Add(QStringLiteral("MdlPrintBrisel"), [](AppState& st, int) { MdlPrintBrisel::Printing(st); });
    Add(QStringLiteral("MdlBriselSNR"), [](AppState& st, int) { MdlBriselSNR::Printing(st); });
    Add(QStringLiteral("MdlTeskPrint"), [](AppState& st, int) { MdlTeskPrint::Printing(st); });
    Add(QStringLiteral("RptSales.PrintRetlBill"), [](AppState& st, int) { PrintRetlBill::Printing(st); });
    Add(QStringLiteral("mdlBillPrintWemble"), [](AppState& st, int) { mdlBillPrintWemble::Printing(st); });
}

}  // namespace TextLayouts
