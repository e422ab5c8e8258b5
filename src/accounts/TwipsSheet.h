// A print drawn on the system printer as lines of texts placed at fixed
// positions in twips from the left margin: what a book's window-mode print
// produces, kept apart from the drawing so that it can be checked as data.
#pragma once

#include <QList>
#include <QString>

namespace TwipsSheet {

struct Piece {
    int x = 0;  // twips from the left margin
    QString text;
    int pointSize = 10;
    bool bold = false;
    friend bool operator==(const Piece&, const Piece&) = default;
};

// One printed line; no pieces: an empty line of the current size.
struct Line {
    QList<Piece> pieces;
    int pointSize = 10;  // height of an empty line
    friend bool operator==(const Line&, const Line&) = default;
};

// One sheet of paper.
using Sheet = QList<Line>;

}  // namespace TwipsSheet
