// Checks of the string-list invariants for tests: the head's prev is the
// tail, the tail's next is null, and every follower points back at its node.
#pragma once
#include <gtest/gtest.h>

#include "foundation/string_list.h"

inline testing::AssertionResult WellFormed(const StringListNode *head)
{
    if (!head) return testing::AssertionSuccess();
    const StringListNode *p = head;
    for (int n = 0; n < 100000; ++n, p = p->next) {
        if (!p->next) {
            if (head->prev != p) return testing::AssertionFailure() << "head->prev is not the tail";
            return testing::AssertionSuccess();
        }
        if (p->next->prev != p) return testing::AssertionFailure() << "broken prev at node " << n + 1;
    }
    return testing::AssertionFailure() << "no tail (cycle)";
}
