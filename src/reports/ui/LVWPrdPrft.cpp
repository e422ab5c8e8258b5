/*
 * Shows a profit run in pages: the constructor sets the columns for the mode and starts
 * FillList(), which draws rows from the shared ListPages as the base window asks for them.
 * rowsOf() turns each page into cells with a font and colour chosen by the row's kind. Columns and
 * rows must agree on their order, since cells are matched by position.
 */
#include "reports/ui/LVWPrdPrft.h"

#include <QLabel>
#include <QTreeWidget>

LVWPrdPrft::LVWPrdPrft(AppState& st, QWidget* parent, std::shared_ptr<ProductProfit::ListPages> pages,
                       const QDate& frDate, const QDate& toDate, ProductProfit::Mode mode)
    : ReportListWindow(st, parent, Qt::Window, QStringLiteral("LVWPrdPrft"), QStringLiteral("Ledger"),
                       QStringLiteral("lvwLedger"), PrintChoice::Modes),
      m_frDate(frDate), m_toDate(toDate), m_mode(mode), m_pages(std::move(pages))
{
    lvwLedger = list();
    // The columns have to be set before FillList(), because the first page is drawn during that
    // call.
    setColumns(columnsOf(mode));
    FillList();
}

void LVWPrdPrft::FillList()
{
    lblHdng->setText(ProductProfit::Heading(m_frDate, m_toDate));
    // The callback holds its own shared pointer, so the pages live as long as it does. Its result
    // says whether more rows remain to be asked for.
    fillInPages(QStringLiteral("(FillList) "), [pages = m_pages](qsizetype n, QList<Row>& rows) {
        QList<ProductProfit::ListRow> list;
        const bool remain = pages->more(n, list);
        rows += rowsOf(list);
        return remain;
    });
}

// Columns a mode does not show get width 0 and are not left out, so every cell keeps its position
// in both modes. As per sales, "Rec Qty" (4) and "Bal Qty" (8) shrink this way; the three ids at
// the end have width 0 in either mode.
QList<LvwColumn> LVWPrdPrft::columnsOf(ProductProfit::Mode mode)
{
    const bool sales = mode == ProductProfit::Mode::AsPerSales;
    return {{QStringLiteral("Date"), 1100, 0},
            {QStringLiteral("Doc No"), 1200, 0},
            {QStringLiteral("Type"), 750, 0},
            {QStringLiteral("Particulars"), 3000, 0},
            {QStringLiteral("Rec Qty"), sales ? 0.0 : 1000.0, 1},
            {sales ? QStringLiteral("Pur Rate") : QStringLiteral("Rec Rate"), 1000, 1},
            {QStringLiteral("Isu Qty"), 1000, 1},
            {QStringLiteral("Isu Rate"), 1000, 1},
            {QStringLiteral("Bal Qty"), sales ? 0.0 : 1000.0, 1},
            {QStringLiteral("Profit"), 1500, 1},
            {QStringLiteral("TrnId"), 0, 0},
            {QStringLiteral("DocId"), 0, 0},
            {QStringLiteral("MdlId"), 0, 0}};
}

// Keeps the order and number of the rows, one out for each one in, so a page can be converted
// without knowing the others.
QList<ReportListWindow::Row> LVWPrdPrft::rowsOf(const QList<ProductProfit::ListRow>& rows)
{
    using Kind = ProductProfit::ListRow::Kind;
    QList<Row> out;
    out.reserve(rows.size());
    for (const ProductProfit::ListRow& row : rows) {
        Row r;
        r.cells = row.cells;
        switch (row.kind) {
        case Kind::MainGroup:
        case Kind::MainGroupTotal: r.bold = true; break;
        case Kind::SubGroup:
        case Kind::SubGroupTotal:
            r.bold = true;
            r.colour = QColor(Qt::magenta);
            break;
        case Kind::Product:
        case Kind::ProductTotal: r.colour = QColor(Qt::blue); break;
        case Kind::TotalProfit:
            r.bold = true;
            // A total of -0.5 is red, while exactly 0 counts as green.
            r.colour = row.profit < 0 ? QColor(Qt::red) : QColor(0, 128, 0);
            // The caption stays black beside its coloured total.
            r.blackColumns = {3};
            break;
        // Blank and line rows keep the default look and carry only their cells.
        case Kind::Blank:
        case Kind::Line: break;
        }
        out.append(std::move(r));
    }
    return out;
}
