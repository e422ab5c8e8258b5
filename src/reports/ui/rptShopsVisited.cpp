/*
 * Asks for an account group, a salesman option and a period, then lists the shops visited in a
 * second window that can be printed. rptShopsVisited::cmdOk_Click() checks the input and builds a
 * ShopsVisited::Choice; the constructor of frmShopsVisited makes the headings and calls
 * FillList(), which runs the query and fills the list before the window is shown. The progress bar
 * belongs to the first window and is lent to the second for that fill. m_result holds the open
 * list, and while it is set no second one is created.
 */
#include "reports/ui/rptShopsVisited.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "masters/ui/MastersUi.h"
#include "printing/mdlKVWLvwPrnt.h"
#include "printing/ui/LvwPrint.h"
#include "reports/RegisterLists.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

void plainBox(const QString& text)
{
    Msg::show({QCoreApplication::applicationName(), text, Msg::Icon::None, Msg::Ok, Msg::Ok});
}

// The ids travel as item data, which cmdOk_Click() reads back. The index is set to -1 because the
// first item added becomes current, and cmdOk_Click() takes an index below 0 as nothing chosen.
void fillCombo(QComboBox* box, const RegisterLists::Items& items)
{
    for (const auto& [id, name] : items)
        box->addItem(name, id);
    box->setCurrentIndex(-1);
    ListDropDown::install(box);
}

}  // namespace

frmShopsVisited::frmShopsVisited(AppState& st, const ShopsVisited::Choice& c, const QString& group,
                                 const QString& salesman, QProgressBar* progress, QWidget* parent)
    : ReportWindow(st, parent, {}, QStringLiteral("frmShopsVisited"), QStringLiteral("Shops Visited")), m_choice(c)
{
    lblHead1 = named<QLabel>(this, QStringLiteral("lblHead1"),
                             QStringLiteral("Group wise Salesman wise shops visited From :") +
                                 c.from.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" To:") +
                                 c.to.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(". "));
    // An empty salesman name stands for all: group A gives "Group :A Salesman : All", and with
    // salesman B it reads "Group :A Salesman :B".
    lblHead2 = named<QLabel>(
        this, QStringLiteral("lblHead2"),
        QStringLiteral("Group :") + group +
            (salesman.isEmpty() ? QStringLiteral(" Salesman : All") : QStringLiteral(" Salesman :") + salesman));
    lvwName = named<QTreeWidget>(this, QStringLiteral("lvwName"));
    lvwName->setRootIsDecorated(false);
    lvwName->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwName->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwName->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwName->setAllColumnsShowFocus(true);
    lvwName->setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("No of Bills"), QStringLiteral("First Bill Date")});
    // The widths are in twips, 15 to a pixel at 96 dpi: 4400 becomes 293 and 2000 becomes 133 by
    // whole-number division.
    for (const auto& [col, twips] : {std::pair{0, 4400}, {1, 2000}, {2, 2000}})
        lvwName->setColumnWidth(col, twips / 15);
    // The heading of the printed list.
    m_printHeading = lblHead1->text() + QStringLiteral("~");

    fraPrint =
        WindowBuild::choiceFrame(this, QStringLiteral("fraPrint"), QStringLiteral("Print Options"),
                                 {{OptTxtMode, QStringLiteral("OptTxtMode"), QStringLiteral("Text Mode")},
                                  {OptGrphMode, QStringLiteral("OptGrphMode"), QStringLiteral("Graphics Mode")}});
    cmdPrint = WindowBuild::button(fraPrint, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    fraPrint->layout()->addWidget(cmdPrint);
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHead1);
    root->addWidget(lblHead2);
    root->addWidget(lvwName, 1);
    root->addLayout(WindowBuild::footRow({fraPrint}, {cmdClose}));
    resize(667, 467);

    // FillList() needs lvwName and m_choice, so it runs after both are set; if the query fails the
    // window still opens, with an empty list.
    FillList(progress);
    OptTxtMode->setChecked(true);
    connect(cmdPrint, &QPushButton::clicked, this, &frmShopsVisited::cmdPrint_Click);
}

// The query runs as one step, so the bar jumps to its end afterwards; progress may be null. On a
// failed query neither the bar nor the list is touched.
void frmShopsVisited::FillList(QProgressBar* progress)
{
    ShopsVisited::Result r;
    if (!ErrorBox::guard(QStringLiteral("(Loding) "), [&] { r = ShopsVisited::Run(m_st, m_choice); }))
        return;
    if (progress) {
        // A range of 0 to 0 would show a busy bar, so the maximum is at least 1. With 25 accounts
        // the bar goes to 25 of 25; with none it stays at 0 of 1.
        progress->setRange(0, qMax(1, r.accounts));
        progress->setValue(r.accounts);
    }
    lvwName->clear();
    // Creating the item with the tree as parent adds it and gives the tree ownership; the cells
    // have to follow the order of the three header labels.
    for (const QStringList& row : r.rows)
        new QTreeWidgetItem(lvwName, row);
}

void frmShopsVisited::cmdPrint_Click()
{
    printReport(LvwPrint::FromTree(lvwName, m_printHeading), OptTxtMode->isChecked() ? 0 : 1);
}

rptShopsVisited::rptShopsVisited(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("rptShopsVisited"));
    setWindowTitle(QStringLiteral("Shops Visited"));
    cmbGrpName = named<QComboBox>(this, QStringLiteral("cmbGrpName"));
    fraSalesman = named<QGroupBox>(this, QStringLiteral("fraSalesman"), QStringLiteral("Salesman"));
    optAll = named<QRadioButton>(fraSalesman, QStringLiteral("optAll"), QStringLiteral("All"));
    optSelected = named<QRadioButton>(fraSalesman, QStringLiteral("optSelected"), QStringLiteral("Selected"));
    lblsalesman = named<QLabel>(fraSalesman, QStringLiteral("lblsalesman"), QStringLiteral("Salesman"));
    cmbSalesman = named<QComboBox>(fraSalesman, QStringLiteral("cmbSalesman"));
    DTPFrDt = WindowBuild::dateField(this, QStringLiteral("DTPFrDt"));
    DTPToDt = WindowBuild::dateField(this, QStringLiteral("DTPToDt"));
    PgbPro = named<QProgressBar>(this, QStringLiteral("PgbPro"));
    PgbPro->setValue(0);
    // Sets cmdOk and cmdClose as well, so it has to come before the connect on cmdOk.
    QHBoxLayout* buttons = WindowBuild::okCloseRow(this, cmdOk, cmdClose);

    // Neither option is chosen until the user picks one.
    auto* options = new QButtonGroup(fraSalesman);
    options->addButton(optAll);
    options->addButton(optSelected);
    auto* salesman = new QHBoxLayout(fraSalesman);
    salesman->addWidget(optAll);
    salesman->addWidget(optSelected);
    salesman->addWidget(lblsalesman);
    salesman->addWidget(cmbSalesman, 1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Group Name"), cmbGrpName);
    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addWidget(fraSalesman);
    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From Date"), DTPFrDt);
    dates->addRow(QStringLiteral("To Date"), DTPToDt);
    root->addLayout(dates);
    root->addWidget(PgbPro);
    root->addLayout(buttons);

    for (DateField* d : {DTPFrDt, DTPToDt})
        d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    DTPFrDt->setDate(st.gdtFrDate);
    DTPToDt->setDate(mdlDate::GetRptToDate(st, QDate::currentDate()));
    RegisterLists::Items groups, salesmen;
    // Two guards, so that a failed read of the groups does not keep the salesmen from loading.
    ErrorBox::guard(QStringLiteral("(Loding) "), [&] { groups = RegisterLists::AccountGroups(st); });
    ErrorBox::guard(QStringLiteral("(Loding Salseman) "), [&] { salesmen = RegisterLists::Salesmen(st); });
    fillCombo(cmbGrpName, groups);
    fillCombo(cmbSalesman, salesmen);
    lblsalesman->hide();
    cmbSalesman->hide();

    // Clearing the index here keeps an earlier salesman from returning when the user goes back to
    // the selected option. Turning off needs no work, as the other button's handler then shows the
    // salesman box.
    connect(optAll, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        lblsalesman->hide();
        cmbSalesman->hide();
        cmbSalesman->setCurrentIndex(-1);
    });
    connect(optSelected, &QRadioButton::toggled, this, [this](bool on) {
        lblsalesman->setVisible(on);
        cmbSalesman->setVisible(on);
    });
    connect(cmdOk, &QPushButton::clicked, this, &rptShopsVisited::cmdOk_Click);
}

// The checks run in order and the first that fails ends the click with one message. The same day
// in both date fields passes.
void rptShopsVisited::cmdOk_Click()
{
    if (cmbGrpName->currentIndex() < 0) {
        plainBox(QStringLiteral("Kindly select Group name"));
        return;
    }
    if (!optAll->isChecked() && !optSelected->isChecked()) {
        plainBox(QStringLiteral("Please Select Proper Salesman option"));
        return;
    }
    if (optSelected->isChecked() && cmbSalesman->currentIndex() < 0) {
        plainBox(QStringLiteral("Kindly select Salesman name"));
        return;
    }
    if (DTPFrDt->date() > DTPToDt->date()) {
        plainBox(QStringLiteral("To Date Should be Greater than From Date"));
        return;
    }
    // An open list keeps its result; closing it is what asks for a new one.
    if (m_result) {
        MastersUi::showWindow(m_st, m_result);
        return;
    }
    ShopsVisited::Choice c;
    c.groupId = cmbGrpName->currentData().toLongLong();
    // Id 0 stands for all salesmen, matching the empty name passed below.
    c.salesmanId = optSelected->isChecked() ? cmbSalesman->currentData().toLongLong() : 0;
    c.from = DTPFrDt->date();
    c.to = DTPToDt->date();
    auto* list = new frmShopsVisited(m_st, c, cmbGrpName->currentText(),
                                     optSelected->isChecked() ? cmbSalesman->currentText() : QString(), PgbPro);
    // A list that was merely hidden on closing would leave m_result set and block the next
    // request.
    list->setAttribute(Qt::WA_DeleteOnClose);
    m_result = list;
    MastersUi::showWindow(m_st, list);
}
