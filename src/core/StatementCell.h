// One value of a long read's row, taken with its kind in one call, as the
// file's and the server's readers both hand it.
#pragma once

#include <QString>

struct StatementCell {
    // Integer in whole, Real in real, Text in text; Null and Bytes by their
    // kind alone (Bytes: any other kind, taken by the reader's value()).
    enum class Type { Integer, Real, Text, Bytes, Null };
    Type type = Type::Null;
    long long whole = 0;
    double real = 0;
    QString text;
};
