#include "exchange/MergeRun.h"

namespace CompanyMerge {

int copyChallans(Run& r, const DocFamily& f)
{
    r.note(f.title + QStringLiteral(": documents are not copied by this version."));
    return 0;
}

int copyOpeningStock(Run& r, const DocFamily& f)
{
    r.note(f.title + QStringLiteral(": documents are not copied by this version."));
    return 0;
}

int copyQuotations(Run& r, const DocFamily& f)
{
    r.note(f.title + QStringLiteral(": documents are not copied by this version."));
    return 0;
}

int copyStockAdjustments(Run& r, const DocFamily& f)
{
    r.note(f.title + QStringLiteral(": documents are not copied by this version."));
    return 0;
}

}  // namespace CompanyMerge
