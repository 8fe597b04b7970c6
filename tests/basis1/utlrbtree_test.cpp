// The red-black tree and the map on it: order, balance under random
// insertion and removal, node reuse and exhaustion.
#include "basis1/utlmap.h"
#include "basis1/utlrbtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace {

bool IntLess(const int &a, const int &b) { return a < b; }

template <class Tree> std::vector<int> Inorder(const Tree &tree) {
  std::vector<int> out;
  for (auto i = tree.FirstInorder(); i != tree.InvalidIndex(); i = tree.NextInorder(i))
    out.push_back(tree[i]);
  return out;
}

TEST(UtlRBTreeTest, EveryInsertionOrderIteratesSorted) {
  std::vector<int> order = {1, 2, 3};
  do {
    CUtlRBTree<int> tree(IntLess);
    for (int x : order)
      tree.Insert(x);
    EXPECT_EQ(Inorder(tree), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(tree.IsValid());
    std::vector<int> backward;
    for (auto i = tree.LastInorder(); i != tree.InvalidIndex(); i = tree.PrevInorder(i))
      backward.push_back(tree[i]);
    EXPECT_EQ(backward, (std::vector<int>{3, 2, 1}));
  } while (std::next_permutation(order.begin(), order.end()));

  CUtlRBTree<int> empty(IntLess);
  EXPECT_EQ(empty.FirstInorder(), empty.InvalidIndex());
  EXPECT_EQ(empty.Find(1), empty.InvalidIndex());
}

// Random inserts and removals with duplicates, checked against std::multiset
// and the red-black rules after every step.
TEST(UtlRBTreeTest, StaysBalancedAndOrderedUnderRandomChanges) {
  for (int width : {2, 16, 100000}) {
    std::mt19937 rng(1234u + width);
    CUtlRBTree<int, uint16> tree(0, 0, IntLess);
    std::multiset<int> model;
    for (int step = 0; step < 3000; ++step) {
      int value = int(rng() % unsigned(width));
      if (rng() % 3 != 0) {
        tree.Insert(value);
        model.insert(value);
      } else {
        bool removed = tree.Remove(value);
        auto it = model.find(value);
        EXPECT_EQ(removed, it != model.end());
        if (it != model.end())
          model.erase(it);
      }
      ASSERT_TRUE(tree.IsValid()) << "width " << width << " step " << step;
    }
    EXPECT_EQ(Inorder(tree), std::vector<int>(model.begin(), model.end()));
    EXPECT_EQ(tree.Count(), int(model.size()));
  }
}

struct Tagged {
  int key, seq;
};
bool TaggedLess(const Tagged &a, const Tagged &b) { return a.key < b.key; }

TEST(UtlRBTreeTest, EqualElementsFollowInsertionOrder) {
  CUtlRBTree<Tagged> tree(TaggedLess);
  int seq = 0;
  for (int key : {5, 3, 5, 8, 5, 3, 5})
    tree.Insert({key, seq++});
  std::vector<int> fives;
  for (auto i = tree.FirstInorder(); i != tree.InvalidIndex(); i = tree.NextInorder(i)) {
    if (tree[i].key == 5)
      fives.push_back(tree[i].seq);
  }
  EXPECT_EQ(fives, (std::vector<int>{0, 2, 4, 6}));
  EXPECT_EQ(tree[tree.Find({5, -1})].key, 5);
}

TEST(UtlRBTreeTest, FreedNodesAreReusedHighestSlotFirst) {
  CUtlRBTree<int> tree(IntLess);
  for (int x : {10, 20, 30, 40})
    tree.Insert(x);
  int twenty = tree.Find(20);
  tree.RemoveAt(twenty);
  EXPECT_FALSE(tree.IsValidIndex(twenty));
  EXPECT_EQ(tree.Insert(25), twenty);

  tree.RemoveAll();
  EXPECT_EQ(tree.Count(), 0);
  EXPECT_EQ(tree.Root(), tree.InvalidIndex());
  EXPECT_EQ(tree.Insert(1), 3);
  EXPECT_EQ(tree.Insert(2), 2);
  tree.RemoveAt(tree.InvalidIndex()); // nothing
  EXPECT_EQ(tree.Count(), 2);
}

TEST(UtlRBTreeTest, InsertingOwnElementSurvivesReallocation) {
  CUtlRBTree<int> tree(IntLess);
  int first = tree.Insert(7);
  for (int i = 0; i < 40; ++i)
    tree.Insert(tree[first]);
  EXPECT_EQ(tree.Count(), 41);
  EXPECT_EQ(tree[tree.LastInorder()], 7);
}

TEST(UtlRBTreeDeathTest, SixteenBitTreeIsFullAt65535Nodes) {
  CUtlRBTree<int, uint16> tree(IntLess);
  for (int i = 0; i < 65535; ++i)
    tree.Insert(i);
  EXPECT_TRUE(tree.IsValid());
  EXPECT_EXIT(tree.Insert(-1), ::testing::ExitedWithCode(100), "CUtlRBTree overflow!");
}

TEST(UtlMapTest, DuplicateKeysAreKeptOlderFirst) {
  CUtlMap<int, const char *> map(IntLess);
  map.Insert(2, "two");
  int older = map.Insert(1, "one");
  int newer = map.Insert(1, "uno");
  EXPECT_EQ(map.Count(), 3);
  int i = map.FirstInorder();
  EXPECT_EQ(i, older);
  EXPECT_EQ(map.NextInorder(i), newer);
  EXPECT_STREQ(map[map.LastInorder()], "two");
  EXPECT_EQ(map.Key(newer), 1);

  EXPECT_TRUE(map.Remove(1));
  EXPECT_EQ(map.Count(), 2);
  EXPECT_FALSE(map.Remove(9));
  EXPECT_EQ(map.Find(9), map.InvalidIndex());
  int two = map.InsertOrReplace(2, "zwei");
  EXPECT_EQ(map.Count(), 2);
  EXPECT_STREQ(map[two], "zwei");
}

struct Boxed {
  int *value;
  Boxed() : value(new int(0)) {}
  Boxed(int v) : value(new int(v)) {}
  Boxed(const Boxed &o) : value(new int(*o.value)) {}
  Boxed &operator=(const Boxed &o) {
    *value = *o.value;
    return *this;
  }
  ~Boxed() { delete value; }
};

TEST(UtlMapTest, DefaultLessFunctionAndElementLifetimes) {
  CUtlMap<int, Boxed> map;
  SetDefLessFunc(map);
  for (int k : {4, 2, 6})
    map.Insert(k, Boxed(k * 10));
  map.Insert(3);
  EXPECT_EQ(*map[map.Find(6)].value, 60);
  EXPECT_EQ(*map[map.Find(3)].value, 0);
  map.RemoveAt(map.Find(2));
  std::vector<int> keys;
  for (int i = map.FirstInorder(); i != map.InvalidIndex(); i = map.NextInorder(i))
    keys.push_back(map.Key(i));
  EXPECT_EQ(keys, (std::vector<int>{3, 4, 6}));
  EXPECT_TRUE(map.IsValid());
  map.Purge(); // ASan reports any value left undestroyed
  EXPECT_EQ(map.Count(), 0);
  map.Insert(1, Boxed(1));
}

constinit CUtlRBTree<int> g_constInitTree;
constinit CUtlMap<int, int> g_constInitMap;

TEST(UtlRBTreeTest, ConstantInitialised) {
  EXPECT_EQ(g_constInitTree.Count(), 0);
  EXPECT_EQ(g_constInitMap.FirstInorder(), g_constInitMap.InvalidIndex());
}

} // namespace
