// Named constants of the message texts of string_table.def, loaded with
// LoadResString.
#pragma once

enum StringId {
#define STRING_ID(name, number, text) name = number,
#include "foundation/string_table.def"
#undef STRING_ID
    STRING_ID_END_
};
