// Building blocks of the text prints: fixed-width columns, padding, one-line
// remarks and amounts in words. No state is kept between calls.
#pragma once

#include <QString>

#include <functional>

namespace mdlTextPrint {

// Alignment codes of the column routines.
inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
inline constexpr int kCentre = 2;

// The text fitted into width characters: cut to width, then padded with
// blanks (0 text on the left, 1 on the right, 2 centred with the odd blank on
// the right). Another alignment is refused with a box and gives "".
QString KvSpcmnge(int width, const QString& text, int alignment);
// A value placed in a column of a drawn page, by measured width (`measure`
// gives a text's width in the page's units). A text narrower than the column
// keeps its whole and starts where the alignment puts it; a wider one is cut
// to the longest beginning that fits and starts at x. Another alignment is
// refused with a box: no text, and x as given.
struct Placed {
    QString text;
    double x = 0;
};
Placed KVSpcMngW(const std::function<double(const QString&)>& measure, double x, double width, const QString& text,
                 int alignment);
// The same in pairs of characters for condensed print: an odd text gets one
// blank (after it for alignment 0, in front otherwise); the text is never cut.
QString KvcndSpcMng(int widthInPairs, const QString& text, int alignment);
// The text cut to width, or preceded (LftPad) / followed (RhtPad) by the fill
// repeated once for every missing character.
QString LftPad(int width, const QString& text, const QString& fill);
QString RhtPad(int width, const QString& text, const QString& fill);
// Each carriage return and the character after it (the line feed of CR LF)
// become one blank.
QString KvRemSpc(const QString& text);

// Words systems of KvToWords.
inline constexpr int kIndianWords = 0;
inline constexpr int kMillionWords = 1;
// The amount in words: system 0 "Rupees ... And Paise ..." in hundreds,
// thousands, lakhs, crores, arabs and kharabs; system 1 the million system
// without currency words; another system gives "Conversion Value is
// incorrect". The amount is first rounded to paise.
QString KvToWords(double amount, int wordsSystem = kIndianWords);
// A digit string in words, Indian system (blank-separated, tens with a
// hyphen); "" for "" and zeros.
QString ToText(const QString& digits);
// A digit string in words, million system.
QString TowMillion(const QString& digits);
// One word for a digit (or 10 to 19 at a tens place) at a place counted from
// the right, 1 for units.
QString ToWd(int number, int place);

}  // namespace mdlTextPrint
