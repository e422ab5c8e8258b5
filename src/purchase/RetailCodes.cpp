#include "purchase/RetailCodes.h"

#include "core/LibFun01.h"
#include "core/Options.h"
#include "core/SqlText.h"

#include <QSqlQuery>

namespace RetailCodes {
namespace {

const QString kRetailStep = QStringLiteral("Retail code");

QString textOf(const QVariant& v) { return SqlText::text(v); }

// The second character of the year's text as a digit; "0" when it is none.
QString yearDigit(AppState& st)
{
    const QString res = textOf(
        st.gcnSys->value(QStringLiteral("Select OldRes1 from OldMst where OldId = ?"), {st.gintOldId}, kRetailStep));
    return QString::number(Options::OptNum(res, 2));
}

QString productCode(AppState& st, long long prdId)
{
    return textOf(st.gcnMst->value(QStringLiteral("Select PrdCode from PrdMst where PrdId = ?"), {prdId}, kRetailStep));
}

// Product code, party code and the first free counter of the party and
// product among the coded lines.
QString partyCode(AppState& st, Connection& yr, const Widths& w, const Line& l)
{
    const QString coded =
        QStringLiteral("Select SPDet.RetlCode from SP, SPDet where SP.SPId = SPDet.SPId and SP.DocId in (134, 147) and "
                       "SP.Act1Id = ? and SPDet.PrdId = ? and SP.NewId = ? and SP.OldId = ?");
    const QVariantList args{l.partyId, l.prdId, st.gintNewId, st.gintOldId};
    QSqlQuery same = yr.exec(coded + QStringLiteral(" and SPDet.Rate = ? and SPDet.MRPRate = ?"),
                             QVariantList(args) << l.rate << l.mrp, kRetailStep);
    if (same.next())
        return textOf(same.value(0));
    const QString prd = productCode(st, l.prdId);
    const QString party = textOf(
        st.gcnMst->value(QStringLiteral("Select ActUsrCode1 from ActMst where ActId = ?"), {l.partyId}, kRetailStep));
    long long counter = 1;
    QSqlQuery all = yr.exec(coded + QStringLiteral(" order by SPDet.RetlCode"), args, kRetailStep);
    while (all.next()) {
        const QString code = textOf(all.value(0));
        if (static_cast<long long>(LibFun01::Val(code.right(w.rateCdLen))) != counter)
            break;
        ++counter;
    }
    return LftPad(w.prdCdLen, prd, QStringLiteral("0")) + LftPad(w.prtyCdLen, party, QStringLiteral("0")) +
           LftPad(w.rateCdLen, QString::number(counter), QStringLiteral("0"));
}

}  // namespace

Settings ReadSettings(AppState& st, const Widths& earlier)
{
    Settings s;
    s.widths = earlier;
    s.mode = Options::OptChar(Options::ReadCompanyString(*st.gcnSys, st.gintNewId, 1), 6);
    if (s.mode != QLatin1String("2"))
        return s;
    QSqlQuery q = st.gcnSet->exec(QStringLiteral("Select PrdCdLen, PrtyCdLen, RateCdLen from CodeSet where NewId = ?"),
                                  {st.gintNewId}, kRetailStep);
    if (q.next())
        s.widths = {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
    return s;
}

QString LftPad(int width, const QString& text, const QString& fill)
{
    if (width < text.size())
        return text.left(width);
    return LibFun01::RepeatText(fill, width - static_cast<int>(text.size())) + text;
}

QString LastSerialText()
{
    // Serials are six digits, so the highest text is the highest number. It
    // is read down the PrdExt4 index, one step, not over every line of the
    // year.
    return QStringLiteral("Select PrdExt4 from SPDet where PrdExt4 >= '000000' and PrdExt4 < '999999~' "
                          "order by PrdExt4 desc limit 1");
}

long long LastSerial(AppState& st, Connection& yr)
{
    // A year database holds the lines of its one year.
    Q_UNUSED(st);
    const QVariant v = yr.value(LastSerialText(), {}, kRetailStep);
    return static_cast<long long>(LibFun01::Val(v.toString().left(6)));
}

QString SerialText(long long serial, const QString& storedPrdExt4)
{
    return LftPad(6, QString::number(serial), QStringLiteral("0")) + storedPrdExt4.mid(6);
}

// A failed read throws: the line is being saved, and its save's guard takes
// the whole document back rather than storing it without its code.
QString GenRetlCode(AppState& st, Connection& yr, const Settings& s, const Line& l)
{
    if (s.mode == QLatin1String("1")) {
        QString code = LftPad(7, productCode(st, l.prdId).left(7), QStringLiteral("0"));
        code += yearDigit(st);
        return code + LftPad(6, QString::number(l.spDetId), QStringLiteral("0"));
    }
    if (s.mode == QLatin1String("2"))
        return partyCode(st, yr, s.widths, l);
    if (s.mode == QLatin1String("3"))
        return yearDigit(st) + QString::number(l.serial);
    if (s.mode == QLatin1String("4"))
        return yearDigit(st) + LftPad(6, QString::number(l.serial), QStringLiteral("0"));
    if (s.mode == QLatin1String("6"))
        return (l.expiry.isValid() ? l.expiry.toString(QStringLiteral("yyyyMMdd")) : QString()) + l.batch;
    return QString();
}

}  // namespace RetailCodes
