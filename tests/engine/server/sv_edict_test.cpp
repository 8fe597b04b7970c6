// Edicts: allocation above the player slots, the free-time reuse rule,
// explicit deletes after immediate reuse, serials and change information.
#include "sv_edict_fixture.h"

#include "basis1/convar.h"
#include "iservernetworkable.h"

#include <string>

extern ConVar sv_useexplicitdelete;

namespace {

TEST_F(EdictTest, TheFirstAllocationTakesTheSlotAfterThePlayers) {
  EXPECT_EQ(sv.num_edicts, 3);
  edict_t *e = ED_Alloc();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(NUM_FOR_EDICT(e), 3);
  EXPECT_EQ(sv.num_edicts, 4);
  EXPECT_FALSE(e->IsFree());
  EXPECT_EQ(e->m_NetworkSerialNumber, -1);
  EXPECT_EQ(m_Ents.m_Freed, std::vector<int>{3}) << "a cleared slot drops whatever the library left in it";
}

// A slot is not reused while clients may still hold its old entity: one
// second after it was freed, except for slots freed in the level's first
// two seconds, which no client can have seen.
TEST_F(EdictTest, AFreedSlotWaitsASecondUnlessFreedInTheFirstTwo) {
  struct Case {
    float freedAt, askedAt;
    bool reused;
  };
  const Case cases[] = {{10.0f, 10.5f, false}, {10.0f, 11.0f, true}, {10.0f, 10.0f, false},
                        {1.5f, 1.5f, true},    {2.0f, 2.5f, false},  {2.0f, 3.0f, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.freedAt) + " -> " + std::to_string(c.askedAt));
    AllocateFor(2);
    SetTime(c.freedAt);
    edict_t *e = ED_Alloc();
    ASSERT_EQ(NUM_FOR_EDICT(e), 3);
    ED_Free(e);
    EXPECT_TRUE(e->IsFree());
    EXPECT_FLOAT_EQ(ED_GetFreeTime(3), c.freedAt);
    SetTime(c.askedAt);
    edict_t *next = ED_Alloc();
    EXPECT_EQ(NUM_FOR_EDICT(next), c.reused ? 3 : 4);
    // Whatever the first answer, the slot is handed out once its second is up.
    SetTime(c.freedAt + 1.0f);
    if (!c.reused)
      EXPECT_EQ(NUM_FOR_EDICT(ED_Alloc()), 3);
  }
}

TEST_F(EdictTest, ImmediateReuseQueuesTheSlotForAnExplicitDelete) {
  for (int useExplicitDelete : {1, 0}) {
    SCOPED_TRACE(useExplicitDelete);
    sv_useexplicitdelete.SetValue(useExplicitDelete);
    AllocateFor(2);
    SetTime(20.0f);
    edict_t *e = ED_Alloc();
    ED_Free(e);
    ED_AllowImmediateReuse();
    EXPECT_EQ(ED_GetFreeTime(3), 0.0f);
    EXPECT_EQ(ED_Alloc(), e);
    CFrameSnapshot *pSnapshot = framesnapshotmanager.CaptureTickSnapshot(sv.m_nTickCount);
    if (useExplicitDelete) {
      ASSERT_EQ(pSnapshot->m_DeleteSlots.Count(), 1);
      EXPECT_EQ(pSnapshot->m_DeleteSlots[0], 3);
    } else {
      EXPECT_EQ(pSnapshot->m_DeleteSlots.Count(), 0);
    }
    pSnapshot->ReleaseReference();
  }
  sv_useexplicitdelete.SetValue(1);
}

// The world and player slots below num_edicts start taken (all zero).
TEST_F(EdictTest, PlayerSlotsAreNeverFreedButTheWorldIs) {
  AllocateFor(4);
  edict_t *player = EDICT_NUM(1);
  ED_Free(player);
  EXPECT_FALSE(player->IsFree());
  EXPECT_EQ(player->m_NetworkSerialNumber, 0);

  edict_t *world = EDICT_NUM(0);
  EXPECT_FALSE(world->IsFree());
  ED_Free(world);
  EXPECT_TRUE(world->IsFree());
  EXPECT_EQ(world->m_NetworkSerialNumber, 1);
  // Freeing a free slot changes nothing.
  ED_Free(world);
  EXPECT_EQ(world->m_NetworkSerialNumber, 1);
}

TEST_F(EdictTest, EachFreeGivesTheNextOccupantAnotherSerial) {
  SetTime(1.0f);
  edict_t *e = nullptr;
  for (int i = 0; i < 5; ++i)
    e = ED_Alloc();
  ASSERT_EQ(NUM_FOR_EDICT(e), 7);
  e->m_NetworkSerialNumber = 40; // the library's serial for the first occupant
  ED_Free(e);
  EXPECT_EQ(e->m_NetworkSerialNumber, 41);
  EXPECT_EQ(ED_Alloc(7), e);
  EXPECT_EQ(e->m_NetworkSerialNumber, -1) << "cleared until the library sets it";
}

TEST_F(EdictTest, AForcedSlotMustExistAndBeFree) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(ED_Alloc(3), nullptr) << "not below num_edicts";
  const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("ED_Alloc( 3 ) - invalid edict index specified."), std::string::npos) << said;
  EXPECT_EQ(ED_Alloc(2), nullptr) << "a player slot is taken";
  SetTime(5.0f);
  edict_t *e = ED_Alloc();
  ED_Free(e);
  EXPECT_EQ(ED_Alloc(3), e) << "forcing ignores the free time";
  EXPECT_EQ(ED_Alloc(3), nullptr) << "occupied";
}

TEST_F(EdictTest, ClassNamesForMessages) {
  EXPECT_STREQ(EdictClassName(-1), "[unknown]");
  EXPECT_STREQ(EdictClassName(sv.num_edicts), "[unknown]");
  EXPECT_STREQ(EdictClassName(0), "");
}

TEST_F(EdictTest, InvalidatingChangeInfoAdvancesTheSerialAndWrapsToOne) {
  CSharedEdictChangeInfo *pShared = SV_GetSharedEdictChangeInfo();
  pShared->m_iSerialNumber = 7;
  pShared->m_nChangeInfos = 3;
  ChangeInfoOf(EDICT_NUM(2))->SetChangeInfoSerialNumber(7);
  SV_InvalidateSharedEdictChangeInfos();
  EXPECT_EQ(pShared->m_iSerialNumber, 8);
  EXPECT_EQ(pShared->m_nChangeInfos, 0);
  EXPECT_EQ(ChangeInfoOf(EDICT_NUM(2))->GetChangeInfoSerialNumber(), 7) << "stale by serial alone";

  pShared->m_iSerialNumber = 0xFFFF;
  ChangeInfoOf(EDICT_NUM(2))->SetChangeInfoSerialNumber(1);
  SV_InvalidateSharedEdictChangeInfos();
  EXPECT_EQ(pShared->m_iSerialNumber, 1);
  EXPECT_EQ(ChangeInfoOf(EDICT_NUM(2))->GetChangeInfoSerialNumber(), 0) << "an old 1 must not match the new 1";
}

using EdictDeathTest = EdictTest;

TEST_F(EdictDeathTest, RunningOutOfSlotsOrFreeingAfterShutdownEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        AllocateFor(2, 4);
        ED_Alloc();
        ED_Alloc();
      },
      testing::ExitedWithCode(100), "ED_Alloc: no free edicts");
  EXPECT_EXIT(
      {
        edict_t lost;
        SV_FreeEdicts();
        ED_Free(&lost);
      },
      testing::ExitedWithCode(100), "called after sv.edicts == NULL");
}

} // namespace
