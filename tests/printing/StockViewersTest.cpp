// The stock document viewers and the stock log driven by keys: the caption of
// the document kind, what each kind hands the report engine and prints, the
// file-name check and the failure boxes of each viewer.
#include "core/MenuTree.h"
#include "core/ui/WindowRegistry.h"
#include "printing/PrintingTestSupport.h"
#include "printing/mdlKVWLvwPrnt.h"
#include "printing/ui/PrintingWindows.h"
#include "printing/ui/StockViewers.h"
#include "support/TestRows.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <tuple>

namespace {

enum class Which { Batches, Plain, Log };

std::unique_ptr<OutputDialog> makeViewer(Which which, AppState& st, long long sf1Id = 0, int kind = 0)
{
    switch (which) {
    case Which::Batches: return std::make_unique<RptPhrmStock>(st, StockReports::Document{sf1Id, kind});
    case Which::Plain: return std::make_unique<RptStock>(st, StockReports::Document{sf1Id, kind});
    case Which::Log: return std::make_unique<RptStkLog>(st);
    }
    return nullptr;
}

class StockViewersTest : public PrintingWindowTest {
protected:
    void SetUp() override
    {
        PrintingWindowTest::SetUp();
        if (IsSkipped())
            return;
        AppState& s = st();
        setTestCompany(s);
        s.gstrCompState = QStringLiteral("Maharashtra");
        s.gstrCompPhone = QStringLiteral("020-2612345");
        m_previous = ReportRequest::setPresenter([this](std::shared_ptr<const ReportDocument> doc,
                                                        const ReportRequest&) { shown.push_back(std::move(doc)); });

        TestUnit(st()).id(901).name(QStringLiteral("Strip")).shortName(QStringLiteral("STP")).insert();
        TestProduct(s).id(901).name(QStringLiteral("Crocin 500")).insert();
        TestProduct(s).id(902).name(QStringLiteral("Dolo 650")).insert();
        TestGodown(mst())
            .id(901)
            .newId(s.gintNewId)
            .locId(1)
            .code(QStringLiteral("MG"))
            .name(QStringLiteral("Main Godown"))
            .insert();

        for (const auto& [id, oldId, batch] :
             {std::tuple{901, s.gintOldId, "B-OP1"}, {902, s.gintOldId + 1, "B-OTHERYEAR"}})
            TestOpeningStock(s)
                .id(id)
                .oldId(oldId)
                .gdnId(901)
                .docId(99)
                .set(QStringLiteral("SrNo"), 1)
                .prdId(id)
                .set(QStringLiteral("PrdExt1"), QString::fromLatin1(batch))
                .set(QStringLiteral("PrdExt2"), QStringLiteral("31/Dec/2027"))
                .qty(10)
                .unitId(901)
                .rate(12.5)
                .insert();

        // One document of every adjustment kind, each with its own product.
        const struct {
            int id, kind, prd;
            const char* pref;
            double qty;
        } docs[] = {
            {501, 101, 901, "EX", 3}, {502, 100, 902, "SH", 4}, {503, 83, 901, "EXS", 5}, {504, 82, 902, "SHS", 6}};
        for (const auto& d : docs) {
            TestStockHeader(s)
                .id(d.id)
                .pref(QString::fromLatin1(d.pref))
                .no(d.id - 490)
                .gdnId(901)
                .docId(d.kind)
                .date(QDate(s.gdtFrDate.year(), 6, 1))
                .sttsId(1)
                .insert();
            TestStockLine(s)
                .id(d.id)
                .sf1Id(d.id)
                .srNo(1)
                .prdId(d.prd)
                .qty(d.qty)
                .unitId(901)
                .rate(20)
                .gdnId(901)
                .insert();
        }
        TestBatch(s).id(701).prdId(901).no(QStringLiteral("B-EX1")).expiry(QStringLiteral("30/Nov/2027")).insert();
        TestBatchMove(s).id(801).batchId(701).sf1Id(501).sf2Id(501).docId(101).qty(3).insert();
    }

    void TearDown() override
    {
        if (!IsSkipped())
            ReportRequest::setPresenter(std::move(m_previous));
        PrintingWindowTest::TearDown();
    }

    static void showActive(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << w->objectName().toStdString();
    }

    // "&File", the name typed, "&Ok"; the file's text, empty when none was written.
    QString printToFile(OutputDialog& dlg, const QString& name)
    {
        pressAlt(&dlg, Qt::Key_F);
        dlg.txtFileName->setFocus();
        QTest::keyClicks(dlg.txtFileName, name);
        pressAlt(&dlg, Qt::Key_O);
        QFile f(QDir(st().dataFolder).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }

    std::vector<std::shared_ptr<const ReportDocument>> shown;
    MessageRecorder rec;

private:
    ReportRequest::Presenter m_previous;
};

TEST_P(StockViewersTest, EachKindPrintsItsDocumentUnderItsCaption)
{
    const bool server = st().backEnd() == BackEnd::Server;
    const struct {
        Which viewer;
        int kind;
        long long sf1Id;
        const char* callerCaption;
        const char* caption;
        const char* file;
        const char* serverFile;
        const char* selection;
        const char* formula6;   // empty: not set
        const char* dataFiles;  // 'M' masters, 'Y' year
        QStringList shows;
        QStringList hides;
    } cases[] = {
        {Which::Batches,
         99,
         0,
         "Opening Stock Report",
         "Opening Stock",
         "\\RptPhrmOpStk.rpt",
         "\\RptPhrmOpStkSQL.rpt",
         "{OpStk.DocId} = 99",
         "",
         "MYM",
         {"Opening Stock", "Crocin 500", "B-OP1", "31/Dec/2027", "Main Godown"},
         {"B-OTHERYEAR", "Dolo"}},
        {Which::Batches,
         101,
         501,
         "Excess Stock Report",
         "Excess Of Stock",
         "\\RptPhrmShortStk.rpt",
         "\\RptPhrmShortStkSQL.rpt",
         "{SF1.SF1Id} = 501",
         "RptHdng='Excess Of Stock'",
         "YYYYMM",
         {"Excess Of Stock", "Doc No. EX11", "Crocin 500", "B-EX1", "30/Nov/2027"},
         {"Dolo", "Shortage"}},
        {Which::Batches,
         100,
         502,
         "Shortage Stock Report",
         "Shortage Of Stock",
         "\\RptPhrmShortStk.rpt",
         "\\RptPhrmShortStkSQL.rpt",
         "{SF1.SF1Id} = 502",
         "RptHdng='Shortage Of Stock'",
         "YYYYMM",
         {"Shortage Of Stock", "Doc No. SH12", "Dolo 650"},
         {"Crocin", "Excess"}},
        {Which::Plain,
         83,
         503,
         "Excess Stock Report",
         "Excess Of Stock",
         "\\RptShortStk.rpt",
         "\\RptShortStk.rpt",
         "{SF1.SF1Id} = 503",
         "RptHdng='Excess Of Stock'",
         "YYMM",
         {"Excess Of Stock", "Doc No. EXS13", "Crocin 500", "Strip"},
         {"Dolo", "Shortage"}},
        {Which::Plain,
         82,
         504,
         "Shortage Stock Report",
         "Shortage Of Stock",
         "\\RptShortStk.rpt",
         "\\RptShortStk.rpt",
         "{SF1.SF1Id} = 504",
         "RptHdng='Shortage Of Stock'",
         "YYMM",
         {"Shortage Of Stock", "Doc No. SHS14", "Dolo 650"},
         {"Crocin", "Excess"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        rec.clear();
        std::unique_ptr<OutputDialog> dlg = makeViewer(c.viewer, st(), c.sf1Id, c.kind);
        dlg->setWindowTitle(QString::fromLatin1(c.callerCaption));
        showActive(dlg.get());
        EXPECT_EQ(dlg->windowTitle(), QString::fromLatin1(c.caption));
        // The caller's caption again; activating the viewer replaces it.
        dlg->setWindowTitle(QString::fromLatin1(c.callerCaption));
        QWidget other;
        other.setObjectName(QStringLiteral("other"));
        other.resize(100, 100);
        showActive(&other);
        showActive(dlg.get());
        EXPECT_EQ(dlg->windowTitle(), QString::fromLatin1(c.caption));

        const QString text = printToFile(*dlg, QStringLiteral("stock%1.txt").arg(c.kind));
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
        const ReportRequest& cr = dlg->Cr;
        const bool twin = server && c.viewer == Which::Batches;
        EXPECT_EQ(cr.reportFileName(), QString::fromLatin1(twin ? c.serverFile : c.file));
        EXPECT_EQ(cr.selectionFormula(), QString::fromLatin1(c.selection));
        EXPECT_EQ(cr.formulas().value(6), QString::fromLatin1(c.formula6));
        EXPECT_EQ(cr.formulas().value(1), QStringLiteral("CompName= 'Test Pharma'"));
        EXPECT_EQ(cr.formulas().value(5), QStringLiteral("CompPin= '411001'"));
        QString files;
        for (auto it = cr.dataFiles().cbegin(); it != cr.dataFiles().cend(); ++it) {
            EXPECT_EQ(it.key(), files.size());
            files += it.value() == st().gstrMstDb    ? QLatin1Char('M')
                     : it.value() == st().gstrYearDb ? QLatin1Char('Y')
                                                     : QLatin1Char('?');
        }
        EXPECT_EQ(files, twin ? QString() : QString::fromLatin1(c.dataFiles));
        EXPECT_EQ(cr.password(), twin ? QString() : QStringLiteral("\n") + st().gstrDbPwd);

        ASSERT_FALSE(text.isEmpty()) << "nothing was written";
        EXPECT_TRUE(text.contains(QStringLiteral("Test Pharma")));
        for (const QString& s : c.shows)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString& s : c.hides)
            EXPECT_FALSE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(dlg->isVisible()) << "the viewer stays for another run";
    }
}

TEST_P(StockViewersTest, TheStockWindowsOpenTheViewersByNameWithTheirDocument)
{
    const mdlKVWLvwPrnt::GraphicsPrinter printer = mdlKVWLvwPrnt::setGraphicsPrinter({});
    PrintingWindows::registerAll();
    mdlKVWLvwPrnt::setGraphicsPrinter(printer);
    ReportRequest::setPresenter(
        [this](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown.push_back(std::move(doc)); });
    const struct {
        const char* window;
        int kind;
        long long sf1Id;
        const char* caption;
        const char* shows;
    } cases[] = {{"RptPhrmStock", 101, 501, "Excess Of Stock", "Doc No. EX11"},
                 {"RptStock", 82, 504, "Shortage Of Stock", "Doc No. SHS14"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const QString name = QString::fromLatin1(c.window);
        ASSERT_TRUE(WindowRegistry::has(name));
        OpenRequest req;
        req.docId = c.kind;
        req.args.insert(QStringLiteral("lngTemp"), c.sf1Id);
        std::unique_ptr<QWidget> w(WindowRegistry::create(name, st(), req));
        auto* dlg = qobject_cast<StockDocViewer*>(w.get());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->objectName(), name);
        EXPECT_EQ(dlg->document.sf1Id, c.sf1Id);
        showActive(dlg);
        EXPECT_EQ(dlg->windowTitle(), QString::fromLatin1(c.caption));
        shown.clear();
        pressAlt(dlg, Qt::Key_O);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(dlg->Cr.selectionFormula(), QStringLiteral("{SF1.SF1Id} = %1").arg(c.sf1Id));
        EXPECT_TRUE(shown.front()->text().contains(QString::fromLatin1(c.shows)))
            << shown.front()->text().toStdString();
    }
}

TEST_P(StockViewersTest, StockLogFromTheMenuShowsOnlyTheOpenCompany)
{
    Connection& log = *st().gcnStkLog;
    log.exec(QStringLiteral("DELETE FROM StkLog"));
    const QString row = QStringLiteral(
        "INSERT INTO StkLog (StkLogId, NewId, CompName, DocType, DocPref, DocNo, DocDate, PartyName, PrdName, BalQty, "
        "IssQty, EntryDate, EntryTime, UserName) VALUES (?, ?, ?, 'SALES', 'A', ?, '01-06-2025', ?, ?, 2, 5, "
        "'01-06-2025', '10:15', 'admin')");
    log.exec(row, {1, st().gintNewId, QStringLiteral("Test Pharma"), 41, QStringLiteral("Ramesh Medicals"),
                   QStringLiteral("Crocin 500")});
    log.exec(row, {2, st().gintNewId + 1, QStringLiteral("Other Pharma"), 42, QStringLiteral("Elsewhere Traders"),
                   QStringLiteral("Dolo 650")});
    log.exec(row, {3, st().gintNewId, QStringLiteral("Test Pharma"), 43, QStringLiteral("Suresh Stores"),
                   QStringLiteral("Combiflam")});

    const MenuTree::Item* item = MenuTree::find(QStringLiteral("mnuStkLog1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->caption, QStringLiteral("Stock Log"));
    const mdlKVWLvwPrnt::GraphicsPrinter printer = mdlKVWLvwPrnt::setGraphicsPrinter({});
    PrintingWindows::registerAll();
    mdlKVWLvwPrnt::setGraphicsPrinter(printer);
    ReportRequest::setPresenter(
        [this](std::shared_ptr<const ReportDocument> doc, const ReportRequest&) { shown.push_back(std::move(doc)); });
    EXPECT_TRUE(WindowRegistry::itemAvailable(*item, st().backEnd()));
    std::unique_ptr<QWidget> w(WindowRegistry::create(item->window, st(), {}));
    auto* dlg = qobject_cast<RptStkLog*>(w.get());
    ASSERT_NE(dlg, nullptr);
    showActive(dlg);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Report View"));
    EXPECT_TRUE(dlg->optScreen->isChecked());
    pressAlt(dlg, Qt::Key_O);

    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(dlg->Cr.selectionFormula(), QStringLiteral("{StkLog.NewId} = %1").arg(st().gintNewId));
    EXPECT_EQ(dlg->Cr.reportFileName(), QStringLiteral("\\RptStkLog.rpt"));
    EXPECT_EQ(dlg->Cr.formulas().value(6), QStringLiteral("CompState= 'Maharashtra'"));
    EXPECT_EQ(dlg->Cr.formulas().value(7), QStringLiteral("CompPhone='020-2612345'"));
    EXPECT_EQ(dlg->Cr.dataFiles(), (QMap<int, QString>{{0, st().gstrStkLogDb}}));
    EXPECT_TRUE(dlg->Cr.windowOptions().maximised);
    const ReportDocument& doc = *shown.front();
    EXPECT_EQ(doc.rowCount, 2);
    const QString text = doc.text();
    for (const char* s : {"Ramesh Medicals", "Crocin 500", "Suresh Stores", "Combiflam", "Maharashtra", "020-2612345"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Elsewhere Traders")));
    EXPECT_FALSE(text.contains(QStringLiteral("Dolo 650")));
}

TEST_P(StockViewersTest, FileWithoutANameKeepsTheViewerOpenAndPrintsNothing)
{
    for (Which which : {Which::Batches, Which::Plain, Which::Log}) {
        SCOPED_TRACE(int(which));
        rec.clear();
        std::unique_ptr<OutputDialog> dlg =
            makeViewer(which, st(), which == Which::Batches ? 501 : 503, which == Which::Batches ? 101 : 83);
        showActive(dlg.get());
        EXPECT_TRUE(printToFile(*dlg, QString()).isEmpty());
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please enter correct file name."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
        EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
        EXPECT_EQ(QApplication::focusWidget(), dlg->txtFileName);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(QDir(st().dataFolder).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty());
    }
}

TEST_P(StockViewersTest, FailuresAreShownInEachViewersBox)
{
    const struct {
        Which viewer;
        int kind;
        bool previewFails;
        const char* text;
        const char* title;
        Msg::Icon icon;
    } cases[] = {
        {Which::Batches, 82, false, "(Printing ) No report file was given.", "information message",
         Msg::Icon::Information},
        {Which::Batches, 101, true, "(Printing ) No report window is available.", "information message",
         Msg::Icon::Information},
        {Which::Plain, 99, false, "No report file was given. 20504 Report engine", "Informative message",
         Msg::Icon::Warning},
        {Which::Plain, 83, true, "No report window is available. 20600 Report engine", "Informative message",
         Msg::Icon::Warning},
        {Which::Log, 0, true, "(Printing) No report window is available. 20600 Report engine", "Informative message",
         Msg::Icon::Information},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        rec.clear();
        ReportRequest::setPresenter([&](std::shared_ptr<const ReportDocument>, const ReportRequest&) {
            if (c.previewFails)
                throw ReportError(ReportError::Viewer, QStringLiteral("No report window is available."));
            ADD_FAILURE() << "the report ran";
        });
        std::unique_ptr<OutputDialog> dlg = makeViewer(c.viewer, st(), 503, c.kind);
        showActive(dlg.get());
        if (!c.previewFails) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Report View")) << "a kind of another viewer has no caption";
        }
        pressAlt(dlg.get(), Qt::Key_O);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(rec.boxes[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(rec.boxes[0].icon, c.icon);
        EXPECT_TRUE(dlg->isVisible());
    }
}

}  // namespace

INSTANTIATE_BOTH_BACKENDS(StockViewersTest);
