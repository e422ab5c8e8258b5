// The bill-wise report tests' company: parties, open items and adjustments
// written straight into the year's tables, and the reports' output kept
// instead of shown.
#pragma once

#include "accounts/OpBalTestData.h"
#include "printing/ReportRequest.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

class BillWiseReportFixture : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        AppState& s = st();
        s.gstrCompName = QStringLiteral("Test Pharma");
        s.gstrCompAdd1 = QStringLiteral("12, Station Road");
        s.gstrCompAdd2 = QString();
        s.gstrCompCity = QStringLiteral("Pune");
        s.gstrCompPin = QStringLiteral("411001");
        s.gstrCompState = QStringLiteral("Maharashtra");
        m_previous =
            ReportRequest::setPresenter([this](std::shared_ptr<const ReportDocument> doc, const ReportRequest& r) {
                shown = doc;
                shownTo = r.destination();
                ++runs;
            });
    }
    void TearDown() override
    {
        ReportRequest::setPresenter(m_previous);
        CompanyTest::TearDown();
    }

    long long addParty(long long actId, const QString& name, const QString& code, long long grpId = 4)
    {
        return OpBalTestData::addAccount(st(), actId, name, code, grpId);
    }
    // An open item of the party, numbered by its id; due 15 days after its date.
    long long addItem(long long actId, const QString& side, double amt, const QDate& date, int locId = 1,
                      int docId = 93)
    {
        const long long id = ++m_item;
        yr().execute(QStringLiteral("INSERT INTO AgA1 (AgA1Id, NewId, OldId, LocId, DocId, File1Id, DocPref, DocNo, "
                                    "DocDate, DueDate, DocAmt, GrpId, ActId, ActEffect, DocRmk, AgA1Ext) VALUES "
                                    "(?, ?, ?, ?, ?, 0, 'S', ?, ?, ?, ?, 4, ?, ?, '', '')"),
                     {id, st().gintNewId, st().gintOldId, locId, docId, id, date, date.addDays(15), amt, actId, side});
        return id;
    }
    // A receipt's adjustment of the item, numbered by its id.
    void addAdj(long long item, double amt, const QDate& date)
    {
        const long long id = ++m_adj;
        const long long actId =
            yr().value(QStringLiteral("SELECT ActId FROM AgA1 WHERE AgA1Id = ?"), {item}).toLongLong();
        yr().execute(QStringLiteral("INSERT INTO AgA2 (AgA2Id, AgA1Id, NewId, OldId, LocId, DocId, DocPref, DocNo, "
                                    "DocDate, DueDate, File1Id, GrpId, ActId, ActEffect, DocAmt, AdjAmt, AgA2Ext) "
                                    "VALUES (?, ?, ?, ?, 1, 67, 'R', ?, ?, ?, 0, 4, ?, '2', ?, ?, '')"),
                     {id, item, st().gintNewId, st().gintOldId, id, date, date, actId, amt, amt});
    }
    // A voucher header posting the account on the side ("1" debit, "2" credit).
    void addVoucher(long long id, long long actId, const char* side, double amt, const QDate& date,
                    long long costId = 1)
    {
        yr().execute(QStringLiteral("INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, "
                                    "DocDate, ActId, ActEffect, DocAmt, CostId) VALUES (?, '67', 'R', ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?)"),
                     {id, id, st().gintNewId, st().gintOldId, st().gstrSttsId, date, actId, QString::fromUtf8(side),
                      amt, costId});
    }
    // A file the report wrote into the data folder, today's date as <today>.
    QString written(const QString& name) const
    {
        QFile f(QDir(env->st.dataFolder).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("no file ") + name;
        QString text = QString::fromUtf8(f.readAll());
        text.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("<today>"));
        return text;
    }
    int rowsOfRun(const QString& table, const QString& idColumn, long long runId)
    {
        return datWk()
            .value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, idColumn), {runId})
            .toInt();
    }

    std::shared_ptr<const ReportDocument> shown;
    ReportRequest::Destination shownTo = ReportRequest::Destination::File;
    int runs = 0;

private:
    ReportRequest::Presenter m_previous;
    long long m_item = 0;
    long long m_adj = 0;
};
