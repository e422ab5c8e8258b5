/*
 * Loads the LBT rates into an editable grid and saves the grid back as a whole. The last row is
 * always treated as the entry row: load adds it, AddFGRow adds the next one once it is complete,
 * and gridRates leaves it out. Cell edits pass through acceptCell, which checks and formats them
 * before the row count may grow. Nothing is stored until cmdOk_Click.
 */
#include "tax/ui/frmSetLBT.h"

#include "core/LXDate.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "tax/ui/TaxEntryGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {
const QString kDate = QStringLiteral("dd/MMM/yyyy");

// Uses the C locale so month names stay English on any system, as in 01/Apr/2024; gridRates parses
// with the same locale and format, and the two must change together.
QString dateText(const QDate& d) { return QLocale::c().toString(d, kDate); }

// Runs f and reports a database error under the given label; a false result tells the caller to
// stop.
template <class F>
bool guarded(const QString& label, F&& f)
{
    return ErrorBox::guardWith(std::forward<F>(f), [&label](const DbError& e) {
        Msg::info(e.userText(label, DbError::Form::Described), QStringLiteral("Information Message"));
    });
}
}  // namespace

frmSetLBT::frmSetLBT(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("frmSetLBT"), QStringLiteral("Setting LBT"), OnClose::Delete, Qt::Window)
{
    fg = named<QTableWidget>(this, QStringLiteral("fg"));
    fg->setColumnCount(4);
    fg->setHorizontalHeaderLabels(
        {QStringLiteral("Sr."), QStringLiteral("Date"), QStringLiteral("VAT Rate"), QStringLiteral("LBT Rate")});
    fg->verticalHeader()->hide();
    fg->setColumnWidth(ColSr, 40);
    fg->setColumnWidth(ColDate, 160);
    fg->setFont(QFont(QStringLiteral("Verdana")));
    txtGrid = named<QLineEdit>(this, QStringLiteral("txtGrid"));
    txtGrid->setFont(QFont(QStringLiteral("Verdana")));
    cmdOk = WindowBuild::button(this, QStringLiteral(">>  &Save"), QStringLiteral("cmdOk"));
    cmdcancel = WindowBuild::closeButton(this, QStringLiteral("X  &Cancel"), QStringLiteral("cmdcancel"));
    root->addWidget(fg, 1);
    addCommands({cmdOk, cmdcancel});
    resize(404, 391);
    move(17, 0);

    m_grid = new TaxEntryGrid(fg, txtGrid);
    m_grid->editable = [](int c) { return c >= ColDate && c <= ColLbt; };
    m_grid->numbersOnly = [](int c) { return c == ColLbt; };
    m_grid->accept = [this](int row, int column, const QString& text) { return acceptCell(row, column, text); };
    // Enter on VAT Rate goes to the date of the next row if there is one; in the last row it goes
    // on to LBT Rate.
    m_grid->enterOnGrid = [this](int row, int column) {
        if (column == ColVat && row + 1 < fg->rowCount())
            fg->setCurrentCell(row + 1, ColDate);
        else if (column < ColLbt)
            fg->setCurrentCell(row, column + 1);
    };
    connect(cmdOk, &QPushButton::clicked, this, &frmSetLBT::cmdOk_Click);
    load();
}

// The cells start at the date, without the serial number, so column 1 takes cells[0]. Missing
// cells become empty text, which is how an empty list makes a blank entry row.
void frmSetLBT::appendRow(const QStringList& cells)
{
    const int r = fg->rowCount();
    fg->insertRow(r);
    m_grid->setText(r, ColSr, QString::number(r + 1));
    for (int c = ColDate; c <= ColLbt; ++c) {
        m_grid->setText(r, c, cells.value(c - 1));
        if (c != ColDate)
            fg->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void frmSetLBT::load()
{
    fg->setRowCount(0);
    QList<LocalBodyTax::Rate> rates;
    ErrorBox::guardWith([&] { rates = LocalBodyTax::ReadRates(*m_st.gcnSet); },
                        [](const DbError& e) {
                            Msg::show({QStringLiteral("Informative message"),
                                       e.userText(QString(), DbError::Form::Described).trimmed(), Msg::Icon::Warning,
                                       Msg::Ok, Msg::Ok});
                        });
    for (const LocalBodyTax::Rate& r : rates)
        appendRow({dateText(r.date), LibFun01::FormatAmount(r.vatRate), LibFun01::FormatAmount(r.lbtRate)});
    // Added even when no rates were read, so the grid has at least one row and the cell selected
    // next exists.
    appendRow({});
    fg->setCurrentCell(0, ColDate);
}

// Adds a new entry row only when the last one has a date and two rates other than zero. Until then
// it stays the entry row and is not saved, so a row with an LBT rate of 0 at the bottom is left
// out.
void frmSetLBT::AddFGRow(int editedRow)
{
    const int last = fg->rowCount() - 1;
    if (m_grid->text(last, ColDate).isEmpty() || m_grid->text(last, ColVat).isEmpty() ||
        m_grid->text(last, ColLbt).isEmpty())
        return;
    if (LibFun01::Val(m_grid->text(last, ColVat)) == 0 || LibFun01::Val(m_grid->text(last, ColLbt)) == 0)
        return;
    appendRow({});
    m_grid->setText(last + 1, ColSr, QString::number(editedRow + 2));
}

bool frmSetLBT::acceptCell(int row, int column, const QString& text)
{
    if (column == ColDate) {
        // Clearing a date has two meanings: in the entry row it fills in the day twelve months
        // from today, in any other row it removes that row.
        if (text.isEmpty()) {
            if (row == fg->rowCount() - 1)
                m_grid->setText(row, ColDate, dateText(QDate::currentDate().addMonths(12)));
            else
                fg->removeRow(row);
            // Returns before the steps below, since after a removal the row index points to a
            // different row or none.
            return true;
        }
        const QString date = LXDate::ParseMonthYear(text);
        // The parser reports bad input with the text ERROR; the cell is then refused and keeps its
        // old date.
        if (date == QLatin1String("ERROR"))
            return false;
        m_grid->setText(row, ColDate, date);
    } else {
        const double v = LibFun01::Val(text);
        // Negative rates are refused; zero is accepted, but keeps AddFGRow from adding a row
        // below.
        if (v < 0)
            return false;
        m_grid->setText(row, column, LibFun01::FormatAmount(v));
    }
    AddFGRow(row);
    if (column < ColLbt)
        fg->setCurrentCell(row, column + 1);
    return true;
}

QList<LocalBodyTax::Rate> frmSetLBT::gridRates() const
{
    QList<LocalBodyTax::Rate> out;
    // Stops one short of the end to skip the entry row: a grid of 4 rows gives 3 rates.
    for (int r = 0; r + 1 < fg->rowCount(); ++r)
        out.append({QLocale::c().toDate(m_grid->text(r, ColDate), kDate), LibFun01::Val(m_grid->text(r, ColVat)),
                    LibFun01::Val(m_grid->text(r, ColLbt))});
    return out;
}

void frmSetLBT::cmdOk_Click()
{
    // When saving fails the window stays open with the grid unchanged, so the user can try again.
    if (!guarded(QStringLiteral("SaveData"),
                 [&] { LocalBodyTax::SaveRates(*m_st.gcnSet, m_st.gintNewId, gridRates()); }))
        return;
    Msg::show({QString(), QStringLiteral("save setting"), Msg::Icon::None, Msg::Ok, Msg::Ok});
    close();
}
