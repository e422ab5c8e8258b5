// "Setting LBT": the local body tax rates by date and VAT rate in one grid,
// with an entry row for a new rate below the last; Save replaces the table.
#pragma once

#include "core/ui/ToolWindow.h"
#include "tax/LocalBodyTax.h"
#include "core/ui/WidgetsFwd.h"

class TaxEntryGrid;

class frmSetLBT : public ToolWindow {
    Q_OBJECT
public:
    enum Column { ColSr, ColDate, ColVat, ColLbt };

    explicit frmSetLBT(AppState& st, QWidget* parent = nullptr);

    void cmdOk_Click();
    // The rows Save writes: every row but the last.
    QList<LocalBodyTax::Rate> gridRates() const;

    QTableWidget* fg = nullptr;
    QLineEdit* txtGrid = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdcancel = nullptr;

private:
    void load();
    void AddFGRow(int editedRow);
    void appendRow(const QStringList& cells);
    bool acceptCell(int row, int column, const QString& text);

    TaxEntryGrid* m_grid = nullptr;
};
