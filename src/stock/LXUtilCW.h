// Hook for copying a new account into the common-counter databases; this
// configuration has none, so it copies nothing.
#pragma once

class QObject;

namespace LXUtilCW {

int UpActCommon(QObject* window, int mode);

}  // namespace LXUtilCW
