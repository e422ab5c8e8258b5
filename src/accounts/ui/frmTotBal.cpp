#include "accounts/ui/frmTotBal.h"

#include "accounts/FinalAccounts.h"
#include "accounts/ui/FinalAccountsOutput.h"
#include "accounts/ui/frmActTally.h"
#include "core/LibFun01.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QHash>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

enum TotBalColumn { TbName = 0, TbDebit = 1, TbCredit = 2, TbKey = 3 };

// "1250.00Dr" or "250.00Cr" in its column; the other a blank.
void setTbAmount(QTreeWidgetItem* item, double v)
{
    item->setText(TbDebit, v >= 0 ? LibFun01::FormatAmount(v) + QStringLiteral("Dr") : QStringLiteral(" "));
    item->setText(TbCredit, v < 0 ? LibFun01::FormatAmount(-v) + QStringLiteral("Cr") : QStringLiteral(" "));
}

void boldTbRow(QTreeWidgetItem* item)
{
    for (int c = 0; c < TbKey; ++c) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
    }
}

}  // namespace

frmTotBal::frmTotBal(AppState& st, long long runId, long long costId, const QString& caption, QWidget* parent)
    : QWidget(parent), intCostIdTB(costId), m_st(st), m_runId(runId)
{
    setObjectName(QStringLiteral("frmTotBal"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    lvwTotBal = named<QTreeWidget>(this, QStringLiteral("lvwTotBal"));
    lvwTotBal->setRootIsDecorated(false);
    lvwTotBal->setAllColumnsShowFocus(true);
    lvwTotBal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwTotBal->setHeaderLabels({QStringLiteral("Particulars"), QStringLiteral("Debit Amt"),
                                QStringLiteral("Credit Amt"), QStringLiteral("ActId")});
    lvwTotBal->setColumnWidth(TbName, 400);
    lvwTotBal->setColumnWidth(TbDebit, 133);
    lvwTotBal->setColumnWidth(TbCredit, 133);
    lvwTotBal->setColumnHidden(TbKey, true);
    lvwTotBal->headerItem()->setTextAlignment(TbDebit, Qt::AlignRight | Qt::AlignVCenter);
    lvwTotBal->headerItem()->setTextAlignment(TbCredit, Qt::AlignRight | Qt::AlignVCenter);
    cmdClose = WindowBuild::button(this, QStringLiteral("X  C&lose"), QStringLiteral("cmdClose"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(lvwTotBal, 1);
    root->addLayout(WindowBuild::buttonRow({cmdClose}));
    resize(841, 610);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    FinalAccountsUi::openOnEnter(lvwTotBal, [this] { DrillDown(); });
    connect(lvwTotBal, &QTreeWidget::itemClicked, this, &frmTotBal::DrillDown);
    PopTotBal();
}

void frmTotBal::DrillDown()
{
    const QTreeWidgetItem* item = lvwTotBal->currentItem();
    const QString key = item ? item->text(TbKey) : QString();
    // A separator or the grand total has nothing to open.
    if (key.isEmpty())
        return;
    const long long id = key.mid(1).toLongLong();
    if (key.startsWith(QLatin1Char('G')))
        frmActTally::OpenGroup(m_st, intCostIdTB, id);
    else
        frmActTally::OpenAccount(m_st, intCostIdTB, id);
}

void frmTotBal::PopTotBal()
{
    lvwTotBal->clear();
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        FillList(lvwTotBal,
                 FinalAccounts::ReadTrialBalanceRun(*m_st.gcnDatWk, m_runId, QStringLiteral("ActGrpId, SrNo")),
                 FinalAccounts::AccountNames(m_st));
    });
}

void frmTotBal::FillList(QTreeWidget* list, const QList<FinalAccounts::TBRow>& rows, const FinalAccounts::Names& n)
{
    QTreeWidget* lvwTotBal = list;
    const QHash<long long, QString>& groups = n.groups;
    const QHash<long long, QString>& names = n.accounts;
    qint64 debit = 0;
    qint64 credit = 0;
    auto add = [&](const QString& text, const QString& key) {
        auto* item = new QTreeWidgetItem(lvwTotBal);
        item->setText(TbName, text);
        item->setText(TbDebit, QStringLiteral(" "));
        item->setText(TbCredit, QStringLiteral(" "));
        item->setText(TbKey, key);
        item->setTextAlignment(TbDebit, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(TbCredit, Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    auto account = [&](const FinalAccounts::TBRow& r, const QString& indent) {
        QTreeWidgetItem* item = add(indent + names.value(r.actId), QStringLiteral("A%1").arg(r.actId));
        setTbAmount(item, r.amt);
        const qint64 v = std::llround(r.amt * 100);
        (v >= 0 ? debit : credit) += std::llabs(v);
        return item;
    };
    qsizetype i = 0;
    // Grouped accounts (group 0 sorts first and is listed last).
    qsizetype firstGrouped = 0;
    while (firstGrouped < rows.size() && rows.at(firstGrouped).grpId == 0)
        ++firstGrouped;
    for (i = firstGrouped; i < rows.size();) {
        const long long grpId = rows.at(i).grpId;
        const QString key = QStringLiteral("G%1").arg(grpId);
        boldTbRow(add(groups.value(grpId), key));
        qint64 net = 0;
        for (; i < rows.size() && rows.at(i).grpId == grpId; ++i) {
            account(rows.at(i), QString(10, QLatin1Char(' ')));
            net += std::llround(rows.at(i).amt * 100);
        }
        QTreeWidgetItem* total =
            add(QString(10, QLatin1Char(' ')) + QStringLiteral("Total(") + groups.value(grpId) + QLatin1Char(')'), key);
        if (net != 0)
            setTbAmount(total, net / 100.0);
        boldTbRow(total);
        total->setForeground(TbDebit, Qt::blue);
        total->setForeground(TbCredit, Qt::red);
        add(QStringLiteral(" "), QString());
    }
    if (firstGrouped == rows.size())
        add(QStringLiteral(" "), QString());
    for (i = 0; i < firstGrouped; ++i)
        boldTbRow(account(rows.at(i), QString()));
    QTreeWidgetItem* grand = add(QString(90, QLatin1Char(' ')) + QStringLiteral("   Total Amount :"), QString());
    grand->setText(TbDebit, LibFun01::FormatAmount(debit / 100.0) + QStringLiteral("Dr"));
    grand->setText(TbCredit, LibFun01::FormatAmount(credit / 100.0) + QStringLiteral("Cr"));
    boldTbRow(grand);
    grand->setForeground(TbName, Qt::magenta);
    grand->setForeground(TbDebit, Qt::blue);
    grand->setForeground(TbCredit, Qt::red);
}
