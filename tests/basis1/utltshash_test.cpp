// The thread-safe hash: insert and find, one bucket's chain, clearing, and
// threads racing to insert the same new keys.
#include "basis1/utltshash.h"

#include "run_threads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(UtlTSHashTest, InsertFindAndClear) {
  CUtlTSHash<int> hash(16);
  EXPECT_EQ(hash.Find(5), hash.InvalidHandle());
  bool isNew = false;
  const UtlTSHashHandle_t h = hash.Insert(5, 50, &isNew);
  EXPECT_TRUE(isNew);
  EXPECT_EQ(hash.Element(h), 50);
  EXPECT_EQ(hash.GetID(h), 5u);
  EXPECT_EQ(hash.Insert(5, 99, &isNew), h);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(hash[h], 50); // the first data stays
  EXPECT_EQ(hash.Find(5), h);
  for (uintptr_t k = 0; k < 1000; ++k)
    hash.Insert(k * 2048, int(k)); // a stride that would share a bucket unmixed
  EXPECT_EQ(hash.Count(), 1001);
  for (uintptr_t k = 0; k < 1000; ++k)
    ASSERT_EQ(hash.Element(hash.Find(k * 2048)), int(k));

  hash.RemoveAll();
  EXPECT_EQ(hash.Count(), 0);
  EXPECT_EQ(hash.Find(5), hash.InvalidHandle());
  hash.Insert(5, 1, &isNew);
  EXPECT_TRUE(isNew);
  hash.Purge();
  EXPECT_EQ(hash.Find(5), hash.InvalidHandle());
}

// Every key in one bucket: the chain alone tells keys apart.
struct OneBucket {
  static int Hash(uintptr_t, int) { return 0; }
  static bool Compare(uintptr_t a, uintptr_t b) { return a == b; }
};

TEST(UtlTSHashTest, OneBucketChainHoldsManyKeysAndOwnedData) {
  CUtlTSHash<std::string, 8, uintptr_t, OneBucket> hash(4);
  for (uintptr_t k = 0; k < 200; ++k)
    hash.Insert(k, "value" + std::to_string(k));
  for (uintptr_t k = 0; k < 200; ++k)
    ASSERT_EQ(hash.Element(hash.Find(k)), "value" + std::to_string(k));
  EXPECT_EQ(hash.Find(200), hash.InvalidHandle());
}

TEST(UtlTSHashTest, RacingInsertsOfANewKeyMakeOneEntry) {
  constexpr int kThreads = 4, kKeys = 3000;
  CUtlTSHash<int> hash;
  struct Result {
    UtlTSHashHandle_t handle;
    bool isNew;
  };
  std::vector<std::vector<Result>> results(kThreads, std::vector<Result>(kKeys));
  RunThreads(kThreads, [&](int t) {
    // All threads take the keys in the same order, so they meet on each.
    for (int k = 0; k < kKeys; ++k) {
      bool isNew = false;
      const UtlTSHashHandle_t h = hash.Insert(uintptr_t(k), k * 10 + t, &isNew);
      results[size_t(t)][size_t(k)] = {h, isNew};
    }
  });
  EXPECT_EQ(hash.Count(), kKeys);
  for (int k = 0; k < kKeys; ++k) {
    int newCount = 0;
    int maker = -1;
    for (int t = 0; t < kThreads; ++t) {
      const Result &r = results[size_t(t)][size_t(k)];
      ASSERT_EQ(r.handle, results[0][size_t(k)].handle) << "key " << k;
      if (r.isNew) {
        ++newCount;
        maker = t;
      }
    }
    ASSERT_EQ(newCount, 1) << "key " << k;
    // The data is that of the thread that was told it made the entry.
    ASSERT_EQ(hash.Element(results[0][size_t(k)].handle), k * 10 + maker);
  }
}

} // namespace
