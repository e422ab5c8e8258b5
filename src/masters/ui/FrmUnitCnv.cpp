/*
 * Builds a modal dialog that lists the unit conversions of one product and adds or deletes them
 * through ProductLists. The caller sets lngPrdIdPub before the window is shown; showEvent then
 * loads the product's name, the unit lists and the conversion rows, so a dialog shown again starts
 * from fresh data. The unit boxes show codes but carry unit ids, and the ids are what an added row
 * is made from. A successful add or delete ends in fillList, which reads the rows again instead of
 * patching the list.
 */
#include "masters/ui/FrmUnitCnv.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "masters/ProductData.h"
#include "masters/ProductLists.h"
#include "masters/ui/MastersUi.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

FrmUnitCnv::FrmUnitCnv(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmUnitCnv"));
    setWindowTitle(QStringLiteral("Unit Conversion"));
    setModal(true);

    txtPrdName = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPrdName"));
    txtPrdName->setReadOnly(true);
    txtPrdName->setFocusPolicy(Qt::NoFocus);
    lvwCnv = MastersUi::makeList(
        this, QStringLiteral("lvwCnv"),
        {QStringLiteral("From Unit"), QStringLiteral("Factor"), QStringLiteral("To Unit"), QStringLiteral("UnitCnvId")},
        {3});
    cboFrUnit = WindowBuild::named<QComboBox>(this, QStringLiteral("cboFrUnit"));
    txtFactor = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtFactor"));
    // The C locale fixes the point as decimal sign whatever the system uses, so a factor is typed
    // as 2.5. The validator only filters typing: an empty box still reaches cmdAdd_Click.
    auto* v = new QDoubleValidator(0, 1e9, 6, txtFactor);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    txtFactor->setValidator(v);
    cboToUnit = WindowBuild::named<QComboBox>(this, QStringLiteral("cboToUnit"));
    cmdAdd = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdDelete = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdClose = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    // Push buttons in a QDialog are auto-default, so without this Enter in the factor box would
    // press one of them.
    for (QPushButton* b : {cmdAdd, cmdDelete, cmdClose})
        b->setAutoDefault(false);

    auto* entry = new QGridLayout;
    MastersUi::addCaptioned(entry, 0, 0, QStringLiteral("Product"), txtPrdName, 5);
    MastersUi::addCaptioned(entry, 1, 0, QStringLiteral("1 &From Unit"), cboFrUnit);
    MastersUi::addCaptioned(entry, 1, 2, QStringLiteral("= F&actor"), txtFactor);
    MastersUi::addCaptioned(entry, 1, 4, QStringLiteral("&To Unit"), cboToUnit);
    // The two unit lists and the factor share the width; a long unit name shows whole.
    for (QComboBox* c : {cboFrUnit, cboToUnit})
        c->setMinimumContentsLength(10);
    // Captions start at columns 0, 2 and 4; the spare width goes to the columns between and after
    // them.
    for (int col : {1, 3, 5})
        entry->setColumnStretch(col, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addLayout(entry);
    root->addWidget(lvwCnv, 1);
    root->addLayout(buttons);
    resize(520, 320);
    // Each call puts the second widget right after the first, so the pairs must be chained in this
    // order.
    setTabOrder(cboFrUnit, txtFactor);
    setTabOrder(txtFactor, cboToUnit);
    setTabOrder(cboToUnit, cmdAdd);
    setTabOrder(cmdAdd, lvwCnv);
    setTabOrder(lvwCnv, cmdDelete);
    setTabOrder(cmdDelete, cmdClose);

    connect(cmdAdd, &QPushButton::clicked, this, &FrmUnitCnv::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &FrmUnitCnv::cmdDelete_Click);
    // Close has nothing to save, because adds and deletes are carried out as their buttons are
    // pressed.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Loading waits until here because the constructor runs before the caller can set lngPrdIdPub.
void FrmUnitCnv::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    LoadProduct();
    cboFrUnit->setFocus();
}

// The unit boxes are cleared before the guarded part, so a failed read cannot leave the units of
// an earlier product on offer. One guard covers all reads, and a failure in one skips those after
// it.
void FrmUnitCnv::LoadProduct()
{
    cboFrUnit->clear();
    cboToUnit->clear();
    ErrorBox::guard(QStringLiteral("Unit Conversion"), [&] {
        const std::optional<Product> p = ProductData::Load(*m_st.gcnMst, m_st.gintNewId, lngPrdIdPub);
        txtPrdName->setText(p ? p->PrdName : QString());
        for (const NamedRow& u : ProductLists::Units(*m_st.gcnMst)) {
            cboFrUnit->addItem(u.code, u.id);
            cboToUnit->addItem(u.code, u.id);
        }
        // A product's larger unit usually converts into its first one.
        if (p) {
            // With PrdUnit1Id 4 and PrdUnit1Id2 7 the boxes start at 7 and 4. With PrdUnit1Id2 at
            // 0 both start at 4, and the user has to choose another from-unit.
            const int from = p->PrdUnit1Id2 > 0 ? p->PrdUnit1Id2 : p->PrdUnit1Id;
            // A unit missing from the list gives index -1 and a blank box, which cmdAdd_Click
            // reads as unit id 0.
            cboFrUnit->setCurrentIndex(cboFrUnit->findData(qlonglong(from)));
            cboToUnit->setCurrentIndex(cboToUnit->findData(qlonglong(p->PrdUnit1Id)));
        }
        fillList();
    });
}

void FrmUnitCnv::fillList()
{
    lvwCnv->clear();
    for (const ProductLists::Conversion& c : ProductLists::Conversions(*m_st.gcnMst, m_st.gintNewId, lngPrdIdPub)) {
        // Twelve significant digits without trailing zeros: 12.0 shows as 12, and a third as
        // 0.333333333333.
        auto* it = new QTreeWidgetItem({ProductLists::UnitShortName(*m_st.gcnMst, c.frUnitId),
                                        QString::number(c.factor, 'g', 12),
                                        ProductLists::UnitShortName(*m_st.gcnMst, c.toUnitId), QString::number(c.id)});
        // cmdDelete_Click takes the id from this data, not from the text shown in the column.
        it->setData(3, Qt::UserRole, c.id);
        lvwCnv->addTopLevelItem(it);
    }
    // Clearing the list dropped the current item; choosing the first row gives Delete a target
    // again.
    if (lvwCnv->topLevelItemCount() > 0)
        lvwCnv->setCurrentItem(lvwCnv->topLevelItem(0));
}

// Stops on an error reported by the guard or on a refusal text from AddConversion; either way the
// entry stays in the boxes to be corrected. After success only the factor is emptied, and the
// units stay chosen for a further row.
void FrmUnitCnv::cmdAdd_Click()
{
    QString refusal;
    if (!ErrorBox::guard(QStringLiteral("Unit Conversion"), [&] {
            refusal = ProductLists::AddConversion(m_st, lngPrdIdPub, cboFrUnit->currentData().toInt(),
                                                  LibFun01::Val(txtFactor->text()), cboToUnit->currentData().toInt());
        }))
        return;
    if (!refusal.isEmpty()) {
        Msg::validation(refusal);
        txtFactor->setFocus();
        return;
    }
    txtFactor->clear();
    fillList();
    cboFrUnit->setFocus();
}

void FrmUnitCnv::cmdDelete_Click()
{
    QTreeWidgetItem* it = lvwCnv->currentItem();
    if (!it)
        return;
    if (!Msg::ask(QStringLiteral("Do you want to delete this conversion?")))
        return;
    // The list is read again inside the same guard, so a failed delete skips that and leaves the
    // rows as they were.
    ErrorBox::guard(QStringLiteral("Unit Conversion"), [&] {
        ProductLists::DeleteConversion(m_st, it->data(3, Qt::UserRole).toLongLong());
        fillList();
    });
}
