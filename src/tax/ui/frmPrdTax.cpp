/*
 * Reads one product's tax lines for the day in dtpDate into a grid, lets the user change them and
 * writes the grid back as that day's entries. The window is either viewing or editing, and
 * setEditing is the switch: loadDay ends in viewing, while cmdEdit_Click and a yes in
 * dtpDate_Check start editing. A changed date refreshes the grid at once; Enter in the date field
 * or leaving it goes on to dtpDate_Check. m_lastDay is the day loadDay last read, and the one
 * restored when the question is declined. The search dialog hands back a date and changes no data.
 */
#include "tax/ui/frmPrdTax.h"

#include "masters/MasterLookups.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "tax/ui/TaxEntryGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {
const QString kStep = QStringLiteral("Product Tax");
const QString kDay = QStringLiteral("dd/MM/yyyy");
}  // namespace

frmSearchTax::frmSearchTax(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmSearchTax"));
    setWindowTitle(QStringLiteral("Search Tax"));
    lvwDoc = named<QTreeWidget>(this, QStringLiteral("lvwDoc"));
    lvwDoc->setRootIsDecorated(false);
    lvwDoc->setHeaderLabels({QStringLiteral("Tax Date"), QStringLiteral("AscDate")});
    lvwDoc->setColumnWidth(0, 200);
    // The hidden column carries each day as yyyyMMdd, which serves both for sorting and for
    // reading the chosen day back.
    lvwDoc->setColumnHidden(1, true);
    lvwDoc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwDoc->header()->setSectionsClickable(true);
    cmdOk = WindowBuild::button(this, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    cmdCancel = WindowBuild::button(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(lvwDoc, 1);
    root->addLayout(WindowBuild::buttonRow({cmdOk, cmdCancel}));
    resize(267, 404);
    move(233, 100);
    // A click on the visible header sorts by the hidden column, because dd/MM/yyyy text would
    // order by day of month: 02/01/2024 would come before 15/12/2023, while 20231215 sorts before
    // 20240102.
    connect(lvwDoc->header(), &QHeaderView::sectionClicked, this,
            [this](int) { lvwDoc->sortItems(1, Qt::AscendingOrder); });
    connect(lvwDoc, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The current item is null when the list loses its current row, for instance on clear();
        // m_day then keeps its value.
        if (item)
            m_day = QDate::fromString(item->text(1), QStringLiteral("yyyyMMdd"));
    });
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the list for one product and must run before the dialog is shown. With no days to list,
// the list and Ok are disabled, so Cancel is the button left to use and m_day stays unset.
void frmSearchTax::PopListView(long long prdId)
{
    lvwDoc->clear();
    QList<QDate> days;
    ErrorBox::guard(kStep, [&] { days = ProductTaxHistory::EntryDays(*m_st.gcnMst, m_st.gintNewId, prdId); });
    if (days.isEmpty()) {
        Msg::info(QStringLiteral("There is no Tax Entries for this Product."), QStringLiteral("Search for Voucher"));
        lvwDoc->setEnabled(false);
        cmdOk->setEnabled(false);
        return;
    }
    for (const QDate& d : days)
        new QTreeWidgetItem(lvwDoc, {d.toString(kDay), d.toString(QStringLiteral("yyyyMMdd"))});
    // Presets the first listed day, so that Ok returns a valid date even if no row was ever made
    // current.
    m_day = days.first();
}

frmPrdTax::frmPrdTax(AppState& st, long long prdId, QWidget* parent) : QDialog(parent), m_st(st), m_prdId(prdId)
{
    setObjectName(QStringLiteral("frmPrdTax"));
    setWindowTitle(QStringLiteral("Product Tax"));
    lblPrdName = named<QLabel>(this, QStringLiteral("lblPrdName"));
    dtpDate = WindowBuild::dateField(this, QStringLiteral("dtpDate"));
    dtpDate->setProperty("tag", QStringLiteral("NOENTER"));
    Fg = named<QTableWidget>(this, QStringLiteral("Fg"));
    Fg->setColumnCount(5);
    Fg->setHorizontalHeaderLabels({QStringLiteral("Sr."), QStringLiteral("Tax Name"), QStringLiteral("Tax Rate"),
                                   QStringLiteral("Tax Value"), QStringLiteral("     ")});
    Fg->horizontalHeaderItem(ColRate)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Fg->horizontalHeaderItem(ColValue)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Fg->verticalHeader()->hide();
    Fg->setColumnWidth(ColSr, 40);
    Fg->setColumnWidth(ColName, 300);
    Fg->setColumnWidth(ColRate, 100);
    Fg->setColumnWidth(ColValue, 120);
    // The tax id travels with each row out of sight; cmdSave_Click reads it back from here to tell
    // the lines apart.
    Fg->setColumnHidden(ColTaxId, true);
    Fg->setFont(QFont(QStringLiteral("Verdana")));
    txtGrid = named<QLineEdit>(this, QStringLiteral("txtGrid"));
    txtGrid->setFont(QFont(QStringLiteral("Verdana")));
    cmbAct = named<QComboBox>(this, QStringLiteral("cmbAct"));
    cmbAct->setProperty("tag", QStringLiteral("NOENTER"));
    cmbAct->hide();
    // The combo box stays hidden; its size hint sets the row height of the grid.
    Fg->verticalHeader()->setMinimumSectionSize(cmbAct->sizeHint().height());
    Fg->verticalHeader()->setDefaultSectionSize(cmbAct->sizeHint().height());
    CmdSearch = WindowBuild::button(this, QStringLiteral("Sea&rch"), QStringLiteral("CmdSearch"));
    cmdEdit = WindowBuild::button(this, QStringLiteral("&Edit"), QStringLiteral("cmdEdit"));
    cmdDelete = WindowBuild::button(this, QStringLiteral("&Delete"), QStringLiteral("cmdDelete"));
    cmdSave = WindowBuild::button(this, QStringLiteral("&Save"), QStringLiteral("cmdSave"));
    cmdCancel = WindowBuild::button(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("Product Name :"), lblPrdName);
    top->addRow(QStringLiteral("Date :"), dtpDate);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(Fg, 1);
    root->addLayout(WindowBuild::buttonRow({CmdSearch, cmdEdit, cmdDelete, cmdSave, cmdCancel}));
    resize(550, 323);
    move(100, 133);

    m_grid = new TaxEntryGrid(Fg, txtGrid);
    m_grid->editable = [](int c) { return c == ColRate || c == ColValue; };
    m_grid->numbersOnly = m_grid->editable;
    // A value belongs to a tax, so the Tax Value cell does not open in a row whose hidden tax id
    // is blank.
    m_grid->mayOpen = [this](int row, int column) {
        if (column == ColValue && m_grid->text(row, ColTaxId).trimmed().isEmpty()) {
            Msg::info(QStringLiteral("Please select the tax first."), QStringLiteral("Validation message"));
            return false;
        }
        return true;
    };
    m_grid->accept = [this](int row, int column, const QString& text) { return acceptCell(row, column, text); };
    // Enter steps one column to the right, from Tax Rate (2) to Tax Value (3), and from Tax Value
    // back to Tax Name (1) in the same row.
    m_grid->enterOnGrid = [this](int row, int column) {
        Fg->setCurrentCell(row, column >= ColValue ? ColName : column + 1);
    };
    dtpDate->installEventFilter(this);

    connect(cmdEdit, &QPushButton::clicked, this, &frmPrdTax::cmdEdit_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmPrdTax::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPrdTax::cmdDelete_Click);
    connect(CmdSearch, &QPushButton::clicked, this, &frmPrdTax::CmdSearch_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Keeps the grid in step with the date however it was changed. A day without entries gets
    // blank lines but does not become m_lastDay, so dtpDate_Check can still go back to the day
    // loaded before it.
    connect(dtpDate, &DateField::dateChanged, this, [this](const QDate& d) {
        if (hasEntries(d))
            loadDay();
        else
            blankGrid();
    });

    dtpDate->setDate(QDate::currentDate());
    ErrorBox::guard(kStep, [&] { lblPrdName->setText(MasterLookups::ProductName(m_st, m_prdId, kStep)); });
    setEditing(false);
    // Gives m_lastDay a valid value from the start, even when today has no entries.
    loadDay();
}

// A read that fails is reported by the guard and leaves the answer at false.
bool frmPrdTax::hasEntries(const QDate& day)
{
    bool has = false;
    ErrorBox::guard(kStep, [&] { has = ProductTaxHistory::HasEntries(*m_st.gcnMst, m_st.gintNewId, m_prdId, day); });
    return has;
}

void frmPrdTax::showLines(const QList<ProductTaxHistory::TaxLine>& lines)
{
    // Going through zero rows drops the old cell items, so no text or alignment of the previous
    // day survives.
    Fg->setRowCount(0);
    Fg->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const ProductTaxHistory::TaxLine& l = lines[r];
        // A line that is not yet saved shows a plain 0 instead of a formatted amount.
        const auto amount = [&l](double v) { return l.saved ? LibFun01::FormatAmount(v) : QStringLiteral("0"); };
        m_grid->setText(r, ColSr, QString::number(r + 1));
        m_grid->setText(r, ColName, l.taxName);
        m_grid->setText(r, ColRate, amount(l.rate));
        m_grid->setText(r, ColValue, amount(l.value));
        m_grid->setText(r, ColTaxId, QString::number(l.taxId));
        // The cells need their items before they can be aligned, so this follows the setText
        // calls.
        for (int c : {ColRate, ColValue})
            Fg->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Shows the tax kinds with no amounts for a new day. It leaves the editing state alone, so
// dtpDate_Check can switch editing on before calling it.
void frmPrdTax::blankGrid()
{
    QList<ProductTaxHistory::TaxLine> lines;
    ErrorBox::guard(kStep, [&] { lines = ProductTaxHistory::BlankDay(*m_st.gcnDatSet); });
    showLines(lines);
}

// Reads the day in dtpDate again and drops back to viewing, so unsaved changes in the grid are
// replaced. Save and Delete finish with it to show what is stored.
void frmPrdTax::loadDay()
{
    m_lastDay = dtpDate->date();
    QList<ProductTaxHistory::TaxLine> lines;
    ErrorBox::guard(kStep, [&] {
        lines = ProductTaxHistory::LoadDay(*m_st.gcnMst, *m_st.gcnDatSet, m_st.gintNewId, m_prdId, m_lastDay);
    });
    showLines(lines);
    setEditing(false);
}

void frmPrdTax::setEditing(bool editing)
{
    // The date is locked during editing, so that the lines typed for one day are not saved under
    // another.
    dtpDate->setEnabled(!editing);
    Fg->setEnabled(editing);
    cmdEdit->setEnabled(!editing);
    cmdDelete->setEnabled(!editing);
    cmdSave->setEnabled(editing);
}

// Returns true when the day was loaded or the user agreed to add entries, and false when the old
// date was put back. In the second case editing is already on and the focus is in the grid.
bool frmPrdTax::dtpDate_Check(const QString& question)
{
    if (hasEntries(dtpDate->date())) {
        loadDay();
        return true;
    }
    if (Msg::ask(question, QStringLiteral("Question"))) {
        // Editing comes first, since a disabled grid cannot take the focus.
        setEditing(true);
        blankGrid();
        Fg->setFocus();
        Fg->setCurrentCell(0, ColRate);
        return true;
    }
    // Going back to the last loaded day also runs the dateChanged handler, which refills the grid
    // for it.
    dtpDate->setDate(m_lastDay);
    dtpDate->setFocus();
    return false;
}

bool frmPrdTax::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dtpDate && event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            // Takes over what was typed before the check, which reads the date and not the text.
            dtpDate->acceptInput();
            // After a yes to the question the date field is disabled and the grid has the focus,
            // so moving on to the next widget is right only while the field is still enabled.
            if (dtpDate_Check(QStringLiteral("Do you want to add tax entries for this date?")) && dtpDate->isEnabled())
                focusNextChild();
            // The key is used up here, so Enter in the date field does not also press the dialog's
            // default button.
            return true;
        }
    }
    // Opening a popup such as the calendar takes the focus too, but is not leaving the field. A
    // field disabled by setEditing is skipped for the same reason.
    if (watched == dtpDate && event->type() == QEvent::FocusOut && dtpDate->isEnabled() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Waits for the event loop, because the new focus widget is known only once the focus
        // change is complete.
        QTimer::singleShot(0, this, [this] {
            const QWidget* to = QApplication::focusWidget();
            // No question is asked when the user goes to Cancel, returns to the date, is already
            // editing, or moves to another window.
            if (to == cmdCancel || to == dtpDate || !dtpDate->isEnabled() || !to || to->window() != this)
                return;
            dtpDate_Check(QStringLiteral("Do you want to add rate entries for this date?"));
        });
    }
    return QDialog::eventFilter(watched, event);
}

// Rate and value exclude each other within a row: typing 5 as the rate sets the value to 0, and
// the other way round. Typing 0 leaves the other cell as it is, and empty text changes nothing.
bool frmPrdTax::acceptCell(int row, int column, const QString& text)
{
    if (text.isEmpty())
        return true;
    const double v = LibFun01::Val(text);
    if (v > 0)
        m_grid->setText(row, column == ColRate ? ColValue : ColRate, QStringLiteral("0"));
    m_grid->setText(row, column, LibFun01::FormatAmount(v));
    Fg->setCurrentCell(row, column == ColRate ? ColValue : ColName);
    return true;
}

void frmPrdTax::cmdEdit_Click()
{
    setEditing(true);
    Fg->setFocus();
}

void frmPrdTax::cmdSave_Click()
{
    const QDate day = dtpDate->date();
    // Both ends of the financial year are allowed; a day outside it is refused before anything is
    // written.
    if (day < m_st.gdtFrDate || day > m_st.gdtToDate) {
        Msg::info(QStringLiteral("Out of financial year"), QStringLiteral("Validation Message"));
        return;
    }
    QList<ProductTaxHistory::TaxLine> lines;
    for (int r = 0; r < Fg->rowCount(); ++r)
        lines.append({m_grid->text(r, ColTaxId).toInt(), m_grid->text(r, ColName),
                      LibFun01::Val(m_grid->text(r, ColRate)), LibFun01::Val(m_grid->text(r, ColValue)), false});
    // If saving fails the method stops here, so editing stays on and the typed lines remain in the
    // grid.
    if (!ErrorBox::guard(kStep, [&] {
            ProductTaxHistory::SaveDay(*m_st.gcnMst, m_st.gintNewId, m_st.gintLocId, m_prdId, day, lines);
        }))
        return;
    loadDay();
}

void frmPrdTax::cmdDelete_Click()
{
    if (!Msg::ask(QStringLiteral("Are you sure to Delete the Tax Entries?"), QStringLiteral("Confirmation Message")))
        return;
    const QDate day = dtpDate->date();
    ErrorBox::guard(kStep, [&] { ProductTaxHistory::DeleteDay(*m_st.gcnMst, m_st.gintNewId, m_prdId, day); });
    loadDay();
}

void frmPrdTax::CmdSearch_Click()
{
    frmSearchTax search(m_st, this);
    search.PopListView(m_prdId);
    // A set onSearch takes the place of exec() and has to accept the dialog itself for its day to
    // be used.
    if (onSearch)
        onSearch(search);
    else
        search.exec();
    if (search.result() == QDialog::Accepted && search.chosenDay().isValid())
        dtpDate->setDate(search.chosenDay());
    // Runs after Cancel as well, and reloads the day even when the chosen date equals the one
    // already shown.
    if (hasEntries(dtpDate->date()))
        loadDay();
}
