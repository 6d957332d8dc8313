// In-place text operations used throughout the program: removing and testing
// for the formatting control codes that IRC text carries, trimming and
// collapsing blanks, cutting the first word and removing quotes and
// characters. Every operation works in the caller's buffer and never makes
// the text longer. Wildcard matching is in wildcard.h.
#pragma once

// The formatting control codes inside texts.
constexpr char kCodeBold = 2;
constexpr char kCodeColour = 3;  // followed by the colour digits, see ColourCodeLength
constexpr char kCodePlain = 15;
constexpr char kCodeReverse = 22;
constexpr char kCodeUnderline = 31;

// StripControlCodes mask bits. Code 15 goes only with the masks 15 and 31.
constexpr int kStripBold = 1;
constexpr int kStripUnderline = 2;
constexpr int kStripReverse = 4;
constexpr int kStripColour = 8;   // code 3 with its colour digits
constexpr int kStripTab = 0x10;
constexpr int kStripAllCodes = 15; // every formatting code, plain included

// The double-byte option (set by the settings loader, 0 by default): when
// it is on, a byte that is the lead or trail byte of a double-byte character
// of the current code page is never taken for a code.
extern int DoubleByteTextOption;

// The number of characters after a colour code that belong to it (0-5):
// one or two digits (the foreground), then, when a comma and a digit follow,
// the comma and one or two digits (the background). A comma without a digit
// after it belongs to the text. codeAt points at the code itself.
int ColourCodeLength(const char *codeAt);

// Removes the codes the mask selects; returns text. A negative mask takes
// the configured strip mask, and when the configured "only long lines"
// switch is on a line with no more selectable codes than the configured
// limit is left as it is. A mask of 0 or less strips nothing. With the
// double-byte option, lead and trail bytes are never taken for codes.
char *StripControlCodes(char *text, int mask);
// 1 when the text holds any of the codes 2, 3, 15, 22 or 31.
int HasControlCodes(const char *text);
// Removes every occurrence of each character of set; returns text.
char *RemoveCharacters(char *text, const char *set);
// A text that begins with '"' loses it and the blanks after it and is cut
// at the next '"'; returns the rest after that quote, or null when there is
// no closing quote. A text without a leading quote is left alone (null).
char *StripQuotes(char *text);
// Removes leading and trailing blanks and reduces inner runs to one blank;
// returns text.
char *CollapseSpaces(char *text);
// Removes leading blanks and cuts the text at its first blank. Returns the
// rest of the text (after the cut), or null when there is no blank.
char *CutFirstWord(char *text);
// Removes trailing blanks; returns text.
char *TrimTrailingSpaces(char *text);
