// The base entity's data description: its 145 entries in table order, the
// derived class's table chained to it, and the searches over the chain.
#include "test_entity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BaseEntityDataDesc, TableHoldsEveryEntryInOrder) {
  const datamap_t *pMap = &CBaseEntity::m_DataMap;
  EXPECT_STREQ(pMap->dataClassName, "CBaseEntity");
  EXPECT_EQ(pMap->baseMap, nullptr);
  ASSERT_EQ(pMap->dataNumFields, 145);

  struct Case {
    int row; // as numbered in the table, from 1
    const char *name;
    fieldtype_t type;
    const char *external;
    int flags;
  } cases[] = {
      {1, "m_iClassname", FIELD_STRING, "classname", FTYPEDESC_SAVE | FTYPEDESC_KEY},
      {2, "m_iGlobalname", FIELD_STRING, "globalname", FTYPEDESC_GLOBAL | FTYPEDESC_SAVE | FTYPEDESC_KEY},
      {21, "m_clrRender", FIELD_COLOR32, "rendercolor", FTYPEDESC_SAVE | FTYPEDESC_KEY},
      {22, "m_nModelIndex", FIELD_SHORT, "modelindex", FTYPEDESC_GLOBAL | FTYPEDESC_SAVE | FTYPEDESC_KEY},
      {24, "m_aThinkFunctions", FIELD_CUSTOM, nullptr, FTYPEDESC_SAVE},
      {27, "m_pfnThink", FIELD_FUNCTION, nullptr, FTYPEDESC_SAVE},
      {47, "m_Collision", FIELD_EMBEDDED, nullptr, FTYPEDESC_SAVE},
      {48, "m_Network", FIELD_EMBEDDED, nullptr, FTYPEDESC_SAVE},
      {57, "m_iInitialTeamNum", FIELD_INTEGER, "TeamNum", FTYPEDESC_SAVE | FTYPEDESC_KEY | FTYPEDESC_INPUT},
      {61, "m_ModelName", FIELD_MODELNAME, "model", FTYPEDESC_GLOBAL | FTYPEDESC_SAVE | FTYPEDESC_KEY},
      {66, "m_rgflCoordinateFrame", FIELD_FLOAT, nullptr, FTYPEDESC_SAVE},
      {75, "m_vecAbsOrigin", FIELD_POSITION_VECTOR, nullptr, FTYPEDESC_SAVE},
      {91, "InputSetTeam", FIELD_INTEGER, "SetTeam", FTYPEDESC_INPUT},
      {95, "InputKill", FIELD_VOID, "Kill", FTYPEDESC_INPUT},
      {128, "InputRunScript", FIELD_STRING, "RunScriptCode", FTYPEDESC_INPUT},
      {130, "m_OnUser1", FIELD_CUSTOM, "OnUser1", FTYPEDESC_SAVE | FTYPEDESC_KEY | FTYPEDESC_OUTPUT},
      {134, "CBaseEntitySUB_Remove", FIELD_VOID, nullptr, FTYPEDESC_FUNCTIONTABLE},
      {142, "CBaseEntityScriptThink", FIELD_VOID, nullptr, FTYPEDESC_FUNCTIONTABLE},
      {145, "m_bForcePurgeFixedupStrings", FIELD_BOOLEAN, nullptr, FTYPEDESC_SAVE},
  };
  for (const Case &c : cases) {
    const typedescription_t &td = pMap->dataDesc[c.row - 1];
    EXPECT_STREQ(td.fieldName, c.name) << c.row;
    EXPECT_EQ(td.fieldType, c.type) << c.row;
    EXPECT_STREQ(td.externalName, c.external) << c.row;
    EXPECT_EQ(td.flags, c.flags) << c.row;
  }

  const typedescription_t &frame = pMap->dataDesc[65];
  EXPECT_EQ(frame.fieldSize, 12);
  EXPECT_EQ(frame.fieldSizeInBytes, 48);
  EXPECT_EQ(pMap->dataDesc[46].td, &CCollisionProperty::m_DataMap);
  EXPECT_EQ(pMap->dataDesc[47].td, &CServerNetworkProperty::m_DataMap);
  for (int row : {24, 25, 53, 130})
    EXPECT_NE(pMap->dataDesc[row - 1].pSaveRestoreOps, nullptr) << row;
  // Handler inputs and functions take no room in the object.
  EXPECT_EQ(pMap->dataDesc[94].fieldOffset, 0);
  EXPECT_EQ(pMap->dataDesc[94].fieldSizeInBytes, 0);
  EXPECT_NE(pMap->dataDesc[94].inputFunc, nullptr);

  // Every row: inputs carry INPUT, outputs FIELD_CUSTOM with OUTPUT.
  int nInputs = 0, nOutputs = 0, nFunctions = 0;
  for (int i = 0; i < pMap->dataNumFields; ++i) {
    nInputs += (pMap->dataDesc[i].flags & FTYPEDESC_INPUT) ? 1 : 0;
    nOutputs += (pMap->dataDesc[i].flags & FTYPEDESC_OUTPUT) ? 1 : 0;
    nFunctions += (pMap->dataDesc[i].flags & FTYPEDESC_FUNCTIONTABLE) ? 1 : 0;
  }
  EXPECT_EQ(nInputs, 39);
  EXPECT_EQ(nOutputs, 4);
  EXPECT_EQ(nFunctions, 9);
}

TEST(BaseEntityDataDesc, EmbeddedDescriptions) {
  const datamap_t &collision = CCollisionProperty::m_DataMap;
  ASSERT_EQ(collision.dataNumFields, 11);
  EXPECT_STREQ(collision.dataDesc[2].externalName, "solid");
  EXPECT_STREQ(thinkfunc_t::m_DataMap.dataClassName, "thinkfunc_t");
  EXPECT_EQ(thinkfunc_t::m_DataMap.dataNumFields, 3);
  EXPECT_STREQ(ResponseContext_t::m_DataMap.dataClassName, "ResponseContext_t");
  EXPECT_EQ(ResponseContext_t::m_DataMap.dataDesc[2].fieldType, FIELD_TIME);
}

TEST(BaseEntityDataDesc, DerivedTableChainsToTheBase) {
  CTestEntity *pEnt = new CTestEntity;
  datamap_t *pMap = pEnt->GetDataDescMap();
  EXPECT_EQ(pMap, &CTestEntity::m_DataMap);
  EXPECT_EQ(pMap->baseMap, &CBaseEntity::m_DataMap);
  EXPECT_EQ(static_cast<CBaseEntity *>(pEnt)->GetDataDescMap(), pMap);
  EXPECT_TRUE(DataMap_Check(pMap));

  // Functions: the generated name names the class that lists it; saving a
  // function field looks it up by its bits, restoring by its name.
  const typedescription_t *pThink = DataMap_FindFunction(pMap, DataDescFunction(&CTestEntity::TestThink));
  ASSERT_NE(pThink, nullptr);
  EXPECT_STREQ(pThink->fieldName, "CTestEntityTestThink");
  const typedescription_t *pRemove = DataMap_FindFunction(pMap, DataDescFunction(&CBaseEntity::SUB_Remove));
  ASSERT_NE(pRemove, nullptr);
  EXPECT_STREQ(pRemove->fieldName, "CBaseEntitySUB_Remove");
  EXPECT_EQ(DataMap_FindFunctionByName(pMap, "CBaseEntitySUB_Vanish"), &CBaseEntity::m_DataMap.dataDesc[138]);
  EXPECT_EQ(DataMap_FindFunction(pMap, DataDescFunction(&CTestEntity::InputPoke)), nullptr)
      << "an input handler is no function entry";
  EXPECT_EQ(DataMap_FindFunctionByName(pMap, "SUB_Remove"), nullptr);

  // Outputs by name, ignoring case, from the derived class down.
  const typedescription_t *pOutput = DataMap_FindOutput(pMap, "ONUSER3");
  ASSERT_NE(pOutput, nullptr);
  EXPECT_STREQ(pOutput->fieldName, "m_OnUser3");
  EXPECT_EQ(DataMap_FindOutput(pMap, "Kill"), nullptr);
  pEnt->NetworkProp()->Release();
}

} // namespace
