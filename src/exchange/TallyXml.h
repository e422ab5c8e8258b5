// The lines of a Tally import file: each written whole at its indentation,
// ended by CR LF, with the block shapes the master and voucher writers share.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>

// What an export tells its window: the status text, the rows of a block
// (start, then a step a row) and the rows inside one of them (the ledgers of
// a group, the items of a stock group, the lines of a bill).
struct TallyProgress {
    std::function<void(const QString&)> status;
    std::function<void(int)> start;
    std::function<void()> step;
    std::function<void(int)> innerStart;
    std::function<void()> innerStep;
};

class TallyXml {
public:
    void line(int indent, const QString& text);
    // "<TAG>text</TAG>" for each tag.
    void values(int indent, const QStringList& tags, const QString& text);
    void flag(int indent, const QString& tag, bool yes);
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
    // "<TAG>" and "</TAG>" with blanks between, for each tag.
    void blankPairs(int indent, const QStringList& tags, int blanks);
    // The 23 empty lists that close a ledger entry or an allocation.
    static const QStringList& standardLists();
    static QString yesNo(bool yes) { return yes ? QStringLiteral("Yes") : QStringLiteral("No"); }

private:
    void pair(int indent, const QString& tag, QByteArrayView text);
    void sendFull()
    {
        if (m_sink && m_bytes.size() >= (1 << 20))
            flush();
    }
    QByteArray m_bytes;
    QIODevice* m_sink = nullptr;
    bool m_refused = false;
};
