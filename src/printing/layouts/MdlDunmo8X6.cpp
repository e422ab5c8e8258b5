/*
 * Prints a bill through the inherited YarbelBill blocks and adds an "Exempt rate" line for an item
 * whose ExumRate is above zero; any other rate yields a null string.
 */
#include "printing/layouts/MdlDunmo8X6.h"

#include "printing/layouts/MdlYarbelTrd8X6.h"
#include "printing/layouts/TextBillEngine.h"

namespace MdlDunmo8X6 {

namespace {

class Dunmo : public MdlYarbelTrd8X6::YarbelBill {
public:
    explicit Dunmo(AppState& st) : YarbelBill(st) {}

protected:
    QString extraLine(const RetailBill::Item& item) override
    {
        const double exempt = TextBill::Number(item.row, "ExumRate");
        return exempt > 0 ? QStringLiteral("     Exempt rate: ") + RetailBill::A(exempt) : QString();
    }
};

}  // namespace

void Printing(AppState& st, const PrintRequest& req) { TextBill::PrintWith<Dunmo>(st, req); }

}  // namespace MdlDunmo8X6
