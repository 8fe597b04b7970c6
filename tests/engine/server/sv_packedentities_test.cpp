// Entity packing: sharing of unchanged states between snapshots, change
// ticks, which entities are packed at all, and the same bytes whether the
// pack jobs run on the thread pool or on the calling thread.
#include "engine/server/data_entity.h"
#include "engine/server/snapshot_test_util.h"

#include "server/sv_cvars.h"
#include "server/sv_edict.h"
#include "server/sv_packedentities.h"

#include "basehandle.h"
#include "edict.h"
#include "iserverunknown.h"
#include "mstdlib/jobthread.h"

#include <cstring>

namespace {

// A server entity of the value class: its sent data is m_Data.
using TestEntity = DataEntity<WireValueEntity>;

constexpr int kEntities = 300;

class PackedEntitiesTest : public SnapshotTest {
protected:
  void SetUp() override {
    SnapshotTest::SetUp();
    SV_AllocateEdicts(MAX_EDICTS, 0);
    sv.num_edicts = kEntities;
    m_Entities.resize(kEntities);
    for (int i = 0; i < kEntities; ++i) {
      edict_t *edict = EDICT_NUM(i);
      edict->m_fStateFlags = FL_EDICT_FULL | FL_EDICT_CHANGED;
      edict->m_NetworkSerialNumber = 100 + i;
      edict->m_pUnk = &m_Entities[size_t(i)];
      m_Entities[size_t(i)].m_Data.m_nValue = i & 0xFF;
    }
    m_Transmit.SetAll();
  }
  void TearDown() override {
    sv_parallel_packentities.SetValue(1);
    SV_FreeEdicts();
    SnapshotTest::TearDown();
  }

  // The snapshot of every entity at tick, packed for one client that
  // receives m_Transmit.
  CFrameSnapshot *PackTick(int tick) {
    CFrameSnapshot *pSnapshot = NewSnapshot(tick, sv.num_edicts);
    pSnapshot->m_pOccupied = new unsigned short[size_t(sv.num_edicts)];
    for (int i = 0; i < sv.num_edicts; ++i) {
      Occupy(pSnapshot, i, EDICT_NUM(i)->m_NetworkSerialNumber);
      pSnapshot->m_pOccupied[pSnapshot->m_nOccupied++] = (unsigned short)i;
    }
    const CEntityTransmitBits *transmit[] = {&m_Transmit};
    SV_PackTransmittedEntities(1, transmit, pSnapshot);
    return pSnapshot;
  }
  void Change(int i, int value) {
    m_Entities[size_t(i)].m_Data.m_nValue = value;
    EDICT_NUM(i)->m_fStateFlags |= FL_EDICT_CHANGED;
  }

  // Every slot's packed bytes and changed properties since tick 0, for
  // comparing two runs.
  std::vector<std::vector<int>> Describe(CFrameSnapshot *pSnapshot) {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < pSnapshot->m_nSlots; ++i) {
      PackedEntity *pPacked = framesnapshotmanager.PackedEntityOf(pSnapshot, i);
      std::vector<int> entry;
      if (pPacked) {
        entry.assign(pPacked->GetData(), pPacked->GetData() + pPacked->GetNumBytes());
        int changed[MAX_DATATABLE_PROPS];
        const int n = pPacked->GetPropsChangedAfterTick(1, changed, MAX_DATATABLE_PROPS);
        entry.push_back(-1000 - n);
      }
      out.push_back(entry);
    }
    return out;
  }

  std::vector<TestEntity> m_Entities;
  CEntityTransmitBits m_Transmit;
};

TEST_F(PackedEntitiesTest, UnchangedEntityShares) {
  CFrameSnapshot *pFirst = PackTick(1);
  EXPECT_EQ(EDICT_NUM(7)->m_fStateFlags & FL_EDICT_CHANGED, 0);
  CFrameSnapshot *pSecond = PackTick(2);
  PackedEntity *pPacked = framesnapshotmanager.PackedEntityOf(pFirst, 7);
  ASSERT_NE(pPacked, nullptr);
  EXPECT_EQ(framesnapshotmanager.PackedEntityOf(pSecond, 7), pPacked);
  EXPECT_EQ(pPacked->m_nHolders.load(), 3); // two snapshot slots and the history
}

TEST_F(PackedEntitiesTest, ChangeIsStampedWithTheTick) {
  CFrameSnapshot *pFirst = PackTick(1);
  Change(7, 99);
  // Flagged changed but encoded the same: the previous state is shared.
  EDICT_NUM(8)->m_fStateFlags |= FL_EDICT_CHANGED;
  CFrameSnapshot *pSecond = PackTick(2);
  PackedEntity *pOld = framesnapshotmanager.PackedEntityOf(pFirst, 7);
  PackedEntity *pNew = framesnapshotmanager.PackedEntityOf(pSecond, 7);
  ASSERT_NE(pNew, pOld);
  int changed[MAX_DATATABLE_PROPS];
  EXPECT_EQ(pNew->GetPropsChangedAfterTick(1, changed, MAX_DATATABLE_PROPS), 1);
  EXPECT_EQ(pNew->GetPropsChangedAfterTick(2, changed, MAX_DATATABLE_PROPS), 0);
  // The history moved on: the old state gave its list away.
  EXPECT_EQ(pOld->GetChangeFrameList(), nullptr);
  EXPECT_EQ(framesnapshotmanager.PackedEntityOf(pSecond, 8), framesnapshotmanager.PackedEntityOf(pFirst, 8));
}

TEST_F(PackedEntitiesTest, NewSerialGetsAFreshState) {
  CFrameSnapshot *pFirst = PackTick(1);
  EDICT_NUM(9)->m_NetworkSerialNumber += 1; // the slot was reused
  CFrameSnapshot *pSecond = PackTick(2);
  PackedEntity *pNew = framesnapshotmanager.PackedEntityOf(pSecond, 9);
  ASSERT_NE(pNew, framesnapshotmanager.PackedEntityOf(pFirst, 9));
  int changed[MAX_DATATABLE_PROPS];
  // Every property counts as changed since before its creation.
  EXPECT_EQ(pNew->GetPropsChangedAfterTick(1, changed, MAX_DATATABLE_PROPS), 1);
  EXPECT_NE(framesnapshotmanager.PackedEntityOf(pFirst, 9)->GetChangeFrameList(), nullptr);
}

TEST_F(PackedEntitiesTest, EntityNobodyReceivesIsNotPacked) {
  m_Transmit.Clear(11);
  CFrameSnapshot *pFirst = PackTick(1);
  EXPECT_EQ(framesnapshotmanager.PackedEntityOf(pFirst, 11), nullptr);
  EXPECT_NE(EDICT_NUM(11)->m_fStateFlags & FL_EDICT_CHANGED, 0); // packed once someone sees it
  m_Transmit.Set(11);
  CFrameSnapshot *pSecond = PackTick(2);
  EXPECT_NE(framesnapshotmanager.PackedEntityOf(pSecond, 11), nullptr);
  EXPECT_EQ(EDICT_NUM(11)->m_fStateFlags & FL_EDICT_CHANGED, 0);
}

TEST_F(PackedEntitiesTest, WithARelayBothStatesKeepAChangeList) {
  framesnapshotmanager.SetRelayActive(true);
  CFrameSnapshot *pFirst = PackTick(1);
  Change(7, 99);
  CFrameSnapshot *pSecond = PackTick(2);
  framesnapshotmanager.SetRelayActive(false);
  EXPECT_NE(framesnapshotmanager.PackedEntityOf(pFirst, 7)->GetChangeFrameList(), nullptr);
  EXPECT_NE(framesnapshotmanager.PackedEntityOf(pSecond, 7)->GetChangeFrameList(), nullptr);
}

TEST_F(PackedEntitiesTest, ManualModeFindsAnUnreportedChange) {
  PackTick(1);
  sv_debugmanualmode.SetValue(1);
  m_Entities[7].m_Data.m_nValue = 99; // changed without telling the engine
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CFrameSnapshot *pSecond = PackTick(2);
  std::string printed = testing::internal::GetCapturedStdout();
  printed += testing::internal::GetCapturedStderr();
  sv_debugmanualmode.SetValue(0);
  EXPECT_NE(printed.find("Entity 7 (class '') reported ENTITY_CHANGE_NONE but 'm_nValue' changed."),
            std::string::npos)
      << printed;
  int changed[MAX_DATATABLE_PROPS];
  EXPECT_EQ(framesnapshotmanager.PackedEntityOf(pSecond, 7)->GetPropsChangedAfterTick(1, changed, 4), 1);
}

TEST_F(PackedEntitiesTest, ParallelPackingGivesTheSerialBytes) {
  g_pThreadPool->Start(ThreadPoolStartParams_t{.nThreads = 3});
  std::vector<std::vector<std::vector<int>>> runs[2];
  for (int parallel = 0; parallel < 2; ++parallel) {
    sv_parallel_packentities.SetValue(parallel);
    for (int i = 0; i < kEntities; ++i) {
      m_Entities[size_t(i)].m_Data.m_nValue = i & 0xFF;
      EDICT_NUM(i)->m_fStateFlags |= FL_EDICT_CHANGED;
    }
    for (int tick = 1; tick <= 3; ++tick) {
      for (int i = tick; i < kEntities; i += 7)
        Change(i, (i * tick) & 0xFF);
      runs[parallel].push_back(Describe(PackTick(tick)));
    }
    for (CFrameSnapshot *pSnapshot : m_Snapshots)
      framesnapshotmanager.DropReference(pSnapshot);
    m_Snapshots.clear();
    framesnapshotmanager.LevelChanged();
  }
  g_pThreadPool->Stop();
  EXPECT_EQ(runs[0], runs[1]);
}

} // namespace
