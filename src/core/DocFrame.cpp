/*
 * Moves a current row through a snapshot of a document series, so that each button press needs no
 * new query. openAt places the row, step moves it and refresh replaces the snapshot.
 */
#include "core/DocFrame.h"

#include <algorithm>

namespace DocFrame {

void Browse::openAt(const QList<SeriesRow>& series, long long docNo, bool up, bool wrapUp)
{
    rows = series;
    open = true;
    pos = 0;
    if (docNo < 0)
        return;
    const int last = int(rows.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        if (rows[i].docNo != docNo)
            continue;
        // With numbers 5, 6, 7 and 7 typed, up gives row 0, or row 2 without wrapUp.
        if (up)
            pos = i < last ? i + 1 : (wrapUp ? 0 : last);
        else
            pos = std::max(i - 1, 0);
        return;
    }
}

bool Browse::step(bool up)
{
    const int next = pos + (up ? 1 : -1);
    if (next < 0 || next >= rows.size())
        return false;
    pos = next;
    return true;
}

void Browse::refresh(const QList<SeriesRow>& series, bool keepPos)
{
    if (series.isEmpty()) {
        close();
        return;
    }
    rows = series;
    // Row 4 of a set now three long becomes row 2.
    pos = keepPos ? std::min(pos, int(rows.size()) - 1) : 0;
}

}  // namespace DocFrame
