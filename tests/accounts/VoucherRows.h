// Bare voucher headers for the tests of the search and renumbering windows,
// and the company suite those window tests start from.
#pragma once

#include "core/ui/KeyFilter.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QString>

// A company with the keyboard conventions installed.
class KeyedCompanyTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
    }
    // A File1 header of the kind with its number and date (the company and
    // year open unless given; live unless another status is given).
    long long addFile1(int docId, const QString& pref, long long no, const QDate& date, int newId = 0, int oldId = 0,
                       const QString& stts = QStringLiteral("1"))
    {
        const long long id = ++m_lastFile1Id;
        TestVoucher(st())
            .id(id)
            .docId(docId)
            .pref(pref)
            .no(no)
            .newId(newId ? newId : st().gintNewId)
            .oldId(oldId ? oldId : st().gintOldId)
            .sttsId(stts)
            .date(date)
            .insert();
        return id;
    }

private:
    long long m_lastFile1Id = 0;
};
