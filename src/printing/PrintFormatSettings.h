// The company's print settings per document kind: the chosen graphics and
// text formats (PrnFrmt, from the catalogue FrmtList) and the margins of the
// text print (Frmt1 of the company's format database). Failures throw DbError.
#pragma once

#include "core/AppState.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace PrintFormatSettings {

// Format kinds of PrnFrmt.OldId.
inline constexpr int kGraphicsRow = 1;
inline constexpr int kTextRow = 2;
// Longest report heading kept.
inline constexpr int kHeadingLength = 30;

struct FormatEntry {
    int frmtListId = 0;
    QString userName;  // FrmtUsrName
};

// A printable document with its formats and the company's saved choices.
struct DocumentFormats {
    bool found = false;
    int docId = 0;
    int formListId = 0;
    QList<FormatEntry> graphics;  // WinText "W"
    QList<FormatEntry> text;      // WinText "T"
    int savedGraphicsId = 0;      // PrnFrmt.FrmtListId of the graphics row, 0 none
    int savedTextId = 0;
    QString savedTextName;  // FrmtUsrName of the saved text entry
    QString savedFileName;  // FrmtName of the saved graphics entry
};

// A graphics entry's description, file and the company's heading for it.
struct GraphicsDetail {
    bool found = false;
    QString description;
    QString fileName;
    QString heading;
};

// What the window saves for one document.
struct FormatChoice {
    QString documentName;
    QString graphicsText;          // the graphics box's text
    int graphicsId = 0;            // the selected graphics entry, 0 none
    int rememberedGraphicsId = 0;  // the entry renamed to graphicsText
    int textId = 0;                // the selected text entry, 0 none
    QString heading;
};

// FormUsrName of every printable document, by name.
QStringList DocumentNames(AppState& st);
// The document of that name (compared trimmed, without regard to case).
DocumentFormats LoadDocument(AppState& st, const QString& documentName);
GraphicsDetail LoadGraphics(AppState& st, int docId, int frmtListId);
// Renames the remembered catalogue entry (committed on its own), then writes
// the graphics row (only with a graphics text) and the text row in one
// transaction. False when the document is not found (nothing written).
bool SaveChoice(AppState& st, const FormatChoice& choice);

// --- margins of the text print (Frmt1)

struct MarginDocument {
    QString caption;
    int docId;
};
// The documents whose margins are set, in the order offered.
const QList<MarginDocument>& MarginDocuments();
// The documents above, then every other kind that has margins, named as the
// document kinds name it (DocIdDef of datSet).
QList<MarginDocument> MarginDocuments(Connection& cnFrmt, Connection& datSet);

struct Margins {
    bool found = false;
    QString frmtName;
    int top = 0;
    int bottom = 0;
};
// The margins of a document kind; found false without a row.
Margins ReadMargins(Connection& cnFrmt, int docId);
// Writes the kind's row, adding it with the next FrmtId when missing.
void SaveMargins(Connection& cnFrmt, int docId, const QString& frmtName, int top, int bottom);

}  // namespace PrintFormatSettings
