/*
 * Turns the choices for the sales reports into jobs: a report file, a record selection, a title
 * and, for some, slots and formulas. Area, CashCredit, GroupSales and Salesman build these as text
 * and run no query of their own. The short area register also needs work rows: FillAreaRun writes
 * them first, and the run id it returns goes into AreaChoice, where Area selects by it. Selections
 * grow by joining pieces that bring their own "and", so the order and spacing of the pieces
 * matter.
 */
#include "reports/MisRegisters.h"

#include "core/LibFun01.h"
#include "printing/ReportFormulas.h"

#include <QSqlQuery>

namespace MisRegisters {

using RegisterReport::CompanyClause;
using RegisterReport::DateParts;
using RegisterReport::Job;
using RegisterReport::PeriodClause;

namespace {

// For titles only; the selections get their dates from PeriodClause or DateParts.
QString slashDate(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString dashDate(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }
QString quoted(const QString& s) { return ReportFormulas::quoted(s); }

// Gives the inside of an "in [...]" list: the kinds 7 and 5 become "7,5".
QString kindList(const QList<int>& kinds)
{
    QStringList t;
    for (int k : kinds)
        t << QString::number(k);
    return t.join(QLatin1Char(','));
}

}  // namespace

Job Area(const AppState& st, const AreaChoice& c)
{
    Job s;
    // True for both area registers. It decides which field c.id is compared with and how the title
    // begins.
    const bool area = c.reg != AreaRegister::SalesmanWise;
    s.selection = PeriodClause(QStringLiteral("{Sp.DocDate}"), c.from, c.to, QStringLiteral("and ")) +
                  QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = ") + QString::number(c.docId) +
                  CompanyClause(st);
    // An id of 0 leaves the condition out, so the register covers all areas or salesmen. For an
    // area the number in RemvTime is compared, the same field FillAreaRun reads.
    if (c.id > 0)
        s.selection += (area ? QStringLiteral(" And val({Sp.RemvTime}) = ") : QStringLiteral(" and {Sp.SManId} = ")) +
                       QString::number(c.id);
    // c.runId must come from a FillAreaRun for the same docId. That run holds the bills of the
    // whole year, and the period condition above narrows them.
    if (c.reg == AreaRegister::AreaWiseShort) {
        // The run's own work rows: another workstation's run never mixes in.
        s.selection += QStringLiteral(" and {TmpArea.TAreaId} = ") + QString::number(c.runId);
        s.slotKinds = QStringLiteral("YYMMW");
    }
    // Kinds 94 and 95 take one file whatever the register. For the short register the TmpArea
    // condition and the slots set above still apply.
    if (c.docId == 94 || c.docId == 95) {
        s.file = QStringLiteral("rptPhPrtyWseDc.rpt");
    } else {
        // There is no default case, so a new AreaRegister value needs its own line here or the job
        // has no file.
        switch (c.reg) {
        case AreaRegister::AreaWise: s.file = QStringLiteral("RptPhAreaWse.rpt"); break;
        case AreaRegister::AreaWiseShort: s.file = QStringLiteral("RptPhAreaWseSort.rpt"); break;
        case AreaRegister::SalesmanWise: s.file = QStringLiteral("RptPhSManWse.rpt"); break;
        }
    }
    s.title = (area ? QStringLiteral("Area Wise ") : QStringLiteral("Sales Man Wise ")) +
              RegisterReport::KindText(c.docId, c.reg != AreaRegister::AreaWise) + QStringLiteral(" Report - from ") +
              slashDate(c.from) + QStringLiteral(" to ") + slashDate(c.to);
    return s;
}

const ReportRun::Table& AreaTable()
{
    // The column names are in the order in which FillAreaRun fills its rows: the bill id, then the
    // area number.
    static const ReportRun::Table t{QStringLiteral("TmpArea"), QStringLiteral("TAreaId"), QString(),
                                    ReportRun::Names({"SpId", "TmpAreaID"})};
    return t;
}

long long FillAreaRun(const AppState& st, Connection& datWk, int docId, long long lastRunId)
{
    QList<QVariantList> rows;
    // No period is asked for here: the run takes every bill of the kind in this company and year,
    // and Area applies the dates.
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("SELECT SPId, RemvTime FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ? ORDER BY SPId"),
        {st.gintNewId, st.gintOldId, docId}, QStringLiteral("(Printing) "));
    // The rows are collected before anything is written, because they are read from the year
    // connection and stored through datWk. The cast drops a fraction, as the area number is whole.
    while (q.next())
        rows << QVariantList{q.value(0).toLongLong(), static_cast<long long>(LibFun01::Val(q.value(1)))};
    return ReportRun::Replace(datWk, AreaTable(), lastRunId, rows);
}

void DeleteAreaRun(Connection& datWk, long long runId) { ReportRun::Delete(datWk, AreaTable(), runId); }

// Mode and picks choose the selection and the file; slots and formulas follow from the file and
// the period. Mode None matches neither branch and leaves selection and file empty.
Job CashCredit(const AppState& st, const CashCreditChoice& c)
{
    using M = CashCreditMode;
    Job s;
    // Both ends of the period are included. This piece opens every selection below, so what
    // follows it must start with "and".
    const QString d = QStringLiteral("{SP.docdate} >= date(") + DateParts(c.from) +
                      QStringLiteral(") and {SP.docdate} <= date(") + DateParts(c.to) + QStringLiteral(") ");
    const QString co = CompanyClause(st);
    // Names go between quotes with theirs doubled, so "D'Souza" stays one text.
    const QString patient = quoted(c.patientName), party = quoted(c.partyName);
    // In this mode the party pick plays no part. A selected patient is found by the name in
    // PatInfo, so the text has to equal the stored one.
    if (c.mode == M::Patient) {
        if (c.patient == Pick::All)
            s.selection = d + QStringLiteral(" and {SP.SPId}={SPDet.SPId} and {Sp.NewId} = ") +
                          QString::number(st.gintNewId) + QStringLiteral(" and {SP.OldId} = ") +
                          QString::number(st.gintOldId) + QStringLiteral(" and {SP.DocId} in  [93]");
        else if (c.patient == Pick::Selected)
            s.selection = d + QStringLiteral(" and {SP.Spid}={SpDet.Spid}") + co +
                          QStringLiteral(" and {SP.DocId} in [93] and {PatInfo.Patname}='") + patient +
                          QLatin1Char('\'');
        s.file = c.patient != Pick::Unset ? QStringLiteral("RptSalCsCrPnt1.rpt") : QStringLiteral("RptSalCsCr.rpt");
    } else if (c.mode == M::PatientAndParty) {
        // The four pairs of All and Selected each have their own selection. The party is compared
        // by ActMst.ActName and the patient by PatInfo.PatName, and a pair with an Unset pick sets
        // no selection.
        const bool onePatient = c.patient == Pick::Selected;
        if (c.party == Pick::All && c.patient == Pick::All)
            s.selection =
                d + QStringLiteral(" and {SP.SPId}={SPDET.SpId} ") + co + QStringLiteral(" and {SP.DocId} in [93] ");
        else if (c.party == Pick::All && onePatient)
            s.selection = d + QStringLiteral(" and {Sp.SPId}={SpDET.SPID}") + co +
                          QStringLiteral(" and {SP.DocId} in [93]  and {actmst.ACtID}={Sp.CNTID} and "
                                         "{PatInfo.PatName}='") +
                          patient + QStringLiteral("'  and {SP.SPID}={PatInfo.SPID}");
        else if (c.party == Pick::Selected && c.patient == Pick::All)
            s.selection = d + QStringLiteral(" and {SP.SPId}={SPDET.SpId}") + co +
                          QStringLiteral(" and {SP.DocId} in [93]  and {Actmst.ActName}='") + party +
                          QStringLiteral("' ");
        else if (c.party == Pick::Selected && onePatient)
            s.selection = d + QStringLiteral(" and {Sp.SPId}={SpDET.SPID}") + co +
                          QStringLiteral(" and {SP.DocId} in [93] and {Actmst.ActName}='") + party +
                          QStringLiteral("'  and {ACTMst.ActId}={SP.CntID}  and {PatInfo.PatName}='") + patient +
                          QStringLiteral("'and {SP.SPID}={PATINFO.SPId}");
        // Here the party pick decides the file, whereas in Patient mode the patient pick does.
        s.file = c.party != Pick::Unset ? QStringLiteral("RptSalCsCrPnt2.rpt") : QStringLiteral("RptSalCsCr.rpt");
    }
    // The prefix fits RptSalCsCrPnt1.rpt and RptSalCsCrPnt2.rpt but not RptSalCsCr.rpt, so the
    // slots follow the file chosen above. Renaming a patient file would also change its slots.
    const bool byPatient = s.file.startsWith(QLatin1String("RptSalCsCrPnt"));
    s.slotKinds = byPatient ? QStringLiteral("YYYMM") : QStringLiteral("MMY");
    // Each value is a whole formula of the form Name='text'. The phone goes through quoted because
    // a quote inside it would end the text early; the dates hold only digits and dashes.
    s.formulas = {{6, QStringLiteral("CompPhone='") + quoted(st.gstrCompPhone) + QLatin1Char('\'')},
                  {7, QStringLiteral("DateRange='From : ") + dashDate(c.from) + QStringLiteral("   To : ") +
                          dashDate(c.to) + QLatin1Char('\'')}};
    return s;
}

// For series 0 and 1, pos decides between 135 and 141, and series 1 also adds 263 or 276. In any
// other series pos has no effect: abSeries 2 gives 7, 5, 135, 93, 210 either way.
QList<int> GroupKinds(int abSeries, bool pos)
{
    if (abSeries == 1)
        return pos ? QList<int>{7, 5, 135, 263, 93, 210} : QList<int>{7, 5, 141, 276, 93, 210};
    if (abSeries == 0 && !pos)
        return {7, 5, 141, 93, 210};
    return {7, 5, 135, 93, 210};
}

Job GroupSales(const AppState& st, const GroupChoice& c)
{
    Job s;
    // With abSeries 0 and pos false the kinds part reads {SP.DocId} in [7,5,141,93,210].
    s.selection = PeriodClause(QStringLiteral("{Sp.DocDate}"), c.from, c.to) +
                  QStringLiteral("  and {SP.SPId} = {SPDet.SPId} and {SP.DocId} in [") +
                  kindList(GroupKinds(c.abSeries, c.pos)) + QStringLiteral("] ") + CompanyClause(st);
    // The paper width changes only the file; selection and title are the same for both.
    s.file = c.threeInch ? QStringLiteral("RptGrpSal3.rpt") : QStringLiteral("RptGrpSal.rpt");
    s.filesAlways = true;
    s.titleName = QStringLiteral("RptTitle");
    s.title = QStringLiteral(" Group Wise Sales from ") + slashDate(c.from) + QStringLiteral(" To ") + slashDate(c.to);
    return s;
}

QList<long long> BillIds(const QString& strSpId)
{
    QList<long long> ids;
    // "12, x,0,15" gives 12 and 15: blanks around a number are trimmed, and a part that is no
    // number or not above zero is skipped. Order and repeats are kept.
    for (const QString& part : strSpId.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const long long id = part.trimmed().toLongLong(&ok);
        if (ok && id > 0)
            ids << id;
    }
    return ids;
}

// Finds the report's row in the table, then builds the selection in steps: base, dispatch filters,
// picked bills, salesman and account group. The last step before the return can replace all of it,
// so a new condition must be placed with that in mind.
SalesmanJob Salesman(const AppState& st, const SalesmanChoice& c)
{
    using R = SalesmanReport;
    struct File {
        R report;
        const char* name;
        const char* slots;
        const char* title;
    };
    // One row per report keeps file, slots and title together. A new SalesmanReport value needs a
    // row here.
    static const File files[] = {
        {R::ProductSummary, "rptSMPrdSum.rpt", "YYMMMM", "Sales Man Wise Product Wise Summary Report - from "},
        {R::CollectionList, "rptCoLList.rpt", "YYYMM", "Collection List of "},
        {R::CustomerProductSummary, "rptSMCustPrdSum.rpt", "YYMMMMM",
         "Sales Man Wise, Customer Wise, Product Summary Report - from "},
        {R::GroupSummary, "rptSMGrpSum.rpt", "YYMMMM", "Sales Man Wise, Customers Group Summary Report - from "},
        {R::CustomerSummary, "rptSMCustSum.rpt", "YYMMMM", "Sales Man Wise, Customers Summary Report - from "},
        {R::ProductCustomerSummary, "rptSMPrdCustSum.rpt", "YYMMMM",
         "Sales Man Wise, Product Wise, Customers Summary Report - from "},
        {R::ProductGroupSummary, "RptSMPrdGrpSum.rpt", "YYMMMMM",
         "Sales Man Wise, Product Wise, Group Summary Report - from "},
        {R::Detail, "rptSMDetailsSum.rpt", "YYMMMMYY", "Sales Man Wise Detail Summary Report - from "},
        {R::ProductGroupWise, "rptSMPrdGrpWiseSum.rpt", "YYMMMMMMM",
         "Sales Man Wise, Product Group Wise Summary Report - from "},
        {R::ProductGroupWiseDetail, "rptSMPrdGrpWiseDet.rpt", "YYMMMMMMM",
         "Sales Man Wise, Product Group Wise Detailed Report - from "},
        {R::ProductGroupWiseCommission, "rptSMPrdGrpWiseDetCom.rpt", "YYMMMMMMMM",
         "Sales Man Wise, Product Group Wise Detailed Report With Commission- from "},
    };
    // Starting at the first row means f is never null; a report without a row would be given
    // ProductSummary's.
    const File* f = &files[0];
    for (const File& x : files)
        if (x.report == c.report)
            f = &x;

    // Kept apart from b because the selection for one salesman at the end uses it again with its
    // own period clause.
    const QString kindCompany = QStringLiteral(" and {SP.SPId} = {SPDet.SPId} and {SP.DocId} = ") +
                                QString::number(c.docId) + CompanyClause(st);
    QString b = PeriodClause(QStringLiteral("{Sp.DocDate}"), c.from, c.to, QStringLiteral("and ")) + kindCompany;
    if (c.salesAccountId > 0)
        b += QStringLiteral(" and {SP.Act2Id} = ") + QString::number(c.salesAccountId);

    QString filter, described;
    // fields and texts run in parallel by index, so a new filter goes into both at the same place.
    // The order number is looked up in SP.BillNo.
    const QList<QPair<QString, QString>> fields{{QStringLiteral("Destination"), QStringLiteral(" Destination : ")},
                                                {QStringLiteral("BillNo"), QStringLiteral(" Order No : ")},
                                                {QStringLiteral("DispThrough"), QStringLiteral(" Dispatch Through : ")},
                                                {QStringLiteral("DispDocNo"), QStringLiteral(" Dispatch Doc No. : ")}};
    const QStringList texts{c.destination, c.orderNo, c.dispThrough, c.dispDocNo};
    for (int i = 0; i < fields.size(); ++i) {
        if (texts.at(i).isEmpty())
            continue;
        // The condition takes the text trimmed and in capitals, the title takes it as typed:
        // "ab12" as dispatch document gives {SP.DispDocNo} = 'AB12' and " Dispatch Doc No. :
        // ab12".
        filter += QStringLiteral(" And {SP.") + fields.at(i).first + QStringLiteral("} = '") +
                  quoted(texts.at(i).trimmed().toUpper()) + QLatin1Char('\'');
        described += fields.at(i).second + texts.at(i);
    }
    QString sel = b + filter;

    SalesmanJob out;
    Job& s = out.job;
    s.file = QString::fromLatin1(f->name);
    s.filesAlways = true;
    s.slotKinds = QString::fromLatin1(f->slots);
    s.titleName = QStringLiteral("RptTitle");
    // CustomerProductSummary alone writes the dates in its title with slashes.
    const bool slash = c.report == R::CustomerProductSummary;
    auto day = [slash](const QDate& d) { return slash ? slashDate(d) : dashDate(d); };
    QString words = QString::fromLatin1(f->title);
    // This title names the area before the period, so " - from " is added here and is not in the
    // table.
    if (c.report == R::CollectionList)
        words += c.areaName + QStringLiteral(" - from ");
    if (c.report == R::ProductGroupWiseCommission && c.salesmanSelected && !c.salesmanName.isEmpty())
        described += QStringLiteral("Salesman: ") + c.salesmanName;
    s.title = words + day(c.from) + QStringLiteral(" to ") + day(c.to) + QLatin1Char(' ') + described;

    const QString salesman = QStringLiteral(" and {SP.SmanId} = ") + QString::number(c.salesmanId);
    // Only these two reports look at the picked bills and set the info text.
    const bool picks = c.report == R::ProductSummary || c.report == R::CollectionList;
    if (picks) {
        // Picked bills replace the base b, so period, kind and sales account no longer count;
        // company and dispatch filters stay. Bills 12 and 15 give {SP.SPId} in [12,15].
        if (!c.pickedBills.isEmpty()) {
            QStringList ids;
            for (long long id : c.pickedBills)
                ids << QString::number(id);
            sel = QStringLiteral("{SP.SPId} in [") + ids.join(QLatin1Char(',')) + QStringLiteral("]") +
                  CompanyClause(st) + filter;
            out.info = QStringLiteral("Displaying Report of Selected Bills");
        } else {
            out.info = QStringLiteral("Displaying Report of All Bills");
        }
        // This matters for ProductSummary, which keeps the selection built so far; a
        // CollectionList for one salesman has it replaced below.
        if (c.salesmanSelected)
            sel += salesman;
    }
    if (c.accountGroupId > 0)
        sel += QStringLiteral(" and {ActGrpMst.ActGrpId} = ") + QString::number(c.accountGroupId);
    // One salesman's reports other than the loading list cover the bills of
    // the period that he made, whatever else was chosen.
    if (c.salesmanSelected && c.report != R::ProductSummary)
        sel = PeriodClause(QStringLiteral("{Sp.DocDate}"), c.from, c.to) + kindCompany +
              QStringLiteral(" and {SP.SManId} = ") + QString::number(c.salesmanId);
    s.selection = sel;
    return out;
}

}  // namespace MisRegisters
