/*
 * Shows a caller's table of named fields in a tree list and hands that list to the printer or a
 * CSV file. The constructor builds the controls but leaves them unfilled, because the caller sets
 * the title, rows and totals afterwards; load() runs at the first show. It makes the columns, and
 * Populating() then adds the rows and widens columns as it goes. Print and export both go through
 * report(), which reads the list and not rsRpt, so they give what was last populated.
 */
#include "tax/ui/rptLX.h"

#include "core/ui/FirstShow.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using WindowBuild::named;

rptLX::rptLX(AppState& st, QWidget* parent)
    : ReportWindow(st, parent, Qt::Window, QStringLiteral("rptLX"), QStringLiteral("Report"))
{
    // Closing the window deletes it, so a pointer kept by the caller must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    lblHdng = named<QLabel>(this, QStringLiteral("lblHdng"));
    lvwLedger = makeList(QStringLiteral("lvwLedger"));
    lvwLedger->setAlternatingRowColors(false);

    auto* mode = WindowBuild::choiceFrame(this, QString(), QStringLiteral("Print Mode"),
                                          {{optGrMode, QStringLiteral("optGrMode"), QStringLiteral("Graphics Mode")},
                                           {optTxMode, QStringLiteral("optTxMode"), QStringLiteral("Text Mode")}});
    auto* orientation =
        WindowBuild::choiceFrame(this, QString(), QStringLiteral("Orientation"),
                                 {{optLandScape, QStringLiteral("optLandScape"), QStringLiteral("Landscape")},
                                  {optPortate, QStringLiteral("optPortate"), QStringLiteral("Portrait")}});
    cmdPrint = WindowBuild::button(this, QStringLiteral("Print"), QStringLiteral("cmdPrint"));
    cmdPrintSet = WindowBuild::button(this, QStringLiteral("Printer Settings"), QStringLiteral("cmdPrintSet"));
    cmdExport = WindowBuild::button(this, QStringLiteral("CSV Export"), QStringLiteral("cmdExport"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    auto* bottom = WindowBuild::footRow({mode, orientation}, {cmdPrint, cmdPrintSet, cmdExport, cmdClose});
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHdng);
    root->addWidget(lvwLedger, 1);
    root->addLayout(bottom);
    move(0, 0);
    resize(991, 597);

    connect(cmdPrint, &QPushButton::clicked, this, &rptLX::cmdPrint_Click);
    connect(cmdPrintSet, &QPushButton::clicked, this, &rptLX::cmdPrintSet_Click);
    connect(cmdExport, &QPushButton::clicked, this, &rptLX::cmdExport_Click);
    FirstShow::run(this, [this] { load(); });
}

void rptLX::widen(int column, const QString& text)
{
    // Adding 0.5 before the cut to int rounds to the nearest pixel: a width of 1208 gives 80.53,
    // so 81. The larger of old and new width is kept, so a short cell never narrows a column.
    const int px = int(ListReportData::ColumnWidth(text) / 15.0 + 0.5);
    lvwLedger->setColumnWidth(column, std::max(lvwLedger->columnWidth(column), px));
}

void rptLX::load()
{
    lblHdng->setText(strRptTitle);
    // The labels go in first because they create the columns; a width set for a column that does
    // not exist yet would be lost.
    lvwLedger->setHeaderLabels(rsRpt.fields);
    for (int c = 0; c < rsRpt.fields.size(); ++c)
        lvwLedger->setColumnWidth(c, int(ListReportData::ColumnWidth(rsRpt.fields.at(c)) / 15.0 + 0.5));
    Populating();
}

void rptLX::Populating()
{
    lvwLedger->clear();
    const ListReportData::Filled f = ListReportData::Fill(rsRpt, strTotal);
    const int n = int(rsRpt.fields.size());
    const auto align = [&](int c) {
        // The first column stays left-aligned even when its values are numeric.
        return (c > 0 && f.numeric.at(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    };
    for (int c = 0; c < n; ++c)
        lvwLedger->headerItem()->setTextAlignment(c, align(c));
    const auto add = [&](const QStringList& cells, bool bold) {
        auto* item = new QTreeWidgetItem(lvwLedger, cells);
        for (int c = 0; c < n; ++c) {
            item->setTextAlignment(c, align(c));
            if (bold) {
                QFont font = item->font(c);
                font.setBold(true);
                item->setFont(c, font);
            }
            // value() gives an empty string where a row has fewer cells than there are fields, so
            // a short row can be added.
            widen(c, cells.value(c));
        }
    };
    for (const QStringList& cells : f.cells)
        add(cells, false);
    if (f.totals)
        add(*f.totals, true);
}

LvwReport rptLX::report() const
{
    // A title is passed on with a closing "~"; without a title the heading stays empty, so no lone
    // "~" is handed over.
    return LvwPrint::FromTree(lvwLedger, strRptTitle.isEmpty() ? QString() : strRptTitle + QStringLiteral("~"));
}

void rptLX::cmdPrint_Click()
{
    LvwPrint::PrintInOrientation(m_st, report(), optTxMode->isChecked(), optGrMode->isChecked(),
                                 optLandScape->isChecked(), optPortate->isChecked());
}

void rptLX::cmdExport_Click() { exportCsv(report(), QStringLiteral("(CSV Export) ")); }

void rptLX::cmdPrintSet_Click() { LvwPrint::ShowPrinterSettings(this, m_st); }
