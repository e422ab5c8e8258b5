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
#include "sales/BatchLines.h"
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

const QString kGrpHeadings = QStringLiteral(
    "Sr     |Prd code       |Prd Name                                                         |Pur Rate   |>Disc1    "
    "|>Disc2   |>MRP      |>Sales Rate |>Retail Rate |Tax Type |>Tax Rate  |PrdId|AGDId|TaxId");
const QString kGrpInfo = QStringLiteral("Information message");
const QString kGrpMassage = QStringLiteral("Information Massage");
constexpr int kGrpEntryKey = Qt::UserRole;
constexpr int kGrpEntryGroup = Qt::UserRole + 1;
constexpr int kGrpEntryDate = Qt::UserRole + 2;

bool enterKey(const QKeyEvent* ke)
{
    return (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier;
}

bool apostropheKey(const QKeyEvent* ke) { return ke->text() == QLatin1String("'"); }

// "(label) description" in the box of the step; the window goes on.
template <class F>
bool grpStepGuard(const QString& label, const QString& title, F&& f)
{
    return ErrorBox::guardWith(std::forward<F>(f), [&](const DbError& e) {
        Msg::show({title, e.userText(label, DbError::Form::Plain), Msg::Icon::Information, Msg::Ok, Msg::Ok});
    });
}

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
        caps << h.remove(0, right ? 1 : 0).trimmed();
        align << (right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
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

FrmActGrpDIsc::FrmActGrpDIsc(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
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
    Fg = named<QTableView>(this, QStringLiteral("Fg"));
    using WindowBuild::button;
    cmdNew = button(this, QStringLiteral("&New"), QStringLiteral("cmdNew"));
    CmdEdit = button(this, QStringLiteral("&Edit"), QStringLiteral("CmdEdit"));
    CmdSave = button(this, QStringLiteral("&Save"), QStringLiteral("CmdSave"));
    cmdDelete = button(this, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"));
    CmdPrint = button(this, QStringLiteral("&Print"), QStringLiteral("CmdPrint"));
    cmdCancel = button(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));
    cmdClose = button(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    pg->setTextVisible(false);
    lblRpt = named<QLabel>(this, QStringLiteral("lblRpt"));

    m_grid = new RowsModel<GroupRates::Line>(grpGridColumns(), {}, this);
    m_lines = {GroupRates::Line{}};
    m_grid->viewRows(&m_lines);
    Fg->setModel(m_grid);
    Fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Fg->setSelectionMode(QAbstractItemView::SingleSelection);
    Fg->setTabKeyNavigation(false);
    Fg->verticalHeader()->hide();
    QPalette pal = Fg->palette();
    for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Highlight, QColor(192, 255, 255));
        pal.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    Fg->setPalette(pal);
    const QStringList heads = kGrpHeadings.split(QLatin1Char('|'));
    const int charWidth = Fg->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    for (int c = 0; c < heads.size(); ++c)
        Fg->setColumnWidth(c, (int(heads[c].size()) + 1) * charWidth);

    txtGrid = named<QLineEdit>(Fg->viewport(), QStringLiteral("txtGrid"));
    txtGrid->setFocusPolicy(Qt::ClickFocus);
    cmbprd = named<QComboBox>(Fg->viewport(), QStringLiteral("cmbprd"));
    cmbprd->setEditable(true);
    cmbprd->setInsertPolicy(QComboBox::NoInsert);
    cmbprd->setStyleSheet(QStringLiteral("QComboBox { background: rgb(192, 255, 192); }"));
    cboTaxType = named<QComboBox>(Fg->viewport(), QStringLiteral("cboTaxType"));
    cboTaxType->setStyleSheet(QStringLiteral("QComboBox { background: rgb(128, 255, 255); }"));
    for (QWidget* ed :
         {static_cast<QWidget*>(txtGrid), static_cast<QWidget*>(cmbprd), static_cast<QWidget*>(cboTaxType)}) {
        ed->hide();
        ed->installEventFilter(this);
    }
    cmbprd->lineEdit()->installEventFilter(this);
    ListDropDown::install(cmbprd);
    ListDropDown::install(cboTaxType);
    cmbprd->view()->installEventFilter(this);
    cboTaxType->view()->installEventFilter(this);
    Fg->installEventFilter(this);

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
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_Escape), cmdClose);
    connect(lvwDoc, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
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
    m_editable = true;
    FillList();
}

void FrmActGrpDIsc::Setproperties()
{
    for (QWidget* w : {static_cast<QWidget*>(Fg), static_cast<QWidget*>(txtGrid), static_cast<QWidget*>(cmbprd),
                       static_cast<QWidget*>(cboTaxType)})
        w->setProperty("tag", QStringLiteral("NOENTER"));
    Fg->verticalHeader()->setMinimumSectionSize(cmbAcGroup->sizeHint().height());
    Fg->verticalHeader()->setDefaultSectionSize(cmbAcGroup->sizeHint().height());
    for (int c : {int(GroupRates::ColPrdId), int(GroupRates::ColAgdId), int(GroupRates::ColTaxId)}) {
        Fg->setColumnWidth(c, 0);
        Fg->setColumnHidden(c, true);
    }
}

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
    grpStepGuard(QStringLiteral("(Activate) "), kGrpInfo, [&] {
        const QList<GroupRates::Definition> defs = GroupRates::Definitions(*m_st.gcnMst);
        if (defs.isEmpty()) {
            Msg::show({QStringLiteral("Search for Voucher"), QStringLiteral("There is no Information."),
                       Msg::Icon::Information, Msg::Ok, Msg::Ok});
            return;
        }
        for (const GroupRates::Definition& d : defs) {
            auto* it = new QTreeWidgetItem(
                lvwDoc, {QString::number(d.agdId), d.actGrpName, d.date.toString(QStringLiteral("dd-MMM-yyyy"))});
            it->setData(0, kGrpEntryKey, d.agdId);
            it->setData(0, kGrpEntryGroup, d.actGrpId);
            it->setData(0, kGrpEntryDate, d.date);
        }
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

void FrmActGrpDIsc::Default()
{
    hideEditors();
    cmbAcGroup->setCurrentIndex(-1);
    pg->hide();
    setButtons(false, false, false, false, true);
    m_lines = {GroupRates::Line{}};
    changed();
    Setproperties();
    m_enter = false;
    m_removed.clear();
    m_editable = false;
}

void FrmActGrpDIsc::cmdNew_Click()
{
    cmbAcGroup->setEnabled(true);
    DtpDate->setEnabled(true);
    CmdSave->setEnabled(true);
    PopCombo();
    hideEditors();
    m_lines = {GroupRates::Line{}};
    // Removals of a definition left for a new one are not carried into it.
    m_removed.clear();
    changed();
    m_editable = true;
}

void FrmActGrpDIsc::cmdCancel_Click() { Default(); }

void FrmActGrpDIsc::CmdEdit_Click()
{
    txtGrid->setEnabled(true);
    cmbprd->setEnabled(true);
    m_editable = true;
    setButtons(true, false, false, false, false);
}

void FrmActGrpDIsc::lvwDoc_Click()
{
    QTreeWidgetItem* it = lvwDoc->currentItem();
    if (!it)
        return;
    const long long key = it->data(0, kGrpEntryKey).toLongLong();
    const QDate date = it->data(0, kGrpEntryDate).toDate();
    grpStepGuard(QStringLiteral("(List click) "), kGrpInfo, [&] {
        const long long grp = GroupRates::GroupOf(*m_st.gcnMst, key);
        LXUtil01::SelectComboText(cmbAcGroup, grp > 0 ? grp : it->data(0, kGrpEntryGroup).toLongLong(), QString());
    });
    DtpDate->setDate(date);
    ShowDefinition(it->data(0, kGrpEntryGroup).toLongLong(), date);
    m_editable = false;
    CmdEdit->setEnabled(true);
    cmdDelete->setEnabled(true);
    CmdPrint->setEnabled(true);
}

void FrmActGrpDIsc::ShowDefinition(long long actGrpId, const QDate& date)
{
    hideEditors();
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
    m_lines = lines;
    m_lines.append(GroupRates::Line{});
    changed();
}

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
    QList<long long> removed = m_removed;
    for (int i = 0; i + 1 < m_lines.size(); ++i) {
        if (m_lines[i].prdId > 0) {
            rows << m_lines[i];
            at << i;
        } else if (m_lines[i].agdId > 0) {
            removed << m_lines[i].agdId;  // a stored row whose product was emptied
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
    for (int k = 0; k < at.size(); ++k)
        m_lines[at[k]] = rows[k];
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
    QTreeWidgetItem* it = lvwDoc->currentItem();
    if (!it)
        return;
    if (!Msg::ask(QStringLiteral("Are you sure you want to delete?"), QStringLiteral("Warning"), Msg::No))
        return;
    const bool done = grpStepGuard(QStringLiteral("(Delete) "), kGrpMassage, [&] {
        GroupRates::Delete(*m_st.gcnMst, it->data(0, kGrpEntryGroup).toLongLong(), it->data(0, kGrpEntryDate).toDate());
    });
    if (done)
        Msg::info(QStringLiteral("Delete all product definition of selected account group completed"), kGrpInfo);
}

void FrmActGrpDIsc::CmdPrint_Click()
{
    QTreeWidgetItem* it = lvwDoc->currentItem();
    if (!it)
        return;
    const QDate date = DtpDate->date();
    ReportRequest r(m_st);
    r.reset();
    r.SetReportWindow();
    r.setReportFileName(QStringLiteral("\\rptActGrpDef.rpt"));
    ReportFormulas::setCompany(r, m_st, 0);
    r.setFormula(5, QStringLiteral("CompPhone = '") + m_st.gstrCompPhone + QLatin1Char(',') + m_st.gstrCompExtra2 +
                        QLatin1Char('\''));
    r.setFormula(6, QStringLiteral("RptTitle = 'Account Group wise Definitino of  ") + it->text(1) +
                        QStringLiteral(" As on date ") + it->data(0, kGrpEntryDate).toDate().toString(Qt::ISODate) +
                        QLatin1Char('\''));
    r.setDestination(ReportRequest::Destination::Window);
    if (m_st.gintBackEnd == static_cast<int>(BackEnd::Files)) {
        for (int slot = 0; slot < 3; ++slot)
            r.setDataFile(slot, m_st.gstrMstDb);
        r.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    }
    r.setSelectionFormula(QStringLiteral("{ActGrpDisc.ActGrpId} = %1 and {ActGrpDisc.AGDDate} = date(%2,%3,%4)")
                              .arg(it->data(0, kGrpEntryGroup).toLongLong())
                              .arg(date.year())
                              .arg(date.month(), 2, 10, QLatin1Char('0'))
                              .arg(date.day(), 2, 10, QLatin1Char('0')));
    lblRpt->setText(r.reportPath());
    r.runAndReport();
}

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
    const QModelIndex cur = Fg->currentIndex();
    m_grid->rowsChanged(row);
    // A change in the number of rows resets the view; the cursor stays where it was.
    if (cur.isValid() && !Fg->currentIndex().isValid())
        Fg->setCurrentIndex(m_grid->index(std::min(cur.row(), int(m_lines.size()) - 1), cur.column()));
}

int FrmActGrpDIsc::currentRow() const { return Fg->currentIndex().row(); }
int FrmActGrpDIsc::currentColumn() const { return Fg->currentIndex().column(); }

QString FrmActGrpDIsc::cellText(int row, int col) const { return m_grid->index(row, col).data().toString(); }

bool FrmActGrpDIsc::isNumberColumn(int col) const
{
    return col == GroupRates::ColPurRate || col == GroupRates::ColMrp || col == GroupRates::ColStkRate ||
           col == GroupRates::ColRetailRate || col == GroupRates::ColTaxRate;
}

void FrmActGrpDIsc::moveTo(int row, int col)
{
    if (row < 0 || row >= m_lines.size())
        return;
    Fg->setCurrentIndex(m_grid->index(row, std::clamp(col, int(GroupRates::ColPrdCode), int(GroupRates::ColTaxRate))));
}

bool FrmActGrpDIsc::gridKey(QKeyEvent* ke)
{
    const bool enter = enterKey(ke);
    const bool backspace = ke->key() == Qt::Key_Backspace;
    const QString t = ke->text();
    if (!enter && !backspace &&
        (t.isEmpty() || t[0].unicode() < 32 || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))))
        return false;  // navigation and the window's keys
    if (!m_editable)
        return true;
    const int row = currentRow();
    const int col = currentColumn();
    if (row < 0)
        return true;
    if (enter) {
        if (col == GroupRates::ColTaxRate)
            moveTo(row + 1, GroupRates::ColPrdCode);
        else
            moveTo(row, col + 1);
        return true;
    }
    if (col == GroupRates::ColSr)
        return true;
    if (col >= GroupRates::ColPurRate && m_lines[row].prdId <= 0) {
        Msg::info(QStringLiteral("Please select the Product Name "), kGrpInfo);
        Fg->setFocus();
        return true;
    }
    if (apostropheKey(ke))
        return true;
    if (col == GroupRates::ColPrdName || col == GroupRates::ColTaxType)
        FGPrdName(ke);
    else
        FGPrdCode(ke, col != GroupRates::ColPrdCode);
    return true;
}

// What an editor opened by the key starts with: Space the cell's text,
// Backspace the text without its last character, another key itself
// (accepted: false gives an empty editor); nothing for Backspace on an empty
// cell, which opens no editor.
std::optional<QString> FrmActGrpDIsc::editorStart(const QKeyEvent* ke, bool accepted)
{
    m_enter = false;
    const QString text = cellText(currentRow(), currentColumn());
    if (ke->key() == Qt::Key_Backspace)
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text.left(text.size() - 1));
    if (ke->key() == Qt::Key_Space)
        return text;
    return accepted ? ke->text() : QString();
}

void FrmActGrpDIsc::FGPrdCode(QKeyEvent* ke, bool numberMode)
{
    const int row = currentRow();
    const int col = currentColumn();
    const QChar c = ke->text().isEmpty() ? QChar() : ke->text().at(0);
    const std::optional<QString> opened = editorStart(ke, !numberMode || (c.unicode() >= 43 && c.unicode() <= 57));
    if (!opened)
        return;
    const QString start = *opened;
    txtGrid->setText(start);
    placeEditor(txtGrid, row, col, Qt::PopupFocusReason);
    if (ke->key() == Qt::Key_Space)
        txtGrid->selectAll();
    else
        txtGrid->setCursorPosition(int(start.size()));
}

void FrmActGrpDIsc::FGPrdName(QKeyEvent* ke)
{
    const int row = currentRow();
    const int col = currentColumn();
    const std::optional<QString> opened = editorStart(ke, true);
    if (!opened)
        return;
    if (col == GroupRates::ColTaxType) {
        placeEditor(cboTaxType, row, col, Qt::TabFocusReason);
        return;
    }
    const long long prdId = m_lines[row].prdId;
    cmbprd->setCurrentIndex(prdId > 0 ? cmbprd->findData(prdId) : -1);
    const QString start = *opened;
    cmbprd->setEditText(start);
    placeEditor(cmbprd, row, col, Qt::TabFocusReason);
    cmbprd->lineEdit()->setCursorPosition(int(start.size()));
    m_prdNavigated = false;
}

void FrmActGrpDIsc::placeEditor(QWidget* editor, int row, int col, Qt::FocusReason reason)
{
    m_editRow = row;
    m_editCol = col;
    GridEditor::placeOver(Fg, editor, m_grid->index(row, col), reason);
}

void FrmActGrpDIsc::hideEditors()
{
    const bool wasBusy = m_busy;
    m_busy = true;
    const bool hadFocus =
        txtGrid->hasFocus() || cmbprd->hasFocus() || cmbprd->lineEdit()->hasFocus() || cboTaxType->hasFocus();
    txtGrid->hide();
    cmbprd->hide();
    cboTaxType->hide();
    if (hadFocus && Fg->isEnabled())
        Fg->setFocus();
    m_busy = wasBusy;
    m_editRow = m_editCol = -1;
}

void FrmActGrpDIsc::commitText()
{
    const int row = m_editRow;
    const int col = m_editCol;
    if (row < 0)
        return;
    const QString text = txtGrid->text();
    m_enter = true;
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
    moveTo(std::min(row, int(m_lines.size()) - 1), col + 1);
}

bool FrmActGrpDIsc::ColValid(int row, int col, const QString& text)
{
    if (col == GroupRates::ColPrdCode) {
        bool ok = false;
        grpStepGuard(QStringLiteral("(ValidCol_gPrdCode) "), kGrpMassage, [&] { ok = ValidCol_gPrdCode(row, text); });
        return ok;
    }
    GroupRates::Line& l = m_lines[row];
    double* v = grpNumberOf(l, col);
    if (!v)
        return true;
    *v = col == GroupRates::ColDisc1 || col == GroupRates::ColDisc2 ? LibFun01::RoundAmount(LibFun01::Val(text), 2)
                                                                    : LibFun01::Val(text);
    changed(row);
    return !(text.isEmpty() && (col == GroupRates::ColDisc1 || col == GroupRates::ColDisc2));
}

bool FrmActGrpDIsc::ValidCol_gPrdCode(int row, const QString& text)
{
    if (text.isEmpty()) {
        m_lines[row].prdCode.clear();
        m_lines[row].prdName.clear();
        m_enter = false;
        if (row + 1 < m_lines.size()) {
            if (m_lines[row].agdId > 0)
                m_removed << m_lines[row].agdId;
            RemRow(row);
        }
        changed();
        return false;
    }
    const long long prdId = GroupRates::ProductByCode(*m_st.gcnMst, m_st.gintNewId, text);
    if (prdId < 1) {
        Msg::validation(QStringLiteral("There is no product with this code!"), QStringLiteral("Validation message"));
        m_enter = false;
        return false;
    }
    if (DupPrd(prdId, row))
        return false;
    setProduct(row, prdId, text, GroupRates::ProductName(*m_st.gcnMst, prdId));
    m_enter = false;
    return true;
}

bool FrmActGrpDIsc::DupPrd(long long prdId, int row)
{
    if (GroupRates::DuplicateRow(m_lines, prdId, row) < 0)
        return false;
    Msg::validation(QStringLiteral("This product is already selected!"), QStringLiteral("Validation message"));
    return true;
}

void FrmActGrpDIsc::RemRow(int row)
{
    if (row < 0 || row + 1 >= m_lines.size())
        return;
    m_lines.removeAt(row);
    changed();
}

void FrmActGrpDIsc::setProduct(int row, long long prdId, const QString& code, const QString& name)
{
    GroupRates::Line& l = m_lines[row];
    l.prdId = prdId;
    l.prdCode = code;
    l.prdName = name;
    appendEmptyRowIfNeeded();
    changed();
}

void FrmActGrpDIsc::appendEmptyRowIfNeeded()
{
    if (m_lines.isEmpty() || m_lines.last().prdId > 0)
        m_lines.append(GroupRates::Line{});
}

void FrmActGrpDIsc::commitPrd(bool fromEnter)
{
    const int row = m_editRow;
    if (row < 0 || row >= m_lines.size())
        return;
    if (fromEnter)
        m_enter = true;
    const QString text = cmbprd->currentText();
    m_busy = true;
    if (text.trimmed().isEmpty()) {
        GroupRates::Line& l = m_lines[row];
        // A stored row taken out of the grid is deleted by the next save.
        const long long stored = l.agdId;
        l.prdId = 0;
        l.prdName.clear();
        l.prdCode.clear();
        if (!fromEnter && row + 1 < m_lines.size()) {
            if (stored > 0)
                m_removed << stored;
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
    if (row < 0 || row >= m_lines.size())
        return;
    m_enter = true;
    const int i = cboTaxType->currentIndex();
    m_lines[row].taxType = i >= 0 ? cboTaxType->itemData(i).toInt() : 0;
    changed(row);
    hideEditors();
    if (i >= 0)
        moveTo(row, GroupRates::ColTaxType + 1);
}

bool FrmActGrpDIsc::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (watched == Fg)
            return gridKey(ke);
        if (watched == cboTaxType->view() && enterKey(ke)) {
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
        if (watched == txtGrid) {
            if (editorKey([this] { commitText(); }))
                return true;
            const QString t = ke->text();
            if (isNumberColumn(m_editCol) && ke->key() != Qt::Key_Backspace && !t.isEmpty() && t[0].unicode() >= 32 &&
                !(t[0].unicode() >= 46 && t[0].unicode() <= 57))
                return true;
            return false;
        }
        if (watched == cmbprd || watched == cmbprd->lineEdit())
            return editorKey([this] { commitPrd(true); });
        if (watched == cboTaxType)
            return editorKey([this] { commitTax(); });
    }
    if (type == QEvent::FocusOut && !m_busy) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        QWidget* now = QApplication::focusWidget();
        if (ListDropDown::focusInDroppedList(now, {cmbprd, cboTaxType}))
            return false;
        if (watched == cmbprd || watched == cmbprd->lineEdit()) {
            if (cmbprd->isVisible() && now != cmbprd && now != cmbprd->lineEdit())
                commitPrd(false);
            return false;
        }
        if ((watched == txtGrid && txtGrid->isVisible()) || (watched == cboTaxType && cboTaxType->isVisible())) {
            hideEditors();
            if (Fg->isEnabled() && (!now || now == Fg))
                Fg->setFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}
