// CUtlMemory's grow rule and CUtlVector's element handling.
#include "basis1/utlvector.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Counts live instances and owns heap memory, so that a missed or doubled
// construction or destruction shows up in the count or under ASan.
struct Tracked {
  static inline int s_live = 0;
  int *value;
  Tracked() : value(new int(0)) { ++s_live; }
  Tracked(int v) : value(new int(v)) { ++s_live; }
  Tracked(const Tracked &o) : value(new int(*o.value)) { ++s_live; }
  Tracked &operator=(const Tracked &o) {
    *value = *o.value;
    return *this;
  }
  ~Tracked() {
    delete value;
    --s_live;
  }
  bool operator==(const Tracked &o) const { return *value == *o.value; }
};

template <class V> std::vector<int> Values(const V &v) {
  std::vector<int> out;
  for (int i = 0; i < v.Count(); ++i) {
    if constexpr (std::is_same_v<typename V::ElemType_t, Tracked>)
      out.push_back(*v[i].value);
    else
      out.push_back(v[i]);
  }
  return out;
}

struct Bytes12 {
  char b[12];
};
struct Bytes32 {
  char b[32];
};

template <class T> int AllocatedAfterGrow(int growSize, int growBy) {
  CUtlMemory<T> mem(growSize);
  mem.Grow(growBy);
  return mem.NumAllocated();
}

TEST(UtlMemoryTest, GrowRuleStartsFrom32BytesAndDoubles) {
  struct Case {
    int allocated, expected;
  } cases[] = {
      {AllocatedAfterGrow<int>(0, 1), 8},     {AllocatedAfterGrow<char>(0, 1), 32},
      {AllocatedAfterGrow<short>(0, 1), 16},  {AllocatedAfterGrow<double>(0, 1), 4},
      {AllocatedAfterGrow<Bytes12>(0, 1), 3}, {AllocatedAfterGrow<Bytes32>(0, 1), 1},
      {AllocatedAfterGrow<int>(0, 9), 16},    {AllocatedAfterGrow<int>(0, 17), 32},
      {AllocatedAfterGrow<int>(10, 25), 30},  {AllocatedAfterGrow<int>(10, 1), 10},
      {AllocatedAfterGrow<int>(10, 30), 30},
  };
  for (size_t i = 0; i < ARRAYSIZE(cases); ++i)
    EXPECT_EQ(cases[i].allocated, cases[i].expected) << "case " << i;

  CUtlMemory<int> mem;
  mem.Grow(1);
  mem.Grow(1); // 9 needed from 8: doubles
  EXPECT_EQ(mem.NumAllocated(), 16);
}

TEST(UtlMemoryTest, SixteenBitIndexStopsAt65535) {
  CUtlMemory<char, uint16> mem;
  mem.EnsureCapacity(40000);
  mem.Grow(1); // doubling would give 80000: capped at the largest count
  EXPECT_EQ(mem.NumAllocated(), 65535);
  char *base = mem.Base();
  mem.Grow(1);
  EXPECT_EQ(mem.NumAllocated(), 65535);
  EXPECT_EQ(mem.Base(), base);
  EXPECT_FALSE(mem.IsIdxValid(65535));
  EXPECT_EQ(mem.InvalidIndex(), 65535);

  CUtlMemory<char, uint16> small;
  small.Grow(65536); // more than the index range: unchanged
  EXPECT_EQ(small.NumAllocated(), 0);
  EXPECT_EQ(small.Base(), nullptr);
}

TEST(UtlMemoryTest, EnsureCapacityIsExactAndExternalMemoryNeverMoves) {
  CUtlMemory<int> mem(0, 3);
  EXPECT_EQ(mem.NumAllocated(), 3);
  mem.EnsureCapacity(2);
  EXPECT_EQ(mem.NumAllocated(), 3);
  mem.EnsureCapacity(11);
  EXPECT_EQ(mem.NumAllocated(), 11);
  mem.Purge();
  EXPECT_EQ(mem.NumAllocated(), 0);
  EXPECT_EQ(mem.Base(), nullptr);

  int block[4] = {1, 2, 3, 4};
  CUtlMemory<int> ext(block, 4);
  EXPECT_TRUE(ext.IsExternallyAllocated());
  ext.Grow(1);
  ext.EnsureCapacity(100);
  ext.Purge();
  EXPECT_EQ(ext.Base(), block);
  EXPECT_EQ(ext.NumAllocated(), 4);
}

TEST(UtlMemoryTest, MoveIntoExternalMemoryDoesNotHandItOver) {
  // The moved-from side must not end up owning (and freeing) caller memory.
  int block[4] = {1, 2, 3, 4};
  CUtlMemory<int> target(block, 4);
  {
    CUtlMemory<int> source(0, 8);
    int *owned = source.Base();
    target = std::move(source);
    EXPECT_EQ(target.Base(), owned);
    EXPECT_FALSE(target.IsExternallyAllocated());
    EXPECT_EQ(source.Base(), nullptr);
  }
  EXPECT_EQ(block[0], 1);
}

TEST(UtlVectorTest, GrowthFollowsTheMemoryRule) {
  CUtlVector<int> v;
  EXPECT_EQ(v.Base(), nullptr);
  for (int i = 0; i < 8; ++i)
    v.AddToTail(i);
  EXPECT_EQ(v.NumAllocated(), 8);
  v.AddToTail(8);
  EXPECT_EQ(v.NumAllocated(), 16);

  CUtlVector<int> tens(10);
  tens.EnsureCount(25);
  EXPECT_EQ(tens.Count(), 25);
  EXPECT_EQ(tens.NumAllocated(), 30);
  tens.EnsureCount(3); // already more: nothing
  EXPECT_EQ(tens.Count(), 25);
}

TEST(UtlVectorTest, InsertionsAndRemovalsKeepOrderAndLifetimes) {
  {
    CUtlVector<Tracked> v;
    v.AddToTail(Tracked(2));
    v.AddToHead(Tracked(0));
    v.InsertBefore(1, Tracked(1));
    v.InsertAfter(2, Tracked(4));
    v.InsertBefore(3, Tracked(3));
    EXPECT_EQ(Values(v), (std::vector<int>{0, 1, 2, 3, 4}));

    EXPECT_EQ(v.InsertMultipleBefore(1, 2), 1); // two default elements
    EXPECT_EQ(Values(v), (std::vector<int>{0, 0, 0, 1, 2, 3, 4}));
    v.RemoveMultiple(1, 2);
    v.Remove(0);
    EXPECT_EQ(Values(v), (std::vector<int>{1, 2, 3, 4}));
    v.FastRemove(0);
    EXPECT_EQ(Values(v), (std::vector<int>{4, 2, 3}));
    v.FastRemove(2); // the last: nothing moves
    EXPECT_EQ(Values(v), (std::vector<int>{4, 2}));
    EXPECT_EQ(Tracked::s_live, 2);

    CUtlVector<Tracked> copy(v);
    EXPECT_EQ(Values(copy), Values(v));
    EXPECT_EQ(Tracked::s_live, 4);

    const int allocated = v.NumAllocated();
    v.RemoveAll();
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.NumAllocated(), allocated);
    EXPECT_EQ(Tracked::s_live, 2);
  }
  EXPECT_EQ(Tracked::s_live, 0);
}

TEST(UtlVectorTest, InsertingOwnElementSurvivesReallocation) {
  CUtlVector<Tracked> v;
  for (int i = 0; i < 8; ++i)
    v.AddToTail(Tracked(i));
  ASSERT_EQ(v.NumAllocated(), 8);
  v.AddToTail(v[3]); // the source moves when the block grows
  v.AddToHead(v[8]);
  EXPECT_EQ(Values(v), (std::vector<int>{3, 0, 1, 2, 3, 4, 5, 6, 7, 3}));

  // Bulk copies of its own elements, growing on the way.
  v.AddVectorToTail(v);
  EXPECT_EQ(v.Count(), 20);
  EXPECT_EQ(*v[19].value, 3);
  v.InsertMultipleBefore(0, 3, &v[1]);
  EXPECT_EQ(Values(v).size(), 23u);
  EXPECT_EQ(*v[0].value, 0);
  EXPECT_EQ(*v[2].value, 2);
  v.CopyArray(&v[4], 2);
  EXPECT_EQ(Values(v), (std::vector<int>{0, 1}));
}

TEST(UtlVectorTest, FindAndRemoveTakesOnlyTheFirstMatch) {
  CUtlVector<int> v;
  for (int x : {5, 7, 9, 7, 1})
    v.AddToTail(x);
  EXPECT_EQ(v.Find(7), 1);
  EXPECT_EQ(v.Find(2), -1);
  EXPECT_TRUE(v.FindAndRemove(7));
  EXPECT_EQ(Values(v), (std::vector<int>{5, 9, 7, 1}));
  EXPECT_FALSE(v.FindAndRemove(2));
  EXPECT_EQ(v.Count(), 4);
}

TEST(UtlVectorTest, PurgeOverExternalMemoryLeavesTheBlock) {
  int block[4] = {10, 20, 30, 40};
  {
    CUtlVector<int> v(block, 4, 2);
    EXPECT_EQ(v.Count(), 2);
    v.AddToTail(99);
    EXPECT_EQ(block[2], 99);
    v.Purge();
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.NumAllocated(), 4);
  }
  EXPECT_EQ(block[0], 10);
  EXPECT_EQ(block[3], 40);
}

TEST(UtlVectorDeathTest, FullExternalVectorIsFatal) {
  int block[2];
  CUtlVector<int> v(block, 2);
  v.AddToTail(1);
  v.AddToTail(2);
  EXPECT_EXIT(v.AddToTail(3), ::testing::ExitedWithCode(100), "CUtlVector overflow!");
}

int CompareInts(const int *a, const int *b) { return *a - *b; }

TEST(UtlVectorTest, SortOrdersByTheCompareFunction) {
  CUtlVector<int> v;
  v.Sort(CompareInts); // empty: nothing
  for (int x : {4, -2, 9, 0, 4, 7})
    v.AddToTail(x);
  v.Sort(CompareInts);
  EXPECT_EQ(Values(v), (std::vector<int>{-2, 0, 4, 4, 7, 9}));
}

TEST(UtlVectorTest, CopySetCountAndSwap) {
  const int src[] = {1, 2, 3};
  CUtlVector<int> a;
  a.CopyArray(src, 3);
  CUtlVector<int> b;
  b.SetCount(5);
  EXPECT_EQ(b.Count(), 5);
  a.Swap(b);
  EXPECT_EQ(a.Count(), 5);
  EXPECT_EQ(Values(b), (std::vector<int>{1, 2, 3}));
  b.AddVectorToTail(a);
  EXPECT_EQ(b.Count(), 8);
  int sum = 0;
  for (int x : b)
    sum += x;
  EXPECT_EQ(sum, 6);
  CUtlVector<int> moved(std::move(b));
  EXPECT_EQ(moved.Count(), 8);
  EXPECT_EQ(b.Count(), 0);
}

// Registries built before main hold vectors; they must need no constructor.
constinit CUtlVector<int> g_constInitVector;

TEST(UtlVectorTest, ConstantInitialised) {
  EXPECT_EQ(g_constInitVector.Count(), 0);
  EXPECT_EQ(g_constInitVector.NumAllocated(), 0);
}

} // namespace
