#include "inventory/ui/RptStkVal.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

RptStkVal::RptStkVal(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptStkVal"), QStringLiteral("Stock Valuation Report"),
                       StockValuation::Table())
{
    auto* root = new QVBoxLayout(this);
    dtpDate = WindowBuild::dateField(this, QStringLiteral("dtpDate"));
    dtpDate->setDate(mdlDate::GoToDate(m_st, QDate::currentDate()));
    connect(dtpDate, &QLineEdit::editingFinished, this, [this] { clampDate(dtpDate); });
    auto* dateRow = new QFormLayout;
    dateRow->addRow(QStringLiteral("Stock Value As On Date :"), dtpDate);
    root->addLayout(dateRow);

    root->addWidget(productGroupFrame());
    root->addWidget(godownFrame());
    addUnit(root);
    root->addWidget(valueFrame(5));
    addDestinationWithFile(root);
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    addCloseButtons(root, QStringLiteral("C&lose"), [this] { cmdOk_Click(); });
    resize(558, 480);
}

StockValuation::Choice RptStkVal::choice() const
{
    return {.date = dtpDate->date(),
            .prdGrpId = prdGrpId(),
            .gdnId = gdnId(),
            .unitChoice = CboUnit->currentIndex(),
            .basis = basis()};
}

bool RptStkVal::PopTempTbl()
{
    return populateRun(QStringLiteral("(PopTempTbl) "),
                       [&] { return StockValuation::Rows(StockValuation::Build(m_st, choice())); });
}

void RptStkVal::cmdOk_Click()
{
    if (cmbPrdGrp->isEnabled() && cmbPrdGrp->isAncestorOf(QApplication::focusWidget()) && !cmbPrdGrp_Validate())
        return;
    if (CboGdn->isEnabled() && !CboGdn_Validate())
        return;
    PrgBar->show();
    const QDate d = dtpDate->date();
    if (d < m_st.gdtFrDate || d > m_st.gdtToDate) {
        Msg::validation(QStringLiteral("Out of financial year."));
        dtpDate->setFocus();
        return;
    }
    if (d > QDate::currentDate()) {
        Msg::show({QString(), QStringLiteral("As on Date is greater than currrent date"), Msg::Icon::None});
        return;
    }
    if (OptGdn1->isChecked() && gdnId() == 0) {
        Msg::show({QStringLiteral("Message.."), QStringLiteral("Please select Godown"), Msg::Icon::Information});
        CboGdn->setFocus();
        return;
    }
    if (!PopTempTbl()) {
        PrgBar->hide();
        return;
    }
    if (!startRequest(txtFileName))
        return;
    setCompanyFormulas();
    Cr.setFormula(6, QStringLiteral("RptHdng= 'Stock Valuation Report As On Date ") +
                         d.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\'') + godownFormula());
    setReportFile(QStringLiteral("RptStkVal"), m_st.gintSqlType != 1,
                  {m_st.gstrMstDb, m_st.gstrMstDb, m_st.gstrDatWkDb});
    Cr.runAndReport();
    PrgBar->hide();
    PrgBar->setMaximum(1);
}
