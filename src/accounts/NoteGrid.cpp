#include "accounts/NoteGrid.h"

#include "core/LibFun01.h"

#include <QSqlQuery>

namespace NoteGrid {

QString Row::noteText() const { return coins() ? QStringLiteral("Coins") : QString::number(note); }

QString Row::nosText() const
{
    // Coins typed in show as rupees; counts show as plain numbers.
    return coins() && typed ? LibFun01::FormatAmount(nos) : QString::number(nos, 'g', 15);
}

QString Row::amountText() const { return LibFun01::FormatAmount(amount()); }

void State::fill(const QList<long long>& notes)
{
    rows.clear();
    for (long long n : notes)
        rows.append({n, 0, false});
}

void State::load(const QList<Voucher::Note>& stored)
{
    rows.clear();
    for (const Voucher::Note& n : stored)
        rows.append({n.note, n.nos, false});
}

void State::complete(const QList<long long>& notes)
{
    for (long long n : notes) {
        bool shown = false;
        for (const Row& r : rows)
            shown = shown || r.note == n;
        if (!shown)
            rows.append({n, 0, false});
    }
}

bool State::accepts(int row, QChar c) const
{
    if (row < 0 || row >= rows.size())
        return false;
    if (rows[row].coins())
        return c.unicode() >= 46 && c.unicode() <= 57;
    return c.isDigit();
}

void State::setNos(int row, const QString& typed)
{
    if (row < 0 || row >= rows.size())
        return;
    Row& r = rows[row];
    const double v = LibFun01::Val(typed);
    // A note count is whole even when a stored one was not.
    r.nos = r.coins() ? LibFun01::RoundAmount(v) : static_cast<double>(static_cast<long long>(v));
    r.typed = true;
}

double State::total() const
{
    double t = 0;
    for (const Row& r : rows)
        t += r.amount();
    return t;
}

QString State::totalText() const { return rows.isEmpty() ? QString() : LibFun01::FormatAmount(total()); }

QList<Voucher::Note> State::notes() const
{
    QList<Voucher::Note> out;
    for (const Row& r : rows)
        out.append({r.note, r.nos});
    return out;
}

QList<long long> ReadNotes(Connection& mst)
{
    QSqlQuery q =
        mst.exec(QStringLiteral("select Note from NoteMst order by Note desc"), {}, QStringLiteral("(Pop combo) "));
    QList<long long> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

}  // namespace NoteGrid
