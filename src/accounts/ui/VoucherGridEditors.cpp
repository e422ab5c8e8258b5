// The editors of the voucher grid: opening one over the cell from the key
// typed, and committing its value through the column's check.
#include "accounts/ui/VoucherGrid.h"

#include "core/LibFun01.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

// --- editors

void VoucherGrid::ShowGridText(int key, bool amount)
{
    m_committed = false;
    const int row = gridRow(), col = gridCol();
    const QString cell = VoucherLines::CellText(m_layout, m_lines[row], row, col);
    if (key == kBackspace && cell.isEmpty())
        return;
    hideEditors(txtGrid);
    txtGrid->setAlignment(amount ? Qt::AlignRight : Qt::AlignLeft);
    if (key == kSpace)
        txtGrid->setText(cell);
    else if (key == kBackspace)
        txtGrid->setText(cell.chopped(1));
    else if (key != kNoKey && (!amount || amountChar(key)))
        txtGrid->setText(QString(QChar(key)));
    else
        txtGrid->clear();
    GridEditor::placeOver(Fg, txtGrid, Fg->currentIndex());
    // The window-wide focus handling selects the whole text once the focus
    // arrives; a typed first character is not to be typed over.
    const bool whole = key == kSpace;
    QTimer::singleShot(0, txtGrid, [this, whole] {
        if (whole)
            txtGrid->selectAll();
        else
            txtGrid->end(false);
    });
}

void VoucherGrid::ShowAccountCombo(QComboBox* combo, int key)
{
    m_committed = false;
    if (!combo)
        return;
    const int row = gridRow(), col = gridCol();
    const QString cell = VoucherLines::CellText(m_layout, m_lines[row], row, col);
    if (key == kBackspace && cell.isEmpty())
        return;
    hideEditors(combo);
    combo->setCurrentIndex(-1);
    if (key == kSpace)
        combo->setEditText(cell);
    else if (key == kBackspace)
        combo->setEditText(cell.chopped(1));
    else
        combo->setEditText(key == kNoKey ? QString() : QString(QChar(key)));
    m_navigated = false;
    GridEditor::placeOver(Fg, combo, Fg->currentIndex());
    QTimer::singleShot(0, combo, [combo] {
        if (combo->isVisible())
            combo->lineEdit()->end(false);
    });
}

void VoucherGrid::FGSDate(int key)
{
    m_committed = false;
    const int row = gridRow(), col = gridCol();
    const QString cell = VoucherLines::CellText(m_layout, m_lines[row], row, col);
    if (key == kBackspace && cell.isEmpty())
        return;
    hideEditors(dtpChkDate);
    GridEditor::placeOver(Fg, dtpChkDate, Fg->currentIndex());
    GridEditor::seedText(dtpChkDate, key, cell, false);
}

void VoucherGrid::txtGrid_Enter()
{
    m_committed = true;
    const int row = gridRow(), col = gridCol();
    const QString text = txtGrid->text();
    if (text.isEmpty()) {
        ValidateCell(col, text);
        hideEditor(txtGrid);
        return;
    }
    if (!ValidateCell(col, text)) {
        txtGrid->setFocus();
        return;
    }
    const Role role = m_layout.columns[col].role;
    Line& l = m_lines[std::min(row, int(m_lines.size()) - 1)];
    switch (role) {
    case Role::Code: l.code = text; break;
    case Role::UnderCode: l.underCode = text; break;
    case Role::ChqNo: l.chqNo = text; break;
    case Role::Remark: l.remark = text; break;
    default: break;
    }
    refresh(row);
    txtGrid->clear();
    hideEditor(txtGrid);
    const bool toNextLine =
        role == Role::Remark && (m_docId == Voucher::KindReceipt || m_docId == Voucher::KindPayment);
    const bool toLineStart = role == Role::Amount && m_docId != Voucher::KindReceipt && m_docId != Voucher::KindPayment;
    if (toNextLine || toLineStart)
        moveHome(toNextLine);
    else if (!isLastShownCol(col))
        moveRight();
}

bool VoucherGrid::ValidateCell(int col, const QString& text)
{
    const int row = gridRow();
    switch (m_layout.columns[col].role) {
    case Role::Code: return GridAccountByCode(text);
    case Role::UnderCode: return GridUnderAccountByCode(text);
    case Role::Amount:
    case Role::Credit: {
        const double v = LibFun01::Val(text);
        if (text.isEmpty() || !VoucherLines::AmountAccepted(m_docId, v))
            return false;
        // Stored as the formatted amount shows it.
        const double shown = LibFun01::Val(LibFun01::FormatAmount(v));
        (m_layout.columns[col].role == Role::Credit ? m_lines[row].credit : m_lines[row].amount) = shown;
        totalsMoved();
        return true;
    }
    default: return true;
    }
}

long long VoucherGrid::findOrSay(Field field, By by, const QString& text)
{
    const long long id =
        VoucherAccounts::Find(*m_st.gcnMst, m_st.gintNewId, VoucherAccounts::FilterOf(m_docId, field, by), by, text);
    if (id <= 0)
        box(by == By::Code ? VoucherAccounts::MsgNoCode : VoucherAccounts::MsgNoName, VoucherAccounts::TitleNotFound,
            Msg::Icon::Warning);
    return id;
}

VoucherAccounts::Account VoucherGrid::showAccount(long long actId, Field field, By by, const QString& text,
                                                  QString& code, QString& name, QString& balance)
{
    const VoucherAccounts::Account a = VoucherAccounts::Read(*m_st.gcnMst, actId);
    if (by == By::Code) {
        name = a.name;
    } else {
        name = text;
        code = a.code;
    }
    balance = VoucherAccounts::BalanceText(m_st, actId, m_date(),
                                           VoucherAccounts::BalanceCostId(m_docId, field, by, m_costId()));
    return a;
}

void VoucherGrid::clearLine(int row)
{
    m_lines[row].clearAccount();
    m_lines[row].clearUnder();
    if (VoucherLines::RemoveLine(m_lines, row)) {
        refresh();
        m_prevRow = gridRow();
    } else {
        refresh(row);
    }
    totalsMoved();
}

void VoucherGrid::appendIfLast(int row)
{
    if (row == m_lines.size() - 1 && m_lines[row].hasAccount()) {
        m_lines.append(Line{});
        refresh();
    }
}

bool VoucherGrid::takeLineAccount(int row, By by, const QString& text)
{
    bool taken = false;
    ErrorBox::guard(QStringLiteral("Validating"), [&] {
        const long long id = findOrSay(Field::Line, by, text);
        if (id <= 0)
            return;
        const VoucherLines::Refusal refused = VoucherLines::AccountTaken(m_docId, m_lines, row, id, m_headerActId);
        if (refused.refused()) {
            box(refused.text, refused.title, Msg::Icon::Warning);
            return;
        }
        Line& l = m_lines[row];
        l.actId = id;
        l.grpType = showAccount(id, Field::Line, by, text, l.code, l.name, l.balance).grpType;
        if (!l.personal())
            l.clearUnder();
        taken = true;
    });
    return taken;
}

bool VoucherGrid::takeUnderAccount(int row, By by, const QString& text)
{
    bool taken = false;
    ErrorBox::guard(QStringLiteral("Validating"), [&] {
        const long long id = findOrSay(Field::Under, by, text);
        if (id <= 0)
            return;
        Line& l = m_lines[row];
        l.underActId = id;
        showAccount(id, Field::Under, by, text, l.underCode, l.underName, l.underBalance);
        taken = true;
    });
    return taken;
}

bool VoucherGrid::GridAccountByCode(const QString& text)
{
    const int row = gridRow();
    if (text.isEmpty()) {
        clearLine(row);
        return true;
    }
    if (!takeLineAccount(row, By::Code, text))
        return false;
    appendIfLast(row);
    return true;
}

bool VoucherGrid::GridUnderAccountByCode(const QString& text)
{
    const int row = gridRow();
    if (text.isEmpty()) {
        m_lines[row].clearUnder();
        refresh(row);
        return true;
    }
    return takeUnderAccount(row, By::Code, text);
}

void VoucherGrid::cmbAct_Enter()
{
    m_committed = true;
    const int row = gridRow();
    const QString text = cmbAct->currentText();
    if (text.isEmpty()) {
        clearLine(row);
        hideEditor(cmbAct);
        return;
    }
    if (!takeLineAccount(row, By::Name, text)) {
        cmbAct->setFocus();
        return;
    }
    refresh(row);
    hideEditor(cmbAct);
    moveRight();
    appendIfLast(row);
}

void VoucherGrid::cmbUnderAct_Enter()
{
    m_committed = true;
    const int row = gridRow();
    Line& l = m_lines[row];
    const QString text = cmbUnderAct->currentText();
    if (text.isEmpty()) {
        l.clearUnder();
        refresh(row);
        hideEditor(cmbUnderAct);
        return;
    }
    if (!takeUnderAccount(row, By::Name, text)) {
        cmbUnderAct->setFocus();
        return;
    }
    refresh(row);
    hideEditor(cmbUnderAct);
    if (!isLastShownCol(gridCol()))
        moveRight();
}

void VoucherGrid::cmbDrwnBank_Enter()
{
    m_committed = true;
    const int row = gridRow();
    const QString text = cmbDrwnBank->currentText();
    if (text.isEmpty()) {
        hideEditor(cmbDrwnBank);
        return;
    }
    const QString wanted = text.trimmed().toUpper();
    for (int i = 0; i < cmbDrwnBank->count(); ++i) {
        if (cmbDrwnBank->itemText(i).trimmed().toUpper() != wanted)
            continue;
        m_lines[row].drawnBank = cmbDrwnBank->itemText(i);
        m_lines[row].drawnBankId = cmbDrwnBank->itemData(i).toLongLong();
        refresh(row);
        hideEditor(cmbDrwnBank);
        moveRight();
        return;
    }
    box(QStringLiteral("The following Account not found in master.\n") + text, QStringLiteral("Informative message"),
        Msg::Icon::Information);
    cmbDrwnBank->setFocus();
}

void VoucherGrid::dtpChkDate_Enter()
{
    const int row = gridRow();
    const QDate d = dtpChkDate->date();
    if (d.isValid()) {
        m_committed = true;
        m_lines[row].chqDate = d;
        refresh(row);
        hideEditor(dtpChkDate);
        moveRight();
    } else {
        m_lines[row].chqDate = QDate();
        refresh(row);
        hideEditor(dtpChkDate);
    }
}
