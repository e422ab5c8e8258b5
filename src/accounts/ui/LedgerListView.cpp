/*
 * Prepares a ledger list from headings and widths and ties its lines to their vouchers. A click
 * and the Enter key both end in drillDown, which reads the voucher id from one column of the line,
 * so a screen has to put the id in the column it names to connectDrillDown.
 */
#include "accounts/ui/LedgerListView.h"

#include "core/LibFun01.h"
#include "core/ui/LibProc02Ui.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

namespace LedgerListView {

namespace {

// Enter on the list opens the current line's voucher.
class EnterOpens : public QObject {
public:
    EnterOpens(AppState& st, QTreeWidget* list, int column) : QObject(list), m_st(st), m_list(list), m_column(column) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                drillDown(m_st, m_list->currentItem(), m_column);
                // Consumed here, so the list does not act on the same Enter as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    AppState& m_st;
    QTreeWidget* m_list;
    int m_column;
};

}  // namespace

void setUp(QTreeWidget* list, const QStringList& headings, const QList<int>& widthsInTwips, int rightFrom, int rightTo)
{
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnCount(static_cast<int>(headings.size()));
    list->setHeaderLabels(headings);
    for (int c = 0; c < headings.size(); ++c) {
        const int width = widthsInTwips.value(c);
        // At 96 dots per inch a pixel is 15 twips, so 1500 twips become 100 pixels. A column past
        // the end of the widths reads as 0 and is hidden.
        list->setColumnWidth(c, width / 15);
        list->setColumnHidden(c, width == 0);
        if (c >= rightFrom && c <= rightTo)
            list->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void drillDown(AppState& st, QTreeWidgetItem* item, int trnIdColumn)
{
    // Enter on a list without a current line arrives here with null.
    if (!item)
        return;
    const long long file1Id = qRound64(LibFun01::Val(item->text(trnIdColumn)));
    if (file1Id > 0)
        LibProc02::ShowDoc(st, file1Id, *st.gcnYear);
}

void connectDrillDown(AppState& st, QTreeWidget* list, int trnIdColumn)
{
    QObject::connect(list, &QTreeWidget::itemClicked, list,
                     [&st, trnIdColumn](QTreeWidgetItem* item) { drillDown(st, item, trnIdColumn); });
    // The list is the filter's parent and deletes it. Both handlers hold st by reference, so it
    // has to outlive the list.
    list->installEventFilter(new EnterOpens(st, list, trnIdColumn));
}

}  // namespace LedgerListView
