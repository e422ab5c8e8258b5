/*
 * Holds what the register walks share at run time: their column list and the box that reports a
 * Null.
 */
#include "tax/WalkRow.h"

#include "core/Msg.h"

// Stops before FROM, so a walk adds its own tables under the aliases S and D. A column put in or
// taken out shifts the later positions of Col.
const char* const RegisterLine::kSelect =
    "SELECT S.SPId, S.DocId, S.DocPref, S.DocNo, S.DocDate, S.BillNo, S.BillDate, S.Act1Id, S.Act2Id, S.CNTId, "
    "S.TOTVal, S.AddOthVal, S.DiscVal, S.LessOthVal, S.RoundUp, S.STaxType, S.STaxRate, S.STaxVal, S.SurVal, "
    "S.Add1Val, S.Add2Val, S.SPDisc2Val, S.TransIns, D.Qty, D.Rate, D.Disc1Val, D.Disc2Val, D.Disc2Rate, D.Disc3Val, "
    "D.DiscVal3, D.PrdExt5, D.ExRate, D.ExPUnit, D.ExVal, D.EduVal, D.HECessVal, D.InsVal, D.Col1Val, D.STax1Rate, "
    "D.STax1Val, D.EDRate, D.EDVal, D.ECessVal, D.PackChrgVal, D.Add1Val, D.TaxType, D.STRate, D.STVal";

// The label runs straight into the number: "Step" shows as "Step94 Invalid use of Null".
void walkNullBox(const QString& label)
{
    Msg::show({QStringLiteral("Information Message"), label + QStringLiteral("94 Invalid use of Null"),
               Msg::Icon::Information});
}
