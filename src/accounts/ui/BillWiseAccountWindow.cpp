#include "accounts/ui/BillWiseAccountWindow.h"

#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

BillWiseAccountWindow::BillWiseAccountWindow(AppState& st, QWidget* parent, const QString& name, const QString& title,
                                             bool partiesOnly)
    : BillWiseReportWindow(st, parent, name, title, QStringLiteral("Account"))
{
    m_partiesOnly = partiesOnly;
    lblRpt = WindowBuild::named<QLabel>(this, QStringLiteral("lblRpt"));
    if (auto* root = qobject_cast<QBoxLayout*>(layout()))
        root->addWidget(lblRpt);
}

void BillWiseAccountWindow::Populating()
{
    QList<QPair<long long, QString>> accounts;
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        for (const BillWiseRun::Account& a : BillWiseRun::Accounts(*m_st.gcnMst, m_st.gintNewId, m_partiesOnly))
            accounts.append({a.actId, a.name});
    });
    cmbActName->clear();
    fillList(accounts);
}

void BillWiseAccountWindow::setAccountName()
{
    Cr.setFormula(7, QStringLiteral("AccountName='") + cmbActName->currentText() + QLatin1Char('\''));
}

void BillWiseAccountWindow::runShown()
{
    lblRpt->setText(Cr.reportPath());
    Cr.runAndReport();
}
