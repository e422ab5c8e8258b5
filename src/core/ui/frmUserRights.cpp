/*
 * Lets an operator edit, user by user, which menu items are shown and which can be used. The tree
 * is built once from the menu definition, while picking a user only re-ticks its rows from that
 * user's stored rights. Rows for real items carry the menu name under Qt::UserRole; submenu rows
 * carry none, and the loops that tick or save rows skip them for that reason. Saving lays the
 * ticks over the rights last loaded, so m_loaded must belong to the user selected in the combo.
 */
#include "core/ui/frmUserRights.h"

#include "core/ui/SaveClose.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/MenuTree.h"
#include "core/Msg.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMetaObject>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {
constexpr int ColVisible = 1;
constexpr int ColEnabled = 2;

QString plain(QString c)
{
    // Doubled ampersands are parked as \x01 so that removing the mnemonic marks does not eat them:
    // "Save && E&xit" becomes "Save & Exit".
    c.replace(QLatin1String("&&"), QLatin1String("\x01"));
    c.remove(QLatin1Char('&'));
    c.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return c.trimmed();
}
}  // namespace

frmUserRights::frmUserRights(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmUserRights"));
    setWindowTitle(QStringLiteral("User Rights"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cboUser = WindowBuild::named<QComboBox>(this, QStringLiteral("cboUser"));
    form->addRow(QStringLiteral("&User :"), cboUser);
    lay->addLayout(form);
    tvwRights = WindowBuild::named<QTreeWidget>(this, QStringLiteral("tvwRights"));
    tvwRights->setProperty("tag", QStringLiteral("NOENTER"));
    tvwRights->setHeaderLabels({QStringLiteral("Menu item"), QStringLiteral("Shown"), QStringLiteral("Can be used")});
    tvwRights->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tvwRights->header()->setStretchLastSection(false);
    lay->addWidget(tvwRights, 1);
    cmdAll = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdAll"), QStringLiteral("Select &All"));
    cmdNone = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdNone"), QStringLiteral("Clea&r All"));
    const SaveClose::Buttons foot = SaveClose::addRow(this, lay, {cmdAll, cmdNone}, [this] { cmdSave_Click(); });
    cmdSave = foot.save;
    cmdClose = foot.close;

    // The rows are built before itemChanged is connected, so their initial ticks do not run the
    // handler, and before LoadUsers, whose LoadRights call needs rows to tick.
    fillTree();
    connect(cboUser, &QComboBox::currentIndexChanged, this, [this] { LoadRights(); });
    connect(cmdAll, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(cmdNone, &QPushButton::clicked, this, [this] { setAll(false); });
    // Taking "shown" away takes "can be used" too; giving "can be used" shows it.
    connect(tvwRights, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int col) {
        if (it->data(0, Qt::UserRole).toString().isEmpty())
            return;
        // Setting the partner tick would emit itemChanged again and re-enter this handler.
        const QSignalBlocker block(tvwRights);
        if (col == ColVisible && it->checkState(ColVisible) == Qt::Unchecked)
            it->setCheckState(ColEnabled, Qt::Unchecked);
        if (col == ColEnabled && it->checkState(ColEnabled) == Qt::Checked)
            it->setCheckState(ColVisible, Qt::Checked);
    });
    LoadUsers();
    resize(560, 520);
}

void frmUserRights::fillTree()
{
    tvwRights->clear();
    const BackEnd be = m_st.backEnd();
    // Calls itself for each submenu and returns whether an item row was added anywhere below. A
    // submenu row has to exist before its children can hang from it, so it is created first and
    // deleted again when nothing under it qualified.
    std::function<bool(const QString&, QTreeWidgetItem*)> add = [&](const QString& menu, QTreeWidgetItem* parent) {
        bool any = false;
        for (const MenuTree::Item* c : MenuTree::children(menu)) {
            if (c->kind == MenuTree::Kind::Menu) {
                auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvwRights);
                node->setText(0, plain(c->caption));
                if (add(c->name, node))
                    any = true;
                else
                    delete node;
            } else if (c->governed() && WindowRegistry::itemAvailable(*c, be)) {
                auto* leaf = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvwRights);
                leaf->setText(0, plain(c->caption));
                leaf->setData(0, Qt::UserRole, c->name);
                // A tree item shows a check box only once a check state has been set, so both
                // columns get one here.
                leaf->setCheckState(ColVisible, Qt::Unchecked);
                leaf->setCheckState(ColEnabled, Qt::Unchecked);
                any = true;
            }
        }
        return any;
    };
    add(QString(), nullptr);
    tvwRights->expandAll();
    tvwRights->resizeColumnToContents(ColVisible);
    tvwRights->resizeColumnToContents(ColEnabled);
}

QTreeWidgetItem* frmUserRights::itemOf(const QString& menuName) const
{
    QTreeWidgetItemIterator it(tvwRights);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString().compare(menuName, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

// 0 stands for no selection; LoadRights and cmdSave_Click both treat it that way.
int frmUserRights::userId() const { return cboUser->currentIndex() >= 0 ? cboUser->currentData().toInt() : 0; }

void frmUserRights::setUserId(int id)
{
    // An id that is not in the list leaves the selection as it is. A real change of index reloads
    // the ticks through currentIndexChanged.
    const int i = cboUser->findData(id);
    if (i >= 0)
        cboUser->setCurrentIndex(i);
}

void frmUserRights::LoadUsers()
{
    // Clearing and refilling moves the current index, which would load rights midway; the single
    // call at the end does it once for the final selection.
    const QSignalBlocker block(cboUser);
    cboUser->clear();
    ErrorBox::guard(QStringLiteral("User Rights"), [&] {
        for (const KVChkRgt::User& u : KVChkRgt::Users(m_st))
            cboUser->addItem(u.userName, u.userId);
    });
    LoadRights();
}

void frmUserRights::LoadRights()
{
    // Without the block the pairing handler would alter stored rights while they are being
    // displayed.
    const QSignalBlocker block(tvwRights);
    // Emptied first so that the previous user's rights are neither shown nor saved for this one.
    m_loaded.clear();
    if (userId() > 0) {
        ErrorBox::guard(QStringLiteral("User Rights"), [&] { m_loaded = KVChkRgt::LoadRights(m_st, userId()); });
    }
    QTreeWidgetItemIterator it(tvwRights);
    for (; *it; ++it) {
        const QString name = (*it)->data(0, Qt::UserRole).toString();
        if (name.isEmpty())
            continue;
        // Keys are lower case, as the save writes them. A missing name yields a default Right.
        const KVChkRgt::Right r = m_loaded.value(name.toLower());
        (*it)->setCheckState(ColVisible, r.visible ? Qt::Checked : Qt::Unchecked);
        (*it)->setCheckState(ColEnabled, r.enabled ? Qt::Checked : Qt::Unchecked);
    }
    cmdSave->setEnabled(userId() > 0);
}

void frmUserRights::setAll(bool on)
{
    // Both columns get the same value, so the pairing rule holds without its handler.
    const QSignalBlocker block(tvwRights);
    QTreeWidgetItemIterator it(tvwRights);
    for (; *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString().isEmpty())
            continue;
        (*it)->setCheckState(ColVisible, on ? Qt::Checked : Qt::Unchecked);
        (*it)->setCheckState(ColEnabled, on ? Qt::Checked : Qt::Unchecked);
    }
}

bool frmUserRights::cmdSave_Click()
{
    const int id = userId();
    if (id <= 0) {
        Msg::validation(QStringLiteral("Please select the user."));
        return false;
    }
    // Rights of items not offered here (their windows are not part of this
    // program) stay as they are.
    KVChkRgt::Rights rights = m_loaded;
    QTreeWidgetItemIterator it(tvwRights);
    for (; *it; ++it) {
        const QString name = (*it)->data(0, Qt::UserRole).toString();
        if (name.isEmpty())
            continue;
        KVChkRgt::Right r{(*it)->checkState(ColVisible) == Qt::Checked, (*it)->checkState(ColEnabled) == Qt::Checked};
        // An item with neither tick is dropped from the map, not stored as a pair of false values.
        // With a and x loaded and only a offered here, unticking a leaves just x.
        if (r.visible || r.enabled)
            rights.insert(name.toLower(), r);
        else
            rights.remove(name.toLower());
    }
    if (!ErrorBox::guard(QStringLiteral("Save rights"), [&] { KVChkRgt::SaveRights(m_st, id, rights); })) {
        return false;
    }
    // Updated only after a successful write, so a failed save can be retried from the same
    // starting point.
    m_loaded = rights;
    // Users editing their own rights see the main window's menus follow at once. The call is by
    // name, so applyRights must stay a slot or invokable there.
    if (id == m_st.gintUserId && m_st.gfrmMain)
        QMetaObject::invokeMethod(m_st.gfrmMain, "applyRights");
    Msg::info(QStringLiteral("The rights of \"%1\" have been saved.").arg(cboUser->currentText()));
    return true;
}
