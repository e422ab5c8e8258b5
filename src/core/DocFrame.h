// What every document window shares apart from its widgets: the series the
// up and down buttons walk, and the state of the frame (the document shown,
// new or edit, the number last looked up, the header's ids).
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace DocFrame {

struct SeriesRow {
    long long id = 0;  // the document's (File1Id, SPId, ...)
    long long docNo = 0;
};

// The browse set: a snapshot of a series with a current row.
struct Browse {
    bool open = false;
    QString prefix;  // the prefix box when the set was opened
    QList<SeriesRow> rows;
    int pos = -1;
    void close()
    {
        open = false;
        prefix.clear();
        rows.clear();
        pos = -1;
    }
    // Opens on the rows, placed for the first press: on the row after the
    // typed number (up; after the last the first, or the last again when not
    // wrapUp) or before it (down; the first stays), the first row when the
    // number is not in the set or none is typed (docNo < 0).
    void openAt(const QList<SeriesRow>& series, long long docNo, bool up, bool wrapUp = true);
    // The next press: false at the end of the set (the row stays).
    bool step(bool up);
    // The set read again after a delete: closed when empty, else the row
    // kept in range (or the first, when not keepPos).
    void refresh(const QList<SeriesRow>& series, bool keepPos = true);
    long long current() const { return pos >= 0 && pos < rows.size() ? rows[pos].id : 0; }
};

// The prefix and number of a stored document.
struct Number {
    bool found = false;
    QString prefix;
    long long docNo = 0;
};

// The ids of the header's master fields, as last taken in.
struct Ids {
    long long partyId = 0;     // TxtParty
    long long gdnId = 0;       // CboGdn
    long long costId = 0;      // the cost centre list
    long long areaId = 0;      // CboArea
    long long salesmanId = 0;  // TxtSalCode
    long long doctorId = 0;    // LblDrName
    long long linkDocId = 0;   // the challan or goods received note the document was made from
};

// What a document window holds while it is open; a kind's state adds to it.
struct State {
    long long lngTrnId = 0;  // the document shown, 0 for none
    bool blnNewDoc = false;  // the save adds a document
    bool blnAddingParty = false;
    Browse browse;
    QString lookedNo;  // the number last looked up
    Ids ids;
    int lngLastRow = 0;  // the grid row last left
};

}  // namespace DocFrame
