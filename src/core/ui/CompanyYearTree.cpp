/*
 * Turns the companies and years from AppStart into a two-level tree and stores a text key on each
 * item. A selected item is later told apart by keyOf() and its id read by idOf(), with no need to
 * parse the caption.
 */
#include "core/ui/CompanyYearTree.h"

#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QLocale>
#include <QTreeWidget>

namespace CompanyYearTree {

namespace {
const int kKey = Qt::UserRole;
}

QTreeWidget* make(QWidget* parent)
{
    auto* tree = WindowBuild::named<QTreeWidget>(parent, QStringLiteral("TvwNewOld"));
    tree->setHeaderHidden(true);
    return tree;
}

void fill(AppState& st, QTreeWidget* tree, const QString& step,
          const std::function<void(QTreeWidgetItem*, const AppStart::Company&, const AppStart::Year&)>& eachYear)
{
    tree->clear();
    ErrorBox::guard(step, [&] {
        const QLocale en(QLocale::English);
        for (const AppStart::Company& c : AppStart::CompanyTree(st)) {
            auto* company = new QTreeWidgetItem(tree, {c.name});
            // The letter keeps the two id ranges apart: company 5 is "N5" and year 5 is "O5".
            company->setData(0, kKey, QStringLiteral("N%1").arg(c.newId));
            for (const AppStart::Year& y : c.years) {
                auto* year =
                    new QTreeWidgetItem(company, {QStringLiteral("From   %1  To  %2")
                                                      .arg(en.toString(y.frDate, QStringLiteral("dd/MMM/yyyy")),
                                                           en.toString(y.toDate, QStringLiteral("dd/MMM/yyyy")))});
                year->setData(0, kKey, QStringLiteral("O%1").arg(y.oldId));
                // Called once the year's caption and key are set, so the callback may use keyOf()
                // on the item.
                if (eachYear)
                    eachYear(year, c, y);
            }
        }
    });
}

QString keyOf(const QTreeWidgetItem* item) { return item->data(0, kKey).toString(); }

// Drops the letter: "O12" gives 12. An item without a key gives 0. The item must not be null.
int idOf(const QTreeWidgetItem* item) { return keyOf(item).mid(1).toInt(); }

}  // namespace CompanyYearTree
