#include "purchase/ui/FrmBatchdetal.h"

#include "core/ComputerSettings.h"
#include "core/DbError.h"
#include "core/Msg.h"
#include "core/ui/WindowBuild.h"
#include "masters/MasterLookups.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace BatchDetail;
using WindowBuild::named;

namespace {

const QString kInfoTitle = QStringLiteral("Information Message");

void error(const QString& label, const DbError& e)
{
    Msg::show({kInfoTitle, e.userText(label, DbError::Form::Numbered), Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

}  // namespace

FrmBatchdetal::FrmBatchdetal(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmBatchdetal"));
    setWindowTitle(QStringLiteral("BatchDetails"));
    build();
}

void FrmBatchdetal::build()
{
    auto box = [this](const char* name, bool number = true) {
        auto* e = named<QLineEdit>(this, QString::fromLatin1(name));
        if (number) {
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_numbers << e;
        }
        e->installEventFilter(this);
        return e;
    };
    auto* outer = new QVBoxLayout(this);
    auto* heading = named<QLabel>(this, QStringLiteral("lblHeading"), QStringLiteral("Batch Costamisation Detail"));
    outer->addWidget(heading);

    auto* head = new QGridLayout;
    auto row = [&](QGridLayout* g, const QString& caption, QWidget* w) {
        const int r = g->rowCount();
        g->addWidget(new QLabel(caption, this), r, 0);
        g->addWidget(w, r, 1);
    };
    txtItCode = box("txtItCode", false);
    txtItName = box("txtItName", false);
    txtBNo = box("txtBNo", false);
    txtExpDate = box("txtExpDate", false);
    txtMRP = box("txtMRP");
    row(head, QStringLiteral("Item Code"), txtItCode);
    row(head, QStringLiteral("Item Name"), txtItName);
    row(head, QStringLiteral("Batch Number"), txtBNo);
    row(head, QStringLiteral("Exp date"), txtExpDate);
    row(head, QStringLiteral("MRP"), txtMRP);
    outer->addLayout(head);

    auto* frames = new QHBoxLayout;
    auto frame = [&](const char* name, const QString& caption) {
        auto* f = named<QGroupBox>(this, QString::fromLatin1(name), caption);
        auto* g = new QGridLayout(f);
        frames->addWidget(f);
        return g;
    };
    auto rates = [&](QGridLayout* g, std::array<QLineEdit*, 3>& boxes, std::array<QLabel*, 3>& labels,
                     const char* const names[3], const char* const labelNames[3], const QString& caption) {
        for (int u = 0; u < 3; ++u) {
            boxes[u] = box(names[u]);
            labels[u] = named<QLabel>(this, QString::fromLatin1(labelNames[u]), caption + QString::number(u + 1));
            const int r = g->rowCount();
            g->addWidget(labels[u], r, 0);
            g->addWidget(boxes[u], r, 1);
        }
    };

    QGridLayout* pur = frame("FramePur", QStringLiteral("Purchase Schem"));
    txtQtyPur = box("txtQtyPur");
    txtQtyFreePur = box("txtQtyFreePur");
    row(pur, QStringLiteral("First pur.qty"), txtQtyPur);
    row(pur, QStringLiteral("Free qty"), txtQtyFreePur);
    static const char* const purNames[3] = {"txtRateUnit1Pur", "txtRateUnit2Pur", "txtRateUnit3Pur"};
    static const char* const purLabels[3] = {"lblRateUnit1Pur", "lblRateUnit2Pur", "lblRateUnit3Pur"};
    rates(pur, txtRatePur, lblRatePur, purNames, purLabels, QStringLiteral("Rate/Unit"));
    txtSchemeDiscAmt = box("txtSchemeDiscAmt");
    txtSchemeDiscRate1 = box("txtSchemeDiscRate1");
    txtSchemeDiscRate2 = box("txtSchemeDiscRate2");
    txtCDDisc = box("txtCDDisc");
    row(pur, QStringLiteral("Schem Amt(Disc value)"), txtSchemeDiscAmt);
    row(pur, QStringLiteral("Schem % 1"), txtSchemeDiscRate1);
    row(pur, QStringLiteral("Schem % 2"), txtSchemeDiscRate2);
    row(pur, QStringLiteral("CD %"), txtCDDisc);
    cmbTaxType = named<QComboBox>(this, QStringLiteral("cmbTaxType"));
    row(pur, QStringLiteral("Tax Type"), cmbTaxType);
    txtTaxRate = box("txtTaxRate");
    txtTaxVal = box("txtTaxVal");
    txtNetWCD = box("txtNetWCD");
    txtLRate = box("txtLRate");
    row(pur, QStringLiteral("Tax Rate"), txtTaxRate);
    row(pur, QStringLiteral("Tax Val"), txtTaxVal);
    row(pur, QStringLiteral("Net rate (without CD)"), txtNetWCD);
    row(pur, QStringLiteral("Landing rate"), txtLRate);

    QGridLayout* ret = frame("FrameRet", QStringLiteral("Sale Schem Retaler"));
    txtRMargine = box("txtRMargine");
    row(ret, QStringLiteral("Ret Margine"), txtRMargine);
    static const char* const salNames[3] = {"txtRateUnit1Sal", "txtRateUnit2Sal", "txtRateUnit3Sal"};
    static const char* const salLabels[3] = {"lblRateUnit1Sal", "lblRateUnit2Sal", "lblRateUnit3Sal"};
    rates(ret, txtRateSal, lblRateSal, salNames, salLabels, QStringLiteral("Rate/unit"));
    txtSchemeQtySal = box("txtSchemeQtySal");
    txtSchemeFreeSal = box("txtSchemeFreeSal");
    txtSchemeDisc1Sal = box("txtSchemeDisc1Sal");
    txtSchemeDisc2Sal = box("txtSchemeDisc2Sal");
    row(ret, QStringLiteral("Schem qty"), txtSchemeQtySal);
    row(ret, QStringLiteral("Schem Free"), txtSchemeFreeSal);
    row(ret, QStringLiteral("Schem % 1"), txtSchemeDisc1Sal);
    row(ret, QStringLiteral("Schem % 2"), txtSchemeDisc2Sal);

    QGridLayout* ws = frame("FrameWS", QStringLiteral("Sale Schem  Wolsel "));
    txtWMargine = box("txtWMargine");
    row(ws, QStringLiteral("W Margine"), txtWMargine);
    static const char* const wsNames[3] = {"txtRateUnit1SalWS", "txtRateUnit2SalWS", "txtRateUnit3SalWS"};
    static const char* const wsLabels[3] = {"lblRateUnit1SalWS", "lblRateUnit2SalWS", "lblRateUnit3SalWS"};
    rates(ws, txtRateSalWS, lblRateSalWS, wsNames, wsLabels, QStringLiteral("Rate/unit"));
    txtSchemeQtySalWS = box("txtSchemeQtySalWS");
    txtSchemeFreeWS = box("txtSchemeFreeWS");
    txtScheme1DiscWS = box("txtScheme1DiscWS");
    txtScheme2DiscWS = box("txtScheme2DiscWS");
    row(ws, QStringLiteral("Schem qty"), txtSchemeQtySalWS);
    row(ws, QStringLiteral("Schem free"), txtSchemeFreeWS);
    row(ws, QStringLiteral("Schem % 1"), txtScheme1DiscWS);
    row(ws, QStringLiteral("Schem % 2"), txtScheme2DiscWS);
    outer->addLayout(frames);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSave = named<QPushButton>(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdUpdate = named<QPushButton>(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdClose = named<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    for (QPushButton* b : {cmdSave, cmdUpdate, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    // The tab order of the boxes; the item name and code come last.
    QList<QWidget*> order{txtBNo, txtExpDate, txtMRP, txtQtyPur, txtQtyFreePur};
    order << txtRatePur[0] << txtRatePur[1] << txtRatePur[2];
    order << txtSchemeDiscAmt << txtSchemeDiscRate1 << txtSchemeDiscRate2 << txtCDDisc << cmbTaxType << txtTaxRate
          << txtTaxVal << txtNetWCD << txtLRate << txtRMargine;
    order << txtRateSal[0] << txtRateSal[1] << txtRateSal[2];
    order << txtSchemeQtySal << txtSchemeFreeSal << txtSchemeDisc1Sal << txtSchemeDisc2Sal << txtWMargine;
    order << txtRateSalWS[0] << txtRateSalWS[1] << txtRateSalWS[2];
    order << txtSchemeQtySalWS << txtSchemeFreeWS << txtScheme1DiscWS << txtScheme2DiscWS << cmdSave << cmdUpdate
          << cmdClose << txtItName << txtItCode;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    txtRMargine->setText(QStringLiteral("0.00"));
    txtWMargine->setText(QStringLiteral("0.00"));
}

void FrmBatchdetal::load()
{
    if (cmbTaxType->count() == 0)
        for (const TaxType& t : TaxTypes())
            cmbTaxType->addItem(t.name, t.id);
    cmbTaxType->setCurrentIndex(-1);
    txtItCode->setText(StrPrdCode10);
    txtItName->setText(strPrdName10);
    if (StrBatchNo10 != QLatin1String("New")) {
        txtBNo->setText(StrBatchNo10);
        DispText();
        SetUnitCaptions();
        return;
    }
    SetUnitCaptions();
    txtExpDate->setText(QDate::currentDate().toString(QStringLiteral("dd/MMM/yyyy")));
    cmdSave->setVisible(true);
    cmdUpdate->setVisible(false);
    // A new batch's retail rate of unit 1 follows from the margin only.
    txtRateSal[0]->setEnabled(false);
}

void FrmBatchdetal::SetUnitCaptions()
{
    try {
        m_product = ReadProduct(m_st, LngPrdIdBat);
    } catch (const DbError& e) {
        error(QStringLiteral("Close btn "), e);
        return;
    }
    for (int u = 0; u < 3; ++u) {
        const int id = m_product.units[u];
        QString name;
        if (id > 0) {
            try {
                name = MasterLookups::UnitShortName(m_st, id, QStringLiteral("Unit captions"));
            } catch (const DbError& e) {
                error(QStringLiteral("Close btn "), e);
            }
        }
        const auto frames = {std::pair{lblRatePur[u], txtRatePur[u]}, std::pair{lblRateSal[u], txtRateSal[u]},
                             std::pair{lblRateSalWS[u], txtRateSalWS[u]}};
        for (const auto& [label, rateBox] : frames) {
            label->setProperty("unitId", id > 0 ? QVariant(id) : QVariant());
            if (id > 0) {
                label->setText(QStringLiteral("Rate/") + name);
            } else {
                label->setEnabled(false);
                rateBox->setEnabled(false);
                rateBox->clear();
            }
        }
        if (u == 1) {
            strunit2 = name;
            LngUnitId2 = id;
        } else if (u == 2) {
            strunit3 = name;
            LngUnitId3 = id;
        }
    }
}

void FrmBatchdetal::DispText()
{
    if (txtBNo->text().trimmed().isEmpty())
        return;
    txtItName->setText(strPrdName10);
    txtItCode->setText(StrPrdCode10);
    txtBNo->setText(StrBatch.isEmpty() ? StrBatchNo10 : StrBatch);
    try {
        if (const std::optional<Terms> t = ReadRow(m_st, {ComputerSettings::ComputerName(), intTempId, intRow}))
            setTerms(*t);
    } catch (const DbError& e) {
        error(QStringLiteral("Disptext"), e);
    }
    cmdSave->setVisible(false);
    cmdUpdate->setVisible(true);
}

void FrmBatchdetal::disbleCtrl()
{
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setReadOnly(true);
    cmbTaxType->setEnabled(false);
}

Terms FrmBatchdetal::terms() const
{
    Terms t;
    t.prdCode = txtItCode->text();
    t.prdName = txtItName->text();
    t.batchNo = txtBNo->text();
    t.expDate = txtExpDate->text();
    t.mrp = txtMRP->text();
    t.qtyPur = txtQtyPur->text();
    t.qtyFreePur = txtQtyFreePur->text();
    for (int u = 0; u < 3; ++u) {
        t.ratePur[u] = txtRatePur[u]->text();
        t.rateSal[u] = txtRateSal[u]->text();
        t.rateSalWS[u] = txtRateSalWS[u]->text();
    }
    t.schemeDiscAmt = txtSchemeDiscAmt->text();
    t.schemeDiscRate1 = txtSchemeDiscRate1->text();
    t.schemeDiscRate2 = txtSchemeDiscRate2->text();
    t.cdDisc = txtCDDisc->text();
    t.taxId = cmbTaxType->currentIndex() >= 0 ? cmbTaxType->currentData().toInt() : 0;
    t.taxRate = txtTaxRate->text();
    t.taxVal = txtTaxVal->text();
    t.netWCD = txtNetWCD->text();
    t.lRate = txtLRate->text();
    t.rMargine = txtRMargine->text();
    t.schemeQtySal = txtSchemeQtySal->text();
    t.schemeFreeSal = txtSchemeFreeSal->text();
    t.schemeDisc1Sal = txtSchemeDisc1Sal->text();
    t.schemeDisc2Sal = txtSchemeDisc2Sal->text();
    t.wMargine = txtWMargine->text();
    t.schemeQtySalWS = txtSchemeQtySalWS->text();
    t.schemeFreeWS = txtSchemeFreeWS->text();
    t.scheme1DiscWS = txtScheme1DiscWS->text();
    t.scheme2DiscWS = txtScheme2DiscWS->text();
    return t;
}

void FrmBatchdetal::setTerms(const Terms& t)
{
    txtItCode->setText(t.prdCode);
    txtItName->setText(t.prdName);
    txtBNo->setText(t.batchNo);
    txtExpDate->setText(t.expDate);
    txtMRP->setText(t.mrp);
    txtQtyPur->setText(t.qtyPur);
    txtQtyFreePur->setText(t.qtyFreePur);
    for (int u = 0; u < 3; ++u) {
        txtRatePur[u]->setText(t.ratePur[u]);
        txtRateSal[u]->setText(t.rateSal[u]);
        txtRateSalWS[u]->setText(t.rateSalWS[u]);
    }
    txtSchemeDiscAmt->setText(t.schemeDiscAmt);
    txtSchemeDiscRate1->setText(t.schemeDiscRate1);
    txtSchemeDiscRate2->setText(t.schemeDiscRate2);
    txtCDDisc->setText(t.cdDisc);
    cmbTaxType->setCurrentIndex(t.taxId > 0 ? cmbTaxType->findData(t.taxId) : -1);
    txtTaxRate->setText(t.taxRate);
    txtTaxVal->setText(t.taxVal);
    txtNetWCD->setText(t.netWCD);
    txtLRate->setText(t.lRate);
    txtRMargine->setText(t.rMargine);
    txtSchemeQtySal->setText(t.schemeQtySal);
    txtSchemeFreeSal->setText(t.schemeFreeSal);
    txtSchemeDisc1Sal->setText(t.schemeDisc1Sal);
    txtSchemeDisc2Sal->setText(t.schemeDisc2Sal);
    txtWMargine->setText(t.wMargine);
    txtSchemeQtySalWS->setText(t.schemeQtySalWS);
    txtSchemeFreeWS->setText(t.schemeFreeWS);
    txtScheme1DiscWS->setText(t.scheme1DiscWS);
    txtScheme2DiscWS->setText(t.scheme2DiscWS);
}

bool FrmBatchdetal::cmdSave_Click() { return store(QStringLiteral("Cmdsave ")); }

// The row written (a line keeps one row, a second save replaces it), then
// the hand-over and the window closes; nothing is handed over when the row
// could not be written.
bool FrmBatchdetal::store(const QString& label)
{
    if (!ExpiryOf(txtExpDate->text())) {
        Msg::show({QStringLiteral("Validation Message"), MsgNoExpiry, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        txtExpDate->setFocus();
        return false;
    }
    const Terms t = terms();
    try {
        SaveRow(m_st, {ComputerSettings::ComputerName(), intTempId, intRow}, t);
    } catch (const DbError& e) {
        error(label, e);
        return false;
    }
    if (transfer)
        transfer(t);
    accept();
    return true;
}

// The movement's terms over the boxes; the item, the batch number as typed
// and the tax rate and value stay.
void FrmBatchdetal::showMovement(const Movement& m)
{
    Terms t = m.terms;
    const Terms now = terms();
    t.prdCode = now.prdCode;
    t.prdName = now.prdName;
    t.batchNo = now.batchNo;
    t.taxRate = now.taxRate;
    t.taxVal = now.taxVal;
    t.taxId = MovementTaxId(m.batchTaxKind, lineTaxId);
    setTerms(t);
}

void FrmBatchdetal::DispPrdEntDet(long long prdEntId)
{
    cmdSave->setVisible(false);
    cmdUpdate->setVisible(false);
    std::optional<Movement> m;
    try {
        m = MovementOf(m_st, prdEntId, static_cast<int>(LngDocId));
    } catch (const DbError& e) {
        error(QStringLiteral("Disptext"), e);
        return;
    }
    if (!m)
        return;
    showMovement(*m);
    txtTaxRate->setText(lineTaxRate);
    txtTaxVal->setText(lineTaxVal);
    if (m->docId == KindRetailInvoice)
        disbleCtrl();
}

void FrmBatchdetal::txtBNo_Validate()
{
    if (txtBNo->isReadOnly() || txtBNo->text().trimmed().isEmpty())
        return;
    std::optional<Movement> m;
    try {
        m = FindMovement(m_st, LngPrdIdBat, txtBNo->text());
    } catch (const DbError& e) {
        error(QStringLiteral("Validating "), e);
        return;
    }
    if (m)
        showMovement(*m);
}

void FrmBatchdetal::leave(QLineEdit* b)
{
    if (b == txtBNo) {
        txtBNo_Validate();
        return;
    }
    Terms t = terms();
    const QString before = b->text();
    if (b == txtExpDate) {
        if (const std::optional<QDate> d = ExpiryOf(before))
            txtExpDate->setText(d->toString(QStringLiteral("dd/MMM/yyyy")));
        return;
    }
    for (int u = 0; u < 3; ++u)
        if (b == txtRatePur[u]) {
            PurRateLeft(m_st, m_product, t, u);
            setTerms(t);
            return;
        }
    if (b == txtSchemeDiscAmt) {
        SchemeAmtLeft(t, m_work);
    } else if (b == txtSchemeDiscRate1) {
        SchemeRate1Left(t, m_work);
    } else if (b == txtSchemeDiscRate2) {
        SchemeRate2Left(t, m_work);
    } else if (b == txtTaxRate) {
        TaxRateLeft(t, m_work);
    } else if (b == txtRMargine) {
        if (!RetailMarginLeft(m_st, m_product, t)) {
            Msg::info(MsgMargin, QCoreApplication::applicationName());
            return;
        }
    } else if (b == txtWMargine) {
        WholesaleMarginLeft(m_st, m_product, t);
    } else if (m_numbers.contains(b) && b != txtItCode && b != txtItName) {
        b->setText(Format2(Val(before)));
        return;
    } else {
        return;
    }
    setTerms(t);
}

bool FrmBatchdetal::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<QLineEdit*>(watched);
    if (!b)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut && !b->isReadOnly()) {
        leave(b);
    } else if (event->type() == QEvent::KeyPress && m_numbers.contains(b)) {
        // The point, the slash, the digits, Backspace and Enter.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            const ushort c = text.at(0).unicode();
            if (!(c >= 46 && c <= 57) && c != 8 && c != 13)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmBatchdetal::keyPressEvent(QKeyEvent* event)
{
    // Esc presses Close: the row is written and handed over.
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
