/*
 * Turns the choices of a tax register into the texts a report run needs: a selection formula, a
 * report file name, numbered formulas and an ordered list of databases. The account register takes
 * them from a Choice, the cost-centre register from plain arguments, and both share the document
 * kind lists and the small helpers below. These builders run no query. FillTempTax does: it
 * replaces the run 0 rows of TempTax, working from the year's bills and the dated rate
 * definitions.
 */
#include "tax/VatTaxRegister.h"

#include "core/LibFun01.h"
#include "printing/ReportFormulas.h"

#include <QHash>
#include <QSqlQuery>

namespace VatTaxRegister {

namespace {

// Must begin with "2,": two callers cut those two characters with mid(2) and put "2,5," in front.
const QString kSalesKinds = QStringLiteral("2,7,14,57,93,108,110,112,114,116,118,120,122,124,135,141,146,148");
const QString kPurchaseKinds = QStringLiteral("1,6,8,13,86,92,107,109,111,113,115,117,119,121,123,134,150,151,170");
const QString kFillStep = QStringLiteral("FillTempTax");

// Both end dates count. The text has no leading "and", so it has to open a selection, and whatever
// follows it brings its own.
QString period(const QDate& from, const QDate& to, const QString& toJoin = QStringLiteral(" and "))
{
    return QStringLiteral("{Sp.DocDate} >= ") + ReportFormulas::date(from) + toJoin +
           QStringLiteral("{Sp.DocDate} <= ") + ReportFormulas::date(to);
}

QString company(const AppState& st)
{
    return QStringLiteral(" and {SP.NewId} = ") + QString::number(st.gintNewId) + QStringLiteral(" and {SP.OldId} = ") +
           QString::number(st.gintOldId);
}

// The C locale keeps the month names English on any system, as in 05-Jan-2020.
QString dayText(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }

// Kinds 1 and 2 read document lines, so their selections must tie SP to SPDet; kinds 3 and 4 stay
// on the bill header.
bool byLine(int kind) { return kind == 1 || kind == 2; }
// A kind outside 1 to 4 counts as purchases here, so the selections turn such a kind away before
// they ask.
bool salesKind(int kind) { return kind == 1 || kind == 3; }

}  // namespace

QList<QPair<QString, int>> TaxTypes()
{
    return {{QStringLiteral("All taxes"), 0}, {QStringLiteral("VAT"), 1},    {QStringLiteral("CST"), 2},
            {QStringLiteral("LST"), 3},       {QStringLiteral("RST"), 4},    {QStringLiteral("URD"), 11},
            {QStringLiteral("S.T."), 10},     {QStringLiteral("No tax"), 14}};
}

QString DocIdList(const Choice& c, bool salesList)
{
    // Decided before the side is looked at, so a sales kind gets 5 even in a window opened for
    // purchases.
    if (c.option == Option::CashMemo)
        return salesList ? QStringLiteral("5") : QString();
    // Side 1 is sales and any other value counts as purchases. A sales kind with side 2 gets no
    // list, and the selection then holds "In []".
    if (salesList != (c.side == 1))
        return {};
    if (c.option == Option::SalesReturn)
        return salesList ? QStringLiteral("11,80,90,96,142") : QStringLiteral("12,81,91,97");
    if (!salesList)
        return kPurchaseKinds;
    // Gives 2,5,7,14 and so on: 5 joins the list without 2 standing in it twice.
    const QString sales =
        c.option == Option::SalesAndCashMemo ? QStringLiteral("2,5,") + kSalesKinds.mid(2) : kSalesKinds;
    // 210 is added here and not in kSalesKinds, so CostSelection, which builds on the constant,
    // does not get it.
    return sales + QStringLiteral(",210");
}

// Starts from the period and appends conditions that carry their own leading "and". Account, rate
// and tax type take part only when set.
QString Selection(const AppState& st, const Choice& c)
{
    if (c.kind < 1 || c.kind > 4)
        return {};
    // Reading the text as a number and writing it back puts a plain number into the formula: 12.50
    // becomes 12.5.
    const QString rate = QString::number(LibFun01::Val(c.rateText.trimmed()));
    QString f = period(c.from, c.to);
    if (byLine(c.kind))
        f += QStringLiteral(" and {SP.SPId} = {SPDet.SPId}");
    f += QStringLiteral(" and {SP.DocId} In [") + DocIdList(c, salesKind(c.kind)) + QLatin1Char(']') + company(st);
    if (c.accountId != 0)
        f += QStringLiteral(" And {Sp.Act2Id} = ") + QString::number(c.accountId);
    if (!c.rateText.isEmpty())
        f += (byLine(c.kind) ? QStringLiteral(" and {SPDet.Disc2Rate} = ") : QStringLiteral(" and {SP.STaxRate} = ")) +
             rate;
    if (c.taxCode != 0) {
        // Code 14 compares with '' and so picks rows without a tax type; code 0 adds no condition
        // at all.
        const QString code = c.taxCode == 14 ? QString() : QString::number(c.taxCode);
        // Two characters hold any code of TaxTypes, the highest being 14. A one-digit code can
        // bring a blank along, as in "1 ", which Trim removes before the comparison with '1'.
        const QString field =
            byLine(c.kind) ? QStringLiteral("Left({SPDet.PrdExt5},2)") : QStringLiteral("{SP.STaxType}");
        f += QStringLiteral(" and ") + (c.serverDialect ? field : QStringLiteral("Trim(") + field + QLatin1Char(')')) +
             QStringLiteral(" = '") + code + QLatin1Char('\'');
    }
    return f;
}

QString ReportFile(const Choice& c)
{
    // The suffix goes before the extension, as in \RptTaxRegSQL.rpt. DataFiles tests for the
    // leading backslash and for this suffix, so the form of the names must change in both places
    // together.
    const QString sql = c.serverDialect ? QStringLiteral("SQL") : QString();
    const auto file = [&sql](const char* name) { return QStringLiteral("\\") + QLatin1String(name) + sql + ".rpt"; };
    switch (c.kind) {
    case 1:
        if (!c.withProducts)
            return c.reverse ? file("RptTaxRegRGrpSum") : file("RptTaxRegDt");
        // Reverse wins over the short form when both are set.
        return c.reverse     ? file("RptTaxRegDtPrdRGrp")
               : c.shortForm ? file("RptTaxRegDtPrdSalTin")
                             : file("RptTaxRegDtPrdSal");
    case 2:
        if (!c.withProducts)
            return file("RptTaxRegDt");
        if (c.reverse)
            return file("RptTaxRegDtPrdRGrp");
        // The short purchase report has its own name under the server dialect; otherwise the sales
        // report serves.
        if (c.shortForm)
            return c.serverDialect ? file("RptTaxRegDtPrdTin") : file("RptTaxRegDtPrdSalTin");
        return file("RptTaxRegDtPrd");
    case 3:
    // By bill, the product, short form and reverse choices have no effect on the name.
    case 4: return file("RptTaxReg");
    default: return {};
    }
}

// Each text keeps its number: the two cash memo options get no heading, so 5 is then missing and 6
// stays 6.
QList<QPair<int, QString>> Formulas(const AppState& st, const Choice& c)
{
    using ReportFormulas::text;
    QList<QPair<int, QString>> f{{1, text(QStringLiteral("CompName"), st.gstrCompName)},
                                 {2, text(QStringLiteral("CompAdd1"), st.gstrCompAdd1)},
                                 {3, text(QStringLiteral("CompAdd2"), st.gstrCompAdd2)},
                                 {4, text(QStringLiteral("CompCity"), st.gstrCompCity)}};
    if (c.option == Option::Sales || c.option == Option::SalesReturn) {
        const bool sales = salesKind(c.kind);
        const bool ret = c.option == Option::SalesReturn;
        QString title;
        if (sales)
            title = ret ? (c.rateText.isEmpty() ? QStringLiteral(" Tax Register Sales Return of ")
                                                : QStringLiteral(" Tax Register Sales return of "))
                        : QStringLiteral(" Tax Register Sales of ");
        else
            title = ret ? QStringLiteral(" Tax Register Purchase return of ")
                        : QStringLiteral(" Tax Register Purchase of ");
        // With tax text VAT, kind 1, account Retail and rate 4 the heading reads "VAT Tax Register
        // Sales of Retail for the period from ... To ... @ 4 %".
        QString head = c.taxText + title + c.accountName +
                       (sales ? QStringLiteral(" for the period from ") : QStringLiteral(" From ")) + dayText(c.from) +
                       QStringLiteral(" To ") + dayText(c.to);
        if (!c.rateText.isEmpty())
            head += QStringLiteral(" @ ") + c.rateText + QStringLiteral(" %");
        // The heading stands between single quotes and holds an account name, so the whole of it
        // passes through quoted.
        f.append({5, QStringLiteral("RptHead='") + ReportFormulas::quoted(head) + QLatin1Char('\'')});
    }
    f.append({6, QStringLiteral("Commdt ='Medc & Surg'")});
    return f;
}

// The list repeats the master and year databases position by position, so both the order and the
// repeats are part of the result.
QStringList DataFiles(const AppState& st, const Choice& c, const QString& reportFile)
{
    const QString& m = st.gstrMstDb;
    const QString& y = st.gstrYearDb;
    if (byLine(c.kind)) {
        const bool reverse = reportFile.startsWith(QLatin1String("\\RptTaxRegDtPrdRGrp"), Qt::CaseInsensitive) ||
                             reportFile.startsWith(QLatin1String("\\RptTaxRegRGrpSum"), Qt::CaseInsensitive);
        // The reverse reports without the SQL suffix get three more entries, the work database
        // among them.
        if (reverse && !reportFile.contains(QLatin1String("SQL.rpt"), Qt::CaseInsensitive))
            return {m, m, y, y, m, st.gstrDatWkDb, m, m};
        return {m, m, y, y, m};
    }
    if (c.kind == 3 || c.kind == 4)
        return {m, y, y, m, m, m};
    return {};
}

int FillTempTax(AppState& st, const QDate& from, const QDate& to, const std::function<bool(int products)>& confirm)
{
    Connection& wk = *st.gcnDatWk;
    {
        // The delete commits on its own, so the old rows are gone even when no product is found or
        // confirm stops the run.
        Transaction t(wk);
        wk.execute(QStringLiteral("DELETE FROM TempTax WHERE TempId = 0"), {}, kFillStep);
        t.commit();
    }
    QList<long long> products;
    QSqlQuery p = st.gcnYear->exec(
        QStringLiteral("SELECT DISTINCT SPDet.PrdId FROM SP JOIN SPDet ON SP.SPId = SPDet.SPId "
                       "WHERE SP.NewId = ? AND SP.OldId = ? AND SP.DocDate >= ? AND SP.DocDate <= ? ORDER BY 1"),
        {st.gintNewId, st.gintOldId, from, to}, kFillStep);
    while (p.next())
        products.append(p.value(0).toLongLong());
    if (products.isEmpty() || (confirm && !confirm(int(products.size()))))
        return 0;

    // Groups of every product, and the latest positive definition of each
    // product, sub group and main group dated up to from, read once.
    struct Group {
        long long sub = 0;
        long long main = 0;
    };
    QHash<long long, Group> groups;
    // The left join keeps a product whose sub group has no master row; its main group then reads
    // as 0.
    QSqlQuery g =
        st.gcnMst->exec(QStringLiteral("SELECT PrdMst.PrdId, PrdMst.PrdGrpId, PrdGrpMst.PrdGrpMnId FROM PrdMst "
                                       "LEFT JOIN PrdGrpMst ON PrdGrpMst.PrdGrpId = PrdMst.PrdGrpId"),
                        {}, kFillStep);
    while (g.next())
        groups.insert(g.value(0).toLongLong(), {g.value(1).toLongLong(), g.value(2).toLongLong()});
    struct Definition {
        int type = 0;
        double rate = 0;
    };
    QHash<QPair<int, long long>, Definition> defs;
    // Newest first, the higher id first within a day. The limit is the period's start, so a rate
    // dated inside the period does not count.
    QSqlQuery d = st.gcnMst->exec(
        QStringLiteral("SELECT DefType, PrdId, TaxType, TaxRate FROM PrtyWRate WHERE NewId = ? AND RateDate <= ? "
                       "AND TaxRate > 0 AND DefType IN ('1', '2', '3') ORDER BY RateDate DESC, PrtyWRateId DESC"),
        {st.gintNewId, from}, kFillStep);
    while (d.next()) {
        // DefType says whose id PrdId holds: 1 a product, 2 a sub group, 3 a main group. Both go
        // into the key, as the same id can occur in each.
        const QPair<int, long long> key{d.value(0).toString().trimmed().toInt(), d.value(1).toLongLong()};
        // The first row met for a key is the latest, so later rows must not replace it: of 5 dated
        // July and 4 dated April, 5 stays.
        if (!defs.contains(key))
            defs.insert(key, {d.value(2).toInt(), d.value(3).toDouble()});
    }

    Transaction t(wk);
    int written = 0;
    for (long long prd : products) {
        const Group grp = groups.value(prd);
        auto def = defs.constFind({1, prd});
        // The product's own definition wins, even over a newer one of its groups.
        if (def == defs.constEnd())
            def = defs.constFind({2, grp.sub});
        if (def == defs.constEnd())
            def = defs.constFind({3, grp.main});
        // A product without any definition gets no row, so the count returned can be below the
        // number confirm was asked with.
        if (def == defs.constEnd())
            continue;
        wk.execute(
            QStringLiteral("INSERT INTO TempTax (TempId, PrdGrpId, PrdId, TaxType, TaxRate) VALUES (0, ?, ?, ?, ?)"),
            {grp.sub, prd, def->type, def->rate}, kFillStep);
        ++written;
    }
    t.commit();
    return written;
}

QString CostSelection(const AppState& st, int kind, const QDate& from, const QDate& to, long long costId, bool summary)
{
    if (kind < 1 || kind > 4)
        return {};
    // The summary joins the two dates with "and " and no blank before it; the other form has one
    // on both sides.
    QString f = period(from, to, summary ? QStringLiteral("and ") : QStringLiteral(" and "));
    if (byLine(kind))
        f += QStringLiteral(" and {SP.SPId} = {SPDet.SPId}");
    // Sales always include kind 5 here, as there is no option to choose by.
    f += QStringLiteral(" and {SP.DocId} In [") +
         (salesKind(kind) ? QStringLiteral("2,5,") + kSalesKinds.mid(2) : kPurchaseKinds) + QLatin1Char(']') +
         company(st);
    if (costId != 0)
        f += QStringLiteral(" and {SP.CostId} = ") + QString::number(costId);
    return f;
}

QString CostReportFile(int kind)
{
    if (byLine(kind))
        return QStringLiteral("\\RptTaxRegDt.rpt");
    if (kind == 3 || kind == 4)
        return QStringLiteral("\\RptTaxReg.rpt");
    return {};
}

// The kind is not checked: anything but 1 and 3 gets the purchase heading.
QList<QPair<int, QString>> CostFormulas(const AppState& st, int kind, const QDate& from, const QDate& to)
{
    using ReportFormulas::text;
    const QString head =
        (salesKind(kind) ? QStringLiteral("Tax Register Sales From ") : QStringLiteral("Tax Register Purchase From ")) +
        dayText(from) + QStringLiteral(" To ") + dayText(to);
    return {{1, text(QStringLiteral("CompName"), st.gstrCompName)},
            {2, text(QStringLiteral("CompAdd1"), st.gstrCompAdd1)},
            {3, text(QStringLiteral("CompAdd2"), st.gstrCompAdd2)},
            {4, text(QStringLiteral("CompCity"), st.gstrCompCity)},
            {5, QStringLiteral("RptHead='") + ReportFormulas::quoted(head) + QLatin1Char('\'')}};
}

QStringList CostDataFiles(const AppState& st, int kind)
{
    const QString& m = st.gstrMstDb;
    const QString& y = st.gstrYearDb;
    if (byLine(kind))
        return {m, m, y, y, m};
    // Two entries fewer than DataFiles gives for the same kinds.
    if (kind == 3 || kind == 4)
        return {m, y, y, m};
    return {};
}

}  // namespace VatTaxRegister
