// The sales window's texts as the user reads them, word for word: the tests
// compare boxes with these, never with the code's constants.
#pragma once

#include "support/ShownTexts.h"

namespace Shown {

namespace SalesSave {
inline const QString TitlePrimaryKey = QStringLiteral("Information message");
inline const QString TitleConcurrent = QStringLiteral("Help message - Save bill after some time");
inline const QString TitleOther = QStringLiteral("Informative message");
}  // namespace SalesSave

}  // namespace Shown
