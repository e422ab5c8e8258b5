// A company with a bank, parties, an expense account and a second cost
// centre, saved vouchers written as the save writes them, and the voucher
// windows opened as the menu opens them.
#pragma once

#include "support/WindowKeys.h"
#include "accounts/OpBalTestData.h"
#include "accounts/VoucherTestAccounts.h"
#include "accounts/VoucherSave.h"
#include "accounts/ui/AccountsWindows.h"
#include "accounts/ui/VoucherWindow.h"
#include "core/KVChkRgt.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "support/TestSupport.h"
#include "core/ui/DateField.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <memory>

class VoucherWindowFixture : public CompanyTest {
protected:
    static constexpr long long kBank = VoucherTestAccounts::kBank, kPartyA = VoucherTestAccounts::kRama,
                               kPartyB = VoucherTestAccounts::kSita, kRent = VoucherTestAccounts::kRent, kBank2 = 56;
    static constexpr long long kAnnexe = 2;

    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        KeyFilter::install();
        st().gintLocId = 1;
        st().gintUserId = -1;
        st().gdtFrDate = QDate(2026, 4, 1);
        st().gdtToDate = QDate(2027, 3, 31);
        VoucherTestAccounts::addAll(st());
        OpBalTestData::addAccount(st(), kBank2, QStringLiteral("CANARA BANK"), QStringLiteral("CNB"),
                                  VoucherTestAccounts::kBankGroup);
        OpBalTestData::addCost(st(), kAnnexe, QStringLiteral("Annexe"));
        KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
        m_prompt = KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
    }
    void TearDown() override
    {
        if (m_prompt)
            KVChkRgt::SetEditPasswordPrompt(m_prompt);
        CompanyTest::TearDown();
    }

    // A voucher saved as the window saves it; gives its File1Id.
    long long saveVoucher(int docId, const QString& pref, long long no, const QDate& date, long long actId,
                          QList<VoucherSave::Line> lines, double amount = 0, const QString& narration = {})
    {
        VoucherSave::Input in;
        in.docId = docId;
        in.docPref = pref;
        in.docNo = QString::number(no);
        in.docDate = date;
        in.actId = actId;
        in.amount = amount;
        in.costId = 1;
        in.narration = narration;
        in.lines = std::move(lines);
        in.today = date;
        const VoucherSave::Result r = VoucherSave::Write(st(), in);
        EXPECT_TRUE(r.saved());
        return r.file1Id;
    }
    static VoucherSave::Line line(long long actId, double amount)
    {
        VoucherSave::Line l;
        l.actId = actId;
        l.amount = amount;
        return l;
    }
    long long receipt(const QString& pref, long long no, const QDate& date = QDate(2026, 6, 10))
    {
        return saveVoucher(Voucher::KindReceipt, pref, no, date, kBank, {line(kRent, 100.0 * no)});
    }

    // The window of the menu item's class as the program creates it, shown and active.
    std::unique_ptr<VoucherWindow> open(const char* window)
    {
        WindowRegistry::clear();
        AccountsWindows::registerAll();
        OpenRequest req;
        std::unique_ptr<VoucherWindow> w(
            qobject_cast<VoucherWindow*>(WindowRegistry::create(QString::fromLatin1(window), st(), req)));
        EXPECT_NE(w, nullptr);
        if (w) {
            w->searchVoucher = [this](int docId) {
                searchKind = docId;
                return searchPick;
            };
            w->printVoucher = [this](const PrintRequest& r) {
                ++printed;
                lastPrint = r;
            };
            recordBillWise(*w);
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        return w;
    }

    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QLineEdit* edit(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
    static QComboBox* combo(QWidget* w, const char* name) { return child<QComboBox>(w, name); }
    static QPushButton* button(QWidget* w, const char* name) { return child<QPushButton>(w, name); }
    static QString text(QWidget* w, const char* name) { return child<QLabel>(w, name)->text(); }

    // A list the keyboard dropped on its way is closed before the next field is typed into.
    static void closePopup()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    // Types into the field that has the focus and leaves it with Enter.
    static void typeEnter(QWidget* field, const QString& s)
    {
        field->setFocus();
        QTest::keyClicks(field, s);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Types into a field, replacing its text, then leaves it with Tab.
    static void typeTab(QWidget* field, const QString& s)
    {
        closePopup();
        field->setFocus();
        if (auto* le = qobject_cast<QLineEdit*>(field))
            le->selectAll();
        else if (auto* cb = qobject_cast<QComboBox*>(field); cb && cb->lineEdit())
            cb->lineEdit()->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, s);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    bool shown(const QString& text, const QString& title) const
    {
        for (const Msg::Box& b : rec.boxes)
            if (b.text == text && b.title == title)
                return true;
        return false;
    }
    QStringList file1(long long file1Id)
    {
        QSqlQuery q =
            yr().exec(QStringLiteral("SELECT DocPref, DocNo, ActId, ActEffect, DocAmt, CostId, DocRmk, ChqNo, "
                                     "DrawnBank, File1Ext FROM File1 WHERE File1Id = ?"),
                      {file1Id});
        QStringList out;
        if (q.next())
            for (int i = 0; i < 10; ++i)
                out << q.value(i).toString();
        return out;
    }
    long long vouchers(int docId)
    {
        return yr()
            .value(QStringLiteral("SELECT COUNT(*) FROM File1 WHERE DocId = ?"), {QString::number(docId)})
            .toLongLong();
    }

    static QWidget* focus() { return WindowKeys::focused(); }
    static void press(Qt::Key k) { WindowKeys::press(k); }
    static void type(const QString& text) { WindowKeys::typeKeys(text); }
    // Types into a grid cell (its editor opens on the first key) and commits it with Enter.
    static void cell(VoucherWindow& w, int row, int col, const QString& s)
    {
        closePopup();
        w.Fg->setFocus();
        w.Fg->setCurrentIndex(w.Fg->model()->index(row, col));
        type(s);
        press(Qt::Key_Return);
    }
    static QString cellText(VoucherWindow& w, int row, int col)
    {
        return w.Fg->model()->index(row, col).data().toString();
    }
    // New voucher under the prefix and number, answering the question.
    void startNew(VoucherWindow& w, const QString& prefix, const QString& no)
    {
        w.txtDocNo[0]->setText(prefix);
        rec.answers.push_back(Msg::Yes);
        typeTab(w.txtDocNo[1], no);
        EXPECT_TRUE(w.state.newVoucher);
    }
    // "ActId|effect|amount" of each line of the voucher, with "P:PersId" of a personal one.
    QStringList lines(long long file1Id)
    {
        QStringList out;
        const std::optional<Voucher::Record> r = Voucher::Read(yr(), file1Id);
        if (r)
            for (const Voucher::Line& l : r->lines)
                out << QStringLiteral("%1|%2|%3%4")
                           .arg(l.actId)
                           .arg(l.actEffect)
                           .arg(l.amt)
                           .arg(l.persId > 0 ? QStringLiteral("|P:%1").arg(l.persId) : QString());
        return out;
    }
    long long lastVoucher(int docId)
    {
        return yr()
            .value(QStringLiteral("SELECT max(File1Id) FROM File1 WHERE DocId = ?"), {QString::number(docId)})
            .toLongLong();
    }
    // The bill-wise dialogs the saves opened: "actId:operation:amount".
    QStringList billWise;
    void recordBillWise(VoucherWindow& w)
    {
        w.billWiseDialog = [this](const BillWise::BillDoc& d, const QString& op) {
            billWise << QStringLiteral("%1:%2:%3").arg(d.actId).arg(op).arg(d.amt);
        };
    }

    long long searchPick = 0;
    int searchKind = 0;  // the kind the last search was asked for
    int printed = 0;
    PrintRequest lastPrint;  // what the last print was handed

private:
    KVChkRgt::PasswordPrompt m_prompt;
};
