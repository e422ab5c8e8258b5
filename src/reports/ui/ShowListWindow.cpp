/*
 * Builds the common form of the list windows and moves rows from the derived window into the tree,
 * then from the tree to print or CSV. The constructor makes the widgets and leaves cmdShow and
 * cmdPrint unconnected, so the derived window decides what they do. It calls setColumns() before
 * showRows(), which aligns cells by the stored columns. printList() reads the tree itself, so what
 * is printed is what the list holds.
 */
#include "reports/ui/ShowListWindow.h"

#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

ShowListWindow::ShowListWindow(AppState& st, QWidget* parent, const QString& name, const QString& title,
                               const Names& names)
    : ReportWindow(st, parent, {}, name, title)
{
    frDate = WindowBuild::dateField(this, names.from);
    toDate = WindowBuild::dateField(this, names.to);
    frDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    toDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The date is corrected when editing ends, not while it is typed, and is set again only if
    // CheckFinYearDate() gave another one.
    if (names.clampDates)
        for (DateField* d : {frDate, toDate})
            connect(d, &DateField::editingFinished, this, [this, d] {
                const QDate c = LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, d->date());
                if (c != d->date())
                    d->setDate(c);
            });
    cmdShow = WindowBuild::button(this, QStringLiteral("&Show"), QStringLiteral("cmdShow"));
    list = makeList(names.list);
    progress = named<QProgressBar>(this, names.progress);
    progress->setValue(0);

    fraPrint = WindowBuild::choiceFrame(this, QStringLiteral("fraPrint"), QStringLiteral("Print Options"),
                                        {{OptTxtMode, QStringLiteral("OptTxtMode"), QStringLiteral("Text Mode")},
                                         {OptGrphMode, QStringLiteral("OptGrphMode"), QStringLiteral("Graphics Mode")},
                                         {OptExcelRpt, QStringLiteral("OptExcelRpt"), names.csvCaption}});
    cmdPrint = WindowBuild::button(fraPrint, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    // The cast is unchecked: it holds only while choiceFrame() lays its frame out in a box layout.
    // addPrintButton() appends to this same row.
    m_printRow = static_cast<QBoxLayout*>(fraPrint->layout());
    m_printRow->addWidget(cmdPrint);
    closeButton = WindowBuild::closeButton(this, names.closeCaption, names.close);

    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From Date"), frDate);
    dates->addRow(QStringLiteral("To Date"), toDate);
    auto* top = new QHBoxLayout;
    top->addLayout(dates);
    // Made here, so that a derived constructor can already add its own fields through choices().
    m_choices = new QHBoxLayout;
    top->addLayout(m_choices, 1);
    top->addLayout(WindowBuild::buttonRow({cmdShow}));
    auto* bottom = WindowBuild::footRow({fraPrint}, {closeButton});
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(list, 1);
    root->addWidget(progress);
    root->addLayout(bottom);
    resize(960, 590);
}

void ShowListWindow::addPrintButton(QPushButton* button) { m_printRow->addWidget(button); }

void ShowListWindow::setColumns(const QList<LvwColumn>& columns)
{
    // Kept for showRows(), which sets alignment and bold only in columns known here.
    m_columns = columns;
    list->setColumnCount(int(columns.size()));
    setListColumns(list, columns);
}

void ShowListWindow::showRows(const QList<QStringList>& rows, int boldRow, int boldFrom)
{
    list->clear();
    // The top of the range is at least 1, because a range of 0 to 0 turns a QProgressBar into a
    // busy indicator. An empty list gives 0 to 1 and a bar at 0.
    progress->setRange(0, qMax(1, int(rows.size())));
    progress->setValue(0);
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(list, rows[i]);
        for (int c = 0; c < m_columns.size(); ++c) {
            item->setTextAlignment(c, alignmentOf(m_columns[c].alignment));
            // With boldRow 12, boldFrom 6 and eight columns, cells 6 and 7 of the thirteenth row
            // turn bold. A boldRow of -1 matches no row.
            if (i == boldRow && c >= boldFrom) {
                QFont f = item->font(c);
                f.setBold(true);
                item->setFont(c, f);
            }
        }
        progress->setValue(i + 1);
    }
}

LvwReport ShowListWindow::report(const QString& heading) const { return LvwPrint::FromTree(list, heading); }

void ShowListWindow::printList(const QString& heading, const QString& label)
{
    if (OptExcelRpt->isChecked()) {
        exportCsv(report(heading), label);
        return;
    }
    // The print's heading gets a trailing "~" that the CSV heading does not have. Text mode is
    // sent as 0 and all else as 1, so graphics is also the choice when no option is ticked.
    printReport(report(heading + QStringLiteral("~")), OptTxtMode->isChecked() ? 0 : 1);
}
