// The area-, salesman- and group-wise sales registers, the cash-credit
// report by patient and party and the salesman reports of the MIS: what each
// hands its report file, and the short area register's work rows.
#pragma once

#include "reports/RegisterReport.h"
#include "core/ReportRun.h"

namespace MisRegisters {

// The wholesale register by the bill's area (with or without the work rows
// of the short register) or by its salesman; id is the one area or salesman
// chosen, 0 for all.
enum class AreaRegister { AreaWise, AreaWiseShort, SalesmanWise };
struct AreaChoice {
    AreaRegister reg = AreaRegister::AreaWise;
    int docId = 0;
    QDate from, to;
    long long id = 0;
    long long runId = 0;  // the short register's work rows
};
RegisterReport::Job Area(const AppState& st, const AreaChoice& c);

// TmpArea: the bills of a short area register run with their area.
const ReportRun::Table& AreaTable();
// Replaces run lastRunId by every bill of the kind in the open year with the
// number its RemvTime holds (0 for none); returns the new run id. Throws DbError.
long long FillAreaRun(const AppState& st, Connection& datWk, int docId, long long lastRunId);
void DeleteAreaRun(Connection& datWk, long long runId);

// The cash-credit report of the wholesale bills by patient, or by patient
// and party; a choice not made is Unset.
enum class Pick { Unset, All, Selected };
enum class CashCreditMode { None, Patient, PatientAndParty };
struct CashCreditChoice {
    QDate from, to;
    CashCreditMode mode = CashCreditMode::Patient;
    Pick patient = Pick::All;
    QString patientName;
    Pick party = Pick::Unset;
    QString partyName;
};
RegisterReport::Job CashCredit(const AppState& st, const CashCreditChoice& c);

// The sales of a period by product group, for "POS" or "Wholesale" (the
// bill-series mode picks the kinds), on paper or the 3-inch roll.
struct GroupChoice {
    QDate from, to;
    bool pos = true;
    bool threeInch = false;
    int abSeries = 0;
};
RegisterReport::Job GroupSales(const AppState& st, const GroupChoice& c);
// The kinds of the group-wise report.
QList<int> GroupKinds(int abSeries, bool pos);

// The salesman reports: one option of eleven, a salesman or all, a sales
// account, an account group, the bills picked by hand and four dispatch
// filters (an empty text: not filtered).
enum class SalesmanReport {
    ProductSummary,
    CollectionList,
    CustomerProductSummary,
    GroupSummary,
    CustomerSummary,
    ProductCustomerSummary,
    ProductGroupSummary,
    Detail,
    ProductGroupWise,
    ProductGroupWiseDetail,
    ProductGroupWiseCommission,
};
struct SalesmanChoice {
    int docId = 93;
    QDate from, to;
    SalesmanReport report = SalesmanReport::ProductSummary;
    bool salesmanSelected = false;
    long long salesmanId = 0;
    QString salesmanName;
    long long salesAccountId = 0;  // 0: all sales accounts
    long long accountGroupId = 0;  // 0: all groups
    QString areaName;
    QList<long long> pickedBills;
    QString destination, orderNo, dispThrough, dispDocNo;
};
struct SalesmanJob {
    RegisterReport::Job job;
    QString info;  // lblInfo of the reports that take picked bills; empty for the others
};
SalesmanJob Salesman(const AppState& st, const SalesmanChoice& c);
// "12,15,20" of the picker read back as ids; anything else in it is dropped.
QList<long long> BillIds(const QString& strSpId);

}  // namespace MisRegisters
