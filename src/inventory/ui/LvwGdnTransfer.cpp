#include "inventory/ui/LvwGdnTransfer.h"

#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "inventory/GdnTransferReport.h"
#include "inventory/ui/RptGdnTransfer.h"
#include "printing/MdlExportCSV.h"
#include "printing/ui/LvwPrint.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

Qt::Alignment alignmentOf(int a) { return (a == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter; }

}  // namespace

LvwGdnTransfer::LvwGdnTransfer(AppState& st, RptGdnTransfer* rptFrm, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("LvwGdnTransfer"));
    setWindowTitle(QStringLiteral("Stock Movement"));

    lblHdng = named<QLabel>(this, QStringLiteral("lblHdng"));
    lblHead2 = named<QLabel>(this, QStringLiteral("lblHead2"));
    QFont bold = lblHdng->font();
    bold.setBold(true);
    lblHdng->setFont(bold);
    lvwGdn = named<QTreeWidget>(this, QStringLiteral("lvwGdn"));
    lvwGdn->setRootIsDecorated(false);
    lvwGdn->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwGdn->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwGdn->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwGdn->setAlternatingRowColors(true);
    lvwGdn->setUniformRowHeights(true);
    lvwGdn->header()->setStretchLastSection(false);
    auto* frame = new QGroupBox(QStringLiteral("Print"), this);
    OptDest0 = named<QRadioButton>(frame, QStringLiteral("OptDest0"), QStringLiteral("Dot Matrix Printer"));
    OptDest1 = named<QRadioButton>(frame, QStringLiteral("OptDest1"), QStringLiteral("Laser Printer"));
    OptDest0->setChecked(true);
    auto* dest = new QHBoxLayout(frame);
    dest->addWidget(OptDest0);
    dest->addWidget(OptDest1);
    cmdPrint = WindowBuild::button(this, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    cmdCSV = WindowBuild::button(this, QStringLiteral("&CSV Files"), QStringLiteral("cmdCSV"));
    cmdClose = WindowBuild::button(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(frame);
    bottom->addStretch();
    bottom->addLayout(WindowBuild::buttonRow({cmdPrint, cmdCSV, cmdClose}));
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHdng);
    root->addWidget(lblHead2);
    root->addWidget(lvwGdn, 1);
    root->addLayout(bottom);
    resize(792, 480);

    chooseCsvFile = [this] { return LvwPrint::ChooseCsvFile(this, m_st); };
    connect(cmdPrint, &QPushButton::clicked, this, &LvwGdnTransfer::cmdPrint_Click);
    connect(cmdCSV, &QPushButton::clicked, this, &LvwGdnTransfer::cmdCSV_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    const QList<LvwColumn> columns = GdnTransferReport::Columns();
    QStringList captions;
    for (const LvwColumn& c : columns)
        captions << c.text;
    lvwGdn->setHeaderLabels(captions);
    for (int c = 0; c < columns.size(); ++c) {
        lvwGdn->setColumnWidth(c, int(columns[c].width / 15));
        lvwGdn->headerItem()->setTextAlignment(c, alignmentOf(columns[c].alignment));
    }
    PopulateList(rptFrm);
}

void LvwGdnTransfer::PopulateList(RptGdnTransfer* rptFrm)
{
    lvwGdn->clear();
    const GdnTransferReport::Choice choice = rptFrm->choice();
    lblHdng->setText(GdnTransferReport::Heading(choice));
    lblHead2->setText(GdnTransferReport::SubHeading(choice));
    QList<GdnTransferReport::Transfer> transfers;
    ErrorBox::guardStep(QStringLiteral("(Populating list) "),
                        [&] { transfers = GdnTransferReport::Transfers(m_st, choice); });
    const QList<LvwColumn> columns = GdnTransferReport::Columns();
    for (const LvwItem& row : GdnTransferReport::Rows(transfers)) {
        auto* item = new QTreeWidgetItem(lvwGdn);
        for (int c = 0; c < columns.size(); ++c) {
            item->setText(c, mdlKVWLvwPrnt::CellText(row, c));
            item->setTextAlignment(c, alignmentOf(columns[c].alignment));
            if (row.bold) {
                QFont f = item->font(c);
                f.setBold(true);
                item->setFont(c, f);
                item->setForeground(c, QBrush(Qt::blue));
            }
        }
    }
}

LvwReport LvwGdnTransfer::report() const
{
    return LvwPrint::FromTree(lvwGdn, lblHdng->text() + QStringLiteral("~") + lblHead2->text() + QStringLiteral("~"));
}

void LvwGdnTransfer::cmdPrint_Click() { mdlKVWLvwPrnt::Printing(m_st, report(), OptDest0->isChecked() ? 0 : 1, 0); }

void LvwGdnTransfer::cmdCSV_Click()
{
    MdlExportCSV::ExportListViewToCsv(m_st, report(), chooseCsvFile, QStringLiteral("(CSV) "));
}
