// Rows of the open company's masters, kept by NewId.
#pragma once

#include <QString>

struct AppState;

namespace CompanyRows {

// Deletes the company's row id of the master table keyed by keyColumn, in
// one transaction. Throws DbError labelled step.
void Delete(AppState& st, const QString& table, const QString& keyColumn, long long id, const QString& step);

}  // namespace CompanyRows
