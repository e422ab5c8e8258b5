/*
 * Lets the user set purchase rates, discounts, prices and tax per product for an account group on
 * a date. Choosing a list entry loads its rows into state.lines, which the grid model reads
 * directly. A key in the grid opens an editor over the cell, and its commit method writes the
 * entry back to state.lines. Saving passes on the rows with a product and the ids of stored rows
 * taken out. Two rules hold throughout: the last row is an empty one for the next product, and
 * m_busy keeps focus changes made by the code from counting as the user's.
 */
#include "sales/ui/FrmActGrpDIsc.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/GridEditor.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "masters/ui/MastersUi.h"
#include "printing/ReportFormulas.h"
#include "printing/ReportRequest.h"
#include "trade/BatchLines.h"
#include "core/ui/DateField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using WindowBuild::named;

namespace {

// The headings stand in the order of the GroupRates column numbers. A leading > sets a column to
// the right and is cut from the caption, and the padding counts towards the column's first width.
const QString kGrpHeadings = QStringLiteral(
    "Sr     |Prd code       |Prd Name                                                         |Pur Rate   |>Disc1    "
    "|>Disc2   |>MRP      |>Sales Rate |>Retail Rate |Tax Type |>Tax Rate  |PrdId|AGDId|TaxId");
const QString kGrpInfo = QStringLiteral("Information message");
const QString kGrpMassage = QStringLiteral("Information Massage");
bool enterKey(const QKeyEvent* ke)
{
    return (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier;
}

bool apostropheKey(const QKeyEvent* ke) { return ke->text() == QLatin1String("'"); }

// "(label) description" in the box of the step; the window goes on.
template <class F>
bool grpStepGuard(const QString& label, const QString& title, F&& f)
{
    // A DbError ends here with a message and the result false. What the step had stored before the
    // error stays, so callers start from values that are harmless if left unchanged.
    return ErrorBox::guardWith(std::forward<F>(f), [&](const DbError& e) {
        Msg::show({title, e.userText(label, DbError::Form::Plain), Msg::Icon::Information, Msg::Ok, Msg::Ok});
    });
}

// A row without a product shows blanks instead of zeros.
QString grpNumber(const GroupRates::Line& l, double v) { return l.prdId > 0 ? BatchLines::Plain(v) : QString(); }
QString grpDiscount(const GroupRates::Line& l, double v)
{
    return l.prdId > 0 ? LibFun01::FormatAmount(v, 2) : QString();
}

QList<RowsModel<GroupRates::Line>::Column> grpGridColumns()
{
    using C = RowsModel<GroupRates::Line>::Column;
    QStringList caps;
    QList<Qt::Alignment> align;
    for (QString h : kGrpHeadings.split(QLatin1Char('|'))) {
        const bool right = h.startsWith(QLatin1Char('>'));
        // Takes away the > if there is one, then the padding: ">MRP      " becomes "MRP".
        caps << h.remove(0, right ? 1 : 0).trimmed();
        align << (right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    // A column's place in this list is its number in the grid, and the key and editor code
    // compares that with the GroupRates constants. The order here must therefore follow those
    // constants.
    return {
        C(
            caps[GroupRates::ColSr], [](const GroupRates::Line&, int row) { return QString::number(row + 1); }, {},
            align[GroupRates::ColSr]),
        C(
            caps[GroupRates::ColPrdCode], [](const GroupRates::Line& l, int) { return l.prdCode; }, {},
            align[GroupRates::ColPrdCode]),
        C(
            caps[GroupRates::ColPrdName], [](const GroupRates::Line& l, int) { return l.prdName; }, {},
            align[GroupRates::ColPrdName]),
        C(
            caps[GroupRates::ColPurRate], [](const GroupRates::Line& l, int) { return grpNumber(l, l.purRate); }, {},
            align[GroupRates::ColPurRate]),
        C(
            caps[GroupRates::ColDisc1], [](const GroupRates::Line& l, int) { return grpDiscount(l, l.disc1); }, {},
            align[GroupRates::ColDisc1]),
        C(
            caps[GroupRates::ColDisc2], [](const GroupRates::Line& l, int) { return grpDiscount(l, l.disc2); }, {},
            align[GroupRates::ColDisc2]),
        C(
            caps[GroupRates::ColMrp], [](const GroupRates::Line& l, int) { return grpNumber(l, l.mrp); }, {},
            align[GroupRates::ColMrp]),
        C(
            caps[GroupRates::ColStkRate], [](const GroupRates::Line& l, int) { return grpNumber(l, l.stkRate); }, {},
            align[GroupRates::ColStkRate]),
        C(
            caps[GroupRates::ColRetailRate], [](const GroupRates::Line& l, int) { return grpNumber(l, l.retailRate); },
            {}, align[GroupRates::ColRetailRate]),
        C(
            caps[GroupRates::ColTaxType],
            [](const GroupRates::Line& l, int) { return GroupRates::TaxTypeName(l.taxType); }, {},
            align[GroupRates::ColTaxType]),
        C(
            caps[GroupRates::ColTaxRate], [](const GroupRates::Line& l, int) { return grpNumber(l, l.taxRate); }, {},
            align[GroupRates::ColTaxRate]),
        C(caps[GroupRates::ColPrdId],
          [](const GroupRates::Line& l, int) { return l.prdId > 0 ? QString::number(l.prdId) : QString(); }),
        C(caps[GroupRates::ColAgdId],
          [](const GroupRates::Line& l, int) { return l.agdId > 0 ? QString::number(l.agdId) : QString(); }),
        C(caps[GroupRates::ColTaxId],
          [](const GroupRates::Line& l, int) { return l.taxType > 0 ? QString::number(l.taxType) : QString(); }),
    };
}

// Points at the number a column edits, or is null for a column that holds none. The pointer
// reaches into a row of state.lines, so use it before rows are added or removed.
double* grpNumberOf(GroupRates::Line& l, int col)
{
    switch (col) {
    case GroupRates::ColPurRate: return &l.purRate;
    case GroupRates::ColDisc1: return &l.disc1;
    case GroupRates::ColDisc2: return &l.disc2;
    case GroupRates::ColMrp: return &l.mrp;
    case GroupRates::ColStkRate: return &l.stkRate;
    case GroupRates::ColRetailRate: return &l.retailRate;
    case GroupRates::ColTaxRate: return &l.taxRate;
    default: return nullptr;
    }
}

}  // namespace

// Builds the window in an order that matters: the grid must exist before its palette, widths and
// cell editors are set, and the lists are filled after the editors have been made. The widgets
// belong to the window through their Qt parent.
FrmActGrpDIsc::FrmActGrpDIsc(AppState& st, QWidget* parent) : SeriesFreeWindow(st, state, {}, parent)
{
    setObjectName(QStringLiteral("FrmActGrpDIsc"));
    setWindowTitle(QStringLiteral("Account Group Wise Discount"));

    lvwDoc = MastersUi::makeList(this, QStringLiteral("lvwDoc"),
                                 {QStringLiteral("AgdId"), QStringLiteral("ActGrpName"), QStringLiteral("Date")}, {0});
    lvwDoc->setColumnWidth(1, 260);
    cmbAcGroup = named<QComboBox>(this, QStringLiteral("cmbAcGroup"));
    DtpDate = named<DateField>(this, QStringLiteral("DtpDate"));
    DtpDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    DtpDate->setCalendarPopup(true);
    DtpDate->setDate(QDate::currentDate());
    m_grid = new RowsModel<GroupRates::Line>(grpGridColumns(), {}, this);
    // The model looks at state.lines itself and holds no copy, so a change to the list has to be
    // followed by changed() to be seen.
    m_grid->viewRows(&state.lines);
    makeGrid(m_grid);
    using WindowBuild::button;
    cmdNew = button(this, QStringLiteral("&New"), QStringLiteral("cmdNew"));
    CmdEdit = button(this, QStringLiteral("&Edit"), QStringLiteral("CmdEdit"));  // the frame's
    CmdSave = button(this, QStringLiteral("&Save"), QStringLiteral("CmdSave"));
    cmdDelete = button(this, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"));
    CmdPrint = button(this, QStringLiteral("&Print"), QStringLiteral("CmdPrint"));
    cmdCancel = button(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    pg->setTextVisible(false);
    lblRpt = named<QLabel>(this, QStringLiteral("lblRpt"));

    QPalette pal = Fg->palette();
    // The inactive colours are set as well, so the marked cell keeps its look while the window is
    // in the background.
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, QColor(192, 255, 255));
        pal.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    Fg->setPalette(pal);
    const QStringList heads = kGrpHeadings.split(QLatin1Char('|'));
    const int charWidth = Fg->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    // One more character than the padded heading: "Sr" with its five spaces is 7 long and gets the
    // width of 8.
    for (int c = 0; c < heads.size(); ++c)
        Fg->setColumnWidth(c, (int(heads[c].size()) + 1) * charWidth);

    txtGrid->setFocusPolicy(Qt::ClickFocus);
    // As a child of the viewport the editor uses the grid's own cell coordinates.
    cmbprd = named<QComboBox>(Fg->viewport(), QStringLiteral("cmbprd"));
    cmbprd->setEditable(true);
    cmbprd->setInsertPolicy(QComboBox::NoInsert);
    cmbprd->setStyleSheet(QStringLiteral("QComboBox { background: rgb(192, 255, 192); }"));
    cboTaxType->setStyleSheet(QStringLiteral("QComboBox { background: rgb(128, 255, 255); }"));
    m_gridKind.editors = {cmbprd};
    for (QWidget* ed :
         {static_cast<QWidget*>(txtGrid), static_cast<QWidget*>(cmbprd), static_cast<QWidget*>(cboTaxType),
          static_cast<QWidget*>(CboUnit1), static_cast<QWidget*>(DTPFgDate)}) {
        ed->hide();
        ed->installEventFilter(this);
    }
    watchGrid();
    // In an editable combo box the keys go to its line edit, and while the list is dropped they go
    // to its view. Each needs the filter, or Enter and the apostrophe would slip past eventFilter.
    cmbprd->lineEdit()->installEventFilter(this);
    ListDropDown::install(cmbprd);
    ListDropDown::install(cboTaxType);
    cmbprd->view()->installEventFilter(this);
    cboTaxType->view()->installEventFilter(this);

    auto* head = new QGridLayout;
    auto* grpLabel = new QLabel(QStringLiteral("A/C Group"), this);
    grpLabel->setBuddy(cmbAcGroup);
    auto* dateLabel = new QLabel(QStringLiteral("Date"), this);
    dateLabel->setBuddy(DtpDate);
    head->addWidget(grpLabel, 0, 0);
    head->addWidget(cmbAcGroup, 0, 1);
    head->addWidget(dateLabel, 0, 2);
    head->addWidget(DtpDate, 0, 3);
    head->setColumnStretch(1, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(head);
    right->addWidget(Fg, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(lvwDoc, 1);
    body->addLayout(right, 3);
    auto* foot = new QHBoxLayout;
    foot->addWidget(pg, 1);
    foot->addWidget(lblRpt);
    for (QPushButton* b : {cmdNew, CmdEdit, CmdSave, cmdDelete, CmdPrint, cmdCancel, cmdClose})
        foot->addWidget(b);
    auto* root = new QVBoxLayout(this);
    root->addLayout(body, 1);
    root->addLayout(foot);
    resize(975, 635);

    connect(cmdNew, &QPushButton::clicked, this, &FrmActGrpDIsc::cmdNew_Click);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmActGrpDIsc::CmdEdit_Click);
    connect(CmdSave, &QPushButton::clicked, this, &FrmActGrpDIsc::SaveGroupRates);
    connect(cmdDelete, &QPushButton::clicked, this, &FrmActGrpDIsc::cmdDelete_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmActGrpDIsc::cmdCancel_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmActGrpDIsc::CmdPrint_Click);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_Escape), cmdClose);
    connect(lvwDoc, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
        // FillList sets m_busy, so emptying and refilling the list does not load a definition.
        if (it && !m_busy)
            lvwDoc_Click();
    });

    Default();
    Setproperties();
    PopCombo();
    hideEditors();
    setButtons(false, false, false, false, true);
    cmbAcGroup->setEnabled(false);
    DtpDate->setEnabled(false);
    state.editable = true;
    FillList();
}

void FrmActGrpDIsc::Setproperties()
{
    for (QWidget* w :
         {static_cast<QWidget*>(Fg), static_cast<QWidget*>(txtGrid), static_cast<QWidget*>(cmbprd),
          static_cast<QWidget*>(cboTaxType), static_cast<QWidget*>(CboUnit1), static_cast<QWidget*>(DTPFgDate)})
        w->setProperty("tag", QStringLiteral("NOENTER"));
    // Rows are as tall as a combo box, so that the list editors fit over a cell.
    Fg->verticalHeader()->setMinimumSectionSize(cmbAcGroup->sizeHint().height());
    Fg->verticalHeader()->setDefaultSectionSize(cmbAcGroup->sizeHint().height());
    for (int c : {int(GroupRates::ColPrdId), int(GroupRates::ColAgdId), int(GroupRates::ColTaxId)}) {
        Fg->setColumnWidth(c, 0);
        // The id columns are hidden but keep their numbers. They are out of the cursor's reach
        // too, since moveTo stops at the tax rate.
        Fg->setColumnHidden(c, true);
    }
}

// Refills the lists from the masters. No account group is chosen afterwards, which SaveGroupRates
// relies on to ask for one. If a read fails, the entries added up to then stay; the tax types are
// filled outside the guard and come in any case.
void FrmActGrpDIsc::PopCombo()
{
    cmbAcGroup->clear();
    cmbprd->clear();
    cboTaxType->clear();
    grpStepGuard(QStringLiteral("(PopCombo) "), kGrpMassage, [&] {
        for (const GroupRates::Named& g : GroupRates::AccountGroups(*m_st.gcnMst, m_st.gintNewId))
            cmbAcGroup->addItem(g.name, g.id);
        for (const GroupRates::Named& p : GroupRates::Products(*m_st.gcnMst, m_st.gintNewId))
            cmbprd->addItem(p.name, p.id);
    });
    for (const GroupRates::Named& t : GroupRates::TaxTypes())
        cboTaxType->addItem(t.name, t.id);
    cboTaxType->setCurrentIndex(0);
    cmbAcGroup->setCurrentIndex(-1);
    cmbprd->setCurrentIndex(-1);
}

void FrmActGrpDIsc::FillList()
{
    m_busy = true;
    lvwDoc->clear();
    state.defs.clear();
    grpStepGuard(QStringLiteral("(Activate) "), kGrpInfo, [&] {
        state.defs = GroupRates::Definitions(*m_st.gcnMst);
        if (state.defs.isEmpty()) {
            Msg::show({QStringLiteral("Search for Voucher"), QStringLiteral("There is no Information."),
                       Msg::Icon::Information, Msg::Ok, Msg::Ok});
            // Leaves the lambda only, so m_busy is still put back below.
            return;
        }
        // Items are added in the order of state.defs; chosenDef finds a definition by the item's
        // position, so the two must stay in step.
        for (const GroupRates::Definition& d : state.defs)
            new QTreeWidgetItem(
                lvwDoc, {QString::number(d.agdId), d.actGrpName, d.date.toString(QStringLiteral("dd-MMM-yyyy"))});
    });
    m_busy = false;
}

void FrmActGrpDIsc::setButtons(bool save, bool edit, bool del, bool print, bool neu)
{
    CmdSave->setEnabled(save);
    CmdEdit->setEnabled(edit);
    cmdDelete->setEnabled(del);
    CmdPrint->setEnabled(print);
    cmdNew->setEnabled(neu);
    cmdClose->setEnabled(true);
}

// Puts the window back to its resting state: one empty row, no pending removals, the grid closed
// to typing and New as the way on. Entries not yet saved are lost. Cancel comes here, and so does
// a save that removed rows.
void FrmActGrpDIsc::Default()
{
    hideEditors();
    cmbAcGroup->setCurrentIndex(-1);
    pg->hide();
    setButtons(false, false, false, false, true);
    // The grid needs at least this one row, as products are entered in the empty last row.
    state.lines = {GroupRates::Line{}};
    changed();
    Setproperties();
    state.removed.clear();
    state.editable = false;
}

void FrmActGrpDIsc::cmdNew_Click()
{
    cmbAcGroup->setEnabled(true);
    DtpDate->setEnabled(true);
    CmdSave->setEnabled(true);
    // Read anew, so groups and products added to the masters since the last fill can be chosen.
    PopCombo();
    hideEditors();
    state.lines = {GroupRates::Line{}};
    // Removals of a definition left for a new one are not carried into it.
    state.removed.clear();
    changed();
    state.editable = true;
}

void FrmActGrpDIsc::cmdCancel_Click() { Default(); }

void FrmActGrpDIsc::CmdEdit_Click()
{
    txtGrid->setEnabled(true);
    cmbprd->setEnabled(true);
    state.editable = true;
    // While a definition is being changed, Save and Close are the buttons left on.
    setButtons(true, false, false, false, false);
}

const GroupRates::Definition* FrmActGrpDIsc::chosenDef() const
{
    // With no current item the index is -1 and the result is null. The pointer reaches into
    // state.defs and goes stale when FillList assigns that list again.
    const int i = lvwDoc->indexOfTopLevelItem(lvwDoc->currentItem());
    return i >= 0 && i < state.defs.size() ? &state.defs[i] : nullptr;
}

void FrmActGrpDIsc::lvwDoc_Click()
{
    const GroupRates::Definition* d = chosenDef();
    if (!d)
        return;
    // A copy, so that the steps below do not hang on a pointer into state.defs.
    const GroupRates::Definition def = *d;
    grpStepGuard(QStringLiteral("(List click) "), kGrpInfo, [&] {
        const long long grp = GroupRates::GroupOf(*m_st.gcnMst, def.agdId);
        // The group found for the stored row comes first; if there is none, the group id held in
        // the definition is used.
        LXUtil01::SelectComboText(cmbAcGroup, grp > 0 ? grp : def.actGrpId, QString());
    });
    DtpDate->setDate(def.date);
    ShowDefinition(def.actGrpId, def.date);
    // A loaded definition can be looked at but not typed into until Edit is pressed.
    state.editable = false;
    CmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
    CmdPrint->setEnabled(true);
}

void FrmActGrpDIsc::ShowDefinition(long long actGrpId, const QDate& date)
{
    hideEditors();
    // Read into a list of its own, so a failed read leaves the rows on the grid as they were.
    QList<GroupRates::Line> lines;
    const bool ok = ErrorBox::guardWith(
        [&] { lines = GroupRates::Lines(*m_st.gcnMst, actGrpId, date); },
        [](const DbError& e) { Msg::info(QStringLiteral("(Display detail) ") + e.description(), kGrpInfo); });
    if (!ok)
        return;
    if (!lines.isEmpty()) {
        pg->setRange(0, int(lines.size()));
        pg->setValue(int(lines.size()));
    }
    pg->hide();
    state.lines = lines;
    // Stored rows come without the empty last row that the editing needs.
    state.lines.append(GroupRates::Line{});
    changed();
}

// Saves the grid as the definition of the chosen group and date. It returns false when no group is
// chosen or the save fails, and then the grid and state.removed stay as they were for another try.
bool FrmActGrpDIsc::SaveGroupRates()
{
    hideEditors();
    if (cmbAcGroup->currentIndex() < 0) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("Please select account group and save again."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    // Rows left without a product have nothing to define.
    QList<GroupRates::Line> rows;
    QList<int> at;
    // The removals are gathered in a copy. Adding to state.removed itself would enter the emptied
    // rows once more at each new try after a failure.
    QList<long long> removed = state.removed;
    // The bound leaves out the empty last row. With a product in rows 0 and 2, row 1 emptied and
    // row 3 the empty last one, rows holds two lines, at holds 0 and 2, and row 1 goes to removed
    // if it was stored.
    for (int i = 0; i + 1 < state.lines.size(); ++i) {
        if (state.lines[i].prdId > 0) {
            rows << state.lines[i];
            at << i;
        } else if (state.lines[i].agdId > 0) {
            removed << state.lines[i].agdId;  // a stored row whose product was emptied
        }
    }
    const bool saved = ErrorBox::guardWith(
        [&] {
            GroupRates::Save(*m_st.gcnMst, m_st.gintNewId, cmbAcGroup->currentData().toLongLong(), DtpDate->date(),
                             rows, removed);
        },
        [](const DbError& e) { Msg::show(SaveFailureBox(QStringLiteral("Saving"), e)); });
    if (!saved)
        return false;
    // Each line goes back to the grid row it came from, so values that Save sets in rows reach the
    // grid.
    for (int k = 0; k < at.size(); ++k)
        state.lines[at[k]] = rows[k];
    changed();
    if (removed.isEmpty()) {
        Msg::info(QStringLiteral("No product is deleted."), kGrpInfo);
        return true;
    }
    Msg::info(QStringLiteral("Records saved."), kGrpInfo);
    Default();
    return true;
}

void FrmActGrpDIsc::cmdDelete_Click()
{
    const GroupRates::Definition* d = chosenDef();
    if (!d)
        return;
    const GroupRates::Definition def = *d;
    // No is the default button, so a stray Enter deletes nothing.
    if (!Msg::ask(QStringLiteral("Are you sure you want to delete?"), QStringLiteral("Warning"), Msg::No))
        return;
    // Goes by group and date, so it takes the whole definition and not one row.
    const bool done = grpStepGuard(QStringLiteral("(Delete) "), kGrpMassage,
                                   [&] { GroupRates::Delete(*m_st.gcnMst, def.actGrpId, def.date); });
    if (done)
        Msg::info(QStringLiteral("Delete all product definition of selected account group completed"), kGrpInfo);
}

void FrmActGrpDIsc::CmdPrint_Click()
{
    const GroupRates::Definition* d = chosenDef();
    if (!d)
        return;
    const GroupRates::Definition def = *d;
    const QDate date = DtpDate->date();
    ReportRequest r(m_st);
    r.reset();
    r.SetReportWindow();
    r.setReportFileName(QStringLiteral("\\rptActGrpDef.rpt"));
    ReportFormulas::setCompany(r, m_st, 0);
    r.setFormula(5, QStringLiteral("CompPhone = '") + m_st.gstrCompPhone + QLatin1Char(',') + m_st.gstrCompExtra2 +
                        QLatin1Char('\''));
    r.setFormula(6, QStringLiteral("RptTitle = 'Account Group wise Definitino of  ") + def.actGrpName +
                        QStringLiteral(" As on date ") + def.date.toString(Qt::ISODate) + QLatin1Char('\''));
    r.setDestination(ReportRequest::Destination::Window);
    // The report opens the data itself, so with the file back end it has to be told the file and
    // its password.
    if (m_st.gintBackEnd == static_cast<int>(BackEnd::Files)) {
        for (int slot = 0; slot < 3; ++slot)
            r.setDataFile(slot, m_st.gstrMstDb);
        r.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    }
    // Month and day are padded to two digits: 7 March 2024 becomes date(2024,03,07).
    r.setSelectionFormula(QStringLiteral("{ActGrpDisc.ActGrpId} = %1 and {ActGrpDisc.AGDDate} = date(%2,%3,%4)")
                              .arg(def.actGrpId)
                              .arg(date.year())
                              .arg(date.month(), 2, 10, QLatin1Char('0'))
                              .arg(date.day(), 2, 10, QLatin1Char('0')));
    lblRpt->setText(r.reportPath());
    r.runAndReport();
}

// Closing needs a Yes; otherwise the event is ignored and the window stays open. Nothing is saved
// here.
void FrmActGrpDIsc::closeEvent(QCloseEvent* e)
{
    if (!Msg::ask(QStringLiteral("Do you want to quit"), QStringLiteral("Question"), Msg::No)) {
        e->ignore();
        return;
    }
    e->accept();
}

// --- the grid

void FrmActGrpDIsc::changed(int row)
{
    // Must be read before the model is told, because a reset of the view clears the current cell.
    // If the last of six rows had the cursor and one row went, it moves from row 5 to row 4.
    const QModelIndex cur = Fg->currentIndex();
    m_grid->rowsChanged(row);
    // A change in the number of rows resets the view; the cursor stays where it was.
    if (cur.isValid() && !Fg->currentIndex().isValid())
        Fg->setCurrentIndex(m_grid->index(std::min(cur.row(), int(state.lines.size()) - 1), cur.column()));
}

int FrmActGrpDIsc::currentRow() const { return Fg->currentIndex().row(); }
int FrmActGrpDIsc::currentColumn() const { return Fg->currentIndex().column(); }

// True for the columns shown through grpNumber; the two discounts, shown through grpDiscount,
// answer false.
bool FrmActGrpDIsc::isNumberColumn(int col) const
{
    return col == GroupRates::ColPurRate || col == GroupRates::ColMrp || col == GroupRates::ColStkRate ||
           col == GroupRates::ColRetailRate || col == GroupRates::ColTaxRate;
}

void FrmActGrpDIsc::moveTo(int row, int col)
{
    if (row < 0 || row >= state.lines.size())
        return;
    // A row out of range is ignored, while a column is pulled into range. So col + 1 after the tax
    // rate stays on the tax rate, and the serial number is never entered this way.
    Fg->setCurrentIndex(m_grid->index(row, std::clamp(col, int(GroupRates::ColPrdCode), int(GroupRates::ColTaxRate))));
}

// Decides what a key typed on a cell does. Enter moves on, even in a row without a product; other
// keys open an editor. The order of the tests matters: the product is asked for before any rate or
// tax cell opens, so rates cannot be typed into a row that belongs to no product.
void FrmActGrpDIsc::Fg_KeyPress(int key)
{
    const int row = currentRow();
    const int col = currentColumn();
    if (!state.editable || row < 0)
        return;
    if (key == GridEditor::kEnterKey) {
        // From the tax rate the cursor goes to the code of the next row; on the last row moveTo
        // finds no such row and the cursor stays.
        if (col == GroupRates::ColTaxRate)
            moveTo(row + 1, GroupRates::ColPrdCode);
        else
            moveTo(row, col + 1);
        return;
    }
    if (col == GroupRates::ColSr)
        return;
    if (col >= GroupRates::ColPurRate && state.lines[row].prdId <= 0) {
        Msg::info(QStringLiteral("Please select the Product Name "), kGrpInfo);
        Fg->setFocus();
        return;
    }
    if (key == GridEditor::kApostropheKey)
        return;
    // Name and tax type are picked from lists, the rest is typed. The second argument asks for
    // number keys in every column but the code.
    if (col == GroupRates::ColPrdName || col == GroupRates::ColTaxType)
        FGPrdName(key);
    else
        FGPrdCode(key, col != GroupRates::ColPrdCode);
}

// What an editor opened by the key starts with: Space the cell's text,
// Backspace the text without its last character, another key itself
// (accepted: false gives an empty editor); nothing for Backspace on an empty
// cell, which opens no editor.
std::optional<QString> FrmActGrpDIsc::editorStart(int key, bool accepted)
{
    // This is the text as displayed, so an edit starts from the formatted figure: Backspace on
    // "12.50" opens with "12.5".
    const QString text = cellText(currentRow(), currentColumn());
    if (key == GridEditor::kBackspaceKey)
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text.left(text.size() - 1));
    if (key == GridEditor::kSpaceKey)
        return text;
    return accepted ? QString(QChar(key)) : QString();
}

void FrmActGrpDIsc::FGPrdCode(int key, bool numberMode)
{
    const int row = currentRow();
    const int col = currentColumn();
    // The character codes 43 to 57 run from + to 9 and take in the minus, the point and the
    // digits. In a rate cell 7 opens the editor with "7", while a letter opens it empty.
    const std::optional<QString> opened = editorStart(key, !numberMode || (key >= 43 && key <= 57));
    if (!opened)
        return;
    const QString start = *opened;
    txtGrid->setText(start);
    openEditorAt(txtGrid, row, col, Qt::PopupFocusReason);
    if (key == GridEditor::kSpaceKey)
        txtGrid->selectAll();
    else
        txtGrid->setCursorPosition(int(start.size()));
}

void FrmActGrpDIsc::FGPrdName(int key)
{
    const int row = currentRow();
    const int col = currentColumn();
    const std::optional<QString> opened = editorStart(key, true);
    if (!opened)
        return;
    if (col == GroupRates::ColTaxType) {
        // The typed key opens the tax list but is not put into it.
        openEditorAt(cboTaxType, row, col, Qt::TabFocusReason);
        return;
    }
    const long long prdId = state.lines[row].prdId;
    // The index is set before the text, because choosing an entry overwrites the edit text.
    cmbprd->setCurrentIndex(prdId > 0 ? cmbprd->findData(prdId) : -1);
    const QString start = *opened;
    cmbprd->setEditText(start);
    openEditorAt(cmbprd, row, col, Qt::TabFocusReason);
    cmbprd->lineEdit()->setCursorPosition(int(start.size()));
    // Until an arrow key is used in the dropped list, Enter takes the typed text and not the
    // marked entry.
    m_prdNavigated = false;
}

void FrmActGrpDIsc::openEditorAt(QWidget* editor, int row, int col, Qt::FocusReason reason)
{
    // The commit methods write to the cell noted here and not to the grid's current one, so it is
    // set before the editor gets the focus.
    m_editRow = row;
    m_editCol = col;
    GridEditor::placeOver(Fg, editor, m_grid->index(row, col), reason);
}

void FrmActGrpDIsc::hideEditors()
{
    // Hiding an editor that has the focus sends a focus-out, which would commit the product entry
    // if m_busy were not set. The former value is put back and not simply false, since callers may
    // be in a busy stretch of their own.
    const bool wasBusy = m_busy;
    m_busy = true;
    // Has to be asked before hiding, which moves the focus away.
    const bool hadFocus =
        txtGrid->hasFocus() || cmbprd->hasFocus() || cmbprd->lineEdit()->hasFocus() || cboTaxType->hasFocus();
    txtGrid->hide();
    cmbprd->hide();
    cboTaxType->hide();
    if (hadFocus && Fg->isEnabled())
        Fg->setFocus();
    m_busy = wasBusy;
    // With no cell noted, a late call of a commit method does nothing. Callers that need the cell
    // afterwards copy it first.
    m_editRow = m_editCol = -1;
}

// Takes the text editor's entry on its way to the cell. An empty text closes the editor whatever
// the check said; a refused one keeps it open with the text for correction; an accepted one moves
// the cursor one column on.
void FrmActGrpDIsc::commitText()
{
    const int row = m_editRow;
    const int col = m_editCol;
    if (row < 0)
        return;
    const QString text = txtGrid->text();
    // The check may show a message box, which takes the focus from the editor; without m_busy that
    // would close it.
    m_busy = true;
    const bool accepted = ColValid(row, col, text);
    m_busy = false;
    if (text.isEmpty()) {
        hideEditors();
        return;
    }
    if (!accepted) {
        txtGrid->setFocus();
        return;
    }
    txtGrid->clear();
    hideEditors();
    moveTo(std::min(row, int(state.lines.size()) - 1), col + 1);
}

bool FrmActGrpDIsc::ColValid(int row, int col, const QString& text)
{
    if (col == GroupRates::ColPrdCode) {
        // Stays false if the lookup throws, so a code that could not be checked counts as refused.
        bool ok = false;
        grpStepGuard(QStringLiteral("(ValidCol_gPrdCode) "), kGrpMassage, [&] { ok = ValidCol_gPrdCode(row, text); });
        return ok;
    }
    GroupRates::Line& l = state.lines[row];
    double* v = grpNumberOf(l, col);
    if (!v)
        return true;
    *v = col == GroupRates::ColDisc1 || col == GroupRates::ColDisc2 ? LibFun01::RoundAmount(LibFun01::Val(text), 2)
                                                                    : LibFun01::Val(text);
    changed(row);
    return !(text.isEmpty() && (col == GroupRates::ColDisc1 || col == GroupRates::ColDisc2));
}

// An emptied code takes the row out of the grid unless it is the last one. A typed code must
// belong to a product that no other row holds, and its name is then read from the master. False
// means that the cell was not filled.
bool FrmActGrpDIsc::ValidCol_gPrdCode(int row, const QString& text)
{
    if (text.isEmpty()) {
        state.lines[row].prdCode.clear();
        state.lines[row].prdName.clear();
        if (row + 1 < state.lines.size()) {
            // The stored id is noted before RemRow, which drops the line that holds it. The next
            // save then deletes that record.
            if (state.lines[row].agdId > 0)
                state.removed << state.lines[row].agdId;
            RemRow(row);
        }
        changed();
        return false;
    }
    const long long prdId = GroupRates::ProductByCode(*m_st.gcnMst, m_st.gintNewId, text);
    if (prdId < 1) {
        Msg::validation(QStringLiteral("There is no product with this code!"), QStringLiteral("Validation message"));
        return false;
    }
    if (DupPrd(prdId, row))
        return false;
    setProduct(row, prdId, text, GroupRates::ProductName(*m_st.gcnMst, prdId));
    return true;
}

// Returns true when the product must be refused, after telling the user. The row being edited is
// passed along so that it does not count as its own duplicate.
bool FrmActGrpDIsc::DupPrd(long long prdId, int row)
{
    if (GroupRates::DuplicateRow(state.lines, prdId, row) < 0)
        return false;
    Msg::validation(QStringLiteral("This product is already selected!"), QStringLiteral("Validation message"));
    return true;
}

void FrmActGrpDIsc::RemRow(int row)
{
    // The last row cannot be removed, so the empty entry row is kept.
    if (row < 0 || row + 1 >= state.lines.size())
        return;
    state.lines.removeAt(row);
    changed();
}

void FrmActGrpDIsc::setProduct(int row, long long prdId, const QString& code, const QString& name)
{
    // The reference is used up before the append below, which may move the rows in memory. The row
    // keeps its rates and its stored id, so a new product in a stored row still goes under the
    // same record.
    GroupRates::Line& l = state.lines[row];
    l.prdId = prdId;
    l.prdCode = code;
    l.prdName = name;
    appendEmptyRowIfNeeded();
    changed();
}

void FrmActGrpDIsc::appendEmptyRowIfNeeded()
{
    // Filling the last row's product adds a fresh empty row below it; changing the product of an
    // earlier row adds nothing.
    if (state.lines.isEmpty() || state.lines.last().prdId > 0)
        state.lines.append(GroupRates::Line{});
}

// Takes the entry of the product list, either on Enter or when the focus leaves. Leaving never
// holds the user back: a wrong name is reported and the editor closes, while after Enter it stays
// open for another try.
void FrmActGrpDIsc::commitPrd(bool fromEnter)
{
    const int row = m_editRow;
    if (row < 0 || row >= state.lines.size())
        return;
    const QString text = cmbprd->currentText();
    m_busy = true;
    if (text.trimmed().isEmpty()) {
        GroupRates::Line& l = state.lines[row];
        // A stored row taken out of the grid is deleted by the next save.
        const long long stored = l.agdId;
        l.prdId = 0;
        l.prdName.clear();
        l.prdCode.clear();
        // Enter on an emptied name leaves the blank row standing, and a save then finds its stored
        // id there; leaving the field removes the row at once and has to note the id itself.
        if (!fromEnter && row + 1 < state.lines.size()) {
            if (stored > 0)
                state.removed << stored;
            RemRow(row);
        }
        changed();
        hideEditors();
        m_busy = false;
        return;
    }
    long long prdId = 0;
    QString code;
    grpStepGuard(QStringLiteral("(Prd KeyPress) "), QString(), [&] {
        prdId = GroupRates::ProductByName(*m_st.gcnMst, m_st.gintNewId, text);
        if (prdId > 0)
            code = GroupRates::ProductCode(*m_st.gcnMst, prdId);
    });
    if (prdId <= 0) {
        Msg::info(QStringLiteral("The following product not found in master.") + QLatin1Char('\n') + text,
                  QStringLiteral("Informative message"));
        m_busy = false;
        if (fromEnter) {
            cmbprd->setFocus();
            return;
        }
        hideEditors();
        return;
    }
    const bool taken = !DupPrd(prdId, row);
    if (taken) {
        const int i = cmbprd->findData(prdId);
        // The name as the list spells it is preferred to the typed one. A product missing from the
        // list, such as one added since it was filled, keeps the typed name.
        setProduct(row, prdId, code, i >= 0 ? cmbprd->itemText(i) : text.trimmed());
    }
    hideEditors();
    m_busy = false;
    if (fromEnter && taken)
        moveTo(row, GroupRates::ColPrdName + 1);
}

void FrmActGrpDIsc::commitTax()
{
    const int row = m_editRow;
    if (row < 0 || row >= state.lines.size())
        return;
    const int i = cboTaxType->currentIndex();
    // No chosen entry is stored as tax type 0, and the cursor then stays where it is.
    state.lines[row].taxType = i >= 0 ? cboTaxType->itemData(i).toInt() : 0;
    changed(row);
    hideEditors();
    if (i >= 0)
        moveTo(row, GroupRates::ColTaxType + 1);
}

// Sends keys and focus changes of the grid and its editors to the matching method. True uses a key
// up, so that Qt does not handle it as well. The dropped lists are tested before the combo boxes,
// as they receive the keys while open.
bool FrmActGrpDIsc::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (watched == Fg)
            return gridEvent(watched, event);
        if (watched == cboTaxType->view() && enterKey(ke)) {
            // The marked entry must become the current one first, because commitTax reads the
            // current index.
            ListDropDown::takeDroppedEntry(cboTaxType);
            commitTax();
            return true;
        }
        if (watched == cmbprd->view()) {
            if (enterKey(ke)) {
                // The entry picked with the arrows, else the typed text.
                if (m_prdNavigated)
                    ListDropDown::takeDroppedEntry(cmbprd);
                else
                    cmbprd->hidePopup();
                commitPrd(true);
                return true;
            }
            if (apostropheKey(ke))
                return true;
            if (ListDropDown::typeIntoList(cmbprd, ke)) {
                // Typing after the arrows makes the typed text count again.
                m_prdNavigated = false;
                return true;
            }
            if (ListDropDown::isNavigationKey(ke->key()))
                m_prdNavigated = true;
            return false;
        }
        // An apostrophe is no key in the editors; Enter commits.
        const auto editorKey = [ke](auto commit) {
            if (enterKey(ke))
                commit();
            return apostropheKey(ke) || enterKey(ke);
        };
        if (watched == txtGrid)
            return gridEvent(watched, event);
        if (watched == cmbprd || watched == cmbprd->lineEdit())
            return editorKey([this] { commitPrd(true); });
        if (watched == cboTaxType)
            return editorKey([this] { commitTax(); });
    }
    if (type == QEvent::FocusOut && !m_busy) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a popup or switching to another window is not leaving the cell, so the editor
        // stays open.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        QWidget* now = QApplication::focusWidget();
        if (ListDropDown::focusInDroppedList(now, {cmbprd, cboTaxType}))
            return false;
        if (watched == cmbprd || watched == cmbprd->lineEdit()) {
            // Focus passing between the combo box and its own line edit is no leaving either.
            if (cmbprd->isVisible() && now != cmbprd && now != cmbprd->lineEdit())
                commitPrd(false);
            return false;
        }
        // Here leaving drops the entry: typed text and a tax choice reach the row through Enter,
        // unlike a product name, which is also taken on leaving.
        if ((watched == txtGrid && txtGrid->isVisible()) || (watched == cboTaxType && cboTaxType->isVisible())) {
            hideEditors();
            // The focus returns to the grid unless the user has gone to another control.
            if (Fg->isEnabled() && (!now || now == Fg))
                Fg->setFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}
