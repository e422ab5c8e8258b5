/*
 * Takes a period, a patient choice and, in the second mode, a party choice, and starts the
 * cash-credit sales report from them. The mode buttons drive partyMode(), which switches the party
 * box on or off and sets its options. cmdOk_Click() stops if checkPeriod() refuses the dates;
 * otherwise choice() copies the state of the widgets into a plain value that
 * MisRegisters::CashCredit() turns into a job for runJob().
 */
#include "reports/ui/rptSalCsCrPrhm.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

using WindowBuild::named;

rptSalCsCrPrhm::rptSalCsCrPrhm(AppState& st, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QStringLiteral("rptSalCsCrPrhm"), QStringLiteral("Sales Report Cash-Credit"), {})
{
    auto* modes = new QHBoxLayout;
    OptPatient = named<QRadioButton>(this, QStringLiteral("OptPatient"), QStringLiteral("Patient"));
    OptParty = named<QRadioButton>(this, QStringLiteral("OptParty"), QStringLiteral("Patient And PArty"));
    auto* modeGroup = new QButtonGroup(this);
    for (QRadioButton* o : {OptPatient, OptParty}) {
        modes->addWidget(o);
        modeGroup->addButton(o);
    }
    body()->addLayout(modes);
    addNameList({QStringLiteral("fraPatient"), QStringLiteral("Patient"), QStringLiteral("OptPntAll"),
                 QStringLiteral("OptPntSelected"), QStringLiteral("CmbPnt")},
                {}, {fraPatient, OptPntAll, OptPntSelected, CmbPnt});
    addNameList({QStringLiteral("fraParty"), QStringLiteral("Party"), QStringLiteral("OptPrtAll"),
                 QStringLiteral("OptPrtSelected"), QStringLiteral("CmbPrt")},
                {}, {fraParty, OptPrtAll, OptPrtSelected, CmbPrt});
    // A key press may reach the box or its line edit, so both are watched; the boxes have to be
    // editable, or lineEdit() is null.
    for (QComboBox* c : {CmbPnt, CmbPrt}) {
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }

    connect(OptPatient, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            partyMode(false);
    });
    connect(OptParty, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            partyMode(true);
    });
    OptPatient->setChecked(true);
    partyMode(false);
    PopCombo();
}

// Switching on starts with all parties; switching off leaves both options unchecked, which
// choice() reports as Pick::Unset.
void rptSalCsCrPrhm::partyMode(bool on)
{
    fraParty->setEnabled(on);
    auto* group = OptPrtAll->group();
    if (on) {
        group->setExclusive(true);
        OptPrtAll->setChecked(true);
        CmbPrt->setEnabled(false);
        return;
    }
    // In the patient mode neither party option stands.
    group->setExclusive(false);
    // An exclusive group would refuse to uncheck its checked button, so exclusivity is lifted
    // first and restored on switching on.
    OptPrtAll->setChecked(false);
    OptPrtSelected->setChecked(false);
    CmbPrt->setEnabled(false);
}

// The two reads share one guard: if the parties fail, the patients are not read and both boxes
// stay empty; if the patients fail, the parties are still listed.
void rptSalCsCrPrhm::PopCombo()
{
    CmbPrt->clear();
    CmbPnt->clear();
    RegisterLists::Items parties;
    QStringList patients;
    ErrorBox::guard(QStringLiteral("(PopCombo) "), [&] {
        parties = RegisterLists::Parties(m_st);
        patients = RegisterLists::Patients(m_st);
    });
    // Opening-balance difference and closing-stock value are no parties.
    for (const auto& [id, name] : parties)
        if (id != 13 && id != 14)
            CmbPrt->addItem(name, id);
    CmbPnt->addItems(patients);
    CmbPrt->setCurrentIndex(-1);
    CmbPnt->setCurrentIndex(-1);
}

// With 48 characters a key press still passes; with 49 it is swallowed before the box sees it.
bool rptSalCsCrPrhm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        for (QComboBox* c : {CmbPnt, CmbPrt})
            if ((watched == c || watched == c->lineEdit()) && c->currentText().size() > 48)
                return true;
    }
    return RegisterWindow::eventFilter(watched, event);
}

// Both dates are checked against the year before they are compared with each other. A from date
// before the year gets the focus even when the to date is outside as well; the same day in both
// fields passes.
bool rptSalCsCrPrhm::checkPeriod()
{
    const QDate from = DTPFrDt->date(), to = DTPToDt->date();
    if (from < m_st.gdtFrDate || to > m_st.gdtToDate) {
        Msg::validation(QStringLiteral("Out of financial year."));
        (from < m_st.gdtFrDate ? DTPFrDt : DTPToDt)->setFocus();
        return false;
    }
    if (from > to) {
        Msg::show({QCoreApplication::applicationName(), QStringLiteral("To Date should not be smaller than from date"),
                   Msg::Icon::None, Msg::Ok, Msg::Ok});
        return false;
    }
    return true;
}

MisRegisters::CashCreditChoice rptSalCsCrPrhm::choice() const
{
    using MisRegisters::Pick;
    auto pick = [](const QRadioButton* all, const QRadioButton* one) {
        return all->isChecked() ? Pick::All : one->isChecked() ? Pick::Selected : Pick::Unset;
    };
    MisRegisters::CashCreditChoice c;
    c.from = DTPFrDt->date();
    c.to = DTPToDt->date();
    c.mode = OptPatient->isChecked() ? MisRegisters::CashCreditMode::Patient
             : OptParty->isChecked() ? MisRegisters::CashCreditMode::PatientAndParty
                                     : MisRegisters::CashCreditMode::None;
    // The name is copied whichever option is on, so the pick tells whether it was asked for.
    c.patient = pick(OptPntAll, OptPntSelected);
    c.patientName = CmbPnt->currentText();
    c.party = pick(OptPrtAll, OptPrtSelected);
    c.partyName = CmbPrt->currentText();
    return c;
}

void rptSalCsCrPrhm::cmdOk_Click()
{
    if (!checkPeriod())
        return;
    runJob(MisRegisters::CashCredit(m_st, choice()));
}
