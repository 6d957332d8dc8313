// Stand-ins for services of this folder's modules that are not built yet
// (see chrome_standins.h).
#include "chrome/chrome_standins.h"
