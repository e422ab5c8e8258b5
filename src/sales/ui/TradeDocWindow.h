// The document frame of the trade windows (sales, purchase and the windows
// on their design): the documents of the kind are read from the trade
// document tables, and the search is the trade document search.
#pragma once

#include "core/ui/DocWindow.h"
#include "sales/SalesDoc.h"

class QComboBox;

class TradeDocWindow : public DocWindow {
    Q_OBJECT
public:
    TradeDocWindow(AppState& st, DocFrame::State& frame, Texts texts, QWidget* parent = nullptr);

    // The party typed by code or chosen by name; false keeps the focus there.
    bool ValidatePartyCode();
    bool ValidatePartyName();

    // --- controls the window creates and lays out
    QLineEdit* TxtParty = nullptr;
    QComboBox* CmbParty = nullptr;
    QComboBox* CboGdn = nullptr;

protected:
    // The id of the name typed into a master list, kept in `kept`: 0 for an
    // empty list, -1 refused (not found, with the message).
    long long listId(QComboBox* cbo, long long& kept, long long (*lookup)(AppState&, const QString&),
                     const QString& notFound);

    // Whether the party lists hold the cash parties too.
    virtual bool cashParties() const { return true; }
    // The kind of account the quick add of a new party makes.
    virtual int partyAddKind() const = 0;
    // A party was taken (by its name when byName).
    virtual void partyTaken(const SalesDoc::Party& /*p*/, bool /*byName*/) {}
    // The party's name was checked: taken, or a new party is being added.
    virtual void partyNameChecked() {}

    QList<DocFrame::SeriesRow> readSeries(const QString& prefix) override;
    long long readNextNo(const QString& prefix) override;
    long long readFind(const QString& prefix, long long no) override;
    DocFrame::Number readNumber(long long id) override;
};
