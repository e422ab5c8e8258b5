/*
 * Serves four document dialogs with one class, whose Kind decides which print modes exist, which
 * captions apply and how the report is filled. Ok first offers the job to printText; if that
 * returns false, the output is prepared, the company's report file is looked up, and setReport
 * describes the report in Cr before it runs. Widgets that a kind does not have stay null, so code
 * shared by the kinds must check for them or for the kind first.
 */
#include "printing/ui/StdBillPrint.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/WindowBuild.h"
#include "printing/BillPrint.h"
#include "printing/layouts/TextLayouts.h"
#include "printing/ui/ReportOutputChoice.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Indexed by the Kind value, so the order must match the enum: Sales, SalesBill, Quot, Pur150.
const char* const kindNames[] = {"RptSales", "RptSalesBill", "RptQuotBill", "RptPur150"};

// The quotation dialog's text options by the codes of a table.
const BillPrint::CodeTable& quotCodes()
{
    // The keys are the positions of the quotation's text options counted from 1, as printText
    // builds them; reordering either side would run the wrong layout. The table is built once, on
    // first use.
    static const BillPrint::CodeTable t{
        {QStringLiteral("1"), {BillPrint::CodeAction::Layout, QStringLiteral("mdlBillPrintDb"), 0}},
        {QStringLiteral("2"), {BillPrint::CodeAction::Layout, QStringLiteral("MdlPrint6X6"), 0}},
        {QStringLiteral("3"), {BillPrint::CodeAction::Layout, QStringLiteral("MdlPrint8X6"), 0}},
    };
    return t;
}

// Points the numbered data files of the report at the year's or the masters' database. A slot
// named in neither list is not touched, so callers have to list each table the report needs.
void files(ReportRequest& r, const AppState& st, std::initializer_list<int> year, std::initializer_list<int> master)
{
    for (int i : year)
        r.setDataFile(i, st.gstrYearDb);
    for (int i : master)
        r.setDataFile(i, st.gstrMstDb);
}

}  // namespace

StdBillPrint::StdBillPrint(AppState& st, Kind kind, const PrintRequest& request, QWidget* parent)
    : OutputDialog(st, parent, QString::fromLatin1(kindNames[int(kind)]), QString()), request(request), m_kind(kind)
{
    using WindowBuild::named;
    auto* root = new QVBoxLayout(this);
    addOutput(root);
    if (kind == Kind::Sales || kind == Kind::Pur150)
        fraOutPut->setTitle(QStringLiteral("Destination"));
    // A purchase of kind 150 gets no print mode frame, so frPrMode and the mode buttons stay null
    // and it prints by report only.
    if (kind != Kind::Pur150) {
        frPrMode = named<QGroupBox>(this, QStringLiteral("frPrMode"), QStringLiteral("Print Mode"));
        auto* lay = new QVBoxLayout(frPrMode);
        // The button is taken by reference to its pointer, so the lambda fills the member itself;
        // options that are not created for a kind keep their null.
        auto option = [&](QRadioButton*& o, const char* name, const char* caption) {
            o = named<QRadioButton>(frPrMode, QString::fromLatin1(name), QString::fromLatin1(caption));
            lay->addWidget(o);
        };
        if (kind == Kind::Quot) {
            option(optTextMode, "optTextMode", "Text Mode (Stanard)");
            option(OptText66, "OptText66", "Text Mode (6 X 6)");
            option(OptText86, "OptText86", "Text Mode (8 X 6)");
        } else {
            option(optTextMode, "optTextMode", "Text Mode");
            if (kind == Kind::Sales)
                option(OptText66, "OptText66", "Text Mode (6 X 6)");
        }
        option(optWinMode, "optWinMode", "Window Mode");
        // The quotation starts with no mode checked. If the user leaves it so, printText finds no
        // text option and the report is printed.
        if (kind != Kind::Quot)
            optTextMode->setChecked(true);
        root->addWidget(frPrMode);
    }
    addOkClose(root);
    setWindowTitle(kind == Kind::Sales  ? QStringLiteral("Sales Invoice Report")
                   : kind == Kind::Quot ? QStringLiteral("Quotation Report")
                                        : QString());
    // Replaces the title just set only where the document kind has its own caption; otherwise that
    // title stays.
    setCaption();
    // Applied once by hand for the initial choice, as the connections below react only to later
    // changes.
    outputChosen();
    resize(kind == Kind::SalesBill ? QSize(356, 222) : QSize(296, 211));

    for (QRadioButton* o : {optScreen, optPrinter, optFile})
        connect(o, &QRadioButton::toggled, this, [this] { outputChosen(); });
}

QString StdBillPrint::SalesBillCaption(int docId)
{
    // Several document kinds share a caption: 7, 110 and 112 are all sales invoices, and 8, 109
    // and 111 purchase vouchers.
    switch (docId) {
    case 7:
    case 110:
    case 112: return QStringLiteral("Sales Invoice Report");
    case 8:
    case 109:
    case 111: return QStringLiteral("Purchase Voucher Report");
    case 9: return QStringLiteral("GRN Report");
    case 10: return QStringLiteral("Delivery Challan Report");
    case 11: return QStringLiteral("Sales Return Report");
    case 12: return QStringLiteral("Purchase Return Report");
    default: return {};
    }
}

void StdBillPrint::setCaption()
{
    if (m_kind == Kind::SalesBill && !SalesBillCaption(request.docId).isEmpty())
        setWindowTitle(SalesBillCaption(request.docId));
    if (m_kind == Kind::Pur150 && request.docId == 150)
        setWindowTitle(QStringLiteral("Purchase Report"));
}

void StdBillPrint::showEvent(QShowEvent* e)
{
    setCaption();
    QDialog::showEvent(e);
}

void StdBillPrint::outputChosen()
{
    txtFileName->setEnabled(optFile->isChecked());
    // The null test is needed for the dialog without a print mode.
    if (frPrMode)
        frPrMode->setEnabled(optPrinter->isChecked());
}

// Returns true when the text route has dealt with Ok, even if only by a message, and false when
// the report should follow. Returning false after a message would print the report unasked.
bool StdBillPrint::printText()
{
    // The frame is tested first, because without it the mode buttons read below are null.
    if (!frPrMode || !optPrinter->isChecked())
        return false;
    if (m_kind == Kind::Quot) {
        const QRadioButton* options[] = {optTextMode, OptText66, OptText86};
        // Option i stands for code i + 1: with OptText86 checked, i is 2 and the code "3" leads to
        // MdlPrint8X6. Window mode is not in the array, so it falls through to false.
        for (int i = 0; i < 3; ++i)
            if (options[i]->isChecked()) {
                const QString code = QString::number(i + 1);
                // A layout not in the program yet is named, so the user can choose another.
                if (!TextLayouts::Has(quotCodes().value(code).module))
                    Msg::validation(QStringLiteral("The layout \"%1\" is not available in this program yet. "
                                                   "Choose another print mode.")
                                        .arg(options[i]->text()),
                                    QStringLiteral("Validation message"));
                else
                    BillPrint::RunTextCode(m_st, request, quotCodes(), code);
                return true;
            }
        return false;
    }
    if (!optTextMode->isChecked())
        return false;
    // Only Sales and SalesBill get this far, so the two-way choice of code table is complete. The
    // code itself is the company's setting for the document kind.
    BillPrint::RunTextCode(m_st, request, m_kind == Kind::Sales ? BillPrint::SalesCodes() : BillPrint::SalesBillCodes(),
                           BillPrint::TextCode(m_st, request.docId));
    return true;
}

void StdBillPrint::cmdOk_Click()
{
    if (printText())
        return;
    if (!fraOutPut->prepare(Cr))
        return;
    QString fileName;
    // A Pur150 dialog opened for a document other than 150 skips the lookup; its file name stays
    // empty and the format message below appears.
    if (m_kind != Kind::Pur150 || request.docId == 150) {
        try {
            fileName = BillPrint::ReportFile(m_st, request.docId);
        } catch (const DbError& e) {
            LibFun01::ShowReadError(e, m_st.gcnSet->name());
            return;
        }
    }
    if (fileName.isEmpty()) {
        if (m_kind == Kind::Quot)
            Msg::validation(
                QStringLiteral("Printing format for this has not been set.\n\nGo to menu "
                               "'Utilities\\Document Print Format Definition', set the format and proceed."));
        else if (m_kind == Kind::Pur150)
            Msg::validation(QStringLiteral("Print format for this not set.\n\nGo to menu 'Utilities\\Document Print "
                                           "Format Definition' and set the print format for this document."),
                            QStringLiteral("Informative message"));
        else
            Msg::validation(QStringLiteral("Report file name not found"));
        return;
    }
    // setReport is inside the try as well, because it reads the company's settings and the bill
    // through BillPrint, and a DbError from there is shown like one from the run. A missing report
    // file has its own text; other report errors show description, number and source.
    try {
        setReport(fileName);
        Cr.run();
    } catch (const ReportError& e) {
        Msg::info(e.number() == ReportError::FileMissing
                      ? e.printingText()
                      : e.description() + QStringLiteral(" \n\n") + QString::number(e.number()) + QLatin1Char(' ') +
                            ReportError::source());
    } catch (const DbError& e) {
        Msg::info(e.description());
    }
}

void StdBillPrint::setReport(const QString& fileName)
{
    const int docId = request.docId;
    // The name arrives without the leading backslash, and cmdOk_Click has already refused an empty
    // one.
    Cr.setReportFileName(QStringLiteral("\\") + fileName);
    // Quotations select by the bill's id alone; the other kinds also join the bill to its SPDet
    // rows. For id 42 that gives "{Sp.SPId} = 42 and {SP.SPId} = {SPDet.SPId}".
    Cr.setSelectionFormula(m_kind == Kind::Quot
                               ? QStringLiteral("{Sp.SPId} = %1").arg(request.spId)
                               : QStringLiteral("{Sp.SPId} = %1 and {SP.SPId} = {SPDet.SPId}").arg(request.spId));
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);

    // The office copy is looked up only for the sales dialog and for document 7 in the sales bill
    // dialog; the rest pass false.
    bool office = false;
    if (m_kind == Kind::Sales || (m_kind == Kind::SalesBill && docId == 7))
        office = BillPrint::OfficeCopy(m_st, request.spId);
    const QString phone = m_kind == Kind::Sales || m_kind == Kind::Pur150
                              ? m_st.gstrCompPhone + QStringLiteral(" / ") + m_st.gstrCompExtra2
                              : m_st.gstrCompPhone;
    BillPrint::SetStandardCompany(Cr, m_st, office, phone,
                                  m_kind == Kind::Quot ? QStringLiteral("Compstate") : QStringLiteral("CompState"));

    switch (m_kind) {
    case Kind::Sales: {
        const QStringList lines = BillPrint::ReportHeadLines(m_st, docId);
        // Writes txtLine1 to txtLine5 into slots 10 to 14. QStringList::value gives an empty
        // string past the end, so a shorter list still sets all five formulas and blanks the
        // unused ones.
        for (int i = 0; i < 5; ++i)
            Cr.setFormula(10 + i, QStringLiteral("txtLine%1='%2'").arg(i + 1).arg(lines.value(i)));
        files(Cr, m_st, {0, 1}, {2, 3, 4, 5});
        break;
    }
    case Kind::SalesBill: {
        static const QHash<int, QString> headings{{7, QStringLiteral("Sales Invoice")},
                                                  {110, QStringLiteral("Sales Invoice")},
                                                  {112, QStringLiteral("Sales Invoice")},
                                                  {8, QStringLiteral("Purchase Voucher")},
                                                  {109, QStringLiteral("Purchase Voucher")},
                                                  {111, QStringLiteral("Purchase Voucher")},
                                                  {9, QStringLiteral("GRN")},
                                                  {10, QStringLiteral("Delivery Challan")},
                                                  {171, QStringLiteral("Delivery Challan")},
                                                  {11, QStringLiteral("Sales Return")},
                                                  {12, QStringLiteral("Purchase Return")}};
        // A kind without a heading leaves slot 10 unset by this step.
        if (headings.contains(docId))
            Cr.setFormula(10, QStringLiteral("RptHdng='%1'").arg(headings.value(docId)));
        // The report file, not the document kind, decides how many master tables follow the two of
        // the year, so a new report with more tables needs its own branch here.
        if (BillPrint::IsOneOf(fileName, {"RPTDCASM.RPT", "RPTSALRETASM.RPT"})) {
            files(Cr, m_st, {0, 1}, {2, 3, 4, 5, 6, 7});
        } else if (BillPrint::IsOneOf(
                       fileName, {"RPTDC3PART.RPT", "RPTSALRET3PART.RPT", "RPTPUR3PART.RPT", "RPTPURRET3PART.RPT"})) {
            const QStringList caps = BillPrint::PartCaptions(m_st);
            // Captions start at slot 11, since slot 10 holds the heading: the first caption
            // becomes Part1 in slot 11, the second Part2 in slot 12.
            for (int i = 0; i < caps.size(); ++i)
                Cr.setFormula(11 + i, QStringLiteral("Part%1='%2'").arg(i + 1).arg(caps[i]));
            files(Cr, m_st, {0, 1}, {2, 3, 4, 5, 6, 7, 8});
        } else {
            files(Cr, m_st, {0, 1}, {2, 3, 4, 5});
        }
        // Comes on top of the branch above: RPTPUR3PART.RPT has already received slots 0 to 8 and
        // now gets 9 and 10 too.
        if (BillPrint::IsOneOf(fileName, {"RPTPI.RPT", "RPTPUR3PART.RPT", "RPTPURRET3PART.RPT"}))
            files(Cr, m_st, {}, {9, 10});
        break;
    }
    case Kind::Quot:
        // The terms subreport reads the same bill.
        files(Cr, m_st, {0, 1, 6}, {2, 3, 4, 5, 7, 8, 9, 10, 11, 12});
        break;
    case Kind::Pur150:
        Cr.setFormula(10, QStringLiteral("RptHdng='Purchase Voucher'"));
        // The same slots as for Sales: 0 and 1 for the year, 2 to 5 for the masters.
        files(Cr, m_st, {0, 1}, {2, 3, 4, 5});
        break;
    }
}
