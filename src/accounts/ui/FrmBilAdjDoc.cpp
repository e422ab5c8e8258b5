#include "accounts/ui/FrmBilAdjDoc.h"

#include "core/FurModTemp.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/KeyFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kValidationTitle = QStringLiteral("Validation Message");
const QColor kCurrentCell(0xC0, 0xFF, 0xFF);  // light cyan
const QColor kOtherCell(0xFF, 0xFF, 0xFF);

QString amountText(double v) { return LibFun01::FormatAmount(v); }
double num(const QString& s) { return LibFun01::Val(s); }

void validationBox(const QString& text) { Msg::info(text, kValidationTitle); }

}  // namespace

FrmBilAdjDoc::FrmBilAdjDoc(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmBilAdjDoc"));
    setWindowTitle(QStringLiteral("Bill Wise Adjustment"));
    setModal(true);

    const auto label = [this](const QString& name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        return l;
    };
    lblAcc = label(QStringLiteral("lblAcc"), QStringLiteral("Account"));
    lblAccount = label(QStringLiteral("lblAccount"), QString());
    lblTotal = label(QStringLiteral("lblTotal"), QStringLiteral("0.00"));
    lblAdjust = label(QStringLiteral("lblAdjust"), QStringLiteral("0.00"));
    lblUnAdjust = label(QStringLiteral("lblUnAdjust"), QStringLiteral("0.00"));
    lblAdjBy = label(QStringLiteral("lblAdjBy"), QString());
    lblPreAmt = label(QStringLiteral("lblPreAmt"), QStringLiteral("lblPreAmt"));
    lblPreAmt->setVisible(false);
    for (QLabel* l : {lblTotal, lblAdjust, lblUnAdjust, lblAdjBy})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Fg = new QTableWidget(1, ColCount, this);
    Fg->setObjectName(QStringLiteral("Fg"));
    Fg->setHorizontalHeaderLabels({QStringLiteral("SrNo"), QStringLiteral("Date"), QStringLiteral("Doc No"),
                                   QStringLiteral("Type"), QStringLiteral("Amount"), QStringLiteral("Dr/Cr"),
                                   QStringLiteral("Amt. Adjusted"), QString(), QString(), QString()});
    Fg->verticalHeader()->setVisible(false);
    Fg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Fg->setSelectionMode(QAbstractItemView::NoSelection);
    Fg->setTabKeyNavigation(false);
    // The grid handles Enter itself: it moves to the next cell.
    Fg->setProperty("tag", QStringLiteral("NOENTER"));
    const int widths[] = {45, 90, 120, 90, 110, 55, 110};
    for (int c = 0; c < ColAgA1Id; ++c)
        Fg->setColumnWidth(c, widths[c]);
    for (int c = ColAgA1Id; c < ColCount; ++c)
        Fg->setColumnHidden(c, true);
    Fg->setItem(0, ColSrNo, new QTableWidgetItem(QStringLiteral("1")));

    txtGrid = new QLineEdit(Fg->viewport());
    txtGrid->setObjectName(QStringLiteral("txtGrid"));
    txtGrid->setProperty("tag", QStringLiteral("NOENTER"));
    txtGrid->setAlignment(Qt::AlignRight);
    txtGrid->hide();
    Fg->verticalHeader()->setMinimumSectionSize(txtGrid->sizeHint().height());

    ChZero = new QCheckBox(QStringLiteral("Accept &Total Amount On Account"), this);
    ChZero->setObjectName(QStringLiteral("ChZero"));
    CmdAdjust = new QPushButton(QStringLiteral("&Auto Adjust"), this);
    CmdAdjust->setObjectName(QStringLiteral("CmdAdjust"));
    CmdSaveClose = new QPushButton(QStringLiteral("&Save && Close (F12)"), this);
    CmdSaveClose->setObjectName(QStringLiteral("CmdSaveClose"));
    for (QPushButton* b : {CmdAdjust, CmdSaveClose})
        b->setAutoDefault(false);

    auto* head = new QHBoxLayout;
    head->addWidget(lblAcc);
    head->addWidget(lblAccount, 1);

    auto* frame = new QGroupBox(QStringLiteral("Current Document Amount"), this);
    auto* amounts = new QGridLayout(frame);
    amounts->addWidget(new QLabel(QStringLiteral("Total Document Amount :"), frame), 0, 0);
    amounts->addWidget(lblTotal, 0, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Adjusted Against Other Document :"), frame), 1, 0);
    amounts->addWidget(lblAdjust, 1, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Avialable for Adjustment :"), frame), 2, 0);
    amounts->addWidget(lblUnAdjust, 2, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Adjusted By Other Document :"), frame), 3, 0);
    amounts->addWidget(lblAdjBy, 3, 1);
    amounts->addWidget(lblPreAmt, 4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ChZero);
    buttons->addStretch(1);
    buttons->addWidget(CmdAdjust);
    buttons->addWidget(CmdSaveClose);

    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addWidget(frame);
    root->addWidget(Fg, 1);
    root->addLayout(buttons);
    resize(640, 460);

    setTabOrder(Fg, ChZero);
    setTabOrder(ChZero, CmdAdjust);
    setTabOrder(CmdAdjust, CmdSaveClose);

    Fg->installEventFilter(this);
    txtGrid->installEventFilter(this);
    connect(CmdAdjust, &QPushButton::clicked, this, &FrmBilAdjDoc::CmdAdjust_Click);
    connect(ChZero, &QCheckBox::clicked, this, &FrmBilAdjDoc::ChZero_Click);
    connect(CmdSaveClose, &QPushButton::clicked, this, [this] { CmdSaveClose_Click(); });
    connect(Fg, &QTableWidget::currentCellChanged, this, [this](int row, int col, int oldRow, int oldCol) {
        if (QTableWidgetItem* old = Fg->item(oldRow, oldCol))
            old->setBackground(kOtherCell);
        hideCellEditor();
        if (QTableWidgetItem* cur = Fg->item(row, col))
            cur->setBackground(kCurrentCell);
    });
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_F12), CmdSaveClose);
}

// ------------------------------------------------------------ callers' side

void FrmBilAdjDoc::PopGrid(const BillWise::PopGridArgs& a)
{
    m_mst = &a.KVMst;
    m_cn = &a.KVcon;
    m_doc = a.doc;
    m_writeOnSave = true;
    switch (static_cast<int>(LibFun01::Val(a.Stts))) {
    case 1: LoadPendingItems(); break;
    case 2: UpdateAgA(); break;
    case 3: BillWise::DeleteDocumentItems(*m_cn, m_doc); break;
    default: break;
    }
}

void FrmBilAdjDoc::ShowSettlement(const BillWise::BillDoc& doc, const BillWise::Loaded& l)
{
    m_doc = doc;
    m_writeOnSave = false;
    fillGrid(l);
}

void FrmBilAdjDoc::SaveNegative()
{
    if (m_cn && m_mst)
        BillWise::SaveNegative(*m_mst, *m_cn, m_doc);
}

double FrmBilAdjDoc::UnAdjustAmount() const { return BillWise::UnAdjusted(m_data); }
double FrmBilAdjDoc::TotalAmount() const { return m_data.total; }
double FrmBilAdjDoc::AdjByAmount() const { return m_data.adjBy; }

// ------------------------------------------------------------ loading

void FrmBilAdjDoc::LoadPendingItems()
{
    try {
        fillGrid(BillWise::LoadPendingItems(*m_mst, *m_cn, m_doc));
    } catch (const DbError& e) {
        Msg::info(QStringLiteral("(LoadPendingItems) ") + e.description());
    }
}

void FrmBilAdjDoc::UpdateAgA()
{
    const BillWise::Loaded l = BillWise::UpdateAgA(*m_mst, *m_cn, m_doc);
    for (const QString& e : l.errors)
        Msg::info(e);
    fillGrid(l);
}

void FrmBilAdjDoc::clearGrid()
{
    hideCellEditor();
    Fg->setRowCount(0);
}

void FrmBilAdjDoc::fillGrid(const BillWise::Loaded& l)
{
    m_data = l;
    ChZero->setChecked(false);
    CmdAdjust->setEnabled(true);
    lblAccount->setText(l.actName);
    lblPreAmt->setText(l.mode == BillWise::Mode::New ? QString::number(l.preAmt, 'g', 15) : amountText(l.preAmt));
    clearGrid();
    Fg->setRowCount(int(l.rows.size()));
    for (int i = 0; i < l.rows.size(); ++i)
        renderRow(i);
    lblAdjBy->setText(l.hasAdjBy ? amountText(l.adjBy) : QString());
    lblTotal->setText(amountText(l.total));
    RecalcLabels();
    if (Fg->rowCount() > 0)
        Fg->setCurrentCell(0, ColAdjusted);
}

void FrmBilAdjDoc::renderRow(int i)
{
    const BillWise::AdjRow& r = m_data.rows[i];
    const QStringList cells{QString::number(i + 1),
                            r.docDate.toString(QStringLiteral("dd-MM-yyyy")),
                            BillWise::DocNoText(r.docId, r.docPref, r.docNo),
                            FurModTemp::DocTypeCode(r.docId),
                            amountText(r.amount),
                            BillWise::DrCr(r.actEffect),
                            amountText(r.adjusted),
                            QString::number(r.agA1Id),
                            QString::number(r.agA2Id),
                            r.agA2Id > 0 ? QString::number(r.storedAdj, 'g', 15) : QString()};
    for (int c = 0; c < ColCount; ++c) {
        QTableWidgetItem* it = Fg->item(i, c);
        if (!it) {
            it = new QTableWidgetItem;
            if (c == ColAmount || c == ColAdjusted)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Fg->setItem(i, c, it);
        }
        it->setText(cells[c]);
    }
}

void FrmBilAdjDoc::RecalcLabels()
{
    lblAdjust->setText(amountText(BillWise::Adjusted(m_data)));
    lblUnAdjust->setText(amountText(BillWise::UnAdjusted(m_data)));
}

// ------------------------------------------------------------ commands

void FrmBilAdjDoc::CmdAdjust_Click()
{
    BillWise::AutoAdjust(m_data);
    for (int r = 0; r < m_data.rows.size(); ++r)
        renderRow(r);
    RecalcLabels();
}

void FrmBilAdjDoc::ChZero_Click()
{
    if (ChZero->isChecked()) {
        hideCellEditor();
        BillWise::ClearAdjusted(m_data);
        for (int r = 0; r < m_data.rows.size(); ++r)
            renderRow(r);
        RecalcLabels();
        CmdAdjust->setEnabled(false);
    } else {
        CmdAdjust->setEnabled(true);
    }
}

bool FrmBilAdjDoc::ValidateAdjustment()
{
    int badRow = -1;
    const QString refusal = BillWise::ValidateAdjustment(m_data, &badRow);
    if (refusal.isEmpty())
        return true;
    validationBox(refusal);
    if (badRow >= 0) {
        Fg->setFocus();
        Fg->setCurrentCell(badRow, ColAdjusted);
    }
    return false;
}

bool FrmBilAdjDoc::SaveAdjustments()
{
    if (!m_writeOnSave)
        return true;
    if (!m_cn || !m_mst)
        return false;
    try {
        BillWise::SaveAdjustments(*m_mst, *m_cn, m_doc, m_data);
    } catch (const DbError& e) {
        if (e.isConcurrency() || e.isIntegrity()) {
            Msg::info(QStringLiteral("(Saving bill wise) Someone else on network is "
                                     "working on same bill OR same "
                                     "data. Please save this bill after some time. \n") +
                          e.description(),
                      QStringLiteral("Help message - Save bill after some time"));
        } else {
            Msg::show({QStringLiteral("Informative message"),
                       QStringLiteral("(Saving bill wise): %1 %2 %3\n\nPlease save "
                                      "this bill after some time.")
                           .arg(e.description())
                           .arg(e.number())
                           .arg(e.step()),
                       Msg::Icon::Warning, Msg::Ok, Msg::Ok});
        }
        return false;
    }
    return true;
}

bool FrmBilAdjDoc::CmdSaveClose_Click()
{
    // An amount still in the editor was not accepted with Enter: it is dropped.
    hideCellEditor();
    if (!ValidateAdjustment())
        return false;
    if (!SaveAdjustments())
        return false;
    hideCellEditor();
    accept();
    return true;
}

// ------------------------------------------------------------ keys and the
// cell editor

void FrmBilAdjDoc::ShowCellEditor(int key, const QString& typed)
{
    const int row = Fg->currentRow();
    const int col = Fg->currentColumn();
    QTableWidgetItem* it = Fg->item(row, col);
    if (!it || col != ColAdjusted || row < 0 || row >= m_data.rows.size())
        return;
    const QString cellText = amountText(m_data.rows[row].adjusted);
    if (key == Qt::Key_Backspace && cellText.isEmpty())
        return;
    QString start;
    bool selectAll = false;
    if (key == Qt::Key_Space) {
        start = cellText;
        selectAll = true;
    } else if (key == Qt::Key_Backspace) {
        start = cellText.left(cellText.size() - 1);
    } else if (typed.size() == 1 && typed[0].unicode() >= 43 && typed[0].unicode() <= 57) {
        start = typed;
    }
    txtGrid->setGeometry(Fg->visualItemRect(it));
    txtGrid->setText(start);
    txtGrid->show();
    // Popup reason: the program's select-on-entry must leave the typed key alone.
    txtGrid->setFocus(Qt::PopupFocusReason);
    if (selectAll)
        txtGrid->selectAll();
    else
        txtGrid->setCursorPosition(int(start.size()));
}

void FrmBilAdjDoc::hideCellEditor()
{
    if (txtGrid && txtGrid->isVisible())
        txtGrid->hide();
}

// Takes the editor's amount into the cell; false (with the message) when it
// does not fit. An editor that is not open passes.
bool FrmBilAdjDoc::commitCellEditor()
{
    if (!txtGrid->isVisible())
        return true;
    const int row = Fg->currentRow();
    if (row < 0 || row >= m_data.rows.size())
        return true;
    const double typed = num(txtGrid->text());
    const QString refusal = BillWise::CheckTypedAmount(m_data, row, typed);
    if (!refusal.isEmpty()) {
        validationBox(refusal);
        return false;
    }
    m_data.rows[row].adjusted = LibFun01::RoundAmount(typed);
    renderRow(row);
    Fg->setFocus();
    hideCellEditor();
    RecalcLabels();
    return true;
}

bool FrmBilAdjDoc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Fg && event->type() == QEvent::FocusIn) {
        if (QTableWidgetItem* cur = Fg->currentItem())
            cur->setBackground(kCurrentCell);
        return false;
    }
    if (watched == txtGrid && event->type() == QEvent::FocusOut) {
        // A message box of the editor's own check keeps it open.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            txtGrid->hide();
            if (Fg->isEnabled() && QApplication::focusWidget() == nullptr)
                Fg->setFocus();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    const int key = ke->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;

    if (watched == txtGrid) {
        if (enter) {
            commitCellEditor();
            return true;
        }
        const QString t = ke->text();
        if (key == Qt::Key_Backspace)
            return false;
        if (t.isEmpty() || !t[0].isPrint())
            return false;  // caret keys
        const ushort c = t[0].unicode();
        return !(c >= 46 && c <= 57);  // "." "/" and digits only
    }

    if (watched == Fg) {
        if (enter) {
            const int row = Fg->currentRow();
            const int col = Fg->currentColumn();
            if (row < 0)
                return true;
            if (col >= ColAdjusted)
                Fg->setCurrentCell(row, ColDate);
            else
                Fg->setCurrentCell(row, col + 1);
            return true;
        }
        const QString t = ke->text();
        const bool typing = key == Qt::Key_Backspace || (!t.isEmpty() && t[0].isPrint());
        if (!typing)
            return false;
        if (ChZero->isChecked())
            return true;
        if (t == QLatin1String("'"))
            return true;
        if (Fg->currentColumn() == ColAdjusted)
            ShowCellEditor(key, t);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmBilAdjDoc::keyPressEvent(QKeyEvent* e)
{
    // No cancel: Esc leaves the settlement open.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmBilAdjDoc::closeEvent(QCloseEvent* e)
{
    // Closing by the title bar writes nothing.
    hideCellEditor();
    QDialog::closeEvent(e);
}
