/*
 * Lists the posting definitions and hands back the id and document kind of the chosen one. The
 * constructor fills the list, keeping each id as text in a hidden column; Select takes it from
 * there, looks up the kind and accepts, while Close empties both results.
 */
#include "masters/ui/frmSrchActSet.h"

#include "core/ui/WindowBuild.h"
#include "core/FurModTemp.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "masters/PostingDefs.h"
#include "masters/ui/MastersUi.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace {
// Used for filling and for choosing, so a database error is reported in the same words in both.
void searchError(const DbError& e)
{
    Msg::error(e.userText(QStringLiteral("Searching")), QStringLiteral("Information Messgae"));
}
}  // namespace

frmSrchActSet::frmSrchActSet(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmSrchActSet"));
    setWindowTitle(QStringLiteral("Search Accounts Defnition"));
    setModal(true);

    lvS = WindowBuild::named<QTreeWidget>(this, QStringLiteral("lvS"));
    lvS->setRootIsDecorated(false);
    lvS->setHeaderLabels(
        {QStringLiteral("Definition Date "), QStringLiteral("Document "), QStringLiteral("TaxSet1Id")});
    lvS->setColumnWidth(0, 200);
    lvS->setColumnWidth(1, 260);
    lvS->setColumnHidden(2, true);
    lvS->header()->setSectionsClickable(true);
    lvS->header()->setSortIndicatorShown(false);
    // Sorted by a column only when its header is clicked, as text.
    const MastersUi::PickButtons b = MastersUi::pickDialog(this, lvS, QSize(520, 360), [this] { cmdSelect_Click(); });
    cmdSelect = b.select;
    cmdClose = b.close;
    connect(cmdClose, &QPushButton::clicked, this, &frmSrchActSet::cmdClose_Click);
    // Comes last because FillList switches cmdSelect on or off and needs the pointer set.
    FillList();
}

void frmSrchActSet::FillList()
{
    lvS->clear();
    ErrorBox::guardWith(
        [&] {
            for (const PostingDefs::ListRow& r : PostingDefs::List(*m_st.gcnSet, m_st.gintNewId, m_st.gintOldId)) {
                lvS->addTopLevelItem(new QTreeWidgetItem({r.date.toString(QStringLiteral("dd-MMM-yyyy")),
                                                          FurModTemp::DocTypeCode(r.docId), QString::number(r.id)}));
            }
        },
        searchError);
    // With no rows only Close remains usable; otherwise the first row becomes current, so Select
    // has something to take at once.
    const bool any = lvS->topLevelItemCount() > 0;
    lvS->setEnabled(any);
    cmdSelect->setEnabled(any);
    if (any)
        lvS->setCurrentItem(lvS->topLevelItem(0));
}

void frmSrchActSet::cmdSelect_Click()
{
    QTreeWidgetItem* it = lvS->currentItem();
    // Without a current row the dialog stays open and the results keep their values.
    if (!it)
        return;
    lblId = it->text(2);
    ErrorBox::guardWith([&] { lblDocId = PostingDefs::DocIdOf(*m_st.gcnSet, lblId.toInt()); }, searchError);
    accept();
}

void frmSrchActSet::cmdClose_Click()
{
    lblId.clear();
    lblDocId = 0;
    reject();
}
