#include "exchange/MergeRun.h"

namespace CompanyMerge {

int copyBills(Run& r, const DocFamily& f)
{
    r.note(f.title + QStringLiteral(": documents are not copied by this version."));
    return 0;
}

int copyOpeningBalances(Run& r, const DocFamily& f)
{
    r.note(f.title + QStringLiteral(": documents are not copied by this version."));
    return 0;
}

}  // namespace CompanyMerge
