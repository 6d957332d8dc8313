// The interface for other programs: another program fills the named shared
// memory block kExternalBlockName with a text and sends frame message 200
// (run the text as a command line) or 201 (evaluate it and write the result
// back into the block) to the frame, or to a child window for that window's
// context. The answer of SendMessage is 1 or 0.
//
// wParam of 200 chooses how the line runs: bit 0 as typed (a leading command
// character makes a command, other text goes to the window's target), else
// bit 1 always as plain text; bit 2 marks it as sent by another program, so
// that flood control holds it like any automatic line.
#pragma once
#include <windows.h>

#include <cstddef>

// The block's name (case-sensitive, four characters).
inline constexpr char kExternalBlockName[] = "IRCC";

// Runs (message WM_USER + 200) or evaluates (WM_USER + 201) the block's text
// in the context window. A missing block, a failed mapping or an empty block
// answers 0 and changes nothing. The block is read and written within its
// mapped size only: a text without a terminator inside the block is cut at
// its end, a result longer than the block is cut to fit.
LRESULT HandleExternalRequest(HWND context, UINT message, WPARAM wParam);

// The line type of a run request's wParam (0, 3, 5 or 7).
int ExternalLineType(WPARAM wParam);

// The request on a block already mapped: what HandleExternalRequest does
// between mapping and unmapping; exposed for tests.
LRESULT HandleExternalBlock(HWND context, UINT message, WPARAM wParam, char *block, size_t blockSize);
