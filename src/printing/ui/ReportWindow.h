// The base of every report window: the window's name and title, the report
// request, the output choice (screen, printer or file, with the file name)
// and its routing into the request, and the list a report fills with its
// print and CSV file. A family of report windows derives from it and adds
// its selection, its run and the layout of these parts.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"
#include "printing/mdlKVWLvwPrnt.h"

#include <QWidget>

#include <functional>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

class ReportWindow : public QWidget {
    Q_OBJECT
public:
    enum class Output { Screen, Printer, File };

    // The output choice, declared once for every report window; a window
    // without one leaves them null.
    QRadioButton* optScreen = nullptr;
    QRadioButton* optPrinter = nullptr;
    QRadioButton* optFile = nullptr;
    QLineEdit* txtFileName = nullptr;
    ReportRequest Cr;

    // The CSV file's save prompt; tests answer it.
    std::function<QString()> chooseCsvFile;

    // The output chosen (the screen when nothing is).
    Output output() const;

protected:
    ReportWindow(AppState& st, QWidget* parent, Qt::WindowFlags flags, const QString& name, const QString& title);
    // Esc closes a report window of its own (outside the main window's area).
    void keyPressEvent(QKeyEvent* e) override;

    // The captions and names of the output choice that differ between families.
    struct OutputNames {
        QString frame;  // the frame's object name; empty: none
        QString caption = QStringLiteral("Destination");
        QStringList captions{QStringLiteral("Screen"), QStringLiteral("Printer"), QStringLiteral("File")};
        QStringList names{QStringLiteral("optScreen"), QStringLiteral("optPrinter"), QStringLiteral("optFile")};
    };
    // The frame with the three options in a row (the screen chosen), in a
    // vertical layout a family may add the file box to.
    QGroupBox* makeOutputChoice(const OutputNames& names);
    // The file name box under that object name, in the parent given.
    QLineEdit* makeFileName(QWidget* parent, const QString& name = QStringLiteral("txtFileName"));
    // The file box on only while the file is chosen: emptied at each choice
    // and given the focus when the file is chosen.
    void fileNameFollowsChoice();

    // The request reset to show in the shared report window, maximised.
    void newRequest();
    // The request's destination from the output choice: the printer, the
    // file (named filePath, unless it is null), else the screen.
    void routeOutput(ReportRequest& r, const QString& filePath) const;
    // The same with the file box's name as it stands; false, after the
    // output choice's refusal, for a file without a name.
    bool routeToFileName(ReportRequest& r) const;
    // Installs the report preview when no presenter shows reports yet.
    static void usePreview();

    // A list of report rows under that name: one row selected at a time,
    // nothing editable.
    QTreeWidget* makeList(const QString& name);
    // Captions, widths (twips; 0 hides the column) and alignments of a list;
    // columns beyond them stay.
    static void setListColumns(QTreeWidget* list, const QList<LvwColumn>& columns);
    // The alignment of a list column's code (1: right, else left).
    static Qt::Alignment alignmentOf(int alignment);
    // The list printer in text (0) or graphics (1) mode.
    void printReport(const LvwReport& report, int mode);
    // The CSV file of the list; the label and title of its error box.
    void exportCsv(const LvwReport& report, const QString& label,
                   const QString& title = QStringLiteral("Information Message"));

    AppState& m_st;
};
