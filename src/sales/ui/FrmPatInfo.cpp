#include "sales/ui/FrmPatInfo.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "sales/PatientInfo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {
constexpr int kLongestName = 48;
}

FrmPatInfo::FrmPatInfo(AppState& st, const QDate& date, int decide, long long patSpId, QWidget* parent)
    : QDialog(parent), intDecide(decide), PatSPId(patSpId), m_st(st), m_date(date)
{
    setObjectName(QStringLiteral("FrmPatInfo"));
    setWindowTitle(QStringLiteral("Patient Info"));
    LblSrNo = named<QLabel>(this, QStringLiteral("LblSrNo"));
    CboDrName = WindowBuild::listField(this, QStringLiteral("CboDrName"), true);
    CboPatName = WindowBuild::listField(this, QStringLiteral("CboPatName"), true);
    TxtAdd1 = named<QLineEdit>(this, QStringLiteral("TxtAdd1"));
    TxtAdd2 = named<QLineEdit>(this, QStringLiteral("TxtAdd2"));
    TxtAdd3 = named<QLineEdit>(this, QStringLiteral("TxtAdd3"));
    TxtCity = named<QLineEdit>(this, QStringLiteral("TxtCity"));
    for (QLineEdit* e : {TxtAdd1, TxtAdd2, TxtAdd3}) {
        e->setMaxLength(100);
        e->installEventFilter(this);
    }
    TxtCity->setMaxLength(30);
    TxtCity->installEventFilter(this);
    for (QComboBox* c : {CboDrName, CboPatName})
        c->lineEdit()->installEventFilter(this);
    cmdSave = WindowBuild::button(this, QStringLiteral("&Save"), QStringLiteral("cmdSave"));
    cmdCancel = WindowBuild::button(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("CustNo :"), LblSrNo);
    form->addRow(QStringLiteral("Doctor's Name :"), CboDrName);
    form->addRow(QStringLiteral("Patient Name :"), CboPatName);
    form->addRow(QStringLiteral("Address :"), TxtAdd1);
    form->addRow(QString(), TxtAdd2);
    form->addRow(QString(), TxtAdd3);
    form->addRow(QStringLiteral("City :"), TxtCity);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(WindowBuild::buttonRow({cmdSave, cmdCancel}));
    connect(cmdSave, &QPushButton::clicked, this, &FrmPatInfo::save);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        blnAddNew = false;
        reject();
    });

    ErrorBox::guardStep(QStringLiteral("Populating Combo "), [&] {
        const PatientInfo::Lists lists = PatientInfo::PopCombo(*m_st.gcnYear);
        CboDrName->addItems(lists.doctors);
        CboPatName->addItems(lists.patients);
    });
    CboDrName->setCurrentIndex(-1);
    CboDrName->setEditText(QString());
    CboPatName->setEditText(QStringLiteral("Walk In"));
    if (intDecide == CounterMode)
        ErrorBox::guardStep(QStringLiteral("Generating No. "), [&] {
            m_shownNo = CounterSlips::CustomerNo(*m_st.gcnDatWk, m_date);
            LblSrNo->setText(QString::number(m_shownNo));
        });
    if (intDecide == BillMode)
        ErrorBox::guardStep(QStringLiteral("Displaying "), [&] {
            CounterSlips::Patient p;
            if (!CounterSlips::FindBillPatient(*m_st.gcnYear, PatSPId, p))
                return;
            CboDrName->setEditText(p.drName);
            CboPatName->setEditText(p.patName);
            TxtAdd1->setText(p.add1);
            TxtAdd2->setText(p.add2);
            TxtAdd3->setText(p.add3);
            TxtCity->setText(p.city);
        });
}

bool FrmPatInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->text() == QStringLiteral("'"))
            return true;
        const bool combo = watched == CboDrName->lineEdit() || watched == CboPatName->lineEdit();
        if (combo && !ke->text().isEmpty() && ke->text().at(0).isPrint() &&
            static_cast<QLineEdit*>(watched)->text().size() > kLongestName)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmPatInfo::save()
{
    if (intDecide == NoMode)
        return;
    if (intDecide == BillMode) {
        const CounterSlips::Patient p{CboPatName->currentText(), CboDrName->currentText(), TxtAdd1->text(),
                                      TxtAdd2->text(),           TxtAdd3->text(),          TxtCity->text()};
        // A bill not saved yet has no row of its own: a row looked up by bill
        // 0 would be a counter customer's. Its save writes the details.
        if (PatSPId > 0 && !ErrorBox::guardStep(QStringLiteral("Saving "), [&] {
                lngSalPatId = CounterSlips::SaveBillPatient(*m_st.gcnYear, PatSPId, m_date, p);
            }))
            return;
        saved = true;
        savedPatient = p;
        return;
    }
    if (CboPatName->currentText().trimmed().isEmpty()) {
        Msg::show({QStringLiteral("Message"), QStringLiteral("Enter Patient Name."), Msg::Icon::Information});
        CboPatName->setFocus();
        return;
    }
    if (CboDrName->currentText().trimmed().isEmpty()) {
        Msg::show({QStringLiteral("Massage"), QStringLiteral("Enter Doctor Name."), Msg::Icon::Information});
        CboDrName->setFocus();
        return;
    }
    const CounterSlips::Patient p{CboPatName->currentText(), CboDrName->currentText(), TxtAdd1->text(),
                                  TxtAdd2->text(),           TxtAdd3->text(),          TxtCity->text()};
    if (!ErrorBox::guardStep(QStringLiteral("Saving "),
                             [&] { made = CounterSlips::MakeSlip(m_st, m_date, p, m_shownNo); }))
        return;
    LblSrNo->setText(QString::number(made.custNo));
    blnAddNew = true;
    accept();
}
