/*
 * Settles a party's unadjusted debits and credits against each other, shows the bills already
 * adjusted and takes adjustments back. The rows and the enabled flags live in m_state: ticks and
 * typed amounts change it through the AccountAdjust functions, and render() then brings the lists,
 * buttons and totals into line. A party found by validateParty() goes through setParty() to
 * LoadPartyItems(), which replaces the state from the year's database; adjusting, removing and
 * resetting write there and load again. While m_busy is set, eventFilter() ignores the focus
 * changes that the code itself causes.
 */
#include "accounts/ui/FrmBilAdjAct.h"

#include "accounts/OpeningBalances.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/RowsModel.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using AccountAdjust::Side;
using WindowBuild::named;

namespace {
namespace bilAdjAct {

const char* kLooked = "looked";  // the text a party box was last looked up or shown with
const QString kNoEnter = QStringLiteral("NOENTER");

bool enterKey(const QKeyEvent* ke) { return ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter; }

// A focus change the user made, not a list dropping down or a box coming up.
bool userLeft(QEvent* e)
{
    // Only for focus events, since the cast is unchecked; eventFilter() tests the type first. A
    // popup reason comes when the combo's list opens, an active-window reason when a message box
    // or another program takes over, and neither means that the box was left.
    const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
    return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
}

using Row = AccountAdjust::ListRow;

// A list's columns in FrmBilAdjAct::Col order; idHeader: "AgA1Id", or
// "AgA2Id" for the list of adjustments. A tick goes to the window, which
// applies it to its state and refreshes every list, since one tick may
// change another list.
QList<FrmBilAdjAct::List::Column> listColumns(const QString& idHeader)
{
    using Column = FrmBilAdjAct::List::Column;
    // makeList() sets widths and hides columns by position, so moving a column here means moving
    // it in Col and in the widths too. SrNo is the row's place, not stored data: row index 0 shows
    // 1.
    return {
        Column(QStringLiteral("SrNo"), [](const Row&, int i) { return QString::number(i + 1); })
            .tickBox([](const Row& r) { return r.ticked; }),
        {QStringLiteral("Date"), [](const Row& r, int) { return r.date.toString(QStringLiteral("dd-MM-yyyy")); }},
        {QStringLiteral("Doc No"), [](const Row& r, int) { return AccountAdjust::DocNoText(r); }},
        {QStringLiteral("Type"), [](const Row& r, int) { return AccountAdjust::TypeText(r); }},
        {QStringLiteral("Amount"),
         [](const Row& r, int) { return LibFun01::FormatAmount(r.amount); },
         {},
         Qt::AlignRight | Qt::AlignVCenter},
        {idHeader, [](const Row& r, int) { return QString::number(r.id); }},
        {QStringLiteral("OriAmt"), [](const Row& r, int) { return LibFun01::FormatAmount(r.oriAmt); }},
    };
}

// The model is handed a pointer to a list inside m_state. The state therefore has to be changed in
// place, and rowsChanged() called afterwards, as render() does.
FrmBilAdjAct::List* newList(const QList<Row>* rows, const QString& idHeader, QObject* parent)
{
    auto* m = new FrmBilAdjAct::List(listColumns(idHeader), {}, parent);
    m->viewRows(rows);
    return m;
}

}  // namespace bilAdjAct
}  // namespace

FrmBilAdjAct::FrmBilAdjAct(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    using namespace bilAdjAct;
    setObjectName(QStringLiteral("FrmBilAdjAct"));
    setWindowTitle(QStringLiteral("Bill Wise Account Adjustment"));

    auto* noApostrophe = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), this);
    lblAcc = named<QLabel>(this, QStringLiteral("lblAcc"), QStringLiteral("Account"));
    TxtParty = named<QLineEdit>(this, QStringLiteral("TxtParty"));
    TxtParty->setValidator(noApostrophe);
    CboParty = named<QComboBox>(this, QStringLiteral("CboParty"));
    CboParty->setEditable(true);
    CboParty->setInsertPolicy(QComboBox::NoInsert);
    CboParty->setValidator(noApostrophe);
    CboParty->setMinimumContentsLength(30);
    ListDropDown::install(CboParty);
    cmdShow = WindowBuild::button(this, QStringLiteral("S&how"), QStringLiteral("cmdShow"));

    m_debits = newList(&m_state.debits, QStringLiteral("AgA1Id"), this);
    m_credits = newList(&m_state.credits, QStringLiteral("AgA1Id"), this);
    m_bills = newList(&m_state.bills, QStringLiteral("AgA1Id"), this);
    m_detail = newList(&m_state.detail, QStringLiteral("AgA2Id"), this);
    LUnAdDr = makeList(QStringLiteral("LUnAdDr"), m_debits);
    LUnAdCr = makeList(QStringLiteral("LUnAdCr"), m_credits);
    LToAd = makeList(QStringLiteral("LToAd"), m_bills);
    LAdj = makeList(QStringLiteral("LAdj"), m_detail);
    lblTotDr = named<QLabel>(this, QStringLiteral("lblTotDr"));
    lblTotCr = named<QLabel>(this, QStringLiteral("lblTotCr"));
    for (QLabel* l : {lblTotDr, lblTotCr}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    // The amount editors lie over the Amount of the row being settled.
    TxtDr = named<QLineEdit>(LUnAdDr->viewport(), QStringLiteral("TxtDr"));
    // A child of the viewport, so that the rectangle visualRect() gives in showEditor() fits it
    // directly and it is clipped to the list.
    txtGrid = named<QLineEdit>(LUnAdCr->viewport(), QStringLiteral("txtGrid"));
    for (QLineEdit* ed : {TxtDr, txtGrid}) {
        ed->setProperty("tag", kNoEnter);
        ed->setAlignment(Qt::AlignRight);
        ed->hide();
        ed->installEventFilter(this);
    }
    CmdAdjust = WindowBuild::button(this, QStringLiteral("&Adjust"), QStringLiteral("CmdAdjust"));
    CmdRemove = WindowBuild::button(this, QStringLiteral("&Remove"), QStringLiteral("CmdRemove"));
    cmdReset = WindowBuild::button(this, QStringLiteral("Reset all adjustments"), QStringLiteral("cmdReset"));
    CmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("CmdClose"));

    auto* top = new QHBoxLayout;
    top->addWidget(lblAcc);
    top->addWidget(TxtParty);
    top->addWidget(CboParty, 1);
    top->addWidget(cmdShow);

    const auto caption = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    const auto totalRow = [&caption](QLabel* total) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(caption("Total :"));
        row->addWidget(total);
        return row;
    };
    auto* lists = new QGridLayout;
    lists->addWidget(caption("Unadjusted Debit"), 0, 0);
    lists->addWidget(caption("Unadjusted Credit"), 0, 1);
    lists->addWidget(LUnAdDr, 1, 0);
    lists->addWidget(LUnAdCr, 1, 1);
    lists->addLayout(totalRow(lblTotDr), 2, 0);
    lists->addLayout(totalRow(lblTotCr), 2, 1);
    lists->addWidget(caption("Adjusted Bills"), 3, 0);
    lists->addWidget(caption("Adjusted detail"), 3, 1);
    lists->addWidget(LToAd, 4, 0);
    lists->addWidget(LAdj, 4, 1);
    lists->setRowStretch(1, 3);
    lists->setRowStretch(4, 2);

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(lists, 1);
    root->addLayout(WindowBuild::buttonRow({CmdAdjust, CmdRemove, cmdReset, CmdClose}));
    resize(865, 583);

    QWidget* chain[] = {TxtParty, CboParty,  cmdShow,   LUnAdDr,  LUnAdCr, LToAd,
                        LAdj,     CmdAdjust, CmdRemove, cmdReset, CmdClose};
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    TxtParty->installEventFilter(this);
    CboParty->installEventFilter(this);
    m_debits->onTick([this](int row, bool on) {
        AccountAdjust::TickUnadjusted(m_state, Side::Debit, row, on);
        render();
    });
    m_credits->onTick([this](int row, bool on) {
        AccountAdjust::TickUnadjusted(m_state, Side::Credit, row, on);
        render();
    });
    m_bills->onTick([this](int row, bool on) {
        AccountAdjust::TickBill(m_state, row, on);
        render();
    });
    m_detail->onTick([this](int row, bool on) {
        AccountAdjust::TickAdjustment(m_state, row, on);
        render();
    });
    // Both signals are needed: clicked also comes when the row is already current, and
    // currentRowChanged comes when the keyboard moves the row. The selection model exists only
    // once makeList() has set the list's model.
    connect(LToAd, &QTableView::clicked, this, [this](const QModelIndex& i) { LoadAdjustmentDetail(i.row()); });
    connect(LToAd->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { LoadAdjustmentDetail(i.row()); });
    connect(cmdShow, &QPushButton::clicked, this, &FrmBilAdjAct::cmdShow_Click);
    connect(CmdAdjust, &QPushButton::clicked, this, &FrmBilAdjAct::CmdAdjust_Click);
    connect(CmdRemove, &QPushButton::clicked, this, &FrmBilAdjAct::CmdRemove_Click);
    connect(cmdReset, &QPushButton::clicked, this, &FrmBilAdjAct::cmdReset_Click);

    // Load.
    ClearEditState();
    render();
    // LoadParties() dereferences m_mst, so the connections come first.
    OpenConnections();
    LoadParties();
}

QTableView* FrmBilAdjAct::makeList(const QString& name, List* model)
{
    auto* v = named<QTableView>(this, name);
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The view opens no editors itself; digits and Backspace reach TxtDr or txtGrid through
    // listKey().
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setTabKeyNavigation(false);
    v->verticalHeader()->hide();
    const int widths[] = {49, 73, 80, 44, 93};
    for (int c = 0; c < int(std::size(widths)); ++c)
        v->setColumnWidth(c, widths[c]);
    v->setColumnHidden(ColId, true);
    v->setColumnHidden(ColOriAmt, true);
    // The selection stays in sight when the list loses the focus.
    QPalette p = v->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    v->setPalette(p);
    v->installEventFilter(this);
    return v;
}

// The debit side uses TxtDr over LUnAdDr and the credit side txtGrid over LUnAdCr; hideEditor()
// relies on the same pairing.
QLineEdit* FrmBilAdjAct::editorOf(Side side) const { return side == Side::Debit ? TxtDr : txtGrid; }

QTableView* FrmBilAdjAct::listOf(Side side) const { return side == Side::Debit ? LUnAdDr : LUnAdCr; }

// --- load, parties

void FrmBilAdjAct::ClearEditState()
{
    for (QLineEdit* ed : {TxtDr, txtGrid}) {
        ed->hide();
        ed->setProperty("tag", bilAdjAct::kNoEnter);
    }
    AccountAdjust::ClearEditState(m_state);
}

void FrmBilAdjAct::OpenConnections()
{
    // The program keeps one connection per database; the window works on
    // the company's masters and the open year's.
    m_mst = m_st.gcnMst.get();
    m_yr = m_st.gcnYear.get();
}

void FrmBilAdjAct::LoadParties()
{
    CboParty->clear();
    ErrorBox::guard(QStringLiteral("LoadParties"), [&] {
        // The account id travels as the item's data, by which showOtherBox() finds the party's
        // row.
        for (const AccountAdjust::Party& p : AccountAdjust::Parties(*m_mst, m_st.gintNewId))
            CboParty->addItem(p.name, p.actId);
    });
    // Adding to an empty combo box selects its first item, so that choice is undone here. The
    // looked-up text is then set to empty to match, so that leaving the blank box does not start a
    // lookup.
    CboParty->setCurrentIndex(-1);
    CboParty->setProperty(bilAdjAct::kLooked, QString());
}

void FrmBilAdjAct::setParty(long long actId)
{
    m_state.actId = actId;
    LoadPartyItems();
}

// Assigning a fresh state keeps the addresses the models point at, and render() then makes them
// show the empty lists.
void FrmBilAdjAct::clearParty()
{
    m_state = AccountAdjust::State();
    ClearEditState();
    render();
}

bool FrmBilAdjAct::ValidatePartyCode() { return validateParty(TxtParty); }

bool FrmBilAdjAct::ValidatePartyName() { return validateParty(CboParty); }

void FrmBilAdjAct::showOtherBox(QWidget* box, long long actId, const QString& text)
{
    if (box == TxtParty) {
        // The index is set before the text because setCurrentIndex() rewrites the edit text.
        // Recording the text as looked up keeps this box from being checked again when the user
        // passes through it.
        CboParty->setCurrentIndex(actId > 0 ? CboParty->findData(actId) : -1);
        CboParty->setEditText(text);
        CboParty->setProperty(bilAdjAct::kLooked, text.trimmed());
    } else {
        TxtParty->setText(text);
        TxtParty->setProperty(bilAdjAct::kLooked, text.trimmed());
    }
}

// Looks up the text of one box, code or name, and on success fills the other box and loads the
// party's lists. False means the entry was refused and the caller puts the focus back; an empty
// box and a lookup that fails with an error both return true and let the focus go.
bool FrmBilAdjAct::validateParty(QWidget* box)
{
    const bool byCode = box == TxtParty;
    const QString text = byCode ? TxtParty->text() : CboParty->currentText();
    // Noted before the lookup, so that a focus change while it runs does not start a second one.
    // With A12 noted and A12 still in the box, leaving it again does nothing.
    box->setProperty(bilAdjAct::kLooked, text.trimmed());
    if (text.trimmed().isEmpty()) {
        // An emptied name forgets the party; an emptied code does not.
        if (!byCode) {
            showOtherBox(box, 0, QString());
            clearParty();
        }
        return true;
    }
    long long actId = 0;
    bool party = false;
    QString other;
    if (!ErrorBox::guard(QStringLiteral("Party"), [&] {
            actId = byCode ? OpeningBalances::FindAccountByCode(m_st, text)
                           : OpeningBalances::FindAccountByName(m_st, text);
            party = actId > 0 && AccountAdjust::IsParty(*m_mst, actId);
            if (party)
                other = byCode ? OpeningBalances::AccountName(m_st, actId) : OpeningBalances::AccountCode(m_st, actId);
        }))
        return true;
    if (!party) {
        // An invalid value matches no text, so the refused entry is looked up again the next time
        // the box is left, even unchanged.
        box->setProperty(bilAdjAct::kLooked, QVariant());
        m_busy = true;
        if (byCode)
            Msg::show(
                {QString(), QStringLiteral("There is no party with this code."), Msg::Icon::None, Msg::Ok, Msg::Ok});
        else
            Msg::validation(QStringLiteral("There is no party with this name."));
        m_busy = false;
        // An account that is no party empties the other box and the lists.
        if (actId > 0) {
            showOtherBox(box, 0, QString());
            clearParty();
        }
        return false;
    }
    showOtherBox(box, actId, other);
    setParty(actId);
    return true;
}

void FrmBilAdjAct::cmdShow_Click()
{
    // The name decides, since validating a code has already filled the name box. The lookup runs
    // even when the text is unchanged, so Show also reloads the lists.
    if (!ValidatePartyName())
        CboParty->setFocus(Qt::OtherFocusReason);
}

// --- lists

void FrmBilAdjAct::LoadPartyItems()
{
    QStringList negatives;
    // The state is assigned only when the load has returned; after a failure the former lists
    // stay.
    ErrorBox::guard(QStringLiteral("LoadPartyItems"),
                    [&] { m_state = AccountAdjust::LoadPartyItems(*m_yr, m_st.gintNewId, partyId(), &negatives); });
    ClearEditState();
    render();
    // The messages wait until the lists have been rendered, and m_busy keeps their boxes from
    // counting as the user leaving a field.
    m_busy = true;
    for (const QString& n : negatives)
        Msg::validation(n);
    m_busy = false;
}

void FrmBilAdjAct::render()
{
    for (List* m : {m_debits, m_credits, m_bills, m_detail})
        m->rowsChanged();
    // Lists are disabled before others are enabled, so that the focus of a
    // list being disabled does not pass through one about to be.
    QWidget* const had = focusWidget();
    const std::pair<QTableView*, bool> lists[] = {{LUnAdDr, m_state.debitsEnabled},
                                                  {LUnAdCr, m_state.creditsEnabled},
                                                  {LToAd, m_state.billsEnabled},
                                                  {LAdj, m_state.detailEnabled}};
    for (bool enable : {false, true})
        for (const auto& [list, on] : lists)
            if (on == enable)
                list->setEnabled(on);
    // The focus widget was noted before the switching, because disabling a list moves the focus on
    // and focusWidget() could then name another control.
    if (had && !had->isEnabled()) {
        // The next list that is open takes the focus: the other side after an
        // anchor is chosen.
        const auto open = std::find_if(std::begin(lists), std::end(lists), [](const auto& l) { return l.second; });
        if (open != std::end(lists))
            open->first->setFocus(Qt::OtherFocusReason);
    }
    CmdAdjust->setEnabled(m_state.adjustEnabled);
    CmdRemove->setEnabled(m_state.removeEnabled);
    cmdReset->setEnabled(partyId() > 0);
    RecalcTotals();
}

void FrmBilAdjAct::RecalcTotals()
{
    lblTotDr->setText(LibFun01::FormatAmount(AccountAdjust::Total(m_state.debits)));
    lblTotCr->setText(LibFun01::FormatAmount(AccountAdjust::Total(m_state.credits)));
}

void FrmBilAdjAct::LoadAdjustmentDetail(int billRow)
{
    // Only a bill chosen in the open list shows its adjustments (not one
    // made current as the focus passes).
    if (!m_state.billsEnabled || billRow < 0 || billRow >= m_state.bills.size())
        return;
    ErrorBox::guard(QStringLiteral("LoadAdjustmentDetail"), [&] {
        AccountAdjust::ShowDetail(m_state, billRow,
                                  AccountAdjust::AdjustmentDetail(*m_yr, m_st.gintNewId, m_state.bills[billRow].id));
    });
    render();
}

// --- amounts to settle

void FrmBilAdjAct::ShowDebitEditor(const QString& seed) { showEditor(Side::Debit, seed); }

void FrmBilAdjAct::ShowCreditEditor(const QString& seed) { showEditor(Side::Credit, seed); }

void FrmBilAdjAct::showEditor(Side side, const QString& seed)
{
    QTableView* list = listOf(side);
    QLineEdit* ed = editorOf(side);
    const int row = list->currentIndex().row();
    if (!AccountAdjust::CanEditAmount(m_state, side, row))
        return;
    // Kept in the state because Enter settles the row the editor was opened on; hideEditor() sets
    // it back to -1.
    m_state.editRow = row;
    const QRect cell = list->visualRect(list->model()->index(row, ColAmount));
    ed->setGeometry(cell);
    ed->setText(seed);
    ed->show();
    ed->setFocus(Qt::OtherFocusReason);
    // Typing goes on after the seed: 1 opens the editor with 1, and 5 then makes 15.
    ed->setCursorPosition(int(seed.size()));
}

// Hides without taking the amount; commitEditor() stores it first. Callers set m_busy, since
// hiding a focused editor sends it a focus-out, which would lead back here.
void FrmBilAdjAct::hideEditor(QLineEdit* ed)
{
    ed->hide();
    m_state.editRow = -1;
    QTableView* list = ed == TxtDr ? LUnAdDr : LUnAdCr;
    if (list->isEnabled())
        list->setFocus(Qt::OtherFocusReason);
}

void FrmBilAdjAct::toggleCurrent(QTableView* list)
{
    // Space ticks the current row whichever of its cells is current.
    const QModelIndex tick = list->model()->index(list->currentIndex().row(), ColSrNo);
    // With no current row the row is -1 and the index invalid, so nothing happens. Otherwise the
    // flip is written to the check state, the same role a click on the box sets, so both take one
    // route.
    if (tick.isValid())
        list->model()->setData(tick, tick.data(Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                               Qt::CheckStateRole);
}

// Decides whether a key on a list opens its editor. A digit replaces the amount: 7 opens it with
// 7. Backspace edits the amount: one shown as 1250.50 opens with 1250.5. True means the key is
// used up, also for Backspace on a blank amount; other keys, and rows whose amount cannot be
// edited, go back to the view.
bool FrmBilAdjAct::listKey(Side side, QKeyEvent* ke)
{
    const int row = listOf(side)->currentIndex().row();
    const QString t = ke->text();
    const bool digit = t.size() == 1 && t[0].isDigit();
    if ((!digit && ke->key() != Qt::Key_Backspace) || !AccountAdjust::CanEditAmount(m_state, side, row))
        return false;
    QString seed = t;
    if (!digit) {
        const QString amount = LibFun01::FormatAmount(AccountAdjust::ListOf(m_state, side)[row].amount);
        if (amount.isEmpty())
            return true;
        seed = amount.chopped(1);
    }
    side == Side::Debit ? ShowDebitEditor(seed) : ShowCreditEditor(seed);
    return true;
}

// True swallows the key, false lets the line edit have it. Backspace and keys without printable
// text, such as the arrows, pass; a letter is swallowed.
bool FrmBilAdjAct::editorKey(Side side, QKeyEvent* ke)
{
    if (bilAdjAct::enterKey(ke)) {
        commitEditor(side);
        return true;
    }
    const QString t = ke->text();
    if (ke->key() == Qt::Key_Backspace || t.isEmpty() || !t[0].isPrint())
        return false;
    // Only "." "/" and the digits reach the amount.
    return !(t.size() == 1 && t[0].unicode() >= 46 && t[0].unicode() <= 57);
}

void FrmBilAdjAct::commitEditor(Side side)
{
    QLineEdit* ed = editorOf(side);
    const double typed = LibFun01::Val(ed->text());
    const QString refusal = AccountAdjust::CheckTypedAmount(m_state, side, m_state.editRow, typed);
    // A refused amount leaves the editor open with its text; m_busy stops a focus-out caused by
    // the message from hiding it.
    if (!refusal.isEmpty()) {
        m_busy = true;
        Msg::validation(refusal);
        m_busy = false;
        ed->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Uses editRow, so it has to come before hideEditor(), which sets that to -1. The render() at
    // the end then refreshes the cell and the totals.
    AccountAdjust::SetAmount(m_state, side, m_state.editRow, typed);
    ed->clear();
    m_busy = true;
    hideEditor(ed);
    m_busy = false;
    render();
}

// --- adjust, remove, reset

void FrmBilAdjAct::CmdAdjust_Click()
{
    // One operation whichever side the anchor is on.
    const QString refusal = AccountAdjust::CheckSettlement(m_state);
    if (!refusal.isEmpty()) {
        Msg::validation(refusal);
        return;
    }
    ErrorBox::guardWith([&] { AccountAdjust::PostSettlement(*m_yr, m_st.gintNewId, m_st.gintLocId, m_state); },
                        [](const DbError& e) { Msg::show(SaveFailureBox(QStringLiteral("Adjust"), e)); });
    // Done after a failed posting as well, to replace the ticks and typed amounts by what the
    // year's database holds.
    LoadPartyItems();
}

// Makes no check of its own: render() keeps the button disabled unless the state's removeEnabled
// is set.
void FrmBilAdjAct::CmdRemove_Click()
{
    ErrorBox::guardWith([&] { AccountAdjust::RemoveAdjustments(*m_yr, m_st.gintNewId, m_st.gintLocId, m_state); },
                        [](const DbError& e) { Msg::show(SaveFailureBox(QStringLiteral("Remove"), e)); });
    LoadPartyItems();
}

void FrmBilAdjAct::cmdReset_Click()
{
    if (partyId() <= 0)
        return;
    if (Msg::show({QStringLiteral("Confirmation question"),
                   QStringLiteral("This will remove all bill adjustment of ") + CboParty->currentText() +
                       QStringLiteral(".\nDo you want to continue?"),
                   Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) != Msg::Yes)
        return;
    // The result is kept until the lists are reloaded, so that the message comes over the fresh
    // lists. A failed reset has shown its own error and gets no completion message.
    const bool done = ResetPartyItems();
    cmdShow_Click();
    if (done)
        Msg::info(QStringLiteral("Reset completed."), QStringLiteral("Information message"));
}

bool FrmBilAdjAct::ResetPartyItems()
{
    AccountAdjust::ResetArgs a;
    a.newId = m_st.gintNewId;
    a.oldId = m_st.gintOldId;
    a.locId = m_st.gintLocId;
    a.yearStart = m_st.gdtFrDate;
    a.actId = partyId();
    return ErrorBox::guardWith([&] { AccountAdjust::ResetPartyItems(*m_st.gcnYear, *m_st.gcnMst, a); },
                               [](const DbError& e) {
                                   Msg::info(QStringLiteral("(In reset) ") + e.description(),
                                             QStringLiteral("Information message"));
                               });
}

// --- events

bool FrmBilAdjAct::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (auto* list = qobject_cast<QTableView*>(watched); list && list->isEnabled()) {
            if (ke->key() == Qt::Key_Space && ke->modifiers() == Qt::NoModifier) {
                toggleCurrent(list);
                return true;
            }
            // Space works on all four lists, typed amounts on the two unadjusted ones; other keys
            // of the bill and detail lists go on to the view.
            if (list == LUnAdDr || list == LUnAdCr)
                return listKey(list == LUnAdDr ? Side::Debit : Side::Credit, ke);
        }
        if (watched == TxtDr || watched == txtGrid)
            return editorKey(watched == TxtDr ? Side::Debit : Side::Credit, ke);
    } else if (type == QEvent::FocusOut && !m_busy && bilAdjAct::userLeft(event)) {
        if (watched == TxtDr || watched == txtGrid) {
            auto* ed = static_cast<QLineEdit*>(watched);
            // An editor still visible was left without Enter, so its amount is dropped. m_busy
            // covers the second focus-out that hiding can send.
            if (ed->isVisible()) {
                m_busy = true;
                hideEditor(ed);
                m_busy = false;
            }
        } else if (watched == TxtParty || watched == CboParty) {
            auto* box = static_cast<QWidget*>(watched);
            const QString text = watched == TxtParty ? TxtParty->text().trimmed() : CboParty->currentText().trimmed();
            // An unset value, from before the first lookup or after a refusal, does not count as
            // the same text, so the box is checked.
            const QVariant looked = box->property(bilAdjAct::kLooked);
            const bool same = looked.isValid() && looked.toString() == text;
            if (!same && !(watched == TxtParty ? ValidatePartyCode() : ValidatePartyName()))
                box->setFocus(Qt::OtherFocusReason);  // the focus stays in the box refused
        }
    }
    // Focus-outs go on to the widget as well, since it has its own work to do on losing the focus;
    // the filter swallows only keys.
    return QWidget::eventFilter(watched, event);
}
