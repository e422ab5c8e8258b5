#include "accounts/ui/FrmOpenBal.h"

#include "accounts/ui/FrmBilAdjDoc.h"
#include "accounts/ui/RptOpBal.h"
#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/LibFun03.h"
#include "core/Msg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using OpeningBalances::Row;

namespace {

const QColor kOpenBalCurrentCell(192, 255, 255);
const QString kTag = QStringLiteral("tag");

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

bool isEnter(const QKeyEvent* ke)
{
    return (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier;
}

bool isApostrophe(const QKeyEvent* ke) { return ke->text() == QLatin1String("'"); }

// Keys the amount takes: "." to "9" and Backspace.
bool amountKey(const QKeyEvent* ke)
{
    if (ke->key() == Qt::Key_Backspace)
        return true;
    const QString t = ke->text();
    return t.size() == 1 && t[0].unicode() >= 46 && t[0].unicode() <= 57;
}

}  // namespace

FrmOpenBal::FrmOpenBal(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmOpenBal"));
    setWindowTitle(QStringLiteral("Account Opening Balance"));

    cboCost = new QComboBox(this);
    cboCost->setObjectName(QStringLiteral("cboCost"));
    cboCost->setEditable(true);
    cboCost->setInsertPolicy(QComboBox::NoInsert);
    cboCost->setProperty("tag", QStringLiteral("NOENTER"));
    cboCost->setMinimumWidth(220);
    cmdShow = button(this, "cmdShow", "S&how");

    Fg = new QTableWidget(1, ColCount, this);
    Fg->setObjectName(QStringLiteral("Fg"));
    Fg->setProperty("tag",
                    QStringLiteral("NOENTER"));  // the grid moves on Enter itself
    QFont gridFont(QStringLiteral("Verdana"));
    gridFont.setPointSize(font().pointSize());
    Fg->setFont(gridFont);
    Fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Fg->setSelectionMode(QAbstractItemView::SingleSelection);
    Fg->setSelectionBehavior(QAbstractItemView::SelectItems);
    Fg->setTabKeyNavigation(false);
    Fg->verticalHeader()->hide();
    const QString headings = QStringLiteral("Sr.|Act.Code|Account Name                                "
                                            "          |Opening Balance|Dr/Cr |Remark      "
                                            "                                      ");
    const QStringList heads = headings.split(QLatin1Char('|'));
    QStringList labels;
    for (const QString& h : heads)
        labels << h.trimmed();
    labels << QString();
    Fg->setHorizontalHeaderLabels(labels);
    const int charWidth = Fg->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    for (int c = 0; c < heads.size(); ++c)
        Fg->setColumnWidth(c, (int(heads[c].size()) + 2) * charWidth);
    Fg->setColumnWidth(ColActId, 0);
    Fg->setColumnHidden(ColActId, true);

    txtGrid = new QLineEdit(Fg->viewport());
    txtGrid->setObjectName(QStringLiteral("txtGrid"));
    cmbAct = new QComboBox(Fg->viewport());
    cmbAct->setObjectName(QStringLiteral("cmbAct"));
    cmbAct->setEditable(true);
    cmbAct->setInsertPolicy(QComboBox::NoInsert);
    cmbDrCr = new QComboBox(Fg->viewport());
    cmbDrCr->setObjectName(QStringLiteral("cmbDrCr"));
    for (QWidget* ed :
         {static_cast<QWidget*>(txtGrid), static_cast<QWidget*>(cmbAct), static_cast<QWidget*>(cmbDrCr)}) {
        ed->setProperty("tag", QStringLiteral("NOENTER"));
        ed->hide();
        ed->installEventFilter(this);
    }
    cmbAct->lineEdit()->installEventFilter(this);
    Fg->verticalHeader()->setMinimumSectionSize(cmbAct->sizeHint().height());
    Fg->verticalHeader()->setDefaultSectionSize(cmbAct->sizeHint().height());

    txtOpStkVal = new QLineEdit(this);
    txtOpStkVal->setObjectName(QStringLiteral("txtOpStkVal"));
    cmdGetStkVal = button(this, "cmdGetStkVal", "&Get Op. Stock Value");
    lblDrTotal = new QLabel(this);
    lblDrTotal->setObjectName(QStringLiteral("lblDrTotal"));
    lblCrTotal = new QLabel(this);
    lblCrTotal->setObjectName(QStringLiteral("lblCrTotal"));
    lblOpDiff = new QLabel(this);
    lblOpDiff->setObjectName(QStringLiteral("lblOpDiff"));
    for (QLabel* l : {lblDrTotal, lblCrTotal, lblOpDiff}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    pg = new QProgressBar(this);
    pg->setObjectName(QStringLiteral("pg"));
    pg->setTextVisible(false);
    CmdSave = button(this, "CmdSave", "&Save");
    cmdPrint = button(this, "cmdPrint", "&Print");
    cmdClose = button(this, "cmdClose", "X  C&lose");

    auto* top = new QHBoxLayout;
    auto* costCaption = new QLabel(QStringLiteral("Cost"), this);
    costCaption->setBuddy(cboCost);
    top->addWidget(costCaption);
    top->addWidget(cboCost);
    top->addWidget(cmdShow);
    top->addStretch(1);

    auto* figures = new QGridLayout;
    figures->addWidget(new QLabel(QStringLiteral("Opening Stock Value"), this), 0, 0);
    figures->addWidget(txtOpStkVal, 0, 1);
    figures->addWidget(cmdGetStkVal, 0, 2);
    figures->addWidget(new QLabel(QStringLiteral("Dr Total :"), this), 0, 4);
    figures->addWidget(lblDrTotal, 0, 5);
    figures->addWidget(new QLabel(QStringLiteral("Cr Total :"), this), 1, 4);
    figures->addWidget(lblCrTotal, 1, 5);
    figures->addWidget(new QLabel(QStringLiteral("Opening Balance Differnce"), this), 2, 4);
    figures->addWidget(lblOpDiff, 2, 5);
    figures->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pg, 1);
    buttons->addWidget(CmdSave);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);

    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(Fg, 1);
    root->addLayout(figures);
    root->addLayout(buttons);
    resize(841, 602);

    setTabOrder(cboCost, cmdShow);
    setTabOrder(cmdShow, Fg);
    setTabOrder(Fg, txtOpStkVal);
    setTabOrder(txtOpStkVal, cmdGetStkVal);
    setTabOrder(cmdGetStkVal, CmdSave);
    setTabOrder(CmdSave, cmdPrint);
    setTabOrder(cmdPrint, cmdClose);

    Fg->installEventFilter(this);
    cboCost->installEventFilter(this);
    cboCost->lineEdit()->installEventFilter(this);

    showBillWise = [](FrmBilAdjDoc& dlg) { dlg.exec(); };
    showReport = [](QDialog& dlg) { dlg.exec(); };

    connect(cmdShow, &QPushButton::clicked, this, &FrmOpenBal::cmdShow_Click);
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, &FrmOpenBal::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdGetStkVal, &QPushButton::clicked, this, &FrmOpenBal::cmdGetStkVal_Click);
    connect(txtOpStkVal, &QLineEdit::textChanged, this, &FrmOpenBal::CalcTotals);
    connect(Fg, &QTableWidget::currentCellChanged, this, [this](int row, int col, int prevRow, int prevCol) {
        if (QTableWidgetItem* p = Fg->item(prevRow, prevCol))
            p->setBackground(Qt::white);
        if (col == ColSr || col == ColActId) {
            moveTo(row, col == ColSr ? ColCode : ColRemark);
            return;
        }
        if (QTableWidgetItem* c = Fg->item(row, col))
            c->setBackground(kOpenBalCurrentCell);
    });

    // Load.
    Fg->setRowCount(0);
    addEmptyRow();
    try {
        OpeningBalances::EnsureDifferenceAccount(m_st);
    } catch (const DbError& e) {
        Msg::error(QStringLiteral("(Load) ") + e.description() + QLatin1Char(' ') + QString::number(e.number()));
    }
    FillLists();
    cboCost->setCurrentIndex(cboCost->count() > 0 ? 0 : -1);
    CalcTotals();
    updateButtons();
}

// --- lists and the shown cost centre

void FrmOpenBal::FillLists()
{
    cboCost->clear();
    cmbAct->clear();
    cmbDrCr->clear();
    try {
        cboCost->addItems(OpeningBalances::CostNames(m_st));
        for (const OpeningBalances::Account& a : OpeningBalances::Accounts(m_st))
            cmbAct->addItem(a.name, a.actId);
    } catch (const DbError& e) {
        Msg::error(QStringLiteral("(FillLists) ") + e.description() + QLatin1Char(' ') + QString::number(e.number()));
    }
    cmbDrCr->addItems({QStringLiteral("Dr"), QStringLiteral("Cr")});
    cmbDrCr->setCurrentIndex(0);
}

long long FrmOpenBal::shownCostId() const { return qRound64(LibFun01::Val(cboCost->property("tag").toString())); }

void FrmOpenBal::updateButtons() { CmdSave->setEnabled(shownCostId() > 0); }

void FrmOpenBal::cmdShow_Click()
{
    hideEditors();
    const QString name = cboCost->currentText();
    if (name.trimmed().isEmpty()) {
        cboCost->setProperty("tag", QString());
        updateButtons();
        return;
    }
    try {
        const long long costId = OpeningBalances::FindCostId(m_st, name);
        cboCost->setProperty("tag", QString::number(costId));
        updateButtons();
        if (costId == 0) {
            Msg::validation(QStringLiteral("Cost Name not found in the master."), QStringLiteral("Validation Message"));
            return;
        }
        OpeningBalances::EnsureSystemAccounts(m_st);
        txtOpStkVal->setText(OpeningBalances::StoredStockValue(m_st, costId));
        ShowBalances();
    } catch (const DbError& e) {
        Msg::error(QStringLiteral("(Show) ") + e.description() + QLatin1Char(' ') + QString::number(e.number()));
        return;
    }
    CalcTotals();
    m_changed = false;
}

void FrmOpenBal::ShowBalances()
{
    Fg->setRowCount(0);
    const QList<Row> rows = OpeningBalances::StoredRows(m_st, shownCostId());
    pg->setRange(0, rows.isEmpty() ? 1 : int(rows.size()));
    pg->setValue(0);
    for (const Row& r : rows) {
        addEmptyRow();
        const int row = Fg->rowCount() - 1;
        setCell(row, ColCode, r.code);
        setCell(row, ColName, r.name);
        setCell(row, ColAmount, LibFun01::FormatAmount(r.amount));
        setCell(row, ColDrCr, r.credit ? QStringLiteral("Cr") : QStringLiteral("Dr"));
        setCell(row, ColRemark, r.remark);
        setCell(row, ColActId, QString::number(r.actId));
        pg->setValue(pg->value() + 1);
    }
    addEmptyRow();
    moveTo(0, ColCode);
}

// --- totals

QList<Row> FrmOpenBal::EntryRows() const
{
    QList<Row> out;
    for (int r = 0; r < Fg->rowCount() - 1; ++r) {
        Row x;
        x.actId = actIdOf(r);
        x.code = cell(r, ColCode);
        x.name = cell(r, ColName);
        x.amount = LibFun01::Val(cell(r, ColAmount));
        x.credit = cell(r, ColDrCr) == QLatin1String("Cr");
        x.remark = cell(r, ColRemark);
        out << x;
    }
    return out;
}

void FrmOpenBal::CalcTotals()
{
    const OpeningBalances::Totals t = OpeningBalances::CalcTotals(EntryRows(), txtOpStkVal->text());
    lblDrTotal->setText(LibFun01::FormatAmount(t.dr));
    lblCrTotal->setText(LibFun01::FormatAmount(t.cr));
    lblOpDiff->setProperty("tag", t.difference);
    lblOpDiff->setText(LibFun03::DrCrText(t.difference));
}

void FrmOpenBal::cmdGetStkVal_Click()
{
    try {
        txtOpStkVal->setText(OpeningBalances::OpeningStockValue(m_st));
    } catch (const DbError& e) {
        Msg::error(QStringLiteral("(Stock value) ") + e.description() + QLatin1Char(' ') + QString::number(e.number()));
    }
}

// --- save, print, close

void FrmOpenBal::billWiseStep(const OpeningBalances::BillWiseStep& b)
{
    FrmBilAdjDoc dlg(m_st, this);
    dlg.PopGrid(*m_st.gcnMst, *m_st.gcnYear, m_st.gintNewId, m_st.gintOldId, b.actId, b.svActEff, m_st.gintLocId,
                BillWise::kOpeningDocId, QString(), 0, b.docDate, b.dueDate, b.actEff, b.file1Id, b.amount, b.stts);
    if (b.stts != QLatin1String("1"))
        return;
    if (dlg.AdjByAmount() > dlg.TotalAmount()) {
        dlg.hide();
        dlg.SaveNegative();
    } else {
        showBillWise(dlg);
    }
}

bool FrmOpenBal::CmdSave_Click()
{
    hideEditors();
    const long long costId = shownCostId();
    if (costId <= 0)
        return false;
    try {
        OpeningBalances::Save(m_st, costId, EntryRows(), lblOpDiff->property("tag").toDouble(), txtOpStkVal->text(),
                              [this](const OpeningBalances::BillWiseStep& b) { billWiseStep(b); });
    } catch (const DbError& e) {
        Msg::show(OpeningBalances::SaveErrorBox(e));
        return false;
    }
    m_changed = false;
    Msg::show({QString(), QStringLiteral("Records Saved."), Msg::Icon::None, Msg::Ok, Msg::Ok});
    ResetWindow();
    return true;
}

void FrmOpenBal::ResetWindow()
{
    hideEditors();
    for (QPushButton* b : {cmdShow, cmdPrint, cmdClose, cmdGetStkVal})
        b->setEnabled(true);
    updateButtons();
    cboCost->setCurrentIndex(cboCost->count() > 0 ? 0 : -1);
}

void FrmOpenBal::cmdPrint_Click()
{
    RptOpBal dlg(m_st, this);
    dlg.setWindowTitle(QStringLiteral("Opening Balance Report"));
    dlg.setModal(true);
    showReport(dlg);
}

void FrmOpenBal::closeEvent(QCloseEvent* e)
{
    if (m_changed) {
        const Msg::Button b = Msg::show({QString(), QStringLiteral("Do you want to save the changes?"),
                                         Msg::Icon::Question, Msg::Yes | Msg::No | Msg::Cancel, Msg::Yes});
        if (b == Msg::Cancel || (b == Msg::Yes && !CmdSave_Click())) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

// --- grid cells

QString FrmOpenBal::cell(int row, int col) const
{
    const QTableWidgetItem* it = Fg->item(row, col);
    return it ? it->text() : QString();
}

void FrmOpenBal::setCell(int row, int col, const QString& text)
{
    QTableWidgetItem* it = Fg->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        Fg->setItem(row, col, it);
    }
    it->setText(text);
}

long long FrmOpenBal::actIdOf(int row) const { return qRound64(LibFun01::Val(cell(row, ColActId))); }

void FrmOpenBal::addEmptyRow()
{
    const int row = Fg->rowCount();
    Fg->insertRow(row);
    for (int c = 0; c < ColCount; ++c) {
        auto* it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        it->setBackground(Qt::white);
        Fg->setItem(row, c, it);
    }
    Fg->item(row, ColSr)->setText(QString::number(row + 1));
    Fg->item(row, ColAmount)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void FrmOpenBal::removeRow(int row)
{
    if (row < 0 || row >= Fg->rowCount() - 1)
        return;
    const int col = Fg->currentColumn();
    Fg->removeRow(row);
    for (int r = 0; r < Fg->rowCount(); ++r)
        Fg->item(r, ColSr)->setText(QString::number(r + 1));
    moveTo(std::min(row, Fg->rowCount() - 1), col);
    CalcTotals();
}

void FrmOpenBal::moveTo(int row, int col)
{
    if (row < 0 || row >= Fg->rowCount())
        return;
    col = std::clamp(col, int(ColCode), int(ColRemark));
    Fg->setCurrentCell(row, col);
}

void FrmOpenBal::setAccount(int row, long long actId, const QString& code, const QString& name)
{
    setCell(row, ColActId, actId > 0 ? QString::number(actId) : QString());
    setCell(row, ColName, name);
    setCell(row, ColCode, code);
    if (actId > 0 && row == Fg->rowCount() - 1)
        addEmptyRow();
}

// --- keys on the grid

void FrmOpenBal::gridEnter()
{
    const int row = Fg->currentRow();
    const int col = Fg->currentColumn();
    if (row < 0)
        return;
    moveTo(row, col >= ColRemark ? ColCode : col + 1);
}

bool FrmOpenBal::gridKey(QKeyEvent* ke)
{
    if (isEnter(ke)) {
        gridEnter();
        return true;
    }
    const bool backspace = ke->key() == Qt::Key_Backspace;
    const QString t = ke->text();
    if (!backspace &&
        (t.isEmpty() || t[0].unicode() < 32 || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))))
        return false;  // navigation, Esc and the window's keys
    if (isApostrophe(ke))
        return true;
    const int row = Fg->currentRow();
    const int col = Fg->currentColumn();
    if (row < 0 || col == ColActId || col == ColSr)
        return true;
    if ((col == ColAmount || col == ColDrCr || col == ColRemark) && actIdOf(row) <= 0) {
        Msg::validation(QStringLiteral("Please select the Account first."), QStringLiteral("Validation message"));
        Fg->setFocus();
        return true;
    }
    if ((col == ColAmount || col == ColDrCr) && LibFun01::Val(cell(row, ColAmount)) != 0 &&
        !KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate())) {
        Fg->setFocus();
        return true;
    }
    const QString text = cell(row, col);
    const bool space = ke->key() == Qt::Key_Space;
    switch (col) {
    case ColName:
        if (backspace && text.isEmpty())
            return true;
        m_changed = true;
        openAct(row, space ? text : backspace ? text.left(text.size() - 1) : t);
        break;
    case ColDrCr:
        if (backspace && text.isEmpty())
            return true;
        m_changed = true;
        if ((space && !text.isEmpty()) || backspace) {
            const int i = cmbDrCr->findText(space ? text : text.left(text.size() - 1));
            if (i >= 0)
                cmbDrCr->setCurrentIndex(i);
        }
        openDrCr(row);
        break;
    case ColAmount:
        m_changed = true;
        if (backspace)
            openText(row, col, text.left(text.size() - 1), false);
        else if (amountKey(ke))
            openText(row, col, t, false);
        else
            openText(row, col, QString(), false);
        break;
    default:  // code, remark
        m_changed = true;
        if (space)
            openText(row, col, text, true);
        else
            openText(row, col, backspace ? text.left(text.size() - 1) : t, false);
        break;
    }
    return true;
}

// --- editors

void FrmOpenBal::placeEditor(QWidget* editor, int row, int col)
{
    m_editRow = row;
    m_editCol = col;
    Fg->scrollToItem(Fg->item(row, col));
    editor->setGeometry(Fg->visualItemRect(Fg->item(row, col)));
    editor->show();
    editor->raise();
    // Not as a field entered by Tab: the key that opened the editor is its
    // first character and must not be selected over.
    editor->setFocus(Qt::PopupFocusReason);
}

void FrmOpenBal::openText(int row, int col, const QString& start, bool selectAll)
{
    txtGrid->setText(start);
    placeEditor(txtGrid, row, col);
    if (selectAll)
        txtGrid->selectAll();
    else
        txtGrid->setCursorPosition(int(start.size()));
}

void FrmOpenBal::openAct(int row, const QString& start)
{
    const long long actId = actIdOf(row);
    const int i = actId > 0 ? cmbAct->findData(actId) : -1;
    cmbAct->setCurrentIndex(i);
    cmbAct->setEditText(start);
    placeEditor(cmbAct, row, ColName);
    cmbAct->lineEdit()->setCursorPosition(int(start.size()));
}

void FrmOpenBal::openDrCr(int row) { placeEditor(cmbDrCr, row, ColDrCr); }

void FrmOpenBal::hideEditors()
{
    const bool wasBusy = m_busy;
    m_busy = true;
    const bool hadFocus =
        txtGrid->hasFocus() || cmbAct->hasFocus() || cmbAct->lineEdit()->hasFocus() || cmbDrCr->hasFocus();
    txtGrid->hide();
    cmbAct->hide();
    cmbDrCr->hide();
    if (hadFocus)
        Fg->setFocus();
    m_busy = wasBusy;
    m_editRow = m_editCol = -1;
}

void FrmOpenBal::FindAccountByCode(int row, const QString& code, bool* found)
{
    *found = false;
    if (code.isEmpty()) {
        setAccount(row, 0, QString(), QString());
        removeRow(row);
        *found = true;
        return;
    }
    const long long actId = OpeningBalances::FindAccountByCode(m_st, code);
    if (actId == 0) {
        Msg::validation(QStringLiteral("There is no Account with this code!"), QStringLiteral("Validation message"));
        return;
    }
    setAccount(row, actId, OpeningBalances::AccountCode(m_st, actId), OpeningBalances::AccountName(m_st, actId));
    *found = true;
}

bool FrmOpenBal::commitText()
{
    const int row = m_editRow;
    const int col = m_editCol;
    const QString text = txtGrid->text();
    m_busy = true;
    bool moveOn = !text.isEmpty();
    try {
        switch (col) {
        case ColCode: {
            bool found = false;
            FindAccountByCode(row, text.trimmed().isEmpty() ? QString() : text, &found);
            if (!found) {
                m_busy = false;
                txtGrid->setFocus();
                return false;
            }
            break;
        }
        case ColAmount:
            setCell(row, ColAmount, LibFun01::FormatAmount(LibFun01::Val(text)));
            CalcTotals();
            break;
        case ColRemark:
            if (!text.isEmpty())
                setCell(row, ColRemark, text);
            break;
        default: break;
        }
    } catch (const DbError& e) {
        Msg::error(QStringLiteral("(Account) ") + e.description() + QLatin1Char(' ') + QString::number(e.number()));
        m_busy = false;
        txtGrid->setFocus();
        return false;
    }
    hideEditors();
    m_busy = false;
    if (moveOn && Fg->currentRow() >= 0)
        moveTo(Fg->currentRow(), col >= ColRemark ? ColCode : col + 1);
    return true;
}

bool FrmOpenBal::commitAct(bool fromEnter)
{
    const int row = m_editRow;
    if (row < 0)
        return true;
    const QString text = cmbAct->currentText();
    m_busy = true;
    if (text.trimmed().isEmpty()) {
        setAccount(row, 0, QString(), QString());
        if (!fromEnter)
            removeRow(row);
        hideEditors();
        m_busy = false;
        return true;
    }
    long long actId = 0;
    try {
        actId = OpeningBalances::FindAccountByName(m_st, text);
    } catch (const DbError& e) {
        Msg::error(QStringLiteral("(Account) ") + e.description() + QLatin1Char(' ') + QString::number(e.number()));
    }
    if (actId == 0) {
        Msg::info(QStringLiteral("The following Account not found in master.") + QLatin1Char('\n') + text,
                  QStringLiteral("Informative message"));
        cmbAct->setFocus();
        m_busy = false;
        return false;
    }
    setAccount(row, actId, OpeningBalances::AccountCode(m_st, actId), OpeningBalances::AccountName(m_st, actId));
    hideEditors();
    m_busy = false;
    if (fromEnter)
        moveTo(row, ColAmount);
    return true;
}

void FrmOpenBal::commitDrCr()
{
    const int row = m_editRow;
    setCell(row, ColDrCr, cmbDrCr->currentText());
    hideEditors();
    moveTo(row, ColRemark);
    CalcTotals();
}

bool FrmOpenBal::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (watched == Fg)
            return gridKey(ke);
        if (watched == cboCost || watched == cboCost->lineEdit()) {
            if (isApostrophe(ke))
                return true;
            if (isEnter(ke) && !(cboCost->view() && cboCost->view()->isVisible())) {
                cmdShow->setFocus(Qt::TabFocusReason);
                return true;
            }
            return false;
        }
        if (watched == txtGrid) {
            if (isApostrophe(ke))
                return true;
            if (isEnter(ke)) {
                commitText();
                return true;
            }
            if (m_editCol == ColAmount && !ke->text().isEmpty() && ke->text()[0].unicode() >= 32 && !amountKey(ke))
                return true;
            if (!ke->text().isEmpty())
                m_changed = true;
            return false;
        }
        if (watched == cmbAct || watched == cmbAct->lineEdit()) {
            if (isApostrophe(ke))
                return true;
            if (isEnter(ke) && !(cmbAct->view() && cmbAct->view()->isVisible())) {
                commitAct(true);
                return true;
            }
            if (!ke->text().isEmpty())
                m_changed = true;
            return false;
        }
        if (watched == cmbDrCr) {
            if (isApostrophe(ke))
                return true;
            if (isEnter(ke) && !(cmbDrCr->view() && cmbDrCr->view()->isVisible())) {
                commitDrCr();
                return true;
            }
            return false;
        }
    }
    if (type == QEvent::FocusOut && !m_busy) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        QWidget* now = QApplication::focusWidget();
        if (watched == cmbAct || watched == cmbAct->lineEdit()) {
            if (!cmbAct->isVisible() || now == cmbAct || now == cmbAct->lineEdit())
                return false;
            commitAct(false);
            return false;
        }
        if ((watched == txtGrid && txtGrid->isVisible()) || (watched == cmbDrCr && cmbDrCr->isVisible())) {
            m_busy = true;
            txtGrid->hide();
            cmbDrCr->hide();
            m_editRow = m_editCol = -1;
            m_busy = false;
            if (!now || now == Fg || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                Fg->setFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}
