// Bill-wise test data: a party of an open company and the documents posted
// to it, with the open items and adjustments as short texts.
#pragma once

#include "BillWiseRows.h"
#include "accounts/BillWise.h"
#include "accounts/OpBalTestData.h"
#include "support/TestSupport.h"

#include <QSqlQuery>

// A party and the documents posted to it. Sales bills post the party on
// debit and settle credit items; receipts the reverse.
class BillWiseFixture : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        party = addParty(QStringLiteral("RAMA MEDICALS"));
    }

    long long addParty(const QString& name)
    {
        return OpBalTestData::addAccount(
            env->st, std::max(31LL, mst().value(QStringLiteral("SELECT max(ActId) FROM ActMst")).toLongLong() + 1),
            name, QString(), 4);
    }

    Connection& cn() { return yr(); }

    BillWise::BillDoc doc(int docId, const QString& pref, long long no, double amt, const QDate& date,
                          long long actId = 0) const
    {
        BillWise::BillDoc d;
        d.newId = env->st.gintNewId;
        d.oldId = env->st.gintOldId;
        d.actId = actId ? actId : party;
        const bool sale = docId != 67;  // 67: receipt
        d.svActEff = sale ? QStringLiteral("1") : QStringLiteral("2");
        d.actEff = sale ? QStringLiteral("2") : QStringLiteral("1");
        d.locId = 1;
        d.docId = docId;
        d.docPref = pref;
        d.docNo = no;
        d.docDate = date;
        d.dueDate = date;
        d.file1Id = no * 10;
        d.amt = amt;
        return d;
    }
    BillWise::BillDoc bill(long long no, double amt, int day = 10) const
    {
        return doc(93, QStringLiteral("S"), no, amt, QDate(2026, 5, day));
    }
    BillWise::BillDoc receipt(long long no, double amt, int day = 10) const
    {
        return doc(67, QStringLiteral("R"), no, amt, QDate(2026, 5, day));
    }

    // A new document settled oldest first, as the dialog pre-fills it.
    void postNew(const BillWise::BillDoc& d)
    {
        const BillWise::Loaded l = BillWise::LoadPendingItems(mst(), cn(), d);
        BillWise::SaveAdjustments(mst(), cn(), d, BillWise::Mode::New, l.rows, l.preAmt, l.total, l.adjBy);
    }
    // An edited document: optionally re-settled oldest first.
    BillWise::Loaded postEdit(const BillWise::BillDoc& d, bool autoAdjust)
    {
        BillWise::Loaded l = BillWise::UpdateAgA(mst(), cn(), d);
        if (autoAdjust)
            BillWise::AutoAdjust(l.rows, l.total - l.adjBy);
        BillWise::SaveAdjustments(mst(), cn(), d, BillWise::Mode::Edit, l.rows, l.preAmt, l.total, l.adjBy);
        return l;
    }

    // "S1/1:1000.00" per item of the party: prefix and number, side, amount; in
    // id order.
    QStringList items() { return BillWiseRows::items(cn(), party); }
    // "R1>S1:600.00" per adjustment: the adjusting document, the item it settles,
    // the amount.
    QStringList adjustments() { return BillWiseRows::adjustments(cn(), party, false); }

    long long party = 0;
};
