// "Import Products": products with groups and rates from the product-list
// workbook, rates of existing products from it, and customers and suppliers
// from "Import.mdb", all found in the folder chosen in the window.
#pragma once

#include "core/ui/ToolWindow.h"
#include "core/ui/FolderList.h"
#include "core/ui/WidgetsFwd.h"

class DateField;

class FrmImpPrd : public ToolWindow {
    Q_OBJECT
public:
    explicit FrmImpPrd(AppState& st, QWidget* parent = nullptr);

    void CmdOk_Click();
    // The folder selected in the folder list.
    QString selectedFolder() const;
    void selectFolder(const QString& path);

    QGroupBox* fraOptions = nullptr;
    QRadioButton* optPrd = nullptr;
    QRadioButton* optExcel = nullptr;
    QRadioButton* optCust = nullptr;
    QRadioButton* optSupp = nullptr;
    DateField* DTPDate = nullptr;
    QGroupBox* fraRange = nullptr;
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtTo = nullptr;
    QGroupBox* fraMatch = nullptr;
    QRadioButton* optName = nullptr;
    QRadioButton* optCode = nullptr;
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QProgressBar* PgBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

private:
    void optionChanged();
    void importParties(int kind, const QString& folder);

    FolderList m_folders;
};
