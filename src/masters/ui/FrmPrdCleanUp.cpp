/*
 * Finds the products nothing uses and deletes those the user ticks. cmdFind_Click fills the list
 * with unticked rows, each carrying its product id in column 4; TickedIds reads the ticks and ids
 * back from those rows, so the list itself is the record of the choice. cmdDelete_Click asks,
 * removes, requeries the product lists and then runs the search again, which starts the next round
 * from fresh rows.
 */
#include "masters/ui/FrmPrdCleanUp.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "masters/ProductCleanup.h"
#include "masters/ProductIndex.h"
#include "masters/ui/MastersUi.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

FrmPrdCleanUp::FrmPrdCleanUp(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmPrdCleanUp"));
    setWindowTitle(QStringLiteral("Product Clean-up"));
    lvwPrd = MastersUi::makeList(this, QStringLiteral("lvwPrd"),
                                 {QStringLiteral("Product Name"), QStringLiteral("Code"), QStringLiteral("Pack"),
                                  QStringLiteral("Manufacturer"), QStringLiteral("PrdId")},
                                 {4});
    lvwPrd->setColumnWidth(0, 280);
    chkSelAll = WindowBuild::named<QCheckBox>(this, QStringLiteral("chkSelAll"), QStringLiteral("&Select All"));
    lblCount = WindowBuild::named<QLabel>(this, QStringLiteral("lblCount"));
    cmdFind = WindowBuild::button(this, QStringLiteral("&Find Unused"), QStringLiteral("cmdFind"));
    cmdDelete = WindowBuild::button(this, QStringLiteral("&Delete Ticked"), QStringLiteral("cmdDelete"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    // There is nothing to delete until a search has found rows.
    cmdDelete->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkSelAll);
    buttons->addWidget(lblCount, 1);
    buttons->addWidget(cmdFind);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Products that no bill, stock entry or batch of any year uses:"), this));
    root->addWidget(lvwPrd, 1);
    root->addLayout(buttons);
    resize(700, 480);

    // setChecked does not emit clicked, so cmdFind_Click can reset the box without changing the
    // ticks of the rows.
    connect(chkSelAll, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < lvwPrd->topLevelItemCount(); ++i)
            lvwPrd->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
    connect(cmdFind, &QPushButton::clicked, this, &FrmPrdCleanUp::cmdFind_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &FrmPrdCleanUp::cmdDelete_Click);
}

void FrmPrdCleanUp::cmdFind_Click()
{
    lvwPrd->clear();
    QList<long long> ids;
    ErrorBox::guard(QStringLiteral("Product Clean-up"), [&] { ids = ProductCleanup::UnusedProducts(m_st); });
    const auto index = ProductLookup::shared(m_st);
    QList<QTreeWidgetItem*> items;
    for (long long id : ids) {
        // An id the index does not hold still gets a row, with blank texts and its number in
        // PrdId, so it can be ticked and removed.
        const int row = index->findId(id);
        const ProductEntry e = row >= 0 ? index->at(row) : ProductEntry{};
        auto* it = new QTreeWidgetItem({e.name, e.code, e.pack, e.maker, QString::number(id)});
        it->setData(4, Qt::UserRole, id);
        it->setCheckState(0, Qt::Unchecked);
        items << it;
    }
    lvwPrd->addTopLevelItems(items);
    chkSelAll->setChecked(false);
    lblCount->setText(QStringLiteral("%1 unused products").arg(ids.size()));
    cmdDelete->setEnabled(!ids.isEmpty());
    if (ids.isEmpty())
        Msg::info(QStringLiteral("Every product is used."));
}

// Collects the ids in list order, from the stored item data rather than the displayed text.
QList<long long> FrmPrdCleanUp::TickedIds() const
{
    QList<long long> out;
    for (int i = 0; i < lvwPrd->topLevelItemCount(); ++i) {
        if (lvwPrd->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << lvwPrd->topLevelItem(i)->data(4, Qt::UserRole).toLongLong();
    }
    return out;
}

void FrmPrdCleanUp::cmdDelete_Click()
{
    const QList<long long> ids = TickedIds();
    if (ids.isEmpty()) {
        Msg::validation(QStringLiteral("Please tick the products to delete."));
        return;
    }
    if (!Msg::ask(QStringLiteral("Do you want to delete the %1 ticked products?").arg(ids.size()),
                  QStringLiteral("Confirmation question"), Msg::No))
        return;
    int removed = 0;
    // A failed removal leaves the list and its ticks as they were.
    if (!ErrorBox::guard(QStringLiteral("Product Clean-up"), [&] { removed = ProductCleanup::Remove(m_st, ids); })) {
        return;
    }
    // The requery comes before the new search, which takes names and codes from the shared product
    // index.
    MastersUi::requeryProductLists(m_st);
    // The number comes from Remove and not from the count of ticks.
    Msg::info(QStringLiteral("%1 products deleted.").arg(removed));
    cmdFind_Click();
}
