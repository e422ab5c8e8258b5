/*
 * Picks the text layout for a counter bill from the company's format code and runs it. Print reads
 * the code, ModuleOf looks it up in a fixed table, and the layout runs only when the program holds
 * that module. Otherwise a box says why and the caller gets false.
 */
#include "counter/CounterPrint.h"

#include "core/Msg.h"
#include "printing/BillPrint.h"
#include "printing/layouts/TextLayouts.h"

#include <QHash>

namespace CounterPrint {
namespace {

constexpr int kCntDocId = 93;

// The arg is handed on to TextLayouts::Run; only codes 8 and 9 pass something other than 0.
struct cntLayout {
    const char* module;
    int arg;
};

const QHash<QString, cntLayout>& cntLayouts()
{
    static const QHash<QString, cntLayout> t{
        {QStringLiteral("1"), {"mdlBillPrintDb", 0}}, {QStringLiteral("2"), {"mdlBill8X6", 0}},
        {QStringLiteral("3"), {"mdlCntr8X6Ph", 0}},   {QStringLiteral("4"), {"mdlOrlint8X6", 0}},
        {QStringLiteral("5"), {"mdlTovrin8X6", 0}},   {QStringLiteral("6"), {"mdlTovrin5X6", 0}},
        {QStringLiteral("7"), {"MdlCalverra", 0}},    {QStringLiteral("8"), {"mdlRavoltMedGen", 8}},
        {QStringLiteral("9"), {"mdlRavoltMedDC", 9}}, {QStringLiteral("10"), {"mdlRavoltMedCash", 0}},
    };
    return t;
}

}  // namespace

QString ModuleOf(const QString& code)
{
    const auto it = cntLayouts().constFind(code.trimmed());
    return it == cntLayouts().constEnd() ? QString() : QString::fromLatin1(it->module);
}

QString MissingText(const QString& code, const QString& module)
{
    return QStringLiteral("The text layout %1 of print format %2 is not available in this program yet; the bill is "
                          "saved but not printed.")
        .arg(module, code.trimmed());
}

bool Print(AppState& st, long long spId, double net)
{
    const QString code = BillPrint::TextCode(st, kCntDocId).trimmed();
    const QString module = ModuleOf(code);
    if (module.isEmpty()) {
        Msg::info(MsgInvalid);
        return false;
    }
    if (!TextLayouts::Has(module)) {
        Msg::info(MissingText(code, module));
        return false;
    }
    // The table is keyed on trimmed text, so this lookup relies on the code having been trimmed
    // above. ModuleOf has already ruled out a code the table lacks.
    return TextLayouts::Run(st, PrintRequest::of(kCntDocId, spId, net), module, cntLayouts().value(code).arg);
}

}  // namespace CounterPrint
