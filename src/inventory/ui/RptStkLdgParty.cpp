#include "inventory/ui/RptStkLdgParty.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using WindowBuild::named;

RptStkLdgParty::RptStkLdgParty(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptStkLdgParty"), QStringLiteral("Party Wise Stock Ledger Report"),
                       StockLedger::Table())
{
    auto* root = new QVBoxLayout(this);
    TxtParty = named<QLineEdit>(this, QStringLiteral("TxtParty"));
    CmbParty = WindowBuild::listField(this, QStringLiteral("CmbParty"), true);
    ListDropDown::install(CmbParty);
    ErrorBox::guardStep(QStringLiteral("(FillCombo) "), [&] {
        for (const auto& [id, name] : PartyLedger::Parties(m_st))
            CmbParty->addItem(name, id);
    });
    CmbParty->setEditText(QString());
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(TxtParty);
    partyRow->addWidget(CmbParty, 1);
    auto* partyForm = new QFormLayout;
    partyForm->addRow(QStringLiteral("Party"), partyRow);
    root->addLayout(partyForm);
    TxtParty->installEventFilter(this);
    CmbParty->installEventFilter(this);

    auto* prdFrame = new QGroupBox(QStringLiteral("Product"), this);
    OptPrd0 = named<QRadioButton>(prdFrame, QStringLiteral("OptPrd0"), QStringLiteral("All"));
    OptPrd1 = named<QRadioButton>(prdFrame, QStringLiteral("OptPrd1"), QStringLiteral("Selected"));
    auto* prdCol = new QVBoxLayout(prdFrame);
    auto* prdOpts = new QHBoxLayout;
    prdOpts->addWidget(OptPrd0);
    prdOpts->addWidget(OptPrd1);
    prdCol->addLayout(prdOpts);
    addProduct(prdCol, QStringLiteral("&Advance Search ..."));
    root->addWidget(prdFrame);
    root->addWidget(godownFrame());
    addUnit(root);
    addDates(root);
    root->addWidget(destinationFrame());
    addButtons(root);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(OptPrd0, &QRadioButton::toggled, this, [this] { optPrd_Click(); });
    OptPrd0->setChecked(true);
    optPrd_Click();
    resize(502, 420);
}

void RptStkLdgParty::optPrd_Click()
{
    const bool selected = OptPrd1->isChecked();
    txtPrdId->setEnabled(selected);
    cboProduct->setEnabled(selected);
    if (!selected) {
        txtPrdId->clear();
        cboProduct->setEditText(QString());
        cboProduct_Validate();  // empties the product id
    }
}

bool RptStkLdgParty::CmbParty_Validate()
{
    const QString name = CmbParty->currentText();
    if (name.trimmed().isEmpty()) {
        TxtParty->clear();
        m_partyId = 0;
        return true;
    }
    long long id = 0;
    QString code;
    ErrorBox::guardStep(QStringLiteral("(Party Validating) "), [&] {
        id = PartyLedger::PartyByName(m_st, name);
        if (id > 0)
            code = PartyLedger::PartyCode(m_st, id);
    });
    if (id <= 0) {
        Msg::validation(QStringLiteral("There is no party with this name."));
        CmbParty->setFocus();
        return false;
    }
    m_partyId = id;
    TxtParty->setText(code);
    return true;
}

bool RptStkLdgParty::TxtParty_Validate()
{
    const QString code = TxtParty->text();
    if (code.trimmed().isEmpty())
        return true;
    long long id = 0;
    QString name;
    ErrorBox::guardStep(QStringLiteral("(Patry Validating) "), [&] {
        id = PartyLedger::PartyByCode(m_st, code);
        if (id > 0)
            name = PartyLedger::PartyName(m_st, id);
    });
    if (id <= 0) {
        Msg::show({QString(), QStringLiteral("There is no party with this code."), Msg::Icon::None});
        // A party of another group empties the choice; an unknown code keeps it.
        if (id < 0) {
            m_partyId = 0;
            CmbParty->setEditText(QString());
        }
        TxtParty->setFocus();
        return false;
    }
    m_partyId = id;
    ListDropDown::showEntry(CmbParty, QVariant::fromValue(id), name);
    return true;
}

bool RptStkLdgParty::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == TxtParty || watched == CmbParty) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Apostrophe)
        return true;
    if (event->type() == QEvent::FocusOut && !leaving() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        auto later = [](QWidget* w) { QTimer::singleShot(0, w, [w] { w->setFocus(); }); };
        if (watched == TxtParty && !TxtParty_Validate())
            later(TxtParty);
        else if (watched == CmbParty && !ListDropDown::focusInDroppedList(QApplication::focusWidget(), {CmbParty}) &&
                 !CmbParty_Validate())
            later(CmbParty);
    }
    return StockReportFrame::eventFilter(watched, event);
}

bool RptStkLdgParty::Validate()
{
    if (TxtParty->hasFocus() && !TxtParty_Validate())
        return false;
    if (CmbParty->isAncestorOf(QApplication::focusWidget()) && !CmbParty_Validate())
        return false;
    if (txtPrdId->hasFocus() && !txtPrdId_Validate())
        return false;
    if (cboProduct->isAncestorOf(QApplication::focusWidget()) && !cboProduct_Validate())
        return false;
    if (CboGdn->isEnabled() && !CboGdn_Validate())
        return false;
    auto refuse = [](const QString& text, const QString& title, QWidget* focus) {
        Msg::show({title, text, Msg::Icon::Information});
        if (focus)
            focus->setFocus();
        return false;
    };
    if (m_partyId <= 0)
        return refuse(QStringLiteral("Select the party."), QStringLiteral("Validation Message"), CmbParty);
    if (OptPrd1->isChecked() && prdId() == 0)
        return refuse(QStringLiteral("Please select a product for Ledger"), QStringLiteral("Message.."), cboProduct);
    if (OptGdn1->isChecked() && gdnId() == 0)
        return refuse(QStringLiteral("Please select Godown"), QStringLiteral("Message.."), CboGdn);
    if (!datesValid())
        return false;
    if (dtpStartDate->date() > dtpEndDate->date())
        return refuse(QStringLiteral("Start Date should not be greater than end date"), QStringLiteral("Billing.."),
                      nullptr);
    return true;
}

PartyLedger::Choice RptStkLdgParty::choice() const
{
    return {.partyId = m_partyId,
            .partyName = CmbParty->currentText(),
            .prdId = OptPrd1->isChecked() ? prdId() : 0,
            .frDate = dtpStartDate->date(),
            .toDate = dtpEndDate->date(),
            .gdnId = gdnId(),
            .unitChoice = CboUnit->currentIndex()};
}

bool RptStkLdgParty::InsertStockRecord()
{
    return populateRun(QStringLiteral("(InsertStockRecord) "),
                       [&] { return PartyLedger::Rows(PartyLedger::Build(m_st, choice())); });
}

void RptStkLdgParty::cmdOk_Click()
{
    if (!startLedger([this] { return Validate(); }, [this] { return InsertStockRecord(); }))
        return;
    setReportFile(QStringLiteral("RptStkLdgrPrty"), m_st.gintSqlType != 1, {m_st.gstrDatWkDb});
    if (optFile->isChecked()) {
        Cr.setPrintFileType(17);
        Cr.setPrintFileName(QStringLiteral("\\RptStkLdgrPrty.txt"));
    }
    Cr.setFormula(0, QStringLiteral("DateValues = 'From date : ") +
                         dtpStartDate->date().toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral("    To Date : ") + dtpEndDate->date().toString(QStringLiteral("dd/MM/yyyy")) +
                         QLatin1Char('\'') + godownFormula());
    setCompanyFormulas();
    Cr.runAndReport();
    PrgBar->hide();
}
