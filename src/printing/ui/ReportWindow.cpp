/*
 * Gives report windows their common parts: an output choice, the request it is written to, and a
 * list that can be printed or saved as CSV. A derived window calls the make functions, which
 * create the output widgets and keep them in shared members; output() reads them, and
 * routeOutput() or routeToFileName() carries the result into a request. makeOutputChoice() and
 * makeFileName() must both run before fileNameFollowsChoice(), which uses their widgets unchecked.
 * newRequest() resets the request and so belongs before the routing.
 */
#include "printing/ui/ReportWindow.h"

#include "core/Msg.h"
#include "core/ui/WindowBuild.h"
#include "printing/MdlExportCSV.h"
#include "printing/ui/LvwPrint.h"
#include "printing/ui/ReportOutputChoice.h"
#include "printing/ui/ReportPreview.h"

#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

ReportWindow::ReportWindow(AppState& st, QWidget* parent, Qt::WindowFlags flags, const QString& name,
                           const QString& title)
    : QWidget(parent, flags), Cr(st), m_st(st)
{
    if (!name.isEmpty())
        setObjectName(name);
    setWindowTitle(title);
    chooseCsvFile = [this] { return LvwPrint::ChooseCsvFile(this, m_st); };
}

void ReportWindow::keyPressEvent(QKeyEvent* e)
{
    // Only a plain Esc in a top-level window closes; in an embedded one the key goes to the base
    // class, which leaves it for the parent.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && isWindow()) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

ReportWindow::Output ReportWindow::output() const
{
    if (optPrinter && optPrinter->isChecked())
        return Output::Printer;
    if (optFile && optFile->isChecked())
        return Output::File;
    return Output::Screen;
}

QGroupBox* ReportWindow::makeOutputChoice(const OutputNames& names)
{
    auto* frame = new QGroupBox(names.caption, this);
    if (!names.frame.isEmpty())
        frame->setObjectName(names.frame);
    // value() gives an empty string where a family supplies fewer than three entries. Sharing the
    // frame as parent makes the options exclusive among themselves.
    optScreen = named<QRadioButton>(frame, names.names.value(0), names.captions.value(0));
    optPrinter = named<QRadioButton>(frame, names.names.value(1), names.captions.value(1));
    optFile = named<QRadioButton>(frame, names.names.value(2), names.captions.value(2));
    auto* column = new QVBoxLayout(frame);
    auto* row = new QHBoxLayout;
    row->addWidget(optScreen);
    row->addWidget(optPrinter);
    row->addWidget(optFile);
    column->addLayout(row);
    optScreen->setChecked(true);
    return frame;
}

QLineEdit* ReportWindow::makeFileName(QWidget* parent, const QString& name)
{
    txtFileName = named<QLineEdit>(parent, name);
    return txtFileName;
}

void ReportWindow::fileNameFollowsChoice()
{
    txtFileName->setEnabled(false);
    // clicked comes from the user, not from setChecked(), so code that picks an option must set
    // the box itself. Clicking the option already chosen empties the box too.
    for (QRadioButton* o : {optScreen, optPrinter, optFile})
        connect(o, &QRadioButton::clicked, this, [this] {
            txtFileName->clear();
            txtFileName->setEnabled(optFile->isChecked());
            if (optFile->isChecked())
                txtFileName->setFocus();
        });
}

void ReportWindow::newRequest() { Cr.resetForWindow(); }

void ReportWindow::routeOutput(ReportRequest& r, const QString& filePath) const
{
    switch (output()) {
    case Output::Printer: r.setDestination(ReportRequest::Destination::Printer); break;
    case Output::File:
        r.setDestination(ReportRequest::Destination::File);
        // Only a null path leaves the name alone; an empty one that is not null is still set.
        if (!filePath.isNull())
            r.setPrintFileName(filePath);
        break;
    case Output::Screen: r.setDestination(ReportRequest::Destination::Window); break;
    }
}

bool ReportWindow::routeToFileName(ReportRequest& r) const
{
    // The static function copes with null buttons, but a window with optFile needs txtFileName as
    // well.
    return ReportOutputChoice::setDestination(r, optPrinter, optFile, txtFileName);
}

void ReportWindow::usePreview()
{
    // A presenter already registered is kept, so repeated calls do no harm.
    if (!ReportRequest::hasPresenter())
        ReportPreview::install();
}

QTreeWidget* ReportWindow::makeList(const QString& name)
{
    auto* list = named<QTreeWidget>(this, name);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAlternatingRowColors(true);
    // Qt then measures one row and uses its height for the rest, which keeps long lists quick but
    // needs rows of equal height.
    list->setUniformRowHeights(true);
    list->header()->setStretchLastSection(false);
    return list;
}

Qt::Alignment ReportWindow::alignmentOf(int alignment)
{
    return (alignment == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void ReportWindow::setListColumns(QTreeWidget* list, const QList<LvwColumn>& columns)
{
    QStringList captions;
    for (const LvwColumn& c : columns)
        captions << c.text;
    // The labels come first because they create any columns the list lacks, which the loop then
    // sizes.
    list->setHeaderLabels(captions);
    for (int c = 0; c < columns.size(); ++c) {
        // 15 twips make a pixel at 96 dpi: 1500 gives 100, and 1000 gives 66 with the fraction
        // dropped.
        list->setColumnWidth(c, int(columns[c].width / 15));
        // This also shows again a column that an earlier call had hidden.
        list->setColumnHidden(c, columns[c].width == 0);
        list->headerItem()->setTextAlignment(c, alignmentOf(columns[c].alignment));
    }
}

void ReportWindow::printReport(const LvwReport& report, int mode) { mdlKVWLvwPrnt::Printing(m_st, report, mode, 0); }

void ReportWindow::exportCsv(const LvwReport& report, const QString& label, const QString& title)
{
    // The prompt is passed on as a function, so a replacement put into chooseCsvFile takes effect
    // here.
    MdlExportCSV::ExportListViewToCsv(m_st, report, chooseCsvFile, label, title);
}
