// Stand-ins for services of this folder's modules that are not built yet
// (see script_standins.h).
#include "script/script_standins.h"
