// The lines of the two older sales bill windows over each window's own line
// type: the column list, the lines with the empty entry row kept last, the
// grid's walk, and the steps that fill, change and drop a line and take a
// line list's choice.
#pragma once

#include "core/ui/EntryGridModel.h"
#include "sales/ui/BillGridColumns.h"
#include "sales/ui/SalesBillWindow.h"

#include "core/ui/FocusStyle.h"
#include "core/ui/LibProc01.h"
#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>

template <class L>
class SalesBillLines : public SalesBillWindow {
public:
    using Line = L;
    using Field = TradeLines::FieldOf<L>;

    // A grid column: its heading, the line's field, its editing kind (0 text,
    // 1 number, 2 list, 3 read-only, 4 date) and whether it shows an amount.
    struct Column {
        QString heading;
        Field field;
        int kind;
        bool amount;
    };
    struct LinesState : BillState {
        QList<L> lines;  // the last is the empty entry row
    };

    const QList<Column>& columns() const { return m_cols; }
    int column(Field f) const
    {
        for (int i = 0; i < m_cols.size(); ++i)
            if (m_cols[i].field == f)
                return i;
        return -1;
    }

    // A cell's text committed into its line by the bill's rules.
    bool commitCell(int row, int col, const QString& text) override
    {
        L* l = lineAt(row, col);
        return l && commitTo(*l, row, m_cols[col].field, text);
    }

protected:
    SalesBillLines(AppState& st, LinesState& s, Texts texts, QList<Column> cols, Field afterCodeField, QWidget* parent)
        : SalesBillWindow(st, s, std::move(texts), parent), m_cols(std::move(cols)), m_afterCode(afterCodeField),
          m_lines(s)
    {
    }

    // The window made and opened: built, its lists read, an empty bill at
    // its defaults, the boxes of the settings that are missing, then the
    // bill a drill-down handed over.
    virtual void build() = 0;
    virtual void fillLists() = 0;
    void openBill(const QList<Msg::Box>& missing = {})
    {
        build();
        m_busy = true;
        fillLists();
        setLines({});
        LibProc01::ClearDisableCtrls(this);
        setDefaults();
        m_busy = false;
        for (const Msg::Box& b : missing)
            Msg::show(b);
        openHanded();
    }

    // The grid over the lines, the code and name columns first to take input.
    void makeLineGrid()
    {
        m_grid = new EntryGridModel<L>(BillGridColumns<L>(m_cols, Field(&L::sr)), 1, 2, this);
        makeGrid(m_grid);
        m_gridFirstCol = 1;
        m_gridKind.enterCellFocusesGrid = true;
    }
    // The columns of those fields hidden.
    void hideColumns(std::initializer_list<Field> fields)
    {
        for (Field f : fields)
            Fg->setColumnHidden(column(f), true);
    }

    // The grid's editors kept from Enter's walk, the lists hidden, the rows
    // as high as a list and the columns as wide as their headings.
    void styleGrid(std::initializer_list<QWidget*> editors, std::initializer_list<QWidget*> lists)
    {
        for (QWidget* w : editors)
            w->setProperty("tag", QStringLiteral("NOENTER"));
        for (QWidget* w : lists)
            w->hide();
        Fg->verticalHeader()->setDefaultSectionSize(cmbPrd->sizeHint().height());
        FocusStyle::cursorOnlyWithFocus(Fg, QColor(192, 255, 255));
        WindowBuild::widenToHeadings(Fg);
    }

    // A line field edited in a list: the list and the line's id it shows.
    struct LineList {
        Field field;
        QComboBox* list;
        Field id;
    };
    QList<LineList> m_lineLists;
    QList<QComboBox*> lineListBoxes() const
    {
        QList<QComboBox*> out;
        for (const LineList& x : m_lineLists)
            out << x.list;
        return out;
    }
    // A key on a list field's cell opens its list (the unit list read for the
    // line's product first); false when the column is no list's.
    bool openLineList(const L& l, int col, int key, const QString& cell)
    {
        for (const LineList& x : m_lineLists) {
            if (x.field != m_cols[col].field)
                continue;
            if (x.list == CboUnit1)
                fillUnits(l.prdId());
            openList(x.list, key, cell, x.id.get(l));
            return true;
        }
        return false;
    }

    // A stored bill's lines shown, each line's tax type named from taxTypes
    // (none keeps the names), the bill open for printing.
    void showLoaded(QList<L> lines, const QComboBox* taxTypes)
    {
        if (taxTypes)
            for (L& l : lines)
                l.taxType = LineTaxKind::Of(taxTypes->itemText(taxTypes->findData(int(l.taxCode.value_or(0)))));
        setLines(std::move(lines));
        CmdPrint->setEnabled(true);
        Fg->setEnabled(true);
    }

    bool numberColumn(int col) const override { return col >= 0 && col < m_cols.size() && m_cols[col].kind == 1; }
    int lineCount() const override { return m_lines.lines.size(); }
    // The lines without the entry row.
    QList<L> typedLines() const { return m_lines.lines.mid(0, m_lines.lines.size() - 1); }

    void setLines(QList<L> lines)
    {
        lines.append(L{});
        m_lines.lines = std::move(lines);
        m_grid->viewRows(&m_lines.lines);
    }
    void lineChanged(int row)
    {
        m_grid->rowsChanged(row);
        m_lines.intFooterEdit = TradeFooter::None;
        CalNet();
    }
    void dropLine(int row) override
    {
        if (row < 0 || row >= m_lines.lines.size() - 1)
            return;
        m_lines.lines.removeAt(row);
        m_grid->refresh(Fg, m_gridMoving);
        CalNet();
    }
    // The line filled for the product by the bill's rules; false when the
    // product is missing.
    virtual bool fillProduct(L& l, long long prdId) = 0;
    bool fillLine(int row, long long prdId) override
    {
        bool filled = false;
        step(QStringLiteral("Validating "), [&] { filled = fillProduct(m_lines.lines[row], prdId); });
        if (!filled)
            return false;
        if (m_lines.lines.last().isProduct())
            m_lines.lines.append(L{});
        m_grid->refresh(Fg, m_gridMoving);
        lineChanged(row);
        return true;
    }

    // The line at a cell; none outside the lines and columns.
    L* lineAt(int row, int col)
    {
        if (row < 0 || row >= m_lines.lines.size() || col < 0 || col >= m_cols.size())
            return nullptr;
        return &m_lines.lines[row];
    }
    // The cursor's cell and its line while a bill is entered; no line
    // elsewhere.
    struct Entered {
        int row = 0;
        int col = 0;
        L* line = nullptr;
    };
    Entered enteredCell()
    {
        if (!editing())
            return {};
        const int row = gridRow();
        const int col = gridCol();
        return {row, col, lineAt(row, col)};
    }
    virtual bool commitTo(L& l, int row, Field field, const QString& text) = 0;
    // The column Enter goes on to from col: the next shown one that takes
    // input; the column count when there is none.
    int nextInputColumn(int col) const
    {
        int next = col + 1;
        while (next < m_cols.size() && (m_cols[next].kind == 3 || Fg->isColumnHidden(next)))
            ++next;
        return next;
    }
    // Delete on a line's code or name removes it, when the user agrees.
    void Fg_KeyDown() override
    {
        if (!editing())
            return;
        const int row = gridRow();
        const int col = gridCol();
        if (row < 0 || row >= m_lines.lines.size() - 1 || col < 0 || col >= m_cols.size() ||
            !m_lines.lines[row].isProduct())
            return;
        if (m_cols[col].field == &L::code || m_cols[col].field == &L::name)
            askDeleteLine([this, row] { dropLine(row); });
    }
    // A product found by its code is named already: on to its next field.
    int afterCode(int row, int col) const override
    {
        return m_cols[col].field == &L::code && row < m_lines.lines.size() && m_lines.lines[row].isProduct()
                   ? column(m_afterCode)
                   : -1;
    }

    // Enter in a list editor: the product list fills the line, another list
    // puts its choice into the line (listTaken); the cursor goes on after it.
    bool listEnter(QComboBox* list) override
    {
        m_lines.blnEnterPressed = true;
        const int row = gridRow();
        const int col = gridCol();
        if (row >= m_lines.lines.size())
            return true;
        if (list == cmbPrd) {
            const QString text = cmbPrd->currentText();
            const long long prdId = listedProduct();
            if (prdId <= 0)
                return prdId == 0;
            if (!productAllowed(row, prdId)) {
                m_lines.blnEnterPressed = false;
                return false;
            }
            hideEditor(cmbPrd);
            fillLine(row, prdId);
            productListed(row, col, text);
            return true;
        }
        if (!listTaken(list, m_lines.lines[row])) {
            m_lines.blnEnterPressed = false;
            return false;
        }
        hideEditor(list);
        lineChanged(row);
        moveTo(row, col + 1);
        return true;
    }
    // Whether the product picked from the list may go on that line.
    virtual bool productAllowed(int /*row*/, long long /*prdId*/) { return true; }
    // After the product list filled the line: the cursor moved on.
    virtual void productListed(int row, int col, const QString& listed) = 0;
    // The choice of a line list (not the product's) into the line; false
    // refuses it and keeps the list open.
    virtual bool listTaken(QComboBox* list, L& l) = 0;
    // The line's godown list chosen: false with the box when nothing is.
    static bool godownChosen(QComboBox* list)
    {
        if (list->currentIndex() >= 0)
            return true;
        Msg::show({QString(), QStringLiteral("Please Select Godown"), Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }

    QList<Column> m_cols;
    EntryGridModel<L>* m_grid = nullptr;

private:
    const Field m_afterCode;
    LinesState& m_lines;
};
