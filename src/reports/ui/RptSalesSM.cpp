/*
 * Builds the salesman report form on RegisterWindow, gathers its state into a
 * MisRegisters::SalesmanChoice and runs the job made from it. The constructor makes the widgets,
 * fills the lists, connects the rules between them and takes the opener's arguments last, since
 * these show or hide widgets already made. On Ok the period and the ticked filters are checked,
 * then choice() reads the widgets and MisRegisters::Salesman() makes the job for runJob(). The
 * bill search dialog works beside this path, and choice() reads the picked bills from strSpId. The
 * orders of reportOptions() and filters() carry meaning, because choice() goes by position.
 */
#include "reports/ui/RptSalesSM.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "masters/ui/frmSrchBill.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using WindowBuild::named;

namespace {

// The list emptied, its "all" entry (id 0) first and chosen, then the names
// items() reads (a failed read shown).
void fillWithAll(QComboBox* list, const QString& all, const std::function<RegisterLists::Items()>& items)
{
    list->clear();
    list->addItem(all, 0);
    // items() returns its whole list before the loop adds a name, so a failed read leaves the
    // "all" entry alone in the list and the choice still works.
    ErrorBox::guard(QStringLiteral("(Populate list) "), [&] {
        for (const auto& [id, name] : items())
            list->addItem(name, id);
    });
    list->setCurrentIndex(0);
}

// A free function, because the base constructor takes the options before any member of this window
// exists.
RegisterWindow::Options salesmanOptions()
{
    RegisterWindow::Options o = RegisterWindow::destinationOptions();
    o.ok = QStringLiteral(">>  &Ok");
    o.close = QStringLiteral("X  &Close");
    return o;
}

QComboBox* list(QWidget* parent, const QString& name)
{
    auto* c = named<QComboBox>(parent, name);
    c->setEditable(false);
    return c;
}

}  // namespace

RptSalesSM::RptSalesSM(AppState& st, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QStringLiteral("RptSalesSM"), QStringLiteral("Sales Man Wise Report"),
                     salesmanOptions())
{
    lblRpt->setObjectName(QStringLiteral("lblrpt"));
    auto* frame = named<QGroupBox>(this, QStringLiteral("fraOptions"), QStringLiteral("Salesman Wise Report options"));
    auto* grid = new QGridLayout(frame);
    // The order here decides only the place on the grid. The report number comes from
    // reportOptions(), so a new report has to be added there as well.
    const QList<std::tuple<QRadioButton**, const char*, const char*>> options{
        {&optSMPrd, "optSMPrd", "Loading List / Product wise summary"},
        {&optColList, "optColList", "Collection List"},
        {&optSum, "optSum", "Customer wise product wise summary"},
        {&optGrSum, "optGrSum", "Group wise total summary"},
        {&optPrtyTot, "optPrtyTot", "Customer wise total summany"},
        {&optPrdCustSum, "optPrdCustSum", "Product wise customer wise summary"},
        {&optPrdGrpSum, "optPrdGrpSum", "Product wise group wise summary"},
        {&optDet, "optDet", "Detail"},
        {&otpPrdGrpWise, "otpPrdGrpWise", "Product Group wise Summery"},
        {&otpPrdGrpWiseDet, "otpPrdGrpWiseDet", "Product Group wise Details"},
        {&optPrdGrpDetCom, "optPrdGrpDetCom", "Product Group wise Details With Commission"},
    };
    auto* reports = new QButtonGroup(frame);
    int i = 0;
    for (const auto& [member, name, caption] : options) {
        *member = named<QRadioButton>(frame, QString::fromLatin1(name), QString::fromLatin1(caption));
        reports->addButton(*member);
        // Two options to a row: the eleventh has i = 10 and lands in row 5, column 0. After the
        // loop i is 11, so "Select" goes to row 11 / 2 + 1 = 6, below them all.
        grid->addWidget(*member, i / 2, i % 2);
        ++i;
    }
    cmdSrchBill = WindowBuild::button(frame, QStringLiteral("&Select"), QStringLiteral("cmdSrchBill"));
    grid->addWidget(cmdSrchBill, i / 2 + 1, 0);
    body()->addWidget(frame);
    // One report is ticked from the start, so the search for the ticked option in choice() has one
    // to find.
    optSMPrd->setChecked(true);
    // This data model has no commission.
    optPrdGrpDetCom->hide();

    RegisterLists::Items salesmen;
    // Read under a guard of its own: when it fails, salesmen stays empty and the rest of the
    // window is still built.
    ErrorBox::guard(QStringLiteral("(Populate list) "), [&] { salesmen = RegisterLists::Salesmen(st); });
    // The lookup holds st by reference and runs later, so the AppState must outlive the window.
    addSelection(
        QStringLiteral("Sales Man"), salesmen, [&st](const QString& n) { return RegisterLists::AccountByName(st, n); },
        QStringLiteral("Party Name does not found"), true);

    auto* entries = WindowBuild::choiceFrame(
        this, QStringLiteral("fraEntries"), QStringLiteral("Entries"),
        {{optCasshM, QStringLiteral("optCasshM"), QStringLiteral("Cash Memo")},
         {optSI, QStringLiteral("optSI"), QStringLiteral("Sales Invoice")},
         {optBoth, QStringLiteral("optBoth"), QStringLiteral("Both Cash Memo && Sales Invoice")}});
    optBoth->setChecked(true);
    body()->addWidget(entries);

    auto* lists = new QGridLayout;
    lblActName = new QLabel(QStringLiteral("Sales Account"), this);
    cmbActName = list(this, QStringLiteral("cmbActName"));
    lblActGrp = new QLabel(QStringLiteral("Select Account Group"), this);
    cmbActGrp = list(this, QStringLiteral("cmbActGrp"));
    cmbArea = list(this, QStringLiteral("cmbArea"));
    cmbArea->setProperty("tag", QStringLiteral("NOENTER"));
    lists->addWidget(lblActName, 0, 0);
    lists->addWidget(cmbActName, 0, 1);
    lists->addWidget(lblActGrp, 1, 0);
    lists->addWidget(cmbActGrp, 1, 1);
    lists->addWidget(new QLabel(QStringLiteral("Area"), this), 2, 0);
    lists->addWidget(cmbArea, 2, 1);
    body()->addLayout(lists);

    auto* filterBox = new QGridLayout;
    chkFilter = named<QCheckBox>(this, QStringLiteral("chkFilter"), QStringLiteral("Filter report on"));
    filterBox->addWidget(chkFilter, 0, 0, 1, 2);
    const QList<std::tuple<QCheckBox**, QLineEdit**, const char*, const char*, const char*>> boxes{
        {&chkDestination, &txtDestination, "chkDestination", "txtDestination", "&Destination"},
        {&chkOrderNo, &txtOrderNo, "chkOrderNo", "txtOrderNo", "&Order No"},
        {&chkDispThrough, &txtDispThrough, "chkDispThrough", "txtDispThrough", "Dispatch &Through"},
        {&chkDispDocNo, &txtDispDocNo, "chkDispDocNo", "txtDispDocNo", "Dis&patch Doc No"},
    };
    // Row 0 is taken by chkFilter across both columns.
    int row = 1;
    for (const auto& [chk, txt, chkName, txtName, caption] : boxes) {
        *chk = named<QCheckBox>(this, QString::fromLatin1(chkName), QString::fromLatin1(caption));
        *txt = named<QLineEdit>(this, QString::fromLatin1(txtName));
        filterBox->addWidget(*chk, row, 0);
        filterBox->addWidget(*txt, row, 1);
        ++row;
        // Plain copies of the pointers for the handler: chk and txt are bound to entries of the
        // local table, which is gone when the constructor returns.
        QCheckBox* c = *chk;
        QLineEdit* t = *txt;
        // Unticking a box also clears its text, so a filter that is switched off leaves nothing
        // behind for the next run.
        connect(c, &QCheckBox::toggled, this, [t](bool on) {
            t->setEnabled(on);
            if (!on)
                t->clear();
        });
        c->setEnabled(false);
        t->setEnabled(false);
    }
    body()->addLayout(filterBox);
    // Unticking chkFilter unticks each box, and that box's own handler then disables and clears
    // its text. Ticking it only enables the boxes; a text opens when its own box is ticked. For
    // this reason choice() and cmdOk_Click() need not look at chkFilter.
    connect(chkFilter, &QCheckBox::toggled, this, [this](bool on) {
        for (const auto& [c, t] : filters()) {
            c->setEnabled(on);
            if (!on)
                c->setChecked(false);
        }
    });
    lblInfo = named<QLabel>(this, QStringLiteral("lblInfo"));
    body()->addWidget(lblInfo);

    // Today, whatever the year: leaving the field brings it in.
    DTPToDt->setDate(QDate::currentDate());
    intLnTypeId = 1;
    fillLists();

    // An area and a salesman are never chosen together.
    connect(OptSelected, &QRadioButton::toggled, this, [this](bool on) {
        // The area wins over the salesman: while an area is chosen, ticking OptSelected falls back
        // to OptAll. The area must return to index 0 before one salesman can be chosen.
        if (on && cmbArea->currentIndex() > 0)
            OptAll->setChecked(true);
    });
    connect(cmbArea, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index > 0)
            OptAll->setChecked(true);
    });
    connect(cmdSrchBill, &QPushButton::clicked, this, [this] { cmdSrchBill_Click(); });
    // Last, as takeArg() may call showGroupChoice(), which needs the widgets. It also has to be
    // called from this constructor: during the base constructor a virtual call would not reach the
    // override here.
    takeArgs(req.args);
}

// Fills the account, group and area lists for the document kind. Each list filled goes back to its
// "all" entry, so earlier choices in it are lost. For a kind outside the four, the account row is
// hidden and the group and area lists keep what they hold, which is nothing in a new window.
void RptSalesSM::fillLists()
{
    const int kind = docKind();
    const bool listed = kind == 7 || kind == 93 || kind == 86 || kind == 87;
    lblActName->setVisible(listed);
    cmbActName->setVisible(listed);
    if (!listed)
        return;
    // Kind 86 alone lists purchase accounts; 7, 93 and 87 list sales accounts.
    const bool purchase = kind == 86;
    lblActName->setText(purchase ? QStringLiteral("Purchase account.") : QStringLiteral("Sales account."));
    fillWithAll(
        cmbActName, purchase ? QStringLiteral("All purchase accounts") : QStringLiteral("All sales accounts"), [&] {
            return RegisterLists::AccountsOfType(m_st, purchase ? QStringLiteral("PURC") : QStringLiteral("SALE"));
        });
    fillWithAll(cmbActGrp, QStringLiteral("All groups"), [&] { return RegisterLists::AccountGroups(m_st); });
    fillWithAll(cmbArea, QStringLiteral("<All Areas>"), [&] { return RegisterLists::Areas(m_st); });
}

void RptSalesSM::takeArg(const QByteArray& name, const QVariant& value)
{
    if (name == "intDecide") {
        intDecide = value.toInt();
        showGroupChoice();
        return;
    }
    RegisterWindow::takeArg(name, value);
}

void RptSalesSM::takeRequest(const OpenRequest& req)
{
    // The base goes first, so that fillLists() asks for docKind() after the request has been
    // taken. A docId of 0 leaves the lists and their choices as they are.
    RegisterWindow::takeRequest(req);
    if (req.docId)
        fillLists();
}

// 2 shows the account group list and the group wise report, 1 hides them, and another value, such
// as the initial 0, changes nothing.
void RptSalesSM::showGroupChoice()
{
    if (intDecide != 1 && intDecide != 2)
        return;
    // The casts give the list one element type; the loop could not deduce it from a label, a combo
    // box and a radio button.
    for (QWidget* w :
         {static_cast<QWidget*>(lblActGrp), static_cast<QWidget*>(cmbActGrp), static_cast<QWidget*>(optGrSum)})
        w->setVisible(intDecide == 2);
}

// The position in this list is the value of MisRegisters::SalesmanReport that choice() casts to,
// so the two must keep the same order.
QList<QRadioButton*> RptSalesSM::reportOptions() const
{
    return {optSMPrd,     optColList, optSum,        optGrSum,         optPrtyTot,     optPrdCustSum,
            optPrdGrpSum, optDet,     otpPrdGrpWise, otpPrdGrpWiseDet, optPrdGrpDetCom};
}

// cmdOk_Click() pairs this order with its messages and choice() with its fields; a change here
// must be made in both.
QList<QPair<QCheckBox*, QLineEdit*>> RptSalesSM::filters() const
{
    return {{chkDestination, txtDestination},
            {chkOrderNo, txtOrderNo},
            {chkDispThrough, txtDispThrough},
            {chkDispDocNo, txtDispDocNo}};
}

QDate RptSalesSM::SrchFrDate() const { return DTPFrDt->date(); }
QDate RptSalesSM::SrchToDate() const { return DTPToDt->date(); }

void RptSalesSM::cmdSrchBill_Click()
{
    frmSrchBill dlg(m_st, this);
    dlg.frmParent = this;
    // 0 stands for all salesmen. The area id is set only when an area is chosen, otherwise the
    // dialog keeps its own initial value.
    dlg.lngSmanId = OptAll->isChecked() ? 0 : selectedTag();
    if (cmbArea->currentIndex() > 0)
        dlg.lngAreaId = cmbArea->currentData().toLongLong();
    dlg.exec();
}

MisRegisters::SalesmanChoice RptSalesSM::choice() const
{
    auto c = kindChoice<MisRegisters::SalesmanChoice>();
    const QList<QRadioButton*> options = reportOptions();
    for (int i = 0; i < options.size(); ++i)
        if (options.at(i)->isChecked()) {
            // The index becomes the report: with optGrSum ticked, i is 3 and the report is the
            // enum value 3.
            c.report = static_cast<MisRegisters::SalesmanReport>(i);
            break;
        }
    // The id and the name are filled whichever option is ticked; salesmanSelected carries the
    // option itself.
    c.salesmanSelected = OptSelected->isChecked();
    c.salesmanId = selectedTag();
    c.salesmanName = CmbSelected->currentText();
    // isHidden() tells whether fillLists() hid the list. isVisible() would also be false while the
    // window itself is not on screen, and the account would be dropped then.
    if (!cmbActName->isHidden())
        c.salesAccountId = cmbActName->currentIndex() > 0 ? cmbActName->currentData().toLongLong() : 0;
    // Index 0 is "All groups" and -1 an empty list; both give 0.
    c.accountGroupId = cmbActGrp->currentIndex() > 0 ? cmbActGrp->currentData().toLongLong() : 0;
    // The area goes to the run by its text, not its id: "<All Areas>" at index 0, and an empty
    // text while the list is unfilled.
    c.areaName = cmbArea->currentText();
    c.pickedBills = MisRegisters::BillIds(strSpId);
    QStringList texts;
    for (const auto& [chk, txt] : filters())
        texts << (chk->isChecked() ? txt->text() : QString());
    c.destination = texts.at(0);
    c.orderNo = texts.at(1);
    c.dispThrough = texts.at(2);
    c.dispDocNo = texts.at(3);
    return c;
}

void RptSalesSM::cmdOk_Click()
{
    if (!checkDates(YearCheck::EachDate))
        return;
    const QStringList missing{QStringLiteral("Distination not entered"), QStringLiteral("Order No not entered"),
                              QStringLiteral("Dispatch Through not entered"),
                              QStringLiteral("Dispatch No not entered")};
    const QList<QPair<QCheckBox*, QLineEdit*>> boxes = filters();
    // Stops at the first ticked box without a text and puts the cursor there, so one message is
    // shown for each press of Ok.
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes.at(i).first->isChecked() && boxes.at(i).second->text().isEmpty()) {
            Msg::validation(missing.at(i));
            boxes.at(i).second->setFocus();
            return;
        }
    const MisRegisters::SalesmanJob job = MisRegisters::Salesman(m_st, choice());
    // An empty info leaves the label's present text in place.
    if (!job.info.isEmpty())
        lblInfo->setText(job.info);
    runJob(job.job);
}
