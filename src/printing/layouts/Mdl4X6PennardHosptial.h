// A hospital pharmacy's cash memo on 4x6 stationery (text print-format code
// 15, "PennardHospital.txt" in the program's folder): 24-line pages in 85
// condensed columns, the patient and doctor of the bill, product lines with
// a second line for a long name, and a short footer of gross and net amount.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

#include <QTime>
#include <functional>

namespace Mdl4X6PennardHosptial {

// Prints the document of the request and sends it to
// the company's text printer. Neither argument changes the print.
void Printing(AppState& st, const PrintRequest& req, int code = 15, int second = 0);

// The time of day the memo shows; tests fix it. Empty: the clock's.
void SetTimeOfDay(std::function<QTime()> now);

}  // namespace Mdl4X6PennardHosptial
