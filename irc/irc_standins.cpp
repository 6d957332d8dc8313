// Stand-ins for services of this folder's modules that are not built yet
// (see irc_standins.h).
#include "irc/irc_standins.h"
