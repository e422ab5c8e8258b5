#include "inventory/ui/ProductTreeSelector.h"

#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "stock/StockLedgerTree.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {
constexpr int kKey = Qt::UserRole;
}

ProductTreeSelector::ProductTreeSelector(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    TvwPrd = named<QTreeWidget>(this, QStringLiteral("TvwPrd"));
    TvwPrd->setHeaderHidden(true);
    TvwPrd->setColumnCount(1);
    chSel = named<QCheckBox>(this, QStringLiteral("chSel"), QStringLiteral("Select All"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(TvwPrd, 1);
    box->addWidget(chSel);
    connect(TvwPrd, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!m_setting)
            TvwPrd_NodeCheck(item);
    });
    // Set in code too (a window that starts with everything selected).
    connect(chSel, &QCheckBox::toggled, this, [this] { chSel_Click(); });
    PopulateTree();
}

void ProductTreeSelector::PopulateTree()
{
    m_setting = true;
    TvwPrd->clear();
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        for (const StockLedgerTree::MainGroup& m : StockLedgerTree::Groups(m_st)) {
            auto* main = new QTreeWidgetItem(TvwPrd, {m.name});
            main->setData(0, kKey, QStringLiteral("M%1").arg(m.id));
            main->setCheckState(0, Qt::Unchecked);
            for (const StockLedgerTree::SubGroup& s : m.subGroups) {
                auto* sub = new QTreeWidgetItem(main, {s.name});
                sub->setData(0, kKey, QStringLiteral("S%1").arg(s.id));
                sub->setCheckState(0, Qt::Unchecked);
            }
        }
    });
    TvwPrd->expandAll();
    m_setting = false;
}

void ProductTreeSelector::TvwPrd_NodeCheck(QTreeWidgetItem* node)
{
    if (!node->data(0, kKey).toString().startsWith(QLatin1Char('M')))
        return;
    m_setting = true;
    for (int i = 0; i < node->childCount(); ++i)
        node->child(i)->setCheckState(0, node->checkState(0));
    m_setting = false;
}

void ProductTreeSelector::chSel_Click()
{
    const Qt::CheckState state = chSel->isChecked() ? Qt::Checked : Qt::Unchecked;
    m_setting = true;
    for (int i = 0; i < TvwPrd->topLevelItemCount(); ++i) {
        QTreeWidgetItem* main = TvwPrd->topLevelItem(i);
        main->setCheckState(0, state);
        for (int k = 0; k < main->childCount(); ++k)
            main->child(k)->setCheckState(0, state);
    }
    m_setting = false;
}

QList<long long> ProductTreeSelector::selectedGroups() const
{
    QList<long long> out;
    for (int i = 0; i < TvwPrd->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* main = TvwPrd->topLevelItem(i);
        for (int k = 0; k < main->childCount(); ++k)
            if (main->child(k)->checkState(0) == Qt::Checked)
                out << main->child(k)->data(0, kKey).toString().mid(1).toLongLong();
    }
    return out;
}

QTreeWidgetItem* ProductTreeSelector::node(const QString& key) const
{
    for (int i = 0; i < TvwPrd->topLevelItemCount(); ++i) {
        QTreeWidgetItem* main = TvwPrd->topLevelItem(i);
        if (main->data(0, kKey).toString() == key)
            return main;
        for (int k = 0; k < main->childCount(); ++k)
            if (main->child(k)->data(0, kKey).toString() == key)
                return main->child(k);
    }
    return nullptr;
}
