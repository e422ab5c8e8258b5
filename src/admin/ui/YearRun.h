// What the year-generation and next-year update windows share: the "Get
// Rate by" choice, the progress bar a run drives with its Cancel, and the
// boxes of a failed or cancelled run.
#pragma once

#include "admin/YearEnd.h"

#include <QString>
#include <array>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QProgressBar;
class QRadioButton;
class QWidget;

namespace YearRun {

// The three carry boxes chActBal, chPrdStk and chAgA with their captions,
// in a column of the layout.
struct CarryBoxes {
    QCheckBox* balances;
    QCheckBox* stock;
    QCheckBox* unadjusted;
};
CarryBoxes carryBoxes(QWidget* parent, QBoxLayout* into, const char* balances, const char* stock,
                      const char* unadjusted);

// The frame "Get Rate by" with OptVal(0) to OptVal(4), the first selected.
QGroupBox* rateFrame(QWidget* parent, std::array<QRadioButton*, 5>& optVal);
YearEnd::RateBy rateBy(const std::array<QRadioButton*, 5>& optVal);

// Drives the bar from a run; the run stops at the next row once cancel is
// set. The step text goes to showStep.
YearEnd::Progress progress(QProgressBar* bar, const bool& cancel, std::function<void(const QString&)> showStep);

// Runs a carry: a failure or a Cancel shows its box (label, then that
// nothing was changed) and gives false.
bool guard(const QString& label, const std::function<void()>& run);

}  // namespace YearRun
