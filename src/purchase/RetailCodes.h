// The serial and the retail code of a purchased line: the serial, a running
// number over the year's lines, heads SPDet.PrdExt4; the retail code, which
// label printing puts on the goods, is built by the company's retail code
// mode from the product and party codes, the year digit, the line id, the
// serial, or the batch and expiry.
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"

#include <QString>

namespace RetailCodes {

// Widths of the parts of a mode "2" code (CodeSet of the company).
struct Widths {
    int prdCdLen = 0;
    int prtyCdLen = 0;
    int rateCdLen = 0;
};

// What a save reads at its start: the mode (sixth character of the company
// option string 1) and, for mode "2", the widths; without a CodeSet row the
// widths stay those given.
struct Settings {
    QString mode;
    Widths widths;
};
Settings ReadSettings(AppState& st, const Widths& earlier);

// The first `width` characters of text when it is longer, else text filled
// on the left with `fill` up to `width`.
QString LftPad(int width, const QString& text, const QString& fill);

// The highest serial of the year's lines (the number in the first six
// characters of PrdExt4), read on the year connection so a save sees its
// own lines; 0 when none.
long long LastSerial(AppState& st, Connection& yr);
QString LastSerialText();  // its statement, for the plan test

// PrdExt4 of a line with its new serial: six digits, then the stored text
// from its seventh character.
QString SerialText(long long serial, const QString& storedPrdExt4);

// One line of the document as the code needs it.
struct Line {
    long long partyId = 0;
    long long prdId = 0;
    double rate = 0;  // the actual rate
    double mrp = 0;
    long long spDetId = 0;
    long long serial = 0;
    QString batch;
    QDate expiry;  // invalid when none
};

// The retail code of a line by the mode; empty for "0" and unknown modes.
QString GenRetlCode(AppState& st, Connection& yr, const Settings& s, const Line& l);

}  // namespace RetailCodes
