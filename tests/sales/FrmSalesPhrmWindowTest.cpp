// The older pharmacy sales windows: each of the four opened under its name,
// a bill entered through its cells (the batch through the pop-up's hook) and
// saved, opened again on its id; the product code typed into the grid and
// the batch cell's key opening the pop-up.
#include "PharmaFixture.h"
#include "support/WindowKeys.h"

#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowRegistry.h"
#include "sales/ui/FrmSalesPhrm.h"
#include "sales/ui/SalesWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace pharma_window_test {

namespace P = PharmaSalesDoc;
using namespace WindowKeys;
using PL = P::Line;

class FrmSalesPhrmWindowTest : public PharmaFixture {
protected:
    std::unique_ptr<FrmSalesPhrm> open(const char* form)
    {
        WindowRegistry::clear();
        SalesWindows::registerAll();
        auto* w = qobject_cast<FrmSalesPhrm*>(WindowRegistry::create(QString::fromLatin1(form), st(), {}));
        EXPECT_NE(w, nullptr) << form;
        if (!w)
            return nullptr;
        // The pop-up's choice: batch B1 of the fixture.
        w->batchPopup = [this, raw = w](int row) {
            PL& l = raw->state.lines[row];
            l.batch = QStringLiteral("B1");
            l.expiry = QStringLiteral("31/Mar/2028");
            l.prdEntId = b1;
            l.available = 100.0;
            ++popups;
            return true;
        };
        w->showBillWise = [this](const BillWise::BillDoc& doc, const QString& operation) {
            settlements << QStringLiteral("%1 %2 %3").arg(operation).arg(doc.actId).arg(doc.amt);
        };
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return std::unique_ptr<FrmSalesPhrm>(w);
    }
    int popups = 0;
    QStringList settlements;  // the bill-wise dialogs shown
};

TEST_P(FrmSalesPhrmWindowTest, EachWindowEntersSavesAndOpensAgainABillOfItsKind)
{
    for (const P::Kind& k : P::Kinds()) {
        SCOPED_TRACE(k.window);
        rec.clear();
        auto w = open(k.window);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(k.window));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Bill\\Invoice"));
        EXPECT_EQ(w->column(&PL::freeQty) >= 0, k.freeQty);
        EXPECT_EQ(w->column(&PL::actName) >= 0, k.lineAccount);
        EXPECT_EQ(w->column(&PL::godown) >= 0, k.variant == P::Variant::GodownPerLine);
        EXPECT_EQ(w->txtActCode->isVisibleTo(w.get()), k.billAccount);
        EXPECT_EQ(w->optCash->isVisibleTo(w.get()), k.cash);

        w->TxtDocPrefix->setText(QStringLiteral("PW"));
        w->CmdNew_Click();
        ASSERT_TRUE(w->state.blnNewDoc);
        // A new bill starts as a cash bill where the window has the option.
        EXPECT_EQ(w->optCash->isChecked(), k.cash);
        w->optCredit->setChecked(true);
        w->state.ids.partyId = rama;
        w->state.ids.gdnId = 1;
        w->TxtParty->setText(QStringLiteral("RAMA"));
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::code), QStringLiteral("pcm")));
        ASSERT_TRUE(w->batchPopup(0));
        if (k.variant == P::Variant::GodownPerLine)
            w->state.lines[0].gdnId = 1;
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::qty), QStringLiteral("10")));
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::rate), QStringLiteral("20")));
        EXPECT_FALSE(w->commitCell(0, w->column(&PL::qty), QStringLiteral("0")));
        if (k.lineAccount) {
            EXPECT_FALSE(w->commitCell(0, w->column(&PL::actName), QStringLiteral("RAMA MEDICALS")));
            ASSERT_TRUE(w->commitCell(0, w->column(&PL::actName), QStringLiteral("export sales")));
            EXPECT_EQ(w->state.lines[0].actCode.toString(), QStringLiteral("SEXP"));
        }
        if (k.billAccount) {
            w->txtActCode->setText(QStringLiteral("sexp"));
            ASSERT_TRUE(w->txtActCode_Validate());
            EXPECT_EQ(w->state.salesActId, kExportSales);
        }
        EXPECT_EQ(w->state.lines.size(), 2);
        EXPECT_EQ(w->LblGross->text(), QStringLiteral("200.00"));
        w->TxtDiscRate->setText(QStringLiteral("10"));
        w->CalNet(TradeFooter::DiscRate);
        EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("20.00"));
        settlements.clear();
        ASSERT_TRUE(w->CmdSave_Click());
        const long long spId = st().glngSpId;
        // The settlement follows the commit, for the bill's party and amount.
        EXPECT_EQ(settlements, QStringList({QStringLiteral("1 %1 180").arg(rama)}));
        EXPECT_EQ(yr().value(QStringLiteral("SELECT DocId FROM SP WHERE SPId = ?"), {spId}).toInt(), k.docId);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT PrdEntId FROM PrdEntDet WHERE SPId = ?"), {spId}).toLongLong(), b1);
        w.reset();

        st().glngOpenSpId = spId;
        auto shown = open(k.window);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->state.lngTrnId, spId);
        EXPECT_EQ(shown->TxtParty->text(), QStringLiteral("RAMA"));
        EXPECT_EQ(shown->LblNet->text(), QStringLiteral("180.00"));
        ASSERT_EQ(shown->state.lines.size(), 2);
        EXPECT_EQ(shown->state.lines[0].batch.toString(), QStringLiteral("B1"));
        EXPECT_TRUE(shown->CmdEdit->isEnabled());
        if (k.billAccount)
            EXPECT_EQ(shown->cmbActName->currentText(), QStringLiteral("Export Sales"));
        const P::Bill loaded = shown->state.loaded;
        shown.reset();
        // The drill-down opens the kinds with sales accounts in their windows.
        if (k.docId != 93) {
            st().glngOpenSpId = spId;
            std::unique_ptr<FrmSalesPhrm> drilled(qobject_cast<FrmSalesPhrm*>(LibProc02::ShowDocForm(st(), k.docId)));
            ASSERT_TRUE(drilled);
            EXPECT_EQ(drilled->objectName(), QString::fromLatin1(k.window));
            EXPECT_EQ(drilled->state.lngTrnId, spId);
        }
        // Deleted, so that the next kind starts from the fixture's stock.
        PharmaSalesDoc::Delete(st(), loaded);
    }
}

TEST_P(FrmSalesPhrmWindowTest, ACodeTypedIntoTheGridFillsTheLineAndAKeyOnTheBatchCellOpensThePopUp)
{
    auto w = open("FrmSalesPhrm");
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("PW"));
    w->CmdNew_Click();
    w->state.ids.partyId = rama;
    w->state.ids.gdnId = 1;
    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, w->column(&PL::code)));
    QTest::keyClick(w->Fg, Qt::Key_P);
    ASSERT_TRUE(w->txtGrid->isVisible());
    QTest::keyClicks(w->txtGrid, QStringLiteral("cm"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    ASSERT_EQ(w->state.lines.size(), 2);
    EXPECT_EQ(w->state.lines[0].prdId(), 101);
    EXPECT_EQ(w->Fg->currentIndex().column(), w->column(&PL::batch));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(w->state.lines[0].prdEntId.toLongLong(), b1);
    // No header godown: the grid says so before it opens anything.
    rec.clear();
    w->state.ids.gdnId = 0;
    QTest::keyClick(w->Fg, Qt::Key_Space);
    EXPECT_EQ(popups, 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, P::MsgNoGodown);
}

// A batch line takes no more than its batch holds (100 strips of B1): the
// quantity, with the free quantity where the window has it.
TEST_P(FrmSalesPhrmWindowTest, ABatchLineTakesNoMoreThanItsBatchHolds)
{
    for (const P::Kind& k : P::Kinds()) {
        SCOPED_TRACE(k.window);
        auto w = open(k.window);
        ASSERT_TRUE(w);
        w->TxtDocPrefix->setText(QStringLiteral("PW"));
        w->CmdNew_Click();
        w->state.ids.partyId = rama;
        w->state.ids.gdnId = 1;
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::code), QStringLiteral("pcm")));
        ASSERT_TRUE(w->batchPopup(0));
        rec.clear();
        EXPECT_FALSE(w->commitCell(0, w->column(&PL::qty), QStringLiteral("101")));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, P::MsgMoreThanBalance);
        EXPECT_EQ(rec.boxes[0].title, P::TitleValidation);
        EXPECT_TRUE(w->commitCell(0, w->column(&PL::qty), QStringLiteral("99")));
        EXPECT_EQ(w->state.lines[0].qty.toDouble(), 99);
        if (k.freeQty) {
            rec.clear();
            EXPECT_FALSE(w->commitCell(0, w->column(&PL::freeQty), QStringLiteral("2")));
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, P::MsgMoreThanBalance + QStringLiteral(" 100"));
            EXPECT_TRUE(w->commitCell(0, w->column(&PL::freeQty), QStringLiteral("1")));
        }
    }
}

// The plain window's lines belong to its godown: another godown asks first;
// No keeps the lines and the field, Yes empties the grid.
TEST_P(FrmSalesPhrmWindowTest, AnotherGodownAsksBeforeItEmptiesTheLines)
{
    auto w = open("FrmSalesPhrm");
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("PW"));
    w->CmdNew_Click();
    w->state.ids.partyId = rama;
    const long long first = w->state.ids.gdnId;
    ASSERT_GT(first, 0);
    ASSERT_TRUE(w->commitCell(0, w->column(&PL::code), QStringLiteral("pcm")));
    ASSERT_EQ(w->state.lines.size(), 2);
    const int other = w->CboGdn->findData(first == 2 ? 1LL : 2LL);
    ASSERT_GE(other, 0);
    for (const Msg::Button answer : {Msg::No, Msg::Yes}) {
        rec.clear();
        rec.answers = {answer};
        w->CboGdn->setCurrentIndex(other);
        EXPECT_EQ(w->ValidateGodown(), answer == Msg::Yes);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, P::MsgChangeGodown);
        EXPECT_EQ(w->state.lines.size(), answer == Msg::Yes ? 1 : 2);
    }
    // The same godown again, or one with no lines: no question.
    rec.clear();
    EXPECT_TRUE(w->ValidateGodown());
    w->CboGdn->setCurrentIndex(w->CboGdn->findData(first));
    EXPECT_TRUE(w->ValidateGodown());
    EXPECT_TRUE(rec.boxes.empty());
}

// Tab walks the header in the order of its fields, the lists drop down as
// the keys reach them, and the typed texts drop the apostrophe (the freight
// value takes figures, "." and "/" only).
TEST_P(FrmSalesPhrmWindowTest, TabWalksTheHeaderInItsOrderAndTheFieldsDropWhatTheyDoNotTake)
{
    auto w = open("FrmSalPhrmN");
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("PW"));
    rec.clear();
    w->CmdNew_Click();
    ASSERT_TRUE(w->state.blnNewDoc);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Do you want to add new Sales bill?"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Question"));
    w->TxtParty->setFocus();
    QCoreApplication::processEvents();
    QStringList walked;
    for (int i = 0; i < 30 && walked.size() < 24; ++i) {
        QWidget* f = QApplication::focusWidget();
        while (f && f->objectName().isEmpty())
            f = f->parentWidget();
        const QString name = f ? f->objectName() : QString();
        if (walked.isEmpty() || walked.last() != name)
            walked << name;
        if (name == QLatin1String("Fg"))
            break;
        closePopups(*w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        closePopups(*w);
    }
    const QStringList expected{"TxtParty",        "CmbParty",
                               "TxtDueDays",      "DTPDueDate",
                               "TxtDcNo",         "DTPDCDate",
                               "CboGdn",          "CboCost",
                               "TxtOrderNo",      "DTPOrderDate",
                               "TxtDispDocNo",    "DTPDispDocDate",
                               "TxtDispTrue",     "TxtDestination",
                               "TxtTermDelevary", "CmbFrieghtType",
                               "TxtFrieghtValue", "txtRmk",
                               "ChkUpStk",        "cmbActName",
                               "txtActCode",      "Fg"};
    EXPECT_EQ(walked, expected);

    w->TxtDestination->setFocus();
    QTest::keyClicks(w->TxtDestination, QStringLiteral("O'Hara"));
    EXPECT_EQ(w->TxtDestination->text(), QStringLiteral("OHara"));
    w->TxtFrieghtValue->setFocus();
    QTest::keyClicks(w->TxtFrieghtValue, QStringLiteral("12a.5/'x"));
    EXPECT_EQ(w->TxtFrieghtValue->text(), QStringLiteral("12.5/"));
    w->txtRmk->setFocus();
    QTest::keyClicks(w->txtRmk, QStringLiteral("it's"));
    EXPECT_EQ(w->txtRmk->toPlainText(), QStringLiteral("its"));

    // Close asks first; No leaves the window open.
    rec.clear();
    rec.answers = {Msg::No};
    w->CmdClose->click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are uou sure to exit?"));
    EXPECT_TRUE(w->isVisible());
}

// A sales account typed by name that is not one: the question whether to add
// it; No refuses the name and clears the code, Yes opens the account master
// for a sales account of that name, and once it is saved there the name is
// taken and joins the list. A party added from here goes to the party group.
TEST_P(FrmSalesPhrmWindowTest, ANameThatIsNoAccountAsksToAddANewOne)
{
    auto w = open("FrmSalPhrmN");
    ASSERT_TRUE(w);
    QStringList added;
    w->addAccount = [&](const QString& name, int group) { added << QStringLiteral("%1 %2").arg(name).arg(group); };
    w->TxtDocPrefix->setText(QStringLiteral("PW"));
    w->CmdNew_Click();
    ASSERT_TRUE(w->state.blnNewDoc);
    w->txtActCode->setText(QStringLiteral("SEXP"));
    ASSERT_TRUE(w->txtActCode_Validate());

    struct Case {
        const char* name;
        QString typed;
        Msg::Button answer;
        bool ok;
        QString added;
    };
    const Case cases[] = {
        {"a party is no sales account", QStringLiteral("RAMA MEDICALS"), Msg::No, false, QString()},
        {"a new name, added", QStringLiteral("Local Sales"), Msg::Yes, false, QStringLiteral("Local Sales 6")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        added.clear();
        rec.answers = {c.answer};
        w->cmbActName->setEditText(c.typed);
        EXPECT_EQ(w->cmbActName_Validate(), c.ok);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, P::MsgNoAccountName);
        EXPECT_EQ(added, c.added.isEmpty() ? QStringList() : QStringList{c.added});
        if (c.answer == Msg::No) {
            EXPECT_TRUE(w->txtActCode->text().isEmpty());
            EXPECT_EQ(w->state.salesActId, 0);
        }
    }
    // Saved in the account master meanwhile: leaving the name again takes it.
    TestAccount(st())
        .id(62)
        .grpId(P::SalesGroup)
        .code(QStringLiteral("SLOC"))
        .name(QStringLiteral("LOCAL SALES"))
        .insert();
    rec.clear();
    w->cmbActName->setEditText(QStringLiteral("Local Sales"));
    EXPECT_TRUE(w->cmbActName_Validate());
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(w->state.salesActId, 62);
    EXPECT_EQ(w->txtActCode->text(), QStringLiteral("SLOC"));
    EXPECT_GE(w->cmbActName->findData(62LL), 0);
    EXPECT_FALSE(w->state.blnAddingParty);
}

INSTANTIATE_BOTH_BACKENDS(FrmSalesPhrmWindowTest);

}  // namespace pharma_window_test
