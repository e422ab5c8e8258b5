// The lines of a Tally import file: each written whole at its indentation,
// ended by CR LF, with the block shapes the master and voucher writers share.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <initializer_list>

class TallyXml;

// The names of one kind of master as the file writes them: each stored name
// made safe, and one whose safe name a row before it has already (ignoring
// case, as Tally does) that name with " (2)", " (3)" ... so that no two
// masters become one on import. Each such change is a note, made from the
// form given: %1 the stored name, %2 the name written, %3 the stored name
// that kept it.
struct TallyNames {
    QHash<long long, QString> byId;
    QStringList notes;
};
TallyNames DistinctTallyNames(const QList<std::pair<long long, QString>>& rows, const QString& noteForm);

// What an export tells its window: the status text, the rows of a block
// (start, then a step a row) and the rows inside one of them (the ledgers of
// a group, the items of a stock group, the lines of a bill).
struct TallyProgress {
    std::function<void(const QString&)> status;
    std::function<void(int)> start;
    std::function<void()> step;
    std::function<void(int)> innerStart;
    std::function<void()> innerStep;

    void say(const QString& text) const
    {
        if (status)
            status(text);
    }
    // The rows of a block, each in a message of its own, told as they are
    // written: start, then a step a row.
    template <class Rows, class Write>
    void messages(TallyXml& x, const Rows& rows, Write write) const;
    // The rows inside one of them, told by innerStart and innerStep.
    template <class Rows, class Write>
    void inner(const Rows& rows, Write write) const
    {
        if (innerStart && !rows.isEmpty())
            innerStart(int(rows.size()));
        for (const auto& r : rows) {
            write(r);
            if (innerStep)
                innerStep();
        }
    }
};

class TallyXml {
public:
    TallyXml();
    void line(int indent, const QString& text);
    // A line of constant text, already UTF-8.
    void line(int indent, const char* utf8);
    void line(int indent, QByteArrayView utf8);
    // Lines made once (made()) and written again as they stand.
    void block(const QByteArray& lines);
    // The bytes write() makes on a writer of its own: a run of lines that is
    // the same in every voucher is made once and copied.
    static QByteArray made(const std::function<void(TallyXml&)>& write);
    // "<TAG>text</TAG>" for each tag.
    void values(int indent, const QStringList& tags, const QString& text);
    void values(int indent, std::initializer_list<const char*> tags, const char* utf8);
    void flag(int indent, const QString& tag, bool yes);
    void flag(int indent, const char* tag, bool yes) { pair(indent, tag, QByteArrayView(yes ? "Yes" : "No")); }
    // "<TAG>text</TAG>" of a constant tag: the text written as UTF-8, or
    // bytes already UTF-8 as they are.
    void tagged(int indent, const char* tag, const QString& text) { pair(indent, tag, QByteArrayView(text.toUtf8())); }
    void pair(int indent, QByteArrayView tag, QByteArrayView utf8);
    // "<TAG />" for each tag.
    void empties(int indent, const QStringList& tags);
    // The four lines of a LANGUAGENAME.LIST holding one name.
    void languageName(int indent, const QString& name);
    void openMessage();
    void closeMessage();

    QStringList lines() const;
    // The file's bytes: UTF-8, each line ended by CR LF (those not yet sent).
    const QByteArray& bytes() const { return m_bytes; }
    // Sends the bytes to the device a megabyte at a time as they are made,
    // so that a month of bills never stands whole in memory.
    void streamTo(QIODevice* device) { m_sink = device; }
    // Sends what is held; false when the device refused any of it.
    bool flush();

    // A stored name as the file carries it: the characters the import does
    // not take removed, then "<" and ">" written as entities so that the
    // file stays well-formed.
    static QString name(const QString& stored);
    // Any other text: "&", "<" and ">" as entities.
    static QString text(const QString& value);
    // An amount in two decimals; negated, in its shortest form (125.50
    // gives -125.5), as the import expects its debits and credits.
    static QString amount(double v);
    static QString negated(double v);
    // An amount in its shortest form, as QByteArray::number(v, 'g', 15)
    // writes it (0 for a negative zero); the file writes a few a line.
    static QByteArray number(double v);
    // "<TAG>" and "</TAG>" with blanks between, for each tag.
    void blankPairs(int indent, const QStringList& tags, int gap);
    void blankPairs(int indent, std::initializer_list<const char*> tags, int gap);
    // The 23 empty lists that close a ledger entry or an allocation.
    static const QStringList& standardLists();
    static const std::array<const char*, 23>& standardListTags();
    static QString yesNo(bool yes) { return yes ? QStringLiteral("Yes") : QStringLiteral("No"); }

private:
    static QByteArray blanks(int n);
    // Grows the bytes by n and gives where the new ones start.
    char* room(qsizetype n);
    void sendFull()
    {
        if (m_sink && m_bytes.size() >= (1 << 20))
            flush();
    }
    QByteArray m_bytes;
    QIODevice* m_sink = nullptr;
    bool m_refused = false;
};

template <class Rows, class Write>
void TallyProgress::messages(TallyXml& x, const Rows& rows, Write write) const
{
    if (start && !rows.isEmpty())
        start(int(rows.size()));
    for (const auto& r : rows) {
        x.openMessage();
        write(r);
        x.closeMessage();
        if (step)
            step();
    }
}
