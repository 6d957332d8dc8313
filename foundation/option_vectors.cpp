// The option vectors: the table of option_table.def, the reader that walks
// one comma-separated value (OptionVectorNext), the read checks, and the
// load and save of the eight values through the settings store.
#include "foundation/option_vectors.h"

#include <cstdlib>
#include <cstring>

#include "foundation/bounded_text.h"
#include "foundation/program_paths.h"
#include "foundation/settings_schema.h"
#include "foundation/settings_store.h"
#include "foundation/text_limits.h"

// Keeps the options in one flat integer array and converts it to and from comma-separated vectors
// in the settings store. One definition list is expanded into the descriptions, the starting
// values and a compile-time order check, so an option's id is its index in both arrays. Loading
// cuts a vector's text into fields through a shared cursor, then stores and checks each number
// before taking the next. Saving walks the same ids and joins the numbers again.
#define CHECK_NONE OPTION_CHECK_NONE, 0, 0, 0
#define CHECK_RANGE_ELSE(lo, hi, other) OPTION_CHECK_RANGE_ELSE, lo, hi, other
#define CHECK_CLAMP(lo, hi) OPTION_CHECK_CLAMP, lo, hi, 0
#define CHECK_AT_LEAST(min) OPTION_CHECK_CLAMP, min, 0x7FFFFFFF, 0
#define CHECK_BELOW(limit, other) OPTION_CHECK_BELOW, limit, other, 0
#define CHECK_SPECIAL OPTION_CHECK_SPECIAL, 0, 0, 0

const OptionInfo OptionTable[OPTION_COUNT] = {
#define OPTION(name, value, position, def, kind, check) {#name, value, position, def, OPTION_##kind, check},
#include "foundation/option_table.def"
#undef OPTION
};

// The defaults are compiled in, so the options hold usable values before a load or reset has run.
int OptionValues[OPTION_COUNT] = {
#define OPTION(name, value, position, def, kind, check) def,
#include "foundation/option_table.def"
#undef OPTION
};

// The table's rows must follow value and position order with the sizes of
// kOptionVectorSizes: the stored form is that order.
static constexpr bool TableIsInStoredOrder()
{
    constexpr int vectors[] = {
#define OPTION(name, value, position, def, kind, check) value,
#include "foundation/option_table.def"
#undef OPTION
    };
    constexpr int positions[] = {
#define OPTION(name, value, position, def, kind, check) position,
#include "foundation/option_table.def"
#undef OPTION
    };
    // i runs over the rows while v and p count the expected places, so a swapped or missing row
    // stops the build; the final comparison catches surplus rows.
    int i = 0;
    for (int v = 0; v < kOptionVectorCount; v++)
        for (int p = 0; p < kOptionVectorSizes[v]; p++, i++)
            if (vectors[i] != v + 1 || positions[i] != p) return false;
    return i == OPTION_COUNT;
}
static_assert(TableIsInStoredOrder(), "option_table.def rows out of stored order");

// First OptionId of each vector.
static int VectorStart(int vector)
{
    // Vectors count from 1 and the sizes array from 0. With sizes 10, 20 and 5, vector 3 would
    // start at 10 + 20 = 30.
    int start = 0;
    for (int v = 1; v < vector; v++) start += kOptionVectorSizes[v - 1];
    return start;
}

int FindOption(int vector, int position)
{
    if (vector < 1 || vector > kOptionVectorCount) return -1;
    if (position < 0 || position >= kOptionVectorSizes[vector - 1]) return -1;
    return VectorStart(vector) + position;
}

void ResetOptionsToDefaults()
{
    for (int i = 0; i < OPTION_COUNT; i++) OptionValues[i] = OptionTable[i].defaultValue;
}

// The reader's cursor into the value being read; null when it has ended.
static char *g_cursor;

// The text must be writable and outlive the reading, because the reader replaces its commas with
// terminators and keeps a pointer into it.
void OptionVectorBegin(char *text) { g_cursor = text; }

int OptionVectorNext(int defaultValue)
{
    // Once the text has run out, each further call yields its default, so a short stored vector
    // still fills all its options.
    if (!g_cursor || !*g_cursor) return defaultValue;
    char *field = g_cursor;
    char *comma = strchr(field, ',');
    if (comma) {
        *comma = 0;
        g_cursor = comma + 1;
        while (*g_cursor == ' ') g_cursor++;
        // A value that ends right after the comma leaves no further field.
        if (!*g_cursor) g_cursor = nullptr;
    } else {
        g_cursor = nullptr;
    }
    while (*field == ' ') field++;
    // An empty field takes the default: "5,,7" read with default 3 gives 5, 3, 7. A field without
    // leading digits is not empty and gives 0 through atoi.
    if (!*field) return defaultValue;
    return atoi(field);
}

void ApplyOptionCheck(OptionId id, bool freshFile)
{
    const OptionInfo &info = OptionTable[id];
    int &v = OptionValues[id];
    // Ports keep their low 16 bits before the range check sees them, so 65537 becomes 1.
    if (info.kind == OPTION_PORT) v = (unsigned short)v;
    switch (info.check) {
    case OPTION_CHECK_NONE:
        break;
    case OPTION_CHECK_RANGE_ELSE:
        if (v < info.a || v > info.b) v = info.c;
        break;
    case OPTION_CHECK_CLAMP:
        if (v < info.a) v = info.a;
        else if (v > info.b) v = info.b;
        break;
    case OPTION_CHECK_BELOW:
        // Here a is the lower limit and b the replacement, which need not equal the limit.
        if (v < info.a) v = info.b;
        break;
    case OPTION_CHECK_SPECIAL:
        switch (id) {
        case OPT_DCC_PACKET_SIZE:
            if (v != 512 && v != 1024 && v != 2048 && v != 4096 && v != 8192) v = 4096;
            break;
        case OPT_ONLINE_SECONDS:
            // A minutes or seconds value of 60 or more discards the whole stored time, hours
            // included, instead of carrying over.
            if (OptionValues[OPT_ONLINE_MINUTES] >= 60 || v >= 60)
                OptionValues[OPT_ONLINE_HOURS] = OptionValues[OPT_ONLINE_MINUTES] = v = 0;
            break;
        case OPT_FILE_LAYOUT_MODE:
            if (v && freshFile) v = 2;
            break;
        case OPT_LOCAL_LOOKUP:
            if (OptionValues[OPT_LOOKUP_LOCAL_EACH_CONNECT]) v = 1;
            break;
        case OPT_DCC_FILTER_SECONDS_LEFT: {
            // The seconds left cannot exceed the filter's full period: with 5 minutes the limit is
            // 300, and both 0 and 400 become 300.
            int limit = OptionValues[OPT_DCC_FILTER_MINUTES] * 60;
            if (v <= 0 || v > limit) v = limit;
            break;
        }
        case OPT_CHANNEL_LIST_MAX_USERS:
            if (v == 999) v = 9999;
            break;
        case OPT_DCC_LAST_PORT:
            // A reversed port range is replaced as a pair; changing one end alone could leave the
            // range reversed.
            if (v < OptionValues[OPT_DCC_FIRST_PORT]) {
                OptionValues[OPT_DCC_FIRST_PORT] = 1024;
                v = 5000;
            }
            break;
        case OPT_DCC_SEND_AHEAD:
            // The setting works as a switch here: a positive number of whatever size is stored as
            // 500000.
            if (v < 0) v = 0;
            else if (v > 0) v = 500000;
            break;
        case OPT_STATUS_SEPARATORS:
            if (v) v = 1;
            break;
        case OPT_DCC_BLOCK_SIZE:
            // Zero and below mean 0, while 1 to 127 are raised to 128, so no block size between
            // those two remains.
            if (v <= 0) v = 0;
            else if (v < 128) v = 128;
            break;
        default:
            break;
        }
        break;
    }
}

void ReadOptionVector(int vector, char *text, bool freshFile)
{
    if (vector < 1 || vector > kOptionVectorCount) return;
    OptionVectorBegin(text);
    int start = VectorStart(vector);
    for (int p = 0; p < kOptionVectorSizes[vector - 1]; p++) {
        OptionId id = (OptionId)(start + p);
        // The field is consumed even for a reserved position; skipping the call would shift the
        // later values by one option.
        int read = OptionVectorNext(OptionTable[id].defaultValue);
        // A reserved position is read into scratch and dropped.
        OptionValues[id] = OptionTable[id].kind == OPTION_RESERVED ? 0 : read;
        // Checks that consult another option see its newly read value only if that option has a
        // lower id; otherwise they see the value from before this load.
        ApplyOptionCheck(id, freshFile);
    }
    // The text belongs to the caller, so the cursor must not keep pointing into it.
    OptionVectorBegin(nullptr);
}

char *FormatOptionVector(int vector, char *out, int size)
{
    if (!out || size <= 0) return out;
    out[0] = 0;
    if (vector < 1 || vector > kOptionVectorCount) return out;
    int start = VectorStart(vector);
    for (int p = 0; p < kOptionVectorSizes[vector - 1]; p++) {
        const OptionInfo &info = OptionTable[start + p];
        int v = OptionValues[start + p];
        // Reserved positions are written as 0 to hold their place, since a field is identified
        // only by its position.
        if (info.kind == OPTION_RESERVED) v = 0;
        else if (info.kind == OPTION_PORT) v = (unsigned short)v;
        // The longest piece, ",-2147483648", takes 12 characters and a terminator.
        char number[16];
        FormatText(number, sizeof number, p ? ",%d" : "%d", v);
        AppendText(out, size, number);
    }
    return out;
}

void LoadOptionVectors()
{
    char value[kValueBuffer];
    bool freshFile = false;
    for (int v = 1; v <= kOptionVectorCount; v++) {
        int length = IniReadString(kSectionOptions, kOptionVectorKeys[v - 1], nullptr, value,
                                   sizeof value, SettingsPath);
        // An empty first vector marks the settings as fresh, and that result is kept for the
        // checks of the later vectors.
        if (v == 1) freshFile = length == 0;
        ReadOptionVector(v, value, freshFile);
    }
}

void SaveOptionVectors()
{
    // One buffer serves all vectors, because formatting empties it at the start of each pass.
    char value[kValueBuffer];
    for (int v = 1; v <= kOptionVectorCount; v++)
        IniWriteString(kSectionOptions, kOptionVectorKeys[v - 1],
                       FormatOptionVector(v, value, sizeof value), SettingsPath);
}
