// Fixed text sizes that the whole program shares. A list node, a window line
// and most protocol texts hold at most kMaxNodeText characters; work buffers
// are sized kWorkBuffer; settings values and string-table texts are read into
// kValueBuffer bytes.
#pragma once

constexpr int kMaxNodeText = 949;    // longest text of a StringListNode
constexpr int kLineBuffer = 950;     // a line of at most 949 characters plus its terminator
constexpr int kValueBuffer = 999;    // an INI value or a message text plus its terminator
constexpr int kPathBuffer = 260;     // a file path (MAX_PATH)
constexpr int kLongPathBuffer = 384; // folder settings and list-file names
