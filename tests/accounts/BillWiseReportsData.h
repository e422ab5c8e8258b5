// Open items and adjustments of a small set of parties for the bill-wise
// reports, written straight into the year database.
#pragma once

#include "accounts/ui/BillWiseReportWindow.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QDate>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

class BillWiseReportsData : public CompanyTest {
protected:
    // Shows the window and waits until it is active, as the user sees it.
    static void show(QWidget& w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Chooses the account or group by typing its code and leaving the box.
    static void typeCode(BillWiseReportWindow& w, const QString& code)
    {
        w.txtActCode->setFocus();
        QTest::keyClicks(w.txtActCode, code);
        QTest::keyClick(w.txtActCode, Qt::Key_Tab);
    }
    void addAccount(long long actId, const QString& name, const QString& code, long long grpId)
    {
        TestAccount(st()).id(actId).oldId(st().gintOldId).name(name).code(code).grpId(grpId).insert();
    }
    // An item; returns its id.
    long long item(long long actId, int docId, const QString& pref, long long no, const QDate& date, const QDate& due,
                   double amt, const QString& side, int locId = 1)
    {
        const QVariant grp = mst().value(QStringLiteral("SELECT ActGrpId FROM ActMst WHERE ActId = ?"), {actId});
        return TestBillWiseItem(st())
            .locId(locId)
            .docId(docId)
            .file1Id(0)
            .pref(pref)
            .no(no)
            .date(date)
            .dueDate(due)
            .amount(amt)
            .grpId(grp)
            .actId(actId)
            .effect(side)
            .remark(QStringLiteral(""))
            .ext(QStringLiteral(""))
            .insert();
    }
    // An adjustment of item agA1Id by a document of the other side whose
    // whole amount for the party is docAmt.
    void adjust(long long agA1Id, int docId, const QString& pref, long long no, const QDate& date, double docAmt,
                double adjAmt)
    {
        QSqlQuery i = yr().exec(QStringLiteral("SELECT ActId, GrpId, ActEffect FROM AgA1 WHERE AgA1Id = ?"), {agA1Id});
        ASSERT_TRUE(i.next());
        const QString side = i.value(2).toString() == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
        TestBillWiseAdjustment(st())
            .itemId(agA1Id)
            .locId(1)
            .docId(docId)
            .pref(pref)
            .no(no)
            .date(date)
            .dueDate(date)
            .file1Id(0)
            .grpId(i.value(1))
            .actId(i.value(0).toLongLong())
            .effect(side)
            .amount(docAmt)
            .adjusted(adjAmt)
            .ext(QStringLiteral(""))
            .insert();
    }

    static QDate d(int month, int day, int year = 2026) { return QDate(year, month, day); }

    // Rama Medicals (31, debtors): a bill part paid (also by a receipt after
    // the as-on date), a bill paid in full, the receipt's advance, an opening
    // item, a purchase from it, a bill after the as-on date and a bill settled
    // in paise; another location's bill. Zen Pharma (32, debtors) and Shiv
    // Drugs (33, creditors) for the group report.
    void addBooks()
    {
        addAccount(31, QStringLiteral("RAMA MEDICALS"), QStringLiteral("RM"), 4);
        addAccount(32, QStringLiteral("ZEN PHARMA"), QStringLiteral("ZP"), 4);
        addAccount(33, QStringLiteral("SHIV DRUGS"), QStringLiteral("SHD"), 5);
        TestAccountDetail(st())
            .actId(31)
            .add1(QStringLiteral("4, Tilak Road"))
            .add2(QStringLiteral("Sadashiv Peth"))
            .set(QStringLiteral("MAdd3"), QVariant())
            .city(QStringLiteral("Pune"))
            .phone(QStringLiteral("020-2444"))
            .insert();

        const long long s1 = item(31, 93, QStringLiteral("S"), 1, d(5, 1), d(5, 31), 1000, QStringLiteral("1"));
        const long long s2 = item(31, 93, QStringLiteral("S"), 2, d(5, 5), d(6, 4), 500, QStringLiteral("1"));
        adjust(s1, 67, QStringLiteral("R"), 1, d(6, 10), 1000, 300);
        adjust(s2, 67, QStringLiteral("R"), 1, d(6, 10), 1000, 500);
        item(31, 67, QStringLiteral("R"), 1, d(6, 10), d(6, 10), 200, QStringLiteral("2"));
        adjust(s1, 67, QStringLiteral("R"), 2, d(7, 20), 100, 100);
        item(31, -1, QStringLiteral(""), 0, d(4, 1), d(4, 1), 250, QStringLiteral("1"));
        item(31, 1, QStringLiteral("P"), 7, d(6, 1), d(6, 11), 400, QStringLiteral("2"));
        item(31, 93, QStringLiteral("S"), 3, d(7, 15), d(8, 14), 900, QStringLiteral("1"));
        const long long s4 = item(31, 93, QStringLiteral("S"), 4, d(6, 2), d(6, 2), 100.10, QStringLiteral("1"));
        adjust(s4, 67, QStringLiteral("R"), 3, d(6, 3), 60.05, 60.05);
        adjust(s4, 67, QStringLiteral("R"), 4, d(6, 4), 40.05, 40.05);
        item(31, 93, QStringLiteral("S"), 5, d(6, 5), d(6, 5), 70, QStringLiteral("1"), 2);

        item(32, 93, QStringLiteral("S"), 11, d(4, 20), d(5, 20), 1500, QStringLiteral("1"));
        item(32, 210, QStringLiteral("C"), 12, d(6, 20), d(6, 20), 80, QStringLiteral("1"));
        item(32, 68, QStringLiteral("Y"), 13, d(6, 25), d(6, 25), 120, QStringLiteral("2"));
        item(33, 1, QStringLiteral("P"), 21, d(5, 2), d(5, 12), 2200, QStringLiteral("2"));
    }
};
