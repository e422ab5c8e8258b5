/*
 * Holds what the year windows share: the carry boxes, the rate choice, the close button and the
 * handling of a run. A RunState ties the run parts together: Running marks it as running, the
 * close button sets its cancel flag, and the progress function reads that flag and ends the run by
 * giving false. The guard then turns a database error or a cancel into a message. The RunState has
 * to outlive the button and the progress function, which keep references to it.
 */
#include "admin/ui/YearRun.h"

#include "core/DbError.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace YearRun {

void carryBoxes(QWidget* parent, QBoxLayout* into, const CarryBoxes& boxes, const char* balances, const char* stock,
                const char* unadjusted)
{
    // The assignments go through to the caller's own pointers, although boxes itself is const.
    boxes.balances = WindowBuild::named<QCheckBox>(parent, QStringLiteral("chActBal"), QString::fromLatin1(balances));
    boxes.stock = WindowBuild::named<QCheckBox>(parent, QStringLiteral("chPrdStk"), QString::fromLatin1(stock));
    boxes.unadjusted = WindowBuild::named<QCheckBox>(parent, QStringLiteral("chAgA"), QString::fromLatin1(unadjusted));
    into->addWidget(boxes.balances);
    into->addWidget(boxes.stock);
    into->addWidget(boxes.unadjusted);
}

QGroupBox* rateFrame(QWidget* parent, std::array<QRadioButton*, 5>& optVal)
{
    auto* box = WindowBuild::named<QGroupBox>(parent, QStringLiteral("fraRate"), QStringLiteral("Get Rate by"));
    auto* lay = new QVBoxLayout(box);
    // The order must match the table in rateBy, which goes by index alone: button 3 is the master
    // sales rate in both.
    static const char* captions[] = {"Last Purchase Rate", "Last Sales Rate", "As Per Master Purchase Rate",
                                     "As Per Master Sales Rate", "Last Revised Purchase Rate"};
    for (int i = 0; i < 5; ++i) {
        optVal[i] = WindowBuild::named<QRadioButton>(box, QStringLiteral("OptVal(%1)").arg(i),
                                                     QString::fromLatin1(captions[i]));
        lay->addWidget(optVal[i]);
    }
    // One button is ticked from the start, so rateBy finds a choice before the user has made one.
    optVal[0]->setChecked(true);
    return box;
}

YearEnd::RateBy rateBy(const std::array<QRadioButton*, 5>& optVal)
{
    static const YearEnd::RateBy by[] = {YearEnd::RateBy::LastPurchase, YearEnd::RateBy::LastSales,
                                         YearEnd::RateBy::MasterPurchase, YearEnd::RateBy::MasterSales,
                                         YearEnd::RateBy::LastRevisedPurchase};
    for (int i = 0; i < 5; ++i)
        if (optVal[i]->isChecked())
            return by[i];
    return YearEnd::RateBy::LastPurchase;
}

YearEnd::Progress progress(QProgressBar* bar, const bool& cancel, std::function<void(const QString&)> showStep)
{
    YearEnd::Progress p;
    p.step = std::move(showStep);
    // The flag is captured by reference so that a later cancel is seen; a copy would stay false.
    // With a maximum of 120 and steps of one, events are handled at 0, 50, 100 and 120.
    p.advance = [bar, &cancel](int value, int maximum) {
        bar->setMaximum(std::max(maximum, 1));
        // Capped because QProgressBar ignores a value beyond its maximum: 130 of 120 shows as 120.
        bar->setValue(std::min(value, bar->maximum()));
        // Lets Cancel be pressed; the window keeps Generate off meanwhile.
        if (value % 50 == 0 || value == maximum)
            QCoreApplication::processEvents();
        // Read after the events, so a click handled in this call stops the run at once.
        return !cancel;
    };
    return p;
}

// Other exceptions pass through. ShowFailed adds that nothing has been changed, so the run given
// here must roll back whole.
bool guard(const QString& label, const std::function<void()>& run)
{
    try {
        run();
        return true;
    } catch (const DbError& e) {
        YearEnd::ShowFailed(e.userText(label));
    } catch (const YearEnd::Cancelled&) {
        YearEnd::ShowFailed(QStringLiteral("(%1) Cancelled.").arg(label));
    }
    return false;
}

void closeOrCancel(QWidget* window, QPushButton* close, RunState& state)
{
    QObject::connect(close, &QPushButton::clicked, window, [window, &state] {
        // A click during a run leaves the window open; it takes another click after the run to
        // close it.
        if (state.running)
            state.cancel = true;
        else
            window->close();
    });
}

QPushButton* closeRow(QWidget* window, QBoxLayout* into, std::initializer_list<QPushButton*> buttons, RunState& state,
                      const QString& closeCaption)
{
    QPushButton* close = WindowBuild::button(window, closeCaption, QStringLiteral("cmdClose"));
    auto* row = WindowBuild::buttonRow(buttons);
    row->addWidget(close);
    into->addLayout(row);
    closeOrCancel(window, close, state);
    return close;
}

Running::Running(RunState& state, QPushButton* start, QProgressBar* bar) : m_state(state), m_start(start), m_bar(bar)
{
    // Also clears a cancel left from the run before, which would stop the new one at its first
    // progress call.
    m_state = {true, false};
    if (m_start)
        m_start->setEnabled(false);
    m_bar->setValue(0);
    m_bar->show();
}

// Runs on an exception as well, so the start button comes back after a failed run.
Running::~Running()
{
    m_state.running = false;
    if (m_start)
        m_start->setEnabled(true);
    m_bar->hide();
}

// On false the user has already seen a message, so the caller can simply return.
bool findNextYear(AppState& st, const QString& label, YearEnd::NextYear& ny)
{
    YearEnd::Found found = YearEnd::Found::NotGenerated;
    if (!ErrorBox::guard(label, [&] { found = YearEnd::FindNextYear(st, ny); }))
        return false;
    if (found != YearEnd::Found::Ok) {
        YearEnd::ShowNotFound(found, ny.dbName);
        return false;
    }
    return true;
}

}  // namespace YearRun
