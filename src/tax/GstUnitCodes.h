// The unit quantity codes (UQC) that the GST portals take, such as NOS, BOX,
// STR or TBS, found for a unit of the unit master.
#pragma once

#include <QString>

namespace GstUnitCodes {

// The portal's code of a unit: from its stored GST code ("NOS-NUMBERS",
// "STRIPS", "kgs"), else its short name, else its name, whichever names one;
// "" when none does.
QString Uqc(const QString& gstCode, const QString& shortName, const QString& name);
// The code as the GST offline tool's unit list writes it ("NOS-NUMBERS");
// "OTH-OTHERS" for an empty or unknown code.
QString ToolText(const QString& code);

}  // namespace GstUnitCodes
