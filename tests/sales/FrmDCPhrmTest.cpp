// The pharmacy challan window: opened with a challan handed over, shown,
// browsed, edited and saved, printed, deleted, and refused when a sales bill
// was made from it.
#include "ChallanData.h"

#include "core/KVChkRgt.h"
#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowRegistry.h"
#include "sales/ChallanDoc.h"
#include "sales/ui/FrmDCPhrm.h"
#include "sales/ui/SalesWindows.h"
#include "support/WindowKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

namespace CD = ChallanDoc;

// Tests the pharmacy challan window on one saved challan, DC 4 for RAMA MEDICALS. SetUp saves it
// through ChallanDoc::SaveDoc and keeps its id in spId; openOnChallan() hands that id to the
// window through st().glngOpenSpId. Whatever would wait for a user is replaced: the password
// prompt answers by itself, and print captions are collected in printed. The tests then click the
// window's buttons and compare its state, the recorded boxes and the SP and PrdEntDet tables.
class FrmDCPhrmTest : public ChallanData {
protected:
    void SetUp() override
    {
        ChallanData::SetUp();
        if (IsSkipped())
            return;
        WindowRegistry::clear();
        SalesWindows::registerAll();
        KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
        // The prompt returns the same word that was just set as the edit password, so editing and
        // deleting don't stop to ask. The previous prompt is kept for TearDown.
        previousPrompt =
            KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
        prompted = true;
        // Tax in the footer, so the window opens without asking.
        st().gcnSet->execute(QStringLiteral("UPDATE FormDef SET Ext1 = '00010200' WHERE FormName = 'FrmDCPhrm'"));
        // The batch is made first, because the challan line refers to it by id in prdEntId.
        const long long b1 = batch(103, QStringLiteral("B1"), QStringLiteral("30/Jun/2028"));
        move(b1, 99, QDate(2026, 4, 1), 20, 5);
        CD::Input in;
        in.header.docPref = QStringLiteral("DC");
        in.header.docNo = QStringLiteral("4");
        in.header.docDate = QDate(2026, 6, 1);
        in.header.dueDate = QDate(2026, 6, 1);
        in.header.partyId = rama;
        in.header.gdnId = 2;
        in.header.costId = 2;
        in.header.narration = QStringLiteral("first");
        TradeLine l;
        l.sr = 1;
        l.productId = 103;
        l.batchControl = QStringLiteral("1");
        l.unitId = 2;
        l.batch = QStringLiteral("B1");
        l.expiry = QStringLiteral("30/Jun/2028");
        l.prdEntId = b1;
        // 4 at a rate of 10 gives the 40.00 that the tests expect in the line and in the gross
        // total.
        l.qty = 4.0;
        l.rate = 10.0;
        l.actualRate = 10.0;
        l.mrp = 15.0;
        in.lines << l;
        const CD::Result r = CD::SaveDoc(st(), in);
        // If the challan can't be saved, this fatal failure keeps the test body from running on a
        // missing document.
        ASSERT_TRUE(r.saved());
        spId = r.spId;
        // Tests count the boxes, so anything recorded during the preparation is dropped.
        rec.clear();
    }

    void TearDown() override
    {
        windows.clear();
        // TearDown also runs after a skipped SetUp. The prompt was not replaced then, and putting
        // back the empty previousPrompt would remove the real one.
        if (prompted)
            KVChkRgt::SetEditPasswordPrompt(previousPrompt);
        ChallanData::TearDown();
    }

    // The window as the drill-down opens it on the challan.
    FrmDCPhrm* openOnChallan()
    {
        // The id has to be set before the window is created, which takes it over and sets it back
        // to 0.
        st().glngOpenSpId = spId;
        auto* w = qobject_cast<FrmDCPhrm*>(LibProc02::ShowDocForm(st(), 95));
        if (w) {
            // The fixture owns the window from here on and destroys it in TearDown, before the
            // base fixture goes.
            windows.emplace_back(w);
            // Records the caption in place of opening the print dialog, so it must be set before a
            // test clicks Print.
            w->printDialog = [this](const QString& caption) { printed << caption; };
        }
        return w;
    }
    QString shown(FrmDCPhrm* w, int row, int col) const { return w->Fg->model()->index(row, col).data().toString(); }
    long long challans() { return yr().value(QStringLiteral("SELECT count(*) FROM SP WHERE DocId = 95")).toLongLong(); }
    // Makes sales bill S7 of 5 June 2026 and writes its id into the challan's LinkId, the link
    // that makes the window refuse changes.
    void billIt()
    {
        const long long bill = header(93, QDate(2026, 6, 5), rama, QStringLiteral("S"), 7);
        yr().execute(QStringLiteral("UPDATE SP SET LinkId = ? WHERE SPId = ?"), {bill, spId});
    }

    long long spId = 0;
    QStringList printed;
    KVChkRgt::PasswordPrompt previousPrompt;
    bool prompted = false;
    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_P(FrmDCPhrmTest, OpensOnTheHandedOverChallanAndShowsIt)
{
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DC"));
    // The id is used up by opening, so the next window doesn't open on the same challan again.
    EXPECT_EQ(st().glngOpenSpId, 0);
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("DC"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("4"));
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("RAMA"));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("RAMA MEDICALS"));
    EXPECT_EQ(shown(w, 0, 2), QStringLiteral("CROCIN 650"));
    EXPECT_EQ(shown(w, 0, 3), QStringLiteral("B1"));
    EXPECT_EQ(shown(w, 0, 6), QStringLiteral("4"));
    EXPECT_EQ(shown(w, 0, 16), QStringLiteral("40.00"));
    EXPECT_EQ(shown(w, 1, 0), QStringLiteral("2"));  // the empty entry row
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("40.00"));
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    EXPECT_TRUE(w->CmdDelete->isEnabled());
    EXPECT_TRUE(w->CmdPrint->isEnabled());
    EXPECT_EQ(w->CmdPrint->objectName(), QStringLiteral("cmdPrint"));
    // Tax in the footer: the line tax columns are hidden.
    EXPECT_TRUE(w->Fg->isColumnHidden(14));
    EXPECT_FALSE(w->TxtSTaxRate->isHidden());
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
}

TEST_P(FrmDCPhrmTest, EditedAndSavedKeepsItsNumber)
{
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    w->CmdEdit->click();
    // The number is locked while a saved challan is edited, so the save can't move it to another
    // number.
    EXPECT_FALSE(w->TxtDocNo->isEnabled());
    EXPECT_TRUE(w->CmdSave->isEnabled());
    w->txtRmk->setText(QStringLiteral("second"));
    w->CmdSave->click();
    EXPECT_TRUE(w->state.blnSaved) << rec.texts().join(u'|').toStdString();
    // The same SPId and number with the new remark show that the row was updated and no second
    // challan was added.
    EXPECT_EQ(queryRows(yr(), QStringLiteral("SELECT SPId, DocPref, DocNo, DocRmk FROM SP WHERE DocId = 95")),
              QStringList{QStringLiteral("%1|DC|4|second").arg(spId)});
    // Still one stock entry: the save must not add the line's entry a second time.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 95")).toLongLong(), 1);
    EXPECT_EQ(w->state.lngTrnId, 0);
    EXPECT_TRUE(w->TxtDocNo->text().isEmpty() || w->TxtDocNo->isEnabled());
}

TEST_P(FrmDCPhrmTest, PrintHandsTheChallanOver)
{
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    w->CmdPrint->click();
    EXPECT_EQ(printed, QStringList{QStringLiteral("Delivery Challan")});
    // The document type, the challan's id and the amount in words are left in st() for the print.
    EXPECT_EQ(st().gintDocId, 95);
    EXPECT_EQ(st().glngSpId, spId);
    EXPECT_FALSE(st().gstrAmtWords.isEmpty());
}

TEST_P(FrmDCPhrmTest, DeletedAfterTheQuestion)
{
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    // The No comes first and must leave the challan in place; only the Yes further down deletes
    // it.
    rec.answers = {Msg::No};
    w->CmdDelete->click();
    EXPECT_EQ(challans(), 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, CD::MsgDeleteAsk);
    rec.clear();
    rec.answers = {Msg::Yes};
    w->CmdDelete->click();
    EXPECT_EQ(challans(), 0);
    // The stock entries have to go together with the challan.
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM PrdEntDet WHERE DocId = 95")).toLongLong(), 0);
    EXPECT_EQ(w->state.lngTrnId, 0);
    EXPECT_FALSE(w->CmdEdit->isEnabled());
}

TEST_P(FrmDCPhrmTest, BilledChallanIsNeitherEditedNorDeleted)
{
    // The bill is linked before the window opens.
    billIt();
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    w->CmdEdit->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    // The bill's name is put together from its prefix S, number 7 and date.
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Can't Edit/Update. Sales bill 'S7 Dated 05-06-2026' is prepared "
                                                "using this challan."));
    EXPECT_TRUE(rec.boxes[0].title.isEmpty());
    EXPECT_TRUE(w->CmdEdit->isEnabled());  // still viewing
    rec.clear();
    w->CmdDelete->click();
    // The refusal is the only box, so the question about deleting is never asked, and no answer
    // needs to be queued.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text,
              QStringLiteral("Can't Delete. Sales bill 'S7 Dated 05-06-2026' is prepared using this challan."));
    EXPECT_EQ(challans(), 1);
    // Printing still works.
    w->CmdPrint->click();
    EXPECT_EQ(printed.size(), 1);
}

TEST_P(FrmDCPhrmTest, BrowsingStopsAtTheEndsOfTheSeries)
{
    FrmDCPhrm* w = openOnChallan();
    ASSERT_TRUE(w);
    // The series has a single challan, so both directions soon reach an end. The window must then
    // say so and keep showing number 4.
    w->cmdUp->click();
    EXPECT_EQ(w->state.lngTrnId, spId);
    w->cmdUp->click();
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Last Bill of the series"));
    w->cmdDown->click();
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("First Bill of the series"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("4"));
}

// The number bar: a saved challan's number shows it; a free number asks
// before a new challan begins.
TEST_P(FrmDCPhrmTest, TypedNumberShowsTheChallanOrAsksForANewOne)
{
    // Nothing is handed over here, so the window opens without a chosen challan. It is therefore
    // created directly and not through openOnChallan().
    st().glngOpenSpId = 0;
    auto* w = qobject_cast<FrmDCPhrm*>(LibProc02::ShowDocForm(st(), 95));
    ASSERT_TRUE(w);
    windows.emplace_back(w);
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("DC"));  // the latest challan's prefix
    WindowKeys::type(*w, w->TxtDocPrefix, QStringLiteral("DC"));
    // Entering the prefix proposes the next number of the series, 4 + 1 = 5.
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("5"));
    WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("4"));
    EXPECT_EQ(w->state.lngTrnId, spId);
    EXPECT_EQ(shown(w, 0, 2), QStringLiteral("CROCIN 650"));
    // No challan has number 9, so the window asks first; the Yes must be queued before the number
    // is typed.
    rec.answers = {Msg::Yes};
    WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("9"));
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_EQ(rec.boxes.back().text, QStringLiteral("Do you want to add new DC?"));
    EXPECT_TRUE(w->state.blnNewDoc);
    // Once the new challan has begun its number is fixed at 9.
    EXPECT_FALSE(w->TxtDocNo->isEnabled());
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("9"));
}

// Each test runs on both back ends, with SetUp saving a new challan every time.
INSTANTIATE_BOTH_BACKENDS(FrmDCPhrmTest);

}  // namespace
