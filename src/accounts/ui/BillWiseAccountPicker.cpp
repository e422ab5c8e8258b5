#include "accounts/ui/BillWiseAccountPicker.h"

#include "accounts/BillWiseRun.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

BillWiseAccountPicker::BillWiseAccountPicker(AppState& st, QWidget* window, bool partiesOnly)
    : QObject(window), m_st(st), m_partiesOnly(partiesOnly)
{
    txtActCode = new QLineEdit(window);
    txtActCode->setObjectName(QStringLiteral("txtActCode"));
    cmbActName = new QComboBox(window);
    cmbActName->setObjectName(QStringLiteral("cmbActName"));
    cmbActName->setEditable(true);
    cmbActName->setInsertPolicy(QComboBox::NoInsert);
    ListDropDown::install(cmbActName);
    for (QObject* o : {static_cast<QObject*>(txtActCode), static_cast<QObject*>(cmbActName),
                       static_cast<QObject*>(cmbActName->lineEdit())})
        o->installEventFilter(this);
}

void BillWiseAccountPicker::Populating()
{
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        const QList<BillWiseRun::Account> list = BillWiseRun::Accounts(*m_st.gcnMst, m_st.gintNewId, m_partiesOnly);
        const QScopedValueRollback busy(m_busy, true);
        cmbActName->clear();
        for (const BillWiseRun::Account& a : list)
            cmbActName->addItem(a.name, a.actId);
        cmbActName->setCurrentIndex(-1);
        cmbActName->setEditText(QString());
    });
}

QString BillWiseAccountPicker::accountName() const { return cmbActName->currentText(); }

void BillWiseAccountPicker::choose(long long actId, bool fromCode)
{
    m_actId = actId;
    Connection& mst = *m_st.gcnMst;
    m_grpId = BillWiseRun::AccountGroup(mst, actId);
    const QScopedValueRollback busy(m_busy, true);
    if (fromCode)
        cmbActName->setEditText(BillWiseRun::AccountName(mst, actId));
    else
        txtActCode->setText(BillWiseRun::AccountCode(mst, actId));
}

bool BillWiseAccountPicker::validateCode()
{
    if (txtActCode->text().isEmpty())
        return true;
    long long id = 0;
    ErrorBox::guardStep(QStringLiteral("(Validating) "), [&] {
        id = BillWiseRun::FindAccountByCode(*m_st.gcnMst, m_st.gintNewId, txtActCode->text(), m_partiesOnly);
        if (id > 0)
            choose(id, true);
    });
    if (id > 0)
        return true;
    Msg::show({QStringLiteral("Validation message"), QStringLiteral("There is no Account with this code!"),
               Msg::Icon::Warning});
    txtActCode->setFocus();
    // Selected once the focus change that was under way has settled.
    QTimer::singleShot(0, txtActCode, &QLineEdit::selectAll);
    return false;
}

bool BillWiseAccountPicker::validateName()
{
    if (cmbActName->currentText().isEmpty()) {
        const QScopedValueRollback busy(m_busy, true);
        txtActCode->clear();
        m_actId = 0;
        m_grpId = 0;
        return true;
    }
    long long id = 0;
    ErrorBox::guardStep(QStringLiteral("(Validating) "), [&] {
        id = BillWiseRun::FindAccountByName(*m_st.gcnMst, m_st.gintNewId, cmbActName->currentText(), m_partiesOnly);
        if (id > 0)
            choose(id, false);
    });
    if (id > 0)
        return true;
    Msg::show({QStringLiteral("Validation message"), QStringLiteral("There is no Account with this name!"),
               Msg::Icon::Warning});
    cmbActName->setFocus();
    return false;
}

bool BillWiseAccountPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // The boxes' texts once went into SQL text: the apostrophe is no key here.
        if (static_cast<QKeyEvent*>(event)->text() == QStringLiteral("'"))
            return true;
        return false;
    }
    if (event->type() != QEvent::FocusOut || m_busy)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return false;
    QWidget* now = QApplication::focusWidget();
    // A box that keeps the focus also keeps its selection: its own focus-out
    // handling, which would clear it, does not run.
    if (watched != txtActCode &&
        (now == cmbActName || now == cmbActName->lineEdit() ||
         (now && cmbActName->view() && (now == cmbActName->view() || now->isAncestorOf(cmbActName->view())))))
        return false;
    // Taking the focus back makes the box it was going to lose it: that is
    // not the user leaving that box.
    const QScopedValueRollback busy(m_busy, true);
    return !(watched == txtActCode ? validateCode() : validateName());
}
