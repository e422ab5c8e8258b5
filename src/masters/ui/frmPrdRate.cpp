/*
 * Maintains the dated rates of one product, either general or for a single party. SetProduct
 * chooses the product, fills its units, clears the form through cmdNew_Click and lists the stored
 * rates through fillRates. Selecting a row reads that rate again by its id and passes it to
 * DisplayData, the one place that fills the form. cmdSave_Click goes the other way, from the form
 * into a PrdRateRow, and leaves it to ProductRates::Save to accept or refuse it. m_prdId holds the
 * product and lngPrtyWRateId the rate on display, 0 for a new one.
 */
#include "masters/ui/frmPrdRate.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/TypedNumber.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/PubRec.h"
#include "masters/ProductData.h"
#include "masters/ProductLists.h"
#include "masters/ui/MastersUi.h"
#include "masters/ui/frmSelectPrd.h"
#include "stock/mdlPhrmTmp.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A rate or percentage box: digits and one full stop, in the kind's range.
QLineEdit* rateBox(QWidget* parent, const QString& name, NumberRange::Kind kind)
{
    auto* b = WindowBuild::named<QLineEdit>(parent, name);
    // Allows 0 to 1e12 with up to four decimals. Standard notation keeps out exponents such as
    // 1e5.
    auto* v = new QDoubleValidator(0, 1e12, 4, b);
    v->setNotation(QDoubleValidator::StandardNotation);
    // The C locale makes the full stop the decimal sign whatever the system settings are.
    v->setLocale(QLocale::c());
    b->setValidator(v);
    b->setAlignment(Qt::AlignRight);
    TypedNumber::guard(b, kind);
    return b;
}

// Zero is shown as blank, both in the boxes and in the list.
QString amount(double v) { return v == 0 ? QString() : LibFun01::FormatAmount(v, 2); }

}  // namespace

frmPrdRate::frmPrdRate(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmPrdRate"));
    setWindowTitle(QStringLiteral("Product Rate"));

    txtPrdName = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPrdName"));
    cboUnit = WindowBuild::named<QComboBox>(this, QStringLiteral("cboUnit"));
    DTPDate = WindowBuild::named<DateField>(this, QStringLiteral("DTPDate"));
    DTPDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPDate->setCalendarPopup(true);
    DTPDate->setDate(QDate::currentDate());
    optGeneral = WindowBuild::named<QRadioButton>(this, QStringLiteral("optGeneral"), QStringLiteral("General"));
    optParty = WindowBuild::named<QRadioButton>(this, QStringLiteral("optParty"), QStringLiteral("&Party"));
    optGeneral->setChecked(true);
    cboParty = WindowBuild::named<QComboBox>(this, QStringLiteral("cboParty"));
    // Matches optGeneral, checked just above. The connection that keeps the two in step is made
    // only further down, so the starting state is set by hand.
    cboParty->setEnabled(false);
    using NumberRange::Kind;
    txtPurRate = rateBox(this, QStringLiteral("txtPurRate"), Kind::Rate);
    txtSalRate = rateBox(this, QStringLiteral("txtSalRate"), Kind::Rate);
    txtMRP = rateBox(this, QStringLiteral("txtMRP"), Kind::Rate);
    txtRateA = rateBox(this, QStringLiteral("txtRateA"), Kind::Rate);
    txtDiscRate = rateBox(this, QStringLiteral("txtDiscRate"), Kind::Percent);
    cboTaxType = WindowBuild::named<QComboBox>(this, QStringLiteral("cboTaxType"));
    // The blank entry stands for type 0, so each entry's index equals its type. DisplayData uses
    // index 0 as its fallback.
    cboTaxType->addItem(QString(), 0);
    for (int t = 1; t <= 6; ++t)
        cboTaxType->addItem(mdlPhrmTmp::TaxTypeName(t), t);
    txtTaxRate = rateBox(this, QStringLiteral("txtTaxRate"), Kind::Percent);
    txtSGSTRate = rateBox(this, QStringLiteral("txtSGSTRate"), Kind::Percent);
    txtIGSTRate = rateBox(this, QStringLiteral("txtIGSTRate"), Kind::Percent);
    txtCESSRate = rateBox(this, QStringLiteral("txtCESSRate"), Kind::Percent);
    lvwRate = MastersUi::makeList(this, QStringLiteral("lvwRate"),
                                  {QStringLiteral("Date"), QStringLiteral("Unit"), QStringLiteral("Kind"),
                                   QStringLiteral("Party"), QStringLiteral("Pur. Rate"), QStringLiteral("Sale Rate"),
                                   QStringLiteral("MRP"), QStringLiteral("Tax %"), QStringLiteral("Id")},
                                  {8});
    cmdNew = WindowBuild::button(this, QStringLiteral("&New"), QStringLiteral("cmdNew"));
    cmdSave = WindowBuild::button(this, QStringLiteral("&Save"), QStringLiteral("cmdSave"));
    cmdDelete = WindowBuild::button(this, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"));
    cmdSearch = WindowBuild::button(this, QStringLiteral("Sea&rch"), QStringLiteral("cmdSearch"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));

    auto* grid = new QGridLayout;
    int row = 0;
    // A caption and its field take two grid columns, so field column 1 starts at grid column 2.
    // row is captured by reference, and each ++row below moves the following calls down a line.
    const auto add = [&](const QString& caption, QWidget* w, int col) {
        MastersUi::addCaptioned(grid, row, col * 2, caption, w);
    };
    MastersUi::addCaptioned(grid, row, 0, QStringLiteral("Product"), txtPrdName, 3);
    ++row;
    add(QStringLiteral("&Unit"), cboUnit, 0);
    add(QStringLiteral("Da&te"), DTPDate, 1);
    ++row;
    auto* kind = new QHBoxLayout;
    kind->addWidget(optGeneral);
    kind->addWidget(optParty);
    grid->addLayout(kind, row, 1);
    add(QStringLiteral("Party"), cboParty, 1);
    ++row;
    add(QStringLiteral("Purc&hase Rate"), txtPurRate, 0);
    add(QStringLiteral("Sa&le Rate"), txtSalRate, 1);
    ++row;
    add(QStringLiteral("&MRP"), txtMRP, 0);
    add(QStringLiteral("Rate &A"), txtRateA, 1);
    ++row;
    add(QStringLiteral("Disc&ount %"), txtDiscRate, 0);
    add(QStringLiteral("Tax T&ype"), cboTaxType, 1);
    ++row;
    add(QStringLiteral("Ta&x %"), txtTaxRate, 0);
    add(QStringLiteral("S&GST %"), txtSGSTRate, 1);
    ++row;
    add(QStringLiteral("&IGST %"), txtIGSTRate, 0);
    add(QStringLiteral("C&ESS %"), txtCESSRate, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdSave, cmdDelete, cmdSearch})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addWidget(lvwRate, 1);
    root->addLayout(buttons);
    resize(720, 520);

    // Enter in the product box opens the picker.
    txtPrdName->setProperty("tag", QStringLiteral("NOENTER"));
    // The text box's key events pass through eventFilter, which opens the picker on Enter.
    txtPrdName->installEventFilter(this);
    // Kept as a replaceable member, so the picker can be exchanged without touching eventFilter.
    // This default runs the dialog modally with the typed text, then loads the product if
    // lngSelPrdId is positive.
    pickProduct = [](frmPrdRate& self, const QString& text) {
        frmSelectPrd dlg(self.m_st, &self);
        dlg.frmParent = &self;
        dlg.txtPrdSel->setText(text);
        dlg.exec();
        if (self.lngSelPrdId > 0)
            self.SetProduct(self.lngSelPrdId);
    };
    // Parties have to be loaded before any rates are listed, because fillRates takes the party
    // names from this box.
    loadParties();

    // toggled also fires when the program changes the button, so DisplayData enables or disables
    // the party box through this too.
    connect(optParty, &QRadioButton::toggled, cboParty, &QComboBox::setEnabled);
    connect(lvwRate, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
        // The current item becomes null when the list is emptied, as fillRates does each time.
        if (!it)
            return;
        ErrorBox::guard(QStringLiteral("Product Rate"), [&] {
            // The list holds formatted and partial values, so the full record is read by the id
            // stored in column 8. If there is none, the form stays as it is.
            if (auto r = ProductRates::Rate(*m_st.gcnMst, it->data(8, Qt::UserRole).toLongLong()))
                DisplayData(*r);
        });
    });
    connect(cmdNew, &QPushButton::clicked, this, &frmPrdRate::cmdNew_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmPrdRate::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPrdRate::cmdDelete_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmPrdRate::cmdSearch_Click);
}

void frmPrdRate::loadParties()
{
    cboParty->clear();
    ErrorBox::guard(QStringLiteral("Product Rate"), [&] {
        for (const NamedRow& p : ProductRates::Parties(*m_st.gcnMst, m_st.gintNewId))
            cboParty->addItem(p.name, p.id);
    });
    // Adding the first entry to an empty combo box selects it; without this a party would appear
    // chosen that nobody picked.
    cboParty->setCurrentIndex(-1);
}

void frmPrdRate::SetProduct(long long prdId)
{
    m_prdId = prdId;
    // The units belong to the product, so the old ones go before the new product is read, and a
    // failed load leaves none behind.
    cboUnit->clear();
    ErrorBox::guard(QStringLiteral("Product Rate"), [&] {
        const std::optional<Product> p = ProductData::Load(*m_st.gcnMst, m_st.gintNewId, prdId);
        txtPrdName->setText(p ? p->PrdName : QString());
        if (p) {
            // A product has up to three units; an id of 0 marks an unused one and is skipped.
            for (int u : {p->PrdUnit1Id, p->PrdUnit1Id2, p->PrdUnit1Id3}) {
                if (u > 0)
                    cboUnit->addItem(ProductLists::UnitShortName(*m_st.gcnMst, u), u);
            }
        }
    });
    // Must follow the unit list, since the blank form starts on its first unit.
    cmdNew_Click();
    fillRates();
}

void frmPrdRate::fillRates()
{
    lvwRate->clear();
    if (m_prdId <= 0)
        return;
    ErrorBox::guard(QStringLiteral("Product Rate"), [&] {
        for (const PrdRateRow& r : ProductRates::Rates(*m_st.gcnMst, m_st.gintNewId, m_prdId)) {
            // findData gives -1 for an account not in the box, as for a general rate, and the
            // party column is then blank.
            const int party = cboParty->findData(r.ActId);
            auto* it = new MastersUi::ListItem(QStringList{
                r.RateDate.toString(QStringLiteral("dd/MM/yyyy")), ProductLists::UnitShortName(*m_st.gcnMst, r.UnitId),
                r.RateType == QLatin1String("2") ? QStringLiteral("Party") : QStringLiteral("General"),
                party >= 0 ? cboParty->itemText(party) : QString(), amount(r.PurRate), amount(r.SalRate), amount(r.MRP),
                amount(r.TaxRate), QString::number(r.PrtyWRateId)});
            // Dates shown as dd/MM/yyyy sort wrongly as text: 05/03/2024 would come after
            // 01/04/2024. The sort keys 20240305 and 20240401 put them in the right order.
            it->setData(0, MastersUi::SortRole, r.RateDate.toString(QStringLiteral("yyyyMMdd")));
            // The id is kept as data as well as text; the selection handler and cmdDelete_Click
            // read it from here.
            it->setData(8, Qt::UserRole, r.PrtyWRateId);
            lvwRate->addTopLevelItem(it);
        }
    });
}

void frmPrdRate::DisplayData(const PrdRateRow& r)
{
    lngPrtyWRateId = r.PrtyWRateId;
    // A unit the product does not have gives -1, which leaves the box without a selection.
    cboUnit->setCurrentIndex(cboUnit->findData(r.UnitId));
    DTPDate->setDate(r.RateDate);
    const bool party = r.RateType == QLatin1String("2");
    optParty->setChecked(party);
    // Both buttons need setting: Qt ignores unchecking the active button of an exclusive group, so
    // going back to General works only by checking optGeneral.
    optGeneral->setChecked(!party);
    cboParty->setCurrentIndex(party ? cboParty->findData(r.ActId) : -1);
    txtPurRate->setText(amount(r.PurRate));
    txtSalRate->setText(amount(r.SalRate));
    txtMRP->setText(amount(r.MRP));
    txtRateA->setText(amount(r.RateA));
    txtDiscRate->setText(amount(r.DiscRate));
    // An unknown tax type gives -1, raised to 0 here so that the blank entry is shown.
    cboTaxType->setCurrentIndex(std::max(0, cboTaxType->findData(r.TaxType)));
    txtTaxRate->setText(amount(r.TaxRate));
    txtSGSTRate->setText(amount(r.SGSTRate));
    txtIGSTRate->setText(amount(r.IGSTRate));
    txtCESSRate->setText(amount(r.CESSRate));
}

void frmPrdRate::cmdNew_Click()
{
    // Marks the form as showing no stored rate. DisplayData then sets the same id from the fresh
    // record.
    lngPrtyWRateId = 0;
    PrdRateRow r;
    r.RateDate = QDate::currentDate();
    // With no units loaded the id is 0, and DisplayData finds no entry for it.
    r.UnitId = cboUnit->count() > 0 ? cboUnit->itemData(0).toInt() : 0;
    DisplayData(r);
}

bool frmPrdRate::cmdSave_Click()
{
    PrdRateRow r;
    // The id of the rate on display is not passed along; the record goes to Save with product,
    // unit, date, kind and party beside the amounts.
    r.PrdId = m_prdId;
    r.UnitId = cboUnit->currentData().toInt();
    r.RateDate = DTPDate->date();
    r.RateType = optParty->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
    // A general rate is saved with account 0 even if the disabled box still holds a party. With no
    // party selected the value is 0 as well.
    r.ActId = optParty->isChecked() ? cboParty->currentData().toLongLong() : 0;
    r.PurRate = LibFun01::Val(txtPurRate->text());
    r.SalRate = LibFun01::Val(txtSalRate->text());
    r.MRP = LibFun01::Val(txtMRP->text());
    r.RateA = LibFun01::Val(txtRateA->text());
    r.DiscRate = LibFun01::Val(txtDiscRate->text());
    r.TaxType = cboTaxType->currentData().toInt();
    r.TaxRate = LibFun01::Val(txtTaxRate->text());
    r.SGSTRate = LibFun01::Val(txtSGSTRate->text());
    r.IGSTRate = LibFun01::Val(txtIGSTRate->text());
    r.CESSRate = LibFun01::Val(txtCESSRate->text());
    QString refusal;
    // There are two ways to fail: guard returns false for an error, while a refusal comes back as
    // text and is handled below.
    if (!ErrorBox::guard(QStringLiteral("Product Rate"), [&] { refusal = ProductRates::Save(m_st, r); })) {
        return false;
    }
    if (!refusal.isEmpty()) {
        Msg::validation(refusal);
        // The refusal is recognised by its text, so these comparisons depend on Save returning the
        // very same constants. Any other refusal puts the focus on the purchase rate.
        if (refusal == ProductRates::MsgNoProduct)
            txtPrdName->setFocus();
        else if (refusal == ProductRates::MsgNoParty)
            cboParty->setFocus();
        else
            txtPurRate->setFocus();
        return false;
    }

    // Read from r only after Save has run, so the form now refers to the stored rate.
    lngPrtyWRateId = r.PrtyWRateId;
    fillRates();
    return true;
}

void frmPrdRate::cmdDelete_Click()
{
    QTreeWidgetItem* it = lvwRate->currentItem();
    // Without a selected row nothing is asked, and No is the default answer.
    if (!it ||
        !Msg::ask(QStringLiteral("Do you want to delete this rate?"), QStringLiteral("Confirmation question"), Msg::No))
        return;
    ErrorBox::guard(QStringLiteral("Product Rate"),
                    [&] { ProductRates::Delete(m_st, it->data(8, Qt::UserRole).toLongLong()); });
    // Runs even if the deletion failed, so the list shows what is really stored. The form is
    // cleared afterwards, as it may still show the deleted rate.
    fillRates();
    cmdNew_Click();
}

void frmPrdRate::cmdSearch_Click()
{
    // The search is a hook that may be unset, and it needs a product; in either case the button
    // does nothing.
    if (!searchRate || m_prdId <= 0)
        return;
    searchRate(m_st, *this, m_prdId, cboUnit->currentData().toInt());
    // The hook receives this window, so it can change lngPrtyWRateId. Whatever rate that id names
    // afterwards is displayed; if none is found, the form is left alone.
    ErrorBox::guard(QStringLiteral("Product Rate"), [&] {
        if (auto r = ProductRates::Rate(*m_st.gcnMst, lngPrtyWRateId))
            DisplayData(*r);
    });
}

bool frmPrdRate::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the product box are handled; everything else goes to the base class, so
    // the box still edits normally.
    if (watched == txtPrdName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (pickProduct)
                pickProduct(*this, txtPrdName->text());
            // Focus moves on to the unit even when no product was picked, and the key is consumed
            // so that it has no further effect.
            cboUnit->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
