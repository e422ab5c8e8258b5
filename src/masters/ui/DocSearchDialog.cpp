/*
 * Gives search dialogs a document list with Ok and Cancel, and hands the choice to the opener as
 * an id. Showing the dialog calls fillOnShow(), where a derived dialog can fill the list through
 * listDocuments(), which clears, reads, adds rows and finishes. Each row keeps its id under
 * UserRole in the id column, and the choice and the ticks are read from there, not from the shown
 * text. Closing goes through cmdOk_Click() or cmdCancel_Click(), which set picked first and can be
 * overridden.
 */
#include "masters/ui/DocSearchDialog.h"

#include "core/ui/WindowBuild.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "masters/ui/MastersUi.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

DocSearchDialog::DocSearchDialog(AppState& st, QWidget* parent, const QString& name, const QString& title,
                                 const Columns& columns, bool checkable, bool enterChooses)
    : QDialog(parent), m_st(st), m_cols(columns), m_checkable(checkable), m_enterChooses(enterChooses)
{
    setObjectName(name);
    setWindowTitle(title);
    setModal(true);
    lvwDoc = MastersUi::makeList(this, QStringLiteral("lvwDoc"), columns.headers, columns.hidden);
    const WindowBuild::OkCancel okCancel = WindowBuild::okCancelButtons(this);
    cmdOk = okCancel.ok;
    cmdCancel = okCancel.cancel;

    auto* buttons = WindowBuild::buttonRow({cmdOk, cmdCancel});
    auto* root = new QVBoxLayout(this);
    root->addWidget(lvwDoc, 1);
    root->addLayout(buttons);
    resize(560, 380);

    // checkable goes before enterChooses: with both set, Enter ticks rows and a double click does
    // not choose. With neither set no filter is installed, so eventFilter() sees no keys of the
    // list.
    if (checkable) {
        // Enter or Space ticks the row (or takes its tick off); Ok reads the ticked ones.
        lvwDoc->setProperty("tag", QStringLiteral("NOENTER"));
        lvwDoc->installEventFilter(this);
    } else if (enterChooses) {
        // Enter in the list chooses, as Ok does.
        lvwDoc->setProperty("tag", QStringLiteral("NOENTER"));
        lvwDoc->installEventFilter(this);
        connect(lvwDoc, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOk_Click(); });
    }
    connect(lvwDoc->header(), &QHeaderView::sectionClicked, this, [this](int col) {
        // A click on the column already sorted ascending turns it to descending; any other click
        // sorts ascending. sortItems() moves the header's indicator, which the next click reads.
        const Qt::SortOrder order =
            lvwDoc->sortColumn() == col && lvwDoc->header()->sortIndicatorOrder() == Qt::AscendingOrder
                ? Qt::DescendingOrder
                : Qt::AscendingOrder;
        lvwDoc->sortItems(col, order);
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

long long DocSearchDialog::chosenId() const
{
    QTreeWidgetItem* it = lvwDoc->currentItem();
    if (!it)
        it = lvwDoc->topLevelItem(0);
    return it ? it->data(m_cols.idColumn, Qt::UserRole).toLongLong() : 0;
}

QList<long long> DocSearchDialog::tickedIds() const
{
    QList<long long> out;
    for (int i = 0; i < lvwDoc->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvwDoc->topLevelItem(i);
        // A row without a check box reports Unchecked, so a list that is not checkable gives no
        // ids.
        if (it->checkState(0) == Qt::Checked)
            out << it->data(m_cols.idColumn, Qt::UserRole).toLongLong();
    }
    return out;
}

void DocSearchDialog::setTicked(long long id, bool on)
{
    // The loop runs on after a match, so every row with the id is set; an unknown id changes
    // nothing.
    for (int i = 0; i < lvwDoc->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lvwDoc->topLevelItem(i);
        if (it->data(m_cols.idColumn, Qt::UserRole).toLongLong() == id)
            it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
}

void DocSearchDialog::clearRows() { lvwDoc->clear(); }

void DocSearchDialog::addRow(QStringList texts, long long id, const QDate& date)
{
    // Padding makes the indexes below valid: voucherTexts() gives four texts for five columns, and
    // the sort date goes to index 4.
    while (texts.size() < m_cols.headers.size())
        texts << QString();
    texts[m_cols.idColumn] = QString::number(id);
    // Year first makes text order equal date order: 20231231 comes before 20240105, while the
    // shown 05/Jan/2024 would come before 31/Dec/2023. An invalid date gives an empty key.
    const QString sortDate = date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
    if (m_cols.sortDateColumn >= 0)
        texts[m_cols.sortDateColumn] = sortDate;
    auto* it = new MastersUi::ListItem(texts);
    it->setData(m_cols.idColumn, Qt::UserRole, id);
    if (m_cols.dateColumn >= 0)
        it->setData(m_cols.dateColumn, MastersUi::SortRole, sortDate);
    // In Qt the check box appears only once a check state has been set, so even an unticked row
    // needs this.
    if (m_checkable)
        it->setCheckState(0, Qt::Unchecked);
    lvwDoc->addTopLevelItem(it);
}

void DocSearchDialog::finishRows()
{
    // An empty list also disables Ok, which leaves Cancel as the way out.
    const bool any = lvwDoc->topLevelItemCount() > 0;
    lvwDoc->setEnabled(any);
    cmdOk->setEnabled(any);
    if (any)
        lvwDoc->setCurrentItem(lvwDoc->topLevelItem(0));
    for (int c = 0; c < lvwDoc->columnCount(); ++c) {
        if (!lvwDoc->isColumnHidden(c))
            lvwDoc->resizeColumnToContents(c);
    }
}

QList<DocRow> DocSearchDialog::listDocuments(const std::function<QList<DocRow>()>& read,
                                             const std::function<QStringList(const DocRow&)>& texts)
{
    // Clearing before the read means that a failed read leaves an empty, disabled list and not the
    // rows of an earlier search.
    clearRows();
    QList<DocRow> rows;
    ErrorBox::guard(windowTitle(), [&] { rows = read(); });
    for (const DocRow& r : rows)
        addRow(texts(r), r.id, r.date);
    finishRows();
    return rows;
}

DocSearchDialog::Columns DocSearchDialog::voucherColumns(const QList<int>& hidden)
{
    // The three numbers are positions in the headers: id in column 2, date in 1, sort date in 4.
    // They must move with the headers.
    return {{QStringLiteral("Doc No"), QStringLiteral("Doc Date"), QStringLiteral("DocId"),
             QStringLiteral("Party Name"), QStringLiteral("Sort Date")},
            hidden,
            2,
            1,
            4};
}

QStringList DocSearchDialog::voucherTexts(const DocRow& r)
{
    // The third text stays empty because addRow() writes the id there.
    return {r.docNo, r.date.toString(QStringLiteral("dd/MMM/yyyy")), {}, r.partyName};
}

void DocSearchDialog::tellEmpty(const QString& text)
{
    Msg::show({QStringLiteral("Search for Voucher"), text, Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

void DocSearchDialog::cmdOk_Click()
{
    picked = chosenId();
    QDialog::accept();
}

void DocSearchDialog::cmdCancel_Click()
{
    picked = 0;
    // The base version is named on purpose: reject() is overridden to call this method, so a plain
    // call would never end.
    QDialog::reject();
}

// Qt sends Escape and the window's close button here, so these too set picked to 0.
void DocSearchDialog::reject() { cmdCancel_Click(); }

void DocSearchDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    fillOnShow();
}

bool DocSearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Key releases and repeats are swallowed along with the press, so holding a key ticks once.
    // Space must not reach the list, whose own handling would toggle the box a second time.
    if (watched == lvwDoc && m_checkable &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        const int key = ke->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
            !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QTreeWidgetItem* it = lvwDoc->currentItem();
            if (it && event->type() == QEvent::KeyPress && !ke->isAutoRepeat())
                it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        }
    }
    // In a checkable list Enter gets this far only with Ctrl or Alt held, and then acts as Ok.
    if (watched == lvwDoc && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOk_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
