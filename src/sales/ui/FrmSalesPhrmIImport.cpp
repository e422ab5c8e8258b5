// The sales window's import of bill lines from an Excel workbook.
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "sales/BillLineImport.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "core/ui/DocSteps.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>

using namespace SalesDoc;

// Imports the bill lines in three stages: the workbook's first sheet is read, ImportLines works
// its rows into a copy of the lines, and the copy then replaces the grid's lines. A stop at any
// earlier point leaves the bill's lines as they were.
void FrmSalesPhrmI::ImportExcelList()
{
    // When chooseImportFile is set it gives the path in place of the file dialog. An empty path,
    // as from a cancelled dialog, ends the import without a message.
    const QString path =
        chooseImportFile
            ? chooseImportFile()
            : QFileDialog::getOpenFileName(this, QString(), QString(),
                                           QStringLiteral("All Microsoft Excel Files(*.xls *.xlsx);;All Files(*.*)"));
    if (path.isEmpty())
        return;
    const Workbook::ReadResult book = Workbook::ReadFirstSheet(path);
    if (!book.ok) {
        DocSteps::info(BillLineImport::ErrorLabel + book.error, BillLineImport::TitleError);
        return;
    }
    // Kept before the lines are worked, so ReadExcelCell can read this sheet afterwards, even when
    // the import stops below for want of a quantity column.
    m_importSheet = book.sheet;

    BillLineImport::Context c;
    c.prices = LinePrices::ContextOf(settings, intLocalDocId);
    c.prices.billDate = DTPDate->date();
    c.prices.partyId = state.ids.partyId;
    c.prices.partyType = state.intPartyType;
    c.prices.gdnId = int(state.ids.gdnId);
    c.prices.locId = 1;
    c.taxOnWhat = settings.iMRPRate;
    c.addOthOpt = settings.intAddOthOpt;

    // The lines are worked on a copy: a sheet that is not a bill-line list
    // leaves the grid as it was.
    QList<SalesLine> lines = state.lines;
    const int added = BillLineImport::ImportLines(m_st, c, m_importSheet, lines, m_importTax, [](const QString& text) {
        DocSteps::info(text, BillLineImport::TitleError);
    });
    // A negative count means no quantity column was found; zero is not an error and goes on to the
    // completed message.
    if (added < 0) {
        DocSteps::info(BillLineImport::MsgNoQuantityColumn, BillLineImport::TitleError);
        return;
    }
    // The new lines go in before CalNet, so that the net is worked from them.
    setLines(std::move(lines));
    CalNet();
    DocSteps::info(BillLineImport::MsgCompleted, BillLineImport::TitleCompleted);
}

QString FrmSalesPhrmI::ReadExcelCell(const QString& address)
{
    int row = 0;
    int col = 0;
    if (address.trimmed().isEmpty() || !Workbook::ParseAddress(address, row, col)) {
        DocSteps::info(QStringLiteral("Invalid Cell Address"), QStringLiteral("Information Message"));
        return {};
    }
    return m_importSheet.cell(row, col);
}
