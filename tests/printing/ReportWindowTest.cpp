// The report window base: the output choice routes the request to the
// screen, the printer or a named file, and refuses a file without a name.
#include "printing/ui/ReportWindow.h"
#include "support/TestSupport.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Gives the tests a report window with the two parts they need, the output choice and the file
// name box, built in its constructor. The using lines make the base's routing methods callable
// from outside, so a test can pick a button and route a request without showing the window.
class Probe : public ReportWindow {
public:
    explicit Probe(AppState& st) : ReportWindow(st, nullptr, {}, QStringLiteral("Probe"), QStringLiteral("Probe"))
    {
        QGroupBox* frame = makeOutputChoice({QStringLiteral("fraDest")});
        // The cast is unchecked: it relies on makeOutputChoice giving the frame a vertical box
        // layout.
        static_cast<QVBoxLayout*>(frame->layout())->addWidget(makeFileName(frame));
    }
    using ReportWindow::routeOutput;
    using ReportWindow::routeToFileName;
};

}  // namespace

TEST(ReportWindowTest, TheOutputChoiceRoutesTheRequest)
{
    AppState st;
    Probe w(st);
    EXPECT_TRUE(w.optScreen->isChecked());
    EXPECT_EQ(w.findChild<QRadioButton*>(QStringLiteral("optFile")), w.optFile);
    struct Case {
        QRadioButton* chosen;
        QString path;
        ReportWindow::Output output;
        ReportRequest::Destination destination;
        QString printFile;
    };
    // Each case but the last passes a path, yet the request takes it over as print file for the
    // File output alone.
    const Case cases[] = {
        {w.optScreen, QStringLiteral("a.txt"), ReportWindow::Output::Screen, ReportRequest::Destination::Window, {}},
        {w.optPrinter, QStringLiteral("a.txt"), ReportWindow::Output::Printer, ReportRequest::Destination::Printer, {}},
        {w.optFile, QStringLiteral("a.txt"), ReportWindow::Output::File, ReportRequest::Destination::File,
         QStringLiteral("a.txt")},
        // A file named elsewhere (a fixed document file) keeps its name.
        {w.optFile, QString(), ReportWindow::Output::File, ReportRequest::Destination::File, {}},
    };
    for (const Case& c : cases) {
        // Checking one radio button clears the others of its group, so no case has to undo the one
        // before.
        c.chosen->setChecked(true);
        // A new request for each case, so a print file name cannot carry over from an earlier one.
        ReportRequest r(st);
        w.routeOutput(r, c.path);
        EXPECT_EQ(w.output(), c.output);
        EXPECT_EQ(r.destination(), c.destination);
        EXPECT_EQ(r.printFileName(), c.printFile);
    }
}

TEST(ReportWindowTest, AFileWithoutANameIsRefused)
{
    AppState st;
    MessageRecorder rec;
    Probe w(st);
    w.optFile->setChecked(true);
    // A name of blanks counts as no name.
    w.txtFileName->setText(QStringLiteral("  "));
    ReportRequest r(st);
    EXPECT_FALSE(w.routeToFileName(r));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please enter correct file name.")});
    // The refused request still has the Window destination, so the refusal comes before anything
    // is routed.
    EXPECT_EQ(r.destination(), ReportRequest::Destination::Window);

    rec.clear();
    w.txtFileName->setText(QStringLiteral("out.txt"));
    EXPECT_TRUE(w.routeToFileName(r));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(r.destination(), ReportRequest::Destination::File);
    EXPECT_EQ(r.printFileName(), QStringLiteral("out.txt"));
}
