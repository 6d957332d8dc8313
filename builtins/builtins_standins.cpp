// Stand-ins for services of this folder's modules that are not built yet
// (see builtins_standins.h).
#include "builtins/builtins_standins.h"

// ---- used by window creation ----
int TakePendingJoin(const char *channel) { return 0; }
