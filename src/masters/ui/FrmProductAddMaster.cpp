/*
 * Adds a new product from a short form and reports it to the window that opened the form. Changes
 * in the five part boxes build the product name until the user types one. cmdSave_Click gathers
 * the boxes into a Product and the typed texts, stores them, opens the unit conversion for the new
 * id, requeries the product lists, flags FrmProductMaster to refresh and fills frmParent when
 * asked. A refusal or an error keeps the dialog open with its entries.
 */
#include "masters/ui/FrmProductAddMaster.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "core/Options.h"
#include "masters/ProductData.h"
#include "masters/ProductLists.h"
#include "masters/ProductSettings.h"
#include "masters/ui/FrmProductMaster.h"
#include "masters/ui/FrmUnitCnv.h"
#include "masters/ui/MastersUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmProductAddMaster::FrmProductAddMaster(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmProductAddMaster"));
    setWindowTitle(QStringLiteral("Add/Edit Product Add Master"));
    setModal(true);

    auto* form = new QFormLayout;
    // Object names count from cmbPrd1 while the array counts from 0, so part 1 sits in m_parts[0].
    for (int i = 1; i <= 5; ++i) {
        m_parts[size_t(i - 1)] = MastersUi::editableCombo(this, QStringLiteral("cmbPrd%1").arg(i));
        m_partLabels[size_t(i - 1)] = new QLabel(this);
        m_partLabels[size_t(i - 1)]->setBuddy(m_parts[size_t(i - 1)]);
        form->addRow(m_partLabels[size_t(i - 1)], m_parts[size_t(i - 1)]);
    }
    cmbPrd1 = m_parts[0];
    cmbPrd2 = m_parts[1];
    cmbPrd3 = m_parts[2];
    cmbPrd4 = m_parts[3];
    cmbPrd5 = m_parts[4];
    TxtName = WindowBuild::named<QLineEdit>(this, QStringLiteral("TxtName"));
    TxtName->setMaxLength(ProductData::kNameWidth);
    txtPrdCode = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPrdCode"));
    txtPrdCode->setMaxLength(50);
    cboPrdGrpMn = MastersUi::editableCombo(this, QStringLiteral("cboPrdGrpMn"));
    cboPrdGrp = MastersUi::editableCombo(this, QStringLiteral("cboPrdGrp"));
    cboUnit1 = MastersUi::editableCombo(this, QStringLiteral("cboUnit1"));
    cboUnit2 = MastersUi::editableCombo(this, QStringLiteral("cboUnit2"));
    cboUnit3 = MastersUi::editableCombo(this, QStringLiteral("cboUnit3"));
    chkPrdNoCtrl =
        WindowBuild::named<QCheckBox>(this, QStringLiteral("chkPrdNoCtrl"), QStringLiteral("&Batch-wise stock"));
    txtPrdIdMark = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPrdIdMark"));
    txtPrdIdMark->setMaxLength(20);
    form->addRow(QStringLiteral("Product &Name"), TxtName);
    form->addRow(QStringLiteral("Product C&ode"), txtPrdCode);
    form->addRow(QStringLiteral("&Main Group"), cboPrdGrpMn);
    form->addRow(QStringLiteral("S&ub Group"), cboPrdGrp);
    form->addRow(QStringLiteral("Unit &1"), cboUnit1);
    form->addRow(QStringLiteral("Unit &2"), cboUnit2);
    form->addRow(QStringLiteral("Unit &3"), cboUnit3);
    form->addRow(QString(), chkPrdNoCtrl);
    form->addRow(QStringLiteral("&HSN Code"), txtPrdIdMark);

    cmdSave = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdSave"), QStringLiteral("&Save(F12)"));
    cmdCancel = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    for (QPushButton* b : {cmdSave, cmdCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(buttons);

    // The lists are filled before the signals are connected, so filling them does not build a name
    // or switch groups.
    loadLists();
    openUnitCnv = [this](long long prdId) {
        FrmUnitCnv dlg(m_st, this);
        dlg.lngPrdIdPub = prdId;
        dlg.exec();
    };
    for (QComboBox* c : m_parts)
        connect(c, &QComboBox::editTextChanged, this, &FrmProductAddMaster::partsChanged);
    // textEdited is emitted for the user's typing and not for setText, so names built from the
    // parts do not set the flag.
    connect(TxtName, &QLineEdit::textEdited, this, [this] { m_nameTyped = true; });
    connect(cboPrdGrp, &QComboBox::currentIndexChanged, this, [this](int i) {
        // A chosen sub group shows its own main group.
        if (i < 0)
            return;
        // The main group id was stored beside each sub group by loadLists; with no such main group
        // in the list, the box keeps its choice.
        const int mn = cboPrdGrpMn->findData(cboPrdGrp->itemData(i, Qt::UserRole + 1));
        if (mn >= 0)
            cboPrdGrpMn->setCurrentIndex(mn);
    });
    connect(cmdSave, &QPushButton::clicked, this, &FrmProductAddMaster::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmProductAddMaster::loadLists()
{
    ErrorBox::guard(QStringLiteral("Add/Edit Product Add Master"), [&] {
        Connection& cn = *m_st.gcnMst;
        const std::array<QString, 3> caps = ProductSettings::Captions(cn, m_st.gintNewId);
        const QStringList defaults = {QStringLiteral("Part &1"), QStringLiteral("Part &2"), QStringLiteral("Part &3"),
                                      QStringLiteral("Ma&nufacturer"), QStringLiteral("Part &5")};
        for (int i = 1; i <= 5; ++i) {
            // Captions supplies texts for the first three parts; an empty one, and parts 4 and 5,
            // use the default text.
            const QString cap = i <= 3 ? caps[size_t(i - 1)] : QString();
            m_partLabels[size_t(i - 1)]->setText(cap.isEmpty() ? defaults[i - 1] : cap);
            QComboBox* c = part(i);
            c->clear();
            for (const NamedRow& r : ProductLists::Parts(cn, m_st.gintNewId, i))
                c->addItem(r.name, r.id);
            // An empty combo box selects the first item added to it, so the choice is taken back
            // here.
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
        for (const NamedRow& g : ProductLists::MainGroups(cn, m_st.gintNewId))
            cboPrdGrpMn->addItem(g.name, g.id);
        for (const NamedRow& g : ProductLists::SubGroups(cn, m_st.gintNewId)) {
            cboPrdGrp->addItem(g.name, g.id);
            cboPrdGrp->setItemData(cboPrdGrp->count() - 1, g.parentId, Qt::UserRole + 1);
        }
        cboPrdGrpMn->setCurrentIndex(-1);
        cboPrdGrp->setCurrentIndex(-1);
        for (QComboBox* c : {cboUnit1, cboUnit2, cboUnit3}) {
            for (const NamedRow& u : ProductLists::Units(cn))
                c->addItem(u.code, u.id);
            c->setCurrentIndex(-1);
        }
        // New products follow the company's batch setting.
        const QString noCtrl =
            m_st.gcnSys ? Options::ReadCompanyOptions(*m_st.gcnSys, m_st.gintNewId).PrdNoCtrl : QStringLiteral("1");
        // Without a system connection the box is ticked, as noCtrl is then "1".
        chkPrdNoCtrl->setChecked(noCtrl == QLatin1String("1"));
    });
}

// Once the user has typed a name, part changes leave it alone. A name set by the caller with
// setText is replaced by the next part change, so a caller that fills both sets the name last.
void FrmProductAddMaster::partsChanged()
{
    if (m_nameTyped)
        return;
    QStringList parts;
    for (QComboBox* c : m_parts)
        parts << c->currentText();
    TxtName->setText(ProductData::JoinParts(parts));
}

void FrmProductAddMaster::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F12) {
        cmdSave_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmProductAddMaster::cmdSave_Click()
{
    Product p;
    p.PrdName = TxtName->text();
    p.PrdCode = txtPrdCode->text();
    p.PrdIdMark = txtPrdIdMark->text().trimmed();
    p.PrdNoCtrl = chkPrdNoCtrl->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const ProductTexts t = MastersUi::typedTexts(m_parts, cboPrdGrpMn, cboPrdGrp, {cboUnit1, cboUnit2, cboUnit3});
    QString refusal;
    // A false return means the save failed, while a refusal is a normal answer with a text for the
    // user.
    if (!ErrorBox::guard(QStringLiteral("Add/Edit Product Add Master"),
                         [&] { refusal = ProductData::SaveWithTexts(m_st, p, t); })) {
        return;
    }
    if (!refusal.isEmpty()) {
        // The refusal text decides which box gets the focus; anything but a unit or code refusal
        // goes to the name.
        Msg::validation(refusal);
        if (ProductData::IsUnitRefusal(refusal))
            cboUnit1->setFocus();
        else if (refusal == ProductData::MsgCodeExists)
            txtPrdCode->setFocus();
        else
            TxtName->setFocus();
        return;
    }

    // The save has put the new id into p, which started without one.
    m_savedId = p.PrdId;
    // The default conversion window runs to its end before the lists are requeried and this dialog
    // closes.
    if (openUnitCnv)
        openUnitCnv(p.PrdId);
    MastersUi::requeryProductLists(m_st);
    // FrmProductMaster reloads its lists at its next show when it finds this flag set.
    FrmProductMaster::blnAddOk = true;
    if (blnentrPur && frmParent) {
        frmParent->lngSelPrdId = p.PrdId;
        frmParent->strselPrdName = p.PrdName;
        frmParent->strSelPrdCode = p.PrdCode;
    }
    accept();
}
