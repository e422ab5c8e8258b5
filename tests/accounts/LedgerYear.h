// A small year of vouchers for the ledger tests, worked out by hand:
// RAMA MEDICALS opens at 700.00 Dr (1000.00 in cost centre 1, 300.00 Cr in
// cost centre 2); a receipt into cash from RAMA (600.00, cheque 123456 on
// STATE BANK) and SITA (400.00); a journal to RENT that names RAMA on two
// lines (100.00 and 150.00 credit); a payment to RAMA of 300.00; a deleted
// voucher; a journal header without lines (50.00 debit). RAMA closes at
// 200.00 Dr; cash at 700.00 Dr.
#pragma once

#include "accounts/LedgerBook.h"
#include "accounts/VoucherTestAccounts.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QDate>

class LedgerYearTest : public CompanyTest {
protected:
    static constexpr long long kCash = 1;
    static constexpr long long kRama = VoucherTestAccounts::kRama;
    static constexpr long long kSita = VoucherTestAccounts::kSita;
    static constexpr long long kRent = VoucherTestAccounts::kRent;
    static constexpr long long kBank = VoucherTestAccounts::kBank;

    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        VoucherTestAccounts::addAll(st());
        // Cost centre 1 comes with the company.
        OpBalTestData::addCost(st(), 2, QStringLiteral("GODOWN"));
        OpBalTestData::addOpBal(st(), 1, 1, kRama, 1000);
        OpBalTestData::addOpBal(st(), 2, 2, kRama, -300);
        header(1, 67, QStringLiteral("R"), 1, QDate(2026, 4, 5), 1, kCash, "1", 1000,
               QStringLiteral("Receipt of April"));
        line(1, 1, kRama, "2", 600, QString(), QStringLiteral("123456"), kBank);
        line(2, 1, kSita, "2", 400);
        header(2, 69, QStringLiteral("J"), 2, QDate(2026, 4, 20), 2, kRent, "1", 250, QString());
        line(3, 2, kRama, "2", 100, QStringLiteral("first part"));
        line(4, 2, kRama, "2", 150, QStringLiteral("second part"));
        header(3, 68, QStringLiteral("P"), 3, QDate(2026, 5, 1), 1, kCash, "2", 300, QString());
        line(5, 3, kRama, "1", 300);
        header(4, 69, QStringLiteral("J"), 4, QDate(2026, 5, 2), 1, kRama, "1", 9999, QString(), QStringLiteral("0"));
        line(6, 4, kRent, "2", 9999);
        header(6, 69, QStringLiteral("J"), 6, QDate(2026, 5, 10), 1, kRama, "1", 50, QStringLiteral("Interest"));
    }

    void header(long long id, int docId, const QString& pref, long long no, const QDate& date, long long costId,
                long long actId, const char* effect, double amt, const QString& rmk,
                const QString& stts = QStringLiteral("1"))
    {
        TestVoucher(st())
            .id(id)
            .docId(docId)
            .pref(pref)
            .no(no)
            .sttsId(stts)
            .date(date)
            .actId(actId)
            .effect(QString::fromLatin1(effect))
            .amount(amt)
            .costId(costId)
            .remark(rmk)
            .chqNo(QStringLiteral(""))
            .drawnBank(0)
            .insert();
    }

    void line(long long id, long long file1Id, long long actId, const char* effect, double amt, const QString& rmk = {},
              const QString& chq = {}, long long bank = 0)
    {
        TestVoucherLine(st())
            .id(id)
            .file1Id(file1Id)
            .actId(actId)
            .effect(QString::fromLatin1(effect))
            .amount(amt)
            .remark(rmk)
            .chqNo(chq)
            .drawnBank(bank)
            .costId(0)
            .insert();
    }

    // The company's name and address lines as the prints' golden files show them.
    void setCompanyHeading()
    {
        st().gstrCompName = QStringLiteral("Test Pharma");
        st().gstrCompAdd1 = QStringLiteral("12, Station Road");
        st().gstrCompAdd2 = QStringLiteral("Camp");
        st().gstrCompCity = QStringLiteral("Pune");
        st().gstrCompPin = QStringLiteral("411001");
        st().gstrCompState = QStringLiteral("Maharashtra");
        st().gstrCompPhone = QStringLiteral("020-1234");
        st().gstrCompExtra1.clear();
        st().gstrCompExtra2.clear();
    }

    // A run's rows as text: date, number, type, kind, particulars, inner,
    // narration, cheque, bank, debit, credit, balance, voucher.
    static QStringList shownRows(const QList<LedgerBook::Row>& rows)
    {
        QStringList out;
        for (const LedgerBook::Row& r : rows)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13")
                       .arg(r.DocDate.toString(QStringLiteral("dd/MM")), r.DocNo, r.DocType, r.DocIND, r.Particulars)
                       .arg(r.InnerCol)
                       .arg(r.Narration, r.ChNo, r.ChBank)
                       .arg(r.DrAmt)
                       .arg(r.CrAmt)
                       .arg(r.BalAmt)
                       .arg(r.TrnId);
        return out;
    }

    QDate yearStart() const { return QDate(2026, 4, 1); }
    QDate yearEnd() const { return QDate(2027, 3, 31); }
};
