// Stand-ins for services of this folder's modules that are not built yet
// (see media_standins.h).
#include "media/media_standins.h"
