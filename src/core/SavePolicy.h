// How every save of a document or voucher meets another workstation or a
// failing database: one policy, so a busy database, a clashing key and a
// broken file are answered alike wherever the user presses Save.
#pragma once

#include "core/DbError.h"
#include "core/Msg.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace SavePolicy {

// Runs again after a busy, locked or serialization failure.
inline constexpr int kBusyRetries = 3;

// A failure that another workstation caused: its lock, its transaction or its key.
bool InTheWay(const DbError& e);

// Runs the whole save (its own transaction, rolled back when it throws):
// again in a fresh transaction after a busy, locked or serialization
// failure, at most kBusyRetries times; again after a key another
// workstation took meanwhile, at most clashRetries times, onClash first.
// Gives the failure it gave up on, or nothing when the save went through.
std::optional<DbError> Try(const std::function<void()>& save, int clashRetries = 1,
                           const std::function<void(const DbError&)>& onClash = {});

enum class Outcome { Done, Busy, Failed };

// The boxes of a save that gave up: another workstation in the way, or
// anything else.
struct Boxes {
    std::function<Msg::Box(const DbError&)> inTheWay;
    std::function<Msg::Box(const DbError&)> other;
};

// Try, then one box for a save that gave up.
Outcome Run(const std::function<void()>& save, const Boxes& boxes,
            const std::function<void(const DbError&)>& onClash = {});

// Run over a save that fills a result with a status: true when it went
// through; else the result is marked Busy or Failed and keeps what the
// last attempt left in it (the number it tried, the checks it read).
template <class Result>
bool RunFor(Result& r, const std::function<void()>& save, const Boxes& boxes,
            const std::function<void(const DbError&)>& onClash = {})
{
    using Status = decltype(r.status);
    switch (Run(save, boxes, onClash)) {
    case Outcome::Done: return true;
    case Outcome::Busy: r.status = Status::Busy; return false;
    case Outcome::Failed: r.status = Status::Failed; return false;
    }
    return false;
}

// A save's reads before its write (its check), under the same retries and
// boxes as the write: a read that gives up has shown its box, marks the
// result Busy or Failed and gives nothing.
template <class Result, class F>
auto ReadFor(Result& r, const F& read, const Boxes& boxes) -> std::optional<std::invoke_result_t<const F&>>
{
    std::optional<std::invoke_result_t<const F&>> out;
    Result failed;
    if (RunFor(
            failed, [&] { out = read(); }, boxes))
        return out;
    r = {};
    r.status = failed.status;
    return std::nullopt;
}

// A document's save after its check: refused when the check failed, else
// write fills a fresh result carrying the check, under RunFor; a document
// another workstation deleted meanwhile is said with deletedMsg. The check is
// a result, or the reads that give it (run under the save's guard). True
// when the document was saved; r holds the result either way.
template <class Result, class Check>
bool RunChecked(Result& r, const Check& checkOrRead, const std::function<void(Result&)>& write, const Boxes& boxes,
                const QString& deletedMsg)
{
    using Status = decltype(r.status);
    if constexpr (std::is_invocable_v<const Check&>) {
        const auto check = ReadFor(r, checkOrRead, boxes);
        return check && RunChecked(r, *check, write, boxes, deletedMsg);
    } else {
        const Check& check = checkOrRead;
        const auto fresh = [&] {
            r = {};
            r.check = check;
        };
        fresh();
        if (!check.ok) {
            r.status = Status::Refused;
            return false;
        }
        const auto save = [&] {
            fresh();
            write(r);
        };
        if (!RunFor(r, save, boxes))
            return false;
        if (r.status == Status::Deleted) {
            Msg::show({QString(), deletedMsg, Msg::Icon::Warning, Msg::Ok, Msg::Ok});
            return false;
        }
        return true;
    }
}

}  // namespace SavePolicy
