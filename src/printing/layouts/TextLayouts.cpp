/*
 * Keeps a table from module name to a callable that prints one document, so that a dialog can
 * start a layout by its name. RegisterAll has to run before the first Run or Has, since neither of
 * them calls it. Run looks the name up and hands on the state, the request and the format code.
 * The layout functions have different parameter lists, and small adapters bring them to the one
 * Entry signature. The table is shared by the whole program, so later lookups see an Add or Remove
 * made anywhere.
 */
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
// The table is built on the first call, so Add also works from the start-up code of another source
// file, whatever order the files are initialised in.
QHash<QString, Entry>& table()
{
    static QHash<QString, Entry> t;
    return t;
}

// A layout that serves one code: the code is not handed on.
Entry plain(void (*print)(AppState&, const PrintRequest&))
{
    return [print](AppState& st, const PrintRequest& req, int) { print(st, req); };
}
}  // namespace

void Add(const QString& module, Entry entry) { table().insert(module, std::move(entry)); }

// An unknown name gives an empty Entry; calling that throws std::bad_function_call, so test it
// first.
Entry Remove(const QString& module) { return table().take(module); }

bool Has(const QString& module) { return table().contains(module); }

// True tells that a layout was found and called, not that the bill was printed.
bool Run(AppState& st, const PrintRequest& req, const QString& module, int code)
{
    // The entry is called in place in the table, so a layout must not add or remove entries while
    // it prints.
    const auto it = table().constFind(module);
    if (it == table().constEnd())
        return false;
    (*it)(st, req, code);
    return true;
}

void RegisterAll()
{
    // A second pass would replace entries put in by Add since the first, such as a test's own
    // layout, and bring removed ones back.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each layout adds itself here, one line each.
    Add(QStringLiteral("mdlBill8X6"), plain(mdlBill8X6::Printing));
    // Names are matched with their case: mdlCntr8X6Ph and MdlCntr8X6Ph would be two entries.
    Add(QStringLiteral("mdlCntr8X6Ph"), plain(mdlCntr8X6Ph::Printing));
    Add(QStringLiteral("MdlCalverra"), plain(MdlCalverra::Printing));
    Add(QStringLiteral("mdlOrlint8X6"), plain(mdlOrlint8X6::Printing));
    Add(QStringLiteral("mdSendra8X6"), plain(mdSendra8X6::Printing));
    Add(QStringLiteral("mdlRavoltMedCash"), plain(mdlRavoltMedCash::Printing));
    Add(QStringLiteral("mdlBillPrintDb"), plain(mdlBillPrintDb::Printing));
    // Takes the code itself, so it fits Entry without plain, which would drop the code.
    Add(QStringLiteral("mdlPrintTaxInv"), mdlPrintTaxInv::Printing);
    Add(QStringLiteral("mdlPrintTaxInvNew"), mdlPrintTaxInvNew::Printing);
    Add(QStringLiteral("mdlPrintTaxInvDrosk"), plain(mdlPrintTaxInvDrosk::Printing));
    Add(QStringLiteral("mdlPrintDCDrosk"), plain(mdlPrintDCDrosk::Printing));
    Add(QStringLiteral("HalduneSal"), plain(HalduneSal::Printing));
    Add(QStringLiteral("HalduneDC"), plain(HalduneDC::Printing));
    // The function has a fourth argument, fixed at 0 here, so it needs its own lambda.
    Add(QStringLiteral("Mdl4X6PennardHosptial"),
        [](AppState& st, const PrintRequest& req, int code) { Mdl4X6PennardHosptial::Printing(st, req, code, 0); });
    Add(QStringLiteral("MdlLotPrint8X6"), plain(MdlLotPrint8X6::PrintVoucher));
    Add(QStringLiteral("MdlLotPrint5X6"), plain(MdlLotPrint5X6::PrintVoucher));
    Add(QStringLiteral("mdlTovrin8X6"), plain(mdlTovrin8X6::Printing));
    Add(QStringLiteral("mdlTovrin5X6"), plain(mdlTovrin5X6::Printing));
    Add(QStringLiteral("mdlRavoltMedGen"), mdlRavoltMedGen::Printing);
    Add(QStringLiteral("mdlVesmorMeical"), plain(mdlVesmorMeical::Printing));
    Add(QStringLiteral("mdlRavoltMedDC"), mdlRavoltMedDC::Printing);
    Add(QStringLiteral("mdlQuenlo"), mdlQuenlo::Printing);
    Add(QStringLiteral("MdlPrint8X6"), plain(MdlPrint8X6::Printing));
    Add(QStringLiteral("MdlPrint8X6Disc"), plain(MdlPrint8X6Disc::Printing));
    Add(QStringLiteral("MdlPrint6X6"), plain(MdlPrint6X6::Printing));
    Add(QStringLiteral("MdlPrint5X6"), plain(MdlPrint5X6::Printing));
    Add(QStringLiteral("MdlPelko8X6"), plain(MdlPelko8X6::Printing));
    Add(QStringLiteral("MdlDunmo8X6"), plain(MdlDunmo8X6::Printing));
    Add(QStringLiteral("MdlYarbelTrd8X6"), plain(MdlYarbelTrd8X6::Printing));
    Add(QStringLiteral("MdlRetl5X6"), plain(MdlRetl5X6::Printing));
    Add(QStringLiteral("MdlRetlNuvik"), plain(MdlRetlNuvik::Printing));
    // This layout takes the code as text: the number 7 arrives as "7", without leading zeros.
    Add(QStringLiteral("MdlSal8X6Fenwy"), [](AppState& st, const PrintRequest& req, int code) {
        MdlSal8X6Fenwy::Printing(st, req, QString::number(code));
    });
    Add(QStringLiteral("MdlPrintBrisel"), plain(MdlPrintBrisel::Printing));
    Add(QStringLiteral("MdlBriselSNR"), plain(MdlBriselSNR::Printing));
    Add(QStringLiteral("MdlTeskPrint"), plain(MdlTeskPrint::Printing));
    // The key holds a dot and differs from the namespace, so a lookup for PrintRetlBill alone
    // finds nothing.
    Add(QStringLiteral("RptSales.PrintRetlBill"), plain(PrintRetlBill::Printing));
    Add(QStringLiteral("mdlBillPrintWemble"), plain(mdlBillPrintWemble::Printing));
}

}  // namespace TextLayouts
