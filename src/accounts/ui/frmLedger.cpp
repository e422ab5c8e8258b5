#include "accounts/ui/frmLedger.h"

#include "accounts/LedgerBook.h"
#include "accounts/ui/LedgerListView.h"
#include "core/LibFun01.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "printing/mdlTextPrint.h"
#include "printing/ui/LvwPrint.h"
#include "core/Msg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

QString amountCell(double v) { return v == 0 ? QStringLiteral(" ") : LibFun01::FormatAmount(v); }

QString plainNumber(double v) { return QString::number(v, 'g', 15); }

}  // namespace

frmLedger::frmLedger(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmLedger"));
    setWindowTitle(QStringLiteral("Ledger"));
    lblHdng = named<QLabel>(this, QStringLiteral("lblHdng"));
    lblHdng2 = named<QLabel>(this, QStringLiteral("lblHdng2"));
    lvwLedger = named<QTreeWidget>(this, QStringLiteral("lvwLedger"));
    LedgerListView::setUp(lvwLedger,
                          {QStringLiteral("Date"), QStringLiteral("Doc No"), QStringLiteral("Type"),
                           QStringLiteral("Particulars"), QStringLiteral("Inner Col"), QStringLiteral("Debit Amt"),
                           QStringLiteral("Credit Amt"), QStringLiteral("Balance Amt"), QStringLiteral("TrnId"),
                           QStringLiteral("DocId"), QStringLiteral("MdlId")},
                          {1100, 900, 750, 2500, 1300, 1400, 1400, 1600, 0, 0, 0}, ColInner, ColBalance);
    optText = named<QRadioButton>(this, QStringLiteral("optText"), QStringLiteral("Text Mode"));
    optWin = named<QRadioButton>(this, QStringLiteral("optWin"), QStringLiteral("Graphics Mode"));
    cmdPrint = named<QPushButton>(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdClose = named<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("C&lose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(optText);
    buttons->addWidget(optWin);
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHdng);
    root->addWidget(lblHdng2);
    root->addWidget(lvwLedger, 1);
    root->addLayout(buttons);
    resize(792, 480);

    LedgerListView::connectDrillDown(m_st, lvwLedger, ColTrnId);
    connect(cmdPrint, &QPushButton::clicked, this, &frmLedger::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmLedger::Form_Load(long long runId, const QString& heading, const QString& heading2, const QString& printTag)
{
    if (!heading.isEmpty())
        lblHdng->setText(heading);
    if (!heading2.isEmpty())
        lblHdng2->setText(heading2);
    if (!printTag.isEmpty())
        lvwLedger->setProperty("Tag", printTag);
    lvwLedger->clear();
    QList<LedgerBook::Row> rows;
    if (!ErrorBox::guardStep(QStringLiteral("(Displaying) "),
                             [&] { rows = LedgerBook::ReadRun(*m_st.gcnDatWk, runId); }))
        return;
    double periodDr = 0, periodCr = 0, grandDr = 0, grandCr = 0;
    const auto blankLine = [this](const QString& particulars) {
        auto* item = new QTreeWidgetItem(lvwLedger);
        for (int c = 0; c < ColumnCount; ++c)
            item->setText(c, QStringLiteral(" "));
        item->setText(ColParticulars, particulars);
        return item;
    };
    for (const LedgerBook::Row& r : rows) {
        auto* item = new QTreeWidgetItem(lvwLedger);
        item->setText(ColDate, r.DocDate.isValid() ? r.DocDate.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        item->setText(ColDocNo, r.DocNo);
        item->setText(ColType, r.DocType);
        item->setText(ColParticulars, r.Particulars);
        item->setText(ColInner, r.InnerCol == 0 ? QStringLiteral(" ")
                                                : plainNumber(std::abs(r.InnerCol)) +
                                                      (r.InnerCol > 0 ? QStringLiteral("Dr") : QStringLiteral("Cr")));
        item->setText(ColDebit, amountCell(r.DrAmt));
        item->setText(ColCredit, amountCell(r.CrAmt));
        item->setText(ColBalance, r.BalAmt == 0 ? QStringLiteral(" ")
                                                : LibFun01::FormatAmount(std::abs(r.BalAmt)) +
                                                      (r.BalAmt > 0 ? QStringLiteral("Dr") : QStringLiteral("Cr")));
        if (r.BalAmt < 0)
            item->setForeground(ColBalance, Qt::red);
        item->setText(ColTrnId, QString::number(r.TrnId));
        item->setText(ColDocId, QString::number(r.DocId));
        for (int c = ColInner; c <= ColBalance; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        if (!r.Narration.isEmpty())
            blankLine(mdlTextPrint::KvRemSpc(r.Narration));
        if (!r.ChNo.isEmpty())
            blankLine(r.ChBank + QStringLiteral("  Ch.No. ") + r.ChNo);
        if (r.DocIND.trimmed() != QLatin1String("0")) {
            periodDr += r.DrAmt;
            periodCr += r.CrAmt;
        }
        grandDr += r.DrAmt;
        grandCr += r.CrAmt;
    }
    const auto totalLine = [&](const QString& label, double dr, double cr) {
        QTreeWidgetItem* item = blankLine(QStringLiteral(" "));
        item->setText(ColInner, label);
        item->setText(ColDebit, plainNumber(LibFun01::RoundAmount(dr, 2)));
        item->setText(ColCredit, plainNumber(LibFun01::RoundAmount(cr, 2)));
        QFont bold = item->font(ColInner);
        bold.setBold(true);
        for (int c = ColInner; c <= ColCredit; ++c) {
            item->setFont(c, bold);
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    };
    totalLine(QStringLiteral("Period Total"), periodDr, periodCr);
    totalLine(QStringLiteral("Grand Total"), grandDr, grandCr);
}

void frmLedger::lvwLedger_Click(QTreeWidgetItem* item) { LedgerListView::drillDown(m_st, item, ColTrnId); }

void frmLedger::cmdPrint_Click()
{
    if (!optText->isChecked() && !optWin->isChecked()) {
        Msg::info(QStringLiteral("Please select 'Text mode' for dot matrix printer, and, 'Graphics mode' for Lasor, "
                                 "Inkjet & other printers."));
        return;
    }
    const LvwReport report = LvwPrint::FromTree(lvwLedger, lvwLedger->property("Tag").toString());
    mdlKVWLvwPrnt::Printing(m_st, report, optText->isChecked() ? 0 : 1, 0);
}
