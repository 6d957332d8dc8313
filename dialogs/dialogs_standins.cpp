// Stand-ins for services of this folder's modules that are not built yet
// (see dialogs_standins.h).
#include "dialogs/dialogs_standins.h"
