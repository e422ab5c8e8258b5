/*
 * Checks that work given to FirstShow::run waits for the first show(), runs within that call, and
 * stays done when the window is shown again.
 */
#include "core/ui/FirstShow.h"

#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

TEST(FirstShow, RunsOnceAsTheWindowIsFirstShownWithWhatWasSetAfterItWasMade)
{
    QLabel window;
    QString seen;
    int runs = 0;
    FirstShow::run(&window, [&] {
        ++runs;
        seen = window.text();
    });
    window.setText(QStringLiteral("set before showing"));
    // Running the event loop must not start it while the window is hidden.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    window.show();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen, QStringLiteral("set before showing"));
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}
