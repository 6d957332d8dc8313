// Stand-ins for services of this folder's modules that are not built yet
// (see frame_standins.h).
#include "frame/frame_standins.h"
