// Test data of the product master and lookup tests: an open company with
// units, groups and products, and documents to search.
#pragma once

#include "support/TestSupport.h"

#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <memory>

namespace MastersData {

// Adds a unit; returns its id.
int addUnit(AppState& st, const QString& shortName);
// Adds a main group and a sub group under it; returns the sub group's id.
long long addGroups(AppState& st, const QString& mainName, const QString& subName);
// Adds a product row directly; returns its id.
long long addProduct(AppState& st, const QString& name, const QString& code = {}, int unitId = 1, long long grpId = 0,
                     const QString& noCtrl = QStringLiteral("1"));
// Adds an account of the party group 4; returns its id.
long long addParty(AppState& st, const QString& name);
// Adds a trade document header; returns its SPId.
long long addDoc(AppState& st, int docId, const QString& prefix, long long no, const QDate& date, long long partyId,
                 long long linkId = 0);
// Adds a document line.
long long addLine(AppState& st, long long spId, int srNo, long long prdId, double qty, const QString& retlCode = {},
                  double mrp = 0, const QString& batch = {}, const QString& expiry = {});
// Adds a stock document header; returns its SF1Id.
long long addStockDoc(AppState& st, int docId, const QString& prefix, long long no, const QDate& date);

}  // namespace MastersData

// A company open for window tests, with the key filter of the program.
class MastersWindowTest : public CompanyTest {
protected:
    void SetUp() override;
};

// A master window with the New, Edit, Delete, Search, Save, Cancel and Close
// buttons, shown and active.
template <class W>
class CommandWindowTest : public MastersWindowTest {
protected:
    void openWindow()
    {
        win = std::make_unique<W>(st());
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    }
    void TearDown() override
    {
        win.reset();
        CompanyTest::TearDown();
    }
    // Which of the seven buttons are on, as 1s and 0s in that order.
    QString buttons() const
    {
        QString s;
        for (QPushButton* b :
             {win->cmdNew, win->cmdEdit, win->cmdDel, win->cmdSearch, win->cmdSave, win->cmdCancel, win->cmdClose})
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    // The window has the keys again after a dialog closed.
    void reactivate()
    {
        QApplication::setActiveWindow(win.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    }
    // Search (F9) picks this id without the dialog.
    void pick(long long id)
    {
        win->openSearch = [id] { return id; };
        reactivate();
        QTest::keyClick(win.get(), Qt::Key_F9);
    }
    std::unique_ptr<W> win;
};
