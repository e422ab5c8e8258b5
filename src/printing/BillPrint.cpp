/*
 * Prepares and prints documents in two ways. For text printing, TextCode reads a format code from
 * the settings and RunTextCode looks it up in one of the code tables and starts the layout it
 * names. For report printing, SetReport fills a request with formulas, a selection and data files
 * according to the report's file name, and Print runs it and turns errors into messages. The other
 * functions read what these reports show, from the year, masters and settings databases in the
 * shared AppState.
 */
#include "printing/BillPrint.h"

#include "core/DbError.h"
#include "core/LXUtil01.h"
#include "core/LibActBal02.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "printing/layouts/TextLayouts.h"

#include <QLocale>
#include <QSqlQuery>
#include <QStringList>

namespace BillPrint {
namespace {

// arg tells apart the codes that share one module: codes 8, 12, 16 and 25 of the first table all
// run mdlRavoltMedGen, each with its own number. It stays 0 where no number is given.
CodeAction layout(const char* module, int arg = 0) { return {CodeAction::Layout, QString::fromLatin1(module), arg}; }

const QString kInvalidCode = QStringLiteral("Either selected printing format is not valid OR format not selected.");

// Data files as the report reads them: year database in `year`, the masters
// in `master`.
void dataFiles(ReportRequest& r, const AppState& st, std::initializer_list<int> year, int masterFrom, int masterTo,
               std::initializer_list<int> master = {})
{
    // With year {0, 1} and masters 2 to 5, files 0 and 1 point to the year database and 2, 3, 4
    // and 5 to the masters; the last list adds single numbers outside that range.
    for (int i : year)
        r.setDataFile(i, st.gstrYearDb);
    for (int i = masterFrom; i <= masterTo; ++i)
        r.setDataFile(i, st.gstrMstDb);
    for (int i : master)
        r.setDataFile(i, st.gstrMstDb);
}

// name brings its own equals sign: "LST=" with the value 12 gives LST='12'.
QString quoted(const char* name, const QString& value)
{
    return QString::fromLatin1(name) + QLatin1Char('\'') + value + QLatin1Char('\'');
}

}  // namespace

// Code 21 is listed so that it prints nothing without a message; a code left out, such as 26, is
// reported as invalid instead.
const CodeTable& PhrmBillCodes()
{
    static const CodeTable t{
        {QStringLiteral("1"), layout("mdlBillPrintDb")},
        {QStringLiteral("2"), layout("mdlBill8X6")},
        {QStringLiteral("3"), layout("mdlCntr8X6Ph")},
        {QStringLiteral("4"), layout("mdlOrlint8X6")},
        {QStringLiteral("5"), layout("mdlTovrin8X6")},
        {QStringLiteral("6"), layout("mdlTovrin5X6")},
        {QStringLiteral("7"), layout("MdlCalverra")},
        {QStringLiteral("8"), layout("mdlRavoltMedGen", 8)},
        {QStringLiteral("9"), layout("mdlRavoltMedDC", 9)},
        {QStringLiteral("10"), layout("mdlRavoltMedCash")},
        {QStringLiteral("11"), layout("mdlRavoltMedDC", 11)},
        {QStringLiteral("12"), layout("mdlRavoltMedGen", 12)},
        {QStringLiteral("13"), layout("mdlPrintTaxInv", 13)},
        {QStringLiteral("14"), layout("mdlPrintTaxInvNew", 14)},
        {QStringLiteral("15"), layout("Mdl4X6PennardHosptial", 15)},
        {QStringLiteral("16"), layout("mdlRavoltMedGen", 16)},
        {QStringLiteral("17"), layout("mdlVesmorMeical")},
        {QStringLiteral("18"), layout("mdlQuenlo", 18)},
        {QStringLiteral("19"), layout("mdlPrintTaxInvDrosk")},
        {QStringLiteral("20"), layout("mdlPrintDCDrosk")},
        {QStringLiteral("21"), {CodeAction::Nothing, {}, 0}},
        {QStringLiteral("22"), layout("HalduneSal")},
        {QStringLiteral("23"), layout("HalduneDC")},
        {QStringLiteral("24"), layout("mdlQuenlo", 24)},
        {QStringLiteral("25"), layout("mdlRavoltMedGen", 25)},
        {QStringLiteral("28"), layout("mdSendra8X6")},
    };
    return t;
}

// A code has a meaning only within its own table: 14 is MdlPrint8X6 here but mdlPrintTaxInvNew in
// PhrmBillCodes. Codes 2 and 3 are listed as not allowed so that the user gets that message and
// not the one for an invalid code.
const CodeTable& SalesCodes()
{
    static const CodeTable t{
        {QStringLiteral("1"), layout("mdlBillPrintDb")},        {QStringLiteral("2"), {CodeAction::NotAllowed, {}, 0}},
        {QStringLiteral("3"), {CodeAction::NotAllowed, {}, 0}}, {QStringLiteral("4"), layout("RptSales.PrintRetlBill")},
        {QStringLiteral("5"), layout("MdlPrint6X6")},           {QStringLiteral("6"), layout("MdlTeskPrint")},
        {QStringLiteral("7"), layout("MdlPrint5X6")},           {QStringLiteral("10"), layout("MdlRetl5X6")},
        {QStringLiteral("14"), layout("MdlPrint8X6")},          {QStringLiteral("16"), layout("MdlPrint8X6Disc")},
        {QStringLiteral("17"), layout("MdlRetlNuvik")},         {QStringLiteral("18"), layout("MdlPrintBrisel")},
        {QStringLiteral("19"), layout("MdlDunmo8X6")},          {QStringLiteral("20"), layout("MdlPelko8X6")},
        {QStringLiteral("21"), layout("MdlBriselSNR")},         {QStringLiteral("25"), layout("MdlYarbelTrd8X6")},
        {QStringLiteral("26"), layout("mdlBillPrintWemble")},
    };
    return t;
}

// Shares its codes with SalesCodes except for 33, which only this table has. Codes such as 4 or
// 25, valid there, are invalid here.
const CodeTable& SalesBillCodes()
{
    static const CodeTable t{
        {QStringLiteral("1"), layout("mdlBillPrintDb")},        {QStringLiteral("2"), {CodeAction::NotAllowed, {}, 0}},
        {QStringLiteral("3"), {CodeAction::NotAllowed, {}, 0}}, {QStringLiteral("5"), layout("MdlPrint6X6")},
        {QStringLiteral("14"), layout("MdlPrint8X6")},          {QStringLiteral("16"), layout("MdlPrint8X6Disc")},
        {QStringLiteral("33"), layout("MdlSal8X6Fenwy", 33)},
    };
    return t;
}

// Rows with OldId 2 hold text formats, those with OldId 1 report files. Without a settings
// connection, or after a read error that was shown, the result is empty; no table has an empty
// code, so RunTextCode then reports an invalid format.
QString TextCode(AppState& st, int docId)
{
    if (!st.gcnSet)
        return {};
    try {
        return st.gcnSet
            ->value(QStringLiteral("Select FrmtName from PrnFrmt where NewId = ? And DocId = ? And OldId = 2"),
                    {st.gintNewId, docId}, QStringLiteral("Text print format"))
            .toString();
    } catch (const DbError& e) {
        LibFun01::ShowReadError(e, st.gcnSet->name());
    }
    return {};
}

// Unlike TextCode this neither checks the settings connection nor catches a DbError; the caller
// must have the connection open and handle the error.
QString ReportFile(AppState& st, int docId)
{
    return st.gcnSet
        ->value(QStringLiteral("Select FrmtName from PrnFrmt where NewId = ? And OldId = 1 And DocId = ?"),
                {st.gintNewId, docId}, QStringLiteral("Report print format"))
        .toString()
        .trimmed();
}

bool OfficeCopy(AppState& st, long long spId)
{
    // Only status 1 gives false; any other value counts as the office copy.
    return LibFun01::Val(st.gcnYear->value(QStringLiteral("Select SttsId from SP where SPId = ?"), {spId},
                                           QStringLiteral("Document status"))) != 1;
}

namespace {

// The first row's columns as texts; empty without a row.
QStringList firstRow(Connection& cn, const QString& sql, const QVariantList& params, const QString& step, int columns)
{
    // columns must not exceed the number of columns selected. A NULL column becomes an empty text,
    // so the list has either exactly that many entries or none; callers must check for the empty
    // list before they index it.
    QSqlQuery q = cn.exec(sql, params, step);
    QStringList out;
    if (q.next())
        for (int i = 0; i < columns; ++i)
            out << q.value(i).toString();
    return out;
}

}  // namespace

QStringList ReportHeadLines(AppState& st, int docId)
{
    return firstRow(
        *st.gcnSet,
        QStringLiteral("Select Line1, Line2, Line3, Line4, Line5 from RptHead where NewId = ? and DocId = ?"),
        {st.gintNewId, docId}, QStringLiteral("Report heading"), 5);
}

QStringList PartCaptions(AppState& st)
{
    return firstRow(*st.gcnMst, QStringLiteral("Select Cap1, Cap2, Cap3 from PrdCaption where NewId = ?"),
                    {st.gintNewId}, QStringLiteral("Part captions"), 3);
}

void RunTextCode(AppState& st, const PrintRequest& req, const CodeTable& table, const QString& code)
{
    // The code must match a key exactly; keys are texts, so "01" does not find "1".
    const auto it = table.constFind(code);
    if (it != table.constEnd()) {
        if (it->kind == CodeAction::Nothing)
            return;
        if (it->kind == CodeAction::NotAllowed) {
            Msg::validation(QStringLiteral("Printing format is not allowd here."),
                            QStringLiteral("Validation message"));
            return;
        }
        // A false result means that the layout could not be run under this module name, and the
        // user is told which one.
        if (!TextLayouts::Run(st, req, it->module, it->arg))
            Msg::info(
                QStringLiteral("The text layout %1 of this printing format is not available yet.").arg(it->module));
        return;
    }
    Msg::info(kInvalidCode);
}

// Takes two reads because the document is in the year database and the account in the masters. An
// account without a row in ActDet is not found by the join, and the Customer returned is then
// blank.
Customer CustomerOf(AppState& st, long long spId)
{
    Customer c;
    const long long actId =
        st.gcnYear->value(QStringLiteral("Select CNTId from SP where SPId = ?"), {spId}, QStringLiteral("Customer"))
            .toLongLong();
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("Select ActName, MAdd1, MAdd2, MAdd3, MCity, MPin, MState, MPhoneO, MPhoneO1, MMobile, "
                       "MPhoneR from ActMst, ActDet where ActMst.ActId = ActDet.ActId and ActMst.ActId = ?"),
        {actId}, QStringLiteral("Customer"));
    if (!q.next())
        return c;
    // Follows the column order of the query: 1 to 6 are the address lines, city, pin and state, 7
    // to 10 the phones. A new column in the query shifts these ranges. Empty columns still add
    // their space.
    auto joined = [&q](int from, int to) {
        QStringList parts;
        for (int i = from; i <= to; ++i)
            parts << q.value(i).toString();
        return LXUtil01::RemApos(parts.join(QLatin1Char(' ')));
    };
    c.name = LXUtil01::RemApos(q.value(0).toString());
    c.address = joined(1, 6);
    c.phones = joined(7, 10);
    return c;
}

// A document that is not of kind 96, or has no lines, gives a NULL sum and so 0.
double ReturnQty(AppState& st, long long linkSpId)
{
    return st.gcnYear
        ->value(QStringLiteral("select sum(Qty) from SP, SPDet where SP.SPId = SPDet.SPId and SP.DocId = 96 and "
                               "SP.SPId = ?"),
                {linkSpId}, QStringLiteral("Return quantity"))
        .toDouble();
}

// The newest date comes first, so the first row is the latest one up to and including upto. It is
// the amount of that one row, not a total for the day. Without a row the Receipt keeps its
// defaults.
Receipt LastReceipt(AppState& st, long long partyId, const QDate& upto)
{
    Receipt out;
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("Select File2.Amt, File1.DocDate From File1, File2 where File1.File1Id = File2.File1Id and "
                       "File1.DocId = ? and File1.NewId = ? and File1.DocDate <= ? and File2.ActId = ? "
                       "order by File1.DocDate DESC"),
        {QStringLiteral("67"), st.gintNewId, upto, partyId}, QStringLiteral("Last receipt"));
    if (q.next()) {
        out.amount = q.value(0).toDouble();
        // The C locale keeps the month name English whatever the system's language, as in
        // 05-Mar-2024.
        out.date = QLocale::c().toString(q.value(1).toDate(), QStringLiteral("dd-MMM-yyyy"));
    }
    return out;
}

// Both ends of the number range are included. The left join keeps documents without a File1 row,
// whose amount then reads as 0.
QList<RunBill> RunBills(AppState& st, int docId, const QString& prefix, double from, double to)
{
    QList<RunBill> bills;
    QSqlQuery q = st.gcnYear->exec(
        QStringLiteral("Select SP.SPId, SP.Act1Id, SP.DocDate, File1.DocAmt from SP left join File1 on File1.File1Id "
                       "= SP.File1Id where SP.DocPref = ? and SP.DocNo >= ? and SP.DocNo <= ? and SP.NewId = ? and "
                       "SP.OldId = ? and SP.DocId = ? order by SP.DocNo"),
        {prefix, from, to, st.gintNewId, st.gintOldId, docId}, QStringLiteral("Bills"));
    while (q.next()) {
        RunBill b;
        // Only these three inputs are filled, the ones that the balance part of SetReport needs;
        // the others keep their defaults.
        b.spId = q.value(0).toLongLong();
        b.inputs.lngPartyId = q.value(1).toLongLong();
        b.inputs.dtDocDate1 = toDate(q.value(2));
        b.inputs.dblBilAmt = q.value(3).toDouble();
        bills << b;
    }
    return bills;
}

// Case and outer spaces do not count, which is why the names in SetReport can be written in mixed
// case.
bool IsOneOf(const QString& fileName, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (fileName.trimmed().compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Gives the fewest digits that still read back as the same number, with a point whatever the
// locale: 1500.5 stays 1500.5.
QString NumberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// A space stands where the minus would be: 250 becomes " 250" and -40 becomes "-40". The
// CustBalance line relies on it, since its colons are followed directly by the number.
QString SignedText(double v) { return v < 0 ? NumberText(v) : QLatin1Char(' ') + NumberText(v); }

// An empty name means that the option has no fixed file. SetReport treats the files of options 4
// and 5 specially only in a single run; otherwise they take its last branch.
QString FixedReportFile(int option)
{
    switch (option) {
    case 2: return QStringLiteral("RptSalPhrmWS5.rpt");
    case 3: return QStringLiteral("RptLoadingList.RPT");
    case 4: return QStringLiteral("RptStokistBill3.rpt");
    case 5: return QStringLiteral("RptSalPhrmWS6.rpt");
    default: return {};
    }
}

// Formulas 1 to 12 are common to all files; the branches below add those from 13 on, where one
// number can stand for different formulas: 16 is CustName in one branch and LastPayDate in
// another. The first branch whose names match wins, and a file that is listed only for single
// printing falls through to the last branch in other runs. It may query the databases, so a
// DbError can leave it.
void SetReport(ReportRequest& r, AppState& st, const PrintRequest& req, const Inputs& in, Run run,
               const QString& fileName, const QString& heading)
{
    // Only with the file back end are the password and the data file paths set; otherwise the
    // request keeps what it has.
    const bool files = st.gintBackEnd == static_cast<int>(BackEnd::Files);
    const bool single = run == Run::Single;
    r.setReportFileName(QStringLiteral("\\") + fileName);
    if (files)
        r.setPassword(QStringLiteral("\n") + st.gstrDbPwd);
    r.setFormula(1, quoted("CompName= ", st.gstrCompName));
    r.setFormula(2, quoted("CompAdd1= ", st.gstrCompAdd1));
    r.setFormula(3, quoted("CompAdd2= ", st.gstrCompAdd2));
    r.setFormula(4, quoted("CompCity= ", st.gstrCompCity));
    r.setFormula(5, quoted("CompPin= ", st.gstrCompPin));
    r.setFormula(6, quoted("CompState= ", st.gstrCompState));
    r.setFormula(7, quoted("CompPhone=", st.gstrCompPhone));
    r.setFormula(8, quoted("LST=", st.gstrSSTNo));
    r.setFormula(9, quoted("CST=", st.gstrCSTNo));
    r.setFormula(10, quoted("RptHdng=", heading));
    r.setFormula(11, quoted("RIW=", req.amtWords + QStringLiteral(" Only")));
    r.setFormula(12, quoted("DrugLicNo= ", st.gstrExRegNo));
    // Narrows the report to this one document and ties its lines to it by the id.
    r.setSelectionFormula(QStringLiteral("{SP.SpId} = %1 And {Sp.SpId} = {SPdet.SPId}").arg(req.spId));

    // The "Summary" and "RFS" subreports of these files are parts of their
    // definitions; the in-bill return reaches them through the formulas.
    if (IsOneOf(fileName, {"RPTPHRMDCBILL.RPT", "RPTPHRMPURBILL.RPT", "RPTPHRMSLSRETBILL.RPT", "RPTPHRMGRNBILL.RPT",
                           "RPTPHRMPURRET.RPT"}) ||
        (single && IsOneOf(fileName, {"RptAmberPO.rpt"}))) {
        // These files use masters only up to number 5, the other branches up to 10.
        if (files)
            dataFiles(r, st, {0, 1}, 2, 5);
    } else if (IsOneOf(fileName, {"RptVantrelBill.rpt", "RptStokistBill.rpt"}) ||
               (single && IsOneOf(fileName, {"RptStokistBill2.rpt", "RptStokistBill3.rpt"}))) {
        // Formulas 13 to 19 stay empty (a reset request holds none).
        if (IsOneOf(fileName, {"RptStokistBill2.rpt", "RptStokistBill3.rpt"}))
            r.setFormula(20, QStringLiteral("CustBalance= 'Previous balance:%1. This bill:%2. Total balance:%3'")
                                 .arg(SignedText(in.dblPreBal), SignedText(in.dblBilAmt), SignedText(in.dblCustBal)));
        // Number 12 is added only for single printing; RptPhDistBill4.rpt below gets it in every
        // run.
        if (files)
            dataFiles(r, st, {0, 1, 11}, 2, 10, single ? std::initializer_list<int>{12} : std::initializer_list<int>{});
    } else if (IsOneOf(fileName, {"RptPhDistBill4.rpt"})) {
        r.setFormula(13, quoted("AreaName=", in.strAreaName));
        if (files)
            dataFiles(r, st, {0, 1, 11}, 2, 10, {12});
    } else if (IsOneOf(fileName, {"RptBilCnt.rpt", "RptSalPhrmWS1.rpt", "RptSalPhrmSer.rpt"})) {
        if (files)
            dataFiles(r, st, {0, 1, 11}, 2, 10);
    } else if (IsOneOf(fileName, {"RptSalPhrmWS5.rpt"}) || (single && IsOneOf(fileName, {"RptSalPhrmWS6.rpt"}))) {
        // The quantity is read here from the linked document, while the amount has to be in the
        // inputs already.
        r.setFormula(17, quoted("TotQtyofReturn = ", NumberText(ReturnQty(st, in.lngRptLinkId))));
        r.setFormula(18, quoted("TotAmtofReturn= ", LibFun01::FormatAmount(in.dblSalRtnamt, 2)));
        if (files) {
            dataFiles(r, st, {0, 1}, 2, 10);
            // Of the two files here only RptSalPhrmWS6.rpt has a further file, number 11, in the
            // year database.
            if (IsOneOf(fileName, {"RptSalPhrmWS6.rpt"}))
                r.setDataFile(11, st.gstrYearDb);
        }
    } else if (IsOneOf(fileName, {"RptBilCntSchm.rpt"})) {
        // These three amounts go in as quoted texts, unlike the bare numbers of the balance
        // formulas further down.
        r.setFormula(13, QStringLiteral("SavingAmt = '%1'").arg(NumberText(in.dblCustSaveAmt)));
        r.setFormula(14, QStringLiteral("TotMRPAMT = '%1'").arg(NumberText(in.dblTotMrpAmt)));
        r.setFormula(15, QStringLiteral("SumTotAmt = '%1'").arg(NumberText(in.dblTotNetAmt)));
        if (files)
            dataFiles(r, st, {0, 1, 11}, 2, 10);
    } else if (IsOneOf(fileName, {"RptLoadingList.rpt"})) {
        // Only the loading list shows the customer this way, so the two reads are made in this
        // branch alone.
        const Customer c = CustomerOf(st, req.spId);
        r.setFormula(16, quoted("CustName=", c.name));
        r.setFormula(17, quoted("CustAddress=", c.address));
        r.setFormula(18, quoted("CustPhone=", c.phones));
        if (files)
            dataFiles(r, st, {0, 1}, 2, 10);
    } else {
        // The two files named here get no balance formulas. Every other name that reaches this
        // branch does, an unknown one too, so the inputs must then hold the party, date and bill
        // amount.
        if (!IsOneOf(fileName, {"RptPhrmSalBil01.rpt", "RptPhrmSalesBill.rpt"})) {
            const double balance =
                LibActBal02::LXActBal(in.lngPartyId, in.dtDocDate1, QStringLiteral("Cl"), *st.gcnYear, *st.gcnMst,
                                      st.gintNewId, st.gintOldId, QStringLiteral("1"), 0);
            const Receipt last = LastReceipt(st, in.lngPartyId, in.dtDocDate1);
            // The previous balance is the balance at the document's date less this bill: with a
            // balance of 1200 and a bill of 200, PreBal is 1000 and TotBal 1200.
            r.setFormula(13, QStringLiteral("PreBal=") + NumberText(balance - in.dblBilAmt));
            r.setFormula(14, QStringLiteral("TotBal=") + NumberText(balance));
            r.setFormula(15, QStringLiteral("LastPayAmt=") + NumberText(last.amount));
            r.setFormula(16, quoted("LastPayDate=", last.date));
        }
        if (files)
            dataFiles(r, st, {0, 1}, 2, 10);
    }
}

// office changes only formulas 2 to 5, the address; the name, state and tax numbers stay those of
// the company. stateName is the name of the state formula, not a state: "CompState" gives
// CompState= 'value'.
void SetStandardCompany(ReportRequest& r, const AppState& st, bool office, const QString& phone,
                        const QString& stateName)
{
    r.setFormula(1, quoted("CompName= ", st.gstrCompName));
    r.setFormula(2, quoted("CompAdd1= ", office ? st.gstrROAdd1 : st.gstrCompAdd1));
    r.setFormula(3, quoted("CompAdd2= ", office ? st.gstrROAdd2 : st.gstrCompAdd2));
    r.setFormula(4, quoted("CompCity= ", office ? st.gstrROCity : st.gstrCompCity));
    r.setFormula(5, quoted("CompPin= ", office ? st.gstrROPin : st.gstrCompPin));
    r.setFormula(6, stateName + QStringLiteral("= '") + st.gstrCompState + QLatin1Char('\''));
    r.setFormula(7, quoted("CompPhone=", phone));
    r.setFormula(8, quoted("LST=", st.gstrSSTNo));
    r.setFormula(9, quoted("CST=", st.gstrCSTNo));
}

bool Print(ReportRequest& r, const std::function<void()>& settings)
{
    try {
        // The settings run inside the try, so a DbError from the reads in SetReport also ends as a
        // message and false. They must come before run, which prints with what they set. Other
        // exceptions pass on to the caller.
        settings();
        r.run();
        return true;
    } catch (const ReportError& e) {
        Msg::info(e.printingText(), QStringLiteral("Informative message"));
    } catch (const DbError& e) {
        Msg::info(QStringLiteral("(Printing) ") + e.description(), QStringLiteral("Informative message"));
    }
    return false;
}

}  // namespace BillPrint
