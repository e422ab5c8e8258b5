/*
 * Shows the opening stock of one godown and cost centre in an editable grid, takes lines from an
 * Excel workbook instead, and saves the result. CmdShow_Click opens a selection and loads its
 * first page; PopulateFlex adds further pages as the grid is scrolled or searched. A key on a cell
 * goes through openEditor to a cell editor or the product picker, and the commit methods write the
 * answer into state.lines, the list behind grid, totals and save. That list ends in a blank entry
 * line, which paging relies on. Deleted stored lines wait in state.removed until SaveOpeningStock;
 * CmdCancel_Click drops them and empties the window.
 */
#include "inventory/ui/FrmOpStkPhrm.h"

#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/MdlMisc.h"
#include "core/Options.h"
#include "core/PubRec.h"
#include "core/SavePolicy.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/GridEditor.h"
#include "core/ui/FocusStyle.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/MdlMiscUi.h"
#include "inventory/OpStkLineFill.h"
#include "inventory/OpeningStockImport.h"
#include "masters/MasterLookups.h"
#include "masters/ProductLists.h"
#include "sales/ui/ProductDialogs.h"
#include "stock/mdlPhrmTmp.h"
#include "trade/TradeDoc.h"

#include <QCheckBox>
#include <QDialog>
#include <QScrollBar>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString amount(double v) { return LibFun01::FormatAmount(v); }

// A rate or figure cell: empty on a line without a product.
QString figure(const OpStkLines::Line& l, double v) { return l.hasProduct() ? amount(v) : QString(); }

// Gives the text of one cell, for the grid and as the starting text of the editors. Figure columns
// are answered first through a pointer to member, so the switch needs cases just for the others.
// The serial number comes from the row, not the line, so it stays right after a deletion.
QString lineText(const OpStkLines::Line& l, int col, int row)
{
    if (double OpStkLines::Line::*f = OpStkLines::FigureOf(col))
        return figure(l, l.*f);
    switch (col) {
    case OpStkLines::ColSr: return QString::number(row + 1);
    case OpStkLines::ColCode: return l.prdCode;
    case OpStkLines::ColName: return l.prdName;
    case OpStkLines::ColBatch: return l.batchNo;
    case OpStkLines::ColExpiry: return l.expiry;
    case OpStkLines::ColUnit: return l.unitName;
    case OpStkLines::ColTaxType: return l.taxTypeName;
    case OpStkLines::ColPrdId: return l.prdId > 0 ? QString::number(l.prdId) : QString();
    case OpStkLines::ColUnitId: return QString::number(l.unitId);
    case OpStkLines::ColLocator: return QString::number(l.opStkId);
    case OpStkLines::ColPrdEntId: return QString::number(l.prdEntId);
    case OpStkLines::ColTaxCode: return QString::number(l.taxType);
    case OpStkLines::ColPrdEntDetId: return QString::number(l.prdEntDetId);
    default: return {};
    }
}

bool isEnter(const QKeyEvent* ke) { return ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter; }

double leadingNumber(const QString& text) { return LibFun01::Val(text); }

}  // namespace

namespace {

DocWindow::Texts opStkTexts()
{
    DocWindow::Texts t;
    t.errorTitle = QStringLiteral("KvPharma");
    return t;
}

}  // namespace

// Builds the widgets, grid, layout and signals, then fills the lists and puts the window in its
// starting state. The back end is read first because it decides the object name, the hidden
// columns and which boxes are offered.
FrmOpStkPhrm::FrmOpStkPhrm(AppState& st, QWidget* parent) : SeriesFreeWindow(st, state, opStkTexts(), parent)
{
    m_server = st.backEnd() == BackEnd::Server;
    setObjectName(m_server ? QStringLiteral("FrmOpStkPhrmSQL") : QStringLiteral("FrmOpStkPhrm"));
    setWindowTitle(QStringLiteral("Opening Stock"));

    const auto combo = [this](const char* name) {
        auto* c = WindowBuild::named<QComboBox>(this, QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    cboCost = combo("cboCost");
    CboGdn = combo("CboGdn");
    cmbMnGrp = combo("cmbMnGrp");
    cmbSubGrp = combo("cmbSubGrp");
    CmdShow = WindowBuild::button(this, QStringLiteral("S&how"), QStringLiteral("CmdShow"));
    CboSrchPrd = combo("CboSrchPrd");
    // Fewer rows than a page of names, so that the list scrolls to its next page.
    CboSrchPrd->setMaxVisibleItems(8);
    if (!m_server)
        CboSrchPrd->setCompleter(nullptr);  // the box fills its list itself as names are typed
    CmdSearch = WindowBuild::button(this, QStringLiteral("Sea&rch"), QStringLiteral("CmdSearch"));
    // Search stays off until something is typed; the editTextChanged connection below switches it
    // with the text, and a name of blanks alone counts as nothing.
    CmdSearch->setEnabled(false);

    QList<RowsModel<OpStkLines::Line>::Column> cols;
    for (int c = 0; c < OpStkLines::ColCount; ++c) {
        const OpStkLines::Column& k = OpStkLines::Columns()[c];
        // The column number is captured by value, since the lambda runs long after this loop has
        // ended.
        cols.append({k.caption,
                     [c](const OpStkLines::Line& l, int row) { return lineText(l, c, row); },
                     {},
                     k.right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
    }
    m_grid = new RowsModel<OpStkLines::Line>(cols, {}, this);
    // The model is given the address of state.lines, so the list must live as long as the grid.
    // After a change to the list, refresh() has to be called for the view to follow.
    m_grid->viewRows(&state.lines);
    makeGrid(m_grid);
    Fg->setProperty("tag", QStringLiteral("NOENTER"));
    Fg->setFont(QFont(QStringLiteral("Verdana")));
    // The cell being entered is pale cyan; a cell left, or the grid without the focus, white.
    FocusStyle::cursorOnlyWithFocus(Fg, QColor(192, 255, 255));
    const int cw = Fg->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    const int compType = Options::ReadCompanyOptions(*st.gcnSys, st.gintNewId).CompType;
    for (int c = 0; c < OpStkLines::ColCount; ++c) {
        // A column is hidden when its table width is 0, when the server layout leaves it out, or
        // by company type: type 2 hides ColRate1, type 3 hides both ColRate1 and ColRate2.
        // moveNext steps over hidden columns, so Enter does not stop on them.
        const bool hidden = OpStkLines::Columns()[c].width == 0 || (m_server && OpStkLines::ServerHides(c)) ||
                            (c == OpStkLines::ColRate1 && (compType == 2 || compType == 3)) ||
                            (c == OpStkLines::ColRate2 && compType == 3);
        // Widths are counted in characters and capped at 30: with an x of 8 pixels, a width of 12
        // gives 96 pixels and a width of 50 gives 240.
        Fg->setColumnWidth(c, hidden ? 0 : std::min(OpStkLines::Columns()[c].width, 30) * cw);
        Fg->setColumnHidden(c, hidden);
    }
    for (QComboBox* list : {CboUnit1, cboTaxType}) {
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
    }
    // The tax types are the same for each line and are filled once here; the unit list depends on
    // the product and is refilled by openEditor.
    for (const OpStkLines::TaxType& t : OpStkLines::TaxTypes())
        cboTaxType->addItem(t.name, t.code);
    DTPFgDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPFgDate->setExpiry(true);
    for (QWidget* ed : {static_cast<QWidget*>(txtGrid), static_cast<QWidget*>(CboUnit1),
                        static_cast<QWidget*>(cboTaxType), static_cast<QWidget*>(DTPFgDate)}) {
        ed->setProperty("tag", QStringLiteral("NOENTER"));
        ed->hide();
    }
    watchGrid();
    watchListEditors();
    cboTaxType->lineEdit()->installEventFilter(this);

    TxtFrom = WindowBuild::named<QLineEdit>(this, QStringLiteral("TxtFrom"));
    TxtTo = WindowBuild::named<QLineEdit>(this, QStringLiteral("TxtTo"));
    cmdExcel = WindowBuild::button(this, QStringLiteral("E&xcel Data"), QStringLiteral("cmdExcel"));
    chkUpRate =
        WindowBuild::named<QCheckBox>(this, QStringLiteral("chkUpRate"), QStringLiteral("Update Rate in Master"));
    chkUpTax = WindowBuild::named<QCheckBox>(this, QStringLiteral("chkUpTax"), QStringLiteral("Update Tax in Master"));
    lblTot = WindowBuild::named<QLabel>(this, QStringLiteral("lblTot"), QStringLiteral("Total Qty :"));
    lblTotQty = WindowBuild::named<QLabel>(this, QStringLiteral("lblTotQty"));
    LblTotAmt = WindowBuild::named<QLabel>(this, QStringLiteral("LblTotAmt"));
    PrgBar1 = WindowBuild::named<QProgressBar>(this, QStringLiteral("PrgBar1"));
    PrgBar1->hide();
    CmdEdit = WindowBuild::button(this, QStringLiteral("&Edit"), QStringLiteral("CmdEdit"));
    CmdCancel = WindowBuild::button(this, QStringLiteral("&Cancel"), QStringLiteral("CmdCancel"));
    CmdSave = WindowBuild::button(this, QStringLiteral("&Save"), QStringLiteral("CmdSave"));
    CmdPrint = WindowBuild::button(this, QStringLiteral("&Print"), QStringLiteral("CmdPrint"));
    CmdClose = WindowBuild::closeButton(this, QStringLiteral("X  C&lose"), QStringLiteral("CmdClose"));
    cmdCheckNDel = WindowBuild::button(this, QStringLiteral("Check and Correct"), QStringLiteral("cmdCheckNDel"));
    for (QComboBox* c : {cboCost, CboGdn, cmbMnGrp, cmbSubGrp, CboSrchPrd})
        ListDropDown::install(c);
    // With the server back end there is no choice by product group and no updating of the master
    // from here. The group boxes are also left out of the layout below, and CmdShow_Click then
    // passes sub group 0.
    if (m_server) {
        for (QWidget* w :
             {static_cast<QWidget*>(cmbMnGrp), static_cast<QWidget*>(cmbSubGrp), static_cast<QWidget*>(chkUpRate),
              static_cast<QWidget*>(chkUpTax), static_cast<QWidget*>(cmdCheckNDel)})
            w->setVisible(false);
    }

    const auto label = [this](const char* name, const char* caption) {
        auto* l = WindowBuild::named<QLabel>(this, QString::fromLatin1(name), QString::fromLatin1(caption));
        return l;
    };
    auto* head = new QGridLayout;
    head->addWidget(label("lblCost", "Cost"), 0, 0);
    head->addWidget(cboCost, 0, 1);
    head->addWidget(label("lblGdn", "Godown"), 0, 2);
    head->addWidget(CboGdn, 0, 3);
    if (!m_server) {
        head->addWidget(label("Label2", "Main Group"), 1, 0);
        head->addWidget(cmbMnGrp, 1, 1);
        head->addWidget(label("Label3", "Sub Group"), 1, 2);
        head->addWidget(cmbSubGrp, 1, 3);
    }
    head->addWidget(CmdShow, 1, 4);
    head->addWidget(CboSrchPrd, 0, 5);
    head->addWidget(CmdSearch, 0, 6);
    auto* excel = new QHBoxLayout;
    excel->addWidget(label("LblPrty", "Record From"));
    excel->addWidget(TxtFrom);
    excel->addWidget(label("Label1", "To"));
    excel->addWidget(TxtTo);
    excel->addWidget(cmdExcel);
    excel->addWidget(chkUpRate);
    excel->addWidget(chkUpTax);
    excel->addStretch();
    excel->addWidget(lblTot);
    excel->addWidget(lblTotQty);
    excel->addWidget(LblTotAmt);
    auto* cmds = new QHBoxLayout;
    for (QWidget* b : {CmdEdit, CmdCancel, CmdSave, CmdPrint, cmdCheckNDel, CmdClose})
        cmds->addWidget(b);
    cmds->addWidget(PrgBar1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(head);
    v->addWidget(Fg, 1);
    v->addLayout(excel);
    v->addLayout(cmds);

    connect(CmdShow, &QPushButton::clicked, this, &FrmOpStkPhrm::CmdShow_Click);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmOpStkPhrm::CmdEdit_Click);
    connect(CmdSearch, &QPushButton::clicked, this, &FrmOpStkPhrm::CmdSearch_Click);
    connect(CboSrchPrd, &QComboBox::editTextChanged, this,
            [this](const QString& t) { CmdSearch->setEnabled(!t.trimmed().isEmpty()); });
    CboSrchPrd->installEventFilter(this);
    CboSrchPrd->lineEdit()->installEventFilter(this);
    // Reaching the bottom of the drop-down list fetches the next names. The server variant needs
    // no paging, as PopulateCombos loads all its names at once.
    connect(CboSrchPrd->view()->verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int v) {
        if (!m_server && v >= CboSrchPrd->view()->verticalScrollBar()->maximum())
            srchMore();
    });
    connect(CmdCancel, &QPushButton::clicked, this, &FrmOpStkPhrm::CmdCancel_Click);
    connect(CmdSave, &QPushButton::clicked, this, [this] { SaveOpeningStock(); });
    connect(cmdExcel, &QPushButton::clicked, this, &FrmOpStkPhrm::cmdExcel_Click);
    connect(cmdCheckNDel, &QPushButton::clicked, this, &FrmOpStkPhrm::cmdCheckNDel_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmOpStkPhrm::CmdPrint_Click);
    // The signal activated comes from a choice by the user, not from setCurrentIndex, so filling
    // the main group list does not reload the sub groups by itself; PopulateCombos does that
    // explicitly.
    connect(cmbMnGrp, &QComboBox::activated, this,
            [this](int i) { PopulateSubGroups(cmbMnGrp->itemData(i).toLongLong()); });
    // Each box is checked on two routes: editingFinished for a typed name, activated for one
    // picked from the list. Both end in acceptBox, which must be told which master to look in.
    connect(CboGdn->lineEdit(), &QLineEdit::editingFinished, this, [this] { acceptBox(CboGdn, true); });
    connect(cboCost->lineEdit(), &QLineEdit::editingFinished, this, [this] { acceptBox(cboCost, false); });
    connect(CboGdn, &QComboBox::activated, this, [this] { acceptBox(CboGdn, true); });
    connect(cboCost, &QComboBox::activated, this, [this] { acceptBox(cboCost, false); });
    // Scrolling to the last row loads the next page. Without state.shown the rows are not a loaded
    // selection, for instance after an import, and there is nothing to page through.
    connect(Fg->verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int v) {
        if (state.shown && v >= Fg->verticalScrollBar()->maximum())
            PopulateFlex();
    });

    // The picker answers through the window's lngSelPrdId, strselPrdName, strSelPrdCode and
    // lngSelUnitId. A replacement must set the id and name in the same way, because
    // SelectPrdFromList reads them after the call.
    pickProduct = [](FrmOpStkPhrm& w, const QString& seed) {
        const ProductChoice::Chosen p = ProductDialogs::Pick(w.m_st, &w, seed);
        w.lngSelPrdId = p.prdId;
        w.strselPrdName = p.name;
        w.strSelPrdCode = p.code;
        w.lngSelUnitId = p.unitId;
    };
    addProduct = [this](const QStringList& parts, const QString& name) {
        return ProductDialogs::Add(m_st, this, parts, name);
    };

    // Products, units and accounts added since the company was opened are offered.
    if (!m_server)
        ErrorBox::guard(QStringLiteral("Loading "), [&] {
            // The lists belong to the application state and are shared. If the product list is not
            // there yet they are opened; otherwise those that are open are read again. This must
            // come before PopulateCombos, which fills the search box from grsPrdList.
            if (!m_st.grsPrdList)
                PubRec::OpenPubRec(m_st);
            else
                for (const auto& list :
                     {m_st.grsPrdList, m_st.grsPrdList2, m_st.grsPrdList3, m_st.grsUnit, m_st.grsParty})
                    if (list && list->isOpen())
                        list->requery();
        });
    ErrorBox::guard(QStringLiteral("Populating "), [&] { PopulateCombos(); });
    ResetOpStkWindow();
    ErrorBox::guard(QStringLiteral("Loading "), [&] { LXUtil01::ApplyFormCustomisation(m_st, this, 99); });
    // Has to follow ResetOpStkWindow, which turns Save off. Edit stays off until CmdShow_Click has
    // loaded something to edit.
    CmdSave->setEnabled(true);
    CmdEdit->setEnabled(false);
    state.viewOnly = true;
}

// Fills the header lists and the first names of the search box. The first cost centre and the
// first godown are preselected, so Show can be pressed straight away.
void FrmOpStkPhrm::PopulateCombos()
{
    const QString step = QStringLiteral("Populating ");
    const auto fill = [&](QComboBox* box, const MasterLookups::Items& items) {
        box->clear();
        for (const auto& [id, name] : items)
            box->addItem(name, id);
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        // setCurrentIndex does not emit activated, so acceptBox does not run here and the id has
        // to be stored by hand; an empty master leaves it 0, which CmdShow_Click refuses.
        idOf(box) = box->count() > 0 ? box->itemData(0).toLongLong() : 0;
    };
    fill(cboCost, MasterLookups::CostCentres(m_st, step));
    fill(CboGdn, MasterLookups::Godowns(m_st, step));
    cmbMnGrp->clear();
    cmbMnGrp->addItem(QStringLiteral("<All>"), 0);
    for (const NamedRow& g : ProductLists::MainGroups(*m_st.gcnMst, m_st.gintNewId))
        cmbMnGrp->addItem(g.name, g.id);
    cmbMnGrp->setCurrentIndex(0);
    PopulateSubGroups(0);
    CboSrchPrd->clear();
    m_srchMode = SrchFull;
    // A position of -1 means that the list has no further names to give; srchMore returns at once
    // on it.
    m_srchPos[SrchFull] = m_srchPos[SrchFiltered] = -1;
    if (m_server) {
        for (const auto& [id, name] : OpeningStockLoad::SearchNames(m_st, step))
            CboSrchPrd->addItem(name, id);
    } else if (m_st.grsPrdList) {
        int pos = 0;
        MdlMisc::PopPrdCombo(CboSrchPrd, *m_st.grsPrdList, pos);
        // PopPrdCombo moves pos past the names it has added. If that reaches the end of the list,
        // -1 is kept instead, so scrolling does not ask again.
        m_srchPos[SrchFull] = pos < m_st.grsPrdList->count() ? pos : -1;
    }
    // Qt selects the first entry added to an empty box and copies its name into the edit field;
    // both are undone so that the search starts blank.
    CboSrchPrd->setCurrentIndex(-1);
    CboSrchPrd->setEditText(QString());
}

// Works out what the text and caret will be after the key, then rebuilds the list for that text.
// It returns true to keep the edit field from applying the key a second time, and false for keys
// that do not change the text, such as the arrows, which the box handles itself.
bool FrmOpStkPhrm::srchKey(QKeyEvent* ke)
{
    QLineEdit* le = CboSrchPrd->lineEdit();
    QString text = le->text();
    int caret = le->cursorPosition();
    const bool selected = le->hasSelectedText();
    const int selStart = selected ? le->selectionStart() : caret;
    const int selLen = selected ? int(le->selectedText().size()) : 0;
    if (ke->key() == Qt::Key_Delete) {
        if (selected)
            text.remove(selStart, selLen), caret = selStart;
        else if (caret < text.size())
            text.remove(caret, 1);
    } else if (ke->key() == Qt::Key_Backspace) {
        if (selected)
            text.remove(selStart, selLen), caret = selStart;
        else if (caret > 0)
            text.remove(--caret, 1);
    } else if (!ke->text().isEmpty() && ke->text()[0].isPrint() &&
               !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Typing replaces the selection, or inserts when its length is 0: with "ar" selected in
        // "para", the key x gives "pxa" and caret 2.
        text.replace(selStart, selLen, ke->text());
        caret = selStart + int(ke->text().size());
    } else {
        return false;
    }
    m_srchMode = SrchFiltered;
    ErrorBox::guard(QStringLiteral("Key Press "), [&] { srchRebuild(text, caret); });
    return true;
}

// Refills the search box from the place in the product list where names matching the text are
// found. An empty text falls back to the full list, from its start. The mode chosen here also
// tells srchMore which list and position to carry on with.
void FrmOpStkPhrm::srchRebuild(const QString& text, int caret)
{
    CboSrchPrd->clear();
    if (text.isEmpty())
        m_srchMode = SrchFull;
    const std::shared_ptr<RecordList>& rs = m_srchMode == SrchFull ? m_st.grsPrdList : m_st.grsPrdList3;
    if (rs) {
        int pos = 0;
        if (!text.isEmpty())
            MdlMisc::SrchPrdName(text, *rs, pos);
        MdlMisc::PopPrdCombo(CboSrchPrd, *rs, pos);
        m_srchPos[m_srchMode] = pos < rs->count() ? pos : -1;
    }
    // Filling the emptied box selected its first name, so the selection is cleared and the typed
    // text put back. The caret comes last, because setText moves it to the end.
    CboSrchPrd->setCurrentIndex(-1);
    CboSrchPrd->lineEdit()->setText(text);
    CboSrchPrd->lineEdit()->setCursorPosition(caret);
}

void FrmOpStkPhrm::srchMore()
{
    const std::shared_ptr<RecordList>& rs = m_srchMode == SrchFull ? m_st.grsPrdList : m_st.grsPrdList3;
    // A reference, so that the fill below advances the position kept for the current mode.
    int& pos = m_srchPos[m_srchMode];
    if (!rs || pos < 0 || rs->count() == 0)
        return;
    QLineEdit* le = CboSrchPrd->lineEdit();
    const QString text = le->text();
    const int caret = le->cursorPosition();
    MdlMisc::PopPrdCombo(CboSrchPrd, *rs, pos);
    pos = pos < rs->count() ? pos : -1;
    // Adding entries may change the edit field; what the user has typed is restored only then,
    // which avoids moving the caret needlessly.
    if (le->text() != text) {
        le->setText(text);
        le->setCursorPosition(caret);
    }
}

// Looks up the typed product name and keeps its id for CmdSearch_Click. An empty name is accepted
// but turns Search off; an unknown one gives a message and takes the focus back to the box.
bool FrmOpStkPhrm::ValidateSrchPrd()
{
    // The name is recorded before the lookup, whatever the outcome. Leaving the box and pressing
    // Search both compare with it, so the same text is checked once, and a name already refused
    // leaves srchPrdId 0, at which the search simply stops.
    state.srchName = CboSrchPrd->currentText();
    state.srchPrdId = 0;
    const QString name = state.srchName.trimmed();
    if (name.isEmpty()) {
        CmdSearch->setEnabled(false);
        return true;
    }
    ErrorBox::guard(QStringLiteral("Validating "), [&] {
        state.srchPrdId = OpeningStockLoad::ProductByName(m_st, name, QStringLiteral("Validating "));
    });
    if (state.srchPrdId <= 0) {
        Msg::info(QStringLiteral("Product Name not found."), QStringLiteral("message"));
        CboSrchPrd->setFocus();
        return false;
    }
    CmdSearch->setEnabled(true);
    return true;
}

void FrmOpStkPhrm::advanceProgress(int rows)
{
    // Held at the maximum because QProgressBar ignores a value outside its range: with 95 of 100
    // done, a page of 10 shows 100 rather than staying at 95.
    PrgBar1->setValue(std::min(PrgBar1->maximum(), PrgBar1->value() + rows));
}

void FrmOpStkPhrm::PopulateSubGroups(long long mainGroupId)
{
    // The entry for all groups, with id 0, is added before the read, so the box has a valid choice
    // even if the read fails.
    cmbSubGrp->clear();
    cmbSubGrp->addItem(QStringLiteral("<All>"), 0);
    ErrorBox::guard(QStringLiteral("(Populating sub group) "), [&] {
        for (const auto& [id, name] :
             OpeningStockLoad::SubGroups(m_st, mainGroupId, QStringLiteral("(Populating sub group) ")))
            cmbSubGrp->addItem(name, id);
    });
    cmbSubGrp->setCurrentIndex(0);
}

// Maps a header box to the id it stands for. Anything other than CboGdn is taken as the cost
// centre, so it should be called with these two boxes only.
long long& FrmOpStkPhrm::idOf(const QComboBox* box) { return box == CboGdn ? state.ids.gdnId : state.ids.costId; }

long long FrmOpStkPhrm::boxId(const QComboBox* box) const { return box == CboGdn ? state.ids.gdnId : state.ids.costId; }

// Turns the text of a header box into an id. An empty box is accepted with id 0, while an unknown
// name also stores 0 but gives a message and returns false, so a stale id is not left behind the
// new text.
bool FrmOpStkPhrm::acceptBox(QComboBox* box, bool godown)
{
    const QString text = box->currentText().trimmed();
    if (text.isEmpty()) {
        idOf(box) = 0;
        return true;
    }
    long long id = 0;
    ErrorBox::guard(QStringLiteral("Validating "), [&] {
        const QString step = QStringLiteral("Validating ");
        id = godown ? OpeningStockLoad::GodownByName(m_st, text, step)
                    : MasterLookups::CostCentreByName(m_st, text, step);
    });
    idOf(box) = id;
    if (id == 0) {
        Msg::validation(godown ? QStringLiteral("Godown Name not found in the master.")
                               : QStringLiteral("Cost Name not found in the master."));
        return false;
    }
    long long& last = godown ? state.lastGdnId : state.lastCostId;
    // Another godown or cost centre ends the paging of the rows on screen, since they belong to
    // the old choice; Show has to be pressed again. After a reset the last ids are 0, so the first
    // valid choice counts as a change and turns Save on. Accepting the same id again changes
    // nothing.
    if (id != last) {
        state.shown = false;
        cboCost->setEnabled(true);
        CmdSave->setEnabled(true);
        last = id;
    }
    return true;
}

// Puts the buttons and the selection back to their starting state. It leaves the lines, the header
// boxes and their ids alone: CmdCancel_Click clears those itself, and the constructor keeps the
// choices PopulateCombos has just made.
void FrmOpStkPhrm::ResetOpStkWindow()
{
    closeEditors();
    CmdClose->setEnabled(true);
    CmdPrint->setEnabled(true);
    CmdEdit->setEnabled(false);
    CmdSave->setEnabled(false);
    cboCost->setEnabled(true);
    state.removed.clear();
    state.shown = false;
    state.lastCostId = 0;
    state.lastGdnId = 0;
    state.sel = {};
}

void FrmOpStkPhrm::refresh()
{
    // Showing the rows again resets the model: the cursor stays on its cell,
    // so Enter after a cell is written moves on from there.
    const QModelIndex at = Fg->currentIndex();
    m_grid->viewRows(&state.lines);
    // After a deletion the old row may be gone; the cursor is then not restored here and the
    // caller has to place it, as deleteLine does.
    if (at.isValid() && at.row() < m_grid->rowCount())
        Fg->setCurrentIndex(m_grid->index(at.row(), at.column()));
}

// Keeps a line without a product at the end of the list for the next entry. Appending can move the
// list in memory, so pointers or references to a line must not be used after this call.
void FrmOpStkPhrm::ensureEntryLine()
{
    if (state.lines.isEmpty() || state.lines.last().hasProduct())
        state.lines << OpStkLines::Line();
}

void FrmOpStkPhrm::TotalQty() { lblTotQty->setText(amount(OpStkLines::TotalQty(state.lines))); }

void FrmOpStkPhrm::TotalAmount() { LblTotAmt->setText(amount(OpStkLines::TotalAmount(state.lines))); }

// Loads the stock of the chosen godown, cost centre and sub group, and shows it read-only until
// CmdEdit_Click. It goes by the ids that acceptBox stored, not by the texts of the boxes.
void FrmOpStkPhrm::CmdShow_Click()
{
    if (boxId(cboCost) <= 0) {
        Msg::info(QStringLiteral("Enter Cost Center."), QStringLiteral("Message"));
        cboCost->setFocus();
        return;
    }
    if (boxId(CboGdn) <= 0) {
        Msg::info(QStringLiteral("Enter Godown."), QStringLiteral("Message"));
        CboGdn->setFocus();
        return;
    }
    if (!m_server && cmbSubGrp->currentIndex() < 0) {
        Msg::info(QStringLiteral("Please select product sub group."), QStringLiteral("Information message'"));
        return;
    }
    const long long sub = m_server ? 0 : cmbSubGrp->currentData().toLongLong();
    const bool ok = ErrorBox::guard(QStringLiteral("Displaying "), [&] {
        // The selection is built in a local variable and put into the state only after its first
        // page has been read, so a failed read leaves the rows on screen as they were.
        OpeningStockLoad::Selection sel = OpeningStockLoad::OpenSelection(m_st, boxId(CboGdn), boxId(cboCost), sub);
        QList<OpStkLines::Line> page = OpeningStockLoad::NextPage(m_st, sel);
        state.sel = std::move(sel);
        state.lines = page;
        state.lines << OpStkLines::Line();
    });
    if (!ok)
        return;
    state.viewOnly = true;
    state.removed.clear();
    refresh();
    // The totals are those of the whole selection, as the grid holds no more than the first page
    // at this point.
    lblTotQty->setText(amount(state.sel.totalQty));
    LblTotAmt->setText(amount(state.sel.totalAmount));
    // The maximum is at least 1, because a range of 0 to 0 makes QProgressBar show a busy
    // indicator instead of a share done.
    PrgBar1->setRange(0, std::max<int>(1, int(state.sel.ids.size())));
    PrgBar1->setValue(0);
    CmdEdit->setEnabled(true);
    state.shown = true;
    // Importing would replace the lines shown, so it stays off until CmdCancel_Click, which a
    // successful save also runs.
    cmdExcel->setEnabled(false);
    // What is typed next looks a product up in what is shown.
    if (CboSrchPrd->isEnabled())
        CboSrchPrd->setFocus();
}

// Appends the next page of the selection. It does nothing when no selection is shown or all of it
// has been read, so callers need not check first.
void FrmOpStkPhrm::PopulateFlex()
{
    if (!state.shown || state.sel.exhausted())
        return;
    ErrorBox::guard(QStringLiteral("Populating Flex "), [&] {
        const QList<OpStkLines::Line> page = OpeningStockLoad::NextPage(m_st, state.sel);
        // The blank entry line is taken off and put back after the page: 20 lines and a blank with
        // a page of 20 become 40 lines and a blank. The page is read first, so an error there
        // leaves the list whole.
        state.lines.removeLast();
        state.lines += page;
        state.lines << OpStkLines::Line();
        advanceProgress(int(page.size()));
    });
    refresh();
}

// Looks for a product among the loaded lines from first to last, both included, and puts the
// cursor on the first match. The column is kept, but not left of the code column.
bool FrmOpStkPhrm::FindProductRow(long long prdId, int first, int last)
{
    for (int r = std::max(0, first); r <= last && r < state.lines.size(); ++r)
        if (state.lines[r].prdId == prdId) {
            Fg->setCurrentIndex(m_grid->index(r, std::max(curCol(), int(OpStkLines::ColCode))));
            Fg->scrollTo(Fg->currentIndex());
            Fg->setFocus();
            return true;
        }
    return false;
}

void FrmOpStkPhrm::CmdSearch_Click()
{
    // A name typed and not yet left is checked as leaving the box would.
    if (CboSrchPrd->currentText() != state.srchName && !ValidateSrchPrd())
        return;
    const long long prdId = state.srchPrdId;
    if (prdId <= 0)
        return;
    PrgBar1->setVisible(true);
    // The search goes round in a circle from the cursor: on row 4 of 10 it looks at rows 5 to 9,
    // then at pages still to be loaded, then at rows 0 to 4. Pressing Search again therefore moves
    // on to the next line of the same product.
    PrgBar1->setValue(0);
    // Onward from the next row, through the pages not loaded yet, then from the top.
    const int from = curRow();
    int last = int(state.lines.size()) - 1;
    bool found = FindProductRow(prdId, from + 1, last);
    while (!found && state.shown && !state.sel.exhausted()) {
        PopulateFlex();
        // Before the load, last was the index of the blank line; the new page starts at that same
        // index, so no row is skipped. With 10 lines and a blank, last is 10, and the next page
        // begins at row 10.
        found = FindProductRow(prdId, last, int(state.lines.size()) - 1);
        last = int(state.lines.size()) - 1;
    }
    if (!found)
        FindProductRow(prdId, 0, from);
    PrgBar1->setVisible(false);
}

// Opens the lines shown for changes, if the user's rights allow it. The cost centre is locked
// meanwhile; acceptBox frees it when another godown is taken, and Cancel frees it as well.
void FrmOpStkPhrm::CmdEdit_Click()
{
    if (!KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate()))
        return;
    cboCost->setEnabled(false);
    state.viewOnly = false;
    CmdSave->setEnabled(true);
    CmdEdit->setEnabled(false);
    Fg->setFocus();
}

void FrmOpStkPhrm::CmdCancel_Click()
{
    ResetOpStkWindow();
    for (QComboBox* b : {cboCost, CboGdn}) {
        b->setCurrentIndex(-1);
        b->setEditText(QString());
        idOf(b) = 0;
        b->setEnabled(true);
    }
    // One blank line is left, so that the grid can take an entry at once and the rule of a blank
    // last line holds.
    state.lines = {OpStkLines::Line()};
    refresh();
    LblTotAmt->clear();
    lblTotQty->clear();
    cboCost->setFocus();
    cmdExcel->setEnabled(true);
}

// Checks the header, gathers the lines and hands them to OpeningStockSave. On any refusal or
// failure it returns false and keeps the window as it is; after a save the window is emptied as by
// Cancel.
bool FrmOpStkPhrm::SaveOpeningStock()
{
    closeEditors();
    OpeningStockSave::Input in;
    in.gdnId = boxId(CboGdn);
    in.costId = boxId(cboCost);
    const QString refusal = OpeningStockSave::ValidateOpStkHeader(in);
    if (!refusal.isEmpty()) {
        Msg::validation(refusal);
        (in.gdnId <= 0 ? CboGdn : cboCost)->setFocus();
        return false;
    }
    in.shown = state.shown;
    // The ids of the whole selection go along as well as the lines, because the grid may hold only
    // the pages loaded so far.
    in.shownIds = QSet<long long>(state.sel.ids.begin(), state.sel.ids.end());
    for (const OpStkLines::Line& l : lines())
        if (l.hasProduct())
            in.lines << l;
    in.removed = state.removed;
    in.updateRate = chkUpRate->isChecked();
    in.updateTax = chkUpTax->isChecked();
    if (!OpeningStockSave::SaveOpeningStock(m_st, in).saved())
        return false;
    Msg::show({QStringLiteral("KvPharma"), OpeningStockSave::MsgSaved, Msg::Icon::Information, Msg::Ok, Msg::Ok});
    CmdCancel_Click();
    return true;
}

// Replaces the lines with the workbook records in the typed range. Both numbers must be above 0.
// If the import reports a problem, its own message is shown and the present lines stay.
void FrmOpStkPhrm::cmdExcel_Click()
{
    const int from = int(leadingNumber(TxtFrom->text()));
    const int to = int(leadingNumber(TxtTo->text()));
    if (from <= 0 || to <= 0) {
        Msg::info(OpeningStockImport::MsgNoRange, QStringLiteral("Information Message"));
        TxtFrom->setFocus();
        return;
    }
    OpeningStockImport::Result r;
    const bool ran = ErrorBox::guard(QStringLiteral("Excel Import "), [&] {
        r = OpeningStockImport::ImportOpeningStockExcel(m_st, OpeningStockImport::WorkbookPath(m_st), from, to);
    });
    if (!ran)
        return;
    if (!r.ok) {
        Msg::show(r.box);
        return;
    }
    state.lines = r.lines;
    state.lines << OpStkLines::Line();
    // The pending deletions belonged to the lines just replaced. Clearing state.shown further down
    // stops the grid from paging an earlier selection into the imported lines.
    state.removed.clear();
    refresh();
    CmdEdit->setEnabled(false);
    cboCost->setEnabled(false);
    state.shown = false;
    TotalQty();
    TotalAmount();
}

void FrmOpStkPhrm::cmdCheckNDel_Click()
{
    ErrorBox::guard(QStringLiteral("(CheckNDel) "), [&] { OpeningStockSave::CheckNDel(m_st); });
}

void FrmOpStkPhrm::CmdPrint_Click()
{
    OpenRequest req;
    req.docId = 99;
    req.title = QStringLiteral("Opening Stock Report");
    if (QWidget* w = WindowRegistry::create(QStringLiteral("RptPhrmStock"), m_st, req)) {
        // A dialog is run modally and deleted here once it closes; any other window is just shown
        // and stays open after this method returns.
        if (auto* d = qobject_cast<QDialog*>(w)) {
            d->exec();
            delete d;
        } else
            w->show();
    }
}

void FrmOpStkPhrm::closeEvent(QCloseEvent* e)
{
    if (Msg::show({QStringLiteral("KvPharma"), QStringLiteral("Are you sure to Quit?"), Msg::Icon::Question,
                   Msg::Yes | Msg::No, Msg::No}) != Msg::Yes) {
        e->ignore();
        return;
    }
    e->accept();
}

// Without a current cell, row 0 and the code column are assumed, so current() gives the first
// line, or null when the list is empty.
int FrmOpStkPhrm::curRow() const { return Fg->currentIndex().isValid() ? Fg->currentIndex().row() : 0; }
int FrmOpStkPhrm::curCol() const
{
    return Fg->currentIndex().isValid() ? Fg->currentIndex().column() : OpStkLines::ColCode;
}

OpStkLines::Line* FrmOpStkPhrm::current()
{
    const int r = curRow();
    return r >= 0 && r < state.lines.size() ? &state.lines[r] : nullptr;
}

// Moves to the next visible cell. Past ColValue it goes to the code column of the next row, and on
// the last row it returns to that row's own code column.
void FrmOpStkPhrm::moveNext()
{
    int row = curRow();
    int col = curCol() + 1;
    while (col < OpStkLines::ColCount && Fg->isColumnHidden(col))
        ++col;
    if (col >= OpStkLines::ColCount || col > OpStkLines::ColValue) {
        col = OpStkLines::ColCode;
        row = std::min(row + 1, int(state.lines.size()) - 1);
    }
    Fg->setCurrentIndex(m_grid->index(row, col));
}

void FrmOpStkPhrm::closeEditors()
{
    for (QWidget* ed : {static_cast<QWidget*>(txtGrid), static_cast<QWidget*>(CboUnit1),
                        static_cast<QWidget*>(cboTaxType), static_cast<QWidget*>(DTPFgDate)})
        if (ed && ed->isVisible())
            ed->hide();
}

bool FrmOpStkPhrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == CboSrchPrd) {
        // Leaving the search box checks its name; the box's own list and
        // another window do not leave it.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason &&
            CboSrchPrd->currentText() != state.srchName)
            ValidateSrchPrd();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride && (watched == CboUnit1->view() || watched == cboTaxType->view()) &&
        isEnter(static_cast<QKeyEvent*>(event))) {
        // The list would take Enter here, before its key press.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched != Fg) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Apostrophes are swallowed in the watched fields, including the search box, before any
        // other key handling. The grid itself is left out of this, as Fg_KeyPress handles the key
        // there.
        if (ke->text() == QLatin1String("'"))
            return true;
        if (watched == CboSrchPrd || watched == CboSrchPrd->lineEdit())
            return !m_server && srchKey(ke);
    }
    return gridEvent(watched, event) || QWidget::eventFilter(watched, event);
}

void FrmOpStkPhrm::Fg_KeyPress(int key)
{
    // Enter is dealt with before the read-only test, so the cursor can be walked through lines
    // that may not be changed. An apostrophe opens the editor as if no character had been typed.
    if (key == GridEditor::kEnterKey) {
        moveNext();
        return;
    }
    if (readOnly())
        return;
    openEditor(key == GridEditor::kApostropheKey ? GridEditor::kNoKey : key);
}

// Acts only on the code or name cell of a line that has a product. That keeps the key from
// removing a line while the cursor is on one of its figures, and the blank entry line cannot be
// deleted.
void FrmOpStkPhrm::Fg_KeyDown()
{
    if (!readOnly() && (curCol() == OpStkLines::ColCode || curCol() == OpStkLines::ColName) && current() &&
        current()->hasProduct())
        deleteLine(curRow());
}

bool FrmOpStkPhrm::numberColumn(int col) const
{
    return col >= 0 && col < OpStkLines::ColCount && OpStkLines::Columns()[col].kind == OpStkLines::Kind::Number;
}

// The results are not needed: a refused entry returns before its editor is hidden, so the list
// stays open for another try.
void FrmOpStkPhrm::listEditor_Enter(QComboBox* list)
{
    if (list == CboUnit1)
        commitUnit();
    else
        commitTaxType();
}

// Opens the editor that suits the current cell, with the pressed key as its first input. The
// checks come first, because nothing may be placed on a cell that cannot be changed. A product
// name goes to the picker instead of an editor.
void FrmOpStkPhrm::openEditor(int key)
{
    OpStkLines::Line* l = current();
    const int col = curCol();
    if (!l || OpStkLines::Columns()[col].kind == OpStkLines::Kind::NoTyping || col == OpStkLines::ColSr)
        return;
    // For a stored line, the cells from code to expiry may change only if the stock could do
    // without the line, hence the quantity 0. Quantity and unit are tested later, when the new
    // figure is known.
    if (l->stored() && col >= OpStkLines::ColCode && col <= OpStkLines::ColExpiry && !allowChange(*l, l->unitId, 0)) {
        Msg::show({QStringLiteral("KvPharma"),
                   QStringLiteral("Can't Delete/Change. Some Transactions are using this entry."), Msg::Icon::Critical,
                   Msg::Ok, Msg::Ok});
        Fg->setFocus();
        return;
    }
    if (col >= OpStkLines::ColBatch && !l->hasProduct()) {
        Msg::validation(QStringLiteral("Please select the product first."), QStringLiteral("Validation message"));
        Fg->setFocus();
        return;
    }
    if (key == GridEditor::kBackspaceKey && lineText(*l, col, curRow()).isEmpty())
        return;
    // The commit methods write to this remembered cell and not to the cursor, so it must be set
    // before any editor is placed.
    m_editRow = curRow();
    m_editCol = col;
    const QString text = lineText(*l, col, m_editRow);
    if (col == OpStkLines::ColName) {
        SelectPrdFromList(ProductChoice::PickerSeed(key, text));
        return;
    }
    if (col == OpStkLines::ColUnit) {
        CboUnit1->clear();
        for (const auto& [id, name] : OpStkLineFill::Units(m_st, l->prdId))
            CboUnit1->addItem(name, id);
        CboUnit1->setCurrentIndex(CboUnit1->findData(l->unitId));
        placeEditor(CboUnit1);
        // A blank keeps the present unit, Backspace drops its last letter, and another key starts
        // a new text: on a cell with "Box", Backspace gives "Bo" and the key S gives "S".
        if (key != GridEditor::kSpaceKey)
            CboUnit1->setEditText(key == GridEditor::kBackspaceKey ? text.chopped(1) : QString(QChar(key)));
        CboUnit1->setProperty("navigated", false);
        dropList(CboUnit1);
        return;
    }
    if (col == OpStkLines::ColTaxType) {
        cboTaxType->setCurrentIndex(cboTaxType->findData(l->taxType));
        placeEditor(cboTaxType);
        dropList(cboTaxType);
        return;
    }
    if (col == OpStkLines::ColExpiry) {
        // The key that opens the editor is its first (a blank: the cell's date).
        const QDate was = QDate::fromString(text, QStringLiteral("dd/MMM/yyyy"));
        placeEditor(DTPFgDate);
        GridEditor::seedText(DTPFgDate, key, was.isValid() ? was.toString(DTPFgDate->displayFormat()) : QString(),
                             false);
        return;
    }
    placeEditor(txtGrid);
    GridEditor::seedText(txtGrid, key, text, OpStkLines::Columns()[col].kind == OpStkLines::Kind::Number);
}

void FrmOpStkPhrm::dropList(QComboBox* list)
{
    ListDropDown::drop(list);
    // Ahead of the list's own Enter, which would take the highlighted entry
    // over the text typed.
    list->view()->removeEventFilter(this);
    list->view()->installEventFilter(this);
}

// Asks whether the stock allows the line to stand at this unit and quantity; 0 stands for the line
// being taken away. Callers ask only for stored lines, as a new line has no saved stock behind it.
bool FrmOpStkPhrm::allowChange(const OpStkLines::Line& l, long long unitId, double qty)
{
    return mdlPhrmTmp::AllowEditDel(m_st, *m_st.gcnYear, m_st.gintNewId, m_st.gintOldId, m_st.gdtFrDate,
                                    int(boxId(CboGdn)), m_st.gintLocId, int(unitId), l.prdId, l.prdEntId, QString(), 99,
                                    qty);
}

// Runs the picker for the current line and fills the line with the product chosen. An unknown name
// can be added to the master on the spot. A picker left without product or name changes nothing.
void FrmOpStkPhrm::SelectPrdFromList(const QString& seed)
{
    // The previous choice is cleared first; otherwise a cancelled picker would look as if the last
    // product had been chosen again.
    lngSelPrdId = 0;
    strselPrdName.clear();
    strSelPrdCode.clear();
    pickProduct(*this, seed);
    OpStkLines::Line* l = current();
    if (!l)
        return;
    if (lngSelPrdId == 0) {
        if (strselPrdName.isEmpty() ||
            Msg::show({ProductChoice::TitleConfirm, ProductChoice::NotFoundQuestion(strselPrdName), Msg::Icon::Question,
                       Msg::Yes | Msg::No, Msg::No}) != Msg::Yes)
            return;
        const ProductChoice::QuickAdd add = ProductChoice::QuickAddOf(strselPrdName);
        lngSelPrdId = addProduct(add.parts, add.name).prdId;
        if (lngSelPrdId == 0) {
            // Cancelled: the line loses its product and, unless it is the last, goes.
            l->prdId = 0;
            l->prdName.clear();
            if (curRow() < state.lines.size() - 1)
                state.lines.removeAt(curRow());
            refresh();
            return;
        }
    }
    if (OpStkLineFill::IsDuplicate(m_st, lines(), curRow(), lngSelPrdId)) {
        Msg::validation(OpStkLineFill::MsgDuplicate, QStringLiteral("Validation message"));
        return;
    }
    ErrorBox::guard(QStringLiteral("Key Press "),
                    [&] { OpStkLineFill::FillProduct(m_st, *l, lngSelPrdId, boxId(CboGdn)); });
    // The line is complete by now, and l must not be used after this call. The refresh keeps the
    // cursor on its cell, and moveNext then goes on from there.
    ensureEntryLine();
    refresh();
    TotalQty();
    TotalAmount();
    moveNext();
}

// Takes a typed product code for the line being edited. False means the code was refused and the
// editor stays open; an empty code is accepted and removes the product.
bool FrmOpStkPhrm::ValidPrdCode(const QString& text)
{
    OpStkLines::Line* l = &state.lines[m_editRow];
    if (text.trimmed().isEmpty()) {
        // The ids of a stored line are noted before the line is changed or removed, because the
        // save learns of the deletion from them alone.
        if (l->hasProduct() && l->opStkId > 0)
            state.removed << OpeningStockSave::Removed{l->opStkId, l->prdEntDetId};
        l->prdCode.clear();
        l->prdName.clear();
        // In a shown selection the line goes altogether and the next page is drawn in; in other
        // cases, and on the last row, it stays as a blank line that the save skips.
        if (state.shown && m_editRow < state.lines.size() - 1) {
            state.lines.removeAt(m_editRow);
            PopulateFlex();
        } else
            l->prdId = 0;
        return true;
    }
    long long id = 0;
    ErrorBox::guard(QStringLiteral("Validating "), [&] { id = TradeDoc::ProductIdByCode(m_st, text); });
    if (id <= 0) {
        Msg::validation(DocChecks::MsgUnknownProduct, QStringLiteral("Validation message"));
        return false;
    }
    if (OpStkLineFill::IsDuplicate(m_st, lines(), m_editRow, id)) {
        Msg::validation(OpStkLineFill::MsgDuplicate, QStringLiteral("Validation message"));
        return false;
    }
    ErrorBox::guard(QStringLiteral("Validating "), [&] { OpStkLineFill::FillProduct(m_st, *l, id, boxId(CboGdn)); });
    // Set after FillProduct, so the code stays as the user typed it, and before ensureEntryLine,
    // which may move the line in memory.
    l->prdCode = text;
    ensureEntryLine();
    return true;
}

// Writes the text editor's content into the remembered cell and brings the dependent tax and value
// up to date. False leaves the editor open. For batch, free quantity, MRP, Rate1 and Rate2 an
// empty text keeps the old content.
bool FrmOpStkPhrm::commitText()
{
    if (m_editRow < 0 || m_editRow >= state.lines.size())
        return false;
    const QString text = txtGrid->text();
    const double t = leadingNumber(text);
    OpStkLines::Line& l = state.lines[m_editRow];
    bool ok = true;
    switch (m_editCol) {
    // This may remove the line or append one, so the reference l must not be used after it; this
    // branch goes straight on to cellWritten, which does not need it.
    case OpStkLines::ColCode: ok = ValidPrdCode(text); break;
    case OpStkLines::ColBatch:
        if (!text.isEmpty())
            l.batchNo = text;
        break;
    case OpStkLines::ColQty:
        // The new quantity is tested before it is written, so a refusal leaves the line untouched.
        if (l.stored() && !allowChange(l, l.unitId, t)) {
            Msg::info(QStringLiteral("New Quantity results in  negative stock."), QStringLiteral("Message"));
            return false;
        }
        // The order matters: TaxOf works from the line, so the quantity has to be in place before
        // the tax is taken, and CalTax comes after both.
        l.qty = t;
        l.taxVal = OpStkLines::TaxOf(l);
        OpStkLines::CalTax(l);
        break;
    case OpStkLines::ColFree:
    case OpStkLines::ColRate1:
    case OpStkLines::ColRate2:
    case OpStkLines::ColMrp:
        if (!text.isEmpty())
            l.*OpStkLines::FigureOf(m_editCol) = LibFun01::RoundAmount(t, 2);
        break;
    case OpStkLines::ColRate:
        l.rate = LibFun01::RoundAmount(t, 2);
        l.taxVal = OpStkLines::TaxOf(l);
        OpStkLines::CalTax(l);
        break;
    case OpStkLines::ColTaxRate:
        l.taxRate = t;
        l.taxVal = LibFun01::RoundAmount(OpStkLines::TaxOf(l), 2);
        OpStkLines::CalTax(l);
        break;
    case OpStkLines::ColTaxVal:
        l.taxVal = t;
        // A typed tax amount gives back its rate: 60 on 10 pieces at 50 is 60 * 100 / 500 = 12
        // percent. With no quantity or no rate there is nothing to divide by, and the old tax rate
        // stays.
        if (l.qty * l.rate != 0)
            l.taxRate = LibFun01::RoundAmount(t * 100 / (l.qty * l.rate), 2);
        l.value = OpStkLines::FullValue(l);
        break;
    case OpStkLines::ColSgstRate:
    case OpStkLines::ColIgstRate:
    case OpStkLines::ColCessRate:
        l.*OpStkLines::FigureOf(m_editCol) = t;
        OpStkLines::CalTax(l);
        break;
    case OpStkLines::ColSgstVal:
    case OpStkLines::ColIgstVal:
    case OpStkLines::ColCessVal: {
        // A value typed stands without its rate.
        const OpStkLines::GstPart& g = *OpStkLines::GstPartOf(m_editCol);
        l.*g.rate = 0;
        l.*g.val = t;
        l.value = OpStkLines::FullValue(l);
        break;
    }
    default: break;
    }
    if (!ok)
        return false;
    // An emptied cell closes its editor but keeps the cursor where it is; only a filled one moves
    // on.
    cellWritten(txtGrid, !text.isEmpty());
    return true;
}

// The common end of an accepted edit. Moving on comes last, as refresh resets the model and
// restores the cursor from which moveNext counts.
void FrmOpStkPhrm::cellWritten(QWidget* editor, bool moveOn)
{
    hideEditor(editor);
    refresh();
    TotalQty();
    TotalAmount();
    if (moveOn)
        moveNext();
}

// Takes the unit typed or picked for the line. An empty text clears the unit and keeps the cursor
// on the cell, while an unknown unit leaves the list open.
bool FrmOpStkPhrm::commitUnit()
{
    OpStkLines::Line& l = state.lines[m_editRow];
    const QString text = CboUnit1->currentText().trimmed();
    if (text.isEmpty()) {
        l.unitId = 0;
        l.unitName.clear();
        hideEditor(CboUnit1);
        refresh();
        return true;
    }
    int found = -1;
    // The text is compared without regard to case or outer blanks, so "box" finds "BOX". The name
    // is then taken from the list, not from the typing.
    for (int i = 0; i < CboUnit1->count(); ++i)
        if (CboUnit1->itemText(i).trimmed().toUpper() == text.toUpper()) {
            found = i;
            break;
        }
    if (found < 0) {
        Msg::info(QStringLiteral("The following Unit not found in master.\n") + CboUnit1->currentText(),
                  QStringLiteral("Informative message"));
        return false;
    }
    const long long unitId = CboUnit1->itemData(found).toLongLong();
    // The quantity stays the same, but under another unit it means a different amount of stock, so
    // it is tested again with the new unit.
    if (l.stored() && !allowChange(l, unitId, l.qty)) {
        Msg::info(QStringLiteral("New Quantity results in negative stock."), QStringLiteral("Message"));
        return false;
    }
    l.unitName = CboUnit1->itemText(found);
    l.unitId = unitId;
    // A purchase rate belongs to a unit, so it is read again for the new one; if the read fails,
    // the line keeps its old rate.
    ErrorBox::guard(QStringLiteral("Validating "),
                    [&] { l.rate = OpStkLineFill::PurchaseRate(m_st, l.prdId, unitId, boxId(CboGdn)); });
    l.value = LibFun01::RoundAmount(l.qty * l.rate + l.taxVal, 2);
    cellWritten(CboUnit1, true);
    return true;
}

bool FrmOpStkPhrm::commitTaxType()
{
    OpStkLines::Line& l = state.lines[m_editRow];
    const QString text = cboTaxType->currentText().trimmed();
    if (text.isEmpty()) {
        l.taxType = 0;
        l.taxTypeName.clear();
    } else {
        const int code = OpStkLines::TaxTypeCode(text);
        // Code 0 means that the text names no tax type; the list stays open and the line is not
        // changed.
        if (code == 0)
            return false;
        l.taxType = code;
        l.taxTypeName = OpStkLines::TaxTypeName(code);
        l.taxVal = OpStkLines::TaxOf(l);
        l.value = OpStkLines::FullValue(l);
    }
    cellWritten(cboTaxType, !text.isEmpty());
    return true;
}

void FrmOpStkPhrm::commitDate()
{
    OpStkLines::Line& l = state.lines[m_editRow];
    const QDate d = DTPFgDate->date();
    // Stored in the same form that openEditor reads back. An empty or invalid date clears the
    // expiry, and the cursor moves on either way.
    l.expiry = d.isValid() ? d.toString(QStringLiteral("dd/MMM/yyyy")) : QString();
    cellWritten(DTPFgDate, true);
}

// Removes a line after the stock check and the user's consent. Nothing is deleted in the data yet:
// a stored line is only noted in state.removed for the next save, and Cancel forgets it.
void FrmOpStkPhrm::deleteLine(int row)
{
    OpStkLines::Line& l = state.lines[row];
    if (l.stored() && !allowChange(l, l.unitId, 0)) {
        Msg::show({QStringLiteral("KvPharma"), QStringLiteral("Can't Delete. Some Transactions are using this entry."),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        Fg->setFocus();
        return;
    }
    if (Msg::show({QStringLiteral("KvPharma"), QStringLiteral("Are you sure to delete the product?"),
                   Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) != Msg::Yes) {
        Fg->setFocus();
        return;
    }
    // The line leaves what is saved as well as the grid and the totals.
    if (l.opStkId > 0)
        state.removed << OpeningStockSave::Removed{l.opStkId, l.prdEntDetId};
    state.lines.removeAt(row);
    ensureEntryLine();
    refresh();
    TotalQty();
    TotalAmount();
    // The cursor lands on the line that moved up: with rows 0 to 3, deleting row 2 leaves it on
    // row 2, the former row 3. The limit keeps it inside the list when the last row was deleted.
    Fg->setCurrentIndex(m_grid->index(std::min(row, int(state.lines.size()) - 1), OpStkLines::ColCode));
    Fg->setFocus();
}
