// Checks of the values an import reads from outside (workbooks, tables of
// other programs) before anything of it is written: numbers finite and in
// range, texts that fit their column and hold no NUL character. Each check
// gives the message that names the row, or an empty text.
#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

namespace ImportCheck {

// The largest number an import takes: amounts have ten places before the point.
inline constexpr double MaxNumber = 9999999999.99;
// The largest percentage (a discount or tax rate).
inline constexpr double MaxPercent = 100;

// The text as a finite number, thousands separated by commas or not
// ("1,000" and "1,00,000" too); empty is 0; anything else is no number.
std::optional<double> Parse(const QString& text);

// The text as a finite number from min (0 unless the import takes numbers
// below 0) to max (empty is 0) into out.
QString Number(const QString& where, const QString& what, const QString& text, double& out, double min = 0,
               double max = MaxNumber);

// A text of at most width characters without a NUL character (which the
// databases cannot store).
QString Text(const QString& where, const QString& what, const QString& text, int width);

// "Row 12", the form where takes for a worksheet row.
QString Row(int row);

// Several fields of one row: the first message, or an empty text.
struct TextField {
    const QString& text;
    const char* what;
    int width;
};
QString Texts(const QString& where, std::initializer_list<TextField> fields);
struct NumberField {
    QString text;
    const char* what;
    double* out;
    double min = 0;
    double max = MaxNumber;
};
QString Numbers(const QString& where, std::initializer_list<NumberField> fields);

}  // namespace ImportCheck
