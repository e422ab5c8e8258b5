// Blocks of a trade document's header that several kinds save and load
// alike: what names a stored document, the dispatch block and the footer as
// stored.
#pragma once

#include "trade/TradeDoc.h"

#include <QDate>
#include <QString>

namespace TradeDoc {

// What names a stored document as its loader finds it: found, its id, kind,
// prefix and number, date and due days.
struct StoredIdentity {
    bool found = false;
    long long spId = 0;
    int docId = 0;
    QString docPref;
    long long docNo = 0;
    QDate docDate;
    QString dueDays;
};

// The order, the dispatch document and its carrier, the destination, the
// terms of delivery and the freight.
struct Dispatch {
    QString orderNo;
    QDate orderDate;
    QString dispThrough, dispDocNo;
    QDate dispDocDate;
    QString destination, termsDelivery;
    int freightType = 0;  // 1 "To Pay", 2 "Paid", 0 none chosen
    double freightVal = 0;
};

// What a batch document's window gives its save to name and place the
// document: new or the edited one (its id and links), the prefix and the
// number box, the dates, the party, the godown (with a godown per line, the
// lines' own) and cost centre, and the narration. Such a document always
// moves stock.
struct EditedHeader : Dispatch {
    bool newDoc = true;
    long long spId = 0;
    Links links;
    QString docPref;
    QString docNo;
    QDate docDate;
    QDate dueDate;
    long long partyId = 0;
    long long gdnId = 0;
    long long costId = 0;
    bool godownPerLine = false;
    QString narration;
    bool dontUpdateStock = false;
};

// The footer's boxes, its tax type and the round-off as a document stored
// them.
struct StoredFooter {
    double discRate = 0, discVal = 0;
    int sTaxType = 0;
    double sTaxRate = 0, sTaxVal = 0;
    double addOthRate = 0, addOthVal = 0, lessOthRate = 0, lessOthVal = 0;
    double totRate = 0, totVal = 0;
    double roundUp = 0;
};

}  // namespace TradeDoc
