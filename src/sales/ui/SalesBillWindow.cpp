/*
 * Carries the work the sales bill windows share: making the header fields, moving a SalesBillHead
 * into and out of them, taking in a challan, and the edit, save, delete and print steps. The
 * bill's ids and flags live in m_bill, and m_busy mutes the footer and cash handlers while code
 * fills the boxes. Enter in a grid editor goes through txtGrid_Enter or listEvent to the derived
 * window's line rules, and the cursor moves on when the entry is accepted. Whether a bill can be
 * changed follows from blnNewDoc, lngTrnId and the state of CmdEdit.
 */
#include "sales/ui/SalesBillWindow.h"

#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "core/ui/DocSteps.h"
#include "core/ui/GridEditor.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "printing/mdlTextPrint.h"
#include "printing/ui/StdBillPrint.h"
#include "trade/ui/ReportDialog.h"
#include "trade/ui/SaveInputs.h"
#include "counter/QuotationDoc.h"
#include "trade/LineEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>

using WindowBuild::named;

// m_bill refers to the bill the derived window passes in, the same object given to TradeDocWindow,
// so a change made through either is seen by both.
SalesBillWindow::SalesBillWindow(AppState& st, BillState& bill, Texts texts, QWidget* parent)
    : TradeDocWindow(st, bill, std::move(texts), parent), m_bill(bill)
{
    // The default way to print, held as a function so that it can be replaced. The caption is read
    // when printing, not here.
    printDialog = [this](const PrintRequest& request) {
        ReportDialog::open<RptSales>(m_st, this, printCaption, request);
    };
}

// The footer boxes leave their focus as the window closes, after the
// window's own part is gone: they run no footer step then.
SalesBillWindow::~SalesBillWindow()
{
    for (QLineEdit* box : footerBoxes())
        if (box)
            box->disconnect(this);
}

// --- the build

void SalesBillWindow::makeHeadFields()
{
    optCash = named<QRadioButton>(this, QStringLiteral("optCash"), QStringLiteral("Cash"));
    optCredit = named<QRadioButton>(this, QStringLiteral("optCredit"), QStringLiteral("Credit"));
    optCredit->setChecked(true);
    TxtParty = named<QLineEdit>(this, QStringLiteral("TxtParty"));
    CmbParty = WindowBuild::listField(this, QStringLiteral("CmbParty"), true);
    TxtDueDays = named<QLineEdit>(this, QStringLiteral("TxtDueDays"));
    DTPDueDate = WindowBuild::dateField(this, QStringLiteral("DTPDueDate"));
    TxtDcNo = named<QLineEdit>(this, QStringLiteral("TxtDcNo"));
    DTPDCDate = WindowBuild::dateField(this, QStringLiteral("DTPDCDate"));
    CboGdn = WindowBuild::listField(this, QStringLiteral("CboGdn"), true);
    CboCost = WindowBuild::listField(this, QStringLiteral("CboCost"), true);
    ChkUpStk = named<QCheckBox>(this, QStringLiteral("ChkUpStk"), QStringLiteral("Don't Update Stock"));
}

void SalesBillWindow::makeDetailFields()
{
    // The freight leads the block here.
    makeFreight(this, true);
    const Names names{QStringLiteral("TxtOrderNo"), QStringLiteral("TxtDispDocNo"), QStringLiteral("TxtDestination")};
    makeOrder(this, names.orderNo);
    makeDelivery(this, names, true);
    txtRmk = named<QPlainTextEdit>(this, QStringLiteral("txtRmk"));
    // Tab moves to the next field instead of being typed into the narration.
    txtRmk->setTabChangesFocus(true);
    txtRmk->setMaximumHeight(40);
}

// Lays out the widgets of makeHeadFields, which must have run first. Without the caption the due
// date moves from column 11 to column 10 to close the gap.
QGridLayout* SalesBillWindow::headRows(bool dueCaption)
{
    QGridLayout* head = numberRowGrid();
    head->addWidget(new QLabel(QStringLiteral("DueDays"), this), 0, 8);
    head->addWidget(TxtDueDays, 0, 9);
    if (dueCaption)
        head->addWidget(new QLabel(QStringLiteral("DueDate"), this), 0, 10);
    head->addWidget(DTPDueDate, 0, dueCaption ? 11 : 10);
    head->addWidget(optCash, 1, 2);
    head->addWidget(optCredit, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Party"), this), 1, 4);
    head->addWidget(TxtParty, 1, 5);
    head->addWidget(CmbParty, 1, 6, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("DC No"), this), 1, 9);
    head->addWidget(TxtDcNo, 1, 10);
    head->addWidget(DTPDCDate, 1, 11);
    head->addWidget(new QLabel(QStringLiteral("Godown"), this), 2, 2);
    head->addWidget(CboGdn, 2, 3, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Cost"), this), 2, 5);
    head->addWidget(CboCost, 2, 6, 1, 2);
    head->addWidget(ChkUpStk, 2, 8, 1, 2);
    return head;
}

QGridLayout* SalesBillWindow::detailRows()
{
    auto* details = new QGridLayout;
    const QList<std::pair<const char*, QWidget*>> fields{{"Frieght Type", CmbFrieghtType},
                                                         {"Frieght Value", TxtFrieghtValue},
                                                         {"Order No", txtOrderNo},
                                                         {"Order Date", DTPOrderDate},
                                                         {"Dispatch Doc No", txtDispDocNo},
                                                         {"Dispatch Date", DTPDispDocDate},
                                                         {"Dispatch Through", TxtDispTrue},
                                                         {"Destination", txtDestination},
                                                         {"Terms Of Delivery", TxtTermDelevary},
                                                         {"Narration", txtRmk}};
    // Three label and field pairs go on each row. Dispatch Doc No, at i = 4, lands on row 1 in
    // columns 2 and 3; Narration, at i = 9, starts row 3.
    for (int i = 0; i < fields.size(); ++i) {
        details->addWidget(new QLabel(QString::fromLatin1(fields[i].first), this), i / 3, (i % 3) * 2);
        details->addWidget(fields[i].second, i / 3, (i % 3) * 2 + 1);
    }
    return details;
}

void SalesBillWindow::footerTopRows(QGridLayout* foot)
{
    foot->addWidget(new QLabel(QStringLiteral("Gross"), this), 0, 0);
    foot->addWidget(LblGross, 0, 1);
    foot->addWidget(new QLabel(QStringLiteral(" Discount "), this), 0, 2);
    foot->addWidget(TxtDiscRate, 0, 3);
    foot->addWidget(TxtDiscVal, 0, 4);
    foot->addWidget(CboTax, 0, 5);
    foot->addWidget(TxtSTaxRate, 0, 6);
    foot->addWidget(TxtSTaxVal, 0, 7);
    foot->addWidget(new QLabel(QStringLiteral("Add Other"), this), 1, 2);
    foot->addWidget(TxtAORate, 1, 3);
    foot->addWidget(TxtAOVal, 1, 4);
    foot->addWidget(new QLabel(QStringLiteral("Less Other"), this), 1, 5);
    foot->addWidget(TxtLORate, 1, 6);
    foot->addWidget(TxtLOVal, 1, 7);
}

void SalesBillWindow::watchFooter()
{
    watchTypedBoxes(this, [this](QLineEdit* box, bool leaving) { footerTyped(box, leaving); });
}

// Handles both typing in a footer box and leaving it. Nothing happens while code fills the boxes
// or while the bill is only being viewed.
void SalesBillWindow::footerTyped(QLineEdit* box, bool leaving)
{
    if (m_busy || !editing())
        return;
    const int code = footerCode(box);
    // Noted before CalNet, so that the run knows which box the user is working from.
    m_bill.intFooterEdit = code;
    // While the user types, only a box that leads the calculation starts a run; on leaving, any
    // box does.
    if (leaving || footerLeads(code))
        CalNet(code);
    if (leaving) {
        // Should setText bring this method back, m_busy stops it at the top, so the reformatting
        // does not count as an entry.
        const QScopedValueRollback<bool> busy(m_busy, true);
        box->setText(LibFun01::FormatAmount(LibFun01::Val(box->text())));
    }
}

// A footer code is also the box's position in footerBoxes, so one index serves the values and the
// boxes. Fewer than all can be filled by passing a smaller count.
void SalesBillWindow::showFooter(const TradeFooter::Fields& f, int boxes)
{
    const QList<QLineEdit*> all = footerBoxes();
    for (int c = 0; c < boxes && c < all.size(); ++c)
        all[c]->setText(LibFun01::FormatAmount(f[c]));
}

// Shows the result of a run without disturbing the entry. The box named by code is skipped, so
// half-typed text stays. Another box is rewritten if its value changed or it is empty: one reading
// 5 keeps its text when the run gives 5 and is rewritten when it gives 5.5.
void SalesBillWindow::showFooterRun(const TradeFooter::Fields& f, int code, int boxes)
{
    const TradeFooter::Fields typed = footerFields();
    const QList<QLineEdit*> all = footerBoxes();
    for (int c = 0; c < boxes && c < all.size(); ++c)
        if (c != code && (f[c] != typed[c] || all[c]->text().isEmpty()))
            all[c]->setText(LibFun01::FormatAmount(f[c]));
}

// --- the header

void SalesBillWindow::showHead(const SalesBillHead& b, int footerBoxCount)
{
    m_bill.lngTrnId = b.spId;
    TxtDocPrefix->setText(b.docPref);
    TxtDocNo->setText(b.docNo);
    m_bill.lookedNo = b.docNo;
    DTPDate->setDate(b.docDate);
    showDue(b.docDate, b.dueDays);
    (b.cash ? optCash : optCredit)->setChecked(true);
    // Called outright, because setChecked sends no signal when the button was already on. The
    // party is filled after this point, since a toggle of optCash outside m_busy empties TxtParty
    // and the party id.
    cashChosen();
    m_bill.ids.partyId = b.partyId;
    const TradeDoc::Party p = TradeDoc::PartyById(m_st, b.partyId);
    TxtParty->setText(p.code);
    ListDropDown::showEntry(CmbParty, QVariant::fromValue(b.partyId), p.name);
    TxtDcNo->setText(b.dcNo);
    m_bill.ids.linkDocId = b.dcSpId;
    DTPDCDate->setDate(b.dcDate);
    m_bill.ids.gdnId = b.gdnId;
    // A godown missing from the list gives -1 and shows no choice. The stored id stays in
    // m_bill.ids, and that is what readHead saves; the cost list below works the same way.
    CboGdn->setCurrentIndex(CboGdn->findData(b.gdnId));
    m_bill.ids.costId = b.costId;
    CboCost->setCurrentIndex(CboCost->findData(b.costId));
    ChkUpStk->setChecked(b.dontUpdateStock);
    CmbFrieghtType->setEditText(b.freightType);
    TxtFrieghtValue->setText(LibFun01::FormatAmount(b.freightVal));
    showDelivery(b);
    txtRmk->setPlainText(b.narration);
    const int tax = CboTax->findData(b.sTaxType);
    // An unknown tax type falls back to the first entry instead of leaving the list without a
    // choice.
    CboTax->setCurrentIndex(tax < 0 ? 0 : tax);
    showFooter(b.footer, footerBoxCount);
}

// The counterpart of showHead. Party, challan, godown and cost are taken from m_bill.ids and not
// from the text in their boxes, so those ids must be current before a save. A new bill goes out
// with spId 0, whatever lngTrnId holds.
void SalesBillWindow::readHead(SalesBillHead& b) const
{
    b.newDoc = m_bill.blnNewDoc;
    b.spId = m_bill.blnNewDoc ? 0 : m_bill.lngTrnId;
    SaveInputs::takeNumber(b, *this);
    b.cash = optCash->isChecked();
    b.partyId = m_bill.ids.partyId;
    b.dueDays = TxtDueDays->text();
    b.dcNo = TxtDcNo->text();
    b.dcSpId = m_bill.ids.linkDocId;
    b.dcDate = DTPDCDate->date();
    takeDelivery(b);
    b.gdnId = m_bill.ids.gdnId;
    b.costId = m_bill.ids.costId;
    b.narration = txtRmk->toPlainText();
    b.dontUpdateStock = ChkUpStk->isChecked();
    b.freightType = CmbFrieghtType->currentText();
    b.freightVal = LibFun01::Val(TxtFrieghtValue->text());
    b.sTaxType = CboTax->currentData().toInt();
    b.footer = footerFields();
}

// Takes over the party, the challan date, the delivery details and the cost. The bill's own
// number, date, godown and footer stay as they were entered.
void SalesBillWindow::showChallanHead(const SalesBillHead& b)
{
    m_bill.ids.partyId = b.partyId;
    TxtParty->setText(TradeDoc::PartyById(m_st, b.partyId).code);
    CmbParty->setCurrentIndex(CmbParty->findData(b.partyId));
    DTPDCDate->setDate(b.dcDate);
    showDelivery(b);
    m_bill.ids.costId = b.costId;
    CboCost->setCurrentIndex(CboCost->findData(b.costId));
}

// Has three outcomes: false when a step fails or the challan is already billed, true when the bill
// goes on without the challan, and no value when the challan was read and the caller should
// continue with it.
std::optional<bool> SalesBillWindow::readChallanIn(const ChallanSteps& s)
{
    const QString label = QStringLiteral("Validating ");
    long long used = 0;
    if (!step(label, [&] { used = s.billOf(); }))
        return false;
    if (used > 0) {
        DocSteps::info(s.usedText, QStringLiteral("Validation Message"));
        return false;
    }
    long long dcParty = 0;
    if (!step(label, [&] { dcParty = s.partyOf(); }))
        return false;
    // The question comes up only when the bill has a party and it differs. With party 12 on the
    // bill and 15 on the challan the user is asked, No being the default; with no party yet the
    // challan is read at once.
    if (m_bill.ids.partyId > 0 && m_bill.ids.partyId != dcParty &&
        Msg::show({QString(), s.otherPartyText, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) != Msg::Yes) {
        m_bill.ids.linkDocId = 0;
        return true;
    }
    bool read = false;
    // An error and a refused read end alike: the link is dropped, so the bill is not saved against
    // a challan whose contents it did not take.
    if (!step(label, [&] { read = s.read(); }) || !read) {
        m_bill.ids.linkDocId = 0;
        return true;
    }
    return std::nullopt;
}

// Looks up the typed challan number and links it. No value means a challan was found and still has
// to be read; true means there is none; false means the look-up failed, with the earlier link left
// in place.
std::optional<bool> SalesBillWindow::challanTyped(const std::function<long long(const QString&)>& find, bool freeStock)
{
    const QString typed = TxtDcNo->text();
    long long dc = 0;
    // A blank number skips the look-up and leaves dc at 0, which removes the link below.
    if (!typed.trimmed().isEmpty() && !step(QStringLiteral("Validating "), [&] { dc = find(typed); }))
        return false;
    m_bill.ids.linkDocId = dc;
    if (dc > 0)
        return std::nullopt;
    // With no challan linked the stock choice is the user's again, undoing the lock set by
    // challanRead.
    if (freeStock)
        ChkUpStk->setEnabled(true);
    return true;
}

bool SalesBillWindow::challanRead()
{
    // The bill moves what it sells beyond the challan: the choice is not the user's.
    ChkUpStk->setChecked(false);
    ChkUpStk->setEnabled(false);
    return true;
}

// Opens the bill another window handed over, if there is one. An id of 0 or less means there is
// none, and the window stays as it is.
void SalesBillWindow::openHanded()
{
    const long long handed = takeHanded();
    if (handed <= 0)
        return;
    if (showBill(handed, QStringLiteral("Loading "))) {
        for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdPrint})
            w->setEnabled(true);
        m_bill.browse.close();
    }
}

// Enabling CmdEdit also makes the bill read-only for now: editing() is false for a stored bill
// while that button is enabled. The other ways of showing a stored bill rely on the same rule.
void SalesBillWindow::showBrowsed(long long id, const QString& label)
{
    if (showBill(id, label))
        for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdPrint})
            w->setEnabled(true);
}

bool SalesBillWindow::showFound(long long id)
{
    if (!showBill(id, QStringLiteral("Validating ")))
        return false;
    for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdPrint, CmdSearch})
        w->setEnabled(true);
    return true;
}

bool SalesBillWindow::showSearched(long long id) { return showFound(id); }

void SalesBillWindow::beforeSearch()
{
    if (m_bill.lngTrnId > 0)
        putNumberBack(QStringLiteral("Search Click "));
}

// --- the commands

bool SalesBillWindow::editing() const { return m_bill.blnNewDoc || (m_bill.lngTrnId > 0 && !CmdEdit->isEnabled()); }

void SalesBillWindow::editBill(bool mayEdit, std::initializer_list<QWidget*> editors)
{
    if (!mayEdit)
        return;
    // Covers the whole switch to editing, so boxes changed on the way start no footer run and do
    // not clear the party.
    const QScopedValueRollback<bool> busy(m_busy, true);
    openForEdit({}, editors, QStringLiteral("Edit Click "));
    m_bill.blnNewDoc = false;
    // A bill linked to a challan keeps the stock choice locked, as challanRead left it.
    ChkUpStk->setEnabled(m_bill.ids.linkDocId <= 0);
    DTPDate->setFocus();
}

// Puts the window in its idle state. With no id and blnNewDoc off, editing() is false until a bill
// is started or opened for editing.
void SalesBillWindow::defaultHead(std::initializer_list<QWidget*> editors)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, TxtDocPrefix, TxtDocNo, CmdNew, CmdSearch,
                                                      CmdCancel, CmdClose})
        w->setEnabled(true);
    for (QWidget* w : editors)
        w->hide();
    LXUtil01::SetDefaultDates(m_st, this);
    m_bill.lngTrnId = 0;
    m_bill.blnNewDoc = false;
    m_bill.intFooterEdit = TradeFooter::None;
    // If cash was on and m_busy is off, this toggle also runs the handler of wireCashChoice, which
    // clears the party and refills.
    optCredit->setChecked(true);
}

void SalesBillWindow::clearHead()
{
    LibProc01::ClearCtrls(this);
    txtRmk->clear();
    // Emptied together with the boxes, because readHead saves these ids: one left behind would put
    // the old party or godown on the next bill.
    m_bill.ids = {};
    m_bill.intFooterEdit = TradeFooter::None;
}

// Asks first, then removes the bill through the window's own function. If that fails the bill
// stays on screen; if it succeeds the window is emptied and the browse list refreshed.
void SalesBillWindow::deleteBill(bool mayDelete, const QString& confirm, const std::function<void()>& remove)
{
    if (!mayDelete)
        return;
    putNumberBack(QStringLiteral("Deleting "));
    if (Msg::show({QString(), confirm, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes)
        return;
    if (!step(QStringLiteral("Deleting "), remove))
        return;
    // Copied before toEmptyView, so the refresh uses the deleted bill's prefix whatever emptying
    // the window does to m_bill.
    const QString prefix = m_bill.browse.prefix;
    toEmptyView();
    cmdUp->setFocus();
    refreshBrowse(prefix, QStringLiteral("Deleting "), true);
}

void SalesBillWindow::beginSave()
{
    // Stays false until savedBill sets it, so a save that stops halfway does not pass for a
    // finished one.
    m_bill.blnSaved = false;
    if (txtGrid->isVisible())
        txtGrid->hide();
}

// Puts the cursor where the failed check points. It returns false in every case, so a save can end
// with this call as its own result.
bool SalesBillWindow::refused(const SalesBillHeads::CheckResult& c, QWidget* salesAccount)
{
    using F = SalesBillHeads::Focus;
    switch (c.focus) {
    case F::Party: TxtParty->setFocus(); break;
    case F::DocNo: TxtDocNo->setFocus(); break;
    case F::PartyList: CmbParty->setFocus(); break;
    case F::Godown: CboGdn->setFocus(); break;
    case F::DueDate: DTPDueDate->setFocus(); break;
    case F::SalesAccount:
        // A window without a sales account field passes null, and the focus then stays where it
        // is.
        if (salesAccount)
            salesAccount->setFocus();
        break;
    case F::Grid:
        Fg->setFocus();
        // A negative row names no particular line, and the grid keeps its cursor. Otherwise the
        // cursor goes to that row in the current column.
        if (c.row >= 0)
            moveTo(c.row, gridCol());
        break;
    case F::None: break;
    }
    return false;
}

// Ends a save as refused() ends a failed check, with true as the result. The window is emptied
// even when settled is false.
bool SalesBillWindow::savedBill(bool settled)
{
    m_bill.blnSaved = settled;
    toEmptyView();
    TxtDocPrefix->setFocus();
    return true;
}

void SalesBillWindow::printShown(int docId, double net)
{
    const PrintRequest r = requestForPrint(docId, mdlTextPrint::KvToWords(net), QStringLiteral("Print Click "));
    if (printDialog)
        printDialog(r);
}

// Prints from the request in m_saved and not from the boxes, so it still works after savedBill has
// emptied the window.
void SalesBillWindow::printSaved()
{
    if (printDialog)
        printDialog(m_saved);
}

// Watching optCash alone is enough, since toggled fires both when it goes on and when it goes off.
// The function is copied into the handler. Call this once per window, as a second call would add a
// second handler and refill twice.
void SalesBillWindow::wireCashChoice(const std::function<void()>& refill)
{
    connect(optCash, &QRadioButton::toggled, this, [this, refill](bool) {
        // A stored bill shown under m_busy must keep its party when the cash choice changes.
        if (m_busy)
            return;
        TxtParty->clear();
        m_bill.ids.partyId = 0;
        refill();
    });
}

// --- the grid

void SalesBillWindow::moveTo(int row, int col)
{
    // Marks the move as made by code. The rollback restores the earlier value, so a move inside
    // another does not clear the mark too soon.
    const QScopedValueRollback<bool> moving(m_gridMoving, true);
    setGridCell(row, col);
}

void SalesBillWindow::gridFocusIn()
{
    // A grid that already has a current cell keeps it; otherwise the cursor starts in column 1,
    // passing over column 0.
    if (!Fg->currentIndex().isValid())
        moveTo(0, 1);
}

// Opens the list over the current cell with the line's id selected, or with nothing selected when
// the id is not above zero.
void SalesBillWindow::openList(QComboBox* list, int key, const QString& cell, const QVariant& id)
{
    GridEditor::openOver(Fg, list, {list});
    list->setCurrentIndex(LibFun01::Val(id) > 0 ? list->findData(id.toLongLong()) : -1);
    // The key that opened the list decides its text. On a cell reading Box, Space or no key keeps
    // Box, Backspace gives Bo, and T starts afresh with T. This follows setCurrentIndex, which
    // would otherwise overwrite the text.
    if (list->isEditable())
        list->setEditText(key == GridEditor::kSpaceKey || key == GridEditor::kNoKey ? cell
                          : key == GridEditor::kBackspaceKey                        ? cell.chopped(1)
                                                                                    : QString(QChar(key)));
    if (list->isVisible() && list->count() > 0)
        ListDropDown::drop(list);
}

// No value means the event belongs to none of these lists, true that it was used up here, and
// false that it is a list's event which should take its normal course.
std::optional<bool> SalesBillWindow::listEvent(QObject* watched, QEvent* event, const QList<QComboBox*>& lists)
{
    for (QComboBox* list : lists) {
        // An editable list gets its keys through its line edit, so both objects are matched.
        if (watched != list && watched != list->lineEdit())
            continue;
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            // The apostrophe is swallowed and cannot be typed into a list.
            if (ke->text() == QLatin1String("'"))
                return true;
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                // The popup closes first, because listEnter may show a message or move the cursor.
                // Its result is not needed: Enter is used up even when the choice is refused and
                // the list stays open.
                list->hidePopup();
                listEnter(list);
                return true;
            }
            if (ke->key() == Qt::Key_Escape) {
                m_bill.blnEnterPressed = true;
                GridEditor::close(Fg, list);
                return true;
            }
        }
        return false;
    }
    return std::nullopt;
}

// The grid gets the event first, then the header, and what neither takes goes to the default
// filter.
bool SalesBillWindow::fieldEvent(QObject* watched, QEvent* event)
{
    if (gridEvent(watched, event))
        return true;
    return headerEvent(watched, event, {}) || QWidget::eventFilter(watched, event);
}

void SalesBillWindow::fillUnits(long long prdId)
{
    // Cleared before the guarded read, so a failed read does not leave the last product's units on
    // offer.
    CboUnit1->clear();
    step(QStringLiteral("Populating "), [&] {
        for (const TradeDoc::Item& u : LineEntry::FillUnitList(*m_st.gcnMst, prdId))
            CboUnit1->addItem(u.name, u.id);
    });
}

// Finds the unit by the text shown and not by the list's index; no value means the text matches no
// entry.
std::optional<TradeDoc::Item> SalesBillWindow::listedUnit() const
{
    QList<TradeDoc::Item> units;
    for (int i = 0; i < CboUnit1->count(); ++i)
        units.append({CboUnit1->itemData(i).toLongLong(), CboUnit1->itemText(i)});
    const int at = LineEntry::FindEntry(units, CboUnit1->currentText());
    if (at < 0)
        return std::nullopt;
    return units[at];
}

// Gives the product's id, 0 for a blank entry, whose editor is closed here, or -1 when the look-up
// fails or finds nothing. Callers must tell the last two apart: 0 counts as done, a negative
// result as refused.
long long SalesBillWindow::listedProduct()
{
    const QString text = cmbPrd->currentText();
    if (text.trimmed().isEmpty()) {
        hideEditor(cmbPrd);
        return 0;
    }
    long long prdId = 0;
    // The name is bound, never pasted into the look-up.
    if (!step(QStringLiteral("Key Press "), [&] { prdId = QuotationDoc::ProductByName(m_st, text); }))
        return -1;
    if (prdId <= 0) {
        DocSteps::info(QuotationDoc::ProductNotFoundText(text), QStringLiteral("Informative message"));
        // Enter did not go through, so the flag set when it was pressed is taken back.
        m_bill.blnEnterPressed = false;
        return -1;
    }
    return prdId;
}

// Takes a typed product code into a line and returns false when the code is not accepted.
bool SalesBillWindow::takeCode(int row, const QString& text, const QString& title)
{
    if (text.trimmed().isEmpty()) {
        // A blanked code removes its line, except in the last row, which is the empty entry row.
        // With four rows, rows 0 to 2 can go and row 3 stays.
        if (row < lineCount() - 1)
            dropLine(row);
        return true;
    }
    const long long prdId = productOfCode(text, title);
    return prdId > 0 && fillLine(row, prdId);
}

// Commits the cell's text and moves on. When the line rules refuse it, the editor stays open with
// the text for correction, and the cursor does not move.
void SalesBillWindow::txtGrid_Enter()
{
    m_bill.blnEnterPressed = true;
    const int row = gridRow();
    const int col = gridCol();
    if (!commitCell(row, col, txtGrid->text())) {
        m_bill.blnEnterPressed = false;
        txtGrid->setFocus();
        return;
    }
    txtGrid->clear();
    hideEditor(txtGrid);
    const int next = afterCode(row, col);
    // A column named by afterCode wins. Otherwise the cursor goes one to the right and wraps
    // within the row: with 12 columns, 10 leads to 11 and 11 back to 1, as column 0 is passed
    // over.
    if (next >= 0)
        moveTo(row, next);
    else
        moveTo(row, col + 1 < Fg->model()->columnCount() ? col + 1 : 1);
}
