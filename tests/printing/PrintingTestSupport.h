// Readable Qt texts in the printing tests' failure messages.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

#include "core/ui/KeyFilter.h"
#include "support/TestSupport.h"

// Settings windows of the printing area on a company, with the key handling
// the program installs.
class PrintingWindowTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
    }
};

// The company details the report tests print in their headers.
inline void setTestCompany(AppState& s)
{
    s.gstrCompName = QStringLiteral("Test Pharma");
    s.gstrCompAdd1 = QStringLiteral("12, Station Road");
    s.gstrCompAdd2 = QString();
    s.gstrCompCity = QStringLiteral("Pune");
    s.gstrCompPin = QStringLiteral("411001");
}

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}
