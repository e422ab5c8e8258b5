/*
 * Common window of the list reports: headings, a list, a print choice and the Print, CSV and Close
 * buttons. A derived report sets the columns first, then fills the list from Row values, either
 * built in one go or fetched page by page. Rows may still be arriving after a fill returns, so
 * printing and exporting both go through report(), which completes the list before copying it. A
 * row's key is stored in its item and handed to openKey on double click or Enter.
 */
#include "printing/ui/ReportListWindow.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/OpenOnEnter.h"
#include "core/ui/TreeFill.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using WindowBuild::named;

namespace {

// Data role of the row key, kept in column 0; itemOf writes it and keyOf reads it.
constexpr int kKeyRole = Qt::UserRole + 1;

}  // namespace

// Only one pair of radio buttons is created, and the other pair's pointers are not set here.
// cmdPrint_Click tells the two forms apart by OptDest0, and lblHead2 likewise exists only when a
// second heading is wanted.
ReportListWindow::ReportListWindow(AppState& st, QWidget* parent, Qt::WindowFlags flags, const QString& name,
                                   const QString& title, const QString& listName, PrintChoice print, bool secondHeading)
    : ReportWindow(st, parent, flags, name, title)
{
    lblHdng = named<QLabel>(this, QStringLiteral("lblHdng"));
    QFont bold = lblHdng->font();
    bold.setBold(true);
    lblHdng->setFont(bold);
    if (secondHeading)
        lblHead2 = named<QLabel>(this, QStringLiteral("lblHead2"));
    m_list = makeList(listName);

    auto* frame = new QGroupBox(print == PrintChoice::Printers ? QStringLiteral("Print") : QString(), this);
    auto* choice = new QHBoxLayout(frame);
    if (print == PrintChoice::Printers) {
        OptDest0 = named<QRadioButton>(frame, QStringLiteral("OptDest0"), QStringLiteral("Dot Matrix Printer"));
        OptDest1 = named<QRadioButton>(frame, QStringLiteral("OptDest1"), QStringLiteral("Laser Printer"));
        OptDest0->setChecked(true);
        choice->addWidget(OptDest0);
        choice->addWidget(OptDest1);
    } else {
        optText = named<QRadioButton>(frame, QStringLiteral("optText"), QStringLiteral("Text Mode"));
        optWin = named<QRadioButton>(frame, QStringLiteral("optWin"), QStringLiteral("Graphics Mode"));
        choice->addWidget(optText);
        choice->addWidget(optWin);
    }
    cmdPrint = WindowBuild::button(this, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    cmdCSV = WindowBuild::button(this, QStringLiteral("&CSV Files"), QStringLiteral("cmdCSV"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));

    auto* bottom = WindowBuild::footRow({frame}, {cmdPrint, cmdCSV, cmdClose});
    m_bottom = bottom;
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHdng);
    if (lblHead2)
        root->addWidget(lblHead2);
    root->addWidget(m_list, 1);
    root->addLayout(bottom);
    resize(792, 480);

    connect(cmdPrint, &QPushButton::clicked, this, &ReportListWindow::cmdPrint_Click);
    connect(cmdCSV, &QPushButton::clicked, this, &ReportListWindow::cmdCSV_Click);
    const auto open = [this] {
        // Nothing opens without a current row, for a row without a key, or while openKey is unset.
        const QVariant key = keyOf(m_list->currentItem());
        if (openKey && !key.isNull())
            openKey(key);
    };
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, open);
    OpenOnEnter::install(m_list, open);
}

// Has to come before a fill: itemOf runs over m_columns, so without them cells get no alignment,
// bold or colour.
void ReportListWindow::setColumns(const QList<LvwColumn>& columns)
{
    m_columns = columns;
    setListColumns(m_list, columns);
}

bool ReportListWindow::fill(const QString& label, const std::function<QList<Row>()>& build)
{
    m_list->clear();
    // The rows are shared with the slice function, which may still need them after this call has
    // returned.
    auto rows = std::make_shared<QList<Row>>();
    // The list is already cleared, so a failed build leaves it empty and the caller gets false.
    if (!ErrorBox::guardStep(label, [&] { *rows = build(); }))
        return false;
    // A long run shows its first page at once; the rest follows from the
    // event loop, and printing or exporting waits for it.
    TreeFill::InSlices(m_list, rows->size(), [this, rows](qsizetype i) { return itemOf(rows->at(i)); });
    return true;
}

// Fetches rows through more until it reports that none remain or a page fails. The result covers
// only pages fetched before Stream returns; a later failure ends the filling without reaching the
// caller.
bool ReportListWindow::fillInPages(const QString& label, Pages more)
{
    m_list->clear();
    // The later pages outlive this call, so the failure is kept with them.
    auto failed = std::make_shared<bool>(false);
    TreeFill::Stream(m_list, [this, label, failed, more = std::move(more)](qsizetype n, QList<QTreeWidgetItem*>& out) {
        QList<Row> rows;
        bool remain = false;
        *failed = !ErrorBox::guardStep(label, [&] { remain = more(n, rows); });
        out.reserve(out.size() + rows.size());
        // Rows that more delivered before failing are still shown; the return below then stops
        // further pages.
        for (const Row& r : std::as_const(rows))
            out << itemOf(r);
        return remain && !*failed;
    });
    return !*failed;
}

// Makes the list item for one row; the caller takes it over. A row without a key gets no key data,
// so keyOf answers with a null value for it.
QTreeWidgetItem* ReportListWindow::itemOf(const Row& row) const
{
    auto* item = new QTreeWidgetItem(row.cells);
    if (!row.key.isNull())
        item->setData(0, kKeyRole, row.key);
    for (int c = 0; c < m_columns.size(); ++c) {
        item->setTextAlignment(c, alignmentOf(m_columns[c].alignment));
        if (row.bold || row.boldColumns.contains(c)) {
            QFont f = item->font(c);
            f.setBold(true);
            item->setFont(c, f);
        }
        // A black column wins over the row's colour: with a red row and blackColumns holding 2,
        // column 2 is black and the others red. Without a valid colour the cell keeps the list's
        // default.
        if (row.blackColumns.contains(c))
            item->setForeground(c, QBrush(Qt::black));
        else if (row.colour.isValid())
            item->setForeground(c, QBrush(row.colour));
    }
    return item;
}

// Converts a print item into a row of exactly the given number of cells. The colour is applied
// only to bold items, such as a row set off from the rest.
ReportListWindow::Row ReportListWindow::rowOf(const LvwItem& item, int columns, const QColor& boldColour)
{
    Row r;
    for (int c = 0; c < columns; ++c)
        r.cells << mdlKVWLvwPrnt::CellText(item, c);
    r.bold = item.bold;
    if (item.bold)
        r.colour = boldColour;
    return r;
}

// Index 0 stays with the first entry of the foot row. The counter puts the first added widget at 1
// and the next at 2, so they appear in the order of the calls.
void ReportListWindow::addToBottom(QWidget* w) { m_bottom->insertWidget(1 + m_bottomAdded++, w); }

QVariant ReportListWindow::keyOf(const QTreeWidgetItem* item) { return item ? item->data(0, kKeyRole) : QVariant(); }

LvwReport ReportListWindow::report() const
{
    // Without this, rows still waiting for the event loop would be absent from the copy.
    TreeFill::Finish(m_list);
    // Each heading ends with its own "~": "Stock" and "May" give "Stock~May~", and "Stock" alone
    // gives "Stock~".
    QString tag = lblHdng->text() + QStringLiteral("~");
    if (lblHead2)
        tag += lblHead2->text() + QStringLiteral("~");
    return LvwPrint::FromTree(m_list, tag);
}

void ReportListWindow::cmdPrint_Click()
{
    // This form starts with one button checked, so it needs no question about the mode. The other
    // starts with neither, and the check comes before report() so that a refused print does not
    // wait for the remaining rows.
    if (OptDest0) {
        printReport(report(), OptDest0->isChecked() ? 0 : 1);
        return;
    }
    if (!optText->isChecked() && !optWin->isChecked()) {
        Msg::show({QStringLiteral("Information message"),
                   QStringLiteral("Please select 'Text mode' for dot matrix printer, and, 'Graphics mode' for Lasor, "
                                  "Inkjet & other printers."),
                   Msg::Icon::Information});
        return;
    }
    printReport(report(), optText->isChecked() ? 0 : 1);
}

void ReportListWindow::cmdCSV_Click() { exportCsv(report(), csvLabel, csvTitle); }
