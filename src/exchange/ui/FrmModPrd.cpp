/*
 * Lists the batches from BatchCorrection::MovedBatches and lets the user correct the number and
 * expiry of the current one. Picking a row copies its values into the two edit fields;
 * CmdModify_Click checks them, asks IsBatchFree whether the new number is taken and then calls
 * BatchCorrection::Modify. The row itself carries the old values and the ids the change needs, so
 * it is rewritten after a successful change to stay a true starting point for the next one.
 */
#include "exchange/ui/FrmModPrd.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "exchange/BatchCorrection.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

const QString kStep = QStringLiteral("(Modifying) ");
// Holds the full expiry date beside the displayed text. The column shows month and year, such as
// "Mar/2026", from which the day could not be recovered for Change::oldExpiry.
constexpr int ExpiryRole = Qt::UserRole;

void report(const DbError& e) { Msg::info(e.userText(kStep, DbError::Form::Plain)); }

QString monthText(const QDate& d) { return d.toString(QStringLiteral("MMM/yyyy")); }

}  // namespace

FrmModPrd::FrmModPrd(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("FrmModPrd"), QStringLiteral("Modify Product"))
{
    LVWPrd = makeList(QStringLiteral("LVWPrd"),
                      {QStringLiteral("SrNo"), QStringLiteral("Product Name"), QStringLiteral("Batch No"),
                       QStringLiteral("Expiry Date"), QStringLiteral("PrdId"), QStringLiteral("PrdEntId")});
    LVWPrd->setColumnWidth(ColName, 260);
    // The hidden columns carry the ids that BatchTaken and Modify need to identify the batch.
    LVWPrd->setColumnHidden(ColPrdId, true);
    LVWPrd->setColumnHidden(ColPrdEntId, true);
    LVWPrd->header()->setSectionsClickable(true);
    root->addWidget(LVWPrd);

    TxtBtchNo = named<QLineEdit>(this, QStringLiteral("TxtBtchNo"));
    TxtBtchNo->setMaxLength(50);
    DTPExpDt = WindowBuild::dateField(this, QStringLiteral("DTPExpDt"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Batch No"), TxtBtchNo);
    fields->addRow(QStringLiteral("Expiry Date"), DTPExpDt);
    root->addLayout(fields);

    CmdModify = WindowBuild::button(this, QStringLiteral("&Modify"), QStringLiteral("CmdModify"));
    CmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("CmdClose"));
    addCommands({CmdModify, CmdClose});

    connect(LVWPrd->header(), &QHeaderView::sectionClicked, this,
            [this](int col) { LVWPrd->sortItems(col, Qt::AscendingOrder); });
    connect(LVWPrd, &QTreeWidget::currentItemChanged, this, &FrmModPrd::showSelected);
    // Clicking the row that is already current does not emit currentItemChanged. This second
    // connection refills the fields then, for instance after a change has cleared TxtBtchNo.
    connect(LVWPrd, &QTreeWidget::itemClicked, this, &FrmModPrd::showSelected);
    connect(CmdModify, &QPushButton::clicked, this, &FrmModPrd::CmdModify_Click);
    resize(640, 480);
    FillBatchList();
}

// Reloads the list from the database. It is cleared first, so a failed read is reported and leaves
// it empty.
void FrmModPrd::FillBatchList()
{
    LVWPrd->clear();
    QList<BatchCorrection::Batch> batches;
    if (!ErrorBox::guardWith([&] { batches = BatchCorrection::MovedBatches(m_st); }, report))
        return;
    int sr = 0;
    for (const BatchCorrection::Batch& b : batches) {
        auto* it = new QTreeWidgetItem(LVWPrd);
        // Stored as a number rather than text, so a sort on this column puts 2 before 10. Numbers
        // follow the order of loading, before the sort by name.
        it->setData(ColSrNo, Qt::DisplayRole, ++sr);
        it->setText(ColName, b.prdName);
        it->setText(ColBatch, b.batchNo);
        it->setText(ColExpiry, monthText(b.expiry));
        it->setData(ColExpiry, ExpiryRole, b.expiry);
        it->setData(ColPrdId, Qt::DisplayRole, b.prdId);
        it->setData(ColPrdEntId, Qt::DisplayRole, b.prdEntId);
    }
    LVWPrd->sortItems(ColName, Qt::AscendingOrder);
}

void FrmModPrd::showSelected()
{
    const QTreeWidgetItem* it = LVWPrd->currentItem();
    if (!it)
        return;
    TxtBtchNo->setText(it->text(ColBatch));
    const QDate d = it->data(ColExpiry, ExpiryRole).toDate();
    // The field is set to the first of the month: a batch expiring on 17 March 2026 is offered as
    // 1 March 2026. The row keeps the 17th as the old expiry.
    if (d.isValid())
        DTPExpDt->setDate(QDate(d.year(), d.month(), 1));
}

// Needs a current row, which CmdModify_Click makes sure of before calling. A failed lookup also
// returns false, so the change does not go ahead on an unanswered question.
bool FrmModPrd::IsBatchFree()
{
    const QTreeWidgetItem* it = LVWPrd->currentItem();
    bool taken = false;
    if (!ErrorBox::guardWith(
            [&] {
                taken = BatchCorrection::BatchTaken(m_st, it->data(ColPrdId, Qt::DisplayRole).toLongLong(),
                                                    it->data(ColPrdEntId, Qt::DisplayRole).toLongLong(),
                                                    TxtBtchNo->text(), DTPExpDt->date());
            },
            report))
        return false;
    if (!taken)
        return true;
    Msg::info(BatchCorrection::MsgTaken, QStringLiteral("Message"));
    TxtBtchNo->setFocus();
    return false;
}

// Returns at the first check that fails, before anything is written. The database lookup in
// IsBatchFree comes last, after the checks that need no query.
void FrmModPrd::CmdModify_Click()
{
    if (!Msg::ask(QStringLiteral("Are you sure you want to modify?")))
        return;
    QTreeWidgetItem* it = LVWPrd->currentItem();
    if (!it)
        return;
    // An empty number would wipe the batch off every line that carries it.
    if (TxtBtchNo->text().trimmed().isEmpty()) {
        Msg::info(BatchCorrection::MsgNoBatchNo, QStringLiteral("Message"));
        TxtBtchNo->setFocus();
        return;
    }
    if (!DTPExpDt->date().isValid() || !IsBatchFree())
        return;
    BatchCorrection::Change c;
    c.prdId = it->data(ColPrdId, Qt::DisplayRole).toLongLong();
    c.prdEntId = it->data(ColPrdEntId, Qt::DisplayRole).toLongLong();
    // The old values come from the row, not from the edit fields, which by now hold the user's new
    // input.
    c.oldBatchNo = it->text(ColBatch);
    c.oldExpiry = it->data(ColExpiry, ExpiryRole).toDate();
    c.newBatchNo = TxtBtchNo->text().trimmed();
    c.newExpiry = DTPExpDt->date();
    if (!ErrorBox::guardWith([&] { BatchCorrection::Modify(m_st, c); }, report))
        return;
    // Text and stored date are updated together; a stale date would be sent as the old expiry in
    // the next change to this row.
    it->setText(ColBatch, c.newBatchNo);
    it->setText(ColExpiry, monthText(c.newExpiry));
    it->setData(ColExpiry, ExpiryRole, c.newExpiry);
    Msg::info(BatchCorrection::MsgDone, QStringLiteral("Message"));
    // With the number emptied, a second click on Modify stops at the empty check until a row is
    // picked or a number typed.
    TxtBtchNo->clear();
}
