// The sales window's saving (checks, Save, Save & Print), its commands on a
// shown document (delete, export, e-way bill, import), its patient and
// doctor details and its expiring-stock ticker.
#include "core/FurModTemp.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/ui/FrmScrollSet.h"
#include "core/ui/LibProc01.h"
#include "printing/ui/RptPhrmBill.h"
#include "sales/ExportPurchase.h"
#include "sales/PatientInfo.h"
#include "sales/ui/FrmPatInfo.h"
#include "sales/SalesChecks.h"
#include "sales/SalesSave.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "sales/ui/FrmPatInfo.h"
#include "core/ui/DocSteps.h"
#include "sales/ui/SalesWindows.h"
#include "trade/ui/SaveInputs.h"
#include "core/ui/DateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

using namespace SalesDoc;

namespace {
// A figure of the bill to the cent, as it shows.
double money(double v) { return LibFun01::RoundAmount(v, 2); }
}  // namespace

// --- saving

void FrmSalesPhrmI::wireSaveCommands()
{
    // In a Qt button text a single & marks the shortcut letter and && shows one ampersand, so the
    // third caption reads "Save&Print&New (F12)" with its shortcut on the first a.
    CmdNew->setText(QStringLiteral("&New (F8)"));
    CmdSave->setText(QStringLiteral("&Save (F6)"));
    CmdsavePrint->setText(QStringLiteral("S&ave&&Print&&New (F12)"));
    // The unique connection makes a second call of this method harmless; a plain one would run the
    // save twice for one click.
    connect(CmdSave, &QPushButton::clicked, this, &FrmSalesPhrmI::CmdSave_Click, Qt::UniqueConnection);
    connect(CmdsavePrint, &QPushButton::clicked, this, &FrmSalesPhrmI::CmdsavePrint_Click, Qt::UniqueConnection);
}

// Copies the window into a plain input, lets SalesChecks judge it, then brings the answer back:
// the document date and due days are written to their boxes and the focus goes to the field named.
// This happens whether or not the checks pass, so the boxes may differ after a refusal too. Only
// r.ok decides the return value.
bool FrmSalesPhrmI::ValidateSalesDoc()
{
    SalesChecks::Input in;
    in.docId = intLocalDocId;
    in.addMode = state.blnNewDoc;
    in.spId = state.lngTrnId;
    in.docDate = DTPDate->date();
    in.loadedDate = state.dtDocDate;
    in.dueDate = DTPDueDate->date();
    // isHidden() asks whether the field itself was hidden, not whether it is visible right now, so
    // dates still count as shown while the window around them is not on screen. Both have to be
    // shown.
    in.datesShown = !DTPDate->isHidden() && !DTPDueDate->isHidden();
    in.vehicleNo = TextVehNO->text();
    in.partyId = state.ids.partyId;
    in.partyName = CmbParty->currentText();
    in.docPref = TxtDocPrefix->text();
    in.docNo = TxtDocNo->text();
    in.gdnId = state.ids.gdnId;
    in.dontUpdateStock = ChkUpStk->isChecked();
    in.net = money(state.totals.net);
    // Drops the entry row at the end: three rows give two lines. The lower bound matters because
    // mid() reads a length of -1, which an empty list would give, as everything up to the end.
    in.lines = state.lines.mid(0, std::max<qsizetype>(0, state.lines.size() - 1));
    const SalesChecks::Result r = SalesChecks::ValidateSalesDoc(m_st, in);
    // The earlier value is kept and put back rather than set to false, so a caller that was
    // already busy stays so afterwards.
    const bool wasBusy = m_busy;
    m_busy = true;
    if (r.docDate != DTPDate->date())
        DTPDate->setDate(r.docDate);
    TxtDueDays->setText(r.dueDays);
    auto focusIfOpen = [](QWidget* w) {
        if (w->isEnabled() && !w->isHidden())
            w->setFocus();
    };
    switch (r.focus) {
    case SalesChecks::Focus::VehicleNo: TextVehNO->setFocus(); break;
    case SalesChecks::Focus::Party: TxtParty->setFocus(); break;
    case SalesChecks::Focus::DocNo: focusIfOpen(TxtDocNo); break;
    case SalesChecks::Focus::Godown: CboGdn->setFocus(); break;
    case SalesChecks::Focus::DueDate: focusIfOpen(DTPDueDate); break;
    // Only the last row was left out of the input, so a row number in the result is also the
    // grid's row number. A negative row means no particular line, and then just the grid takes the
    // focus.
    case SalesChecks::Focus::Grid:
        if (r.row >= 0)
            Fg->setCurrentIndex(m_grid->index(r.row, ColQty));
        Fg->setFocus();
        break;
    case SalesChecks::Focus::None: break;
    }
    m_busy = wasBusy;
    return r.ok;
}

// A snapshot of everything the save needs, changing nothing in the window. It takes the totals
// from state as they stand, so CalNet has to run first, as SaveSalesDoc sees to.
SalesSave::Input FrmSalesPhrmI::saveInput() const
{
    SalesSave::Input in;
    SalesSave::Header& h = in.header;
    h.docId = intLocalDocId;
    h.addMode = state.blnNewDoc;
    h.spId = state.lngTrnId;
    h.links = state.links;
    SaveInputs::takeNumber(h, *this);
    h.cashOption = optCash->isChecked();
    h.cashSale = pubSalCash == 1;
    h.partyId = state.ids.partyId;
    h.gdnId = state.ids.gdnId;
    h.costId = state.ids.costId;
    h.salesmanId = state.ids.salesmanId;
    // With nothing selected the area goes as 0; currentData() alone has no id to give then.
    h.areaId = CboArea->currentIndex() >= 0 ? CboArea->currentData().toLongLong() : 0;
    h.doctorId = state.ids.doctorId;
    h.doctorName = state.doctorName;
    h.patientName = state.patientName;
    h.dueDays = TxtDueDays->text();
    h.dcNo = TxtDcNo->text();
    h.dcDate = DTPDCDate->date();
    h.dcgrn = state.ids.linkDocId;
    takeDelivery(h);
    h.freightType = CmbFrieghtType->currentText();
    h.freightVal = LibFun01::Val(TxtFrieghtValue->text());
    h.dontUpdateStock = ChkUpStk->isChecked();
    h.narration = txtRmk->text();
    h.distKm = LibFun01::Val(txtKM->text());
    h.vehicleNo = TextVehNO->text();
    h.transportMode = cmbTrptMode->currentIndex() >= 0 ? cmbTrptMode->currentText() : QString();
    // These two come from state and not from the boxes, so they can differ from the party and date
    // now on screen. keepSavedBill renews both once a bill is committed.
    h.loadedPartyId = state.lngAct1Id;
    h.loadedDate = state.dtDocDate;
    // The bill's own return: the pending id, the id of one already posted and that one's links.
    // SaveSalesDoc clears the first and, when a return was posted, replaces the other two.
    in.inBillReturn = {state.lngSpIdTemp, state.lngLinkId, state.rtnLinks};

    // The figures the last recomputation worked out; the boxes as they show.
    in.footer = SalesSave::FooterOf(state.totals);
    // Has to follow FooterOf, whose assignment replaces the whole footer and would wipe out what
    // is taken from the boxes.
    SaveInputs::takeFooterBoxes(in.footer, *this);

    in.options.taxPos = settings.iTaxPos;
    in.options.decInRate = settings.intDecRate;
    in.options.autoUpGenRate = settings.intAutoUpGenRate;
    in.options.autoUpPrtyRate = settings.intAutoUpPrtyRate;
    // The grid's last row is the empty entry row.
    in.lines = state.lines.mid(0, std::max<qsizetype>(0, state.lines.size() - 1));
    return in;
}

// Returns nothing; the outcome is in blnSaved, which both save buttons read. It is set to false
// first, so every early return, and an error that leaves this method midway, counts as not saved.
// The order is check, recompute, save, remember the figures for printing, then the follow-ups.
void FrmSalesPhrmI::SaveSalesDoc()
{
    blnSaved = false;
    if (!txtGrid->isHidden())
        txtGrid->setVisible(false);
    // A date field that is not accepted stops the save before ValidateSalesDoc reads the dates.
    if (!DateField::allAccepted(this) || !ValidateSalesDoc())
        return;
    // The checks may have changed the document date, so the totals are worked out again after them
    // and before saveInput copies them.
    CalNet();
    SalesSave::Input in = saveInput();
    SalesSave::Result r;
    // The number actually used shows even when the save fails afterwards.
    struct ShowNumber {
        QLineEdit* box;
        const QString& no;
        ~ShowNumber() { box->setText(no); }
    } show{TxtDocNo, in.header.docNo};
    r = SalesSave::SaveSalesDoc(m_st, in);
    if (!r.saved())
        return;
    // From here on the bill exists in the database, so state takes over its ids before any
    // follow-up can fail.
    state.lngTrnId = r.spId;
    state.links = r.links;
    state.lngPartyActId = r.partyActId;
    // The pending return went with the bill.
    state.lngSpIdTemp = 0;
    // When no return was posted, the link to an earlier one stays as it is.
    if (r.inBillReturn.posted) {
        state.lngLinkId = r.inBillReturn.spId;
        state.rtnLinks = r.inBillReturn.links;
    }
    // Save & Print prints from this copy. It has to be filled before SaveFollowUps, because a
    // successful AfterCommit empties the window and its state. Resetting it first leaves nothing
    // of the bill saved before.
    m_savedBill = {};
    m_savedBill.docId = intLocalDocId;
    m_savedBill.spId = r.spId;
    m_savedBill.partyId = in.header.partyId;
    m_savedBill.docDate = in.header.docDate;
    m_savedBill.net = in.footer.net;
    m_savedBill.roundedNet = in.footer.roundedNet;
    m_savedBill.returnAmt = in.footer.salesReturn;
    m_savedBill.custSaving = in.footer.custSaving;
    m_savedBill.totMrp = in.footer.totMrp;
    blnSaved = SaveFollowUps(in, r);
}

// Runs the steps after the commit. True means the window has been emptied for the next bill; false
// means the bill is stored but a step failed, and the window goes on with that bill. SavedBill has
// to see blnNewDoc and lngAct1Id as they were before the save, so only keepSavedBill, which comes
// later, changes them.
bool FrmSalesPhrmI::SaveFollowUps(const SalesSave::Input& saved, const SalesSave::Result& result)
{
    TxtDocNo->setText(result.docNo);
    if (AfterCommit(SavedBill(result.spId, result.links.file1Id, state.blnNewDoc, result.partyActId, state.lngAct1Id)))
        return true;
    keepSavedBill(saved, result);
    return false;
}

// Turns the window from adding to editing the bill just committed. With blnNewDoc false and
// lngTrnId set, the next saveInput names that bill; left in add mode, pressing Save again would
// ask for a second one. The party account and date become the stored ones, so the next save starts
// from them as its loaded values.
void FrmSalesPhrmI::keepSavedBill(const SalesSave::Input& saved, const SalesSave::Result& result)
{
    // Even when the bill cannot be shown again below, the window names it.
    state.blnNewDoc = false;
    state.lngTrnId = result.spId;
    state.lngAct1Id = result.partyActId;
    state.dtDocDate = saved.header.docDate;
    showDoc(result.spId, intLocalDocId);
    openForEdit();
}

void FrmSalesPhrmI::CmdSave_Click()
{
    // Whether the save worked is read from blnSaved and not from the result of step(), since a
    // refused check ends SaveSalesDoc normally.
    step(QStringLiteral("Saving "), [&] { SaveSalesDoc(); });
    // A retail sale goes straight on to the next bill; the other kinds stay on the window
    // AfterCommit has emptied.
    if (blnSaved && intLocalDocId == KindRetail)
        CmdNew_Click();
    // Set after CmdNew_Click, so that nothing done there can replace the title.
    if (state.lngCashActId > 0 && pubSalCash == 1 && blnSaved)
        setWindowTitle(QStringLiteral("Sales Bill/ Invoice - Walk In"));
}

// Saves, then prints from m_savedBill, since by then the window no longer holds the bill. A
// failure to prepare the print does not undo the save: the printing is skipped and the window
// still moves on to the next bill.
void FrmSalesPhrmI::CmdsavePrint_Click()
{
    const QString label = QStringLiteral("Save & Print ");
    step(label, [&] { SaveSalesDoc(); });
    if (!blnSaved)
        return;
    SalesPrint::HandOff h;
    if (step(label, [&] { h = SalesPrint::Prepare(m_st, m_savedBill, true); }))
        PrintByMode(h);
    if (intLocalDocId == KindRetail)
        CmdNew_Click();
    // With a cash account known, the next bill starts on today's date with that account as its
    // party, and the patient box takes the focus if it can be used.
    if (state.lngCashActId > 0) {
        DTPDate->setDate(QDate::currentDate());
        LXUtil01::SelectComboText(CmbParty, state.lngCashActId, QString());
        if (CboPatName->isEnabled() && !fremDoctor->isHidden())
            CboPatName->setFocus();
    }
}

// --- delete

SalesDelete::Doc FrmSalesPhrmI::deleteDoc() const
{
    // Collects what the delete needs from the document on screen, the bill's own ids as well as
    // those of its in-bill return.
    SalesDelete::Doc d;
    d.docId = intLocalDocId;
    d.own = {state.lngTrnId, state.links.sf1Id, state.links.file1Id, state.links.vchLinkId, state.links.stkLinkId};
    // Without a posted return, salesReturn keeps its default value.
    if (state.lngLinkId > 0)
        d.salesReturn = {state.lngLinkId, state.rtnLinks.sf1Id, state.rtnLinks.file1Id, state.rtnLinks.vchLinkId,
                         state.rtnLinks.stkLinkId};
    d.partyId = state.ids.partyId;
    SaveInputs::takeDeleted(d, state.ids, *this);
    d.dontUpdateStock = ChkUpStk->isChecked();
    d.net = money(state.totals.net);
    d.roundedNet = money(state.totals.roundedNet);
    // The entry row is not cut off here as it is for a save; the test at the end of the loop drops
    // it, having neither product nor challan. A row with product 0 and challan 57 is kept, and so
    // is one with product 12 and no challan.
    for (const SalesLine& l : state.lines) {
        SalesDelete::Line line;
        line.prdId = l.prdId();
        line.qty = l.qty.value_or(0);
        line.batchNo = l.batch;
        line.expiry = CellText(l, ColExpiry);
        line.challanId = l.dcId.value_or(0);
        if (line.prdId > 0 || line.challanId > 0)
            d.lines << line;
    }
    return d;
}

// The order matters: the challan and rights checks come first, the question to the user after
// them, and the document is deleted only on a yes. The window is cleared after the delete has
// succeeded.
void FrmSalesPhrmI::CmdDelete_Click()
{
    const QString label = QStringLiteral("Deleting ");
    QString invoiced;
    step(label, [&] { invoiced = SalesDelete::InvoicedChallanMessage(m_st, intLocalDocId, state.lngTrnId); });
    if (!invoiced.isEmpty()) {
        DocSteps::info(invoiced, QStringLiteral("Validation Message"));
        return;
    }
    if (!KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate()))
        return;
    DocNumber n;
    // Reads the stored number again, so that the boxes name the document really about to be
    // deleted even if something else was typed into them. When it is not found, the boxes stay as
    // they are.
    step(label, [&] { n = NumberOf(m_st, state.lngTrnId); });
    if (n.found) {
        TxtDocNo->setText(QString::number(n.docNo));
        TxtDocPrefix->setText(n.prefix);
    }
    QString refusal;
    step(label, [&] { refusal = SalesDelete::CheckChallanFree(m_st, intLocalDocId, state.lngTrnId); });
    if (!refusal.isEmpty()) {
        Msg::show({QString(), refusal, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return;
    }
    if (!DocSteps::askYesNo(QStringLiteral("Are you sure to delete this ") + FurModTemp::DocTypeCode(intLocalDocId) +
                            QStringLiteral(" ?")))
        return;
    // A failed delete is rolled back whole: the document stays on screen.
    if (!step(label, [&] { SalesDelete::DeleteSalesDoc(m_st, deleteDoc()); }))
        return;
    m_busy = true;
    clearDoc();
    LibProc01::ClearDisableCtrls(this);
    SetDocDefaults();
    state.lookedNo.clear();
    if (TxtDocPrefix->isEnabled() && !TxtDocPrefix->isHidden())
        TxtDocPrefix->setFocus();
    m_busy = false;
    // The prefix is read only now, so the list is refreshed for the one SetDocDefaults left in the
    // box, not for the deleted document's.
    refreshBrowse(TxtDocPrefix->text(), label, true);
}

// --- printing

void FrmSalesPhrmI::cmdPrint_Click()
{
    const QString label = QStringLiteral("Printing ");
    DocNumber n;
    // The number boxes are brought back to the stored number before printing, just as before a
    // delete.
    step(label, [&] { n = NumberOf(m_st, state.lngTrnId); });
    if (n.found) {
        TxtDocNo->setText(QString::number(n.docNo));
        TxtDocPrefix->setText(n.prefix);
    }
    // Unlike Save & Print, which uses the copy kept in m_savedBill, this builds the bill from the
    // window's present state, with the figures rounded as they show.
    SalesPrint::Bill b;
    b.docId = intLocalDocId;
    b.spId = state.lngTrnId;
    b.partyId = state.ids.partyId;
    b.docDate = DTPDate->date();
    const SalesFooter::Totals& t = state.totals;
    b.net = money(t.net);
    b.roundedNet = money(t.roundedNet);
    b.returnId = state.lngLinkId;
    b.returnAmt = state.returnAmt;
    b.custSaving = money(t.custSaving);
    b.totMrp = money(t.dispTotMRP);
    SalesPrint::HandOff h;
    // The last argument is false here and true when printing straight after a save.
    if (!step(label, [&] { h = SalesPrint::Prepare(m_st, b, false); }))
        return;
    PrintByMode(h);
}

// Both print buttons end here. Modes 0 to 3 are passed on; with any other setting, such as 4 or
// -1, nothing is printed and no message appears.
void FrmSalesPhrmI::PrintByMode(const SalesPrint::HandOff& h)
{
    const int mode = settings.intPrintMode;
    if (mode < 0 || mode > 3)
        return;
    step(QStringLiteral("Save Printing "),
         [&] { RptPhrmBill::PrintByMode(m_st, mode, h.request, h.inputs, h.caption, this); });
}

// --- patient and doctor

void FrmSalesPhrmI::PopCombo()
{
    // All the lists are read before a box is touched, so a failed read leaves the old entries in
    // place.
    PatientInfo::Lists lists;
    if (!step(QStringLiteral("PopCombo "), [&] { lists = PatientInfo::PopCombo(*m_st.gcnYear); }))
        return;
    const std::pair<QComboBox*, const QStringList*> fill[] = {{CboDrName, &lists.doctors},
                                                              {CboPatName, &lists.patients},
                                                              {cmbCity, &lists.cities},
                                                              {cmbAdd1, &lists.addresses}};
    for (const auto& [combo, items] : fill) {
        combo->clear();
        combo->addItems(*items);
        // Qt selects the first entry when items are added to an empty combo box; without this line
        // a new bill would open with the first doctor and patient already chosen.
        combo->setCurrentIndex(-1);
    }
}

// Remembers the details of the last patient. If the read fails, d is still blank and so the
// remembered details become blank too. The values go in by position (patient, city, doctor,
// address), and SavePatInfo has to keep the same order.
void FrmSalesPhrmI::DispPathLastInfo()
{
    PatientInfo::Details d;
    step(QStringLiteral("DispPathLastInfo"), [&] { d = PatientInfo::LastInfo(*m_st.gcnYear); });
    m_lastPat = {d.patName, d.city, d.drName, d.add1};
}

// Fills the editable boxes from the patient filed under PatSPId, while ShowPatLabels fills the
// labels from the document's own id. With no such id, or no patient found, the boxes keep what
// they show.
void FrmSalesPhrmI::ShowPatInfo()
{
    if (state.PatSPId <= 0)
        return;
    PatientInfo::Details d;
    if (!readPatient(state.PatSPId, QStringLiteral("Displaying "), d))
        return;
    CboDrName->setEditText(d.drName);
    CboPatName->setEditText(d.patName);
    cmbAdd1->setEditText(d.add1);
    cmbCity->setEditText(d.city.trimmed());
}

void FrmSalesPhrmI::ShowPatLabels()
{
    PatientInfo::Details d;
    if (!readPatient(state.lngTrnId, QStringLiteral("Validating "), d))
        return;
    lblDoctor->setText(d.drName);
    lblPatient->setText(d.patName);
}

// False covers both no patient stored and a read that failed, because found is set only when the
// lookup completes. Callers then leave the display alone.
bool FrmSalesPhrmI::readPatient(long long spId, const QString& label, PatientInfo::Details& d)
{
    bool found = false;
    step(label, [&] { found = PatientInfo::Find(*m_st.gcnYear, spId, d); });
    return found;
}

// The trimmed names are kept in state, where saveInput picks them up for the header, and the
// labels show exactly the same text.
void FrmSalesPhrmI::setDoctorPatient(const QString& doctor, const QString& patient)
{
    state.doctorName = doctor.trimmed();
    state.patientName = patient.trimmed();
    LblDrName->setText(state.doctorName);
    LblPatName->setText(state.patientName);
}

// Needs state.PatSPId to be set already, and the boxes and date still to hold the bill, so
// AfterCommit has it run before the window is cleared. It returns nothing, so a caller does not
// learn of a failure.
void FrmSalesPhrmI::SavePatInfo()
{
    PatientInfo::Details d;
    d.patName = CboPatName->currentText();
    d.drName = CboDrName->currentText();
    d.add1 = cmbAdd1->currentText();
    d.city = cmbCity->currentText();
    // On failure the remembered patient stays the earlier one.
    if (!DocSteps::stepTitled(
            QStringLiteral("(Saving patient) "), QStringLiteral("Information message"), DbError::Form::Described,
            [&] { lngSalPatId = PatientInfo::Save(*m_st.gcnYear, state.PatSPId, DTPDate->date(), d); }))
        return;
    m_lastPat = {d.patName.trimmed(), d.city.trimmed(), d.drName.trimmed(), d.add1.trimmed()};
}

void FrmSalesPhrmI::lblDoctor_Click()
{
    // An enabled Save button serves as the sign that the bill is being added or edited.
    if (!CmdSave->isEnabled()) {
        DocSteps::info(QStringLiteral("Presently this bill is not in 'add' or 'edit' mode."),
                       QStringLiteral("Control message"));
        return;
    }
    // The patient of the bill on screen; the window's own boxes take what
    // was saved, so the bill's save writes the same.
    FrmPatInfo dlg(m_st, DTPDate->date(), FrmPatInfo::BillMode, state.PatSPId, this);
    dlg.exec();
    if (!dlg.saved)
        return;
    // An id of 0 from the dialog does not overwrite the one already held.
    if (dlg.lngSalPatId > 0)
        lngSalPatId = dlg.lngSalPatId;
    const CounterSlips::Patient& p = dlg.savedPatient;
    CboDrName->setEditText(p.drName.trimmed());
    CboPatName->setEditText(p.patName.trimmed());
    cmbAdd1->setEditText(p.add1.trimmed());
    cmbCity->setEditText(p.city.trimmed());
    lblDoctor->setText(p.drName.trimmed());
    lblPatient->setText(p.patName.trimmed());
}

// --- expiring-stock ticker

void FrmSalesPhrmI::MakeExpStock()
{
    // The timer stands still while the strip is rebuilt and starts again at the end, so no tick
    // falls on a half-prepared text.
    Timer1->stop();
    picExpiringText->clear();
    picExpiringText->setFont(QFont(QStringLiteral("Courier")));
    // Read once, so that the caption and the entries agree even if midnight passes in between.
    const QDate today = QDate::currentDate();
    lblExpiring->setText(SalesTicker::Caption(today, state.iExpMnth));
    QStringList entries;
    DocSteps::stepTitled(QStringLiteral("(MakeExpStock) "), QStringLiteral("Information message"),
                         DbError::Form::Described,
                         [&] { entries = SalesTicker::ExpiringEntries(m_st, today, state.iExpMnth); });
    // A new strip starts from its beginning. If the read failed, entries is empty and the old
    // stock no longer scrolls.
    m_strip = SalesTicker::Strip();
    m_strip.setEntries(entries);
    // The interval is in milliseconds: a speed of 80 is used as it is, while 0 or a negative one
    // becomes 125.
    Timer1->start(state.iSpeed > 0 ? state.iSpeed : 125);
}

// Moves the text on by one step for each call; on a purchase return it does nothing.
void FrmSalesPhrmI::DisplayExpiredStock()
{
    if (intLocalDocId == KindPurchaseReturn)
        return;
    picExpiringText->setText(m_strip.step());
}

void FrmSalesPhrmI::lblExpiring_Click()
{
    FrmScrollSet dlg(m_st, this);
    dlg.exec();
    if (dlg.chosen) {
        state.iSpeed = dlg.chosen->speed;
        state.iExpMnth = dlg.chosen->expMonths;
    }
    // Runs even when the dialog was left without a choice, so the stock is read again and the
    // ticker restarts with the old settings.
    MakeExpStock();
}

// --- export, e-way bill, import

void FrmSalesPhrmI::cmdExport_Click()
{
    // With no chooser set, or when it returns an empty name, the export ends here without a
    // message.
    const QString chosen = chooseExportFile ? chooseExportFile() : QString();
    if (chosen.isEmpty())
        return;
    ExportPurchase::Header h;
    h.docPrefix = TxtDocPrefix->text().trimmed();
    // The cast drops any fraction, so a value of 12.9 becomes 12.
    h.docNo = static_cast<long long>(LibFun01::Val(TxtDocNo->text()));
    h.docDate = DTPDate->date();
    h.dueDays = TxtDueDays->text();
    h.dueDate = DTPDueDate->date();
    h.partyNo = static_cast<long long>(LibFun01::Val(TxtParty->text()));
    h.partyName = CmbParty->currentText().trimmed();
    h.cash = optCash->isChecked();
    h.orderDate = DTPOrderDate->date();
    h.godownName = CboGdn->currentText().trimmed();
    h.godownId = state.ids.gdnId;
    h.costId = cboCost->currentIndex() >= 0 ? cboCost->currentData().toLongLong() : 0;
    const SalesFooter::Totals& t = state.totals;
    h.freeQty = money(t.freeQty);
    h.disc1 = money(t.disc1);
    h.disc2 = money(t.disc2);
    h.lineTax = money(t.tax);
    h.lineAdd = money(t.add);
    h.freeGoodsVal = money(t.totFG);
    h.taxInFooter = settings.iTaxPos == 1;
    QList<ExportPurchase::Line> lines;
    for (const SalesLine& l : state.lines) {
        // Leaves out rows without a product, which includes the entry row at the end.
        if (!l.isProduct())
            continue;
        // Reads a cell as a number; the serial number and unit id are then cut to whole numbers.
        auto num = [&l](int c) { return LibFun01::Val(Cell(l, c)); };
        ExportPurchase::Line e;
        e.srNo = int(num(ColSr));
        e.prdCode = CellText(l, ColCode).trimmed();
        e.prdId = l.prdId();
        e.prdName = CellText(l, ColName).trimmed();
        e.qty = num(ColQty);
        e.freeQty = num(ColFreeQty);
        e.unitId = int(num(ColUnitId));
        e.unitName = CellText(l, ColUnit).trimmed();
        e.rate = num(ColRate);
        e.basRate = num(ColActualRate);
        e.mrp = num(ColMrp);
        e.disc1Rate = num(ColDiscRate);
        e.disc1Val = num(ColDiscVal);
        e.disc2Rate = num(ColDisc2Rate);
        e.disc2Val = num(ColDisc2Val);
        e.taxRate = num(ColTaxRate);
        e.taxVal = num(ColTaxVal);
        e.batchNo = CellText(l, ColBatch);
        e.expiry = l.expiry.date;
        e.lineTax = CellText(l, ColTaxId);
        e.addOther = num(ColAddOther);
        e.taxType = CellText(l, ColTaxType).trimmed();
        e.totalAmt = num(ColTotAmount);
        lines << e;
    }
    // Two kinds of failure are told apart: a step that fails returns at once, while an export that
    // completes but reports false gets its own message naming the target file.
    bool copied = false;
    if (!DocSteps::stepTitled(QStringLiteral("ExportMDB "), QStringLiteral("Information Message"),
                              DbError::Form::Numbered,
                              [&] { copied = ExportPurchase::Export(m_st, h, lines, chosen); }))
        return;
    if (!copied) {
        DocSteps::info(QStringLiteral("ExportMDB 0 The file could not be written to ") +
                           ExportPurchase::TargetFile(chosen),
                       QStringLiteral("Information Message"));
        return;
    }
    DocSteps::info(QStringLiteral("Create File..."), QString());
}

// The bill is named by its id, but the distance and transport mode come from the boxes as they
// show now, saved or not.
void FrmSalesPhrmI::cmdJSON_Click()
{
    SalesEWayBill::Request r;
    r.spId = state.lngTrnId;
    r.partyId = state.ids.partyId;
    r.distanceKm = txtKM->text();
    r.transportMode = cmbTrptMode->currentIndex() >= 0 ? cmbTrptMode->currentText() : QString();
    // The window's own writer comes first, then the one shared through SalesWindows.
    const SalesEWayBill::Writer& writer = eWayBillWriter ? eWayBillWriter : SalesWindows::eWayBillWriter();
    // Without a writer the checks still speak; nothing is written.
    SalesEWayBill::Export_JSON_EWayBill(
        m_st, r, writer ? writer : SalesEWayBill::Writer([](AppState&, long long) { return false; }));
}

void FrmSalesPhrmI::cmdImport_Click()
{
    // The import needs a customer on the bill, so it is refused before ImportExcelList is called.
    if (state.ids.partyId <= 0) {
        DocSteps::info(QStringLiteral("Please select customer name."), QStringLiteral("information message"));
        return;
    }
    ImportExcelList();
}
