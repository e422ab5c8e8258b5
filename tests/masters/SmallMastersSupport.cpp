/*
 * Supplies the godown, cost-centre, area and term tests with labels, expected messages and rows
 * written straight into the databases. The messages are spelled out here and not taken from
 * SmallMasters::def, so a changed wording in the masters makes a comparison fail. Table and column
 * names of the master tables do come from def, while usageCases spells out those of the year
 * database. A test walks usageCases and passes each entry with a saved id to use, which inserts
 * one row pointing at that master.
 */
#include "SmallMastersSupport.h"

#include "support/TestRows.h"

namespace SmallMastersTest {

std::string kindName(SmallMasters::Kind kind)
{
    switch (kind) {
    case SmallMasters::Kind::Godown: return "godown";
    case SmallMasters::Kind::CostCentre: return "cost centre";
    case SmallMasters::Kind::Area: return "area";
    case SmallMasters::Kind::Term: return "term";
    }
    return {};
}

Texts texts(SmallMasters::Kind kind)
{
    switch (kind) {
    case SmallMasters::Kind::Godown:
        return {QStringLiteral("There is no record in the Godown master"), QStringLiteral("Enter Godown Name."),
                QStringLiteral("Godown Name already exist."), QStringLiteral("Godown Entry Saved.")};
    case SmallMasters::Kind::CostCentre:
        return {QStringLiteral("There is no record in the Cost master"), QStringLiteral("Enter Cost Name."),
                QStringLiteral("Cost Name already exist."), QStringLiteral("Cost Entry Saved.")};
    case SmallMasters::Kind::Area:
        return {QStringLiteral("There is no record in the Area master"), QStringLiteral("Enter Area Name."),
                QStringLiteral("Area Name already exist."), QStringLiteral("Area Entry Saved.")};
    case SmallMasters::Kind::Term:
        return {QStringLiteral("There is no record in the Term master"), QStringLiteral("Enter Term Name."),
                QStringLiteral("Term Name already exist"), QStringLiteral("Term Entry Saved.")};
    }
    return {};
}

void clearAll(AppState& st)
{
    for (SmallMasters::Kind k : {SmallMasters::Kind::Godown, SmallMasters::Kind::CostCentre, SmallMasters::Kind::Area,
                                 SmallMasters::Kind::Term})
        st.gcnMst->execute(QStringLiteral("DELETE FROM %1").arg(SmallMasters::def(k).table));
}

void insertForeignRow(AppState& st, SmallMasters::Kind kind, long long id, const QString& name, const QString& code)
{
    const SmallMasters::Def& d = SmallMasters::def(kind);
    // Without a company column only the id sets this row apart, and the code argument is dropped.
    if (!d.perCompany) {
        insertRow(*st.gcnMst, d.table, {d.keyColumn, d.nameColumn}, {id, name});
        return;
    }
    // gintNewId + 1 is a company other than the open one: with company 5 open the row gets NewId
    // 6, so whatever is limited to the open company must pass it over.
    insertRow(*st.gcnMst, d.table, {d.keyColumn, QStringLiteral("NewId"), d.codeColumn, d.nameColumn},
              {id, st.gintNewId + 1, code, name});
}

QList<UsageCase> usageCases()
{
    using K = SmallMasters::Kind;
    auto c = [](K k, const char* table, const char* key, const char* column) {
        return UsageCase{k, QString::fromLatin1(table), QString::fromLatin1(key), QString::fromLatin1(column)};
    };
    // One table can serve several kinds through different columns, as SP does with GdnId, CostId
    // and RemvTime, so a test has to empty it between entries.
    return {c(K::Godown, "SP", "SPId", "GdnId"),
            c(K::Godown, "SF1", "SF1Id", "GdnId"),
            c(K::Godown, "OpStk", "OpStkId", "GdnId"),
            c(K::CostCentre, "SP", "SPId", "CostId"),
            c(K::CostCentre, "SF1", "SF1Id", "CostId"),
            c(K::CostCentre, "File1", "File1Id", "CostId"),
            c(K::CostCentre, "OpBal", "OpBalId", "CostId"),
            c(K::CostCentre, "OpStk", "OpStkId", "CostId"),
            c(K::Area, "SP", "SPId", "RemvTime"),
            c(K::Term, "SPTerm", "SPTermId", "TermId")};
}

void use(Connection& year, const UsageCase& u, long long id)
{
    // A bill keeps its area as text.
    const QVariant value = u.column == QLatin1String("RemvTime") ? QVariant(QString::number(id)) : QVariant(id);
    // The row's own key follows from the master id: id 3 gives 903. Using the same id twice in one
    // table repeats the key unless the first row is deleted in between.
    insertRow(year, u.table, {u.keyColumn, u.column}, {900 + id, value});
}

}  // namespace SmallMastersTest
