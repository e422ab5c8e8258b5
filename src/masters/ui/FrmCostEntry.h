#pragma once

#include "masters/ui/SmallMasterWindows.h"
