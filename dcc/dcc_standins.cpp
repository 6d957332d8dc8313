// Stand-ins for services of this folder's modules that are not built yet
// (see dcc_standins.h).
#include "dcc/dcc_standins.h"
