/*
 * Edits one posting definition at a time, as a row of account lists that stand in the order of
 * PostingDefs::Components(). That shared order ties the code together: the constructor builds the
 * lists by it, ShowDefinition finds the list for a stored line by it, and cmdSave_Click hands the
 * accounts over by it. A definition is loaded either by the chosen kind and date or by the id that
 * a search left in heldId. Accounts come from the master database, definitions from gcnSet.
 */
#include "masters/ui/frmActSetPrdNo.h"

#include "core/mdlDate.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "core/ui/ListDropDown.h"
#include "masters/ui/MastersUi.h"
#include "masters/ui/frmSrchActSet.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kNoKind = QStringLiteral("Please select any of the document.");
const QString kNotFound = QStringLiteral("Definition Not found for this date.");
const QString kSaved = QStringLiteral("Definition saved.");
const QString kInformative = QStringLiteral("Informative message");
}  // namespace

frmActSetPrdNo::frmActSetPrdNo(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmActSetPrdNo"));
    setWindowTitle(QStringLiteral("Account Posting Definition"));

    cboDocId = WindowBuild::named<QComboBox>(this, QStringLiteral("cboDocId"));
    DTPDate = WindowBuild::named<DateField>(this, QStringLiteral("DTPDate"));
    DTPDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    DTPDate->setCalendarPopup(true);
    auto* head = new QHBoxLayout;
    head->addWidget(WindowBuild::captionFor(cboDocId, QStringLiteral("Documents")));
    head->addWidget(cboDocId, 2);
    head->addWidget(WindowBuild::captionFor(DTPDate, QStringLiteral("Effective Date")));
    head->addWidget(DTPDate, 1);

    // Taxes and amounts on the left, the patti charges on the right.
    auto* grid = new QGridLayout;
    const QList<PostingDefs::ComponentInfo>& comps = PostingDefs::Components();
    // Each column counts its own rows, so the first component with valType 8 or more starts at row
    // 0 on the right however many stand on the left.
    int rows[2] = {0, 0};
    for (int i = 0; i < comps.size(); ++i) {
        auto* cb = WindowBuild::named<QComboBox>(this, QString::fromLatin1(comps[i].listName));
        cb->setMinimumContentsLength(20);
        ListDropDown::install(cb);
        // The list takes the index of its component; ShowDefinition and cmdSave_Click rely on this
        // match.
        lists[size_t(i)] = cb;
        const bool right = comps[i].valType >= 8;
        const int row = rows[right ? 1 : 0]++;
        MastersUi::addCaptioned(grid, row, right ? 2 : 0, QString::fromLatin1(comps[i].caption), cb);
    }
    ListDropDown::install(cboDocId);

    cmdShow = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdShow"), QStringLiteral("S&how"));
    cmdSearch = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdSearch"), QStringLiteral("Sea&rch"));
    cmdSave = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdClose = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("C&lose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdShow, cmdSearch, cmdSave, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto* root = new QVBoxLayout(this);
    root->addLayout(head);
    root->addLayout(grid);
    root->addStretch(1);
    root->addLayout(buttons);
    resize(760, 470);

    setTabOrder(cboDocId, DTPDate);
    // Tab moves through the lists in component order and then through the buttons, each widget
    // linked to the one before it.
    QWidget* prev = DTPDate;
    for (QComboBox* cb : lists) {
        setTabOrder(prev, cb);
        prev = cb;
    }
    for (QPushButton* b : {cmdShow, cmdSearch, cmdSave, cmdClose}) {
        setTabOrder(prev, b);
        prev = b;
    }

    connect(cmdShow, &QPushButton::clicked, this, &frmActSetPrdNo::cmdShow_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmActSetPrdNo::cmdSearch_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    // cmdSearch_Click calls this without testing it, so it must hold a function before the first
    // search.
    runSearch = [](frmSrchActSet& dlg) { dlg.exec(); };
    FillLists();
    DTPDate->setDate(mdlDate::TodayInYear(m_st));
    cboDocId->setFocus();
}

// Rebuilds every list from scratch and leaves all of them without a choice. The accounts are read
// once and shared by all component lists; if that read fails, each list offers only None.
void frmActSetPrdNo::FillLists()
{
    QList<PostingDefs::Account> accounts;
    ErrorBox::guard(QStringLiteral("Account Posting Definition"),
                    [&] { accounts = PostingDefs::Accounts(*m_st.gcnMst); });
    for (QComboBox* cb : lists) {
        cb->clear();
        cb->addItem(QStringLiteral("None"), 0LL);
        for (const PostingDefs::Account& a : accounts)
            cb->addItem(a.name, a.id);
        // Qt selects the first item added to an empty combo box, so without this every list would
        // start on None.
        cb->setCurrentIndex(-1);
    }
    cboDocId->clear();
    for (const PostingDefs::DocKind& k : PostingDefs::DocKinds())
        cboDocId->addItem(QString::fromLatin1(k.caption), k.docId);
    cboDocId->setCurrentIndex(-1);
}

void frmActSetPrdNo::ClearTaxLists()
{
    // All lists, not only the tax ones, so the window always shows exactly
    // one definition and a save right after writes no stale choice into it.
    for (QComboBox* cb : lists)
        cb->setCurrentIndex(-1);
}

// Loads the held definition if a search left one, otherwise the one for the chosen kind and date.
// The second way needs a chosen kind, which cmdShow_Click checks beforehand.
void frmActSetPrdNo::ShowDefinition()
{
    // Remembered now because heldId is reset before the kind and date are filled in below.
    const bool held = heldId != 0;
    std::optional<PostingDefs::Definition> d;
    if (!ErrorBox::guard(QStringLiteral("Account Posting Definition"), [&] {
            if (held)
                d = PostingDefs::ById(*m_st.gcnSet, m_st.gintNewId, m_st.gintOldId, heldDocId, heldId);
            else
                d = PostingDefs::OfDate(*m_st.gcnSet, m_st.gintNewId, m_st.gintOldId, cboDocId->currentData().toInt(),
                                        DTPDate->date());
        })) {
        // A failed read leaves the held id in place, so the next Show tries the same definition
        // again.
        return;
    }
    // The held definition is shown once; later Shows follow the kind and date
    // chosen.
    heldId = heldDocId = 0;
    // Done before the test for an empty result, so a definition that is not found leaves blank
    // lists rather than the previous accounts.
    ClearTaxLists();
    if (!d || d->lines.isEmpty()) {
        Msg::info(kNotFound, kInformative);
        return;
    }
    // A definition found by id may differ from the kind and date on screen. Both are brought in
    // line, since cmdSave_Click saves under what these two controls show.
    if (held) {
        cboDocId->setCurrentIndex(cboDocId->findData(d->docId));
        DTPDate->setDate(d->date);
    }
    const QList<PostingDefs::ComponentInfo>& comps = PostingDefs::Components();
    for (const PostingDefs::Line& l : d->lines) {
        for (int i = 0; i < comps.size(); ++i) {
            // The valType alone identifies a component except for 2, where the tax type must match
            // as well. A line that fits no component is passed over.
            if (comps[i].valType != l.valType || (l.valType == 2 && QLatin1String(comps[i].sTaxType) != l.sTaxType))
                continue;
            QComboBox* cb = lists[size_t(i)];
            // An actId of 0 shows as blank, not as None; findData also gives -1 for an account
            // that is not in the list.
            cb->setCurrentIndex(l.actId > 0 ? cb->findData(l.actId) : -1);
            break;
        }
    }
}

void frmActSetPrdNo::cmdShow_Click()
{
    if (cboDocId->currentIndex() < 0) {
        Msg::validation(kNoKind, QStringLiteral("Validation message"));
        cboDocId->setFocus();
        return;
    }
    ShowDefinition();
}

void frmActSetPrdNo::cmdSearch_Click()
{
    // The lists are emptied before the dialog opens, so they stay blank if nothing is picked.
    ClearTaxLists();
    frmSrchActSet dlg(m_st, this);
    runSearch(dlg);
    heldId = dlg.lblId.toInt();
    // The id and its document kind are set or zeroed together, because ById needs both.
    heldDocId = heldId != 0 ? dlg.lblDocId : 0;
    if (heldId == 0)
        return;
    ShowDefinition();
}

// Returns true only after the save went through; a missing kind or a failed save gives false and
// leaves the choices on screen.
bool frmActSetPrdNo::cmdSave_Click()
{
    if (cboDocId->currentIndex() < 0) {
        Msg::validation(kNoKind, QStringLiteral("Validation message"));
        cboDocId->setFocus();
        return false;
    }
    QList<long long> accounts;
    // Blank (index -1) and None (index 0) both go in as 0. Every list adds an entry, so with only
    // the third list chosen the result begins 0, 0 and then that account's id, and positions still
    // match the components.
    for (QComboBox* cb : lists)
        accounts.append(cb->currentIndex() > 0 ? cb->currentData().toLongLong() : 0);
    if (!ErrorBox::guard(QStringLiteral("Saving"), [&] {
            PostingDefs::Save(*m_st.gcnSet, m_st.gintNewId, m_st.gintOldId, cboDocId->currentData().toInt(),
                              DTPDate->date(), accounts);
        })) {
        return false;
    }
    Msg::info(kSaved, kInformative);
    return true;
}
