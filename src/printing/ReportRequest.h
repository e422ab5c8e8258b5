// What a report window hands the report engine, in the order the windows set
// it: reset, window options, destination, report file, selection formula,
// formulas by slot, data files and password; then run. It stands where the
// windows' report control stood: a report file name chooses a definition of
// resources/reports, the output goes to the preview window, the printer or
// a file.
#pragma once

#include "core/AppState.h"
#include "printing/ReportBuilder.h"
#include "printing/ReportDefinition.h"
#include "printing/ReportDocument.h"
#include "printing/ReportError.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DbError;

// The preview window's settings.
struct ReportWindowOptions {
    bool maximised = false;
    bool showNavigation = true;
    bool showZoom = false;
    bool showPrint = false;
    bool showExport = false;  // save as PDF
    bool showClose = true;
    // Opens what a double-clicked detail line names (the definition's drill
    // field); none: lines open nothing.
    std::function<void(const QVariant&)> drill;
};

class ReportRequest {
public:
    enum class Destination { Window = 0, Printer = 1, File = 2 };
    // Window states as the windows number them.
    enum WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

    explicit ReportRequest(AppState& st);

    // Drops every setting of the previous run.
    void reset();
    // The shared preview settings every report window applies after the
    // reset: all preview buttons shown, the window maximised.
    void SetReportWindow();
    // A fresh request with those settings.
    void resetForWindow();
    void setWindowState(int state);
    // What a double-clicked line of the preview opens (after the reset).
    void setDrill(std::function<void(const QVariant&)> drill) { m_options.drill = std::move(drill); }

    void setDestination(Destination d) { m_destination = d; }
    void setDestination(int d);  // 0 window, 1 printer, 2 file
    // The output file of the File destination; a name without a folder goes
    // into the data folder.
    void setPrintFileName(const QString& fileName) { m_printFileName = fileName; }
    // 17 a document file; 2 plain text; otherwise chosen by the file name.
    void setPrintFileType(int type) { m_printFileType = type; }

    // The report file as the windows name it, in the program folder
    // ("\RptGdnMst.rpt"); a "...SQL.rpt" twin prints the same definition.
    void setReportFileName(const QString& fileName) { m_reportFileName = fileName; }
    // Selection, formulas, data files and password go to the report, or to
    // the subreport named by setSubreportToChange.
    void setSelectionFormula(const QString& formula);
    // "CompName= 'Test Pharma'"; slots are kept in order, a later slot with
    // the same name wins.
    void setFormula(int slot, const QString& text);
    // Accepted for the windows' sake: our databases need neither.
    void setDataFile(int slot, const QString& path);
    void setPassword(const QString& password);
    // The settings that follow go to the definition's subreport of that
    // name; an empty name turns back to the report itself. A subreport
    // given no selection prints with the report's; its formulas stand over
    // the report's.
    void setSubreportToChange(const QString& name) { m_subreportToChange = name.trimmed(); }

    struct SubreportSettings {
        std::optional<QString> selection;
        QMap<int, QString> formulas;
        QMap<int, QString> dataFiles;
        QString password;
    };
    // A sort field by index: "-{TempTbl1.TotQty}" descending, "+{...}"
    // ascending. The fields order the rows before the definition's own order.
    void setSortField(int index, const QString& field) { m_sortFields.insert(index, field); }

    Destination destination() const { return m_destination; }
    const QString& printFileName() const { return m_printFileName; }
    int printFileType() const { return m_printFileType; }
    const QString& reportFileName() const { return m_reportFileName; }
    const QString& selectionFormula() const { return m_selection; }
    const QMap<int, QString>& formulas() const { return m_formulas; }
    const QMap<int, QString>& dataFiles() const { return m_dataFiles; }
    const QString& password() const { return m_password; }
    const QMap<int, QString>& sortFields() const { return m_sortFields; }
    const QString& subreportToChange() const { return m_subreportToChange; }
    // What was handed to a subreport; nullptr when nothing was.
    const SubreportSettings* subreport(const QString& name) const;
    const ReportWindowOptions& windowOptions() const { return m_options; }
    // The report file's path in the install folder, as messages show it.
    QString reportPath() const;
    // Where a File run writes.
    QString outputPath() const;

    // Builds the report and sends it to its destination. On the screen a
    // report that can grow shows its first page once its rows are read and
    // reads on from the event loop, as showFed does. Throws ReportError.
    void run();
    // run(), showing a failure in the printing box ("Information message");
    // false after a failure.
    bool runAndReport();
    // The report as run() would send it, without sending it.
    std::shared_ptr<const ReportDocument> build() const;

    // The report over rows the caller reads (values in the order of fields,
    // "Table.Column") instead of its table, shown on the screen at once with
    // the first rows. more(n, rows) appends about n more rows (slice) and says
    // whether any remain; it is called a slice at a time from the event loop
    // while context stands, and for all the rest when the preview needs the
    // whole report (printing, the last page). Reading stops when the preview
    // closes. For definitions without groups or subreports. Throws ReportError.
    using Feed = std::function<bool(qsizetype, QList<QVariantList>&)>;
    std::shared_ptr<const ReportDocument> showFed(const QStringList& fields, QList<QVariantList> first, Feed more,
                                                  QObject* context, qsizetype slice);
    // The same over rows the caller keeps in its own records (holding the
    // first rows already): more(n) reads about n more into them and says
    // whether any remain.
    using Grow = std::function<bool(qsizetype)>;
    std::shared_ptr<const ReportDocument> showFed(const QStringList& fields,
                                                  std::shared_ptr<const ReportBuilder::RowSource> rows, Grow more,
                                                  QObject* context, qsizetype slice);
    // The report over rows the caller has read whole (values in the order of
    // fields), sent to its destination as run() sends it: the document
    // showFed grows, without a table to read it from. Throws ReportError.
    void runRows(const QStringList& fields, std::shared_ptr<const ReportBuilder::RowSource> rows);
    // The report over rows the caller makes as they are asked for, sent to
    // its destination: on the screen shown once more(slice) has made the
    // first rows, the rest made from the event loop as showFed does; to the
    // printer or a file every row made first, then sent as runRows sends it.
    // Gives the document shown (none for the others). Throws ReportError,
    // and what more throws before the first page.
    std::shared_ptr<const ReportDocument> runFed(const QStringList& fields,
                                                 std::shared_ptr<const ReportBuilder::RowSource> rows, Grow more,
                                                 qsizetype slice = kTableSlice);
    // runFed, each failure in a box: a printing failure in the printing box
    // ("Information message"); a database error by failed, before the first
    // page as while the rest are made (which then end there). False after a
    // failure before the report was shown or sent.
    bool runFedAndReport(const QStringList& fields, std::shared_ptr<const ReportBuilder::RowSource> rows, Grow more,
                         const std::function<void(const DbError&)>& failed, qsizetype slice = kTableSlice);
    // The report file's definition with the sort fields put first.
    ReportDefinition definition() const;

    // Shows a built report in the preview window or sends it to the printer.
    // The windows library installs the real one; tests install their own.
    using Presenter = std::function<void(std::shared_ptr<const ReportDocument>, const ReportRequest&)>;
    static Presenter setPresenter(Presenter p);
    static bool hasPresenter();

    // Rows of a report's own table read between two turns of the event loop.
    static constexpr qsizetype kTableSlice = 2000;

private:
    void checkOutput() const;
    void send(std::shared_ptr<const ReportDocument> doc);
    // Shows a growing report once its first page is whole and reads on from the event loop.
    std::shared_ptr<const ReportDocument> present(ReportBuilder::Growing growing, Grow more, QObject* context,
                                                  qsizetype slice);

    AppState& m_st;
    ReportWindowOptions m_options;
    Destination m_destination = Destination::Window;
    QString m_printFileName;
    int m_printFileType = 0;
    QString m_reportFileName;
    QString m_selection;
    QMap<int, QString> m_formulas;
    QMap<int, QString> m_dataFiles;
    QString m_password;
    QMap<int, QString> m_sortFields;
    QString m_subreportToChange;
    QMap<QString, SubreportSettings> m_subreports;  // by lower-case name
    SubreportSettings* changing();
};
