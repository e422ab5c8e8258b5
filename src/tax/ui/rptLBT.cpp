/*
 * Runs the LBT report for one kind of document and a date range, lists the result and sends that
 * list to a printer or a CSV file. PopLv reads the data and fills LV; report() later builds the
 * output from LV and not from the database, so Show has to come before Print. The option buttons
 * and the date fields are the only input, and kind() turns the buttons into the value the report
 * needs. DesignLvw sets up the columns once, at the end of construction.
 */
#include "tax/ui/rptLBT.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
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

rptLBT::rptLBT(AppState& st, QWidget* parent)
    : ReportWindow(st, parent, Qt::Window, QStringLiteral("rptLBT"), QStringLiteral("LBT Report"))
{
    // The window deletes itself when closed, so it must be created with new and not be used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    DtpFrDate = WindowBuild::dateField(this, QStringLiteral("DtpFrDate"));
    dtpToDate = WindowBuild::dateField(this, QStringLiteral("dtpToDate"));
    auto* option =
        WindowBuild::choiceFrame(this, QString(), QStringLiteral("Option"),
                                 {{optSal, QStringLiteral("optSal"), QStringLiteral("Sales ")},
                                  {optSalRtn, QStringLiteral("optSalRtn"), QStringLiteral("Sales Return")},
                                  {optPur, QStringLiteral("optPur"), QStringLiteral("Purchase")},
                                  {optPurRtn, QStringLiteral("optPurRtn"), QStringLiteral("Purchase Return")}});
    auto* print =
        WindowBuild::choiceFrame(this, QString(), QStringLiteral("Print Options"),
                                 {{OptTxtMode, QStringLiteral("OptTxtMode"), QStringLiteral("Text Mode")},
                                  {OptGrphMode, QStringLiteral("OptGrphMode"), QStringLiteral("Graphics Mode")},
                                  {OptExcelRpt, QStringLiteral("OptExcelRpt"), QStringLiteral("CSV Files")}});
    cmdPrint = WindowBuild::button(print, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    print->layout()->addWidget(cmdPrint);
    cmdOk = WindowBuild::button(this, QStringLiteral(">>  &Show"), QStringLiteral("cmdOk"));
    cmdcancel = WindowBuild::closeButton(this, QStringLiteral("X  &Close"), QStringLiteral("cmdcancel"));
    LV = named<QTreeWidget>(this, QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->header()->setStretchLastSection(false);
    Pg = named<QProgressBar>(this, QStringLiteral("Pg"));

    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From"), DtpFrDate);
    dates->addRow(QStringLiteral("To"), dtpToDate);
    auto* top = new QHBoxLayout;
    top->addLayout(dates);
    top->addWidget(option);
    top->addWidget(print);
    top->addLayout(WindowBuild::buttonRow({cmdOk, cmdcancel}));
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(LV, 1);
    root->addWidget(Pg);
    move(0, 0);
    resize(887, 607);

    // Starts with the whole financial year, sales and text mode, so Show and Print work without
    // any choice by the user.
    DtpFrDate->setDate(m_st.gdtFrDate);
    dtpToDate->setDate(m_st.gdtToDate);
    optSal->setChecked(true);
    OptTxtMode->setChecked(true);
    connect(cmdOk, &QPushButton::clicked, this, &rptLBT::PopLv);
    connect(cmdPrint, &QPushButton::clicked, this, &rptLBT::cmdPrint_Click);
    DesignLvw();
}

// Sets headings, widths and alignment together. The width table has 11 entries, so a heading added
// to ListHeadings needs a width here too, or the loop reads past the end of the table.
void rptLBT::DesignLvw()
{
    const QStringList headings = LocalBodyTax::ListHeadings();
    const int twips[] = {0, 1200, 1500, 2000, 2800, 1500, 1500, 1500, 1000, 1500, 1500};
    LV->setColumnCount(int(headings.size()));
    LV->setHeaderLabels(headings);
    for (int c = 0; c < headings.size(); ++c) {
        // The widths are in twips, and 15 twips make a pixel at 96 dpi: 1200 becomes 80 pixels and
        // 2800 becomes 186, the fraction being dropped.
        LV->setColumnWidth(c, twips[c] / 15);
        // Columns from 5 on are right-aligned; PopLv uses the same limit for the cells, so change
        // both together.
        LV->headerItem()->setTextAlignment(c, (c >= 5 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // The first column is kept in the tree but not shown; column numbers elsewhere still count it.
    LV->setColumnHidden(0, true);
}

// Sales is the fallback when none of the other three buttons is checked.
LocalBodyTax::Kind rptLBT::kind() const
{
    using LocalBodyTax::Kind;
    return optSalRtn->isChecked()   ? Kind::SalesReturn
           : optPur->isChecked()    ? Kind::Purchase
           : optPurRtn->isChecked() ? Kind::PurchaseReturn
                                    : Kind::Sales;
}

void rptLBT::PopLv()
{
    // Clearing first means that a failed read or an empty result leaves an empty list and not the
    // rows of the previous run.
    LV->clear();
    LocalBodyTax::Report r;
    const bool read = ErrorBox::guardWith(
        [&] {
            r = LocalBodyTax::Run(*m_st.gcnYear, *m_st.gcnMst, *m_st.gcnSet, m_st.gintNewId, m_st.gintOldId, kind(),
                                  DtpFrDate->date(), dtpToDate->date());
        },
        [](const DbError& e) {
            Msg::info(e.userText(QStringLiteral("(PopLv)"), DbError::Form::Described),
                      QStringLiteral("Information Message"));
        });
    // The error has already been shown by the handler, so there is nothing more to report.
    if (!read)
        return;
    if (r.lines.isEmpty()) {
        Msg::show({QString(), QStringLiteral("No record."), Msg::Icon::None, Msg::Ok, Msg::Ok});
        return;
    }
    // The range counts report lines and not list rows, because the last row of the list is handled
    // apart and does not move the bar.
    Pg->setRange(0, int(r.lines.size()));
    const QList<QStringList> rows = LocalBodyTax::ListRows(r);
    for (int i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(LV, rows[i]);
        for (int c = 5; c < rows[i].size(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // The last row is set apart with bold text in columns 6, 7 and 10; the rows before it move
        // the progress bar, the first one to 1.
        if (i + 1 == rows.size()) {
            for (int c : {6, 7, 10}) {
                QFont f = item->font(c);
                f.setBold(true);
                item->setFont(c, f);
            }
        } else {
            Pg->setValue(i + 1);
        }
    }
}

// Takes the rows as they stand in LV, with the tag passed along for the output.
LvwReport rptLBT::report(const QString& tag) const { return LvwPrint::FromTree(LV, tag); }

void rptLBT::cmdPrint_Click()
{
    // The heading is built from the buttons and dates as they are at the moment of printing.
    const QString heading = LocalBodyTax::Heading(kind(), DtpFrDate->date(), dtpToDate->date());
    // CSV output gets the plain heading and ends here, so the print mode below matters only for
    // text and graphics.
    if (OptExcelRpt->isChecked()) {
        exportCsv(report(heading), QStringLiteral("(cmdPrint Click)"));
        return;
    }
    // Printed output has a ~ added to the heading, which the CSV export does not get. The mode is
    // 1 for graphics and 0 for text.
    printReport(report(heading + QStringLiteral("~")), OptGrphMode->isChecked() ? 1 : 0);
}
