// The GST registers of the GST reports window: the model code and model group
// an edition selects, the document kind of each register option, and what a
// register hands its report file (file name, selection formula, title,
// formulas and data files). Also the products-with-location work run that the
// manufacturing purchase register reads.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace GstRegister {

// The model code and the model's sales document kinds ("AMBER", "93,210");
// both empty for an edition of no model.
struct Model {
    QString code;
    QString salesDocIds;
};
Model LXGetModel(int editionNo);

// The window's own grouping of editions: its layout, the kind behind each
// report option and the report family.
enum class Group { None, Std, Amber, Retail, Wip };
Group WindowGroup(int editionNo);

// The report options of the "Reports" frame, in their order.
enum class Report { Gstr3B, SaleR, SaleWS, SRR, SRWS, PurR, PurWS, PRR, PRWS };
// The grouping options, in their order.
enum class Grouping { None, BillHsn, HsnSummary, BillRate, Rate, IgstRate, BillSummary };
enum class Parties { B2B, B2C, Both };

// The document kind of a register option in a model group; -1 when the
// option sets none (GSTR-3B, or no group).
int DocIdByOption(Group group, Report report);

// The tax-system codes: the digit at position 25 of NewRes1 and at position
// 50 of NewRes2 of the open company (0 for a blank, a letter or a short
// string). Throws DbError.
struct TaxSystems {
    int system1 = 0;
    int system2 = 0;
};
TaxSystems GetSettings(AppState& st);

// The entry form's tax position (1 tax in the footer, 2 in the products; 0
// when not defined). Throws DbError.
int TaxPosition(AppState& st);

// The choices of one register run.
struct Choice {
    Group group = Group::Amber;
    int docId = 0;             // from DocIdByOption
    int rptType = -1;          // item data of the report type chosen; -1 none
    int taxPos = 0;            // STD group: 1 tax in the footer, 2 in the products
    int taxSystem1 = 0;        // RETAIL group: formula slot 10
    int newId = 0, oldId = 0;  // the open company and year
    QDate from, to;
    Grouping grouping = Grouping::None;
    Parties parties = Parties::Both;
    bool partySelected = false;
    long long partyId = 0;    // the looked-up party (0 when none)
    long long productId = 0;  // one product's item data (0 when none)
    long long salesmanId = 0;
    long long salesActId = 0;
    long long sectionId = 0;
    QString sectionName;
};

// The kind a register runs: the STD sales kinds change with the report type
// (1 "Excise Manufacturing" 224, 2 "Labour Charges" 228, other 7).
int RegisterKind(const Choice& c);

// The record-selection formula of the register (for the kind RegisterKind gives).
QString RecordSelection(const Choice& c);
// " Section = name" and " - B 2 B" / " - B 2 C" as they apply.
QString TitleSuffix(const Choice& c);
// The report title: heading, "dd/MM/yyyy to dd/MM/yyyy" and the suffix.
QString Title(const Choice& c);

// The report file (a name without folder, "RptGSTPhrm-1.rpt") and whether the
// report gets the work database as data file 4; an empty name for a kind
// without a register.
struct ReportFile {
    QString name;
    bool workDatabase = false;
};
ReportFile ReportFileFor(const Choice& c);
// The report file of a family ("STANDARD", "AMBER", "DALVINE", "RETAIL") and
// grouping; the RETAIL kinds 134 and 141 take their own files. Empty for any
// other family.
QString GetReportFileName(const QString& family, Grouping grouping, int docId);

// The data files of a report file by slot: the open company's databases.
QList<QString> DataFiles(const AppState& st, const ReportFile& file);

// The formula texts by slot 1 to 10 ("CompName= 'Test Pharma'"), values
// quoted so that any name reads back whole.
QList<QPair<int, QString>> Formulas(const AppState& st, const Choice& c);

// Writes the products of the register's bills with their location (extra
// field 1) into TempLocation as a new run, replacing lastRunId; returns the
// run id. One query for the products, one for their locations. Throws DbError.
long long Populating(AppState& st, const Choice& c, long long lastRunId);
// Deletes a run of TempLocation. Throws DbError.
void DeleteRun(AppState& st, long long runId);
// "{TempLocation.TLId} = id".
QString RunSelection(long long runId);

}  // namespace GstRegister
