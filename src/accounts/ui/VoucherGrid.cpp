#include "accounts/ui/VoucherGrid.h"

#include "core/ui/WindowBuild.h"

#include "core/ui/KeyFilter.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/FocusStyle.h"
#include "core/ui/GridEditor.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/DateField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Widths of the shown columns, in characters of the captions' layout.
int vgWidthOf(VoucherLines::Role role)
{
    using VoucherLines::Role;
    switch (role) {
    case Role::Serial: return 4;
    case Role::Code: return 12;
    case Role::Name: return 34;
    case Role::Balance:
    case Role::Amount:
    case Role::Credit:
    case Role::UnderBalance: return 15;
    case Role::ChqNo:
    case Role::ChqDate: return 13;
    case Role::DrawnBank:
    case Role::Remark: return 24;
    case Role::UnderCode: return 12;
    case Role::UnderName: return 24;
    default: return 0;
    }
}

}  // namespace

VoucherGrid::VoucherGrid(AppState& st, int docId, QWidget* parent)
    : QWidget(parent), m_st(st), m_docId(docId), m_layout(VoucherLines::LayoutOf(docId)), m_headerSide(Voucher::Credit)
{
    m_date = [] { return QDate::currentDate(); };
    m_costId = [] { return 1LL; };
    build();
    fillLists();
    reset();
}

void VoucherGrid::build()
{
    QList<RowsModel<Line>::Column> columns;
    for (int c = 0; c < m_layout.columns.size(); ++c) {
        const VoucherLines::Column& def = m_layout.columns[c];
        const VoucherLines::Layout* layout = &m_layout;
        columns.append(RowsModel<Line>::Column(
            def.caption, [layout, c](const Line& l, int row) { return VoucherLines::CellText(*layout, l, row, c); }, {},
            def.right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
        if (def.right)
            columns.last().alignedHeader();
    }
    m_model = new EntryGridModel<Line>(columns, roleCol(Role::Code), roleCol(Role::Name), this);
    m_model->viewRows(&m_lines);

    Fg = WindowBuild::named<QTableView>(this, QStringLiteral("Fg"));
    Fg->setModel(m_model);
    Fg->setSelectionMode(QAbstractItemView::SingleSelection);
    Fg->setSelectionBehavior(QAbstractItemView::SelectItems);
    Fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Fg->setTabKeyNavigation(false);
    Fg->verticalHeader()->hide();
    FocusStyle::cursorOnlyWithFocus(Fg, QColor(192, 255, 255));

    txtGrid = WindowBuild::named<QLineEdit>(Fg->viewport(), QStringLiteral("txtGrid"));
    const auto makeList = [this](const char* name) {
        auto* c = WindowBuild::named<QComboBox>(Fg->viewport(), QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
        m_lists << c;
        return c;
    };
    cmbAct = makeList("cmbAct");
    if (m_layout.hasUnder())
        cmbUnderAct = makeList("cmbUnderAct");
    if (roleCol(Role::DrawnBank) >= 0)
        cmbDrwnBank = makeList("cmbDrwnBank");
    if (roleCol(Role::ChqDate) >= 0) {
        dtpChkDate = WindowBuild::gridDateField(Fg->viewport(), QStringLiteral("dtpChkDate"));
        dtpChkDate->setDisplayFormat(VoucherLines::kDateFormat);
        dtpChkDate->setCalendarPopup(true);
        dtpChkDate->setDate(QDate::currentDate());
    }

    QList<QWidget*> noEnter{Fg, txtGrid};
    for (QComboBox* c : m_lists) {
        noEnter << c;
        ListDropDown::install(c);
        c->lineEdit()->installEventFilter(this);
        c->view()->installEventFilter(this);
    }
    if (dtpChkDate)
        noEnter << dtpChkDate;
    for (QWidget* w : noEnter) {
        w->setProperty("tag", QStringLiteral("NOENTER"));
        w->installEventFilter(this);
    }
    KeyFilter::setEscapeStays(Fg);
    // A row as high as the list that edits it, so an editor covers a cell.
    Fg->verticalHeader()->setMinimumSectionSize(cmbAct->sizeHint().height());
    Fg->verticalHeader()->setDefaultSectionSize(cmbAct->sizeHint().height());
    const int ch = Fg->fontMetrics().averageCharWidth();
    for (int c = 0; c < m_layout.columns.size(); ++c) {
        if (!m_layout.columns[c].shown)
            Fg->setColumnHidden(c, true);
        else
            Fg->setColumnWidth(c, vgWidthOf(m_layout.columns[c].role) * ch + 8);
    }
    WindowBuild::widenToHeadings(Fg);
    connect(Fg->selectionModel(), &QItemSelectionModel::currentChanged, this, &VoucherGrid::Fg_EnterCell);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(Fg);
    setFocusProxy(Fg);
    hideEditors();
}

void VoucherGrid::fillLists()
{
    const auto fill = [this](QComboBox* combo, Field field) {
        if (!combo)
            return;
        combo->clear();
        ErrorBox::guard(QStringLiteral("Pop combo"), [&] {
            for (const VoucherAccounts::Account& a : VoucherAccounts::List(
                     *m_st.gcnMst, m_st.gintNewId, VoucherAccounts::FilterOf(m_docId, field, By::List)))
                combo->addItem(a.name, a.actId);
        });
    };
    fill(cmbAct, Field::Line);
    fill(cmbUnderAct, Field::Under);
    fill(cmbDrwnBank, Field::LineBank);
}

// --- the interface

void VoucherGrid::reset()
{
    hideEditors();
    m_lines = {Line{}};
    m_sourceEdit = false;
    m_headerActId = 0;
    m_committed = false;
    m_prevRow = 0;
    if (m_docId == Voucher::KindJournal)
        setHeaderSide(Voucher::Credit);
    refresh();
    m_moving = true;
    setCell(0, roleCol(Role::Code));
    m_moving = false;
    Q_EMIT totalsChanged();
}

void VoucherGrid::showLines(const Voucher::Record& rec)
{
    hideEditors();
    if (m_docId == Voucher::KindJournal)
        setHeaderSide(rec.header.actEffect == Voucher::Debit ? Voucher::Debit : Voucher::Credit);
    QList<Line> shown;
    if (!ErrorBox::guard(QStringLiteral("Showing"),
                         [&] { shown = VoucherLines::FromRecord(m_st, m_docId, rec, m_costId()); }))
        shown = {Line{}};
    m_lines = shown;
    m_sourceEdit = false;
    m_prevRow = 0;
    refresh();
    m_moving = true;
    setCell(0, roleCol(Role::Code));
    m_moving = false;
    Q_EMIT totalsChanged();
}

QList<VoucherSave::Line> VoucherGrid::lines() const { return VoucherLines::ToSave(m_docId, m_lines); }

double VoucherGrid::total() const { return VoucherLines::Total(m_lines, Role::Amount); }

double VoucherGrid::creditTotal() const
{
    switch (m_docId) {
    case Voucher::KindPayment: return VoucherLines::Total(m_lines, Role::Credit);
    case Voucher::KindReceipt:
    case Voucher::KindDebitNote: return total();
    case Voucher::KindJournal: return m_headerSide == Voucher::Debit ? total() : 0;
    default: return 0;
    }
}

double VoucherGrid::debitTotal() const
{
    switch (m_docId) {
    case Voucher::KindPayment: return VoucherLines::Total(m_lines, Role::Amount);
    case Voucher::KindCreditNote: return total();
    case Voucher::KindJournal: return m_headerSide == Voucher::Debit ? 0 : total();
    default: return 0;
    }
}

void VoucherGrid::setSourceEdit(bool onlyAmount) { m_sourceEdit = onlyAmount; }

void VoucherGrid::setEditable(bool on)
{
    m_editable = on;
    if (!on)
        hideEditors();
}

void VoucherGrid::enterGrid()
{
    if (!Fg->currentIndex().isValid() || gridCol() == 0) {
        m_moving = true;
        setCell(gridRow(), roleCol(Role::Code));
        m_moving = false;
    }
    Fg->setFocus(Qt::TabFocusReason);
}

void VoucherGrid::setHeaderAccount(long long actId) { m_headerActId = actId; }

QTableView* VoucherGrid::view() const { return Fg; }

void VoucherGrid::setHeaderSide(const QString& side)
{
    m_headerSide = side == Voucher::Debit ? Voucher::Debit : Voucher::Credit;
    if (m_docId == Voucher::KindJournal)
        m_model->setHeaderData(roleCol(Role::Amount), Qt::Horizontal, VoucherLines::JournalAmountCaption(m_headerSide));
    Q_EMIT totalsChanged();
}

void VoucherGrid::setBalanceSource(std::function<QDate()> date, std::function<long long()> costId)
{
    m_date = std::move(date);
    m_costId = std::move(costId);
}

void VoucherGrid::setFreeExits(const QList<QWidget*>& controls) { m_freeExits = controls; }

bool VoucherGrid::checkCurrentLine()
{
    const int row = gridRow();
    if (row < 0 || row >= m_lines.size())
        return true;
    const VoucherLines::Refusal r = VoucherLines::CheckLine(m_docId, m_lines[row], m_headerSide);
    if (!r.refused())
        return true;
    box(r.text, r.title, Msg::Icon::Warning);
    return false;
}

// --- the cursor

int VoucherGrid::gridRow() const { return Fg->currentIndex().isValid() ? Fg->currentIndex().row() : 0; }

int VoucherGrid::gridCol() const
{
    return Fg->currentIndex().isValid() ? Fg->currentIndex().column() : roleCol(Role::Code);
}

void VoucherGrid::setCell(int row, int col)
{
    row = std::clamp(row, 0, int(m_lines.size()) - 1);
    col = std::clamp(col, 0, int(m_layout.columns.size()) - 1);
    Fg->setCurrentIndex(m_model->index(row, col));
}

bool VoucherGrid::isLastShownCol(int col) const
{
    for (int c = col + 1; c < m_layout.columns.size(); ++c)
        if (m_layout.columns[c].shown)
            return false;
    return true;
}

void VoucherGrid::moveRight()
{
    const int col = gridCol();
    for (int c = col + 1; c < m_layout.columns.size(); ++c)
        if (m_layout.columns[c].shown) {
            setCell(gridRow(), c);
            return;
        }
}

void VoucherGrid::moveHome(bool down)
{
    const int row = gridRow();
    // Home first: the line that is left is checked when Down moves off it.
    setCell(row, roleCol(Role::Code));
    if (down && row + 1 < m_lines.size())
        setCell(row + 1, roleCol(Role::Code));
}

void VoucherGrid::refresh(int row)
{
    const int r = gridRow(), c = gridCol();
    const bool moving = m_moving;
    m_moving = true;
    m_model->rowsChanged(row);
    if (!Fg->currentIndex().isValid() || gridRow() != r)
        setCell(r, c);
    m_moving = moving;
}

void VoucherGrid::totalsMoved() { Q_EMIT totalsChanged(); }

void VoucherGrid::box(const QString& text, const QString& title, Msg::Icon icon)
{
    Msg::show({title, text, icon, Msg::Ok, Msg::Ok});
    Q_EMIT message(text);
}

void VoucherGrid::hideEditors(QWidget* except)
{
    for (QWidget* e : std::initializer_list<QWidget*>{txtGrid, cmbAct, cmbUnderAct, cmbDrwnBank, dtpChkDate})
        if (e && e != except) {
            if (auto* c = qobject_cast<QComboBox*>(e))
                c->hidePopup();
            e->hide();
        }
}

void VoucherGrid::hideEditor(QWidget* editor)
{
    if (auto* c = qobject_cast<QComboBox*>(editor))
        c->hidePopup();
    editor->hide();
    if (Fg->isEnabled())
        Fg->setFocus();
}

// --- events

bool VoucherGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (GridEditor::escapeKey(Fg, watched, event, {txtGrid, cmbAct, cmbUnderAct, cmbDrwnBank, dtpChkDate},
                              [this](QWidget* e) { hideEditor(e); }))
        return true;
    const QEvent::Type type = event->type();
    if (watched == Fg) {
        if (type == QEvent::KeyPress)
            return gridKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::FocusOut)
            Fg_Validate(static_cast<QFocusEvent*>(event));
        return false;
    }
    if (type == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const int key = GridEditor::typedKey(ke);
        if (watched == txtGrid) {
            if (key == kApostrophe)
                return true;
            if (key == kEnter) {
                txtGrid_Enter();
                return true;
            }
            const int kind = m_layout.columns[gridCol()].kind;
            return kind == VoucherLines::KindAmount && key != kNoKey && key != kBackspace && !amountChar(key);
        }
        if (watched == dtpChkDate) {
            if (key == kEnter) {
                if (dtpChkDate->acceptInput())
                    dtpChkDate_Enter();
                return true;
            }
            return false;
        }
        for (QComboBox* c : m_lists) {
            if (watched != c && watched != c->lineEdit() && watched != c->view())
                continue;
            if (key == kApostrophe)
                return true;
            if (key == kEnter) {
                // The entry picked with the arrows in the dropped list, else the typed text.
                if (watched == c->view() && m_navigated)
                    ListDropDown::takeDroppedEntry(c);
                else
                    c->hidePopup();
                if (c == cmbAct)
                    cmbAct_Enter();
                else if (c == cmbUnderAct)
                    cmbUnderAct_Enter();
                else
                    cmbDrwnBank_Enter();
                return true;
            }
            if (watched == c->view()) {
                if (ListDropDown::typeIntoList(c, ke)) {
                    m_navigated = false;
                    return true;
                }
                if (ListDropDown::isNavigationKey(ke->key()))
                    m_navigated = true;
            }
            return false;
        }
        return false;
    }
    if (type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        QWidget* now = QApplication::focusWidget();
        if (watched == txtGrid) {
            if (!m_committed && txtGrid->isVisible())
                hideEditor(txtGrid);
            return false;
        }
        if (watched == dtpChkDate) {
            if (!m_committed && dtpChkDate->isVisible() && !(now && dtpChkDate->isAncestorOf(now)))
                hideEditor(dtpChkDate);
            return false;
        }
        for (QComboBox* c : m_lists)
            if (ListDropDown::focusInDroppedList(now, {c}))
                return false;
        for (QComboBox* c : m_lists)
            if ((watched == c || watched == c->lineEdit()) && c->isVisible() && now != c && now != c->lineEdit())
                hideEditor(c);
    }
    return false;
}

bool VoucherGrid::gridKey(QKeyEvent* ke)
{
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (ke->key() == Qt::Key_Delete) {
        Fg_KeyDown();
        return true;
    }
    if (ke->key() == Qt::Key_Tab) {
        if (!m_editable || checkCurrentLine()) {
            if (isSignalConnected(QMetaMethod::fromSignal(&VoucherGrid::leaveForward)))
                Q_EMIT leaveForward();
            else
                focusNextChild();
        }
        return true;
    }
    const int key = GridEditor::typedKey(ke);
    if (key == kNoKey)
        return false;  // the grid's own movement keys
    Fg_KeyPress(key);
    return true;
}

void VoucherGrid::Fg_KeyPress(int key)
{
    if (!m_editable)
        return;
    const int row = gridRow();
    const int col = gridCol();
    if (row >= m_lines.size())
        return;
    if (key == kEnter) {
        Fg_Enter();
        return;
    }
    const VoucherLines::Route route = VoucherLines::RouteKey(m_layout, m_lines[row], col, m_sourceEdit);
    if (route.action == VoucherLines::Action::Refuse) {
        box(route.refusal.text, route.refusal.title, Msg::Icon::Information);
        Fg->setFocus();
        return;
    }
    if (key == kApostrophe)
        key = kNoKey;
    switch (route.action) {
    case VoucherLines::Action::Text: ShowGridText(key, false); break;
    case VoucherLines::Action::Amount: ShowGridText(key, true); break;
    case VoucherLines::Action::AccountList: ShowAccountCombo(cmbAct, key); break;
    case VoucherLines::Action::UnderList: ShowAccountCombo(cmbUnderAct, key); break;
    case VoucherLines::Action::DrawnBankList: ShowAccountCombo(cmbDrwnBank, key); break;
    case VoucherLines::Action::Date: FGSDate(key); break;
    default: break;
    }
    if (route.zeroAmounts) {
        m_lines[row].amount = 0.0;
        m_lines[row].credit = 0.0;
        refresh(row);
        totalsMoved();
    }
}

// Enter on the grid moves right; from the last column of the line the
// receipt and the payment go on at the next line, the journal family at
// the start of the same line.
void VoucherGrid::Fg_Enter()
{
    const int col = gridCol();
    const Role role = m_layout.columns[col].role;
    if (role == Role::Remark && (m_docId == Voucher::KindReceipt || m_docId == Voucher::KindPayment))
        moveHome(true);
    else if (role == Role::UnderBalance && m_docId != Voucher::KindPayment)
        moveHome(false);
    else
        moveRight();
}

void VoucherGrid::Fg_KeyDown()
{
    if (!m_editable)
        return;
    const int row = gridRow();
    const int col = gridCol();
    if ((col != roleCol(Role::Code) && col != roleCol(Role::Name)) || row >= m_lines.size() ||
        !m_lines[row].hasAccount())
        return;
    if (Msg::show({QString(), VoucherLines::MsgDeleteLine, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) ==
        Msg::Yes) {
        VoucherLines::RemoveLine(m_lines, row);
        refresh();
        m_prevRow = gridRow();
        totalsMoved();
    }
    Fg->setFocus();
}

void VoucherGrid::Fg_EnterCell(const QModelIndex& current, const QModelIndex& previous)
{
    if (txtGrid->isVisible())
        txtGrid->hide();
    if (!current.isValid())
        return;
    // The serial column is fixed: the cursor never rests on it.
    if (current.column() == 0) {
        const bool moving = m_moving;
        m_moving = true;
        setCell(current.row(), roleCol(Role::Code));
        m_moving = moving;
    }
    const int from = previous.isValid() ? previous.row() : m_prevRow;
    const int to = Fg->currentIndex().row();
    if (m_moving || !m_editable || to == from || from < 0 || from >= m_lines.size()) {
        m_prevRow = to;
        return;
    }
    const VoucherLines::Refusal r = VoucherLines::CheckLine(m_docId, m_lines[from], m_headerSide);
    if (!r.refused()) {
        m_prevRow = to;
        return;
    }
    m_moving = true;
    setCell(from, Fg->currentIndex().column());
    m_moving = false;
    m_prevRow = from;
    box(r.text, r.title, Msg::Icon::Warning);
    Fg->setFocus();
}

// Leaving the grid checks the line under the cursor; the editors, boxes and
// the window's free exits do not.
void VoucherGrid::Fg_Validate(QFocusEvent* fe)
{
    if (!m_editable || m_moving)
        return;
    const Qt::FocusReason reason = fe->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    QWidget* to = QApplication::focusWidget();
    if (!to || Fg->isAncestorOf(to) || m_freeExits.contains(to) || to->window() != window())
        return;
    if (!checkCurrentLine())
        QTimer::singleShot(0, Fg, [this] { Fg->setFocus(); });
}
