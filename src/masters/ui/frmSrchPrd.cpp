/*
 * Runs a modal product picker around one text that may hold wildcards. The chosen radio button
 * decides which box is live; its text is parsed into a pattern, matched against the shared product
 * index, and the hits become the rows of the table. m_searched remembers the last text searched,
 * so that Enter and leaving a box do not search for the same text twice. The list and Ok stay
 * disabled until a search finds rows, and every way out of the window goes through cmdOk_Click or
 * cmdCancel_Click, which set the result.
 */
#include "masters/ui/frmSrchPrd.h"

#include "core/ui/WindowBuild.h"
#include "core/Msg.h"
#include "masters/ProductListModel.h"
#include "masters/ui/MastersUi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

frmSrchPrd::frmSrchPrd(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmSrchPrd"));
    setWindowTitle(QStringLiteral("Search Product"));
    setModal(true);

    optName = WindowBuild::named<QRadioButton>(this, QStringLiteral("optName"), QStringLiteral("Product &Name"));
    optCode = WindowBuild::named<QRadioButton>(this, QStringLiteral("optCode"), QStringLiteral("Product &Code"));
    txtPrdName = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPrdName"));
    txtPrdCode = WindowBuild::named<QLineEdit>(this, QStringLiteral("txtPrdCode"));
    lblHelp = new QLabel(QStringLiteral("Type the first letters, or * and any part, or one ? for each letter to skip "
                                        "followed by the rest."),
                         this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setWordWrap(true);
    m_model = new ProductListModel({{ProductListModel::Column::Code, QStringLiteral("Product Code")},
                                    {ProductListModel::Column::Name, QStringLiteral("Product Name")},
                                    {ProductListModel::Column::Id, QStringLiteral("Product Id ")}},
                                   this);
    lvwPrd = MastersUi::makeProductView(this, QStringLiteral("lvwPrd"), m_model);
    // Column 2 is the id column by the order given to the model above; a change of that order must
    // be followed here and in the width below.
    lvwPrd->setColumnHidden(2, true);
    lvwPrd->setColumnWidth(0, 110);
    const WindowBuild::OkCancel okCancel = WindowBuild::okCancelButtons(this);
    cmdOk = okCancel.ok;
    cmdCancel = okCancel.cancel;

    auto* grid = new QGridLayout;
    grid->addWidget(optName, 0, 0);
    grid->addWidget(txtPrdName, 0, 1);
    grid->addWidget(optCode, 1, 0);
    grid->addWidget(txtPrdCode, 1, 1);
    auto* buttons = WindowBuild::buttonRow({cmdOk, cmdCancel});
    auto* root = new QVBoxLayout(this);
    root->addLayout(grid);
    root->addWidget(lblHelp);
    root->addWidget(lvwPrd, 1);
    root->addLayout(buttons);
    resize(520, 420);
    setTabOrder(optName, optCode);
    setTabOrder(optCode, txtPrdName);
    setTabOrder(txtPrdName, txtPrdCode);
    setTabOrder(txtPrdCode, lvwPrd);
    setTabOrder(lvwPrd, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    // Enter in a box searches and moves on; in the list it chooses.
    for (QWidget* w :
         {static_cast<QWidget*>(txtPrdName), static_cast<QWidget*>(txtPrdCode), static_cast<QWidget*>(lvwPrd)}) {
        w->setProperty("tag", QStringLiteral("NOENTER"));
        w->installEventFilter(this);
    }
    optName->setChecked(true);
    // The toggled signal is not connected yet, so the boxes are brought in line with the checked
    // button by hand.
    optionChanged();
    lvwPrd->setEnabled(false);
    cmdOk->setEnabled(false);
    txtPrdName->setFocus();

    // The two buttons exclude each other, so a change of optName tells of a change of optCode as
    // well.
    connect(optName, &QRadioButton::toggled, this, &frmSrchPrd::optionChanged);
    // Leaving a box with a text not searched yet searches.
    for (QLineEdit* box : {txtPrdName, txtPrdCode}) {
        // Moving the focus to the list after Enter also ends editing; the comparison with
        // m_searched keeps that from running a second search. A box that loses the focus because
        // it was just disabled is skipped too.
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            if (box->isEnabled() && !box->text().trimmed().isEmpty() && box->text() != m_searched)
                Search();
        });
    }
    // A click on the column already sorted ascending turns it to descending; a click on another
    // column sorts that one ascending.
    connect(lvwPrd->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        const Qt::SortOrder order = lvwPrd->horizontalHeader()->sortIndicatorSection() == col &&
                                            lvwPrd->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        lvwPrd->horizontalHeader()->setSortIndicator(col, order);
        m_model->sort(col, order);
    });
    connect(lvwPrd, &QTableView::doubleClicked, this, &frmSrchPrd::cmdOk_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmSrchPrd::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSrchPrd::cmdCancel_Click);
}

QLineEdit* frmSrchPrd::activeBox() const { return optCode->isChecked() ? txtPrdCode : txtPrdName; }

void frmSrchPrd::optionChanged()
{
    txtPrdName->setEnabled(optName->isChecked());
    txtPrdCode->setEnabled(optCode->isChecked());
    // The same text means another search in the other column, so it must not count as searched
    // already.
    m_searched.clear();
}

// "*" is taken only as the first character and only once, and "?" not after a "*" was typed. With
// "ab" in the box, "*" is dropped at position 2 but taken at position 0, and then "?" is dropped.
bool frmSrchPrd::AcceptKey(const QString& text, int cursor, QChar key)
{
    if (key == QLatin1Char('\''))
        return false;
    if (key == QLatin1Char('*'))
        return cursor == 0 && !text.contains(QLatin1Char('*')) && !text.contains(QLatin1Char('?'));
    if (key == QLatin1Char('?'))
        return !text.contains(QLatin1Char('*'));
    return true;
}

bool frmSrchPrd::Search()
{
    QLineEdit* box = activeBox();
    const SearchPattern p = SearchPattern::parse(box->text());
    if (p.kind == SearchPattern::Kind::Invalid) {
        Msg::validation(MsgBadPattern, QStringLiteral("Validation Message"));
        box->setFocus();
        return false;
    }
    // Set only once the pattern is accepted; a refused text stays unsearched, so Enter tries it
    // again.
    m_searched = box->text();
    // The index is fetched at the first valid search, not when the window opens, and the model
    // keeps it for later ones.
    if (!m_model->productIndex())
        m_model->setIndex(ProductLookup::shared(m_st));
    m_model->setRows(m_model->productIndex()->matching(p, optCode->isChecked()));
    const bool any = m_model->rowCount() > 0;
    lvwPrd->setEnabled(any);
    cmdOk->setEnabled(any);
    MastersUi::chooseRow(lvwPrd, any ? 0 : -1);
    return true;
}

void frmSrchPrd::cmdOk_Click()
{
    const QModelIndex cur = lvwPrd->currentIndex();
    // Without a current row the first one is taken; with no entry at all the window stays open.
    const ProductEntry* e = cur.isValid() ? m_model->entry(cur.row()) : m_model->entry(0);
    if (!e)
        return;
    picked = e->prdId;
    QDialog::accept();
}

void frmSrchPrd::cmdCancel_Click()
{
    picked = 0;
    QDialog::reject();
}

// Escape and the window's close button arrive here, so they clear picked like Cancel.
// cmdCancel_Click names QDialog::reject explicitly, as a plain call would come back here without
// end.
void frmSrchPrd::reject() { cmdCancel_Click(); }

bool frmSrchPrd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    if (watched == lvwPrd) {
        if (enter) {
            cmdOk_Click();
            return true;
        }
        return false;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    // Enter is always swallowed in a box, so it cannot press a default button. The focus moves to
    // the list only if the search left rows in it.
    if (enter) {
        if (box->text().trimmed().isEmpty()) {
            focusNextChild();
        } else if (box->text() == m_searched || Search()) {
            if (lvwPrd->isEnabled())
                lvwPrd->setFocus();
        }
        return true;
    }
    // Keys without text, such as the arrows, are not checked.
    if (!ke->text().isEmpty() && !AcceptKey(box->text(), box->cursorPosition(), ke->text().at(0)))
        return true;
    return false;
}
