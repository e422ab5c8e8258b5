// Company settings of products: the captions of the name parts printed on
// bills (PrdCaption), the colour of highlighted products (PrdColor, settings
// database) and the extra fields every product may carry (PrdFld, with the
// values in PrdDetFld).
#pragma once

#include "core/AppState.h"

#include <QList>
#include <QMap>
#include <QString>
#include <array>

namespace ProductSettings {

// --- captions of parts 1 to 3 ("" when none is set)
std::array<QString, 3> Captions(Connection& cnMst, int newId);
void SaveCaptions(AppState& st, const std::array<QString, 3>& captions);

// --- highlight colour: the first PrdColor row's colour number (red + 256 x
// green + 65536 x blue, as stored); an empty table means no colouring.
struct Highlight {
    bool set = false;
    QString attribute;
    QString number;  // as stored
};
Highlight ReadHighlight(Connection& cnSet);
void SaveHighlight(Connection& cnSet, const QString& attribute, const QString& number);
void ClearHighlight(Connection& cnSet);
// Colour number as the settings keep it, and its parts back; false for a
// text that is not a colour number.
QString ColourNumber(int red, int green, int blue);
bool ColourParts(const QString& number, int& red, int& green, int& blue);

// --- extra fields
struct Field {
    int id = 0;
    QString name;
};
QList<Field> Fields(Connection& cnMst, int newId);
// Adds (id 0) or renames a field. Returns the refusal or "".
QString SaveField(AppState& st, Field& f);
// Refused while a product has a value in it.
QString DeleteField(AppState& st, int fieldId);
// The product's values by field id.
QMap<int, QString> FieldValues(Connection& cnMst, long long prdId);

inline const QString MsgFieldEmpty = QStringLiteral("Please enter the field name.");
inline const QString MsgFieldExists = QStringLiteral("This field name already exists.");
inline const QString MsgFieldInUse = QStringLiteral("Products have values in this field, so it cannot be deleted.");

}  // namespace ProductSettings
