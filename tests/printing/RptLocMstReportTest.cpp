// The master-list print dialog driven by keys: destinations, the file-name
// check and button, the list chosen by the request, the preview it opens.
#include "printing/PrintingTestSupport.h"
#include "core/ui/KeyFilter.h"
#include "printing/ui/ReportPreview.h"
#include "printing/ui/RptLocMst.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Gives the first top-level preview that is visible, or null when there is none. A preview that
// was closed but still waits for its deletion is passed over, so null means that no preview is on
// screen.
ReportPreview* openPreview()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Closing alone may leave a window queued for deletion, and no event loop runs between two tests.
// The posted DeferredDelete events are therefore delivered here by hand, so that a later
// openPreview cannot meet a leftover window.
void closePreviews()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w))
            p->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class RptLocMstReport : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the rest of the setup runs on.
        if (IsSkipped())
            return;
        KeyFilter::install();
        ReportPreview::install();
        AppState& st = env->st;
        setTestCompany(st);
        Connection& mst = *st.gcnMst;
        // The lists are compared with a golden text and with "of 1" page, so the rows inserted
        // below must be the only ones in these two tables.
        mst.exec(QStringLiteral("DELETE FROM GdnMst"));  // the seeded rows
        mst.exec(QStringLiteral("DELETE FROM CostMst"));
        TestGodown(st).id(1).locId(1).code(QStringLiteral("MG")).name(QStringLiteral("Main Godown")).insert();
        // This row has a NewId one above the session's, unlike its neighbours, so a list that
        // ignores NewId would show one godown too many against the golden text.
        TestGodown(st)
            .id(2)
            .newId(st.gintNewId + 1)
            .locId(1)
            .code(QStringLiteral("OT"))
            .name(QStringLiteral("Other Company's"))
            .insert();
        // The null code puts a row without code text into the list, so the golden text also covers
        // an empty column.
        TestGodown(st).id(3).locId(1).code(QString()).name(QStringLiteral("Cold Room")).insert();
        TestCostCentre(st).id(1).locId(1).code(QStringLiteral("HO")).name(QStringLiteral("Head Office")).insert();
    }

    void TearDown() override
    {
        // Previews are top-level windows that outlive the dialog on the test's stack, so they go
        // while the base fixture is still up.
        closePreviews();
        CompanyTest::TearDown();
    }

    // Mnemonics and focusWidget depend on the active window, hence the wait. The function returns
    // void because ASSERT_TRUE needs that, and a failed wait leaves only this helper: the calling
    // test goes on.
    void showDialog(RptLocMst& dlg)
    {
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }

    // A mnemonic press clicks its button after a short animation.
    static void alt(QWidget* w, Qt::Key key) { pressAlt(w, key); }

    // A bare file name typed into the dialog ends up in the company's data folder, so the tests
    // look for it there. QDir::filePath would hand back an absolute name unchanged.
    QString dataFile(const QString& name) { return QDir(st().dataFolder).filePath(name); }

    // The kind of list travels in docId. The tests use 1 for locations, 2 for godowns, 3 for
    // stores and 4 for cost centres.
    static OpenRequest listOf(int kind)
    {
        OpenRequest req;
        req.docId = kind;
        return req;
    }
};

TEST_P(RptLocMstReport, GodownListToAFileOfTheCompany)
{
    RptLocMst dlg(st(), listOf(2));
    showDialog(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Location Master"));
    EXPECT_TRUE(dlg.optScreen->isChecked());
    EXPECT_FALSE(dlg.cmdFileName->isEnabled());

    alt(&dlg, Qt::Key_F);
    ASSERT_TRUE(dlg.optFile->isChecked());
    EXPECT_TRUE(dlg.cmdFileName->isEnabled());
    dlg.txtFileName->setFocus();
    QTest::keyClicks(dlg.txtFileName, QStringLiteral("godowns.txt"));
    alt(&dlg, Qt::Key_O);

    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    QFile f(dataFile(QStringLiteral("godowns.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    // The report prints the day it is run, so that date is swapped for a fixed mark before the
    // text is compared with the golden file.
    text.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("<today>"));
    EXPECT_EQ(text, golden(QStringLiteral("printing/RptGdnMst.txt")));
    EXPECT_EQ(dlg.Cr.reportFileName(), QStringLiteral("\\RptGdnMst.rpt"));
    EXPECT_EQ(dlg.Cr.dataFiles().value(0), st().gstrMstDb);
    EXPECT_TRUE(dlg.isVisible()) << "the dialog stays for another run";
}

TEST_P(RptLocMstReport, FileWithoutANameRunsNothing)
{
    RptLocMst dlg(st(), listOf(2));
    showDialog(dlg);
    alt(&dlg, Qt::Key_F);
    alt(&dlg, Qt::Key_O);
    // An ASSERT, since boxes[0] is read next and must exist.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please enter correct file name."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    // The refusal puts the focus back into the name box, ready for typing, and the checks after it
    // prove that neither a file nor a preview came out of the run.
    EXPECT_EQ(QApplication::focusWidget(), dlg.txtFileName);
    EXPECT_TRUE(QDir(st().dataFolder).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty());
    EXPECT_EQ(openPreview(), nullptr);
}

TEST_P(RptLocMstReport, FileNameButtonFollowsTheFileOption)
{
    RptLocMst dlg(st(), listOf(0));
    QStringList answers{QStringLiteral("/reports/list.txt")};
    QStringList given;
    // Stands in for the file dialog. The first call takes the path from answers; the second finds
    // answers empty and returns last, which is how a cancel looks to the caller. given keeps each
    // last that was passed in.
    dlg.fraOutPut->chooseFile = [&](QWidget*, const QString& last) {
        given << last;
        return answers.isEmpty() ? last : answers.takeFirst();  // empty: the user cancelled
    };
    showDialog(dlg);
    alt(&dlg, Qt::Key_F);
    ASSERT_TRUE(dlg.cmdFileName->isEnabled());
    dlg.cmdFileName->setFocus();
    QTest::keyClick(dlg.cmdFileName, Qt::Key_Space);
    EXPECT_EQ(dlg.txtFileName->text(), QStringLiteral("/reports/list.txt"));
    // Cancelled: the box gets the name the dialog last held.
    dlg.txtFileName->setText(QStringLiteral("typed.txt"));
    QTest::keyClick(dlg.cmdFileName, Qt::Key_Space);
    EXPECT_EQ(dlg.txtFileName->text(), QStringLiteral("/reports/list.txt"));
    // The second call received "/reports/list.txt" and not "typed.txt": text typed into the box
    // does not change the name remembered from the last choice.
    EXPECT_EQ(given, (QStringList{QString(), QStringLiteral("/reports/list.txt")}));

    alt(&dlg, Qt::Key_S);
    EXPECT_TRUE(dlg.optScreen->isChecked());
    EXPECT_FALSE(dlg.cmdFileName->isEnabled());
    alt(&dlg, Qt::Key_F);
    EXPECT_TRUE(dlg.cmdFileName->isEnabled());
    alt(&dlg, Qt::Key_P);
    EXPECT_TRUE(dlg.optPrinter->isChecked());
    EXPECT_FALSE(dlg.cmdFileName->isEnabled());
}

TEST_P(RptLocMstReport, ScreenOpensThePreviewOfTheKindAtOk)
{
    RptLocMst dlg(st(), listOf(2));
    // Set before the dialog is shown, because Qt does not apply a new modality to a window that is
    // already visible.
    dlg.setWindowModality(Qt::ApplicationModal);
    showDialog(dlg);
    // The dialog was built for kind 2, yet "Cost Master" opens, so kind is read when Ok is pressed
    // and not when the dialog is constructed.
    dlg.kind = 4;  // the last opener decides
    alt(&dlg, Qt::Key_O);
    ReportPreview* preview = openPreview();
    ASSERT_NE(preview, nullptr) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Cost Master"));
    EXPECT_TRUE(preview->isMaximized());
    EXPECT_EQ(preview->windowModality(), Qt::ApplicationModal) << "opened over a modal dialog it must take the keys";
    EXPECT_EQ(preview->lblPageCount->text(), QStringLiteral("of 1"));
    EXPECT_TRUE(preview->document().pageText(0).contains(QStringLiteral("Head Office")));
    EXPECT_TRUE(preview->document().pageText(0).contains(QStringLiteral("Pune 411001")));
    // Escape ends in the preview's deletion, after which the raw pointer dangles. The QPointer
    // turns null by itself, once the deferred delete has been delivered by hand.
    QPointer<ReportPreview> guard(preview);
    QApplication::setActiveWindow(preview);
    QTest::keyClick(preview, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_P(RptLocMstReport, PrinterGoesToThePrinter)
{
    // Starts as Window, so a presenter that is never called fails the Printer check below.
    ReportRequest::Destination to = ReportRequest::Destination::Window;
    QString title;
    // The presenter is shared by all requests and this one captures locals by reference, so the
    // previous one must be put back before the test returns.
    auto previous = ReportRequest::setPresenter([&](std::shared_ptr<const ReportDocument> doc, const ReportRequest& r) {
        to = r.destination();
        title = doc->title;
    });
    RptLocMst dlg(st(), listOf(2));
    showDialog(dlg);
    alt(&dlg, Qt::Key_P);
    alt(&dlg, Qt::Key_O);
    ReportRequest::setPresenter(std::move(previous));
    EXPECT_EQ(to, ReportRequest::Destination::Printer);
    EXPECT_EQ(title, QStringLiteral("Godown Master"));
}

TEST_P(RptLocMstReport, AKindWithoutAListSaysSo)
{
    // Kind 7 has no report file, and the dialog itself still opens; the error comes only at Ok,
    // from the report engine.
    RptLocMst dlg(st(), listOf(7));
    showDialog(dlg);
    alt(&dlg, Qt::Key_O);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("(Printing) No report file was given. 20504 Report engine")});
    EXPECT_EQ(openPreview(), nullptr);
}

TEST_P(RptLocMstReport, EveryKindHasItsReportFile)
{
    EXPECT_EQ(RptLocMst::reportFileOf(1), QStringLiteral("\\RptLocMst.rpt"));
    EXPECT_EQ(RptLocMst::reportFileOf(2), QStringLiteral("\\RptGdnMst.rpt"));
    EXPECT_EQ(RptLocMst::reportFileOf(3), QStringLiteral("\\RptStoreMst.rpt"));
    EXPECT_EQ(RptLocMst::reportFileOf(4), QStringLiteral("\\RptCostMst.rpt"));
    EXPECT_EQ(RptLocMst::reportFileOf(5), QString());
    // Locations and stores print too, with the city of a location by name.
    TestPlace(st(), TestPlace::Kind::City).id(5).name(QStringLiteral("Nashik")).insert();
    // cityId 5 points to the city inserted just above, which lets the report print "Nashik" in
    // place of the number.
    TestLocation(st())
        .pk(1)
        .locId(3)
        .code(QStringLiteral("NSK"))
        .name(QStringLiteral("Nashik Branch"))
        .cityId(5)
        .insert();
    st().gcnMst->exec(
        QStringLiteral("INSERT INTO StoreMst (StoreId, NewId, LocId, StoreCode, StoreName) VALUES (?, ?, 1, ?, ?)"),
        {1, st().gintNewId, QStringLiteral("S1"), QStringLiteral("Front Store")});
    // In the location line the leading number is 1, the pk given above, and not the LocId of 3.
    const struct {
        int kind;
        const char* file;
        const char* line;
    } cases[] = {{1, "loc.txt", "      1 NSK        Nashik Branch"},
                 {3, "store.txt", "      1 S1                   Front Store"}};
    // Each kind gets a fresh dialog that is never shown: the option and the name are set directly
    // and the Ok handler is called, so no active window is needed.
    for (const auto& c : cases) {
        RptLocMst dlg(st(), listOf(c.kind));
        dlg.optFile->setChecked(true);
        dlg.txtFileName->setText(QString::fromUtf8(c.file));
        dlg.cmdOk_Click();
        QFile f(dataFile(QString::fromUtf8(c.file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file << rec.texts().join(QLatin1Char('\n')).toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.line))) << text.toStdString();
        if (c.kind == 1) {
            // The branch name itself begins with "Nashik", so looking for the word alone would
            // prove nothing. The 13 letters of the name and 45 blanks put the city 58 places after
            // the start of the name, and the line must end right behind it. The "\r\n" is still
            // there because the file is opened without the Text flag.
            EXPECT_TRUE(text.contains(QStringLiteral("Nashik Branch") + QString(45, QLatin1Char(' ')) +
                                      QStringLiteral("Nashik\r\n")))
                << "the city by its name";
        }
    }
}

}  // namespace

// TEST_P bodies run only through an instantiation, and this one covers every test of the fixture
// above.
INSTANTIATE_BOTH_BACKENDS(RptLocMstReport);
