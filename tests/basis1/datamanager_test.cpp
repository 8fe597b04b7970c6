// Data manager: handles and serials, LRU eviction around locks, flushing,
// and destruction outside the manager's lock.
#include "basis1/datamanager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TestParams {
  std::string name;
  unsigned int size;
  std::vector<std::string> *pDestroyed;
};

// A named resource that records its destruction.
class TestResource {
public:
  static unsigned int EstimatedSize(const TestParams &params) { return params.size; }
  static TestResource *CreateResource(const TestParams &params) { return new TestResource(params); }

  void DestroyResource() {
    if (s_onDestroy)
      s_onDestroy();
    if (m_params.pDestroyed)
      m_params.pDestroyed->push_back(m_params.name);
    delete this;
  }
  unsigned int Size() const { return m_params.size; }
  TestResource *GetData() { return this; }
  const std::string &Name() const { return m_params.name; }
  void SetSize(unsigned int size) { m_params.size = size; }

  static inline std::function<void()> s_onDestroy;

private:
  explicit TestResource(const TestParams &params) : m_params(params) {}
  TestParams m_params;
};

using TestManager = CDataManager<TestResource, TestParams>;

class DataManagerTest : public testing::Test {
protected:
  ~DataManagerTest() override { TestResource::s_onDestroy = nullptr; }

  memhandle_t Create(TestManager &manager, const char *name, unsigned int size, bool bLocked = false) {
    return manager.CreateResource(TestParams{name, size, &destroyed}, bLocked);
  }

  std::vector<std::string> destroyed;
};

TEST_F(DataManagerTest, ReusedSlotGetsNextSerialAndOldHandleGoesStale) {
  TestManager manager(1000);
  const memhandle_t first = Create(manager, "A", 10);
  EXPECT_EQ(first, 0x00010001u);
  EXPECT_EQ(manager.GetResource_NoLock(first)->Name(), "A");

  manager.DestroyResource(first);
  EXPECT_EQ(destroyed, std::vector<std::string>{"A"});
  EXPECT_EQ(manager.MemUsed(), 0u);

  const memhandle_t second = Create(manager, "B", 10);
  EXPECT_EQ(second, 0x00020001u);
  EXPECT_EQ(manager.LockResource(first), nullptr);
  EXPECT_EQ(manager.UnlockResource(first), 0);
  EXPECT_EQ(manager.BreakLock(first), 0);
  manager.DestroyResource(first);
  EXPECT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(manager.LockResource(second)->Name(), "B");
  EXPECT_EQ(manager.UnlockResource(second), 0);

  // A second slot is index 1; handles that name no slot yield nothing.
  EXPECT_EQ(Create(manager, "C", 10), 0x00010002u);
  for (memhandle_t bogus : {0u, 0x00010000u, 0x00010003u, 0xFFFFFFFFu})
    EXPECT_EQ(manager.LockResource(bogus), nullptr) << std::hex << bogus;
}

TEST_F(DataManagerTest, LockCountsNestAndBreakLockReturnsTheOldCount) {
  TestManager manager(1000);
  const memhandle_t h = Create(manager, "A", 10, true);
  EXPECT_NE(manager.LockResource(h), nullptr);
  EXPECT_NE(manager.LockResource(h), nullptr);
  EXPECT_EQ(manager.UnlockResource(h), 2);
  EXPECT_EQ(manager.BreakLock(h), 2);
  EXPECT_EQ(manager.BreakLock(h), 0);
  EXPECT_EQ(manager.UnlockResource(h), 0);
}

// Three 400-byte resources A, B, C against a 1000-byte budget: which one
// the creation of C evicts, depending on what was locked or touched first.
TEST_F(DataManagerTest, CreationEvictsTheLeastRecentlyUsedUnlockedResource) {
  struct Case {
    const char *what;
    std::function<void(TestManager &, memhandle_t a, memhandle_t b)> before;
    std::vector<std::string> evicted;
    unsigned int used;
  };
  const Case cases[] = {
      {"nothing locked", [](TestManager &, memhandle_t, memhandle_t) {}, {"A"}, 800},
      {"B locked", [](TestManager &m, memhandle_t, memhandle_t b) { m.LockResource(b); }, {"A"}, 800},
      {"A locked", [](TestManager &m, memhandle_t a, memhandle_t) { m.LockResource(a); }, {"B"}, 800},
      {"A and B locked",
       [](TestManager &m, memhandle_t a, memhandle_t b) {
         m.LockResource(a);
         m.LockResource(b);
       },
       {},
       1200},
      {"A locked and unlocked again",
       [](TestManager &m, memhandle_t a, memhandle_t) {
         m.LockResource(a);
         m.UnlockResource(a);
       },
       {"B"},
       800},
      {"unlock of unlocked A changes nothing",
       [](TestManager &m, memhandle_t a, memhandle_t) { EXPECT_EQ(m.UnlockResource(a), 0); },
       {"A"},
       800},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    destroyed.clear();
    {
      TestManager manager(1000);
      const memhandle_t a = Create(manager, "A", 400);
      const memhandle_t b = Create(manager, "B", 400);
      c.before(manager, a, b);
      const memhandle_t h = Create(manager, "C", 400);
      EXPECT_NE(h, INVALID_MEMHANDLE);
      EXPECT_EQ(destroyed, c.evicted);
      EXPECT_EQ(manager.MemUsed(), c.used);
      for (const std::string &name : c.evicted)
        EXPECT_EQ(manager.LockResource(name == "A" ? a : b), nullptr);
    }
  }
}

TEST_F(DataManagerTest, EnsureCapacityEvictsUntilTheSizeFitsAndReportsBytesFreed) {
  TestManager manager(1000);
  Create(manager, "A", 300);
  Create(manager, "B", 300);
  Create(manager, "C", 300);
  EXPECT_EQ(manager.EnsureCapacity(100), 0u);
  EXPECT_EQ(manager.EnsureCapacity(500), 600u);
  EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(manager.MemAvailable(), 700u);
}

TEST_F(DataManagerTest, FlushAllDestroysUnlockedOldestFirstThenLockedAndInvalidatesHandles) {
  TestManager manager(1000);
  EXPECT_EQ(manager.FlushAll(), 0u);

  const memhandle_t handles[] = {Create(manager, "A", 100), Create(manager, "L1", 50, true),
                                 Create(manager, "B", 100), Create(manager, "L2", 50, true)};
  manager.LockResource(handles[1]); // locked twice: flush ignores counts
  EXPECT_EQ(manager.FlushAll(), 300u);
  EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "B", "L1", "L2"}));
  EXPECT_EQ(manager.MemUsed(), 0u);
  for (memhandle_t h : handles)
    EXPECT_EQ(manager.LockResource(h), nullptr);
}

TEST_F(DataManagerTest, DestroyingALockedResourceFreesItsMemory) {
  TestManager manager(1000);
  const memhandle_t h = Create(manager, "A", 100, true);
  manager.LockResource(h);
  manager.DestroyResource(h);
  EXPECT_EQ(destroyed, std::vector<std::string>{"A"});
  EXPECT_EQ(manager.MemUsed(), 0u);
  // The slot went back to the free list, not to a list eviction walks.
  EXPECT_EQ(manager.EnsureCapacity(5000), 0u);
}

TEST_F(DataManagerTest, ResourcesAreDestroyedOutsideTheManagersLock) {
  TestManager manager(100);
  const memhandle_t a = Create(manager, "A", 60);
  // Another thread must be able to take the lock while a resource dies.
  int checks = 0;
  TestResource::s_onDestroy = [&] {
    bool bFree = false;
    std::thread other([&] {
      bFree = manager.TryLock();
      if (bFree)
        manager.Unlock();
    });
    other.join();
    EXPECT_TRUE(bFree);
    ++checks;
  };
  const memhandle_t b = Create(manager, "B", 60); // eviction
  manager.DestroyResource(b);                     // explicit destruction
  Create(manager, "C", 10);
  manager.FlushAll(); // flush
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(manager.LockResource(a), nullptr);
}

TEST_F(DataManagerTest, ASizeThatGrewAfterStoringIsClampedToMemoryUsed) {
  TestManager manager(1000);
  const memhandle_t h = Create(manager, "A", 100);
  manager.GetResource_NoLock(h)->SetSize(5000);
  manager.DestroyResource(h);
  EXPECT_EQ(manager.MemUsed(), 0u);
  EXPECT_EQ(manager.MemAvailable(), 1000u);
}

TEST_F(DataManagerTest, AnExhaustedSlotPoolRefusesCreationAndDestroysTheResource) {
  TestManager manager(~0u);
  for (int i = 0; i < 0xFFFF; ++i)
    ASSERT_NE(Create(manager, "x", 1), INVALID_MEMHANDLE) << i;
  EXPECT_EQ(Create(manager, "last", 1), INVALID_MEMHANDLE);
  ASSERT_FALSE(destroyed.empty());
  EXPECT_EQ(destroyed.back(), "last");
  EXPECT_EQ(manager.MemUsed(), 0xFFFFu);
}

TEST_F(DataManagerTest, DestructorDestroysEveryResourceUnlessToldNotTo) {
  {
    TestManager manager(1000);
    Create(manager, "A", 10);
    Create(manager, "B", 10, true);
  }
  EXPECT_EQ(destroyed, (std::vector<std::string>{"A", "B"}));

  destroyed.clear();
  TestResource *pKept = nullptr;
  {
    TestManager manager(1000);
    pKept = manager.GetResource_NoLock(Create(manager, "kept", 10));
    manager.SetFreeOnDestruct(false);
  }
  EXPECT_TRUE(destroyed.empty());
  pKept->DestroyResource();
}

TEST_F(DataManagerTest, ConcurrentUseKeepsTheBookkeepingConsistent) {
  TestManager manager(4000);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&manager] {
      memhandle_t mine[16] = {};
      for (int i = 0; i < 2000; ++i) {
        memhandle_t &h = mine[i % 16];
        if (TestResource *p = manager.LockResource(h)) {
          EXPECT_EQ(p->Size(), 100u);
          manager.UnlockResource(h);
          if (i % 3 == 0)
            manager.DestroyResource(h);
        } else {
          h = manager.CreateResource(TestParams{"r", 100, nullptr}, false);
        }
      }
    });
  }
  for (std::thread &t : threads)
    t.join();
  manager.FlushAll();
  EXPECT_EQ(manager.MemUsed(), 0u);
}

} // namespace
