// What the year-generation and next-year update windows share: the "Get
// Rate by" choice, the progress bar a run drives with its Cancel, and the
// boxes of a failed or cancelled run.
#pragma once

#include "admin/YearEnd.h"
#include "core/ui/WidgetsFwd.h"

#include <QString>
#include <array>
#include <functional>
#include <initializer_list>

struct AppState;

namespace YearRun {

// The three carry boxes chActBal, chPrdStk and chAgA with their captions,
// in a column of the layout.
struct CarryBoxes {
    QCheckBox*& balances;
    QCheckBox*& stock;
    QCheckBox*& unadjusted;
};
void carryBoxes(QWidget* parent, QBoxLayout* into, const CarryBoxes& boxes, const char* balances, const char* stock,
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

// A window's run under way: Close cancels it instead of closing.
struct RunState {
    bool running = false;
    bool cancel = false;
};
// Close closes the window, or cancels its run.
void closeOrCancel(QWidget* window, QPushButton* close, RunState& state);
// The window's buttons at the right of a row added to the layout, then its
// Close (cmdClose) as closeOrCancel makes it; gives Close.
QPushButton* closeRow(QWidget* window, QBoxLayout* into, std::initializer_list<QPushButton*> buttons, RunState& state,
                      const QString& closeCaption = QStringLiteral("C&lose"));
// Marks a run under way for its lifetime, with the start button off and the bar shown at 0.
class Running {
public:
    Running(RunState& state, QPushButton* start, QProgressBar* bar);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    RunState& m_state;
    QPushButton* m_start;
    QProgressBar* m_bar;
};

// The next year for a window's run; a failed look-up shows its box (the
// label names a read error) and gives false.
bool findNextYear(AppState& st, const QString& label, YearEnd::NextYear& ny);

}  // namespace YearRun
