// The quotation window driven with keys: opened from its menu, a new
// quotation typed in with its party, lines and a term, saved, found again by
// number, printed, edited and deleted.
#include "QuotationFixture.h"

#include "core/KVChkRgt.h"
#include "core/LibFun01.h"
#include "core/MenuTree.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowRegistry.h"
#include "sales/SalesTestWindows.h"
#include "counter/ui/frmQuotation.h"
#include "support/MenuWindow.h"
#include "support/WindowKeys.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using Q = frmQuotation;

class frmQuotationWindowTest : public QuotationFixture {
protected:
    std::unique_ptr<frmQuotation> open()
    {
        WindowRegistry::clear();
        SalesTestWindows::registerAll();
        return openFromMenu<frmQuotation>(st(), "mnuQtn1", "&Quotation Entry");
    }
    // The window on a new quotation Q 1.
    std::unique_ptr<frmQuotation> openNew()
    {
        auto w = open();
        if (!w)
            return w;
        type(*w, w->TxtDocPrefix, QStringLiteral("Q"));
        rec.answers = {Msg::Yes};
        type(*w, w->TxtDocNo, QStringLiteral("1"));
        rec.clear();
        return w;
    }
    static void type(QWidget& w, QWidget* field, const QString& text) { WindowKeys::type(w, field, text); }
    static void cell(QWidget& w, QTableView* grid, int row, int col)
    {
        if (!w.isActiveWindow()) {
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        }
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, col));
        QCoreApplication::processEvents();
    }
    static void enter(const QString& text)
    {
        WindowKeys::typeKeys(text);
        WindowKeys::press(Qt::Key_Return);
    }
    static QString shown(QTableView* grid, int row, int col)
    {
        return grid->model()->index(row, col).data().toString();
    }
    QString boxes() const { return rec.texts().join(QLatin1Char('|')); }
};

TEST_P(frmQuotationWindowTest, AQuotationTypedSavedFoundPrintedEditedAndDeleted)
{
    auto w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quotation"));
    EXPECT_EQ(w->intLocalDocId, 77);

    // The number bar and the commands are the frame's (NumberBarTest).
    type(*w, w->TxtDocPrefix, QStringLiteral("Q"));
    rec.answers = {Msg::Yes};
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    rec.clear();
    w->DTPDate->setDate(QDate(2026, 5, 12));
    type(*w, w->TxtBillNo, QStringLiteral("ENQ-7"));

    // A party of another group is refused by name; Rama is taken by code.
    type(*w, w->CmbParty, QStringLiteral("Sales Account"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no party with this name.")});
    rec.clear();
    w->CmbParty->setEditText(QString());
    type(*w, w->TxtParty, QStringLiteral("rama"));
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("RAMA MEDICALS"));
    EXPECT_EQ(w->state.ids.partyId, rama);

    // A key on the quantity before a product is refused.
    cell(*w, w->Fg, 0, Q::ColQty);
    WindowKeys::typeKeys(QStringLiteral("5"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select the product first.")});
    rec.clear();

    // Paracetamol by its code: the party's sales rate by the strip.
    cell(*w, w->Fg, 0, Q::ColCode);
    enter(QStringLiteral("XYZ"));
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no product with this code!")});
    WindowKeys::press(Qt::Key_Escape);
    rec.clear();
    cell(*w, w->Fg, 0, Q::ColCode);
    enter(QStringLiteral("pcm"));
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(shown(w->Fg, 0, Q::ColName), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(shown(w->Fg, 0, Q::ColUnit), QStringLiteral("Stp"));
    EXPECT_EQ(shown(w->Fg, 0, Q::ColRate), QStringLiteral("11.75"));
    EXPECT_EQ(w->Fg->model()->rowCount(), 2);
    EXPECT_EQ(shown(w->Fg, 1, Q::ColSr), QStringLiteral("2"));
    // Three strips, then an amount of 100: the rate goes to two decimals.
    cell(*w, w->Fg, 0, Q::ColQty);
    enter(QStringLiteral("0"));  // refused without a word: the editor stays
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(w->txtGrid->isVisible());
    w->txtGrid->clear();
    enter(QStringLiteral("3"));
    EXPECT_EQ(shown(w->Fg, 0, Q::ColAmount), QStringLiteral("35.25"));
    cell(*w, w->Fg, 0, Q::ColAmount);
    enter(QStringLiteral("100"));
    EXPECT_EQ(shown(w->Fg, 0, Q::ColRate), QStringLiteral("33.33"));
    EXPECT_EQ(shown(w->Fg, 0, Q::ColAmount), QStringLiteral("100.00"));
    EXPECT_EQ(w->Fg->currentIndex().column(), Q::ColCode);

    // Amoxycillin by name, then in cartons: the purchase rate of that unit.
    cell(*w, w->Fg, 1, Q::ColName);
    enter(QStringLiteral("amoxycillin 250"));
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(shown(w->Fg, 1, Q::ColCode), QStringLiteral("AMX"));
    EXPECT_EQ(shown(w->Fg, 1, Q::ColAmount), QStringLiteral("40.00"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("140.00"));
    // A name typed and left without Enter: unknown keeps the list, emptied drops the line.
    cell(*w, w->Fg, 1, Q::ColName);
    WindowKeys::typeKeys(QStringLiteral("X"));
    ASSERT_TRUE(w->cmbPrd->isVisible());
    EXPECT_TRUE(w->cmbPrd->view()->isVisible());  // dropped down as it opened
    WindowKeys::closePopups(*w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->TxtBillNo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("The following product not found in master.\nX")});
    EXPECT_TRUE(w->cmbPrd->hasFocus());
    rec.clear();
    w->cmbPrd->setEditText(QStringLiteral("AMOXYCILLIN 250"));
    w->TxtBillNo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_FALSE(w->cmbPrd->isVisible());
    EXPECT_EQ(shown(w->Fg, 1, Q::ColName), QStringLiteral("AMOXYCILLIN 250"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("140.00"));

    // A term and its value.
    cell(*w, w->fgTerm, 0, Q::TermName);
    enter(QStringLiteral("delivery"));
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(w->fgTerm->currentIndex().column(), Q::TermValue);
    enter(QStringLiteral("Within 3 days"));
    EXPECT_EQ(shown(w->fgTerm, 0, Q::TermValue), QStringLiteral("Within 3 days"));
    EXPECT_EQ(w->fgTerm->model()->rowCount(), 2);
    w->txtRmk->setPlainText(QStringLiteral("Valid for a month"));

    pressAlt(w.get(), Qt::Key_S);
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(
        rows(yr(), QStringLiteral("SELECT DocId, DocPref, DocNo, Act1Id, BillNo, DocRmk FROM SP")),
        QStringList{
            QStringLiteral("docid=77 docpref=Q docno=1 act1id=%1 billno=ENQ-7 docrmk=Valid for a month").arg(rama)});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SrNo, PrdId, Qty, Rate FROM SPDet ORDER BY SrNo")),
              QStringList({QStringLiteral("srno=1 prdid=101 qty=3 rate=33.33"),
                           QStringLiteral("srno=2 prdid=102 qty=1 rate=40")}));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT TermId, TermVal FROM SPTerm")),
              QStringList{QStringLiteral("termid=1 termval=Within 3 days")});
    EXPECT_FALSE(w->CmdSave->isEnabled());
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("Q"));
    EXPECT_EQ(w->TxtDocNo->text(), QString());

    // Found again by its number.
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    EXPECT_EQ(w->TxtParty->text(), QStringLiteral("RAMA"));
    EXPECT_EQ(shown(w->Fg, 1, Q::ColName), QStringLiteral("AMOXYCILLIN 250"));
    EXPECT_EQ(shown(w->fgTerm, 0, Q::TermName), QStringLiteral("Delivery"));
    // Shown, a line's amount is its rate times its quantity: 3 x 33.33.
    EXPECT_EQ(shown(w->Fg, 0, Q::ColAmount), QStringLiteral("99.99"));
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("139.99"));
    const long long spId = w->state.lngTrnId;

    // Edited with the password: the second line goes.
    KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
    const auto previous =
        KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
    pressAlt(w.get(), Qt::Key_E);
    cell(*w, w->Fg, 1, Q::ColCode);
    rec.answers = {Msg::Yes};
    WindowKeys::press(Qt::Key_Delete);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are you sure to delete the product?")});
    rec.clear();
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("99.99"));
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPId, DocNo FROM SP")),
              QStringList{QStringLiteral("spid=%1 docno=1").arg(spId)});
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdId FROM SPDet")), QStringList{QStringLiteral("prdid=101")});

    // Deleted: its lines and terms go with it.
    type(*w, w->TxtDocNo, QStringLiteral("1"));
    rec.answers = {Msg::Yes};
    pressAlt(w.get(), Qt::Key_D);
    KVChkRgt::SetEditPasswordPrompt(previous);
    for (const char* table : {"SP", "SPDet", "SPTerm"})
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toLongLong(), 0)
            << table;
}

// The current cell of the grid with the focus is pale cyan, the other grid
// shows none; a row is as high as the list editor that covers its cell.
// A product taken by its code goes on to its quantity, whose amount shows at
// once; Esc in the name list drops what was typed there without a word.
TEST_P(frmQuotationWindowTest, FromTheCodeTheCursorGoesToTheQuantityAndEscDropsANameEdit)
{
    auto w = openNew();
    ASSERT_TRUE(w);
    cell(*w, w->Fg, 0, Q::ColCode);
    enter(QStringLiteral("pcm"));
    EXPECT_EQ(w->Fg->currentIndex().column(), Q::ColQty);
    enter(QStringLiteral("10"));
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(shown(w->Fg, 0, Q::ColName), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(shown(w->Fg, 0, Q::ColQty), QStringLiteral("10"));
    const double rate = LibFun01::Val(shown(w->Fg, 0, Q::ColRate));
    EXPECT_GT(rate, 0);
    EXPECT_EQ(shown(w->Fg, 0, Q::ColAmount), LibFun01::FormatAmount(rate * 10));

    cell(*w, w->Fg, 0, Q::ColName);
    WindowKeys::typeKeys(QStringLiteral("10"));
    ASSERT_TRUE(w->cmbPrd->isVisible());
    WindowKeys::press(Qt::Key_Escape);  // the dropped list closes first
    if (w->cmbPrd->isVisible())
        WindowKeys::press(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->cmbPrd->isVisible());
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(shown(w->Fg, 0, Q::ColName), QStringLiteral("PARACETAMOL 500"));
    EXPECT_EQ(w->focusWidget(), w->Fg);
}

TEST_P(frmQuotationWindowTest, TheCurrentCellIsPaleCyanAndRowsFitTheirLists)
{
    auto w = openNew();
    ASSERT_TRUE(w);
    const QColor cyan(192, 255, 255);
    cell(*w, w->Fg, 0, Q::ColCode);
    EXPECT_EQ(w->Fg->palette().color(QPalette::Active, QPalette::Highlight), cyan);
    cell(*w, w->fgTerm, 0, Q::TermName);
    EXPECT_EQ(w->fgTerm->palette().color(QPalette::Active, QPalette::Highlight), cyan);
    EXPECT_EQ(w->Fg->palette().color(QPalette::Active, QPalette::Highlight),
              w->Fg->palette().color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(w->Fg->rowHeight(0), w->cmbPrd->sizeHint().height());
    EXPECT_EQ(w->fgTerm->rowHeight(0), w->cmbTerm->sizeHint().height());
}

TEST_P(frmQuotationWindowTest, SavingRefusesAQuotationWithoutLinesAndCloseAsksFirst)
{
    auto w = openNew();
    ASSERT_TRUE(w);
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select the party.")});
    rec.clear();
    type(*w, w->TxtParty, QStringLiteral("RAMA"));
    pressAlt(w.get(), Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Please select at least one product.")});
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP")).toLongLong(), 0);
    rec.clear();
    rec.answers = {Msg::No};
    w->CmdClose_Click();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Are you sure to Quit?"));
    EXPECT_EQ(rec.boxes[0].defaultButton, Msg::No);
    EXPECT_TRUE(w->isVisible());
}

TEST_P(frmQuotationWindowTest, TheArrowsShowEachQuotationWholeAndSaveAndPrintSavesTheShownOneAgain)
{
    QuotationDoc::Quotation first = quotation();
    ASSERT_TRUE(QuotationDoc::Save(st(), first).saved());
    QuotationDoc::Quotation second = quotation();
    second.docNo = QStringLiteral("2");
    second.lines = {qline(102, 5, 2, 40)};
    ASSERT_TRUE(QuotationDoc::Save(st(), second).saved());
    rec.clear();
    auto w = open();
    ASSERT_TRUE(w);
    // Idle: the prefix of the latest quotation.
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("Q"));
    int printed = 0;
    PrintRequest request;
    w->printDialog = [&](const PrintRequest& r) {
        ++printed;
        request = r;
    };

    w->TxtDocPrefix->setFocus();
    WindowKeys::press(Qt::Key_PageUp);
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("305.00"));
    EXPECT_TRUE(w->CmdsavePrint->isEnabled());
    w->cmdUp_Click();
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("200.00"));
    EXPECT_EQ(w->state.terms.size(), 3);
    rec.clear();

    // Save & Print on a quotation reached by the arrows saves it again as it stands.
    pressAlt(w.get(), Qt::Key_A);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(request.docId, 77);
    EXPECT_EQ(request.spId, second.spId);
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPId, DocNo FROM SP ORDER BY SPId")),
              QStringList({QStringLiteral("spid=%1 docno=1").arg(first.spId),
                           QStringLiteral("spid=%1 docno=2").arg(second.spId)}));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT PrdId, Qty FROM SPDet WHERE SPId = ?"), {second.spId}),
              QStringList{QStringLiteral("prdid=102 qty=5")});

    // The search shows the quotation picked; a search without a pick keeps it.
    w->searchDoc = [&](int) { return first.spId; };
    w->CmdSearch_Click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    w->searchDoc = [](int) { return 0LL; };
    w->CmdSearch_Click();
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->CmdEdit->isEnabled());
    pressAlt(w.get(), Qt::Key_C);
    EXPECT_EQ(w->state.lngTrnId, 0);
    EXPECT_FALSE(w->CmdEdit->isEnabled());
    EXPECT_EQ(w->LblNet->text(), QString());
}

// The term list drops down as it opens; Enter takes the entry moved to with
// the arrows; leaving it without Enter checks the name typed.
TEST_P(frmQuotationWindowTest, TheTermListDropsDownAndIsCheckedWhenLeft)
{
    auto w = openNew();
    ASSERT_TRUE(w);

    cell(*w, w->fgTerm, 0, Q::TermName);
    WindowKeys::press(Qt::Key_Space);
    ASSERT_TRUE(w->cmbTerm->isVisible());
    EXPECT_TRUE(w->cmbTerm->view()->isVisible());
    WindowKeys::press(Qt::Key_Down);
    WindowKeys::press(Qt::Key_Down);
    WindowKeys::press(Qt::Key_Return);
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_FALSE(w->cmbTerm->isVisible());
    EXPECT_EQ(shown(w->fgTerm, 0, Q::TermName), QStringLiteral("Payment"));
    EXPECT_EQ(shown(w->fgTerm, 0, Q::TermId), QString::number(kPayment));
    EXPECT_EQ(w->fgTerm->currentIndex().column(), Q::TermValue);
    enter(QStringLiteral("30 days"));
    EXPECT_EQ(w->fgTerm->model()->rowCount(), 2);

    // A name no term bears, left for the narration: said, dropped, and the
    // focus goes on.
    cell(*w, w->fgTerm, 1, Q::TermName);
    WindowKeys::typeKeys(QStringLiteral("xyz"));
    ASSERT_TRUE(w->cmbTerm->isVisible());
    EXPECT_EQ(w->cmbTerm->currentText(), QStringLiteral("xyz"));
    WindowKeys::closePopups(*w);
    w->txtRmk->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("The following term not found in master. \nxyz")});
    rec.clear();
    EXPECT_FALSE(w->cmbTerm->isVisible());
    EXPECT_TRUE(w->txtRmk->hasFocus());
    EXPECT_EQ(shown(w->fgTerm, 1, Q::TermName), QString());
    EXPECT_EQ(w->fgTerm->model()->rowCount(), 2);

    // A known name left without Enter is taken as typed, and a new row follows.
    cell(*w, w->fgTerm, 1, Q::TermName);
    WindowKeys::typeKeys(QStringLiteral("delivery"));
    WindowKeys::closePopups(*w);
    w->txtRmk->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(shown(w->fgTerm, 1, Q::TermName), QStringLiteral("delivery"));
    EXPECT_EQ(shown(w->fgTerm, 1, Q::TermId), QString::number(kDelivery));
    EXPECT_EQ(w->fgTerm->model()->rowCount(), 3);
    cell(*w, w->fgTerm, 1, Q::TermValue);
    enter(QStringLiteral("By van"));

    // The name emptied: a row above the entry row goes, the entry row is only emptied.
    cell(*w, w->fgTerm, 0, Q::TermName);
    WindowKeys::press(Qt::Key_Space);
    WindowKeys::closePopups(*w);
    w->cmbTerm->setEditText(QString());
    w->txtRmk->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
    EXPECT_EQ(w->fgTerm->model()->rowCount(), 2);
    EXPECT_EQ(shown(w->fgTerm, 0, Q::TermName), QStringLiteral("delivery"));
    EXPECT_EQ(shown(w->fgTerm, 1, Q::TermSr), QStringLiteral("2"));
    cell(*w, w->fgTerm, 1, Q::TermName);
    WindowKeys::typeKeys(QStringLiteral("p"));
    WindowKeys::closePopups(*w);
    w->cmbTerm->setEditText(QString());
    w->txtRmk->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->fgTerm->model()->rowCount(), 2);
    EXPECT_EQ(shown(w->fgTerm, 1, Q::TermName), QString());
    EXPECT_EQ(shown(w->fgTerm, 1, Q::TermId), QString());
}

INSTANTIATE_BOTH_BACKENDS(frmQuotationWindowTest);

}  // namespace
