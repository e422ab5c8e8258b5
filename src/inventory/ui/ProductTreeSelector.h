// The product groups of the stock reports that cover many products: the
// company's main groups, each with its sub groups, every node with a check
// box, and "Select All". Checking a main group checks or clears its sub
// groups; the choice is the set of checked sub groups.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QList>
#include <QWidget>

class ProductTreeSelector : public QWidget {
    Q_OBJECT
public:
    explicit ProductTreeSelector(AppState& st, QWidget* parent = nullptr);

    // Fills the tree afresh from the masters.
    void PopulateTree();
    // The checked sub groups' ids, in tree order.
    QList<long long> selectedGroups() const;
    // The node of a main group ("M" and its id) or a sub group ("S" and its id).
    QTreeWidgetItem* node(const QString& key) const;

    QTreeWidget* TvwPrd = nullptr;
    QCheckBox* chSel = nullptr;

private:
    void TvwPrd_NodeCheck(QTreeWidgetItem* node);
    void chSel_Click();

    AppState& m_st;
    bool m_setting = false;
};
