// The main sales window's data: its settings per document kind, the line
// grid's column set, the lists and header checks against the masters, the
// document numbers of a series and the loading of a saved document. The
// window (FrmSalesPhrmI) renders what these give; tests call them directly.
#pragma once

#include "core/AppState.h"
#include "core/DocFrame.h"
#include "sales/SalesFooter.h"
#include "trade/DocParts.h"
#include "trade/TradeDoc.h"
#include "trade/TradeLine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>

namespace SalesDoc {

inline const QString WindowName = QStringLiteral("FrmSalesPhrmI");

inline const QString MsgTaxPosition =
    QStringLiteral("You had not defined where you want tax, in footer or in products."
                   "Please go the menu 'Utilities\\Entry Form Settings' and select 'Tax options'");
inline const QString TitleInformative = QStringLiteral("Informative message");
inline const QString TitleErrorBox = QStringLiteral("Inforamtion Message");
using TradeDoc::MsgNoGodown;
using TradeDoc::MsgNoPartyCode;
using TradeDoc::MsgNoPartyName;
inline const QString MsgGodownChange =
    QStringLiteral("Changing godown will remove all selected products.Do You want to proceed?");
using TradeDoc::MsgNoCost;
inline const QString MsgNoArea = QStringLiteral("Area Name not found in the master.");
inline const QString MsgNoSalesmanName = QStringLiteral("Sales Man Name not found in the master.");
inline const QString MsgNoSalesmanCode = QStringLiteral("Sales Man Code not found in the master.");
inline const QString MsgOtherSettings = QStringLiteral(
    "This bill was saved in different settings. To keep this setting you must edit and save this document, other "
    "wise the the data will be saved as per earlier setting olny.");

// Document kinds of the window.
using TradeDoc::KindChallan;
using TradeDoc::KindPurchaseReturn;
using TradeDoc::KindRetail;
using TradeDoc::KindWholesale;

// --- settings read once when a window opens

struct Settings {
    int iTaxPos = 0;
    int iMRPRate = 0;
    int intDecRate = 0;
    int intAddOthOpt = 0;
    int intPrintMode = 0;
    int intNegStock = 0;
    QString strNoCtrlRate;
    QString strRateSys;
    int intAutoUpGenRate = 0;
    int intAutoUpPrtyRate = 0;
    int intDiscPickUp = 0;
    int intProtectSalRate = 0;
    QString strCtrlSalRate;
    int intDefQtyOne = 0;
    int intBillFromDC = 0;
    QString strPrdColor;
    QString strDiscReq;
    double dblSerChargeCard = 0;
    double dblSerChargeOth = 0;
    bool blnSMS = false;
    long long intSSID = 0;
    int intSchPeriodHH = 0;
    int intSchPeriodMM = 0;
    QString strSMSMatter = QStringLiteral("0");
};

// The settings of a window of the document kind; throws DbError.
Settings ReadFormSettings(AppState& st, int docId);
// Caption of lblRateSys for the rate system.
QString RateSysCaption(const QString& rateSys);
// The customisation rows a kind applies (a purchase return takes the
// wholesale invoice's).
int CustomisationKind(int docId);

// --- the line grid: its 56 columns, each showing one field of the line

enum Col {
    ColSr = 0,
    ColCode = 1,
    ColName = 2,
    ColHsn = 3,
    ColBatch = 4,
    ColMfgDate = 5,
    ColBestBefore = 6,
    ColExpiry = 7,
    ColStock = 8,
    ColUnit = 9,
    ColQty = 10,
    ColFreeQty = 11,
    ColQty2 = 12,
    ColQty3 = 13,
    ColPack = 14,
    ColRate = 15,
    ColActualRate = 16,
    ColAmount = 17,
    ColDiscRate = 18,
    ColDiscVal = 19,
    ColDisc2Rate = 20,
    ColDisc2Val = 21,
    ColTaxType = 22,
    ColTaxRate = 23,
    ColTaxVal = 24,
    ColSgstRate = 25,
    ColSgstVal = 26,
    ColIgstRate = 27,
    ColIgstVal = 28,
    ColCessRate = 29,
    ColCessVal = 30,
    ColAddOnFG = 31,
    ColAddOther = 32,
    ColLessOther = 33,
    ColTotAmount = 34,
    ColPrdId = 35,
    ColTotQty = 36,
    ColUnitId = 37,
    ColPrdNoCtrl = 38,
    ColBasRate = 39,
    ColPrdEntId = 40,
    ColMrp = 41,
    ColTaxId = 42,
    ColMrpBas = 43,
    ColProfit = 44,
    ColPurRate = 45,
    ColDcNo = 46,
    ColDcId = 47,
    ColQtyAll = 48,
    ColDiscVal2 = 49,
    ColUnit2 = 50,
    ColUnit3 = 51,
    ColDcDate = 52,
    ColLandRate = 53,
    ColBasUnitId = 54,
    ColEdited = 55,
    ColCount = 56
};

// The line's own amount columns, those a range check measures as amounts; a
// cell shows them, the other add and less and the total as money.
bool LineAmountColumn(int col);

// Entry kinds of the columns (ColKind row 2).
enum EntryKind { KindNone = -1, KindText = 0, KindNumber = 1, KindList = 2, KindReadOnly = 3, KindDate = 4 };

struct GridColumn {
    QString header;  // padded to its width: the grid sizes the column to it
    bool right = false;
    int kind = KindNone;
    bool hidden = false;  // width 0 from the start
    bool retailHidden = false;
};
// The columns in order, with the batch and expiry captions of the program.
QList<GridColumn> GridColumns(const AppState& st);

// ColKind: each column's own index (row 1) and entry kind (row 2); columns
// without a kind hold -1 in both.
struct ColKinds {
    std::array<int, ColCount> index{};
    std::array<int, ColCount> kind{};
    bool readOnly(int col) const
    {
        return col >= 0 && col < ColCount && index[col] == col && kind[col] == KindReadOnly;
    }
};
ColKinds InitialColKinds();

// Headers of columns 23 and 24 and whether column 22 shows, by the date.
struct TaxCaptions {
    QString rate;
    QString value;
    bool taxTypeShown = false;
};
TaxCaptions TaxCaptionsFor(const QDate& date);

// One grid line: the trade line, its fields mapped to the columns above.
using SalesLine = TradeLine;
// The field a column shows and edits (the grid's only way in by number).
QVariant Cell(const SalesLine& line, int col);
void SetCell(SalesLine& line, int col, const QVariant& v);
TradeLines::Field ColumnField(int col);
// What the grid shows in a cell.
QString CellText(const SalesLine& line, int col);

// --- lists of the header

using TradeDoc::Item;
// The footer tax list and the grid's tax-type list, with their codes.
const QList<Item>& TaxTypes();
QList<Item> Godowns(AppState& st);
QList<Item> CostCentres(AppState& st);
// The godowns and cost centres of the workstation's location.
QList<Item> LocationGodowns(AppState& st);
QList<Item> LocationCostCentres(AppState& st);
QList<Item> Areas(AppState& st);
QList<Item> Salesmen(AppState& st);
// The party list of a cash (account 14 listed, cash accounts too) or credit
// (neither) document.
QList<Item> Parties(AppState& st, bool cash);
// The account named "Cash Account" (trimmed, any case) of the list, leaving
// out account 14; 0 when none.
long long CashAccountId(const QList<Item>& cashParties);
using TradeDoc::ComputerCostGdn;
using TradeDoc::CostGdn;

// --- header checks

using TradeDoc::Party;
using TradeDoc::PartyByCode;
using TradeDoc::PartyById;
using TradeDoc::PartyByName;
// Account-group rate kind of a party type.
int GrpRateKind(int partyType);
QString CardHolderText(const QString& mType);

using TradeDoc::AreaId;
using TradeDoc::CostId;
using TradeDoc::GodownId;
struct Salesman {
    long long actId = 0;
    QString code;
    QString name;
};
Salesman SalesmanByName(AppState& st, const QString& name);
Salesman SalesmanByCode(AppState& st, const QString& code);
Salesman SalesmanById(AppState& st, long long actId);

// --- numbers of a series

using TradeDoc::NextDocNo;
// Prefix of the latest-dated document of the kind; "" when none.
QString DefaultPrefix(AppState& st, int docId);
// Its statement, with its values, for the plan checks.
QString DefaultPrefixText(AppState& st, int docId, QVariantList& params);
using TradeDoc::DocNumber;
using TradeDoc::FindDoc;
using TradeDoc::NumberOf;
using TradeDoc::Series;
using TradeDoc::SeriesRow;

// --- a saved document

using TradeDoc::Links;
using TradeDoc::LinksOf;

struct LoadedDoc : TradeDoc::StoredIdentity, TradeDoc::StoredFooter {
    long long linkId = 0;
    bool cash = false;
    long long act1Id = 0;
    long long cntId = 0;
    Party party;  // CNTId when above 0, else Act1Id
    Salesman salesman;
    long long areaId = 0;
    QString areaName;
    QString dcNo;
    long long dcgrn = 0;
    QString destination;
    QDate dcDate;
    QString dispDocNo, dispThrough;
    QDate dispDocDate;
    double freightVal = 0;
    QString poNo;
    QDate poDate;
    QString terms;
    QString freightType;  // as shown
    long long costId = 0;
    long long gdnId = 0;
    QString docRmk;
    QString vehNo1;
    double distKm = 0;
    QString trptMode;
    bool dontUpdateStock = false;
    QString transferText;
    // The doctor (IssTime, an account id, 0 for a doctor typed) and his name:
    // the account's when chosen, else the name typed (VehNo); the patient (TPTName).
    long long doctorId = 0;
    QString doctorName;
    QString patientName;
    Links links, rtnLinks;
    QList<SalesLine> lines;
    bool fromDC = false;
    bool otherSettings = false;
};
// The document with its lines; docId 0 takes any kind. A document without
// lines is not found. taxInFooter: the window enters tax in the footer (a
// line with tax or add-on free goods then has them cleared and otherSettings
// set).
LoadedDoc LoadDoc(AppState& st, long long spId, int docId, bool taxInFooter);
QString FreightTypeText(const QString& stored);
using TradeDoc::TransferText;

// --- what the window keeps about the document on screen

// The window's state: the frame's and the sales kinds'.
struct State : DocFrame::State {
    long long lngTemp = 0;
    long long lngSpIdTemp = 0;
    long long PatSPId = 0;
    int intDecide = 2;
    int iSpeed = 0;
    int iExpMnth = 0;
    long long lngCashActId = 0;
    bool blnFirstActivate = true;
    long long intGdnId = 0;
    long long lngPartyActId = 0;
    long long lngAct1Id = 0;
    int intPartyType = 0;
    int intGrpRateKind = 0;
    QString strMType;
    bool blnFromDC = false;
    QDate dtDocDate;
    long long lngLinkId = 0;
    Links links, rtnLinks;
    bool blnOtherSettings = false;
    ColKinds ColKind = InitialColKinds();
    QList<SalesLine> lines;  // the grid's rows; one empty line at the least
    // The loaded bill's net as its lines and footer gave it, before rounding
    // and without the return; the save reads it.
    double dblLoadedNet = 0;

    // The in-bill return's total (lblSalRtrn), which the bill's figures take in.
    double returnAmt = 0;
    // The bill's figures as the last recomputation left them.
    SalesFooter::Totals totals;
    // The doctor's and patient's names the bill is saved with (LblDrName, LblPatName).
    QString doctorName;
    QString patientName;
};
// An empty grid line numbered sr.
SalesLine EmptyLine(int sr);
// A cash bill's line gives no free goods and adds or takes off nothing.
void ClearCashFields(SalesLine& l);

}  // namespace SalesDoc
