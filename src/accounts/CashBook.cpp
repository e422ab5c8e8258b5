#include "accounts/CashBook.h"

#include "core/LibFun01.h"
#include "printing/mdlTextPrint.h"

#include <limits>

namespace CashBook {

namespace {

const QChar kWide(14);
const QChar kCond(15);
const QChar kCondOff(18);

QString cashFit(int width, const QString& text, int alignment)
{
    return mdlTextPrint::KvSpcmnge(width, text, alignment);
}

QString number(double v, bool fixedDecimals)
{
    return fixedDecimals ? LibFun01::FormatAmount(v) : LedgerBook::PlainAmount(v);
}

}  // namespace

QList<Entry> Read(const QList<LedgerBook::Row>& rows, Breaks breaks)
{
    Reading reading(breaks);
    reading.add(rows);
    reading.close();
    return reading.entries();
}

void Reading::add(const QList<LedgerBook::Row>& rows)
{
    // The day or month as a number, not as text: a year's book has a hundred
    // thousand rows.
    const auto keyOf = [this](const QDate& d) {
        return m_breaks == Breaks::Daily ? d.toJulianDay() : qint64(d.year()) * 12 + d.month();
    };
    m_entries.reserve(rows.size() + 1);
    for (int i = m_read; i < rows.size(); ++i) {
        const LedgerBook::Row& r = rows.at(i);
        const bool dated = r.DocDate.isValid();
        const qint64 key = dated ? keyOf(r.DocDate) : 0;
        // The opening row and the first voucher row never break.
        if (dated && i >= 2 && key != m_previous) {
            m_entries.append({Entry::Closing, -1, m_carried});
            m_entries.append({Entry::Separator, -1, 0});
            m_entries.append({Entry::Opening, -1, m_carried});
        }
        m_entries.append({Entry::Row, i, 0});
        if (dated) {
            m_carried = r.DocIND.trimmed() == QLatin1String("0") ? r.DrAmt - r.CrAmt : r.BalAmt;
            if (i >= 1)
                m_previous = key;
        }
    }
    m_read = static_cast<int>(rows.size());
}

void Reading::close() { m_entries.append({Entry::Closing, -1, m_carried}); }

BalanceCells Cells(const Entry& e, bool fixedDecimals)
{
    BalanceCells c;
    if (e.balance == 0 || (e.kind != Entry::Closing && e.kind != Entry::Opening))
        return c;
    const QString amount = number(std::abs(e.balance), fixedDecimals);
    const bool debit = e.balance > 0;
    if (e.kind == Entry::Closing)
        (debit ? c.credit : c.debit) = amount + (debit ? QStringLiteral(" Cr") : QStringLiteral(" Dr"));
    else if (fixedDecimals)
        (debit ? c.debit : c.credit) = amount + (debit ? QStringLiteral("Dr") : QStringLiteral("Cr"));
    else
        (debit ? c.debit : c.credit) = amount + (debit ? QStringLiteral(" Dr") : QStringLiteral(" Cr"));
    return c;
}

QString Print(const AppState& st, const QList<LedgerBook::Row>& rows, const Heading& h, int firstPage)
{
    if (rows.isEmpty() || firstPage > 1)
        return QString();
    QString out;
    const auto line = [&out](const QString& text = {}) { out += text + QStringLiteral("\r\n"); };
    const QString rule = LibFun01::RepeatText(QStringLiteral("-"), 80);
    line();
    line(LibFun01::Spaces((80 - 2 * static_cast<int>(st.gstrCompName.size())) / 2) + kWide + st.gstrCompName);
    line(cashFit(80, st.gstrCompAdd1 + QLatin1Char(' ') + st.gstrCompAdd2, mdlTextPrint::kCentre));
    line(cashFit(80,
                 st.gstrCompCity + QLatin1Char('-') + st.gstrCompPin + QStringLiteral(", ") + st.gstrCompState +
                     QStringLiteral(", ") + st.gstrCompExtra1 + QStringLiteral(". Phone: ") + st.gstrCompPhone +
                     QStringLiteral(", ") + st.gstrCompExtra2,
                 mdlTextPrint::kCentre));
    line();
    line((h.breaks == Breaks::Daily ? QStringLiteral("  Daily Cash Ledger of ")
                                    : QStringLiteral("  Monthly Cash Ledger of ")) +
         h.accountName);
    line(QStringLiteral("  From:") + h.from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  To:") +
         h.to.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   Page 1 Of 1"));
    line(rule);
    line(kCond + QLatin1Char(' ') + cashFit(8, QStringLiteral("Date"), 0) + cashFit(6, QStringLiteral("DocNo "), 0) +
         cashFit(8, QStringLiteral("DocType "), 0) + kCondOff + cashFit(25, QStringLiteral("Particulars"), 0) +
         cashFit(15, QStringLiteral("InnerCol "), 1) + cashFit(13, QStringLiteral("Dr Amt "), 1) +
         cashFit(12, QStringLiteral("Cr Amt"), 1));
    line(rule);
    const auto balanceLine = [&](const Entry& e, const QString& label) {
        const BalanceCells c = Cells(e, true);
        line(kCond + LibFun01::Spaces(23) + kCondOff + cashFit(25, label, 0) + LibFun01::Spaces(11) +
             cashFit(14, c.debit, 1) + QLatin1Char(' ') + cashFit(14, c.credit, 1));
    };
    double dr = 0, cr = 0, drOpen = 0, crOpen = 0;
    for (const Entry& e : Read(rows, h.breaks)) {
        switch (e.kind) {
        case Entry::Closing: balanceLine(e, QStringLiteral("Closing Balance C/F")); break;
        case Entry::Separator: line(); break;
        case Entry::Opening: balanceLine(e, QStringLiteral("Opening Balance B/F")); break;
        case Entry::Row: {
            const LedgerBook::Row& r = rows.at(e.row);
            const QString inner = r.InnerCol == 0 ? QString()
                                                  : LibFun01::FormatAmount(std::abs(r.InnerCol)) +
                                                        (r.InnerCol < 0 ? QStringLiteral("Cr") : QStringLiteral("Dr")) +
                                                        QLatin1Char(' ');
            line(kCond + QLatin1Char(' ') +
                 cashFit(8, r.DocDate.isValid() ? r.DocDate.toString(QStringLiteral("dd/MM/yy")) : QString(), 0) +
                 cashFit(9, QLatin1Char(' ') + r.DocNo, 0) + cashFit(5, r.DocType, 0) + kCondOff +
                 cashFit(25, r.Particulars, 0) + cashFit(15, inner, 1) +
                 cashFit(12, r.DrAmt == 0 ? QString() : LibFun01::FormatAmount(r.DrAmt), 1) + QLatin1Char(' ') +
                 cashFit(12, r.CrAmt == 0 ? QString() : LibFun01::FormatAmount(r.CrAmt), 1));
            const QString narration = mdlTextPrint::KvRemSpc(r.Narration);
            for (qsizetype at = 0; at < narration.size(); at += 42)
                line(kCond + LibFun01::Spaces(23) + narration.mid(at, 42));
            if (!r.ChNo.isEmpty())
                line(kCond + LibFun01::Spaces(23) + r.ChBank + QStringLiteral("  Ch.No ") + r.ChNo);
            if (r.DocIND.trimmed() != QLatin1String("0")) {
                dr += r.DrAmt;
                cr += r.CrAmt;
            }
            drOpen += r.DrAmt;
            crOpen += r.CrAmt;
            break;
        }
        }
    }
    const auto total = [&](const QString& prefix, int width, const QString& label, double d, double c) {
        line(prefix + cashFit(width, label, 1) + cashFit(13, LibFun01::FormatAmount(d), 1) + QLatin1Char(' ') +
             cashFit(13, LibFun01::FormatAmount(c), 1));
    };
    line(kCondOff + rule);
    total(QString(), 55, QStringLiteral("Page Total without opening balance :"), dr, cr);
    total(QString(), 55, QStringLiteral("Page Total with opening balance :"), drOpen, crOpen);
    line(rule);
    const QString wide = QString(kCond) + kWide;
    total(wide, 40, QStringLiteral("Period Total:"), dr, cr);
    total(wide, 40, QStringLiteral("Grand Total:"), drOpen, crOpen);
    return out;
}

}  // namespace CashBook
