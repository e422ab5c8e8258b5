#include "inventory/ui/StockDocWindow.h"

#include "core/KVChkRgt.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "inventory/TransferDoc.h"
#include "core/ui/DocSteps.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

bool StockDocWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (gridEvent(watched, event))
        return true;
    const QEvent::Type type = event->type();
    if ((watched == cmbPrd || watched == cmbPrd->lineEdit()) && type == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->text() == QLatin1String("'"))
            return true;
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            productByName();
            return true;
        }
        if (ke->key() == Qt::Key_Escape) {
            hideEditor(cmbPrd);
            return true;
        }
        return false;
    }
    QObject* field = watched;
    if (auto* le = qobject_cast<QLineEdit*>(watched); le && qobject_cast<QComboBox*>(le->parentWidget()))
        field = le->parentWidget();
    if (type == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (fieldKey(field, ke) || numberBarKey(field, ke, {}))
            return true;
    } else if (type == QEvent::FocusOut && !m_busy && watched == field) {
        m_leave.focusOut(field, event, this, m_busy);
    } else if (type == QEvent::FocusIn && watched == field &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        fieldFocusIn(field);
    }
    return QWidget::eventFilter(watched, event);
}

void StockDocWindow::Fg_KeyDown()
{
    if (!m_frame.blnNewDoc && CmdEdit->isEnabled())
        return;
    const int row = gridRow();
    const int col = gridCol();
    if ((col != m_gridFirstCol && col != m_gridNameCol) || !lineHasProduct(row))
        return;
    if (Msg::show({QString(), QStringLiteral("Are you sure to delete the product?"), Msg::Icon::Question,
                   Msg::Yes | Msg::No, Msg::No}) == Msg::Yes)
        removeLine(row);
    Fg->setFocus();
}

void StockDocWindow::deleteShown(const QString& question, bool numberFirst, const std::function<bool()>& may,
                                 const std::function<bool()>& remove)
{
    if (m_frame.lngTrnId <= 0)
        return;
    const QString label = QStringLiteral("Deleting ");
    const auto numberAndCheck = [&] {
        putNumberBack(label);
        bool ok = !may;
        if (may)
            step(label, [&] { ok = may(); });
        return ok;
    };
    if (numberFirst && !numberAndCheck())
        return;
    if (!KVChkRgt::CheckEditDelete(m_st, m_st.gintUserId, QDate()))
        return;
    if (!numberFirst && !numberAndCheck())
        return;
    if (!DocSteps::askYesNo(question))
        return;
    bool removed = false;
    if (!DocSteps::stepTitled(label, QStringLiteral("Information Message"), DbError::Form::Numbered,
                              [&] { removed = remove(); }) ||
        !removed)
        return;
    const QString prefix = m_frame.browse.prefix;
    toEmptyView(TxtDocPrefix);
    refreshBrowse(prefix, label, true);
}

void StockDocWindow::Fg_KeyPress(int key)
{
    if (!m_frame.blnNewDoc && CmdEdit->isEnabled())
        return;
    const int row = gridRow();
    if (row < lineCount())
        lineKey(row, gridCol(), key);
}

void StockDocWindow::printShown(const QString& amtWords)
{
    const PrintRequest r = requestForPrint(docKind(), amtWords, QStringLiteral("Print Click "));
    if (printDialog)
        printDialog(r);
}

void StockDocWindow::printSaved(bool saved)
{
    if (saved && printDialog)
        printDialog(m_saved);
}

bool StockDocWindow::commitText(bool& committed)
{
    committed = true;
    const int row = gridRow();
    const int col = gridCol();
    const QString text = txtGrid->text();
    const auto valid = [&] { return row < lineCount() && validCell(row, col, text); };
    if (text.isEmpty()) {
        valid();
        hideEditor(txtGrid);
        return false;
    }
    const int rows = lineCount();
    if (!valid()) {
        txtGrid->setFocus();
        committed = false;
        return false;
    }
    txtGrid->clear();
    hideEditor(txtGrid);
    // A line the code took away (cleared, or left without a batch) takes nothing more.
    return !(col == m_gridFirstCol && lineCount() < rows);
}

bool StockDocWindow::codeTyped(int row, const QString& text, bool& committed, const std::function<void()>& clear,
                               const std::function<void(long long prdId)>& fill)
{
    if (text.trimmed().isEmpty()) {
        clear();
        committed = false;
        if (row < lineCount() - 1)
            removeLine(row);
        return true;
    }
    const long long prdId = productOfCode(text);
    if (prdId < 1) {
        committed = false;
        return false;
    }
    fill(prdId);
    committed = false;
    return true;
}

bool StockDocWindow::commitExpiry(bool& committed, const std::function<void(int row, const QVariant& expiry)>& put)
{
    const int row = gridRow();
    if (row >= lineCount())
        return false;
    const QDate d = DTPFgDate->date();
    if (d.isValid())
        committed = true;
    put(row, d.isValid() ? QVariant(d.toString(QStringLiteral("dd/MMM/yyyy"))) : QVariant());
    hideEditor(DTPFgDate);
    return d.isValid();
}

QHBoxLayout* StockDocWindow::numberHead()
{
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Prefix"), this));
    head->addWidget(TxtDocPrefix);
    head->addWidget(new QLabel(QStringLiteral("No"), this));
    head->addWidget(TxtDocNo);
    head->addWidget(cmdUp);
    head->addWidget(cmdDown);
    head->addWidget(new QLabel(QStringLiteral("Date"), this));
    head->addWidget(DTPDate);
    return head;
}

void StockDocWindow::makeStockGrid(QAbstractItemModel* model, int codeCol, std::initializer_list<int> hidden)
{
    makeGrid(model);
    m_gridFirstCol = codeCol;
    m_gridKind.enterCellFocusesGrid = true;
    for (int c : hidden)
        if (c >= 0)
            Fg->setColumnHidden(c, true);
    WindowBuild::widenToHeadings(Fg);
    cmbPrd = WindowBuild::named<QComboBox>(Fg->viewport(), QStringLiteral("cmbPrd"));
    cmbPrd->setEditable(true);
    cmbPrd->hide();
    DTPFgDate->setExpiry(true);
    CboUnit1->setEditable(true);
    CboUnit1->setInsertPolicy(QComboBox::NoInsert);
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrid, cmbPrd, CboUnit1, DTPFgDate, Fg})
        w->setProperty("tag", QStringLiteral("NOENTER"));
}

void StockDocWindow::layOutStock(QHBoxLayout* head, std::initializer_list<QPushButton*> commands,
                                 std::initializer_list<QWidget*> footRight, const QList<QWidget*>& tabOrder,
                                 std::initializer_list<QComboBox*> lists)
{
    auto* foot = new QHBoxLayout;
    for (QPushButton* b : commands)
        foot->addWidget(b);
    foot->addStretch(1);
    for (QWidget* w : footRight)
        foot->addWidget(w);
    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addWidget(Fg, 1);
    root->addLayout(foot);
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    for (QComboBox* c : lists)
        ListDropDown::install(c);
    QList<QObject*> watched{TxtDocPrefix, TxtDocNo, DTPDate};
    watched.append(QList<QObject*>(lists.begin(), lists.end()));
    for (QComboBox* c : lists)
        watched << c->lineEdit();
    watched << cmbPrd << cmbPrd->lineEdit();
    for (QObject* o : watched)
        o->installEventFilter(this);
    watchGrid();
    watchListEditors();
}

void StockDocWindow::showHanded(const std::function<bool(long long)>& show)
{
    if (const long long handed = takeHanded(); handed > 0 && show(handed))
        m_frame.browse.close();
}

void StockDocWindow::CmdCancel_Click() { cancelDoc(TxtDocPrefix); }

void StockDocWindow::enterNew() { openNew(); }

void StockDocWindow::newClicked()
{
    if (CmdSave->isEnabled())
        m_frame.blnNewDoc = true;
}

void StockDocWindow::beforeSearch()
{
    if (m_frame.lngTrnId > 0)
        putNumberBack(QStringLiteral("Search Click "));
}

void StockDocWindow::toIdle() { toEmptyView(TxtDocPrefix); }

void StockDocWindow::shownCommandsOn()
{
    for (QWidget* w : std::initializer_list<QWidget*>{CmdEdit, CmdDelete, CmdPrint, CmdSearch, Fg})
        w->setEnabled(true);
}

void StockDocWindow::showStockDoc(long long trnId, const QString& prefix, long long docNo, const QDate& date,
                                  const std::function<void()>& rest)
{
    const QScopedValueRollback<bool> busy(m_busy, true);
    showNumber(trnId, prefix, docNo, date);
    rest();
    shownCommandsOn();
}

void StockDocWindow::resetCommands()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdUp, cmdDown, TxtDocNo, TxtDocPrefix, CmdNew, CmdClose,
                                                      CmdSearch, CmdCancel})
        w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{txtGrid, cmbPrd, CboUnit1, DTPFgDate, cboTaxType})
        w->hide();
}

long long StockDocWindow::productOfName(const QString& text)
{
    long long prdId = 0;
    step(QStringLiteral("Key Press "), [&] { prdId = TransferDoc::ProductByName(m_st, text); });
    if (prdId <= 0)
        Msg::show({QStringLiteral("Informative message"),
                   QStringLiteral("The following product not found in master.\n") + text, Msg::Icon::Information,
                   Msg::Ok, Msg::Ok});
    return prdId;
}
