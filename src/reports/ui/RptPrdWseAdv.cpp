/*
 * Lets the user print the product-wise sales register for one product, a group, a picked list or
 * all products. The product buttons decide which boxes are usable, and choice() gathers the result
 * for both the check and the job. Picked products pile up in strPrdIds and are stored in the
 * database under a run id when OK is pressed; the job then finds them through that id. The stored
 * run belongs to this window, which deletes it on closing or at the latest on destruction.
 */
#include "reports/ui/RptPrdWseAdv.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "masters/ui/frmSrchMultiPrd.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

// Adds no blank row of its own; callers that want an "all" or empty entry prepend it with id 0.
// Nothing is chosen afterwards.
void fill(QComboBox* box, const RegisterLists::Items& items)
{
    box->clear();
    for (const auto& [id, name] : items)
        box->addItem(name, id);
    box->setCurrentIndex(-1);
}

}  // namespace

RptPrdWseAdv::RptPrdWseAdv(AppState& st, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QStringLiteral("RptPrdWseAdv"), QStringLiteral("Product Wise Sales Report"),
                     destinationOptions())
{
    auto* products = named<QGroupBox>(this, QStringLiteral("fraProducts"), QStringLiteral("Products"));
    optOnePrd = named<QRadioButton>(products, QStringLiteral("optOnePrd"), QStringLiteral("One product"));
    optPrdGrp = named<QRadioButton>(products, QStringLiteral("optPrdGrp"), QStringLiteral("Select product group"));
    optAdvance = named<QRadioButton>(products, QStringLiteral("optAdvance"), QStringLiteral("Selected Advance"));
    optAllPrd = named<QRadioButton>(products, QStringLiteral("optAllPrd"), QStringLiteral("All"));
    cmbPrd = named<QComboBox>(products, QStringLiteral("cmbPrd"));
    cmbMnGrp = named<QComboBox>(products, QStringLiteral("cmbMnGrp"));
    cmbSubGrp = named<QComboBox>(products, QStringLiteral("cmbSubGrp"));
    cmdAdvance = WindowBuild::button(products, QStringLiteral("&Advance ..."), QStringLiteral("cmdAdvance"));
    auto* group = new QButtonGroup(products);
    for (QRadioButton* b : {optOnePrd, optPrdGrp, optAdvance, optAllPrd})
        group->addButton(b);
    // A typed name stays in the edit field and is looked up when the field is left; it does not
    // become a new row.
    cmbPrd->setEditable(true);
    cmbPrd->setInsertPolicy(QComboBox::NoInsert);
    auto* grid = new QGridLayout(products);
    grid->addWidget(optOnePrd, 0, 0);
    grid->addWidget(cmbPrd, 0, 1, 1, 2);
    grid->addWidget(optPrdGrp, 1, 0);
    grid->addWidget(cmbMnGrp, 1, 1);
    grid->addWidget(cmbSubGrp, 1, 2);
    grid->addWidget(optAdvance, 2, 0);
    grid->addWidget(cmdAdvance, 2, 1);
    grid->addWidget(optAllPrd, 3, 0);
    body()->addWidget(products);

    // One guard covers the three reads, so a failure leaves the list being read and those after it
    // empty, while the window still opens.
    RegisterLists::Items parties, productItems, mainGroups;
    ErrorBox::guard(QStringLiteral("(PopCombo) "), [&] {
        productItems = RegisterLists::Products(st);
        parties = RegisterLists::Parties(st);
        mainGroups = RegisterLists::MainGroups(st);
    });
    fill(cmbPrd, productItems);
    // Id 0 is also what chosenId gives for no choice, so leaving the box alone equals "All main
    // groups".
    mainGroups.prepend({0, QStringLiteral("All main groups")});
    fill(cmbMnGrp, mainGroups);
    parties.prepend({0, QString()});
    addNameList({QStringLiteral("fraParty"), QStringLiteral("Parties"), QStringLiteral("OptPrtyAll"),
                 QStringLiteral("OptPrtySelected"), QStringLiteral("cmbParty")},
                parties, {fraParty, OptPrtyAll, OptPrtySelected, cmbParty});

    prgBar = named<QProgressBar>(this, QStringLiteral("prgBar"));
    prgBar->hide();
    body()->addWidget(prgBar);

    optAllPrd->setChecked(true);
    // The buttons are connected through clicked, which setChecked does not emit, so the first
    // state has to be applied by hand.
    productsChosen();
    for (QRadioButton* b : {optOnePrd, optPrdGrp, optAdvance, optAllPrd})
        connect(b, &QRadioButton::clicked, this, &RptPrdWseAdv::productsChosen);
    connect(cmbMnGrp, &QComboBox::activated, this, [this] {
        const long long id = chosenId(cmbMnGrp);
        if (id > 0)
            PopGrp(id);
    });
    connect(cmdAdvance, &QPushButton::clicked, this, &RptPrdWseAdv::cmdAdvance_Click);
    cmbPrd->installEventFilter(this);
    // The picker is a replaceable function, so cmdAdvance_Click can be driven without the modal
    // dialog.
    pickProducts = [this] {
        frmSrchMultiPrd dlg(m_st, this);
        dlg.exec();
        return dlg.picked;
    };
    resize(402, 415);
}

// Covers a window destroyed without being closed, and a deletion that failed in closeEvent. After
// a successful one the id is 0 and nothing is left to do.
RptPrdWseAdv::~RptPrdWseAdv()
{
    if (lngPrdAdvId > 0)
        ErrorBox::guard(QStringLiteral("FormUnload()"), [&] { ProductSelection::DeleteRun(m_st, lngPrdAdvId); });
}

// The id is cleared only when the deletion succeeded; otherwise it is kept and the destructor
// tries again.
void RptPrdWseAdv::closeEvent(QCloseEvent* e)
{
    if (lngPrdAdvId > 0 &&
        ErrorBox::guard(QStringLiteral("FormUnload()"), [&] { ProductSelection::DeleteRun(m_st, lngPrdAdvId); }))
        lngPrdAdvId = 0;
    RegisterWindow::closeEvent(e);
}

void RptPrdWseAdv::productsChosen()
{
    cmbPrd->setEnabled(optOnePrd->isChecked());
    const bool groups = optPrdGrp->isChecked();
    cmbMnGrp->setVisible(groups);
    cmbSubGrp->setVisible(groups);
    // "All" and "Selected Advance" drop the group choice. "One product" merely hides the group
    // boxes, so their choice is back when the group button is pressed again.
    if (!groups && !optOnePrd->isChecked()) {
        cmbMnGrp->setCurrentIndex(-1);
        cmbSubGrp->setCurrentIndex(-1);
    }
    cmdAdvance->setVisible(optAdvance->isChecked());
    cmdAdvance->setEnabled(optAdvance->isChecked());
}

// If the read fails, the list still offers "All sub groups".
void RptPrdWseAdv::PopGrp(long long mainGroupId)
{
    RegisterLists::Items items;
    ErrorBox::guard(QStringLiteral("(PopGrp) "), [&] { items = RegisterLists::SubGroups(m_st, mainGroupId); });
    items.prepend({0, QStringLiteral("All sub groups")});
    fill(cmbSubGrp, items);
}

long long RptPrdWseAdv::chosenId(const QComboBox* box)
{
    return box->currentIndex() >= 0 ? box->currentData().toLongLong() : 0;
}

bool RptPrdWseAdv::eventFilter(QObject* watched, QEvent* event)
{
    // When the product box is left, the typed name is looked up and the id found goes into
    // m_prdTag, which choice() uses for names that were not picked from the list.
    if (watched == cmbPrd)
        leftInvalid(cmbPrd, event, [this] {
            return resolveTyped(
                cmbPrd, [this](const QString& n) { return RegisterLists::ProductByName(m_st, n); },
                QStringLiteral("Product Name doesn't found"), QStringLiteral("(cmbPrd Validate) "), m_prdTag);
        });
    return RegisterWindow::eventFilter(watched, event);
}

void RptPrdWseAdv::cmdAdvance_Click()
{
    const QString picked = pickProducts ? pickProducts() : QString();
    if (picked.isEmpty())
        return;
    // Each pick is added to the earlier ones: "3,7" followed by "9" gives "3,7,9". A product
    // picked twice is listed twice, and an empty pick changes nothing.
    strPrdIds = strPrdIds.isEmpty() ? picked : strPrdIds + QLatin1Char(',') + picked;
}

ProductSelection::Choice RptPrdWseAdv::choice() const
{
    using P = ProductSelection::Products;
    auto c = kindChoice<ProductSelection::Choice>();
    c.products = optOnePrd->isChecked()    ? P::One
                 : optPrdGrp->isChecked()  ? P::Group
                 : optAdvance->isChecked() ? P::Advance
                                           : P::All;
    // The product chosen from the list, or the one its typed name found.
    const bool listed =
        cmbPrd->currentIndex() >= 0 && cmbPrd->currentText() == cmbPrd->itemText(cmbPrd->currentIndex());
    // An editable box can keep its index while other text is typed over the row. The row's id
    // therefore counts only if the text still equals the row's; otherwise the id found for the
    // typed name is used.
    c.productId = listed ? cmbPrd->currentData().toLongLong() : m_prdTag.toLongLong();
    c.mainGroupId = chosenId(cmbMnGrp);
    c.subGroupId = chosenId(cmbSubGrp);
    c.partySelected = OptPrtySelected->isChecked();
    // The party id is 0 unless "selected" is on, so a name left in the box does not narrow a run
    // for all parties.
    c.partyId = c.partySelected ? chosenId(cmbParty) : 0;
    c.runId = lngPrdAdvId;
    return c;
}

bool RptPrdWseAdv::FormValid()
{
    // The list is checked through strPrdIds, because at this point the new picks have not been
    // stored and runId may be 0 or belong to the previous run.
    const ProductSelection::Refusal r = ProductSelection::Check(choice(), strPrdIds.isEmpty());
    if (!r.refused())
        return true;
    Msg::show({r.title, r.text, r.title.isEmpty() ? Msg::Icon::None : Msg::Icon::Information});
    // The field to focus is found by the exact text of the message, so a message reworded in
    // ProductSelection::Check must be reworded here too.
    if (r.text == QLatin1String("Select the products."))
        cmdAdvance->setFocus();
    else if (r.text == QLatin1String("Select the product."))
        cmbPrd->setFocus();
    else if (r.text == QLatin1String("Select the Party."))
        cmbParty->setFocus();
    return false;
}

void RptPrdWseAdv::cmdOk_Click()
{
    // Both dates are clamped before the checks and before the choice for the job is built.
    clampDate(DTPFrDt);
    clampDate(DTPToDt);
    if (!FormValid())
        return;
    if (optAdvance->isChecked()) {
        prgBar->setValue(0);
        prgBar->show();
        const bool stored = ErrorBox::guard(QStringLiteral("(PopPrdAdv) "), [&] {
            // The previous run id is passed in and the id now in use comes back. If storing fails,
            // the old id stays, so closing the window can still delete that run.
            lngPrdAdvId = ProductSelection::StorePicked(m_st, strPrdIds, lngPrdAdvId);
        });
        prgBar->setValue(prgBar->maximum());
        prgBar->hide();
        // A list that could not be stored would print every product.
        if (!stored)
            return;
    }
    // The choice is built afresh here, since the one used in FormValid was made before StorePicked
    // set the run id.
    runJob(ProductSelection::Job(m_st, choice()));
}
