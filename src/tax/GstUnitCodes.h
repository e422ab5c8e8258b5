// The official unit quantity codes (UQC) that the GST portals take, such as
// NOS, BOX or TBS, found for a unit of the unit master: one mapping for the
// e-way bill file and the GSTR-1 workbook.
#pragma once

#include <QString>

namespace GstUnitCodes {

// The portal's code of a unit: from its stored GST code ("NOS-NUMBERS",
// "kgs"), else its short name, else its name, whichever names one; "OTH"
// when none does (a strip is no official unit).
QString Uqc(const QString& gstCode, const QString& shortName, const QString& name);
// The code as the GST offline tool's unit list writes it ("NOS-NUMBERS");
// "OTH-OTHERS" for an empty or unknown code.
QString ToolText(const QString& code);

}  // namespace GstUnitCodes
