// The bill-wise report tests' company: parties, open items and adjustments
// written straight into the year's tables, and the reports' output kept
// instead of shown.
#pragma once

#include "accounts/BillWiseReportsData.h"
#include "accounts/ReportFiles.h"
#include "printing/ReportRequest.h"
#include "support/TestRows.h"

class BillWiseReportFixture : public BillWiseReportsData {
protected:
    void SetUp() override
    {
        BillWiseReportsData::SetUp();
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
        BillWiseReportsData::TearDown();
    }

    long long addParty(long long actId, const QString& name, const QString& code, long long grpId = 4)
    {
        addAccount(actId, name, code, grpId);
        return actId;
    }
    // An open item of the party, numbered by its id (the items are added
    // only here); due 15 days after its date.
    long long addItem(long long actId, const QString& side, double amt, const QDate& date, int locId = 1,
                      int docId = 93)
    {
        ++m_item;
        return item(actId, docId, QStringLiteral("S"), m_item, date, date.addDays(15), amt, side, locId);
    }
    // A receipt's adjustment of the item, numbered in turn.
    void addAdj(long long item, double amt, const QDate& date)
    {
        adjust(item, 67, QStringLiteral("R"), ++m_adj, date, amt, amt);
    }
    // A voucher header posting the account on the side ("1" debit, "2" credit).
    void addVoucher(long long id, long long actId, const char* side, double amt, const QDate& date,
                    long long costId = 1)
    {
        TestVoucher(st())
            .id(id)
            .docId(67)
            .pref(QStringLiteral("R"))
            .no(id)
            .sttsId(st().gstrSttsId)
            .date(date)
            .actId(actId)
            .effect(QString::fromUtf8(side))
            .amount(amt)
            .costId(costId)
            .insert();
    }
    // A file the report wrote into the data folder, today's date as <today>.
    QString written(const QString& name) const { return writtenReport(env->st, name); }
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
