// What the report list windows share: a heading (one or two lines), the list
// filled from a report run, and its print through the list printer (as text
// or in graphics) and its CSV file. Each window gives its columns and rows.
#pragma once

#include "printing/ui/ReportWindow.h"

#include <QColor>
#include <QStringList>
#include <QVariant>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class ReportListWindow : public ReportWindow {
    Q_OBJECT
public:
    // How the print is chosen: "Text Mode" / "Graphics Mode" (optText, optWin),
    // neither chosen at first; or "Dot Matrix Printer" / "Laser Printer"
    // (OptDest0, OptDest1) in a "Print" frame, the first chosen.
    enum class PrintChoice { Modes, Printers };

    struct Row {
        QStringList cells;
        bool bold = false;
        QColor colour;            // invalid: the list's own
        QVariant key;             // what a drill-down opens; null: nothing
        QList<int> boldColumns;   // single cells shown bold (list columns from 0)
        QList<int> blackColumns;  // single cells shown black beside the row's colour
    };

    void cmdPrint_Click();
    void cmdCSV_Click();
    // The list as the print and the CSV file read it, with the heading lines.
    LvwReport report() const;
    // The key of a row (null for none).
    static QVariant keyOf(const QTreeWidgetItem* item);

    QLabel* lblHdng = nullptr;
    QLabel* lblHead2 = nullptr;  // a second heading line, when the window has one
    QRadioButton* optText = nullptr;
    QRadioButton* optWin = nullptr;
    QRadioButton* OptDest0 = nullptr;
    QRadioButton* OptDest1 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCSV = nullptr;
    QPushButton* cmdClose = nullptr;

    // Opens the key of a row on a double click or Enter; unset, a row opens
    // nothing.
    std::function<void(const QVariant&)> openKey;

protected:
    ReportListWindow(AppState& st, QWidget* parent, Qt::WindowFlags flags, const QString& name, const QString& title,
                     const QString& listName, PrintChoice print, bool secondHeading = false);

    // The label and title of the box that says the CSV file could not be written.
    QString csvLabel = QStringLiteral("(CSV) ");
    QString csvTitle = QStringLiteral("Information Message");

    // A row of a list item's cells, in the colour given when it is bold.
    static Row rowOf(const LvwItem& item, int columns, const QColor& boldColour);
    // Captions, widths (twips; 0 hides the column) and alignments of the list.
    void setColumns(const QList<LvwColumn>& columns);
    // Empties the list and fills it with the rows the build gives, under the
    // error guard with this step label; false after the error's box.
    bool fill(const QString& label, const std::function<QList<Row>()>& build);

    // The same for a run read a page at a time: more(n, rows) appends up to n
    // more rows and says whether any remain. The first page shows at once,
    // the rest follows from the event loop; an error ends the list there.
    using Pages = std::function<bool(qsizetype, QList<Row>&)>;
    bool fillInPages(const QString& label, Pages more);

    QTreeWidget* list() const { return m_list; }
    // Puts a window's own frame or button into the bottom row, after the
    // print choice.
    void addToBottom(QWidget* w);

private:
    QTreeWidgetItem* itemOf(const Row& row) const;

    QTreeWidget* m_list = nullptr;
    QHBoxLayout* m_bottom = nullptr;
    int m_bottomAdded = 0;
    QList<LvwColumn> m_columns;
};
