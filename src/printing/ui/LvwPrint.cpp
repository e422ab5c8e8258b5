/*
 * Turns an on-screen list into an LvwReport and starts its print. The two print functions
 * translate the user's radio buttons into the mode number of mdlKVWLvwPrnt::Printing, 0 for text
 * and 1 for graphics. Mode 1 draws through the function that install() registers, so install() has
 * to run before the first graphics print. The orientation travels inside the report and is applied
 * when the printer is set up.
 */
#include "printing/ui/LvwPrint.h"

#include "printing/LvwGraphicsPrint.h"
#include "printing/MdlExportCSV.h"
#include "core/Msg.h"
#include "printing/ui/frmPrnFrmtSet.h"

#include <QFileDialog>
#include <QPrinter>
#include <QTreeWidget>

namespace LvwPrint {

namespace {

// Reduces Qt alignment flags to the codes 0 left, 1 right and 2 centred. The mask drops the
// vertical part: AlignRight with AlignVCenter is 0x82, leaves 0x02 and gives 1. A header without
// alignment data converts to 0 and counts as left.
int alignmentOf(const QVariant& a)
{
    const Qt::Alignment h = Qt::Alignment(a.toInt()) & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight)
        return 1;
    if (h & Qt::AlignHCenter)
        return 2;
    return 0;
}

}  // namespace

// Text mode wins if both flags are set.
void PrintInMode(AppState& st, const LvwReport& report, bool textMode, bool graphicsMode)
{
    if (!textMode && !graphicsMode) {
        Msg::info(QStringLiteral("Please select 'Text mode' for dot matrix printer, and, 'Graphics mode' for Lasor, "
                                 "Inkjet & other printers."));
        return;
    }
    mdlKVWLvwPrnt::Printing(st, report, textMode ? 0 : 1, 0);
}

// The report is taken by value, so setting the orientation does not touch the caller's. Landscape
// wins over portrait if both are set; text mode ignores the paper choice.
void PrintInOrientation(AppState& st, LvwReport report, bool textMode, bool graphicsMode, bool landscape, bool portrait)
{
    if (textMode) {
        mdlKVWLvwPrnt::Printing(st, report, 0, 0);
    } else if (graphicsMode) {
        report.orientation = landscape  ? LvwReport::Orientation::Landscape
                             : portrait ? LvwReport::Orientation::Portrait
                                        : LvwReport::Orientation::Printer;
        mdlKVWLvwPrnt::Printing(st, report, 1, 0);
    }
}

void ShowPrinterSettings(QWidget* parent, AppState& st)
{
    auto* w = new frmPrnFrmtSet(st, parent);
    // The flag makes it a window of its own although it has a parent. No pointer is kept, so
    // WA_DeleteOnClose is what frees it on closing.
    w->setWindowFlag(Qt::Window, true);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
}

LvwReport FromTree(const QTreeWidget* list, const QString& tag)
{
    LvwReport lv;
    lv.tag = tag;
    const QTreeWidgetItem* header = list->headerItem();
    // A hidden column keeps its entry with width 0, so column numbers still match the cells below.
    // A visible one of 100 pixels becomes 1500 twips.
    for (int c = 0; c < list->columnCount(); ++c)
        lv.columns.append({header->text(c), list->isColumnHidden(c) ? 0.0 : list->columnWidth(c) * 15.0,
                           alignmentOf(header->data(c, Qt::TextAlignmentRole))});
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        // Column 0 is the item's own text and subItems starts at column 1, so cell c is found at
        // subItems[c - 1]. The font of column 0 decides bold for the whole row; child items are
        // not read.
        LvwItem row{item->text(0), {}, item->font(0).bold()};
        for (int c = 1; c < list->columnCount(); ++c)
            row.subItems.append(item->text(c));
        lv.items.append(row);
    }
    return lv;
}

QString ChooseCsvFile(QWidget* parent, const AppState& st)
{
    // A name typed without an extension gets the filter's, as file dialogs do.
    QFileDialog dlg(parent, QString(), st.dataFolder, MdlExportCSV::FileFilter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("csv"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

void install()
{
    mdlKVWLvwPrnt::setGraphicsPrinter([](AppState& st, const LvwReport& lv) {
        // A new QPrinter for each run keeps a forced orientation from carrying over to the next
        // report. Orientation::Printer leaves the setting as the printer has it.
        QPrinter printer;
        if (lv.orientation != LvwReport::Orientation::Printer)
            printer.setPageOrientation(lv.orientation == LvwReport::Orientation::Landscape ? QPageLayout::Landscape
                                                                                           : QPageLayout::Portrait);
        LvwGraphicsPrint::Print(st, lv, printer);
    });
}

}  // namespace LvwPrint
