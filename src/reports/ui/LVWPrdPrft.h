// "Ledger": one product-wise profit run as a list under main-group, sub-group
// and product headings, with the totals of each and the total profit, printed
// as text or in graphics, or written to a CSV file.
#pragma once

#include "printing/ui/ReportListWindow.h"
#include "reports/ProductProfit.h"

#include <QDate>

#include <memory>

class LVWPrdPrft : public ReportListWindow {
    Q_OBJECT
public:
    // The list made as it is shown: the first page at once, the rest from
    // the event loop. Printing and the file read the list, not a run. The
    // mode is handed over by the profit window, not read from a global
    // another window may have changed since.
    LVWPrdPrft(AppState& st, QWidget* parent, std::shared_ptr<ProductProfit::ListPages> pages, const QDate& frDate,
               const QDate& toDate, ProductProfit::Mode mode);

    void FillList();

    // The list's columns for the mode, and the rows as it draws them:
    // main groups bold, sub groups bold magenta, products blue, the total
    // profit green, or red when below 0.
    static QList<LvwColumn> columnsOf(ProductProfit::Mode mode);
    static QList<Row> rowsOf(const QList<ProductProfit::ListRow>& rows);

    QTreeWidget* lvwLedger = nullptr;

private:
    QDate m_frDate;
    QDate m_toDate;
    ProductProfit::Mode m_mode;
    std::shared_ptr<ProductProfit::ListPages> m_pages;
};
