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

bool Run(AppState& st, const PrintRequest& req, const QString& module, int code)
{
    const auto it = table().constFind(module);
    if (it == table().constEnd())
        return false;
    (*it)(st, req, code);
    return true;
}

void RegisterAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each layout adds itself here, one line each.
    Add(QStringLiteral("mdlBill8X6"),
        [](AppState& st, const PrintRequest& req, int) { mdlBill8X6::Printing(st, req); });
    Add(QStringLiteral("mdlCntr8X6Ph"),
        [](AppState& st, const PrintRequest& req, int) { mdlCntr8X6Ph::Printing(st, req); });
    Add(QStringLiteral("MdlCalverra"),
        [](AppState& st, const PrintRequest& req, int) { MdlCalverra::Printing(st, req); });
    Add(QStringLiteral("mdlOrlint8X6"),
        [](AppState& st, const PrintRequest& req, int) { mdlOrlint8X6::Printing(st, req); });
    Add(QStringLiteral("mdSendra8X6"),
        [](AppState& st, const PrintRequest& req, int) { mdSendra8X6::Printing(st, req); });
    Add(QStringLiteral("mdlRavoltMedCash"),
        [](AppState& st, const PrintRequest& req, int) { mdlRavoltMedCash::Printing(st, req); });
    Add(QStringLiteral("mdlBillPrintDb"),
        [](AppState& st, const PrintRequest& req, int) { mdlBillPrintDb::Printing(st, req); });
    Add(QStringLiteral("mdlPrintTaxInv"),
        [](AppState& st, const PrintRequest& req, int code) { mdlPrintTaxInv::Printing(st, req, code); });
    Add(QStringLiteral("mdlPrintTaxInvNew"),
        [](AppState& st, const PrintRequest& req, int code) { mdlPrintTaxInvNew::Printing(st, req, code); });
    Add(QStringLiteral("mdlPrintTaxInvDrosk"),
        [](AppState& st, const PrintRequest& req, int) { mdlPrintTaxInvDrosk::Printing(st, req); });
    Add(QStringLiteral("mdlPrintDCDrosk"),
        [](AppState& st, const PrintRequest& req, int) { mdlPrintDCDrosk::Printing(st, req); });
    Add(QStringLiteral("HalduneSal"),
        [](AppState& st, const PrintRequest& req, int) { HalduneSal::Printing(st, req); });
    Add(QStringLiteral("HalduneDC"), [](AppState& st, const PrintRequest& req, int) { HalduneDC::Printing(st, req); });
    Add(QStringLiteral("Mdl4X6PennardHosptial"),
        [](AppState& st, const PrintRequest& req, int code) { Mdl4X6PennardHosptial::Printing(st, req, code, 0); });
    Add(QStringLiteral("MdlLotPrint8X6"),
        [](AppState& st, const PrintRequest& req, int) { MdlLotPrint8X6::PrintVoucher(st, req); });
    Add(QStringLiteral("MdlLotPrint5X6"),
        [](AppState& st, const PrintRequest& req, int) { MdlLotPrint5X6::PrintVoucher(st, req); });
    Add(QStringLiteral("mdlTovrin8X6"),
        [](AppState& st, const PrintRequest& req, int) { mdlTovrin8X6::Printing(st, req); });
    Add(QStringLiteral("mdlTovrin5X6"),
        [](AppState& st, const PrintRequest& req, int) { mdlTovrin5X6::Printing(st, req); });
    Add(QStringLiteral("mdlRavoltMedGen"),
        [](AppState& st, const PrintRequest& req, int code) { mdlRavoltMedGen::Printing(st, req, code); });
    Add(QStringLiteral("mdlVesmorMeical"),
        [](AppState& st, const PrintRequest& req, int) { mdlVesmorMeical::Printing(st, req); });
    Add(QStringLiteral("mdlRavoltMedDC"),
        [](AppState& st, const PrintRequest& req, int code) { mdlRavoltMedDC::Printing(st, req, code); });
    Add(QStringLiteral("mdlQuenlo"),
        [](AppState& st, const PrintRequest& req, int code) { mdlQuenlo::Printing(st, req, code); });
    Add(QStringLiteral("MdlPrint8X6"),
        [](AppState& st, const PrintRequest& req, int) { MdlPrint8X6::Printing(st, req); });
    Add(QStringLiteral("MdlPrint8X6Disc"),
        [](AppState& st, const PrintRequest& req, int) { MdlPrint8X6Disc::Printing(st, req); });
    Add(QStringLiteral("MdlPrint6X6"),
        [](AppState& st, const PrintRequest& req, int) { MdlPrint6X6::Printing(st, req); });
    Add(QStringLiteral("MdlPrint5X6"),
        [](AppState& st, const PrintRequest& req, int) { MdlPrint5X6::Printing(st, req); });
    Add(QStringLiteral("MdlPelko8X6"),
        [](AppState& st, const PrintRequest& req, int) { MdlPelko8X6::Printing(st, req); });
    Add(QStringLiteral("MdlDunmo8X6"),
        [](AppState& st, const PrintRequest& req, int) { MdlDunmo8X6::Printing(st, req); });
    Add(QStringLiteral("MdlYarbelTrd8X6"),
        [](AppState& st, const PrintRequest& req, int) { MdlYarbelTrd8X6::Printing(st, req); });
    Add(QStringLiteral("MdlRetl5X6"),
        [](AppState& st, const PrintRequest& req, int) { MdlRetl5X6::Printing(st, req); });
    Add(QStringLiteral("MdlRetlNuvik"),
        [](AppState& st, const PrintRequest& req, int) { MdlRetlNuvik::Printing(st, req); });
    Add(QStringLiteral("MdlSal8X6Fenwy"), [](AppState& st, const PrintRequest& req, int code) {
        MdlSal8X6Fenwy::Printing(st, req, QString::number(code));
    });
    Add(QStringLiteral("MdlPrintBrisel"),
        [](AppState& st, const PrintRequest& req, int) { MdlPrintBrisel::Printing(st, req); });
    Add(QStringLiteral("MdlBriselSNR"),
        [](AppState& st, const PrintRequest& req, int) { MdlBriselSNR::Printing(st, req); });
    Add(QStringLiteral("MdlTeskPrint"),
        [](AppState& st, const PrintRequest& req, int) { MdlTeskPrint::Printing(st, req); });
    Add(QStringLiteral("RptSales.PrintRetlBill"),
        [](AppState& st, const PrintRequest& req, int) { PrintRetlBill::Printing(st, req); });
    Add(QStringLiteral("mdlBillPrintWemble"),
        [](AppState& st, const PrintRequest& req, int) { mdlBillPrintWemble::Printing(st, req); });
}

}  // namespace TextLayouts
