/*
 * Builds statement text with ? marks for the values, and judges from a statement's words whether
 * it only reads. The judgement walks the words that lie outside quotes and comments, once under
 * each rule for nested comments. The builders put table and column names into the text as given,
 * so a caller binds values alone, in the order of the marks. Where keeps to that order by adding
 * its values along with the condition that holds their marks.
 */
#include "core/SqlText.h"

#include <algorithm>
#include <iterator>

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Where the dollar quote's tag that opens at i ends (just past its second
// '$'); 0 when no tag opens there ($1 is a mark, a$b a name).
qsizetype dollarTagEnd(QStringView text, qsizetype i)
{
    if (i > 0 && isWordChar(text[i - 1]))
        return 0;
    qsizetype j = i + 1;
    if (j < text.size() && text[j].isDigit())
        return 0;
    // The tag may be empty: $$ at 0 gives 2, and $fn$ at 0 gives 4.
    while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == u'_'))
        ++j;
    return j < text.size() && text[j] == u'$' ? j + 1 : 0;
}

// Calls code(word) for each word of the text outside its quoted texts,
// quoted names, comments and dollar-quoted texts, until code returns false.
template <class F>
void eachWord(QStringView text, bool nestedComments, F&& code)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            // E'...' takes backslash escapes; '' and "" stand for one quote.
            const bool escapes = c == u'\'' && i > 0 && (text[i - 1] == u'e' || text[i - 1] == u'E') &&
                                 (i < 2 || !isWordChar(text[i - 2]));
            ++i;
            while (i < n) {
                if (escapes && text[i] == u'\\') {
                    // Steps over the escaped character too, so that in E'a\'b' the middle quote
                    // doesn't end the text. This may carry i past n, which the loops' i < n allows
                    // for.
                    i += 2;
                    continue;
                }
                if (text[i] == c) {
                    if (i + 1 < n && text[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (text[i] == u'*' && i + 1 < n && text[i + 1] == u'/') {
                    --depth;
                    i += 2;
                } else if (nestedComments && text[i] == u'/' && i + 1 < n && text[i + 1] == u'*') {
                    ++depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
        } else if (const qsizetype tagEnd = c == u'$' ? dollarTagEnd(text, i) : 0) {
            const QStringView tag = text.mid(i, tagEnd - i);
            // Only the same tag closes the text, so a $b$ inside $a$ ... $a$ is passed over.
            // Without a closing tag the rest of the statement counts as quoted.
            const qsizetype close = text.indexOf(tag, tagEnd);
            i = close < 0 ? n : close + tag.size();
        } else if (isWordChar(c)) {
            const qsizetype from = i;
            while (i < n && isWordChar(text[i]))
                ++i;
            if (!code(text.mid(from, i - from)))
                return;
        } else {
            ++i;
        }
    }
}

// True when the first word opens a query and no later word is a write's. The later words matter
// because a WITH can hold an INSERT and a SELECT can write through INTO; FOR UPDATE counts as a
// write as well. Whole words are compared, so updated_at doesn't match update. A text without
// words gives false.
bool readsAsLexed(QStringView sql, bool nestedComments)
{
    static const QLatin1StringView queries[] = {QLatin1StringView("select"), QLatin1StringView("with"),
                                                QLatin1StringView("values"), QLatin1StringView("table")};
    static const QLatin1StringView writes[] = {QLatin1StringView("insert"), QLatin1StringView("update"),
                                               QLatin1StringView("delete"), QLatin1StringView("merge"),
                                               QLatin1StringView("into")};
    const auto among = [](QStringView word, const auto& words) {
        return std::any_of(std::begin(words), std::end(words),
                           [&](QLatin1StringView w) { return word.compare(w, Qt::CaseInsensitive) == 0; });
    };
    bool first = true;
    bool reads = false;
    eachWord(sql, nestedComments, [&](QStringView word) {
        if (first) {
            first = false;
            reads = among(word, queries);
            return reads;
        }
        reads = !among(word, writes);
        return reads;
    });
    return reads;
}

}  // namespace

namespace SqlText {

bool onlyReads(QStringView sql) { return readsAsLexed(sql, true) && readsAsLexed(sql, false); }

QString placeholders(qsizetype n)
{
    QString s;
    s.reserve(n * 3);
    for (qsizetype i = 0; i < n; ++i)
        s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s;
}

// Two columns and two rows end in VALUES (?, ?), (?, ?), to be bound row after row. A row count
// below 1 still gives one group.
QString insert(const QString& table, const QStringList& columns, qsizetype rows)
{
    const QString marks = QLatin1Char('(') + placeholders(columns.size()) + QLatin1Char(')');
    return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", "))) +
           QStringList(std::max<qsizetype>(1, rows), marks).join(QStringLiteral(", "));
}

QString update(const QString& table, const QStringList& columns, const QString& keyColumn)
{
    // The join supplies the marks between columns and the pattern the last one: a and b with key
    // id give SET a = ?, b = ? WHERE id = ?. The key's value is therefore bound last.
    return QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
        .arg(table, columns.join(QStringLiteral(" = ?, ")), keyColumn);
}

namespace {
template <class Id>
void addInList(Where& w, const QString& column, const QList<Id>& ids)
{
    if (ids.isEmpty()) {
        // PostgreSQL rejects an empty IN (), so an empty list becomes a condition that no row
        // meets.
        w.add(QStringLiteral("1 = 0"));
        return;
    }
    w.add(column + QStringLiteral(" IN (") + placeholders(ids.size()) + QLatin1Char(')'));
    for (Id id : ids)
        w.params << QVariant::fromValue(id);
}
}  // namespace

Where& Where::addIn(const QString& column, const QList<int>& ids)
{
    addInList(*this, column, ids);
    return *this;
}

Where& Where::addIn(const QString& column, const QList<long long>& ids)
{
    addInList(*this, column, ids);
    return *this;
}

// The ids 4 and 17 give {4,17}, PostgreSQL's text form of an array.
QString idArray(const QList<long long>& ids)
{
    QString list;
    list.reserve(ids.size() * 6 + 2);
    list += QLatin1Char('{');
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i)
            list += QLatin1Char(',');
        list += QString::number(ids[i]);
    }
    list += QLatin1Char('}');
    return list;
}

Where& Where::addIds(const QString& column, const QList<long long>& ids, bool asArray)
{
    // The array form binds one text however many ids there are, so the statement stays the same
    // from one count to another. An empty list goes to addIn for its 1 = 0.
    if (!asArray || ids.isEmpty())
        return addIn(column, ids);
    return add(column + QStringLiteral(" = ANY(CAST(? AS bigint[]))"), idArray(ids));
}

}  // namespace SqlText
