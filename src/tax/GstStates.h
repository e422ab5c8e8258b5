// GST state codes as the returns use them: two codes name the same state
// whatever their padding ("7", "07", " 07"), and the GST offline tool takes a
// place of supply only as "NN-State name" from its own list.
#pragma once

#include <QString>

namespace GstStates {

// The state's number from a stored code or GSTIN ("07", "27-Maharashtra",
// "27AAACK1234F1Z5"); 0 when it does not begin with one.
int Number(const QString& code);
// Both codes name one state; an empty or unreadable code matches nothing.
bool SameState(const QString& a, const QString& b);
// "27-Maharashtra" for 27; empty for a number the tool does not list.
QString PlaceOfSupply(int number);

}  // namespace GstStates
