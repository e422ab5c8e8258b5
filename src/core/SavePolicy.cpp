/*
 * Repeats a failing save within two separate allowances, one for concurrency failures and one for
 * integrity failures, then returns the last error or shows it in a box.
 */
#include "core/SavePolicy.h"

namespace SavePolicy {

bool InTheWay(const DbError& e) { return e.isConcurrency() || e.isIntegrity(); }

std::optional<DbError> Try(const std::function<void()>& save, int clashRetries,
                           const std::function<void(const DbError&)>& onClash)
{
    int busy = 0;
    int clashes = 0;
    for (;;) {
        try {
            save();
            return std::nullopt;
        } catch (const DbError& e) {
            // Neither count resets the other: with clashRetries 1, save runs at most 1 + 3 + 1 = 5
            // times. Exceptions other than DbError pass straight through.
            if (e.isConcurrency() && busy < kBusyRetries) {
                ++busy;
                continue;
            }
            if (e.isIntegrity() && clashes < clashRetries) {
                ++clashes;
                if (onClash)
                    onClash(e);
                continue;
            }
            return e;
        }
    }
}

Outcome Run(const std::function<void()>& save, const Boxes& boxes, const std::function<void(const DbError&)>& onClash)
{
    const std::optional<DbError> e = Try(save, 1, onClash);
    if (!e)
        return Outcome::Done;
    // Both kinds of failure that Try repeats end as Busy once their retries are spent.
    if (InTheWay(*e)) {
        Msg::show(boxes.inTheWay(*e));
        return Outcome::Busy;
    }
    Msg::show(boxes.other(*e));
    return Outcome::Failed;
}

}  // namespace SavePolicy
