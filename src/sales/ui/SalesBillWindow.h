// The frame of the two older sales bill windows, the standard bill
// (FrmSalesBill) and the pharmacy bill (FrmSalesPhrm): what they share
// stands here once. The header's fields and their rows, the dispatch details,
// the footer's first rows, a loaded bill's header shown and the typed one
// read back, the challan's header taken in, the product and unit look-ups
// over the grid, the list editors' keys and the edit, delete and browse
// steps. Each window keeps its lines, its columns and its kind's differences.
#pragma once

#include "core/AppState.h"
#include "sales/SalesBillHead.h"
#include "trade/ui/TradeDocWindow.h"
#include "trade/ui/DispatchBoxes.h"
#include "trade/ui/TradeFooterBoxes.h"

#include <functional>
#include <initializer_list>
#include <optional>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;

class SalesBillWindow : public TradeDocWindow, public TradeFooterBoxes, public DispatchBoxes {
    Q_OBJECT
public:
    // What both windows hold while open; each window's state adds to it.
    struct BillState : DocFrame::State {
        bool blnSaved = false;
        bool blnEnterPressed = false;  // Enter in a grid editor is being handled
        int intFooterEdit = TradeFooter::None;
    };

    // The print dialog of the bill requested under printCaption; tests
    // replace it.
    std::function<void(const PrintRequest& request)> printDialog;
    QString printCaption = QStringLiteral("Sales Invoice Report");

    ~SalesBillWindow() override;

    void CmdCancel_Click() { cancelDoc(cmdUp); }
    // The footer run after the box of that code was typed (None after a line).
    virtual void CalNet(int code = TradeFooter::None) = 0;
    // A grid cell's text committed as its editor would: false refuses it.
    virtual bool commitCell(int row, int col, const QString& text) = 0;

    QRadioButton* optCash = nullptr;
    QRadioButton* optCredit = nullptr;
    QLineEdit* TxtDcNo = nullptr;
    DateField* DTPDCDate = nullptr;
    QCheckBox* ChkUpStk = nullptr;
    QPlainTextEdit* txtRmk = nullptr;
    QComboBox* cmbPrd = nullptr;  // the product list over a cell

protected:
    SalesBillWindow(AppState& st, BillState& bill, Texts texts, QWidget* parent);

    // The cash or credit choice, the party, the due days and date, the
    // challan, the godown, the cost centre and the stock choice, in that order.
    void makeHeadFields();
    // The freight, the order, the dispatch, the terms and the narration.
    void makeDetailFields();
    // The header's first three rows: the number bar, the date and the due
    // days and date (captioned "DueDate" when dueCaption), the cash choice,
    // the party and the challan, the godown, the cost centre and the stock
    // choice.
    QGridLayout* headRows(bool dueCaption);
    // The details three to a row, each after its caption.
    QGridLayout* detailRows();
    // The footer's first two rows: the gross, the discount, the tax, the
    // additions and the deductions.
    void footerTopRows(QGridLayout* foot);
    // The footer boxes reach the event filter and run footerTyped.
    void watchFooter();
    // A footer box typed (or left): the footer run from it when it leads
    // anywhere, the figure shown in full on leaving.
    void footerTyped(QLineEdit* box, bool leaving);
    virtual bool footerLeads(int code) const = 0;
    // The first boxes of the footer (as many as given) shown with the figures.
    void showFooter(const TradeFooter::Fields& f, int boxes);
    // After a footer run: the boxes that changed (or are empty) but the one typed.
    void showFooterRun(const TradeFooter::Fields& f, int code, int boxes);

    // A stored bill's header shown; cashChosen runs after the cash choice.
    void showHead(const SalesBillHead& b, int footerBoxCount);
    virtual void cashChosen() {}
    // The header as typed, into the bill.
    void readHead(SalesBillHead& b) const;
    // What the bill took from its challan shown.
    void showChallanHead(const SalesBillHead& b);
    // A challan found for the number typed, checked and read in: one another
    // bill was made from refuses it (with usedText), another party's is
    // dropped unless the user agrees (otherPartyText), one that does not
    // read is dropped. Empty when read in, else what the number's check
    // answers.
    struct ChallanSteps {
        QString usedText, otherPartyText;
        std::function<long long()> billOf, partyOf;
        std::function<bool()> read;
    };
    std::optional<bool> readChallanIn(const ChallanSteps& s);
    // The challan number typed: none typed or none found answers true with
    // the stock choice free again when freeStock; else empty, the challan
    // found (by find) in the header's link.
    std::optional<bool> challanTyped(const std::function<long long(const QString&)>& find, bool freeStock);
    // A challan read in: it moves the stock, so the choice is kept off.
    bool challanRead();
    // The bill handed over by a drill-down shown, once, while the window opens.
    void openHanded();

    // The browse, find and search show the bill through showBill.
    virtual bool showBill(long long spId, const QString& label) = 0;
    void showBrowsed(long long id, const QString& label) override;
    bool showFound(long long id) override;
    bool showSearched(long long id) override;
    void beforeSearch() override;

    // A new bill or one opened for editing.
    bool editing() const;
    // The shown bill opened for editing, its grid editors hidden.
    void editBill(bool mayEdit, std::initializer_list<QWidget*> editors);
    // The header at a new bill's defaults, the grid editors hidden.
    void defaultHead(std::initializer_list<QWidget*> editors);
    // The header emptied.
    void clearHead();
    // The shown bill deleted when the user agrees (remove runs the delete).
    void deleteBill(bool mayDelete, const QString& confirm, const std::function<void()>& remove);
    // A save begun: nothing saved yet, the text editor closed.
    void beginSave();
    // A refused save: false, the cursor on the field its check names (the
    // grid at its line, the bill's sales account in salesAccount).
    bool refused(const SalesBillHeads::CheckResult& c, QWidget* salesAccount = nullptr);
    // A saved bill: the window empty for the next; settled when the steps
    // after the commit went through.
    bool savedBill(bool settled);
    PrintRequest m_saved;  // the print of the bill the last save committed
    // The shown bill to the print dialog as the kind's document, with its
    // net in words.
    void printShown(int docId, double net);
    // The bill the last save committed (m_saved) to the print dialog.
    void printSaved();
    // The cash or credit choice changed by the user: the party goes and
    // refill reads the party list for the choice.
    void wireCashChoice(const std::function<void()>& refill);

    // --- the grid
    void moveTo(int row, int col);
    void gridFocusIn() override;
    bool editorKeyed() const override { return m_bill.blnEnterPressed; }
    // A list editor over the cursor's cell: the entry of id chosen, a typed
    // key in its text (Space the cell's text, Backspace less its last letter).
    void openList(QComboBox* list, int key, const QString& cell, const QVariant& id);
    // Enter in a list editor; false keeps it open.
    virtual bool listEnter(QComboBox* list) = 0;
    // The list editors' keys: Enter runs listEnter, Escape closes, the
    // apostrophe is dropped. Empty when watched is none of the lists.
    std::optional<bool> listEvent(QObject* watched, QEvent* event, const QList<QComboBox*>& lists);
    // The header's and the grid's events after the window's own keys.
    bool fieldEvent(QObject* watched, QEvent* event);
    // The product's units in the unit list.
    void fillUnits(long long prdId);
    // The unit typed or picked in the unit list among its entries; none when
    // not found.
    std::optional<TradeDoc::Item> listedUnit() const;
    // The product named in the product list: 0 for none typed (the list
    // closed), -1 not found (with the box).
    long long listedProduct();
    // The code typed in a line's code cell: an empty one takes the line
    // away, a known one fills it; false refuses it with the box under title.
    bool takeCode(int row, const QString& text, const QString& title);
    virtual int lineCount() const = 0;
    virtual void dropLine(int row) = 0;
    virtual bool fillLine(int row, long long prdId) = 0;
    // Enter in the text editor: the cell committed, the cursor on to the
    // next cell (or to afterCode when a code named the product).
    void txtGrid_Enter() override;
    virtual int afterCode(int row, int col) const = 0;

private:
    BillState& m_bill;
};
