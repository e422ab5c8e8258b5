// Selection formulas as the report windows write them: what SQL and bound
// values each becomes, and where each malformed one is refused.
#include "printing/PrintingTestSupport.h"
#include "printing/SelectionFormula.h"

#include <QDate>
#include <QDateTime>
#include <cctype>
#include <gtest/gtest.h>

namespace {

SelectionFormula::SqlContext context(BackEnd backEnd = BackEnd::Files)
{
    SelectionFormula::SqlContext ctx;
    ctx.backEnd = backEnd;
    ctx.table = [](const QString& t) -> QString {
        for (const char* known : {"ActLedg", "SP", "SPDet", "File1"})
            if (t.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
                return QLatin1String(known);
        return {};
    };
    ctx.columnType = [](const QString& t, const QString& c) -> QString {
        const QString k = (t + QLatin1Char('.') + c).toLower();
        if (k == QLatin1String("sp.docid") || k == QLatin1String("file1.docid") || k == QLatin1String("sp.spid"))
            return QStringLiteral("int");
        if (k == QLatin1String("sp.docdate"))
            return QStringLiteral("date");
        if (k == QLatin1String("sp.docno") || k == QLatin1String("sp.remvtime") || k == QLatin1String("file1.sttsid"))
            return QStringLiteral("text");
        if (k == QLatin1String("sp.docamt"))
            return QStringLiteral("double");
        return {};
    };
    ctx.param = [](const QString& n) -> QVariant {
        return n.compare(QLatin1String("NewId"), Qt::CaseInsensitive) == 0 ? QVariant(3) : QVariant();
    };
    return ctx;
}

struct Case {
    const char* formula;
    const char* sql;
    QVariantList params;
};

// Test names carry the formula with its punctuation blanked out.
std::string label(const char* formula)
{
    std::string s;
    for (const char* p = formula; *p; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
}

void PrintTo(const Case& c, std::ostream* os) { *os << label(c.formula); }

class FormulaCases : public ::testing::TestWithParam<Case> {};

TEST_P(FormulaCases, BecomesBoundSql)
{
    const Case& c = GetParam();
    const auto tree = SelectionFormula::parse(QString::fromUtf8(c.formula));
    const SelectionFormula::Where w = SelectionFormula::toSql(tree, context());
    EXPECT_EQ(w.sql.toStdString(), c.sql) << c.formula;
    ASSERT_EQ(w.params.size(), c.params.size()) << c.formula;
    for (int i = 0; i < c.params.size(); ++i) {
        EXPECT_EQ(w.params[i], c.params[i]) << c.formula << " value " << i;
        EXPECT_EQ(w.params[i].typeId(), c.params[i].typeId()) << c.formula << " type of value " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SelectionFormula, FormulaCases,
    ::testing::Values(
        Case{"{ActLedg.ActLedgId} = 12", "ActLedg.ActLedgId = ?", {12LL}},
        Case{"{sp.DocId} <> 93", "SP.DocId <> ?", {93LL}}, Case{"{SP.DocAmt} < 10.5", "SP.DocAmt < ?", {10.5}},
        Case{"{SP.DocId} <= -2", "SP.DocId <= ?", {-2LL}},
        Case{"{SP.DocId} > 5 AND {SP.DocId} >= 6", "(SP.DocId > ? AND SP.DocId >= ?)", {5LL, 6LL}},
        Case{"{Sp.DocDate} >= date(2024,4,1) and {Sp.DocDate} <= date( 2025, 3,31)",
             "(SP.DocDate >= ? AND SP.DocDate <= ?)",
             {QDate(2024, 4, 1), QDate(2025, 3, 31)}},
        Case{"{SP.DocDate} < datetime(2024,4,1,10,30,0)",
             "SP.DocDate < ?",
             {QDateTime(QDate(2024, 4, 1), QTime(10, 30, 0))}},
        Case{"{SP.DocId} in[93,96,210]", "SP.DocId IN (?, ?, ?)", {93LL, 96LL, 210LL}},
        // Texts compared with a number column become numbers.
        Case{"{File1.DocId} In ['2','5']", "File1.DocId IN (?, ?)", {2LL, 5LL}},
        // Numbers compared with a text column become texts.
        Case{"{SP.DocNo} <= 12", "SP.DocNo <= ?", {QStringLiteral("12")}},
        Case{"{File1.SttsId}='1'", "File1.SttsId = ?", {QStringLiteral("1")}},
        Case{"{SP.Party} = 'Sai''s Medicals'", "SP.Party = ?", {QStringLiteral("Sai's Medicals")}},
        Case{"{SP.Party} = \"say \"\"hi\"\"\"", "SP.Party = ?", {QStringLiteral("say \"hi\"")}},
        Case{"{SP.Party} = 'a {b} and c'", "SP.Party = ?", {QStringLiteral("a {b} and c")}},
        Case{"not ({SP.DocId} = 1 or {SP.DocId} = 2)", "(NOT (SP.DocId = ? OR SP.DocId = ?))", {1LL, 2LL}},
        Case{"{SP.A} = 1 or {SP.B} = 2 and {SP.C} = 3", "(SP.A = ? OR (SP.B = ? AND SP.C = ?))", {1LL, 2LL, 3LL}},
        Case{"({SP.A} = 1 or {SP.B} = 2) and {SP.C} = 3", "((SP.A = ? OR SP.B = ?) AND SP.C = ?)", {1LL, 2LL, 3LL}},
        Case{"{SP.SPId} = {SPDet.SPId}", "SP.SPId = SPDet.SPId", {}},
        Case{"val({Sp.RemvTime}) = 4", "CAST(SP.RemvTime AS REAL) = ?", {4LL}},
        Case{"Left( Trim({File1.File1Ext}),1 ) = '2'",
             "substr(trim(coalesce(File1.File1Ext, '')), 1, 1) = ?",
             {QStringLiteral("2")}},
        Case{"trim({SP.DocNo}) = 'A1'", "trim(coalesce(SP.DocNo, '')) = ?", {QStringLiteral("A1")}},
        Case{"left({SP.DocNo}, 2) = 'A1'", "substr(coalesce(SP.DocNo, ''), 1, 2) = ?", {QStringLiteral("A1")}},
        Case{"NOT {SP.DocId} IN [1]", "(NOT SP.DocId IN (?))", {1LL}}));

TEST(SelectionFormula, BlankFormulaRestrictsNothing)
{
    EXPECT_EQ(SelectionFormula::parse(QStringLiteral("   ")), nullptr);
    EXPECT_TRUE(SelectionFormula::toSql(nullptr, context()).sql.isEmpty());
}

TEST(SelectionFormula, ValOnTheServerReadsTheLeadingNumber)
{
    const auto w = SelectionFormula::toSql(SelectionFormula::parse(QStringLiteral("val({SP.RemvTime}) = 4")),
                                           context(BackEnd::Server));
    EXPECT_TRUE(w.sql.startsWith(QStringLiteral("coalesce(cast(substring(cast(SP.RemvTime as text)")))
        << w.sql.toStdString();
    EXPECT_FALSE(w.sql.contains(QLatin1Char('?')) && w.sql.count(QLatin1Char('?')) != 1)
        << "only the value is a placeholder";
}

TEST(SelectionFormula, ParamsOnlyInDefinitions)
{
    const auto tree = SelectionFormula::parse(QStringLiteral("{SP.NewId} = $NewId"), true);
    const auto w = SelectionFormula::toSql(tree, context());
    EXPECT_EQ(w.sql, QStringLiteral("SP.NewId = ?"));
    EXPECT_EQ(w.params, QVariantList{3});
    EXPECT_THROW(SelectionFormula::parse(QStringLiteral("{SP.NewId} = $NewId")), SelectionFormula::Error);
    EXPECT_THROW(
        SelectionFormula::toSql(SelectionFormula::parse(QStringLiteral("{SP.NewId} = $Nope"), true), context()),
        SelectionFormula::Error);
}

struct BadCase {
    const char* formula;
    const char* reason;  // part of the reason
    int position;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << label(c.formula); }

class MalformedFormulas : public ::testing::TestWithParam<BadCase> {};

TEST_P(MalformedFormulas, AreRefusedWithWhereAndWhy)
{
    const BadCase& c = GetParam();
    try {
        SelectionFormula::toSql(SelectionFormula::parse(QString::fromUtf8(c.formula)), context());
        FAIL() << "accepted: " << c.formula;
    } catch (const SelectionFormula::Error& e) {
        EXPECT_TRUE(e.reason().contains(QString::fromUtf8(c.reason))) << e.reason().toStdString();
        EXPECT_EQ(e.position(), c.position) << c.formula;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SelectionFormula, MalformedFormulas,
    ::testing::Values(BadCase{"{SP.DocId} = ", "expected a field or a value but found the end of the formula", 13},
                      BadCase{"{SP.DocId} 5", "expected a comparison", 11},
                      BadCase{"{SP.DocId = 5", "no closing '}'", 0},
                      BadCase{"{SPDocId} = 5", "not a field of the form {Table.Column}", 0},
                      BadCase{"{@Title} = 'x'", "not a field of the form {Table.Column}", 0},
                      BadCase{"{SP.Party} = 'abc", "no closing quote", 13},
                      BadCase{"{SP.DocDate} >= date(2024,2,30)", "2024-2-30 is not a valid date", 16},
                      BadCase{"{SP.DocDate} >= date(2024,4)", "expected ','", 27},
                      BadCase{"{SP.DocId} in []", "the list after 'in' is empty", 15},
                      BadCase{"{SP.DocId} in [1,2", "',' or ']'", 18}, BadCase{"({SP.DocId} = 1", "expected ')'", 15},
                      BadCase{"{SP.DocId} = 1 {SP.DocId} = 2", "unexpected {SP.DocId} after a complete condition", 15},
                      BadCase{"{SP.DocId} = 1 & 2", "the character '&' has no meaning here", 15},
                      BadCase{"{SP.DocId} = foo", "unknown word 'foo'", 13},
                      BadCase{"{SP.DocId} = $NewId", "the character '$' has no meaning here", 13},
                      BadCase{"{SP.DocId} = 1 and", "found the end of the formula", 18},
                      BadCase{"{SP.DocId} = 1; drop table SP", "the character ';' has no meaning here", 14},
                      BadCase{"{Xyz.A} = 1", "names the table Xyz, which this report does not read", -1}));

}  // namespace
