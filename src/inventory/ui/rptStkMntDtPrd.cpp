#include "inventory/ui/rptStkMntDtPrd.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

rptStkMntDtPrd::rptStkMntDtPrd(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("rptStkMntDtPrd"), QStringLiteral("Stock Ledger"),
                       DateWiseMovement::Table())
{
    auto* root = new QVBoxLayout(this);
    // The dates are checked when Ok is pressed, not when they are left.
    dtpStartDate = WindowBuild::dateField(this, QStringLiteral("dtpStartDate"));
    dtpEndDate = WindowBuild::dateField(this, QStringLiteral("dtpEndDate"));
    dtpStartDate->setDate(m_st.gdtFrDate);
    dtpEndDate->setDate(mdlDate::GoToDate(m_st, QDate::currentDate()));
    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("Start Date :"), dtpStartDate);
    dates->addRow(QStringLiteral("End Date :"), dtpEndDate);
    root->addLayout(dates);
    root->addWidget(godownFrame());
    addUnit(root);

    auto* frame = new QGroupBox(QStringLiteral("    Select Products   "), this);
    auto* col = new QVBoxLayout(frame);
    lvwProducts = named<QTreeWidget>(frame, QStringLiteral("lvwProducts"));
    lvwProducts->setRootIsDecorated(false);
    lvwProducts->setHeaderLabels(
        {QStringLiteral("Prod. Code"), QStringLiteral("Product Name"), QStringLiteral("Product Id")});
    lvwProducts->setColumnWidth(0, 1000 / 15);
    lvwProducts->setColumnWidth(1, 2650 / 15);
    lvwProducts->setColumnHidden(2, true);
    chkSelAll = named<QCheckBox>(frame, QStringLiteral("chkSelAll"), QStringLiteral("Select All"));
    col->addWidget(lvwProducts, 1);
    col->addWidget(chkSelAll);
    root->addWidget(frame, 1);
    root->addWidget(destinationFrame());
    addButtons(root, QStringLiteral("cmdCancel"), QStringLiteral("C&lose"));
    connect(chkSelAll, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < lvwProducts->topLevelItemCount(); ++i)
            lvwProducts->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
    connect(cmdOk, &QPushButton::clicked, this, &rptStkMntDtPrd::cmdOk_Click);
    PopListView();
    resize(625, 403);
}

void rptStkMntDtPrd::PopListView()
{
    QList<DateWiseMovement::Product> products;
    ErrorBox::guardStep(QStringLiteral("(PopListView) "), [&] { products = DateWiseMovement::Products(m_st); });
    for (const DateWiseMovement::Product& p : products) {
        auto* item = new QTreeWidgetItem(lvwProducts, {p.code, p.name, QString::number(p.prdId)});
        item->setCheckState(0, Qt::Unchecked);
    }
}

bool rptStkMntDtPrd::ValidForm()
{
    if (!datesValid())
        return false;
    if (dtpStartDate->date() > dtpEndDate->date()) {
        Msg::show({QStringLiteral("Billing.."), QStringLiteral("Start Date should be less than end date"),
                   Msg::Icon::Information});
        return false;
    }
    if (CboGdn->isEnabled() && !CboGdn->currentText().trimmed().isEmpty() && !CboGdn_Validate())
        return false;
    if (OptGdn1->isChecked() && gdnId() == 0) {
        Msg::validation(QStringLiteral("Select Godown name."));
        CboGdn->setFocus();
        return false;
    }
    return true;
}

DateWiseMovement::Choice rptStkMntDtPrd::choice() const
{
    DateWiseMovement::Choice c;
    c.frDate = dtpStartDate->date();
    c.toDate = dtpEndDate->date();
    c.gdnId = gdnId();
    c.unitChoice = CboUnit->currentIndex();
    for (int i = 0; i < lvwProducts->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwProducts->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            c.products.append({item->text(2).toLongLong(), item->text(0), item->text(1)});
    }
    return c;
}

bool rptStkMntDtPrd::InsertStockRecord()
{
    QList<DateWiseMovement::Row> rows;
    if (!ErrorBox::guardStep(QStringLiteral("(InsertStockRecord) "),
                             [&] { rows = DateWiseMovement::Build(m_st, choice()); }))
        return false;
    PrgBar->setMaximum(std::max(1, lvwProducts->topLevelItemCount()));
    PrgBar->setValue(lvwProducts->topLevelItemCount());
    return replaceRun(QStringLiteral("(InsertStockRecord) "), DateWiseMovement::Rows(rows));
}

void rptStkMntDtPrd::cmdOk_Click()
{
    PrgBar->show();
    if (!ValidForm())
        return;
    if (!InsertStockRecord()) {
        PrgBar->hide();
        return;
    }
    // The run is selected, so another window's or workstation's run never prints here.
    startRequest(nullptr);
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    Cr.setFormula(0, QStringLiteral("DateValues = 'From date : ") + dtpStartDate->date().toString(fmt) +
                         QStringLiteral("  To Date : ") + dtpEndDate->date().toString(fmt) + QLatin1Char('\'') +
                         godownFormula());
    setReportFile(QStringLiteral("rptStkMntDtPrd"), m_st.gintSqlType != 1, {m_st.gstrDatWkDb});
    if (optFile->isChecked()) {
        Cr.setPrintFileType(2);
        Cr.setPrintFileName(QStringLiteral("\\StkLdgr.txt"));
    }
    Cr.runAndReport();
    PrgBar->hide();
}
