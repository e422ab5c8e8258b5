#include "accounts/ui/BillWiseAccountWindow.h"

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
    cmbActName->clear();
    fillAccounts();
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
