// The company's products held in memory in name order, so the pickers can
// filter tens of thousands of them at every key without asking the database.
// One index per company is shared by every picker and rebuilt when products
// are added, changed or removed.
#pragma once

#include "core/AppState.h"

#include <QString>
#include <memory>
#include <mutex>
#include <vector>

struct ProductEntry {
    long long prdId = 0;
    QString name;     // as stored, trimmed
    QString nameKey;  // trimmed and upper-cased: what searches compare
    QString code;
    QString codeKey;
    QString description;  // PrdSpec
    int unit1Id = 0;
    QString unitName;  // short name of the first unit
    QString noCtrl;    // "1" batch-controlled
    QString pack;      // part 2
    QString maker;     // part 4
};

// How a search text of the product search is read: plain text is a prefix,
// a leading "*" searches inside, k leading "?" skip k characters and the rest
// must equal the remainder.
struct SearchPattern {
    enum class Kind { All, Prefix, Contains, Skip, Invalid };
    Kind kind = Kind::All;
    QString text;  // upper-cased, without the leading "*" or "?"s
    int skip = 0;

    static SearchPattern parse(const QString& typed);
    bool matches(const QString& key) const;
};

class ProductIndex {
public:
    explicit ProductIndex(std::vector<ProductEntry> entries);

    // The company's products from the masters connection. Throws DbError.
    static std::shared_ptr<const ProductIndex> load(Connection& cnMst, int newId);

    int size() const { return static_cast<int>(m_entries.size()); }
    const ProductEntry& at(int row) const { return m_entries[static_cast<size_t>(row)]; }

    // Rows in name order whose name contains the text (trimmed, any case);
    // an empty text takes every row. A limit of 0 or less means no limit.
    std::vector<int> containing(const QString& text, int limit = 0) const;
    // Rows whose name starts with the text, in name order.
    std::vector<int> startingWith(const QString& text, int limit = 0) const;
    // Rows matching a search pattern on the name (or the code, then in code order).
    std::vector<int> matching(const SearchPattern& p, bool byCode) const;
    // Narrows rows already found to those containing the text.
    std::vector<int> narrow(const std::vector<int>& rows, const QString& text) const;

    // Row of the product with that name (trimmed, any case); -1 when none.
    int findName(const QString& name) const;
    int findId(long long prdId) const;

private:
    const std::vector<int>& byCode() const;

    std::vector<ProductEntry> m_entries;
    // Rows in code order, made on the first search by code.
    mutable std::vector<int> m_byCode;
    mutable std::once_flag m_byCodeOnce;
};

namespace ProductLookup {

// The shared index of the open company, loaded on first use and again after
// invalidate() or when products were added elsewhere (a changed count or
// highest id). A failure to read is shown and gives an empty index.
std::shared_ptr<const ProductIndex> shared(AppState& st);
// Every product writer calls this so the next picker sees its change.
void invalidate();

}  // namespace ProductLookup
