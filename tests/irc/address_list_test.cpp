// The internal address list: add, find, update, rename and remove with
// case-insensitive nicks, the letter lists, the scan after the hash buckets
// are freed, the search of the identifiers, and forgetting the members of a
// channel that no other channel shares.
#include "irc/address_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/bounded_text.h"
#include "foundation/text_limits.h"
#include "frame/frame_standins.h"
#include "frame/member_list.h"
#include "frame/window_create.h"
#include "frame/window_list.h"
#include "irc/irc_standins.h"
#include "tests/frame/mdi_test_frame.h"

namespace {

// Drives the address list through its public calls on a real MDI frame. Keys have the form
// "nick!", and Add and Find build them, so the tests can pass bare nicks. SetUp creates the hash
// buckets before any entry goes in, and TearDown frees entries and buckets, because the list is
// global and would otherwise leak into the next test. The same entries are checked from two sides:
// through AddressListOp, and directly in AddressLists, where the position shows which letter list
// holds an entry. The later tests add channel windows, whose member lists decide what a search
// counts and what may be forgotten.
struct AddressListTest : ::testing::Test {
    MdiTestFrame frame;
    char work[kLineBuffer];
    void SetUp() override { InitAddressList(); }
    void TearDown() override { FreeAddressEntries(1); }
    static AddressListEntry *Add(const char *nick, const char *address, int *changed = nullptr)
    {
        std::string key = std::string(nick) + "!";
        return AddressListOp(key.c_str(), address, ADDRESS_ADD, changed);
    }
    static AddressListEntry *Find(const char *nick)
    {
        std::string key = std::string(nick) + "!";
        return AddressListOp(key.c_str(), nullptr, ADDRESS_FIND, nullptr);
    }
    static void Mark(AddressListEntry *entry, const char *text)
    {
        // The old mark is released first, so marking an entry twice does not leak; free accepts
        // the null of an unmarked entry.
        free(entry->extra);
        size_t length = strlen(text) + 1;
        entry->extra = malloc(length);
        memcpy(entry->extra, text, length);
    }
    static WindowRecord *Channel(const char *name, std::initializer_list<const char *> members)
    {
        WindowRecord *r = FindWindowRecord(CreateTypedWindow(name, WT_CHANNEL, 0, 0));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns one.
        EXPECT_NE(nullptr, r);
        for (const char *m : members) UpdateChannelMember(m, r, MEMBER_CHANGE, 1);
        return r;
    }
    // With n 0 the result is the number of matches as text; from 1 on it is the nth match. Without
    // a property the whole "nick!address" text comes back, and without a channel the whole list is
    // searched.
    std::string Search(const char *mask, int n, const char *property = nullptr, WindowRecord *channel = nullptr)
    {
        char out[kValueBuffer];
        SearchAddressListOnChannel(mask, channel, n, property, out, sizeof out);
        return out;
    }
};

TEST_F(AddressListTest, AddFindUpdateRemove)
{
    // Starts at a value the call never reports, so the 1 below proves that changed was written.
    int changed = -1;
    AddressListEntry *bob = Add("Bob", "bob@host.one", &changed);
    ASSERT_NE(nullptr, bob);
    EXPECT_EQ(1, changed);
    EXPECT_STREQ("Bob!bob@host.one", bob->text);
    // value holds the second character of the nick, here the 'o' of "Bob".
    EXPECT_EQ('o', bob->value);
    // Letter lists are indexed from 'a' as 0, so "Bob" is in list 1.
    EXPECT_EQ(bob, AddressLists[1]);

    // The same address again (any case) changes nothing.
    EXPECT_EQ(bob, Add("BOB", "BOB@HOST.ONE", &changed));
    EXPECT_EQ(0, changed);
    // The spelling stored first stays, since nothing was replaced.
    EXPECT_STREQ("Bob!bob@host.one", bob->text);
    // A new host replaces the text.
    EXPECT_EQ(bob, Add("bob", "bob@host.two", &changed));
    EXPECT_EQ(1, changed);
    // The update keeps the entry itself but takes the new spelling of the nick along with the
    // host.
    EXPECT_STREQ("bob!bob@host.two", bob->text);
    // A null address only finds.
    EXPECT_EQ(bob, Add("bOB", nullptr, &changed));
    EXPECT_EQ(0, changed);
    EXPECT_EQ(nullptr, Add("nobody", nullptr, &changed));

    char out[kLineBuffer];
    EXPECT_EQ(bob, LookupNickAddress("BOB", out));
    EXPECT_STREQ("bob!bob@host.two", out);
    EXPECT_EQ(nullptr, LookupNickAddress("carl", out));
    // A miss empties the buffer, so the text of the earlier hit cannot be mistaken for an answer.
    EXPECT_STREQ("", out);
    EXPECT_EQ(nullptr, LookupNickAddress(nullptr, out));

    // A key without '!' is a nick too.
    EXPECT_EQ(bob, AddressListOp("Bob", nullptr, ADDRESS_FIND, nullptr));

    // A remove returns null whether or not it found the nick; only changed tells the two apart, 1
    // here and 0 for the repeat below.
    EXPECT_EQ(nullptr, AddressListOp("BoB!", nullptr, ADDRESS_REMOVE, &changed));
    EXPECT_EQ(1, changed);
    EXPECT_EQ(nullptr, Find("bob"));
    EXPECT_EQ(nullptr, AddressLists[1]);
    AddressListOp("bob!", nullptr, ADDRESS_REMOVE, &changed);
    EXPECT_EQ(0, changed);
}

TEST_F(AddressListTest, LetterLists)
{
    Add("alice", "a@h");
    Add("Zed", "z@h");
    Add("7of9", "s@h");
    Add("[bracket]", "b@h");
    Add("_under", "u@h");
    Add("x", "x@h");
    EXPECT_STREQ("alice!a@h", AddressLists[0]->text);
    EXPECT_STREQ("Zed!z@h", AddressLists[25]->text);
    // List 26 takes the nicks that start with no letter: a digit, '[' and '_' here.
    EXPECT_EQ(3, ListCount(AddressLists[26]));
    EXPECT_STREQ("7of9!s@h", AddressLists[26]->text);
    // The head's prev points at the tail, so the last entry is reached without walking the list.
    EXPECT_STREQ("_under!u@h", AddressLists[26]->prev->text); // new entries at the tail
    // The '!' that follows the nick in the text is not taken for a second character; value is 0
    // instead.
    EXPECT_EQ(0, Find("x")->value); // a one-character nick
}

TEST_F(AddressListTest, RenameMovesTheEntryAndKeepsItsMark)
{
    AddressListEntry *bob = Add("bob", "bob@host");
    Mark(bob, "a friend");
    int changed = 0;
    // For a rename the address argument carries the new nick; the user and host come from the
    // existing entry.
    AddressListEntry *zed = AddressListOp("bob!", "Zed", ADDRESS_RENAME, &changed);
    ASSERT_NE(nullptr, zed);
    EXPECT_EQ(1, changed);
    EXPECT_STREQ("Zed!bob@host", zed->text);
    EXPECT_STREQ("a friend", static_cast<char *>(zed->extra));
    // value is worked out again from the new nick, and the entry goes from list 1 to list 25; a
    // stale value or list would hide it from later lookups.
    EXPECT_EQ('e', zed->value);
    EXPECT_EQ(nullptr, AddressLists[1]);
    EXPECT_EQ(zed, AddressLists[25]);
    EXPECT_EQ(nullptr, Find("bob"));
    EXPECT_EQ(zed, Find("zed"));

    // Without a new nick a rename removes.
    EXPECT_EQ(nullptr, AddressListOp("zed!", "", ADDRESS_RENAME, &changed));
    EXPECT_EQ(1, changed);
    EXPECT_EQ(nullptr, Find("zed"));
    // An unknown nick changes nothing.
    EXPECT_EQ(nullptr, AddressListOp("ghost!", "spirit", ADDRESS_RENAME, &changed));
    EXPECT_EQ(0, changed);
}

TEST_F(AddressListTest, RenameOntoAKnownNickKeepsOneEntry)
{
    Mark(Add("amy", "amy@old"), "mark of amy");
    Mark(Add("ben", "ben@host"), "mark of ben");
    AddressListEntry *amy = AddressListOp("ben!", "AMY", ADDRESS_RENAME, nullptr);
    ASSERT_NE(nullptr, amy);
    EXPECT_EQ(1, ListCount(AddressLists[0]));
    EXPECT_EQ(nullptr, AddressLists[1]);
    // The renamed entry wins: address and mark are those of ben, the spelling is that of the new
    // nick, and nothing of the old amy is left.
    EXPECT_STREQ("AMY!ben@host", amy->text);
    EXPECT_STREQ("mark of ben", static_cast<char *>(amy->extra));
}

TEST_F(AddressListTest, WithoutHashBucketsTheListsAreScanned)
{
    Add("bob", "bob@host");
    Add("bill", "bill@host");
    // The argument 1 releases the hash buckets too, which leaves the letter lists as the only way
    // to find an entry.
    FreeAddressEntries(1);
    EXPECT_EQ(0u, AddressHash.count);
    // Entries added now live in the lists only.
    AddressListEntry *bob = Add("bob", "bob@host");
    AddressListEntry *bill = Add("BILL", "bill@host");
    ASSERT_NE(nullptr, bob);
    ASSERT_NE(nullptr, bill);
    EXPECT_EQ(bob, Find("BOB"));
    EXPECT_EQ(bill, Find("bill"));
    // "bo!" differs from "bob!bob@host" at the third character, '!' against 'b', so a shorter nick
    // never finds a longer one.
    EXPECT_EQ(nullptr, Find("bo")); // the whole key must match, '!' included
    EXPECT_EQ(nullptr, Find("b"));
    AddressListOp("bob!", nullptr, ADDRESS_REMOVE, nullptr);
    EXPECT_EQ(nullptr, Find("bob"));
    EXPECT_EQ(bill, Find("bill"));
}

TEST_F(AddressListTest, StoreNickAddressRefreshesColoursAndNotify)
{
    int recolour = StandinRecolourNickCalls, notify = StandinNotifyRefreshCalls;
    EXPECT_EQ(1, StoreNickAddress("bob", "bob@host", work, 0));
    EXPECT_EQ(recolour + 1, StandinRecolourNickCalls);
    EXPECT_EQ(notify + 1, StandinNotifyRefreshCalls);
    EXPECT_EQ(0, StoreNickAddress("bob", "bob@host", work, 0)); // unchanged: nothing refreshed
    EXPECT_EQ(recolour + 1, StandinRecolourNickCalls);
    // With a last argument of 1 the second text is a new nick, not an address.
    EXPECT_EQ(1, StoreNickAddress("bob", "robert", work, 1));
    EXPECT_NE(nullptr, Find("robert"));
    EXPECT_EQ(0, StoreNickAddress(nullptr, "x@y", work, 0));
    EXPECT_EQ(0, StoreNickAddress("x", nullptr, work, 0));
}

TEST_F(AddressListTest, ClearEmptiesAndResetsTheWindows)
{
    WindowRecord *channel = Channel("#c", {});
    // Set by hand, so that the reset by ClearAddressList can be seen.
    channel->channelAddresses = 1;
    Add("bob", "bob@host");
    int all = StandinRecolourAllCalls;
    ClearAddressList(0);
    EXPECT_EQ(nullptr, Find("bob"));
    EXPECT_EQ(0, channel->channelAddresses);
    EXPECT_EQ(all + 1, StandinRecolourAllCalls);
    EXPECT_EQ((uint32_t)kAddressHashBuckets, AddressHash.count); // buckets kept
    ClearAddressList(1);
    EXPECT_EQ(0u, AddressHash.count);
}

TEST_F(AddressListTest, Search)
{
    Add("alice", "al@wonder.land");
    Add("Albert", "bert@lab.example");
    Mark(Add("bob", "bob@wonder.land"), "builder");
    Add("carl", "noat");
    // The count includes carl, whose address has no '@'.
    EXPECT_EQ("4", Search("*", 0));
    EXPECT_EQ("2", Search("*@wonder.land", 0));
    EXPECT_EQ("alice!al@wonder.land", Search("*@wonder.land", 1));
    // Matches are numbered through the letter lists in order, so alice from list 0 comes before
    // bob from list 1.
    EXPECT_EQ("bob!bob@wonder.land", Search("*@wonder.land", 2));
    EXPECT_EQ("", Search("*@wonder.land", 3)); // beyond the count
    // A bare nick mask gets "!*@*".
    EXPECT_EQ("2", Search("al*", 0)); // "al*!*@*": alice and Albert
    EXPECT_EQ("Albert", Search("albert", 1, "nick"));
    EXPECT_EQ("bert@lab.example", Search("albert", 1, "address"));
    EXPECT_EQ("bert", Search("albert", 1, "user"));
    EXPECT_EQ("lab.example", Search("albert", 1, "host"));
    EXPECT_EQ("builder", Search("bob", 1, "mark"));
    EXPECT_EQ("", Search("alice", 1, "mark"));
    // A property that is not known gives an empty text, the same as a mark that was never set.
    EXPECT_EQ("", Search("alice", 1, "colour"));
    EXPECT_EQ("", Search("carl", 1, "host")); // no '@'
    EXPECT_EQ("", Search("carl", 1, "user"));

    // The channel form counts that channel's members only.
    WindowRecord *channel = Channel("#c", {"Alice", "carl"});
    // The member "Alice" finds the entry "alice"; bob and Albert are left out because they are not
    // on the channel.
    EXPECT_EQ("2", Search("*", 0, nullptr, channel));
    EXPECT_EQ("carl!noat", Search("*", 2, nullptr, channel));
    // Albert's address fits the mask, but he is no member. A count of nothing is "0", not an empty
    // text.
    EXPECT_EQ("0", Search("*@lab.example", 0, nullptr, channel));
}

TEST_F(AddressListTest, ForgettingAChannelKeepsSharedMembers)
{
    WindowRecord *one = Channel("#one", {"ann", "ben"});
    WindowRecord *two = Channel("#two", {"Ben"});
    Add("ann", "ann@host");
    Add("ben", "ben@host");
    one->channelAddresses = 1;
    // Kept to show that the channel gets the very same list back, not a rebuilt one.
    StringListNode *members = one->memberList;
    ForgetChannelAddresses(one, work);
    EXPECT_EQ(nullptr, Find("ann"));
    // The other channel lists this nick as "Ben", so the test for a shared member must ignore
    // case.
    EXPECT_NE(nullptr, Find("ben"));
    EXPECT_EQ(members, one->memberList); // put back
    // The member hash has to come back with the list, or lookups of members in this channel would
    // fail.
    EXPECT_EQ(99u, one->memberHash.count);
    EXPECT_EQ(0, one->channelAddresses);
    EXPECT_EQ(1, UpdateChannelMember("ben", two, MEMBER_TEST, 0)); // the other channel untouched

    // Removing a nick still on a shared channel needs force.
    RemoveNickAddress(nullptr, "ben", work, 0);
    EXPECT_NE(nullptr, Find("ben"));
    // The last argument is the force: 1 removes the address even though both channels still list
    // ben.
    RemoveNickAddress(nullptr, "ben", work, 1);
    EXPECT_EQ(nullptr, Find("ben"));
    Add("cat", "cat@host");
    RemoveNickAddress(nullptr, "cat", work, 0); // on no channel: removed
    EXPECT_EQ(nullptr, Find("cat"));
}

} // namespace
