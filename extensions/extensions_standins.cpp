// Stand-ins for services of this folder's modules that are not built yet
// (see extensions_standins.h).
#include "extensions/extensions_standins.h"
