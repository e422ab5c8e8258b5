/*
 * Browses, edits and maintains the company's products in one window. The find box and the tree
 * lead to ShowProduct or treeChanged, which load a product through loadForm into the first tab;
 * the other tabs edit the groups, parts, units and settings that the form draws on. m_mode decides
 * what is enabled, m_prdId names the product shown (0 for none), and m_loading silences the
 * handlers while code fills the boxes. After a change, loadLists, RefreshTree and RefreshFind
 * bring the views up to date, and the lists must be filled before loadForm picks from them.
 */
#include "masters/ui/FrmProductMaster.h"

#include "core/ui/KeyFilter.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/Options.h"
#include "masters/ProductIndex.h"
#include "masters/ProductListModel.h"
#include "masters/ProductLists.h"
#include "masters/ProductSettings.h"
#include "masters/ui/FrmUnitCnv.h"
#include "masters/ui/ListEditor.h"
#include "masters/ui/MastersUi.h"
#include "masters/ui/frmPrdRate.h"
#include "stock/LibStk01.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Kept in each tree node under KindRole. The values start at 1 because a node without the role
// reads as 0, which then matches no kind.
enum NodeKind { MainNode = 1, SubNode = 2, ProductNode = 3 };
constexpr int KindRole = Qt::UserRole;
constexpr int IdRole = Qt::UserRole + 1;
// Set on a sub group once its products have been fetched; RefreshTree makes new nodes without it,
// so they are fetched again.
constexpr int LoadedRole = Qt::UserRole + 2;

QLineEdit* box(QWidget* parent, const QString& name, int maxLength)
{
    auto* b = WindowBuild::named<QLineEdit>(parent, name);
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

// Accepts plain figures from 0 up with at most three decimals. The C locale fixes the point as
// decimal sign whatever the system uses, and standard notation keeps out exponents: 12.5 is
// accepted, 1e3 is not.
QLineEdit* numberBox(QWidget* parent, const QString& name)
{
    QLineEdit* b = box(parent, name, 15);
    auto* v = new QDoubleValidator(0, 1e12, 3, b);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    b->setValidator(v);
    return b;
}

using WindowBuild::button;

// Zero is shown as an empty box; other values get up to 12 significant digits without trailing
// zeros, so 2.50 reads 2.5.
QString number(double v) { return v == 0 ? QString() : QString::number(v, 'g', 12); }

// Chooses the item with this data. If there is none the index becomes -1, and an editable box is
// also emptied so that no text of an earlier product stays behind.
void selectData(QComboBox* c, const QVariant& data)
{
    const int i = c->findData(data);
    c->setCurrentIndex(i);
    if (i < 0 && c->isEditable())
        c->setEditText(QString());
}

}  // namespace

FrmProductMaster::FrmProductMaster(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmProductMaster"));
    setWindowTitle(QStringLiteral("Product Master"));

    // --- left: find box, its matches and the tree
    auto* left = new QWidget(this);
    txtFind = box(left, QStringLiteral("txtFind"), 200);
    txtFind->setPlaceholderText(QStringLiteral("Type a part of the name (F9)"));
    m_findModel = new ProductListModel({{ProductListModel::Column::Name, QStringLiteral("Product Name")},
                                        {ProductListModel::Column::Code, QStringLiteral("Code")}},
                                       this);
    lvwFind = MastersUi::makeProductView(left, QStringLiteral("lvwFind"), m_findModel);
    lvwFind->setColumnWidth(0, 220);
    // Tab leaves the matches for the tree and the tabs rather than walking its cells.
    lvwFind->setTabKeyNavigation(false);
    tvwPrd = WindowBuild::named<QTreeWidget>(left, QStringLiteral("tvwPrd"));
    tvwPrd->setHeaderHidden(true);
    tvwPrd->setUniformRowHeights(true);
    auto* lblFind = new QLabel(QStringLiteral("Find"), left);
    lblFind->setBuddy(txtFind);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(lblFind);
    findRow->addWidget(txtFind, 1);
    leftLayout->addLayout(findRow);
    leftLayout->addWidget(lvwFind, 1);
    leftLayout->addWidget(tvwPrd, 2);

    // --- right: the pages
    tabMst = WindowBuild::named<QTabWidget>(this, QStringLiteral("tabMst"));
    // The product page must stay the first tab: cmdNew_Click, cmdEdit_Click and F9 go to index 0,
    // and setMode disables the tabs from index 1 on while a product is edited.
    tabMst->addTab(buildProductPage(), QStringLiteral("Product"));
    tabMst->addTab(buildGroupsPage(), QStringLiteral("&Groups"));
    tabMst->addTab(buildPartsPage(), QStringLiteral("P&arts"));
    tabMst->addTab(buildUnitsPage(), QStringLiteral("&Units"));
    tabMst->addTab(buildSettingsPage(), QStringLiteral("Settings"));

    cmdNew = button(this, QStringLiteral("&New"), QStringLiteral("cmdNew"));
    cmdEdit = button(this, QStringLiteral("&Edit"), QStringLiteral("cmdEdit"));
    cmdSave = button(this, QStringLiteral("&Save"), QStringLiteral("cmdSave"));
    cmdDelete = button(this, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"));
    cmdCancel = button(this, QStringLiteral("Cance&l"), QStringLiteral("cmdCancel"));
    cmdRate = button(this, QStringLiteral("&Rates"), QStringLiteral("cmdRate"));
    cmdTax = button(this, QStringLiteral("Product Ta&x"), QStringLiteral("cmdTax"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdEdit, cmdSave, cmdDelete, cmdCancel, cmdRate, cmdTax})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);

    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(tabMst);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto* root = new QVBoxLayout(this);
    root->addWidget(split, 1);
    root->addLayout(buttons);
    resize(1000, 620);

    // Enter in the matches or the tree opens the product; elsewhere it moves on.
    for (QWidget* w : {static_cast<QWidget*>(lvwFind), static_cast<QWidget*>(tvwPrd), static_cast<QWidget*>(txtFind)}) {
        w->setProperty("tag", QStringLiteral("NOENTER"));
        w->installEventFilter(this);
    }

    // A current colour that is not valid starts the dialog at red. A cancelled dialog gives back
    // an invalid colour, which the cmdColour handler takes as no change.
    chooseColour = [](QWidget* parent, const QColor& current) {
        return QColorDialog::getColor(current.isValid() ? current : QColor(Qt::red), parent,
                                      QStringLiteral("Highlight Colour"));
    };
    openUnitCnv = [this](long long prdId) {
        FrmUnitCnv dlg(m_st, this);
        dlg.lngPrdIdPub = prdId;
        dlg.exec();
    };

    // The shortcut works while the focus is in this window or one of its children, so the same
    // keys stay free for other windows.
    const auto key = [this](const QKeySequence& k, auto fn) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, fn);
    };
    // A command's key presses it only while the command is on (click() does nothing otherwise).
    const std::pair<Qt::Key, QPushButton*> commandKeys[] = {{Qt::Key_F8, cmdNew},    {Qt::Key_F2, cmdEdit},
                                                            {Qt::Key_F6, cmdSave},   {Qt::Key_F12, cmdSave},
                                                            {Qt::Key_F3, cmdDelete}, {Qt::Key_F7, cmdCancel}};
    for (const auto& [k, command] : commandKeys)
        key(k, [command] { command->click(); });
    // F9 does nothing while a product is edited, since setMode has then disabled the find box.
    key(Qt::Key_F9, [this] {
        if (m_mode == Mode::Browse) {
            tabMst->setCurrentIndex(0);
            txtFind->setFocus();
        }
    });

    connect(txtFind, &QLineEdit::textChanged, this, &FrmProductMaster::RefreshFind);
    connect(lvwFind, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (const ProductEntry* e = m_findModel->entry(i.row()))
            ShowProduct(e->prdId);
    });
    // Products are fetched when their sub group is first opened, which keeps the building of the
    // tree to groups alone.
    connect(tvwPrd, &QTreeWidget::itemExpanded, this, &FrmProductMaster::fillProducts);
    connect(tvwPrd, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* cur) { treeChanged(cur); });
    connect(cmdNew, &QPushButton::clicked, this, &FrmProductMaster::cmdNew_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &FrmProductMaster::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &FrmProductMaster::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &FrmProductMaster::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmProductMaster::cmdCancel_Click);
    connect(cmdRate, &QPushButton::clicked, this, &FrmProductMaster::cmdRate_Click);
    connect(cmdTax, &QPushButton::clicked, this, &FrmProductMaster::cmdTax_Click);
    connect(cmdUnitCnv, &QPushButton::clicked, this, &FrmProductMaster::cmdUnitCnv_Click);

    // The order matters. loadLists fills the boxes that loadForm chooses from, and it reaches into
    // every page, so all pages must be built by now. The form customisation comes last, when the
    // widgets have their names and states.
    loadLists();
    RefreshTree();
    RefreshFind();
    loadForm(std::nullopt);
    setMode(Mode::Browse);
    LXUtil01::ApplyFormCustomisation(m_st, this, 0);
}

// ------------------------------------------------------------------ pages

QWidget* FrmProductMaster::buildProductPage()
{
    auto* page = new QWidget(this);
    txtPrdCode = box(page, QStringLiteral("txtPrdCode"), 50);
    TxtName = box(page, QStringLiteral("TxtName"), ProductData::kNameWidth);
    for (int i = 0; i < 5; ++i) {
        cmbPrd[size_t(i)] = MastersUi::editableCombo(page, QStringLiteral("cmbPrd%1").arg(i + 1));
        cmbPrd[size_t(i)]->lineEdit()->setMaxLength(ProductData::kPartWidth);
        lblPrd[size_t(i)] = new QLabel(page);
        lblPrd[size_t(i)]->setObjectName(QStringLiteral("lblPrd%1").arg(i + 1));
        lblPrd[size_t(i)]->setBuddy(cmbPrd[size_t(i)]);
    }
    txtPrdSpec = box(page, QStringLiteral("txtPrdSpec"), 200);
    cboPrdGrpMn = MastersUi::editableCombo(page, QStringLiteral("cboPrdGrpMn"));
    cboPrdGrp = MastersUi::editableCombo(page, QStringLiteral("cboPrdGrp"));
    cboPrdType = WindowBuild::named<QComboBox>(page, QStringLiteral("cboPrdType"));
    // The item data is the code that cmdSave_Click stores and loadForm looks up; changing it would
    // lose the match with products already stored, while a caption may change freely.
    cboPrdType->addItem(QStringLiteral("1 - Raw material"), QStringLiteral("1"));
    cboPrdType->addItem(QStringLiteral("2 - Finished goods"), QStringLiteral("2"));
    cboPrdType->addItem(QStringLiteral("3 - Trading goods"), QStringLiteral("3"));
    cboPrdType->addItem(QStringLiteral("4 - Not carried to next year"), QStringLiteral("4"));
    chkPrdNoCtrl =
        WindowBuild::named<QCheckBox>(page, QStringLiteral("chkPrdNoCtrl"), QStringLiteral("Batch-&wise stock"));
    cboPrdExt2 = WindowBuild::named<QComboBox>(page, QStringLiteral("cboPrdExt2"));
    // Mark 1 is the H1 schedule; any mark 1 to 9 shows the product in the highlight colour.
    cboPrdExt2->addItem(QStringLiteral("None"), QString());
    cboPrdExt2->addItem(QStringLiteral("1 - H1 Schedule"), QStringLiteral("1"));
    for (int i = 2; i <= 9; ++i)
        cboPrdExt2->addItem(QStringLiteral("%1 - Highlighted").arg(i), QString::number(i));
    txtPrdIdMark = box(page, QStringLiteral("txtPrdIdMark"), 20);
    txtPrdChaptHead = box(page, QStringLiteral("txtPrdChaptHead"), 20);
    txtPrdTerifCls = box(page, QStringLiteral("txtPrdTerifCls"), 20);
    cboUnit1 = MastersUi::editableCombo(page, QStringLiteral("cboUnit1"));
    cboUnit2 = MastersUi::editableCombo(page, QStringLiteral("cboUnit2"));
    cboUnit3 = MastersUi::editableCombo(page, QStringLiteral("cboUnit3"));
    cmdUnitCnv = button(page, QStringLiteral("Con&version"), QStringLiteral("cmdUnitCnv"));
    txtPrdMinLevel = numberBox(page, QStringLiteral("txtPrdMinLevel"));
    txtPrdMaxLevel = numberBox(page, QStringLiteral("txtPrdMaxLevel"));
    txtPrdReOrd = numberBox(page, QStringLiteral("txtPrdReOrd"));
    txtUPC = box(page, QStringLiteral("txtUPC"), 30);
    txtUPCBar = box(page, QStringLiteral("txtUPCBar"), 30);
    // loadForm makes the rows, one for each extra field: column 0 holds the caption with the field
    // id in UserRole, column 1 the value.
    grdFld = WindowBuild::named<QTableWidget>(page, QStringLiteral("grdFld"), 0, 2);
    grdFld->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("Value")});
    grdFld->verticalHeader()->hide();
    grdFld->horizontalHeader()->setStretchLastSection(true);
    grdFld->setProperty("tag", QStringLiteral("NOENTER"));
    lblStock = WindowBuild::named<QLabel>(page, QStringLiteral("lblStock"));

    auto* name = new QGroupBox(QStringLiteral("Name"), page);
    auto* nameForm = new QFormLayout(name);
    nameForm->addRow(WindowBuild::captionFor(txtPrdCode, QStringLiteral("C&ode")), txtPrdCode);
    for (int i = 0; i < 5; ++i)
        nameForm->addRow(lblPrd[size_t(i)], cmbPrd[size_t(i)]);
    nameForm->addRow(WindowBuild::captionFor(TxtName, QStringLiteral("Na&me")), TxtName);
    nameForm->addRow(WindowBuild::captionFor(txtPrdSpec, QStringLiteral("Descr&iption")), txtPrdSpec);

    auto* kind = new QGroupBox(QStringLiteral("Classification"), page);
    auto* kindForm = new QFormLayout(kind);
    kindForm->addRow(WindowBuild::captionFor(cboPrdGrpMn, QStringLiteral("Main Grou&p")), cboPrdGrpMn);
    kindForm->addRow(WindowBuild::captionFor(cboPrdGrp, QStringLiteral("Su&b Group")), cboPrdGrp);
    kindForm->addRow(WindowBuild::captionFor(cboPrdType, QStringLiteral("T&ype")), cboPrdType);
    kindForm->addRow(QString(), chkPrdNoCtrl);
    kindForm->addRow(WindowBuild::captionFor(cboPrdExt2, QStringLiteral("Mar&k")), cboPrdExt2);
    kindForm->addRow(WindowBuild::captionFor(txtPrdIdMark, QStringLiteral("&HSN Code")), txtPrdIdMark);
    kindForm->addRow(WindowBuild::captionFor(txtPrdChaptHead, QStringLiteral("Chapter Head")), txtPrdChaptHead);
    kindForm->addRow(WindowBuild::captionFor(txtPrdTerifCls, QStringLiteral("&Tariff Class")), txtPrdTerifCls);

    auto* units = new QGroupBox(QStringLiteral("Units and stock levels"), page);
    auto* unitGrid = new QGridLayout(units);
    MastersUi::addCaptioned(unitGrid, 0, 0, QStringLiteral("Unit &1"), cboUnit1);
    MastersUi::addCaptioned(unitGrid, 0, 2, QStringLiteral("Unit &2"), cboUnit2);
    MastersUi::addCaptioned(unitGrid, 0, 4, QStringLiteral("Unit &3"), cboUnit3);
    unitGrid->addWidget(cmdUnitCnv, 0, 6);
    MastersUi::addCaptioned(unitGrid, 1, 0, QStringLiteral("Min. Level"), txtPrdMinLevel);
    MastersUi::addCaptioned(unitGrid, 1, 2, QStringLiteral("Max. Level"), txtPrdMaxLevel);
    MastersUi::addCaptioned(unitGrid, 1, 4, QStringLiteral("Re-order"), txtPrdReOrd);
    MastersUi::addCaptioned(unitGrid, 2, 0, QStringLiteral("UPC"), txtUPC);
    MastersUi::addCaptioned(unitGrid, 2, 2, QStringLiteral("Bar Code"), txtUPCBar);
    unitGrid->addWidget(lblStock, 2, 4, 1, 3);

    auto* grid = new QGridLayout(page);
    grid->addWidget(name, 0, 0);
    grid->addWidget(kind, 0, 1);
    grid->addWidget(units, 1, 0, 1, 2);
    grid->addWidget(grdFld, 2, 0, 1, 2);
    grid->setRowStretch(2, 1);

    // Enter follows the form: code, the parts, the name they make, then the rest.
    const QList<QWidget*> order = {txtPrdCode, cmbPrd[0],    cmbPrd[1],       cmbPrd[2],      cmbPrd[3],   cmbPrd[4],
                                   TxtName,    txtPrdSpec,   cboPrdGrpMn,     cboPrdGrp,      cboPrdType,  chkPrdNoCtrl,
                                   cboPrdExt2, txtPrdIdMark, txtPrdChaptHead, txtPrdTerifCls, cboUnit1,    cboUnit2,
                                   cboUnit3,   cmdUnitCnv,   txtPrdMinLevel,  txtPrdMaxLevel, txtPrdReOrd, txtUPC,
                                   txtUPCBar,  grdFld};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // editTextChanged fires for typing and for choosing an item, and also when code fills the box;
    // partsChanged sorts those cases out.
    for (QComboBox* c : cmbPrd)
        connect(c, &QComboBox::editTextChanged, this, &FrmProductMaster::partsChanged);
    // setText does not emit textEdited, so a name that partsChanged builds goes on following the
    // parts.
    connect(TxtName, &QLineEdit::textEdited, this, [this] { m_nameTyped = true; });
    // Choosing a sub group pulls its main group along, using the parent id that loadLists stored
    // at UserRole + 1. During loading the handler stays out: loadForm and loadLists set both boxes
    // themselves, and an item just added does not carry its parent id yet.
    connect(cboPrdGrp, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0 || m_loading)
            return;
        const int mn = cboPrdGrpMn->findData(cboPrdGrp->itemData(i, Qt::UserRole + 1));
        if (mn >= 0)
            cboPrdGrpMn->setCurrentIndex(mn);
    });
    return page;
}

// Both editors work through callbacks that read the connection and the company id from m_st at
// each call, so they follow a later change of either.
QWidget* FrmProductMaster::buildGroupsPage()
{
    auto* page = new QWidget(this);
    ListEditor::Setup mn;
    mn.prefix = QStringLiteral("GrpMn");
    mn.nameCaption = QStringLiteral("Main Group");
    mn.codeCaption = QStringLiteral("Code");
    mn.remarkCaption = QStringLiteral("Remark");
    mn.nameWidth = 100;
    mn.load = [this] { return ProductLists::MainGroups(*m_st.gcnMst, m_st.gintNewId); };
    mn.save = [this](NamedRow& r) { return ProductLists::SaveMainGroup(m_st, r); };
    mn.remove = [this](long long id) { return ProductLists::DeleteMainGroup(m_st, id); };
    mn.deleteQuestion = QStringLiteral("Do you want to delete this main group?");
    edtGrpMn = new ListEditor(mn, page);

    ListEditor::Setup sub;
    sub.prefix = QStringLiteral("Grp");
    sub.nameCaption = QStringLiteral("Sub Group");
    sub.codeCaption = QStringLiteral("Code");
    sub.remarkCaption = QStringLiteral("Remark");
    sub.parentCaption = QStringLiteral("Main Group");
    sub.nameWidth = 100;
    sub.load = [this] { return ProductLists::SubGroups(*m_st.gcnMst, m_st.gintNewId); };
    // Fills the choice of main group for a sub group; reloadParents is called when either list
    // changes.
    sub.parents = [this] { return ProductLists::MainGroups(*m_st.gcnMst, m_st.gintNewId); };
    sub.save = [this](NamedRow& r) { return ProductLists::SaveSubGroup(m_st, r); };
    sub.remove = [this](long long id) { return ProductLists::DeleteSubGroup(m_st, id); };
    sub.deleteQuestion = QStringLiteral("Do you want to delete this sub group?");
    edtGrp = new ListEditor(sub, page);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Main groups"), page));
    layout->addWidget(edtGrpMn, 1);
    layout->addWidget(new QLabel(QStringLiteral("Sub groups"), page));
    layout->addWidget(edtGrp, 1);
    // A change in either list touches three places: the choice of main groups in the sub group
    // editor, the combo boxes of the product page and the tree.
    const auto changed = [this] {
        edtGrp->reloadParents();
        loadLists();
        RefreshTree();
    };
    connect(edtGrpMn, &ListEditor::changed, this, changed);
    connect(edtGrp, &ListEditor::changed, this, changed);
    return page;
}

QWidget* FrmProductMaster::buildPartsPage()
{
    auto* page = new QWidget(this);
    cboPart = WindowBuild::named<QComboBox>(page, QStringLiteral("cboPart"));
    for (int i = 1; i <= 5; ++i)
        cboPart->addItem(QStringLiteral("Part %1").arg(i), i);
    ListEditor::Setup s;
    s.prefix = QStringLiteral("Part");
    s.nameCaption = QStringLiteral("Name");
    s.nameWidth = ProductData::kPartWidth;
    // The editor serves all five part lists; the part number is read from cboPart at each call, so
    // the callbacks work on the list chosen at that moment.
    s.load = [this] { return ProductLists::Parts(*m_st.gcnMst, m_st.gintNewId, cboPart->currentData().toInt()); };
    // A row with an id is renamed; one without is added. A new name is first trimmed, then cut to
    // kPartWidth and compared without regard to case, so "steel" is refused when the list has
    // "Steel".
    s.save = [this](NamedRow& r) {
        const int part = cboPart->currentData().toInt();
        if (r.id > 0)
            return ProductLists::RenamePart(m_st, part, r.id, r.name);
        const QString n = r.name.trimmed();
        if (n.isEmpty())
            return ProductLists::MsgNameEmpty;
        const auto existing = ProductLists::Parts(*m_st.gcnMst, m_st.gintNewId, part);
        for (const NamedRow& e : existing) {
            if (e.name.compare(n.left(ProductData::kPartWidth), Qt::CaseInsensitive) == 0)
                return ProductLists::MsgNameExists;
        }
        r.id = ProductLists::GetOrAddPart(m_st, part, n);
        return QString();
    };
    s.remove = [this](long long id) { return ProductLists::DeletePart(m_st, cboPart->currentData().toInt(), id); };
    edtPart = new ListEditor(s, page);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* lbl = new QLabel(QStringLiteral("&List"), page);
    lbl->setBuddy(cboPart);
    top->addWidget(lbl);
    top->addWidget(cboPart, 1);
    layout->addLayout(top);
    layout->addWidget(edtPart, 1);
    connect(cboPart, &QComboBox::currentIndexChanged, edtPart, &ListEditor::reload);
    // loadLists keeps the text that stands in each part box, so a renamed part would still show
    // its old name there. Loading the shown product again replaces it; while editing that would
    // discard entries, so it is left out.
    connect(edtPart, &ListEditor::changed, this, [this] {
        loadLists();
        if (m_prdId > 0 && m_mode == Mode::Browse)
            ShowProduct(m_prdId);
    });
    return page;
}

QWidget* FrmProductMaster::buildUnitsPage()
{
    auto* page = new QWidget(this);
    ListEditor::Setup s;
    s.prefix = QStringLiteral("Unit");
    s.nameCaption = QStringLiteral("Unit Name");
    // The short name is what the unit boxes of the product page list and show, as loadLists fills
    // them from the code.
    s.codeCaption = QStringLiteral("Short Name");
    s.remarkCaption = QStringLiteral("GST UQC");
    s.load = [this] {
        QList<NamedRow> rows = ProductLists::Units(*m_st.gcnMst);
        return rows;
    };
    s.save = [this](NamedRow& r) { return ProductLists::SaveUnit(m_st, r); };
    s.remove = [this](long long id) { return ProductLists::DeleteUnit(m_st, static_cast<int>(id)); };
    s.deleteQuestion = QStringLiteral("Do you want to delete this unit?");
    edtUnit = new ListEditor(s, page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(edtUnit, 1);
    connect(edtUnit, &ListEditor::changed, this, [this] { loadLists(); });
    return page;
}

QWidget* FrmProductMaster::buildSettingsPage()
{
    auto* page = new QWidget(this);
    auto* caps = new QGroupBox(QStringLiteral("Captions of the name parts on bills"), page);
    auto* capForm = new QFormLayout(caps);
    // Three captions can be set, for parts 1 to 3; the labels of parts 4 and 5 are fixed in
    // loadLists.
    for (int i = 0; i < 3; ++i) {
        txtCap[size_t(i)] = box(caps, QStringLiteral("txtCap%1").arg(i + 1), 50);
        capForm->addRow(QStringLiteral("Part %1").arg(i + 1), txtCap[size_t(i)]);
    }
    cmdCapSave = button(caps, QStringLiteral("Save Ca&ptions"), QStringLiteral("cmdCapSave"));
    capForm->addRow(QString(), cmdCapSave);

    auto* colour = new QGroupBox(QStringLiteral("Highlighted products"), page);
    auto* colForm = new QFormLayout(colour);
    txtColourAttrib = box(colour, QStringLiteral("txtColourAttrib"), 50);
    lblColour = WindowBuild::named<QLabel>(colour, QStringLiteral("lblColour"));
    lblColour->setMinimumWidth(120);
    cmdColour = button(colour, QStringLiteral("C&hoose Colour"), QStringLiteral("cmdColour"));
    cmdNoColour = button(colour, QStringLiteral("No Colo&ur"), QStringLiteral("cmdNoColour"));
    auto* colRow = new QHBoxLayout;
    colRow->addWidget(lblColour, 1);
    colRow->addWidget(cmdColour);
    colRow->addWidget(cmdNoColour);
    colForm->addRow(QStringLiteral("Description"), txtColourAttrib);
    colForm->addRow(QStringLiteral("Colour"), colRow);

    ListEditor::Setup f;
    f.prefix = QStringLiteral("Fld");
    f.nameCaption = QStringLiteral("Extra Field");
    f.load = [this] {
        QList<NamedRow> rows;
        for (const ProductSettings::Field& fld : ProductSettings::Fields(*m_st.gcnMst, m_st.gintNewId))
            rows.append({fld.id, fld.name, {}, {}, 0});
        return rows;
    };
    f.save = [this](NamedRow& r) {
        ProductSettings::Field fld{static_cast<int>(r.id), r.name};
        const QString refusal = ProductSettings::SaveField(m_st, fld);
        // SaveField may give a new field its id through fld, and the editor's row has to take it
        // over.
        r.id = fld.id;
        return refusal;
    };
    f.remove = [this](long long id) { return ProductSettings::DeleteField(m_st, static_cast<int>(id)); };
    f.deleteQuestion = QStringLiteral("Do you want to delete this field?");
    edtFld = new ListEditor(f, page);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(caps);
    layout->addWidget(colour);
    layout->addWidget(new QLabel(QStringLiteral("Extra fields of products"), page));
    layout->addWidget(edtFld, 1);

    connect(cmdCapSave, &QPushButton::clicked, this, [this] {
        ErrorBox::guard(QStringLiteral("Product captions"), [&] {
            // The captions are stored first and loadLists then reads them back, which renames the
            // labels of the product page and the entries of cboPart.
            ProductSettings::SaveCaptions(m_st, {txtCap[0]->text(), txtCap[1]->text(), txtCap[2]->text()});
            loadLists();
        });
    });
    connect(cmdColour, &QPushButton::clicked, this, [this] {
        int r = 0, g = 0, b = 0;
        const ProductSettings::Highlight h = ProductSettings::ReadHighlight(*m_st.gcnSet);
        const QColor current = ProductSettings::ColourParts(h.number, r, g, b) ? QColor(r, g, b) : QColor();
        const QColor c = chooseColour(this, current);
        if (!c.isValid())
            return;
        ErrorBox::guard(QStringLiteral("Product colour"), [&] {
            ProductSettings::SaveHighlight(*m_st.gcnSet, txtColourAttrib->text(),
                                           ProductSettings::ColourNumber(c.red(), c.green(), c.blue()));
        });
        // Shows what is now stored, so after a failed save the label still tells the colour in
        // force.
        showHighlight();
    });
    connect(cmdNoColour, &QPushButton::clicked, this, [this] {
        if (!Msg::ask(QStringLiteral("Do you want to stop highlighting marked products?")))
            return;
        ErrorBox::guard(QStringLiteral("Product colour"), [&] { ProductSettings::ClearHighlight(*m_st.gcnSet); });
        showHighlight();
    });
    // The product's field grid has one row for each field, so it is rebuilt when the fields
    // change. Outside Browse mode this is skipped, because loadForm would overwrite what the user
    // has entered.
    connect(edtFld, &ListEditor::changed, this, [this] {
        if (m_mode != Mode::Browse)
            return;
        ErrorBox::guard(QStringLiteral("Product Master"), [&] {
            loadForm(m_prdId > 0 ? ProductData::Load(*m_st.gcnMst, m_st.gintNewId, m_prdId) : std::nullopt);
        });
    });
    return page;
}

// Shows a sample text in the stored colour; loadLists calls it too, so it also runs at start. A
// colour counts when the set flag is on and the number splits into parts; otherwise the style is
// cleared, since an old one would keep its colour.
void FrmProductMaster::showHighlight()
{
    if (!m_st.gcnSet) {
        lblColour->setText(QStringLiteral("No colour"));
        return;
    }
    ErrorBox::guard(QStringLiteral("Product colour"), [&] {
        const ProductSettings::Highlight h = ProductSettings::ReadHighlight(*m_st.gcnSet);
        int r = 0, g = 0, b = 0;
        if (h.set && ProductSettings::ColourParts(h.number, r, g, b)) {
            lblColour->setText(QStringLiteral("Marked product"));
            lblColour->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3); font-weight: bold;").arg(r).arg(g).arg(b));
        } else {
            lblColour->setText(QStringLiteral("No colour"));
            lblColour->setStyleSheet(QString());
        }
        txtColourAttrib->setText(h.attribute);
    });
}

// ------------------------------------------------------------------ lists

void FrmProductMaster::loadLists()
{
    // The earlier value is restored at the end rather than set to false, so a call made during
    // another load does not switch the handlers on too soon.
    const bool wasLoading = m_loading;
    m_loading = true;
    ErrorBox::guard(QStringLiteral("Product Master"), [&] {
        Connection& cn = *m_st.gcnMst;
        const std::array<QString, 3> caps = ProductSettings::Captions(cn, m_st.gintNewId);
        const QStringList defaults = {QStringLiteral("Part 1"), QStringLiteral("Part 2"), QStringLiteral("Part 3"),
                                      QStringLiteral("Manu&facturer"), QStringLiteral("Part 5")};
        for (int i = 0; i < 5; ++i) {
            const QString cap = i < 3 ? caps[size_t(i)] : QString();
            lblPrd[size_t(i)]->setText(cap.isEmpty() ? defaults[i] : cap);
            // List entries show an ampersand as it is, so it is removed from the default:
            // "Manu&facturer" becomes "Manufacturer" here and keeps its key in the label.
            cboPart->setItemText(i, cap.isEmpty() ? QString(defaults[i]).remove(QLatin1Char('&')) : cap);
            if (i < 3)
                txtCap[size_t(i)]->setText(cap);
            QComboBox* c = cmbPrd[size_t(i)];
            // clear and the first addItem change the text of the box, so it is saved here and put
            // back after the index is set to -1.
            const QString keep = c->currentText();
            c->clear();
            for (const NamedRow& r : ProductLists::Parts(cn, m_st.gintNewId, i + 1))
                c->addItem(r.name, r.id);
            c->setCurrentIndex(-1);
            c->setEditText(keep);
        }
        // Refills one box and chooses the item whose text equals the old one, upper and lower case
        // included. A text not in the list any more, or typed and not stored yet, stays as plain
        // text with no item chosen.
        const auto refill = [](QComboBox* c, const QList<NamedRow>& rows, bool useCode) {
            const QString keep = c->currentText();
            c->clear();
            for (const NamedRow& r : rows) {
                c->addItem(useCode ? r.code : r.name, r.id);
                c->setItemData(c->count() - 1, r.parentId, Qt::UserRole + 1);
            }
            c->setCurrentIndex(c->findText(keep));
            if (c->currentIndex() < 0)
                c->setEditText(keep);
        };
        refill(cboPrdGrpMn, ProductLists::MainGroups(cn, m_st.gintNewId), false);
        refill(cboPrdGrp, ProductLists::SubGroups(cn, m_st.gintNewId), false);
        const QList<NamedRow> units = ProductLists::Units(cn);
        for (QComboBox* c : {cboUnit1, cboUnit2, cboUnit3})
            refill(c, units, true);
        edtGrpMn->reload();
        edtGrp->reload();
        edtPart->reload();
        edtUnit->reload();
        edtFld->reload();
    });
    showHighlight();
    m_loading = wasLoading;
}

// Typing runs this at each change. The index goes to the model when the shared one is another
// object than before; otherwise the filter alone is applied. The first match becomes current, so
// Enter in the find box opens it.
void FrmProductMaster::RefreshFind()
{
    const auto index = ProductLookup::shared(m_st);
    if (m_findModel->productIndex() != index.get())
        m_findModel->setIndex(index);
    m_findModel->setRows(m_findModel->productIndex()->containing(txtFind->text()));
    MastersUi::chooseRow(lvwFind, 0);
}

// ------------------------------------------------------------------- tree

void FrmProductMaster::RefreshTree()
{
    // clear and the new nodes could otherwise send currentItemChanged and so reach treeChanged in
    // the middle of the rebuild.
    const QSignalBlocker block(tvwPrd);
    tvwPrd->clear();
    ErrorBox::guard(QStringLiteral("Product Master"), [&] {
        Connection& cn = *m_st.gcnMst;
        QHash<long long, QTreeWidgetItem*> mains;
        for (const NamedRow& g : ProductLists::MainGroups(cn, m_st.gintNewId)) {
            auto* it = new QTreeWidgetItem(tvwPrd, {g.name});
            it->setData(0, KindRole, MainNode);
            it->setData(0, IdRole, g.id);
            mains.insert(g.id, it);
        }
        for (const NamedRow& g : ProductLists::SubGroups(cn, m_st.gintNewId)) {
            // A sub group whose main group is not in the list gets no node; productNode then finds
            // nothing for its products.
            QTreeWidgetItem* parent = mains.value(g.parentId);
            if (!parent)
                continue;
            auto* it = new QTreeWidgetItem(parent, {g.name});
            it->setData(0, KindRole, SubNode);
            it->setData(0, IdRole, g.id);
            // The sub group has no children yet, so the expander is forced; without it the user
            // could not open the node and the products would not be fetched.
            it->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    });
}

// Fetches the products of one sub group, once for each build of the tree. Main groups, products
// and sub groups already filled return at once, which lets productNode and the expand signal both
// call it.
void FrmProductMaster::fillProducts(QTreeWidgetItem* sub)
{
    if (!sub || sub->data(0, KindRole).toInt() != SubNode || sub->data(0, LoadedRole).toBool())
        return;
    sub->setData(0, LoadedRole, true);
    ErrorBox::guard(QStringLiteral("Product Master"), [&] {
        QList<QTreeWidgetItem*> items;
        for (const NamedRow& r :
             ProductLists::ProductsOfGroup(*m_st.gcnMst, m_st.gintNewId, sub->data(0, IdRole).toLongLong())) {
            auto* it = new QTreeWidgetItem({r.name});
            it->setData(0, KindRole, ProductNode);
            it->setData(0, IdRole, r.id);
            items << it;
        }
        sub->addChildren(items);
        if (items.isEmpty())
            sub->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    });
}

// Finds the tree node of a product through its sub group, so that one group has to be filled and
// not all. The result is null when the lookup fails, the group has no node or the group's list
// lacks the product.
QTreeWidgetItem* FrmProductMaster::productNode(long long prdId)
{
    long long grpId = 0;
    if (!ErrorBox::guard(QStringLiteral("Product Master"),
                         [&] { grpId = ProductLists::SubGroupOf(*m_st.gcnMst, prdId); })) {
        return nullptr;
    }
    for (int i = 0; i < tvwPrd->topLevelItemCount(); ++i) {
        QTreeWidgetItem* mn = tvwPrd->topLevelItem(i);
        for (int j = 0; j < mn->childCount(); ++j) {
            QTreeWidgetItem* sub = mn->child(j);
            if (sub->data(0, IdRole).toLongLong() != grpId)
                continue;
            fillProducts(sub);
            for (int k = 0; k < sub->childCount(); ++k) {
                if (sub->child(k)->data(0, IdRole).toLongLong() == prdId)
                    return sub->child(k);
            }
        }
    }
    return nullptr;
}

// Group nodes leave the form as it is, and so does the product already shown, which spares a
// second load. While editing, a load would overwrite the entries.
void FrmProductMaster::treeChanged(QTreeWidgetItem* item)
{
    if (m_mode != Mode::Browse || !item || item->data(0, KindRole).toInt() != ProductNode)
        return;
    const long long id = item->data(0, IdRole).toLongLong();
    if (id == m_prdId)
        return;
    ErrorBox::guard(QStringLiteral("Product Master"),
                    [&] { loadForm(ProductData::Load(*m_st.gcnMst, m_st.gintNewId, id)); });
}

// Loads the form first and then moves the tree to the product. If the tree has no node for it, the
// form still shows it.
void FrmProductMaster::ShowProduct(long long prdId)
{
    if (!ErrorBox::guard(QStringLiteral("Product Master"),
                         [&] { loadForm(ProductData::Load(*m_st.gcnMst, m_st.gintNewId, prdId)); })) {
        return;
    }
    if (QTreeWidgetItem* node = productNode(prdId)) {
        // Blocked because setCurrentItem would call treeChanged and expanding would call
        // fillProducts; the form is loaded and productNode has filled the group already.
        const QSignalBlocker block(tvwPrd);
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        tvwPrd->setCurrentItem(node);
        tvwPrd->scrollToItem(node);
    }
}

// ------------------------------------------------------------------- form

void FrmProductMaster::loadForm(const std::optional<Product>& p)
{
    m_loading = true;
    const Product v = p.value_or(Product{});
    m_prdId = p ? p->PrdId : 0;
    txtPrdCode->setText(v.PrdCode);
    ErrorBox::guard(QStringLiteral("Product Master"), [&] {
        for (int i = 0; i < 5; ++i) {
            const QString name = ProductLists::PartName(*m_st.gcnMst, i + 1, v.partId(i + 1));
            // findText gives -1 for a name the list lacks; the text set after it shows the name
            // all the same.
            cmbPrd[size_t(i)]->setCurrentIndex(cmbPrd[size_t(i)]->findText(name));
            cmbPrd[size_t(i)]->setEditText(name);
        }
        selectData(cboPrdGrp, v.PrdGrpId);
        const long long mn = p ? ProductLists::MainGroupOf(*m_st.gcnMst, v.PrdGrpId) : 0;
        selectData(cboPrdGrpMn, mn);
        // The fields: one row per field of the company, with the product's value.
        const QList<ProductSettings::Field> fields = ProductSettings::Fields(*m_st.gcnMst, m_st.gintNewId);
        const QMap<int, QString> values =
            p ? ProductSettings::FieldValues(*m_st.gcnMst, v.PrdId) : QMap<int, QString>{};
        grdFld->setRowCount(0);
        grdFld->setRowCount(int(fields.size()));
        for (int r = 0; r < fields.size(); ++r) {
            auto* name = new QTableWidgetItem(fields[r].name);
            name->setFlags(Qt::ItemIsEnabled);
            name->setData(Qt::UserRole, fields[r].id);
            grdFld->setItem(r, 0, name);
            grdFld->setItem(r, 1, new QTableWidgetItem(values.value(fields[r].id)));
        }
    });
    TxtName->setText(v.PrdName);
    // A stored name counts as typed, so changing a part of an existing product does not rewrite
    // it. For a new product the name follows the parts.
    m_nameTyped = p.has_value();
    txtPrdSpec->setText(v.PrdSpec);
    // An empty type is taken as 3. A type the box does not list gives -1, which max turns into 0,
    // the first item, so that the box has a choice.
    cboPrdType->setCurrentIndex(
        std::max(0, cboPrdType->findData(v.PrdType.isEmpty() ? QStringLiteral("3") : v.PrdType)));
    chkPrdNoCtrl->setChecked(v.PrdNoCtrl == QLatin1String("1"));
    // Compares the first character alone; an empty mark finds "None", and an unlisted one falls
    // back to it too.
    cboPrdExt2->setCurrentIndex(std::max(0, cboPrdExt2->findData(v.PrdExt2.left(1))));
    txtPrdIdMark->setText(v.PrdIdMark);
    txtPrdChaptHead->setText(v.PrdChaptHead);
    txtPrdTerifCls->setText(v.PrdTerifCls);
    selectData(cboUnit1, qlonglong(v.PrdUnit1Id));
    selectData(cboUnit2, qlonglong(v.PrdUnit1Id2));
    selectData(cboUnit3, qlonglong(v.PrdUnit1Id3));
    txtPrdMinLevel->setText(number(v.PrdMinLevel));
    txtPrdMaxLevel->setText(number(v.PrdMaxLevel));
    txtPrdReOrd->setText(number(v.PrdReOrd));
    txtUPC->setText(v.UPC);
    txtUPCBar->setText(v.UPCBar);
    m_loading = false;
    // Has to follow the units, because the stock text ends with the one shown in cboUnit1.
    showStock();
    // The mode stays the same, but Edit, Delete, Rates and Conversion depend on m_prdId, which may
    // just have changed.
    setMode(m_mode);
}

void FrmProductMaster::showStock()
{
    lblStock->clear();
    if (m_prdId <= 0 || !m_st.gcnYear || !m_st.gcnYear->isOpen())
        return;
    const QDate today = QDate::currentDate();
    // The stock is taken up to today but not past gdtToDate: if that is 31 March, 15 April gives
    // 31 March, while 10 January before it gives 10 January.
    const QDate upTo = m_st.gdtToDate.isValid() && today > m_st.gdtToDate ? m_st.gdtToDate : today;
    const double qty = LibStk01::GetPos(m_st, *m_st.gcnYear, LibStk01::Position::of(m_st, m_prdId, upTo));
    lblStock->setText(QStringLiteral("Stock: %1 %2").arg(QString::number(qty, 'g', 12), cboUnit1->currentText()));
}

// Builds the name from the five parts for a new product. It stays out while code fills the boxes,
// once the user has typed a name, and in Browse mode.
void FrmProductMaster::partsChanged()
{
    if (m_loading || m_nameTyped || m_mode == Mode::Browse)
        return;
    QStringList parts;
    for (QComboBox* c : cmbPrd)
        parts << c->currentText();
    TxtName->setText(ProductData::JoinParts(parts));
}

// Derives the enabled states from the mode and m_prdId, so a new box or command has to be added
// here, and a change of m_prdId needs another call.
void FrmProductMaster::setMode(Mode m)
{
    m_mode = m;
    const bool editing = m != Mode::Browse;
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtPrdCode,     TxtName,        txtPrdSpec,      cboPrdGrpMn,    cboPrdGrp, cboPrdType, chkPrdNoCtrl,
             cboPrdExt2,     txtPrdIdMark,   txtPrdChaptHead, txtPrdTerifCls, cboUnit1,  cboUnit2,   cboUnit3,
             txtPrdMinLevel, txtPrdMaxLevel, txtPrdReOrd,     txtUPC,         txtUPCBar, grdFld})
        w->setEnabled(editing);
    for (QComboBox* c : cmbPrd)
        c->setEnabled(editing);
    grdFld->setEditTriggers(editing ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // Finding and the tree are shut while editing, since opening another product would overwrite
    // the entries.
    txtFind->setEnabled(!editing);
    lvwFind->setEnabled(!editing);
    tvwPrd->setEnabled(!editing);
    for (int i = 1; i < tabMst->count(); ++i)
        tabMst->setTabEnabled(i, !editing);
    cmdNew->setEnabled(!editing);
    cmdEdit->setEnabled(!editing && m_prdId > 0);
    cmdDelete->setEnabled(!editing && m_prdId > 0);
    cmdSave->setEnabled(editing);
    cmdCancel->setEnabled(editing);
    cmdRate->setEnabled(!editing && m_prdId > 0);
    // Needs a stored product but no particular mode, as the conversion window is opened by product
    // id; a new product has none until it is saved.
    cmdUnitCnv->setEnabled(m_prdId > 0);
    cmdTax->setEnabled(!editing);
}

void FrmProductMaster::cmdNew_Click()
{
    tabMst->setCurrentIndex(0);
    // Set before loadForm, which ends by applying m_mode. Loading the empty form also sets m_prdId
    // to 0, so cancelling a new product leaves an empty form and not the product shown before.
    m_mode = Mode::New;
    loadForm(std::nullopt);
    m_nameTyped = false;
    // New products follow the company's batch setting, like the quick add.
    ErrorBox::guard(QStringLiteral("Product Master"), [&] {
        // Must follow loadForm, which would reset the box. Without a system connection the box is
        // ticked.
        chkPrdNoCtrl->setChecked(!m_st.gcnSys || Options::ReadCompanyOptions(*m_st.gcnSys, m_st.gintNewId).PrdNoCtrl ==
                                                     QLatin1String("1"));
    });
    setMode(Mode::New);
    txtPrdCode->setFocus();
}

void FrmProductMaster::cmdEdit_Click()
{
    if (m_prdId <= 0)
        return;
    tabMst->setCurrentIndex(0);
    setMode(Mode::Edit);
    txtPrdCode->setFocus();
}

// Gives true once the product is stored. A refusal or an error leaves mode and entries unchanged,
// so the user can correct and save again.
bool FrmProductMaster::cmdSave_Click()
{
    if (m_mode == Mode::Browse)
        return false;
    Product p;
    // Id 0 stands for a new product; in Edit mode the save goes to the product on show.
    p.PrdId = m_mode == Mode::Edit ? m_prdId : 0;
    p.PrdCode = txtPrdCode->text();
    p.PrdName = TxtName->text();
    p.PrdSpec = txtPrdSpec->text().trimmed();
    p.PrdType = cboPrdType->currentData().toString();
    p.PrdNoCtrl = chkPrdNoCtrl->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    p.PrdExt2 = cboPrdExt2->currentData().toString();
    p.PrdIdMark = txtPrdIdMark->text().trimmed();
    p.PrdChaptHead = txtPrdChaptHead->text().trimmed();
    p.PrdTerifCls = txtPrdTerifCls->text().trimmed();
    p.PrdMinLevel = LibFun01::Val(txtPrdMinLevel->text());
    p.PrdMaxLevel = LibFun01::Val(txtPrdMaxLevel->text());
    p.PrdReOrd = LibFun01::Val(txtPrdReOrd->text());
    p.UPC = txtUPC->text().trimmed();
    p.UPCBar = txtUPCBar->text().trimmed();
    const ProductTexts t = MastersUi::typedTexts(cmbPrd, cboPrdGrpMn, cboPrdGrp, {cboUnit1, cboUnit2, cboUnit3});
    QMap<int, QString> fields;
    for (int r = 0; r < grdFld->rowCount(); ++r) {
        // item gives null for a cell that has not been created, so both cells are checked before
        // use.
        if (grdFld->item(r, 0) && grdFld->item(r, 1))
            fields.insert(grdFld->item(r, 0)->data(Qt::UserRole).toInt(), grdFld->item(r, 1)->text());
    }
    QString refusal;
    if (!ErrorBox::guard(QStringLiteral("Save product"),
                         [&] { refusal = ProductData::SaveWithTexts(m_st, p, t, &fields); })) {
        return false;
    }
    if (!refusal.isEmpty()) {
        Msg::validation(refusal);
        // The name takes the focus unless the refusal points to the code, the units or the stock
        // levels.
        QWidget* focus = TxtName;
        if (refusal == ProductData::MsgCodeExists)
            focus = txtPrdCode;
        else if (ProductData::IsUnitRefusal(refusal))
            focus = cboUnit1;
        else if (refusal == ProductData::MsgLevels)
            focus = txtPrdMinLevel;
        focus->setFocus();
        return false;
    }

    // Browse has to be set before ShowProduct, because loadForm applies m_mode. The requery comes
    // before RefreshFind, which reads the shared index, and ShowProduct comes after RefreshTree,
    // which has thrown the old nodes away. p holds the id by then, for a new product too.
    m_mode = Mode::Browse;
    MastersUi::requeryProductLists(m_st);
    loadLists();
    RefreshTree();
    RefreshFind();
    ShowProduct(p.PrdId);
    setMode(Mode::Browse);
    tvwPrd->setFocus();
    return true;
}

void FrmProductMaster::cmdDelete_Click()
{
    if (m_prdId <= 0)
        return;
    if (!Msg::ask(QStringLiteral("Do you want to delete this product?"), QStringLiteral("Confirmation question"),
                  Msg::No))
        return;
    QString refusal;
    // An error ends here; a refusal is a text shown to the user, and it leaves the product on
    // show.
    if (!ErrorBox::guard(QStringLiteral("Delete product"), [&] { refusal = ProductData::Delete(m_st, m_prdId); })) {
        return;
    }
    if (!refusal.isEmpty()) {
        Msg::validation(refusal);
        return;
    }

    MastersUi::requeryProductLists(m_st);
    RefreshTree();
    RefreshFind();
    // Emptying the form sets m_prdId to 0, so Edit, Delete and Rates cannot act on the deleted id.
    loadForm(std::nullopt);
    setMode(Mode::Browse);
}

void FrmProductMaster::cmdCancel_Click()
{
    // As in cmdSave_Click, the mode changes before loadForm. The product is read again from the
    // database, which discards the entries; after a new one there is no id and the form is
    // emptied.
    m_mode = Mode::Browse;
    ErrorBox::guard(QStringLiteral("Product Master"), [&] {
        loadForm(m_prdId > 0 ? ProductData::Load(*m_st.gcnMst, m_st.gintNewId, m_prdId) : std::nullopt);
    });
    setMode(Mode::Browse);
}

void FrmProductMaster::cmdRate_Click()
{
    if (m_prdId <= 0)
        return;
    // Made without a parent, so WA_DeleteOnClose frees it on closing. The product is set before
    // the window is shown.
    auto* w = new frmPrdRate(m_st);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->SetProduct(m_prdId);
    MastersUi::showWindow(m_st, w);
}

void FrmProductMaster::cmdTax_Click()
{
    // Goes by the current tree node and not by the product in the form, so a group node or no node
    // brings the message even when a product is on show.
    QTreeWidgetItem* node = tvwPrd->currentItem();
    if (!node || node->data(0, KindRole).toInt() != ProductNode) {
        Msg::info(MsgSelectProduct);
        return;
    }
    // showPrdTax receives this window and no id, so intId has to be set first.
    intId = node->data(0, IdRole).toLongLong();
    if (showPrdTax)
        showPrdTax(m_st, *this);
}

void FrmProductMaster::cmdUnitCnv_Click()
{
    if (m_prdId > 0 && openUnitCnv)
        openUnitCnv(m_prdId);
}

void FrmProductMaster::closeEvent(QCloseEvent* e)
{
    if (!KeyFilter::mayClose(this))
        e->ignore();
}

void FrmProductMaster::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // FrmProductAddMaster sets the flag after a save. It is cleared first so the reload happens
    // once, and the form is not reloaded, so entries stay.
    if (blnAddOk) {
        blnAddOk = false;
        loadLists();
        RefreshTree();
        RefreshFind();
    }
}

bool FrmProductMaster::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtFind) {
        // Movement keys typed in the find box move the current match, so the user can keep the
        // focus there.
        if (MastersUi::moveByKey(lvwFind, key))
            return true;
        if (enter) {
            const QModelIndex cur = lvwFind->currentIndex();
            if (const ProductEntry* e = cur.isValid() ? m_findModel->entry(cur.row()) : nullptr) {
                ShowProduct(e->prdId);
                tvwPrd->setFocus();
            }
            return true;
        }
    } else if (watched == lvwFind && enter) {
        const QModelIndex cur = lvwFind->currentIndex();
        if (const ProductEntry* e = cur.isValid() ? m_findModel->entry(cur.row()) : nullptr) {
            ShowProduct(e->prdId);
            tvwPrd->setFocus();
        }
        return true;
    } else if (watched == tvwPrd && enter) {
        // Enter opens or closes a group and starts editing on a product. cmdEdit_Click works on
        // m_prdId, which treeChanged set when the node became current.
        QTreeWidgetItem* it = tvwPrd->currentItem();
        if (it && it->data(0, KindRole).toInt() != ProductNode)
            it->setExpanded(!it->isExpanded());
        else if (it)
            cmdEdit_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
