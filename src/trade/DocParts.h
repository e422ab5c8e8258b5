// Blocks of a trade document's header that several kinds save and load
// alike: the dispatch block and the footer as stored.
#pragma once

#include <QDate>
#include <QString>

namespace TradeDoc {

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
