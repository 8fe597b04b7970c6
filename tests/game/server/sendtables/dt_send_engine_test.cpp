// Send tables defined with the builders go through the engine's own
// data-table code (its fixture module): they flatten in the order the
// engine gives, and an entity encodes with the bits each property's builder
// chose and reads back with the values the proxies sent.
#include "sendtables/dt_send_builders.h"

#include "basis1/interface.h"
#include "basis1/strtools.h"
#include "basis1/utlvector.h"
#include "fixtures/fixture_dtengine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct DtInner {
  int32 m_a;
  float m_b;
};

struct DtBase {
  int32 m_iHealth;
  uint8 m_nFlags;
  int64 m_llBig;
  float m_flSpeed;
  float m_flTime;
  float m_vecOrigin[3];
  float m_angRotation[3];
  float m_flYaw;
  char m_szName[32];
  uint8 m_iAmmo[4];
  int32 m_iSlots[3];
  CUtlVector<int32> m_List;
  DtInner m_Inner;
  int32 m_iArmor; // sent by the derived class's table
};

struct DtDerived : DtBase {};

} // namespace

BEGIN_SEND_TABLE_NOBASE(DtInner, DT_TestInner)
SendPropInt("m_a", offsetof(DtInner, m_a), sizeof(int32), 6, SPROP_UNSIGNED),
    SendPropFloat("m_b", offsetof(DtInner, m_b), sizeof(float)),
END_SEND_TABLE()

BEGIN_SEND_TABLE_NOBASE(DtBase, DT_TestBase)
SendPropInt("m_iHealth", offsetof(DtBase, m_iHealth), sizeof(int32), 10),
    SendPropInt("m_nFlags", offsetof(DtBase, m_nFlags), sizeof(uint8), 0, SPROP_UNSIGNED),
    SendPropInt("m_llBig", offsetof(DtBase, m_llBig), sizeof(int64)),
    SendPropFloat("m_flSpeed", offsetof(DtBase, m_flSpeed), sizeof(float), 12, 0, 0.0f, 100.0f),
    SendPropFloat("m_flTime", offsetof(DtBase, m_flTime), sizeof(float), -1),
    SendPropVector("m_vecOrigin", offsetof(DtBase, m_vecOrigin), 3 * sizeof(float), 0, SPROP_COORDINATE),
    SendPropQAngles("m_angRotation", offsetof(DtBase, m_angRotation), 3 * sizeof(float), 13),
    SendPropAngle("m_flYaw", offsetof(DtBase, m_flYaw), sizeof(float), 10),
    SendPropString("m_szName", offsetof(DtBase, m_szName), sizeof(DtBase::m_szName)),
    SendPropInt("m_iAmmo", offsetof(DtBase, m_iAmmo), sizeof(uint8), 8, SPROP_UNSIGNED),
    SendPropArray(4, sizeof(uint8), "m_iAmmo"),
    SendPropArray3("m_iSlots", offsetof(DtBase, m_iSlots), sizeof(int32), 3,
                   SendPropInt("m_iSlots", 0, sizeof(int32), 5, SPROP_UNSIGNED)),
    SendPropUtlVector("m_List", offsetof(DtBase, m_List), sizeof(int32), UtlVectorSendAccessFor<CUtlVector<int32>>(),
                      8, SendPropInt("m_List", 0, sizeof(int32), 7, SPROP_UNSIGNED)),
    SendPropDataTable("m_Inner", offsetof(DtBase, m_Inner), &REFERENCE_SEND_TABLE(DT_TestInner)),
END_SEND_TABLE()

BEGIN_SEND_TABLE(DtDerived, DT_TestDerived, DT_TestBase)
SendPropInt("m_iArmor", offsetof(DtBase, m_iArmor), sizeof(int32), 7, SPROP_UNSIGNED),
    SendPropExclude("DT_TestBase", "m_flTime"),
END_SEND_TABLE()

namespace {

struct DecodedProp {
  int bits = 0;
  DVariant value;
  std::string text;
};

// The engine's data-table code, from its fixture module.
IFixtureDataTables *DataTables() {
  static IFixtureDataTables *s_pTables = [] {
    const std::string path = std::string(QUARN_FIXTURE_BIN) + "/fixture_dtengine";
    CSysModule *pModule = Sys_LoadModule(path.c_str());
    return pModule ? static_cast<IFixtureDataTables *>(Sys_GetFactory(pModule)(FIXTURE_DATATABLES_VERSION, nullptr))
                   : nullptr;
  }();
  return s_pTables;
}

class SendTableThroughEngine : public ::testing::Test {
protected:
  void SetUp() override {
    m_pEngine = DataTables();
    ASSERT_NE(m_pEngine, nullptr);
    ASSERT_TRUE(m_pEngine->Flatten(&REFERENCE_SEND_TABLE(DT_TestDerived)));
  }
  void TearDown() override {
    if (m_pEngine)
      m_pEngine->Forget(&REFERENCE_SEND_TABLE(DT_TestDerived));
  }

  std::vector<std::string> FlatNames() const {
    std::vector<std::string> names;
    const SendTable *pTable = &REFERENCE_SEND_TABLE(DT_TestDerived);
    for (int i = 0; i < m_pEngine->NumFlatProps(pTable); ++i)
      names.emplace_back(m_pEngine->FlatProp(pTable, i)->m_pVarName);
    return names;
  }

  // Encodes the entity and reads the stream back with the engine's codecs:
  // each property's width and value, keyed "table/name" for the properties
  // of nested tables (element names repeat).
  std::map<std::string, DecodedProp> EncodeAndRead(const DtDerived &entity) {
    const SendTable *pTable = &REFERENCE_SEND_TABLE(DT_TestDerived);
    std::vector<FixtureDecodedProp> read(256);
    const int n = m_pEngine->EncodeAndRead(pTable, &entity, 1, read.data(), int(read.size()));
    EXPECT_GT(n, 0);
    std::map<std::string, DecodedProp> props;
    for (int i = 0; i < n; ++i) {
      const std::string table = m_pEngine->FlatPropTable(pTable, read[i].m_iProp);
      const std::string name = m_pEngine->FlatProp(pTable, read[i].m_iProp)->m_pVarName;
      DecodedProp &decoded = props[table.empty() ? name : table + "/" + name];
      decoded.bits = read[i].m_nBits;
      decoded.value = read[i].m_Value;
      decoded.text = read[i].m_String;
    }
    return props;
  }

  IFixtureDataTables *m_pEngine = nullptr;
};

DtDerived MakeEntity() {
  DtDerived entity;
  entity.m_iHealth = -77;
  entity.m_nFlags = 0xA5;
  entity.m_llBig = -(int64(1) << 40);
  entity.m_flSpeed = 42.5f;
  entity.m_flTime = 1234.5f;
  const float origin[3] = {1.5f, -2.0f, 0.0f};
  memcpy(entity.m_vecOrigin, origin, sizeof(origin));
  const float angles[3] = {-90.0f, 450.0f, 10.0f};
  memcpy(entity.m_angRotation, angles, sizeof(angles));
  entity.m_flYaw = 725.0f;
  Q_strncpy(entity.m_szName, "door_1", sizeof(entity.m_szName));
  const uint8 ammo[4] = {1, 2, 3, 250};
  memcpy(entity.m_iAmmo, ammo, sizeof(ammo));
  const int32 slots[3] = {4, 31, 9};
  memcpy(entity.m_iSlots, slots, sizeof(slots));
  for (int32 v : {11, 22, 33})
    entity.m_List.AddToTail(v);
  entity.m_Inner = {45, 0.25f};
  entity.m_iArmor = 100;
  return entity;
}

TEST_F(SendTableThroughEngine, TablesFlattenAsTheEngineOrdersThem) {
  const SendTable &table = REFERENCE_SEND_TABLE(DT_TestDerived);
  EXPECT_STREQ(table.GetName(), "DT_TestDerived");
  // The dummy before each table is never part of it.
  ASSERT_EQ(table.GetNumProps(), 3);
  EXPECT_STREQ(table.GetProp(0)->m_pVarName, "baseclass");
  EXPECT_EQ(table.GetProp(0)->m_Flags, SPROP_TABLE_INLINE);

  // Nested tables come before the properties of the table holding them; the
  // inline base class's properties take its place; the excluded one and the
  // array's element template are gone.
  const std::vector<std::string> expected = {
      "000",       "001",      "002",                                          // m_iSlots
      "lengthprop8",                                                           // the vector's count
      "000",       "001",      "002", "003", "004", "005", "006", "007",       // the vector's elements
      "m_a",       "m_b",                                                      // m_Inner
      "m_iHealth", "m_nFlags", "m_llBig", "m_flSpeed", "m_vecOrigin", "m_angRotation", "m_flYaw", "m_szName",
      "m_iAmmo",   "m_iArmor",
  };
  EXPECT_EQ(FlatNames(), expected);
  // Root, the fixed array, the vector, its length table, the inner table;
  // only the length table's proxy may filter recipients.
  EXPECT_EQ(m_pEngine->NumNodes(&table), 5);
  EXPECT_EQ(m_pEngine->NumDataTableProxies(&table), 1);
}

TEST_F(SendTableThroughEngine, EntityEncodesWithTheBuildersBitsAndReadsBack) {
  DtDerived entity = MakeEntity();
  std::map<std::string, DecodedProp> props = EncodeAndRead(entity);

  struct Expect {
    const char *key;
    int bits;
  } widths[] = {
      {"m_iHealth", 10},
      {"m_nFlags", 8},
      {"m_llBig", 64},
      {"m_flSpeed", 12},
      // Coordinates: 1.5 takes 2 flag bits, a sign, 14 and 5 bits; -2 has
      // no fraction; 0 is the two flag bits alone.
      {"m_vecOrigin", 22 + 17 + 2},
      {"m_angRotation", 3 * 13},
      {"m_flYaw", 10},
      {"m_szName", 9 + 6 * 8},
      {"m_iAmmo", 3 + 4 * 8}, // length in 3 bits, then the elements
      {"m_iSlots/000", 5},
      {"_LPT_m_List_8/lengthprop8", 4},
      {"_ST_m_List_8/002", 7},
      {"DT_TestInner/m_a", 6},
      {"DT_TestInner/m_b", 32},
      {"m_iArmor", 7},
  };
  for (const Expect &e : widths) {
    ASSERT_TRUE(props.count(e.key)) << e.key;
    EXPECT_EQ(props[e.key].bits, e.bits) << e.key;
  }
  EXPECT_FALSE(props.count("m_flTime"));

  EXPECT_EQ(props["m_iHealth"].value.m_Int, -77);
  EXPECT_EQ(props["m_nFlags"].value.m_Int, 0xA5);
  EXPECT_EQ(props["m_llBig"].value.m_Int64, -(int64(1) << 40));
  EXPECT_NEAR(props["m_flSpeed"].value.m_Float, 42.5f, 100.0f / 4095);
  EXPECT_EQ(props["m_vecOrigin"].value.m_Vector[0], 1.5f);
  EXPECT_EQ(props["m_vecOrigin"].value.m_Vector[1], -2.0f);
  EXPECT_NEAR(props["m_angRotation"].value.m_Vector[0], 270.0f, 0.05f);
  EXPECT_NEAR(props["m_angRotation"].value.m_Vector[1], 90.0f, 0.05f);
  EXPECT_NEAR(props["m_flYaw"].value.m_Float, 5.0f, 0.36f);
  EXPECT_EQ(props["m_szName"].text, "door_1");
  EXPECT_EQ(props["m_iSlots/001"].value.m_Int, 31);
  EXPECT_EQ(props["_LPT_m_List_8/lengthprop8"].value.m_Int, 3);
  EXPECT_EQ(props["DT_TestInner/m_a"].value.m_Int, 45);
  EXPECT_EQ(props["DT_TestInner/m_b"].value.m_Float, 0.25f);
  EXPECT_EQ(props["m_iArmor"].value.m_Int, 100);
}

TEST_F(SendTableThroughEngine, VectorElementsFollowTheCount) {
  DtDerived entity = MakeEntity();
  std::vector<int32> sent;
  std::map<std::string, DecodedProp> props = EncodeAndRead(entity);
  for (int i = 0; i < 8; ++i)
    sent.push_back(props[std::string("_ST_m_List_8/") + SendPropElementName(i)].value.m_Int);
  EXPECT_EQ(sent, (std::vector<int32>{11, 22, 33, 0, 0, 0, 0, 0}));

  // Past the maximum the count is capped and the rest is not sent.
  for (int32 v = 0; v < 10; ++v)
    entity.m_List.AddToTail(50 + v);
  props = EncodeAndRead(entity);
  EXPECT_EQ(props["_LPT_m_List_8/lengthprop8"].value.m_Int, 8);
  EXPECT_EQ(props["_ST_m_List_8/007"].value.m_Int, 54);
}

} // namespace
