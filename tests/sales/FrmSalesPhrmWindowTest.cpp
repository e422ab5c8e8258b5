// The older pharmacy sales windows: each of the four opened under its name,
// a bill entered through its cells (the batch through the pop-up's hook) and
// saved, opened again on its id; the product code typed into the grid and
// the batch cell's key opening the pop-up.
#include "PharmaFixture.h"
#include "support/WindowKeys.h"
#include "support/TestRows.h"

#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "core/ui/LibProc02Ui.h"
#include "sales/SalesDoc.h"
#include "core/ui/WindowRegistry.h"
#include "sales/ui/FrmSalesPhrm.h"
#include "sales/SalesTestWindows.h"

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
    std::unique_ptr<FrmSalesPhrm> open(const char* form, long long openId = 0)
    {
        WindowRegistry::clear();
        SalesTestWindows::registerAll();
        auto* w =
            qobject_cast<FrmSalesPhrm*>(WindowRegistry::create(QString::fromLatin1(form), st(), {.openId = openId}));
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
    // A new credit bill of RAMA in godown 1 with one line of batch B1.
    void enterBill(FrmSalesPhrm& w, const QString& qty, const QString& rate)
    {
        w.TxtDocPrefix->setText(QStringLiteral("PW"));
        w.CmdNew_Click();
        ASSERT_TRUE(w.state.blnNewDoc);
        w.optCredit->setChecked(true);
        w.state.ids.partyId = rama;
        w.state.ids.gdnId = 1;
        w.TxtParty->setText(QStringLiteral("RAMA"));
        ASSERT_TRUE(w.commitCell(0, w.column(&PL::code), QStringLiteral("pcm")));
        ASSERT_TRUE(w.batchPopup(0));
        ASSERT_TRUE(w.commitCell(0, w.column(&PL::qty), qty));
        ASSERT_TRUE(w.commitCell(0, w.column(&PL::rate), rate));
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
        // A line's tax: the plain window's (shown where it takes the tax in the
        // lines) and the godown-per-line window's, after the discount.
        EXPECT_EQ(w->column(&PL::taxRate) >= 0,
                  k.variant == P::Variant::Plain || k.variant == P::Variant::GodownPerLine);
        if (k.variant == P::Variant::GodownPerLine) {
            EXPECT_EQ(w->column(&PL::taxRate), 12);
            EXPECT_EQ(w->column(&PL::taxVal), 13);
            EXPECT_EQ(w->column(&PL::totAmount), 14);
            for (int c : {12, 13})
                EXPECT_FALSE(w->Fg->isColumnHidden(c));
            EXPECT_EQ(w->Fg->model()->headerData(12, Qt::Horizontal).toString().trimmed(), QStringLiteral("STax Rate"));
            EXPECT_EQ(w->Fg->model()->headerData(13, Qt::Horizontal).toString().trimmed(),
                      QStringLiteral("STax value"));
        }
        EXPECT_EQ(w->txtActCode->isVisibleTo(w.get()), k.billAccount);
        EXPECT_EQ(w->optCash->isVisibleTo(w.get()), k.cash);
        // The footer's captions, where the kind has their figures.
        const auto captionShown = [&](const QString& text) {
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text() == text && l->isVisibleTo(w.get()))
                    return true;
            return false;
        };
        const bool plain = k.variant == P::Variant::Plain;
        EXPECT_EQ(captionShown(QStringLiteral("Free Goods Total")), plain);
        EXPECT_EQ(captionShown(QStringLiteral("Add on Free Goods")), plain);
        EXPECT_EQ(captionShown(QStringLiteral("Rounded Net")), plain);
        EXPECT_EQ(captionShown(QStringLiteral("Total Profit")), plain);
        EXPECT_EQ(captionShown(QStringLiteral("S.Tax ")), !plain);
        EXPECT_TRUE(captionShown(QStringLiteral("Gross")));
        EXPECT_TRUE(captionShown(QStringLiteral(" Discount ")));
        for (QWidget* f : std::initializer_list<QWidget*>{w->CboArea, w->TxtSalCode, w->CboSalName})
            EXPECT_EQ(f->isVisibleTo(w.get()), k.variant == P::Variant::Plain) << f->objectName().toStdString();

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
        // The batch product's quantity waits for its batch where the pop-up gives it.
        const bool waits = k.variant == P::Variant::Plain || k.variant == P::Variant::GodownPerLine;
        EXPECT_EQ(w->Fg->model()->index(0, w->column(&PL::qty)).data().toString(),
                  waits ? QStringLiteral("0.00") : QStringLiteral("1.00"));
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
        const long long spId = yr().value(QStringLiteral("SELECT MAX(SPId) FROM SP")).toLongLong();
        // The settlement follows the commit, for the bill's party and amount.
        EXPECT_EQ(settlements, QStringList({QStringLiteral("1 %1 180").arg(rama)}));
        EXPECT_EQ(yr().value(QStringLiteral("SELECT DocId FROM SP WHERE SPId = ?"), {spId}).toInt(), k.docId);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT PrdEntId FROM PrdEntDet WHERE SPId = ?"), {spId}).toLongLong(), b1);
        w.reset();

        auto shown = open(k.window, spId);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->state.lngTrnId, spId);
        EXPECT_EQ(shown->TxtParty->text(), QStringLiteral("RAMA"));
        EXPECT_EQ(shown->LblNet->text(), QStringLiteral("180.00"));
        ASSERT_EQ(shown->state.lines.size(), 2);
        EXPECT_EQ(shown->state.lines[0].batch, QStringLiteral("B1"));
        EXPECT_TRUE(shown->CmdEdit->isEnabled());
        // Print: the kind-93 forms' invoice, the others' report.
        QString printed;
        PrintRequest request;
        shown->printDialog = [&](const PrintRequest& r) {
            printed = shown->printCaption;
            request = r;
        };
        shown->CmdPrint_Click();
        EXPECT_EQ(printed, k.docId == 93 ? QStringLiteral("Sales Invoice") : QStringLiteral("Sales Invoice Report"));
        EXPECT_EQ(request, PrintRequest::of(k.docId, spId, 180.00));
        if (k.billAccount) {
            EXPECT_EQ(shown->cmbActName->currentText(), QStringLiteral("Export Sales"));
        }
        const P::Bill loaded = shown->state.loaded;
        shown.reset();
        // The drill-down opens the kinds with sales accounts in their windows.
        if (k.docId != 93) {
            std::unique_ptr<FrmSalesPhrm> drilled(
                qobject_cast<FrmSalesPhrm*>(LibProc02::ShowDocForm(st(), k.docId, spId)));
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
    EXPECT_EQ(w->state.lines[0].prdEntId.value_or(0), b1);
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
        EXPECT_EQ(w->state.lines[0].qty.value_or(0), 99);
        if (k.freeQty) {
            rec.clear();
            EXPECT_FALSE(w->commitCell(0, w->column(&PL::freeQty), QStringLiteral("2")));
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, P::MsgMoreThanBalance + QStringLiteral(" 100"));
            EXPECT_TRUE(w->commitCell(0, w->column(&PL::freeQty), QStringLiteral("1")));
        }
    }
}

// A challan number typed into the DC box and left with Tab reads the
// challan in: its line, and "Don't Update Stock" cleared and closed.
TEST_P(FrmSalesPhrmWindowTest, AChallanTypedIntoTheDcBoxAndLeftIsReadIn)
{
    const ChallanDoc::Result dc = savedChallan(QStringLiteral("B2"), b2, 2);
    ASSERT_TRUE(dc.saved());
    auto w = open("FrmSalesPhrm");
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("PW"));
    w->CmdNew_Click();
    w->DTPDate->setDate(QDate(2026, 5, 10));
    w->ChkUpStk->setChecked(true);
    rec.clear();
    type(*w, w->TxtDcNo, QStringLiteral("DC1"));
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(u'|').toStdString();
    EXPECT_EQ(rec.boxes[0].text, P::MsgCopyDc);
    EXPECT_EQ(w->state.ids.linkDocId, dc.spId);
    EXPECT_EQ(w->state.ids.partyId, rama);
    ASSERT_GE(w->state.lines.size(), 1);
    EXPECT_EQ(w->state.lines[0].batch, QStringLiteral("B2"));
    EXPECT_DOUBLE_EQ(w->state.lines[0].qty.value_or(0), 2);
    EXPECT_FALSE(w->ChkUpStk->isChecked());
    EXPECT_FALSE(w->ChkUpStk->isEnabled());
    EXPECT_NE(QApplication::focusWidget(), w->TxtDcNo);
}

// The area and salesman are checked when their fields are left with Tab:
// an unknown one says so and keeps the focus, a known one is taken.
TEST_P(FrmSalesPhrmWindowTest, TheAreaAndSalesmanAreCheckedWhenTheirFieldsAreLeft)
{
    auto w = open("FrmSalesPhrm");
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(enterBill(*w, QStringLiteral("2"), QStringLiteral("20")));
    struct Case {
        const char* name;
        QWidget* field;
        QString typed, box;
        long long areaId, salesmanId;
    };
    const Case cases[] = {
        {"an unknown area", w->CboArea, QStringLiteral("East"), SalesDoc::MsgNoArea, 0, 0},
        {"an area", w->CboArea, QStringLiteral(" south "), {}, 2, 0},
        {"an unknown salesman code", w->TxtSalCode, QStringLiteral("SM9"), SalesDoc::MsgNoSalesmanCode, 2, 0},
        {"a salesman's code", w->TxtSalCode, QStringLiteral("sm1"), {}, 2, salesman},
        {"an unknown salesman name", w->CboSalName, QStringLiteral("NOBODY"), SalesDoc::MsgNoSalesmanName, 2, 0},
        {"a salesman's name", w->CboSalName, QStringLiteral("ravi kumar"), {}, 2, salesman},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        type(*w, c.field, c.typed);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
            EXPECT_NE(QApplication::focusWidget(), c.field);
        } else {
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, c.box);
        }
        EXPECT_EQ(w->state.ids.areaId, c.areaId);
        EXPECT_EQ(w->state.ids.salesmanId, c.salesmanId);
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

    w->txtDestination->setFocus();
    QTest::keyClicks(w->txtDestination, QStringLiteral("O'Hara"));
    EXPECT_EQ(w->txtDestination->text(), QStringLiteral("OHara"));
    w->TxtFrieghtValue->setFocus();
    QTest::keyClicks(w->TxtFrieghtValue, QStringLiteral("12a.5/'x"));
    EXPECT_EQ(w->TxtFrieghtValue->text(), QStringLiteral("12.5/"));
    w->txtRmk->setFocus();
    QTest::keyClicks(w->txtRmk, QStringLiteral("it's"));
    EXPECT_EQ(w->txtRmk->toPlainText(), QStringLiteral("its"));

    // The sales-account form closes at once; the kind-93 forms ask first,
    // and No leaves the window open.
    rec.clear();
    w->CmdClose->click();
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_FALSE(w->isVisible());
    for (const char* form : {"FrmSalesPhrm", "FrmSalesPhrmDG"}) {
        SCOPED_TRACE(form);
        auto asks = open(form);
        ASSERT_TRUE(asks);
        rec.clear();
        rec.answers = {Msg::No};
        asks->CmdClose->click();
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are uou sure to exit?"));
        EXPECT_TRUE(asks->isVisible());
    }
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

// The plain window's sales area and salesman: each name or code checked on
// leaving (found by any case and outer blanks, refused with its box and the
// id 0), saved with the bill, shown again when it is opened; Tab reaches them
// after the cost centre.
TEST_P(FrmSalesPhrmWindowTest, TheAreaAndSalesmanAreCheckedSavedAndShownAgain)
{
    auto w = open("FrmSalesPhrm");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->CboArea->count(), 2);
    EXPECT_EQ(w->CboArea->itemText(0), QStringLiteral("North"));
    EXPECT_GE(w->CboSalName->findData(salesman), 0);
    ASSERT_NO_FATAL_FAILURE(enterBill(*w, QStringLiteral("2"), QStringLiteral("20")));

    struct Case {
        const char* name;
        QWidget* field;
        QString typed;
        bool ok;
        QString box;
        long long areaId, salesmanId;
        QString code, salesmanName;
    };
    const Case cases[] = {
        {"an unknown area", w->CboArea, QStringLiteral("East"), false, SalesDoc::MsgNoArea, 0, 0, {}, {}},
        {"an area in another case", w->CboArea, QStringLiteral(" south "), true, {}, 2, 0, {}, {}},
        {"an unknown salesman code",
         w->TxtSalCode,
         QStringLiteral("SM9"),
         false,
         SalesDoc::MsgNoSalesmanCode,
         2,
         0,
         QStringLiteral("SM9"),
         {}},
        {"a salesman's code",
         w->TxtSalCode,
         QStringLiteral("sm1"),
         true,
         {},
         2,
         salesman,
         QStringLiteral("sm1"),
         QStringLiteral("RAVI KUMAR")},
        {"an unknown salesman name", w->CboSalName, QStringLiteral("NOBODY"), false, SalesDoc::MsgNoSalesmanName, 2, 0,
         QStringLiteral("sm1"), QStringLiteral("NOBODY")},
        {"a party is no salesman", w->CboSalName, QStringLiteral("RAMA MEDICALS"), false, SalesDoc::MsgNoSalesmanName,
         2, 0, QStringLiteral("sm1"), QStringLiteral("RAMA MEDICALS")},
        {"the name cleared", w->CboSalName, QString(), true, {}, 2, 0, QString(), QString()},
        {"a salesman's name",
         w->CboSalName,
         QStringLiteral(" ravi kumar"),
         true,
         {},
         2,
         salesman,
         QStringLiteral("SM1"),
         QStringLiteral(" ravi kumar")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        bool ok = false;
        if (c.field == w->CboArea) {
            w->CboArea->setEditText(c.typed);
            ok = w->CboArea_Validate();
        } else if (c.field == w->TxtSalCode) {
            w->TxtSalCode->setText(c.typed);
            ok = w->TxtSalCode_Validate();
        } else {
            w->CboSalName->setEditText(c.typed);
            ok = w->CboSalName_Validate();
        }
        EXPECT_EQ(ok, c.ok);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(rec.boxes.empty());
        } else {
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, c.box);
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));
        }
        EXPECT_EQ(w->state.ids.areaId, c.areaId);
        EXPECT_EQ(w->state.ids.salesmanId, c.salesmanId);
        EXPECT_EQ(w->TxtSalCode->text(), c.code);
        EXPECT_EQ(w->CboSalName->currentText(), c.salesmanName);
    }

    // Tab walks from the cost centre through the area and the salesman.
    w->CboCost->setFocus();
    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        closePopups(*w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        closePopups(*w);
        QWidget* f = QApplication::focusWidget();
        while (f && f->objectName().isEmpty())
            f = f->parentWidget();
        walked << (f ? f->objectName() : QString());
    }
    EXPECT_EQ(walked, QStringList({"CboArea", "TxtSalCode", "CboSalName", "TxtOrderNo"}));
    ASSERT_TRUE(w->CmdSave_Click());
    const long long spId = yr().value(QStringLiteral("SELECT MAX(SPId) FROM SP")).toLongLong();
    EXPECT_EQ(yr().value(QStringLiteral("SELECT SManId FROM SP WHERE SPId = ?"), {spId}).toLongLong(), salesman);
    EXPECT_EQ(LibFun01::Val(yr().value(QStringLiteral("SELECT RemvTime FROM SP WHERE SPId = ?"), {spId})), 2);
    // Emptied for the next bill.
    EXPECT_TRUE(w->CboArea->currentText().isEmpty());
    EXPECT_TRUE(w->TxtSalCode->text().isEmpty());
    w.reset();

    auto shown = open("FrmSalesPhrm", spId);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->CboArea->currentText(), QStringLiteral("South"));
    EXPECT_EQ(shown->TxtSalCode->text(), QStringLiteral("SM1"));
    EXPECT_EQ(shown->CboSalName->currentText(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(shown->state.ids.areaId, 2);
    EXPECT_EQ(shown->state.ids.salesmanId, salesman);
    // Edited and saved again without touching them: they stay.
    shown->CmdEdit_Click();
    ASSERT_TRUE(shown->CmdSave_Click());
    EXPECT_EQ(yr().value(QStringLiteral("SELECT SManId FROM SP WHERE SPId = ?"), {spId}).toLongLong(), salesman);
    EXPECT_EQ(LibFun01::Val(yr().value(QStringLiteral("SELECT RemvTime FROM SP WHERE SPId = ?"), {spId})), 2);
}

// The party list follows the cash or credit choice: a credit bill lists no
// cash account, a cash bill does; the plain window's cash list leaves out
// account 13, the godown-per-line window's keeps it, and the kinds without
// the choice list the cash parties. Changing the choice empties the party.
TEST_P(FrmSalesPhrmWindowTest, ThePartyListFollowsTheCashOrCreditChoice)
{
    if (!mst().exists(QStringLiteral("SELECT 1 FROM ActMst WHERE ActId = 13")))
        TestAccount(st()).id(13).grpId(4).code(QStringLiteral("OBD")).name(QStringLiteral("OPENING DIFF")).insert();
    mst().execute(QStringLiteral("UPDATE ActMst SET ActGrpId = 4 WHERE ActId = 13"));
    const long long cashAct =
        mst()
            .value(QStringLiteral("SELECT ActMst.ActId FROM ActMst, ActGrpMst WHERE ActMst.ActGrpId = "
                                  "ActGrpMst.ActGrpId AND ActGrpMst.ActGrpType = 'CASH' AND ActMst.NewId = ? "
                                  "ORDER BY ActMst.ActId"),
                   {st().gintNewId})
            .toLongLong();
    ASSERT_GT(cashAct, 0);
    struct Case {
        const char* window;
        bool cash;
        bool listsCash, lists13;
    };
    const Case cases[] = {
        {"FrmSalesPhrm", true, true, false},  {"FrmSalesPhrm", false, false, true},
        {"FrmSalesPhrmDG", true, true, true}, {"FrmSalesPhrmDG", false, false, true},
        {"FrmSalPhrmAct", false, true, true}, {"FrmSalPhrmN", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + (c.cash ? " cash" : " credit"));
        auto w = open(c.window);
        ASSERT_TRUE(w);
        w->TxtDocPrefix->setText(QStringLiteral("PW"));
        w->CmdNew_Click();
        ASSERT_TRUE(w->state.blnNewDoc);
        w->TxtParty->setText(QStringLiteral("RAMA"));
        ASSERT_TRUE(w->ValidatePartyCode());
        ASSERT_EQ(w->state.ids.partyId, rama);
        (c.cash ? w->optCash : w->optCredit)->setChecked(true);
        if (w->optCash->isVisibleTo(w.get()) && !c.cash) {
            EXPECT_TRUE(w->TxtParty->text().isEmpty());
            EXPECT_EQ(w->state.ids.partyId, 0);
        }
        EXPECT_GE(w->CmbParty->findData(rama), 0);
        EXPECT_EQ(w->CmbParty->findData(cashAct) >= 0, c.listsCash);
        EXPECT_EQ(w->CmbParty->findData(13LL) >= 0, c.lists13);
        EXPECT_LT(w->CmbParty->findData(kExportSales), 0);
    }
}

// The grid's keys in each form: a typed code is looked up bound, never
// pasted into the query; the amount and the discount value are typed like
// the rate, an empty discount cell is 0; Enter past the last cell goes on to
// the next line in the plain form and back to the first cell of the same
// line in the others; Delete on a line asks first; the godown-per-line form
// wants the line's godown before its batch.
TEST_P(FrmSalesPhrmWindowTest, TheGridKeysOfEachFormTypeMoveDeleteAndGate)
{
    for (const P::Kind& k : P::Kinds()) {
        SCOPED_TRACE(k.window);
        auto w = open(k.window);
        ASSERT_TRUE(w);
        w->TxtDocPrefix->setText(QStringLiteral("PW"));
        w->CmdNew_Click();
        w->state.ids.partyId = rama;
        w->state.ids.gdnId = 1;
        rec.clear();
        EXPECT_FALSE(w->commitCell(0, w->column(&PL::code), QStringLiteral("PCM' OR '1'='1")));
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("There is no product with this code!"));
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::code), QStringLiteral("pcm")));
        if (k.variant == P::Variant::GodownPerLine) {
            rec.clear();
            const int before = popups;
            cell(*w, w->Fg, 0, w->column(&PL::batch));
            QTest::keyClick(w->Fg, Qt::Key_Space);
            EXPECT_EQ(popups, before);
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Enter godown of the product."));
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
            w->state.lines[0].gdnId = 1;
        }
        ASSERT_TRUE(w->batchPopup(0));
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::qty), QStringLiteral("10")));
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::rate), QStringLiteral("20")));
        EXPECT_FALSE(w->commitCell(0, w->column(&PL::amount), QStringLiteral("0")));
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::amount), QStringLiteral("300")));
        EXPECT_DOUBLE_EQ(w->state.lines[0].rate.value_or(0), 30);
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::discVal), QStringLiteral("30")));
        EXPECT_DOUBLE_EQ(w->state.lines[0].discRate.value_or(0), 10);
        EXPECT_EQ(w->LblGross->text(), QStringLiteral("270.00"));
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::discRate), QString()));
        EXPECT_DOUBLE_EQ(w->state.lines[0].discVal.value_or(0), 0);
        EXPECT_EQ(w->LblGross->text(), QStringLiteral("300.00"));
        ASSERT_TRUE(w->commitCell(0, w->column(&PL::rate), QString()));
        EXPECT_DOUBLE_EQ(w->state.lines[0].rate.value_or(0), 30);
        if (k.lineAccount) {
            ASSERT_TRUE(w->commitCell(0, w->column(&PL::actName), QStringLiteral("export sales")));
        }

        int last = -1;
        for (int c = 0; c < w->columns().size(); ++c)
            if (w->columns()[c].kind != 3 && !w->Fg->isColumnHidden(c))
                last = c;
        cell(*w, w->Fg, 0, last);
        QTest::keyClick(w->Fg, Qt::Key_Return);
        const bool plain = k.variant == P::Variant::Plain;
        EXPECT_EQ(w->Fg->currentIndex().row(), plain ? 1 : 0);
        EXPECT_EQ(w->Fg->currentIndex().column(), 1);

        for (const Msg::Button answer : {Msg::No, Msg::Yes}) {
            rec.clear();
            rec.answers = {answer};
            cell(*w, w->Fg, 0, w->column(&PL::name));
            QTest::keyClick(w->Fg, Qt::Key_Delete);
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are you sure to delete the product?"));
            EXPECT_EQ(w->state.lines.size(), answer == Msg::Yes ? 1 : 2);
        }
        EXPECT_TRUE(w->LblGross->text().isEmpty() || w->LblGross->text() == QStringLiteral("0.00"));
        // The empty entry line has nothing to delete.
        rec.clear();
        QTest::keyClick(w->Fg, Qt::Key_Delete);
        EXPECT_TRUE(rec.boxes.empty());
        if (plain) {
            // Enter on the name of the empty line leaves the grid.
            cell(*w, w->Fg, 0, w->column(&PL::name));
            QTest::keyClick(w->Fg, Qt::Key_Return);
            EXPECT_FALSE(w->Fg->hasFocus());
        }
    }
}

// A product without batches takes a typed batch and a picked expiry; a batch
// product's expiry comes with its batch and opens no editor.
TEST_P(FrmSalesPhrmWindowTest, AProductWithoutBatchesTakesATypedBatchAndAPickedExpiry)
{
    auto w = open("FrmSalesPhrm");
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("PW"));
    w->CmdNew_Click();
    w->state.ids.partyId = rama;
    ASSERT_TRUE(w->commitCell(0, w->column(&PL::code), QStringLiteral("amx")));
    ASSERT_FALSE(w->state.lines[0].keepsBatches());
    cell(*w, w->Fg, 0, w->column(&PL::batch));
    QTest::keyClick(w->Fg, 'L');
    EXPECT_EQ(popups, 0);
    ASSERT_TRUE(w->txtGrid->isVisible());
    QTest::keyClicks(w->txtGrid, QStringLiteral("OT7"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    EXPECT_EQ(w->state.lines[0].batch, QStringLiteral("LOT7"));
    EXPECT_EQ(w->Fg->currentIndex().column(), w->column(&PL::expiry));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    ASSERT_TRUE(w->DTPFgDate->isVisible());
    w->DTPFgDate->setText(QStringLiteral("30/06/2028"));
    QTest::keyClick(w->DTPFgDate, Qt::Key_Return);
    EXPECT_EQ(w->state.lines[0].expiry.text(), QStringLiteral("30/Jun/2028"));
    EXPECT_FALSE(w->DTPFgDate->isVisible());

    ASSERT_TRUE(w->commitCell(1, w->column(&PL::code), QStringLiteral("pcm")));
    ASSERT_TRUE(w->batchPopup(1));
    // The first line priced, so that the cursor may leave it.
    ASSERT_TRUE(w->commitCell(0, w->column(&PL::rate), QStringLiteral("5")));
    cell(*w, w->Fg, 1, w->column(&PL::expiry));
    ASSERT_EQ(w->Fg->currentIndex().row(), 1);
    QTest::keyClick(w->Fg, Qt::Key_Space);
    EXPECT_FALSE(w->DTPFgDate->isVisible());
    EXPECT_EQ(w->state.lines[1].expiry.text(), QStringLiteral("31/Mar/2028"));
}

// A loaded plain bill shows its doctor and patient; the next bill starts
// without them.
TEST_P(FrmSalesPhrmWindowTest, APlainBillShowsItsDoctorAndPatientWhenLoaded)
{
    auto w = open("FrmSalesPhrm");
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(enterBill(*w, QStringLiteral("2"), QStringLiteral("20")));
    ASSERT_TRUE(w->CmdSave_Click());
    const long long spId = yr().value(QStringLiteral("SELECT MAX(SPId) FROM SP")).toLongLong();
    struct Case {
        const char* name;
        long long doctorId;
        QString shown;
    };
    const Case cases[] = {{"a doctor's account", rama, QStringLiteral("RAMA MEDICALS")},
                          {"a doctor by name", 0, QStringLiteral("DR ROY")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        yr().execute(QStringLiteral("UPDATE SP SET IssTime = ?, VehNo = 'DR ROY', TPTName = 'ANIL' WHERE SPId = ?"),
                     {QString::number(c.doctorId), spId});
        auto shown = open("FrmSalesPhrm", spId);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->LblDrName->text(), c.shown);
        EXPECT_EQ(shown->LblPatName->text(), QStringLiteral("ANIL"));
        EXPECT_EQ(shown->LblNetPrft->text().isEmpty(), false);
        shown->CmdCancel_Click();
        EXPECT_TRUE(shown->LblDrName->text().isEmpty());
        EXPECT_TRUE(shown->LblPatName->text().isEmpty());
    }
}

// The footer boxes of every window take figures, "." and "/" only; any other
// key but Enter, a dropped one too, makes the box the one being typed.
TEST_P(FrmSalesPhrmWindowTest, TheFooterBoxesTakeFiguresPointAndSlashOnly)
{
    for (const P::Kind& k : P::Kinds()) {
        SCOPED_TRACE(k.window);
        auto w = open(k.window);
        ASSERT_TRUE(w);
        w->TxtDocPrefix->setText(QStringLiteral("PW"));
        w->CmdNew_Click();
        ASSERT_TRUE(w->state.blnNewDoc);
        int typed = 0;
        for (QLineEdit* box : w->footerBoxes()) {
            if (!box->isEnabled() || !box->isVisibleTo(w.get()))
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            box->setFocus();
            box->clear();
            w->state.intFooterEdit = TradeFooter::None;
            QTest::keyClick(box, Qt::Key_X);
            EXPECT_EQ(box->text(), QString());
            EXPECT_EQ(w->state.intFooterEdit, w->footerCode(box));
            QTest::keyClicks(box, QStringLiteral("7b-,5.2'/ 1"));
            EXPECT_EQ(box->text(), QStringLiteral("75.2/1"));
            ++typed;
        }
        EXPECT_GE(typed, 8);
    }
}

// The plain window with the tax in the lines: a tax value typed into a line
// gives its per cent by the line's tax type, and an empty one is 0.
TEST_P(FrmSalesPhrmWindowTest, ATaxValueTypedIntoAPlainLineGivesItsPerCent)
{
    auto w = open("FrmSalesPhrm");
    ASSERT_TRUE(w);
    w->taxPos = P::TaxInLines;
    w->taxOnRate = true;
    enterBill(*w, QStringLiteral("10"), QStringLiteral("20"));
    const int col = w->column(&PL::taxVal);
    ASSERT_GE(col, 0);
    // Shown as with the tax in the lines: a key on the cell opens its editor.
    w->Fg->setColumnHidden(col, false);
    w->state.lines[0].taxCode = 1;
    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, col));
    QTest::keyClick(w->Fg, Qt::Key_3);
    ASSERT_TRUE(w->txtGrid->isVisible());
    QTest::keyClicks(w->txtGrid, QStringLiteral("0"));
    QTest::keyClick(w->txtGrid, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(w->state.lines[0].taxVal.value_or(0), 30);
    EXPECT_DOUBLE_EQ(w->state.lines[0].taxRate.value_or(0), 15);
    EXPECT_DOUBLE_EQ(w->state.lines[0].totAmount.value_or(0), 230);
    struct Case {
        int code;
        const char* typed;
        double rate, tot;
    };
    for (const Case& c : std::vector<Case>{{1, "24", 12, 224}, {6, "24", 13.64, 224}, {1, "", 0, 200}}) {
        SCOPED_TRACE(c.typed);
        w->state.lines[0].taxCode = c.code;
        ASSERT_TRUE(w->commitCell(0, col, QString::fromLatin1(c.typed)));
        const PL& l = w->state.lines[0];
        EXPECT_DOUBLE_EQ(l.taxRate.value_or(0), c.rate);
        EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), c.tot);
        EXPECT_EQ(w->LblGross->text(), LibFun01::FormatAmount(c.tot));
    }
}

// The godown-per-line window: a line's godown chosen again from its list
// prices the line at that godown's rate and keeps the line's tax, in the
// line's total and in the bill's.
TEST_P(FrmSalesPhrmWindowTest, AGodownChosenAgainKeepsTheLinesTax)
{
    TestGodownRate(st())
        .id(1)
        .locId(1)
        .prdId(101)
        .gdnId(1)
        .unitId(2)
        .date(QDate(2026, 4, 1))
        .purRate(0)
        .salRate(25)
        .mrp(0)
        .insert();
    auto w = open("FrmSalesPhrmDG");
    ASSERT_TRUE(w);
    w->TxtDocPrefix->setText(QStringLiteral("PW"));
    w->CmdNew_Click();
    w->state.ids.partyId = rama;
    w->state.ids.gdnId = 1;
    ASSERT_TRUE(w->commitCell(0, w->column(&PL::code), QStringLiteral("pcm")));
    w->state.lines[0].gdnId = 1;
    ASSERT_TRUE(w->batchPopup(0));
    ASSERT_TRUE(w->commitCell(0, w->column(&PL::qty), QStringLiteral("10")));
    ASSERT_TRUE(w->commitCell(0, w->column(&PL::rate), QStringLiteral("20")));
    w->state.lines[0].taxCode = 1;
    ASSERT_TRUE(w->commitCell(0, w->column(&PL::taxRate), QStringLiteral("12")));
    ASSERT_DOUBLE_EQ(w->state.lines[0].totAmount.value_or(0), 224);

    cell(*w, w->Fg, 0, w->column(&PL::godown));
    QTest::keyClick(w->Fg, Qt::Key_Space);
    ASSERT_TRUE(w->CboGdnLine->isVisible());
    const int at = w->CboGdnLine->findData(1LL);
    ASSERT_GE(at, 0);
    pickInList(*w, w->CboGdnLine, w->CboGdnLine->itemText(at));
    EXPECT_FALSE(w->CboGdnLine->isVisible());

    const PL& l = w->state.lines[0];
    EXPECT_EQ(l.gdnId.value_or(0), 1);
    EXPECT_DOUBLE_EQ(l.rate.value_or(0), 25);
    EXPECT_DOUBLE_EQ(l.amount.value_or(0), 250);
    EXPECT_DOUBLE_EQ(l.taxRate.value_or(0), 12);
    EXPECT_DOUBLE_EQ(l.taxVal.value_or(0), 30);
    EXPECT_DOUBLE_EQ(l.totAmount.value_or(0), 280);
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("280.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("280.00"));
}

INSTANTIATE_BOTH_BACKENDS(FrmSalesPhrmWindowTest);

}  // namespace pharma_window_test
