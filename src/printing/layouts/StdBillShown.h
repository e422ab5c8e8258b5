// The standard sales bill (kind 7) as its window shows it, for the two text
// layouts that print that window's bill: the header, each line's quantity,
// rate, discount and total, and the footer values. Read from the saved bill,
// so that Save & Print, which clears the window first, prints the bill just
// saved rather than an empty one.
#pragma once

#include "core/AppState.h"
#include "printing/PrintRequest.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace StdBillShown {

struct Line {
    int sr = 0;
    QString name;
    double qty = 0;
    double rate = 0;
    double discVal = 0;
    double amount = 0;  // quantity times rate
    double total = 0;   // amount less discount plus line tax: what the gross adds up
};

struct Bill {
    QString docPref, docNo;
    QDate docDate;
    long long partyId = 0;  // the party chosen (SP.CNTId)
    QList<Line> lines;
    double gross = 0;
    double discVal = 0, sTaxVal = 0, aoVal = 0, loVal = 0, roundOff = 0;
    double net = 0;  // rounded, as the window's net shows it
    QString orderNo, destination, dcNo, dispThrough;
    QDate orderDate, dcDate;
};

// The bill of that SPId; an empty bill (no lines, zero figures) when it is
// missing. Throws DbError.
Bill Read(AppState& st, long long spId);

// The request's bill for a layout: false, with the failure's box, when it
// cannot be read.
bool ReadForPrint(AppState& st, const PrintRequest& req, Bill& b);

// Writes the lines into the print folder's file (replaced) and copies it to
// the company's text printer; failures are shown as the retail layouts show
// them and the file stays in the folder.
void WriteAndSend(AppState& st, const QString& fileName, const QStringList& lines);

}  // namespace StdBillShown
