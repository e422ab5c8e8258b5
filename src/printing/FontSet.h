// The one font used for text in a second language (the FontSet row).
#pragma once

#include "core/AppState.h"
#include "core/Connection.h"

#include <optional>

#include <QString>

struct OtherLanguageFont {
    QString usrName;
    QString fontName;
    bool rightToLeft = false;
    double size = 0;
    bool bold = false;
    bool italic = false;
};

namespace FontSet {

// The first row; nullopt when there is none.
std::optional<OtherLanguageFont> Read(Connection& set);

// Edits the first row, or adds it with the next FontId, and makes the font
// the one in use (gstrFontName and the rest).
void Save(AppState& st, const OtherLanguageFont& f);

}  // namespace FontSet
