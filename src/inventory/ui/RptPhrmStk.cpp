#include "inventory/ui/RptPhrmStk.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "inventory/GdnTransferReport.h"
#include "trade/GroupRates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

RptPhrmStk::RptPhrmStk(AppState& st, QWidget* parent)
    : BatchReportFrame(st, parent, QStringLiteral("RptPhrmStk"), QStringLiteral("Product Wise Stock Report"),
                       BatchStockSummary::Table(), QStringLiteral("(ComboDist) "))
{
    QVBoxLayout* root = column();
    DtpFrom = WindowBuild::dateField(this, QStringLiteral("DtpFrom"));
    DtpFrom->setDate(m_st.gdtFrDate);
    DTPFrDt = WindowBuild::dateField(this, QStringLiteral("DTPFrDt"));
    DTPFrDt->setDate(mdlDate::GoToDate(m_st, QDate::currentDate()));
    connect(DTPFrDt, &QLineEdit::editingFinished, this, [this] { clampDate(DTPFrDt); });
    cboGodown = WindowBuild::listField(this, QStringLiteral("CboGdn"), true);
    ListDropDown::install(cboGodown);
    cboGodown->addItem(QStringLiteral("All Godowns"), 0);
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        for (const GroupRates::Named& g : GdnTransferReport::Godowns(m_st))
            cboGodown->addItem(g.name, g.id);
    });
    cboGodown->setCurrentIndex(0);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Bacth No"), txtSrNo);
    form->addRow(QStringLiteral("Expiry Date"), DTPDate);
    form->addRow(QStringLiteral("From Date"), DtpFrom);
    form->addRow(QStringLiteral("Stock As On Date"), DTPFrDt);
    lblAsOn = qobject_cast<QLabel*>(form->labelForField(DTPFrDt));
    form->addRow(QStringLiteral("Godown"), cboGodown);
    root->addLayout(form);
    addUnit(root);
    root->addWidget(makeZeroStock());

    auto* opts = new QGroupBox(QStringLiteral("Report Options"), this);
    auto* optRow = new QHBoxLayout(opts);
    optShort = named<QRadioButton>(opts, QStringLiteral("optShort"), QStringLiteral("Sho&rt"));
    optDetail = named<QRadioButton>(opts, QStringLiteral("optDetail"), QStringLiteral("&Detail"));
    auto* valueBox = new QWidget(opts);
    auto* valueRow = new QHBoxLayout(valueBox);
    OptWValue = named<QRadioButton>(valueBox, QStringLiteral("OptWValue"), QStringLiteral("&Without Value"));
    OptValue = named<QRadioButton>(valueBox, QStringLiteral("OptValue"), QStringLiteral("With &Value"));
    valueRow->addWidget(OptWValue);
    valueRow->addWidget(OptValue);
    optRow->addWidget(optShort);
    optRow->addWidget(optDetail);
    optRow->addWidget(valueBox);
    optShort->setChecked(true);
    OptWValue->setChecked(true);
    root->addWidget(opts);
    auto showAsOn = [this] {
        DTPFrDt->setVisible(optDetail->isChecked());
        if (lblAsOn)
            lblAsOn->setVisible(optDetail->isChecked());
    };
    connect(optDetail, &QRadioButton::toggled, this, showAsOn);
    showAsOn();

    addFileDestination(root, true);
    addCloseButtons(root, QStringLiteral("&Close"), [this] { cmdOk_Click(); });
    resize(468, 560);
}

bool RptPhrmStk::ValidateGodown()
{
    const QString text = cboGodown->currentText().trimmed();
    for (int i = 0; i < cboGodown->count(); ++i) {
        if (cboGodown->itemText(i).trimmed().compare(text, Qt::CaseInsensitive) == 0) {
            cboGodown->setCurrentIndex(i);
            m_gdnId = cboGodown->itemData(i).toInt();
            return true;
        }
    }
    // A typed name that is no godown would otherwise report every godown.
    Msg::validation(QStringLiteral("Godown name not found in the master."));
    cboGodown->setFocus();
    return false;
}

bool RptPhrmStk::Validating()
{
    if (!mdlDate::IsValidDate(m_st, DTPFrDt->date())) {
        DTPFrDt->setFocus();
        return false;
    }
    if (!batchChecks())
        return false;
    return ValidateGodown();
}

BatchStockSummary::Choice RptPhrmStk::choice() const
{
    return {.prdId = chosenProduct(),
            .batchNo = txtSrNo->text(),
            .expiry = DTPDate->date(),
            .frDate = DtpFrom->date(),
            .asOnDate = DTPFrDt->date(),
            .gdnId = m_gdnId,
            .gdnName = cboGodown->currentText(),
            .unitChoice = CboUnit->currentIndex(),
            .zeroStock = ChZeroStk->isChecked()};
}

bool RptPhrmStk::Processing()
{
    const BatchStockSummary::Choice c = choice();
    return populateRun(QStringLiteral("(Processing)  "),
                       [&] { return BatchStockSummary::Rows(c, BatchStockSummary::Build(m_st, c)); });
}

void RptPhrmStk::cmdOk_Click()
{
    if (!Validating())
        return;
    if (!buildAndRequest([this] { return Processing(); }))
        return;
    const QString file = optDetail->isChecked()  ? QStringLiteral("RptPhrmStkDet")
                         : OptValue->isChecked() ? QStringLiteral("RptPhrmStkVal")
                                                 : QStringLiteral("RptPhrmStk");
    setReportFile(file, m_st.gintSqlType == 2,
                  {m_st.gstrMstDb, m_st.gstrYearDb, m_st.gstrYearDb, m_st.gstrMstDb, m_st.gstrMstDb});
    setCompanyFormulas();
    Cr.setFormula(6, QStringLiteral("FrDate= '") +
                         quoted(BatchStockSummary::Heading(choice(), CboUnit->currentText())) + QLatin1Char('\''));
    Cr.runAndReport();
}
