/*
 * Lists the rate dates of one product and unit and writes the chosen date and row id into the
 * calling product-rate window. Pick runs the whole path: it creates the dialog, fills it through
 * PopListView and then shows it modally. Selecting a row keeps m_date in step with it, and
 * cmdOk_Click hands over that date with the id read from the row. Cancel leaves the caller as it
 * was.
 */
#include "sales/ui/frmSearchRate.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "masters/ui/MastersUi.h"
#include "masters/ui/frmPrdRate.h"
#include "sales/RateHistory.h"
#include "core/ui/DateField.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// These follow the order of the header texts and of the texts in each row. AscDate holds yyyyMMdd
// because sorting works on text: as dd/MM/yyyy, 01/02/2024 would come before 05/01/2024.
constexpr int ColDate = 0;
constexpr int ColAscDate = 1;
constexpr int ColId = 2;
}  // namespace

frmSearchRate::frmSearchRate(AppState& st, frmPrdRate* caller, QWidget* parent)
    : QDialog(parent), m_st(st), m_caller(caller)
{
    setObjectName(QStringLiteral("frmSearchRate"));
    setWindowTitle(QStringLiteral("Search Rate"));
    lvwDoc = MastersUi::makeList(this, QStringLiteral("lvwDoc"),
                                 {QStringLiteral("Rate Date"), QStringLiteral("AscDate"), QStringLiteral("Id")},
                                 {ColAscDate, ColId});
    lvwDoc->setColumnWidth(ColDate, 200);
    const WindowBuild::OkCancel b = WindowBuild::okCancelButtons(this);
    cmdOk = b.ok;
    cmdOk->setDefault(true);
    // Enter in the list presses Ok.
    lvwDoc->setProperty("tag", QStringLiteral("NOENTER"));
    cmdCancel = b.cancel;
    auto* root = new QVBoxLayout(this);
    root->addWidget(lvwDoc, 1);
    root->addLayout(WindowBuild::buttonRow({cmdOk, cmdCancel}));
    resize(267, 404);

    // Any header sorts by the date in sortable form.
    connect(lvwDoc->header(), &QHeaderView::sectionClicked, this,
            [this](int) { lvwDoc->sortItems(ColAscDate, Qt::AscendingOrder); });
    connect(lvwDoc, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
        // There may be no current row, for instance after the list is cleared; m_date then keeps
        // its last value.
        if (it)
            m_date = QDate::fromString(it->text(ColAscDate), QStringLiteral("yyyyMMdd"));
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmSearchRate::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSearchRate::PopListView(long long lngPrdId, int intUnitId)
{
    lvwDoc->clear();
    QList<RateHistory::RateDate> rows;
    ErrorBox::guard(QStringLiteral("Search Rate"),
                    [&] { rows = RateHistory::RateDates(*m_st.gcnMst, m_st.gintNewId, lngPrdId, intUnitId); });
    if (rows.isEmpty()) {
        Msg::show({QStringLiteral("Search for Voucher"),
                   QStringLiteral("There is no Rate Entries for this Product with selected unit."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        // With nothing to choose, Ok is switched off as well, so the dialog can only be left
        // without a result.
        lvwDoc->setEnabled(false);
        cmdOk->setEnabled(false);
        return;
    }
    for (const RateHistory::RateDate& r : rows)
        new QTreeWidgetItem(lvwDoc, {r.date.toString(QStringLiteral("dd/MM/yyyy")),
                                     r.date.toString(QStringLiteral("yyyyMMdd")), QString::number(r.prtyWRateId)});
    // A row is current from the start, so Ok has a date and an id to hand over without a click.
    lvwDoc->setCurrentItem(lvwDoc->topLevelItem(0));
    m_date = rows.first().date;
}

void frmSearchRate::cmdOk_Click()
{
    QTreeWidgetItem* it = lvwDoc->currentItem();
    // Without a caller or a current row nothing is handed over, but the dialog still closes as
    // accepted.
    if (m_caller && it) {
        m_caller->DTPDate->setDate(m_date);
        m_caller->lngPrtyWRateId = it->text(ColId).toLongLong();
    }
    accept();
}

void frmSearchRate::Pick(AppState& st, frmPrdRate& caller, long long prdId, int unitId)
{
    frmSearchRate dlg(st, &caller, &caller);
    dlg.PopListView(prdId, unitId);
    dlg.exec();
}
