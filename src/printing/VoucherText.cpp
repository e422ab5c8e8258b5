/*
 * Lays out a voucher as plain text with printer control characters, writes it to a file and hands
 * that to the company's text printer. PrintVoucher reads the margins, gets the text from Layout
 * and then writes and sends it. Layout makes a Run, which reads the voucher, prints the page
 * header and calls the detail method for the document kind, collecting everything in m_out. Except
 * for the cash withdrawal, pages are filled to kPageLines by two counters: lines outside the body,
 * counted ahead, and body lines printed so far. Any line added to a header or footer must be added
 * to those counts.
 */
#include "printing/VoucherText.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "printing/PrintFormatSettings.h"
#include "printing/TextPrintFile.h"
#include "printing/mdlKVWLvwPrnt.h"
#include "printing/mdlTextPrint.h"

#include <cmath>

#include <QDir>
#include <QList>
#include <QSqlQuery>

namespace VoucherText {
namespace {

// These characters switch the pitch and take up no column, so they are joined on after the padding
// has been worked out.
const QChar kDouble(14);
const QChar kCondensed(15);
const QChar kNormal(18);

// What differs between the document kinds. The detail labels head the message when the voucher's
// lines cannot be read.
struct Kind {
    int docId;
    const char* title;
    const char* file;  // 80-column file; the 50-column one has "5" before ".txt"
    // Number of lines the footer prints after the body, closing rule included. It must match the
    // detail method: the receipt's 13 are 3 total, 2 words, 1 caption, 2 narration, 1 cheque, 2
    // blank, 1 signatory and 1 rule. The withdrawal has no filled body and needs none.
    int footerReserve;
    const char* detailLabel80;
    const char* detailLabel50;
};

const Kind kKinds[] = {
    {kCashDeposit, "CASH DEPOSIT", "RptCD", 11, "PrDetCD ", "PrDetCD "},
    {kCashWithdrawal, "CASH WITHDRAWAL", "RptCW", 0, "PrDetCw ", "PrDetCW "},
    {kReceipt, "RECEIPT VOUCHER", "RptRVWP", 13, "PrDetRv ", "PrDetRV "},
    {kPayment, "PAYMENT VOUCHER", "RptPVWP", 13, "PrDetPv ", "PrDetPV "},
    {kJournal, "JOURNAL VOUCHER", "RptJVWP", 11, "PrDetJv ", "PrDetJv "},
    {kDebitNote, "DEBIT NOTE", "RptDrNtWP", 14, "PrDetNt ", "PrDetDrNt "},
    {kCreditNote, "CREDIT NOTE", "RptCrNtWP", 14, "PrDetCrNt ", "PrDetCrNt "},
};

// Gives nullptr for a document id not in the table; FileName and Layout test for it.
const Kind* kindOf(int docId)
{
    for (const Kind& k : kKinds)
        if (k.docId == docId)
            return &k;
    return nullptr;
}

const QString kPrintVoucherLabel = QStringLiteral("Print Voucher ");

// A failed step: its label, number and description; the print goes on.
void showFailure(const QString& label, const DbError& e)
{
    Msg::show(
        {QStringLiteral("Information Message"), e.userText(label, DbError::Form::Numbered), Msg::Icon::Information});
}

QString S(int n) { return LibFun01::Spaces(n); }
QString R(int n) { return LibFun01::RepeatText(QStringLiteral("-"), n); }
QString L(int w, const QString& t) { return mdlTextPrint::KvSpcmnge(w, t, mdlTextPrint::kLeft); }
QString Rt(int w, const QString& t) { return mdlTextPrint::KvSpcmnge(w, t, mdlTextPrint::kRight); }
QString Ctr(int w, const QString& t) { return mdlTextPrint::KvSpcmnge(w, t, mdlTextPrint::kCentre); }
QString A(double x) { return LibFun01::FormatAmount(x, 0); }
// An invalid date, such as an empty ChqDate, gives an empty text.
QString D(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

struct Voucher {
    QString docPref;
    long long docNo = 0;
    QDate docDate;
    long long actId = 0;
    QString actEffect;
    double docAmt = 0;
    QString docRmk;
    QString chqNo;
    QDate chqDate;
    long long drawnBank = 0;
};

struct Line {
    long long actId = 0;
    QString actEffect;
    double amt = 0;
};

struct Note {
    long long note = 0;  // -1 the coins row
    // Number of notes; in the coins row it is the amount itself.
    double nos = 0;
};

// Prints one voucher once: the text and the running total are not reset, so Layout makes a new Run
// each time. It keeps references to the state and the kind, which must outlive it.
class Run {
public:
    Run(AppState& st, const Kind& kind, long long file1Id, Columns columns, int top, int bottom)
        : m_st(st), m_kind(kind), m_file1Id(file1Id), m_fifty(columns == Columns::Fifty), m_top(top), m_bottom(bottom)
    {
    }

    std::optional<QString> print()
    {
        // The counter starts with both margins, though the bottom one is printed last; PrintHeadT
        // adds the footer's lines.
        m_lineCount = m_top + m_bottom;
        m_reserve = m_kind.footerReserve;
        if (!readVoucher())
            return std::nullopt;
        // Number, words and narration are made before the header, since the number line is printed
        // on every page.
        m_number = m_v.docPref + QString::number(m_v.docNo);
        m_words = mdlTextPrint::KvToWords(m_v.docAmt, mdlTextPrint::kIndianWords) + QStringLiteral(" Only");
        m_narration = mdlTextPrint::KvRemSpc(m_v.docRmk);
        PrintHeadT();
        switch (m_kind.docId) {
        case kCashDeposit: PrDetCD(); break;
        case kCashWithdrawal: PrDetCw(); break;
        case kReceipt:
        case kPayment:
        case kDebitNote:
        case kCreditNote: PrDetParty(); break;
        case kJournal: PrDetJv(); break;
        }
        // The bottom margin completes the last page, so that a paged voucher ends on a page
        // boundary.
        blanks(m_bottom);
        return m_out;
    }

private:
    int width() const { return m_fifty ? 50 : 80; }
    QString detailLabel() const { return QString::fromLatin1(m_fifty ? m_kind.detailLabel50 : m_kind.detailLabel80); }

    // --- writing
    void raw(const QString& text = {}) { m_out += text + QStringLiteral("\r\n"); }
    // Zero or a negative n prints nothing; fillBody relies on that when the body is already full
    // or overfull.
    void blanks(int n)
    {
        for (int i = 0; i < n; ++i)
            raw();
    }
    // A line after the page header: the 50-column print condenses it, and a
    // return to normal pitch at its start becomes condensed too.
    void put(const QString& text)
    {
        // An empty line gets no control character, and 80-column text goes out unchanged.
        if (!m_fifty || text.isEmpty())
            raw(text);
        else if (text.startsWith(kNormal))
            raw(kCondensed + text.mid(1));
        else
            raw(kCondensed + text);
    }
    // The rule that closes the voucher (and brings back normal pitch).
    void closingRule() { raw(m_fifty ? kNormal + R(50) : R(80)); }

    // Account names are read through gcnMst, the voucher tables through gcnYear.
    QString name(long long actId)
    {
        return LibFun01::GetScalar(*m_st.gcnMst, QStringLiteral("Select ActName from ActMst where ActId = ?"), {actId})
            .toString();
    }
    // Empty on the first page, so a voucher of one page shows no page number.
    QString pageText() const { return m_page > 1 ? QStringLiteral("Page No ") + QString::number(m_page) : QString(); }

    // --- reading
    bool readVoucher()
    {
        try {
            QSqlQuery q = m_st.gcnYear->exec(
                QStringLiteral("Select DocPref, DocNo, DocDate, ActId, ActEffect, DocAmt, DocRmk, ChqNo, ChqDate, "
                               "DrawnBank from File1 where File1Id = ?"),
                {m_file1Id}, QStringLiteral("Voucher"));
            if (!q.next())
                return false;
            // Columns are taken by position, so the select list and these numbers must change
            // together.
            m_v.docPref = q.value(0).toString();
            m_v.docNo = q.value(1).toLongLong();
            m_v.docDate = q.value(2).toDate();
            m_v.actId = q.value(3).toLongLong();
            m_v.actEffect = q.value(4).toString();
            m_v.docAmt = q.value(5).toDouble();
            m_v.docRmk = q.value(6).toString();
            m_v.chqNo = q.value(7).toString();
            m_v.chqDate = q.value(8).toDate();
            m_v.drawnBank = q.value(9).toLongLong();
            if (m_kind.docId == kCashDeposit) {
                // Descending order puts the largest note first and the coins row, stored as -1,
                // last.
                QSqlQuery n = m_st.gcnYear->exec(
                    QStringLiteral("Select Note, Nos from File4 where File1Id = ? order by Note desc, File4Id"),
                    {m_file1Id}, QStringLiteral("Voucher notes"));
                while (n.next())
                    m_notes.append({n.value(0).toLongLong(), n.value(1).toDouble()});
                if (m_notes.isEmpty())
                    return false;
            }
            return true;
        } catch (const DbError& e) {
            showFailure(kPrintVoucherLabel, e);
            return false;
        }
    }

    // After a failure the message is shown and the lines read so far are returned, so the voucher
    // still prints, with its total taken from the voucher row.
    QList<Line> readLines()
    {
        QList<Line> lines;
        try {
            QSqlQuery q = m_st.gcnYear->exec(
                QStringLiteral("Select ActId, ActEffect, Amt from File2 where File1Id = ? order by File2Id"),
                {m_file1Id}, QStringLiteral("Voucher lines"));
            while (q.next())
                lines.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble()});
        } catch (const DbError& e) {
            showFailure(detailLabel(), e);
        }
        return lines;
    }

    // --- page header
    // Double-width condensed text centred: each character takes 6/5 column.
    QString wideLine(const QString& text) const
    {
        // A 20-character title takes 24 columns, so it is indented by 28 on 80 columns and by 13
        // on 50. A text wider than the page starts at the left edge.
        const int w = static_cast<int>(std::lround(text.size() * 6.0 / 5.0));
        const int p = std::max(0, (width() - w) / 2);
        // The indent is printed in normal pitch, for which it was worked out, and the line ends in
        // normal pitch so that the next one is not affected.
        return kNormal + S(p) + kDouble + kCondensed + text + kNormal;
    }
    QString titleRule() const { return kNormal + R(width()); }
    // The parts add up to 78 columns, or 48 on the narrow print: 13 + 15 + 50 or 20.
    QString numberLine() const
    {
        return QStringLiteral("     No.:    ") + L(15, m_number) +
               Rt(m_fifty ? 20 : 50, QStringLiteral(" Date: ") + D(m_v.docDate));
    }

    void PrintHeadT()
    {
        m_page = 1;
        // The footer's lines are counted before anything is printed, so the body stops early
        // enough to leave room for them.
        m_lineCount += m_reserve;
        blanks(m_top);
        raw(wideLine(m_st.gstrCompName));
        raw(kNormal + Ctr(width(), m_st.gstrCompAdd1 + QStringLiteral(" ") + m_st.gstrCompAdd2));
        raw(Ctr(width(), mdlKVWLvwPrnt::CityLine(m_st)));
        raw();
        raw(wideLine(QString::fromLatin1(m_kind.title)));
        raw(titleRule());
        raw(numberLine());
        // The seven lines after the top margin; the margins were counted in print().
        m_lineCount += 7;
    }

    // --- column headers and page breaks
    bool journal() const { return m_kind.docId == kJournal; }

    // Both forms end at column 75, as the body lines do (10 + 35 + 15 + 15 and 13 + 47 + 15), so
    // carried totals stand under the amounts.
    QString forwardLine(const QString& caption) const
    {
        if (journal())
            return S(10) + Rt(35, caption) + Rt(15, A(m_debit)) + Rt(15, A(m_credit));
        return S(13) + Rt(47, caption) + Rt(15, A(m_running));
    }

    void columnHeader()
    {
        put(S(5) + R(72));
        if (journal()) {
            put(S(7) + QStringLiteral("Sr ") + L(35, QStringLiteral("Account Name")) +
                Rt(15, QStringLiteral("Debit Amount")) + Rt(15, QStringLiteral("Credit Amount")));
        } else {
            QString nameCaption = QStringLiteral("Account Name");
            // The lines stand on the side opposite the account named above them: a debit note
            // debits that account, so its lines are credits.
            QString amountCaption = m_kind.docId == kDebitNote || m_kind.docId == kReceipt
                                        ? QStringLiteral("Credit Amount")
                                        : QStringLiteral("Debit Amount");
            if (m_kind.docId == kReceipt)
                nameCaption = QStringLiteral("Received From Account");
            else if (m_kind.docId == kPayment)
                nameCaption = QStringLiteral("Paid To");
            put(S(10) + QStringLiteral("Sr ") + L(47, nameCaption) + Rt(15, amountCaption));
        }
        put(S(5) + R(72));
        // Counts the two rules and the captions. The brought-forward line below is counted as a
        // body line instead.
        m_lineCount += 3;
        // Every continuation page brings its total forward.
        if (m_page > 1) {
            put(forwardLine(QStringLiteral("B/F  ")));
            // On the first page the callers set this to 0 themselves after the header.
            m_bodyCount = 1;
        }
    }

    // Ends a full page with the carried total in place of the footer and opens the next. The
    // totals must already include the line just printed.
    void PageBreak()
    {
        // Counting starts again for the new page. The reserve and bottom margin printed here
        // belong to the old page, but the new one needs the same number, so adding them serves as
        // its count.
        m_lineCount = 0;
        m_bodyCount = 0;
        raw();
        put(forwardLine(QStringLiteral("C/F  ")));
        raw(R(80));
        // Together with the blank line, the carried total, the rule and the page number this takes
        // exactly the reserve: 13 gives 9 blanks and 4 printed lines. The reserve must therefore
        // be at least 4.
        blanks(m_reserve - 4);
        put(S(65) + QStringLiteral("Page No ") + QString::number(m_page));
        m_lineCount += m_reserve;
        blanks(m_bottom);
        m_lineCount += m_bottom;
        // Raised after the old page's number is printed and before columnHeader, which prints the
        // brought-forward line when the page is above 1.
        ++m_page;
        blanks(m_top);
        m_lineCount += m_top;
        raw(wideLine(m_st.gstrCompName));
        raw();
        raw(wideLine(QString::fromLatin1(m_kind.title)));
        raw(titleRule());
        raw(numberLine());
        // Continuation pages have a shorter header, without the address and city lines, and so
        // hold more body lines than the first.
        m_lineCount += 5;
        columnHeader();
    }

    // Tests for equality, so it has to run after each single body line; two lines counted at once
    // could step over the limit.
    bool bodyFull() const { return m_bodyCount == kPageLines - m_lineCount; }
    // After each body line: a full body goes on on a new page while anything
    // of the voucher's lines is still to come.
    void afterBodyLine(bool moreToCome)
    {
        ++m_bodyCount;
        // When nothing more is to come, a body that is exactly full stays on its page, and the
        // footer follows in the lines reserved for it.
        if (bodyFull() && moreToCome)
            PageBreak();
    }
    // The account name beyond the amount line, in pieces of the name column.
    void namePieces(const QString& name, int pieceWidth, bool moreRows)
    {
        // The first piece is already on the amount line. With a width of 47, a name of 100
        // characters gives 47 there, then lines of 47 and 6. A shorter name prints nothing here.
        QString rest = name.mid(pieceWidth);
        while (!rest.isEmpty()) {
            const QString piece = rest.left(pieceWidth);
            rest = rest.mid(pieceWidth);
            put(S(13) + L(pieceWidth, piece));
            // A page may break in the middle of a name, so the rest of the name counts as still to
            // come, just as further rows do.
            afterBodyLine(moreRows || !rest.isEmpty());
        }
    }
    // Pads the last page so that the footer stands at the same height whatever the number of
    // lines.
    void fillBody() { blanks(kPageLines - m_lineCount - m_bodyCount); }

    // --- footers
    void totalLines()
    {
        put(S(5) + R(72));
        // The total is the amount of the voucher row, not the sum of the lines; the summed amounts
        // appear in the carried and brought-forward lines.
        put(Rt(75, QStringLiteral("Total: ") + A(m_v.docAmt)));
        put(S(55) + R(22));
    }
    // Prints two lines even for an empty narration, since the footer reserve counts both. Text
    // beyond 136 characters is left out.
    void narrationLines()
    {
        put(S(10) + m_narration.left(68));
        put(S(10) + m_narration.mid(68, 68));
    }
    // Two lines of up to 60 characters; words beyond 120 are left out. The flag makes a difference
    // on the 50-column print, where put() condenses the line and raw() does not.
    void wordsLines(bool secondCondensed)
    {
        put(kNormal + QStringLiteral("     In Words: ") + m_words.left(60));
        const QString second = S(15) + m_words.mid(60, 60);
        if (secondCondensed)
            put(second);
        else
            raw(second);
    }

    // --- the kinds
    void PrDetParty()
    {
        const bool chq = !m_v.chqNo.isEmpty();
        const QString dated = QStringLiteral("Dated: ") + (chq ? D(m_v.chqDate) : QStringLiteral(" "));
        switch (m_kind.docId) {
        case kReceipt:
            put(QStringLiteral("  Received By Account: ") + name(m_v.actId));
            put(QStringLiteral("  Ch.No.: ") + L(13, m_v.chqNo) + Rt(18, dated) + QStringLiteral(" Drawn On Bank: ") +
                name(m_v.drawnBank));
            m_lineCount += 2;
            break;
        case kPayment:
            put(QStringLiteral("     Paid By Account: ") + name(m_v.actId));
            put(QStringLiteral("     Ch.No.: ") + L(15, m_v.chqNo) + Rt(50, dated));
            m_lineCount += 2;
            break;
        default:
            put(QStringLiteral("     To : ") + name(m_v.actId));
            raw();
            put(m_kind.docId == kDebitNote
                    ? QStringLiteral("     Your Account has been debited as follows for the reason")
                    : QStringLiteral("     Your Account has been credited as follows for the reason"));
            put(QStringLiteral("     mentioned in narration"));
            // Counts the empty line as well as the three texts.
            m_lineCount += 4;
            break;
        }
        columnHeader();

        const QList<Line> lines = readLines();
        m_bodyCount = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const Line& l = lines.at(i);
            const QString n = name(l.actId);
            const bool moreRows = i + 1 < lines.size();
            put(S(10) + L(3, QString::number(i + 1)) + L(47, n.left(47)) + Rt(15, A(l.amt)));
            // Added before afterBodyLine, because a page break there prints this sum as carried
            // forward.
            m_running += l.amt;
            // A name longer than its 47-column field still has pieces to print, so even the last
            // row may need a new page.
            afterBodyLine(moreRows || n.size() > 47);
            namePieces(n, 47, moreRows);
        }
        fillBody();

        totalLines();
        if (m_kind.docId == kReceipt || m_kind.docId == kPayment) {
            wordsLines(m_kind.docId == kReceipt);
            put(QStringLiteral("     Narration: "));
            narrationLines();
            if (m_kind.docId == kReceipt) {
                // Cheque or not, one line is printed, so the footer keeps its 13 lines.
                if (chq)
                    put(QStringLiteral("     Subject to realisation of cheque"));
                else
                    raw();
                blanks(2);
                put(QStringLiteral("     Authorised Signatory") + S(40) + pageText());
            } else {
                blanks(3);
                put(QStringLiteral("     Prepared By    Checked By    Authorised By    Received By") + S(5) +
                    pageText());
            }
        } else {
            // The debit and credit note footer makes up the reserve of 14: 3 total lines, this
            // caption, 2 narration, 1 blank, 2 of text, 3 blank, 1 company line and the closing
            // rule.
            put(kNormal + QStringLiteral("     Narration: "));
            narrationLines();
            raw();
            put(QStringLiteral("     Please note of this & make appropriate entry into your"));
            put(QStringLiteral("     books of account."));
            blanks(3);
            if (m_kind.docId == kDebitNote)
                put(QStringLiteral("     For, ") + m_st.gstrCompName);
            else
                put(QStringLiteral("     For, ") + L(55, m_st.gstrCompName) + pageText());
        }
        closingRule();
    }

    // One journal line in the debit or the credit column.
    void journalLine(int serial, const QString& n, bool credit, double amount)
    {
        const QString head = S(7) + L(3, QString::number(serial)) + L(35, n.left(35));
        if (credit) {
            put(head + Rt(15, QString()) + Rt(15, A(amount)));
            m_credit += amount;
        } else {
            put(head + Rt(15, A(amount)));
            m_debit += amount;
        }
    }

    // Prints the voucher's own account as the first row and the File2 lines after it, so the table
    // shows both sides of the entry.
    void PrDetJv()
    {
        m_debit = 0;
        m_credit = 0;
        columnHeader();
        m_bodyCount = 0;
        const QList<Line> lines = readLines();
        const QString own = name(m_v.actId);
        // The own account is a debit when its effect is "1" and otherwise a credit; the lines
        // below are a credit when theirs is "2" and otherwise a debit.
        journalLine(1, own, m_v.actEffect != QStringLiteral("1"), m_v.docAmt);
        // With no further lines and a name within 35 characters this is the last body line, and no
        // page break follows.
        afterBodyLine(!lines.isEmpty() || own.size() > 35);
        namePieces(own, 35, !lines.isEmpty());
        for (int i = 0; i < lines.size(); ++i) {
            const Line& l = lines.at(i);
            const QString n = name(l.actId);
            const bool moreRows = i + 1 < lines.size();
            // Serial numbers go on from 2, as the own account took 1.
            journalLine(i + 2, n, l.actEffect == QStringLiteral("2"), l.amt);
            afterBodyLine(moreRows || n.size() > 35);
            namePieces(n, 35, moreRows);
        }
        fillBody();

        put(S(5) + R(72));
        // The voucher's amount stands in both columns; m_debit and m_credit serve the forward
        // lines between pages.
        put(Rt(60, QStringLiteral("Total: ") + A(m_v.docAmt)) + Rt(15, A(m_v.docAmt)));
        put(S(38) + R(39));
        put(kNormal + QStringLiteral("     Narration: "));
        narrationLines();
        // These blanks are part of the journal's 11 reserved lines: 3 for the total, 3 for the
        // narration, 3 blank, 1 for the signatures and the closing rule.
        blanks(3);
        put(QStringLiteral("     Prepared By          Checked By          Authorised By ") + S(5) + pageText());
        closingRule();
    }

    // Prints a bank deposit slip with one row for each kind of note. The notes were read by
    // readVoucher, which refuses a deposit without any.
    void PrDetCD()
    {
        put(QStringLiteral("     Bank Name: ") + name(m_v.actId));
        put(QStringLiteral("     Account Name: ") + L(45, m_st.gstrCompName) + QStringLiteral(" No."));
        put(S(5) + R(72));
        put(S(20) + QStringLiteral("           Note") + QStringLiteral("    X") + QStringLiteral("           Nos.") +
            QStringLiteral("    =") + QStringLiteral("         Amount"));
        put(S(5) + R(72));
        m_lineCount += 5;
        m_bodyCount = 0;
        // Every note prints on the first page, however many there are.
        for (const Note& n : m_notes) {
            const bool coins = n.note == -1;
            const QString noteText = coins ? QStringLiteral("Coins") : QString::number(n.note);
            const QString count = coins || n.nos == 0 ? QString() : QString::number(n.nos);
            // 12 notes of 500 give 6000; a coins row with 37.5 gives 37.5 and shows no count.
            const double amount = coins ? n.nos : double(n.note) * n.nos;
            put(S(20) + Rt(15, noteText) + QStringLiteral("    X") + Rt(15, count) + QStringLiteral("    =") +
                Rt(15, A(amount)));
            ++m_bodyCount;
        }
        // With more notes than the body holds nothing is padded, and the page becomes longer than
        // kPageLines.
        fillBody();

        totalLines();
        wordsLines(true);
        raw();
        put(QStringLiteral("     Narration:"));
        put(S(10) + m_narration.left(68));
        raw(kCondensed + S(10) + m_narration.mid(68, 68));
        raw(m_fifty ? kCondensed + S(55) + QStringLiteral("Signature") : kNormal + S(50) + QStringLiteral("Signature"));
        closingRule();
    }

    // A fixed form without a table: it uses neither the line counters nor fillBody, so its length
    // does not depend on kPageLines.
    void PrDetCw()
    {
        put(QStringLiteral("     Withdrawal from Bank: ") + name(m_v.actId));
        put(QStringLiteral("     By Cheque No.: ") + m_v.chqNo);
        put(QStringLiteral("     Sum of Rs.: "));
        // The words are made anew here, so they lack the " Only" of m_words and go on one line
        // uncut.
        put(S(10) + mdlTextPrint::KvToWords(m_v.docAmt, mdlTextPrint::kIndianWords));
        put(S(55) + R(22));
        put(Rt(75, QStringLiteral("Rs. ") + A(m_v.docAmt)));
        put(S(55) + R(22));
        put(QStringLiteral("     Narration: "));
        narrationLines();
        blanks(2);
        put(S(50) + QStringLiteral("Signature"));
        closingRule();
    }

    AppState& m_st;
    const Kind& m_kind;
    long long m_file1Id;
    bool m_fifty;
    int m_top;
    int m_bottom;

    // Lines of the current page that do not belong to the body: margins, headers and the footer
    // reserve, including those not yet printed.
    int m_lineCount = 0;
    // Body lines on the current page, with name pieces and the brought-forward line.
    int m_bodyCount = 0;
    int m_page = 0;
    int m_reserve = 0;
    // Sum of the lines so far for receipts, payments and notes; the journal uses the two sums
    // below.
    double m_running = 0;
    double m_debit = 0;
    double m_credit = 0;

    Voucher m_v;
    QList<Note> m_notes;
    QString m_number;
    QString m_words;
    QString m_narration;
    QString m_out;
};

}  // namespace

// A receipt gives RptRVWP.txt, or RptRVWP5.txt for 50 columns. The name has no voucher number, so
// the next print of the same kind and width replaces the file. An unknown id gives an empty name.
QString FileName(int docId, Columns columns)
{
    const Kind* k = kindOf(docId);
    if (!k)
        return {};
    return QString::fromLatin1(k->file) +
           (columns == Columns::Fifty ? QStringLiteral("5.txt") : QStringLiteral(".txt"));
}

// Makes the text without writing or sending it. No value means an unknown id or a voucher that
// could not be read; in a database failure the user has already seen the message.
std::optional<QString> Layout(AppState& st, int docId, long long file1Id, Columns columns, int topMargin,
                              int bottomMargin)
{
    const Kind* k = kindOf(docId);
    if (!k)
        return std::nullopt;
    return Run(st, *k, file1Id, columns, topMargin, bottomMargin).print();
}

// Each step needs the one before it, and a failure ends the print before the file is touched:
// settings first, then the text, then the file, then the printer.
void PrintVoucher(AppState& st, const PrintRequest& req, Columns columns)
{
    PrintFormatSettings::Margins margins;
    try {
        margins = PrintFormatSettings::ReadMargins(*st.gcnFrmt, req.docId);
    } catch (const DbError& e) {
        showFailure(kPrintVoucherLabel, e);
        return;
    }
    // Without stored margins nothing is printed; the user is asked to define the settings.
    if (!margins.found) {
        Msg::show({QStringLiteral("Validation message."), QStringLiteral("Please define settings of Voucher printing."),
                   Msg::Icon::Information});
        return;
    }
    const std::optional<QString> text = Layout(st, req.docId, req.spId, columns, margins.top, margins.bottom);
    if (!text)
        return;

    // The folder is taken from st.gstrPrnFldr after this call, so the call has to come first; when
    // that is empty, the data folder is used.
    MdlMisc::GetPrintFolder(st, st.gintNewId);
    const QString folder = st.gstrPrnFldr.isEmpty() ? st.dataFolder : st.gstrPrnFldr;
    const QString fileName = QDir(folder).filePath(FileName(req.docId, columns));
    // Latin-1 gives one byte per character, which keeps the columns aligned and passes the control
    // characters unchanged; characters outside it are lost. Write shows its own message on
    // failure.
    if (!TextPrintFile::Write(fileName, text->toLatin1(), kPrintVoucherLabel))
        return;
    // The result is not needed, since a refusal is shown to the user there and the file stays in
    // its folder.
    TextPrintFile::SendToCompanyPrinter(st, fileName);
}

}  // namespace VoucherText
