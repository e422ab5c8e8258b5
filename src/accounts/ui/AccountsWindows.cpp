#include "accounts/ui/AccountsWindows.h"

#include "accounts/ui/FrmBilAdjAct.h"
#include "accounts/ui/FrmOpenBal.h"
#include "accounts/ui/FrmProfitShrDist11.h"
#include "accounts/ui/frmCashDep.h"
#include "accounts/ui/frmCashWi.h"
#include "accounts/ui/FrmReNumVchr.h"
#include "accounts/ui/RptBWDetl.h"
#include "accounts/ui/RptLedger.h"
#include "accounts/ui/RptLedgerCash.h"
#include "accounts/ui/RptLedgerMulti.h"
#include "accounts/ui/rptLedgerBank.h"
#include "accounts/ui/CashRegisterWindow.h"
#include "accounts/ui/SummaryRegisterWindow.h"
#include "accounts/ui/VoucherRegisterWindow.h"
#include "accounts/ui/rptDayBook.h"
#include "accounts/ui/RptOpBal.h"
#include "accounts/ui/RptPNL.h"
#include "accounts/ui/frmLedger.h"
#include "accounts/ui/frmLedgerCash.h"
#include "accounts/ui/RptRmndLtr.h"
#include "accounts/ui/RptSchedule.h"
#include "accounts/ui/frmSearchVchr.h"
#include "accounts/ui/frmSearchVchrWP.h"
#include "accounts/ui/VoucherWindow.h"
#include "accounts/ui/rptBWAgin.h"
#include "accounts/ui/rptBWOST.h"
#include "accounts/ui/rptBWOSTGrp.h"
#include "accounts/ui/rptTotBal.h"
#include "accounts/ui/rptTotBal_Ph.h"
#include "core/ui/WindowRegistry.h"

namespace AccountsWindows {

void registerAll()
{
    WindowRegistry::add<FrmBilAdjAct>(QStringLiteral("FrmBilAdjAct"));
    WindowRegistry::add<FrmOpenBal>(QStringLiteral("FrmOpenBal"));
    WindowRegistry::add<RptOpBal>(QStringLiteral("RptOpBal"));
    WindowRegistry::add<RptLedger>(QStringLiteral("RptLedger"));
    WindowRegistry::add<frmLedger>(QStringLiteral("frmLedger"));
    WindowRegistry::add<RptLedgerCash>(QStringLiteral("RptLedgerCash"));
    WindowRegistry::add<frmLedgerCash>(QStringLiteral("frmLedgerCash"));
    WindowRegistry::add<rptLedgerBank>(QStringLiteral("rptLedgerBank"));
    WindowRegistry::add<RptLedgerMulti>(QStringLiteral("RptLedgerMulti"));
    WindowRegistry::add<rptBWOST>(QStringLiteral("rptBWOST"));
    WindowRegistry::add<rptBWOSTGrp>(QStringLiteral("rptBWOSTGrp"));
    WindowRegistry::add<rptBWAgin>(QStringLiteral("rptBWAgin"));
    WindowRegistry::add<RptBWDetl>(QStringLiteral("RptBWDetl"));
    WindowRegistry::add<RptRmndLtr>(QStringLiteral("RptRmndLtr"));
    WindowRegistry::add<FrmReNumVchr>(QStringLiteral("FrmReNumVchr"));
    WindowRegistry::add<frmSearchVchrWP>(QStringLiteral("frmSearchVchrWP"));
    WindowRegistry::add<frmSearchVchr>(QStringLiteral("frmSearchVchr"));
    VoucherWindow::registerAll();
    WindowRegistry::add<frmCashDep>(QStringLiteral("frmCashDep"));
    WindowRegistry::add<frmCashWi>(QStringLiteral("frmCashWi"));
    WindowRegistry::add<rptTotBal>(QStringLiteral("rptTotBal"));
    WindowRegistry::add<rptTotBal_Ph>(QStringLiteral("rptTotBal_Ph"));
    WindowRegistry::add<RptPNL>(QStringLiteral("RptPNL"));
    WindowRegistry::add<RptBS>(QStringLiteral("RptBS"));
    WindowRegistry::add<RptSchedule>(QStringLiteral("RptSchedule"));
    WindowRegistry::add<FrmProfitShrDist11>(QStringLiteral("FrmProfitShrDist11"));
    WindowRegistry::add<frmJVRegRpt>(QStringLiteral("frmJVRegRpt"));
    WindowRegistry::add<frmDebitNoteRegRpt>(QStringLiteral("frmDebitNoteRegRpt"));
    WindowRegistry::add<frmCreditNoteRegRpt>(QStringLiteral("frmCreditNoteRegRpt"));
    WindowRegistry::add<frmDayBookRpt>(QStringLiteral("frmDayBookRpt"));
    WindowRegistry::add<rptDayBook>(QStringLiteral("rptDayBook"));
    WindowRegistry::add<frmRcptRegRpt>(QStringLiteral("frmRcptRegRpt"));
    WindowRegistry::add<frmPayRegRpt>(QStringLiteral("frmPayRegRpt"));
    WindowRegistry::add<frmCshDepRegRpt>(QStringLiteral("frmCshDepRegRpt"));
    WindowRegistry::add<frmCshWthRegRpt>(QStringLiteral("frmCshWthRegRpt"));
    WindowRegistry::add<frmIncoRpt>(QStringLiteral("frmIncoRpt"));
    WindowRegistry::add<frmExpeRpt>(QStringLiteral("frmExpeRpt"));
    WindowRegistry::add<frmIncoSummRpt>(QStringLiteral("frmIncoSummRpt"));
    WindowRegistry::add<frmExpeSummRpt>(QStringLiteral("frmExpeSummRpt"));
    // The tax invoice needs the balance engine, so this area adds it to the text layouts.
}

}  // namespace AccountsWindows
