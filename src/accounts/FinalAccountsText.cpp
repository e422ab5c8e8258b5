#include "accounts/FinalAccountsText.h"

#include "core/LibFun01.h"
#include "core/LibFun03.h"
#include "printing/mdlTextPrint.h"

#include <QHash>
#include <QSqlQuery>
#include <cmath>

namespace FinalAccountsText {
namespace {

using FinalAccounts::PLRow;
using mdlTextPrint::KvSpcmnge;

const QString k14 = QString(QChar(14));
const QString k15 = QString(QChar(15));
const QString k18 = QString(QChar(18));

QString amount(double v) { return LibFun01::FormatAmount(v); }
QString dashes(int n) { return LibFun01::RepeatText(QStringLiteral("-"), n); }
QString blanks(int n) { return LibFun01::Spaces(n); }

// Lines counted into pages of a fixed length: a full page gets its footer
// and the next page's heading; pages before the first chosen one are laid
// out but not written.
class PageText {
public:
    PageText(const Pages& pages, std::function<QStringList()> nextHead)
        : m_length(pages.length), m_first(pages.firstPage), m_on(pages.firstPage <= 1), m_nextHead(std::move(nextHead))
    {
    }
    // The first page's heading.
    void head(const QStringList& lines)
    {
        for (const QString& l : lines)
            raw(l);
        m_count = static_cast<int>(lines.size());
    }
    void line(const QString& text)
    {
        raw(text);
        if (++m_count == m_length) {
            foot();
            ++m_page;
            if (m_page == m_first)
                m_on = true;
            head(m_nextHead());
        }
    }
    // Empty lines to the end of the page, then its footer.
    void end()
    {
        for (; m_count < m_length; ++m_count)
            raw(QString());
        foot();
    }
    const QString& text() const { return m_out; }

private:
    void raw(const QString& text)
    {
        if (m_on)
            m_out += text + QStringLiteral("\r\n");
    }
    void foot()
    {
        raw(k18 + dashes(80));
        raw(blanks(60) + KvSpcmnge(18, QStringLiteral("Page No : ") + QString::number(m_page), mdlTextPrint::kRight));
        raw(QString());
    }

    int m_length;
    int m_first;
    bool m_on;
    std::function<QStringList()> m_nextHead;
    QString m_out;
    int m_count = 0;
    int m_page = 1;
};

QString addressLine(const AppState& st)
{
    return KvSpcmnge(80, st.gstrCompAdd1 + QLatin1Char(' ') + st.gstrCompAdd2, mdlTextPrint::kCentre);
}

QString cityLine(const AppState& st)
{
    return KvSpcmnge(80,
                     st.gstrCompCity + QLatin1Char('-') + st.gstrCompPin + QStringLiteral(", ") + st.gstrCompState +
                         QStringLiteral(", ") + st.gstrCompExtra1 + QStringLiteral(". Phone: ") + st.gstrCompPhone +
                         QStringLiteral(", ") + st.gstrCompExtra2,
                     mdlTextPrint::kCentre);
}

QString date(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// --- trial balance

QString tbColumns(const QString& particulars, const QString& debit, const QString& credit)
{
    return blanks(3) + KvSpcmnge(45, particulars, mdlTextPrint::kLeft) + KvSpcmnge(15, debit, mdlTextPrint::kRight) +
           KvSpcmnge(15, credit, mdlTextPrint::kRight);
}

// Debit and credit cells of a signed balance; the empty one a blank.
QPair<QString, QString> tbCells(double v)
{
    return v >= 0 ? QPair<QString, QString>{amount(v), QStringLiteral(" ")}
                  : QPair<QString, QString>{QStringLiteral(" "), amount(-v)};
}

// The balances of a trial balance or schedule run, by group with each
// group's net balance and the column totals. The titles are those of the
// first page and of the pages after it.
QString balanceList(AppState& st, const QList<FinalAccounts::TBRow>& rows, const QString& firstTitle,
                    const QString& nextTitle, const Pages& pages)
{
    if (rows.isEmpty())
        return QString();
    const FinalAccounts::Names names = FinalAccounts::AccountNames(st);
    const QString nameLine = blanks(40 - static_cast<int>(st.gstrCompName.size())) + k14 + st.gstrCompName;
    const QString columns =
        tbColumns(QStringLiteral("Particulars"), QStringLiteral("Debit Balance"), QStringLiteral("Credit Balance"));
    PageText out(pages, [&] {
        return QStringList{QString(), nameLine, QString(), nextTitle, k18 + dashes(80), columns, dashes(80)};
    });
    out.head({QString(), nameLine, addressLine(st), cityLine(st), QString(), k14 + k15 + firstTitle, k18 + dashes(80),
              columns, dashes(80)});

    // Sums in ten-thousandths, as fixed-point amounts.
    qint64 debit = 0;
    qint64 credit = 0;
    qint64 group = 0;
    auto closeGroup = [&] {
        out.line(blanks(48) + dashes(30));
        // A group that nets to nothing leaves both columns blank.
        const double net = static_cast<double>(group) / 10000.0;
        const auto [dr, cr] =
            group == 0 ? QPair<QString, QString>{QStringLiteral(" "), QStringLiteral(" ")} : tbCells(net);
        out.line(KvSpcmnge(63, dr, mdlTextPrint::kRight) + KvSpcmnge(15, cr, mdlTextPrint::kRight));
        out.line(blanks(48) + dashes(30));
    };
    bool first = true;
    long long grpId = 0;
    for (const FinalAccounts::TBRow& r : rows) {
        if (first || r.grpId != grpId) {
            if (!first)
                closeGroup();
            first = false;
            grpId = r.grpId;
            group = 0;
            out.line(QStringLiteral(" ") + KvSpcmnge(77, names.groups.value(r.grpId), mdlTextPrint::kLeft));
        }
        const qint64 v = std::llround(r.amt * 10000.0);
        group += v;
        (v >= 0 ? debit : credit) += v >= 0 ? v : -v;
        const auto [dr, cr] = tbCells(r.amt);
        out.line(tbColumns(names.accounts.value(r.actId).left(45), dr, cr));
    }
    closeGroup();
    out.line(k18 + dashes(80));
    out.line(tbColumns(KvSpcmnge(45, QStringLiteral("Total : "), mdlTextPrint::kRight), amount(debit / 10000.0),
                       amount(credit / 10000.0)));
    out.line(k18 + dashes(80));
    out.end();
    return out.text();
}

// --- statements

// The print frame of the profit and loss account and the balance sheet.
QString companyLine(const AppState& st)
{
    const int w = static_cast<int>(std::lround(st.gstrCompName.size() * 6.0 / 5.0));
    const int n = std::max(0, static_cast<int>(std::floor((78 - w) / 2.0)));
    return k18 + blanks(n) + k14 + k15 + st.gstrCompName + k18;
}

QString statementColumns(const QString& left, const QString& right)
{
    return QStringLiteral("  ") + KvSpcmnge(27, left, mdlTextPrint::kLeft) +
           KvSpcmnge(10, QStringLiteral("Amount"), mdlTextPrint::kRight) + QStringLiteral("  ") +
           KvSpcmnge(27, right, mdlTextPrint::kLeft) + KvSpcmnge(10, QStringLiteral("Amount"), mdlTextPrint::kRight);
}

struct Frame {
    QString title;
    QString columns;
};

QString statement(const AppState& st, const QList<PLRow>& rows, const Frame& f, bool balanceSheet, const Pages& pages)
{
    if (rows.isEmpty())
        return QString();
    PageText out(pages, [&] {
        return QStringList{k18, companyLine(st), QString(), f.title, k18 + dashes(80), f.columns, dashes(80)};
    });
    out.head({QString(), companyLine(st), addressLine(st), cityLine(st), QString(), f.title, k18 + dashes(80),
              f.columns, dashes(80)});
    const QString lead = k15 + QStringLiteral("  ");
    auto side = [&](int n, const QString& part, double val, long long actId) {
        const QString caption = (actId > 0 ? QStringLiteral("   ") : QString()) + part;
        const QString amt = part.trimmed().isEmpty()
                                ? blanks(15)
                                : KvSpcmnge(15, EntryAmount(balanceSheet, n, val), mdlTextPrint::kRight);
        return KvSpcmnge(50, caption, mdlTextPrint::kLeft) + amt;
    };
    auto figure = [](double v) { return KvSpcmnge(15, QStringLiteral("   ") + amount(v), mdlTextPrint::kRight); };
    auto rule = [&] { out.line(lead + blanks(50) + dashes(15) + blanks(52) + dashes(15)); };
    auto totals = [&](double a, double b) { out.line(lead + blanks(50) + figure(a) + blanks(52) + figure(b)); };
    auto leftResult = [&](const QString& caption, double v) {
        out.line(lead + KvSpcmnge(50, caption, mdlTextPrint::kLeft) + figure(v));
    };
    auto rightResult = [&](const QString& caption, double v) {
        out.line(lead + blanks(65) + QStringLiteral("  ") + KvSpcmnge(50, caption, mdlTextPrint::kLeft) + figure(v));
    };

    FinalAccounts::StatementWalk walk;
    walk.entry = [&](const PLRow& r) {
        out.line(lead + side(1, r.part1, r.val1, r.actId1) + QStringLiteral("  ") + side(2, r.part2, r.val2, r.actId2));
    };
    walk.gross = [&](double d, const FinalAccounts::SectionSums& s) {
        if (d >= 0) {
            leftResult(QStringLiteral("Gross Profit"), d);
            rule();
            totals(s.side2, s.side2);
            rule();
            out.line(QStringLiteral("  "));
            rightResult(QStringLiteral("Gross Profit"), d);
        } else {
            rightResult(QStringLiteral("Gross Loss"), -d);
            rule();
            totals(s.side1, s.side1);
            rule();
            out.line(QStringLiteral("  "));
            leftResult(QStringLiteral("Gross Loss"), -d);
        }
    };
    walk.end = [&](double n, const FinalAccounts::SectionSums& s) {
        if (balanceSheet) {
            rule();
            totals(s.side1, s.side2);
        } else if (n >= 0) {
            leftResult(QStringLiteral("Net Profit"), n);
            rule();
            totals(s.side2, s.side2);
        } else {
            rightResult(QStringLiteral("Net Loss"), -n);
            rule();
            totals(s.side1, s.side1);
        }
        rule();
    };
    FinalAccounts::Walk(rows, walk);
    out.end();
    return out.text();
}

}  // namespace

QString EntryAmount(bool balanceSheet, int side, double v)
{
    // Side 1 of the profit and loss account and side 2 of the balance sheet
    // are debit sides.
    const bool debitSide = balanceSheet ? side == 2 : side == 1;
    if (debitSide)
        return LibFun03::DrCrText(v);
    if (v > 0)
        return amount(v) + QStringLiteral(" Cr");
    if (v < 0)
        return amount(-v) + QStringLiteral(" Dr");
    return amount(0) + QStringLiteral(" Dr");
}

QString TrialBalance(AppState& st, const QList<FinalAccounts::TBRow>& rows, const QDate& asOn, const Pages& pages)
{
    return balanceList(st, rows, QStringLiteral("  Trial Balance As on Date :") + date(asOn),
                       QStringLiteral("  Trial Balance As On Date :") + date(asOn), pages);
}

QString Schedule(AppState& st, const QList<FinalAccounts::TBRow>& rows, const QString& groupText, const QDate& asOn,
                 const Pages& pages)
{
    const QString title = QStringLiteral("  Schedule of ") + groupText;
    return balanceList(st, rows, title + QStringLiteral(" As on Date :") + date(asOn),
                       title + QStringLiteral(" As On Date :") + date(asOn), pages);
}

QString ProfitLoss(const AppState& st, const QList<PLRow>& rows, const QDate& from, const QDate& to, const Pages& pages)
{
    return statement(
        st, rows,
        {k14 + k15 + QStringLiteral("  Profit & Loss Amount   From ") + date(from) + QStringLiteral("  To ") + date(to),
         statementColumns(QStringLiteral("Particulars"), QStringLiteral("Particulars"))},
        false, pages);
}

QString BalanceSheet(const AppState& st, const QList<PLRow>& rows, const QDate& asOn, const Pages& pages)
{
    return statement(st, rows,
                     {k14 + k15 + QStringLiteral("  Balance Sheet As on Date :") + date(asOn),
                      statementColumns(QStringLiteral("Liabilities"), QStringLiteral("Assets     "))},
                     true, pages);
}

}  // namespace FinalAccountsText
