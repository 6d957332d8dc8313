// The integer options of every module, stored packed as eight INI values of
// comma-separated integers (the option vectors). option_table.def is the one
// list of positions, defaults and read checks; the current integers live in
// one store indexed by OptionId, read and changed by name:
//     if (OptionSetting(OPT_FLOOD_ON)) ...;   OptionSetting(OPT_TILE_MODE) = 1;
// Ports (kind PORT) are unsigned 16-bit: read them with OptionPort.
#pragma once

enum OptionId {
#define OPTION(name, value, position, def, kind, check) name,
#include "foundation/option_table.def"
#undef OPTION
    OPTION_COUNT
};

constexpr int kOptionVectorCount = 8;
// Integers held by value 1 to value 8.
constexpr int kOptionVectorSizes[kOptionVectorCount] = {32, 33, 31, 33, 31, 32, 32, 16};

enum OptionKind { OPTION_INT, OPTION_PORT, OPTION_RESERVED };
enum OptionCheckKind {
    OPTION_CHECK_NONE,
    OPTION_CHECK_RANGE_ELSE, // outside a..b gives c
    OPTION_CHECK_CLAMP,      // below a gives a, above b gives b
    OPTION_CHECK_BELOW,      // below a gives b
    OPTION_CHECK_SPECIAL,    // a rule of its own, see ApplyOptionCheck
};

// One row of option_table.def.
struct OptionInfo {
    const char *name;      // "OPT_..."
    int vector;            // 1-8
    int position;          // from 0 inside the vector
    int defaultValue;
    OptionKind kind;
    OptionCheckKind check;
    int a, b, c;           // check parameters
};

// The table, indexed by OptionId.
extern const OptionInfo OptionTable[OPTION_COUNT];
// The current integers, indexed by OptionId.
extern int OptionValues[OPTION_COUNT];

// The current integer of an option (assignable).
inline int &OptionSetting(OptionId id) { return OptionValues[id]; }
// A port option's integer as the unsigned 16-bit value it is.
inline unsigned short OptionPort(OptionId id) { return (unsigned short)OptionValues[id]; }
inline int OptionDefault(OptionId id) { return OptionTable[id].defaultValue; }
// The OptionId of a value (1-8) and position, or -1 when there is none.
int FindOption(int vector, int position);

// Sets every option to its default.
void ResetOptionsToDefaults();

// Starts reading a value: the cursor walks this text, which is cut in place
// at each ','. A null text makes every OptionVectorNext return its default.
void OptionVectorBegin(char *text);
// The next integer of the value being read: the leading number of the next
// field (blanks skipped, not a number gives 0), or the default for an empty
// field or when the value has ended.
int OptionVectorNext(int defaultValue);

// Applies the read check of one option to OptionValues (the checks of the
// online timer, the DCC port range and the layout mode look at the options
// read before). freshFile: value 1 was missing or empty.
void ApplyOptionCheck(OptionId id, bool freshFile);

// Parses one stored value into the options of that vector (1-8), applying
// the checks as each position is read; a null text gives the defaults.
void ReadOptionVector(int vector, char *text, bool freshFile);
// Formats the current options of a vector (1-8): decimal integers joined by
// ',' with no blanks, reserved positions as 0. Returns out.
char *FormatOptionVector(int vector, char *out, int size);

// Reads the eight values from the settings file into the options.
void LoadOptionVectors();
// Writes the eight values from the current options to the settings file.
void SaveOptionVectors();
