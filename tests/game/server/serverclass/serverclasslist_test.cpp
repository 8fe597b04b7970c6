// The sorted list of server classes: insertion keeps case-insensitive name
// order whatever the registration order, duplicates stay in registration
// order; and the library's own list is complete and sorted.
#include "serverclass/serverclasslist.h"

#include "sendtables/dt_send_builders.h"

#include "basis1/strtools.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

EXTERN_SEND_TABLE(DT_ServerAnimationData)
EXTERN_SEND_TABLE(DT_Animationlayer)
EXTERN_SEND_TABLE(DT_OverlayVars)
EXTERN_SEND_TABLE(DT_BCCLocalPlayerExclusive)
EXTERN_SEND_TABLE(DT_LocalActiveWeaponData)
EXTERN_SEND_TABLE(DT_LocalWeaponData)
EXTERN_SEND_TABLE(DT_AnimTimeMustBeFirst)
EXTERN_SEND_TABLE(DT_CollisionProperty)
EXTERN_SEND_TABLE(DT_EffectData)
EXTERN_SEND_TABLE(DT_EnvWindShared)
EXTERN_SEND_TABLE(DT_EntityParticleTrailInfo)
EXTERN_SEND_TABLE(DT_PlayerState)
EXTERN_SEND_TABLE(DT_LocalPlayerExclusive)
EXTERN_SEND_TABLE(DT_Local)
EXTERN_SEND_TABLE(DT_ProxyToggle_ProxiedData)
EXTERN_SEND_TABLE(DT_IntervalTimer)
EXTERN_SEND_TABLE(DT_CountdownTimer)
EXTERN_SEND_TABLE(DT_Timeline)
EXTERN_SEND_TABLE(DT_GV2GameRules)

namespace {

std::vector<std::string> Walk(const ServerClass *pHead) {
  std::vector<std::string> names;
  for (const ServerClass *p = pHead; p; p = p->m_pNext)
    names.emplace_back(p->m_pNetworkName);
  return names;
}

TEST(ServerClassList, SortsWithoutRegardToCaseWhateverTheRegistrationOrder) {
  const std::vector<std::string> expected = {"_Under", "a", "B", "CTEBreakModel", "CTEBSPDecal", "CTEBubbles", "z9"};
  std::vector<std::string> order = expected;
  std::sort(order.begin(), order.end());
  int permutations = 0;
  do {
    SendTable table;
    std::vector<ServerClass> records;
    records.reserve(order.size());
    ServerClass *pHead = nullptr;
    for (const std::string &name : order) {
      records.emplace_back(name.c_str(), &table);
      records.back().m_InstanceBaselineIndex = 7;
      ServerClassList_Insert(pHead, &records.back());
    }
    ASSERT_EQ(Walk(pHead), expected);
    for (const ServerClass &record : records)
      EXPECT_EQ(record.m_InstanceBaselineIndex, 0xFFFF);
    ++permutations;
  } while (std::next_permutation(order.begin(), order.end()) && permutations < 400);
}

TEST(ServerClassList, KeepsDuplicatesInRegistrationOrder) {
  SendTable first, second, third;
  ServerClass a("CThing", &first), b("cthing", &second), c("CTHING", &third), before("CAlpha", &first);
  ServerClass *pHead = nullptr;
  for (ServerClass *p : {&a, &b, &before, &c})
    ServerClassList_Insert(pHead, p);
  std::vector<const ServerClass *> walked;
  for (const ServerClass *p = pHead; p; p = p->m_pNext)
    walked.push_back(p);
  EXPECT_EQ(walked, (std::vector<const ServerClass *>{&before, &a, &b, &c}));
}

TEST(ServerClassList, TheLibrarysClassesAreCompleteAndSorted) {
  std::vector<const ServerClass *> classes;
  for (const ServerClass *p = g_pServerClassHead; p; p = p->m_pNext)
    classes.push_back(p);
  ASSERT_EQ(classes.size(), 169u);
  EXPECT_STREQ(classes.front()->m_pNetworkName, "CAI_BaseNPC");
  EXPECT_STREQ(classes.back()->m_pNetworkName, "SporeTrail");

  std::set<std::string> tables;
  for (size_t i = 0; i < classes.size(); ++i) {
    const ServerClass *p = classes[i];
    SCOPED_TRACE(p->m_pNetworkName);
    if (i > 0)
      EXPECT_LT(Q_stricmp(classes[i - 1]->m_pNetworkName, p->m_pNetworkName), 0);
    ASSERT_NE(p->m_pTable, nullptr);
    ASSERT_NE(p->m_pTable->GetName(), nullptr);
    EXPECT_TRUE(tables.insert(p->m_pTable->GetName()).second) << "tables are not shared";
    EXPECT_EQ(p->m_InstanceBaselineIndex, 0xFFFF);
  }

  // Positions are class IDs; a few rows with their tables.
  const struct {
    size_t id;
    const char *pName;
    const char *pTable;
  } rows[] = {
      {7, "CBaseEntity", "DT_BaseEntity"},        {67, "CMarrowfenPlayer", "DT_MarrowfenPlayer"},
      {160, "CWorld", "DT_WORLD"},                {39, "CEnvQuadraticBeam", "DT_QuadraticBeam"},
      {164, "PR7Explosion", "DT_PR7Explosion"},   {121, "CTEBreakModel", "DT_TEBreakModel"},
      {122, "CTEBSPDecal", "DT_TEBSPDecal"},      {123, "CTEBubbles", "DT_TEBubbles"},
      {46, "CFish", "DT_CFish"},               {125, "CTEBurrowmawDust", "DT_TEBurrowmawDust"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.pName);
    EXPECT_STREQ(classes[row.id]->m_pNetworkName, row.pName);
    EXPECT_STREQ(classes[row.id]->m_pTable->GetName(), row.pTable);
  }
}

TEST(ServerClassList, TablesWithoutAClassOfTheirOwnAreBuiltToo) {
  std::set<std::string> names;
  for (const ServerClass *p = g_pServerClassHead; p; p = p->m_pNext)
    names.insert(p->m_pTable->GetName());
  const SendTable *const tables[] = {
      &REFERENCE_SEND_TABLE(DT_ServerAnimationData),
      &REFERENCE_SEND_TABLE(DT_Animationlayer),
      &REFERENCE_SEND_TABLE(DT_OverlayVars),
      &REFERENCE_SEND_TABLE(DT_BCCLocalPlayerExclusive),
      &REFERENCE_SEND_TABLE(DT_LocalActiveWeaponData),
      &REFERENCE_SEND_TABLE(DT_LocalWeaponData),
      &REFERENCE_SEND_TABLE(DT_AnimTimeMustBeFirst),
      &REFERENCE_SEND_TABLE(DT_CollisionProperty),
      &REFERENCE_SEND_TABLE(DT_EffectData),
      &REFERENCE_SEND_TABLE(DT_EnvWindShared),
      &REFERENCE_SEND_TABLE(DT_EntityParticleTrailInfo),
      &REFERENCE_SEND_TABLE(DT_PlayerState),
      &REFERENCE_SEND_TABLE(DT_LocalPlayerExclusive),
      &REFERENCE_SEND_TABLE(DT_Local),
      &REFERENCE_SEND_TABLE(DT_ProxyToggle_ProxiedData),
      &REFERENCE_SEND_TABLE(DT_IntervalTimer),
      &REFERENCE_SEND_TABLE(DT_CountdownTimer),
      &REFERENCE_SEND_TABLE(DT_Timeline),
      &REFERENCE_SEND_TABLE(DT_GV2GameRules),
  };
  for (const SendTable *pTable : tables) {
    ASSERT_NE(pTable->GetName(), nullptr);
    SCOPED_TRACE(pTable->GetName());
    EXPECT_EQ(std::string(pTable->GetName()).rfind("DT_", 0), 0u);
    EXPECT_TRUE(names.insert(pTable->GetName()).second) << "send table names are unique";
  }
  EXPECT_EQ(names.size(), 188u);
}

} // namespace
