#include "accounts/MultiLedger.h"

#include "core/ActBal.h"
#include "core/LibFun01.h"
#include "printing/mdlTextPrint.h"

#include <QMap>
#include <QSqlQuery>

namespace MultiLedger {

namespace {

const QString kStep = QStringLiteral("Multiple ledger");

using TwipsSheet::Line;
using TwipsSheet::Piece;

QString fit(int width, const QString& text, int alignment) { return mdlTextPrint::KvSpcmnge(width, text, alignment); }

QList<QPair<long long, QString>> pairs(QSqlQuery q)
{
    QList<QPair<long long, QString>> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString()});
    return out;
}

int heightOf(int pointSize) { return pointSize * 24; }

int heightOf(const Line& l)
{
    int h = heightOf(l.pointSize);
    for (const Piece& p : l.pieces)
        h = std::max(h, heightOf(p.pointSize));
    return h;
}

Line one(int x, const QString& text, int size = 10, bool bold = false)
{
    return Line{{Piece{x, text, size, bold}}, size};
}

QString sided(double v)
{
    return v == 0 ? QString()
                  : LibFun01::FormatAmount(std::abs(v)) + (v < 0 ? QStringLiteral("Cr") : QStringLiteral("Dr"));
}

}  // namespace

QList<QPair<long long, QString>> Groups(Connection& mst, int newId)
{
    return pairs(
        mst.exec(QStringLiteral("Select ActGrpId, ActGrpName from ActGrpMst where NewId = ? Order by ActGrpName"),
                 {newId}, kStep));
}

QList<QPair<long long, QString>> Accounts(Connection& mst, int newId, long long groupId)
{
    if (groupId == 0)
        return pairs(mst.exec(QStringLiteral("Select ActId, ActName from ActMst where NewId = ? order by ActName ASC"),
                              {newId}, kStep));
    return pairs(mst.exec(QStringLiteral("Select ActId, ActName from ActMst where NewId = ? And ActGrpId = ? order by "
                                         "ActName ASC"),
                          {newId, groupId}, kStep));
}

long long FindGroup(Connection& mst, int newId, LedgerBook::Key key, const QString& text)
{
    const QVariant v = mst.value(
        QStringLiteral("Select ActGrpId from ActGrpMst where NewId = ? And upper(trim(%1)) = ? order by ActGrpId")
            .arg(key == LedgerBook::Key::Name ? QStringLiteral("ActGrpName") : QStringLiteral("ActGrpCode")),
        {newId, text.trimmed().toUpper()}, kStep);
    return qRound64(LibFun01::Val(v));
}

QString GroupCode(Connection& mst, long long groupId)
{
    return mst.value(QStringLiteral("select ActGrpCode from ActGrpMst where ActGrpId = ?"), {groupId}, kStep)
        .toString();
}

QString GroupName(Connection& mst, long long groupId)
{
    return mst.value(QStringLiteral("select ActGrpName from ActGrpMst where ActGrpId = ?"), {groupId}, kStep)
        .toString();
}

QSet<long long> UsedAccounts(const AppState& st)
{
    ActBal::Books books;
    books.newId = st.gintNewId;
    books.oldId = st.gintOldId;
    books.sttsId = st.gstrSttsId;
    QSet<long long> used;
    for (const ActBal::AccountBalance& b : ActBal::Balances(*st.gcnYear, st.gdtToDate, ActBal::Upto::All, books))
        used.insert(b.actId);
    return used;
}

GraphicsJob::GraphicsJob(const AppState& st, int sheetHeightTwips) : m_st(st), m_height(sheetHeightTwips) {}

void GraphicsJob::put(const Line& line)
{
    if (m_sheets.isEmpty())
        m_sheets.append(TwipsSheet::Sheet{});
    m_sheets.last().append(line);
    m_y += heightOf(line);
}

void GraphicsJob::spaceCheck()
{
    if (m_sheets.isEmpty() || m_y + 1000 < m_height)
        return;
    m_sheets.append(TwipsSheet::Sheet{});
    m_y = 0;
    put(Line{});
    put(Line{});
}

void GraphicsJob::putChecked(const Line& line)
{
    spaceCheck();
    put(line);
}

void GraphicsJob::addLedger(const QList<LedgerBook::Row>& rows, const QString& accountName, const QDate& from,
                            const QDate& to, int firstPage)
{
    QMap<int, QList<const LedgerBook::Row*>> pages;
    for (const LedgerBook::Row& r : rows)
        pages[r.PageNo].append(&r);
    const int lastPage = pages.isEmpty() ? 0 : pages.lastKey();
    const QString rule = LibFun01::RepeatText(QStringLiteral("-"), 170);
    const Line title = one(0, QStringLiteral("       Ledger of ") + accountName, 10, true);
    double grandDr = 0, grandCr = 0;
    for (int page = firstPage; page <= lastPage; ++page) {
        const QList<const LedgerBook::Row*> pageRows = pages.value(page);
        const Line period =
            one(0, QStringLiteral("       From: ") + from.toString(QStringLiteral("dd/MM/yyyy")) +
                       QStringLiteral("  To: ") + to.toString(QStringLiteral("dd/MM/yyyy")) + LibFun01::Spaces(80) +
                       QStringLiteral("Page ") + QString::number(std::max<qsizetype>(1, m_sheets.size())));
        if (m_sheets.size() <= 1) {
            put(Line{});
            put(one(0, fit(120, m_st.gstrCompName, mdlTextPrint::kCentre), 12, true));
            put(one(0, fit(140, m_st.gstrCompAdd1 + QLatin1Char(' ') + m_st.gstrCompAdd2, mdlTextPrint::kCentre)));
            put(one(0, fit(140,
                           m_st.gstrCompCity + QLatin1Char('-') + m_st.gstrCompPin + QStringLiteral(", ") +
                               m_st.gstrCompState + QStringLiteral(", ") + m_st.gstrCompExtra1 +
                               QStringLiteral(". Phone: ") + m_st.gstrCompPhone + QStringLiteral(", ") +
                               m_st.gstrCompExtra2,
                           mdlTextPrint::kCentre)));
            put(Line{});
            put(title);
            put(period);
        } else {
            for (const Line& l : {Line{}, title, period, one(0, rule), Line{}})
                putChecked(l);
        }
        putChecked(one(0, rule));
        putChecked(one(0,
                       QStringLiteral("    ") + fit(6, QStringLiteral("Date"), 0) +
                           fit(6, QStringLiteral("DocNo "), 0) + fit(8, QStringLiteral("DocType "), 0) +
                           fit(35, QStringLiteral("Particulars"), 0) + fit(18, QStringLiteral("InnerCol"), 1) +
                           fit(18, QStringLiteral("Dr Amt"), 1) + fit(18, QStringLiteral("Cr Amt"), 1) +
                           fit(18, QStringLiteral("Bal Amt"), 1),
                       10, true));
        putChecked(one(0, rule));
        double dr = 0, cr = 0, drOpen = 0, crOpen = 0;
        for (const LedgerBook::Row* r : pageRows) {
            const auto amount = [](double v) {
                return v == 0 ? QString() : LibFun01::FormatAmount(v) + QLatin1Char(' ');
            };
            putChecked(Line{
                {Piece{100,
                       fit(8, r->DocDate.isValid() ? r->DocDate.toString(QStringLiteral("dd/MM/yy")) : QString(), 0),
                       8},
                 Piece{800, fit(10, QLatin1Char(' ') + r->DocNo, 0), 8},
                 Piece{1700, fit(6, QLatin1Char(' ') + r->DocType, 0), 8}, Piece{2500, r->Particulars.left(35)},
                 Piece{4500, fit(20, sided(r->InnerCol), 1)}, Piece{6000, fit(20, amount(r->DrAmt), 1)},
                 Piece{7500, fit(20, amount(r->CrAmt), 1)}, Piece{9000, fit(20, sided(r->BalAmt), 1)}}});
            const QString narration = mdlTextPrint::KvRemSpc(r->Narration);
            for (qsizetype at = 0; at < narration.size(); at += 42)
                putChecked(one(2800, narration.mid(at, 42), 8));
            if (!r->ChNo.isEmpty())
                putChecked(one(2800, r->ChBank + QStringLiteral("  Ch.No. ") + r->ChNo, 8));
            if (r->DocIND.trimmed() != QLatin1String("0")) {
                dr += r->DrAmt;
                cr += r->CrAmt;
            }
            drOpen += r->DrAmt;
            crOpen += r->CrAmt;
        }
        const auto total = [](int labelWidth, const QString& label, double d, double c, bool bold) {
            return Line{{Piece{2800, fit(labelWidth, label, 1), 10, bold},
                         Piece{6000, fit(15, LibFun01::FormatAmount(d), 1), 10, bold},
                         Piece{7500, fit(15, LibFun01::FormatAmount(c), 1), 10, bold}}};
        };
        putChecked(one(0, rule));
        put(total(30, QStringLiteral("Page Total without opening balance :"), dr, cr, false));
        putChecked(total(30, QStringLiteral("Page total with opening balance :"), drOpen, crOpen, false));
        grandDr += drOpen;
        grandCr += crOpen;
        put(one(0, rule));
        if (page == lastPage)
            putChecked(total(40, QStringLiteral("Grand Total :"), grandDr, grandCr, true));
    }
}

}  // namespace MultiLedger
