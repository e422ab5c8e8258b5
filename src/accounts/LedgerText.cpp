#include "accounts/LedgerText.h"

#include "core/LibFun01.h"
#include "printing/TextPrintFile.h"
#include "printing/mdlTextPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace LedgerText {

namespace {

const QChar kDoubleWidth(14);
const QChar kCondensed(15);
const QChar kCondensedOff(18);

QString fit(int width, const QString& text, int alignment) { return mdlTextPrint::KvSpcmnge(width, text, alignment); }

// fit's left and right alignments appended in place: a year's print is a
// hundred thousand lines of a dozen cells.
void put(QString& out, qsizetype width, QStringView text, int alignment)
{
    if (text.size() >= width) {
        out.append(text.left(width));
        return;
    }
    if (alignment == mdlTextPrint::kRight)
        out.resize(out.size() + width - text.size(), QLatin1Char(' '));
    out.append(text);
    if (alignment == mdlTextPrint::kLeft)
        out.resize(out.size() + width - text.size(), QLatin1Char(' '));
}

QString amountOrBlank(double value) { return value == 0 ? QString() : LibFun01::FormatAmount(value); }

QString sideText(double value)
{
    if (value == 0)
        return QString();
    return LibFun01::FormatAmount(std::abs(value)) + (value > 0 ? QStringLiteral("Dr") : QStringLiteral("Cr"));
}

class Writer {
public:
    Writer(const AppState& st, const Heading& h) : m_st(st), m_h(h) {}

    void line(const QString& text = {})
    {
        m_out += text;
        endLine();
    }
    void endLine() { m_out += QLatin1String("\r\n"); }
    void reserve(qsizetype chars) { m_out.reserve(chars); }
    QString text() const { return m_out; }

    void header(int page, int lastPage)
    {
        const QString rule = LibFun01::RepeatText(QStringLiteral("-"), 80);
        line();
        line(LibFun01::Spaces(40 - static_cast<int>(m_st.gstrCompName.size())) + kDoubleWidth + m_st.gstrCompName);
        if (page == 1) {
            line(fit(80, m_st.gstrCompAdd1 + QLatin1Char(' ') + m_st.gstrCompAdd2, mdlTextPrint::kCentre));
            line(fit(80,
                     m_st.gstrCompCity + QLatin1Char('-') + m_st.gstrCompPin + QStringLiteral(", ") +
                         m_st.gstrCompState + QStringLiteral(", ") + m_st.gstrCompExtra1 + QStringLiteral(". Phone: ") +
                         m_st.gstrCompPhone + QStringLiteral(", ") + m_st.gstrCompExtra2,
                     mdlTextPrint::kCentre));
        }
        line();
        line(m_h.title);
        line(QStringLiteral("  From:") + m_h.from.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  To:") +
             m_h.to.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   Page ") + QString::number(page) +
             QStringLiteral(" Of ") + QString::number(lastPage));
        line(rule);
        line(kCondensed + QLatin1Char(' ') + fit(8, QStringLiteral("Date"), 0) + fit(6, QStringLiteral("DocNo "), 0) +
             fit(8, QStringLiteral("DocType "), 0) + kCondensedOff + fit(25, QStringLiteral("Particulars"), 0) +
             fit(7, QStringLiteral("InnerCol"), 1) + fit(13, QStringLiteral("Dr Amt "), 1) +
             fit(12, QStringLiteral("Cr Amt"), 1) + fit(8, QStringLiteral("Bal Amt"), 1));
        line(rule);
    }

    void row(const LedgerBook::Row& r)
    {
        const QString date = r.DocDate.isValid() ? r.DocDate.toString(QStringLiteral("dd/MM/yy")) : QString();
        const QString inner = r.InnerCol == 0 ? QString() : sideText(r.InnerCol) + QLatin1Char(' ');
        QString& o = m_out;
        o += kCondensed;
        o += QLatin1Char(' ');
        put(o, 8, date, mdlTextPrint::kLeft);
        // A blank and the number, the two cut or padded to nine.
        o += QLatin1Char(' ');
        put(o, 8, r.DocNo, mdlTextPrint::kLeft);
        put(o, 5, r.DocType, mdlTextPrint::kLeft);
        o += kCondensedOff;
        put(o, 25, r.Particulars, mdlTextPrint::kLeft);
        o += kCondensed;
        put(o, 13, inner, mdlTextPrint::kRight);
        o += kCondensedOff;
        put(o, 12, amountOrBlank(r.DrAmt), mdlTextPrint::kRight);
        o += QLatin1Char(' ');
        put(o, 12, amountOrBlank(r.CrAmt), mdlTextPrint::kRight);
        o += kCondensed;
        if (r.BalAmt == 0) {
            put(o, 15, QStringView(), mdlTextPrint::kRight);
        } else {
            const QString bal = sideText(r.BalAmt);
            // A blank before the balance, the two cut or padded to fifteen.
            if (bal.size() < 14)
                o.resize(o.size() + 14 - bal.size(), QLatin1Char(' '));
            o += QLatin1Char(' ');
            o += QStringView(bal).left(14);
        }
        endLine();
        const QString narration = mdlTextPrint::KvRemSpc(r.Narration);
        for (qsizetype at = 0; at < narration.size(); at += 42) {
            o += kCondensed;
            o.resize(o.size() + 23, QLatin1Char(' '));
            o += QStringView(narration).mid(at, 42);
            endLine();
        }
        if (!r.ChNo.isEmpty()) {
            o += kCondensed;
            o.resize(o.size() + 23, QLatin1Char(' '));
            o += r.ChBank;
            o += QLatin1String("  Ch.No ");
            o += r.ChNo;
            endLine();
        }
    }

    void totalLine(const QString& prefix, int labelWidth, const QString& label, double dr, double cr)
    {
        line(prefix + fit(labelWidth, label, 1) + fit(13, LibFun01::FormatAmount(dr), 1) + QLatin1Char(' ') +
             fit(13, LibFun01::FormatAmount(cr), 1));
    }

private:
    const AppState& m_st;
    const Heading& m_h;
    QString m_out;
};

}  // namespace

QString Print(const AppState& st, const QList<LedgerBook::Row>& rows, const Heading& heading, int firstPage)
{
    QMap<int, QList<const LedgerBook::Row*>> pages;
    for (const LedgerBook::Row& r : rows)
        pages[r.PageNo].append(&r);
    const int lastPage = pages.isEmpty() ? 0 : pages.lastKey();
    const QString rule = LibFun01::RepeatText(QStringLiteral("-"), 80);
    Writer w(st, heading);
    // About a hundred and ten characters a row.
    w.reserve(rows.size() * 110 + 4096);
    double runDr = 0, runCr = 0, runDrOpen = 0, runCrOpen = 0;
    for (int page = firstPage; page <= lastPage; ++page) {
        const auto it = pages.constFind(page);
        if (it == pages.constEnd() || it->isEmpty())
            continue;
        double dr = 0, cr = 0, drOpen = 0, crOpen = 0;
        w.header(page, lastPage);
        for (const LedgerBook::Row* r : *it) {
            w.row(*r);
            if (r->DocIND.trimmed() != QLatin1String("0")) {
                dr += r->DrAmt;
                cr += r->CrAmt;
            }
            drOpen += r->DrAmt;
            crOpen += r->CrAmt;
        }
        w.line(kCondensedOff + rule);
        w.totalLine(QString(), 45, QStringLiteral("Page Total without opening balance :"), dr, cr);
        w.totalLine(QString(), 45, QStringLiteral("Page Total with opening balance :"), drOpen, crOpen);
        runDr += dr;
        runCr += cr;
        runDrOpen += drOpen;
        runCrOpen += crOpen;
        w.line(rule);
        if (page == lastPage) {
            const QString wide = QString(kCondensed) + kDoubleWidth;
            w.totalLine(wide, 36, QStringLiteral("Period Total:"), runDr, runCr);
            w.totalLine(wide, 36, QStringLiteral("Grand Total:"), runDrOpen, runCrOpen);
        }
    }
    return w.text();
}

QString FileInFolder(const QString& folder, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || QDir::isAbsolutePath(trimmed) || trimmed.startsWith(QLatin1Char('\\')))
        return QString();
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + QString(trimmed).replace(QLatin1Char('\\'), '/'));
    if (!path.startsWith(root + QLatin1Char('/')))
        return QString();
    return path;
}

bool WriteAndSend(const QString& fileName, const QString& text, const QString& port, const QString& label)
{
    if (!TextPrintFile::Write(fileName, text.toLatin1(), label))
        return false;
    if (!port.isEmpty())
        TextPrintFile::Copy(fileName, port);
    return true;
}

}  // namespace LedgerText
