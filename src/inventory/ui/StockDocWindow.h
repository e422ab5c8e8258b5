// What the stock document windows (the transfer and the stock adjustment)
// share on the trade document frame: the product list over the grid and its
// keys, the event filter of their header fields, the removal of a line from
// the keyboard and the Delete command.
#pragma once

#include "trade/ui/TradeDocWindow.h"
#include "core/ui/WidgetsFwd.h"

#include <functional>

class QAbstractItemModel;
class QKeyEvent;

class StockDocWindow : public TradeDocWindow {
    Q_OBJECT
public:
    using TradeDocWindow::TradeDocWindow;

    QComboBox* cmbPrd = nullptr;
    // The kind's print dialog of the document requested, shown or saved
    // (tests replace it).
    std::function<void(const PrintRequest& request)> printDialog;

    void CmdCancel_Click();

protected:
    // A new document is entered through the frame's new command; New while
    // Save is on marks the document new; a search puts a stored number back.
    void enterNew() override;
    void newClicked() override;
    void beforeSearch() override;
    // The empty window, the focus in the prefix.
    void toIdle();
    // The commands of a stored document shown on.
    void shownCommandsOn();
    // A stored document shown with the window busy: its id, number and date,
    // then `rest` (the kind's own fields and lines), then its commands on
    // (a name apart from the frame's showStored, which also reads).
    void showStockDoc(long long trnId, const QString& prefix, long long docNo, const QDate& date,
                      const std::function<void()>& rest);
    // Print: the stored number back, then the print dialog of the shown
    // document with its amount in words.
    void printShown(const QString& amtWords = QString());
    // Save and print: the print dialog of the document saved (m_saved), when it was.
    void printSaved(bool saved);
    PrintRequest m_saved;  // the print of the document the last save committed

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The Delete key on a line's code or name: the question, then the line goes.
    void Fg_KeyDown() override;
    // A key on the grid: none while a stored document is shown and not being
    // edited; else the kind's lineKey on a line's cell.
    void Fg_KeyPress(int key) final;
    virtual void lineKey(int row, int col, int key) = 0;
    bool listEditorEvent(QObject* watched, QEvent* event) override { return listEditorKeys(watched, event); }

    // The product named in cmbPrd, taken with Enter.
    virtual void productByName() = 0;
    // Whether the line of a grid row holds a product; that line removed.
    virtual bool lineHasProduct(int row) const = 0;
    virtual void removeLine(int row) = 0;
    // The check of an edited cell of a line; it writes the cell and what follows.
    virtual bool validCell(int row, int col, const QString& text) = 0;
    virtual int lineCount() const = 0;
    // The text editor's Enter: the column's check (run on an empty text
    // too, which keeps the cell as it was), the editor hidden when it
    // passes. True when the line takes the text and the cursor moves on;
    // false when the editor stays open, the text was empty or the code
    // removed the line. `committed` is the kind's committed mark.
    bool commitText(bool& committed);
    // The code typed in a line's code cell. Empty: `clear` empties the
    // line's product and the line goes unless it is the entry row. Else the
    // product of that code goes to `fill`, or the message says there is none
    // (false: the editor stays). `committed` ends false either way.
    bool codeTyped(int row, const QString& text, bool& committed, const std::function<void()>& clear,
                   const std::function<void(long long prdId)>& fill);
    // The expiry editor's Enter: its date as the line's expiry text
    // (dd/MMM/yyyy; none when empty) through `put`, the editor hidden. True
    // when a date was taken and the cursor moves on.
    bool commitExpiry(bool& committed, const std::function<void(int row, const QVariant& expiry)>& put);
    // A key on a header field (a list for its line box) the kind takes itself.
    virtual bool fieldKey(QObject* /*field*/, QKeyEvent* /*ke*/) { return false; }
    // A header field got the focus.
    virtual void fieldFocusIn(QObject* /*field*/) {}

    // The head row both kinds start with: the prefix, the number with its up
    // and down buttons, and the date; the kind adds its own fields after it.
    QHBoxLayout* numberHead();
    // The line grid over the model, its first column the code, Enter on a
    // cell focusing the grid, the hidden columns and the rest widened to their
    // headings; the product list over it (cmbPrd) and the unit list editable
    // without inserting; the grid and its editors take no Enter as Tab.
    void makeStockGrid(QAbstractItemModel* model, int codeCol, std::initializer_list<int> hidden);
    // The window laid out: the head row over the grid over the commands, what
    // the kind puts at their right after a stretch; the tab order through the
    // fields; the header lists dropping down, the number, the date, the lists
    // and the product list watched, then the grid and its list editors.
    void layOutStock(QHBoxLayout* head, std::initializer_list<QPushButton*> commands,
                     std::initializer_list<QWidget*> footRight, const QList<QWidget*>& tabOrder,
                     std::initializer_list<QComboBox*> lists);
    // The document the opener handed (OpenRequest::openId) shown through `show`
    // (false when it was not), the browse then closed; the id used up.
    void showHanded(const std::function<bool(long long)>& show);

    // The commands of an empty window on, the editors over the grid hidden.
    void resetCommands();
    // The product of the name typed in cmbPrd; 0 after the message when the
    // master has none.
    long long productOfName(const QString& text);

    // Delete: the password, the stored number back and `may` (before the
    // password where numberFirst), the question, then `remove` in its step
    // (false: refused, the document stays). When the document went, the
    // window is empty and the series is read again.
    void deleteShown(const QString& question, bool numberFirst, const std::function<bool()>& may,
                     const std::function<bool()>& remove);

    // The lines below a row move up a row, their line numbers staying where
    // they were; the entry row is never removed. False when nothing moved.
    template <class Line, class Sr>
    static bool removeRow(QList<Line>& lines, int row, Sr sr)
    {
        if (row < 0 || row >= lines.size() - 1)
            return false;
        for (int r = row; r + 1 < lines.size(); ++r) {
            const auto kept = sr(lines[r]);
            lines[r] = lines[r + 1];
            sr(lines[r]) = kept;
        }
        lines.removeLast();
        return true;
    }
};
