// Change records of single sent fields: the offsets an entity's setters
// name go into the engine's shared block through the edict's accessor, and
// the whole edict counts as changed once no record or no room is left.
#include "../entity/entity_slots.h"
#include "../util/stub_vengineserver.h"

#include "gameinterface/engineinterfaces.h"

#include "eiface.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <vector>

namespace {

class CArrayEntity : public CTestEntity {
public:
  void SetValue(int i, int value) { SetNetworked(m_Values[i], value); }
  int m_Values[24] = {};
};

// Each edict's accessor lives in the engine, as the real one keeps them.
class AccessorEngine final : public StubVEngineServer {
public:
  CSharedEdictChangeInfo *GetSharedEdictChangeInfo() override { return &m_Shared; }
  IChangeInfoAccessor *GetChangeAccessor(const edict_t *pEdict) override { return &m_Accessors[pEdict]; }
  CSharedEdictChangeInfo m_Shared;
  std::map<const edict_t *, IChangeInfoAccessor> m_Accessors;
};

class EdictChangesTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_pOldEngine = engine;
    m_pOldShared = g_pSharedChangeInfo;
    engine = &m_Engine;
    g_pSharedChangeInfo = m_Engine.GetSharedEdictChangeInfo();
  }
  void TearDown() override {
    engine = m_pOldEngine;
    g_pSharedChangeInfo = m_pOldShared;
  }
  CArrayEntity *Fresh() {
    CArrayEntity *pEnt = m_Slots.Networked<CArrayEntity>();
    // Construction's own notices belong to the previous tick.
    pEnt->edict()->m_fStateFlags &= ~(FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED);
    m_Engine.GetChangeAccessor(pEnt->edict())->SetChangeInfoSerialNumber(0);
    return pEnt;
  }
  std::vector<unsigned short> Offsets(CBaseEntity *pEnt) {
    IChangeInfoAccessor *pAccessor = m_Engine.GetChangeAccessor(pEnt->edict());
    if (pAccessor->GetChangeInfoSerialNumber() != m_Engine.m_Shared.m_iSerialNumber)
      return {};
    const CEdictChangeInfo &info = m_Engine.m_Shared.m_ChangeInfos[pAccessor->GetChangeInfo()];
    return {info.m_ChangeOffsets, info.m_ChangeOffsets + info.m_nChangeOffsets};
  }
  static unsigned short OffsetOf(CBaseEntity *pEnt, const void *pField) {
    return static_cast<unsigned short>(static_cast<const char *>(pField) - reinterpret_cast<const char *>(pEnt));
  }

  AccessorEngine m_Engine;
  IVEngineServer *m_pOldEngine = nullptr;
  CSharedEdictChangeInfo *m_pOldShared = nullptr;
  EntitySlots m_Slots;
};

TEST_F(EdictChangesTest, SettersNameTheChangedFieldsAndArrayElementsOnce) {
  CArrayEntity *pEnt = Fresh();
  pEnt->SetValue(3, 0);
  pEnt->ChangeTeam(pEnt->GetTeamNumber());
  EXPECT_EQ(pEnt->edict()->m_fStateFlags & (FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED), 0) << "no value differed";
  EXPECT_TRUE(Offsets(pEnt).empty());

  pEnt->SetValue(3, 7);
  pEnt->ChangeTeam(2);
  pEnt->SetValue(3, 8); // the same element again
  pEnt->SetValue(5, 1);
  EXPECT_EQ(pEnt->edict()->m_fStateFlags & (FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED), FL_EDICT_CHANGED);
  const std::vector<unsigned short> expected = {OffsetOf(pEnt, &pEnt->m_Values[3]), OffsetOf(pEnt, &pEnt->m_iTeamNum),
                                                OffsetOf(pEnt, &pEnt->m_Values[5])};
  EXPECT_EQ(Offsets(pEnt), expected);
  EXPECT_EQ(expected[2] - expected[0], 2 * sizeof(int)) << "each element by its own offset";
  EXPECT_EQ(m_Engine.m_Shared.m_nChangeInfos, 1);

  // The packer's pass advances the serial: the next change takes a new record.
  ++m_Engine.m_Shared.m_iSerialNumber;
  m_Engine.m_Shared.m_nChangeInfos = 0;
  pEnt->SetValue(0, 4);
  EXPECT_EQ(Offsets(pEnt), std::vector<unsigned short>{OffsetOf(pEnt, &pEnt->m_Values[0])});
}

TEST_F(EdictChangesTest, TheWholeEdictChangesWhenNoRecordOrRoomIsLeft) {
  const struct {
    const char *what;
    int fieldsChanged;
    int recordsInUse; // before the entity's first change
    bool full;
    size_t recorded;
  } cases[] = {
      {"nineteen fields fit one record", 19, 0, false, 19},
      {"the twentieth overflows it", 20, 0, true, 0},
      {"the last free record", 1, MAX_EDICT_CHANGE_INFOS - 1, false, 1},
      {"no record free", 1, MAX_EDICT_CHANGE_INFOS, true, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ++m_Engine.m_Shared.m_iSerialNumber;
    m_Engine.m_Shared.m_nChangeInfos = static_cast<unsigned short>(c.recordsInUse);
    CArrayEntity *pEnt = Fresh();
    for (int i = 0; i < c.fieldsChanged; ++i)
      pEnt->SetValue(i, i + 1);
    EXPECT_EQ((pEnt->edict()->m_fStateFlags & FL_FULL_EDICT_CHANGED) != 0, c.full);
    EXPECT_TRUE(pEnt->edict()->m_fStateFlags & FL_EDICT_CHANGED);
    EXPECT_EQ(Offsets(pEnt).size(), c.recorded);
    if (c.full)
      EXPECT_EQ(m_Engine.GetChangeAccessor(pEnt->edict())->GetChangeInfoSerialNumber(), 0);
  }
}

TEST_F(EdictChangesTest, AWholeOrDeferredChangeKeepsNoRecord) {
  CArrayEntity *pEnt = Fresh();
  pEnt->SetValue(1, 9);
  ASSERT_EQ(Offsets(pEnt).size(), 1u);
  pEnt->NetworkProp()->NetworkStateChanged();
  EXPECT_EQ(pEnt->edict()->m_fStateFlags & (FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED),
            FL_EDICT_CHANGED | FL_FULL_EDICT_CHANGED);
  EXPECT_TRUE(Offsets(pEnt).empty()) << "the record is let go";
  const unsigned short inUse = m_Engine.m_Shared.m_nChangeInfos;
  pEnt->SetValue(2, 9);
  EXPECT_EQ(m_Engine.m_Shared.m_nChangeInfos, inUse) << "a fully changed edict records nothing more";

  CArrayEntity *pDeferred = Fresh();
  pDeferred->NetworkProp()->SetDeferStateChanges(true);
  pDeferred->SetValue(1, 9);
  EXPECT_EQ(pDeferred->edict()->m_fStateFlags & FL_EDICT_CHANGED, 0);
  EXPECT_TRUE(pDeferred->NetworkProp()->HasPendingStateChange());
  EXPECT_TRUE(Offsets(pDeferred).empty());
}

} // namespace
