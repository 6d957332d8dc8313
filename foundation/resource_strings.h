// Message texts by string-table number: from the language module when one is
// loaded and has the text, else from the program's own string table (built
// from string_table.def).
#pragma once

#include "foundation/string_ids.h"

// The text of a string id in buffer (at least kValueBuffer bytes), cut at
// 989 characters; an unknown id gives an empty text. With a null buffer one
// of three rotating buffers is used, so a result stays valid only until
// three further calls with null. Returns the buffer.
char *LoadResString(int id, char *buffer = nullptr);
