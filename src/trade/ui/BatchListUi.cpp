/*
 * Makes the widgets the batch pop-ups share and sets up the list's columns. A header grid, whose
 * first row productRow can fill, is handed to build, which stacks it over the list and the buttons
 * as the dialog's layout. setColumns then shapes the list that build returns.
 */
#include "trade/ui/BatchListUi.h"

#include "core/ui/WindowBuild.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace BatchListUi {

void setTwipsGeometry(QDialog* dialog, int left, int top, int width, int height)
{
    dialog->setGeometry(BatchPopup::TwipsToPixels(left), BatchPopup::TwipsToPixels(top),
                        BatchPopup::TwipsToPixels(width), BatchPopup::TwipsToPixels(height));
}

ProductRow productRow(QDialog* dialog, QGridLayout* header)
{
    ProductRow r;
    header->addWidget(new QLabel(QStringLiteral("Product Name :  "), dialog), 0, 0);
    r.name = WindowBuild::named<QLabel>(dialog, QStringLiteral("lblPrdName"));
    header->addWidget(r.name, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Unit :  "), dialog), 0, 2);
    r.unit = WindowBuild::named<QLabel>(dialog, QStringLiteral("LblUnit"));
    header->addWidget(r.unit, 0, 3);
    return r;
}

Parts build(QDialog* dialog, QGridLayout* header)
{
    Parts p;
    p.list = WindowBuild::named<QTreeWidget>(dialog, QStringLiteral("lvwClrQty"));
    p.list->setRootIsDecorated(false);
    p.list->setUniformRowHeights(true);
    p.list->setSelectionMode(QAbstractItemView::SingleSelection);
    p.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.list->setAllColumnsShowFocus(true);
    const auto buttons = WindowBuild::okCancelButtons(dialog);
    p.ok = buttons.ok;
    p.cancel = buttons.cancel;
    p.ok->setText(QStringLiteral("OK"));
    p.cancel->setText(QStringLiteral("Cancel"));
    // Made with the dialog as parent, so it becomes the dialog's own layout; the dialog must not
    // have one yet. The list's stretch of 1 gives it the spare height.
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(header);
    layout->addWidget(p.list, 1);
    layout->addLayout(WindowBuild::buttonRow({p.ok, p.cancel}));
    return p;
}

void setColumns(QTreeWidget* list, const QList<BatchPopup::Column>& columns)
{
    list->clear();
    QStringList headers;
    for (const auto& c : columns)
        headers << c.header;
    // setHeaderLabels can add columns but never takes them away, so the count is set first for a
    // set shorter than the last one.
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    for (int i = 0; i < columns.size(); ++i) {
        // A hidden column keeps its index, so positions in columns and in the list stay the same.
        list->setColumnHidden(i, columns[i].width == 0);
        list->setColumnWidth(i, BatchPopup::TwipsToPixels(columns[i].width));
        list->headerItem()->setTextAlignment(i, columns[i].right ? Qt::AlignRight | Qt::AlignVCenter
                                                                 : Qt::AlignLeft | Qt::AlignVCenter);
    }
}

}  // namespace BatchListUi
