// Message helpers shared by the sales window's source files.
#pragma once

#include "core/ui/DocSteps.h"
#include "sales/SalesDoc.h"

namespace SalesUi {

using DocSteps::askYesNo;
using DocSteps::info;
using DocSteps::stepTitled;

// A failed step shows label + number and description and the window goes on.
template <class F>
bool step(const QString& label, F&& f)
{
    return stepTitled(label, SalesDoc::TitleErrorBox, DbError::Form::Numbered, std::forward<F>(f));
}

}  // namespace SalesUi
