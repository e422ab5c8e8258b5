/*
 * Prints a saved document by one of two routes. The printer with text mode runs the company's text
 * code; the other choices prepare the output, look up the print-format row and run a report, whose
 * file a checked fixed format replaces. The dialog can be shown, or PrintByMode can build one,
 * preset its buttons and call Ok itself. Either way cmdOk_Click reads the choice from the radio
 * buttons.
 */
#include "printing/ui/RptPhrmBill.h"

#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/ui/WindowBuild.h"
#include "printing/TextPrintFile.h"
#include "printing/ui/ReportOutputChoice.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Adding the buttons to the box's layout makes the box their parent. Qt keeps radio buttons
// exclusive among siblings, so each frame holds its own choice without clearing another's.
QGroupBox* frame(QWidget* parent, const QString& caption, std::initializer_list<QRadioButton*> options)
{
    auto* box = new QGroupBox(caption, parent);
    auto* lay = new QVBoxLayout(box);
    for (QRadioButton* o : options)
        lay->addWidget(o);
    return box;
}

}  // namespace

RptPhrmBill::RptPhrmBill(AppState& st, const PrintRequest& request, QWidget* parent)
    : OutputDialog(st, parent, QStringLiteral("RptPhrmBill"), QStringLiteral("Report View")), request(request)
{
    using WindowBuild::named;
    opt1 = named<QRadioButton>(this, QStringLiteral("opt1"), QStringLiteral("Default format"));
    opt2 = named<QRadioButton>(this, QStringLiteral("opt2"), QStringLiteral("Format 2 (RptSalPhrmWS5.rpt)"));
    opt3 = named<QRadioButton>(this, QStringLiteral("opt3"), QStringLiteral("Loading List (RptLoadingList.RPT)"));
    opt4 = named<QRadioButton>(this, QStringLiteral("opt4"), QStringLiteral("Format 3 (rptStokistBill3.rpt)"));
    opt5 = named<QRadioButton>(this, QStringLiteral("opt5"), QStringLiteral("Format 4 (RptSalPhrmWS6.rpt)"));
    auto* root = new QVBoxLayout(this);
    addOutput(root);
    optTextMode = named<QRadioButton>(this, QStringLiteral("optTextMode"), QStringLiteral("Text Mode"));
    optWinMode = named<QRadioButton>(this, QStringLiteral("optWinMode"), QStringLiteral("Window Mode"));
    addOkClose(root, QStringLiteral(">>  &Ok"), QStringLiteral("X  &Close"));
    // The frames last, as the dialog's tab order has them; above and below the output.
    root->insertWidget(0, frame(this, QStringLiteral("Print formats"), {opt1, opt2, opt3, opt4, opt5}));
    QGroupBox* mode = frame(this, QStringLiteral("Print Mode"), {optTextMode, optWinMode});
    lblTextPrinter = named<QLabel>(this, QStringLiteral("lblTextPrinter"));
    lblTextPrinter->setWordWrap(true);
    const QString printer = TextPrintFile::CompanyPrinter(st);
    lblTextPrinter->setText(
        QStringLiteral("Text printer: %1 (Utilities > Company Preferences > Text printer)")
            .arg(printer.isEmpty() ? QStringLiteral("none, the print stays in its file") : printer));
    mode->layout()->addWidget(lblTextPrinter);
    // Index 2 counts the formats frame just put at 0 and the output after it, so this insertion
    // has to come second.
    root->insertWidget(2, mode);
    opt1->setChecked(true);
    // Bills go to the text printer unless the user asks for the report.
    optTextMode->setChecked(true);
    resize(442, 433);
}

void RptPhrmBill::cmdOk_Click()
{
    Cr.reset();
    if (optPrinter->isChecked() && optTextMode->isChecked()) {
        BillPrint::RunTextCode(m_st, request, BillPrint::PhrmBillCodes(), BillPrint::TextCode(m_st, request.docId));
        return;
    }
    if (!fraOutPut->prepare(Cr))
        return;
    // The row is needed even for a fixed format, because its heading goes to the report; with no
    // file name in it nothing prints.
    const MdlMisc::PrnFrmt row = MdlMisc::GetPrnFrmt(m_st, request.docId, 1);
    if (row.FrmtName.isEmpty()) {
        Msg::validation(QStringLiteral("Report file Name not found."));
        return;
    }
    QString file = row.FrmtName;
    // opt1 is left out, so it keeps the company's file. The number comes from the object name:
    // "opt4" without its first three letters gives 4, so renaming a button changes the file asked
    // for.
    for (QRadioButton* o : {opt2, opt3, opt4, opt5})
        if (o->isChecked())
            file = BillPrint::FixedReportFile(o->objectName().mid(3).toInt());
    BillPrint::Print(
        Cr, [&] { BillPrint::SetReport(Cr, m_st, request, inputs, BillPrint::Run::Single, file, row.RptHdng); });
}

void RptPhrmBill::PrintByMode(AppState& st, int mode, const PrintRequest& request, const BillPrint::Inputs& inputs,
                              const QString& caption, QWidget* parent)
{
    RptPhrmBill dlg(st, request, parent);
    dlg.setWindowTitle(caption);
    // Set before either path below, since cmdOk_Click hands these inputs to the report.
    dlg.inputs = inputs;
    if (mode == 3) {
        dlg.exec();
        return;
    }
    (mode == 2 ? dlg.optScreen : dlg.optPrinter)->setChecked(true);
    (mode == 0 ? dlg.optTextMode : dlg.optWinMode)->setChecked(true);
    // The report window of mode 2 stays on the screen after the dialog goes.
    dlg.cmdOk_Click();
}
