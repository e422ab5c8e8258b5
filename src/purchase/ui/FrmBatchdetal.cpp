/*
 * Edits the terms of one batch of a product: purchase, retail and wholesale rates, schemes,
 * margins, tax and expiry. The boxes themselves are the state. Each calculation reads them all
 * into a Terms value, changes it and writes it back. The opener sets the product, batch and row
 * fields, then calls load for entry or DispPrdEntDet to show a stored movement. The event filter
 * runs the calculation of a box when focus leaves it. Saving writes the row under computer name,
 * intTempId and intRow, hands the terms to the transfer callback and closes the dialog.
 */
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

// Shows the failure and returns, so the caller decides what follows: store gives up and stays
// open, while DispText carries on to set its buttons.
void error(const QString& label, const DbError& e)
{
    Msg::show({kInfoTitle, e.userText(label, DbError::Form::Numbered), Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

}  // namespace

// Only the widgets are made here. The product, batch and row fields are not parameters, so they
// must be set before load reads them.
FrmBatchdetal::FrmBatchdetal(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmBatchdetal"));
    setWindowTitle(QStringLiteral("BatchDetails"));
    build();
}

// Creates the boxes and registers them in two lists the rest of the dialog relies on: m_numbers
// for the boxes restricted to numeric keys, and m_fields for the pairs of box and Terms member
// that terms and setTerms walk. A box added through field is therefore read, shown and stored
// without further code.
void FrmBatchdetal::build()
{
    auto box = [this](const char* name, bool number = true) {
        auto* e = named<QLineEdit>(this, QString::fromLatin1(name));
        if (number) {
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_numbers << e;
        }
        // Without the filter neither the key check nor the calculation on leaving would run for
        // this box.
        e->installEventFilter(this);
        return e;
    };
    auto* outer = new QVBoxLayout(this);
    auto* heading = named<QLabel>(this, QStringLiteral("lblHeading"), QStringLiteral("Batch Costamisation Detail"));
    outer->addWidget(heading);

    auto* head = new QGridLayout;
    auto row = [&](QGridLayout* g, const QString& caption, QWidget* w) {
        // An empty QGridLayout already counts one row, so the first pair goes to row 1 and each
        // later pair to the row below the last.
        const int r = g->rowCount();
        g->addWidget(new QLabel(caption, this), r, 0);
        g->addWidget(w, r, 1);
    };
    // A captioned box on the grid, read into and shown from its field of the terms.
    auto field = [&](QGridLayout* g, const QString& caption, const char* name, QString Terms::*member,
                     bool number = true) {
        QLineEdit* e = box(name, number);
        row(g, caption, e);
        m_fields.append({e, member});
        return e;
    };
    txtItCode = field(head, QStringLiteral("Item Code"), "txtItCode", &Terms::prdCode, false);
    txtItName = field(head, QStringLiteral("Item Name"), "txtItName", &Terms::prdName, false);
    txtBNo = field(head, QStringLiteral("Batch Number"), "txtBNo", &Terms::batchNo, false);
    txtExpDate = field(head, QStringLiteral("Exp date"), "txtExpDate", &Terms::expDate, false);
    txtMRP = field(head, QStringLiteral("MRP"), "txtMRP", &Terms::mrp);
    outer->addLayout(head);

    auto* frames = new QHBoxLayout;
    auto frame = [&](const char* name, const QString& caption) {
        auto* f = named<QGroupBox>(this, QString::fromLatin1(name), caption);
        auto* g = new QGridLayout(f);
        frames->addWidget(f);
        return g;
    };
    // The three rate boxes of a frame, one per unit of the product. They are made with box and not
    // field, so they are not in m_fields, and terms and setTerms copy them by index. The labels
    // are kept because SetUnitCaptions replaces the first captions, such as "Rate/Unit1" for index
    // 0, with the unit names.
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
    txtQtyPur = field(pur, QStringLiteral("First pur.qty"), "txtQtyPur", &Terms::qtyPur);
    txtQtyFreePur = field(pur, QStringLiteral("Free qty"), "txtQtyFreePur", &Terms::qtyFreePur);
    static const char* const purNames[3] = {"txtRateUnit1Pur", "txtRateUnit2Pur", "txtRateUnit3Pur"};
    static const char* const purLabels[3] = {"lblRateUnit1Pur", "lblRateUnit2Pur", "lblRateUnit3Pur"};
    rates(pur, txtRatePur, lblRatePur, purNames, purLabels, QStringLiteral("Rate/Unit"));
    txtSchemeDiscAmt = field(pur, QStringLiteral("Schem Amt(Disc value)"), "txtSchemeDiscAmt", &Terms::schemeDiscAmt);
    txtSchemeDiscRate1 = field(pur, QStringLiteral("Schem % 1"), "txtSchemeDiscRate1", &Terms::schemeDiscRate1);
    txtSchemeDiscRate2 = field(pur, QStringLiteral("Schem % 2"), "txtSchemeDiscRate2", &Terms::schemeDiscRate2);
    txtCDDisc = field(pur, QStringLiteral("CD %"), "txtCDDisc", &Terms::cdDisc);
    // A combo box cannot go into m_fields, so terms and setTerms carry its tax id separately.
    cmbTaxType = named<QComboBox>(this, QStringLiteral("cmbTaxType"));
    row(pur, QStringLiteral("Tax Type"), cmbTaxType);
    txtTaxRate = field(pur, QStringLiteral("Tax Rate"), "txtTaxRate", &Terms::taxRate);
    txtTaxVal = field(pur, QStringLiteral("Tax Val"), "txtTaxVal", &Terms::taxVal);
    txtNetWCD = field(pur, QStringLiteral("Net rate (without CD)"), "txtNetWCD", &Terms::netWCD);
    txtLRate = field(pur, QStringLiteral("Landing rate"), "txtLRate", &Terms::lRate);

    QGridLayout* ret = frame("FrameRet", QStringLiteral("Sale Schem Retaler"));
    txtRMargine = field(ret, QStringLiteral("Ret Margine"), "txtRMargine", &Terms::rMargine);
    static const char* const salNames[3] = {"txtRateUnit1Sal", "txtRateUnit2Sal", "txtRateUnit3Sal"};
    static const char* const salLabels[3] = {"lblRateUnit1Sal", "lblRateUnit2Sal", "lblRateUnit3Sal"};
    rates(ret, txtRateSal, lblRateSal, salNames, salLabels, QStringLiteral("Rate/unit"));
    txtSchemeQtySal = field(ret, QStringLiteral("Schem qty"), "txtSchemeQtySal", &Terms::schemeQtySal);
    txtSchemeFreeSal = field(ret, QStringLiteral("Schem Free"), "txtSchemeFreeSal", &Terms::schemeFreeSal);
    txtSchemeDisc1Sal = field(ret, QStringLiteral("Schem % 1"), "txtSchemeDisc1Sal", &Terms::schemeDisc1Sal);
    txtSchemeDisc2Sal = field(ret, QStringLiteral("Schem % 2"), "txtSchemeDisc2Sal", &Terms::schemeDisc2Sal);

    QGridLayout* ws = frame("FrameWS", QStringLiteral("Sale Schem  Wolsel "));
    txtWMargine = field(ws, QStringLiteral("W Margine"), "txtWMargine", &Terms::wMargine);
    static const char* const wsNames[3] = {"txtRateUnit1SalWS", "txtRateUnit2SalWS", "txtRateUnit3SalWS"};
    static const char* const wsLabels[3] = {"lblRateUnit1SalWS", "lblRateUnit2SalWS", "lblRateUnit3SalWS"};
    rates(ws, txtRateSalWS, lblRateSalWS, wsNames, wsLabels, QStringLiteral("Rate/unit"));
    txtSchemeQtySalWS = field(ws, QStringLiteral("Schem qty"), "txtSchemeQtySalWS", &Terms::schemeQtySalWS);
    txtSchemeFreeWS = field(ws, QStringLiteral("Schem free"), "txtSchemeFreeWS", &Terms::schemeFreeWS);
    txtScheme1DiscWS = field(ws, QStringLiteral("Schem % 1"), "txtScheme1DiscWS", &Terms::scheme1DiscWS);
    txtScheme2DiscWS = field(ws, QStringLiteral("Schem % 2"), "txtScheme2DiscWS", &Terms::scheme2DiscWS);
    outer->addLayout(frames);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdSave = named<QPushButton>(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdUpdate = named<QPushButton>(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdClose = named<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    for (QPushButton* b : {cmdSave, cmdUpdate, cmdClose}) {
        // Push buttons in a QDialog are auto-default, so Enter in a box would otherwise press one
        // of them and could store the row in the middle of typing.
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
    // Links neighbours pairwise, so the position in the list alone decides the tab order. The loop
    // ends one short because the last widget has no successor.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // The margins start at zero and keep that value for a new batch. A stored row found by
    // DispText overwrites them.
    txtRMargine->setText(QStringLiteral("0.00"));
    txtWMargine->setText(QStringLiteral("0.00"));
}

// Fills the dialog from the fields the opener has set. The batch number "New" starts a new batch
// with today as expiry and Save showing; another number goes through DispText, which shows the
// stored row and offers Update.
void FrmBatchdetal::load()
{
    // Filled only while empty, so a second load does not double the tax types.
    if (cmbTaxType->count() == 0)
        for (const TaxType& t : TaxTypes())
            cmbTaxType->addItem(t.name, t.id);
    // Adding the first item to an empty combo box selects it. Clearing the selection makes terms
    // report tax id 0 until a type is chosen.
    cmbTaxType->setCurrentIndex(-1);
    txtItCode->setText(StrPrdCode10);
    txtItName->setText(strPrdName10);
    if (StrBatchNo10 != QLatin1String("New")) {
        // The number must be in the box first, because DispText returns at once when it is empty.
        txtBNo->setText(StrBatchNo10);
        DispText();
        // Runs after DispText so that rates the stored row holds for units the product lacks are
        // cleared again.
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

// Reads the product into m_product, which the rate and margin calculations in leave also use, and
// then names the rate boxes after its units. If the product cannot be read, the earlier m_product
// and the captions stay.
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
                // A failed name lookup does not stop the loop: the caption becomes just "Rate/"
                // and the box stays usable, since the unit itself exists.
                name = MasterLookups::UnitShortName(m_st, id, QStringLiteral("Unit captions"));
            } catch (const DbError& e) {
                error(QStringLiteral("Close btn "), e);
            }
        }
        // The same unit index applies to the purchase, retail and wholesale frames, so one pass
        // sets all three.
        const auto frames = {std::pair{lblRatePur[u], txtRatePur[u]}, std::pair{lblRateSal[u], txtRateSal[u]},
                             std::pair{lblRateSalWS[u], txtRateSalWS[u]}};
        for (const auto& [label, rateBox] : frames) {
            if (id > 0) {
                label->setText(QStringLiteral("Rate/") + name);
            } else {
                // An id of zero or less means the product has no such unit. Its boxes are emptied
                // as well as disabled, because terms reads disabled boxes too.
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

// Shows the row kept for this computer, intTempId and intRow, the same key store writes under.
// When there is no row, the other boxes keep what they hold and no message appears. The buttons
// switch to Update even then, and also after a failed read.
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

// Makes the dialog view-only. Read-only boxes are also passed over by the focus handling in
// eventFilter, so leaving one recalculates nothing. The combo box has no read-only state and is
// disabled.
void FrmBatchdetal::disbleCtrl()
{
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setReadOnly(true);
    cmbTaxType->setEnabled(false);
}

// Takes a snapshot of every entry as the text stands, without checking or converting it. Tax id 0
// stands for no selection.
Terms FrmBatchdetal::terms() const
{
    Terms t;
    for (const auto& [e, member] : m_fields)
        t.*member = e->text();
    for (int u = 0; u < 3; ++u) {
        t.ratePur[u] = txtRatePur[u]->text();
        t.rateSal[u] = txtRateSal[u]->text();
        t.rateSalWS[u] = txtRateSalWS[u]->text();
    }
    t.taxId = cmbTaxType->currentIndex() >= 0 ? cmbTaxType->currentData().toInt() : 0;
    return t;
}

// The reverse of terms. Setting text moves no focus, so writing the boxes does not set off leave
// again.
void FrmBatchdetal::setTerms(const Terms& t)
{
    for (const auto& [e, member] : m_fields)
        e->setText(t.*member);
    for (int u = 0; u < 3; ++u) {
        txtRatePur[u]->setText(t.ratePur[u]);
        txtRateSal[u]->setText(t.rateSal[u]);
        txtRateSalWS[u]->setText(t.rateSalWS[u]);
    }
    // An id that is not in the list gives index -1 from findData, so it shows as no selection and
    // reads back as 0.
    cmbTaxType->setCurrentIndex(t.taxId > 0 ? cmbTaxType->findData(t.taxId) : -1);
}

bool FrmBatchdetal::cmdSave_Click() { return store(QStringLiteral("Cmdsave ")); }

// The row written (a line keeps one row, a second save replaces it), then
// the hand-over and the window closes; nothing is handed over when the row
// could not be written.
bool FrmBatchdetal::store(const QString& label)
{
    // The expiry is checked before anything is written. Focus goes back to the box and the dialog
    // stays open for a correction.
    if (!ExpiryOf(txtExpDate->text())) {
        Msg::show({QStringLiteral("Validation Message"), MsgNoExpiry, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        txtExpDate->setFocus();
        return false;
    }
    // One snapshot serves both the stored row and the hand-over, so the two cannot differ.
    const Terms t = terms();
    try {
        SaveRow(m_st, {ComputerSettings::ComputerName(), intTempId, intRow}, t);
    } catch (const DbError& e) {
        error(label, e);
        return false;
    }
    // The callback is optional. It runs before accept, so the receiver has the terms by the time
    // the dialog reports that it was accepted.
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
    // Read before setTerms overwrites the boxes, since the values to keep exist only there.
    const Terms now = terms();
    t.prdCode = now.prdCode;
    t.prdName = now.prdName;
    t.batchNo = now.batchNo;
    t.taxRate = now.taxRate;
    t.taxVal = now.taxVal;
    t.taxId = MovementTaxId(m.batchTaxKind, lineTaxId);
    setTerms(t);
}

// Shows the terms of a stored movement for viewing. Both buttons are hidden first, so they stay
// hidden when the read fails or finds nothing. lineTaxId, lineTaxRate and lineTaxVal must be set
// before the call.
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
    // showMovement keeps whatever tax rate and value the boxes held, so the line's own figures are
    // put in here.
    txtTaxRate->setText(lineTaxRate);
    txtTaxVal->setText(lineTaxVal);
    if (m->docId == KindRetailInvoice)
        disbleCtrl();
}

// Looks up a typed batch number for the product and, when a movement has it, fills in that
// movement's terms. An unknown number or a failed read leaves the entries alone, so a new batch
// can be typed in freely.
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

// Runs the calculation that belongs to the box being left. The calculations work on a copy of all
// entries, and setTerms at the end shows every value they changed. Boxes with a rule of their own
// must be tested before the general number branch, because they are in m_numbers too.
void FrmBatchdetal::leave(QLineEdit* b)
{
    if (b == txtBNo) {
        txtBNo_Validate();
        return;
    }
    Terms t = terms();
    const QString before = b->text();
    if (b == txtExpDate) {
        // Readable input is rewritten in one form, such as 05/Mar/2024. Unreadable input stays as
        // typed, and store refuses it later.
        if (const std::optional<QDate> d = ExpiryOf(before))
            txtExpDate->setText(d->toString(QStringLiteral("dd/MMM/yyyy")));
        return;
    }
    for (int u = 0; u < 3; ++u)
        if (b == txtRatePur[u]) {
            // Uses m_product, so SetUnitCaptions must have read the product before. Only purchase
            // rates are handled here; sale rates fall through to plain formatting.
            PurRateLeft(m_st, m_product, t, u);
            setTerms(t);
            return;
        }
    if (b == txtSchemeDiscAmt) {
        // m_work is a member handed to the scheme and tax calculations alike, so what one of them
        // leaves in it is there for the next.
        SchemeAmtLeft(t, m_work);
    } else if (b == txtSchemeDiscRate1) {
        SchemeRate1Left(t, m_work);
    } else if (b == txtSchemeDiscRate2) {
        SchemeRate2Left(t, m_work);
    } else if (b == txtTaxRate) {
        TaxRateLeft(t, m_work);
    } else if (b == txtRMargine) {
        // On refusal the changed copy is dropped: the boxes, including the typed margin, stay as
        // they are.
        if (!RetailMarginLeft(m_st, m_product, t)) {
            Msg::info(MsgMargin, QCoreApplication::applicationName());
            return;
        }
    } else if (b == txtWMargine) {
        WholesaleMarginLeft(m_st, m_product, t);
    } else if (m_numbers.contains(b) && b != txtItCode && b != txtItName) {
        // A number box without a rule, such as MRP or a scheme quantity, is only reformatted, and
        // no other box changes.
        b->setText(Format2(Val(before)));
        return;
    } else {
        return;
    }
    setTerms(t);
}

// Watches the boxes made in build. Losing focus runs leave, which also happens when the whole
// window loses activation, so leave may run without an edit. The event then goes on to normal
// handling.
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
        // Keys without text, such as the arrows, pass. Codes 46 to 57 are the point, the slash and
        // the digits, so a minus sign (45) or a letter is swallowed by returning true.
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
        // Handled before QDialog sees the key, since its own answer to Esc is to reject the
        // dialog.
        cmdClose_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
