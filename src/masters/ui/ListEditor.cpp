/*
 * Edits a short list of named entries whose loading, saving and removal are functions handed in
 * through Setup. m_rows matches the list widget row for row, and m_id is the id of the entry in
 * the boxes. Choosing a row runs showEntry, which moves both the boxes and m_id. The constructor
 * loads nothing, so the owner calls reload first. A successful save or delete reloads the list and
 * then emits changed.
 */
#include "masters/ui/ListEditor.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "masters/ui/MastersUi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// A box whose caption is empty is not created and its pointer stays null, which the other methods
// test before using it. The prefix makes the control names unique: "Grp" gives lstGrp, txtGrpName
// and cmdGrpSave.
ListEditor::ListEditor(Setup setup, QWidget* parent) : QWidget(parent), m_setup(std::move(setup))
{
    // Taken from m_setup because the parameter has already been moved from.
    const QString& p = m_setup.prefix;
    setObjectName(QStringLiteral("fra") + p);
    lst = WindowBuild::named<QListWidget>(this, QStringLiteral("lst") + p);
    auto* form = new QFormLayout;
    txtName = WindowBuild::named<QLineEdit>(this, QStringLiteral("txt%1Name").arg(p));
    txtName->setMaxLength(m_setup.nameWidth);
    form->addRow(m_setup.nameCaption, txtName);
    if (!m_setup.codeCaption.isEmpty()) {
        txtCode = WindowBuild::named<QLineEdit>(this, QStringLiteral("txt%1Code").arg(p));
        form->addRow(m_setup.codeCaption, txtCode);
    }
    if (!m_setup.remarkCaption.isEmpty()) {
        txtRemark = WindowBuild::named<QLineEdit>(this, QStringLiteral("txt%1Rmk").arg(p));
        form->addRow(m_setup.remarkCaption, txtRemark);
    }
    if (!m_setup.parentCaption.isEmpty()) {
        cboParent = WindowBuild::named<QComboBox>(this, QStringLiteral("cbo%1Parent").arg(p));
        form->addRow(m_setup.parentCaption, cboParent);
    }
    cmdNew = WindowBuild::named<QPushButton>(this, QStringLiteral("cmd%1New").arg(p), QStringLiteral("Ne&w"));
    cmdSave = WindowBuild::named<QPushButton>(this, QStringLiteral("cmd%1Save").arg(p), QStringLiteral("Sa&ve"));
    cmdDelete = WindowBuild::named<QPushButton>(this, QStringLiteral("cmd%1Delete").arg(p), QStringLiteral("De&lete"));
    for (QPushButton* b : {cmdNew, cmdSave, cmdDelete})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDelete);
    buttons->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(buttons);
    right->addStretch(1);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(lst, 1);
    root->addLayout(right, 1);

    connect(lst, &QListWidget::currentRowChanged, this, &ListEditor::showEntry);
    connect(cmdNew, &QPushButton::clicked, this, &ListEditor::newEntry);
    connect(cmdSave, &QPushButton::clicked, this, &ListEditor::saveEntry);
    connect(cmdDelete, &QPushButton::clicked, this, &ListEditor::deleteEntry);
}

// Refills only the parent list and restores the choice by id, since positions may shift. A parent
// that is gone leaves the box blank, and saveEntry then reads parent id 0.
void ListEditor::reloadParents()
{
    if (!cboParent || !m_setup.parents)
        return;
    const QVariant keep = cboParent->currentData();
    cboParent->clear();
    ErrorBox::guard(m_setup.nameCaption, [&] {
        for (const NamedRow& r : m_setup.parents())
            cboParent->addItem(r.name, r.id);
    });
    cboParent->setCurrentIndex(cboParent->findData(keep));
}

void ListEditor::reload()
{
    // Parents come first because showEntry looks up the entry's parent among them.
    reloadParents();
    // The entry is found again by id: if entry 7 moves from row 2 to row 0 after a rename, it
    // stays chosen. An id no longer listed leaves current at -1 and the boxes empty.
    const long long keep = m_id;
    if (!ErrorBox::guard(m_setup.nameCaption, [&] { m_rows = m_setup.load(); })) {
        // After a failed load the rows are emptied too, so the list widget and m_rows still agree.
        m_rows.clear();
    }
    // Blocked so that refilling does not run showEntry on a half-built list. The explicit call at
    // the end does it once, even if the row number has not changed.
    const QSignalBlocker block(lst);
    lst->clear();
    int current = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        lst->addItem(m_rows[i].name);
        if (m_rows[i].id == keep)
            current = i;
    }
    lst->setCurrentRow(current);
    showEntry(current);
}

// A row out of range, such as -1, stands for an empty entry: the boxes are cleared and Delete is
// switched off.
void ListEditor::showEntry(int row)
{
    const NamedRow r = row >= 0 && row < m_rows.size() ? m_rows[row] : NamedRow{};
    m_id = r.id;
    txtName->setText(r.name);
    if (txtCode)
        txtCode->setText(r.code);
    if (txtRemark)
        txtRemark->setText(r.remark);
    if (cboParent)
        cboParent->setCurrentIndex(cboParent->findData(r.parentId));
    cmdDelete->setEnabled(r.id > 0);
}

// Only prepares the boxes; nothing is stored until Save. showEntry is called directly because no
// signal would come if no row was current, and typed text would then remain.
void ListEditor::newEntry()
{
    const QSignalBlocker block(lst);
    lst->setCurrentRow(-1);
    lst->clearSelection();
    showEntry(-1);
    txtName->setFocus();
}

// Returns true only once the entry is stored. After an error or a refusal there is no reload, so
// the typed text stays. Boxes that were not created count as empty text or parent 0.
bool ListEditor::saveEntry()
{
    NamedRow r;
    r.id = m_id;
    r.name = txtName->text();
    r.code = txtCode ? txtCode->text() : QString();
    r.remark = txtRemark ? txtRemark->text() : QString();
    r.parentId = cboParent ? cboParent->currentData().toLongLong() : 0;
    QString refusal;
    if (!ErrorBox::guard(m_setup.nameCaption, [&] { refusal = m_setup.save(r); })) {
        return false;
    }
    if (!refusal.isEmpty()) {
        Msg::validation(refusal);
        txtName->setFocus();
        return false;
    }

    // save receives the row by reference and can fill in the id of a new entry; keeping it here
    // lets reload choose that entry.
    m_id = r.id;
    reload();
    Q_EMIT changed();
    return true;
}

void ListEditor::deleteEntry()
{
    if (m_id <= 0)
        return;
    if (!Msg::ask(m_setup.deleteQuestion.isEmpty() ? QStringLiteral("Do you want to delete this entry?")
                                                   : m_setup.deleteQuestion))
        return;
    QString refusal;
    if (!ErrorBox::guard(m_setup.nameCaption, [&] { refusal = m_setup.remove(m_id); })) {
        return;
    }
    if (!refusal.isEmpty()) {
        Msg::validation(refusal);
        return;
    }

    // The removed id is forgotten first, so reload does not look for it.
    m_id = 0;
    reload();
    // Emitted after the reload, so a listener finds the list already up to date.
    Q_EMIT changed();
}
