/*
 * Builds and drives the lists, pick dialogs and windows that the master screens share, as free
 * functions without state of their own. A tree from makeList can go to pickDialog, which lays it
 * out and connects sorting and selection, with ListItem deciding the order of its lines. For
 * product tables, moveByKey turns a key into a row number and chooseRow makes that row current.
 * The main window and the shared product lists are reached through AppState.
 */
#include "masters/ui/MastersUi.h"

#include "core/ui/WindowBuild.h"
#include "core/Msg.h"
#include "core/PubRec.h"
#include "core/ui/DocSubWindow.h"
#include "core/ui/ErrorBox.h"

#include "masters/ProductListModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace MastersUi {

// Sets the layout of d, so d must not have one yet. The select function is copied into connections
// that last as long as d, so whatever it captures has to live that long too.
PickButtons pickDialog(QDialog* d, QTreeWidget* list, const QSize& size, const std::function<void()>& select)
{
    const PickButtons b{WindowBuild::button(d, QStringLiteral("&Select"), QStringLiteral("cmdSelect")),
                        WindowBuild::button(d, QStringLiteral("&Close"), QStringLiteral("cmdClose"))};
    QHBoxLayout* buttons = WindowBuild::buttonRow({b.select, b.close});
    auto* root = new QVBoxLayout(d);
    root->addWidget(list, 1);
    root->addLayout(buttons);
    d->resize(size);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, d,
                     [list](int col) { list->sortItems(col, Qt::AscendingOrder); });
    // Enter on the highlighted line or a double click picks it.
    list->setProperty("tag", QStringLiteral("NOENTER"));
    QObject::connect(list, &QTreeWidget::activated, d, [select] { select(); });
    QObject::connect(b.select, &QPushButton::clicked, d, [select] { select(); });
    return b;
}

// With column 0 and span 3 the caption takes column 0 and the field columns 1 to 3.
void addCaptioned(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field, int span)
{
    grid->addWidget(WindowBuild::captionFor(field, caption), row, column);
    grid->addWidget(field, row, column + 1, 1, span);
}

ProductTexts typedTexts(const std::array<QComboBox*, 5>& parts, const QComboBox* mainGroup, const QComboBox* subGroup,
                        const std::array<const QComboBox*, 3>& units)
{
    // Texts are appended in the order of the arrays, so the caller's order of boxes decides which
    // part or unit is which.
    ProductTexts t;
    for (const QComboBox* c : parts)
        t.parts << c->currentText();
    t.mainGroup = mainGroup->currentText();
    t.subGroup = subGroup->currentText();
    for (const QComboBox* c : units)
        t.units << c->currentText();
    return t;
}

QComboBox* editableCombo(QWidget* parent, const QString& name)
{
    auto* c = WindowBuild::named<QComboBox>(parent, name);
    c->setEditable(true);
    // An editable QComboBox would otherwise add typed text to its items on Enter.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

void showWindow(AppState& st, QWidget* w)
{
    QMdiArea* mdi = st.gfrmMain ? st.gfrmMain->findChild<QMdiArea*>() : nullptr;
    if (!mdi) {
        w->show();
        w->raise();
        return;
    }
    // A window that is already in the area is brought forward, not wrapped in a second subwindow.
    for (QMdiSubWindow* sub : mdi->subWindowList()) {
        if (sub->widget() == w) {
            DocSubWindow::bringForward(sub);
            return;
        }
    }
    DocSubWindow::open(mdi, w);
}

void requeryProductLists(AppState& st)
{
    for (const auto& l : {st.grsPrdList, st.grsPrdList2, st.grsPrdList3}) {
        if (!l || !l->isOpen())
            continue;
        // The guard is inside the loop, so each list is tried by itself and a failure in one does
        // not take the turn of the next.
        ErrorBox::guard(QStringLiteral("OpenPubRec"), [&] { l->requery(); });
    }
}

bool ListItem::operator<(const QTreeWidgetItem& other) const
{
    // An item outside a tree has no sort column and is compared by column 0.
    const int col = treeWidget() ? treeWidget()->sortColumn() : 0;
    const QVariant a = data(col, SortRole);
    const QVariant b = other.data(col, SortRole);
    // Sort keys count only when both items have one, and they are compared as strings: "10" comes
    // before "9", so number keys need equal length, such as "09" and "10". Otherwise the shown
    // texts are compared without regard to case.
    if (a.isValid() && b.isValid())
        return a.toString() < b.toString();
    return text(col).toUpper() < other.text(col).toUpper();
}

QTreeWidget* makeList(QWidget* parent, const QString& name, const QStringList& headers, const QList<int>& hidden)
{
    auto* lv = WindowBuild::named<QTreeWidget>(parent, name);
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setAllColumnsShowFocus(true);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    // The headers create the columns, so they come before the loop that hides some of them.
    lv->setHeaderLabels(headers);
    for (int c : hidden)
        lv->setColumnHidden(c, true);
    lv->header()->setSectionsClickable(true);
    lv->header()->setSortIndicatorShown(false);
    return lv;
}

QTableView* makeProductView(QWidget* parent, const QString& name, ProductListModel* model)
{
    auto* v = WindowBuild::named<QTableView>(parent, name);
    // The view does not take ownership of the model, so the model must outlive its use here.
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setShowGrid(false);
    v->setWordWrap(false);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A font height of 16 gives rows of 22 pixels. moveByKey works out its page from this size, so
    // it relies on all rows having it.
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setStretchLastSection(true);
    return v;
}

void chooseRow(QTableView* view, int row)
{
    QAbstractItemModel* m = view->model();
    if (row < 0 || row >= m->rowCount()) {
        // A row out of range, such as -1, leaves neither a current nor a selected row.
        view->selectionModel()->clear();
        return;
    }
    const QModelIndex i = m->index(row, 0);
    // The index names column 0 only; the Rows flag widens the selection to the whole row.
    view->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(i);
}

bool moveByKey(QTableView* view, int key)
{
    const int rows = view->model()->rowCount();
    // On an empty list the four navigation keys still count as handled. This return also keeps
    // rows - 1 from being negative in the clamp below.
    if (rows == 0)
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    // A viewport of 220 pixels with rows of 22 gives 10 - 1 = 9, so one row of the old page stays
    // in view. The inner max prevents a division by zero, the outer one keeps a page at one row or
    // more.
    const int page =
        std::max(1, view->viewport()->height() / std::max(1, view->verticalHeader()->defaultSectionSize()) - 1);
    // Without a current row the count starts at -1: Down gives 0, and Up gives -2, which is
    // clamped to 0.
    const int cur = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
    int next = cur;
    switch (key) {
    case Qt::Key_Down: next = cur + 1; break;
    case Qt::Key_Up: next = cur - 1; break;
    case Qt::Key_PageDown: next = cur + page; break;
    case Qt::Key_PageUp: next = cur - page; break;
    default: return false;
    }
    chooseRow(view, std::clamp(next, 0, rows - 1));
    return true;
}

}  // namespace MastersUi
