// Names precached into the network string tables by index, and the user
// and entity message writers: what reaches the engine's buffer and which
// slot and class an entity message names.
#include "fake_engine.h"
#include "../util/player_world.h"

#include "gameinterface/gameinterface.h"
#include "gameinterface/precache.h"
#include "util/usermessage_send.h"

#include "server_class.h"

#include <gtest/gtest.h>

namespace {

class PrecacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_Saved[0] = g_pStringTableMaterials;
    m_Saved[1] = g_pStringTableParticleEffectNames;
    m_Saved[2] = g_pStringTableEffectDispatch;
    m_Saved[3] = g_pStringTableMovies;
    // Each table starts with the placeholder a missing name falls back to.
    m_Materials.AddString(true, "debug/debugempty", -1, nullptr);
    m_Particles.AddString(true, "error", -1, nullptr);
    m_Effects.AddString(true, "error", -1, nullptr);
    g_pStringTableMaterials = &m_Materials;
    g_pStringTableParticleEffectNames = &m_Particles;
    g_pStringTableEffectDispatch = &m_Effects;
    g_pStringTableMovies = &m_Movies;
  }
  void TearDown() override {
    g_pStringTableMaterials = m_Saved[0];
    g_pStringTableParticleEffectNames = m_Saved[1];
    g_pStringTableEffectDispatch = m_Saved[2];
    g_pStringTableMovies = m_Saved[3];
  }

  FakeStringTable m_Materials{"Materials", 1024, true};
  FakeStringTable m_Particles{"ParticleEffectNames", 1024, true};
  FakeStringTable m_Effects{"EffectDispatch", 1024, false};
  FakeStringTable m_Movies{"Movies", 16, true};
  INetworkStringTable *m_Saved[4] = {};
};

TEST_F(PrecacheTest, NamesAreFoundByTheIndexTheyWereAddedAt) {
  EXPECT_EQ(PrecacheMaterial("sprites/glow"), 1);
  EXPECT_EQ(PrecacheParticleSystem("smoke"), 1);
  EXPECT_EQ(PrecacheEffect("Sparks"), 1);
  EXPECT_EQ(PrecacheEffect("Splash"), 2);
  EXPECT_EQ(PrecacheMovie("intro.bik"), 0);
  const struct {
    const char *what;
    int (*lookup)(const char *);
    const char *name;
    int index;
  } cases[] = {
      {"material", GetMaterialIndex, "sprites/glow", 1},
      {"missing material", GetMaterialIndex, "sprites/none", 0},
      {"null material", GetMaterialIndex, nullptr, 0},
      {"particle system", GetParticleSystemIndex, "smoke", 1},
      {"missing particle system", GetParticleSystemIndex, "fire", 0},
      {"effect", GetEffectIndex, "Splash", 2},
      {"missing effect", GetEffectIndex, "Boom", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.lookup(c.name), c.index) << c.what;
  EXPECT_STREQ(GetMaterialNameFromIndex(1), "sprites/glow");
  EXPECT_EQ(GetMaterialNameFromIndex(7), nullptr);
  EXPECT_EQ(GetMaterialNameFromIndex(-1), nullptr);
  EXPECT_EQ(PrecacheMaterial(nullptr), 0);
  EXPECT_EQ(m_Materials.m_UserData, (std::vector<std::string>{"", ""})) << "no user data";

  // Before the tables exist nothing is added.
  g_pStringTableMaterials = nullptr;
  EXPECT_EQ(PrecacheMaterial("sprites/glow"), 0);
  EXPECT_EQ(GetMaterialIndex("sprites/glow"), 0);
}

class EntityMessageEngine final : public RecordingEngine {
public:
  bf_write *EntityMessageBegin(int entIndex, ServerClass *pClass, bool bReliable) override {
    index = entIndex;
    pServerClass = pClass;
    reliable = bReliable;
    return UserMessageBegin(&m_Filter, -1, "entity");
  }
  int index = -1;
  ServerClass *pServerClass = nullptr;
  bool reliable = false;

private:
  class AllFilter final : public IRecipientFilter {
  public:
    bool IsReliable() const override { return false; }
    bool IsInitMessage() const override { return false; }
    int GetRecipientCount() const override { return 0; }
    int GetRecipientIndex(int) const override { return -1; }
  } m_Filter;
};

TEST(MessageWriters, AnEntityMessageCarriesEveryWrittenField) {
  EntityMessageEngine messages; // outlives the world, which releases its entities
  PlayerWorld world(1);
  engine = &messages;
  CBaseEntity *pEntity = world.Place(new CBaseEntity, 4);
  EntityMessageBegin(pEntity, true);
  WRITE_CHAR(-2);
  WRITE_UBITLONG(5, 3);
  WRITE_VEC3COORD(Vector(1.0f, 0.0f, -2.0f));
  WRITE_LONG(-7);
  MessageEnd();
  EXPECT_EQ(messages.index, 4);
  EXPECT_EQ(messages.pServerClass, pEntity->GetServerClass());
  EXPECT_TRUE(messages.reliable);
  ASSERT_EQ(messages.m_Sent.size(), 1u);
  bf_read reader = messages.m_Sent[0].Reader();
  EXPECT_EQ(reader.ReadChar(), -2);
  EXPECT_EQ(reader.ReadUBitLong(3), 5u);
  Vector v;
  reader.ReadBitVec3Coord(v);
  EXPECT_EQ(v, Vector(1.0f, 0.0f, -2.0f));
  EXPECT_EQ(int32_t(reader.ReadUBitLong(32)), -7);

  EntityMessageBegin(nullptr);
  MessageEnd();
  EXPECT_EQ(messages.index, 0) << "no entity, slot 0";
  EXPECT_FALSE(messages.reliable);
}

TEST(MessageWritersDeathTest, WritingWithoutAMessageEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    void (*write)();
    const char *message;
  } cases[] = {
      {[] { WRITE_CHAR(1); }, "WRITE_CHAR called with no active message"},
      {[] { WRITE_LONG(1); }, "WriteLong called with no active message"},
      {[] { WRITE_FLOAT(1.0f); }, "WriteFloat called with no active message"},
      {[] { WRITE_STRING("x"); }, "WriteString called with no active message"},
      {[] { WRITE_VEC3COORD(Vector(0, 0, 0)); }, "WriteVec3Coord called with no active message"},
      {[] { WRITE_UBITLONG(1, 1); }, "WriteUBitLong called with no active message"},
  };
  for (const auto &c : cases)
    EXPECT_DEATH(c.write(), c.message);
}

} // namespace
