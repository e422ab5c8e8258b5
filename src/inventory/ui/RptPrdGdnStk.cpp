#include "inventory/ui/RptPrdGdnStk.h"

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

RptPrdGdnStk::RptPrdGdnStk(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptPrdGdnStk"), QStringLiteral("Product Stock"),
                       GodownStock::Table())
{
    auto* root = new QVBoxLayout(this);
    auto* dates = new QFormLayout;
    addDatePair(dates, dtpFrDt, QStringLiteral("dtpFrDt"), QStringLiteral("From Date :"), dtpToDt,
                QStringLiteral("dtpToDt"), QStringLiteral("To Date :"));
    root->addLayout(dates);

    auto* kind = new QGroupBox(QStringLiteral("Report"), this);
    OptPrdGr = named<QRadioButton>(kind, QStringLiteral("OptPrdGr"), QStringLiteral("Product Wise Godown Stock"));
    OptGdnGr = named<QRadioButton>(kind, QStringLiteral("OptGdnGr"), QStringLiteral("Godown Wise Product Stock"));
    auto* kindRow = new QHBoxLayout(kind);
    kindRow->addWidget(OptPrdGr);
    kindRow->addWidget(OptGdnGr);
    OptGdnGr->setChecked(true);
    root->addWidget(kind);

    root->addWidget(productGroupFrame(QStringLiteral("Validating ")));
    root->addWidget(godownFrame());
    addUnit(root);
    root->addWidget(valueFrame(4));
    addDestinationWithFile(root);
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    addCloseButtons(root, QStringLiteral("C&lose"), [this] { cmdOk_Click(); });
    resize(558, 520);
}

bool RptPrdGdnStk::Validating()
{
    if (cmbPrdGrp->isEnabled() && cmbPrdGrp->isAncestorOf(QApplication::focusWidget()) && !cmbPrdGrp_Validate())
        return false;
    if (CboGdn->isEnabled() && !CboGdn_Validate())
        return false;
    if (!mdlDate::IsValidDate(m_st, dtpFrDt->date()) || !mdlDate::IsValidDate(m_st, dtpToDt->date()))
        return false;
    if (dtpFrDt->date() > dtpToDt->date()) {
        Msg::show({QString(), QStringLiteral("From Date Should not be Greater than To Date"), Msg::Icon::None});
        return false;
    }
    if (OptPrd1->isChecked() && prdGrpId() == 0) {
        Msg::show({QStringLiteral("Message.."), QStringLiteral("Please select product group"), Msg::Icon::Information});
        cmbPrdGrp->setFocus();
        return false;
    }
    if (OptGdn1->isChecked() && gdnId() == 0) {
        Msg::show({QStringLiteral("Message.."), QStringLiteral("Please select Godown"), Msg::Icon::Information});
        CboGdn->setFocus();
        return false;
    }
    return true;
}

GodownStock::Choice RptPrdGdnStk::choice() const
{
    return {.frDate = dtpFrDt->date(),
            .toDate = dtpToDt->date(),
            .prdGrpId = prdGrpId(),
            .gdnId = gdnId(),
            .unitChoice = CboUnit->currentIndex(),
            .basis = basis(),
            .byGodown = OptGdnGr->isChecked()};
}

bool RptPrdGdnStk::PopStkMntGdn()
{
    return populateRun(QStringLiteral("Populating "),
                       [&] { return GodownStock::Rows(GodownStock::Build(m_st, choice())); });
}

void RptPrdGdnStk::cmdOk_Click()
{
    if (!Validating())
        return;
    if (!buildAndRequest([this] { return PopStkMntGdn(); }))
        return;
    setCompanyFormulas();
    Cr.setFormula(6, QStringLiteral("DateRange= 'From ") + dtpFrDt->date().toString(QStringLiteral("dd-MM-yyyy")) +
                         QStringLiteral(" To ") + dtpToDt->date().toString(QStringLiteral("dd-MM-yyyy")) +
                         QLatin1Char('\''));
    setReportFile(OptGdnGr->isChecked() ? QStringLiteral("RptGdnPrdStk") : QStringLiteral("RptPrdGdnStk"),
                  m_st.gintSqlType != 1, {m_st.gstrMstDb, m_st.gstrMstDb, m_st.gstrDatWkDb});
    Cr.runAndReport();
    PrgBar->setMaximum(1);
}
