// Formula texts every report window passes: the open company's details.
#pragma once

#include "core/AppState.h"
#include "printing/ReportRequest.h"

#include <QDate>

namespace ReportFormulas {
// CompName, CompAdd1, CompAdd2, CompCity and CompPin in slots first.. first+4.
void setCompany(ReportRequest& r, const AppState& st, int first = 1);
// A value as it goes between the formula's quotes: an apostrophe doubled, so
// a name such as "D'Souza" reads back whole.
QString quoted(QString value);
// "Name= 'value'" with the value quoted.
QString text(const QString& name, const QString& value);
// A date as a selection formula writes it: "date(2026,04,01)".
QString date(const QDate& d);
}  // namespace ReportFormulas
