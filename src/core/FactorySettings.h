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

// Margins, in lines, of a factory margin row.
inline constexpr int kTopMargin = 1;
inline constexpr int kBottomMargin = 1;
inline const QString kMarginName = QStringLiteral("Default");

// Tax in the lines, tax on the rate, discount in percent, free quantity given.
inline const QString kFormString = QStringLiteral("01021200000000000000");
// The entry windows that read their tax options from FormDef.
const QStringList& TaxForms();

// Adds the missing factory rows of the company and year: PrnFrmt text rows
// and FormDef rows (settings database), Frmt1 rows (format database). One
// transaction per database. datSet holds the format catalogue.
void Seed(Connection& set, Connection& frmt, Connection& datSet, int newId, int oldId);

}  // namespace FactorySettings
