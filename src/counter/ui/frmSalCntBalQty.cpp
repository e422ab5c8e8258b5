/*
 * Lists the batches of one product in a dialog and hands back the row the user takes. The
 * constructor does all the work: it fills the list, builds the buttons and wires them. List row i
 * stands for m_batches.rows[i], so the row number alone leads from the highlighted item back to
 * the full batch. The caller reads chosen once the dialog has closed.
 */
#include "counter/ui/frmSalCntBalQty.h"

#include "core/LibFun01.h"
#include "core/ui/WindowBuild.h"
#include "stock/mdlPhrmTmp.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

frmSalCntBalQty::frmSalCntBalQty(const CounterSlips::Batches& batches, QWidget* parent)
    : QDialog(parent), m_batches(batches)
{
    setObjectName(QStringLiteral("frmSalCntBalQty"));
    setWindowTitle(QStringLiteral("Quantity of Selected Product"));
    lblPrdName =
        named<QLabel>(this, QStringLiteral("lblPrdName"), QStringLiteral("Product Name :  ") + batches.prdName);
    lblUnit = named<QLabel>(this, QStringLiteral("lblUnit"), QStringLiteral("Unit :  ") + batches.unitName);
    lvwClrQty = named<QTreeWidget>(this, QStringLiteral("lvwClrQty"));
    // Enter on the list takes the highlighted batch, as OK does.
    lvwClrQty->setProperty("tag", QStringLiteral("NOENTER"));
    lvwClrQty->setRootIsDecorated(false);
    lvwClrQty->setHeaderLabels({QStringLiteral("Batch No"), QStringLiteral("Expiry Date"), QStringLiteral("Quantity"),
                                QStringLiteral("Pur. Rate"), QStringLiteral("MRP"), QStringLiteral("Tax"),
                                QStringLiteral("Tax Rate")});
    const auto amount = [](double v) { return LibFun01::FormatAmount(v, 2); };
    // Items are added in the order of batches.rows; sorting the list would break the match by row
    // number that OK relies on.
    for (const CounterSlips::BatchRow& b : batches.rows)
        new QTreeWidgetItem(lvwClrQty, {b.batchNo, b.expiry, amount(b.remaining), amount(b.purRate), amount(b.mrp),
                                        mdlPhrmTmp::TaxTypeName(b.taxType), amount(b.taxRate)});
    CmdOk = WindowBuild::button(this, QStringLiteral("&Ok"), QStringLiteral("CmdOk"));
    CmdCancel = WindowBuild::button(this, QStringLiteral("&Cancel"), QStringLiteral("CmdCancel"));
    CmdOk->setDefault(true);
    // Without batches the list and OK are both disabled, so the dialog can only be left without a
    // choice.
    const bool any = !batches.rows.isEmpty();
    lvwClrQty->setEnabled(any);
    CmdOk->setEnabled(any);
    if (any)
        lvwClrQty->setCurrentItem(lvwClrQty->topLevelItem(0));

    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(lblPrdName, 1);
    top->addWidget(lblUnit);
    main->addLayout(top);
    main->addWidget(lvwClrQty, 1);
    main->addLayout(WindowBuild::buttonRow({CmdOk, CmdCancel}));
    resize(676, 314);

    connect(CmdOk, &QPushButton::clicked, this, [this] {
        // The index is -1 when no item is current; the dialog then stays open and chosen stays
        // empty.
        const int i = lvwClrQty->indexOfTopLevelItem(lvwClrQty->currentItem());
        if (i < 0 || i >= m_batches.rows.size())
            return;
        // Set before accept(), so the batch is there when the dialog reports its result.
        chosen = m_batches.rows[i];
        accept();
    });
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row clicks OK, so both ways run the same check and copy.
    connect(lvwClrQty, &QTreeWidget::itemActivated, CmdOk, &QPushButton::click);
}
