// The text helpers of the script engine: number tests (from the foundation),
// joining and counting words, splitting a line into statements, counting
// braces and parentheses, splitting the arguments of an identifier over its
// tokens, storing token values, quoted arguments and positional-parameter
// ranges. Stateless, single-byte text, no window system; the helpers that
// need windows or run scripts are in script_window_text.h.
#pragma once
#include <cstddef>

#include "foundation/number_text.h"
#include "foundation/string_list.h"
#include "foundation/text_limits.h"
#include "foundation/token_split.h"

// ---- the engine's one case-insensitive compare (ASCII letters fold) ----
int EqualNoCase(const char *a, const char *b);
// 1 when text begins with prefix, letters compared without case.
int StartsWithNoCase(const char *text, const char *prefix);
// Lower-cases the ASCII letters of text in place; returns text.
char *LowerCaseText(char *text);
// 1 when the text, blanks skipped, is a comment: it begins with ';' or with
// the word "comment" followed by a blank or its end.
int IsCommentText(const char *text);

// Appends words[first], words[first+1]... to out until a null entry or past
// index 511; a blank goes before every word but the first one appended when
// out is not empty. out holds kLineBuffer bytes: the text stops at 949
// characters (a word that does not fit is cut). Returns out.
char *JoinWords(int first, char *out, char *const *words);

// The number of runs of non-separator characters; a text that begins with
// separators counts one extra word for them (callers skip leading blanks).
int CountWords(const char *text, char separator);

// 1 when one of the separator-delimited items of list equals token without
// case (empty items are never matched). The list is not changed.
int IsTokenInList(const char *list, const char *token, char separator);

// 1 when an item of the separator-delimited text begins with '$' or '%'.
int HasVariableToken(const char *text, char separator);

// Statement status of SplitStatements.
enum SplitStatus { SPLIT_FAILED = 0, SPLIT_DONE = 1, SPLIT_COMMENT = 2 };

// Splits one script line into a new list of statements, each node holding a
// statement and, as its StatementDepth, the brace depth after it (starting
// from depth). A statement ends at " | ", right after a " { " that is
// followed by "if ", the while keyword or a ":label", or before a " }" that
// a blank or the end follows:
//   "if (a) { if (b) { x } }" -> "if (a) {", "if (b) { x", "}", "}".
// work is a scratch buffer of kValueBuffer bytes at least. *status becomes
// SPLIT_COMMENT (no list) for a comment line, SPLIT_FAILED when memory ran
// out (reported as a command error of kind 2), else SPLIT_DONE.
StringListNode *SplitStatements(const char *line, char *work, int *status, int depth);

// The brace depth after text, starting at depth: a '{' counts when it
// stands at the start or after a blank or ':' and before a blank or the end;
// a '}' when it stands at the start or after a blank and before a blank or
// the end. After a '}' followed by a blank, strict mode returns -1 at once
// when the depth fell below 0; otherwise a depth of 0 or less returns 0 at
// once. Comment and empty texts keep the depth.
int CountBraceDepth(const char *text, int depth, int strict);

// The number (from 1) of the first line of a script that breaks the brace
// balance: a '}' without its '{', else (when the braces do not balance) the
// last line, counted from the end, that leaves a '{' open; 0 when balanced.
int FindUnbalancedBraceLineInList(StringListNode *lines);

// The parenthesis depth after text: comment texts keep it, otherwise '('
// adds 1 and ')' subtracts 1.
int CountParenthesisDepth(const char *text, int depth);

// Splits the arguments of the identifier token ("$name(" with the arguments
// in it and in the tokens after it, to the matching ')') into argument
// tokens, one whole argument each, spliced in right after the identifier;
// the words of one argument that stood in several tokens are joined with
// single blanks: "$f(a,(b,c))" gives "a" and "(b,c)"; "$f()" one empty
// argument. The identifier's text is cut after its '(' (a ".property" after
// the ')' is kept as "$f().property" and marks hasProperty); argumentCount
// becomes the count, the last argument gets lastArgument. expected is the
// number of arguments the identifier takes (99: any number). argument is a
// buffer of kLineBuffer bytes; work receives the identifier's name on an
// error. 1 done; 0 after an identifier error (too long, too few, too many,
// no ')').
int ParseIdentifierArguments(StringListNode *head, StringListNode *identifier, char *work, char *argument,
                             int expected);

// Whether the arguments of an identifier are ready: 1 when a token has not
// been evaluated yet; 0 when argumentCount tokens were seen evaluated; 2 when
// the tokens ran out first, or (with stopAtEmpty) a null value was met.
int CheckIdentifierArguments(StringListNode *identifier, int stopAtEmpty);

// Stores value (cut at 949 characters) as the token's text: state becomes 1,
// nullValue is set for an empty value and cleared otherwise, blankBefore
// becomes blank (0 for the list head). Returns the token's text, or null
// when no memory could be had (the text is then empty and nullValue set).
char *SetTokenValue(StringListNode *head, StringListNode *token, const char *value, int blank);

// A possibly quoted argument from words[index]: a word holding a '"' starts
// a quoted text that runs, word after word (joined by one blank), to the
// next '"'; out (limit bytes) receives the text between the quotes and the
// result is the index of the word that closed it. A word without a quote is
// taken whole, or with nameValue only its part after the first '='. -1 when
// there is no word, the quote never closes, the text would reach limit, more
// than 50 words are needed, or (nameValue) nothing follows the '='.
int GetQuotedArgument(char *const *words, int index, char *out, size_t limit, int nameValue);

// The token after a quoted argument that begins in token (its successor for
// a token without '"'); null at the end of the list; a following token with
// an empty text stops the search and is returned.
StringListNode *SkipQuotedTokens(StringListNode *token);

// As GetQuotedArgument over evaluated tokens starting at token; the tokens
// the quoted text used up after the first are removed and the first token's
// text is cut at its '"'. out holds kLineBuffer bytes. 1 found, 2 a token of
// it is not evaluated yet (out empty), 0 none (out empty).
int GetQuotedArgumentTokens(StringListNode **head, StringListNode *token, char *out, int nameValue);

// Positional parameters: parameters[1..count-1] are $1, $2 ...; count is 0
// when there is no vector. The range text follows the '$': "N", "N-", "N-M",
// each optionally followed by more text ("1," gives $1 and a comma). N = 0
// gives the number of parameters. With a prefix character (the '#' form) a
// single parameter that is no channel name gets the prefix in front. out
// holds kLineBuffer bytes. 1 with a value, 0 when the value is empty.
int FormatParameterRange(const char *range, char *out, char *const *parameters, int count, char prefix);
