// The print and entry-form settings a company starts with, so that its first
// bill prints without a visit to the settings windows: a text format and
// margins per printable document kind and the tax options of the entry
// windows. Only what is missing is added; the user's choices stay as they are.
#pragma once

#include "core/Connection.h"

#include <QList>
#include <QString>

namespace FactorySettings {

struct TextFormat {
    int docId;
    QString code;  // the text layout code of the catalogue entry
};
// The factory text format of each printable document kind.
const QList<TextFormat>& TextFormats();
// The factory report file (code: its file name) of the kinds whose print
// dialog reads one.
const QList<TextFormat>& ReportFormats();

// Margins, in lines, of a factory margin row.
inline constexpr int kTopMargin = 1;
inline constexpr int kBottomMargin = 1;
inline const QString kMarginName = QStringLiteral("Default");

// Tax in the lines, tax on the rate, discount in percent, free quantity given.
inline const QString kFormString = QStringLiteral("01021200000000000000");
// The entry windows that read their tax options from FormDef.
const QStringList& TaxForms();

// The GST posting components (TaxSet2 ValType 2 with these tax kinds) and
// their factory accounts (group Duties & Taxes), where a kind with no posting
// definition posts each GST. The accounts take free reserved ids, below the
// first user account, and are made at their first posting, so a new
// company's masters and settings keep their ids and rows.
struct GstComponent {
    const char* sTaxType;
    const char* accountName;
    long long actId;
};
inline constexpr GstComponent kGstComponents[] = {{"21", "CGST", 21}, {"22", "SGST", 22}, {"23", "IGST", 23}};
inline constexpr long long kDutiesAndTaxesGroup = 24;
// Makes the factory GST account actId when it is one and is missing; true
// when the account exists afterwards.
bool EnsureGstAccount(Connection& mst, int newId, int oldId, long long actId);
// Adds the missing factory rows of the company and year: PrnFrmt text and
// report rows and FormDef rows (settings database), Frmt1 rows (format
// database). One transaction per database. datSet holds the format catalogue.
void Seed(Connection& set, Connection& frmt, Connection& datSet, int newId, int oldId);
// The same, one database at a time: the settings database's rows, and the
// format database's.
void SeedSettings(Connection& set, Connection& datSet, int newId, int oldId);
void SeedMargins(Connection& frmt);

}  // namespace FactorySettings
