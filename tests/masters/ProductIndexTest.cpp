// The in-memory product index: how search texts are read and which products
// each search finds, in which order.
#include "masters/ProductIndex.h"

#include <gtest/gtest.h>

namespace {

// The ids do not follow the names: sorted by name they run 5, 2, 3, 1, 4, 6. Results in name order
// therefore cannot be mistaken for the order of insertion.
ProductIndex sample()
{
    std::vector<ProductEntry> v;
    // Fills the upper-case keys as well as the shown texts, because the caller supplies both; the
    // mixed case of the two paracetamol names tests that searches use the keys.
    const auto add = [&](long long id, const char* name, const char* code) {
        ProductEntry e;
        e.prdId = id;
        e.name = QString::fromLatin1(name);
        e.nameKey = e.name.toUpper();
        e.code = QString::fromLatin1(code);
        e.codeKey = e.code.toUpper();
        v.push_back(e);
    };
    add(1, "Paracetamol 500", "P500");
    add(2, "Crocin Advance", "C01");
    add(3, "Dolo 650", "D650");
    add(4, "paracetamol syrup", "P-SY");
    add(5, "Azithral 500", "A500");
    add(6, "Tab Paracetamol", "TP");
    return ProductIndex(std::move(v));
}

// Searches return positions in the index, not product ids. This translates them, so the
// expectations do not depend on how the index arranges its rows.
QList<long long> ids(const ProductIndex& ix, const std::vector<int>& rows)
{
    QList<long long> out;
    for (int r : rows)
        out << ix.at(r).prdId;
    return out;
}

}  // namespace

TEST(ProductLookupPattern, ReadsTheTypedText)
{
    struct Case {
        const char* typed;
        SearchPattern::Kind kind;
        const char* text;
        int skip;
    } cases[] = {
        {"", SearchPattern::Kind::All, "", 0},
        {"  para ", SearchPattern::Kind::Prefix, "PARA", 0},
        {"*cet", SearchPattern::Kind::Contains, "CET", 0},
        {"??ra", SearchPattern::Kind::Skip, "RA", 2},
        {"pa?a", SearchPattern::Kind::Invalid, "", 0},  // a "?" after other characters
        {"*a?b", SearchPattern::Kind::Invalid, "", 0},  // "*" and "?" exclude each other
        {"pa*", SearchPattern::Kind::Invalid, "", 0},   // "*" only first
    };
    for (const Case& c : cases) {
        const SearchPattern p = SearchPattern::parse(QString::fromLatin1(c.typed));
        EXPECT_EQ(p.kind, c.kind) << c.typed;
        // An invalid pattern promises nothing about its text or skip count, so the two are
        // compared for the other kinds only.
        if (c.kind != SearchPattern::Kind::Invalid) {
            EXPECT_EQ(p.text, QString::fromLatin1(c.text)) << c.typed;
            EXPECT_EQ(p.skip, c.skip) << c.typed;
        }
    }
}

TEST(ProductLookupIndex, FindsInNameOrder)
{
    const ProductIndex ix = sample();
    struct Case {
        const char* name;
        std::vector<int> rows;
        QList<long long> expected;
    } cases[] = {
        {"contains, any case", ix.containing(QStringLiteral("CETAMOL")), {1, 4, 6}},
        {"contains, empty takes all", ix.containing(QString()), {5, 2, 3, 1, 4, 6}},
        {"contains, limit", ix.containing(QString(), 2), {5, 2}},
        {"prefix", ix.startingWith(QStringLiteral(" para")), {1, 4}},
        {"prefix, none", ix.startingWith(QStringLiteral("zz")), {}},
        {"pattern *", ix.matching(SearchPattern::parse(QStringLiteral("*500")), false), {5, 1}},
        {"pattern ?: rest equals", ix.matching(SearchPattern::parse(QStringLiteral("????650")), false), {}},
        {"pattern ?: whole remainder", ix.matching(SearchPattern::parse(QStringLiteral("?????650")), false), {3}},
        {"code prefix in code order", ix.matching(SearchPattern::parse(QStringLiteral("p")), true), {4, 1}},
        {"narrow", ix.narrow(ix.startingWith(QStringLiteral("PARA")), QStringLiteral("SYR")), {4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(ix, c.rows), c.expected) << c.name;
}

TEST(ProductLookupIndex, FindsOneByNameOrId)
{
    const ProductIndex ix = sample();
    // Finding by name ignores case and outer blanks but wants the whole name, so "Dolo" alone is a
    // miss. Misses give -1, which is not a position that at() can be asked for.
    EXPECT_EQ(ix.at(ix.findName(QStringLiteral(" dolo 650 "))).prdId, 3);
    EXPECT_EQ(ix.findName(QStringLiteral("Dolo")), -1);
    EXPECT_EQ(ix.at(ix.findId(6)).name, QStringLiteral("Tab Paracetamol"));
    EXPECT_EQ(ix.findId(99), -1);
}
