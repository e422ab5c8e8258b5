#include "masters/ui/frmSrchActSet.h"

#include "core/FurModTemp.h"
#include "core/Msg.h"
#include "masters/PostingDefs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
void searchError(const DbError& e)
{
    Msg::error(QStringLiteral("(Searching) %1 %2").arg(e.number()).arg(e.description()),
               QStringLiteral("Information Messgae"));
}
}  // namespace

frmSrchActSet::frmSrchActSet(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmSrchActSet"));
    setWindowTitle(QStringLiteral("Search Accounts Defnition"));
    setModal(true);

    lvS = new QTreeWidget(this);
    lvS->setObjectName(QStringLiteral("lvS"));
    lvS->setRootIsDecorated(false);
    lvS->setHeaderLabels(
        {QStringLiteral("Definition Date "), QStringLiteral("Document "), QStringLiteral("TaxSet1Id")});
    lvS->setColumnWidth(0, 200);
    lvS->setColumnWidth(1, 260);
    lvS->setColumnHidden(2, true);
    lvS->header()->setSectionsClickable(true);
    lvS->header()->setSortIndicatorShown(false);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdSelect, cmdClose})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(lvS, 1);
    root->addLayout(buttons);
    resize(520, 360);

    // Sorted by a column only when its header is clicked, as text.
    connect(lvS->header(), &QHeaderView::sectionClicked, this,
            [this](int col) { lvS->sortItems(col, Qt::AscendingOrder); });
    connect(lvS, &QTreeWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });
    connect(cmdSelect, &QPushButton::clicked, this, &frmSrchActSet::cmdSelect_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSrchActSet::cmdClose_Click);
    FillList();
}

void frmSrchActSet::FillList()
{
    lvS->clear();
    try {
        for (const PostingDefs::ListRow& r : PostingDefs::List(*m_st.gcnSet, m_st.gintNewId, m_st.gintOldId)) {
            lvS->addTopLevelItem(new QTreeWidgetItem({r.date.toString(QStringLiteral("dd-MMM-yyyy")),
                                                      FurModTemp::DocTypeCode(r.docId), QString::number(r.id)}));
        }
    } catch (const DbError& e) {
        searchError(e);
    }
    const bool any = lvS->topLevelItemCount() > 0;
    lvS->setEnabled(any);
    cmdSelect->setEnabled(any);
    if (any)
        lvS->setCurrentItem(lvS->topLevelItem(0));
}

void frmSrchActSet::cmdSelect_Click()
{
    QTreeWidgetItem* it = lvS->currentItem();
    if (!it)
        return;
    lblId = it->text(2);
    try {
        lblDocId = PostingDefs::DocIdOf(*m_st.gcnSet, lblId.toInt());
    } catch (const DbError& e) {
        searchError(e);
    }
    accept();
}

void frmSrchActSet::cmdClose_Click()
{
    lblId.clear();
    lblDocId = 0;
    reject();
}
