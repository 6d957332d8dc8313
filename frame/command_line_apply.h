// The start-up command line applied to the program: ParseCommandLine feeds
// the pure parser (command_line.h) the real file checks and link-file
// reader and stores what it found in the start-up values, the program
// folder and the settings path. ReadStartupLinkFile reads a link file.
#pragma once
#include <cstddef>

// Parses the command line given to the program (null does nothing) during
// process initialisation, before the settings are loaded.
void ParseCommandLine(const char *commandLine);

// Reads a link file (a relative name lies under the program folder): its
// INI section, or else its plain keyword lines, into host, channels (the
// channel with '#' in front and its key after a blank) and port. 1 when it
// gave a host or a channel, 0 when the file is missing or gave neither.
int ReadStartupLinkFile(const char *file, char *host, size_t hostSize, char *channels, size_t channelsSize,
                        unsigned short *port);
