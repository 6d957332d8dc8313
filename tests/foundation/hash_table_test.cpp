/*
 * Drives a chained hash table with text keys through creating, setting, finding, removing and
 * clearing. The table tests start from a zeroed local HashTable and end with a clear whose second
 * argument is 1, which also gives up the bucket array. The data are addresses of local ints that
 * the table hands back unchanged, so the checks compare pointers and don't read the ints.
 */
#include "foundation/hash_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HashTable, BucketCountIsMadeOdd)
{
    // An even count is raised by one, so 100 gives 101 and 0 gives 1. Even a request for nothing
    // therefore leaves one bucket to hash into.
    struct {
        uint32_t asked, made;
    } cases[] = {{100, 101}, {0, 1}, {99, 99}, {1, 1}};
    for (auto c : cases) {
        HashTable t{};
        EXPECT_EQ(HashTableCreate(&t, c.asked), &t);
        EXPECT_EQ(t.count, c.made) << c.asked;
        ASSERT_NE(t.buckets, nullptr);
        for (uint32_t i = 0; i < t.count; ++i) EXPECT_EQ(t.buckets[i], nullptr);
        HashTableClear(&t, 1);
    }
    EXPECT_EQ(HashTableCreate(nullptr, 5), nullptr);
}

TEST(HashTable, KeyHashFoldsCase)
{
    EXPECT_EQ(HashKeyText(""), 0u);
    EXPECT_EQ(HashKeyText(nullptr), 0u);
    EXPECT_EQ(HashKeyText("a"), 130u);           // ('A' ^ 0) * 2
    // 130 is binary 10000010 and 'B' is 01000010, so the exclusive or leaves 192, and doubling
    // gives 384.
    EXPECT_EQ(HashKeyText("ab"), 384u);          // ((130 ^ 'B') * 2)
    EXPECT_EQ(HashKeyText("Nick_[x]"), HashKeyText("nICK_[X]"));
}

TEST(HashTable, LongKeysHashOverTheFirst999Bytes)
{
    std::string a(1500, 'k'), b(1500, 'k');
    // Index 1200 lies past the 999 hashed bytes, so both keys land in the same bucket and only the
    // full comparison separates them.
    b[1200] = 'z';
    EXPECT_EQ(HashKeyText(a.c_str()), HashKeyText(b.c_str()));
    EXPECT_EQ(HashKeyText(a.c_str()), HashKeyText(a.substr(0, 999).c_str()));

    // Both are kept apart: the stored keys compare in full.
    HashTable t{};
    HashTableCreate(&t, 7);
    int da = 1, db = 2;
    EXPECT_EQ(HashTableSet(a.c_str(), &da, 0, &t), &da);
    EXPECT_EQ(HashTableSet(b.c_str(), &db, 0, &t), &db);
    EXPECT_EQ(HashTableFind(a.c_str(), nullptr, &t), &da);
    EXPECT_EQ(HashTableFind(b.c_str(), nullptr, &t), &db);
    HashTableClear(&t, 1);
}

TEST(HashTable, SettingAKeyAgainInAnotherCaseReplacesTheEntry)
{
    HashTable t{};
    HashTableCreate(&t, 99);
    int first = 1, second = 2;
    EXPECT_EQ(HashTableSet("Nick", &first, 10, &t), &first);
    EXPECT_EQ(HashTableSet("NICK", &second, 20, &t), &first); // the replaced data

    HashEntry *entry = nullptr;
    EXPECT_EQ(HashTableFind("nick", &entry, &t), &second);
    ASSERT_NE(entry, nullptr);
    // The entry keeps the spelling of the first call, while its data and value come from the
    // second.
    EXPECT_STREQ(entry->key, "Nick");
    EXPECT_EQ(entry->value, 20);
    EXPECT_EQ(entry->first, 'N');

    // entry still points at the found entry here, so the null below proves that a miss resets it.
    EXPECT_EQ(HashTableFind("nickx", &entry, &t), nullptr);
    EXPECT_EQ(entry, nullptr);
    HashTableClear(&t, 1);
}

TEST(HashTable, TheEmptyKeyLivesInBucketZero)
{
    HashTable t{};
    HashTableCreate(&t, 5);
    int d = 0;
    EXPECT_EQ(HashTableSet("", &d, 3, &t), &d);
    ASSERT_NE(t.buckets[0], nullptr);
    EXPECT_STREQ(t.buckets[0]->key, "");
    EXPECT_EQ(HashTableFind("", nullptr, &t), &d);
    EXPECT_EQ(HashTableSet(nullptr, &d, 0, &t), nullptr);
    EXPECT_EQ(HashTableFind(nullptr, nullptr, &t), nullptr);
    HashTableClear(&t, 1);
}

TEST(HashTable, ChainsOfOneBucket)
{
    HashTable t{};
    HashTableCreate(&t, 1);
    int d[5];
    const char *keys[5] = {"a", "B", "c", "D", "e"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(HashTableSet(keys[i], &d[i], i, &t), &d[i]);
    EXPECT_STREQ(t.buckets[0]->key, "e"); // new entries go in front
    // The chain now reads e, D, c, B, a, so this removal unlinks from the middle.
    EXPECT_EQ(HashTableRemove("c", &t), &d[2]);
    EXPECT_EQ(HashTableRemove("C", &t), nullptr);
    EXPECT_EQ(HashTableRemove("E", &t), &d[4]); // the chain's head
    EXPECT_EQ(HashTableRemove("a", &t), &d[0]); // the chain's end
    EXPECT_EQ(HashTableFind("b", nullptr, &t), &d[1]);
    EXPECT_EQ(HashTableFind("d", nullptr, &t), &d[3]);
    HashTableClear(&t, 1);
}

TEST(HashTable, ClearWithAndWithoutRelease)
{
    HashTable t{};
    HashTableCreate(&t, 11);
    int d = 0;
    for (const char *k : {"one", "two", "three"}) HashTableSet(k, &d, 0, &t);
    // With 0 the entries go but the bucket array stays, so the count is still 11 and new keys can
    // be set.
    HashTableClear(&t, 0);
    EXPECT_EQ(t.count, 11u);
    EXPECT_EQ(HashTableFind("one", nullptr, &t), nullptr);
    EXPECT_EQ(HashTableSet("one", &d, 0, &t), &d); // still usable
    EXPECT_EQ(HashTableFind("ONE", nullptr, &t), &d);

    HashTableClear(&t, 1);
    EXPECT_EQ(t.count, 0u);
    EXPECT_EQ(t.buckets, nullptr);
    // A non-null start value shows that a find writes null even when the table has no buckets. The
    // pointer is only compared, not followed.
    HashEntry *entry = reinterpret_cast<HashEntry *>(&d);
    EXPECT_EQ(HashTableSet("one", &d, 0, &t), nullptr);
    EXPECT_EQ(HashTableFind("one", &entry, &t), nullptr);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(HashTableRemove("one", &t), nullptr);
    HashTableClear(&t, 1); // a second clear does nothing
    HashTableClear(nullptr, 1);
}

} // namespace
