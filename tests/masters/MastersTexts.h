// The masters' texts as the user reads them, word for word: the tests compare
// boxes and returned refusals with these, never with the code's constants.
#pragma once

#include "support/ShownTexts.h"

namespace Shown {

namespace AccountData {
// Being inline, each constant is one object shared by the test files that include this header.
// QString equality is exact, so case, blanks, spelling and full stops in these literals all count.
inline const QString MsgGroupName = QStringLiteral("Please enter Account group name");
inline const QString MsgGroupNameExists = QStringLiteral("This group name already exists.");
inline const QString MsgGroupCodeExists = QStringLiteral("This group Code already exists.");
inline const QString MsgGroupType = QStringLiteral("Please select the Group Type.");
// The spelling is part of what the user reads. Changing it here alone would make a comparison fail
// against a box that still shows these words.
inline const QString MsgGroupReservedEdit = QStringLiteral("This is reserved group name, be carefull to modify this.");
inline const QString MsgGroupHasAccounts =
    QStringLiteral("There are some accounts under this group, therefore it can not be deleted.");
inline const QString MsgGroupReserved = QStringLiteral("Upto 30 are reserved groups names, and can not be deleted.");
// The two texts for a vanished group are easy to swap: this one says "has deleted" and ends with a
// full stop, while the next says "might have deleted" and "once again" and has none. The line
// break belongs to both.
inline const QString MsgGroupGoneDelete =
    QStringLiteral("Some body else has deleted this record.\nPlease search again.");
inline const QString MsgGroupGoneShow =
    QStringLiteral("Some body else might have deleted this record.\nPlease search once again");
inline const QString MsgCustomerType = QStringLiteral("Super stockist or Stockist or Retail shop.");
inline const QString MsgAccountType = QStringLiteral("Please select the account type.");
inline const QString MsgAccountName = QStringLiteral("Please enter Account name");
inline const QString MsgAccountGroup = QStringLiteral("Please select account group.");
inline const QString MsgAccountNameExists = QStringLiteral("This account name already exists.");
inline const QString MsgAccountCodeExists = QStringLiteral("This code already exists.");
inline const QString MsgAccountState = QStringLiteral("Please select STATE.");
// Same words as MsgGroupGoneShow, but a separate constant, so the account text can change without
// altering what is expected for groups.
inline const QString MsgAccountGone =
    QStringLiteral("Some body else might have deleted this record.\nPlease search once again");
inline const QString MsgAccountReserved =
    QStringLiteral("Upto 30 are reserved accounts, those cannot be edited or deleted.");
inline const QString MsgConfirmDelete = QStringLiteral("Are you sure you want to delete?");
}  // namespace AccountData

namespace AccountInUse {
// The blank at the start is part of the text; without it an untrimmed comparison fails.
inline const QString MsgUsed =
    QStringLiteral(" There are some transactions posted to this account, therefore it can't be delete");
}  // namespace AccountInUse

namespace LocationRegistry {
inline const QString MsgNoOwnRow = QStringLiteral("Please provide location information then proceed.");
inline const QString MsgNoDatabase = QStringLiteral("Your database on vastrel project not found");
inline const QString MsgRegistered = QStringLiteral("Location registration completed.");
inline const QString MsgUpdated = QStringLiteral("Information updation completed.");
// Ends in a blank after the bracket, which an exact comparison counts as well.
inline const QString FailHeading = QStringLiteral("(Updateing info on vastrel) ");
}  // namespace LocationRegistry

namespace OwnLocation {
inline const QString MsgEnterName = QStringLiteral("Enter name of the Location");
// OwnLocationTest also uses this text to decide which field a refusal must name: the code for this
// one, the name for the other two.
inline const QString MsgCodeExists = QStringLiteral("Location Code already exist.");
inline const QString MsgNameExists = QStringLiteral("Location Name already exist.");
}  // namespace OwnLocation

namespace ProductData {
// MsgNameExists and MsgCodeExists occur in more than one of these namespaces with different words,
// so a test must qualify them, as in Shown::ProductData::MsgNameExists.
inline const QString MsgNameEmpty = QStringLiteral("Please enter the product name.");
inline const QString MsgNameExists = QStringLiteral("This product name already exists.");
inline const QString MsgCodeExists = QStringLiteral("This product code is already given to another product.");
inline const QString MsgUnitEmpty = QStringLiteral("Please select the first unit of the product.");
// Expected when a later unit repeats an earlier one, for example first and second unit both 1.
inline const QString MsgUnitRepeated = QStringLiteral("The same unit is selected more than once.");
// Expected when the third unit is set while the second is still 0, so that the units of a product
// leave no gap.
inline const QString MsgSecondUnitFirst = QStringLiteral("Please select the second unit before the third.");
// Belongs to a save by group id, where 0 is refused. A save by typed texts does not meet it for an
// empty sub group, because that takes UndefinedSubGroup instead.
inline const QString MsgGroupEmpty = QStringLiteral("Please select the sub group of the product.");
inline const QString MsgLevels = QStringLiteral("The minimum level cannot be more than the maximum level.");
// Expected from a delete both for a product on a bill of the current year and for one found only
// in another year's opening stock.
inline const QString MsgInUse = QStringLiteral("This product is used in transactions, so it cannot be deleted.");
}  // namespace ProductData

namespace ProductLists {
inline const QString UndefinedMainGroup = QStringLiteral("Undefined Main Group");
// A name stored in the group table rather than a message: ProductDataTest reads PrdGrpName back
// and compares it with this, so it must match the row letter for letter.
inline const QString UndefinedSubGroup = QStringLiteral("Undefined Sub Group");
inline const QString MsgNameExists = QStringLiteral("This name already exists.");
inline const QString MsgMainGroupEmpty = QStringLiteral("Please select the main group.");
inline const QString MsgMainGroupInUse = QStringLiteral("This main group has sub groups, so it cannot be deleted.");
inline const QString MsgSubGroupInUse = QStringLiteral("This sub group has products, so it cannot be deleted.");
inline const QString MsgPartInUse = QStringLiteral("Products use this name, so it cannot be deleted.");
inline const QString MsgUnitInUse = QStringLiteral("This unit is used, so it cannot be deleted.");
// By this wording a factor of 0 is refused, whereas MsgNegative below lets a rate of 0 pass.
inline const QString MsgFactor = QStringLiteral("Please enter a factor above 0.");
inline const QString MsgSameUnits = QStringLiteral("Please select two different units.");
inline const QString MsgUnitsMissing = QStringLiteral("Please select both units.");
inline const QString MsgConversionExists = QStringLiteral("A conversion between these units already exists.");
}  // namespace ProductLists

namespace ProductRates {
inline const QString MsgNoProduct = QStringLiteral("Please select the product.");
inline const QString MsgNoUnit = QStringLiteral("Please select the unit.");
inline const QString MsgNoParty = QStringLiteral("Please select the party.");
inline const QString MsgNoRate = QStringLiteral("Please enter at least one rate.");
inline const QString MsgNegative = QStringLiteral("Rates cannot be below 0.");
}  // namespace ProductRates

namespace ProductSettings {
inline const QString MsgFieldEmpty = QStringLiteral("Please enter the field name.");
inline const QString MsgFieldExists = QStringLiteral("This field name already exists.");
inline const QString MsgFieldInUse = QStringLiteral("Products have values in this field, so it cannot be deleted.");
}  // namespace ProductSettings

}  // namespace Shown
