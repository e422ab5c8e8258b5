#include "accounts/ui/TotBalList.h"

#include "core/LibFun01.h"

#include <QTreeWidget>

namespace TotBalList {
namespace {

// "1250.00Dr" or "250.00Cr" in its column; the other a blank.
void setAmount(QTreeWidgetItem* item, double v)
{
    item->setText(Debit, v >= 0 ? LibFun01::FormatAmount(v) + QStringLiteral("Dr") : QStringLiteral(" "));
    item->setText(Credit, v < 0 ? LibFun01::FormatAmount(-v) + QStringLiteral("Cr") : QStringLiteral(" "));
}

void bold(QTreeWidgetItem* item)
{
    for (int c = 0; c < Key; ++c) {
        QFont f = item->font(c);
        f.setBold(true);
        item->setFont(c, f);
    }
}

}  // namespace

void SetUp(QTreeWidget* lvw, const QString& debitHeading, const QString& creditHeading)
{
    lvw->setRootIsDecorated(false);
    lvw->setAllColumnsShowFocus(true);
    lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    lvw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvw->setHeaderLabels({QStringLiteral("Particulars"), debitHeading, creditHeading, QStringLiteral("ActId")});
    lvw->setColumnWidth(Name, 400);
    lvw->setColumnWidth(Debit, 133);
    lvw->setColumnWidth(Credit, 133);
    lvw->setColumnHidden(Key, true);
    lvw->headerItem()->setTextAlignment(Debit, Qt::AlignRight | Qt::AlignVCenter);
    lvw->headerItem()->setTextAlignment(Credit, Qt::AlignRight | Qt::AlignVCenter);
}

void Fill(QTreeWidget* lvw, const QList<FinalAccounts::TBRow>& rows, const FinalAccounts::Names& names, Layout layout)
{
    lvw->clear();
    const bool tb = layout == Layout::TrialBalance;
    const QString indent(10, QLatin1Char(' '));
    qint64 debit = 0;
    qint64 credit = 0;
    auto add = [&](const QString& text, const QString& key) {
        auto* item = new QTreeWidgetItem(lvw);
        item->setText(Name, text);
        item->setText(Debit, QStringLiteral(" "));
        item->setText(Credit, QStringLiteral(" "));
        item->setText(Key, key);
        item->setTextAlignment(Debit, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(Credit, Qt::AlignRight | Qt::AlignVCenter);
        return item;
    };
    auto account = [&](const FinalAccounts::TBRow& r, const QString& lead) {
        QTreeWidgetItem* item = add(lead + names.accounts.value(r.actId), QStringLiteral("A%1").arg(r.actId));
        setAmount(item, r.amt);
        const qint64 v = std::llround(r.amt * 100);
        (v >= 0 ? debit : credit) += std::llabs(v);
        return item;
    };
    // In the trial balance the accounts without a group (sorted first) come
    // after the groups.
    qsizetype firstGrouped = 0;
    while (tb && firstGrouped < rows.size() && rows.at(firstGrouped).grpId == 0)
        ++firstGrouped;
    for (qsizetype i = firstGrouped; i < rows.size();) {
        const long long grpId = rows.at(i).grpId;
        const QString key = QStringLiteral("G%1").arg(grpId);
        bold(add(names.groups.value(grpId), key));
        qint64 net = 0;
        for (; i < rows.size() && rows.at(i).grpId == grpId; ++i) {
            account(rows.at(i), indent);
            net += std::llround(rows.at(i).amt * 100);
        }
        // Every group closes with its total, the last one too.
        QTreeWidgetItem* total =
            add(indent + QStringLiteral("Total(") + names.groups.value(grpId) + QLatin1Char(')'), tb ? key : QString());
        if (net != 0)
            setAmount(total, net / 100.0);
        bold(total);
        total->setForeground(Debit, Qt::blue);
        total->setForeground(Credit, Qt::red);
        if (tb)
            add(QStringLiteral(" "), QString());
    }
    if (!tb || firstGrouped == rows.size())
        add(QStringLiteral(" "), QString());
    for (qsizetype i = 0; i < firstGrouped; ++i)
        bold(account(rows.at(i), QString()));
    QTreeWidgetItem* grand = add(QString(90, QLatin1Char(' ')) + QStringLiteral("   Total Amount :"), QString());
    grand->setText(Debit, LibFun01::FormatAmount(debit / 100.0) + QStringLiteral("Dr"));
    grand->setText(Credit, LibFun01::FormatAmount(credit / 100.0) + QStringLiteral("Cr"));
    bold(grand);
    grand->setForeground(Name, Qt::magenta);
    grand->setForeground(Debit, Qt::blue);
    grand->setForeground(Credit, Qt::red);
}

}  // namespace TotBalList
