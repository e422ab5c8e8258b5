#include "inventory/ui/RptStkPosTree.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"
#include "inventory/ui/ProductTreeSelector.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

RptStkPosTree::RptStkPosTree(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptStkPosTree"), QStringLiteral("Stock Position Report"),
                       StockPosition::Table())
{
    auto* left = new QVBoxLayout;
    dtpDate = WindowBuild::dateField(this, QStringLiteral("dtpDate"));
    dtpDate->setDate(mdlDate::GoToDate(m_st, QDate::currentDate()));
    connect(dtpDate, &QLineEdit::editingFinished, this, [this] { clampDate(dtpDate); });
    auto* dateRow = new QFormLayout;
    dateRow->addRow(QStringLiteral("As On Date :"), dtpDate);
    left->addLayout(dateRow);
    tree = new ProductTreeSelector(st, this);
    tree->chSel->setChecked(true);
    left->addWidget(tree, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(godownFrame());
    addUnit(right);
    addSource(right);
    right->addWidget(stockFilterFrame(
        {QStringLiteral("Show Products with &Zero Stock"), QStringLiteral("Show &Non - Zero Stock Products"),
         QStringLiteral("Show &All Selected Produtcs"), QStringLiteral("Filter Quantity")}));
    chkSpec = named<QCheckBox>(this, QStringLiteral("chkSpec"), QStringLiteral("Display Report as per Specification"));
    right->addWidget(chkSpec);
    addDestinationWithFile(right, {QStringLiteral("&Screen"), QStringLiteral("&Printer"), QStringLiteral("&File")});
    addPictureAndClose(right);

    auto* root = new QHBoxLayout(this);
    root->addLayout(left, 1);
    root->addLayout(right, 1);
    connect(cmdOk, &QPushButton::clicked, this, &RptStkPosTree::cmdOk_Click);
    resize(730, 455);
}

StockPosition::Choice RptStkPosTree::choice() const
{
    return {.date = dtpDate->date(),
            .subGroups = tree->selectedGroups(),
            .gdnId = gdnId(),
            .unitChoice = CboUnit->currentIndex(),
            .filter = stockFilter(),
            .compare = stockCompare(),
            .qty = filterQty(),
            .sourceId = cmbSource->currentText().trimmed().isEmpty() ? 0 : sourceId()};
}

bool RptStkPosTree::PopStkPos()
{
    PrgBar->setMinimum(0);
    PrgBar->setValue(0);
    return populateRun(QStringLiteral("Populating "),
                       [&] { return StockPosition::Rows(StockPosition::Build(m_st, choice())); });
}

void RptStkPosTree::cmdOk_Click()
{
    if (cmbSource->isAncestorOf(QApplication::focusWidget()) && !cmbSource_Validate())
        return;
    if (CboGdn->isEnabled() && !CboGdn_Validate())
        return;
    Picture1->setText(QStringLiteral("Generating Report. Please Wait ..."));
    const QDate d = dtpDate->date();
    if (d < m_st.gdtFrDate || d > m_st.gdtToDate) {
        Msg::validation(QStringLiteral("Out of financial year."));
        dtpDate->setFocus();
        Picture1->clear();
        return;
    }
    if (OptGdn1->isChecked() && gdnId() == 0) {
        Msg::show({QStringLiteral("Message.."), QStringLiteral("Please select Godown"), Msg::Icon::Information});
        CboGdn->setFocus();
        Picture1->clear();
        return;
    }
    PrgBar->show();
    const bool built = PopStkPos();
    const auto done = [this] {
        PrgBar->hide();
        PrgBar->setMaximum(1);
        Picture1->clear();
    };
    // A file destination without a name is refused after the build; the run stays.
    if (!built || !startRequest(txtFileName)) {
        done();
        return;
    }
    setReportFile(chkSpec->isChecked() ? QStringLiteral("RptStkPosSpec") : QStringLiteral("RptStkPos"),
                  m_st.gintSqlType != 1,
                  {m_st.gstrMstDb, m_st.gstrMstDb, m_st.gstrDatWkDb, m_st.gstrMstDb, m_st.gstrMstDb});
    setCompanyFormulas();
    Cr.setFormula(6, QStringLiteral("RptHdng= 'As On Date ") + d.toString(QStringLiteral("dd/MM/yyyy")) +
                         QLatin1Char('\''));
    const QString source = choice().sourceId > 0 ? cmbSource->currentText().trimmed() : QStringLiteral("All");
    Cr.setFormula(7, QStringLiteral("PrdSource= 'Source of the Product/Supplier : ") + quoted(source) +
                         QLatin1Char('\'') + godownFormula());
    Cr.setFormula(8, QStringLiteral("Note = ''"));
    Cr.runAndReport();
    done();
}
