/*
 * Holds the program's whole menu as one flat table and answers questions about it. A Builder
 * appends the items in display order, each carrying its parent's name, so the tree exists only
 * through these names. The table is built once, on the first call of items, and never changes
 * afterwards; find, children and path all read it and hand out pointers into it or text made from
 * it. Adding an item means placing its line after the menu or under call that sets the right
 * parent, since the order of calls decides both position and nesting.
 */
#include "core/MenuTree.h"

#include <QHash>
#include <QRegularExpression>

namespace MenuTree {

namespace {

// Builds the table row by row: each call adds one item, the setters after it
// fill in what that item needs.
struct Builder {
    // The setters write to the last element, so an item must have been added before a setter is
    // called.
    QList<Item> v;
    // Runs on through all menus and is not reset, so separator names stay distinct and the name
    // index in find keeps an entry for each.
    int sepCount = 0;

    // Stays in force until the next menu or under call. An empty parent marks a top-level menu.
    QString parent;  // where the next items go; a new menu takes them

    // Returns the builder so that setters can be chained to the new item. A null caption or window
    // becomes an empty string, which is how separators, menus and commands come to have no window.
    Builder& add(Kind kind, const QString& name, const char* caption, const char* window = nullptr)
    {
        Item it;
        it.name = name;
        it.parent = parent;
        it.caption = QString::fromLatin1(caption);
        it.kind = kind;
        it.window = QString::fromLatin1(window);
        v.append(it);
        return *this;
    }
    // Moves the insertion point without adding an item. It is needed to go back to an outer menu
    // once a submenu is filled, because nothing returns there by itself.
    Builder& under(const char* menuName)
    {
        parent = QString::fromLatin1(menuName);
        return *this;
    }
    // A menu in parentMenu; the items after it go into it.
    Builder& menu(const char* name, const char* parentMenu, const char* caption)
    {
        // The order matters: the menu item itself must be filed under its parent before its own
        // name becomes the parent for what follows. A setter chained to menu would still change
        // the menu item, as it is the last one added.
        under(parentMenu);
        add(Kind::Menu, QString::fromLatin1(name), caption);
        return under(name);
    }
    Builder& win(const char* name, const char* caption, const char* window)
    {
        return add(Kind::Window, QString::fromLatin1(name), caption, window);
    }
    Builder& cmd(const char* name, const char* caption)
    {
        return add(Kind::Command, QString::fromLatin1(name), caption);
    }
    // windows: those the routing may name, comma-separated
    Builder& routed(const char* name, const char* caption, const char* windows)
    {
        // The comma-separated list is stored whole in the window field; it is not split here.
        return add(Kind::Routed, QString::fromLatin1(name), caption, windows);
    }
    // The counter is raised before use, so the first separator is sep1. The three in the Main menu
    // take sep1 to sep3 and the first one in Entries is sep4.
    Builder& sep() { return add(Kind::Separator, QStringLiteral("sep%1").arg(++sepCount), nullptr); }
    // Setters for the last item.
    Builder& fresh(int docId = 0)
    {
        // Writes docId too, with 0 when no number is given. In a chain, doc must therefore come
        // after fresh: fresh().doc(93) ends with 93, while doc(93).fresh() would end with 0.
        v.last().newInstance = true;
        v.last().docId = docId;
        return *this;
    }
    Builder& title(const char* t)
    {
        v.last().title = QString::fromLatin1(t);
        return *this;
    }
    // The kind a report or list window is opened for.
    Builder& doc(int docId)
    {
        v.last().docId = docId;
        return *this;
    }
    Builder& key(const char* k)
    {
        v.last().shortcut = QString::fromLatin1(k);
        return *this;
    }
    Builder& arg(const char* k, const QVariant& value)
    {
        // Arguments are kept by name beside docId. They tell apart items that open the same window
        // for the same document number.
        v.last().args.insert(QString::fromLatin1(k), value);
        return *this;
    }
    Builder& onServer(const char* window)
    {
        // Only stores a second window name; the ordinary one given to win stays in the item as
        // well.
        v.last().serverWindow = QString::fromLatin1(window);
        return *this;
    }
    Builder& serverMsg(const char* text)
    {
        v.last().serverMessage = QString::fromLatin1(text);
        return *this;
    }
};

// The sequence of calls is the layout: children returns the items in this order, so moving a line
// moves the entry on screen. Names must be unique without regard to case, because find looks them
// up in small letters.
QList<Item> build()
{
    Builder b;
    // ---------------------------------------------------------------- Main
    b.menu("mnuMain", "", "&Main  ");
    b.win("mnuActGrpMst1", "Account G&roup Master", "frmActGrpMst");
    b.win("mnuActMst1", "&Account Master", "frmActMst");
    // Products have no item of their own in the older menus; staff expect one.
    b.win("mnuPrdMst1", "&Product Master", "FrmProductMaster");
    b.win("mnuPrdRate1", "Product &Rates", "frmPrdRate");
    b.win("mnuGdnMst1", "&Godown Master", "FrmGdnMst");
    b.win("mnuCostMst1", "&Cost Center", "FrmCostMst");
    b.win("mnuAreaMst1", "Area Master", "FrmAreaMst");
    b.win("mnuTermMst1", "&Terms Master", "frmTermMaster");
    b.win("mnuLocAdd1", "Location Information", "frmLocAdd");
    b.win("mnuGrpDisc1", "Account Group Wise &Definition", "FrmActGrpDIsc");
    // Goes into the menu opened last, like any other item, so it has to stand between the entries
    // it divides.
    b.sep();
    b.win("mnuEditComp1", "&Edit Company Info", "frmCmpEdtPharma");
    b.win("mnuAddComp1", "Add &New Company", "frmCompInfo");
    // A command has a name but no window, so whoever handles it has the name alone to go by.
    // Renaming one breaks that link.
    b.cmd("mnuSelComp", "&Select Company");
    b.cmd("mnuLogIn", "Log &In");
    b.cmd("mnuLogOut", "Log &Out");
    b.sep();
    b.win("mnuGenYr1", "&Generate Financial Year", "frmGenYear");
    b.win("mnuUpNxtBal1", "&Update Next Year's Balances - Normal", "frmUpBalStk");
    // Marked as a new instance with docId 0, as this window needs no document number.
    b.win("mnuUpBalNxtBatch1", "Update Next Year's Balances - &Batch No.", "frmStkNxtYr").fresh();
    b.win("mnuRemComp1", "Remove &Fin Year / Company", "frmDelCmpPhrm");
    b.sep();
    b.cmd("mnuExit", "E&xit");

    // ------------------------------------------------------------- Entries
    b.menu("mnuEntries", "", "&Entries");
    // Four items open this one window: 93, 210, 95 and 97 tell it which document it is entering.
    // The report items further down use the same numbers, so a number changed here must be changed
    // there too.
    b.win("mnuSalesW1", "&Sales Invoice - Wholesale", "FrmSalesPhrmI")
        .fresh(93)
        .title("Sales invoice Wholesale")
        .arg("pubSalCash", 0);
    // Differs from the wholesale item by its document number and by pubSalCash, which is 1 here
    // and 0 for the other three users of this window.
    b.win("mnuSalesR1", "S&ales Invoice - Retail", "FrmSalesPhrmI")
        .fresh(210)
        .title("Sales Retail - Walk In")
        .arg("pubSalCash", 1);
    b.win("mnuDCPhrm1", "&Delivery Challan", "FrmSalesPhrmI").fresh(95).title("D.C.").arg("pubSalCash", 0);
    // A purchase return is entered in the sales window, and a sales return in the purchase window
    // below. The window name alone does not tell the document; docId does.
    b.win("mnuPurRetS1", "Purchase &Return", "FrmSalesPhrmI").fresh(97).title("Purchase Return").arg("pubSalCash", 0);
    b.sep();
    // The purchase window serves four documents in the same way: 92, 94, 96 and 284.
    b.win("mnuPurch1", "&Purchase", "FrmPurPhrmI").fresh(92).title("Purchase");
    b.win("mnuMRN1", "&Goods Received Note", "FrmPurPhrmI").fresh(94).title("GRN");
    b.win("mnuSalRet1", "Sales &Return", "FrmPurPhrmI").fresh(96).title("Sales Return");
    b.win("mnuPO1", "Purchase &Order", "FrmPurPhrmI").fresh(284).title("Purchase Order");
    b.sep();
    b.win("mnuSalCntr1", "Sales Coun&ter - 2", "FrmSalCounter");
    b.win("mnuQtn1", "&Quotation Entry", "frmQuotation").fresh(77);
    // Carries several candidate windows instead of one, so code that reads the window field must
    // look at the item's kind before treating it as a single name.
    b.routed("mnuSales1", "Sales &Bill", "frmSalesBill,frmSalesBillDG");
    b.routed("mnuDC1", "&Challan", "frmDC,frmDCDG,FrmDCPhrm,FrmDCPhrmDG");
    b.sep();
    // The one item with a separate server window; both names are kept and the choice is left to
    // the opener.
    b.win("mnuOpStk1", "Ope&ning Stock", "FrmOpStkPhrm").onServer("FrmOpStkPhrmSQL");
    b.win("mnuGdnTrn1", "&Inter Godown Transfer", "FrmGdn191");
    // The stock adjustments, beside the other stock documents.
    b.win("mnuShortStkPhrm1", "Shortage of Stock - Batch", "FrmShortStkPhrm");
    b.win("mnuExcsStkPhrm1", "Excess Of Stock - Batch", "FrmExcsStkPhrm");
    b.win("mnuShortStk1", "Shortage of Stock", "FrmShortStk");
    b.win("mnuExcsStk1", "Excess Of Stock", "FrmExcsStk");
    // Five items have a shortcut, on Ctrl with S, L, T, P and B. A new one needs a different key,
    // since Qt treats a key shared by two active actions as ambiguous and triggers neither.
    b.win("mnuQuickStk2", "&Quick Stock", "frmPhrmQtyI").fresh().key("Ctrl+S").arg("intDecide", 1);
    b.sep();
    b.win("mnuRecVchr1", "Rec&eipt Voucher", "frmRecVchrWP");
    b.win("mnuPayVchr1", "Pa&yment Voucher", "frmPayVchrWP");
    b.win("mnuJV1", "&Journal Voucher", "frmJVWP");
    b.win("mnuDbtNote1", "Debit &Note", "frmJVDbtWP");
    b.win("mnuCdtNote1", "Credit N&ote", "frmJVCdtWP");
    b.win("mnuCashDep1", "Cash Dep&osit", "frmCashDep");
    b.win("mnuCashWi1", "Cash &Withdrawal", "frmCashWi");
    b.sep();
    b.win("mnuBillsAdjust1", "&Bills Adjustment", "FrmBilAdjAct");
    b.win("mnuActStk1", "Accounts' &Opening Balance", "FrmOpenBal");

    // ------------------------------------------------------------- Reports
    b.menu("mnuReports", "", "&Reports  ");
    // From here to the return to mnuReports near the end of this section, every entry lands in a
    // submenu, because each menu call names mnuReports as parent and then takes over as the
    // current menu.
    b.menu("mnuBWRpt2", "mnuReports", "&Bill Wise Reports");
    b.win("mnuBWO2", "Bill Wise &Outstanding", "rptBWOST");
    b.win("mnuBWOGrp2", "Bill Wise Outstanding - Group", "rptBWOSTGrp");
    b.win("mnuBWAge2", "Bill Wise &Aging Analysis", "rptBWAgin");
    b.win("mnuBWAdj2", "Bill Wise A&djustment Report", "RptBWDetl");

    // No under call is needed before a sibling submenu: menu sets its own parent first, so the
    // previous submenu is closed by this line.
    b.menu("mnuActRpt2", "mnuReports", "&Accounts Reports");
    b.win("mnuRmdLtd2", "&Reminder Letter For Payment", "RptRmndLtr");
    b.win("mnuOpBalReg2", "&Opening Balance Register", "RptOpBal");
    b.sep();
    b.win("mnuLedg2", "&Ledger", "RptLedger").key("Ctrl+L");
    b.win("mnuCashBk2", "&Cash Book", "RptLedgerCash");
    b.win("mnuBankBk2", "&Bank Book", "rptLedgerBank");
    b.win("mnuDayBk2", "&Day Book", "frmDayBookRpt");
    b.win("mnuDayBkSC2", "Day Book - &Indian Traditional", "rptDayBook");
    b.sep();
    b.win("mnuRctReg2", "&Receipt Register", "frmRcptRegRpt");
    b.win("mnuPmtReg2", "P&ayment Register", "frmPayRegRpt");
    b.win("mnuCashDepRpt2", "Cash &Deposit Register", "frmCshDepRegRpt");
    b.win("mnuCashWithReg2", "Cash &Withdrawal Register", "frmCshWthRegRpt");
    b.win("mnuJVReg2", "&JV Register", "frmJVRegRpt");
    b.win("mnuDbNtReg2", "&Debit Note Register", "frmDebitNoteRegRpt");
    b.win("mnuCrNtRpt2", "&Credit Note Entry", "frmCreditNoteRegRpt");
    b.sep();
    b.win("mnuTL2", "&Trial Balance", "rptTotBal").key("Ctrl+T");
    // The argument goes to the window by name, as with Quick Stock, which uses the same argument
    // name for a different window.
    b.win("mnuRPA2", "Receipt and Payment Account", "rptTotBal_Ph").arg("intDecide", 1);
    // Three items share RptSchedule and differ by account group: 4 for debtors, 5 for creditors
    // and 0 for the general schedules. Each has its own title, since the window name cannot supply
    // one.
    b.win("mnuOUTDbt2", "&Outstanding List - Sundry Debitors", "RptSchedule")
        .arg("lngActGrpId", 4)
        .title("Outstanding List - Sundry Debitors");
    b.win("mnuOutCrd2", "Outstanding List - Su&ndry Creditors", "RptSchedule")
        .arg("lngActGrpId", 5)
        .title("Outstanding List - Sundry Crditors.");
    b.win("mnuSchedul2", "&Schedules", "RptSchedule").arg("lngActGrpId", 0).title("Schedules");
    // The doubled ampersand stands for a visible one, while the single one marks the access key.
    // The entry shows as "Profit & Loss Account".
    b.win("mnuPL2", "&Profit && Loss Account", "RptPNL").key("Ctrl+P");
    // The text is stored with the item beside its window name, so the item still has a window to
    // open.
    b.win("mnuBalSht2", "&Balance Sheet", "RptBS").key("Ctrl+B").serverMsg("BS is tempararily kept on hold.");
    // The partners' shares the balance sheet divides the profit by.
    b.win("mnuPrftShr2", "Profit Share Distribution", "FrmProfitShrDist11");
    // Closes the accounts submenu and opens its neighbour; the item below belongs to this new menu
    // and not to the accounts reports.
    b.menu("mnuActMIS2", "mnuReports", "&Accounts MIS");
    b.win("mnuPrnLedgMulti2", "Print Multiple Ledger", "RptLedgerMulti");

    b.menu("mnuStkRpt2", "mnuReports", "S&tock Reports");
    b.win("mnuStkLedg2", "&Stock Ledger", "RptStockLedger");
    b.win("mnuStkLdgTree2", "Stock Ledger - &Tree", "RptStkLdgrTree");
    b.win("mnuFrQtyLdg2", "&Free Quantity Stock Ledger", "RptFrQtyLdgTree");
    b.win("mnuStkLdgFIFO2", "Stock Ledger - &FIFO ", "RptStkLdgRate");
    b.win("mnuStkLedgPrty2", "Stock Ledger - &Party wise", "RptStkLdgParty");
    b.win("mnuStkMntDtWise2", "Stock &Movement - Date Wise", "rptStkMntDtPrd");
    b.win("mnuBatchStk2", "Batch Wise Stock Summary", "RptPhrmStk");
    b.win("mnuBatchStkLdg2", "Batch Wise Stock Legder", "RptPhrmStkLedg");
    b.win("mnuStkMnt2", "Stock &Movement Report", "rptStkMntTree");
    b.win("mnuBnkStk2", "&Bank Stock Statement", "rptBnkStkSt");
    b.win("mnuStkPos2", "Stock &Position Report", "RptStkPosTree");
    b.win("mnuGdnStk2", "&Godown Wise Stock", "RptPrdGdnStk");
    b.win("mnuGdnTrnRpt2", "&Inter Godown Transfer Report", "RptGdnTransfer");
    b.win("mnuDSR2", "&Daily Stock Report in Sheet", "frmDSR");
    b.win("mnuMedExp2", "Expiry &Ageing Report", "RptMedExp");
    b.win("mnuMedExp12", "Expiry Within Date &Range", "RptMedExp1");

    // The wholesale reports carry 93, the number of the wholesale invoice. The windows are general
    // ones that reappear below with other numbers, so leaving out doc would lose the link to the
    // document.
    b.menu("mnuSalRptW2", "mnuReports", "&Sales Reports - Wholesale");
    b.win("mnuSalRegG2", "Sales Register - &General", "RptPhDtwse").doc(93).title("Sales Report - General");
    b.win("mnuSalRegP2", "Sales Register - &Party Wise", "RptPhPrtyWse").doc(93).title("Sales Report - Party Wise");
    // doc stands after fresh here and in the similar chains below, because fresh has just set
    // docId to 0.
    b.win("mnuSalPrdW2", "Sales Product Wise", "RptPhPrdWse").fresh().doc(93).title("Sales Report - Product Wise");
    b.win("mnuSalRegDat2", "Sales Register - &Summary", "RptPhSummary").doc(93).title("Summary Report of Sales");
    b.win("mnuSalRegArea2", "Sales Register - &Area Wise", "RptPhAreaWse").doc(93);
    b.win("mnuSalRegAreaS2", "Sales Register - A&rea Wise Short", "RptPhAreaWseShort").doc(93);
    b.win("mnuSalRegSMan2", "Sales Register - Salesman &Wise", "RptPhSManWse").doc(93);
    b.win("mnuSalCsCr2", "&Sales Report - Cash / Credit", "rptSalCsCrPrhm");

    // The same report windows again with 210, the retail invoice. The titles differ from the
    // wholesale ones in part only, so the number is the reliable distinction.
    b.menu("mnuSalRptR2", "mnuReports", "Sales Reports - &Retail");
    b.win("mnuSalRetlGen2", "Sales Register - &General", "RptPhDtwse").doc(210).title("Sales Retail - General");
    b.win("mnuSalRetlPrty2", "Sales Report &Party Wise", "RptPhPrtyWse").doc(210).title("Sales Report - Party Wise");
    b.win("mnuSalRetlPrdWise2", "Sales Register - &Product Wise", "RptPhPrdWsePnt13")
        .doc(210)
        .title("Sales retail - Product wise");
    // Opens the same window with the same number as the item above; only the name, caption and
    // title differ.
    b.win("mnuSalRegParty2", "Sales - P&roduct Wise (Patient)", "RptPhPrdWsePnt13")
        .doc(210)
        .title("Product Wise Sales Report");
    b.win("mnuSalRetlSum2", "Sales Register - &Summary", "RptPhSummary").doc(210).title("Sales Retail - Summary");
    // Has no doc call, so docId stays at the 0 set by fresh, and intDailyCash is what sets this
    // item apart from the general register.
    b.win("mnuDlyCash2", "Daily cash credit report", "RptPhDtwse")
        .fresh()
        .arg("intDailyCash", 1)
        .title("Daily Cash Credit");
    b.sep();
    // The six items from here on open two windows that also serve plain registers. One argument
    // with the value 1 selects the variant, and each of the six uses another argument name, so the
    // names must be kept exactly.
    b.win("mnuPh1Rtl2", "Product wise sales statement", "RptPhPrdWse")
        .fresh()
        .doc(210)
        .arg("intRetailSal", 1)
        .title("Product Wise Sales Statement");
    b.win("mnuPh6Retl2", "Product wise credit sales statement", "RptPhPrdWse")
        .fresh()
        .doc(210)
        .arg("intCreditSal", 1)
        .title("Product Wise Credit Sales Statement");
    // Sits in the retail menu but carries 96, the sales return. The product-wise entry in the
    // return menu below opens the same window with the same number and no argument.
    b.win("mnuPh4Retl2", "Sales return report", "RptPhPrdWse")
        .fresh()
        .doc(96)
        .arg("intSalReturn", 1)
        .title("Sales Return");
    b.win("mnuPh7Retl2", "Sales return report credit product wise", "RptPhPrdWse")
        .fresh()
        .doc(96)
        .arg("intSalReCrePrdWise", 1)
        .title("Sales Return Credit Product Wise");
    b.win("mnuPh2Retl2", "Cash submission report", "RptPhSummary")
        .fresh()
        .doc(210)
        .arg("intRetailSum", 1)
        .title("Cash Submission");
    b.win("mnuPh3Retl2", "Cash invoice summary report", "RptPhSummary")
        .fresh()
        .doc(210)
        .arg("intCashInvoice", 1)
        .title("Cash Invoice Summary");

    // The pattern repeats for each document from here: general, party-wise, product-wise and
    // summary windows with a fixed number, 96 in this menu.
    b.menu("mnuSalRetRpt2", "mnuReports", "Sales &Return Reports");
    b.win("mnuSalRetGen2", "Sales Return - &General", "RptPhDtwse").doc(96).title("Sales Return - General");
    b.win("mnuSalRetPrty2", "Sales Return - &Party Wise", "RptPhPrtyWse").doc(96).title("Sales Return - Party wise");
    b.win("mnuSalRetPrd2", "Sales Return - P&roduct Wise", "RptPhPrdWse").doc(96).title("Sales Return- Product wise ");
    b.win("mnuSalRetDt2", "Sales Return - &Summary", "RptPhSummary").doc(96).title("Sales Return - Summary");

    b.menu("mnuDCRpt2", "mnuReports", "&Delivery Challan Reports");
    b.win("mnuDCReg2", "DC &Register", "RptPhDtwse").doc(95).title("Delivery Challan - General");
    b.win("mnuDCPartyWise2", "DC Report - &Party Wise", "RptPhPrtyWse").doc(95).title("Delivery Challan - Party Wise");
    b.win("mnuDCPrdWise2", "DC Report - P&roduct Wise", "RptPhPrdWse").doc(95).title("Delivery Report - Product Wise");
    b.win("mnuDCRptDatWise2", "DC Report - &Summary", "RptPhSummary").doc(95).title("Delivery Challan - Summary");
    // Passes the document number as text in an argument and not through doc, so searching the
    // table for doc(95) does not find this item.
    b.win("mnuPendDC2", "&Pending DC Report", "RptPendDocs")
        .arg("strPendDocIds", QStringLiteral("95"))
        .arg("intDocType", 1)
        .title("DC report Pending / Non pending");

    b.menu("mnuGRNRpt2", "mnuReports", "GRN - Reports");
    b.win("mnuGRNReg2", "&GRN Register", "RptPhDtwse").doc(94).title("GRN Report - General");
    b.win("mnuGRNPrty2", "GRN Register - &Party Wise", "RptPhPrtyWse").doc(94).title("GRN Report - Party Wise ");
    b.win("mnuGRNPrd2", "GRN Register - P&roduct Wise", "RptPhPrdWse").doc(94).title("GRN Report - Product Wise ");
    b.win("mnuGRNDt2", "GRN Register - &Date Wise", "RptPhSummary").doc(94).title("GRN Report - Summary");

    // Uses 92, the number of the purchase entry. Of the four items only the product-wise one is
    // marked as a new instance.
    b.menu("mnuPurRpt2", "mnuReports", "&Purchase Reports");
    b.win("mnuPurReg2", "&Purchase Register", "RptPhDtwse").doc(92).title("Purchase Report - General");
    b.win("mnuPurRegP2", "Purchase Register - P&arty Wise", "RptPhPrtyWse")
        .doc(92)
        .title("Purchase Report - Party Wise");
    b.win("mnuPurRegPrdW2", "Purchase Register - P&roduct Wise", "RptPhPrdWse")
        .fresh()
        .doc(92)
        .title("Purchase Report - Product Wise");
    b.win("mnuPurRegDt2", "Purchase Register - &Date Wise", "RptPhSummary").doc(92).title("Purchase Report - Summary");

    b.menu("mnuPurRetRpt2", "mnuReports", "P&urchase Return Reports");
    b.win("mnuPurRetGen2", "Purchase Return - &General", "RptPhDtwse").doc(97).title("Purchase Return - General");
    b.win("mnuPurRetPrty2", "Purchase Return - &Party Wise", "RptPhPrtyWse")
        .doc(97)
        .title("Purchase Return - Party Wise ");
    b.win("mnuPurRegPrd2", "Purchase Return - P&roduct Wise", "RptPhPrdWse")
        .doc(97)
        .title("Purchase Return - Product Wise");
    b.win("mnuPurRetDt2", "Purchase Return - &Date Wise", "RptPhSummary").doc(97).title("Purchase Return - Summary");

    // Quotations have report windows of their own, opened with the 77 that the quotation entry
    // uses.
    b.menu("mnuQtnRpts2", "mnuReports", "&Quotation Reports");
    b.win("mnuQtnDt2", "Quotation Report - &Date Wise", "RptSalesDatewise").doc(77).title("Date Wise Quotation Report");
    b.win("mnuQtnPrty2", "Quotation Report - &Party Wise", "RptPartyWise").doc(77).title("Party Wise Quotation Report");
    b.win("mnuQtnPrd2", "Quotation Report - P&roduct Wise", "RptProductWise")
        .doc(77)
        .title("Product Wise Quotation Report");
    b.win("mnuQtnReport2", "Quotation &Report", "RptSalesReport").doc(77).title("Quotation Report");

    // Leaves the quotation submenu. Without this line the separator and the tax reports below
    // would be added to the quotation reports.
    b.under("mnuReports");
    b.sep();
    b.win("mnuGSTRpt1", "&GST Reports", "RptGST");
    b.win("mnuTaxRpts1", "&Tax Reports", "rptTaxReportNew");
    b.win("mnuLBTRpt1", "LBT Report", "rptLBT");
    b.sep();
    b.menu("mnuMIS2", "mnuReports", "M.I.S.");
    // A third level: this menu is filed under mnuMIS2, which the line above has just created.
    b.menu("mnuStkMIS2", "mnuMIS2", "Stock MIS");
    b.win("mnuStkVal2", "Stock &Valuation Report", "RptStkVal");
    b.win("mnuFstMov2", "&Fast Moving Items Report", "RptFstMovItm");
    b.win("mnuSlwMov2", "&Slow Moving Items Report", "RptSlwMovItm");
    b.win("mnuNonMov2", "&Non Moving Items Report", "RptNonMovItm");
    // Steps back one level, so the profit and rate reports stand beside Stock MIS and not inside
    // it.
    b.under("mnuMIS2");
    b.win("mnuPrdPrft2", "&Product Wise Profit", "RptPrdWsePrft");
    b.win("mnuPrdRate2", "Product &Rates", "rptPrdPurRate");
    b.win("mnuSalRptRtl2", "Sales Reports Retail", "FrmSaleRptRetail");
    b.win("mnuH1Sch2", "&H1 Schedule Report", "frmH1ScheduleRpt");
    // Steps out to the Reports menu again, which puts Sales MIS next to M.I.S. and not within it.
    b.under("mnuReports");
    b.win("mnuSalesMIS2", "Sales MIS", "frmSalesMIS");
    b.menu("mnuMstRpt2", "mnuReports", "&Master Reports");
    // Here docId names no document: 2 and 1 choose between the product and the account list in one
    // shared window.
    b.win("mnuPrdMstRpt2", "&Product Master Report", "RptPrdMst").doc(2);
    b.win("mnuActMstRpt2", "&Account Master Report", "RptPrdMst").doc(1);
    b.win("mnuUnitMstRpt2", "&Unit Master Report", "RptUnitMst");
    b.win("mnuTermMstRpt2", "&Terms Master Report", "RptTermMst");

    // ----------------------------------------------------------- Utilities
    b.menu("mnuUtilities", "", "&Utilities");
    b.win("mnuActPost1", "&Accounts Posting Settings", "frmActSetPrdNo");
    b.win("mnuRenVchr1", "&Renumber Vouchers", "FrmReNumVchr");
    b.sep();
    b.win("mnuContBill1", "Continuous Bill Printing", "frmContBillPrint");
    b.win("mnuPrntFrmt1", "Document &Print Format Definition", "frmPrntFrmt");
    b.win("mnuPrnMargin1", "P&rint Bill Margin Setting", "frmPrnFrmt");
    b.win("mnuDocCap1", "Document &Captions Setting", "FrmDocCapSet");
    b.win("mnuStkLog1", "Stock Log", "RptStkLog");
    b.sep();
    b.win("mnuFormDef1", "Entry Form &Settings", "frmEntryFormSet");
    b.win("mnuFormCust1", "Entry Form Cus&tomisation", "frmFormDef");
    b.win("mnuCompPref1", "Company Pr&eferences", "frmCompPref");
    b.win("mnuLclCost1", "Computer &Wise Settings", "frmLclCostSet");
    b.win("mnuLBTSet1", "LBTSetting", "frmSetLBT");
    b.sep();
    b.win("mnuBkUp1", "&Back Up Data", "frmBackUp");
    b.win("mnuRestore1", "&Restore Data", "frmRestore");
    b.win("mnuManDat1", "&Manage Data", "frmDataManage");
    b.win("mnuMerge1", "&Merge Data", "frmMergePhrm");
    b.win("mnuImp1", "&Import Data from Lumetra Pewter", "FrmImp10To11");
    b.win("mnuModExp1", "&Modify Batch-No / Exp Date", "FrmModPrd");
    b.win("mnuPrdCleanUp1", "Product &Clean-up", "FrmPrdCleanUp");
    b.win("mnuExport1", "&Export Data", "frmExport").fresh();
    b.win("mnuImpDat1", "Import &Data", "FrmImpPrd");
    b.sep();
    b.win("mnuUserMst1", "&User Master", "frmUserMst");
    b.win("mnuUserRights1", "User Ri&ghts", "frmUserRights");

    // -------------------------------------------------------------- Window
    b.menu("mnuWindow", "", "&Window");
    // This menu holds commands only; none of its entries names a window.
    b.cmd("mnuCascade", "&Cascade");
    b.cmd("mnuTile", "&Tile");
    b.cmd("mnuCloseAll", "Close &All");
    return b.v;
}

}  // namespace

const QList<Item>& items()
{
    // Built on the first call and kept until the program ends. The pointers handed out by find and
    // children rely on this list never being changed or copied into another.
    static const QList<Item> all = build();
    return all;
}

const Item* find(const QString& name)
{
    // Maps the name in small letters to a position in the table. It is filled once, which is
    // sufficient because the table is fixed after it is built.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QList<Item>& all = items();
        // A repeated name would replace the earlier position, so find would reach only the later
        // item although children would still list both.
        for (int i = 0; i < all.size(); ++i)
            h.insert(all[i].name.toLower(), i);
        return h;
    }();
    const auto it = index.constFind(name.toLower());
    // An unknown name gives a null pointer, so callers must test the result before using it.
    return it == index.constEnd() ? nullptr : &items()[*it];
}

QList<const Item*> children(const QString& parent)
{
    QList<const Item*> out;
    // The parent is compared exactly, capitals included, unlike the lookup in find. An empty
    // parent gives the five top-level menus, and separators are returned in their places among the
    // other items.
    for (const Item& it : items())
        if (it.parent == parent)
            out << &it;
    return out;
}

// Button order, by item name. Each name must exist in the table, or find gives null for that
// button; all nine do at present.
const QStringList& toolbar()
{
    // The third button is the H1 schedule register.
    static const QStringList names{
        QStringLiteral("mnuSalesW1"), QStringLiteral("mnuPurch1"),   QStringLiteral("mnuH1Sch2"),
        QStringLiteral("mnuSalesR1"), QStringLiteral("mnuRecVchr1"), QStringLiteral("mnuPayVchr1"),
        QStringLiteral("mnuLedg2"),   QStringLiteral("mnuStkLedg2"), QStringLiteral("mnuTL2")};
    return names;
}

QString path(const QString& name)
{
    QStringList parts;
    // Climbs from the item to its top-level menu, putting each caption in front of the ones
    // gathered so far. An unknown name leaves the result empty. Parent names must not form a
    // circle, or the climb would not end.
    for (const Item* it = find(name); it; it = it->parent.isEmpty() ? nullptr : find(it->parent)) {
        QString c = it->caption;
        // Removes an ampersand unless another one follows it. In "&Profit && Loss Account" the
        // first goes, and of the pair only the second goes, leaving "Profit & Loss Account".
        c.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        // Trimming is needed because some captions, such as those of Main and Reports, end in
        // blanks.
        parts.prepend(c.trimmed());
    }
    // For mnuPL2 this gives Reports\Accounts Reports\Profit & Loss Account.
    return parts.join(QLatin1Char('\\'));
}

}  // namespace MenuTree
