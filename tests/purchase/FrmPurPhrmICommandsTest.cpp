// The purchase window's commands driven with keys: Save of each kind with
// every row it writes, Save & Print to the text printer's file, Print and
// Print Labels, goods received notes copied by number and from the list, an
// edit refused because a batch was sold, and the seller's exchange file.
#include "PurWindowDriver.h"
#include "PurchaseSaveFixture.h"
#include "PurchaseTexts.h"
#include "core/Databases.h"
#include "core/EntryForms.h"
#include "core/LibFun01.h"
#include "core/ui/KeyFilter.h"
#include "masters/ui/DocSearchDialog.h"
#include "masters/ui/frmLabel.h"
#include "printing/ui/RptPhrmBill.h"
#include "purchase/PurFooter.h"
#include "purchase/PurchaseImport.h"
#include "sales/ExportPurchase.h"
#include "sales/SalesSave.h"
#include "sales/SalesStockCheck.h"
#include "stock/mdlPhrmTmp.h"
#include "printing/mdlTextPrint.h"
#include "stock/LibStk01.h"
#include "support/TestRows.h"
#include "core/ui/DateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace PurchaseDoc;

namespace PurCommandsTests {

// Read when the rows are compared, just after the save: a run that starts
// before midnight saves the next day.
QString today() { return QDate::currentDate().toString(Qt::ISODate); }
// The one date newDoc puts in every date field. Stock and batch balances are asked for at 31 May
// 2026, so a document of this day counts in them, and the bills that sell the batch are dated
// after it, on 11 and 20 May.
const QDate kDocDate(2026, 5, 10);

// The footer's figures from the lines, for a window whose footer is not
// computed by the grid yet.
void footerFromLines(FrmPurPhrmI& w)
{
    // The grid keeps a blank entry row after the last product, which must not reach the totals.
    // With two products the list holds three lines and the first two are taken. The max matters
    // because mid() reads a length of -1 as "up to the end".
    QList<PurLine> lines = w.state.lines.mid(0, std::max<qsizetype>(0, w.state.lines.size() - 1));
    // The fields are left at their defaults and the last argument returns the net unchanged, so
    // the result depends on the lines and the chosen tax alone. For smallLines that is 10 x 20 + 2
    // x 50 = 300, the amount the voucher rows expect.
    const PurFooter::Totals t =
        PurFooter::Compute(lines, PurFooter::Fields{}, PurFooter::None, w.lineContext().settings,
                           w.CboTax->currentData().toInt(), [](double net) { return net; });
    // Each label is paired with its total so that one loop formats them alike. The net label
    // matters beyond display: the printing test reads its text back to work out the amount in
    // words.
    const std::pair<QLabel*, double> shown[] = {
        {w.LblGross, t.gross},    {w.LblNet, t.net},     {w.LblRndNet, t.roundedNet},
        {w.LblRound, t.roundOff}, {w.lblDisc1, t.disc1}, {w.lblDisc2, t.disc2},
        {w.lblTax, t.tax}};
    for (const auto& [label, value] : shown)
        label->setText(LibFun01::FormatAmount(value));
}

// Drives the purchase window through real key presses and compares what lands in the tables. A
// test normally goes through newDoc or saveDoc, which use open, which swaps the bill-wise step for
// a recorder. The message recorder rec is shared by all of it: answers must be queued before the
// key that raises the question, and the boxes are cleared between steps so that each check sees
// its own messages.
class FrmPurPhrmICommandsTest : public PurchaseSaveFixture {
protected:
    // The base SetUp may skip the test, and a skip there returns from the base function alone.
    // Without the check below, the settings would still be written although the fixture was not
    // prepared.
    void SetUp() override
    {
        PurchaseSaveFixture::SetUp();
        if (IsSkipped())
            return;
        // Installed before a window is opened, so that the key presses of the tests go through the
        // filter from the first one on.
        KeyFilter::install();
        purchaseSettings();
    }

    // Tax in the lines, a super stockist.
    void purchaseSettings()
    {
        set().execute(QStringLiteral("DELETE FROM FormDef2"));
        // The table was emptied just before, so no form string of another window or an earlier run
        // remains beside this one. The import test calls this method again after it opens the
        // buyer's company, because its purchase is entered there and not in the company SetUp
        // prepared.
        EntryForms::SaveFormString(st(), WindowName, options({{4, '2'}, {17, '3'}}));
        setCompanyString(1, options({{10, '1'}}));
    }

    // Opens the window behind a menu entry and replaces the part that would wait for a user. Tests
    // that need the bill-wise step to behave otherwise assign showBillWise again after this call.
    std::unique_ptr<FrmPurPhrmI> open(const char* menu)
    {
        auto w = PurWindowDriver::open(st(), menu);
        // Notes the call as "operation account amount" and returns at once, so the save runs on to
        // its end. A new purchase of 300 from RAMA gives "1 <rama> 300". The list belongs to the
        // fixture, which outlives the windows the tests hold.
        w->showBillWise = [this](const BillWise::BillDoc& d, const QString& operation) {
            billWise << QStringLiteral("%1 %2 %3").arg(operation).arg(d.actId).arg(d.amt);
        };
        // A footer calculation the window already has is left alone. The closure is stored in the
        // window itself and runs after this function has returned, so it captures the plain
        // pointer: moving the unique_ptr out leaves the window at the same address, while a
        // reference to the local w would dangle.
        if (!w->CalFooter) {
            FrmPurPhrmI* p = w.get();
            w->CalFooter = [p] { footerFromLines(*p); };
        }
        return w;
    }

    // A new document of the menu's kind from RAMA MEDICALS in the main
    // godown, dated 10 May and due in 15 days, with the lines shown.
    std::unique_ptr<FrmPurPhrmI> newDoc(const char* menu, const QList<PurLine>& lines, bool header = true)
    {
        // Steps in order: start the document with Alt+N, fill the header, show the lines. On
        // return no message and no queued answer is left, so the caller starts with an empty
        // recorder.
        auto w = open(menu);
        rec.clear();
        // Queued before the key press because the question comes up while the key is being
        // handled, and there is no chance to answer it afterwards.
        rec.answers.push_back(Msg::Yes);
        press(w.get(), Qt::Key_N);
        // A list that opened with the new document would take the keys typed next, so it is closed
        // before the header is filled.
        PurWindowDriver::closePopups(*w);
        EXPECT_TRUE(w->state.blnNewDoc);
        EXPECT_EQ(rec.texts(), QStringList{MsgAddNew});
        rec.clear();
        // The import test stops here: the exchange file has to supply the header, and values typed
        // in advance would hide a field the import failed to fill.
        if (!header)
            return w;
        // The dates go in before the due days. The loop also sets the due date, so run after the
        // typing it would put 10 May back over the date that the 15 days lead to.
        for (DateField* d : {w->DTPDate, w->DTPGRNDate, w->DTPOrderDate, w->DTPBillDate, w->DTPDueDate})
            d->setDate(kDocDate);
        // The kinds show different boxes, and a hidden one cannot be typed in. That is why the
        // first test expects duedays=0 and no order or bill number from mnuPO1, and no bill number
        // from mnuMRN1.
        if (w->TxtDueDays->isVisibleTo(w.get()))
            PurWindowDriver::type(*w, w->TxtDueDays, QStringLiteral("15"));
        PurWindowDriver::type(*w, w->TxtParty, QStringLiteral("RAMA"));
        PurWindowDriver::type(*w, w->CboGdn, QStringLiteral("Main Godown"));
        PurWindowDriver::type(*w, w->CboCost, QStringLiteral("Main Cost Centre"));
        if (w->TxtBillNo->isVisibleTo(w.get()))
            PurWindowDriver::type(*w, w->TxtBillNo, QStringLiteral("INV-7"));
        if (w->txtOrderNo->isVisibleTo(w.get()))
            PurWindowDriver::type(*w, w->txtOrderNo, QStringLiteral("PO-3"));
        w->txtRmk->setFocus();
        QTest::keyClicks(w->txtRmk, QStringLiteral("first"));
        // The lines are shown the way a loaded document is, not typed cell by cell, which keeps
        // these tests about the commands. With an empty list the grid stays as Alt+N left it,
        // which the refusal and import tests rely on.
        if (!lines.isEmpty()) {
            LoadedDoc d;
            d.lines = lines;
            w->DispBody(d);
        }
        // A message raised while filling in is reported here, close to its cause. After that both
        // lists are emptied, so an unused Yes cannot answer a question the test itself is about.
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        rec.clear();
        rec.answers.clear();
        return w;
    }

    // A document of the menu's kind saved through the window.
    bool saveDoc(const char* menu, const QList<PurLine>& lines)
    {
        // The window is local and closes on return, so a test that calls this finds the document
        // in the tables and has to open a window of its own to see it.
        auto w = newDoc(menu, lines);
        press(w.get(), Qt::Key_S);
        EXPECT_TRUE(w->blnSaved) << rec.texts().join(QLatin1Char('|')).toStdString();
        return w->blnSaved;
    }

    // 10 strips of the new batch N1 with 2 free, and 2 boxes of amoxycillin.
    QList<PurLine> smallLines()
    {
        // Both lines carry tax code 4, which comes back as prdext5=4 in the expected rows. In base
        // units the first line is 10 + 2 free = 12, and the second is 2 boxes = 20, ten to a box.
        const QList<PurSpec> specs = smallSpecs();
        QList<PurLine> lines{pline(1, specs[0]), pline(2, specs[1])};
        for (PurLine& l : lines)
            l.taxCode = 4;
        return lines;
    }

    // Alt+key on the window, made active again after a dialog.
    static void press(QWidget* w, Qt::Key key)
    {
        // Once a modal dialog has closed, the window may not be active yet, and an Alt key sent
        // then could miss its button. The wait lets the activation arrive before the key is sent.
        if (!w->isActiveWindow()) {
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        pressAlt(w, key);
    }

    // The rows of a document's tables, the opening stock left out.
    QStringList documentRows()
    {
        // Gives one text per row, "Table:column=value ...", table after table in the order listed
        // and by id inside each. Expected lists are compared by position, so they have to be built
        // in the same order.
        QStringList out;
        // The first text of a pair may carry a WHERE clause, as it is placed straight after FROM.
        // Batches are narrowed to N1, so those of the opening stock do not appear.
        const std::pair<const char*, const char*> tables[] = {{"SP", "SPId"},
                                                              {"SF1", "SF1Id"},
                                                              {"SPDet", "SPDetId"},
                                                              {"SF2", "SF2Id"},
                                                              {"PrdEnt WHERE RgEntNo = 'N1'", "PrdEntId"},
                                                              {"PrdEntDet WHERE DocId <> 99", "PrdEntDetId"},
                                                              {"File1", "File1Id"},
                                                              {"File2", "File2Id"},
                                                              {"MdlsDefM", "MdlDefMId"}};
        // Ordering by the key makes the rows come in the order they were written on either back
        // end. The prefix keeps what stands before the first blank, so "PrdEnt WHERE RgEntNo =
        // 'N1'" labels its rows "PrdEnt:".
        for (const auto& [table, key] : tables)
            for (const QString& r : rows(yr(), QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                                   .arg(QString::fromLatin1(table), QString::fromLatin1(key))))
                out << QString::fromLatin1(table).section(QLatin1Char(' '), 0, 0) + QLatin1Char(':') + r;
        return out;
    }

    // Takes the position at 31 May 2026, later than the documents whose stock is checked with it.
    // The product has opening stock, so tests read this before and after and compare the
    // difference, not a fixed figure.
    double stockOf(long long prdId)
    {
        return LibStk01::GetPos(st(), yr(), LibStk01::Position::of(st(), prdId, QDate(2026, 5, 31)));
    }

    // One entry for each bill-wise call since the last clear. The test that saves several kinds
    // empties it per kind, or the calls of one would be counted against the next.
    QStringList billWise;
};

// --- saving

TEST_P(FrmPurPhrmICommandsTest, EachKindSavedThroughTheWindowWritesItsRows)
{
    // These texts fill the numbered places of the row patterns below. The patterns name every
    // column, NULLs included, so a column that is added, dropped or filled differently shows up as
    // a mismatch.
    const QString n = QString::number(st().gintNewId);
    const QString o = QString::number(st().gintOldId);
    const QString party = QString::number(rama);
    // The rows of a purchase; the other kinds leave some out and change a few values.
    const QString sp = QStringLiteral(
        "SP:spid=1 newid=%1 oldid=%2 sttsid=1 locid=1 gdnid=1 smanid=0 docid=%3 docpref= docno=1 docdate=2026-05-10 "
        "grp1id=4 act1id=%4 grp2id=%5 act2id=%6 cntid=%4 duedays=%7 dcno= dcdate=2026-05-10 pono=%8 "
        "podate=2026-05-10 dispthrough= dispdocno= dispdocdate=%9 destination= termsdelevary= billno=%10 "
        "billdate=2026-05-10 discrate=0 discval=0 staxtype=4 staxrate=0 staxval=0 surrate=0 surval=0 totrate=0 "
        "totval=0 addothrate=0 addothval=0 lessothrate=0 lessothval=0 roundup=0 amtrct=0 issdate=%9 isstime=00:00 "
        "remvdate=%9 remvtime=00:00 docrmk=first file1id=%11 vehno= lrno= lrdate=%9 freighttype= freightval=0 "
        "tptname= linkid=0 dcgrn=0 upstk=1 userid=-1 costid=1 spext= mout=0 wid=NULL edt=%9 mdt=NULL locidd=NULL "
        "locids=NULL spidol=NULL cwid=NULL mcid=NULL posted=NULL postdate=NULL posttime=NULL distkm=NULL "
        "trptmode=NULL vehno1=NULL spdisc2rate=NULL spdisc2val=NULL add1val=NULL add2val=NULL transins=NULL "
        "packchrgval=NULL aoval2=NULL loval2=NULL spext2=NULL paycash=NULL paycard=NULL paycheque=NULL "
        "paycredit=NULL paygv=NULL payother=NULL sppntsval=NULL");
    // The header of the stock document. It repeats the ids, kind and party of the SP row but has
    // no due days or bill number, and it is expected for the kinds that move stock.
    const QString sf1 = QStringLiteral(
        "SF1:sf1id=1 docprefix= docno=1 newid=%1 oldid=%2 smanid=0 locid=1 userid=-1 gdnid=1 costid=1 docid=%3 "
        "docdate=2026-05-10 partyid=%4 linkid=0 sttsid=1 sf1ext= mout=NULL wid=NULL edt=NULL mdt=NULL locidd=NULL "
        "locids=NULL");
    // The part the two lines share. %1 and %2 take the manufacturing date and the best-before
    // figure: 2026-04-15 and 24 for the batch line, today and 0 for the line that has no batch.
    const QString detTail = QStringLiteral(
        "spdetext= pgdnid=1 exumrate=NULL salrate=NULL lnkdocno= lnktrnid=0 addonfg=NULL addoth=NULL lessoth=NULL "
        "disc3rate=0 disc3val=0 pack=NULL loose=NULL qty5=NULL schmamt=NULL datemfg=%1 bestbefore=%2 exval=0 "
        "qtylbl=NULL wsrate=NULL packdate=NULL expdate=NULL dremark=NULL qty6=NULL sgstrate=0 sgstval=0 igstrate=0 "
        "igstval=0 cessrate=0 cessval=0 dcdatenew=NULL landrate=NULL strate=NULL stval=NULL stax1rate=NULL "
        "stax1val=NULL discval3=NULL addval1=NULL lessval1=NULL add1val=NULL packchrgval=NULL ecessval=NULL "
        "hecessval=NULL edval=NULL adlduty=NULL eduval=NULL insval=NULL col1val=NULL edrate=NULL taxtype=NULL "
        "packid=NULL edurate=NULL hecessrate=NULL col1rate=NULL ecessrate=NULL add1rate=NULL staxrate=NULL "
        "addothrate=NULL lessothrate=NULL gdnid=NULL");
    const QStringList lines{
        QStringLiteral(
            "SPDet:spdetid=1 spid=1 srno=1 prdid=101 qty=10 unitid=2 rate=20 basqty=12 basrate=20 "
            "mrprate=30 retlcode= disc1rate=0 disc1val=0 disc2rate=22 disc2val=25 exrate=0 expunit=0 "
            "rgentno=N1 rgpgno=31/Mar/2028 prdext3= prdext4=000001 prdext5=4 qty1=2 qty2=0 qty3=0 qty4=20 ") +
            detTail.arg(QStringLiteral("2026-04-15")).arg(24),
        QStringLiteral("SPDet:spdetid=2 spid=1 srno=2 prdid=102 qty=2 unitid=3 rate=50 basqty=20 basrate=5 "
                       "mrprate=30 retlcode= disc1rate=0 disc1val=0 disc2rate=22 disc2val=25 exrate=0 expunit=0 "
                       "rgentno= rgpgno= prdext3= prdext4=000002 prdext5=4 qty1=0 qty2=0 qty3=0 qty4=50 ") +
            detTail.arg(today()).arg(0)};
    // Here qty includes the free goods: the first line shows 12 where its SPDet row shows 10. The
    // second stays at 2 boxes, with the 20 base units beside it.
    const QStringList stock{
        QStringLiteral("SF2:sf2id=1 sf1id=1 srno=1 prdid=101 qty=12 unitid=2 rate=20 sf2ext= basqty=12 basrate=20 "
                       "pgdnid=1 qty1=2 qty2=NULL qty3=NULL qty4=NULL qty5=NULL"),
        QStringLiteral("SF2:sf2id=2 sf1id=1 srno=2 prdid=102 qty=2 unitid=3 rate=50 sf2ext= basqty=20 basrate=5 "
                       "pgdnid=1 qty1=0 qty2=NULL qty3=NULL qty4=NULL qty5=NULL")};
    // One batch row for two lines, since the amoxycillin line has no batch number. The id is 3
    // because the opening stock already holds the earlier ones.
    const QString batch = QStringLiteral(
        "PrdEnt:prdentid=3 newid=%1 prdid=101 rgentno=N1 rgpgno=31/Mar/2028 prdext3= prdext4= prdext5= mout=NULL "
        "wid=NULL edt=NULL mdt=NULL locidd=NULL locids=NULL locid=NULL mfgdate=2026-04-15 bestbfr=24");
    const QString movement = QStringLiteral(
        "PrdEntDet:prdentdetid=3 prdentid=3 newid=%1 oldid=%2 gdnid=1 locid=1 spid=1 spdetid=1 sf1id=1 sf2id=1 "
        "docid=%3 docdate=2026-05-10 docpref= docno=1 prdqty=12 prdrate=20 unitid=2 basqty=12 basrate=20 qty1=2 "
        "qty2=0 qty3=0 rate1=22 rate2=25 mrprate=30 costid=1 userid=-1 ext= exumrate=NULL salrate=NULL "
        "rateunit2=NULL rateunit3=NULL discval=NULL disc1rate=NULL disc2rate=NULL disc3rate=NULL landrate1=NULL "
        "landrate2=NULL salerateunit2=NULL salerateunit3=NULL schmqty=NULL schmfreeqty=NULL schmrate1=NULL "
        "schmrate2=NULL salerateunit1ws=NULL salerateunit2ws=NULL salerateunit3ws=NULL schmqtyws=NULL "
        "schmfreeqtyws=NULL schmrate1ws=NULL schmrate2ws=NULL rmargine=NULL wmargine=NULL");
    // Goods debited with 300 and the party credited.
    const QString voucher = QStringLiteral(
        "File1:file1id=1 docid=%3 docpref= docno=1 newid=%1 oldid=%2 sttsid=1 smanid=0 locid=1 docdate=2026-05-10 "
        "doctime=00:00 grpid=4 actid=%4 acteffect=2 docamt=300 docrmk= chqno= chqdate=%5 drawnbank=0 lnid=0 "
        "linkid=0 userid=-1 costid=1 file1ext= mout=NULL wid=NULL edt=NULL mdt=NULL locidd=NULL locids=NULL "
        "cwid=NULL mcid=NULL posted=NULL postdate=NULL posttime=NULL");
    // The other side of the voucher, with the account that differs by kind: group 7, account 3 for
    // a purchase, and group 6, account 2 for a sales return. Its effect is 1 against the party's
    // 2, for the same 300.
    const QString voucherLine = QStringLiteral(
        "File2:file2id=1 file1id=1 grpid=%1 actid=%2 acteffect=1 amt=300 chqno= chqdate=%3 drawnbank=0 docrmk= "
        "file2ext=NULL acostid=NULL partyid=NULL billno=NULL billdate=NULL");
    // Ties the document to what it produced. %1 is the row's own id and %2 tells the two targets
    // apart: 1 is expected where there is a voucher, 2 where stock moves. A purchase therefore has
    // both rows, and a goods received note has a single one, with id 1 and target 2.
    const QString link = QStringLiteral(
        "MdlsDefM:mdldefmid=%1 mdlid=20 mdlenttype=1 mdlfrdate=2026-05-10 mdltodate=2026-05-10 mdlfrtrnid=1 "
        "mdltotrnid=1 engnid=%2 engndat=FY042003.MDB engnenttype=1 engnfrtrnid=1 engntotrnid=1");

    // What sets the kinds apart. A purchase and a sales return move stock and post a voucher, a
    // goods received note moves stock alone, and an order does neither, so just its SP and SPDet
    // rows are expected.
    struct Case {
        const char* menu;
        int kind;
        int grp2, act2;
        const char *dueDays, *orderNo, *billNo;
        bool stock, voucher;
    } cases[] = {
        {"mnuPurch1", KindPurchase, 7, 3, "15", "PO-3", "INV-7", true, true},
        {"mnuMRN1", KindGrn, 7, 3, "15", "PO-3", "", true, false},
        {"mnuSalRet1", KindSalesReturn, 6, 2, "15", "PO-3", "INV-7", true, true},
        {"mnuPO1", KindOrder, 7, 3, "0", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        // The expected rows name fixed ids such as spid=1 and prdentid=3, so each kind has to
        // start from tables without the documents of the kind before.
        clearDocuments();
        billWise.clear();
        const QString kind = QString::number(c.kind);
        // One arg() call takes at most nine texts, so the first fills %1 to %9 and the second %10
        // and %11. The last of them, file1id, is 1 where a voucher is posted and 0 elsewhere.
        QStringList want{
            sp.arg(n, o, kind, party, QString::number(c.grp2), QString::number(c.act2), QString::fromLatin1(c.dueDays),
                   QString::fromLatin1(c.orderNo), today())
                .arg(QString::fromLatin1(c.billNo), c.voucher ? QStringLiteral("1") : QStringLiteral("0"))};
        // The list is put together in the table order of documentRows: SP, SF1, SPDet, SF2,
        // PrdEnt, PrdEntDet, File1, File2, MdlsDefM. A row added out of that order would make
        // every later comparison fail.
        if (c.stock)
            want << sf1.arg(n, o, kind, party);
        want += lines;
        if (c.stock)
            want << stock << batch.arg(n) << movement.arg(n, o, kind);
        // With a voucher, the link to it comes first and the one to the stock second. A note
        // without a voucher gets the stock link as its first row, hence id 1 with target 2.
        if (c.voucher)
            want << voucher.arg(n, o, kind, party, today())
                 << voucherLine.arg(QString::number(c.grp2), QString::number(c.act2), today()) << link.arg(1).arg(1)
                 << link.arg(2).arg(2);
        else if (c.stock)
            want << link.arg(1).arg(2);

        auto w = newDoc(c.menu, smallLines());
        press(w.get(), Qt::Key_S);
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(w->blnSaved);
        const QStringList got = documentRows();
        // The sizes are checked apart from the rows. The loop stops at the shorter list, so a
        // missing row is reported as a size difference and the rows that do exist are still
        // compared one by one.
        EXPECT_EQ(got.size(), want.size());
        for (int i = 0; i < std::min(got.size(), want.size()); ++i)
            EXPECT_EQ(got[i], want[i]);
        // The party settles a purchase or a sales return bill by bill.
        EXPECT_EQ(billWise, c.voucher ? QStringList{QStringLiteral("1 %1 300").arg(rama)} : QStringList());
        EXPECT_TRUE(orphans().isEmpty());
        // Idle again for the next document.
        EXPECT_EQ(w->state.lngTrnId, 0);
        EXPECT_FALSE(w->state.blnNewDoc);
        EXPECT_FALSE(w->TxtParty->isEnabled());
        // The one remaining line is the blank entry row.
        EXPECT_EQ(w->lineCount(), 1);
        EXPECT_EQ(QApplication::focusWidget(), w->TxtDocPrefix);
        rec.clear();
    }
}

// A date the calendar lacks must be refused without losing what was typed, and a corrected one
// must reach the SPDet row.
TEST_P(FrmPurPhrmICommandsTest, ABatchMfgDateTypedInTheGridIsSavedAsTyped)
{
    auto w = newDoc("mnuPurch1", smallLines());
    ASSERT_EQ(w->cellText(0, ColMfgDate), QStringLiteral("15/Apr/2026"));
    w->Fg->setFocus();
    w->Fg->setCurrentIndex(w->Fg->model()->index(0, ColMfgDate));
    // The first key on the cell opens the date editor and already stands in it, so the test types
    // "3" on the grid and the remaining "1/02/2027" in the editor, which together read 31/02/2027.
    QTest::keyClicks(w->Fg, QStringLiteral("3"));
    ASSERT_TRUE(w->DTPFgDate->isVisible());
    QTest::keyClicks(w->DTPFgDate, QStringLiteral("1/02/2027"));
    QTest::keyClick(w->DTPFgDate, Qt::Key_Return);
    // February 2027 has no 31st. The refusal leaves the editor open, focused and holding the typed
    // text, while the cell keeps 15/Apr/2026; the date is neither shifted to March nor dropped.
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("There is no such date as 31/02/2027.")});
    EXPECT_TRUE(w->DTPFgDate->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->DTPFgDate);
    EXPECT_EQ(w->DTPFgDate->text(), QStringLiteral("31/02/2027"));
    EXPECT_EQ(w->cellText(0, ColMfgDate), QStringLiteral("15/Apr/2026"));

    rec.clear();
    // The refused text is still in the editor, so it is selected first and the new date replaces
    // it instead of being added to it.
    w->DTPFgDate->selectAll();
    QTest::keyClicks(w->DTPFgDate, QStringLiteral("01/06/2026"));
    QTest::keyClick(w->DTPFgDate, Qt::Key_Return);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->DTPFgDate->isVisible());
    EXPECT_EQ(w->cellText(0, ColMfgDate), QStringLiteral("01/Jun/2026"));
    press(w.get(), Qt::Key_S);
    EXPECT_TRUE(w->blnSaved) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT DateMfg FROM SPDet WHERE SrNo = 1")),
              QStringList{QStringLiteral("datemfg=2026-06-01")});
}

// The bill-wise step runs after the document is stored, so its failure cannot mean "not saved".
// The window has to forget the document all the same, or a second Save would write it twice.
TEST_P(FrmPurPhrmICommandsTest, AFailedBillWiseStepLeavesOneDocumentAndAnEmptyWindow)
{
    auto w = newDoc("mnuPurch1", smallLines());
    // Takes the place of the recorder set by open and fails the way a database error in the
    // settlement would.
    w->showBillWise = [](const BillWise::BillDoc&, const QString&) {
        throw DbError(DbError::Kind::Other, QStringLiteral("Bill-wise"), QStringLiteral("7"),
                      QStringLiteral("settlement failed"));
    };
    press(w.get(), Qt::Key_S);
    // The error ends up in a single message box carrying its own text and does not escape from the
    // key press. The SP row is in place by then.
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.boxes[0].text.contains(QStringLiteral("settlement failed"))) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP")).toInt(), 1);
    // Nothing is left to save a second time.
    EXPECT_FALSE(w->state.blnNewDoc);
    EXPECT_EQ(w->state.lngTrnId, 0);
    EXPECT_FALSE(w->CmdSave->isEnabled());
    // Pressed again on purpose: with Save disabled and no document held, the counts of SP and
    // File1 both stay at 1.
    press(w.get(), Qt::Key_S);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP")).toInt(), 1);
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM File1")).toInt(), 1);
}

// Each case spoils one thing in an otherwise complete purchase, so the one message expected can
// come from that check alone. The document must stay open for correction with the cursor on the
// field at fault.
TEST_P(FrmPurPhrmICommandsTest, RefusedChecksSaveNothingAndKeepTheDocument)
{
    struct Case {
        const char* name;
        std::function<void(FrmPurPhrmI&)> spoil;
        QString message;
        // A function and not a pointer, because the table is built before the windows exist and
        // each case opens its own.
        std::function<QWidget*(FrmPurPhrmI&)> focus;
    } cases[] = {
        {"no party", [](FrmPurPhrmI& w) { PurWindowDriver::type(w, w.CmbParty, QString()); },
         Shown::PurchaseSave::MsgNoParty, [](FrmPurPhrmI& w) -> QWidget* { return w.TxtParty; }},
        {"no line", [](FrmPurPhrmI& w) { w.DispBody(LoadedDoc{}); }, Shown::PurchaseSave::MsgNoProduct,
         [](FrmPurPhrmI& w) -> QWidget* { return w.Fg; }},
        {"due before the date", [](FrmPurPhrmI& w) { w.DTPDueDate->setDate(kDocDate.addDays(-1)); },
         Shown::PurchaseSave::MsgDueDate, [](FrmPurPhrmI& w) -> QWidget* { return w.DTPDueDate; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = newDoc("mnuPurch1", smallLines());
        c.spoil(*w);
        rec.clear();
        // Counted after the spoiling, since the "no line" case empties the grid itself. What is
        // checked is that the refused save leaves the lines as it found them.
        const int lines = w->lineCount();
        press(w.get(), Qt::Key_S);
        EXPECT_EQ(rec.texts(), QStringList{c.message});
        EXPECT_FALSE(w->blnSaved);
        // Holds for every case without clearing the tables in between, because none of the cases
        // writes a document.
        EXPECT_EQ(count(QStringLiteral("SP")), 0);
        EXPECT_TRUE(w->state.blnNewDoc);
        EXPECT_EQ(w->lineCount(), lines);
        EXPECT_EQ(QApplication::focusWidget(), c.focus(*w));
    }
}

// Follows one batch through both sides: the purchase brings in 12, the sales check lets exactly 12
// go, and the bill brings the batch to 0 and the product back to its earlier stock.
TEST_P(FrmPurPhrmICommandsTest, APurchaseIsSeenAtOnceByTheStockAndBySalesAfterIt)
{
    const double before = stockOf(101);
    PurSpec pcm;
    pcm.free = 2;
    ASSERT_TRUE(saveDoc("mnuPurch1", {pline(1, pcm)}));
    const long long n1 = batchId(QStringLiteral("N1"));
    ASSERT_GT(n1, 0);
    EXPECT_DOUBLE_EQ(stockOf(101), before + 12);
    // A function, so that each call reads the tables anew. It is used once before the bill and
    // once after it, where a stored figure would still say 12.
    const auto balance = [&] {
        return mdlPhrmTmp::BalanceOfBatch(yr(), st().gintNewId, st().gintOldId, n1, QDate(2026, 5, 31), 1, 1,
                                          QStringLiteral("CL"))
            .balance();
    };
    EXPECT_DOUBLE_EQ(balance(), 12);
    // A bill taken right after it finds the batch and may issue all of it.
    SalesStockCheck::Row row{101, QStringLiteral("N1"), 12, 0, balance(), 1, false};
    // An empty answer means the line may be issued. The row took its balance of 12 when it was
    // built, so a quantity of 12 passes at the limit and 13, one more, is refused.
    EXPECT_EQ(SalesStockCheck::CheckBatchStock({row}, false), QString());
    row.qty = 13;
    EXPECT_NE(SalesStockCheck::CheckBatchStock({row}, false), QString());
    LineSpec sold;
    sold.batch = QStringLiteral("N1");
    sold.prdEntId = n1;
    sold.qty = 12;
    // The new variable hides the fixture's method of the same name from its own declaration on, so
    // the call needs this->.
    SalesSave::Input bill = this->bill({sold});
    // One day after the purchase, so the batch is in stock on the bill's date, and before 31 May,
    // so the balances read below include the bill.
    bill.header.docDate = QDate(2026, 5, 11);
    ASSERT_TRUE(SalesSave::SaveSalesDoc(st(), bill).saved()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(balance(), 0);
    EXPECT_DOUBLE_EQ(stockOf(101), before);
}

// --- printing

TEST_P(FrmPurPhrmICommandsTest, SaveAndPrintPrintsTheSavedDocumentToAFile)
{
    // The company's factory formats give way to the one under test.
    set().execute(QStringLiteral("DELETE FROM PrnFrmt"));
    // Set up for document kind 92, the purchase. Its heading returns both in the dialog's caption,
    // "Purchase Voucher Report", and in the first line of the printed text.
    TestPrintFormat(st()).id(1).kind(1).docId(92).name("RptPhrmSalesBill.rpt").heading("Purchase Voucher").insert();
    // The company's report file for purchases ships beside the program.
    QFile report(QDir(st().installFolder).filePath(QStringLiteral("RptPhrmSalesBill.rpt")));
    // The file is created and closed without content. The text checked at the end does not come
    // from it.
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.close();
    // The dialog is given the bare name purchase.txt, and the file is looked for in the data
    // folder.
    const QString printed = QDir(st().dataFolder).filePath(QStringLiteral("purchase.txt"));

    // A document the checks refuse prints nothing.
    {
        // Runs first, while no printed file exists yet, so that finding none proves the refused
        // document printed nothing. The block closes this window before the next one is opened.
        auto refused = newDoc("mnuPurch1", {});
        press(refused.get(), Qt::Key_A);
        EXPECT_EQ(rec.texts(), QStringList{Shown::PurchaseSave::MsgNoProduct});
        EXPECT_FALSE(refused->blnSaved);
        EXPECT_FALSE(QFile::exists(printed));
        rec.clear();
    }

    QString caption;
    long long spId = 0;
    int kind = 0;
    {
        // Prepared before the key press, because the dialog is modal and press does not return
        // until it has closed. What the test wants to know is copied out in the callback, as the
        // dialog may be gone afterwards.
        ModalScript dialogs;
        dialogs.next(QStringLiteral("RptPhrmBill"), [&](QDialog& d) {
            auto& dlg = static_cast<RptPhrmBill&>(d);
            caption = dlg.windowTitle();
            spId = dlg.request.spId;
            kind = dlg.request.docId;
            dlg.optFile->setChecked(true);
            dlg.txtFileName->setText(QStringLiteral("purchase.txt"));
            QTest::mouseClick(dlg.cmdOk, Qt::LeftButton);
        });
        auto w = newDoc("mnuPurch1", smallLines());
        press(w.get(), Qt::Key_A);
        EXPECT_TRUE(w->blnSaved);
        // The window is already back to idle although the dialog showed the document. The id in
        // the print request therefore has to be the saved one, which is compared with the SP row
        // below.
        EXPECT_EQ(w->state.lngTrnId, 0);
    }
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caption, QStringLiteral("Purchase Voucher Report"));
    EXPECT_EQ(spId, yr().value(QStringLiteral("SELECT SPId FROM SP")).toLongLong());
    EXPECT_EQ(kind, KindPurchase);
    QFile out(printed);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(out.readAll());
    // The blanks count: they are the column widths of the text layout. The batch line shows
    // quantity 10, rate 20 and MRP 30; the other has no batch, so its piece begins at the
    // quantity.
    for (const char* shown : {"Purchase Voucher  No. 1  Date 10-05-2026",
                              "N1               10.00       20.00       30.00", "2.00       50.00       30.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown << "\n" << text.toStdString();
}

TEST_P(FrmPurPhrmICommandsTest, PrintAndLabelsHandOverTheShownDocument)
{
    ASSERT_TRUE(saveDoc("mnuPurch1", smallLines()));
    const long long spId = yr().value(QStringLiteral("SELECT SPId FROM SP")).toLongLong();
    auto w = open("mnuPurch1");
    const QString prefix = w->TxtDocPrefix->text();
    // Typing the number in a fresh window loads the saved document, which the next check confirms
    // by its id. Print and Print Labels are then tried on a document that is shown and not being
    // edited.
    PurWindowDriver::type(*w, w->TxtDocNo, QStringLiteral("1"));
    ASSERT_EQ(w->state.lngTrnId, spId);
    // Read before printing, as the words in the print request are expected to spell out this
    // figure.
    const QString net = w->LblNet->text();
    // A number changed by hand is put back.
    w->TxtDocNo->setText(QStringLiteral("77"));
    QStringList seen;
    {
        ModalScript dialogs;
        dialogs.next(QStringLiteral("RptPhrmBill"), [&](QDialog& d) {
            const PrintRequest& r = static_cast<RptPhrmBill&>(d).request;
            seen << d.windowTitle() << QString::number(r.spId) << QString::number(r.docId) << r.amtWords;
        });
        press(w.get(), Qt::Key_P);
    }
    // The words are worked out from the net label with the same function and the Indian wording,
    // so the check follows the amount shown and does not depend on a fixed text.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Purchase Bill Printing"), QString::number(spId), QStringLiteral("92"),
                                 mdlTextPrint::KvToWords(LibFun01::Val(net), mdlTextPrint::kIndianWords)}));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->TxtDocPrefix->text(), prefix);

    QStringList labels;
    {
        ModalScript dialogs;
        dialogs.next(QStringLiteral("frmLabel"), [&](QDialog& d) {
            auto& dlg = static_cast<frmLabel&>(d);
            for (int r = 0; r < dlg.fgLbl->rowCount(); ++r)
                labels << dlg.fgLbl->item(r, frmLabel::ColPrdName)->text() + QLatin1Char(' ') +
                              dlg.fgLbl->item(r, frmLabel::ColQty)->text();
        });
        press(w.get(), Qt::Key_B);
    }
    // A label row takes the quantity as entered on the line: 10 without the 2 free strips, and 2
    // boxes, not their 20 base units.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("PARACETAMOL 500 10"), QStringLiteral("AMOXYCILLIN 250 2")}));
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
}

// --- goods received notes

TEST_P(FrmPurPhrmICommandsTest, ANoteCopiedByNumberMovesTheStockOnce)
{
    // The note already brings in the goods, so the purchase made from it must not do so again. The
    // stock has to stand at 12 above this figure after the note and still at 12, not 24, after the
    // purchase.
    const double before = stockOf(101);
    PurSpec pcm;
    pcm.free = 2;
    ASSERT_TRUE(saveDoc("mnuMRN1", {pline(1, pcm)}));
    EXPECT_DOUBLE_EQ(stockOf(101), before + 12);
    const long long note = yr().value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 94")).toLongLong();
    // The number typed in the box is the prefix and the number run together, so it is built that
    // way from the note's two columns.
    const QString noteNo = yr().value(QStringLiteral("SELECT DocPref FROM SP WHERE SPId = ?"), {note}).toString() +
                           yr().value(QStringLiteral("SELECT DocNo FROM SP WHERE SPId = ?"), {note}).toString();

    // Opened with lines of its own, so that emptying the grid on No can be seen.
    auto w = newDoc("mnuPurch1", smallLines());
    // No: the grid is emptied and the box forgets the note.
    rec.answers.push_back(Msg::No);
    PurWindowDriver::type(*w, w->txtGRNNo, noteNo);
    EXPECT_EQ(rec.texts(), QStringList{Shown::GrnCopy::MsgCopyQuestion});
    EXPECT_EQ(w->lineCount(), 1);
    EXPECT_FALSE(w->state.lines[0].isProduct());
    EXPECT_TRUE(w->ChkUpStk->isEnabled());
    EXPECT_FALSE(w->ChkUpStk->isChecked());
    EXPECT_EQ(w->state.ids.linkDocId, 0);
    rec.clear();
    // Leaving the box again asks again; a number in lower case finds the note.
    rec.answers.push_back(Msg::Yes);
    PurWindowDriver::type(*w, w->txtGRNNo, noteNo.toLower());
    EXPECT_EQ(rec.texts(), QStringList{Shown::GrnCopy::MsgCopyQuestion});
    // Copying a note ticks the box and locks it, so the user cannot make the purchase move the
    // stock a second time. In the saved row this shows as upstk=2, and no SF1 row is written for
    // the purchase.
    EXPECT_TRUE(w->ChkUpStk->isChecked());
    EXPECT_FALSE(w->ChkUpStk->isEnabled());
    ASSERT_EQ(w->lineCount(), 2);
    EXPECT_EQ(w->cellText(0, ColBatch), QStringLiteral("N1"));
    EXPECT_EQ(w->cellText(0, ColQty), QStringLiteral("10"));
    EXPECT_EQ(w->state.ids.linkDocId, note);
    // 10 x 20; the 2 free strips came over from the note but add nothing to the amount.
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("200.00"));
    rec.clear();
    press(w.get(), Qt::Key_S);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    // DcNo keeps the number as it was typed, in lower case, so the link that counts is DCGRN,
    // which holds the note's id.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT DcNo, DCGRN, UpStk FROM SP WHERE DocId = 92")),
              QStringList{QStringLiteral("dcno=%1 dcgrn=%2 upstk=2").arg(noteNo.toLower()).arg(note)});
    EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SF1 WHERE DocId = 92")).toLongLong(), 0);
    EXPECT_DOUBLE_EQ(stockOf(101), before + 12);

    // The note cannot make a second purchase by number.
    auto again = newDoc("mnuPurch1", {});
    rec.answers.push_back(Msg::Yes);
    PurWindowDriver::type(*again, again->txtGRNNo, noteNo);
    // The question comes first and the refusal second: whether the note was used already is looked
    // at after the user has said Yes. The cursor stays in the box for another number.
    EXPECT_EQ(rec.texts(), (QStringList{Shown::GrnCopy::MsgCopyQuestion, Shown::GrnCopy::MsgAlreadyUsed}));
    EXPECT_EQ(QApplication::focusWidget(), again->txtGRNNo);
}

// The other way to take over notes: several at once, each becoming a line that remembers where it
// came from.
TEST_P(FrmPurPhrmICommandsTest, NotesPickedFromTheListBecomeLinesWithTheirNumbers)
{
    const double before = stockOf(101);
    // Two equal notes of 10 strips without free goods. Having the same product, batch and
    // quantity, they can be told apart by id and number alone, and they must not be merged into
    // one line.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(saveDoc("mnuMRN1", {pline(1, PurSpec{})}));
    const QList<long long> notes = [&] {
        QList<long long> ids;
        QSqlQuery q = yr().exec(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 94 ORDER BY SPId"));
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }();
    ASSERT_EQ(notes.size(), 2);

    // Without a party the list does not open.
    auto w = newDoc("mnuPurch1", {});
    // newDoc has already chosen RAMA, so the party has to be taken out again to reach the refusal.
    PurWindowDriver::type(*w, w->CmbParty, QString());
    rec.clear();
    QTest::mouseClick(w->CmdGRN, Qt::LeftButton);
    EXPECT_EQ(rec.texts(), QStringList{Shown::GrnCopy::MsgSelectParty});
    EXPECT_EQ(QApplication::focusWidget(), w->CmbParty);
    PurWindowDriver::type(*w, w->TxtParty, QStringLiteral("RAMA"));
    rec.clear();

    {
        ModalScript dialogs;
        dialogs.next(QStringLiteral("FrmMultiDocSrch"), [](QDialog& d) {
            auto* list = d.findChild<QTreeWidget*>(QStringLiteral("lvwDoc"));
            // Ticks every note the list offers. A note of another party or one already used would
            // show as an extra line in the count that follows.
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                list->topLevelItem(i)->setCheckState(0, Qt::Checked);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
        });
        QTest::mouseClick(w->CmdGRN, Qt::LeftButton);
    }
    // Two copied lines and the blank entry row.
    ASSERT_EQ(w->lineCount(), 3);
    EXPECT_EQ(w->cellText(0, ColSr), QStringLiteral("1"));
    EXPECT_EQ(w->cellText(1, ColSr), QStringLiteral("2"));
    EXPECT_NE(w->cellText(0, ColGrnNo), w->cellText(1, ColGrnNo));
    EXPECT_TRUE(w->ChkUpStk->isChecked());
    EXPECT_FALSE(w->ChkUpStk->isEnabled());
    EXPECT_TRUE(w->state.blnGrnLines);
    press(w.get(), Qt::Key_S);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    const long long purchase = yr().value(QStringLiteral("SELECT SPId FROM SP WHERE DocId = 92")).toLongLong();
    // The link is kept in both directions: each note's LinkId names the purchase, and each
    // purchase line's LnkTrnId names its note. The purchase header could not do this with one
    // field, as there are two notes.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SPId, LinkId FROM SP WHERE DocId = 94 ORDER BY SPId")),
              (QStringList{QStringLiteral("spid=%1 linkid=%2").arg(notes[0]).arg(purchase),
                           QStringLiteral("spid=%1 linkid=%2").arg(notes[1]).arg(purchase)}));
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT LnkTrnId FROM SPDet WHERE SPId = ? ORDER BY SrNo"), {purchase}),
              (QStringList{QStringLiteral("lnktrnid=%1").arg(notes[0]), QStringLiteral("lnktrnid=%1").arg(notes[1])}));
    // 2 x 10 from the notes and nothing more from the purchase.
    EXPECT_DOUBLE_EQ(stockOf(101), before + 20);
}

// --- edit

TEST_P(FrmPurPhrmICommandsTest, AnEditThatDropsABatchAlreadySoldIsRefused)
{
    // Kept for the whole test, as opening a saved document for editing needs the password.
    PurWindowDriver::RightPassword pass(st());
    ASSERT_TRUE(saveDoc("mnuPurch1", smallLines()));
    // A bill of 20 May took 6 strips of the new batch.
    const long long n1 = batchId(QStringLiteral("N1"));
    // The sale is written straight into the tables as a bill and its batch movement, which is all
    // the stock check needs to find. The purchase brought 12 of N1 and 6 are gone, so without the
    // purchase line the batch would stand at -6.
    TestBill(st()).id(50).docId(93).date(QDate(2026, 5, 20)).upStk(QStringLiteral("1")).insert();
    TestBatchMove(st())
        .id(50)
        .batchId(n1)
        .gdnId(1)
        .locId(1)
        .spId(50)
        .docId(93)
        .date(QDate(2026, 5, 20))
        .qty(6)
        .unitId(2)
        .basQty(6)
        .insert();

    // Taken after the sale has been added, so the comparison after the refusal covers the bill's
    // rows as well as the purchase's.
    const QStringList saved = documentRows();

    auto w = open("mnuPurch1");
    PurWindowDriver::type(*w, w->TxtDocNo, QStringLiteral("1"));
    press(w.get(), Qt::Key_E);
    ASSERT_TRUE(w->CmdSave->isEnabled()) << rec.texts().join(QLatin1Char('|')).toStdString();
    rec.clear();
    // The grid takes the batch's line out.
    ASSERT_EQ(w->lineCount(), 3);
    // Does by hand what deleting a line in the grid leaves behind: the id of the stored row is
    // noted for removal and the other line moves up to number 1. The id must be read before
    // DispBody replaces the lines.
    w->state.lngDelDetIds << w->state.lines[0].spDetId.value_or(0);
    LoadedDoc kept;
    kept.lines << w->state.lines[1];
    kept.lines[0].sr = 1;
    w->DispBody(kept);
    press(w.get(), Qt::Key_S);
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Stock of batch No. N1 31/Mar/2028 will go negative.")});
    EXPECT_FALSE(w->blnSaved);
    // The refusal must leave no half-done change, such as a removed line or movement. The edit
    // stays open, with Save enabled and the shortened grid kept.
    EXPECT_EQ(documentRows(), saved);
    EXPECT_TRUE(w->CmdSave->isEnabled());
    EXPECT_EQ(w->lineCount(), 2);
}

// --- import

TEST_P(FrmPurPhrmICommandsTest, ASellersBillBecomesThePurchaseOfAnotherCompanyLineForLine)
{
    // The seller: a bill of this company written to its exchange file.
    ExportPurchase::Header h;
    h.docPrefix = QStringLiteral("SB");
    h.docNo = 311;
    h.docDate = QDate(2026, 6, 12);
    h.dueDays = QStringLiteral("30");
    h.dueDate = QDate(2026, 7, 12);
    h.partyNo = 5;
    h.partyName = QStringLiteral("RAMA MEDICALS");
    h.taxInFooter = false;
    auto sold = [](int sr, long long prdId, const QString& code, const QString& name, double qty, double rate,
                   const QString& batch) {
        // The base rate equals the rate, as both lines are sold in the base unit, and the total is
        // quantity x rate: 10 x 20 = 200 and 4 x 55.5 = 222.
        ExportPurchase::Line l;
        l.srNo = sr;
        l.prdId = prdId;
        l.prdCode = code;
        l.prdName = name;
        l.qty = qty;
        l.unitId = 2;
        l.unitName = QStringLiteral("Stp");
        l.rate = rate;
        l.basRate = rate;
        l.mrp = 30;
        l.lineTax = QStringLiteral("4");
        l.taxType = QStringLiteral("GST");
        l.totalAmt = qty * rate;
        l.batchNo = batch;
        l.expiry = QDate(2028, 3, 31);
        return l;
    };
    const QList<ExportPurchase::Line> lines{
        sold(1, 101, QStringLiteral("PCM"), QStringLiteral("PARACETAMOL 500"), 10, 20, QStringLiteral("P1")),
        sold(2, 102, QStringLiteral("AMX"), QStringLiteral("AMOXYCILLIN 250"), 4, 55.5, QStringLiteral("A7"))};
    ASSERT_TRUE(ExportPurchase::Export(st(), h, lines, env->dir.filePath(QStringLiteral("bill"))));
    // The export is given a path without an extension, so the name of the file really written is
    // asked for and not assumed.
    const QString file = ExportPurchase::TargetFile(env->dir.filePath(QStringLiteral("bill")));

    // The buyer, another company.
    const int buyer =
        Databases::createCompany(st(), QStringLiteral("Buyer Pharma"), QDate(2026, 4, 1), QDate(2027, 3, 31));
    // From here on the session, and with it mst() and yr(), works on the buyer's company. The
    // switch needs the id of the year too, which is looked up because createCompany returns just
    // the company's.
    Databases::openCompany(
        st(), buyer, st().gcnSys->value(QStringLiteral("SELECT OldId FROM OldMst WHERE NewId = ?"), {buyer}).toInt());
    ASSERT_EQ(st().gintNewId, buyer);
    purchaseSettings();
    auto w = newDoc("mnuPurch1", {}, false);
    w->chooseImportFile = [&file] { return file; };
    press(w.get(), Qt::Key_I);
    EXPECT_EQ(rec.texts(), QStringList{Shown::PurchaseImport::MsgDone});
    EXPECT_EQ(w->TxtDocPrefix->text(), QStringLiteral("SB"));
    EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("311"));
    EXPECT_EQ(w->DTPDate->date(), QDate(2026, 6, 12));
    EXPECT_EQ(w->TxtDueDays->text(), QStringLiteral("30"));
    EXPECT_EQ(w->DTPDueDate->date(), QDate(2026, 7, 12));
    EXPECT_EQ(w->CmbParty->currentText(), QStringLiteral("RAMA MEDICALS"));
    EXPECT_TRUE(w->optCredit->isChecked());
    // The lines of the bill and the blank entry row.
    ASSERT_EQ(w->lineCount(), lines.size() + 1);
    for (int i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const ExportPurchase::Line& l = lines[i];
        EXPECT_EQ(w->cellText(i, ColName), l.prdName);
        EXPECT_EQ(w->cellText(i, ColCode), l.prdCode);
        EXPECT_DOUBLE_EQ(LibFun01::Val(w->cellText(i, ColQty)), l.qty);
        EXPECT_DOUBLE_EQ(LibFun01::Val(w->cellText(i, ColRate)), l.rate);
        EXPECT_EQ(w->cellText(i, ColBatch), l.batchNo);
        EXPECT_EQ(w->state.lines[i].expiry.date, l.expiry);
        // The lookup is tied to the buyer's company. The product ids in the file are the seller's,
        // so the line must point to a product that exists under the same name here.
        EXPECT_EQ(mst()
                      .value(QStringLiteral("SELECT PrdName FROM PrdMst WHERE PrdId = ? AND NewId = ?"),
                             {w->state.lines[i].prdId(), buyer})
                      .toString(),
                  l.prdName);
    }
    // 200 + 222, the same sum as the seller's two lines.
    EXPECT_EQ(w->LblNet->text(), QStringLiteral("422.00"));
    // The party is new here: confirmed by name, the purchase saves line for line.
    PurWindowDriver::type(*w, w->CmbParty, QStringLiteral("RAMA MEDICALS"));
    rec.clear();
    press(w.get(), Qt::Key_S);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    // Read without naming a document: this purchase is the first one in the buyer's new company,
    // so its two lines are all there is.
    EXPECT_EQ(rows(yr(), QStringLiteral("SELECT SrNo, Qty, Rate, RgEntNo FROM SPDet ORDER BY SrNo")),
              (QStringList{QStringLiteral("srno=1 qty=10 rate=20 rgentno=P1"),
                           QStringLiteral("srno=2 qty=4 rate=55.5 rgentno=A7")}));
}

// The import adds masters as well as filling the window, so a file that cannot be read must leave
// both untouched.
TEST_P(FrmPurPhrmICommandsTest, ABrokenExchangeFileSaysSoAndAddsNothing)
{
    QFile junk(env->dir.filePath(QStringLiteral("junk.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 equal bytes under an .mdb name: the file exists and has a size, but it is not a
    // database, so the failure comes from opening or reading it and not from a missing file.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    auto w = newDoc("mnuPurch1", smallLines());
    const QString no = w->TxtDocNo->text();
    // Counts the rows of the five master tables, so that a product, party, group or unit left over
    // from a broken import is noticed. It is called before and after, and the two lists must be
    // equal.
    const auto masters = [&] {
        QStringList n;
        for (const char* t : {"PrdMst", "ActMst", "ActGrpMst", "UnitMst", "PrdGrpMst"})
            n << mst().value(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(t))).toString();
        return n;
    };
    const QStringList before = masters();
    w->chooseImportFile = [&junk] { return junk.fileName(); };
    press(w.get(), Qt::Key_I);
    ASSERT_EQ(rec.boxes.size(), 1u);
    // Just the beginning is compared, since the rest of the message depends on how the reader
    // reports the damage.
    EXPECT_TRUE(rec.boxes[0].text.startsWith(Shown::PurchaseImport::LabelImport)) << rec.boxes[0].text.toStdString();
    EXPECT_EQ(rec.boxes[0].title, Shown::PurchaseImport::TitleError);
    EXPECT_EQ(masters(), before);
    EXPECT_EQ(w->TxtDocNo->text(), no);
    // The two lines entered before the import and the blank row are still there.
    EXPECT_EQ(w->lineCount(), 3);
    EXPECT_EQ(w->cellText(0, ColName), QStringLiteral("PARACETAMOL 500"));
    // Nothing chosen: nothing happens.
    rec.clear();
    w->chooseImportFile = [] { return QString(); };
    press(w.get(), Qt::Key_I);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(w->lineCount(), 3);
}

// Runs each test once per back end, so the expected rows have to come out the same, text for text,
// from both.
INSTANTIATE_BOTH_BACKENDS(FrmPurPhrmICommandsTest);

}  // namespace PurCommandsTests
