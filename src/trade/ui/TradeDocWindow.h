// The document frame of the trade windows (sales, purchase and the windows
// on their design): the documents of the kind are read from the trade
// document tables, and the search is the trade document search.
#pragma once

#include "core/ui/DocWindow.h"
#include "trade/TradeDoc.h"

#include <optional>

class QComboBox;
class QLabel;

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

    QList<DocFrame::SeriesRow> readSeries(const QString& prefix) override;
    long long readNextNo(const QString& prefix) override;
    long long readFind(const QString& prefix, long long no) override;
    DocFrame::Number readNumber(long long id) override;

private:
    bool m_dueBusy = false;  // the due date and days are setting each other
};
