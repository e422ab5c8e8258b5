// The purchase window's commands on the document: Save, Save & Print, Print,
// Print Labels, the copy of goods received notes by number and from the list,
// and the import of a seller's exchange file.
#include "accounts/ui/FrmBilAdjDoc.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/LXUtil01Ui.h"
#include "masters/ui/FrmMultiDocSrch.h"
#include "masters/ui/frmLabel.h"
#include "printing/ui/RptPhrmBill.h"
#include "purchase/PurchaseImport.h"
#include "purchase/ui/FrmPurPhrmI.h"
#include "trade/ui/SaveInputs.h"
#include "core/ui/DocSteps.h"
#include "core/ui/DateField.h"

#include <QProgressDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace PurchaseDoc;

namespace PurCommands {

// The amounts handed to printing pass through here, so 1234.567 goes out as 1234.57.
double money(double v) { return LibFun01::RoundAmount(v, 2); }

// Selects the party of the id in the list, or shows the name when the list
// does not hold it.
void showParty(QComboBox* cbo, long long id, const QString& name)
{
    // An id of 0 or below goes in as an empty QVariant, so it is not looked up as a real id and
    // the name alone decides what is shown.
    ListDropDown::showEntry(cbo, id > 0 ? QVariant::fromValue(id) : QVariant(), name);
}

}  // namespace PurCommands

using PurCommands::money;
using PurCommands::showParty;

// Fills the dialog hooks with the real windows and connects the buttons. Each lambda captures this
// window, so the hooks must not outlive it. The dialogs live on the stack and run modally, so the
// command that called a hook goes on only after its dialog has closed.
void FrmPurPhrmI::wireCommands()
{
    showBillWise = [this](const BillWise::BillDoc& doc, const QString& operation) {
        FrmBilAdjDoc dlg(m_st, this);
        dlg.PopGrid({*m_st.gcnMst, *m_st.gcnYear, doc, operation});
        dlg.exec();
    };
    printDialogs.print = [this](const QString& caption, const PrintRequest& request) {
        RptPhrmBill dlg(m_st, request, this);
        dlg.setWindowTitle(caption);
        // Read when the dialog opens, not when the hook is set up: m_printInputs must be filled
        // before printDialogs.print is called, as SavePurDoc and cmdPrint_Click do.
        dlg.inputs = m_printInputs;
        dlg.exec();
    };
    printDialogs.labels = [this](long long spId) {
        frmLabel dlg(m_st, spId, this);
        dlg.exec();
    };
    pickNotes = [this](int docId, long long partyId, const QDate& upTo) {
        FrmMultiDocSrch dlg(m_st, docId, this);
        dlg.lngPrtyId = partyId;
        dlg.SalDate = upTo;
        dlg.execIfAny();
        return dlg.chosen;
    };
    connect(CmdPrintLbl, &QPushButton::clicked, this, &FrmPurPhrmI::CmdPrintLbl_Click);
    connect(CmdImport, &QPushButton::clicked, this, &FrmPurPhrmI::cmdImport_Click);
    connect(CmdGRN, &QPushButton::clicked, this, &FrmPurPhrmI::CmdGRN_Click);
}

// A snapshot of settings, header and footer tax taken at the moment of the call. Commands build a
// new one each time, because the date, party or godown may have changed since the last.
PurLineContext::Context FrmPurPhrmI::lineContext() const
{
    PurLineContext::Context c(m_st);
    c.settings.taxPos = settings.TaxPos;
    c.settings.taxOnWhat = settings.TaxOnWhat;
    c.settings.decInRate = settings.DecInRate;
    c.settings.compType = settings.CompType;
    c.settings.purRateSys = settings.PurRateSys;
    c.docKind = LocalDocId;
    c.docDate = DTPDate->date();
    // Not the date in the box, which is docDate above, but the one held in state; saveInput passes
    // the same field on as loadedDate.
    c.stockDate = state.dtDocDate;
    c.spId = state.lngTrnId;
    c.partyId = state.ids.partyId;
    c.gdnId = int(state.ids.gdnId);
    c.costId = int(state.ids.costId);
    c.footer = footerTax();
    return c;
}

// --- saving

PurchaseSave::Input FrmPurPhrmI::saveInput() const
{
    // Gathers the document from three places: the boxes on screen, the ids in state and the
    // footer's last totals. Nothing is checked here; a refusal comes back from
    // PurchaseSave::SavePurDoc.
    PurchaseSave::Input in;
    PurchaseSave::Header& h = in.header;
    h.docId = LocalDocId;
    h.variant = variant;
    SaveInputs::takeHeader(h, state, *this);
    h.cash = optCash->isChecked();
    h.gdnId = state.ids.gdnId;
    h.dontUpdateStock = ChkUpStk->isChecked();
    h.grnNo = txtGRNNo->text();
    h.grnId = state.ids.linkDocId;
    h.grnDate = DTPGRNDate->date();
    h.orderNo = txtOrderNo->text();
    h.orderDate = DTPOrderDate->date();
    h.billNo = TxtBillNo->text();
    h.billDate = DTPBillDate->date();
    h.narration = txtRmk->toPlainText();
    // The party and date held in state travel beside those now on screen, so the save receives
    // both sets.
    h.loadedPartyId = state.lngDocPartyId;
    h.loadedDate = state.dtDocDate;
    h.delDetIds = state.lngDelDetIds;

    // The figures as the footer shows them.
    PurchaseSave::Footer& f = in.footer;
    SaveInputs::takeFooter(f, *this);
    // The figures of the footer's last run.
    PurchaseSave::PutTotals(f, footerTotals);

    in.options.taxPos = settings.TaxPos;
    in.options.decInRate = settings.DecInRate;
    in.options.autoUpPurRate = settings.AutoUpPurRate;
    in.options.autoUpGenRate = settings.AutoUpGenRate;
    in.options.autoUpPrtyRate = settings.AutoUpPrtyRate;
    in.options.codeWidths = m_codeWidths;
    // The grid's last row is the empty entry row.
    in.lines = state.lines.mid(0, std::max<qsizetype>(0, state.lines.size() - 1));
    // Three entered lines make four rows in state.lines and give three here. An empty list gives
    // max(0, -1) = 0, so no lines are passed.
    return in;
}

void FrmPurPhrmI::showCheckFailure(const PurchaseSave::CheckResult& c)
{
    // The earlier value is put back at the end instead of false, so a call made while the window
    // is already busy does not end that state too soon.
    const bool wasBusy = m_busy;
    m_busy = true;
    // An invalid date means the check has none to put back, and the box keeps its own.
    if (c.docDate.isValid() && c.docDate != DTPDate->date())
        DTPDate->setDate(c.docDate);
    // A disabled or hidden box is passed over and the focus stays where it was.
    auto focusIfOpen = [](QWidget* w) {
        if (w->isEnabled() && !w->isHidden())
            w->setFocus();
    };
    switch (c.focus) {
    case PurchaseSave::Focus::Party: focusIfOpen(TxtParty); break;
    case PurchaseSave::Focus::DocNo: focusIfOpen(TxtDocNo); break;
    case PurchaseSave::Focus::Godown: focusIfOpen(CboGdn); break;
    case PurchaseSave::Focus::DueDate: focusIfOpen(DTPDueDate); break;
    case PurchaseSave::Focus::Grid:
        // The cell is made current before the grid takes the focus, so the user lands on the
        // quantity of the refused line. A row below 0 names no line and leaves the current cell
        // alone.
        if (c.row >= 0)
            Fg->setCurrentIndex(m_grid->index(c.row, ColQty));
        focusIfOpen(Fg);
        break;
    case PurchaseSave::Focus::None: break;
    }
    m_busy = wasBusy;
}

BillPrint::Inputs FrmPurPhrmI::printInputs() const
{
    BillPrint::Inputs p;
    p.lngPartyId = state.ids.partyId;
    p.dtDocDate1 = DTPDate->date();
    p.dblBilAmt = money(footerTotals.net);
    p.dblTotNetAmt = money(footerTotals.roundedNet);
    return p;
}

void FrmPurPhrmI::SavePurDoc()
{
    // Cleared before anything can return early, so it is true only when this very call has
    // committed; CmdsavePrint_Click relies on that.
    blnSaved = false;
    // A value still open in the cell editor is dropped.
    if (txtGrid->isVisible())
        txtGrid->setVisible(false);
    // A date field that does not accept its text ends the save before any input is gathered.
    if (!DateField::allAccepted(this))
        return;
    PurchaseSave::Input in = saveInput();
    PurchaseSave::Result r;
    // The lambda fills r by reference; when step returns false, r is not used at all.
    if (!step(QStringLiteral("Saving "), [&] { r = PurchaseSave::SavePurDoc(m_st, in); }))
        return;
    {
        const bool wasBusy = m_busy;
        m_busy = true;
        // Done before the status is looked at, so the due days from the check show even when the
        // save is refused.
        if (!r.check.dueDays.isEmpty())
            TxtDueDays->setText(r.check.dueDays);
        m_busy = wasBusy;
    }
    if (r.status == PurchaseSave::Status::Refused) {
        showCheckFailure(r.check);
        return;
    }
    // A number taken meanwhile shows the one the next save will try.
    if (!r.docNo.isEmpty()) {
        TxtDocNo->setText(r.docNo);
        // lookedNo follows the number box wherever these commands write to it, so the two must be
        // changed together.
        state.lookedNo = r.docNo;
    }
    if (!r.saved())
        return;
    m_codeWidths = r.codeWidths;
    // The print figures and request are kept before CmdCancel_Click runs, so that Save & Print
    // works from the document just saved and not from what the window holds afterwards.
    m_printInputs = printInputs();
    m_saved = PrintRequest::of(LocalDocId, r.spId, in.footer.net);
    PurchaseAfterSave::Saved s;
    s.spId = r.spId;
    s.docId = LocalDocId;
    s.newDoc = state.blnNewDoc;
    s.partyActId = r.partyActId;
    s.loadedPartyId = state.lngDocPartyId;
    s.file1Id = r.links.file1Id;
    s.prefix = TxtDocPrefix->text();
    s.docNo = r.docNo;
    s.docDate = in.header.docDate;
    s.dueDate = DTPDueDate->date();
    s.roundedNet = in.footer.roundedNet;
    // The document stays saved whatever the bill-wise step does.
    step(QStringLiteral("Saving "), [&] { PurchaseAfterSave::Run(m_st, s, showBillWise); });
    // Set whatever step returned above, since the document is already committed by then.
    blnSaved = true;
    CmdCancel_Click();
}

void FrmPurPhrmI::CmdSave_Click() { SavePurDoc(); }

void FrmPurPhrmI::CmdsavePrint_Click()
{
    SavePurDoc();
    // After a failed save m_saved may still hold an earlier document, so blnSaved has to go along
    // with it.
    PurchasePrint::PrintAfterSave(m_saved, blnSaved, printDialogs);
}

// --- printing

void FrmPurPhrmI::cmdPrint_Click()
{
    // Must come before Print, whose dialog hook reads m_printInputs.
    m_printInputs = printInputs();
    const PurchasePrint::Boxes b =
        PurchasePrint::Print(m_st, LocalDocId, state.lngTrnId, money(footerTotals.net), printDialogs);
    TxtDocNo->setText(b.docNo);
    TxtDocPrefix->setText(b.prefix);
    state.lookedNo = b.docNo;
}

void FrmPurPhrmI::CmdPrintLbl_Click()
{
    const PurchasePrint::Boxes b = PurchasePrint::PrintLabels(m_st, state.lngTrnId, printDialogs);
    TxtDocNo->setText(b.docNo);
    TxtDocPrefix->setText(b.prefix);
    state.lookedNo = b.docNo;
}

// --- goods received notes

void FrmPurPhrmI::showGrnCopy(const GrnCopy::Result& r)
{
    // Applies a copy result part by part; parts the result leaves out stay as they are on screen.
    // The header and lines go in before the footer is run, because its figures depend on them.
    const bool wasBusy = m_busy;
    m_busy = true;
    if (r.grnTag)
        state.ids.linkDocId = static_cast<long long>(LibFun01::Val(*r.grnTag));
    if (r.header) {
        const GrnCopy::Header& h = *r.header;
        DTPGRNDate->setDate(h.grnDate);
        state.ids.partyId = h.partyId;
        TxtParty->setText(h.partyCode);
        showParty(CmbParty, h.partyId, h.partyName);
        txtOrderNo->setText(h.orderNo);
        DTPOrderDate->setDate(h.orderDate);
        TxtBillNo->setText(h.billNo);
        DTPBillDate->setDate(h.billDate);
        showCost(h.costId);
        state.intGdnId = h.gdnId;
        showGodown(h.gdnId);
        TxtDiscRate->setText(LibFun01::FormatAmount(h.discRate));
        TxtSTaxRate->setText(LibFun01::FormatAmount(h.sTaxRate));
        TxtAORate->setText(LibFun01::FormatAmount(h.aoRate));
        TxtLORate->setText(LibFun01::FormatAmount(h.loRate));
        LXUtil01::SelectComboText(CboTax, h.sTaxType, QString());
    }
    if (r.fromList) {
        // Comes after the tag above and overrides it: a copy from the list ends with no single
        // linked note.
        state.ids.linkDocId = 0;
        LblGross->clear();
        footerTotals.gross = 0;
        state.blnGrnLines = true;
    }
    if (r.lines) {
        setLines(*r.lines);
        // Stops short of the empty entry row: with four rows i runs from 0 to 2, and with none the
        // loop does not start.
        for (int i = 0; i + 1 < int(state.lines.size()); ++i)
            PrdSetColor(i, state.lines[i].prdId());
    }
    switch (r.upStk) {
    // Released only unlocks the box and keeps its tick; TickedAndLocked sets the tick and takes
    // the choice from the user.
    case GrnCopy::UpStk::Released: ChkUpStk->setEnabled(true); break;
    case GrnCopy::UpStk::TickedAndLocked:
        ChkUpStk->setChecked(true);
        ChkUpStk->setEnabled(false);
        break;
    case GrnCopy::UpStk::Unchanged: break;
    }
    // Reset before CalFooter, so the run does not start from a footer box typed in earlier.
    if (r.footerEditNone)
        footerEdit.code = PurFooter::None;
    // CalFooter is a std::function and may be empty; calling it then would throw.
    if (r.recompute && CalFooter)
        CalFooter();
    if (r.focusParty)
        CmbParty->setFocus();
    m_busy = wasBusy;
    // Shown last, once the window is filled and the busy flag is back, because a message box lets
    // events run.
    for (const Msg::Box& box : r.messages)
        Msg::show(box);
}

bool FrmPurPhrmI::txtGRNNo_Validate()
{
    PurLineContext::Context c = lineContext();
    const GrnCopy::Result r = GrnCopy::ByNumber(c, state.blnNewDoc, txtGRNNo->text());
    // The result is applied whether or not the number was accepted, so its messages appear in both
    // cases.
    showGrnCopy(r);
    return r.accepted;
}

void FrmPurPhrmI::CmdGRN_Click()
{
    PurLineContext::Context c = lineContext();
    showGrnCopy(GrnCopy::ByList(c, pickNotes));
}

// --- import

void FrmPurPhrmI::cmdImport_Click()
{
    const QString file = chooseImportFile
                             ? chooseImportFile()
                             : QFileDialog::getOpenFileName(this, QString(), QString(), PurchaseImport::FileFilter);
    // A cancelled file dialog returns an empty name, and nothing on screen is touched.
    if (file.isEmpty())
        return;
    PurLineContext::Context c = lineContext();
    // Shown only when a long file takes a while.
    QProgressDialog bar(QStringLiteral("Importing the file..."), QString(), 0, 0, this);
    bar.setObjectName(QStringLiteral("prgImport"));
    // With a modal bar setValue processes events, so it repaints during the import while input to
    // this window stays blocked. The empty button text above leaves it without a cancel button.
    bar.setWindowModality(Qt::WindowModal);
    bar.setMinimumDuration(500);
    const PurchaseImport::Result r = PurchaseImport::Import(c, file, [&bar](int done, int total) {
        bar.setMaximum(total);
        bar.setValue(done);
    });
    bar.reset();
    // A failed import changes no field and goes straight to its messages.
    if (r.imported) {
        const bool wasBusy = m_busy;
        m_busy = true;
        const PurchaseImport::Header& h = r.header;
        // A file without a header brings only its lines; the number, dates and party on screen
        // stay.
        if (h.present) {
            TxtDocPrefix->setText(h.docPrefix);
            TxtDocNo->setText(h.docNo);
            state.lookedNo = h.docNo;
            DTPDate->setDate(h.docDate);
            TxtDueDays->setText(h.dueDays);
            DTPDueDate->setDate(h.dueDate);
            TxtParty->setText(h.partyCode);
            showParty(CmbParty, h.partyId, h.partyName);
            state.ids.partyId = h.partyId;
            optCash->setChecked(h.cash);
            optCredit->setChecked(!h.cash);
        }
        setLines(r.lines);
        for (int i = 0; i + 1 < int(state.lines.size()); ++i)
            PrdSetColor(i, state.lines[i].prdId());
        if (CalFooter)
            CalFooter();
        m_busy = wasBusy;
    }
    for (const Msg::Box& box : r.messages)
        Msg::show(box);
}
