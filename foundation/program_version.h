/* The program's title and version text. The version text is compared with a
 * language module's own before that module is used, and stored in the
 * settings so that a new version can tell it runs for the first time. */
#pragma once

#define PROGRAM_TITLE "IRC Client"
#define PROGRAM_VERSION "1.0"
#define PROGRAM_VERSION_BINARY 1, 0, 0, 0
