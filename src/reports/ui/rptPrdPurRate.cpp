/*
 * Fills the purchase-rate rows of a run through PurchaseRates::Fill() and prints the report from
 * them. cmdOk_Click() gets the rows written first, then points the report at runId and runs it;
 * closeEvent() deletes that run. The product name and product code boxes work apart from this:
 * eventFilter() validates a box when it loses the focus, the two _Validate() methods look the
 * other value up, and showOther() writes it to the other box or reports that nothing was found.
 * m_validating keeps the message from setting off a second validation.
 */
#include "reports/ui/rptPrdPurRate.h"

#include "masters/MasterLookups.h"
#include "core/Msg.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "reports/PurchaseRates.h"
#include "reports/RegisterLists.h"
#include "reports/RegisterReport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

RegisterReportWindow::Captions purRateCaptions()
{
    RegisterReportWindow::Captions c;
    c.period = false;
    c.close = QStringLiteral("C&lose");
    c.closeName = QStringLiteral("cmdCancel");
    c.fileName = QStringLiteral("File Name :");
    return c;
}

}  // namespace

rptPrdPurRate::rptPrdPurRate(AppState& st, QWidget* parent)
    : RegisterReportWindow(st, parent, QStringLiteral("rptPrdPurRate"), QStringLiteral("Product Purchase Rate Report"),
                           purRateCaptions())
{
    // No period: the report covers the whole open year.
    dtpfrom->hide();
    // The label is reached through the form layout, which has to be the first item in the layout
    // of the field's parent; otherwise the label stays visible.
    if (auto* form = qobject_cast<QFormLayout*>(dtpfrom->parentWidget()->layout()->itemAt(0)->layout()))
        if (QWidget* label = form->labelForField(dtpfrom))
            label->hide();
    cboProduct = named<QComboBox>(this, QStringLiteral("cboProduct"));
    cboProduct->setEditable(true);
    cboProduct->setInsertPolicy(QComboBox::NoInsert);
    txtPrdId = named<QLineEdit>(this, QStringLiteral("txtPrdId"));
    auto* product = new QFormLayout;
    product->addRow(QStringLiteral("Select Product :"), cboProduct);
    product->addRow(QString(), txtPrdId);
    body()->addLayout(product);
    PrgBar1 = named<QProgressBar>(this, QStringLiteral("PrgBar1"));
    PrgBar1->hide();
    body()->addWidget(PrgBar1);
    lblRpt = named<QLabel>(this, QStringLiteral("lblRpt"));
    lblRpt->setWordWrap(true);
    // The cast is unchecked, so the base window's layout has to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(lblRpt);
    RegisterLists::Items items;
    ErrorBox::guard(QStringLiteral("(Populating) "), [&] { items = RegisterLists::Products(st); });
    for (const auto& [id, name] : items)
        cboProduct->addItem(name, id);
    // The first item added becomes the current one, so the box is emptied here.
    cboProduct->setCurrentIndex(-1);
    cboProduct->installEventFilter(this);
    txtPrdId->installEventFilter(this);
}

// A lookup that fails leaves id at 0 and so ends as not found, with the code box emptied.
bool rptPrdPurRate::cboProduct_Validate()
{
    const QString text = cboProduct->currentText().trimmed();
    if (text.isEmpty()) {
        txtPrdId->clear();
        return true;
    }
    long long id = 0;
    QString code;
    ErrorBox::guard(QStringLiteral("(Validating) "), [&] {
        id = RegisterLists::ProductByName(m_st, text);
        if (id != 0)
            code = MasterLookups::ProductCode(m_st, id);
    });
    return showOther(id, code, QStringLiteral("Product not found."),
                     [this](const QString& t) { txtPrdId->setText(t); });
}

bool rptPrdPurRate::txtPrdId_Validate()
{
    const QString code = txtPrdId->text().trimmed();
    if (code.isEmpty())
        return true;
    long long id = 0;
    QString name;
    ErrorBox::guard(QStringLiteral("(Validating) "),
                    [&] { std::tie(id, name) = MasterLookups::ProductByCode(m_st, code); });
    return showOther(id, name, QStringLiteral("Product Not found"), [this, id](const QString& t) {
        ListDropDown::showEntry(cboProduct, id ? QVariant::fromValue(id) : QVariant(), t);
    });
}

bool rptPrdPurRate::showOther(long long id, QString text, const QString& notFound,
                              const std::function<void(const QString&)>& show)
{
    if (id == 0) {
        // The box keeps the focus; the message's own focus change is no leave.
        m_validating = true;
        Msg::validation(notFound);
        m_validating = false;
        text.clear();
    }
    show(text);
    return id != 0;
}

bool rptPrdPurRate::eventFilter(QObject* watched, QEvent* event)
{
    // Opening the drop-down list or a context menu also takes the focus, with PopupFocusReason;
    // that is no leave, and validating then would test half-typed text.
    if (event->type() == QEvent::FocusOut && !m_validating &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        QWidget* box = watched == cboProduct ? static_cast<QWidget*>(cboProduct)
                       : watched == txtPrdId ? static_cast<QWidget*>(txtPrdId)
                                             : nullptr;
        // Qt is still moving the focus during FocusOut, so setting it back waits for the event
        // loop; with box as context the timer dies with the box.
        if (box && !(box == cboProduct ? cboProduct_Validate() : txtPrdId_Validate()))
            QTimer::singleShot(0, box, [box] { box->setFocus(); });
    }
    // Delayed so that the mouse click that brings the focus does not clear the selection again.
    if (watched == txtPrdId && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtPrdId, [this] { txtPrdId->selectAll(); });
    return RegisterReportWindow::eventFilter(watched, event);
}

void rptPrdPurRate::cmdOk_Click()
{
    if (!prepareRequest())
        return;
    // The "File" destination writes a document.
    Cr.setPrintFileType(17);
    // A range of 0 to 0 shows a busy bar, as Fill() reports no progress here.
    PrgBar1->setRange(0, 0);
    PrgBar1->show();
    // The run replaces the window's last one in one transaction; a failed run keeps nothing.
    const bool filled =
        ErrorBox::guard(QStringLiteral("(Temp) "), [&] { runId = PurchaseRates::Fill(m_st, *m_st.gcnDatWk, runId); });
    if (!filled) {
        PrgBar1->hide();
        return;
    }
    // Limits the report to this run's rows: run 12 gives {TmpPurRate.RunId} = 12.
    Cr.setSelectionFormula(QStringLiteral("{TmpPurRate.RunId} = ") + QString::number(runId));
    // The company's name and address; no phone and no title.
    for (const auto& [slot, text] : RegisterReport::CompanyFormulas(m_st))
        if (slot <= 5)
            Cr.setFormula(slot, text);
    runReport(serverBackEnd() ? QStringLiteral("RptPrdPurRateSQL.rpt") : QStringLiteral("RptPrdPurRate.rpt"),
              {m_st.gstrDatWkDb, m_st.gstrMstDb, m_st.gstrMstDb});
    lblRpt->setText(Cr.reportPath());
    PrgBar1->hide();
    cmdOk->setEnabled(false);
}

void rptPrdPurRate::closeEvent(QCloseEvent* e)
{
    if (runId != 0)
        // Closing goes on; rows left behind belong to no open run.
        ErrorBox::guard(QStringLiteral("(Unload) "), [&] { PurchaseRates::DeleteRun(*m_st.gcnDatWk, runId); });
    // Reset even after a failed delete, so a second close event does not try again.
    runId = 0;
    RegisterReportWindow::closeEvent(e);
}
