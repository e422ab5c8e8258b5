/*
 * Ignores both arguments and gives 0, touching no window or database.
 */
#include "stock/LXUtilCW.h"

namespace LXUtilCW {

int UpActCommon(QObject*, int) { return 0; }

}  // namespace LXUtilCW
