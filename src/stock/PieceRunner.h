// A list of products made a piece at a time in the order it is shown: the
// first piece small, for the first page (cut where the list can count its
// first products' lines), each later one twice the one before, up to 400
// products, for fewer queries. The lists on the screen and the report rows
// made as the preview or the file asks for them share it.
#pragma once

#include "core/AppState.h"

#include <QtGlobal>

#include <functional>
#include <utility>

class PieceRunner {
public:
    // products: the list's length; first: the most products of the first piece.
    PieceRunner(const AppState& st, qsizetype products, qsizetype first);

    bool atEnd() const { return m_next >= m_count; }
    // The list position the next piece starts at.
    qsizetype next() const { return m_next; }
    // A piece made once the first rows were asked for is late: it may take
    // its lines from one read of the period's (StockLedger::PieceLines).
    bool late() const { return m_late; }
    void paged() { m_late = true; }
    // Nothing more is made.
    void finish() { m_next = m_count; }

    // Of the next `most` products, how many the first piece takes.
    using Fit = std::function<qsizetype(qsizetype most)>;
    // The next piece's list positions [first, first + count); fit cuts the
    // first piece (none: it takes the most).
    std::pair<qsizetype, qsizetype> take(const Fit& fit = {});

    // Rows kept by the caller, made piece by piece: make(first, count, late)
    // appends a piece's rows, whole() every row at once, size() the rows held.
    struct Rows {
        std::function<qsizetype()> size;
        std::function<void(qsizetype, qsizetype, bool)> make;
        std::function<void()> whole;
        Fit fit;
    };
    // Makes pieces until at least n more rows are held or the list ends (n
    // the most a qsizetype holds: every row, by whole() when none was made
    // yet); the first rows count as asked for then. Nothing is made once the
    // company whose connections the rows were begun on is closed or opened
    // again. False once every product is made. Throws what make throws.
    bool more(qsizetype n, const Rows& rows);

private:
    bool companyGone() const;

    const AppState& m_st;
    const Connection* m_year;
    const Connection* m_mst;
    qsizetype m_count = 0;
    qsizetype m_next = 0;
    qsizetype m_size = 1;
    bool m_late = false;
};
