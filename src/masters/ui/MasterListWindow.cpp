/*
 * Shows the rows of one small master in a tree and runs the commands on them. Buttons go through
 * Command1_Click, and the Delete key comes in through the event filter on the list. After an entry
 * window closes or a delete was tried, ShowList reads the table again, which also resets the
 * selection and the Edit and Delete buttons. The id of a row lives only as text in the last
 * column, and the commands read it from there. A derived window supplies the entry dialog through
 * makeEntry.
 */
#include "masters/ui/MasterListWindow.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "masters/ui/MastersUi.h"

#include "core/DbError.h"
#include "core/Msg.h"
#include "core/ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

MasterListWindow::MasterListWindow(AppState& st, SmallMasters::Kind kind, const Setup& setup, QWidget* parent)
    : QWidget(parent), m_st(st), m_kind(kind), m_setup(setup)
{
    setObjectName(setup.windowName);
    setWindowTitle(setup.caption);

    lvw = WindowBuild::named<QTreeWidget>(this, setup.listName);
    lvw->setProperty("tag", QStringLiteral("NOENTER"));
    lvw->setRootIsDecorated(false);
    lvw->setUniformRowHeights(true);
    lvw->setAllColumnsShowFocus(true);
    lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    lvw->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvw->setHeaderLabels(setup.headers);
    int total = 0;
    for (int c = 0; c < setup.widthsTwips.size(); ++c) {
        // A pixel counts as 15 twips, so 1500 gives 100. The division drops the remainder, so a
        // width of 0 to 14 becomes 0 and hides the column; this is how the id column is kept out
        // of sight.
        const int px = setup.widthsTwips.at(c) / 15;
        lvw->setColumnWidth(c, px);
        if (px == 0)
            lvw->setColumnHidden(c, true);
        total += px;
    }
    lvw->header()->setSectionsClickable(true);
    lvw->header()->setStretchLastSection(false);
    lvw->setMinimumWidth(total + 24);
    lvw->installEventFilter(this);

    lblId = WindowBuild::named<QLabel>(this, setup.idLabelName);
    lblId->setVisible(false);

    static const char* const captions[] = {"&New", "&Edit", "&Delete", "&Print", "&Close"};
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* b = WindowBuild::named<QPushButton>(this, QStringLiteral("Command1_%1").arg(i),
                                                  QString::fromLatin1(captions[i]));
        Command1[static_cast<size_t>(i)] = b;
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    auto* root = new QVBoxLayout(this);
    root->addWidget(lvw, 1);
    root->addWidget(lblId);
    root->addLayout(buttons);

    // A header click sorts by that column as text; the next fill is by name
    // again.
    connect(lvw->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { lvw->sortItems(column, Qt::AscendingOrder); });
    // Stays after the button loop, because ShowList enables or disables Command1[1] and
    // Command1[2].
    ShowList();
}

// m_report turns null by itself once a closed report is destroyed, and deleting null does nothing.
MasterListWindow::~MasterListWindow() { delete m_report.data(); }

void MasterListWindow::ShowList()
{
    lvw->clear();
    ErrorBox::guardStep(QStringLiteral("Show List "), [&] {
        const QList<SmallMasters::Row> rows = SmallMasters::list(m_st, m_kind);
        if (rows.isEmpty())
            Msg::info(SmallMasters::def(m_kind).msgNoRecord, QCoreApplication::applicationName());
        // Whether a kind has codes is told by its codeColumn; the headers in the setup have to
        // agree with it.
        const bool hasCode = !SmallMasters::def(m_kind).codeColumn.isEmpty();
        int n = 0;
        for (const SmallMasters::Row& r : rows) {
            // With a code the first row becomes "1", code, name, id; without one it is "1", name,
            // id. The id has to stay last and the headers must match this count, since selectedId
            // reads the last header column.
            QStringList cols{QString::number(++n)};
            if (hasCode)
                cols << r.code;
            cols << r.name << QString::number(r.id);
            lvw->addTopLevelItem(new QTreeWidgetItem(cols));
        }
    });
    // The former selection is not kept: after each fill the first row is current, also after an
    // edit further down.
    if (lvw->topLevelItemCount() > 0)
        lvw->setCurrentItem(lvw->topLevelItem(0));
    const bool any = lvw->topLevelItemCount() > 0;
    Command1[1]->setEnabled(any);
    Command1[2]->setEnabled(any);
}

long long MasterListWindow::selectedId() const
{
    QTreeWidgetItem* item = lvw->currentItem();
    if (!item)
        return 0;
    // The last column is 3 for a kind with codes and 2 for one without, so the index is worked out
    // from the column count.
    return item->text(lvw->columnCount() - 1).toLongLong();
}

bool MasterListWindow::CheckInUse()
{
    // Starts as false so that a check that fails counts as a refusal. The in-use box is shown only
    // when the check itself ran through.
    bool unused = false;
    if (ErrorBox::guardStep(m_setup.tagCheck,
                            [&] { unused = SmallMasters::usedBy(m_st, m_kind, selectedId()).isEmpty(); })) {
        if (unused)
            return true;
        Msg::error(SmallMasters::MsgInUse, QStringLiteral("Validation Message"));
    }
    lvw->setFocus();
    return false;
}

void MasterListWindow::DeleteEntry()
{
    const long long id = selectedId();
    if (id == 0)
        return;
    if (!CheckInUse())
        return;
    // An answer other than Yes leaves the row alone.
    if (Msg::show({QStringLiteral("Confirmation Message"), SmallMasters::MsgConfirmDelete, Msg::Icon::Question,
                   Msg::Yes | Msg::No, Msg::No}) != Msg::Yes)
        return;
    ErrorBox::guardStep(m_setup.tagDelete, [&] { SmallMasters::remove(m_st, m_kind, id); });
    // The list is read again whether or not the removal succeeded, so it shows what the table now
    // holds.
    ShowList();
    lvw->setFocus();
}

void MasterListWindow::openEntry(const QString& idText)
{
    lblId->setText(idText);
    // The dialog is owned here and deleted after exec, so makeEntry must return one made with new
    // that does not delete itself on close.
    QDialog* dlg = makeEntry(idText);
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->exec();
    delete dlg;
    // Runs after a cancelled entry too, as the result of exec is not looked at.
    ShowList();
    lvw->setFocus();
}

void MasterListWindow::printList()
{
    switch (m_setup.print) {
    case Print::Nothing: break;
    case Print::LocationList: {
        OpenRequest req;
        req.docId = m_setup.printDocId;
        if (QWidget* w = WindowRegistry::create(QStringLiteral("RptLocMst"), m_st, req)) {
            // The Qt::Dialog flag keeps the report a window of its own above the list; with a
            // parent alone it would be drawn inside the list window.
            w->setParent(this, Qt::Dialog);
            if (auto* dlg = qobject_cast<QDialog*>(w))
                dlg->exec();
            delete w;
        }
        break;
    }
    case Print::TermList:
        // One report dialog, left open beside the list until the list closes.
        if (!m_report) {
            m_report = WindowRegistry::create(QStringLiteral("RptTermMst"), m_st, {});
            if (!m_report)
                break;
            m_report->setParent(this, Qt::Dialog);
            // Closing the report destroys it and m_report becomes null, so the next Print makes a
            // new one. While it is open, Print only brings it to the front.
            m_report->setAttribute(Qt::WA_DeleteOnClose);
        }
        m_report->show();
        m_report->raise();
        m_report->activateWindow();
        // Returns instead of breaking, so that the focus does not go to the list right after the
        // report was activated.
        return;
    }
    lvw->setFocus();
}

void MasterListWindow::Command1_Click(int index)
{
    switch (index) {
    case 0: openEntry(QString()); break;
    case 1:
        if (QTreeWidgetItem* item = lvw->currentItem())
            openEntry(item->text(lvw->columnCount() - 1));
        break;
    case 2:
        DeleteEntry();
        lvw->setFocus();
        break;
    case 3: printList(); break;
    case 4: close(); break;
    default: break;
    }
}

void MasterListWindow::closeEvent(QCloseEvent* e)
{
    // Null when no report was opened or when it has been closed already.
    if (m_report)
        m_report->close();
    QWidget::closeEvent(e);
}

bool MasterListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvw && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Only the plain key counts. With Shift or Ctrl held, or from the numeric keypad, which
        // sets its own modifier, the key goes on to the tree.
        if (ke->key() == Qt::Key_Delete && ke->modifiers() == Qt::NoModifier) {
            if (Command1[2]->isEnabled())
                DeleteEntry();
            // The key is used up even while the Delete button is disabled, so an empty list does
            // nothing with it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
