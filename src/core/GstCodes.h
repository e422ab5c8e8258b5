// The codes the GST portals take, as one rule for every file that carries
// them (the e-way bill file, the GSTR-1 workbook) and for the masters that
// keep them: a GSTIN, an HSN code and an invoice number.
#pragma once

#include <QString>

namespace GstCodes {

// A GSTIN as kept: without blanks around it, in capitals.
QString Gstin(const QString& typed);
// Fifteen characters of the official form (two-digit state code, ten PAN
// characters, entity number, "Z") ending in the right check character.
bool GstinTakes(const QString& gstin);
// The check character of a GSTIN's first fourteen characters; a null QChar
// when one of them is not a digit or a capital.
QChar GstinCheck(const QString& first14);

// An HSN code as kept: its characters without dots and blanks ("3004.90.99"
// is "30049099").
QString HsnDigits(const QString& typed);
// The kept code holds digits only (or nothing).
bool HsnOnlyDigits(const QString& typed);
// 4, 6 or 8 digits, as the portals take a code.
bool HsnTakes(const QString& typed);

// An invoice number the portals take: at most 16 letters, digits, "/" and
// "-", not starting with 0, "/" or "-".
bool DocNoTakes(const QString& docNo);
inline const QString DocNoRule =
    QStringLiteral("at most 16 letters, digits, \"/\" and \"-\", not starting with 0, \"/\" or \"-\"");

}  // namespace GstCodes
