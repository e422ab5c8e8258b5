/*
 * Prints one voucher either as a text layout or as a report. Ok takes the text route only for
 * printer plus text mode: the company's format code is turned into a layout module, which is then
 * run. Otherwise it prepares the output and fills Cr with the selection, file, company formulas
 * and, for file databases, the data files. The voucher kind in request.docId steers the caption,
 * the selection and the number of data files, so a new kind has to be considered in each of these
 * places.
 */
#include "printing/ui/RptVoucherWP.h"

#include "core/ui/WindowBuild.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "printing/VoucherText.h"
#include "printing/layouts/TextLayouts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

RptVoucherWP::RptVoucherWP(AppState& st, const PrintRequest& request, QWidget* parent)
    : OutputDialog(st, parent, QStringLiteral("RptVoucherWP"), QStringLiteral("Report View"), QSize(331, 240)),
      request(request)
{
    frPrMode = WindowBuild::named<QGroupBox>(this, QStringLiteral("frPrMode"), QStringLiteral("Print Mode"));
    optTextMode =
        WindowBuild::named<QRadioButton>(frPrMode, QStringLiteral("optTextMode"), QStringLiteral("Text Mode"));
    optWinMode =
        WindowBuild::named<QRadioButton>(frPrMode, QStringLiteral("optWinMode"), QStringLiteral("Window Mode"));
    auto* modes = new QHBoxLayout(frPrMode);
    modes->addWidget(optTextMode);
    modes->addWidget(optWinMode);
    // The cast is unchecked: it relies on the base constructor having already installed a
    // QVBoxLayout. Index 0 puts the print mode above what the base added.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, frPrMode);
    setWindowTitle(captionOf(request.docId));

    // Text mode is what a voucher usually prints in; it applies to the
    // printer only.
    optTextMode->setChecked(true);
    for (QRadioButton* o : {optScreen, optPrinter, optFile})
        connect(o, &QRadioButton::toggled, this, [this] { followOutput(); });
    // The toggled signal fires only on a change, so the initial state has to be applied by hand.
    followOutput();
}

QString RptVoucherWP::captionOf(int docId)
{
    switch (docId) {
    case VoucherText::kCashDeposit: return QStringLiteral("Cash Deposit Report");
    case VoucherText::kCashWithdrawal: return QStringLiteral("Cash Withdrawal Report");
    case VoucherText::kReceipt: return QStringLiteral("Receipt Voucher Report");
    case VoucherText::kPayment: return QStringLiteral("Payment Voucher Report");
    case VoucherText::kJournal: return QStringLiteral("Jernal Voucher Report");
    case VoucherText::kDebitNote: return QStringLiteral("Debit Note Report");
    case VoucherText::kCreditNote: return QStringLiteral("Credit Note Report");
    default: return QStringLiteral("Report View");
    }
}

QString RptVoucherWP::selectionOf(int docId, long long file1Id)
{
    // Receipt 42 gives "{File1.File1Id} = 42 and {File1.File1Id} = {File2.File1Id}"; a cash
    // withdrawal with the same id stops after the 42.
    const QString own = QStringLiteral("{File1.File1Id} = ") + QString::number(file1Id);
    if (docId == VoucherText::kCashDeposit)
        return own + QStringLiteral(" and {File1.File1Id} = {File4.File1Id}");
    if (docId == VoucherText::kCashWithdrawal)
        return own;
    return own + QStringLiteral(" and {File1.File1Id} = {File2.File1Id}");
}

QString RptVoucherWP::layoutOf(const QString& code)
{
    if (code == QStringLiteral("8") || code == QStringLiteral("55"))
        return QStringLiteral("MdlLotPrint8X6");
    if (code == QStringLiteral("9"))
        return QStringLiteral("MdlLotPrint5X6");
    return {};
}

void RptVoucherWP::showEvent(QShowEvent* e)
{
    setWindowTitle(captionOf(request.docId));
    OutputDialog::showEvent(e);
}

void RptVoucherWP::followOutput()
{
    // Disabling the frame leaves its buttons checked, so text mode can still be set while the
    // screen is chosen. That is why cmdOk_Click tests the printer as well.
    txtFileName->setEnabled(optFile->isChecked());
    frPrMode->setEnabled(optPrinter->isChecked());
}

void RptVoucherWP::printText()
{
    // The last argument picks the row: 2 holds the text format code here, while cmdOk_Click uses 1
    // for the report file.
    const QString code = MdlMisc::GetPrnFrmt(m_st, request.docId, 2).FrmtName;
    if (code.isEmpty()) {
        Msg::validation(QStringLiteral("Printing format is not defined."), QStringLiteral("Validation Message"));
        return;
    }
    // An empty code was reported above; a code that layoutOf does not know ends quietly without
    // printing.
    const QString module = layoutOf(code);
    if (module.isEmpty())
        return;
    // The layouts are registered before one is run by its module name.
    TextLayouts::RegisterAll();
    TextLayouts::Run(m_st, request, module);
}

void RptVoucherWP::cmdOk_Click()
{
    const int docId = request.docId;
    const QString reportFile = MdlMisc::GetPrnFrmt(m_st, docId, 1).FrmtName;
    // Text mode serves the printer alone; the screen and a file always get
    // the report.
    if (optPrinter->isChecked() && optTextMode->isChecked()) {
        printText();
        return;
    }
    if (!fraOutPut->prepare(Cr))
        return;
    Cr.setSelectionFormula(selectionOf(docId, request.spId));
    // Tested before the backslash is put in front, since the joined name would never be empty.
    if (reportFile.isEmpty()) {
        Msg::validation(QStringLiteral("Report File not Selected."), QStringLiteral("Validation Message"));
        return;
    }
    Cr.setReportFileName(QStringLiteral("\\") + reportFile);
    Cr.setFormula(1, QStringLiteral("CompName= '") + m_st.gstrCompName + QLatin1Char('\''));
    Cr.setFormula(2, QStringLiteral("Address= '") + m_st.gstrCompAdd1 + QLatin1Char(' ') + m_st.gstrCompAdd2 +
                         QLatin1Char('\''));
    Cr.setFormula(3, QStringLiteral("City= '") + m_st.gstrCompCity + QStringLiteral(" - ") + m_st.gstrCompPin +
                         QLatin1Char('\''));
    Cr.setFormula(4, QStringLiteral("RIW= '") + request.amtWords + QLatin1Char('\''));
    Cr.setFormula(5, QStringLiteral("CompPhone= 'Ph. ") + m_st.gstrCompPhone + QLatin1Char('\''));
    // Only the file back end needs a password and paths for its tables.
    if (m_st.gintBackEnd == static_cast<int>(BackEnd::Files)) {
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
        // Data files by index: the year's tables first, then the masters'.
        int years = 2, masters = 2;
        if (docId == VoucherText::kCashWithdrawal)
            years = 1, masters = 1;
        else if (docId == VoucherText::kCashDeposit)
            masters = 1;
        else if (docId == VoucherText::kReceipt)
            masters = 3;
        // One counter runs through both loops, so the masters' slots follow directly on the
        // year's. A receipt has years 2 and masters 3: slots 0 and 1 get the year's database, 2 to
        // 4 the masters'. A withdrawal uses just slots 0 and 1, one of each.
        int slot = 0;
        for (int i = 0; i < years; ++i)
            Cr.setDataFile(slot++, m_st.gstrYearDb);
        for (int i = 0; i < masters; ++i)
            Cr.setDataFile(slot++, m_st.gstrMstDb);
    }
    Cr.runAndReport();
}
