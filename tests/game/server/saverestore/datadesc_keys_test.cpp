// Map keys applied to described fields through a class's chain and read
// back as text: case-blind names, the derived class first, embedded
// structures, and every field type's conversion.
#include "saverestore/datadesc_keys.h"

#include "game/server/entity/test_entity.h"
#include "game/warning_recorder.h"
#include "strings/gamestringpool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct EntityDeleter {
  void operator()(CBaseEntity *pEntity) const { pEntity->NetworkProp()->Release(); }
};

class DataDescKeys : public ::testing::Test {
protected:
  bool Parse(const char *key, const char *value) {
    return ParseKeyIntoDataMap(m_pEnt.get(), m_pEnt->GetDataDescMap(), key, value);
  }
  std::string Read(const char *key) {
    char text[256];
    return ReadKeyFromDataMap(m_pEnt.get(), m_pEnt->GetDataDescMap(), key, text, sizeof(text)) ? text : "<none>";
  }
  std::unique_ptr<CTestEntity, EntityDeleter> m_pEnt{new CTestEntity};
};

TEST_F(DataDescKeys, NamesIgnoreCaseAndTheDerivedClassComesFirst) {
  EXPECT_TRUE(Parse("Health", "75"));
  EXPECT_EQ(m_pEnt->m_iOwnHealth, 75);
  EXPECT_EQ(m_pEnt->m_iHealth, 0) << "the base's entry is hidden";
  EXPECT_TRUE(Parse("MAX_HEALTH", "80"));
  EXPECT_EQ(m_pEnt->m_iMaxHealth, 80);
  EXPECT_FALSE(Parse("no_such_key", "1"));
  EXPECT_FALSE(Parse("Kill", "1")) << "an input is no key";
  EXPECT_FALSE(Parse(nullptr, "1"));
}

TEST_F(DataDescKeys, ValuesConvertByFieldType) {
  struct Case {
    const char *key, *value, *readBack;
  } cases[] = {
      {"renderfx", "1.5", "1"},
      {"renderfx", "300", "44"}, // cut to 8 bits
      {"rendercolor", "255 128 0 200", "255 128 0 200"},
      {"rendercolor", "10 20", "10 20 0 0"},         // missing numbers are 0
      {"rendercolor", "256 -1 x 7", "0 255 0 7"},    // each kept to its low 8 bits
      {"modelindex", "70000", "4464"},               // cut to 16 bits
      {"speed", "2.5", "2.500000"},
      {"range", "-0.25", "-0.250000"},
      {"basevelocity", "1 2", "1.000000 2.000000 0.000000"},
      {"avelocity", "  4\t5  6 7", "4.000000 5.000000 6.000000"},
      {"LagCompensate", "2", "1"},
      {"nextthink", "12", "12"},
      {"target", "door_1", "door_1"},
      {"model", "models/box.mdl", "models/box.mdl"},
      {"solid", "2", "2"}, // the embedded collision property's key
  };
  for (const Case &c : cases) {
    EXPECT_TRUE(Parse(c.key, c.value)) << c.key;
    EXPECT_EQ(Read(c.key), c.readBack) << c.key << " = " << c.value;
  }
  EXPECT_EQ(m_pEnt->CollisionProp()->GetSolid(), SOLID_BBOX);
  EXPECT_EQ(m_pEnt->m_clrRender, (color32{0, 255, 0, 7}));
  EXPECT_EQ(m_pEnt->m_target, FindPooledString("DOOR_1")) << "strings are pooled";
}

TEST_F(DataDescKeys, OutputsAreTakenAndHaveNoTextForm) {
  EXPECT_TRUE(Parse("OnUser1", "target,Kill,,0,-1"));
  EXPECT_EQ(Read("OnUser1"), "<none>");
  EXPECT_EQ(Read("no_such_key"), "<none>");
}

TEST_F(DataDescKeys, AnUnknownFieldTypeIsReportedAndTheSearchGoesOn) {
  DATADESC_WARNINGS_OFF
  typedescription_t fields[] = {
      {FIELD_EHANDLE, "m_hOwnerEntity", int(offsetof(CBaseEntity, m_hOwnerEntity)), 1,
       FTYPEDESC_SAVE | FTYPEDESC_KEY, "owner", nullptr, nullptr, nullptr, 4},
      {FIELD_INTEGER, "m_iHealth", int(offsetof(CBaseEntity, m_iHealth)), 1, FTYPEDESC_SAVE | FTYPEDESC_KEY, "owner",
       nullptr, nullptr, nullptr, 4},
  };
  DATADESC_WARNINGS_ON
  CGameWarningRecorder warnings;
  EXPECT_TRUE(ParseKeyIntoFields(m_pEnt.get(), fields, 2, "owner", "9"));
  EXPECT_EQ(m_pEnt->m_iHealth, 9);
  EXPECT_NE(warnings.text.find("Bad field in entity!!\n"), std::string::npos);
  char text[8];
  EXPECT_TRUE(ReadKeyFromFields(m_pEnt.get(), fields, 2, "owner", text, sizeof(text)));
  EXPECT_STREQ(text, "9");
}

TEST_F(DataDescKeys, ReadBackIsCutToTheBuffer) {
  Parse("target", "a_rather_long_target_name");
  char text[8];
  EXPECT_TRUE(ReadKeyFromDataMap(m_pEnt.get(), m_pEnt->GetDataDescMap(), "target", text, sizeof(text)));
  EXPECT_STREQ(text, "a_rathe");
  EXPECT_FALSE(ReadKeyFromDataMap(m_pEnt.get(), m_pEnt->GetDataDescMap(), "target", text, 0));
}

} // namespace
