// Bare voucher headers for the tests of the search and renumbering windows,
// and the company suite those window tests start from.
#pragma once

#include "core/ui/KeyFilter.h"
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
        yr().execute(QStringLiteral("INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {id, QString::number(docId), pref, no, newId ? newId : st().gintNewId,
                      oldId ? oldId : st().gintOldId, stts, date});
        return id;
    }

private:
    long long m_lastFile1Id = 0;
};
