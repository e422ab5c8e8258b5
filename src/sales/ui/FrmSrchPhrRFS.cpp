/*
 * Lets the user pick one document of a party. The caller sets LngactId1 before showing the dialog,
 * because the first show event reads the list for that party. Each move of the cursor passes
 * through PickItem, which keeps the row's id in lngPickedSpId; Ok copies that id to picked, and
 * leaving by cancel sets picked to 0. The caller therefore reads picked after the dialog has
 * closed.
 */
#include "sales/ui/FrmSrchPhrRFS.h"

#include "core/mdlDate.h"
#include "core/Msg.h"
#include "core/SqlText.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "returns/ReturnDoc.h"
#include "core/ui/DateField.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {
// The hidden column carries the row's id as text. PickItem reads it back from there, so its
// position must match the order of the header labels and of the cells added in Showing.
constexpr int kSrchColSpId = 3;
}

FrmSrchPhrRFS::FrmSrchPhrRFS(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmSrchPhrRFS"));
    setWindowTitle(QStringLiteral("Search for Record"));
    DTPFrDt = named<DateField>(this, QStringLiteral("DTPFrDt"));
    DTPToDate = named<DateField>(this, QStringLiteral("DTPToDate"));
    for (DateField* d : {DTPFrDt, DTPToDate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(mdlDate::TodayInYear(st));
    }
    cmdShow = WindowBuild::button(this, QStringLiteral("&Show"), QStringLiteral("cmdShow"));
    lvwDoc = named<QTreeWidget>(this, QStringLiteral("lvwDoc"));
    lvwDoc->setRootIsDecorated(false);
    lvwDoc->setHeaderLabels(
        {QStringLiteral("Doc No"), QStringLiteral("Party Name"), QStringLiteral("Doc Date"), QStringLiteral("SPId")});
    lvwDoc->setColumnWidth(0, 60);
    lvwDoc->setColumnWidth(1, 170);
    lvwDoc->setColumnWidth(2, 90);
    lvwDoc->setColumnHidden(kSrchColSpId, true);
    lvwDoc->setAllColumnsShowFocus(true);
    lvwDoc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tag keeps the list out of Enter's walk through the fields, leaving Enter to activate the
    // row.
    lvwDoc->setProperty("tag", QStringLiteral("NOENTER"));
    auto ok = WindowBuild::okCancelButtons(this);
    cmdOk = ok.ok;
    cmdCancel = ok.cancel;

    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From Date"), DTPFrDt);
    dates->addRow(QStringLiteral("To Date"), DTPToDate);
    auto* top = new QHBoxLayout;
    top->addLayout(dates);
    top->addWidget(cmdShow);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(lvwDoc);
    v->addLayout(WindowBuild::buttonRow({cmdOk, cmdCancel}));

    connect(cmdShow, &QPushButton::clicked, this, &FrmSrchPhrRFS::Showing);
    // The current item is null when the list is emptied. That becomes index -1, for which PickItem
    // finds no row and keeps the last id.
    connect(lvwDoc, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { PickItem(item ? lvwDoc->indexOfTopLevelItem(item) : -1); });
    // Goes through the button and not straight to accept, so an activated row does nothing while
    // Ok is disabled.
    connect(lvwDoc, &QTreeWidget::itemActivated, this, [this] { cmdOk->click(); });
    connect(lvwDoc->header(), &QHeaderView::sectionClicked, this, [this](int col) {
        lvwDoc->setSortingEnabled(true);
        // A click on Party Name sorts by the hidden SPId column instead; the other headings sort
        // by their own column.
        lvwDoc->sortByColumn(col == 1 ? kSrchColSpId : col, Qt::AscendingOrder);
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        picked = lngPickedSpId;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &FrmSrchPhrRFS::reject);
}

void FrmSrchPhrRFS::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The list is read on the first show only. A dialog shown again keeps its rows until Show is
    // pressed.
    if (!m_listed) {
        m_listed = true;
        Showing();
    }
}

// Escape and the window's close button end here too. The party is cleared along with the choice,
// so LngactId1 must be set again before the next listing.
void FrmSrchPhrRFS::reject()
{
    picked = 0;
    LngactId1 = 0;
    QDialog::reject();
}

void FrmSrchPhrRFS::Showing()
{
    const bool ok = ErrorBox::guardWith(
        [this] {
            lvwDoc->clear();
            for (const ReturnDoc::Listed& r : ReturnDoc::PartyReturns(m_st, LngactId1, QStringLiteral("(Showing) ")))
                lvwDoc->addTopLevelItem(new QTreeWidgetItem(
                    {r.docNo, r.party, r.docDate.toString(QStringLiteral("dd/MMM/yyyy")), QString::number(r.spId)}));
        },
        [](const DbError& e) {
            Msg::show({QStringLiteral("Information message"), QStringLiteral("(Showing) ") + e.description(),
                       Msg::Icon::Information});
        });
    // The failed read has already shown its own message, so the one for an empty list is not added
    // to it.
    if (!ok)
        return;
    const bool any = lvwDoc->topLevelItemCount() > 0;
    lvwDoc->setEnabled(any);
    cmdOk->setEnabled(any);
    if (!any) {
        // An id left from an earlier listing must not outlive an empty one.
        lngPickedSpId = 0;
        Msg::show(
            {QStringLiteral("Search for Voucher"), QStringLiteral("There is no Voucher."), Msg::Icon::Information});
        return;
    }
    // The first row is taken at once, so Ok gives a document even if the user never moves in the
    // list.
    PickItem(0);
}

// An index outside the list finds no item and leaves lngPickedSpId as it was.
void FrmSrchPhrRFS::PickItem(int index)
{
    if (QTreeWidgetItem* item = lvwDoc->topLevelItem(index))
        lngPickedSpId = item->text(kSrchColSpId).toLongLong();
}
