/*
 * Prints a numbered range of saved bills of one kind and prefix in a single run. Ok checks the
 * range, finds the print format of the kind, settles the output once, reads the full list of bills
 * and then prints them one by one. Text mode on the printer sends each bill through the text code,
 * while other choices build a report in the shared request Cr. Each check comes before the reading
 * of the bills, so a refused run prints nothing.
 */
#include "printing/ui/frmContBillPrint.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/ui/WindowBuild.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmContBillPrint::frmContBillPrint(AppState& st, QWidget* parent)
    : ReportWindow(st, parent, {}, QStringLiteral("frmContBillPrint"), QStringLiteral("Contineous Bill Print"))
{
    using WindowBuild::named;
    usePreview();
    optWS = named<QRadioButton>(this, QStringLiteral("optWS"), QStringLiteral("Wholesale"));
    optRetl = named<QRadioButton>(this, QStringLiteral("optRetl"), QStringLiteral("Retail"));
    txtPref = named<QLineEdit>(this, QStringLiteral("txtPref"));
    txtFrNo = named<QLineEdit>(this, QStringLiteral("txtFrNo"));
    txtToNo = named<QLineEdit>(this, QStringLiteral("txtToNo"));
    // Radio buttons exclude each other among siblings of one parent. Adding these two to this
    // widget's layout moves them under it, which keeps their choice apart from other radio buttons
    // in the window.
    auto* kind = new QWidget(this);
    auto* kindRow = new QHBoxLayout(kind);
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->addWidget(optWS);
    kindRow->addWidget(optRetl);
    auto* form = new QFormLayout;
    form->addRow(kind);
    form->addRow(QStringLiteral("Prefix"), txtPref);
    form->addRow(QStringLiteral("From number"), txtFrNo);
    form->addRow(QStringLiteral("To number"), txtToNo);

    auto* formats = new QGroupBox(QStringLiteral("Print formats"), this);
    auto* formatsLay = new QVBoxLayout(formats);
    opt1 = named<QRadioButton>(formats, QStringLiteral("opt1"), QStringLiteral("Default format"));
    opt2 = named<QRadioButton>(formats, QStringLiteral("opt2"), QStringLiteral("Format 2"));
    opt3 = named<QRadioButton>(formats, QStringLiteral("opt3"), QStringLiteral("Loading List"));
    for (QRadioButton* o : {opt1, opt2, opt3})
        formatsLay->addWidget(o);
    fraOutPut = makeOutputChoice({QStringLiteral("fraOutPut"),
                                  QStringLiteral("Out Put"),
                                  {QStringLiteral("&Screen"), QStringLiteral("&Printer"), QStringLiteral("&File")}});
    // The file name box joins the layout that makeOutputChoice gave the frame, so the frame has to
    // exist first.
    fraOutPut->layout()->addWidget(makeFileName(fraOutPut));
    auto* frPrMode =
        WindowBuild::choiceFrame(this, QStringLiteral("frPrMode"), QStringLiteral("Print Mode"),
                                 {{optTextMode, QStringLiteral("optTextMode"), QStringLiteral("Text Mode")},
                                  {optWinMode, QStringLiteral("optWinMode"), QStringLiteral("Window Mode")}},
                                 Qt::Vertical);
    QHBoxLayout* buttons = WindowBuild::okCloseRow(this, cmdOk, cmdClose);

    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addWidget(formats);
    root->addWidget(fraOutPut);
    root->addWidget(frPrMode);
    root->addLayout(buttons);
    // A run is always of one document kind.
    optWS->setChecked(true);
    opt1->setChecked(true);
    optTextMode->setChecked(true);
    resize(445, 449);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

void frmContBillPrint::cmdOk_Click()
{
    const double frNo = LibFun01::Val(txtFrNo->text());
    const double toNo = LibFun01::Val(txtToNo->text());
    // Equal numbers pass, so 5 to 5 is a run of one number, while 5 to 4 is refused.
    if (toNo < frNo) {
        Msg::show({QStringLiteral("VAlidation message"),
                   QStringLiteral("To number should be more than or equal to From number."), Msg::Icon::Warning});
        return;
    }
    // The document id selects the text code, the format row and the bills alike, so it has to be
    // settled before any of them is read.
    const int docId = optRetl->isChecked() ? 210 : 93;
    // Text mode counts just for the printer. With screen or file chosen the run is graphical, even
    // though the Text Mode button is checked by default.
    const bool text = optPrinter->isChecked() && optTextMode->isChecked();
    const QString code = BillPrint::TextCode(m_st, docId);
    const MdlMisc::PrnFrmt row = MdlMisc::GetPrnFrmt(m_st, docId, 1);
    // A text run prints from its code and needs no format file. A graphical run takes its heading
    // from this row whichever of the three formats is chosen.
    if (!text && row.FrmtName.isEmpty()) {
        Msg::validation(
            QStringLiteral("Print format file not set. Got to (Utilities=>Document Print Format Definition) "
                           "and set the print format."));
        return;
    }
    // The destination is set once for the whole run, ahead of the loop, so the user is not asked
    // again for each bill. Giving up here ends the run before any bill is read.
    if (!text) {
        newRequest();
        if (!routeToFileName(Cr))
            return;
    }
    // Formats 3 and 2 have fixed files, and the default takes the file named in the format row.
    // That name may be empty in a text run, which does not use it.
    const QString file = opt3->isChecked()   ? BillPrint::FixedReportFile(3)
                         : opt2->isChecked() ? BillPrint::FixedReportFile(2)
                                             : row.FrmtName;

    QList<BillPrint::RunBill> bills;
    try {
        // The whole list is read before the first bill goes out, so a read error cannot leave a
        // half-printed run.
        bills = BillPrint::RunBills(m_st, docId, txtPref->text().trimmed(), frNo, toNo);
    } catch (const DbError& e) {
        LibFun01::ShowReadError(e, m_st.gcnYear->name());
        return;
    }
    for (const BillPrint::RunBill& b : bills) {
        // Each bill's report says its own amount in words.
        const PrintRequest request = PrintRequest::of(docId, b.spId, b.inputs.dblBilAmt);
        if (text)
            BillPrint::RunTextCode(m_st, request, BillPrint::PhrmBillCodes(), code);
        else
            BillPrint::Print(Cr, [&] {
                // The request is set up again for each bill, with that bill's own inputs, while
                // file and heading stay the same for the run.
                BillPrint::SetReport(Cr, m_st, request, b.inputs, BillPrint::Run::Continuous, file, row.RptHdng);
            });
    }
}
