#include "accounts/BankBook.h"

#include "core/LibFun01.h"
#include "printing/mdlTextPrint.h"

#include <QMap>

namespace BankBook {

namespace {

using TwipsSheet::Line;
using TwipsSheet::Piece;

QString fit(int width, const QString& text, int alignment) { return mdlTextPrint::KvSpcmnge(width, text, alignment); }

QString blankOrPlain(double v) { return v == 0 ? QString() : LedgerBook::PlainAmount(v); }

Line one(int x, const QString& text, int size = 10, bool bold = false)
{
    return Line{{Piece{x, text, size, bold}}, size};
}

Line rule() { return one(0, LibFun01::RepeatText(QStringLiteral("-"), 150)); }

}  // namespace

QList<TwipsSheet::Sheet> WindowPrint(const AppState& st, const QList<LedgerBook::Row>& rows, const Heading& h,
                                     int firstPage)
{
    QMap<int, QList<const LedgerBook::Row*>> pages;
    for (const LedgerBook::Row& r : rows)
        pages[r.PageNo].append(&r);
    const int lastPage = pages.isEmpty() ? 0 : pages.lastKey();
    const QString title = QStringLiteral("       Bank Ledger of ") + h.accountName;
    QList<TwipsSheet::Sheet> sheets;
    double periodDr = 0, periodCr = 0, grandDr = 0, grandCr = 0;
    for (int page = firstPage; page <= lastPage; ++page) {
        const QList<const LedgerBook::Row*> pageRows = pages.value(page);
        if (pageRows.isEmpty())
            continue;
        TwipsSheet::Sheet s;
        s.append(Line{});
        s.append(one(0, fit(120, st.gstrCompName, mdlTextPrint::kCentre), 12, true));
        if (page == 1) {
            s.append(one(0, fit(140, st.gstrCompAdd1 + QLatin1Char(' ') + st.gstrCompAdd2, mdlTextPrint::kCentre)));
            s.append(one(0, fit(140,
                                st.gstrCompCity + QLatin1Char('-') + st.gstrCompPin + QStringLiteral(", ") +
                                    st.gstrCompState + QStringLiteral(", ") + st.gstrCompExtra1 +
                                    QStringLiteral(". Phone: ") + st.gstrCompPhone + QStringLiteral(", ") +
                                    st.gstrCompExtra2,
                                mdlTextPrint::kCentre)));
        }
        s.append(Line{});
        s.append(one(0, title));
        s.append(one(0, QStringLiteral("       From:") + h.from.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral("  To:") + h.to.toString(QStringLiteral("dd/MM/yyyy")) +
                            LibFun01::Spaces(80) + QStringLiteral("Page ") + QString::number(page) +
                            QStringLiteral(" Of ") + QString::number(lastPage)));
        s.append(rule());
        s.append(one(0,
                     LibFun01::Spaces(7) + fit(10, QStringLiteral("Date"), 0) + fit(6, QStringLiteral("DocNo "), 0) +
                         fit(9, QStringLiteral("DocType "), 0) + fit(40, QStringLiteral("Particulars"), 0) +
                         fit(15, QStringLiteral("InnerCol"), 1) + fit(15, QStringLiteral("Dr Amt"), 1) +
                         fit(15, QStringLiteral("Cr Amt"), 1) + fit(15, QStringLiteral("Bal Amt"), 1),
                     10, true));
        s.append(rule());
        double dr = 0, cr = 0, drOpen = 0, crOpen = 0;
        for (const LedgerBook::Row* r : pageRows) {
            const QString balance = r->BalAmt == 0
                                        ? QString()
                                        : LedgerBook::PlainAmount(std::abs(r->BalAmt)) +
                                              (r->BalAmt > 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr"));
            s.append(Line{
                {Piece{400,
                       fit(10, r->DocDate.isValid() ? r->DocDate.toString(QStringLiteral("dd/MM/yy")) : QString(), 0)},
                 Piece{1300, fit(6, QLatin1Char(' ') + r->DocNo, 0)},
                 Piece{1800, fit(6, QLatin1Char(' ') + r->DocType, 0)}, Piece{2800, fit(40, r->Particulars, 0)},
                 Piece{5500, fit(15, blankOrPlain(r->InnerCol), 1)}, Piece{6800, fit(15, blankOrPlain(r->DrAmt), 1)},
                 Piece{8100, fit(15, blankOrPlain(r->CrAmt), 1)}, Piece{9400, fit(15, balance, 1)}}});
            if (!r->Narration.isEmpty())
                s.append(one(2800, r->Narration, 8));
            if (!r->ChNo.isEmpty())
                s.append(one(2800, r->ChBank + QStringLiteral("  Ch.No. ") + r->ChNo, 8));
            if (r->DocIND.trimmed() != QLatin1String("0")) {
                dr += r->DrAmt;
                cr += r->CrAmt;
            }
            drOpen += r->DrAmt;
            crOpen += r->CrAmt;
        }
        const auto total = [&s](int labelWidth, const QString& label, double d, double c, bool bold) {
            s.append(Line{{Piece{2800, fit(labelWidth, label, 1), 10, bold},
                           Piece{6800, fit(15, LedgerBook::PlainAmount(d), 1), 10, bold},
                           Piece{8100, fit(15, LedgerBook::PlainAmount(c), 1), 10, bold}}});
        };
        s.append(rule());
        total(30, QStringLiteral("Page Total without opening balance :"), dr, cr, false);
        total(30, QStringLiteral("PAge total with opening balance :"), drOpen, crOpen, false);
        periodDr += dr;
        periodCr += cr;
        grandDr += drOpen;
        grandCr += crOpen;
        s.append(rule());
        if (page == lastPage) {
            total(40, QStringLiteral("Periodic Total :"), periodDr, periodCr, true);
            total(40, QStringLiteral("Grand Total :"), grandDr, grandCr, true);
        }
        sheets.append(s);
    }
    return sheets;
}

}  // namespace BankBook
