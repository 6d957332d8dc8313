// What the script engine keeps in the integer words of a StringListNode.
// Three kinds of list use the nodes: tokens (one word of a text being
// evaluated), script lines (one line of a loaded script file) and statements
// (one statement split from a line). Every module of the engine reads and
// writes those words only through these accessors, so the layout is stated
// once. No window system here.
#pragma once
#include <cstdint>
#include <cstring>

#include "foundation/string_list.h"

struct ScriptFileRecord;

// ---- tokens ----
// argumentCount: argument tokens spliced directly after an identifier token.
// nullValue:     the token evaluated to nothing (empty text, no value at all).
// hasProperty:   the identifier carries a ".property" after its ')'.
// reevaluate:    evaluate once more (the end-of-pass check clears it and state).
// lastArgument:  the last argument token of an identifier.
// state:         0 not evaluated, 1 evaluated, 2 a joiner waiting for its neighbours.
// blankBefore:   a blank goes before the token when the tokens are joined.
inline int32_t &TokenArgumentCount(StringListNode *t) { return t->words1[0]; }
inline int32_t &TokenNullValue(StringListNode *t) { return t->words1[1]; }
inline int32_t &TokenHasProperty(StringListNode *t) { return t->words1[2]; }
inline int32_t &TokenReevaluate(StringListNode *t) { return t->words1[3]; }
inline int32_t &TokenLastArgument(StringListNode *t) { return t->words1[4]; }
inline int32_t &TokenState(StringListNode *t) { return t->words2[0]; }
inline int32_t &TokenBlankBefore(StringListNode *t) { return t->words2[1]; }

enum TokenStateValue { TOKEN_NOT_EVALUATED = 0, TOKEN_EVALUATED = 1, TOKEN_JOIN_WAITING = 2 };

// ---- script lines and statements ----
// lineKind:  0 an ordinary line; non-zero marks the first line of a
//            definition (the parser of the owning list sets it).
// nameLength: for alias definitions the length of the name.
// depth:     script lines: the brace depth at the start of the line;
//            statements: the brace depth after the statement.
// owner:     the ScriptFileRecord the line belongs to (none for lines that
//            belong to no file, such as a typed line).
inline int32_t &LineKind(StringListNode *n) { return n->words1[0]; }
inline int32_t &LineNameLength(StringListNode *n) { return n->words1[1]; }
inline int32_t &LineDepth(StringListNode *n) { return n->words1[2]; }
inline int32_t &StatementDepth(StringListNode *n) { return n->words1[2]; }

// The owner pointer is kept in two words so the layout also holds on hosts
// with 64-bit pointers (the tests of the text helpers build natively too).
inline ScriptFileRecord *LineOwner(const StringListNode *n)
{
    uintptr_t p = 0;
    std::memcpy(&p, &n->words2[3], sizeof p);
    return (ScriptFileRecord *)p;
}
inline void SetLineOwner(StringListNode *n, ScriptFileRecord *owner)
{
    uintptr_t p = (uintptr_t)owner;
    std::memcpy(&n->words2[3], &p, sizeof p);
}
static_assert(sizeof(uintptr_t) <= 2 * sizeof(int32_t), "the owner needs two words");
