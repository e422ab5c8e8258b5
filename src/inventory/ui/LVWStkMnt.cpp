#include "inventory/ui/LVWStkMnt.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"
#include "inventory/StockMovementList.h"
#include "inventory/ui/rptStkMntTree.h"
#include "printing/MdlExportCSV.h"
#include "printing/ui/LvwPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

LVWStkMnt::LVWStkMnt(AppState& st, rptStkMntTree* rptFrm, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("LVWStkMnt"));
    setWindowTitle(QStringLiteral("Stock Movement"));
    lblHdng = named<QLabel>(this, QStringLiteral("lblHdng"));
    QFont bold = lblHdng->font();
    bold.setBold(true);
    lblHdng->setFont(bold);
    lvwLedger = named<QTreeWidget>(this, QStringLiteral("lvwLedger"));
    lvwLedger->setRootIsDecorated(false);
    lvwLedger->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwLedger->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwLedger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwLedger->setUniformRowHeights(true);
    lvwLedger->header()->setStretchLastSection(false);
    optText = named<QRadioButton>(this, QStringLiteral("optText"), QStringLiteral("Text Mode"));
    optWin = named<QRadioButton>(this, QStringLiteral("optWin"), QStringLiteral("Graphics Mode"));
    // Neither mode is chosen until the user picks one.
    optText->setAutoExclusive(false);
    optWin->setAutoExclusive(false);
    connect(optText, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optWin->setChecked(false);
    });
    connect(optWin, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optText->setChecked(false);
    });
    cmdPrint = WindowBuild::button(this, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    cmdCSV = WindowBuild::button(this, QStringLiteral("&CSV Files"), QStringLiteral("cmdCSV"));
    cmdClose = WindowBuild::button(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(optText);
    bottom->addWidget(optWin);
    bottom->addStretch();
    bottom->addLayout(WindowBuild::buttonRow({cmdPrint, cmdCSV, cmdClose}));
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHdng);
    root->addWidget(lvwLedger, 1);
    root->addLayout(bottom);
    resize(792, 480);

    chooseCsvFile = [this] { return LvwPrint::ChooseCsvFile(this, m_st); };
    connect(cmdPrint, &QPushButton::clicked, this, &LVWStkMnt::cmdPrint_Click);
    connect(cmdCSV, &QPushButton::clicked, this, &LVWStkMnt::cmdCSV_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    FillList(rptFrm);
}

void LVWStkMnt::FillList(rptStkMntTree* rptFrm)
{
    lvwLedger->clear();
    const QList<LvwColumn> columns =
        StockMovementList::Columns(rptFrm->chRate->isChecked(), rptFrm->ChkSalQty->isChecked());
    QStringList captions;
    for (const LvwColumn& c : columns)
        captions << c.text;
    lvwLedger->setHeaderLabels(captions);
    const auto align = [](int a) { return (a == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter; };
    for (int c = 0; c < columns.size(); ++c) {
        lvwLedger->setColumnWidth(c, int(columns[c].width / 15));
        lvwLedger->setColumnHidden(c, columns[c].width == 0);
        lvwLedger->headerItem()->setTextAlignment(c, align(columns[c].alignment));
    }
    lblHdng->setText(StockMovementList::Heading(rptFrm->dtpStartDate->date(), rptFrm->dtpEndDate->date(),
                                                rptFrm->gdnId() > 0 ? rptFrm->CboGdn->currentText() : QString()));

    const QList<StockMovement::Row> rows = StockMovement::ReadRun(*m_st.gcnDatWk, rptFrm->lngStkMntId());
    using L = StockMovementList::Level;
    for (const StockMovementList::Line& line : StockMovementList::Lines(rows)) {
        auto* item = new QTreeWidgetItem(lvwLedger);
        const QColor colour = line.level == L::MainHead || line.level == L::MainTotal ? QColor(Qt::blue)
                              : line.level == L::SubHead || line.level == L::SubTotal ? QColor(Qt::magenta)
                                                                                      : QColor(Qt::black);
        for (int c = 0; c < columns.size(); ++c) {
            item->setText(c, mdlKVWLvwPrnt::CellText(line.item, c));
            item->setTextAlignment(c, align(columns[c].alignment));
            if (line.item.bold) {
                QFont f = item->font(c);
                f.setBold(true);
                item->setFont(c, f);
                item->setForeground(c, QBrush(colour));
            }
        }
    }
}

LvwReport LVWStkMnt::report() const { return LvwPrint::FromTree(lvwLedger, lblHdng->text() + QStringLiteral("~")); }

void LVWStkMnt::cmdPrint_Click()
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

void LVWStkMnt::cmdCSV_Click()
{
    MdlExportCSV::ExportListViewToCsv(m_st, report(), chooseCsvFile, QStringLiteral("(CSV) "));
}
