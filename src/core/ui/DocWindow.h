// The frame every document window stands on: prefix and number with the
// series buttons, the date and the command bar; numbering, browsing, the
// search and the header's keys live here once. A window adds its fields,
// grid and footer, the reads of its documents and its kind hooks.
#pragma once

#include "core/AppState.h"
#include "core/DocFrame.h"
#include "core/ui/DocSteps.h"
#include "core/ui/LeaveChecks.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>
#include <functional>

class QAbstractItemModel;
class QModelIndex;
class QCloseEvent;
class DateField;
class QKeyEvent;

class DocWindow : public QWidget {
    Q_OBJECT
public:
    // The texts and ways of a kind of window.
    struct Texts {
        QString errorTitle;  // the title of a failed step's box
        QString upLabel = QStringLiteral("Up Click ");
        QString downLabel = QStringLiteral("Down Click");
        QString lastMsg = QStringLiteral("Last Bill of the series");
        QString firstMsg = QStringLiteral("First Bill of the series");
        QString noRecordsMsg = QStringLiteral("No records");
        QString noRecordsTitle = QStringLiteral("Search Bill");
        QString addNewMsg;  // asked for a number not in the series
        QString addNewTitle = QStringLiteral("Question");
        bool wrapUp = true;             // up from the last of the series opens on the first
        bool numberWithoutDoc = false;  // a refused new number stays when no document is shown
        bool askOnClose = false;        // the title bar's close asks as Close does, typed or not
        QString exitMsg;                // the close question; empty: the shared one
    };

    DocWindow(AppState& st, DocFrame::State& frame, Texts texts, QWidget* parent = nullptr);

    // Commands of the frame.
    // New: the next number of the prefix, looked up as if typed.
    void CmdNew_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void CmdSearch_Click();
    // Close: asked first.
    void closeAsked();
    // Field checks of the number bar; false keeps the focus there.
    bool ValidatePrefix();
    bool ValidateDocNo();

    // The document search over the window's kind: the id picked, 0 when
    // cancelled; tests replace it.
    std::function<long long(int docId)> searchDoc;

    // --- controls the window creates and lays out
    QLineEdit* TxtDocPrefix = nullptr;
    QLineEdit* TxtDocNo = nullptr;
    DateField* DTPDate = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* CmdNew = nullptr;
    QPushButton* CmdEdit = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* CmdsavePrint = nullptr;
    QPushButton* CmdDelete = nullptr;
    QPushButton* CmdSearch = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* CmdClose = nullptr;
    // The line grid and the editors laid over its cells (makeGrid).
    QTableView* Fg = nullptr;
    QLineEdit* txtGrid = nullptr;
    QComboBox* CboUnit1 = nullptr;
    DateField* DTPFgDate = nullptr;
    QComboBox* cboTaxType = nullptr;

    // Grid text of a cell (row from 0, the first line) and the column layout.
    QString cellText(int row, int col) const;
    int columnWidth(int col) const;
    QString columnHeader(int col) const;

protected:
    // The grid over the model (its columns by number; column 0 the line's
    // number) with its editors.
    void makeGrid(QAbstractItemModel* model);
    // The grid's and its editors' events handed to gridEvent and
    // Fg_EnterCell, once the window's grid controls are all made.
    void watchGrid();
    // The grid's cursor: the row and column (the code column when none).
    int gridRow() const;
    int gridCol() const;
    // Moves the cursor, kept inside the lines.
    void setGridCell(int row, int col);
    // The text editor opened over the current cell for a key, seeded from
    // the cell (numbers: a typed digit replaces it); nothing on a hidden
    // column or for Backspace on an empty cell.
    void openTextEditor(int key, bool numbers);
    // An editor opened over the current cell, and closed.
    void placeEditor(QWidget* editor);
    void hideEditor(QWidget* editor);
    int m_gridFirstCol = 0;     // the first column the cursor may stand on
    bool m_gridMoving = false;  // the window moves the grid's cursor itself

    // The events of the grid and its editors: the grid's keys, the check of
    // the line left, Enter and the number keys in the text editor, Enter in
    // the date editor, an editor left without Enter; Esc cancels an editor's
    // edit (on the grid it closes the window, as in the header). True: the
    // event is taken.
    bool gridEvent(QObject* watched, QEvent* event);
    // The cursor entered a cell: the text editor closes and the line left is
    // checked (the cursor goes back to it when refused).
    void Fg_EnterCell(const QModelIndex& current, const QModelIndex& previous);
    // The focus went from the grid or an editor to another control of the
    // window (checkWhenEditorsLeft): the line is checked, the grid kept on a refusal.
    void gridGroupLeft(QWidget* from, QWidget* to);

    // The ways of a kind's grid.
    struct GridKind {
        // Entering a cell closes the open text editor handing the focus to
        // the grid first (else the editor is only hidden).
        bool enterCellFocusesGrid = false;
        // The line is checked when the focus leaves the grid or one of its
        // editors for another control of the window (else only when the
        // grid itself loses it).
        bool checkWhenEditorsLeft = false;
        // The text editor left without Enter hands the focus back to the grid.
        bool textEditorLeftFocusesGrid = true;
        // Editors of the kind's own laid over the grid's cells.
        QList<QWidget*> editors;
    };
    GridKind m_gridKind;
    // The grid or one of its editors (or a part of one).
    bool inGrid(const QWidget* w) const;
    bool m_gridLeaving = false;  // the focus left the grid and its line is being checked
    QList<QWidget*> m_pageDownFields;

    // The kind's grid hooks.
    virtual void Fg_KeyPress(int /*key*/) {}
    virtual void Fg_KeyDown() {}
    virtual void txtGrid_Enter() {}
    virtual void DTPFgDate_Enter() {}
    // The line check of a row that is left; false keeps the cursor on it.
    virtual bool checkGridRow(int /*row*/) { return true; }
    // Whether the column's text editor takes numbers only.
    virtual bool numberColumn(int /*col*/) const { return false; }
    // Enter was pressed in an editor: its losing the focus keeps it.
    virtual bool editorKeyed() const { return false; }
    // The grid took the focus.
    virtual void gridFocusIn() {}
    // The cursor entered a cell that it does not rest on and was moved on
    // (true: nothing more to do).
    virtual bool gridCellSkipped(const QModelIndex& /*current*/, const QModelIndex& /*previous*/) { return false; }
    // The cursor entered a row, before its line check, and after it.
    virtual void gridRowEntered(int /*row*/) {}
    virtual void gridCellEntered() {}
    // The events of the list editors (unit and tax type).
    virtual bool listEditorEvent(QObject* /*watched*/, QEvent* /*event*/) { return false; }
    // The list editors' keys, for a kind whose listEditorEvent hands them
    // here: no apostrophe; Enter takes the entry moved to in the dropped list
    // (always in the tax types), else the typed text, and runs
    // listEditor_Enter; a key typed in the dropped unit list goes into its
    // text. The unit list closes when it loses the focus, the tax-type list
    // only through its Enter.
    bool listEditorKeys(QObject* watched, QEvent* event);
    virtual void listEditor_Enter(QComboBox* /*list*/) {}
    // The list editors' typed text and dropped views reach the window too.
    void watchListEditors();
    // The date editor opened over the current cell for a key, seeded from
    // the cell; nothing for Backspace on an empty cell.
    void openDateEditor(int key);

    // Page Down in one of these header fields goes to the grid's first free
    // line (headerPageDown, from the window's event filter).
    void pageDownToLines(const QList<QWidget*>& fields);
    bool headerPageDown(QObject* watched, QEvent* event);
    // The focus on the grid's first free line at the column given (Page Down:
    // the code), the line seen from its first columns; false when there is
    // none or the grid is off.
    bool focusFreeLine(int col);
    // The first line without a product; -1 when none.
    virtual int firstFreeLine() const { return -1; }
    int m_gridCodeCol = 1;
    int m_gridNameCol = 2;

    // A failed step shows label + number and description under the kind's
    // title and the window goes on.
    template <class F>
    bool step(const QString& label, F&& f) const
    {
        return DocSteps::stepTitled(label, m_texts.errorTitle, DbError::Form::Numbered, std::forward<F>(f));
    }

    void closeEvent(QCloseEvent* e) override;
    // The close question of the kind; true for Yes.
    bool askExit() const;
    void browse(bool up);
    // The document on screen dropped (Cancel): the window emptied, its
    // fields disabled, the defaults in, no browse set.
    void dropDoc();
    // Cancel: the document dropped, no new one begun, the focus on the field given.
    void cancelDoc(QWidget* focus);
    // The window back to its empty view (after a save or a delete): every
    // field cleared and disabled, the kind's defaults in, no number looked
    // up; the focus on the field given, if any.
    void toEmptyView(QWidget* focus = nullptr);
    // Edit's frame part for a kind checked by the user's right alone: with a
    // document shown and the right, it is opened for editing with the editors
    // given hidden and the focus on the date (a failed read reported under
    // the label); false when refused.
    bool openShownForEdit(std::initializer_list<QWidget*> hidden, const QString& label = QStringLiteral("Edit Click "));
    // The document shown opened for editing: every field enabled but the
    // number bar, the series buttons, the commands and the kind's own
    // (off); the editors given hidden; the number put back as stored.
    void openForEdit(std::initializer_list<QWidget*> off, std::initializer_list<QWidget*> hidden, const QString& label);
    // A new document begun under the prefix and number typed: the window
    // emptied with every field enabled but the number bar, the series
    // buttons, the commands that need a document shown and the kind's own
    // (off); the focus on the date.
    void openNew(std::initializer_list<QWidget*> off = {});
    // The date brought inside the financial year, with the year check's message.
    void keepDateInYear();
    // The number and prefix of the document shown put back in their boxes.
    void putNumberBack(const QString& label);
    // The browse set read again (after a delete) for the prefix.
    void refreshBrowse(const QString& prefix, const QString& label, bool keepPos);
    // The number bar's keys: digits only in the number (and the fields
    // given), PageUp and PageDown in the prefix browse, no apostrophe but in
    // the date. True: the key is taken.
    bool numberBarKey(QObject* field, QKeyEvent* ke, std::initializer_list<QObject*> digitFields);
    // The leave checks of the prefix and the number.
    void addNumberChecks();

    // The number bar and the command bar, made once for a window on the
    // frame: the series arrows, the prefix (20 characters), the number and
    // the date, which stays in the financial year; the commands New to
    // Close, the frame's own wired to it and the others to the kind's.
    struct Commands {
        QString saveCaption = QStringLiteral("&Save");
        QString savePrintCaption = QStringLiteral("S&ave&&Print");
        QString deleteCaption = QStringLiteral("&Delete");
        QString searchCaption = QStringLiteral("Sea&rch");
        QString closeCaption = QStringLiteral("C&lose");
        std::function<void()> edit, cancel, remove, print, save, savePrint, close;
    };
    void makeBars(const Commands& commands);
    // The parts of makeBars for a window that makes its controls in another
    // order (the focus walks them as made): the series arrows, the prefix,
    // number and date, and the commands; the window adds the checks.
    void makeArrows();
    void makeNumberBar();
    void makeCommandBar(const Commands& commands);

    // The reads of the kind's documents.
    virtual int docKind() const = 0;
    virtual QList<DocFrame::SeriesRow> readSeries(const QString& prefix) = 0;
    virtual long long readNextNo(const QString& prefix) = 0;
    virtual long long readFind(const QString& prefix, long long no) = 0;
    virtual DocFrame::Number readNumber(long long id) = 0;

    // The kind's hooks.
    // The window emptied: fields and lines.
    virtual void clearDoc() = 0;
    virtual void setDefaults() = 0;
    // The kind's document shown, a failed read reported under the label;
    // false when it could not be shown. The three below show through it
    // unless a kind does more.
    virtual bool showDocument(long long /*id*/, const QString& /*label*/) { return false; }
    // A document of the series shown by the up and down buttons.
    virtual void showBrowsed(long long id, const QString& label) { showDocument(id, label); }
    // The document of a typed number; false when it could not be shown.
    virtual bool showFound(long long id) { return showDocument(id, QStringLiteral("Validating ")); }
    // The document picked in the search; false when it could not be shown.
    virtual bool showSearched(long long id) { return showDocument(id, QStringLiteral("Search Click ")); }
    // A number is looked up.
    virtual void numberLookup() {}
    // Whether a number not in the series starts a new document.
    virtual bool confirmNew();
    // A new document begins.
    virtual void enterNew() = 0;
    // New was pressed and its number looked up.
    virtual void newClicked() {}
    virtual void beforeSearch() {}
    virtual void afterSearch() {}

    AppState& m_st;
    DocFrame::State& m_frame;
    const Texts m_texts;
    bool m_closing = false;  // Close was answered
    bool m_busy = false;     // a check or a command is moving the focus itself
    LeaveChecks m_leave;
};
