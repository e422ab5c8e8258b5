#include "accounts/ui/frmLedgerCash.h"

#include "accounts/ui/LedgerListView.h"

#include "core/LibFun01.h"
#include "core/ui/WindowBuild.h"
#include "printing/mdlTextPrint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

QString cashNumber(double v) { return QString::number(LibFun01::RoundAmount(v, 2), 'g', 15); }

}  // namespace

frmLedgerCash::frmLedgerCash(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmLedgerCash"));
    setWindowTitle(QStringLiteral("Cash Ledger"));
    lblHdng = named<QLabel>(this, QStringLiteral("lblHdng"));
    lvwLedger = named<QTreeWidget>(this, QStringLiteral("lvwLedger"));
    LedgerListView::setUp(lvwLedger,
                          {QStringLiteral("Date"), QStringLiteral("DocNo"), QStringLiteral("Type"),
                           QStringLiteral("Particulars"), QStringLiteral("InnerCol"), QStringLiteral("DebitAmt"),
                           QStringLiteral("Credit Amt"), QStringLiteral("TrnId"), QStringLiteral("DocId"),
                           QStringLiteral("MdlId")},
                          {1100, 900, 750, 4300, 1300, 1300, 1300, 0, 0, 0}, ColInner, ColCredit);
    cmdClose = named<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("C&lose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHdng);
    root->addWidget(lvwLedger, 1);
    root->addLayout(buttons);
    resize(792, 480);
    LedgerListView::connectDrillDown(m_st, lvwLedger, ColTrnId);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmLedgerCash::PopListView(const QList<LedgerBook::Row>& rows, CashBook::Breaks breaks, const QString& heading)
{
    lblHdng->setText(heading);
    lvwLedger->clear();
    const auto add = [this] {
        auto* item = new QTreeWidgetItem(lvwLedger);
        for (int c = 0; c < ColumnCount; ++c)
            item->setText(c, QStringLiteral(" "));
        for (int c = ColInner; c <= ColCredit; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    const auto bold = [](QTreeWidgetItem* item, std::initializer_list<int> columns) {
        QFont f = item->font(0);
        f.setBold(true);
        for (int c : columns)
            item->setFont(c, f);
    };
    const auto balanceLine = [&](const CashBook::Entry& e, const QString& label) {
        QTreeWidgetItem* item = add();
        item->setText(ColParticulars, label);
        const CashBook::BalanceCells cells = CashBook::Cells(e, false);
        item->setText(ColDebit, cells.debit.isEmpty() ? QStringLiteral(" ") : cells.debit);
        item->setText(ColCredit, cells.credit.isEmpty() ? QStringLiteral(" ") : cells.credit);
        item->setForeground(ColCredit, Qt::red);
        bold(item, {ColParticulars, ColDebit, ColCredit});
    };
    double dr = 0, cr = 0;
    for (const CashBook::Entry& e : CashBook::Read(rows, breaks)) {
        switch (e.kind) {
        case CashBook::Entry::Closing: balanceLine(e, QStringLiteral("Closing Balance C/F")); break;
        case CashBook::Entry::Separator: add(); break;
        case CashBook::Entry::Opening: balanceLine(e, QStringLiteral("Opening Balance B/F")); break;
        case CashBook::Entry::Row: {
            const LedgerBook::Row& r = rows.at(e.row);
            QTreeWidgetItem* item = add();
            item->setText(ColDate, r.DocDate.isValid() ? r.DocDate.toString(QStringLiteral("dd/MM/yyyy")) : QString());
            item->setText(ColDocNo, r.DocNo);
            item->setText(ColType, r.DocType);
            item->setText(ColParticulars, r.Particulars);
            if (r.InnerCol != 0)
                item->setText(ColInner, cashNumber(std::abs(r.InnerCol)) +
                                            (r.InnerCol < 0 ? QStringLiteral("Cr") : QStringLiteral("Dr")));
            if (r.DrAmt != 0)
                item->setText(ColDebit, cashNumber(r.DrAmt));
            if (r.CrAmt != 0)
                item->setText(ColCredit, cashNumber(r.CrAmt));
            item->setText(ColTrnId, QString::number(r.TrnId));
            item->setText(ColDocId, QString::number(r.DocId));
            item->setText(ColMdlId, QString::number(r.MdlId));
            if (e.row == 0)
                bold(item, {ColParticulars, ColInner, ColDebit, ColCredit});
            if (!r.Narration.isEmpty())
                add()->setText(ColParticulars, mdlTextPrint::KvRemSpc(r.Narration));
            if (!r.ChNo.isEmpty())
                add()->setText(ColParticulars, r.ChBank + QStringLiteral("  Ch.No. ") + r.ChNo);
            if (r.DocIND.trimmed() != QLatin1String("0")) {
                dr += r.DrAmt;
                cr += r.CrAmt;
            }
            break;
        }
        }
    }
    QTreeWidgetItem* total = add();
    total->setText(ColInner, QStringLiteral("Period Total"));
    total->setText(ColDebit, cashNumber(dr));
    total->setText(ColCredit, cashNumber(cr));
    bold(total, {ColInner, ColDebit, ColCredit});
}

void frmLedgerCash::lvwLedger_Click(QTreeWidgetItem* item) { LedgerListView::drillDown(m_st, item, ColTrnId); }
