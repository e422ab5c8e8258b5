// What both opening-balance print dialogs share: the company formulas and the
// run itself, with its failure shown as the dialogs always showed it.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"

class QLineEdit;
class QRadioButton;

namespace OpBalReportRun {

// Sets the destination from the options; false (after saying so) when File
// is chosen without a file name.
bool setDestination(ReportRequest &cr, QRadioButton *screen,
                    QRadioButton *printer, QRadioButton *file,
                    QLineEdit *fileName);
// Refreshes the year's copy of the accounts and runs the report; a failure
// is shown as description, number and source ("Informative message").
void run(AppState &st, ReportRequest &cr);

} // namespace OpBalReportRun
