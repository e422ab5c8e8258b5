// A product of the company master (PrdMst): reading, the checks before a
// save, saving with its extra field values, and removal of a product that no
// document uses.
#pragma once

#include "core/AppState.h"

#include <QMap>
#include <QStringList>
#include <QString>
#include <optional>

struct Product {
    long long PrdId = 0;  // 0: a new product
    QString PrdCode;
    QString PrdName;
    QString PrdSpec;
    QString PrdType = QStringLiteral("3");
    long long PrdGrpId = 0;
    int PrdUnit1Id = 0;
    int PrdUnit1Id2 = 0;
    int PrdUnit1Id3 = 0;
    double PrdMinLevel = 0;
    double PrdMaxLevel = 0;
    double PrdReOrd = 0;
    QString PrdTerifCls;
    QString PrdIdMark;     // HSN code
    QString PrdChaptHead;  // the second HSN column
    QString PrdNoCtrl = QStringLiteral("1");
    QString PrdExt2;  // mark: "1" H1 schedule; 1 to 9 highlighted
    long long PrdId1 = 0, PrdId2 = 0, PrdId3 = 0, PrdId4 = 0, PrdId5 = 0;
    QString UPC;
    QString UPCBar;

    long long partId(int part) const;
    void setPartId(int part, long long id);
};

// What the product windows gather as text where the user may pick an entry
// or type a new one: the five name parts, the groups and the three units.
struct ProductTexts {
    QStringList parts;  // parts 1 to 5
    QString mainGroup;
    QString subGroup;
    QStringList units;  // units 1 to 3, by name or short name
};

namespace ProductData {

// Column widths of the product master, as the names are stored.
inline constexpr int kNameWidth = 200;
inline constexpr int kPartWidth = 40;

std::optional<Product> Load(Connection& cnMst, int newId, long long prdId);

// The product name built from its parts: part 1, then "-" and each further
// part that is not empty.
QString JoinParts(const QStringList& parts);

// The message that refuses the product, or "" when it may be saved.
QString Validate(Connection& cnMst, int newId, const Product& p);

// Checks and saves in one transaction on the masters connection: a new
// product takes the highest id plus one. Extra field values (field id to
// text) replace the product's stored ones when given. Returns the refusal
// message ("" when saved); database failures throw DbError.
QString Save(AppState& st, Product& p, const QMap<int, QString>* fieldValues = nullptr);
// Finds or adds the parts, the sub group (an empty name takes the undefined
// group; a sub group found by name keeps its main group) and the units the
// texts name, sets their ids on the product and saves it, all in one
// transaction: a refused product adds nothing.
QString SaveWithTexts(AppState& st, Product& p, const ProductTexts& texts,
                      const QMap<int, QString>* fieldValues = nullptr);

// Whether any document of the company's years, or its opening stock, uses
// the product.
bool IsUsed(AppState& st, long long prdId);
// Removes the product with its conversions, rates, field values, godown
// settings and suppliers. Returns the refusal message, or "" when removed.
QString Delete(AppState& st, long long prdId);
// The rows Delete removes, without checks, inside the caller's transaction.
void RemoveRows(Connection& cnMst, int newId, long long prdId);
// Tables of a year whose rows name a product.
const QStringList& YearProductTables();

// Messages of the checks.
inline const QString MsgNameEmpty = QStringLiteral("Please enter the product name.");
inline const QString MsgNameExists = QStringLiteral("This product name already exists.");
inline const QString MsgCodeExists = QStringLiteral("This product code is already given to another product.");
inline const QString MsgUnitEmpty = QStringLiteral("Please select the first unit of the product.");
inline const QString MsgUnitRepeated = QStringLiteral("The same unit is selected more than once.");
inline const QString MsgSecondUnitFirst = QStringLiteral("Please select the second unit before the third.");
// Whether a refused save is about the units (the window goes to the first unit).
inline bool IsUnitRefusal(const QString& refusal)
{
    return refusal == MsgUnitEmpty || refusal == MsgUnitRepeated || refusal == MsgSecondUnitFirst;
}
inline const QString MsgGroupEmpty = QStringLiteral("Please select the sub group of the product.");
inline const QString MsgHsnDigits =
    QStringLiteral("The HSN code may hold only digits (dots and blanks are left out when it is saved).");
inline const QString MsgLevels = QStringLiteral("The minimum level cannot be more than the maximum level.");
inline const QString MsgInUse = QStringLiteral("This product is used in transactions, so it cannot be deleted.");

}  // namespace ProductData
