// What the two challan windows share: the challan on screen, its dispatch
// fields, its line grid over the kind's columns and the commands that save
// it, save and print it, cancel it and delete it once asked.
#pragma once

#include "challan/ChallanDoc.h"
#include "challan/ChallanLines.h"
#include "trade/TradeLine.h"
#include "trade/ui/DispatchBoxes.h"
#include "trade/ui/TradeDocWindow.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

class ChallanWindow : public TradeDocWindow, public DispatchBoxes {
    Q_OBJECT
public:
    ChallanWindow(AppState& st, Texts texts, QWidget* parent = nullptr);
    // The texts with the browsing messages that name a DC, not a bill.
    static Texts dcSeries(Texts texts);

    // What a grid column holds.
    enum class Col {
        Sr,
        Code,
        Name,
        Godown,
        Batch,
        Expiry,
        Bal,  // the general challan's balance text
        Unit,
        Qty,
        Free,
        Rate,
        ActualRate,
        Amount,
        DiscRate,
        DiscVal,
        TaxType,
        TaxRate,
        TaxVal,
        TotAmount,
        PrdId,
        Stock,
        UnitId,
        BatchCtrl,
        BasRate,
        PrdEntId,
        Mrp,
        TaxCode,
        MrpPerBase,
        Profit,
        PurRate,
        GdnId
    };
    // A column of a kind's grid: its content, its title (the batch and
    // expiry columns take the company's captions followed by their title),
    // width in characters and alignment; hidden columns hold the line's ids
    // and figures the rules need.
    struct Column {
        Col content;
        const char* title;
        int width;
        bool right = false;
        bool hidden = false;
    };

    // The grid column of a content; -1 when the kind has none.
    int col(Col c) const;
    Col content(int column) const;
    QString CellText(const TradeLine& l, int column) const;

    struct State : DocFrame::State {
        TradeDoc::Links links;   // the stock header and link of the challan shown
        QList<TradeLine> lines;  // the lines, then the empty entry row
        bool blnSaved = false;   // the last save committed
        // The figures the footer shows, from the last run or the challan
        // loaded; the save and the print take them from here.
        ChallanLines::Totals totals;
        QString doctorName;  // the pharmacy form's doctor, as LblDrName shows it
    };
    State state;

    virtual void ResetDoc() = 0;
    void CmdSave_Click();
    void CmdsavePrint_Click();
    void CmdCancel_Click();
    // The challan on screen as the save takes it.
    virtual ChallanDoc::Input saveInput() const = 0;

    // The entry of a line's godown list ("name (balance)") that is chosen, or
    // whose text or godown name was typed, case and outer blanks aside; -1
    // when none.
    static int ChosenGodown(const QComboBox* list);

    // The print dialog with its caption for the document requested; tests
    // replace it.
    std::function<void(const QString& caption, const PrintRequest& request)> printDialog;

    // --- controls (the number bar, party, godown, cost and due fields are the frame's)
    QLineEdit* txtRmk = nullptr;

protected:
    // The kind's grid columns.
    virtual const QList<Column>& gridColumns() const = 0;
    // The line grid over the kind's columns, the cursor from the code on;
    // gives the column headings.
    QStringList makeChallanGrid();

    // The field a refused save points at.
    virtual void checkFocus(const ChallanDoc::CheckResult& c) = 0;
    // The challan shown may be edited, or deleted: not made into a bill
    // (else the box says why).
    bool editAllowed();
    bool deleteAllowed();
    // Deletes the challan shown once the user has said yes to the question:
    // a challan billed meanwhile is refused with its box; a deleted one
    // leaves an empty window.
    void deleteOnYes(const QString& question);
    // No challan: the fields, lines and net emptied.
    void clearDoc() override;
    // The lines' godown names from the godown list (a line keeps its id).
    static void nameLineGodowns(QList<TradeLine>& lines, const QComboBox* list);
    // The loaded challan's number, date, party and dispatch fields.
    void showHeader(const ChallanDoc::Loaded& d);

    // The events of a list editor of the window's own laid over the grid:
    // Enter goes to listEditor_Enter, an apostrophe is dropped, and the list
    // left for another control without Enter runs left (when given) and
    // hides. false when the event is not the list's; taken says whether it
    // was consumed.
    // The product of the name typed in the product list; 0 when the read
    // failed or, after the not-found box (its lines broken by lineBreak),
    // none has the name and the list keeps the focus.
    long long productNamed(QComboBox* list, const QString& text, const QString& lineBreak);

    bool ownListEvent(QComboBox* list, QObject* watched, QEvent* event, bool& taken,
                      const std::function<void()>& left = {});

    bool m_footerBusy = false;  // the run writes the footer boxes
    PrintRequest m_saved;       // the print of the challan the last save committed
};
