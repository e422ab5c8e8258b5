// Account groups (ActGrpMst) and accounts (ActMst with their one ActDet row)
// of a company: the group types, the checks before a save, saving, reading
// and removal, and the account lists other windows fill their boxes from.
// Ids 1 to 30 are reserved rows; new ones take the highest id plus one, at
// least 31. Names are compared without regard to case but not trimmed.
// Database failures throw DbError; the windows report them.
#pragma once

#include "core/AppState.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct AccountGroup {
    long long ActGrpId = 0;
    QString ActGrpName;
    QString ActGrpType;  // "" when none of the group window's types
    QString ActGrpCode;
    QString ActGrpExt;  // character 1: "1" trading group
};

struct Account {
    long long ActId = 0;  // 0 while adding
    QString ActName;      // stored in capitals
    QString ActUsrCode1;
    long long ActGrpId = 0;  // 0: no group chosen
    int LBTParty = 0;
    QString GSTStateCode;  // the chosen GST state; both empty: none chosen
    QString GSTStateName;

    // ActDet; boxes as typed, cut to the columns on save
    bool hasDetail = false;
    QString MAdd1, MAdd2, MAdd3, MCity, MPin, MState, MCountry, MPhoneR, MPhoneO, MMobile, MEmail, MURL;
    QString CSTNo, BSTNo, ExRegNo, ExRng, ExDiv, ExCom;
    QString EccBox;  // ECC No box: ECCNo, then the drug licence number
    QString ContPer[3];
    QString Ext[6];  // Ext1 to Ext5, and Ext6 the GSTIN
    int MType = 0;   // 1 to 5; 0: none chosen
    int MWLL = 0;    // customer type 1 to 4; 0: none chosen
    long long AreaId = 0;
};

// An entry of an account list.
struct AccountRow {
    long long id = 0;
    QString name;
    QString code;
    long long grpId = 0;
    QString grpType;
};

// An entry of a code-and-caption list (types, states, areas).
struct CodedItem {
    QString caption;
    QString code;
};

namespace AccountData {

// --- group types, in the order of the group window's list
const QList<CodedItem>& GroupTypes();
// Position of the type code in GroupTypes(); -1 for none ("PRTY" among them).
int GroupTypeItem(const QString& code);

// Type (MType) and customer type (MWLL) lists of the account window, in order.
const QList<CodedItem>& AccountTypes();
const QList<CodedItem>& CustomerTypes();

inline constexpr long long kFirstFreeId = 31;

// A refusal: the box's text and title, and the field the focus goes to.
enum class Field { None, Name, Code, Group, Type, CustomerType, State };
struct Check {
    QString text;
    QString title;
    Field field = Field::None;
    bool ok() const { return text.isEmpty(); }
};

// --- groups
inline const QString MsgGroupName = QStringLiteral("Please enter Account group name");
inline const QString MsgGroupNameExists = QStringLiteral("This group name already exists.");
inline const QString MsgGroupCodeExists = QStringLiteral("This group Code already exists.");
inline const QString MsgGroupType = QStringLiteral("Please select the Group Type.");
inline const QString MsgGroupReservedEdit = QStringLiteral("This is reserved group name, be carefull to modify this.");
inline const QString MsgGroupHasAccounts = QStringLiteral("There are some accounts under this group, therefore it can "
                                                          "not be deleted.");
inline const QString MsgGroupReserved = QStringLiteral("Upto 30 are reserved groups names, and can not be deleted.");
inline const QString MsgGroupGoneShow =
    QStringLiteral("Some body else might have deleted this record.\nPlease search once again");
inline const QString MsgGroupGoneDelete =
    QStringLiteral("Some body else has deleted this record.\nPlease search again.");

// Highest group id plus one, at least 31.
long long NextGroupId(Connection& cnMst);
// The group of that id with name, code and type; an empty type fails the check.
Check ValidateGroup(Connection& cnMst, int newId, const AccountGroup& g);
std::optional<AccountGroup> LoadGroup(Connection& cnMst, long long id);
// Writes the group under g.ActGrpId. Adding when another workstation took
// that id meanwhile: the next id is taken and the checks run again; their
// refusal is returned and nothing is written. The trading tick replaces the
// first character of the stored flag string only.
Check SaveGroup(AppState& st, AccountGroup& g, bool adding, bool trading);
bool GroupHasAccounts(Connection& cnMst, long long id);
// False when the row was not there any more.
bool DeleteGroup(Connection& cnMst, long long id);
// The company's groups by name.
QList<AccountGroup> Groups(Connection& cnMst, int newId);

// --- accounts
inline const QString MsgCustomerType = QStringLiteral("Super stockist or Stockist or Retail shop.");
inline const QString MsgAccountType = QStringLiteral("Please select the account type.");
inline const QString MsgAccountName = QStringLiteral("Please enter Account name");
inline const QString MsgAccountGroup = QStringLiteral("Please select account group.");
inline const QString MsgAccountNameExists = QStringLiteral("This account name already exists.");
inline const QString MsgAccountCodeExists = QStringLiteral("This code already exists.");
inline const QString MsgAccountState = QStringLiteral("Please select STATE.");
inline const QString MsgNoGroups = QStringLiteral("There is no group defined. First add some group then proceed");
inline const QString MsgAccountGone =
    QStringLiteral("Some body else might have deleted this record.\nPlease search once again");
inline const QString MsgAccountReserved =
    QStringLiteral("Upto 30 are reserved accounts, those cannot be edited or deleted.");
inline const QString MsgConfirmDelete = QStringLiteral("Are you sure you want to delete?");

long long NextAccountId(Connection& cnMst);
Check ValidateAccount(Connection& cnMst, int newId, const Account& a);
// Writes the ActMst row in its own transaction; a new account takes its id
// inside it (a.ActId set). Throws DbError.
void SaveAccount(AppState& st, Account& a, bool adding);
// Writes (adds when missing) the ActDet row of a.ActId in a second transaction.
void SaveAccountDetails(AppState& st, const Account& a);
// Tells the report side that its copy of accounts and products is stale.
void MarkMastersChanged(Connection& cnMst);
std::optional<Account> LoadAccount(Connection& cnMst, long long id);
// Removes the ActMst row only; its ActDet row stays for a later account of that
// id.
void DeleteAccount(Connection& cnMst, long long id);

// ECC No box to its two columns: the first 20 characters, and the rest with
// one blank after it cut to 35.
QString EccNoOf(const QString& box);
QString DlNoOf(const QString& box);

// --- lists other windows fill their boxes from
// The company's accounts by name; with group types given, only accounts
// whose group has one of them; accounts outside every group only when
// withoutGroup is set.
QList<AccountRow> Accounts(Connection& cnMst, int newId, const QStringList& groupTypes = {}, bool withoutGroup = false);
// The accounts the search dialog lists: every account of the company in a
// group.
QList<AccountRow> SearchList(Connection& cnMst, int newId);
QString AccountName(Connection& cnMst, long long id);
// Group type of an account's group; "" when it has none.
QString AccountGroupType(Connection& cnMst, long long id);
// Sales areas by name (code = AreaId).
QList<CodedItem> Areas(Connection& cnMst, int newId);
// GST states by name (code = GSTStateCode).
QList<CodedItem> GSTStates(Connection& cnDatSet);

}  // namespace AccountData
