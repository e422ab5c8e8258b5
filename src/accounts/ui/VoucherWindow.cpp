/*
 * Builds and runs the entry window for a voucher kind, with the kind's description deciding which
 * header fields, grid, totals and browse buttons exist. Construction sets the search and print
 * hooks, builds the widgets, fills the lists and resets to an idle state, then shows a voucher if
 * one was asked for. Entered values live in state beside the widgets, so the validators keep the
 * two in step. Those validators run from eventFilter when a field loses focus, and a false result
 * sends the focus back. m_busy suppresses that check while the code itself moves focus or clears
 * fields.
 */
#include "accounts/ui/VoucherWindow.h"

#include "accounts/VoucherAccounts.h"
#include "accounts/ui/VoucherGrid.h"
#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/DateField.h"
#include "masters/ui/DocSearchDialog.h"
#include "printing/ui/RptVoucherWP.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace VF = VoucherFrame;
using WindowBuild::named;
namespace VA = VoucherAccounts;

namespace VoucherWindowKeys {

// Converts a size in twips to pixels at 15 twips each, dropping any remainder: 9000 gives 600.
constexpr int twips(int t) { return t / 15; }

bool isApostrophe(const QKeyEvent* ke) { return ke->text() == QLatin1String("'"); }

bool isEnterOrBackspace(const QKeyEvent* ke)
{
    return ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Backspace;
}

// Keys without a character (moving, Tab) always pass; of the characters
// only the digits, and for an amount also the point and the slash.
bool numberKey(const QKeyEvent* ke, bool amount)
{
    // Enter and Backspace carry a control character as their text, so they must be let through by
    // key before the digit test refuses them.
    if (ke->text().isEmpty() || isEnterOrBackspace(ke) || ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
        return true;
    if (ke->text().size() != 1)
        return false;
    const QChar c = ke->text()[0];
    // For an amount '/' passes, while in the number box the same key is refused.
    return c.isDigit() || (amount && (c == QLatin1Char('.') || c == QLatin1Char('/')));
}

void warn(const QString& text, const QString& title) { Msg::show({title, text, Msg::Icon::Warning, Msg::Ok, Msg::Ok}); }

}  // namespace VoucherWindowKeys
namespace vwk = VoucherWindowKeys;

// KindOf is dereferenced at once, so docId must be a known kind. The hooks are plain members set
// before build, and a caller can replace them afterwards.
VoucherWindow::VoucherWindow(AppState& st, int docId, QWidget* parent, long long openId)
    : QWidget(parent), m_st(st), m_kind(*VF::KindOf(docId)), m_openId(openId)
{
    setObjectName(m_kind.window);
    // The dialog is opened by its registered name and has no receiver, so its choice is read from
    // picked. That read must come before w destroys the dialog on return. The result is 0 when the
    // name is not registered or the widget is not a DocSearchDialog.
    searchVoucher = [this](int docId) -> long long {
        const QString dialog = QStringLiteral("frmSearchVchrWP");
        if (!WindowRegistry::has(dialog))
            return 0;
        OpenRequest req;
        req.docId = docId;
        std::unique_ptr<QWidget> w(WindowRegistry::create(dialog, m_st, req));
        auto* d = qobject_cast<DocSearchDialog*>(w.get());
        if (!d)
            return 0;
        d->exec();
        return d->picked;
    };
    printVoucher = [this](const PrintRequest& request) {
        RptVoucherWP d(m_st, request, this);
        d.exec();
    };
    build();
    Form_Load();
}

VoucherWindow::~VoucherWindow() = default;

void VoucherWindow::registerAll()
{
    for (const VF::Kind* k : VF::Kinds()) {
        // The cash windows have their own note grid and bank fields.
        if (!k->grid)
            continue;
        // The factory keeps a copy of the id and looks the kind up again when a window is opened.
        const int docId = k->docId;
        WindowRegistry::add(k->window, [docId](AppState& st, const OpenRequest& req) -> QWidget* {
            return new VoucherWindow(st, docId, nullptr, req.openId);
        });
    }
}

// Creates only the fields the kind calls for. The pointers of optional fields are therefore tested
// before use in the rest of the class, and new code touching them must do the same.
void VoucherWindow::build()
{
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    auto edit = [this](const char* name) { return named<QLineEdit>(this, QString::fromLatin1(name)); };
    auto date = [this](const char* name) { return WindowBuild::dateField(this, QString::fromLatin1(name)); };
    auto list = [this](const char* name, bool editable) {
        QComboBox* c = WindowBuild::listField(this, QString::fromLatin1(name), editable);
        ListDropDown::install(c);
        return c;
    };
    auto value = [this](const char* name) {
        auto* l = named<QLabel>(this, QString::fromLatin1(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    auto* head = new QGridLayout;
    // Number, date and cost centre.
    txtDocNo[0] = edit("txtDocNo_0");
    if (m_kind.browse) {
        cmdUp = WindowBuild::button(this, QStringLiteral("\u25B2"), QStringLiteral("cmdUp"));
        cmdDown = WindowBuild::button(this, QStringLiteral("\u25BC"), QStringLiteral("cmdDown"));
        for (QPushButton* b : {cmdUp, cmdDown}) {
            b->setFixedSize(22, 13);
            // Without focus of their own, the arrows can be clicked while the user stays in a
            // field, so the click does not set off that field's validation.
            b->setFocusPolicy(Qt::NoFocus);
            b->setStyleSheet(QStringLiteral("font-size: 7pt; padding: 0px;"));
        }
    }
    txtDocNo[1] = edit("txtDocNo_1");
    dtpDate = date("dtpDate");
    CboCost = list("CboCost", true);
    head->addWidget(label(QStringLiteral("Prefix")), 0, 0);
    head->addWidget(txtDocNo[0], 0, 1);
    if (m_kind.browse) {
        auto* series = new QVBoxLayout;
        series->setSpacing(0);
        series->addWidget(cmdUp);
        series->addWidget(cmdDown);
        head->addLayout(series, 0, 2);
    }
    head->addWidget(label(QStringLiteral("No")), 0, 3);
    head->addWidget(txtDocNo[1], 0, 4);
    head->addWidget(label(QStringLiteral("Date")), 0, 5);
    head->addWidget(dtpDate, 0, 6);
    head->addWidget(label(QStringLiteral("Cost")), 0, 7);
    head->addWidget(CboCost, 0, 8, 1, 2);

    // Row 0 is the number line; each optional block takes the next free row. A kind with an
    // account and an amount but no bank puts them on rows 1 and 2.
    int row = 1;
    if (!m_kind.accountCaption.isEmpty()) {
        txtActCode = edit("txtActCode");
        cmbActName = list("cmbActName", true);
        head->addWidget(label(m_kind.accountCaption), row, 0);
        head->addWidget(txtActCode, row, 1);
        head->addWidget(cmbActName, row, 3, 1, 4);
        if (m_kind.side) {
            cmbCrDr = list("cmbCrDr", false);
            head->addWidget(cmbCrDr, row, 7);
        }
        ++row;
    }
    if (!m_kind.bankCaption.isEmpty()) {
        txtBnkCode = edit("txtBnkCode");
        cmbBnkName = list("cmbBnkName", true);
        head->addWidget(label(m_kind.bankCaption), row, 0);
        head->addWidget(txtBnkCode, row, 1);
        head->addWidget(cmbBnkName, row, 3, 1, 4);
        ++row;
    }
    if (m_kind.amount) {
        txtAmt = edit("txtAmt");
        txtAmt->setAlignment(Qt::AlignRight);
        head->addWidget(label(QStringLiteral("Amount :")), row, 0);
        head->addWidget(txtAmt, row, 1);
        if (m_kind.docId == Voucher::KindCashWithdrawal) {
            txtChq = edit("txtChq");
            head->addWidget(label(QStringLiteral("Check No. :")), row, 3);
            head->addWidget(txtChq, row, 4);
        }
        ++row;
    }
    if (m_kind.cheque) {
        txtChqNo = edit("txtChqNo");
        dtpCheque = date("dtpCheque");
        // These are the same members the bankCaption block fills, so the bank validators serve
        // both layouts. A kind should set only one of the two, or the first pair of widgets would
        // no longer be reachable through the members.
        txtBnkCode = edit("txtBnkCode");
        cmbBnkName = list("cmbBnkName", true);
        cboBnkList = list("cboBnkList", false);
        head->addWidget(label(QStringLiteral("Cheque No. :")), row, 0);
        head->addWidget(txtChqNo, row, 1);
        head->addWidget(label(QStringLiteral("Cheque Date :")), row, 3);
        head->addWidget(dtpCheque, row, 4);
        ++row;
        head->addWidget(label(QStringLiteral("Drawn On Bank :")), row, 0);
        head->addWidget(txtBnkCode, row, 1);
        head->addWidget(cmbBnkName, row, 3, 1, 4);
        head->addWidget(label(QStringLiteral("Bank Deposit List")), row, 7);
        head->addWidget(cboBnkList, row, 8);
        ++row;
    }
    lblBalance = value("lblBalance");
    // The balance has a fixed place at the right of row 1, whatever blocks were added, so those
    // blocks must keep clear of columns 8 and 9 there.
    head->addWidget(label(QStringLiteral("Balance :")), 1, 8);
    head->addWidget(lblBalance, 1, 9);
    head->setColumnStretch(6, 1);

    auto* top = new QVBoxLayout(this);
    top->addLayout(head);
    if (m_kind.grid) {
        m_gridHost = gridBuild();
        top->addWidget(m_gridHost, 1);
    } else {
        // A kind without a grid gets an empty area holding only a stretch, which setKindArea later
        // replaces.
        m_kindArea = new QVBoxLayout;
        m_kindArea->setContentsMargins(0, 0, 0, 0);
        m_kindArea->addStretch(1);
        top->addLayout(m_kindArea, 1);
    }

    auto* foot = new QHBoxLayout;
    txtRmk = edit("txtRmk");
    foot->addWidget(label(QStringLiteral("Narration :")));
    foot->addWidget(txtRmk, 3);
    if (m_kind.narrationList) {
        KeyFilter::keepKey(txtRmk, Qt::Key_F5);  // the narration list
        cmbRmk = list("cmbRmk", false);
        foot->addWidget(cmbRmk, 2);
    }
    if (m_kind.debitTotal) {
        lblDrTotal = value("lblDrTotal");
        foot->addWidget(label(QStringLiteral("Debit Total")));
        foot->addWidget(lblDrTotal);
    }
    if (m_kind.grid || m_kind.docId == Voucher::KindCashDeposit) {
        lblTotal = value("lblTotal");
        // The one label lblTotal serves as the credit total when a debit total stands beside it,
        // and as the plain total otherwise.
        foot->addWidget(label(m_kind.debitTotal ? QStringLiteral("Credit Total :") : QStringLiteral("Total :")));
        foot->addWidget(lblTotal);
    }
    top->addLayout(foot);
    if (m_kind.transferCaption) {
        lblMsg = named<QLabel>(this, QStringLiteral("lblMsg"));
        top->addWidget(lblMsg);
    }

    const QStringList captions = VF::CommandCaptions(m_kind);
    // The commands the function keys press, in the order of the bar.
    const char* const commands[] = {"cmdNew",       "cmdEdit", "cmdDelete", "cmdSearch", "cmdPrint",
                                    "cmdSavePrint", "cmdSave", "cmdCancel", "cmdClose"};
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    for (int i = 0; i < int(cmdVchr.size()); ++i) {
        cmdVchr[i] = WindowBuild::button(this, captions[i], QStringLiteral("cmdVchr_%1").arg(i));
        // Marks the two buttons that abandon the entry; isValidating exempts the same two from the
        // field check.
        cmdVchr[i]->setProperty("dropsEntry", i == VF::CmdCancel || i == VF::CmdClose);
        KeyFilter::setCommand(cmdVchr[i], QString::fromLatin1(commands[i]));
        bar->addWidget(cmdVchr[i]);
        connect(cmdVchr[i], &QPushButton::clicked, this, [this, i] { cmdVchr_Click(i); });
    }
    top->addLayout(bar);

    // This has to wait until the command buttons exist.
    if (grid)
        grid->setFreeExits({cmdVchr[VF::CmdCancel], cmdVchr[VF::CmdClose]});
    if (cmbCrDr)
        connect(cmbCrDr, &QComboBox::currentTextChanged, this, [this](const QString& side) {
            // Any text other than "Debit", including an empty one, counts as credit.
            state.headerSide = side == QLatin1String("Debit") ? Voucher::Debit : Voucher::Credit;
            gridHeaderSide(state.headerSide);
        });
    if (cmdUp) {
        connect(cmdUp, &QPushButton::clicked, this, &VoucherWindow::cmdUp_Click);
        connect(cmdDown, &QPushButton::clicked, this, &VoucherWindow::cmdDown_Click);
    }

    // Every field passes through the window's key and focus handling.
    for (QWidget* w : findChildren<QWidget*>()) {
        // The search also reaches the line edit inside an editable combo box, which is why
        // eventFilter maps such an edit back to its combo.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<DateField*>(w)) {
            // Fields inside the grid's host are left out, so the header's key and focus rules do
            // not apply to them.
            if (m_gridHost && m_gridHost->isAncestorOf(w))
                continue;
            w->installEventFilter(this);
        }
    }
}

// The lists are filled before the reset because ResetVoucher selects the first cost centre from
// the filled list.
void VoucherWindow::Form_Load()
{
    setWindowTitle(m_kind.caption);
    if (!m_st.gstrIconPath.isEmpty())
        setWindowIcon(QIcon(m_st.gstrIconPath));
    resize(vwk::twips(m_kind.widthTw), vwk::twips(m_kind.heightTw));
    InitControls();
    FillLists();
    ResetVoucher();
    // An opening id above 0 replaces the fresh entry with that voucher. The browse set is closed
    // afterwards, so this showing does not leave one open.
    if (m_openId > 0) {
        state.lngFile1Id = m_openId;
        Showing();
        state.browse.close();
    }
}

void VoucherWindow::InitControls()
{
    // Cancel and Close leave a half-typed field alone (see isValidating).
    for (QLineEdit* box : txtDocNo)
        box->setMaxLength(20);
    if (cmbRmk)
        cmbRmk->setVisible(false);
}

void VoucherWindow::FillLists()
{
    // One guard covers all the lists, so an error in one of them leaves those after it unfilled.
    ErrorBox::guard(QStringLiteral("(Pop combo) "), [&] {
        CboCost->clear();
        for (const VF::CostCentre& c : VF::CostCentres(m_st))
            CboCost->addItem(c.name, c.costId);
        // Skips a combo the kind does not have. Both calls below pass false for withIds, so the
        // items carry names only and the validators look the id up from the text.
        auto fill = [this](QComboBox* cbo, VA::Field field, bool withIds) {
            if (!cbo)
                return;
            cbo->clear();
            for (const VA::Account& a :
                 VA::List(*m_st.gcnMst, m_st.gintNewId, VA::FilterOf(m_kind.docId, field, VA::By::List)))
                cbo->addItem(a.name, withIds ? QVariant(a.actId) : QVariant());
        };
        fill(cmbActName, VA::Field::Header, false);
        fill(cmbBnkName, VA::Field::HeaderBank, false);
        if (cboBnkList) {
            cboBnkList->clear();
            // Each entry carries its number as data, so "List - 2" gives 2.
            for (int i = 1; i <= 3; ++i)
                cboBnkList->addItem(QStringLiteral("List - %1").arg(i), i);
        }
        if (cmbCrDr) {
            cmbCrDr->clear();
            cmbCrDr->addItems({QStringLiteral("Credit"), QStringLiteral("Debit")});
        }
        // The earlier narrations of the kind (the cash windows' too, so F5 offers something).
        if (cmbRmk) {
            cmbRmk->clear();
            cmbRmk->addItems(VF::Narrations(m_st, m_kind.docId));
        }
    });
}

// Returns the window to an empty, idle entry. The order counts: the controls are cleared and
// disabled first, setIdle then enables the few that idle needs, and the cost centre is set after
// state.reset, which would otherwise wipe it.
void VoucherWindow::ResetVoucher()
{
    // Disabling or clearing a focused field can make it lose focus, and m_busy keeps that from
    // starting a validation. The rollback restores the earlier value, so a reset made while
    // already busy does not end that state.
    const QScopedValueRollback<bool> busy(m_busy, true);
    if (cmbActName)
        cmbActName->setEditText(QString());
    if (cmbBnkName)
        cmbBnkName->setEditText(QString());
    LibProc01::ClearDisableCtrls(this);
    LibProc01::ClearCtrls(this);
    gridReset();
    setIdle();
    if (cmbRmk)
        cmbRmk->setVisible(false);
    if (cmbCrDr)
        cmbCrDr->setCurrentIndex(cmbCrDr->findText(QStringLiteral("Credit")));
    dtpDate->setDate(QDate::currentDate());
    if (dtpCheque)
        dtpCheque->setDate(QDate::currentDate());
    for (QLabel* l : {lblTotal, lblDrTotal, lblBalance, lblMsg})
        if (l)
            l->clear();
    if (cmbActName)
        cmbActName->setEditText(QString());
    // The browse set lives on; Cancel closes it and a delete reads it again.
    VoucherFrame::Browse browse = std::move(state.browse);
    state.reset();
    // For KindPayment the set is not put back and goes away with the local variable.
    if (m_kind.docId != Voucher::KindPayment)
        state.browse = std::move(browse);
    gridHeaderAccount(0);
    // The first cost centre listed is the default; with an empty list the entry starts with cost
    // id 0 and nothing selected.
    if (CboCost->count() > 0)
        setCost(CboCost->itemData(0).toLongLong());
    else
        setCost(0);
    // The prefix is carried over from the kind's latest one, while the number is left empty. If
    // the lookup fails, the reset still goes on to afterReset.
    ErrorBox::guard(QStringLiteral("(Reset) "), [&] { txtDocNo[0]->setText(VF::LatestPrefix(m_st, m_kind.docId)); });
    txtDocNo[1]->clear();
    afterReset();
}

// Puts the given widget in place of what the area holds; for a grid kind there is no area and the
// call does nothing.
void VoucherWindow::setKindArea(QWidget* w)
{
    if (!m_kindArea)
        return;
    // takeAt gives up ownership of the layout item, so it is deleted here. Deleting the item does
    // not delete a widget it refers to.
    while (QLayoutItem* item = m_kindArea->takeAt(0))
        delete item;
    m_kindArea->addWidget(w, 1);
}

// The idle commands: the number boxes, browsing, New, Search, Cancel, Close.
void VoucherWindow::setIdle()
{
    // The arrow buttons are null for a kind without browsing, hence the test in the loop.
    for (QWidget* w :
         std::initializer_list<QWidget*>{txtDocNo[0], txtDocNo[1], cmdUp, cmdDown, cmdVchr[VF::CmdNew],
                                         cmdVchr[VF::CmdSearch], cmdVchr[VF::CmdCancel], cmdVchr[VF::CmdClose]})
        if (w)
            w->setEnabled(true);
    for (int i : {VF::CmdEdit, VF::CmdDelete, VF::CmdPrint, VF::CmdSavePrint, VF::CmdSave})
        cmdVchr[i]->setEnabled(false);
}

// Sets combo and state together. An id the list does not hold leaves the combo's choice alone but
// is still stored in state; 0 or less clears the choice.
void VoucherWindow::setCost(long long costId)
{
    if (costId > 0) {
        const int i = CboCost->findData(costId);
        if (i >= 0)
            CboCost->setCurrentIndex(i);
    } else {
        CboCost->setCurrentIndex(-1);
    }
    state.costId = costId;
}

void VoucherWindow::ShowNarrationList()
{
    if (!cmbRmk)
        return;
    // The list must be visible and enabled before it can take the focus.
    cmbRmk->setVisible(true);
    cmbRmk->setEnabled(true);
    cmbRmk->setFocus();
}

// --- fields

void VoucherWindow::ValidateDate()
{
    // CheckFinYearDate answers with the date to use for the given period, and the field is written
    // only when that differs from what was typed.
    const QDate d = LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, dtpDate->date());
    if (d != dtpDate->date())
        dtpDate->setDate(d);
}

// A blank text is accepted as no cost centre. An unknown name, or a lookup that fails, returns
// false and keeps the user in the field.
bool VoucherWindow::cboCost_Validate()
{
    const QString text = CboCost->currentText();
    if (text.trimmed().isEmpty()) {
        state.costId = 0;
        return true;
    }
    long long id = 0;
    if (!ErrorBox::guard(QStringLiteral("(Cost) "), [&] { id = VF::CostIdOf(m_st, text); }))
        return false;
    state.costId = id;
    if (id > 0)
        CboCost->setCurrentIndex(CboCost->findData(id));
    if (id == 0) {
        Msg::show(
            {QStringLiteral("Validation Message"), VF::MsgCostNotFound, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    return true;
}

void VoucherWindow::txtAmt_Validate()
{
    if (txtAmt)
        txtAmt->setText(LibFun01::FormatAmount(LibFun01::Val(txtAmt->text()), 0));
}

// Enables the cheque fields for a bank account and empties and disables them for any other. The
// bank ids in state are zeroed with the boxes, so a voucher switched from bank to cash keeps no
// bank behind the disabled fields.
void VoucherWindow::setChequeFields(bool bank)
{
    if (!m_kind.cheque)
        return;
    if (!bank) {
        txtChqNo->clear();
        dtpCheque->setDate(QDate::currentDate());
        txtBnkCode->clear();
        cmbBnkName->setEditText(QString());
        cmbBnkName->setCurrentIndex(-1);
        state.bankId = 0;
        state.bankGrpId = 0;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{txtChqNo, dtpCheque, txtBnkCode, cmbBnkName})
        w->setEnabled(bank);
}

// Drops the account from state, code box, balance and grid together. The name combo is not
// touched, since the caller gets here when its text is already blank.
void VoucherWindow::clearHeaderAccount()
{
    state.actId = 0;
    state.grpId = 0;
    txtActCode->clear();
    lblBalance->clear();
    gridHeaderAccount(0);
    setChequeFields(false);
}

// Gives the account's id, 0 when nothing matches (after a warning), or -1 when the lookup itself
// failed and guard has dealt with the error. Callers treat the last two differently. box is used
// only for a search by code, so name searches may pass null.
long long VoucherWindow::findAccount(int field, bool byCode, QLineEdit* box, const QString& text)
{
    const VA::By by = byCode ? VA::By::Code : VA::By::Name;
    long long id = 0;
    if (!ErrorBox::guard(QStringLiteral("(Bank selection) "), [&] {
            id = VA::Find(*m_st.gcnMst, m_st.gintNewId, VA::FilterOf(m_kind.docId, static_cast<VA::Field>(field), by),
                          by, text);
        }))
        return -1;
    if (id <= 0) {
        vwk::warn(byCode ? VA::MsgNoCode : VA::MsgNoName, VA::TitleNotFound);
        // A code not found is selected for typing again; a name is left as it is.
        if (byCode)
            box->selectAll();
    }
    return id;
}

bool VoucherWindow::txtActCode_Validate()
{
    // A blank code is accepted and changes nothing; clearing the account is done by blanking the
    // name.
    const QString text = txtActCode->text();
    if (text.trimmed().isEmpty())
        return true;
    const long long id = findAccount(static_cast<int>(VA::Field::Header), true, txtActCode, text);
    // -1 lets the user leave the field, so a database error does not trap them there; 0 holds
    // them; an id such as 57 goes on to takeHeaderAccount, which has the last word.
    return id < 0 || (id > 0 && takeHeaderAccount(id, true));
}

bool VoucherWindow::cmbActName_Validate()
{
    const QString text = cmbActName->currentText();
    if (text.trimmed().isEmpty()) {
        clearHeaderAccount();
        return true;
    }
    const long long id = findAccount(static_cast<int>(VA::Field::Header), false, nullptr, text);
    return id < 0 || (id > 0 && takeHeaderAccount(id, false));
}

// Makes the account the header's, and fills the box that was not typed in: the name after a code,
// the code after a name. False is returned only when the account is already used on a line.
bool VoucherWindow::takeHeaderAccount(long long actId, bool byCode)
{
    // The header account may not also appear in the grid, so its lines are searched before
    // anything is changed.
    for (const VoucherSave::Line& l : gridLines())
        if (l.actId == actId) {
            vwk::warn(VA::MsgHeaderTaken, VA::TitleHeaderTaken);
            return false;
        }
    VA::Account a;
    // On a failed read the field is accepted but state and boxes keep the previous account.
    if (!ErrorBox::guard(QStringLiteral("(Bank selection) "), [&] { a = VA::Read(*m_st.gcnMst, actId); }))
        return true;
    state.actId = actId;
    state.grpId = a.grpId;
    if (byCode)
        cmbActName->setEditText(a.name);
    else
        txtActCode->setText(a.code);
    gridHeaderAccount(actId);
    const long long selected = CboCost->currentIndex() >= 0 ? CboCost->currentData().toLongLong() : 0;
    // With no cost centre selected there is none to give the balance query. The account stays
    // taken, while the balance and the cheque fields are left as they were.
    if (m_kind.cheque && CboCost->currentIndex() < 0) {
        vwk::warn(
            QStringLiteral("Plesae check whether you have selected the cost center? If not then please select the "
                           "cost center then proceed."),
            QStringLiteral("Informative message"));
        return true;
    }
    const VA::By by = byCode ? VA::By::Code : VA::By::Name;
    ErrorBox::guard(QStringLiteral("(Bank selection) "), [&] {
        lblBalance->setText(VA::BalanceText(m_st, actId, dtpDate->date(),
                                            VA::BalanceCostId(m_kind.docId, VA::Field::Header, by, selected)));
    });
    // Only an account whose group type is exactly "BANK" opens the cheque fields.
    setChequeFields(a.grpType == QLatin1String("BANK"));
    return true;
}

// Only 0, a code that was not found, keeps the focus here; a failed lookup gives -1 and lets the
// user go on.
bool VoucherWindow::txtBnkCode_Validate()
{
    const QString text = txtBnkCode->text();
    if (text.trimmed().isEmpty())
        return true;
    const long long id = findAccount(static_cast<int>(VA::Field::HeaderBank), true, txtBnkCode, text);
    if (id > 0)
        showBank(id);
    return id != 0;
}

bool VoucherWindow::cmbBnkName_Validate()
{
    const QString text = cmbBnkName->currentText();
    if (text.trimmed().isEmpty()) {
        state.bankId = 0;
        state.bankGrpId = 0;
        txtBnkCode->clear();
        // On a kind with cheque fields lblBalance belongs to the header account, so blanking the
        // drawn-on bank must not erase it.
        if (!m_kind.cheque)
            lblBalance->clear();
        return true;
    }
    const long long id = findAccount(static_cast<int>(VA::Field::HeaderBank), false, nullptr, text);
    if (id > 0)
        showBank(id);
    return id != 0;
}

// The bank of the header: the receipt's drawn-on bank, the deposit's or
// withdrawal's account with its balance.
void VoucherWindow::showBank(long long actId)
{
    ErrorBox::guard(QStringLiteral("(Bank selection) "), [&] {
        // The account is read before state is touched, so an error leaves the previous bank in
        // place.
        const VA::Account a = VA::Read(*m_st.gcnMst, actId);
        state.bankId = actId;
        state.bankGrpId = a.grpId;
        txtBnkCode->setText(a.code);
        cmbBnkName->setEditText(a.name);
        if (!m_kind.cheque)
            lblBalance->setText(VA::BalanceText(
                m_st, actId, dtpDate->date(), VA::BalanceCostId(m_kind.docId, VA::Field::HeaderBank, VA::By::Code, 0)));
    });
}

// --- keys and focus

void VoucherWindow::keepFocus(QWidget* w) { w->setFocus(Qt::OtherFocusReason); }

bool VoucherWindow::isValidating(QObject* field) const
{
    Q_UNUSED(field);
    // Qt has already moved its focus widget to the new field when FocusOut is delivered, so this
    // is where the focus is going. A hidden window is not validated either.
    QWidget* to = QApplication::focusWidget();
    // Cancel and Close leave a half-typed field alone.
    return isVisible() && to != cmdVchr[VF::CmdCancel] && to != cmdVchr[VF::CmdClose];
}

// Sends the field to its validator; false asks the caller to bring the focus back. A field with no
// rule of its own is accepted.
bool VoucherWindow::validateField(QObject* field)
{
    if (field == txtDocNo[0])
        return TxtDocNo_Validate(0);
    if (field == txtDocNo[1])
        return TxtDocNo_Validate(1);
    if (field == dtpDate) {
        // Typed text the date field cannot accept is refused before the period check, which works
        // on the field's date.
        if (!dtpDate->acceptInput())
            return false;
        ValidateDate();
        return true;
    }
    if (field == CboCost)
        return cboCost_Validate();
    if (txtActCode && field == txtActCode)
        return txtActCode_Validate();
    if (cmbActName && field == cmbActName)
        return cmbActName_Validate();
    if (txtBnkCode && field == txtBnkCode)
        return txtBnkCode_Validate();
    if (cmbBnkName && field == cmbBnkName)
        return cmbBnkName_Validate();
    if (txtAmt && field == txtAmt)
        txtAmt_Validate();
    // Leaving the narration list copies its text into the narration and hides the list, as Enter
    // does in eventFilter.
    if (cmbRmk && field == cmbRmk) {
        txtRmk->setText(cmbRmk->currentText());
        cmbRmk->setVisible(false);
    }
    return true;
}

bool VoucherWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    QObject* field = watched;
    // An editable combo box types through an inner line edit; treating that as the combo lets the
    // tests below compare against the members.
    if (auto* le = qobject_cast<QLineEdit*>(watched); le && qobject_cast<QComboBox*>(le->parentWidget()))
        field = le->parentWidget();
    if (type == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (field == txtDocNo[0] && (ke->key() == Qt::Key_PageUp || ke->key() == Qt::Key_PageDown)) {
            // PageUp and PageDown in the prefix box are consumed even when the kind has no
            // browsing.
            if (m_kind.browse) {
                browse(ke->key() == Qt::Key_PageUp);
                if (txtDocNo[0]->isEnabled())
                    txtDocNo[0]->setFocus();
            }
            return true;
        }
        if (field == txtDocNo[1])
            return !vwk::numberKey(ke, false);
        if (txtAmt && field == txtAmt)
            return !vwk::numberKey(ke, true);
        if (field == txtRmk && ke->key() == Qt::Key_F5 && m_kind.narrationList) {
            ShowNarrationList();
            return true;
        }
        if (cmbRmk && field == cmbRmk && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            // Hiding the list and moving the focus would raise a FocusOut for it and run its
            // validation as well; m_busy prevents that.
            m_busy = true;
            txtRmk->setText(cmbRmk->currentText());
            cmbRmk->setVisible(false);
            txtRmk->setFocus();
            m_busy = false;
            return true;
        }
        // An apostrophe is dropped in the filtered text fields; the date field is left to handle
        // its own keys.
        if (vwk::isApostrophe(ke) && field != dtpDate)
            return true;
    } else if (type == QEvent::FocusOut && !m_busy && watched == field) {
        // Only a FocusOut seen by the field itself gets here. One from a combo's inner edit is
        // passed over, so the combo is checked under its own name.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a popup or switching to another window is not leaving the field, so a half-typed
        // value is not judged then.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || !isValidating(field))
            return QWidget::eventFilter(watched, event);
        // The field the focus was going to must not check itself on the way back.
        m_busy = true;
        if (!validateField(field))
            keepFocus(static_cast<QWidget*>(field));
        else if (cmbRmk && field == cmbRmk)
            txtRmk->setFocus();
        m_busy = false;
    }
    return QWidget::eventFilter(watched, event);
}

// Asks through mayClose unless m_closeAnswered says the question is already settled. The browse
// set is closed only once the window is sure to close, so a refused close leaves browsing as it
// was.
void VoucherWindow::closeEvent(QCloseEvent* e)
{
    if (!m_closeAnswered && !KeyFilter::mayClose(this)) {
        e->ignore();
        return;
    }
    state.browse.close();
    e->accept();
}
