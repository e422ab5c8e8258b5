/*
 * Lets the user pick one line and leaves its id in picked for the caller to read after exec. A
 * derived dialog passes its rows to fill; the buttons, Enter and a double click then end in
 * cmdSelect_Click or cmdClose_Click.
 */
#include "masters/ui/MasterSearchDialog.h"

#include "masters/ui/MastersUi.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

MasterSearchDialog::MasterSearchDialog(AppState& st, const QString& name, const QStringList& headers,
                                       QLineEdit* txtName, QLineEdit* txtCode, QWidget* parent)
    : QDialog(parent), m_st(st), m_txtName(txtName), m_txtCode(txtCode)
{
    setObjectName(name);
    setModal(true);
    lvS = MastersUi::makeList(this, QStringLiteral("lvS"), headers, {2});
    lvS->setSortingEnabled(false);
    lvS->setColumnWidth(0, 267);  // 4000 and 1500 twips
    lvS->setColumnWidth(1, 100);
    const MastersUi::PickButtons b = MastersUi::pickDialog(this, lvS, QSize(420, 360), [this] { cmdSelect_Click(); });
    cmdSelect = b.select;
    cmdClose = b.close;
    connect(cmdClose, &QPushButton::clicked, this, &MasterSearchDialog::cmdClose_Click);
}

void MasterSearchDialog::fill(const QList<Line>& lines)
{
    lvS->clear();
    for (const Line& l : lines)
        lvS->addTopLevelItem(new MastersUi::ListItem({l.name, l.code, QString::number(l.id)}));
    const bool any = !lines.isEmpty();
    cmdSelect->setEnabled(any);
    lvS->setEnabled(any);
    // The first line is made current so that Select has a line to pick without a click in the
    // list.
    if (any)
        lvS->setCurrentItem(lvS->topLevelItem(0));
}

void MasterSearchDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    (lvS->isEnabled() ? static_cast<QWidget*>(lvS) : cmdClose)->setFocus();
}

void MasterSearchDialog::cmdSelect_Click()
{
    QTreeWidgetItem* it = lvS->currentItem();
    if (!it)
        return;
    picked = it->text(2).toLongLong();
    accept();
}

void MasterSearchDialog::cmdClose_Click()
{
    // Esc and the window's own close box get here through the overridden reject. The base reject
    // is therefore called by its full name, as a plain reject() would call this method again
    // without end.
    picked = 0;
    m_txtName->clear();
    m_txtCode->clear();
    QDialog::reject();
}

// Esc closes as Close does.
void MasterSearchDialog::reject() { cmdClose_Click(); }
