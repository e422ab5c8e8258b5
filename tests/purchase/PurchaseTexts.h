// The purchase window's texts as the user reads them, word for word: the
// tests compare boxes and refusals with these, never with the code's constants.
#pragma once

#include "support/ShownTexts.h"

namespace Shown {

namespace PurchaseSave {
inline const QString MsgNoParty = QStringLiteral("Please select the party.");
inline const QString MsgNoDocNo = QStringLiteral("Please enter the document number.");
inline const QString MsgNoGodown = QStringLiteral("Please select Godown.");
inline const QString MsgNoProduct = QStringLiteral("Please select at least one product.");
inline const QString MsgDateChange = QStringLiteral("Date can not be changed. Balance quantity is becoming 'Negative'");
inline const QString MsgZeroGross = QStringLiteral("The gross value of voucher is zero.");
inline const QString MsgZeroNet = QStringLiteral("The net value is zero.");
inline const QString MsgDueDate = QStringLiteral("The due date should be greather than or equal to document date");
inline const QString MsgDeleted = QStringLiteral("Can't save. Somebody else has deleted this record.");
inline const QString TitleConcurrent = QStringLiteral("Help message - Save bill after some time");
}  // namespace PurchaseSave

namespace GrnCopy {
inline const QString MsgCopyQuestion = QStringLiteral("Do you want to copy contents of GRN.");
inline const QString MsgAlreadyUsed = QStringLiteral("Purchase Voucher is already prepared from this GRN.");
inline const QString MsgSelectParty = QStringLiteral("Please select party.");
}  // namespace GrnCopy

namespace PurchaseImport {
inline const QString MsgDone = QStringLiteral("Import sucessfully...");
inline const QString LabelImport = QStringLiteral("(ImportData) ");
inline const QString TitleError = QStringLiteral("Information Message");
}  // namespace PurchaseImport

}  // namespace Shown
