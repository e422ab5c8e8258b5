// A sales return saved by the purchase window, opened, edited and saved in
// the stand-alone return window, then opened again by the purchase window:
// its lines, stock, batch movement and voucher as they were.
#include "PurchaseSaveFixture.h"
#include "sales/BoundRows.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowRegistry.h"
#include "purchase/PurchaseDoc.h"
#include "returns/PhrmReturnDoc.h"
#include "returns/ui/FrmRetPhrm.h"
#include "sales/SalesTestWindows.h"
#include "support/TestRows.h"
#include "support/WindowSession.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Adds the return window and its session to the purchase fixture. Both belong to one test and are
// released in TearDown, the window first.
class PhrmReturnRoundTripTest : public PurchaseSaveFixture {
protected:
    void SetUp() override
    {
        PurchaseSaveFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the session would be built on a fixture that was not set up.
        if (IsSkipped())
            return;
        session.emplace(st(), &SalesTestWindows::registerAll);
        st().gcnSet->execute(QStringLiteral("UPDATE FormDef SET Ext1 = '00010200' WHERE FormName = 'FrmSalRetPhrm'"));
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order of declaration, which would end the session
        // before the window. The explicit resets keep the window inside its session.
        window.reset();
        session.reset();
        PurchaseSaveFixture::TearDown();
    }
    // Takes one text snapshot of the document, its stock and its voucher, to be compared whole.
    // The casts keep number formats from differing between backends, but they drop fractions too.
    // The final count shows whether saving again added a PrdEnt row.
    QStringList figures()
    {
        QStringList out;
        const char* queries[] = {
            "SELECT DocPref, DocNo, Act1Id, GdnId, CostId, CAST(DiscVal AS INTEGER) FROM SP",
            "SELECT PrdId, CAST(Qty AS INTEGER), CAST(Qty1 AS INTEGER), CAST(Rate AS INTEGER), RgEntNo, CAST(BasQty "
            "AS INTEGER), UnitId FROM SPDet ORDER BY SrNo",
            "SELECT PrdEntId, CAST(BasQty AS INTEGER), GdnId FROM PrdEntDet WHERE DocId = 96",
            "SELECT PrdId, CAST(Qty AS INTEGER), CAST(BasQty AS INTEGER) FROM SF2",
            "SELECT ActId, ActEffect, CAST(DocAmt AS INTEGER) FROM File1",
            "SELECT GrpId, ActId, ActEffect, CAST(Amt AS INTEGER) FROM File2",
            "SELECT count(*) FROM PrdEnt",
        };
        for (const char* q : queries)
            out << boundRows(yr(), QString::fromLatin1(q), {});
        return out;
    }

    std::unique_ptr<QWidget> window;
    std::optional<WindowSession> session;
};

TEST_P(PhrmReturnRoundTripTest, SalesReturnOfThePurchaseWindowKeepsItsFigures)
{
    PurSpec amx;
    amx.prdId = 102;
    amx.qty = 3;
    amx.rate = 50;
    PurchaseSave::Input in = doc({PurSpec{}, amx}, PurchaseDoc::KindSalesReturn);
    const PurchaseSave::Result made = savePur(in);
    ASSERT_TRUE(made.saved());
    // Messages of the first save are dropped, so the texts printed on a failure below belong to
    // the return window.
    rec.clear();
    const QStringList before = figures();

    auto* w = qobject_cast<FrmRetPhrm*>(LibProc02::ShowDocForm(st(), PurchaseDoc::KindSalesReturn, made.spId));
    ASSERT_TRUE(w);
    window.reset(w);
    EXPECT_EQ(w->Fg->model()->index(0, 6).data().toString(), QStringLiteral("10"));
    w->CmdEdit->click();
    // The remark is not among the columns figures() reads, so the document is really edited while
    // both snapshots must still be equal.
    w->txtRmk->setText(QStringLiteral("edited here"));
    w->CmdSave->click();
    EXPECT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(figures(), before);
    EXPECT_DOUBLE_EQ(voucherBalance(made.links.file1Id), 0);

    const PurchaseDoc::LoadedDoc back = PurchaseDoc::LoadDoc(st(), made.spId, PurchaseDoc::KindSalesReturn, 2);
    ASSERT_TRUE(back.found);
    // Stops here on a wrong count, since the checks below index both lines.
    ASSERT_EQ(back.lines.size(), 2);
    EXPECT_EQ(back.lines[0].prdId(), 101);
    EXPECT_DOUBLE_EQ(LibFun01::Val(back.lines[0].qty), 10);
    EXPECT_EQ(back.lines[0].batch, QStringLiteral("N1"));
    EXPECT_DOUBLE_EQ(LibFun01::Val(back.lines[1].qty), 3);
}

INSTANTIATE_BOTH_BACKENDS(PhrmReturnRoundTripTest);

}  // namespace
