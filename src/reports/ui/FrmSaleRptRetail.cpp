/*
 * Shows retail sales in a list whose columns and rows depend on the report type. The constructor
 * builds the choice fields around the base window's widgets, fills the lists and sets the defaults
 * before it connects the signals. Show first lays out the columns in DesignLv and then reads and
 * shows the rows in PopLv, which takes its filters from choice(). The product is not typed into
 * its field: a key press opens a picker, which answers through lngSelPrdId and strselPrdName, and
 * m_prdId keeps the id that choice() passes on.
 */
#include "reports/ui/FrmSaleRptRetail.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/TabChain.h"
#include "masters/ui/frmSelectPrd.h"
#include "reports/RegisterLists.h"
#include "sales/PatientInfo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using WindowBuild::named;

namespace {
const QString kAll = QStringLiteral("<ALL>");
}  // namespace

FrmSaleRptRetail::FrmSaleRptRetail(AppState& st, QWidget* parent)
    : ShowListWindow(st, parent, QStringLiteral("FrmSaleRptRetail"), QStringLiteral("Sales Report Summary"),
                     {QStringLiteral("dtpFrDate"), QStringLiteral("dtpToDate"), QStringLiteral("Lv"),
                      QStringLiteral("pg"), QStringLiteral("CSV Files"), QStringLiteral("cmdClose"),
                      QStringLiteral("X  C&lose"), false})
{
    // These five point to widgets the base window has already made; they are second names for
    // them, not further widgets.
    dtpFrDate = frDate;
    dtpToDate = toDate;
    Lv = list;
    pg = progress;
    cmdClose = closeButton;
    // A typed patient is read as typed; the account is chosen from its list.
    cmbPat = WindowBuild::listField(this, QStringLiteral("cmbPat"), true);
    cmbAct = WindowBuild::listField(this, QStringLiteral("cmbAct"), false);
    ListDropDown::install(cmbPat);
    ListDropDown::install(cmbAct);
    txtPrd = named<QLineEdit>(this, QStringLiteral("txtPrd"));
    txtPrd->installEventFilter(this);
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("Patient"), cmbPat);
    names->addRow(QStringLiteral("Account"), cmbAct);
    Label6 = named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Product"));
    Label6->setBuddy(txtPrd);
    names->addRow(Label6, txtPrd);
    auto* type = WindowBuild::choiceFrame(this, QStringLiteral("fraType"), QStringLiteral("Report Type"),
                                          {{OptDet, QStringLiteral("OptDet"), QStringLiteral("Detail Report")},
                                           {optSum, QStringLiteral("optSum"), QStringLiteral("Summary Report")}},
                                          Qt::Vertical);
    choices()->addLayout(names, 1);
    choices()->addWidget(type);
    cmdsetPrint = WindowBuild::button(this, QStringLiteral("Printer Set"), QStringLiteral("cmdsetPrint"));
    addPrintButton(cmdsetPrint);
    TabChain::set({dtpToDate, cmbPat, cmbAct, txtPrd, OptDet, optSum, cmdShow});
    resize(952, 615);

    // The picker reports back through frmParent, so that must be set before exec(). As exec()
    // returns only once the dialog is closed, the caller can read lngSelPrdId straight afterwards.
    pickProduct = [this](const QString& seed) {
        frmSelectPrd dlg(m_st, this);
        dlg.frmParent = this;
        dlg.txtPrdSel->setText(seed);
        dlg.exec();
    };
    setUpPrinter = [this](QPrinter& printer) {
        QPrintDialog dlg(&printer, this);
        return dlg.exec() == QDialog::Accepted;
    };

    // The columns come with the first show.
    list->setColumnCount(0);
    // The lists must be filled before index 0 is selected below, since that entry is "<ALL>".
    Popcombo();
    dtpFrDate->setDate(m_st.gdtFrDate);
    dtpToDate->setDate(m_st.gdtToDate);
    optSum->setChecked(true);
    // The toggled signal is connected only further down, so setting optSum does not reach
    // showType() and it is called here directly.
    showType();
    cmbAct->setCurrentIndex(0);
    cmbPat->setCurrentIndex(0);
    txtPrd->setText(kAll);
    m_prdId = 0;
    OptTxtMode->setChecked(true);
    connect(optSum, &QRadioButton::toggled, this, &FrmSaleRptRetail::showType);
    connect(cmdShow, &QPushButton::clicked, this, &FrmSaleRptRetail::cmdShow_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &FrmSaleRptRetail::cmdPrint_Click);
    connect(cmdsetPrint, &QPushButton::clicked, this, &FrmSaleRptRetail::cmdsetPrint_Click);
}

// "<ALL>" is added to both lists ahead of the guarded reads, so each still offers it when a read
// fails. Its account entry carries id 0, the value that stands for no restriction.
void FrmSaleRptRetail::Popcombo()
{
    cmbPat->clear();
    cmbPat->addItem(kAll);
    cmbAct->clear();
    cmbAct->addItem(kAll, 0);
    ErrorBox::guardStep(QStringLiteral("Popcombo"), [&] {
        cmbPat->addItems(PatientInfo::PopCombo(*m_st.gcnYear).patients);
        for (const auto& [id, name] : RegisterLists::Parties(m_st))
            if (id != 13)
                cmbAct->addItem(name, id);
    });
}

// Connected to optSum alone: the two buttons exclude each other, so a change of either one toggles
// it.
void FrmSaleRptRetail::showType()
{
    const bool detail = OptDet->isChecked();
    Label6->setVisible(detail);
    txtPrd->setVisible(detail);
    setWindowTitle(detail ? QStringLiteral("Sales Report Detail") : QStringLiteral("Sales Report Summary"));
}

void FrmSaleRptRetail::DesignLv()
{
    list->clear();
    // With neither type chosen the list is left without columns.
    if (!OptDet->isChecked() && !optSum->isChecked()) {
        setColumns({});
        return;
    }
    setColumns(RetailSales::Columns(OptDet->isChecked()));
}

// The patient goes over as the text in the field, typed or picked, and that may be "<ALL>" itself.
// For the account both the first entry, "<ALL>", and no entry at all (index -1) give 0.
RetailSales::Choice FrmSaleRptRetail::choice() const
{
    RetailSales::Choice c;
    c.frDate = dtpFrDate->date();
    c.toDate = dtpToDate->date();
    c.patient = cmbPat->currentText();
    c.actId = cmbAct->currentIndex() > 0 ? cmbAct->currentData().toLongLong() : 0;
    c.prdId = m_prdId;
    c.detail = OptDet->isChecked();
    return c;
}

void FrmSaleRptRetail::PopLv()
{
    RetailSales::List l;
    // A failed read leaves l without rows, and showRows() below is still called with it. The flag
    // read then keeps "No Record" from following the error message, so that text appears only
    // after a read that succeeded and found nothing.
    const bool read = ErrorBox::guardWith([&] { l = RetailSales::Build(m_st, choice()); },
                                          [](const DbError& e) {
                                              Msg::info(e.userText(QStringLiteral("PopLv"), DbError::Form::Reversed),
                                                        QStringLiteral("Information Message"));
                                          });
    showRows(l.rows, l.totalRow, OptDet->isChecked() ? 7 : 4);
    if (read && l.rows.isEmpty())
        Msg::show({QStringLiteral("Information Message"), QStringLiteral("No Record"), Msg::Icon::Information, Msg::Ok,
                   Msg::Ok});
}

void FrmSaleRptRetail::cmdShow_Click()
{
    // The columns must be in place before the rows: DesignLv clears the list and sets those of the
    // current type.
    DesignLv();
    PopLv();
}

void FrmSaleRptRetail::cmdPrint_Click()
{
    printList(optSum->isChecked() ? QStringLiteral("Sales Report Summary") : QStringLiteral("Sales Report Detail"),
              QStringLiteral("(cmdPrint Click)"));
}

void FrmSaleRptRetail::cmdsetPrint_Click()
{
    QPrinter printer;
    setUpPrinter(printer);
    // The printer's own numbers: paper as the system counts it, 1 upright and 2 across.
    const QPageLayout page = printer.pageLayout();
    // One message box for each value, in turn. For A4 paper upright the second shows 9 and the
    // third 1.
    for (const QString& text : {printer.printerName(), QString::number(page.pageSize().windowsId()),
                                QString::number(page.orientation() == QPageLayout::Landscape ? 2 : 1)})
        Msg::show({QString(), text, Msg::Icon::None, Msg::Ok, Msg::Ok});
}

// Turns one key into the picker's starting text. Backspace gives the present text less its last
// character, so "SOAP" becomes "SOA"; another key gives just its own character in upper case, so
// "s" becomes "S" and the present text is dropped. On an empty field Backspace gives an empty
// seed.
void FrmSaleRptRetail::txtPrd_KeyPress(int key, const QString& text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return;
    const QString seed = key == Qt::Key_Backspace ? txtPrd->text().left(txtPrd->text().size() - 1) : text.toUpper();
    // Cleared before the picker opens, so that closing it without a choice leaves 0 and not the
    // previous product's id.
    lngSelPrdId = 0;
    strselPrdName.clear();
    pickProduct(seed);
    if (lngSelPrdId > 0) {
        txtPrd->setText(strselPrdName);
        m_prdId = lngSelPrdId;
        txtPrd->selectAll();
        cmdShow->setFocus();
    } else {
        // No product picked means all products: an earlier choice is dropped, not restored.
        txtPrd->setText(kAll);
        m_prdId = 0;
    }
}

// Takes Backspace and printable characters away from the field, so these keys open the picker and
// do not edit the text. Control characters such as those of Ctrl+C or Tab are not printable and go
// on to the base filter.
bool FrmSaleRptRetail::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPrd && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int key = ke->key();
        const bool typed = !ke->text().isEmpty() && ke->text().at(0).isPrint();
        if (key == Qt::Key_Backspace || typed) {
            txtPrd_KeyPress(key, ke->text());
            return true;
        }
        // Enter goes straight to the field itself, past the base window's filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return false;
    }
    return ShowListWindow::eventFilter(watched, event);
}
