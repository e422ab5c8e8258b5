/*
 * Collects the settings of one report run and turns them into a document that is written to a file
 * or handed to the installed presenter. The definition, formulas and output path are worked out
 * from the settings only when a run starts, so every setting must be made before it. A report is
 * either built whole and then sent, or grown slice by slice while the preview already shows it. In
 * the second case a FedRun, kept alive by its pending timer call, feeds the document until the
 * rows end or the preview lets go of it.
 */
#include "printing/ReportRequest.h"

#include "core/DbError.h"
#include "core/Msg.h"
#include "printing/ReportBuilder.h"
#include "printing/ReportDefinition.h"
#include "printing/ReportOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <limits>

namespace {

// Shared by every request in the process and empty until setPresenter fills it. The ways to the
// screen test it first, because calling an empty std::function throws.
ReportRequest::Presenter& presenter()
{
    static ReportRequest::Presenter p;
    return p;
}

}  // namespace

ReportRequest::ReportRequest(AppState& st) : m_st(st) {}

// Replacing the options also drops the drill handler, so setDrill has to follow this call.
// Clearing the subreport name makes later settings go to the report itself again.
void ReportRequest::reset()
{
    m_options = ReportWindowOptions{};
    m_destination = Destination::Window;
    m_printFileName.clear();
    m_printFileType = 0;
    m_reportFileName.clear();
    m_selection.clear();
    m_formulas.clear();
    m_dataFiles.clear();
    m_password.clear();
    m_sortFields.clear();
    m_subreportToChange.clear();
    m_subreports.clear();
}

// Looking the name up creates its entry, so the first setting of any kind, even a password, makes
// m_subreports non-empty and thereby turns run() to the path that builds the report whole.
ReportRequest::SubreportSettings* ReportRequest::changing()
{
    return m_subreportToChange.isEmpty() ? nullptr : &m_subreports[m_subreportToChange.toLower()];
}

void ReportRequest::setSelectionFormula(const QString& formula)
{
    if (SubreportSettings* s = changing())
        s->selection = formula;
    else
        m_selection = formula;
}

void ReportRequest::setFormula(int slot, const QString& text)
{
    if (SubreportSettings* s = changing())
        s->formulas.insert(slot, text);
    else
        m_formulas.insert(slot, text);
}

void ReportRequest::setDataFile(int slot, const QString& path)
{
    if (SubreportSettings* s = changing())
        s->dataFiles.insert(slot, path);
    else
        m_dataFiles.insert(slot, path);
}

void ReportRequest::setPassword(const QString& password)
{
    if (SubreportSettings* s = changing())
        s->password = password;
    else
        m_password = password;
}

// The pointer leads into m_subreports and must not be kept past a reset. The name is trimmed and
// lower-cased to match the keys changing() makes.
const ReportRequest::SubreportSettings* ReportRequest::subreport(const QString& name) const
{
    const auto it = m_subreports.constFind(name.trimmed().toLower());
    return it == m_subreports.constEnd() ? nullptr : &*it;
}

void ReportRequest::SetReportWindow()
{
    m_options.showNavigation = true;
    m_options.showZoom = true;
    m_options.showPrint = true;
    m_options.showExport = true;
    m_options.showClose = true;
    m_options.maximised = true;
}

void ReportRequest::resetForWindow()
{
    reset();
    SetReportWindow();
}

void ReportRequest::setWindowState(int state) { m_options.maximised = state == Maximised; }

// Any number other than 1 or 2 falls back to the window.
void ReportRequest::setDestination(int d)
{
    m_destination = d == 1 ? Destination::Printer : d == 2 ? Destination::File : Destination::Window;
}

QString ReportRequest::reportPath() const
{
    const QString base = ReportDefinition::baseName(m_reportFileName);
    QString file = m_reportFileName.trimmed();
    // Either kind of slash may end the folder part, so the later of the two counts:
    // "\RptGdnMst.rpt" has its cut at 0 and leaves "RptGdnMst.rpt", which is then placed in the
    // install folder.
    const int cut = int(qMax(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\'))));
    if (cut >= 0)
        file = file.mid(cut + 1);
    if (file.isEmpty())
        file = base;
    return QDir::toNativeSeparators(QDir(m_st.installFolder).filePath(file));
}

QString ReportRequest::outputPath() const
{
    QString name = m_printFileName.trimmed();
    if (name.isEmpty())
        return {};
    // The windows write "\StkLdgr.doc" meaning the program's own folder.
    if (name.startsWith(QLatin1Char('\\')))
        name = name.mid(1);
    // Qt paths use forward slashes, so this comes before the test for an absolute path.
    // "\StkLdgr.doc" has become "StkLdgr.doc" by now and ends up in the data folder.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(name).isAbsolute())
        return name;
    return QDir(m_st.dataFolder).filePath(name);
}

namespace {

// QMap gives the texts by ascending slot and names are lower-cased, so with "CompName= 'A'" in
// slot 0 and "COMPNAME= 'B'" in slot 3 one entry remains, holding the value of slot 3.
ReportBuilder::Formulas formulasOf(const QMap<int, QString>& texts)
{
    ReportBuilder::Formulas formulas;
    for (const QString& text : texts) {
        const auto [name, value] = ReportBuilder::parseFormula(text);
        formulas.insert(name.toLower(), value);
    }
    return formulas;
}

// A report shown while its rows are read.
struct FedRun {
    ReportBuilder::Growing growing;
    ReportRequest::Grow more;
    std::weak_ptr<const ReportDocument> shown;
    qsizetype slice = 0;  // rows read at a time
    bool whole = false;
    // Reads up to n more rows; the run is whole when none remain or the
    // preview has gone.
    void step(qsizetype n)
    {
        if (whole)
            return;
        // With the preview gone, more is not called again and the run ends as if the rows had run
        // out.
        const bool remain = shown.expired() ? false : more(n);
        growing.grown();
        if (!remain) {
            whole = true;
            // Frees whatever the reader captured, such as an open reading, without waiting for the
            // run itself to go. The whole flag keeps the emptied function from being called.
            more = nullptr;
            growing.finish();
        }
    }
};

// The next slice from the event loop; each pending slice keeps the run.
void feedLater(const std::shared_ptr<FedRun>& run, QPointer<QObject> context)
{
    if (run->whole || !context)
        return;
    // A zero timer lets waiting input and painting be handled between slices. If context is
    // destroyed first, Qt drops the call and with it this hold on the run.
    QTimer::singleShot(0, context.data(), [run, context] {
        run->step(run->slice);
        feedLater(run, context);
    });
}

}  // namespace

ReportDefinition ReportRequest::definition() const
{
    if (m_reportFileName.trimmed().isEmpty())
        throw ReportError(ReportError::NoReportFile, QStringLiteral("No report file was given."));
    std::optional<ReportDefinition> def;
    try {
        def = ReportDefinition::find(m_reportFileName);
    } catch (const std::exception& e) {
        // Turned into a ReportError because that is the type runAndReport catches and shows.
        throw ReportError(ReportError::FileMissing, QString::fromStdString(e.what()), reportPath());
    }
    if (!def)
        throw ReportError(ReportError::FileMissing, QStringLiteral("The report file %1 is missing.").arg(reportPath()),
                          reportPath());

    QList<ReportOrder> sorts;
    static const QRegularExpression sortField(QStringLiteral("^\\s*([+-])\\{(\\w+)\\.(\\w+)\\}\\s*$"));
    // Goes by ascending index, so the lowest index is the main sort key. "-{TempTbl1.TotQty}"
    // splits into "-", "TempTbl1" and "TotQty" and sorts descending; a text without the sign or
    // braces is refused.
    for (const QString& text : m_sortFields) {
        const QRegularExpressionMatch m = sortField.match(text);
        if (!m.hasMatch())
            throw ReportError(ReportError::Formula, QStringLiteral("Error in sort field \"%1\".").arg(text));
        sorts.append({{m.captured(2), m.captured(3)}, m.captured(1) == QLatin1String("-")});
    }
    def->order = sorts + def->order;
    return *def;
}

std::shared_ptr<const ReportDocument> ReportRequest::build() const
{
    // Settings stay as they are, so the same request can be built again. Data files and passwords
    // are not passed on.
    const ReportDefinition def = definition();
    ReportBuilder::Subreports subreports;
    for (auto it = m_subreports.constBegin(); it != m_subreports.constEnd(); ++it)
        subreports.insert(it.key(), {it->selection, formulasOf(it->formulas)});
    return std::make_shared<const ReportDocument>(
        ReportBuilder::build(m_st, def, m_selection, formulasOf(m_formulas), subreports));
}

std::shared_ptr<const ReportDocument> ReportRequest::showFed(const QStringList& fields, QList<QVariantList> first,
                                                             Feed more, QObject* context, qsizetype slice)
{
    auto rows = std::make_shared<ReportBuilder::ValueRows>();
    rows->rows = std::move(first);
    // Adapts the caller's Feed to a Grow: each slice is read into a list of its own, then appended
    // to the rows that the growing report reads through the same shared pointer.
    Grow grow = [rows, more = std::move(more)](qsizetype n) {
        QList<QVariantList> read;
        const bool remain = more(n, read);
        rows->rows.append(std::move(read));
        return remain;
    };
    return showFed(fields, std::move(rows), std::move(grow), context, slice);
}

std::shared_ptr<const ReportDocument> ReportRequest::showFed(const QStringList& fields,
                                                             std::shared_ptr<const ReportBuilder::RowSource> rows,
                                                             Grow more, QObject* context, qsizetype slice)
{
    if (m_destination != Destination::Window)
        throw ReportError(ReportError::Output, QStringLiteral("A report read while it is shown goes to the screen."));
    if (!presenter())
        throw ReportError(ReportError::Viewer, QStringLiteral("No report window is available."));
    // The selection formula is not applied here, so the caller's rows must already be the chosen
    // ones.
    return present(ReportBuilder::Growing(definition(), fields, formulasOf(m_formulas), std::move(rows)),
                   std::move(more), context, slice);
}

std::shared_ptr<const ReportDocument> ReportRequest::present(ReportBuilder::Growing growing, Grow more,
                                                             QObject* context, qsizetype slice)
{
    // A slice is at least 1 row, since asking for 0 could leave the loop for the first page
    // without progress.
    auto run =
        std::make_shared<FedRun>(FedRun{std::move(growing), std::move(more), {}, qMax<qsizetype>(1, slice), false});
    const std::shared_ptr<ReportDocument> doc = run->growing.document();
    // The preview holds the document; once it lets go, the reading stops.
    std::shared_ptr<const ReportDocument> shown(doc.get(), [doc](const ReportDocument*) {});
    // This pointer has its own count, apart from that of doc, which the run also holds; only so
    // can expired() tell that the preview let go. A caller that keeps the returned pointer keeps
    // the reading going too.
    run->shown = shown;
    // The document holds the finisher and the run holds the document, so a strong pointer here
    // would be a cycle that is never freed.
    std::weak_ptr<FedRun> weak = run;
    doc->pages.setFinisher([weak] {
        if (const std::shared_ptr<FedRun> r = weak.lock())
            while (!r->whole)
                r->step(std::numeric_limits<qsizetype>::max());
    });
    run->growing.grown();
    // The preview opens on a whole first page.
    while (doc->pageCount() == 0 && !run->whole)
        run->step(run->slice);
    presenter()(shown, *this);
    feedLater(run, context);
    return shown;
}

namespace {

// Rows of the report's own table read a slice at a time; a failure after the
// first page is shown ends the reading with its message.
struct TableFeed {
    std::shared_ptr<ReportBuilder::Reading> reading;
    // Shared rather than a plain bool, because std::function stores a copy of the feed and run()
    // must still be able to switch that copy over.
    std::shared_ptr<bool> shown = std::make_shared<bool>(false);
    bool operator()(qsizetype n) const
    {
        if (!*shown)
            return reading->read(n);
        try {
            return reading->read(n);
        } catch (const ReportError& e) {
            Msg::error(e.printingText(), QStringLiteral("Information message"));
        }
        return false;
    }
};

}  // namespace

// A file run without its file fails before any row is read or made.
void ReportRequest::checkOutput() const
{
    if (m_destination == Destination::File && outputPath().isEmpty())
        throw ReportError(ReportError::Output, QStringLiteral("No output file name was given."));
}

void ReportRequest::run()
{
    checkOutput();
    // Growing needs a screen, an event loop for the later slices and a report without subreport
    // settings; anything else is built whole below.
    if (m_destination == Destination::Window && m_subreports.isEmpty() && presenter() && QCoreApplication::instance()) {
        const ReportDefinition def = definition();
        if (ReportBuilder::streams(def)) {
            // The first page shows once its rows are read; the rest follow from the event loop.
            TableFeed feed{std::make_shared<ReportBuilder::Reading>(m_st, def, m_selection,
                                                                    ReportBuilder::Reading::Taken::AsShown)};
            ReportBuilder::Growing growing(def, feed.reading->fields(), feed.reading->types(), formulasOf(m_formulas),
                                           feed.reading->rows());
            // Stays false while present() reads up to the first page, so a failure there is thrown
            // to the caller of run(). Afterwards there is no such caller, and TableFeed shows the
            // message itself.
            const std::shared_ptr<bool> shown = feed.shown;
            present(std::move(growing), feed, QCoreApplication::instance(), kTableSlice);
            *shown = true;
            return;
        }
    }
    send(build());
}

void ReportRequest::runRows(const QStringList& fields, std::shared_ptr<const ReportBuilder::RowSource> rows)
{
    checkOutput();
    // The rows are complete already, so one grown() followed by finish() lays out the whole
    // report.
    ReportBuilder::Growing growing(definition(), fields, formulasOf(m_formulas), std::move(rows));
    growing.grown();
    growing.finish();
    send(growing.document());
}

std::shared_ptr<const ReportDocument> ReportRequest::runFed(const QStringList& fields,
                                                            std::shared_ptr<const ReportBuilder::RowSource> rows,
                                                            Grow more, qsizetype slice)
{
    if (m_destination != Destination::Window || !QCoreApplication::instance()) {
        checkOutput();
        // Makes every row in one call before layout; they arrive through rows, which the caller's
        // function fills.
        more(std::numeric_limits<qsizetype>::max());
        runRows(fields, std::move(rows));
        return {};
    }
    // Once the caller has said that nothing remains, its function is not asked again.
    if (!more(slice))
        more = [](qsizetype) { return false; };
    // Laid out from the application's loop: the preview outlives the window that asked.
    return showFed(fields, std::move(rows), std::move(more), QCoreApplication::instance(), slice);
}

bool ReportRequest::runFedAndReport(const QStringList& fields, std::shared_ptr<const ReportBuilder::RowSource> rows,
                                    Grow more, const std::function<void(const DbError&)>& failed, qsizetype slice)
{
    // Rows made after the report is shown fail in their box and end the reading there.
    auto shown = std::make_shared<bool>(false);
    // Outlives this call inside the run, hence the copies of failed and of the shared flag. After
    // the report is shown, a database error must not escape into Qt's event loop, so it is
    // reported and false ends the reading.
    Grow guarded = [more = std::move(more), shown, failed](qsizetype n) {
        if (!*shown)
            return more(n);
        try {
            return more(n);
        } catch (const DbError& e) {
            failed(e);
            return false;
        }
    };
    bool sent = false;
    try {
        runFed(fields, std::move(rows), std::move(guarded), slice);
        sent = true;
    } catch (const ReportError& e) {
        Msg::error(e.printingText(), QStringLiteral("Information message"));
    } catch (const DbError& e) {
        failed(e);
    }
    *shown = true;
    return sent;
}

void ReportRequest::send(std::shared_ptr<const ReportDocument> doc)
{
    // Files are written here; window and printer both go to the presenter, which gets the request
    // along with the document to tell them apart.
    if (m_destination == Destination::File) {
        ReportOutput::writeFile(*doc, outputPath(), m_printFileType);
        return;
    }
    if (!presenter())
        throw ReportError(ReportError::Viewer, QStringLiteral("No report window is available."));
    presenter()(std::move(doc), *this);
}

bool ReportRequest::runAndReport()
{
    try {
        run();
        return true;
    } catch (const ReportError& e) {
        Msg::error(e.printingText(), QStringLiteral("Information message"));
    }
    return false;
}

// Hands back the previous presenter so that a caller can put it back later.
ReportRequest::Presenter ReportRequest::setPresenter(Presenter p)
{
    Presenter old = std::move(presenter());
    presenter() = std::move(p);
    return old;
}

bool ReportRequest::hasPresenter() { return bool(presenter()); }
