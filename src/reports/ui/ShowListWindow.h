// The list windows of the MIS reports that fill their list themselves: a
// period and the window's choices on top, "&Show", the list with its progress
// bar, and the "Print Options" frame that prints the list as text or in
// graphics or writes it to a CSV file.
#pragma once

#include "printing/ui/ReportWindow.h"
#include "core/ui/WidgetsFwd.h"

class DateField;

class ShowListWindow : public ReportWindow {
    Q_OBJECT
public:
    // The names and captions that differ between the windows.
    struct Names {
        QString from;
        QString to;
        QString list;
        QString progress;
        QString csvCaption;
        QString close;
        QString closeCaption;
        bool clampDates = false;  // a date left outside the open year becomes its first or last day
    };

    // The list as the print and the CSV file read it, under the heading.
    LvwReport report(const QString& heading) const;

    DateField* frDate = nullptr;
    DateField* toDate = nullptr;
    QGroupBox* fraPrint = nullptr;
    QRadioButton* OptTxtMode = nullptr;
    QRadioButton* OptGrphMode = nullptr;
    QRadioButton* OptExcelRpt = nullptr;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* closeButton = nullptr;
    QTreeWidget* list = nullptr;
    QProgressBar* progress = nullptr;

protected:
    ShowListWindow(AppState& st, QWidget* parent, const QString& name, const QString& title, const Names& names);

    // The row of choices between the dates and "&Show".
    QBoxLayout* choices() const { return m_choices; }
    // Puts a button of the window beside "&Print".
    void addPrintButton(QPushButton* button);
    // Captions, widths (twips; 0 hides the column) and alignments.
    void setColumns(const QList<LvwColumn>& columns);
    // Empties the list and adds the rows, moving the progress bar; the row
    // `boldRow` (none when -1) is bold in its cells from boldFrom on.
    void showRows(const QList<QStringList>& rows, int boldRow, int boldFrom);
    // Prints the list as the chosen option says; the CSV file takes the
    // heading alone, the print the heading as its first line.
    void printList(const QString& heading, const QString& label);

private:
    QList<LvwColumn> m_columns;
    QBoxLayout* m_choices = nullptr;
    QBoxLayout* m_printRow = nullptr;
};
