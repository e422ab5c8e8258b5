// "Product Master": the products in a tree of main groups, sub groups and
// products, with a find box that filters every product as the user types;
// the chosen product's details (code, name from its five parts, groups,
// type, batch control, mark, HSN, units and conversions, stock levels, bar
// codes and extra fields), and pages for the groups, parts, units, captions,
// highlight colour and extra field names. Keys: F8 new, F2 edit, F6 or F12
// save, F3 delete, F7 cancel, F9 find.
#pragma once

#include "core/AppState.h"
#include "masters/ProductData.h"
#include "core/ui/WidgetsFwd.h"

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>

class ListEditor;
class ProductListModel;

class FrmProductMaster : public QWidget {
    Q_OBJECT
public:
    explicit FrmProductMaster(AppState& st, QWidget* parent = nullptr);

    // The product of the tree node "Product Tax" was pressed on.
    long long intId = 0;
    // Set by the quick add: the tree is read again when the window next shows.
    inline static bool blnAddOk = false;
    // Shows the product tax window for intId; the tax library installs it.
    inline static std::function<void(AppState& st, FrmProductMaster& master)> showPrdTax;

    enum class Mode { Browse, Edit, New };
    Mode mode() const { return m_mode; }
    long long currentPrdId() const { return m_prdId; }

    // --- left side
    QLineEdit* txtFind = nullptr;
    QTableView* lvwFind = nullptr;
    QTreeWidget* tvwPrd = nullptr;

    // --- product page
    QTabWidget* tabMst = nullptr;
    QLineEdit* txtPrdCode = nullptr;
    QLineEdit* TxtName = nullptr;
    std::array<QComboBox*, 5> cmbPrd{};
    std::array<QLabel*, 5> lblPrd{};
    QLineEdit* txtPrdSpec = nullptr;
    QComboBox* cboPrdGrpMn = nullptr;
    QComboBox* cboPrdGrp = nullptr;
    QComboBox* cboPrdType = nullptr;
    QCheckBox* chkPrdNoCtrl = nullptr;
    QComboBox* cboPrdExt2 = nullptr;
    QLineEdit* txtPrdIdMark = nullptr;
    QLineEdit* txtPrdChaptHead = nullptr;
    QLineEdit* txtPrdTerifCls = nullptr;
    QComboBox* cboUnit1 = nullptr;
    QComboBox* cboUnit2 = nullptr;
    QComboBox* cboUnit3 = nullptr;
    QPushButton* cmdUnitCnv = nullptr;
    QLineEdit* txtPrdMinLevel = nullptr;
    QLineEdit* txtPrdMaxLevel = nullptr;
    QLineEdit* txtPrdReOrd = nullptr;
    QLineEdit* txtUPC = nullptr;
    QLineEdit* txtUPCBar = nullptr;
    QTableWidget* grdFld = nullptr;
    QLabel* lblStock = nullptr;

    // --- list pages
    ListEditor* edtGrpMn = nullptr;
    ListEditor* edtGrp = nullptr;
    QComboBox* cboPart = nullptr;
    ListEditor* edtPart = nullptr;
    ListEditor* edtUnit = nullptr;
    ListEditor* edtFld = nullptr;
    std::array<QLineEdit*, 3> txtCap{};
    QPushButton* cmdCapSave = nullptr;
    QLineEdit* txtColourAttrib = nullptr;
    QLabel* lblColour = nullptr;
    QPushButton* cmdColour = nullptr;
    QPushButton* cmdNoColour = nullptr;

    // --- buttons
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdRate = nullptr;
    QPushButton* cmdTax = nullptr;
    QPushButton* cmdClose = nullptr;

    // Chooses the colour of highlighted products; tests replace it.
    std::function<QColor(QWidget* parent, const QColor& current)> chooseColour;
    // Opens the unit conversion of a product; tests replace it.
    std::function<void(long long prdId)> openUnitCnv;

    void RefreshTree();
    void RefreshFind();
    // Shows the product in the form and chooses its node in the tree.
    void ShowProduct(long long prdId);
    void cmdNew_Click();
    void cmdEdit_Click();
    bool cmdSave_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();
    void cmdRate_Click();
    void cmdTax_Click();
    void cmdUnitCnv_Click();

    inline static const QString MsgSelectProduct = QStringLiteral("Select Product First");

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildProductPage();
    QWidget* buildGroupsPage();
    QWidget* buildPartsPage();
    QWidget* buildUnitsPage();
    QWidget* buildSettingsPage();
    void loadLists();
    void loadForm(const std::optional<Product>& p);
    void setMode(Mode m);
    void partsChanged();
    void showStock();
    QTreeWidgetItem* productNode(long long prdId);
    void fillProducts(QTreeWidgetItem* subGroup);
    void treeChanged(QTreeWidgetItem* item);
    void showHighlight();

    AppState& m_st;
    Mode m_mode = Mode::Browse;
    long long m_prdId = 0;
    bool m_loading = false;
    bool m_nameTyped = false;
    ProductListModel* m_findModel = nullptr;
};
