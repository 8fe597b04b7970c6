// The spatial partition as the game libraries reach it by name: list masks
// pick the side a query searches, hidden and list-less elements are not
// found, moves before any list are not kept, query callbacks bracket every
// query, and the handle table has a fixed size.
#include "cmodel/spatialpartition.h"

#include "basis1/interface.h"
#include "ihandleentity.h"
#include "ray.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class CTestEntity final : public IHandleEntity {
public:
  void SetRefEHandle(const CBaseHandle &handle) override { m_Handle = handle; }
  const CBaseHandle &GetRefEHandle() const override { return m_Handle; }

private:
  CBaseHandle m_Handle;
};

// Collects what a query reports; stops after m_nStopAfter elements.
class CCollector final : public IPartitionEnumerator {
public:
  EnumerationRetval_t EnumerateElement(IHandleEntity *pEntity) override {
    m_Found.push_back(pEntity);
    return static_cast<int>(m_Found.size()) >= m_nStopAfter ? ENUMERATION_STOP : ENUMERATION_CONTINUE;
  }
  std::vector<IHandleEntity *> m_Found;
  int m_nStopAfter = 1 << 30;
};

class CCountingCallback final : public IPartitionQueryCallback {
public:
  void BeforeQuery(SpatialPartitionListMask_t) override { ++m_nBefore; }
  void AfterQuery(SpatialPartitionListMask_t) override { ++m_nAfter; }
  int m_nBefore = 0;
  int m_nAfter = 0;
};

const Vector kMins(-10, -10, -10), kMaxs(10, 10, 10);

class SpatialPartitionTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pServed = static_cast<ISpatialPartition *>(CreateInterfaceInternal("SpatialPartition001", nullptr));
    ASSERT_EQ(m_pServed, static_cast<ISpatialPartition *>(SpatialPartition()));
    m_pPartition = static_cast<ISpatialPartitionInternal *>(SpatialPartition());
    m_pPartition->Init(Vector(-16384, -16384, -16384), Vector(16384, 16384, 16384));
  }
  void TearDown() override { m_pPartition->Init(Vector(), Vector()); }

  // Every query kind over the origin; all must agree.
  std::vector<std::vector<IHandleEntity *>> QueryAll(SpatialPartitionListMask_t mask) {
    std::vector<std::vector<IHandleEntity *>> results;
    CCollector box, sphere, ray, point;
    m_pPartition->EnumerateElementsInBox(mask, Vector(-1, -1, -1), Vector(1, 1, 1), false, &box);
    m_pPartition->EnumerateElementsInSphere(mask, Vector(0, 0, 0), 1.0f, false, &sphere);
    Ray_t r;
    r.Init(Vector(-100, 0, 0), Vector(100, 0, 0));
    m_pPartition->EnumerateElementsAlongRay(mask, r, false, &ray);
    m_pPartition->EnumerateElementsAtPoint(mask, Vector(0, 0, 0), false, &point);
    return {box.m_Found, sphere.m_Found, ray.m_Found, point.m_Found};
  }

  // How many elements each query kind found (one number when they agree).
  int Found(SpatialPartitionListMask_t mask) {
    const auto results = QueryAll(mask);
    for (const auto &r : results)
      EXPECT_EQ(r.size(), results[0].size()) << "query kinds disagree for mask " << mask;
    return static_cast<int>(results[0].size());
  }

  ISpatialPartition *m_pServed = nullptr;
  ISpatialPartitionInternal *m_pPartition = nullptr;
  CTestEntity m_Entity;
};

TEST_F(SpatialPartitionTest, AQueryMaskSearchesOneSide) {
  const SpatialPartitionHandle_t h = m_pPartition->CreateHandle(&m_Entity, 0x84 | 0x200, kMins, kMaxs);
  ASSERT_NE(h, PARTITION_INVALID_HANDLE);
  const struct {
    SpatialPartitionListMask_t mask;
    int nFound;
  } cases[] = {
      {0x4, 1},   // client side
      {0x200, 1}, // server side
      {0x204, 1}, // has a client bit: only the client side is searched
      {0x1, 0},   // server side, a list the element is not in
      {0x8, 0},   // client side, a list the element is not in
  };
  for (const auto &c : cases)
    EXPECT_EQ(Found(c.mask), c.nFound) << "mask " << c.mask;

  CCollector far;
  m_pPartition->EnumerateElementsInBox(0x4, Vector(50, 50, 50), Vector(60, 60, 60), false, &far);
  EXPECT_TRUE(far.m_Found.empty());
  m_pPartition->DestroyHandle(h);
  EXPECT_EQ(Found(0x4), 0);
}

TEST_F(SpatialPartitionTest, ListsAndHidingDecideWhatIsFound) {
  const SpatialPartitionHandle_t h = m_pPartition->CreateHandle(&m_Entity, 0x4, kMins, kMaxs);
  EXPECT_EQ(Found(0x4), 1);
  m_pPartition->HideElement(h);
  EXPECT_EQ(Found(0x4), 0);
  m_pPartition->UnhideElement(h, 1);
  EXPECT_EQ(Found(0x4), 1);

  m_pPartition->Remove(h); // stays placed, in no list
  EXPECT_EQ(Found(0x4), 0);
  m_pPartition->Insert(0x4, h);
  EXPECT_EQ(Found(0x4), 1) << "still placed from before";
  m_pPartition->RemoveAndInsert(0x4, 0x8, h);
  EXPECT_EQ(Found(0x4), 0);
  EXPECT_EQ(Found(0x8), 1);
  m_pPartition->Remove(0x8, h);
  EXPECT_EQ(Found(0x8), 0);
  m_pPartition->DestroyHandle(h);
  m_pPartition->DestroyHandle(PARTITION_INVALID_HANDLE); // ignored
}

TEST_F(SpatialPartitionTest, AMoveBeforeAnyListIsNotKept) {
  const SpatialPartitionHandle_t h = m_pPartition->CreateHandle(&m_Entity);
  m_pPartition->ElementMoved(h, kMins, kMaxs);
  m_pPartition->Insert(0x4, h);
  EXPECT_EQ(Found(0x4), 0) << "not placed until it moves in a list";
  m_pPartition->ElementMoved(h, kMins, kMaxs);
  EXPECT_EQ(Found(0x4), 1);
  m_pPartition->ElementMoved(h, Vector(100, 100, 100), Vector(110, 110, 110));
  EXPECT_EQ(Found(0x4), 0) << "moved away";
  m_pPartition->DestroyHandle(h);
}

TEST_F(SpatialPartitionTest, CallbacksBracketEveryQueryEvenWhenStoppedEarly) {
  CTestEntity other;
  const SpatialPartitionHandle_t a = m_pPartition->CreateHandle(&m_Entity, 0x1, kMins, kMaxs);
  const SpatialPartitionHandle_t b = m_pPartition->CreateHandle(&other, 0x1, kMins, kMaxs);
  CCountingCallback callbacks[4];
  for (auto &c : callbacks)
    m_pPartition->InstallQueryCallback(&c);

  CCollector first;
  first.m_nStopAfter = 1;
  m_pPartition->EnumerateElementsInBox(0x1, kMins, kMaxs, false, &first);
  EXPECT_EQ(first.m_Found.size(), 1u) << "stopped at the first";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(callbacks[i].m_nBefore, 1);
    EXPECT_EQ(callbacks[i].m_nAfter, 1);
  }
  EXPECT_EQ(callbacks[3].m_nBefore, 0) << "a fourth callback is dropped";

  m_pPartition->RemoveQueryCallback(&callbacks[0]);
  m_pPartition->RemoveQueryCallback(&callbacks[3]); // not installed: nothing
  CCollector all;
  m_pPartition->EnumerateElementsInBox(0x1, kMins, kMaxs, false, &all);
  EXPECT_EQ(all.m_Found.size(), 2u);
  EXPECT_EQ(callbacks[0].m_nBefore, 1);
  EXPECT_EQ(callbacks[1].m_nAfter, 2);
  EXPECT_EQ(callbacks[2].m_nAfter, 2);
  m_pPartition->RemoveQueryCallback(&callbacks[1]);
  m_pPartition->RemoveQueryCallback(&callbacks[2]);
  m_pPartition->DestroyHandle(a);
  m_pPartition->DestroyHandle(b);
}

TEST_F(SpatialPartitionTest, TheHandleTableHoldsAtMost65535) {
  std::unique_ptr<ISpatialPartition> pPartition(CreateSpatialPartition(Vector(), Vector()));
  for (int i = 0; i < 0xFFFF; ++i)
    ASSERT_NE(pPartition->CreateHandle(&m_Entity), PARTITION_INVALID_HANDLE) << i;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(pPartition->CreateHandle(&m_Entity), PARTITION_INVALID_HANDLE);
  const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("CUtlLinkedList overflow! (exhausted index range)"), std::string::npos) << out;
  pPartition->DestroyHandle(7);
  EXPECT_EQ(pPartition->CreateHandle(&m_Entity), 7) << "a freed handle is reused";
}

TEST_F(SpatialPartitionTest, SuppressedListsAreOnlyRemembered) {
  m_pPartition->SuppressLists(0x5, true);
  m_pPartition->SuppressLists(0x1, false);
  EXPECT_EQ(m_pPartition->GetSuppressedLists(), 0x4);
  const SpatialPartitionHandle_t h = m_pPartition->CreateHandle(&m_Entity, 0x4, kMins, kMaxs);
  EXPECT_EQ(Found(0x4), 1) << "queries do not apply the suppressed mask";
  m_pPartition->SuppressLists(0x4, false);
  m_pPartition->DestroyHandle(h);
}

} // namespace
