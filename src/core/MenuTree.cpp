#include "core/MenuTree.h"

#include <QHash>
#include <QRegularExpression>

namespace MenuTree {

namespace {

// Builds the table row by row: each call adds one item, the setters after it
// fill in what that item needs.
struct Builder {
    QList<Item> v;
    int sepCount = 0;

    Builder& menu(const char* name, const char* parent, const char* caption)
    {
        Item it;
        it.name = QString::fromLatin1(name);
        it.parent = QString::fromLatin1(parent);
        it.caption = QString::fromLatin1(caption);
        it.kind = Kind::Menu;
        v.append(it);
        return *this;
    }
    Builder& win(const char* name, const char* parent, const char* caption, const char* window)
    {
        Item it;
        it.name = QString::fromLatin1(name);
        it.parent = QString::fromLatin1(parent);
        it.caption = QString::fromLatin1(caption);
        it.kind = Kind::Window;
        it.window = QString::fromLatin1(window);
        v.append(it);
        return *this;
    }
    Builder& cmd(const char* name, const char* parent, const char* caption)
    {
        Item it;
        it.name = QString::fromLatin1(name);
        it.parent = QString::fromLatin1(parent);
        it.caption = QString::fromLatin1(caption);
        it.kind = Kind::Command;
        v.append(it);
        return *this;
    }
    Builder& routed(const char* name, const char* parent, const char* caption, const char* windows)
    {
        Item it;
        it.name = QString::fromLatin1(name);
        it.parent = QString::fromLatin1(parent);
        it.caption = QString::fromLatin1(caption);
        it.kind = Kind::Routed;
        it.window = QString::fromLatin1(windows);  // the windows the routing may name, comma-separated
        v.append(it);
        return *this;
    }
    Builder& sep(const char* parent)
    {
        Item it;
        it.name = QStringLiteral("sep%1").arg(++sepCount);
        it.parent = QString::fromLatin1(parent);
        it.kind = Kind::Separator;
        v.append(it);
        return *this;
    }
    // Setters for the last item.
    Builder& fresh(int docId = 0)
    {
        v.last().newInstance = true;
        v.last().docId = docId;
        return *this;
    }
    Builder& title(const char* t)
    {
        v.last().title = QString::fromLatin1(t);
        return *this;
    }
    Builder& doc(int gintDocId)
    {
        v.last().gintDocId = gintDocId;
        return *this;
    }
    Builder& key(const char* k)
    {
        v.last().shortcut = QString::fromLatin1(k);
        return *this;
    }
    Builder& arg(const char* k, const QVariant& value)
    {
        v.last().args.insert(QString::fromLatin1(k), value);
        return *this;
    }
    Builder& onServer(const char* window)
    {
        v.last().serverWindow = QString::fromLatin1(window);
        return *this;
    }
    Builder& serverMsg(const char* text)
    {
        v.last().serverMessage = QString::fromLatin1(text);
        return *this;
    }
};

QList<Item> build()
{
    Builder b;
    // ---------------------------------------------------------------- Main
    b.menu("mnuMain", "", "&Main  ");
    b.win("mnuActGrpMst1", "mnuMain", "Account G&roup Master", "frmActGrpMst");
    b.win("mnuActMst1", "mnuMain", "&Account Master", "frmActMst");
    // Products have no item of their own in the older menus; staff expect one.
    b.win("mnuPrdMst1", "mnuMain", "&Product Master", "FrmProductMaster");
    b.win("mnuPrdRate1", "mnuMain", "Product &Rates", "frmPrdRate");
    b.win("mnuGdnMst1", "mnuMain", "&Godown Master", "FrmGdnMst");
    b.win("mnuCostMst1", "mnuMain", "&Cost Center", "FrmCostMst");
    b.win("mnuAreaMst1", "mnuMain", "Area Master", "FrmAreaMst");
    b.win("mnuTermMst1", "mnuMain", "&Terms Master", "frmTermMaster");
    b.win("mnuLocAdd1", "mnuMain", "Location Information", "frmLocAdd");
    b.win("mnuGrpDisc1", "mnuMain", "Account Group Wise &Definition", "FrmActGrpDIsc");
    b.sep("mnuMain");
    b.win("mnuEditComp1", "mnuMain", "&Edit Company Info", "frmCmpEdtPharma");
    b.win("mnuAddComp1", "mnuMain", "Add &New Company", "frmCompInfo");
    b.cmd("mnuSelComp", "mnuMain", "&Select Company");
    b.cmd("mnuLogIn", "mnuMain", "Log &In");
    b.cmd("mnuLogOut", "mnuMain", "Log &Out");
    b.sep("mnuMain");
    b.win("mnuGenYr1", "mnuMain", "&Generate Financial Year", "frmGenYear");
    b.win("mnuUpNxtBal1", "mnuMain", "&Update Next Year's Balances - Normal", "frmUpBalStk");
    b.win("mnuUpBalNxtBatch1", "mnuMain", "Update Next Year's Balances - &Batch No.", "frmStkNxtYr").fresh();
    b.win("mnuRemComp1", "mnuMain", "Remove &Fin Year / Company", "frmDelCmpPhrm");
    b.sep("mnuMain");
    b.cmd("mnuExit", "mnuMain", "E&xit");

    // ------------------------------------------------------------- Entries
    b.menu("mnuEntries", "", "&Entries");
    b.win("mnuSalesW1", "mnuEntries", "&Sales Invoice - Wholesale", "FrmSalesPhrmI")
        .fresh(93)
        .title("Sales invoice Wholesale")
        .arg("pubSalCash", 0);
    b.win("mnuSalesR1", "mnuEntries", "S&ales Invoice - Retail", "FrmSalesPhrmI")
        .fresh(210)
        .title("Sales Retail - Walk In")
        .arg("pubSalCash", 1);
    b.win("mnuDCPhrm1", "mnuEntries", "&Delivery Challan", "FrmSalesPhrmI")
        .fresh(95)
        .title("D.C.")
        .arg("pubSalCash", 0);
    b.win("mnuPurRetS1", "mnuEntries", "Purchase &Return", "FrmSalesPhrmI")
        .fresh(97)
        .title("Purchase Return")
        .arg("pubSalCash", 0);
    b.sep("mnuEntries");
    b.win("mnuPurch1", "mnuEntries", "&Purchase", "FrmPurPhrmI").fresh(92).title("Purchase");
    b.win("mnuMRN1", "mnuEntries", "&Goods Received Note", "FrmPurPhrmI").fresh(94).title("GRN");
    b.win("mnuSalRet1", "mnuEntries", "Sales &Return", "FrmPurPhrmI").fresh(96).title("Sales Return");
    b.win("mnuPO1", "mnuEntries", "Purchase &Order", "FrmPurPhrmI").fresh(284).title("Purchase Order");
    b.sep("mnuEntries");
    b.win("mnuSalCntr1", "mnuEntries", "Sales Coun&ter - 2", "FrmSalCounter");
    b.win("mnuQtn1", "mnuEntries", "&Quotation Entry", "frmQuotation").fresh(77);
    b.routed("mnuSales1", "mnuEntries", "Sales &Bill", "frmSalesBill,frmSalesBillDG");
    b.routed("mnuDC1", "mnuEntries", "&Challan", "frmDC,frmDCDG,FrmDCPhrm,FrmDCPhrmDG");
    b.sep("mnuEntries");
    b.win("mnuOpStk1", "mnuEntries", "Ope&ning Stock", "FrmOpStkPhrm").onServer("FrmOpStkPhrmSQL");
    b.win("mnuGdnTrn1", "mnuEntries", "&Inter Godown Transfer", "FrmGdn191");
    // The stock adjustments, beside the other stock documents.
    b.win("mnuShortStkPhrm1", "mnuEntries", "Shortage of Stock - Batch", "FrmShortStkPhrm");
    b.win("mnuExcsStkPhrm1", "mnuEntries", "Excess Of Stock - Batch", "FrmExcsStkPhrm");
    b.win("mnuShortStk1", "mnuEntries", "Shortage of Stock", "FrmShortStk");
    b.win("mnuExcsStk1", "mnuEntries", "Excess Of Stock", "FrmExcsStk");
    b.win("mnuQuickStk2", "mnuEntries", "&Quick Stock", "frmPhrmQtyI").fresh().key("Ctrl+S").arg("intDecide", 1);
    b.sep("mnuEntries");
    b.win("mnuRecVchr1", "mnuEntries", "Rec&eipt Voucher", "frmRecVchrWP");
    b.win("mnuPayVchr1", "mnuEntries", "Pa&yment Voucher", "frmPayVchrWP");
    b.win("mnuJV1", "mnuEntries", "&Journal Voucher", "frmJVWP");
    b.win("mnuDbtNote1", "mnuEntries", "Debit &Note", "frmJVDbtWP");
    b.win("mnuCdtNote1", "mnuEntries", "Credit N&ote", "frmJVCdtWP");
    b.win("mnuCashDep1", "mnuEntries", "Cash Dep&osit", "frmCashDep");
    b.win("mnuCashWi1", "mnuEntries", "Cash &Withdrawal", "frmCashWi");
    b.sep("mnuEntries");
    b.win("mnuBillsAdjust1", "mnuEntries", "&Bills Adjustment", "FrmBilAdjAct");
    b.win("mnuActStk1", "mnuEntries", "Accounts' &Opening Balance", "FrmOpenBal");

    // ------------------------------------------------------------- Reports
    b.menu("mnuReports", "", "&Reports  ");
    b.menu("mnuBWRpt2", "mnuReports", "&Bill Wise Reports");
    b.win("mnuBWO2", "mnuBWRpt2", "Bill Wise &Outstanding", "rptBWOST");
    b.win("mnuBWOGrp2", "mnuBWRpt2", "Bill Wise Outstanding - Group", "rptBWOSTGrp");
    b.win("mnuBWAge2", "mnuBWRpt2", "Bill Wise &Aging Analysis", "rptBWAgin");
    b.win("mnuBWAdj2", "mnuBWRpt2", "Bill Wise A&djustment Report", "RptBWDetl");

    b.menu("mnuActRpt2", "mnuReports", "&Accounts Reports");
    b.win("mnuRmdLtd2", "mnuActRpt2", "&Reminder Letter For Payment", "RptRmndLtr");
    b.win("mnuOpBalReg2", "mnuActRpt2", "&Opening Balance Register", "RptOpBal");
    b.sep("mnuActRpt2");
    b.win("mnuLedg2", "mnuActRpt2", "&Ledger", "RptLedger").key("Ctrl+L");
    b.win("mnuCashBk2", "mnuActRpt2", "&Cash Book", "RptLedgerCash");
    b.win("mnuBankBk2", "mnuActRpt2", "&Bank Book", "rptLedgerBank");
    b.win("mnuDayBk2", "mnuActRpt2", "&Day Book", "frmDayBookRpt");
    b.win("mnuDayBkSC2", "mnuActRpt2", "Day Book - &Indian Traditional", "rptDayBook");
    b.sep("mnuActRpt2");
    b.win("mnuRctReg2", "mnuActRpt2", "&Receipt Register", "frmRcptRegRpt");
    b.win("mnuPmtReg2", "mnuActRpt2", "P&ayment Register", "frmPayRegRpt");
    b.win("mnuCashDepRpt2", "mnuActRpt2", "Cash &Deposit Register", "frmCshDepRegRpt");
    b.win("mnuCashWithReg2", "mnuActRpt2", "Cash &Withdrawal Register", "frmCshWthRegRpt");
    b.win("mnuJVReg2", "mnuActRpt2", "&JV Register", "frmJVRegRpt");
    b.win("mnuDbNtReg2", "mnuActRpt2", "&Debit Note Register", "frmDebitNoteRegRpt");
    b.win("mnuCrNtRpt2", "mnuActRpt2", "&Credit Note Entry", "frmCreditNoteRegRpt");
    b.sep("mnuActRpt2");
    b.win("mnuTL2", "mnuActRpt2", "&Trial Balance", "rptTotBal").key("Ctrl+T");
    b.win("mnuRPA2", "mnuActRpt2", "Receipt and Payment Account", "rptTotBal_Ph").arg("intDecide", 1);
    b.win("mnuOUTDbt2", "mnuActRpt2", "&Outstanding List - Sundry Debitors", "RptSchedule")
        .arg("lngActGrpId", 4)
        .title("Outstanding List - Sundry Debitors");
    b.win("mnuOutCrd2", "mnuActRpt2", "Outstanding List - Su&ndry Creditors", "RptSchedule")
        .arg("lngActGrpId", 5)
        .title("Outstanding List - Sundry Crditors.");
    b.win("mnuSchedul2", "mnuActRpt2", "&Schedules", "RptSchedule").arg("lngActGrpId", 0).title("Schedules");
    b.win("mnuPL2", "mnuActRpt2", "&Profit && Loss Account", "RptPNL").key("Ctrl+P");
    b.win("mnuBalSht2", "mnuActRpt2", "&Balance Sheet", "RptBS")
        .key("Ctrl+B")
        .serverMsg("BS is tempararily kept on hold.");
    // The partners' shares the balance sheet divides the profit by.
    b.win("mnuPrftShr2", "mnuActRpt2", "Profit Share Distribution", "FrmProfitShrDist11");
    b.menu("mnuActMIS2", "mnuReports", "&Accounts MIS");
    b.win("mnuPrnLedgMulti2", "mnuActMIS2", "Print Multiple Ledger", "RptLedgerMulti");

    b.menu("mnuStkRpt2", "mnuReports", "S&tock Reports");
    b.win("mnuStkLedg2", "mnuStkRpt2", "&Stock Ledger", "RptStockLedger");
    b.win("mnuStkLdgTree2", "mnuStkRpt2", "Stock Ledger - &Tree", "RptStkLdgrTree");
    b.win("mnuFrQtyLdg2", "mnuStkRpt2", "&Free Quantity Stock Ledger", "RptFrQtyLdgTree");
    b.win("mnuStkLdgFIFO2", "mnuStkRpt2", "Stock Ledger - &FIFO ", "RptStkLdgRate");
    b.win("mnuStkLedgPrty2", "mnuStkRpt2", "Stock Ledger - &Party wise", "RptStkLdgParty");
    b.win("mnuStkMntDtWise2", "mnuStkRpt2", "Stock &Movement - Date Wise", "rptStkMntDtPrd");
    b.win("mnuBatchStk2", "mnuStkRpt2", "Batch Wise Stock Summary", "RptPhrmStk");
    b.win("mnuBatchStkLdg2", "mnuStkRpt2", "Batch Wise Stock Legder", "RptPhrmStkLedg");
    b.win("mnuStkMnt2", "mnuStkRpt2", "Stock &Movement Report", "rptStkMntTree");
    b.win("mnuBnkStk2", "mnuStkRpt2", "&Bank Stock Statement", "rptBnkStkSt");
    b.win("mnuStkPos2", "mnuStkRpt2", "Stock &Position Report", "RptStkPosTree");
    b.win("mnuGdnStk2", "mnuStkRpt2", "&Godown Wise Stock", "RptPrdGdnStk");
    b.win("mnuGdnTrnRpt2", "mnuStkRpt2", "&Inter Godown Transfer Report", "RptGdnTransfer");
    b.win("mnuDSR2", "mnuStkRpt2", "&Daily Stock Report in Sheet", "frmDSR");
    b.win("mnuMedExp2", "mnuStkRpt2", "Expiry &Ageing Report", "RptMedExp");
    b.win("mnuMedExp12", "mnuStkRpt2", "Expiry Within Date &Range", "RptMedExp1");

    b.menu("mnuSalRptW2", "mnuReports", "&Sales Reports - Wholesale");
    b.win("mnuSalRegG2", "mnuSalRptW2", "Sales Register - &General", "RptPhDtwse")
        .doc(93)
        .title("Sales Report - General");
    b.win("mnuSalRegP2", "mnuSalRptW2", "Sales Register - &Party Wise", "RptPhPrtyWse")
        .doc(93)
        .title("Sales Report - Party Wise");
    b.win("mnuSalPrdW2", "mnuSalRptW2", "Sales Product Wise", "RptPhPrdWse")
        .fresh()
        .doc(93)
        .title("Sales Report - Product Wise");
    b.win("mnuSalRegDat2", "mnuSalRptW2", "Sales Register - &Summary", "RptPhSummary")
        .doc(93)
        .title("Summary Report of Sales");
    b.win("mnuSalRegArea2", "mnuSalRptW2", "Sales Register - &Area Wise", "RptPhAreaWse").doc(93);
    b.win("mnuSalRegAreaS2", "mnuSalRptW2", "Sales Register - A&rea Wise Short", "RptPhAreaWseShort").doc(93);
    b.win("mnuSalRegSMan2", "mnuSalRptW2", "Sales Register - Salesman &Wise", "RptPhSManWse").doc(93);
    b.win("mnuSalCsCr2", "mnuSalRptW2", "&Sales Report - Cash / Credit", "rptSalCsCrPrhm");

    b.menu("mnuSalRptR2", "mnuReports", "Sales Reports - &Retail");
    b.win("mnuSalRetlGen2", "mnuSalRptR2", "Sales Register - &General", "RptPhDtwse")
        .doc(210)
        .title("Sales Retail - General");
    b.win("mnuSalRetlPrty2", "mnuSalRptR2", "Sales Report &Party Wise", "RptPhPrtyWse")
        .doc(210)
        .title("Sales Report - Party Wise");
    b.win("mnuSalRetlPrdWise2", "mnuSalRptR2", "Sales Register - &Product Wise", "RptPhPrdWsePnt13")
        .doc(210)
        .title("Sales retail - Product wise");
    b.win("mnuSalRegParty2", "mnuSalRptR2", "Sales - P&roduct Wise (Patient)", "RptPhPrdWsePnt13")
        .doc(210)
        .title("Product Wise Sales Report");
    b.win("mnuSalRetlSum2", "mnuSalRptR2", "Sales Register - &Summary", "RptPhSummary")
        .doc(210)
        .title("Sales Retail - Summary");
    b.win("mnuDlyCash2", "mnuSalRptR2", "Daily cash credit report", "RptPhDtwse")
        .fresh()
        .arg("intDailyCash", 1)
        .title("Daily Cash Credit");
    b.sep("mnuSalRptR2");
    b.win("mnuPh1Rtl2", "mnuSalRptR2", "Product wise sales statement", "RptPhPrdWse")
        .fresh()
        .doc(210)
        .arg("intRetailSal", 1)
        .title("Product Wise Sales Statement");
    b.win("mnuPh6Retl2", "mnuSalRptR2", "Product wise credit sales statement", "RptPhPrdWse")
        .fresh()
        .doc(210)
        .arg("intCreditSal", 1)
        .title("Product Wise Credit Sales Statement");
    b.win("mnuPh4Retl2", "mnuSalRptR2", "Sales return report", "RptPhPrdWse")
        .fresh()
        .doc(96)
        .arg("intSalReturn", 1)
        .title("Sales Return");
    b.win("mnuPh7Retl2", "mnuSalRptR2", "Sales return report credit product wise", "RptPhPrdWse")
        .fresh()
        .doc(96)
        .arg("intSalReCrePrdWise", 1)
        .title("Sales Return Credit Product Wise");
    b.win("mnuPh2Retl2", "mnuSalRptR2", "Cash submission report", "RptPhSummary")
        .fresh()
        .doc(210)
        .arg("intRetailSum", 1)
        .title("Cash Submission");
    b.win("mnuPh3Retl2", "mnuSalRptR2", "Cash invoice summary report", "RptPhSummary")
        .fresh()
        .doc(210)
        .arg("intCashInvoice", 1)
        .title("Cash Invoice Summary");

    b.menu("mnuSalRetRpt2", "mnuReports", "Sales &Return Reports");
    b.win("mnuSalRetGen2", "mnuSalRetRpt2", "Sales Return - &General", "RptPhDtwse")
        .doc(96)
        .title("Sales Return - General");
    b.win("mnuSalRetPrty2", "mnuSalRetRpt2", "Sales Return - &Party Wise", "RptPhPrtyWse")
        .doc(96)
        .title("Sales Return - Party wise");
    b.win("mnuSalRetPrd2", "mnuSalRetRpt2", "Sales Return - P&roduct Wise", "RptPhPrdWse")
        .doc(96)
        .title("Sales Return- Product wise ");
    b.win("mnuSalRetDt2", "mnuSalRetRpt2", "Sales Return - &Summary", "RptPhSummary")
        .doc(96)
        .title("Sales Return - Summary");

    b.menu("mnuDCRpt2", "mnuReports", "&Delivery Challan Reports");
    b.win("mnuDCReg2", "mnuDCRpt2", "DC &Register", "RptPhDtwse").doc(95).title("Delivery Challan - General");
    b.win("mnuDCPartyWise2", "mnuDCRpt2", "DC Report - &Party Wise", "RptPhPrtyWse")
        .doc(95)
        .title("Delivery Challan - Party Wise");
    b.win("mnuDCPrdWise2", "mnuDCRpt2", "DC Report - P&roduct Wise", "RptPhPrdWse")
        .doc(95)
        .title("Delivery Report - Product Wise");
    b.win("mnuDCRptDatWise2", "mnuDCRpt2", "DC Report - &Summary", "RptPhSummary")
        .doc(95)
        .title("Delivery Challan - Summary");
    b.win("mnuPendDC2", "mnuDCRpt2", "&Pending DC Report", "RptPendDocs")
        .arg("strPendDocIds", QStringLiteral("95"))
        .arg("intDocType", 1)
        .title("DC report Pending / Non pending");

    b.menu("mnuGRNRpt2", "mnuReports", "GRN - Reports");
    b.win("mnuGRNReg2", "mnuGRNRpt2", "&GRN Register", "RptPhDtwse").doc(94).title("GRN Report - General");
    b.win("mnuGRNPrty2", "mnuGRNRpt2", "GRN Register - &Party Wise", "RptPhPrtyWse")
        .doc(94)
        .title("GRN Report - Party Wise ");
    b.win("mnuGRNPrd2", "mnuGRNRpt2", "GRN Register - P&roduct Wise", "RptPhPrdWse")
        .doc(94)
        .title("GRN Report - Product Wise ");
    b.win("mnuGRNDt2", "mnuGRNRpt2", "GRN Register - &Date Wise", "RptPhSummary").doc(94).title("GRN Report - Summary");

    b.menu("mnuPurRpt2", "mnuReports", "&Purchase Reports");
    b.win("mnuPurReg2", "mnuPurRpt2", "&Purchase Register", "RptPhDtwse").doc(92).title("Purchase Report - General");
    b.win("mnuPurRegP2", "mnuPurRpt2", "Purchase Register - P&arty Wise", "RptPhPrtyWse")
        .doc(92)
        .title("Purchase Report - Party Wise");
    b.win("mnuPurRegPrdW2", "mnuPurRpt2", "Purchase Register - P&roduct Wise", "RptPhPrdWse")
        .fresh()
        .doc(92)
        .title("Purchase Report - Product Wise");
    b.win("mnuPurRegDt2", "mnuPurRpt2", "Purchase Register - &Date Wise", "RptPhSummary")
        .doc(92)
        .title("Purchase Report - Summary");

    b.menu("mnuPurRetRpt2", "mnuReports", "P&urchase Return Reports");
    b.win("mnuPurRetGen2", "mnuPurRetRpt2", "Purchase Return - &General", "RptPhDtwse")
        .doc(97)
        .title("Purchase Return - General");
    b.win("mnuPurRetPrty2", "mnuPurRetRpt2", "Purchase Return - &Party Wise", "RptPhPrtyWse")
        .doc(97)
        .title("Purchase Return - Party Wise ");
    b.win("mnuPurRegPrd2", "mnuPurRetRpt2", "Purchase Return - P&roduct Wise", "RptPhPrdWse")
        .doc(97)
        .title("Purchase Return - Product Wise");
    b.win("mnuPurRetDt2", "mnuPurRetRpt2", "Purchase Return - &Date Wise", "RptPhSummary")
        .doc(97)
        .title("Purchase Return - Summary");

    b.menu("mnuQtnRpts2", "mnuReports", "&Quotation Reports");
    b.win("mnuQtnDt2", "mnuQtnRpts2", "Quotation Report - &Date Wise", "RptSalesDatewise")
        .doc(77)
        .title("Date Wise Quotation Report");
    b.win("mnuQtnPrty2", "mnuQtnRpts2", "Quotation Report - &Party Wise", "RptPartyWise")
        .doc(77)
        .title("Party Wise Quotation Report");
    b.win("mnuQtnPrd2", "mnuQtnRpts2", "Quotation Report - P&roduct Wise", "RptProductWise")
        .doc(77)
        .title("Product Wise Quotation Report");
    b.win("mnuQtnReport2", "mnuQtnRpts2", "Quotation &Report", "RptSalesReport").doc(77).title("Quotation Report");

    b.sep("mnuReports");
    b.win("mnuGSTRpt1", "mnuReports", "&GST Reports", "RptGST");
    b.win("mnuTaxRpts1", "mnuReports", "&Tax Reports", "rptTaxReportNew");
    b.win("mnuLBTRpt1", "mnuReports", "LBT Report", "rptLBT");
    b.sep("mnuReports");
    b.menu("mnuMIS2", "mnuReports", "M.I.S.");
    b.menu("mnuStkMIS2", "mnuMIS2", "Stock MIS");
    b.win("mnuStkVal2", "mnuStkMIS2", "Stock &Valuation Report", "RptStkVal");
    b.win("mnuFstMov2", "mnuStkMIS2", "&Fast Moving Items Report", "RptFstMovItm");
    b.win("mnuSlwMov2", "mnuStkMIS2", "&Slow Moving Items Report", "RptSlwMovItm");
    b.win("mnuNonMov2", "mnuStkMIS2", "&Non Moving Items Report", "RptNonMovItm");
    b.win("mnuPrdPrft2", "mnuMIS2", "&Product Wise Profit", "RptPrdWsePrft");
    b.win("mnuPrdRate2", "mnuMIS2", "Product &Rates", "rptPrdPurRate");
    b.win("mnuSalRptRtl2", "mnuMIS2", "Sales Reports Retail", "FrmSaleRptRetail");
    b.win("mnuH1Sch2", "mnuMIS2", "&H1 Schedule Report", "frmH1ScheduleRpt");
    b.win("mnuSalesMIS2", "mnuReports", "Sales MIS", "frmSalesMIS");
    b.menu("mnuMstRpt2", "mnuReports", "&Master Reports");
    b.win("mnuPrdMstRpt2", "mnuMstRpt2", "&Product Master Report", "RptPrdMst").doc(2);
    b.win("mnuActMstRpt2", "mnuMstRpt2", "&Account Master Report", "RptPrdMst").doc(1);
    b.win("mnuUnitMstRpt2", "mnuMstRpt2", "&Unit Master Report", "RptUnitMst");
    b.win("mnuTermMstRpt2", "mnuMstRpt2", "&Terms Master Report", "RptTermMst");

    // ----------------------------------------------------------- Utilities
    b.menu("mnuUtilities", "", "&Utilities");
    b.win("mnuActPost1", "mnuUtilities", "&Accounts Posting Settings", "frmActSetPrdNo");
    b.win("mnuRenVchr1", "mnuUtilities", "&Renumber Vouchers", "FrmReNumVchr");
    b.sep("mnuUtilities");
    b.win("mnuContBill1", "mnuUtilities", "Continuous Bill Printing", "frmContBillPrint");
    b.win("mnuPrntFrmt1", "mnuUtilities", "Document &Print Format Definition", "frmPrntFrmt");
    b.win("mnuPrnMargin1", "mnuUtilities", "P&rint Bill Margin Setting", "frmPrnFrmt");
    b.win("mnuDocCap1", "mnuUtilities", "Document &Captions Setting", "FrmDocCapSet");
    b.win("mnuStkLog1", "mnuUtilities", "Stock Log", "RptStkLog");
    b.sep("mnuUtilities");
    b.win("mnuFormDef1", "mnuUtilities", "Entry Form &Settings", "frmEntryFormSet");
    b.win("mnuFormCust1", "mnuUtilities", "Entry Form Cus&tomisation", "frmFormDef");
    b.win("mnuCompPref1", "mnuUtilities", "Company Pr&eferences", "frmCompPref");
    b.win("mnuLclCost1", "mnuUtilities", "Computer &Wise Settings", "frmLclCostSet");
    b.win("mnuLBTSet1", "mnuUtilities", "LBTSetting", "frmSetLBT");
    b.sep("mnuUtilities");
    b.win("mnuBkUp1", "mnuUtilities", "&Back Up Data", "frmBackUp");
    b.win("mnuRestore1", "mnuUtilities", "&Restore Data", "frmRestore");
    b.win("mnuManDat1", "mnuUtilities", "&Manage Data", "frmDataManage");
    b.win("mnuMerge1", "mnuUtilities", "&Merge Data", "frmMergePhrm");
    b.win("mnuImp1", "mnuUtilities", "&Import Data from Lumetra Pewter", "FrmImp10To11");
    b.win("mnuModExp1", "mnuUtilities", "&Modify Batch-No / Exp Date", "FrmModPrd");
    b.win("mnuPrdCleanUp1", "mnuUtilities", "Product &Clean-up", "FrmPrdCleanUp");
    b.win("mnuExport1", "mnuUtilities", "&Export Data", "frmExport").fresh();
    b.win("mnuImpDat1", "mnuUtilities", "Import &Data", "FrmImpPrd");
    b.sep("mnuUtilities");
    b.win("mnuUserMst1", "mnuUtilities", "&User Master", "frmUserMst");
    b.win("mnuUserRights1", "mnuUtilities", "User Ri&ghts", "frmUserRights");

    // -------------------------------------------------------------- Window
    b.menu("mnuWindow", "", "&Window");
    b.cmd("mnuCascade", "mnuWindow", "&Cascade");
    b.cmd("mnuTile", "mnuWindow", "&Tile");
    b.cmd("mnuCloseAll", "mnuWindow", "Close &All");
    return b.v;
}

}  // namespace

const QList<Item>& items()
{
    static const QList<Item> all = build();
    return all;
}

const Item* find(const QString& name)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QList<Item>& all = items();
        for (int i = 0; i < all.size(); ++i)
            h.insert(all[i].name.toLower(), i);
        return h;
    }();
    const auto it = index.constFind(name.toLower());
    return it == index.constEnd() ? nullptr : &items()[*it];
}

QList<const Item*> children(const QString& parent)
{
    QList<const Item*> out;
    for (const Item& it : items())
        if (it.parent == parent)
            out << &it;
    return out;
}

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
    for (const Item* it = find(name); it; it = it->parent.isEmpty() ? nullptr : find(it->parent)) {
        QString c = it->caption;
        c.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        parts.prepend(c.trimmed());
    }
    return parts.join(QLatin1Char('\\'));
}

}  // namespace MenuTree
