// Frame snapshots: which slots a tick's snapshot lists, packed entities
// shared between snapshots while unchanged, the history per slot, the
// creation-tick recheck, explicit deletes and the expanded-data cache.
#include "sv_edict_fixture.h"

#include "basehandle.h"
#include "basis1/convar.h"
#include "iservernetworkable.h"
#include "iserverunknown.h"
#include "mstdlib/jobthread.h"
#include "networktables/packed_entity.h"
#include "server_class.h"

#include <functional>
#include <memory>

extern ConVar sv_creationtickcheck;

namespace {

// A networked entity as the engine reads it: its class and nothing else.
class FakeEntity final : public IServerUnknown, public IServerNetworkable {
public:
  explicit FakeEntity(ServerClass *pClass) : m_pClass(pClass) {}
  void SetRefEHandle(const CBaseHandle &handle) override { m_Handle = handle; }
  const CBaseHandle &GetRefEHandle() const override { return m_Handle; }
  ICollideable *GetCollideable() override { return nullptr; }
  IServerNetworkable *GetNetworkable() override { return this; }
  CBaseEntity *GetBaseEntity() override { return nullptr; }

  IHandleEntity *GetEntityHandle() override { return this; }
  ServerClass *GetServerClass() override { return m_pClass; }
  edict_t *GetEdict() const override { return nullptr; }
  const char *GetClassName() const override { return "fake_entity"; }
  void Release() override {}
  int AreaNum() const override { return 0; }
  CBaseNetworkable *GetBaseNetworkable() override { return nullptr; }
  PVSInfo_t *GetPVSInfo() override { return &m_PVSInfo; }

private:
  ServerClass *m_pClass;
  CBaseHandle m_Handle;
  PVSInfo_t m_PVSInfo;
};

class FrameSnapshotTest : public EdictTest {
protected:
  // Puts an entity of the class into a new slot with the serial.
  int Spawn(ServerClass *pClass, int serial) {
    edict_t *e = ED_Alloc();
    m_Entities.push_back(std::make_unique<FakeEntity>(pClass));
    e->m_pUnk = m_Entities.back().get();
    e->m_pNetworkable = m_Entities.back().get();
    e->m_fStateFlags |= FL_EDICT_FULL;
    e->m_NetworkSerialNumber = serial;
    return NUM_FOR_EDICT(e);
  }
  int Holders(CFrameSnapshot *pSnapshot, int index) {
    PackedEntity *p = framesnapshotmanager.PackedEntityOf(pSnapshot, index);
    return p ? p->m_nHolders.load() : 0;
  }

  SendTable m_Table;
  ServerClass m_Class{"CFake", &m_Table};
  std::vector<std::unique_ptr<FakeEntity>> m_Entities;
};

TEST_F(FrameSnapshotTest, ASnapshotListsTheOccupiedSlotsInOrder) {
  const int a = Spawn(&m_Class, 1);
  ED_Alloc(); // a slot without an entity
  const int b = Spawn(&m_Class, 2);
  const int gone = Spawn(&m_Class, 3);
  SetTime(5.0f);
  ED_Free(EDICT_NUM(gone));
  CFrameSnapshot *s = framesnapshotmanager.CaptureTickSnapshot(42);
  EXPECT_EQ(s->m_iTick, 42);
  EXPECT_EQ(s->m_nSlots, sv.num_edicts);
  ASSERT_EQ(s->m_nOccupied, 2);
  EXPECT_EQ(s->m_pOccupied[0], a);
  EXPECT_EQ(s->m_pOccupied[1], b);
  EXPECT_EQ(s->m_pSlots[b].m_pSlotClass, &m_Class);
  EXPECT_EQ(s->m_pSlots[b].m_iSerial, 2);
  EXPECT_EQ(s->m_pSlots[a + 1].m_pSlotClass, nullptr);
  EXPECT_EQ(s->m_pSlots[a + 1].m_iSerial, -1);
  EXPECT_EQ(s->GetReferenceCount(), 1);
  s->ReleaseReference();
}

TEST_F(FrameSnapshotTest, AnUnchangedEntitySharesOnePackedEntity) {
  const int index = Spawn(&m_Class, 9);
  const int before = framesnapshotmanager.CountPackedEntities();
  CFrameSnapshot *s1 = framesnapshotmanager.CaptureTickSnapshot(10);
  PackedEntity *p = framesnapshotmanager.NewPackedEntity(s1, index);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_nHolders.load(), 2) << "the slot and the history";
  EXPECT_EQ(p->GetSnapshotCreationTick(), 10);
  CFrameSnapshot *s2 = framesnapshotmanager.CaptureTickSnapshot(11);
  ASSERT_TRUE(framesnapshotmanager.ReusePreviousPacket(s2, index, 9));
  EXPECT_EQ(framesnapshotmanager.PackedEntityOf(s2, index), p);
  EXPECT_EQ(p->m_nHolders.load(), 3) << "two snapshot slots and the history";
  EXPECT_EQ(framesnapshotmanager.FindPreviousPacket(index, 9), p);
  EXPECT_EQ(framesnapshotmanager.FindPreviousPacket(index, 10), nullptr);

  s1->ReleaseReference();
  EXPECT_EQ(p->m_nHolders.load(), 2);
  s2->ReleaseReference();
  EXPECT_EQ(p->m_nHolders.load(), 1);
  EXPECT_EQ(framesnapshotmanager.CountPackedEntities(), before + 1) << "the history keeps it";
  framesnapshotmanager.LevelChanged();
  EXPECT_EQ(framesnapshotmanager.CountPackedEntities(), 0);
  EXPECT_EQ(framesnapshotmanager.PackedEntityOf(nullptr, index), nullptr);
}

TEST_F(FrameSnapshotTest, ANewSerialGetsANewPackedEntityAndTheOldGoesWithItsLastSnapshot) {
  const int index = Spawn(&m_Class, 4);
  CFrameSnapshot *s1 = framesnapshotmanager.CaptureTickSnapshot(10);
  PackedEntity *pOld = framesnapshotmanager.NewPackedEntity(s1, index);
  ASSERT_NE(pOld, nullptr);
  EDICT_NUM(index)->m_NetworkSerialNumber = 5; // another entity in the slot
  CFrameSnapshot *s2 = framesnapshotmanager.CaptureTickSnapshot(11);
  EXPECT_FALSE(framesnapshotmanager.ReusePreviousPacket(s2, index, 5));
  PackedEntity *pNew = framesnapshotmanager.NewPackedEntity(s2, index);
  ASSERT_NE(pNew, nullptr);
  EXPECT_NE(pNew, pOld);
  EXPECT_EQ(pOld->m_nHolders.load(), 1) << "only the first snapshot still holds it";
  EXPECT_EQ(framesnapshotmanager.CountPackedEntities(), 2);
  s1->ReleaseReference();
  EXPECT_EQ(framesnapshotmanager.CountPackedEntities(), 1);
  EXPECT_EQ(framesnapshotmanager.PackedEntityOf(nullptr, index), pNew);
  s2->ReleaseReference();
}

// Entities encoded against the tick count are repacked when the tick
// crosses their own staggered multiple of 100: (tick - index % 32) / 100.
TEST_F(FrameSnapshotTest, TickRelativeEntitiesAreRepackedAtTheirStaggeredHundreds) {
  m_Table.m_Flags |= SENDTABLE_HAS_TICK_RELATIVE;
  for (int i = 0; i < 2; ++i)
    ED_Alloc(); // slots 3 and 4, so that the entity gets slot 5
  const int index = Spawn(&m_Class, 1);
  ASSERT_EQ(index, 5);
  struct Case {
    int check, tick;
    bool reused;
  };
  const Case cases[] = {{1, 204, true}, {1, 206, false}, {0, 206, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tick);
    sv_creationtickcheck.SetValue(c.check);
    CFrameSnapshot *s1 = framesnapshotmanager.CaptureTickSnapshot(190);
    PackedEntity *p = framesnapshotmanager.NewPackedEntity(s1, index);
    p->SetServerAndClientClass(&m_Class, nullptr);
    p->SetSnapshotCreationTick(190);
    EXPECT_TRUE(p->ShouldCheckCreationTick());
    CFrameSnapshot *s2 = framesnapshotmanager.CaptureTickSnapshot(c.tick);
    EXPECT_EQ(framesnapshotmanager.ReusePreviousPacket(s2, index, 1), c.reused);
    s1->ReleaseReference();
    s2->ReleaseReference();
  }
  sv_creationtickcheck.SetValue(1);
}

TEST_F(FrameSnapshotTest, ASlotIsQueuedForExplicitDeleteOnceAndGoesToTheNextSnapshotOnly) {
  framesnapshotmanager.QueueExplicitDelete(12);
  framesnapshotmanager.QueueExplicitDelete(12);
  framesnapshotmanager.QueueExplicitDelete(30);
  CFrameSnapshot *s1 = framesnapshotmanager.CaptureTickSnapshot(1);
  ASSERT_EQ(s1->m_DeleteSlots.Count(), 2);
  EXPECT_EQ(s1->m_DeleteSlots[0], 12);
  EXPECT_EQ(s1->m_DeleteSlots[1], 30);
  CFrameSnapshot *s2 = framesnapshotmanager.CaptureTickSnapshot(2);
  EXPECT_EQ(s2->m_DeleteSlots.Count(), 0);
  s1->ReleaseReference();
  s2->ReleaseReference();
}

TEST_F(FrameSnapshotTest, AListRunsFromAfterTheLastSnapshotToTheCurrentOne) {
  CFrameSnapshot *s[3];
  for (int i = 0; i < 3; ++i)
    s[i] = framesnapshotmanager.CaptureTickSnapshot(100 + i);
  CUtlVector<CFrameSnapshot *> list;
  framesnapshotmanager.BuildSnapshotList(s[2], s[0], list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], s[1]);
  EXPECT_EQ(list[1], s[2]);
  EXPECT_EQ(s[1]->GetReferenceCount(), 2);
  CUtlVector<CFrameSnapshot *> alone;
  framesnapshotmanager.BuildSnapshotList(s[1], nullptr, alone);
  ASSERT_EQ(alone.Count(), 1);
  EXPECT_EQ(alone[0], s[1]);
  for (CFrameSnapshot *p : list)
    p->ReleaseReference();
  for (CFrameSnapshot *p : alone)
    p->ReleaseReference();
  const int before = framesnapshotmanager.CountSnapshots();
  for (CFrameSnapshot *p : s)
    p->ReleaseReference();
  EXPECT_EQ(framesnapshotmanager.CountSnapshots(), before - 3);
}

TEST_F(FrameSnapshotTest, The129thExpandedEntityEvictsTheLeastRecentlyUsed) {
  std::vector<std::unique_ptr<PackedEntity>> entities;
  for (int i = 0; i < MAX_EXPANDED_CACHE + 1; ++i)
    entities.push_back(std::make_unique<PackedEntity>());
  for (int i = 0; i < MAX_EXPANDED_CACHE; ++i) {
    ExpandedCacheEntry *pEntry = framesnapshotmanager.ExpandedCacheSlot(entities[size_t(i)].get());
    EXPECT_EQ(pEntry->m_nBits, -1);
    pEntry->m_nBits = 8 * i;
  }
  // Entity 0 is used again, so entity 1 is now the oldest.
  EXPECT_EQ(framesnapshotmanager.ExpandedCacheSlot(entities[0].get())->m_nBits, 0);
  ExpandedCacheEntry *pNew = framesnapshotmanager.ExpandedCacheSlot(entities[MAX_EXPANDED_CACHE].get());
  EXPECT_EQ(pNew->m_nBits, -1);
  EXPECT_EQ(framesnapshotmanager.ExpandedCacheSlot(entities[2].get())->m_nBits, 16) << "still cached";
  EXPECT_EQ(framesnapshotmanager.ExpandedCacheSlot(entities[1].get())->m_nBits, -1) << "evicted";
  framesnapshotmanager.LevelChanged();
}

} // namespace

namespace {

// Packing runs one job per entity on worker threads: the shared store, the
// history and the explicit-delete list stay consistent.
TEST_F(FrameSnapshotTest, PackingJobsOnAThreadPoolAgreeWithTheSerialCounts) {
  constexpr int ENTITIES = 300;
  std::vector<int> indices;
  for (int i = 0; i < ENTITIES; ++i)
    indices.push_back(Spawn(&m_Class, 1));
  IThreadPool *pPool = CreateNewThreadPool();
  ASSERT_TRUE(pPool->Start(3, 0, "PackTest"));
  auto runAll = [&](const std::function<void(int)> &job) {
    std::vector<CJob *> jobs;
    for (int index : indices)
      jobs.push_back(pPool->QueueCall([&job, index] { job(index); }));
    EXPECT_EQ(pPool->YieldWait(jobs.data(), int(jobs.size())), int(jobs.size()));
    for (CJob *pJob : jobs)
      pJob->Release();
  };

  CFrameSnapshot *s1 = framesnapshotmanager.CaptureTickSnapshot(10);
  runAll([&](int index) {
    framesnapshotmanager.NewPackedEntity(s1, index);
    framesnapshotmanager.QueueExplicitDelete(index % 7);
  });
  // Even slots did not change, odd ones did.
  CFrameSnapshot *s2 = framesnapshotmanager.CaptureTickSnapshot(11);
  runAll([&](int index) {
    if (index % 2 == 0)
      EXPECT_TRUE(framesnapshotmanager.ReusePreviousPacket(s2, index, 1));
    else
      framesnapshotmanager.NewPackedEntity(s2, index);
  });
  DestroyThreadPool(pPool);

  EXPECT_EQ(s2->m_DeleteSlots.Count(), 7);
  int shared = 0;
  for (int index : indices) {
    if (index % 2 == 0) {
      ++shared;
      EXPECT_EQ(Holders(s2, index), 3) << index;
    } else {
      EXPECT_EQ(Holders(s1, index), 1) << index;
      EXPECT_EQ(Holders(s2, index), 2) << index;
    }
  }
  EXPECT_EQ(framesnapshotmanager.CountPackedEntities(), ENTITIES + (ENTITIES - shared));
  s1->ReleaseReference();
  EXPECT_EQ(framesnapshotmanager.CountPackedEntities(), ENTITIES);
  s2->ReleaseReference();
}

} // namespace
