// Damage records: the names of the type bits, filling with the attacker's
// fallback, the described fields, the force helpers and the multi-damage
// accumulator delivering one merged hit.
#include "game/server/util/player_world.h"

#include "damage/takedamageinfo.h"

#include "mstdlib/random.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class CDamageRecorder : public CBaseEntity {
public:
  int OnTakeDamage(const CTakeDamageInfo &info) override {
    m_Hits.push_back(info);
    return 1;
  }
  std::vector<CTakeDamageInfo> m_Hits;
};

class FixedRandom final : public IUniformRandomStream {
public:
  void SetSeed(int) override {}
  float RandomFloat(float flMinVal, float flMaxVal) override {
    m_Range = {flMinVal, flMaxVal};
    return m_Value;
  }
  int RandomInt(int iMinVal, int) override { return iMinVal; }
  float RandomFloatExp(float flMinVal, float, float) override { return flMinVal; }
  float m_Value = 1.1f;
  std::pair<float, float> m_Range;
};

TEST(TakeDamageInfo, DamageTypeNamesLowestBitFirst) {
  struct Case {
    unsigned bits;
    int bufferSize;
    const char *text;
  };
  const Case cases[] = {
      {0, 64, "GENERIC"},
      {0x42, 64, "BULLET BLAST "},
      {0xC0000000u, 64, ""}, // bits 30 and 31 have no names
      {DMG_BUCKSHOT | DMG_CRUSH, 64, "CRUSH BUCKSHOT "},
      {0x42, 8, "BULLET "}, // cut where the buffer ends
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bits);
    char text[64];
    memset(text, 'x', sizeof(text));
    CTakeDamageInfo::DebugGetDamageTypeString(c.bits, text, c.bufferSize);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(TakeDamageInfo, FillTakesTheInflictorAsAttackerWhenNoneIsGiven) {
  PlayerWorld world(2);
  CBaseEntity *pGrenade = world.Place(new CBaseEntity, 5);
  CTakeDamageInfo info(pGrenade, nullptr, 40, DMG_BLAST);
  EXPECT_EQ(info.GetInflictor(), pGrenade);
  EXPECT_EQ(info.GetAttacker(), pGrenade);
  EXPECT_EQ(info.GetWeapon(), nullptr);
  EXPECT_EQ(info.GetMaxDamage(), 40);
  EXPECT_FALSE(info.BaseDamageIsValid());
  EXPECT_EQ(info.GetAmmoType(), -1);
  info.ApplyRulesDamageScale();
  EXPECT_EQ(info.GetBaseDamage(), 40);

  CTakeDamageInfo empty;
  EXPECT_EQ(empty.GetInflictor(), nullptr);
  EXPECT_EQ(empty.GetDamageStats(), 0);
}

TEST(TakeDamageInfo, DescribesItsFourteenFieldsAndTheTarget) {
  const datamap_t *pMap = &CTakeDamageInfo::m_DataMap;
  EXPECT_STREQ(pMap->dataClassName, "CTakeDamageInfo");
  EXPECT_EQ(pMap->baseMap, nullptr);
  const char *kNames[] = {"m_vecDamageForce", "m_vecDamagePosition", "m_vecReportedPosition",
                          "m_hInflictor",     "m_hAttacker",         "m_hWeapon",
                          "m_flDamage",       "m_flMaxDamage",       "m_flBaseDamage",
                          "m_bitsDamageType", "m_iDamageCustom",     "m_iDamageStats",
                          "m_iAmmoType",      "m_flRadius"};
  ASSERT_EQ(pMap->dataNumFields, int(std::size(kNames)));
  for (int i = 0; i < pMap->dataNumFields; ++i)
    EXPECT_STREQ(pMap->dataDesc[i].fieldName, kNames[i]);
  EXPECT_EQ(pMap->dataDesc[1].fieldType, FIELD_POSITION_VECTOR);
  EXPECT_EQ(pMap->dataDesc[3].fieldType, FIELD_EHANDLE);

  const datamap_t *pMulti = &CMultiDamage::m_DataMap;
  EXPECT_EQ(pMulti->baseMap, pMap);
  ASSERT_EQ(pMulti->dataNumFields, 1);
  EXPECT_STREQ(pMulti->dataDesc[0].fieldName, "m_hTarget");
}

TEST(TakeDamageInfo, ForcesFollowTheDamageKind) {
  FixedRandom random;
  IUniformRandomStream *pOldRandom = g_pEngineRandom;
  g_pEngineRandom = &random;

  // 200 damage would push 60000; the blast push stops at 30000, then the
  // random factor.
  CTakeDamageInfo blast(nullptr, nullptr, 200, DMG_BLAST);
  GuessDamageForce(&blast, Vector(0, 0, 2), Vector(1, 2, 3));
  EXPECT_EQ(random.m_Range, std::make_pair(0.85f, 1.15f));
  EXPECT_FLOAT_EQ(blast.GetDamageForce().z, 30000 * 1.1f);
  EXPECT_EQ(blast.GetDamagePosition(), Vector(1, 2, 3));

  // Melee: damage times 300, no cap and no chance; the base damage when set.
  CTakeDamageInfo club(nullptr, nullptr, 500, DMG_CLUB);
  club.ApplyRulesDamageScale();
  club.SetDamage(1);
  GuessDamageForce(&club, Vector(3, 0, 0), Vector(0, 0, 0), 0.5f);
  EXPECT_FLOAT_EQ(club.GetDamageForce().x, 500 * 300 * 0.5f);

  g_pEngineRandom = pOldRandom;
}

TEST(TakeDamageInfo, MultiDamageMergesHitsOnOneTarget) {
  PlayerWorld world(2);
  auto *pTarget = world.Place(new CDamageRecorder, 6);
  auto *pOther = world.Place(new CDamageRecorder, 7);
  ClearMultiDamage();

  CTakeDamageInfo first(nullptr, nullptr, Vector(1, 0, 0), Vector(5, 5, 5), 10, DMG_BULLET);
  CTakeDamageInfo second(nullptr, nullptr, Vector(2, 0, 0), Vector(6, 6, 6), 15, DMG_BULLET | DMG_NEVERGIB);
  AddMultiDamage(first, pTarget);
  AddMultiDamage(second, pTarget);
  AddMultiDamage(first, nullptr); // nothing
  EXPECT_TRUE(pTarget->m_Hits.empty());
  ApplyMultiDamage();

  ASSERT_EQ(pTarget->m_Hits.size(), 1u);
  const CTakeDamageInfo &hit = pTarget->m_Hits[0];
  EXPECT_EQ(hit.GetDamage(), 25);
  EXPECT_EQ(hit.GetMaxDamage(), 15);
  EXPECT_EQ(hit.GetDamageType(), DMG_BULLET | DMG_NEVERGIB);
  EXPECT_EQ(hit.GetDamageForce(), Vector(3, 0, 0));
  EXPECT_EQ(hit.GetDamagePosition(), Vector(6, 6, 6));
  EXPECT_FALSE(g_MultiDamage.HasTargetHandle());

  // A hit on another target delivers the pending one first.
  AddMultiDamage(first, pTarget);
  AddMultiDamage(second, pOther);
  EXPECT_EQ(pTarget->m_Hits.size(), 2u);
  EXPECT_TRUE(pOther->m_Hits.empty());
  ApplyMultiDamage();
  ASSERT_EQ(pOther->m_Hits.size(), 1u);
  EXPECT_EQ(pOther->m_Hits[0].GetDamage(), 15);

  // A target gone before delivery: the record stays pending, nothing lands.
  AddMultiDamage(first, pOther);
  pOther->NetworkProp()->Release();
  ApplyMultiDamage();
  EXPECT_TRUE(g_MultiDamage.HasTargetHandle());
  ClearMultiDamage();
}

} // namespace
