/*
 * Exercises a doubly linked text list whose head's prev points to the tail and whose tail's next
 * is null. Calls that can change the first node return the new head, so the tests reassign it,
 * then check the links with WellFormed and the order with Texts. Build makes the starting lists,
 * which the tests release with ListFree unless an operation has emptied them. Allocation failures
 * are simulated by swapping the global ListAllocator, which must be put back before normal adds.
 * The closing test runs random operations on the list and a vector side by side.
 */
#include "foundation/string_list.h"

#include <gtest/gtest.h>

#include "tests/support/list_checks.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks the list invariants: the head's prev is the tail, the tail's next is
std::vector<std::string> Texts(const StringListNode *head)
{
    // Follows next links only, so damaged prev links go unnoticed here; WellFormed has to be
    // checked separately. A null text becomes a visible marker instead of crashing the string
    // constructor.
    std::vector<std::string> out;
    for (; head; head = head->next) out.push_back(head->text ? head->text : "(null)");
    return out;
}

// Mode 0 appends, so the list has the order of the vector, and an empty vector gives null. The
// caller owns the result.
StringListNode *Build(const std::vector<std::string> &texts)
{
    StringListNode *head = nullptr;
    for (const auto &t : texts) head = ListAdd(head, t.c_str(), 0, 0);
    return head;
}

// The index must be below the list length, because the walk does not test for the end.
StringListNode *NodeAt(StringListNode *head, int index)
{
    while (index-- > 0) head = head->next;
    return head;
}

using Strings = std::vector<std::string>;

// One ListAdd mode with the texts in adding order and the order the list should end up in.
struct SortedCase {
    int mode;
    Strings added;
    Strings expected;
};

class SortedInsert : public testing::TestWithParam<SortedCase> {};

TEST_P(SortedInsert, PlacesTextsInOrder)
{
    const SortedCase &c = GetParam();
    StringListNode *head = nullptr;
    for (const auto &t : c.added) {
        head = ListAdd(head, t.c_str(), c.mode, 0);
        // Checked after each insertion, since one sequence can place nodes at the head, in the
        // middle and at the tail, and a later add could hide a bad link.
        ASSERT_TRUE(WellFormed(head));
    }
    EXPECT_EQ(Texts(head), c.expected);
    ListFree(head);
}

// Sorting first compares a key made from the first byte, then the whole text without regard to
// case. In mode 7 the raw keys 65, 66, 97 and 98 give A, B, a, b, whereas mode 1 treats "Alpha"
// and "alpha" as equal and keeps their adding order.
INSTANTIATE_TEST_SUITE_P(
    StringList, SortedInsert,
    testing::Values(
        // Mode 1 lower-cases the first byte: '_' (95) comes before 'a' (97).
        SortedCase{1, {"beta", "Alpha", "alpha", "_x"}, {"_x", "Alpha", "alpha", "beta"}},
        // Other modes take the raw byte: upper-case initials come first.
        SortedCase{2, {"beta", "Alpha", "alpha", "_x"}, {"Alpha", "_x", "alpha", "beta"}},
        SortedCase{7, {"b", "B", "a", "A"}, {"A", "B", "a", "b"}},
        // Same first key: the whole text folded to upper case, '_' above 'B'.
        SortedCase{1, {"a_b", "abc"}, {"abc", "a_b"}},
        // Bytes of 128 and above sort after ASCII.
        SortedCase{1, {"\xe9t\xe9", "zebra", "Zoo"}, {"zebra", "Zoo", "\xe9t\xe9"}},
        // Mode 0 appends.
        SortedCase{0, {"beta", "Alpha", "_x"}, {"beta", "Alpha", "_x"}}));

TEST(StringList, EqualTextsInASortedModeKeepTheirAddingOrder)
{
    // The values number the adds 1 to 4, which tells equal texts apart. In mode 1 "other" (2)
    // moves ahead and 1, 3, 4 keep their order. In mode 2 "SAME" (3) comes first, because 'S' is
    // 83 and 'o' is 111.
    struct Case {
        int mode;
        Strings texts;
        std::vector<int> values;
    } cases[] = {
        {1, {"other", "same", "SAME", "same"}, {2, 1, 3, 4}},
        // Raw first bytes: 'S' sorts before 'o', the two "same" stay in order.
        {2, {"SAME", "other", "same", "same"}, {3, 2, 1, 4}},
    };
    for (const Case &c : cases) {
        StringListNode *head = nullptr;
        head = ListAdd(head, "same", c.mode, 1);
        head = ListAdd(head, "other", c.mode, 2);
        head = ListAdd(head, "SAME", c.mode, 3);
        head = ListAdd(head, "same", c.mode, 4);
        ASSERT_TRUE(WellFormed(head));
        EXPECT_EQ(Texts(head), c.texts) << "mode " << c.mode;
        std::vector<int> values;
        for (StringListNode *p = head; p; p = p->next) values.push_back(p->value);
        EXPECT_EQ(values, c.values) << "mode " << c.mode;
        ListFree(head);
    }
}

TEST(StringList, AddFillsTheNode)
{
    StringListNode *head = ListAdd(nullptr, "one", 0, 42);
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->text, "one");
    EXPECT_EQ(head->value, 42);
    EXPECT_EQ(head->extra, nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(head->words1[i], 0);
        EXPECT_EQ(head->words2[i], 0);
    }
    // A single node is both head and tail, so its prev points to itself; later appends find the
    // tail through this link.
    EXPECT_EQ(head->prev, head);
    EXPECT_EQ(head->next, nullptr);
    ListFree(head);
}

TEST(StringList, LongTextIsCutAt949AlsoInTheCallersBuffer)
{
    std::vector<char> buffer(1201, 'x');
    buffer[1200] = 0;
    // data() on a non-const vector yields a char pointer, which selects the form that also
    // shortens the caller's buffer, here from 1200 characters to 949.
    StringListNode *head = ListAdd(nullptr, buffer.data(), 0, 0);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(strlen(head->text), 949u);
    EXPECT_EQ(strlen(buffer.data()), 949u);

    std::vector<char> front(1201, 'y');
    front[1200] = 0;
    head = ListPushFront(head, front.data(), 0, 0);
    EXPECT_EQ(strlen(head->text), 949u);
    EXPECT_EQ(strlen(front.data()), 949u);

    // The const form stores 949 characters and leaves the caller's text alone.
    const std::string constant(1200, 'z');
    head = ListAdd(head, constant.c_str(), 0, 0);
    // The head's prev is the tail, which is the node just appended.
    EXPECT_EQ(strlen(head->prev->text), 949u);
    EXPECT_EQ(constant.size(), 1200u);

    // Exactly 949 characters stay whole.
    std::vector<char> exact(950, 'e');
    exact[949] = 0;
    head = ListAdd(head, exact.data(), 0, 0);
    EXPECT_EQ(strlen(head->prev->text), 949u);
    EXPECT_TRUE(WellFormed(head));
    ListFree(head);
}

TEST(StringList, PushFrontWithFlagRemovingTheTailKeepsTheTailLink)
{
    // The duplicate to be removed is the tail, so head->prev has to move back to "b" while a new
    // head is being put in.
    StringListNode *head = Build({"a", "b", "dup"});
    head = ListPushFront(head, "DUP", 1, 0);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"DUP", "a", "b"}));
    // An append goes through the tail link, so a stale one left by the removal would show up here.
    head = ListAdd(head, "c", 0, 0);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"DUP", "a", "b", "c"}));
    ListFree(head);
}

TEST(StringList, PushFrontRemovesOnlyTheFirstLaterDuplicate)
{
    StringListNode *head = Build({"x", "Dup", "y", "dup"});
    // The match ignores case and stops at the first hit: "Dup" goes, while the later "dup" stays
    // behind the new head.
    head = ListPushFront(head, "dup", 1, 0);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"dup", "x", "y", "dup"}));

    // With flag 0 nothing is removed, so "x" is now in the list twice.
    head = ListPushFront(head, "x", 0, 0);
    EXPECT_EQ(Texts(head), (Strings{"x", "dup", "x", "y", "dup"}));
    // The flag is set but no text matches, so the five nodes become six.
    head = ListPushFront(head, "new", 1, 7);
    EXPECT_EQ(head->value, 7);
    EXPECT_EQ(ListCount(head), 6);
    EXPECT_TRUE(WellFormed(head));
    ListFree(head);

    head = ListPushFront(nullptr, "only", 1, 0);
    EXPECT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), Strings{"only"});
    ListFree(head);
}

TEST(StringList, RemoveHeadAndTail)
{
    EXPECT_EQ(ListRemoveHead(nullptr), nullptr);
    EXPECT_EQ(ListRemoveTail(nullptr), nullptr);
    // Removing the only node from either end gives null, the form of an empty list.
    EXPECT_EQ(ListRemoveHead(Build({"one"})), nullptr);
    EXPECT_EQ(ListRemoveTail(Build({"one"})), nullptr);

    StringListNode *head = ListRemoveHead(Build({"a", "b", "c"}));
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"b", "c"}));
    head = ListRemoveTail(head);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), Strings{"b"});
    // With one node left, the prev link must turn back to the node itself.
    EXPECT_EQ(head->prev, head);
    ListFree(head);

    // A hand-built node without a back link is left alone.
    StringListNode *loose = static_cast<StringListNode *>(calloc(1, sizeof(StringListNode)));
    // With prev null there is no tail to follow, so the call must return the node untouched
    // instead of dereferencing null. The node still belongs to the test, which frees it on its
    // own.
    EXPECT_EQ(ListRemoveTail(loose), loose);
    FreeListNode(loose);
}

TEST(StringList, RemoveNodeKeepsTheInvariants)
{
    EXPECT_EQ(ListRemoveNode(nullptr, nullptr), nullptr);
    StringListNode *head = Build({"a", "b"});
    // A null node means nothing to remove, and the head comes back unchanged.
    EXPECT_EQ(ListRemoveNode(head, nullptr), head);

    // Removing the tail of two must make the remaining head its own tail.
    head = ListRemoveNode(head, head->next); // the tail of two
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(head->prev, head);
    EXPECT_EQ(Texts(head), Strings{"a"});
    head = ListRemoveNode(head, head);
    EXPECT_EQ(head, nullptr);

    head = Build({"a", "b", "c", "d"});
    head = ListRemoveNode(head, NodeAt(head, 2));
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"a", "b", "d"}));
    // Removing the head hands its tail link on to "b", which becomes the new head.
    head = ListRemoveNode(head, head);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"b", "d"}));
    ListFree(head);
}

TEST(StringList, RemoveNodeFreesTheExtraBlock)
{
    // Under a leak checker this shows the block is released with the node.
    StringListNode *head = Build({"a", "b"});
    // The node takes ownership of this block, so the test must not free it itself.
    head->next->extra = malloc(64);
    head = ListRemoveNode(head, head->next);
    ASSERT_TRUE(WellFormed(head));
    ListFree(head);
}

TEST(StringList, SpliceAtEveryPosition)
{
    EXPECT_EQ(ListSplice(nullptr, nullptr, nullptr), nullptr);
    StringListNode *lone = Build({"x"});
    // If either list is empty the other comes back as it is, so one node can pass through both
    // calls and be freed once.
    EXPECT_EQ(ListSplice(lone, nullptr, nullptr), lone);
    EXPECT_EQ(ListSplice(nullptr, nullptr, lone), lone);
    ListFree(lone);

    // At the head: the second list's first node is the new head and walking
    // prev from it reaches the old tail.
    StringListNode *head = Build({"a", "b"});
    StringListNode *oldTail = head->prev;
    StringListNode *second = Build({"x", "y"});
    // The position node is the one to insert before; here it is the head, so the result starts
    // with the second list.
    head = ListSplice(head, head, second);
    EXPECT_EQ(head, second);
    EXPECT_EQ(head->prev, oldTail);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"x", "y", "a", "b"}));

    // A null position appends, and the tail link must then lead to "end2".
    head = ListSplice(head, nullptr, Build({"end1", "end2"}));
    ASSERT_TRUE(WellFormed(head));
    // Inserting before the tail leaves "end2" as the tail, so head->prev must not change.
    head = ListSplice(head, head->prev, Build({"mid"})); // before the tail
    ASSERT_TRUE(WellFormed(head));
    // Index 1 is "y", so the two new nodes land between "x" and "y".
    head = ListSplice(head, NodeAt(head, 1), Build({"m1", "m2"}));
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"x", "m1", "m2", "y", "a", "b", "end1", "mid", "end2"}));
    ListFree(head);
}

TEST(StringList, MoveToFront)
{
    StringListNode *head = Build({"a", "b", "c"});
    // A null node and the current head are both no-ops that return the same head.
    EXPECT_EQ(ListMoveToFront(head, nullptr), head);
    EXPECT_EQ(ListMoveToFront(head, head), head);
    StringListNode *tail = head->prev;
    // Moving the tail leaves "b" last, so its next must become null and the new head's prev must
    // point to it.
    head = ListMoveToFront(head, tail);
    EXPECT_EQ(head, tail);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"c", "a", "b"}));
    head = ListMoveToFront(head, NodeAt(head, 1));
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"a", "c", "b"}));
    ListFree(head);

    StringListNode *lone = Build({"solo"});
    // Cleared to imitate a detached node. Moving it into an empty list has to rebuild the link to
    // itself, which WellFormed then checks.
    lone->prev = nullptr;
    head = ListMoveToFront(nullptr, lone);
    EXPECT_EQ(head, lone);
    EXPECT_TRUE(WellFormed(head));
    ListFree(head);
}

TEST(StringList, MoveToEnd)
{
    StringListNode *head = Build({"a", "b", "c"});
    StringListNode *second = head->next;
    StringListNode *moved = head;
    // When the head itself moves, the second node takes over as head and the moved node becomes
    // its prev.
    head = ListMoveToEnd(head, head);
    EXPECT_EQ(head, second);
    EXPECT_EQ(head->prev, moved);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"b", "c", "a"}));

    // Moving the current tail, or null, must change nothing; otherwise the tail could end up
    // linked to itself.
    EXPECT_EQ(ListMoveToEnd(head, head->prev), head);
    EXPECT_EQ(ListMoveToEnd(head, nullptr), head);
    // The middle node of b, c, a is moved, which gives b, a, c with the head unchanged.
    head = ListMoveToEnd(head, head->next);
    ASSERT_TRUE(WellFormed(head));
    EXPECT_EQ(Texts(head), (Strings{"b", "a", "c"}));
    ListFree(head);

    StringListNode *lone = Build({"solo"});
    head = ListMoveToEnd(nullptr, lone);
    EXPECT_EQ(head, lone);
    EXPECT_TRUE(WellFormed(head));
    ListFree(head);
}

TEST(StringList, CountAndComparison)
{
    EXPECT_EQ(ListCount(nullptr), 0);
    StringListNode *head = Build({"a", "b", "c"});
    EXPECT_EQ(ListCount(head), 3);
    ListFree(head);
    ListFree(nullptr);

    EXPECT_EQ(CompareListText("abc", "ABC"), 0);
    // Letters are folded to upper case: 'Z' is 90 and sorts before '_' at 95, while lower-case 'z'
    // at 122 would sort after it.
    EXPECT_LT(CompareListText("Zeta", "_a"), 0);
    EXPECT_LT(CompareListText("ab", "abc"), 0);
    // Bytes are compared as unsigned, so 0xe9 is 233 and comes after the letters; as a signed char
    // it would be negative.
    EXPECT_LT(CompareListText("z", "\xe9"), 0);
    // A null text compares equal to an empty one.
    EXPECT_EQ(CompareListText(nullptr, ""), 0);
}

// An allocator that fails from the n-th call on.
int AllocationsLeft = 0;
void *FailingAllocator(size_t count, size_t size)
{
    // The count is tested before it is lowered, so a start value of 1 lets one call through and
    // fails the next. It then goes on failing until the count is set again.
    if (AllocationsLeft-- <= 0) return nullptr;
    return calloc(count, size);
}

class OutOfMemory : public testing::Test {
protected:
    // The allocator is a global pointer, so it is put back even when an ASSERT ends the test
    // early; otherwise later tests would keep failing to allocate.
    void TearDown() override { ListAllocator = calloc; }
    void FailAfter(int n)
    {
        AllocationsLeft = n;
        ListAllocator = FailingAllocator;
    }
};

TEST_F(OutOfMemory, AddKeepsTheListAndReportsTheFailure)
{
    for (int mode : {0, 1}) {
        // An add allocates the node first and the text second, so 0 fails on the node and 1 fails
        // on the text, when the new node must be given up again.
        for (int allowed : {0, 1}) { // the node fails, or only its text
            // Build uses the same allocator, so the list must exist before failures are switched
            // on.
            StringListNode *head = Build({"a", "b"});
            FailAfter(allowed);
            bool failed = false;
            StringListNode *after = ListAdd(head, "c", mode, 0, &failed);
            ListAllocator = calloc;
            EXPECT_TRUE(failed);
            EXPECT_EQ(after, head);
            ASSERT_TRUE(WellFormed(after));
            EXPECT_EQ(Texts(after), (Strings{"a", "b"}));

            // failed is still true from the first attempt, so this also shows that a successful
            // add sets it back to false.
            after = ListAdd(after, "c", mode, 0, &failed);
            EXPECT_FALSE(failed);
            EXPECT_EQ(ListCount(after), 3);
            ListFree(after);
        }
    }
    bool failed = false;
    FailAfter(0);
    EXPECT_EQ(ListAdd(nullptr, "a", 0, 0, &failed), nullptr);
    EXPECT_TRUE(failed);
}

TEST_F(OutOfMemory, PushFrontKeepsTheListAndReportsTheFailure)
{
    StringListNode *head = Build({"a", "dup"});
    // The node succeeds and its text fails. The old "dup" must still be there afterwards, so it
    // may be removed only once both allocations have worked.
    FailAfter(1);
    bool failed = false;
    StringListNode *after = ListPushFront(head, "dup", 1, 0, &failed);
    ListAllocator = calloc;
    EXPECT_TRUE(failed);
    EXPECT_EQ(after, head);
    ASSERT_TRUE(WellFormed(after));
    EXPECT_EQ(Texts(after), (Strings{"a", "dup"}));

    StringListNode *lone = nullptr;
    FailAfter(0);
    // ListAddNode reports failure by returning null, and the caller's head must still be null as
    // well.
    EXPECT_EQ(ListAddNode(lone, "x", 0, 0), nullptr);
    EXPECT_EQ(lone, nullptr);
    ListAllocator = calloc;
    ListFree(after);
}

// Random operations against a plain vector model; the invariants are checked
// after every operation.
TEST(StringList, RandomOperationsKeepTheInvariants)
{
    // The fixed seed repeats the same sequence on each run, so the step number in a failure
    // message can be reproduced.
    std::mt19937 rng(12345);
    StringListNode *head = nullptr;
    Strings model;
    int serial = 0;
    for (int step = 0; step < 4000; ++step) {
        // The length before the operation decides which model changes apply; the vector must not
        // be erased or popped when it is empty.
        int n = static_cast<int>(model.size());
        int op = static_cast<int>(rng() % 9);
        int at = n ? static_cast<int>(rng() % n) : 0;
        // Only 50 different texts occur, so pushing with the duplicate flag often finds something
        // to remove.
        std::string text = "t" + std::to_string(serial++ % 50);
        switch (op) {
        case 0:
            head = ListAdd(head, text.c_str(), 0, 0);
            model.push_back(text);
            break;
        case 1: {
            int flag = static_cast<int>(rng() % 2);
            head = ListPushFront(head, text.c_str(), flag, 0);
            if (flag) {
                // The model drops its first match, using the list's own comparison, before the new
                // text goes in; inserting first would make the new text match itself.
                for (size_t i = 0; i < model.size(); ++i)
                    if (CompareListText(model[i].c_str(), text.c_str()) == 0) {
                        model.erase(model.begin() + i);
                        break;
                    }
            }
            model.insert(model.begin(), text);
            break;
        }
        case 2:
            // Called on an empty list too, which must stay null.
            head = ListRemoveHead(head);
            if (n) model.erase(model.begin());
            break;
        case 3:
            head = ListRemoveTail(head);
            if (n) model.pop_back();
            break;
        case 4:
            if (n) {
                head = ListRemoveNode(head, NodeAt(head, at));
                model.erase(model.begin() + at);
            }
            break;
        case 5:
            if (n) {
                head = ListMoveToFront(head, NodeAt(head, at));
                std::string t = model[at];
                model.erase(model.begin() + at);
                model.insert(model.begin(), t);
            }
            break;
        case 6:
            if (n) {
                head = ListMoveToEnd(head, NodeAt(head, at));
                std::string t = model[at];
                model.erase(model.begin() + at);
                model.push_back(t);
            }
            break;
        case 7: {
            Strings extra = {text + "a", text + "b"};
            // One more than the last index is allowed, and that position is passed as null to
            // append. With three nodes, 3 means the end.
            int pos = n ? static_cast<int>(rng() % (n + 1)) : 0;
            head = ListSplice(head, pos < n ? NodeAt(head, pos) : nullptr, Build(extra));
            model.insert(model.begin() + pos, extra.begin(), extra.end());
            break;
        }
        case 8:
            // Keeps the list short, since the operations add more nodes than they remove and every
            // step compares the full contents; at 60 nodes or fewer this step does nothing.
            if (n > 60) {
                ListFree(head);
                head = nullptr;
                model.clear();
            }
            break;
        }
        ASSERT_TRUE(WellFormed(head)) << "after operation " << op << " at step " << step;
        ASSERT_EQ(Texts(head), model) << "after operation " << op << " at step " << step;
    }
    ListFree(head);
}

} // namespace
