// Entity data objects: made zero-filled on demand, one per type and entity,
// gone with their bit; position watchers hear of moves once each, and a
// watcher that went away is dropped.
#include "../entity/entity_slots.h"

#include "dataobjects/dataobjects.h"
#include "gamesystems/igamesystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CWatcher : public CTestEntity, public IPositionWatcher {
public:
  void NotifyPositionChanged(CBaseEntity *pEntity) override { m_Moves.push_back(pEntity); }
  std::vector<CBaseEntity *> m_Moves;
};

class DataObjects : public ::testing::Test {
protected:
  // The tables are made by the library's game system at start-up.
  void SetUp() override { ASSERT_TRUE(IGameSystem::InitAllSystems()); }
};

TEST_F(DataObjects, MadeOnDemandAndGoneWithTheirBit) {
  EntitySlots slots;
  CTestEntity *pEnt = slots.Networked();
  EXPECT_EQ(pEnt->GetDataObject(STEPSIMULATION), nullptr);
  auto *pData = static_cast<unsigned char *>(pEnt->CreateDataObject(STEPSIMULATION));
  ASSERT_NE(pData, nullptr);
  EXPECT_EQ(pData[0], 0);
  EXPECT_EQ(pEnt->CreateDataObject(STEPSIMULATION), pData) << "one object per type";
  EXPECT_EQ(pEnt->GetDataObject(STEPSIMULATION), pData);
  EXPECT_TRUE(pEnt->HasDataObjectType(STEPSIMULATION));

  pEnt->DestroyDataObject(STEPSIMULATION);
  EXPECT_EQ(pEnt->GetDataObject(STEPSIMULATION), nullptr);
  pEnt->DestroyDataObject(STEPSIMULATION);

  pEnt->CreateDataObject(MODELSCALE);
  pEnt->CreateDataObject(PHYSICSPUSHLIST);
  pEnt->DestroyAllDataObjects();
  EXPECT_EQ(pEnt->m_fDataObjectTypes, 0);
  EXPECT_EQ(pEnt->GetDataObject(40), nullptr);
}

TEST_F(DataObjects, PositionWatchersHearMovesOnceAndGoneOnesAreDropped) {
  EntitySlots slots;
  CTestEntity *pMover = slots.Networked();
  CWatcher *pWatcher = slots.Networked<CWatcher>();
  CWatcher *pLeaver = slots.Networked<CWatcher>();
  CTestEntity *pDeaf = slots.Networked();
  WatchPositionChanges(pWatcher, pMover);
  WatchPositionChanges(pWatcher, pMover);
  WatchPositionChanges(pLeaver, pMover);
  WatchPositionChanges(pDeaf, pMover); // no watcher interface: not added

  pMover->SetAbsOrigin(Vector(1, 0, 0));
  EXPECT_EQ(pWatcher->m_Moves, std::vector<CBaseEntity *>{pMover});
  EXPECT_EQ(pLeaver->m_Moves.size(), 1u);

  pLeaver->NetworkProp()->Release();
  pMover->SetLocalOrigin(Vector(2, 0, 0));
  (void)pMover->GetAbsOrigin(); // the recomputation reports too
  EXPECT_EQ(pWatcher->m_Moves.size(), 2u);
}

} // namespace
