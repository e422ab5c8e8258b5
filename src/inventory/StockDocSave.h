// The save of a stock document (a transfer between godowns, a stock
// adjustment) as its window runs it, told once: the kind's check, whose date
// (kept inside the year) goes back into the header, then the kind's write
// under the one save policy with the one failure box of the step. The check
// reads the database: it runs under the save's guard too.
#pragma once

#include "core/AppState.h"
#include "core/DbError.h"
#include "core/SavePolicy.h"

#include <functional>

namespace StockDocSave {

// True when the write saved the document: the header then carries the
// number it was saved under. keepDate: the next document starts on this
// one's date (after a save, or a document found deleted meanwhile).
template <class Result, class Header, class Check>
bool Run(AppState& st, Header& h, Result& r, const Check& check, const std::function<void(Result&)>& write,
         const QString& step, const QString& deletedMsg, bool keepDate)
{
    using Status = decltype(r.status);
    const auto read = [&] {
        auto c = check();
        h.docDate = c.docDate;
        return c;
    };
    const auto box = [step](const DbError& e) { return SaveFailureBox(step, e); };
    const bool saved =
        SavePolicy::RunChecked<Result>(r, read, write, {box, box}, deletedMsg) && r.status == Status::Saved;
    if (keepDate && (saved || r.status == Status::Deleted))
        st.gdtDocDate = h.docDate;
    if (saved)
        h.docNo = QString::number(r.docNo);
    return saved;
}

}  // namespace StockDocSave
