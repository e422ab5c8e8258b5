/*
 * Runs the find-or-add calls of ProductLists under one shared error guard, so callers get an id
 * back where a DbError would otherwise reach them.
 */
#include "sales/SalesProductGroups.h"

#include "core/DbError.h"
#include "core/Msg.h"
#include "masters/ProductLists.h"

namespace SalesProductGroups {
namespace {

// Only DbError is caught; an exception of another type still passes to the caller.
template <typename Step>
long long guarded(Step step)
{
    try {
        return step();
    } catch (const DbError& e) {
        Msg::info(e.userText(QStringLiteral("Loading "), DbError::Form::Numbered),
                  QStringLiteral("Information Message"));
        return 0;
    }
}

}  // namespace

long long GetMainGroupId(AppState& st, const QString& name)
{
    return guarded([&] { return ProductLists::GetOrAddMainGroup(st, name); });
}

long long GetSubGroupId(AppState& st, const QString& subGroupName, const QString& mainGroupName)
{
    // The sub group is looked up or added under this id, so the main group has to be settled
    // before the next call.
    const long long mainId = GetMainGroupId(st, mainGroupName.isEmpty() ? QStringLiteral("MAIN GROUP") : mainGroupName);
    return guarded([&] { return ProductLists::GetOrAddSubGroup(st, subGroupName, mainId); });
}

}  // namespace SalesProductGroups
