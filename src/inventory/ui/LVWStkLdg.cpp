#include "inventory/ui/LVWStkLdg.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/TreeFill.h"
#include "core/ui/WindowBuild.h"
#include "inventory/ui/RptStkLdgrTree.h"
#include "printing/MdlExportCSV.h"
#include "printing/ui/LvwPrint.h"
#include "stock/StockLedgerTree.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;
using RowKind = StockLedgerTree::ListRow::Kind;

LVWStkLdg::LVWStkLdg(AppState& st, RptStkLdgrTree* rptFrm) : QWidget(rptFrm, Qt::Window), m_st(st)
{
    setObjectName(QStringLiteral("LVWStkLdg"));
    setWindowTitle(QStringLiteral("Ledger"));
    lblHdng = named<QLabel>(this, QStringLiteral("lblHdng"));
    lvwLedger = named<QTreeWidget>(this, QStringLiteral("lvwLedger"));
    lvwLedger->setRootIsDecorated(false);
    lvwLedger->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwLedger->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwLedger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwLedger->setUniformRowHeights(true);
    lvwLedger->header()->setStretchLastSection(false);
    const QList<StockLedgerTree::Column>& columns = StockLedgerTree::Columns();
    QStringList captions;
    for (const StockLedgerTree::Column& c : columns)
        captions << c.caption;
    lvwLedger->setHeaderLabels(captions);
    for (int c = 0; c < columns.size(); ++c) {
        lvwLedger->setColumnWidth(c, columns[c].width / 15);
        lvwLedger->headerItem()->setTextAlignment(c, (columns[c].alignment == 1 ? Qt::AlignRight : Qt::AlignLeft) |
                                                         Qt::AlignVCenter);
        lvwLedger->setColumnHidden(c, columns[c].width == 0);
    }

    auto* frame = new QGroupBox(this);
    optText = named<QRadioButton>(frame, QStringLiteral("optText"), QStringLiteral("Text Mode"));
    optWin = named<QRadioButton>(frame, QStringLiteral("optWin"), QStringLiteral("Graphics Mode"));
    auto* modes = new QHBoxLayout(frame);
    modes->addWidget(optText);
    modes->addWidget(optWin);
    cmdPrint = WindowBuild::button(this, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    cmdCSV = WindowBuild::button(this, QStringLiteral("&CSV Files"), QStringLiteral("cmdCSV"));
    cmdClose = WindowBuild::button(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(frame);
    bottom->addStretch();
    bottom->addLayout(WindowBuild::buttonRow({cmdPrint, cmdCSV, cmdClose}));
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHdng);
    root->addWidget(lvwLedger, 1);
    root->addLayout(bottom);
    resize(792, 480);

    chooseCsvFile = [this] { return LvwPrint::ChooseCsvFile(this, m_st); };
    connect(cmdPrint, &QPushButton::clicked, this, &LVWStkLdg::cmdPrint_Click);
    connect(cmdCSV, &QPushButton::clicked, this, &LVWStkLdg::cmdCSV_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    FillList(rptFrm);
}

void LVWStkLdg::FillList(RptStkLdgrTree* rptFrm)
{
    lvwLedger->clear();
    lblHdng->setText(StockLedgerTree::Heading(rptFrm->dtpStartDate->date(), rptFrm->dtpEndDate->date(), rptFrm->gdnId(),
                                              rptFrm->CboGdn->currentText()));
    QList<StockLedgerTree::ListRow> rows;
    ErrorBox::guardStep(QStringLiteral("(FillList) "),
                        [&] { rows = StockLedgerTree::ListRows(*m_st.gcnDatWk, rptFrm->lSLID()); });
    QList<Qt::Alignment> alignments;
    for (const StockLedgerTree::Column& c : StockLedgerTree::Columns())
        alignments << ((c.alignment == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    QFont bold;
    bold.setBold(true);
    const QBrush magenta(Qt::magenta), blue(Qt::blue);
    // A year's ledger is tens of thousands of rows: the first page shows at once.
    TreeFill::InSlices(lvwLedger, rows.size(), [=](qsizetype i) {
        const StockLedgerTree::ListRow& row = rows.at(i);
        auto* item = new QTreeWidgetItem(row.cells);
        const bool isBold = row.kind == RowKind::MainGroup || row.kind == RowKind::SubGroup ||
                            row.kind == RowKind::SubGroupTotal || row.kind == RowKind::MainGroupTotal;
        const bool isMagenta = row.kind == RowKind::SubGroup || row.kind == RowKind::SubGroupTotal;
        const bool isBlue = row.kind == RowKind::Product || row.kind == RowKind::ProductTotal;
        for (int c = 0; c < alignments.size(); ++c) {
            item->setTextAlignment(c, alignments.at(c));
            if (isBold)
                item->setFont(c, bold);
            if (isMagenta)
                item->setForeground(c, magenta);
            else if (isBlue)
                item->setForeground(c, blue);
        }
        return item;
    });
}

LvwReport LVWStkLdg::report() const
{
    TreeFill::Finish(lvwLedger);
    return LvwPrint::FromTree(lvwLedger, lblHdng->text() + QStringLiteral("~"));
}

void LVWStkLdg::cmdPrint_Click()
{
    if (!optText->isChecked() && !optWin->isChecked()) {
        Msg::show({QStringLiteral("Information message"),
                   QStringLiteral("Please select 'Text mode' for dot matrix printer, and, 'Graphics mode' for Lasor, "
                                  "Inkjet & other printers."),
                   Msg::Icon::Information});
        return;
    }
    mdlKVWLvwPrnt::Printing(m_st, report(), optText->isChecked() ? 0 : 1, 0);
}

void LVWStkLdg::cmdCSV_Click()
{
    MdlExportCSV::ExportListViewToCsv(m_st, report(), chooseCsvFile, QStringLiteral("(CSV) "));
}
