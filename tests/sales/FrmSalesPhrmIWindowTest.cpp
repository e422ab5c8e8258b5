// The sales window driven with keys: its four kinds as the menu opens them,
// its header fields, a saved bill typed by number, and the modes (new, edit,
// cancel, search, close); the checks and browsing it shares with the purchase
// window are in DocFrameTest.
#include "support/WindowKeys.h"
#include "support/TestRows.h"
#include "SalesFixture.h"
#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/MenuTree.h"
#include "core/ui/DocSubWindow.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/WindowRegistry.h"
#include "sales/ui/FrmPatInfo.h"
#include "sales/ui/FrmSalesPhrmI.h"
#include "sales/ui/SalesWindows.h"
#include "sales/PatientInfo.h"
#include "sales/SalesEWayBill.h"
#include "printing/layouts/TextLayouts.h"
#include "printing/ReportRequest.h"
#include "core/ui/DateField.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTimer>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace SalesDoc;

namespace {

// Opens the sales window through its menu items, works it with keys and clicks, and compares
// fields, window state, message boxes and database rows with fixed figures. Most tests follow one
// path: save bills with the fixture, open a window, type a bill number and leave the field, then
// press a function key or change a field. Dialogs, file choosers, search and printing are replaced
// by hooks or scripts, which have to be in place before the key that reaches them. Boxes pile up
// in rec, so tests clear it between steps, and hooks that outlive a window are put back.
class FrmSalesPhrmIWindowTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        // When the base SetUp has skipped the test, control still comes back here, and the
        // settings below must not be written.
        if (IsSkipped())
            return;
        KeyFilter::install();
        // The form options are taken up when a window opens, so a test that wants others sets them
        // before its openWindow call.
        setFormString(options({{4, '1'}, {20, '1'}}));
        // The company's customisation is tried on its own.
        set().execute(QStringLiteral("DELETE FROM FormDef2"));
    }

    // The window as the menu item opens it, shown and active.
    // A saved retail cash bill of the counter customer, number 1.
    long long addRetailBill()
    {
        // Fields not set here keep the fixture's defaults, such as number 1 and two lines. The
        // bill is booked to cash account 1, while shop is the customer the window shows as its
        // party.
        Bill b;
        b.docId = 210;
        b.pref = QStringLiteral("");
        b.act1Id = 1;
        b.cntId = shop;
        b.grp1Id = 2;
        return addBill(b);
    }

    static void closePopups(QWidget& w) { WindowKeys::closePopups(w); }
    // Types into a field and leaves it with Tab.
    static void type(FrmSalesPhrmI& w, QWidget* field, const QString& text) { WindowKeys::type(w, field, text); }
    // A wholesale window on a new bill.
    std::unique_ptr<FrmSalesPhrmI> newWholesale()
    {
        auto w = openWindow("mnuSalesW1");
        // F8 brings up the question about adding a bill. No answer is queued, so it goes through,
        // and the question is then cleared from rec along with anything else shown so far.
        QTest::keyClick(w.get(), Qt::Key_F8);
        closePopups(*w);
        rec.clear();
        return w;
    }
    long long threeBills()
    {
        // One Bill is used for the three saves with just its number changed, so they share party,
        // date and lines. The first keeps the default number 1, and its id is what the caller
        // gets.
        Bill b;
        b.act1Id = rama;
        const long long first = addBill(b);
        b.no = 2;
        addBill(b);
        b.no = 3;
        addBill(b);
        return first;
    }
    // Edit and delete ask the password; the user types it right.
    struct RightPassword {
        explicit RightPassword(AppState& st)
        {
            KVChkRgt::SetEditPassword(st, QStringLiteral("pass"));
            // The prompt is shared by the whole program and not tied to a window. The one found
            // here is kept so that it can be put back.
            previous =
                KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
        }
        // Runs on the early return of a failed ASSERT as well, so the next test does not inherit
        // this prompt.
        ~RightPassword() { KVChkRgt::SetEditPasswordPrompt(previous); }
        KVChkRgt::PasswordPrompt previous;
    };
    bool shownBox(const QString& text, const QString& title) const
    {
        for (const Msg::Box& b : rec.boxes)
            if (b.text == text && b.title == title)
                return true;
        return false;
    }
};

TEST_P(FrmSalesPhrmIWindowTest, EachKindOpensWithItsCaptionSettingsAndDefaults)
{
    struct Case {
        const char* menu;
        int kind;
        const char* title;
        bool cash;
        bool newBill;
        bool retail;
        bool challanButton;
        bool ticker;
    };
    // Among the four kinds, retail alone opens in cash mode and straight on a new bill. The
    // challan button belongs to the wholesale bill and the purchase return, and the expiry ticker
    // is missing on the purchase return.
    const Case cases[] = {
        {"mnuSalesW1", 93, "Sales invoice Wholesale", false, false, false, true, true},
        {"mnuSalesR1", 210, "Sales Retail - Walk In", true, true, true, false, true},
        {"mnuDCPhrm1", 95, "D.C.", false, false, false, false, true},
        {"mnuPurRetS1", 97, "Purchase Return", false, false, false, true, false},
    };
    setCompanyString(1, options({{18, '9'}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        auto w = openWindow(c.menu);
        EXPECT_EQ(w->intLocalDocId, c.kind);
        EXPECT_EQ(w->pubSalCash, c.retail ? 1 : 0);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(w->optCash->isChecked(), c.cash);
        EXPECT_EQ(w->optCredit->isChecked(), !c.cash);
        EXPECT_EQ(w->state.blnNewDoc, c.newBill);
        EXPECT_EQ(w->lblRateSys->text(), QStringLiteral("Pick rate from general rate definition"));
        EXPECT_EQ(w->state.lngCashActId, 1);
        // The date can be changed while a bill is being added. The browse buttons go the other
        // way: they work while no new bill is open.
        EXPECT_EQ(w->DTPDate->isEnabled(), c.newBill);
        EXPECT_TRUE(w->TxtDocPrefix->isEnabled() || c.newBill);
        EXPECT_FALSE(w->CmdEdit->isEnabled());
        EXPECT_EQ(w->cmdUp->isEnabled(), !c.newBill);
        EXPECT_TRUE(w->CmdCancel->isEnabled());
        // No bill is saved yet, so the new retail bill is offered number 1. The other kinds stay
        // blank until F8.
        EXPECT_EQ(w->TxtDocNo->text(), c.newBill ? QStringLiteral("1") : QString());
        EXPECT_EQ(w->CmbParty->currentText(), c.retail ? QStringLiteral("Cash Account") : QString());
        // The cash accounts are in the party list just while cash is chosen, so account 1 is found
        // in the retail window alone.
        EXPECT_EQ(w->CmbParty->findData(1) >= 0, c.cash);
        EXPECT_EQ(w->CboGdn->currentText(), QStringLiteral("Back Store"));  // first by name
        EXPECT_EQ(w->cboCost->currentText(), QStringLiteral("Annexe"));
        EXPECT_EQ(w->state.intGdnId, 2);
        EXPECT_EQ(w->CboTax->currentText(), QStringLiteral("GST"));
        EXPECT_EQ(w->CmbFrieghtType->currentText(), QStringLiteral("To Pay"));
        EXPECT_EQ(w->CboGdn->isHidden(), c.retail);
        EXPECT_EQ(w->fremDoctor->isHidden(), !c.retail);
        EXPECT_EQ(w->CmdDC->isHidden(), !c.challanButton || c.retail);
        EXPECT_TRUE(w->TxtDcNo->isHidden());
        EXPECT_EQ(w->picExpiring->isHidden(), !c.ticker);
        // Hidden columns keep their place at width 0, so the Col constants fit the four kinds
        // alike.
        EXPECT_EQ(w->columnWidth(ColFreeQty) == 0, c.retail);
        EXPECT_EQ(w->columnWidth(ColDcNo) == 0, c.retail);
        EXPECT_EQ(w->columnWidth(ColDcDate) > 0, true);
        EXPECT_EQ(w->columnHeader(ColDcDate), QStringLiteral("DC Date  "));
        EXPECT_EQ(w->columnWidth(ColPrdId), 0);
        EXPECT_EQ(w->columnWidth(ColTaxRate), 0);  // tax in the footer
        EXPECT_EQ(w->columnHeader(ColAddOnFG), QStringLiteral("Add other"));
        EXPECT_EQ(w->columnHeader(ColTaxRate), QStringLiteral("CGST %"));
        EXPECT_EQ(w->cellText(0, ColSr), QStringLiteral("1"));
        // The purchase return has no ticker, so its speed and its months ahead stay 0. The others
        // start at 125 and 3 months.
        EXPECT_EQ(w->state.iSpeed, c.kind == 97 ? 0 : 125);
        EXPECT_EQ(w->state.iExpMnth, c.kind == 97 ? 0 : 3);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        rec.clear();
    }
}

TEST_P(FrmSalesPhrmIWindowTest, WithoutEntryFormSettingsEveryOpeningAsksWhereTaxGoes)
{
    set().execute(QStringLiteral("DELETE FROM FormDef"));
    // Two kinds are opened one after the other to show that the message is not held back after its
    // first showing.
    for (const char* menu : {"mnuSalesW1", "mnuDCPhrm1"}) {
        auto w = openWindow(menu);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text,
                  QStringLiteral("You had not defined where you want tax, in footer or in products.Please go the menu "
                                 "'Utilities\\Entry Form Settings' and select 'Tax options'"));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
        // With nothing defined the window falls back to tax in the footer: the tax value column is
        // closed and the footer's tax list stays on show.
        EXPECT_EQ(w->columnWidth(ColAddOnFG), 0);
        EXPECT_EQ(w->columnWidth(ColTaxVal), 0);
        EXPECT_FALSE(w->CboTax->isHidden());
        EXPECT_TRUE(w->TxtFGRate->isHidden());
        rec.clear();
    }
}

TEST_P(FrmSalesPhrmIWindowTest, PurchaseReturnTakesTheWholesaleCustomisation)
{
    // Two rows for form 4: the first renames the MRP column, and the second, ending in 0, hides
    // the HSN column. The same rows must reach the purchase return and the wholesale bill but not
    // the challan.
    insertFormControls(set(), {{1, 4, "FG", "FG", "41", " ", "M.R.P.", 1}, {2, 4, "FG", "FG", "3", " ", "HSN", 0}});
    for (const char* menu : {"mnuPurRetS1", "mnuSalesW1", "mnuDCPhrm1"}) {
        SCOPED_TRACE(menu);
        auto w = openWindow(menu);
        const bool applies = QByteArray(menu) != "mnuDCPhrm1";
        EXPECT_EQ(w->columnHeader(ColMrp), applies ? QStringLiteral("M.R.P.") : QStringLiteral("MRP       "));
        EXPECT_EQ(w->columnWidth(ColHsn) == 0, applies);
    }
}

TEST_P(FrmSalesPhrmIWindowTest, FooterCaptionsAreTheWindowsOwnUntilTheCustomisationNamesThem)
{
    // Reads the three named captions, then adds the labels whose text contains "Return", which
    // finds the sale return caption without naming its widget.
    const auto captions = [](const FrmSalesPhrmI& w) {
        QStringList out{w.LblFGT->text(), w.LblFrType->text(), w.LblFrVal->text()};
        for (const QLabel* l : w.findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("Return")))
                out << l->text();
        return out;
    };
    set().execute(QStringLiteral("DELETE FROM FormDef2 WHERE FormDef1Id = 4"));
    // The window is a temporary and is destroyed when this statement ends. That is fine because
    // the captions come back as copied strings.
    EXPECT_EQ(captions(*openWindow("mnuSalesW1")),
              (QStringList{"Free Qty Val", "Frieght Type", "Frieght Value", "Sale Return"}));
    // The factory row of the free-goods label renames it.
    insertFormControls(set(), {{248, 4, "LB", "LblTotFG", " ", "LblFGT", "Free Goods Total", 1}});
    EXPECT_EQ(captions(*openWindow("mnuSalesW1")),
              (QStringList{"Free Goods Total", "Frieght Type", "Frieght Value", "Sale Return"}));
}

TEST_P(FrmSalesPhrmIWindowTest, RetailWithoutCashAccountOpensOnAnEmptyParty)
{
    // Only the account's name is changed and its id stays 1. The window then finds no cash
    // account, so the lookup goes by name, and the cash id is left at 0.
    mst().execute(QStringLiteral("UPDATE ActMst SET ActName = 'Counter Cash' WHERE ActId = 1"));
    auto w = openWindow("mnuSalesR1");
    EXPECT_TRUE(w->state.blnNewDoc);
    EXPECT_EQ(w->state.lngCashActId, 0);
    EXPECT_EQ(w->CmbParty->currentText(), QString());
}

TEST_P(FrmSalesPhrmIWindowTest, CharitySchemeShowsCardHoldersInTheRetailWindow)
{
    set().execute(QStringLiteral("DELETE FROM CharitySet"));
    // The card charge of 2 is read into the window's settings. With the scheme in place the retail
    // window also shows the card holder labels, which follow the party chosen.
    TestCharityScheme(st()).id(1).discReq(QStringLiteral("1")).cardCharge(2).otherCharge(3).insert();
    auto w = openWindow("mnuSalesR1");
    EXPECT_EQ(w->settings.dblSerChargeCard, 2);
    EXPECT_FALSE(w->LblCardHolder->isHidden());
    EXPECT_FALSE(w->Label8->isHidden());
    EXPECT_FALSE(w->Label12->isHidden());
    EXPECT_EQ(w->LblCustSaving->text(), QStringLiteral("0"));
    type(*w, w->TxtParty, QStringLiteral("RAMA"));
    EXPECT_EQ(w->LblCardHolder->text(), QStringLiteral("CARD HOLDER"));
    type(*w, w->CmbParty, QStringLiteral("Counter Customer"));
    EXPECT_EQ(w->LblCardHolder->text(), QStringLiteral("GENERAL"));
    // The same scheme is still in the database, so the labels stay hidden here because of the kind
    // of window.
    auto ws = openWindow("mnuSalesW1");
    EXPECT_TRUE(ws->LblCardHolder->isHidden());
    EXPECT_TRUE(ws->Label12->isHidden());
}

TEST_P(FrmSalesPhrmIWindowTest, ComputerDefaultsChooseGodownAndCostCentre)
{
    // The computer name is stored in small letters with a blank at either end and must still match
    // this machine. The row then wins over the defaults, which would be Back Store and Annexe as
    // the first by name.
    TestLocalCost(st())
        .id(1)
        .computer(QStringLiteral(" %1 ").arg(QSysInfo::machineHostName().toLower()))
        .gdnId(1)
        .costId(1)
        .insert();
    auto w = openWindow("mnuSalesW1");
    EXPECT_EQ(w->CboGdn->currentText(), QStringLiteral("Main Godown"));
    EXPECT_EQ(w->cboCost->currentText(), QStringLiteral("Main Cost Centre"));
    EXPECT_EQ(w->state.intGdnId, 1);
    EXPECT_EQ(w->state.ids.gdnId, 1);
}

TEST_P(FrmSalesPhrmIWindowTest, AcceptedHeaderFieldsFillTheirPartners)
{
    auto w = newWholesale();
    // The code and the name of a party fill each other: the code typed in small letters brings the
    // name, and further down the name brings the code back.
    type(*w, w->TxtParty, QStringLiteral("rama"));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("RAMA MEDICALS"));
    EXPECT_EQ(w->state.ids.partyId, rama);
    EXPECT_EQ(w->state.intPartyType, 3);
    type(*w, w->CmbParty, QStringLiteral("rama medicals"));
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("RAMA"));
    EXPECT_EQ(w->state.intGrpRateKind, 2);
    EXPECT_EQ(w->CboArea->currentText(), QStringLiteral("South"));  // the party's area
    type(*w, w->TxtSalCode, QStringLiteral("sm1"));
    EXPECT_EQ(w->CboSalName->currentText(), QStringLiteral("RAVI KUMAR"));
    // An emptied name has to clear its code and its id too, or the bill would still be saved with
    // a salesman who is no longer on screen.
    type(*w, w->CboSalName, QString());
    EXPECT_EQ(w->TxtSalCode->text(), QString());
    EXPECT_EQ(w->state.ids.salesmanId, 0);
    // A salesman typed by name as the party is accepted: his group type fits.
    type(*w, w->CmbParty, QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("SM1"));
    // With only the starting line a new godown is taken without asking.
    type(*w, w->CboGdn, QStringLiteral("main godown"));
    EXPECT_EQ(w->state.intGdnId, 1);
    EXPECT_EQ(w->state.ids.gdnId, 1);
    // Cash offers the cash accounts; credit takes them away again.
    w->optCash->click();
    EXPECT_GE(w->CmbParty->findData(1), 0);
    EXPECT_EQ(w->TxtParty->text(), QString());
    w->optCredit->click();
    EXPECT_LT(w->CmbParty->findData(1), 0);
    // The party was cleared by the switch to cash. It is entered again so that the next step has
    // something to lose if passing the number field reset the bill.
    type(*w, w->CmbParty, QStringLiteral("RAVI KUMAR"));
    // Passing through the number again neither asks nor clears the bill.
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    EXPECT_TRUE(w->state.blnNewDoc);
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("RAVI KUMAR"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(FrmSalesPhrmIWindowTest, DueDaysAndDueDateFollowEachOther)
{
    auto w = newWholesale();
    w->DTPDate->setDate(QDate(2026, 5, 10));
    type(*w, w->TxtDueDays, QStringLiteral("0"));
    // With 0 days the bill is due on its own date. With 10 days, 10 May becomes 20 May.
    EXPECT_EQ(w->DTPDueDate->date(), QDate(2026, 5, 10));
    type(*w, w->TxtDueDays, QStringLiteral("10"));
    EXPECT_EQ(w->DTPDueDate->date(), QDate(2026, 5, 20));
    // A date before the year moves to its first day with the clamp's message.
    w->DTPDate->setDate(QDate(2026, 2, 1));
    w->DTPDate->setFocus();
    // Setting the date in code does not move it. Leaving the field with Return does: 1 February
    // 2026 lies before the year, so it becomes 1 April, and the 10 due days still in the field
    // make the due date 11 April.
    QTest::keyClick(w->DTPDate, Qt::Key_Return);
    EXPECT_EQ(w->DTPDate->date(), QDate(2026, 4, 1));
    EXPECT_EQ(w->DTPDueDate->date(), QDate(2026, 4, 11));
    ASSERT_FALSE(rec.boxes.empty());
    EXPECT_TRUE(rec.boxes[0].text.startsWith(QStringLiteral("Date is ealier than the selected financial year.")));
}

TEST_P(FrmSalesPhrmIWindowTest, TaxCaptionsFollowTheDate)
{
    auto w = newWholesale();
    // The two dates stand on either side of the change to GST on 1 July 2017. The last day before
    // it still shows the old tax captions and the tax type column, and a day later the captions
    // read CGST and that column is closed.
    w->DTPDate->setDate(QDate(2017, 6, 30));
    EXPECT_EQ(w->columnHeader(ColTaxRate), QStringLiteral("TAX %"));
    EXPECT_EQ(w->columnHeader(ColTaxVal), QStringLiteral("TAX Val"));
    EXPECT_GT(w->columnWidth(ColTaxType), 0);
    w->DTPDate->setDate(QDate(2017, 7, 1));
    EXPECT_EQ(w->columnHeader(ColTaxRate), QStringLiteral("CGST %"));
    EXPECT_EQ(w->columnHeader(ColTaxVal), QStringLiteral("CGST Val"));
    EXPECT_EQ(w->columnWidth(ColTaxType), 0);
}

TEST_P(FrmSalesPhrmIWindowTest, TypedNumberShowsTheSavedBill)
{
    Bill b;
    b.act1Id = rama;
    const long long spId = addBill(b);
    auto w = openWindow("mnuSalesW1");
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("WS"));
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    // The bill is looked up by kind, prefix and number, and from here on the window knows it by
    // its row id. Leaving the number field is what starts the lookup.
    EXPECT_EQ(w->state.lngTrnId, spId);
    EXPECT_EQ(w->state.lngTemp, spId);
    EXPECT_FALSE(w->state.blnNewDoc);
    EXPECT_EQ(w->DTPDate->date(), QDate(2026, 5, 10));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("RAMA MEDICALS"));
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("RAMA"));
    EXPECT_EQ(w->CboGdn->currentText(), QStringLiteral("Back Store"));
    EXPECT_EQ(w->cboCost->currentText(), QStringLiteral("Annexe"));
    EXPECT_EQ(w->CboArea->currentText(), QStringLiteral("South"));
    EXPECT_EQ(w->TxtSalCode->text(), QStringLiteral("SM1"));
    EXPECT_EQ(w->CboSalName->currentText(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(w->TxtDueDays->text(), QStringLiteral("15"));
    // The saved 15 due days counted from 10 May give 25 May.
    EXPECT_EQ(w->DTPDueDate->date(), QDate(2026, 5, 25));
    EXPECT_EQ(w->CmbFrieghtType->currentText(), QStringLiteral("To Pay"));
    EXPECT_EQ(w->TxtFrieghtValue->text(), QStringLiteral("120.00"));
    EXPECT_EQ(w->CboTax->currentText(), QStringLiteral("CST"));
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("10.50"));
    // The rounding is worked out again from the lines (the company rounds to
    // the paisa).
    EXPECT_EQ(w->LblRound->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->TxtDcNo->text(), QStringLiteral("DC-7"));
    EXPECT_EQ(w->txtOrderNo->text(), QStringLiteral("PO-11"));
    EXPECT_EQ(w->txtRmk->text(), QStringLiteral("first bill"));
    EXPECT_EQ(w->cmbTrptMode->currentText(), QStringLiteral("Rail"));
    EXPECT_EQ(w->TextVehNO->text(), QStringLiteral("MH12AB1234"));
    EXPECT_TRUE(w->ChkUpStk->isChecked());
    EXPECT_EQ(w->lblMsg->text(), QStringLiteral("Not transfered to server."));
    EXPECT_EQ(w->cellText(0, ColName), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(w->cellText(1, ColBatch), QStringLiteral("B2"));
    EXPECT_EQ(w->cellText(1, ColQty), QStringLiteral("20"));
    // The bill has two lines, so the third row is the empty entry row. It already carries its
    // serial number but has no product.
    EXPECT_EQ(w->cellText(2, ColSr), QStringLiteral("3"));
    EXPECT_EQ(w->cellText(2, ColName), QString());
    EXPECT_GT(w->state.links.file1Id, 0);
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    EXPECT_TRUE(w->CmdDelete->isEnabled());
    EXPECT_TRUE(w->cmdPrint->isEnabled());
    // The grid is enabled on a wholesale bill that is just being shown, while the prefix and the
    // date wait for Edit.
    EXPECT_TRUE(w->Fg->isEnabled());
    EXPECT_FALSE(w->TxtDocPrefix->isEnabled());
    EXPECT_FALSE(w->DTPDate->isEnabled());
}

TEST_P(FrmSalesPhrmIWindowTest, BillWithItsReturnHoldsATemporaryCopy)
{
    Bill b;
    b.act1Id = rama;
    b.linkId = 50;
    addBill(b);
    b.no = 2;
    b.linkId = 60;
    addBill(b);
    auto w = openWindow("mnuSalesW1");
    QList<std::pair<long long, long long>> asked;
    // Stands in for the copying of a return and notes what it was asked. It answers with an id
    // worked out from the link, 900 + 50 = 950 for the first bill, so a mix-up between two bills
    // would show in the number.
    w->copyReturn = [&](long long linkId, long long spIdTemp) {
        asked.append({linkId, spIdTemp});
        return FrmSalesPhrmI::ReturnCopy{900 + linkId, 75.5};
    };
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    EXPECT_EQ(w->state.lngSpIdTemp, 950);
    EXPECT_EQ(w->lblSalRtrn->text(), QStringLiteral("75.50"));
    // The next bill gets its own return, not the one held for the first.
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    ASSERT_EQ(asked.size(), 2);
    // The second figure is the copy held at the time of the call. It must be 0 for both bills: 950
    // in the second pair would mean the first bill's return was still held when the next one
    // loaded.
    EXPECT_EQ(asked[0], std::make_pair(50LL, 0LL));
    EXPECT_EQ(asked[1], std::make_pair(60LL, 0LL));
    EXPECT_EQ(w->state.lngSpIdTemp, 960);
}

TEST_P(FrmSalesPhrmIWindowTest, DrillDownShowsTheBillInDocumentView)
{
    for (int kind : {93, 210}) {
        SCOPED_TRACE(kind);
        Bill b;
        b.docId = kind;
        b.act1Id = rama;
        const long long spId = addBill(b);
        // Another window opens a bill this way, by id and without typing a number. The kind and
        // the cash flag travel in the request, and the constructor loads the bill, so the window
        // can be checked without being shown.
        OpenRequest req;
        req.docId = kind;
        req.openId = spId;
        req.args.insert(QStringLiteral("pubSalCash"), kind == 210 ? 1 : 0);
        std::unique_ptr<FrmSalesPhrmI> w(new FrmSalesPhrmI(st(), req));
        EXPECT_EQ(w->state.lngTrnId, spId);
        EXPECT_FALSE(w->state.blnNewDoc);
        EXPECT_TRUE(w->CmdEdit->isEnabled());
        EXPECT_FALSE(w->DTPDate->isEnabled());
        EXPECT_EQ(w->cellText(1, ColCode), QStringLiteral("AMX"));
    }
    // A document without lines leaves the window blank.
    Bill empty;
    empty.no = 7;
    empty.lines = 0;
    // The header alone is saved here. The id is valid, yet the window refuses to take it as its
    // bill and keeps its own id at 0.
    const long long emptyId = addBill(empty);
    OpenRequest req;
    req.docId = 93;
    req.openId = emptyId;
    FrmSalesPhrmI w(st(), req);
    EXPECT_EQ(w.state.lngTrnId, 0);
    EXPECT_EQ(w.TxtDocNo->text(), QString());
}

TEST_P(FrmSalesPhrmIWindowTest, OtherTaxSettingsAreToldOnce)
{
    Bill b;
    b.act1Id = rama;
    // A tax setting on the lines that differs from the one in force sets off the notice when the
    // bill is shown.
    b.lineTax = 3;
    addBill(b);
    auto w = openWindow("mnuSalesW1");
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, MsgOtherSettings);
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    // The flag is put down once the notice has been shown, which is what keeps it from coming up a
    // second time for the same bill.
    EXPECT_FALSE(w->state.blnOtherSettings);
}

TEST_P(FrmSalesPhrmIWindowTest, NewAsksToAddAndNoLeavesTheWindowAsItWas)
{
    auto w = openWindow("mnuSalesW1");
    // Queued answers are used up by the next boxes. This No meets the question that F8 asks, and
    // nothing on the window may change.
    rec.answers.push_back(Msg::No);
    QTest::keyClick(w.get(), Qt::Key_F8);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Do you want to add new Sales bill?"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Question"));
    EXPECT_FALSE(w->state.blnNewDoc);
    EXPECT_EQ(w->TxtDocNo->text(), QString());
    EXPECT_FALSE(w->DTPDate->isEnabled());

    rec.clear();
    // No answer is queued this time, so the question is passed and the bill begins with number 1.
    QTest::keyClick(w.get(), Qt::Key_F8);
    EXPECT_TRUE(w->state.blnNewDoc);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->DTPDate->isEnabled());
    EXPECT_TRUE(w->CmdsavePrint->isEnabled());
    // While a bill is being added, New, Search and the browse buttons are off, since each of them
    // would put another bill in place of the unsaved one.
    EXPECT_FALSE(w->CmdNew->isEnabled());
    EXPECT_FALSE(w->CmdSearch->isEnabled());
    EXPECT_FALSE(w->cmdUp->isEnabled());
    // F2 with Edit disabled does nothing.
    rec.clear();
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(w->state.blnNewDoc);

    // Cancel on a wholesale window drops the bill and leaves the window blank, ready for New or
    // Search. The retail window behaves differently, as the next test shows.
    QTest::keyClick(w.get(), Qt::Key_F7);
    EXPECT_FALSE(w->state.blnNewDoc);
    EXPECT_EQ(w->TxtDocNo->text(), QString());
    EXPECT_FALSE(w->DTPDate->isEnabled());
    EXPECT_TRUE(w->CmdNew->isEnabled());
    EXPECT_TRUE(w->CmdSearch->isEnabled());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales invoice Wholesale"));
}

TEST_P(FrmSalesPhrmIWindowTest, RetailCancelReturnsToANewBill)
{
    auto w = openWindow("mnuSalesR1");
    // A retail window has no blank state to go back to. Cancel starts the next bill at once and
    // asks nothing, and Search stays enabled there.
    QTest::keyClick(w.get(), Qt::Key_F7);
    EXPECT_TRUE(w->state.blnNewDoc);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Bill/ Invoice - Walk In"));
    EXPECT_TRUE(w->CmdSearch->isEnabled());
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(FrmSalesPhrmIWindowTest, EditAsksThePasswordAndOpensTheFields)
{
    threeBills();
    KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
    QString typed = QStringLiteral("wrong");
    // The prompt reads typed by reference, so the test changes what the user enters between the
    // two F2 presses without installing another prompt.
    KVChkRgt::PasswordPrompt previous =
        KVChkRgt::SetEditPasswordPrompt([&typed]() -> std::optional<QString> { return typed; });
    auto w = openWindow("mnuSalesW1");
    type(*w, w->TxtDocNo, QStringLiteral("2"));
    QTest::keyClick(w.get(), Qt::Key_F2);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Sorry your passward for Edit / Delete is not correct!"));
    EXPECT_FALSE(w->DTPDate->isEnabled());
    rec.clear();
    typed = QStringLiteral("pass");
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(w->DTPDate->isEnabled());
    // The number is locked during an edit, since typing another one would load a different bill
    // over the changes.
    EXPECT_FALSE(w->TxtDocNo->isEnabled());
    EXPECT_FALSE(w->CmdNew->isEnabled());
    EXPECT_FALSE(w->cmdUp->isEnabled());
    EXPECT_TRUE(w->ChkUpStk->isEnabled());
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    EXPECT_FALSE(w->state.blnNewDoc);

    // With products on the grid a new godown asks before it empties the grid.
    rec.answers.push_back(Msg::No);
    type(*w, w->CboGdn, QStringLiteral("Main Godown"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Changing godown will remove all selected products.Do You want to "
                                                "proceed?"));
    // Two products and the entry row make 3. Answering No must leave them as they are.
    EXPECT_EQ(w->state.lines.size(), 3);
    rec.clear();
    rec.answers.push_back(Msg::Yes);
    type(*w, w->CboGdn, QStringLiteral("Main Godown"));
    EXPECT_EQ(w->state.intGdnId, 1);
    // After Yes just the entry row is left, numbered from 1 again. The products go because batches
    // belong to a godown.
    EXPECT_EQ(w->state.lines.size(), 1);
    EXPECT_EQ(w->cellText(0, ColSr), QStringLiteral("1"));
    KVChkRgt::SetEditPasswordPrompt(previous);
}

TEST_P(FrmSalesPhrmIWindowTest, EditOfAChallanMadeBillKeepsStockUpdating)
{
    Bill b;
    b.act1Id = rama;
    const long long spId = addBill(b);
    // DCGRN names the challan a bill was made from. The window reads it into linkDocId, and Edit
    // then leaves the stock tick locked, whereas on an ordinary bill it can be changed.
    yr().execute(QStringLiteral("UPDATE SP SET DCGRN = 5 WHERE SPId = ?"), {spId});
    KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
    KVChkRgt::PasswordPrompt previous =
        KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
    auto w = openWindow("mnuSalesW1");
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    EXPECT_EQ(w->state.ids.linkDocId, 5);
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_TRUE(w->DTPDate->isEnabled());
    EXPECT_FALSE(w->ChkUpStk->isEnabled());
    KVChkRgt::SetEditPasswordPrompt(previous);
}

TEST_P(FrmSalesPhrmIWindowTest, RetailBillTypedByNumberIsLocked)
{
    addRetailBill();
    auto w = openWindow("mnuSalesR1");
    // Bill 1 is already saved, so the window opens on number 2. Typing 1 leaves the new bill and
    // shows the saved one.
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("Counter Customer"));
    EXPECT_TRUE(w->optCash->isChecked());
    // A retail bill that is only shown has its grid, party and both save buttons locked, which is
    // stricter than the wholesale window. Edit is the way in.
    for (QWidget* f : std::initializer_list<QWidget*>{w->CmbParty, w->TxtParty, w->Fg, w->DTPDate, w->TxtDocNo,
                                                      w->CmdSave, w->CmdsavePrint, w->cmdSalRtrn, w->optCash})
        EXPECT_FALSE(f->isEnabled()) << f->objectName().toStdString();
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    // Search cancelled with no bill on screen puts the window back on a new bill.
    QTest::keyClick(w.get(), Qt::Key_F7);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->state.blnNewDoc);
    // A search that returns 0 was cancelled. There is no saved bill on screen to stay on, so the
    // window goes back to its new bill 2.
    w->searchDoc = [](int) { return 0LL; };
    QTest::keyClick(w.get(), Qt::Key_F9);
    EXPECT_TRUE(w->state.blnNewDoc);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
}

TEST_P(FrmSalesPhrmIWindowTest, SearchShowsThePickedBill)
{
    threeBills();
    auto w = openWindow("mnuSalesW1");
    const long long third = FindDoc(st(), 93, QStringLiteral("WS"), 3);
    int kindAsked = 0;
    // Takes the place of the search dialog. It notes the kind of document it was opened for and
    // returns the id of bill 3 as if the user had picked it.
    w->searchDoc = [&](int docId) {
        kindAsked = docId;
        return third;
    };
    QTest::keyClick(w.get(), Qt::Key_F9);
    EXPECT_EQ(kindAsked, 93);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("3"));
    EXPECT_FALSE(w->TxtDocPrefix->isEnabled());
    // Cancelled, the bill on screen stays.
    w->searchDoc = [](int) { return 0LL; };
    QTest::keyClick(w.get(), Qt::Key_F9);
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("3"));
    EXPECT_EQ(w->state.lngTrnId, third);
}

// --- footer, delete, patient, ticker, export, e-way bill, import

// Keys into a footer field after what it holds (nothing cleared), then Tab.
static void typeFooter(QLineEdit* field, const QString& keys, bool replace)
{
    field->setFocus();
    // Lets the work that follows a focus change finish first, so that it cannot undo the cursor or
    // selection set below.
    QCoreApplication::processEvents();
    if (replace) {
        // The old text is removed with a real key press. Text set in code does not count as an
        // edit in the footer, and the bill would not be worked out again.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        field->end(false);
    }
    QTest::keyClicks(field, keys);
    QTest::keyClick(field, Qt::Key_Tab);
}

TEST_P(FrmSalesPhrmIWindowTest, FooterKeysRecalculateTheBill)
{
    RightPassword password(st());
    // The fixture bill: lines 210 + 440, MRP 900, free goods 43; footer
    // discount 2% 10.50, tax 25, add other 1% 3, less other 0.5% 1.50.
    struct Case {
        const char* field;
        const char* keys;
        bool replace;
        const char* fieldAfter;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // In the first case 10 % of 650.00 is 65.00, which leaves 585.00. Add other is 1 % of that,
    // 5.85, and less other 0.5 % of 590.85, 2.95. With the tax of 25.00 the net is 650.00 - 65.00
    // + 5.85 - 2.95 + 25.00 = 612.90. The order matters, as each step builds on the one before,
    // and the tax is not part of the base for either rate.
    const Case cases[] = {
        {"txtDiscRate",
         "10",
         true,
         "10.00",
         {{"TxtDiscVal", "65.00"}, {"TxtAOVal", "5.85"}, {"TxtLOVal", "2.95"}, {"LblNet", "612.90"}}},
        {"TxtAOVal", "13", true, "13.00", {{"TxtAORate", "2.03"}, {"TxtDiscVal", "10.50"}, {"LblNet", "676.00"}}},
        {"TxtSTaxVal", "40", true, "40.00", {{"LblNet", "681.00"}, {"LblRndNet", "681.00"}, {"LblRound", "0.00"}}},
        // Letters are dropped and the bill stays as it was.
        {"TxtLOVal", "ab", false, "1.50", {{"LblNet", "666.00"}, {"TxtLORate", "0.50"}}},
        // A full stop, a slash and digits pass.
        {"TxtLOVal", "/", false, "1.50/", {{"LblNet", "666.00"}}},
    };
    Bill b;
    b.act1Id = rama;
    addBill(b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + std::string(" ") + c.keys);
        auto w = openWindow("mnuSalesW1");
        // A fresh window and a fresh edit for each case, so that the figures typed in one case do
        // not carry into the next. Nothing is saved in between.
        type(*w, w->TxtDocNo, QStringLiteral("1"));
        QTest::keyClick(w.get(), Qt::Key_F2);
        ASSERT_TRUE(w->TxtDiscRate->isEnabled());
        EXPECT_EQ(w->LblGross->text(), QStringLiteral("650.00"));
        // From the saved values: 650.00 - 10.50 + 3.00 - 1.50 + 25.00 = 666.00.
        EXPECT_EQ(w->LblNet->text(), QStringLiteral("666.00"));
        auto* field = w->findChild<QLineEdit*>(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        typeFooter(field, QString::fromLatin1(c.keys), c.replace);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.fieldAfter));
        // A typed value works back to its rate. In the second case 13.00 on 639.50, the gross less
        // the discount, is 2.03 %, and the net rises by 10.00 to 676.00. Discount and less other
        // keep their values.
        for (const auto& [name, text] : c.expected) {
            QWidget* shown = w->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(shown, nullptr) << name;
            // The figures are shown partly in labels and partly in line edits, so the text is read
            // through whichever type the widget turns out to be.
            const QString value = qobject_cast<QLabel*>(shown) ? qobject_cast<QLabel*>(shown)->text()
                                                               : qobject_cast<QLineEdit*>(shown)->text();
            EXPECT_EQ(value, QString::fromLatin1(text)) << name;
        }
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    }
}

TEST_P(FrmSalesPhrmIWindowTest, FooterFieldsLeftWithoutTheirKeysOnlyReformat)
{
    RightPassword password(st());
    Bill b;
    b.act1Id = rama;
    addBill(b);
    auto w = openWindow("mnuSalesW1");
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    QTest::keyClick(w.get(), Qt::Key_F2);
    // Another routine changed the rate; passing through does not take it in.
    w->TxtLORate->setText(QStringLiteral("7"));
    w->TxtLORate->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(w->TxtLORate, Qt::Key_Tab);
    EXPECT_EQ(w->TxtLORate->text(), QStringLiteral("7.00"));
    EXPECT_EQ(w->TxtLOVal->text(), QStringLiteral("1.50"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("666.00"));
    // Leaving the tax type works out the values from their rates.
    w->CboTax->setFocus();
    QCoreApplication::processEvents();
    closePopups(*w);
    // Leaving the tax list takes the rates as they now stand, the 7 included. Discount is 2 % of
    // 650.00 = 13.00, add other 1 % of 637.00 = 6.37 and less other 7 % of 643.37 = 45.04. The tax
    // stays at 25.00, so the net is 623.33.
    QTest::keyClick(w->CboTax, Qt::Key_Tab);
    closePopups(*w);
    EXPECT_EQ(w->intFtrEdit, -1);
    EXPECT_EQ(w->TxtDiscVal->text(), QStringLiteral("13.00"));
    EXPECT_EQ(w->TxtAOVal->text(), QStringLiteral("6.37"));
    EXPECT_EQ(w->TxtLOVal->text(), QStringLiteral("45.04"));
    EXPECT_EQ(w->TxtSTaxVal->text(), QStringLiteral("25.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("623.33"));

    // With no lines the value fields take no keys.
    auto fresh = newWholesale();
    typeFooter(fresh->TxtDiscVal, QStringLiteral("5"), false);
    EXPECT_EQ(fresh->TxtDiscVal->text(), QString());
    EXPECT_EQ(fresh->LblNet->text(), QString());
}

TEST_P(FrmSalesPhrmIWindowTest, InBillReturnComesOffTheNetOnce)
{
    Bill b;
    b.act1Id = rama;
    b.linkId = 50;
    addBill(b);
    auto w = openWindow("mnuSalesW1");
    w->copyReturn = [](long long linkId, long long) { return FrmSalesPhrmI::ReturnCopy{900 + linkId, 75.5}; };
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    EXPECT_EQ(w->lblSalRtrn->text(), QStringLiteral("75.50"));
    // The bill comes to 666.00 before its return, and 666.00 - 75.50 = 590.50. Were the return
    // taken off both on loading and on working out the totals, it would read 515.00.
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("590.50"));
    EXPECT_EQ(w->LblRndNet->text(), QStringLiteral("590.50"));
    EXPECT_EQ(w->cellText(0, ColTotAmount), QStringLiteral("210.00"));
    EXPECT_EQ(w->lblQty->text(), QStringLiteral("30.00"));
    // Both lines have an MRP of 30, so 10 and 20 units make 300 + 600 = 900.
    EXPECT_EQ(w->LblTotMRP->text(), QStringLiteral("900.00"));
    // Without a tax base saved the free goods are valued at the MRP: 1 x 30
    // on each line.
    EXPECT_EQ(w->LblTotFG->text(), QStringLiteral("60.00"));
    // The figures shown are the ones the bill keeps for the save.
    EXPECT_DOUBLE_EQ(w->state.totals.net, 590.5);
    EXPECT_DOUBLE_EQ(w->state.totals.roundedNet, 590.5);
    EXPECT_DOUBLE_EQ(w->state.totals.salesReturn, 75.5);
    // The return is held in a field of its own but counts with the less other amount: 1.50 + 75.50
    // = 77.00.
    EXPECT_DOUBLE_EQ(w->state.totals.lessOtherTotal(), 1.5 + 75.5);
}

TEST_P(FrmSalesPhrmIWindowTest, ReturnPrintShowsTheYearsInBillReturns)
{
    Bill b;
    b.act1Id = rama;
    b.cntId = rama;
    addBill(b);
    // The same Bill is saved again as an in-bill return, kind 96, with number 7 and one line.
    // Since the two share party and first product, the report has to tell them apart by kind.
    b.docId = 96;
    b.no = 7;
    b.lines = 1;
    addBill(b);
    st().gstrCompName = QStringLiteral("Korvane Medicos");
    st().gstrCompPhone = QStringLiteral("020-2555");
    std::shared_ptr<const ReportDocument> shown;
    QString reportFile;
    QMap<int, QString> formulas;
    // Catches the report before it is shown and keeps its document, file name and formulas. The
    // presenter is shared by the program and this one refers to local variables.
    ReportRequest::Presenter previous =
        ReportRequest::setPresenter([&](std::shared_ptr<const ReportDocument> doc, const ReportRequest& r) {
            shown = std::move(doc);
            reportFile = r.reportFileName();
            formulas = r.formulas();
        });
    auto w = newWholesale();
    EXPECT_EQ(w->cmdSalesRtnRpt->text(), QStringLiteral("Sales Return Print"));
    ASSERT_TRUE(w->cmdSalesRtnRpt->isEnabled());
    EXPECT_EQ(w->cmdSalesRtnRpt->isVisible(), w->cmdSalRtrn->isVisible());
    w->DTPDate->setDate(QDate(2026, 5, 10));
    w->cmdSalesRtnRpt->setFocus();
    QTest::keyClick(w->cmdSalesRtnRpt, Qt::Key_Return);
    // Put back ahead of the checks, so that a failed ASSERT cannot leave a presenter behind that
    // points at variables which are gone.
    ReportRequest::setPresenter(std::move(previous));
    ASSERT_TRUE(shown) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(reportFile, QStringLiteral("\\RptPhSalReturnNew.rpt"));
    EXPECT_EQ(formulas.value(1), QStringLiteral("CompName= 'Korvane Medicos'"));
    EXPECT_EQ(formulas.value(6), QStringLiteral("CompPhone1= '020-2555'"));
    EXPECT_EQ(formulas.value(7), QStringLiteral("RptTitle = 'Area Wise  Report - from 10/05/2026'"));
    // The date in the title is that of the bill on screen, 10/05/2026, which was set just before
    // the button was pressed.
    const QString text = shown->text();
    EXPECT_TRUE(text.contains(QStringLiteral("Area Wise  Report - from 10/05/2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Return No. WS7"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PARACETAMOL 500")));
    EXPECT_FALSE(text.contains(QStringLiteral("WS1"))) << "a bill is not a return";
    EXPECT_FALSE(text.contains(QStringLiteral("B2"))) << "the bill's second line";
}

TEST_P(FrmSalesPhrmIWindowTest, UnitAndTaxTypeListsChangeTheLineAndTheBill)
{
    RightPassword password(st());
    Bill b;
    b.act1Id = rama;
    addBill(b);
    TestUnit(st()).id(5).name(QStringLiteral("Box")).shortName(QStringLiteral("BOX")).insert();

    mst().execute(QStringLiteral("UPDATE PrdMst SET PrdUnit1Id2 = 5 WHERE PrdId = 101"));
    // One Box holds 10 of unit 2, the strip. Together with the product's second unit set above,
    // this makes Box a choice for product 101 and gives the factor for its rate.
    TestUnitConversion(st()).id(1).prdId(101).fromUnit(5).toUnit(2).factor(10).insert();

    auto w = openWindow("mnuSalesW1");
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    QTest::keyClick(w.get(), Qt::Key_F2);
    w->FillUnitList(101);
    ASSERT_EQ(w->CboUnit1->count(), 2);
    EXPECT_EQ(w->CboUnit1->itemText(0), QStringLiteral("Stp"));
    EXPECT_EQ(w->CboUnit1->itemData(1).toInt(), 5);

    rec.clear();
    w->CboUnit1->setEditText(QStringLiteral("tab"));
    // A unit that is not in the list is refused: the call returns false, names the text as typed,
    // and the line keeps unit 2.
    EXPECT_FALSE(w->CboUnit1_Enter(0));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("The following Unit not found in master.\r\ntab"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Informative message"));
    EXPECT_EQ(w->cellText(0, ColUnitId), QStringLiteral("2"));

    // A box of 10 strips at 20 a strip: 200 a box, the quantity stays 10;
    // the recomputed bill shows the line's new figures.
    rec.clear();
    w->state.lines[0].basRate = 20.0;
    w->state.lines[0].baseUnitId = 2;
    // The blank in front and the small letters do not matter when the unit is looked up.
    w->CboUnit1->setEditText(QStringLiteral(" box"));
    EXPECT_TRUE(w->CboUnit1_Enter(0));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(w->state.lines[0].unit, QStringLiteral("BOX"));
    EXPECT_EQ(w->state.lines[0].unitId.value_or(0), 5);
    EXPECT_EQ(w->state.lines[0].rate.value_or(0), 200);
    EXPECT_EQ(w->state.lines[0].qty.value_or(0), 10);
    // The line now comes to 10 x 200 = 2000 in place of its 210, and with the second line's 440
    // the gross is 2440.
    EXPECT_EQ(w->state.lines[0].totAmount.value_or(0), 2000);
    EXPECT_EQ(w->LblGross->text(), QStringLiteral("2440.00"));
    EXPECT_DOUBLE_EQ(w->state.totals.gross, 2440);

    w->cboTaxType->setCurrentIndex(w->cboTaxType->findText(QStringLiteral("VAT")));
    EXPECT_TRUE(w->cboTaxType_Enter(0));
    EXPECT_EQ(w->state.lines[0].taxCode.value_or(0), 1);
    EXPECT_EQ(w->state.lines[0].taxType.text(), QStringLiteral("VAT"));
}

TEST_P(FrmSalesPhrmIWindowTest, DeleteAsksAndRemovesTheBill)
{
    RightPassword password(st());
    threeBills();
    const long long second = FindDoc(st(), 93, QStringLiteral("WS"), 2);
    // Gives bill 2 a patient row of its own, so the test can see that deleting the bill takes that
    // row too.
    PatientInfo::Save(yr(), second, QDate(2026, 5, 10), {QStringLiteral("ASHA"), QString(), QString(), QString()});
    auto w = openWindow("mnuSalesW1");
    // The first click shows bill 1 and the second bill 2. Going there with the browse button, not
    // by typing, also loads the series that has to be read again after the delete.
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    QTest::mouseClick(w->cmdUp, Qt::LeftButton);
    ASSERT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
    ASSERT_TRUE(w->state.browse.open);
    rec.clear();
    // No must leave the rows in the database and the bill on the screen alike.
    rec.answers.push_back(Msg::No);
    QTest::keyClick(w.get(), Qt::Key_F3);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are you sure to delete this SALE ?"));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Question);
    EXPECT_EQ(yr().value(QStringLiteral("Select count(*) from SPDet where SPId = ?"), {second}).toInt(), 2);
    EXPECT_EQ(w->state.lngTrnId, second);
    EXPECT_EQ(w->cellText(1, ColCode), QStringLiteral("AMX"));

    rec.clear();
    rec.answers.push_back(Msg::Yes);
    QTest::keyClick(w.get(), Qt::Key_F3);
    EXPECT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    // The header, its lines and its patient row have to go together. A line or patient row left
    // behind would point at a bill that no longer exists.
    EXPECT_EQ(yr().value(QStringLiteral("Select count(*) from SP where SPId = ?"), {second}).toInt(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("Select count(*) from SPDet where SPId = ?"), {second}).toInt(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("Select count(*) from PatInfo where SPId = ?"), {second}).toInt(), 0);
    EXPECT_EQ(yr().value(QStringLiteral("Select count(*) from SP")).toInt(), 2);
    EXPECT_EQ(w->state.lngTrnId, 0);
    EXPECT_EQ(w->state.lines.size(), 1);
    EXPECT_EQ(w->TxtDocNo->text(), QString());
    EXPECT_EQ(w->CmbParty->currentText(), QString());
    // The series is read again without the deleted bill.
    EXPECT_TRUE(w->state.browse.open);
    EXPECT_EQ(w->state.browse.rows.size(), 2);
}

TEST_P(FrmSalesPhrmIWindowTest, InvoicedChallanIsNotDeleted)
{
    RightPassword password(st());
    Bill bill;
    bill.act1Id = rama;
    const long long invoice = addBill(bill);
    Bill dc;
    dc.docId = 95;
    dc.pref = QStringLiteral("DC");
    dc.act1Id = rama;
    // The link to the invoice is what marks this challan as billed, and the refusal finds the
    // invoice's number through it.
    dc.linkId = invoice;
    const long long challan = addBill(dc);
    auto w = openWindow("mnuDCPhrm1");
    // The invoice has number 1 as well. The challan window must still find its own document,
    // because the lookup takes kind and prefix into account.
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    ASSERT_EQ(w->state.lngTrnId, challan);
    rec.clear();
    QTest::keyClick(w.get(), Qt::Key_F3);
    // A single box means the refusal came before the question about deleting, so there was no
    // chance to say Yes.
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Invoice No. WS1  is already prepared from this DC, therefore this DC "
                                                "can not be deleted."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    EXPECT_EQ(yr().value(QStringLiteral("Select count(*) from SP where SPId = ?"), {challan}).toInt(), 1);
    EXPECT_EQ(w->state.lngTrnId, challan);
}

TEST_P(FrmSalesPhrmIWindowTest, PatientListsLabelsAndCaption)
{
    Bill b;
    b.docId = 210;
    b.pref = QStringLiteral("");
    b.act1Id = 1;
    b.cntId = shop;
    b.grp1Id = 2;
    const long long first = addBill(b);
    b.no = 2;
    const long long second = addBill(b);
    PatientInfo::Save(
        yr(), first, b.date,
        {QStringLiteral("ASHA"), QStringLiteral("DR RAO"), QStringLiteral("MG Road"), QStringLiteral("Pune")});
    PatientInfo::Save(yr(), second, b.date,
                      {QStringLiteral("BALU"), QStringLiteral("DR RAO"), QStringLiteral("  "), QString()});
    auto w = openWindow("mnuSalesR1");
    QStringList captions;
    for (const char* name : {"lblPatCaption", "lblDrCaption", "Label4", "Label2"}) {
        auto* l = w->fremDoctor->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(l, nullptr) << name;
        EXPECT_TRUE(l->isVisibleTo(w.get())) << name;
        captions << l->text();
    }
    EXPECT_EQ(captions, QStringList({QStringLiteral("Patient Name :"), QStringLiteral("Doctor's Name :"),
                                     QStringLiteral("Address :"), QStringLiteral("City :")}));
    QStringList doctors;
    for (int i = 0; i < w->CboDrName->count(); ++i)
        doctors << w->CboDrName->itemText(i);
    // Both bills name the same doctor and the list shows him once.
    EXPECT_EQ(doctors, QStringList{QStringLiteral("DR RAO")});
    EXPECT_EQ(w->CboPatName->count(), 2);
    // The second bill's address is two blanks, which do not count as an address, so just MG Road
    // is offered.
    EXPECT_EQ(w->cmbAdd1->count(), 1);
    // The last bill's patient is offered first.
    EXPECT_EQ(w->CboPatName->currentText(), QStringLiteral("BALU"));

    type(*w, w->TxtDocNo, QStringLiteral("1"));
    EXPECT_EQ(w->lblDoctor->text(), QStringLiteral("DR RAO"));
    EXPECT_EQ(w->lblPatient->text(), QStringLiteral("ASHA"));
    EXPECT_EQ(w->CboPatName->currentText(), QStringLiteral("ASHA"));
    EXPECT_EQ(w->cmbCity->currentText(), QStringLiteral("Pune"));
    rec.clear();
    // The bill is only being shown, so the label gives a message and opens no dialog. No dialog is
    // scripted here for that reason.
    w->lblDoctor_Click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Presently this bill is not in 'add' or 'edit' mode."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Control message"));

    // A new bill: the patient's name gives the caption, and long names take no more characters.
    QTest::keyClick(w.get(), Qt::Key_F7);
    closePopups(*w);
    ASSERT_TRUE(w->CboPatName->isEnabled());
    type(*w, w->CboPatName, QStringLiteral("KIRAN"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sales Bill\\Invoice - KIRAN"));
    w->CboPatName->setFocus();
    QCoreApplication::processEvents();
    closePopups(*w);
    // At 49 characters another letter is turned away, but Backspace still works, so a full field
    // can be shortened.
    w->CboPatName->setEditText(QString(49, QLatin1Char('A')));
    QTest::keyClick(w->CboPatName->lineEdit(), Qt::Key_B);
    EXPECT_EQ(w->CboPatName->currentText().size(), 49);
    QTest::keyClick(w->CboPatName->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(w->CboPatName->currentText().size(), 48);

    // The save writes the details of its bill.
    w->CboPatName->setEditText(QStringLiteral("  CHARU "));
    w->CboDrName->setEditText(QStringLiteral("DR SEN"));
    // PatSPId decides whose details SavePatInfo writes. Pointing it at the second bill puts CHARU
    // in place of BALU, with the blanks around the name taken off.
    w->state.PatSPId = second;
    w->SavePatInfo();
    PatientInfo::Details d;
    ASSERT_TRUE(PatientInfo::Find(yr(), second, d));
    EXPECT_EQ(d.patName, QStringLiteral("CHARU"));
    EXPECT_EQ(d.drName, QStringLiteral("DR SEN"));
    EXPECT_GT(w->lngSalPatId, 0);
}

// The doctor label opens the patient dialog on the bill on screen: a saved
// bill's row is shown and rewritten at once; a bill not saved yet writes no
// row (one looked up by bill 0 would be a counter customer's). Either way
// the window's boxes take the details, so the bill's save writes the same.
TEST_P(FrmSalesPhrmIWindowTest, TheDoctorLabelEditsTheBillsPatient)
{
    Bill b;
    b.docId = 210;
    b.pref = QStringLiteral("");
    b.act1Id = 1;
    b.cntId = shop;
    b.grp1Id = 2;
    const long long saved = addBill(b);
    const long long row = PatientInfo::Save(
        yr(), saved, b.date,
        {QStringLiteral("ASHA"), QStringLiteral("DR RAO"), QStringLiteral("MG Road"), QStringLiteral("Pune")});
    // A counter customer's patient row, not billed yet.
    TestPatient(st())
        .id(row + 1)
        .spId(0)
        .set(QStringLiteral("CustNo"), 1)
        .name(QStringLiteral(" WALK IN"))
        .doctor(QStringLiteral(" DR X"))
        .insert();
    auto w = openWindow("mnuSalesR1");
    // Cancel puts the retail window on a new bill, which counts as add mode. Without it the doctor
    // label would answer with a message.
    QTest::keyClick(w.get(), Qt::Key_F7);
    closePopups(*w);
    ASSERT_TRUE(w->CmdSave->isEnabled());

    const auto edit = [&](const QString& patient, const QString& shownDoctor) {
        // The script has to be queued before the click, because a modal dialog does not return
        // until it is closed.
        ModalScript dialogs;
        dialogs.next(QStringLiteral("FrmPatInfo"), [&](QDialog& d) {
            auto& p = static_cast<FrmPatInfo&>(d);
            EXPECT_EQ(p.CboDrName->currentText(), shownDoctor);
            EXPECT_TRUE(p.LblSrNo->text().isEmpty());
            p.CboPatName->setEditText(patient);
            p.TxtAdd2->setText(QStringLiteral("Near Temple"));
            QTest::mouseClick(p.cmdSave, Qt::LeftButton);
            // Save stores the details and keeps the dialog open, so Cancel is what ends it. What
            // was saved must survive that Cancel.
            EXPECT_TRUE(p.isVisible());  // Save leaves it open
            QTest::mouseClick(p.cmdCancel, Qt::LeftButton);
        });
        w->lblDoctor_Click();
    };
    const auto patRows = [&] { return yr().value(QStringLiteral("Select count(*) from PatInfo")).toInt(); };

    // The new bill: nothing written, the window's boxes filled.
    edit(QStringLiteral("KIRAN"), QString());
    // The two rows from the setup are still the only ones, and the window holds no patient row id,
    // since nothing was written for the new bill.
    EXPECT_EQ(patRows(), 2);
    EXPECT_EQ(yr().value(QStringLiteral("Select PatName from PatInfo where SPId = 0")).toString(),
              QStringLiteral(" WALK IN"));
    EXPECT_EQ(w->CboPatName->currentText(), QStringLiteral("KIRAN"));
    EXPECT_EQ(w->lngSalPatId, 0);

    // The saved bill: its row shown and rewritten as the dialog stores it.
    w->state.PatSPId = saved;
    edit(QStringLiteral("ASHA K"), QStringLiteral("DR RAO"));
    EXPECT_EQ(patRows(), 2);
    QSqlQuery q = yr().exec(QStringLiteral("Select PatName, DrName, PatAdd2, CustNo, PatInfoId from PatInfo where "
                                           "SPId = ?"),
                            {saved});
    ASSERT_TRUE(q.next());
    // The dialog stores its texts with a blank in front, while the window shows the same name
    // without it.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral(" ASHA K"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral(" DR RAO"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral(" Near Temple"));
    EXPECT_EQ(q.value(3).toInt(), 0);
    // The saved bill keeps the patient row it had: the id is the same and the count above is still
    // 2, so the row was rewritten and not added.
    EXPECT_EQ(w->lngSalPatId, row);
    EXPECT_EQ(w->CboPatName->currentText(), QStringLiteral("ASHA K"));
    EXPECT_EQ(w->lblPatient->text(), QStringLiteral("ASHA K"));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(FrmSalesPhrmIWindowTest, TickerTakesSpeedAndMonthsFromItsDialog)
{
    auto w = openWindow("mnuSalesW1");
    EXPECT_EQ(w->lblExpiring->text(), QStringLiteral("Expiring by"));
    ModalScript dialogs;
    // Plays the settings dialog: 6 months ahead, the fast speed, then OK. It is queued first
    // because the click on the label waits until the dialog closes.
    dialogs.next(QStringLiteral("FrmScrollSet"), [](QDialog& d) {
        auto* months = d.findChild<QLineEdit*>(QStringLiteral("TxtNoMnth"));
        months->setText(QStringLiteral("6"));
        d.findChild<QRadioButton*>(QStringLiteral("OptFast"))->setChecked(true);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
    });
    QTest::mouseClick(w->lblExpiring, Qt::LeftButton);
    // The month name is built in the C locale, so the expected text is the same whatever language
    // the machine is set to.
    EXPECT_EQ(w->lblExpiring->text(),
              QStringLiteral("Expiring By:") +
                  QLocale::c().toString(QDate::currentDate().addMonths(6), QStringLiteral("MMM/yyyy")));
    EXPECT_EQ(w->state.iExpMnth, 6);
    ASSERT_TRUE(w->Timer1->isActive());
    // The fast choice sets 75 ms between steps. The window had started with a speed of 125.
    EXPECT_EQ(w->Timer1->interval(), 75);
    auto* strip = w->findChild<QLabel*>(QStringLiteral("picExpiringText"));
    ASSERT_NE(strip, nullptr);
    // The strip fills while the timer runs and not at the click, so the test waits up to 5 seconds
    // for it. No stock expires in the chosen span, which gives the "No Medicine" text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return strip->text() == QStringLiteral("No Medicine"); }, 5000));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(FrmSalesPhrmIWindowTest, ExportWritesTheBillFile)
{
    Bill b;
    b.act1Id = rama;
    addBill(b);
    auto w = openWindow("mnuSalesW1");
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    const QString chosen = QDir(st().dataFolder).filePath(QStringLiteral("bill12"));
    // Cancelled: nothing is written.
    w->chooseExportFile = [] { return QString(); };
    rec.clear();
    QTest::mouseClick(w->cmdExport, Qt::LeftButton);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_FALSE(QFile::exists(chosen + QStringLiteral(".mdb")));

    w->chooseExportFile = [&] { return chosen; };
    QTest::mouseClick(w->cmdExport, Qt::LeftButton);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Create File..."));
    // The chosen name had no ending, and the export adds .mdb. The file is then read back as an
    // SQLite database in spite of that ending.
    ASSERT_TRUE(QFile::exists(chosen + QStringLiteral(".mdb")));
    ConnectionPtr cn = Connection::openSqliteChecked(chosen + QStringLiteral(".mdb"), false);
    QSqlQuery head = cn->exec(QStringLiteral("Select DocPrefix, DocNo, PartyName, FreeQty from ExportPur"));
    ASSERT_TRUE(head.next());
    EXPECT_EQ(head.value(0).toString(), QStringLiteral("WS"));
    EXPECT_EQ(head.value(1).toInt(), 1);
    EXPECT_EQ(head.value(2).toString(), QStringLiteral("RAMA MEDICALS"));
    // One free unit on each of the two lines makes the header's 2.
    EXPECT_DOUBLE_EQ(head.value(3).toDouble(), 2);
    EXPECT_FALSE(head.next());
    QSqlQuery det =
        cn->exec(QStringLiteral("Select PrdCode, Qty, RgEntNo, TotalAmt from ExportDetails order by ExpDId"));
    QStringList lines;
    while (det.next())
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(det.value(0).toString())
                     .arg(det.value(1).toDouble())
                     .arg(det.value(2).toString())
                     .arg(det.value(3).toDouble());
    // The batch number travels in RgEntNo, so the lines read as code, quantity, batch and total in
    // the order they had on the bill.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("PCM 10 B1 210"), QStringLiteral("AMX 20 B2 440")}));
}

// A batch chosen in the pop-up hands its expiry as the batch rows keep it
// ("31/Mar/2028"): the file carries it as it carries a loaded line's.
TEST_P(FrmSalesPhrmIWindowTest, ExportCarriesTheExpiryOfABatchChosenInThePopUp)
{
    Bill b;
    b.act1Id = rama;
    addBill(b);
    auto w = openWindow("mnuSalesW1");
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    ASSERT_TRUE(w->state.lines[0].isProduct());
    // Written straight into the line, in the form a chosen batch leaves it. The export has to hand
    // over this text in RgPgNo unchanged.
    w->state.lines[0].expiry = QStringLiteral("31/Mar/2028");
    const QString chosen = QDir(st().dataFolder).filePath(QStringLiteral("bill13"));
    w->chooseExportFile = [&] { return chosen; };
    QTest::mouseClick(w->cmdExport, Qt::LeftButton);
    ConnectionPtr cn = Connection::openSqliteChecked(chosen + QStringLiteral(".mdb"), false);
    QSqlQuery det = cn->exec(QStringLiteral("Select RgPgNo from ExportDetails order by ExpDId"));
    ASSERT_TRUE(det.next());
    EXPECT_EQ(det.value(0).toString(), QStringLiteral("31/Mar/2028"));
}

TEST_P(FrmSalesPhrmIWindowTest, EWayBillButtonChecksBeforeWriting)
{
    Bill b;
    b.act1Id = rama;
    const long long spId = addBill(b);
    st().gstrGSTStateCode = QStringLiteral("27");
    st().gstrCompPin = QStringLiteral("411001");
    QList<long long> written;
    // Replaces the writing of the file with a note of the bill's id, so the test can tell whether
    // the checks let the bill through. It is shared by all sales windows and refers to a local
    // list, so it is taken out at the end.
    SalesWindows::setEWayBillWriter([&written](AppState&, long long id) {
        written << id;
        return true;
    });
    struct Case {
        const char* km;
        int mode;  // -1 none chosen
        bool partyDetails;
        QString message;
    };
    // The button checks distance first, then the mode of transport, then the customer's PIN, and
    // stops at the first failure. The failing cases each break one of these, and the last row is
    // the one that passes.
    const Case cases[] = {
        {"0", 1, true, QStringLiteral("Please enter distance in KM.")},
        {"", 1, true, QStringLiteral("Please enter distance in KM.")},
        {"42", -1, true, QStringLiteral("Please select mode of transport.")},
        // A party without a GSTIN may have a file ("URP"); one without a PIN may not.
        {"42", 1, false, QStringLiteral("The PIN code of Customer is not entered. JSON file not generated")},
        {"42", 1, true,
         QStringLiteral("JSON file for E-Way bill GST has been created at location ") +
             QDir::toNativeSeparators(SalesEWayBill::Folder(st()))},
    };
    auto w = openWindow("mnuSalesW1");
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // A case without party details clears the GSTIN and the PIN together. The message speaks
        // of the PIN, since a missing GSTIN does not stop the file.
        mst().execute(QStringLiteral("UPDATE ActDet SET Ext6 = ?, MPin = ? WHERE ActId = ?"),
                      {c.partyDetails ? QStringLiteral("27AAAAA0000A1Z5") : QString(),
                       c.partyDetails ? QStringLiteral("411002") : QString(), rama});
        mst().execute(QStringLiteral("UPDATE ActMst SET GSTStateCode = '27' WHERE ActId = ?"), {rama});
        w->txtKM->setText(QString::fromLatin1(c.km));
        w->cmbTrptMode->setCurrentIndex(c.mode);
        written.clear();
        rec.clear();
        QTest::mouseClick(w->cmdJSON, Qt::LeftButton);
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rec.boxes[0].text, c.message);
        // c is a reference into the table, so comparing addresses picks out the last row, the
        // single case in which the writer may have been called.
        const bool last = &c == &cases[std::size(cases) - 1];
        EXPECT_EQ(written, last ? QList<long long>{spId} : QList<long long>{});
    }
    SalesWindows::setEWayBillWriter({});
}

TEST_P(FrmSalesPhrmIWindowTest, ImportNeedsAPartyAndLoadedLinesCarryTheirBatchBalance)
{
    auto w = newWholesale();
    int imports = 0;
    // Counts how often the file chooser opens and then acts as a user who cancels it. The count
    // stays 0 until a party is chosen, so the party check comes first.
    w->chooseImportFile = [&imports] {
        ++imports;
        return QString();
    };
    QTest::mouseClick(w->cmdImport, Qt::LeftButton);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Please select customer name."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("information message"));
    EXPECT_EQ(imports, 0);
    type(*w, w->CmbParty, QStringLiteral("RAMA MEDICALS"));
    QTest::mouseClick(w->cmdImport, Qt::LeftButton);
    EXPECT_EQ(imports, 1);
    EXPECT_TRUE(rec.boxes.size() == 1u && w->cellText(0, ColPrdId).isEmpty());

    // A workbook's lines go into the grid above the entry row.
    rec.clear();
    w->chooseImportFile = [] { return testDataPath(QStringLiteral("core/lines.xls")); };
    QTest::mouseClick(w->cmdImport, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Importing completed.")});
    EXPECT_EQ(rec.boxes.back().title, QStringLiteral("Information message"));
    EXPECT_EQ(w->cellText(0, ColCode), QStringLiteral("PCM"));
    EXPECT_EQ(w->cellText(0, ColQty), QStringLiteral("10"));
    EXPECT_EQ(w->cellText(1, ColName), QStringLiteral("DOLO-650"));
    EXPECT_TRUE(w->cellText(2, ColPrdId).isEmpty());
    // The imported workbook can still be read cell by cell after the import. An empty address is
    // answered with a message and an empty text.
    EXPECT_EQ(w->ReadExcelCell(QStringLiteral("B3")), QStringLiteral("DOLO"));
    rec.clear();
    EXPECT_TRUE(w->ReadExcelCell(QString()).isEmpty());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Invalid Cell Address")});
    // A file that is no workbook says so and leaves the lines alone.
    rec.clear();
    // A source file serves as something that is certainly no workbook. The two lines imported
    // before must outlast the failed import.
    w->chooseImportFile = [] { return testDataPath(QStringLiteral("core/../WorkbookTest.cpp")); };
    QTest::mouseClick(w->cmdImport, Qt::LeftButton);
    EXPECT_EQ(rec.texts(),
              QStringList{QStringLiteral("Import Qelm List The file is not an Excel workbook (.xls or .xlsx).")});
    EXPECT_TRUE(w->cellText(2, ColPrdId).isEmpty());
    EXPECT_EQ(w->cellText(1, ColName), QStringLiteral("DOLO-650"));

    // Both lines of one batch: each shows the stock with the bill's own
    // quantities and free quantities back in it.
    Bill b;
    b.act1Id = rama;
    const long long spId = addBill(b);
    // Puts both lines on batch B1. The bill itself took 10 + 20 units and 1 + 1 free, and these 32
    // are counted back in on both lines. Otherwise editing the bill would find its own units
    // missing from stock.
    yr().execute(QStringLiteral("UPDATE SPDet SET RgEntNo = 'B1' WHERE SPId = ?"), {spId});
    auto shown = openWindow("mnuSalesW1");
    type(*shown, shown->TxtDocNo, QStringLiteral("1"));
    EXPECT_EQ(shown->cellText(0, ColTotQty), QStringLiteral("32"));
    EXPECT_EQ(shown->cellText(1, ColTotQty), QStringLiteral("32"));
}

TEST_P(FrmSalesPhrmIWindowTest, BatchStockCheckRefusesAnOverIssue)
{
    Bill b;
    b.act1Id = rama;
    addBill(b);
    auto w = openWindow("mnuSalesW1");
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    // An edited line of batch B1 takes 10 and 1 free against 10 in stock.
    SalesLine& line = w->state.lines[0];
    // The line is marked as batch controlled and edited, and its stock is set by hand, so the
    // outcome rests on the quantities alone.
    line.batchControl = true;
    line.edited = true;
    line.available = 10.0;
    rec.clear();
    EXPECT_FALSE(w->CheckBatchStock());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Available stock for Batch B1 in 10 and you are issue 10"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation message"));
    // 10 sold and 1 free need 11. A stock of 10 was refused above, and exactly 11 is enough.
    line.available = 11.0;
    rec.clear();
    EXPECT_TRUE(w->CheckBatchStock());
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(FrmSalesPhrmIWindowTest, RetailBillClearsWhatACashBillDoesNotUse)
{
    addRetailBill();
    auto w = openWindow("mnuSalesR1");
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    // The saved row holds the fixture's 15 due days, tax of 25 and a free unit on both lines. A
    // retail window shows them as 0, whatever the row says.
    EXPECT_EQ(w->TxtDueDays->text(), QStringLiteral("0"));
    EXPECT_EQ(w->TxtSTaxVal->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtDestination->text(), QString());
    EXPECT_EQ(w->CboTax->currentIndex(), -1);
    EXPECT_FALSE(w->ChkUpStk->isChecked());
    EXPECT_EQ(w->cellText(0, ColFreeQty), QStringLiteral("0"));
    EXPECT_EQ(w->cellText(1, ColFreeQty), QStringLiteral("0"));
}

TEST_P(FrmSalesPhrmIWindowTest, RetailCharityChargesAShareOfTheCustomersSaving)
{
    set().execute(QStringLiteral("DELETE FROM CharitySet"));
    TestCharityScheme(st()).id(1).discReq(QStringLiteral("1")).cardCharge(2).otherCharge(10).insert();
    addRetailBill();
    auto w = openWindow("mnuSalesR1");
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    // Full bill at the MRP 300 + 600 = 900; net 650 - 10.50 + 3 - 1.50 = 641
    // (a cash bill has no footer tax): saving 259, charge 10 % = 25.90, so
    // the net is 650 - 10.50 + 25.90 - 1.50 = 663.90.
    EXPECT_EQ(w->TxtAOVal->text(), QStringLiteral("25.9"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("663.90"));
    // The saving shown allows for the charge: 900 - 663.90 = 236.10, where it was 259 before.
    EXPECT_EQ(w->LblCustSaving->text(), QStringLiteral("236.1"));
    EXPECT_EQ(w->lblDispTotMRP->text(), QStringLiteral("900"));
    EXPECT_DOUBLE_EQ(w->state.totals.fields.aoVal, 25.9);
    EXPECT_EQ(w->LblRndNet->text(), LibFun01::FormatAmount(w->state.totals.roundedNet));
}

TEST_P(FrmSalesPhrmIWindowTest, FooterCaptionsHideWithTheirFieldsAndBrowseButtonsShowTriangles)
{
    // Finds a field's caption through the buddy link between label and field, so captions without
    // a name of their own can be checked.
    auto captionOf = [](QWidget* field) -> QLabel* {
        for (QLabel* l : field->parentWidget()->findChildren<QLabel*>())
            if (l->buddy() == field)
                return l;
        return nullptr;
    };
    // '1' puts the tax in the footer and '2' moves it out. The tax caption must vanish together
    // with its list, so that no caption is left beside an empty place.
    for (char taxPos : {'1', '2'}) {
        SCOPED_TRACE(taxPos);
        setFormString(options({{4, taxPos}, {20, '1'}}));
        auto w = openWindow("mnuSalesW1");
        QLabel* tax = captionOf(w->CboTax);
        QLabel* disc = captionOf(w->TxtDiscRate);
        QLabel* net = captionOf(w->LblRndNet);
        ASSERT_TRUE(tax && disc && net);
        EXPECT_EQ(tax->text(), QStringLiteral("Tax"));
        EXPECT_EQ(tax->isVisible(), taxPos == '1');
        EXPECT_EQ(w->CboTax->isVisible(), taxPos == '1');
        EXPECT_TRUE(disc->isVisible());
        EXPECT_EQ(net->text(), QStringLiteral("Net Amount"));
        EXPECT_EQ(w->cmdUp->text(), QStringLiteral("\u25B2"));
        EXPECT_EQ(w->cmdDown->text(), QStringLiteral("\u25BC"));
        rec.clear();
    }
}

TEST_P(FrmSalesPhrmIWindowTest, ALongProductNoteLeavesTheHeaderFieldsWhereTheyAre)
{
    auto w = openWindow("mnuSalesW1");
    w->resize(1240, 640);
    QApplication::processEvents();
    // Both positions are taken after the layout has settled and before the long note arrives,
    // which is what they are compared with.
    const QRect dispDate = w->DTPDispDocDate->geometry();
    const QRect dueDate = w->DTPDueDate->geometry();
    w->picMsg->setText(QStringLiteral("Not found last sales of this product to this party."));
    // Makes the layout work out its positions now. Comparing without this could read the old
    // places and pass for the wrong reason.
    w->layout()->activate();
    QApplication::processEvents();
    EXPECT_EQ(w->DTPDispDocDate->geometry(), dispDate);
    EXPECT_EQ(w->DTPDueDate->geometry(), dueDate);
    EXPECT_GE(w->picMsg->width(), w->picMsg->sizeHint().width()) << "the note is shown whole";
    rec.clear();
}

TEST_P(FrmSalesPhrmIWindowTest, ComingBackToABillInTheMainWindowOffersItsFirstFreeLine)
{
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    auto first = openWindow("mnuSalesW1");
    auto second = openWindow("mnuSalesW1");
    QList<QMdiSubWindow*> frames;
    for (FrmSalesPhrmI* w : {first.get(), second.get()}) {
        w->CmdNew->click();
        frames << DocSubWindow::add(&area, w);
        w->show();
    }
    // The area owns the windows now.
    first.release();
    second.release();
    FrmSalesPhrmI* bill = qobject_cast<FrmSalesPhrmI*>(frames[0]->widget());
    area.activateWindow();
    // Focus and activation are what move the cell in this test, so the area has to be active
    // before a window is brought forward.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    DocSubWindow::bringForward(frames[0]);
    // Puts the cell on the quantity of the empty line. Switching to the other window must leave it
    // there, and coming back must move it to the name column of row 0, the first line without a
    // product.
    bill->Fg->setCurrentIndex(bill->Fg->model()->index(0, ColQty));
    DocSubWindow::bringForward(frames[1]);
    EXPECT_EQ(bill->Fg->currentIndex().column(), int(ColQty)) << "a window left alone keeps its cell";
    DocSubWindow::bringForward(frames[0]);
    EXPECT_EQ(bill->Fg->currentIndex().row(), 0);
    EXPECT_EQ(bill->Fg->currentIndex().column(), int(ColName));
    rec.clear();
}

TEST_P(FrmSalesPhrmIWindowTest, TypedChallanNumberTiesTheBillToItsChallan)
{
    Bill dc;
    dc.docId = 95;
    dc.pref = QStringLiteral("DC");
    dc.no = 7;
    dc.date = QDate(2026, 5, 8);
    dc.act1Id = rama;
    const long long dcId = addBill(dc);
    Bill sale;
    sale.act1Id = rama;
    // Makes WS1 a real bill, so that typing WS1 below is refused for being no challan and not for
    // being unknown.
    addBill(sale);
    auto w = newWholesale();
    struct Case {
        const char* typed;
        QDate billDate;
        long long challanId;
    };
    // The challan is dated 8 May. A bill of 10 May can be tied to it, with blanks and small
    // letters ignored, but a bill of 7 May cannot. "DC8" does not exist and "DC" has no number.
    const Case cases[] = {
        {"DC7", QDate(2026, 5, 10), dcId}, {" dc 7 ", QDate(2026, 5, 10), dcId},
        {"DC7", QDate(2026, 5, 7), 0},                                      // the challan is later than the bill
        {"DC8", QDate(2026, 5, 10), 0},    {"WS1", QDate(2026, 5, 10), 0},  // not a challan
        {"DC", QDate(2026, 5, 10), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w->DTPDate->setDate(c.billDate);
        w->TxtDcNo->setText(QString::fromLatin1(c.typed));
        w->ValidateDcNo();
        // One window serves the whole table, so the cases expecting 0 after a match also show that
        // an earlier link is cleared.
        EXPECT_EQ(w->state.ids.linkDocId, c.challanId);
        EXPECT_TRUE(w->ChkUpStk->isEnabled());
    }
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

// GoogleTest pairs tests with parameters when the run starts, so the TEST_P of this class that is
// written further down is included too.
INSTANTIATE_BOTH_BACKENDS(FrmSalesPhrmIWindowTest);

}  // namespace

namespace {

TEST_P(FrmSalesPhrmIWindowTest, PrintHandsTheShownBillToThePrintDialogByPrintMode)
{
    Bill b;
    b.act1Id = rama;
    const long long spId = addBill(b);
    set().exec(QStringLiteral("DELETE FROM PrnFrmt"));
    TestPrintFormat(st()).id(1).kind(2).docId(93).name("2").insert();
    QStringList ran;
    // The layout records its call instead of printing. Of the amount in words it notes just
    // whether there is any, so the test does not hang on the wording.
    TextLayouts::Add(QStringLiteral("mdlBill8X6"), [&](AppState&, const PrintRequest& r, int) {
        ran << QStringLiteral("%1 %2 %3").arg(r.spId).arg(r.docId).arg(r.amtWords.isEmpty() ? "-" : "words");
    });
    auto w = openWindow("mnuSalesW1");
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    ASSERT_EQ(w->state.lngTrnId, spId);

    // Mode 0: straight to the text printer, no dialog.
    w->settings.intPrintMode = 0;
    // Mode 0 must call the layout at once with the id of the shown bill and its kind, 93.
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(ran, QStringList{QStringLiteral("%1 93 words").arg(spId)});

    // Mode 3: the dialog is shown with the kind's caption.
    w->settings.intPrintMode = 3;
    ModalScript dialogs;
    QString caption;
    dialogs.next(QStringLiteral("RptPhrmBill"), [&](QDialog& d) {
        caption = d.windowTitle();
        // Alt+C closes the dialog without printing, so the list of layout calls still has its one
        // entry from mode 0.
        pressAlt(&d, Qt::Key_C);
    });
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(caption, QStringLiteral("Sales Invoice Report"));
    EXPECT_EQ(ran.size(), 1);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    // The registered layout refers to the local list ran and would outlast it.
    TextLayouts::Remove(QStringLiteral("mdlBill8X6"));
}

}  // namespace
