#include "inventory/ui/rptStkMntTree.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/FrmTransOpt.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "inventory/GdnTransferReport.h"
#include "inventory/ui/LVWStkMnt.h"
#include "inventory/ui/ProductTreeSelector.h"
#include "masters/ui/MastersUi.h"
#include "trade/GroupRates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

QGroupBox* optionFrame(QWidget* parent, const QString& caption, const QList<QRadioButton*>& options)
{
    auto* frame = new QGroupBox(caption, parent);
    auto* col = new QVBoxLayout(frame);
    for (QRadioButton* o : options) {
        o->setParent(frame);
        col->addWidget(o);
    }
    return frame;
}

}  // namespace

rptStkMntTree::rptStkMntTree(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("rptStkMntTree"), QStringLiteral("Stock Movement Report"),
                       StockMovement::Table())
{
    m_st.gstrStkInTypes.clear();
    m_st.gstrStkOutTypes.clear();

    const auto [left, right] = treeColumns();
    TvwPrd = tree->TvwPrd;
    chSel = tree->chSel;

    optBillFreeQty =
        named<QRadioButton>(this, QStringLiteral("optBillFreeQty"), QStringLiteral("Billed Qty + Free Qty"));
    optBillQty = named<QRadioButton>(this, QStringLiteral("optBillQty"), QStringLiteral("Billed Qty only"));
    optFreeQty = named<QRadioButton>(this, QStringLiteral("optFreeQty"), QStringLiteral("Free Qty only"));
    optBillFreeQty->setChecked(true);
    left->addWidget(optionFrame(this, QStringLiteral("Qty Options"), {optBillFreeQty, optBillQty, optFreeQty}));

    OptMov = named<QRadioButton>(this, QStringLiteral("OptMov"), QStringLiteral("Show Only &Moved Products"));
    OptNonMov =
        named<QRadioButton>(this, QStringLiteral("OptNonMov"), QStringLiteral("S&how Only Non-Moving Products"));
    OptAll = named<QRadioButton>(this, QStringLiteral("OptAll"), QStringLiteral("&Show All Products"));
    right->addWidget(optionFrame(this, QStringLiteral("Movement Options"), {OptMov, OptNonMov, OptAll}));

    right->addWidget(
        stockFilterFrame({QStringLiteral("Show Products with &Zero Closing Stock"),
                          QStringLiteral("Show &Non - Zero Closing Stock Products"),
                          QStringLiteral("Show &All Selected Produtcs"), QStringLiteral("Filter Quantity")}));

    chRate = named<QCheckBox>(this, QStringLiteral("chRate"), QStringLiteral("Print with &Rate"));
    right->addWidget(chRate);
    valueFrame(5);
    chkRateWTax = named<QCheckBox>(FrVal, QStringLiteral("chkRateWTax"), QStringLiteral("Rate Without Tax"));
    FrVal->layout()->addWidget(chkRateWTax);
    FrVal->setEnabled(false);
    right->addWidget(FrVal);
    connect(chRate, &QCheckBox::toggled, FrVal, &QWidget::setEnabled);

    ChkSalQty = named<QCheckBox>(this, QStringLiteral("ChkSalQty"), QStringLiteral("Sales &Quantity"));
    chkSpec = named<QCheckBox>(this, QStringLiteral("chkSpec"), QStringLiteral("Display Report as per Specification"));
    CmdTransOpt = WindowBuild::button(this, QStringLiteral("&Transaction Options"), QStringLiteral("CmdTransOpt"));
    right->addWidget(ChkSalQty);
    right->addWidget(chkSpec);
    right->addWidget(CmdTransOpt);

    auto* dia = new QGroupBox(QStringLiteral("Diagnostic Center"), this);
    auto* diaForm = new QFormLayout(dia);
    chkGenStkRptForDia = named<QCheckBox>(dia, QStringLiteral("chkGenStkRptForDia"),
                                          QStringLiteral("&Generate stock report for Diagnostic center"));
    cmbMGodown = WindowBuild::listField(dia, QStringLiteral("cmbMGodown"), false);
    cmbLabGodown = WindowBuild::listField(dia, QStringLiteral("cmbLabGodown"), false);
    diaForm->addRow(chkGenStkRptForDia);
    diaForm->addRow(QStringLiteral("Main Godown"), cmbMGodown);
    diaForm->addRow(QStringLiteral("Lab Godown"), cmbLabGodown);
    ListDropDown::install(cmbMGodown);
    ListDropDown::install(cmbLabGodown);
    cmbMGodown->setEnabled(false);
    cmbLabGodown->setEnabled(false);
    right->addWidget(dia);
    connect(chkGenStkRptForDia, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        cmbMGodown->setEnabled(true);
        cmbLabGodown->setEnabled(true);
        cmbMGodown->setFocus();
    });

    right->addWidget(
        numberedDestination({QStringLiteral("&Screen"), QStringLiteral("&Print Preview"), QStringLiteral("&File")}));
    txtFileName = named<QLineEdit>(this, QStringLiteral("txtFileName"));
    txtFileName->hide();
    addPictureAndClose(right);

    ErrorBox::guardStep(QStringLiteral("Populating "), [&] {
        for (const GroupRates::Named& g : GdnTransferReport::Godowns(m_st)) {
            cmbMGodown->addItem(g.name, g.id);
            cmbLabGodown->addItem(g.name, g.id);
        }
    });
    cmbMGodown->setCurrentIndex(-1);
    cmbLabGodown->setCurrentIndex(-1);
    OptAll->setChecked(true);

    connect(CmdTransOpt, &QPushButton::clicked, this, &rptStkMntTree::CmdTransOpt_Click);
    connect(cmdOk, &QPushButton::clicked, this, &rptStkMntTree::cmdOk_Click);
    resize(767, 562);
}

bool rptStkMntTree::Validating()
{
    if (m_st.gstrStkInTypes.isEmpty() && m_st.gstrStkOutTypes.isEmpty()) {
        const auto [in, out] = StockMovement::TransactionTypes(m_st.gstrStkInTypes, m_st.gstrStkOutTypes);
        m_st.gstrStkInTypes = in;
        m_st.gstrStkOutTypes = out;
    }
    if (!mdlDate::IsValidDate(m_st, dtpStartDate->date())) {
        dtpStartDate->setFocus();
        return false;
    }
    if (!mdlDate::IsValidDate(m_st, dtpEndDate->date()))
        return false;
    if (dtpStartDate->date() > dtpEndDate->date()) {
        Msg::validation(QStringLiteral("Start Date can not be greater than End Date"));
        return false;
    }
    if (CboGdn->isEnabled() && !CboGdn->currentText().trimmed().isEmpty() && !CboGdn_Validate())
        return false;
    if (OptGdn1->isChecked() && gdnId() == 0) {
        Msg::show({QStringLiteral("Message.."), QStringLiteral("Please select Godown"), Msg::Icon::Information});
        CboGdn->setFocus();
        return false;
    }
    if (chkGenStkRptForDia->isChecked()) {
        for (auto [list, text] : {std::pair{cmbMGodown, "Please Select Main Godown."},
                                  std::pair{cmbLabGodown, "Please Select Lab Godown."}}) {
            if (list->currentIndex() < 0) {
                Msg::show({QStringLiteral("validation Message"), QString::fromLatin1(text), Msg::Icon::Information});
                list->setFocus();
                return false;
            }
        }
    }
    return true;
}

StockMovement::Choice rptStkMntTree::choice() const
{
    StockMovement::Choice c;
    c.frDate = dtpStartDate->date();
    c.toDate = dtpEndDate->date();
    c.subGroups = tree->selectedGroups();
    c.sourceId = cmbSource->currentText().trimmed().isEmpty() ? 0 : sourceId();
    c.gdnId = gdnId();
    c.unitChoice = CboUnit->currentIndex();
    c.mode = optBillQty->isChecked() ? 1 : optFreeQty->isChecked() ? 2 : 0;
    c.inTypes = m_st.gstrStkInTypes;
    c.outTypes = m_st.gstrStkOutTypes;
    c.stock = stockFilter();
    c.compare = stockCompare();
    c.quantity = filterQty();
    c.moves = OptMov->isChecked()      ? StockMovement::MoveFilter::Moved
              : OptNonMov->isChecked() ? StockMovement::MoveFilter::NonMoving
                                       : StockMovement::MoveFilter::All;
    c.withRate = chRate->isChecked();
    c.basis = basis();
    c.salesQty = ChkSalQty->isChecked();
    c.diagnostic = chkGenStkRptForDia->isChecked();
    c.mainGdnId = cmbMGodown->currentData().toInt();
    c.labGdnId = cmbLabGodown->currentData().toInt();
    return c;
}

bool rptStkMntTree::InsertStockRecord()
{
    return populateRun(QStringLiteral("Insert Stock Record "),
                       [&] { return StockMovement::Rows(StockMovement::Build(m_st, choice())); });
}

void rptStkMntTree::CmdTransOpt_Click()
{
    FrmTransOpt dlg(m_st, this);
    if (runTransOpt)
        runTransOpt(dlg);
    else
        dlg.exec();
}

QString rptStkMntTree::reportFile() const
{
    if (chkSpec->isChecked())
        return ChkSalQty->isChecked() ? QStringLiteral("rptStkMntSalQtySpec")
               : chRate->isChecked()  ? QStringLiteral("rptStkMntSpecVal")
                                      : QStringLiteral("rptStkMntSpec");
    if (ChkSalQty->isChecked())
        return QStringLiteral("RptStkMntSalQty");
    return chRate->isChecked() ? QStringLiteral("rptStkMntValue") : QStringLiteral("rptStkMnt");
}

void rptStkMntTree::cmdOk_Click()
{
    if (!startTreeOk([this] { return Validating(); }))
        return;
    const bool built = InsertStockRecord();
    PrgBar->hide();
    Picture1->clear();
    if (!built)
        return;

    if (optScreen->isChecked()) {
        if (m_list)
            m_list->close();
        ErrorBox::guardStep(QStringLiteral("Printing "), [&] {
            auto* list = new LVWStkMnt(m_st, this);
            list->setAttribute(Qt::WA_DeleteOnClose);
            m_list = list;
            MastersUi::showWindow(m_st, list);
        });
        return;
    }

    startRequest(nullptr);
    Cr.setDestination(optFile->isChecked() ? ReportRequest::Destination::File : ReportRequest::Destination::Window);
    if (optFile->isChecked()) {
        Cr.setPrintFileType(2);
        Cr.setPrintFileName(QStringLiteral("StockMVRpt.txt"));
    }
    const bool server = m_st.gintSqlType != 1;
    const QStringList dataFiles{m_st.gstrMstDb, m_st.gstrMstDb, m_st.gstrMstDb, m_st.gstrDatWkDb, m_st.gstrMstDb};
    if (chkGenStkRptForDia->isChecked() && !chkSpec->isChecked()) {
        // One file serves both back ends.
        Cr.setReportFileName(QStringLiteral("\\rptStkDiagnostic.rpt"));
        if (!server) {
            Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
            for (int i = 0; i < dataFiles.size(); ++i)
                Cr.setDataFile(i, dataFiles.at(i));
        }
    } else {
        setReportFile(reportFile(), server, dataFiles);
    }
    Cr.setFormula(0, dateValues());
    setCompanyFormulas();
    const QString source = choice().sourceId > 0 ? cmbSource->currentText().trimmed() : QStringLiteral("All");
    Cr.setFormula(6, QStringLiteral("PrdSource= 'Source/Supplier of the Product: ") + quoted(source) +
                         QLatin1Char('\'') + godownFormula());
    Cr.runAndReport();
}
