// The lock-free stack: empty cases, order, and nodes and elements conserved
// while several threads push and pop at once.
#include "basis1/tslist.h"

#include "run_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct TestNode : TSLNodeBase_t {
  int value;
};

TEST(TSListTest, EmptyListPopsAndDetachesNothing) {
  CTSListBase list;
  EXPECT_EQ(list.Pop(), nullptr);
  EXPECT_EQ(list.Detach(), nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.IsEmpty());
}

TEST(TSListTest, LastPushedIsFirstPoppedAndDetachTakesTheChain) {
  CTSListBase list;
  TestNode nodes[4];
  for (int i = 0; i < 4; ++i) {
    nodes[i].value = i;
    EXPECT_EQ(list.Push(&nodes[i]), &nodes[i]);
  }
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Pop(), &nodes[3]);
  EXPECT_EQ(list.Count(), 3);

  TSLNodeBase_t *chain = list.Detach();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Pop(), nullptr);
  std::vector<int> order;
  for (TSLNodeBase_t *p = chain; p; p = p->Next)
    order.push_back(static_cast<TestNode *>(p)->value);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));

  list.Push(&nodes[0]); // usable again after a detach
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Pop(), &nodes[0]);
}

TEST(TSListTest, CallerNodesSurviveThreadsPoppingAndPushingBack) {
  // Few nodes and many threads: the same nodes are popped and pushed again
  // all the time, which is where a stale link would be swapped in.
  constexpr int kNodes = 8, kThreads = 4, kRounds = 20000;
  CTSListBase list;
  std::vector<TestNode> nodes(kNodes);
  for (int i = 0; i < kNodes; ++i) {
    nodes[size_t(i)].value = i;
    list.Push(&nodes[size_t(i)]);
  }
  RunThreads(kThreads, [&](int) {
    for (int r = 0; r < kRounds; ++r) {
      TSLNodeBase_t *a = list.Pop();
      TSLNodeBase_t *b = list.Pop();
      if (a)
        list.Push(a);
      if (b)
        list.Push(b);
    }
  });
  EXPECT_EQ(list.Count(), kNodes);
  std::vector<int> seen;
  for (TSLNodeBase_t *p = list.Detach(); p; p = p->Next)
    seen.push_back(static_cast<TestNode *>(p)->value);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(TSListTest, ElementsAreConservedAcrossThreads) {
  constexpr int kThreads = 4, kPerThread = 20000;
  CTSList<int> list;
  std::vector<std::vector<int>> popped(kThreads);
  RunThreads(kThreads, [&](int t) {
    for (int i = 0; i < kPerThread; ++i) {
      list.PushItem(t * kPerThread + i);
      int value;
      if (i % 3 == 0 && list.PopItem(&value))
        popped[size_t(t)].push_back(value);
    }
  });
  std::vector<int> all;
  for (const auto &v : popped)
    all.insert(all.end(), v.begin(), v.end());
  EXPECT_EQ(list.Count(), kThreads * kPerThread - int(all.size()));
  int value;
  while (list.PopItem(&value))
    all.push_back(value);
  EXPECT_EQ(list.Count(), 0);
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), size_t(kThreads * kPerThread));
  for (int i = 0; i < kThreads * kPerThread; ++i)
    ASSERT_EQ(all[size_t(i)], i);
}

TEST(TSListTest, PurgeDestroysOwnedElements) {
  struct Counted {
    int *live;
    explicit Counted(int *l) : live(l) { ++*live; }
    Counted(const Counted &o) : live(o.live) { ++*live; }
    Counted &operator=(const Counted &) = default;
    ~Counted() { --*live; }
  };
  int live = 0;
  {
    CTSList<Counted> list;
    for (int i = 0; i < 5; ++i)
      list.PushItem(Counted(&live));
    Counted out(&live);
    EXPECT_TRUE(list.PopItem(&out));
    EXPECT_EQ(live, 5); // four in the list, one outside
    list.Purge();
    EXPECT_EQ(live, 1);
    list.PushItem(out); // reuse after purge
    EXPECT_EQ(live, 2);
  }
  EXPECT_EQ(live, 0);
}

} // namespace
