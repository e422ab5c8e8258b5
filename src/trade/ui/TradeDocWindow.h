// The document frame of the trade windows (sales, purchase and the windows
// on their design): the documents of the kind are read from the trade
// document tables, and the search is the trade document search.
#pragma once

#include "core/Msg.h"
#include "core/Options.h"
#include "core/ui/DocWindow.h"
#include "core/ui/EntryGridModel.h"
#include "core/ui/GridEditor.h"
#include "printing/PrintRequest.h"
#include "trade/DocChecks.h"
#include "trade/TradeDoc.h"
#include "trade/TradeLine.h"

#include <QHash>
#include <initializer_list>
#include <optional>

class DispatchBoxes;
class QComboBox;
class QGridLayout;
class QLabel;
class QLayout;
class QVBoxLayout;

class TradeDocWindow : public DocWindow {
    Q_OBJECT
public:
    TradeDocWindow(AppState& st, DocFrame::State& frame, Texts texts, QWidget* parent = nullptr);

    // The party typed by code or chosen by name; false keeps the focus there.
    bool ValidatePartyCode();
    bool ValidatePartyName();
    // The godown and the cost centre chosen by name; false keeps the focus there.
    bool ValidateGodown();
    bool ValidateCost();
    // The date kept inside the financial year, the due date following it.
    void ValidateDate();

    // --- controls the window creates and lays out
    QLineEdit* TxtParty = nullptr;
    QComboBox* CmbParty = nullptr;
    QComboBox* CboGdn = nullptr;
    QComboBox* CboCost = nullptr;
    QLabel* LblDueDay = nullptr;
    QLineEdit* TxtDueDays = nullptr;
    QLabel* LblDueDt = nullptr;
    DateField* DTPDueDate = nullptr;

protected:
    // The leave checks of the number bar, the party, the godown, the cost
    // centre and the date.
    void addHeaderChecks();
    // How a window runs a look-up: its failure said under the window's own
    // label, and false.
    using LookUpGuard = std::function<bool(const std::function<void()>& lookUp)>;
    // The product of the code typed in a line's code cell; 0 when the look-up
    // failed (its guard said so; by default the step "Validating ") or no
    // product has the code (said here, under the window's title).
    long long productOfCode(const QString& code, const QString& title = DocChecks::TitleValidation,
                            const LookUpGuard& guard = {});
    // The id of the name typed into a master list, kept in `kept`: 0 for an
    // empty list, -1 refused (not found, with the message).
    long long listId(QComboBox* cbo, long long& kept, const std::function<long long(AppState&, const QString&)>& lookup,
                     const QString& notFound);

    // A master list refilled with the entries, none chosen.
    static void fillList(QComboBox* cbo, const QList<TradeDoc::Item>& items);
    // The grid's tax captions by the date: the rate and value columns' headers,
    // the tax type column shown before the goods and services tax.
    struct TaxColumns {
        int rate = 0;
        int value = 0;
        int type = 0;
    };
    void showTaxCaptions(const TaxColumns& cols, const QString& rate, const QString& value, bool typeShown);
    // Delete on a line's product: asks, and on Yes runs remove; the grid
    // keeps the focus whatever the answer.
    void askDeleteLine(const std::function<void()>& remove);
    // A key on a cell the window's checks let through opens the cell's
    // editor seeded with it (an apostrophe seeds nothing): the date box,
    // the window's list (openList) or the text box.
    void openKeyedEditor(GridEditor::CellEditor editor, int key, const std::function<void(int key)>& openList);
    // The unit typed or picked in the unit list among its entries; none after
    // the not-found box, with the focus kept in the list.
    std::optional<TradeDoc::Item> typedUnit();
    // The due days and the due date set each other from the date: on the
    // user's own edits only (typedOnly), else on every change.
    void wireDueDate(bool typedOnly);
    void dueDateFromDays();
    void dueDaysFromDate();
    // A stored document's due days and the due date they give.
    void showDue(const QDate& docDate, const QString& days);

    // A godown other than the one of the lines was taken; false refuses it.
    virtual bool godownTaken(long long /*id*/) { return true; }
    // The date was checked.
    virtual void dateChecked(const QDate& /*d*/) {}
    // Whether the party lists hold the cash parties too.
    virtual bool cashParties() const { return true; }
    // The kind of account the quick add of a new party makes.
    virtual int partyAddKind() const = 0;
    // A party was taken (by its name when byName).
    virtual void partyTaken(const TradeDoc::Party& /*p*/, bool /*byName*/) {}
    // The party's name was checked: taken, or a new party is being added.
    virtual void partyNameChecked() {}

    // --- a grid of typed trade lines, the entry row last: the window makes
    // it with makeLineGrid and the frame keeps the lines, takes a line away
    // on Delete, and runs Enter in the text editor and in the list editors
    // through the hooks below.
    void makeLineGrid(QList<TradeLine>* lines, EntryGridModel<TradeLine>* model);
    // The lines shown with an empty entry row after them.
    void showLines(QList<TradeLine> lines);
    // The lines numbered from 1 again and the grid told.
    void refreshLines();
    // The line taken away: the later lines move up and keep consecutive
    // numbers; the entry row is only emptied. Then linesChanged.
    void removeLine(int row);
    // The lines that name a product, as a save takes them.
    QList<TradeLine> productLines() const;
    // The field a refused save points at (Check: a kind's check result):
    // the party, the number, the godown, the due date, or the grid at the
    // refused row in the column given.
    template <class Check>
    void focusRefused(const Check& c, int gridColumn)
    {
        using Focus = decltype(c.focus);
        focusOn(c.focus == Focus::Party     ? Refused::Party
                : c.focus == Focus::DocNo   ? Refused::DocNo
                : c.focus == Focus::Godown  ? Refused::Godown
                : c.focus == Focus::DueDate ? Refused::DueDate
                : c.focus == Focus::Grid    ? Refused::Grid
                                            : Refused::None,
                c.row, gridColumn);
    }
    enum class Refused { None, Party, DocNo, Godown, DueDate, Grid };
    void focusOn(Refused field, int row, int gridColumn);
    // The unit list over the line's unit cell (column unitCol): the
    // product's units, the line's own chosen, a typed key in its text (Space
    // the cell's text, Backspace the cell's less its last letter); dropped.
    void openUnitList(int row, int unitCol, int key);
    // A list editor of the line left empty by Enter: the line's id and name
    // of the list's kind emptied and the list hidden; false when it holds
    // a text.
    bool listEmptied(QComboBox* list, TradeLine& l, TradeLines::Field id, TradeLines::Field name);
    // Enter in the unit list: none when it emptied the line's unit or the
    // unit was not found (typedUnit), else the unit chosen.
    std::optional<TradeDoc::Item> enteredUnit(TradeLine& l);
    // Enter in the tax type list: false when it emptied the line's tax type
    // or no entry (at < 0) is chosen, else the entry at is written into the
    // line.
    bool enteredTaxType(TradeLine& l, int at);
    // The list editors' keys (listEditorKeys) with the line's godown list
    // among them, where the kind has one: Enter in it or in its dropped view
    // takes the entry moved to.
    bool lineListKeys(QComboBox* godownList, QObject* watched, QEvent* event);
    // The line a key in the grid falls on: none while a stored document is
    // shown or on a row past the lines.
    // With the cursor's row and column.
    struct Keyed {
        int row = 0;
        int col = 0;
        const TradeLine* line = nullptr;
    };
    Keyed keyedLine() const;
    // A stored document shown and not opened for editing.
    bool readOnlyGrid() const;
    int firstFreeLine() const override;
    // What Enter in each list editor of the kind does to the cursor's line.
    QHash<const QComboBox*, std::function<void(int row)>> m_listChosen;
    bool editorKeyed() const override { return m_committed; }
    bool m_committed = false;  // Enter in an editor is being handled

    // Delete on a line's code or name asks and takes the line away.
    void Fg_KeyDown() override;
    // Enter in the text editor: the typed text checked by cellTyped (an
    // empty text too, the editor then closing); taken, the editor closes and
    // typedCellDone moves on, unless the code emptied took the line away.
    void txtGrid_Enter() override;
    void listEditor_Enter(QComboBox* list) override;

    // The line hooks: the footer run after a line went; whether Delete may
    // take the line (false: said why); a typed cell's check, writing the line;
    // where the cursor goes after a typed cell was taken.
    virtual void linesChanged() {}
    virtual bool lineRemovable(int /*row*/) { return true; }
    virtual bool cellTyped(int /*col*/, const QString& /*text*/) { return true; }
    virtual void typedCellDone(int /*col*/) {}

    // --- the build of a window of the return and challan design
    // The window's texts: its error title, its close question and the
    // question on a number not in the series.
    static Texts texts(const QString& errorTitle, const QString& exitMsg, const QString& addNewMsg = QString());
    // A named text box of the window, taking up to maxLen letters (0: any).
    QLineEdit* lineField(const char* name, int maxLen = 0);
    // A named caption, date field and list field of the window (editable
    // lists take typed text).
    QLabel* namedLabel(const char* name, const QString& text);
    DateField* namedDate(const char* name);
    QComboBox* namedList(const char* name, bool editable);
    // A named figure label: sunk, right aligned, at least minWidth wide.
    QLabel* figureLabel(const char* name, int minWidth);
    // The series arrows, the number bar, the party's code and name, the due
    // days and date, the godown and the cost centre, made in that order (the
    // due days and date first when dueFirst).
    void makeHeaderFields(bool dueFirst = false);
    // The command bar wired to the window's commands (print and close named
    // cmdPrint and cmdClose), the header's checks and the due date following
    // the user's edits.
    // A close step of the window's own replaces the frame's question.
    template <class W>
    void makeDocCommands(W* w, std::function<void()> close = {})
    {
        Commands c = commandsOf(w);
        c.close = std::move(close);
        makeDocCommandBar(c);
    }
    void makeDocCommandBar(const Commands& commands);
    // The number bar and the command bar (makeBars) wired to the window's
    // commands, Close among them.
    template <class W>
    void makeWindowBars(W* w)
    {
        Commands c = commandsOf(w);
        c.close = [w] { w->CmdClose_Click(); };
        makeBars(c);
    }
    // The commands wired to the window's steps of those names but Close
    // (the frame's question); Print is CmdPrint_Click or cmdPrint_Click. A
    // window whose save step has a name of its own wires Save itself.
    template <class W>
    static Commands commandsOf(W* w)
    {
        Commands c;
        c.edit = [w] { w->CmdEdit_Click(); };
        c.cancel = [w] { w->CmdCancel_Click(); };
        c.remove = [w] { w->CmdDelete_Click(); };
        if constexpr (requires { w->CmdPrint_Click(); })
            c.print = [w] { w->CmdPrint_Click(); };
        else
            c.print = [w] { w->cmdPrint_Click(); };
        if constexpr (requires { w->CmdSave_Click(); })
            c.save = [w] { w->CmdSave_Click(); };
        c.savePrint = [w] { w->CmdsavePrint_Click(); };
        return c;
    }
    // The header's rows: the series arrows stacked before the first row,
    // each field after its caption (none for an empty one).
    class HeaderGrid {
    public:
        explicit HeaderGrid(TradeDocWindow* w);
        void at(int row, const QString& caption, QWidget* field, int span = 1);
        // The next fields go on a new row, after the arrows' column.
        void newRow() { m_col = 1; }
        // Row 0, the number bar with the due days and date (the prefix
        // captioned "Doc" over a "Prefix" label when docCaption), and row 1,
        // the party's code and name, the godown (hidden without
        // headerGodown) and the cost centre; the next fields go on row 2.
        void numberAndPartyRows(bool headerGodown, bool docCaption = false);
        // The dispatch boxes in their focus order after the fields of the
        // row: the first firstRow of them there, the rest on the next row.
        void dispatchRows(int row, const DispatchBoxes& d, int firstRow);
        QGridLayout* layout() const { return m_grid; }

    private:
        TradeDocWindow* m_w;
        QGridLayout* m_grid;
        QVBoxLayout* m_series;
        int m_col = 0;
    };
    // A header grid whose first row holds the series arrows side by side,
    // then the prefix, the number and the date after their captions
    // (columns 0 to 7).
    QGridLayout* numberRowGrid();
    // The window laid out: the header, the grid, what is under it and the
    // command buttons in the order given.
    void layOut(QLayout* head, QLayout* under, std::initializer_list<QPushButton*> buttons);
    // The party, godown and cost lists drop as typed; the number bar, the
    // party, the due days, the godown, the cost centre and the date reach
    // the window's event filter (headerEvent); Page Down in the date, the
    // party, the due days, the godown and the cost centre goes to the grid's
    // first free line.
    void watchHeader();
    // The header's keys (the number bar's, digits only in the due days, or
    // in the fields given) and its leave checks, a list's typed text checked
    // as the list; true: the event is taken.
    bool headerEvent(QObject* watched, QEvent* event);
    bool headerEvent(QObject* watched, QEvent* event, std::initializer_list<QObject*> digitFields);
    // The header at a new document's defaults: the number bar and the
    // commands that need no document enabled, the grid's editors hidden, no
    // party, the default dates, the first cost centre and, with a header
    // godown, the first godown; no document shown.
    void resetHeader(bool headerGodown);

    // A loaded document (Loaded: a kind's loaded header) shown: its id, its
    // number and date, the due days and date, and its party (a failed read
    // of the party's code reported under the label).
    template <class Loaded>
    void showLoaded(const Loaded& d, const QString& label)
    {
        showNumberAndParty(d.spId, d.docPref, d.docNo, d.docDate, d.dueDays, d.partyId, label);
    }
    void showNumberAndParty(long long spId, const QString& prefix, long long docNo, const QDate& date,
                            const QString& dueDays, long long partyId, const QString& label);
    // A stored document's id, number and date, and its due days and date.
    void showNumber(long long spId, const QString& prefix, long long docNo, const QDate& date, const QString& dueDays);
    // The same without due days, for the documents that keep none.
    void showNumber(long long trnId, const QString& prefix, long long docNo, const QDate& date);
    // A line's entry refused: the message in an Ok box, the focus back on the grid.
    void gridMessage(const QString& title, const QString& text, Msg::Icon icon = Msg::Icon::Information);
    // A stored document's godown and cost centre chosen in their lists and
    // kept as the header's ids.
    void showGodown(long long gdnId);
    void showCost(long long costId);

    // The window's entry form settings; without a place for the tax the
    // user is told to set it in the settings' item named (the tax or the
    // discount options).
    Options::FormOptions readTaxSettings(const QString& settingsItem);
    // The figure labels emptied with the document (tag "val") and the grid
    // and its editors left out of Enter's walk through the window (tag
    // "NOENTER"); an editor the kind lacks is null.
    static void tagControls(std::initializer_list<QLabel*> figures, std::initializer_list<QWidget*> gridEditors);
    // A stored document read (load, under the label) and shown (display);
    // false when none of the kind docId is found. Shown, the commands on a
    // stored document are enabled (New too, with withNew).
    template <class Loaded>
    bool showStored(const QString& label, int docId, const std::function<Loaded()>& load,
                    const std::function<void(const Loaded&)>& display, bool withNew = true)
    {
        Loaded d;
        step(label, [&] { d = load(); });
        if (!d.found || d.docId != docId)
            return false;
        display(d);
        enableStoredCommands(withNew);
        return true;
    }
    void enableStoredCommands(bool withNew);
    // Print and Delete on the document shown (none: nothing, false), its
    // number put back first; Print gives the request of the shown document
    // as kind docId with net in words, Delete first asks for the user's
    // right to delete.
    std::optional<PrintRequest> shownForPrint(int docId, double net);
    // The same for a window that prints what it shows even before a save
    // (no id then), its number put back under the window's own label.
    PrintRequest requestForPrint(int docId, const QString& amtWords, const QString& label);
    bool shownForDelete();

    // The window at its defaults with every field off, then on the document
    // the drill-down handed over, if any (read once, while the window loads).
    void openEmptyOrHanded();
    // The document the opener asked for (OpenRequest::openId); the window's
    // constructor keeps it before it loads, and the load takes it once.
    long long m_handedId = 0;
    long long takeHanded() { return std::exchange(m_handedId, 0); }

    // The save of the kind (false: refused, the kind shows where); saved,
    // the document is dropped and the prefix takes the focus.
    bool saveShown(const std::function<bool()>& save);
    // A deleted document leaves the window empty, the browse set read again.
    void showDeleted();

    QList<DocFrame::SeriesRow> readSeries(const QString& prefix) override;
    long long readNextNo(const QString& prefix) override;
    long long readFind(const QString& prefix, long long no) override;
    DocFrame::Number readNumber(long long id) override;

private:
    QList<TradeLine>* m_lines = nullptr;
    EntryGridModel<TradeLine>* m_lineGrid = nullptr;
    bool m_dueBusy = false;  // the due date and days are setting each other
};
