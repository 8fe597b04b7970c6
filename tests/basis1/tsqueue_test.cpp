// The lock-free queue: empty and single-thread order, then many producers
// and consumers with every element delivered once and each producer's
// elements in push order.
#include "basis1/tsqueue.h"

#include "run_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

TEST(TSQueueTest, EmptyQueueAndFirstInFirstOut) {
  CTSQueue<int> queue;
  int value = -1;
  EXPECT_FALSE(queue.PopItem(&value));
  EXPECT_TRUE(queue.IsEmpty());
  for (int i = 0; i < 100; ++i)
    queue.PushItem(i);
  EXPECT_EQ(queue.Count(), 100);
  EXPECT_FALSE(queue.IsEmpty());
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(queue.PopItem(&value));
    EXPECT_EQ(value, i);
  }
  EXPECT_FALSE(queue.PopItem(&value));
  EXPECT_EQ(queue.Count(), 0);

  queue.PushItem(7);
  queue.PushItem(8);
  queue.Purge();
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_FALSE(queue.PopItem(&value));
  queue.PushItem(9); // usable after a purge
  ASSERT_TRUE(queue.PopItem(&value));
  EXPECT_EQ(value, 9);
}

struct Item {
  uint32 producer;
  uint32 sequence;
  uint64 check; // a function of the two, to catch torn copies
};

TEST(TSQueueTest, ManyProducersAndConsumersDeliverEachElementOnceInOrder) {
  constexpr int kProducers = 3, kConsumers = 3, kPerProducer = 20000;
  constexpr int kTotal = kProducers * kPerProducer;
  CTSQueue<Item> queue;
  std::atomic<int> consumed{0};
  std::vector<std::vector<Item>> received(kConsumers);
  RunThreads(kProducers + kConsumers, [&](int index) {
    if (index < kProducers) {
      for (uint32 s = 0; s < uint32(kPerProducer); ++s)
        queue.PushItem(Item{uint32(index), s, (uint64(index) << 32 | s) * 0x9E3779B97F4A7C15ull});
      return;
    }
    std::vector<Item> &mine = received[size_t(index - kProducers)];
    while (consumed.load() < kTotal) {
      Item item;
      if (queue.PopItem(&item)) {
        mine.push_back(item);
        consumed.fetch_add(1);
      } else {
        ThreadPause();
      }
    }
  });
  EXPECT_EQ(queue.Count(), 0);
  Item extra;
  EXPECT_FALSE(queue.PopItem(&extra));

  std::vector<std::vector<bool>> seen(kProducers, std::vector<bool>(kPerProducer, false));
  for (const auto &mine : received) {
    // One consumer sees each producer's elements in the order pushed.
    std::vector<int64> last(kProducers, -1);
    for (const Item &item : mine) {
      ASSERT_LT(item.producer, uint32(kProducers));
      ASSERT_LT(item.sequence, uint32(kPerProducer));
      ASSERT_EQ(item.check, (uint64(item.producer) << 32 | item.sequence) * 0x9E3779B97F4A7C15ull);
      ASSERT_GT(int64(item.sequence), last[item.producer]);
      last[item.producer] = item.sequence;
      ASSERT_FALSE(seen[item.producer][item.sequence]) << "delivered twice";
      seen[item.producer][item.sequence] = true;
    }
  }
  for (const auto &row : seen)
    EXPECT_EQ(std::count(row.begin(), row.end(), true), kPerProducer);
}

} // namespace
