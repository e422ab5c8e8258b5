#include "inventory/ui/RptMedExp1.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "stock/ExpiryAgeing.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

RptMedExp1::RptMedExp1(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptMedExp1"), QStringLiteral("Medicine Expiry Report"),
                       ExpiryAgeing::Table())
{
    auto* root = new QVBoxLayout(this);
    auto* onRow = new QHBoxLayout;
    OptOnDt = named<QRadioButton>(this, QStringLiteral("OptOnDt"), QStringLiteral("&As On Date :"));
    DTPDate = WindowBuild::dateField(this, QStringLiteral("DTPDate"));
    DTPDate->setDisplayFormat(QStringLiteral("MMM/yyyy"));
    DTPDate->setDate(mdlDate::GoToDate(m_st, QDate::currentDate()));
    onRow->addWidget(OptOnDt);
    onRow->addWidget(DTPDate);
    root->addLayout(onRow);

    OptInRng = named<QRadioButton>(this, QStringLiteral("OptInRng"),
                                   QStringLiteral("&Medicine Expiring within follwing range :"));
    root->addWidget(OptInRng);
    auto* rangeRow = new QHBoxLayout;
    dtpEx1 = WindowBuild::dateField(this, QStringLiteral("dtpEx1"));
    dtpEx2 = WindowBuild::dateField(this, QStringLiteral("dtpEx2"));
    for (DateField* f : {dtpEx1, dtpEx2}) {
        f->setDisplayFormat(QStringLiteral("MMM/yyyy"));
        f->setAllowEmpty(true);
        f->setDate(QDate());
    }
    rangeRow->addWidget(dtpEx1);
    rangeRow->addWidget(named<QLabel>(this, QStringLiteral("Label7"), QStringLiteral(">= & <=")));
    rangeRow->addWidget(dtpEx2);
    root->addLayout(rangeRow);

    addFileDestination(root, false);
    lblrpt = named<QLabel>(this, QStringLiteral("lblrpt"));
    root->addWidget(lblrpt);
    PrgBar->setObjectName(QStringLiteral("PgBar1"));
    addCloseButtons(root, QStringLiteral("&Close"), [this] { cmdOk_Click(); });
    connect(OptOnDt, &QRadioButton::toggled, this, [this] { OptOnDt_Click(); });
    OptOnDt->setChecked(true);
    OptOnDt_Click();
    resize(435, 334);
}

void RptMedExp1::OptOnDt_Click()
{
    const bool onDate = OptOnDt->isChecked();
    DTPDate->setEnabled(onDate);
    dtpEx1->setEnabled(!onDate);
    dtpEx2->setEnabled(!onDate);
}

ExpiryRange::Choice RptMedExp1::choice() const
{
    return {.date = DTPDate->date(), .onDate = OptOnDt->isChecked(), .first = dtpEx1->date(), .last = dtpEx2->date()};
}

bool RptMedExp1::Validating()
{
    const QString text = ExpiryRange::Check(choice());
    if (text.isEmpty())
        return true;
    Msg::show({QStringLiteral("Message"), text, Msg::Icon::Information});
    dtpEx1->setFocus();
    return false;
}

bool RptMedExp1::Populating()
{
    return populateRun(QStringLiteral("(Populating) "),
                       [&] { return ExpiryRange::Rows(ExpiryRange::Build(m_st, choice())); });
}

void RptMedExp1::cmdOk_Click()
{
    if (!Validating())
        return;
    if (!buildAndRequest([this] { return Populating(); }))
        return;
    setCompanyFormulas();
    setReportFile(QStringLiteral("RptMedExp1"), m_st.gintSqlType != 1,
                  {m_st.gstrYearDb, m_st.gstrYearDb, m_st.gstrDatWkDb, m_st.gstrMstDb, m_st.gstrMstDb, m_st.gstrMstDb,
                   m_st.gstrMstDb});
    Cr.runAndReport();
    lblrpt->setText(Cr.reportFileName());
}
