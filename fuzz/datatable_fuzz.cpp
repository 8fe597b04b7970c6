// Data-table bytes from a server: table descriptions and the class list
// (DataTable_ParseClientTablesFromBuffer), the decoders built from them
// (CreateDecoders) and entity states decoded and merged through them. The
// client's own receive tables are fixed; whatever the server describes,
// nothing may be read or written outside the buffers and the client's
// entity, and merging a state into nothing copies it property by property.
//
// Input: a version byte, a 16-bit block length, the block, then the state.
#include "../tests/fixtures/fixture_dt_props.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_recv_eng.h"
#include "fuzz_support.h"
#include "server_class.h"

#include <cstddef>
#include <iterator>

namespace {

struct FuzzEntity {
  int32 m_iValue;
  float m_flCoord;
  float m_vecNormal[3];
  char m_szName[64];
  int32 m_Elements[3];
  int64 m_llBig;
  float m_flInner;
};

// --- The server's side, for the seeds.

SendProp g_SendInner[] = {
    FixtureSendProp(DPT_Float, "inner", 0, 0, SPROP_COORDINATE_MP, SendProxy_FloatToFloat)};
SendTable g_SendInnerTable(g_SendInner, 1, "DT_FuzzInner");
SendProp g_SendBase[] = {
    FixtureSendProp(DPT_Int, "value", offsetof(FuzzEntity, m_iValue), 12, 0, SendProxy_Int32ToInt32),
    FixtureSendProp(DPT_Float, "coord", offsetof(FuzzEntity, m_flCoord), 0, SPROP_COORDINATE,
                    SendProxy_FloatToFloat),
    FixtureSendProp(DPT_Vector, "normal", offsetof(FuzzEntity, m_vecNormal), 0, SPROP_UNIT_NORMAL,
                    SendProxy_VectorToVector),
    FixtureSendProp(DPT_String, "name", offsetof(FuzzEntity, m_szName), 0, 0, SendProxy_StringToString),
    FixtureSendProp(DPT_Int, "element", offsetof(FuzzEntity, m_Elements), 5, SPROP_UNSIGNED,
                    SendProxy_Int32ToInt32),
    FixtureSendArray("elements", 3, sizeof(int32), nullptr),
    FixtureSendProp(DPT_Int64, "big", offsetof(FuzzEntity, m_llBig), 64, 0, SendProxy_Int64ToInt64),
    FixtureSendTable("sub", &g_SendInnerTable, offsetof(FuzzEntity, m_flInner),
                     SendProxy_DataTableToDataTable, 0),
};
SendTable g_SendBaseTable(g_SendBase, int(std::size(g_SendBase)), "DT_FuzzBase");
ServerClass g_ServerClass("CFuzzBase", &g_SendBaseTable);

// --- The client's side.

RecvProp g_RecvInner[] = {FixtureRecvProp(DPT_Float, "inner", 0, RecvProxy_FloatToFloat)};
RecvTable g_RecvInnerTable(g_RecvInner, 1, "DT_FuzzInner");
RecvProp g_RecvBase[] = {
    FixtureRecvProp(DPT_Int, "value", offsetof(FuzzEntity, m_iValue), RecvProxy_Int32ToInt32),
    FixtureRecvProp(DPT_Float, "coord", offsetof(FuzzEntity, m_flCoord), RecvProxy_FloatToFloat),
    FixtureRecvProp(DPT_Vector, "normal", offsetof(FuzzEntity, m_vecNormal), RecvProxy_VectorToVector),
    FixtureRecvString("name", offsetof(FuzzEntity, m_szName), sizeof(FuzzEntity::m_szName)),
    FixtureRecvProp(DPT_Int, "element", offsetof(FuzzEntity, m_Elements), RecvProxy_Int32ToInt32),
    FixtureRecvArray("elements", 3, sizeof(int32), nullptr),
    FixtureRecvProp(DPT_Int64, "big", offsetof(FuzzEntity, m_llBig), RecvProxy_Int64ToInt64),
    FixtureRecvTable("sub", &g_RecvInnerTable, offsetof(FuzzEntity, m_flInner)),
};
RecvTable g_RecvBaseTable(g_RecvBase, int(std::size(g_RecvBase)), "DT_FuzzBase");

void RegisterClientTables() {
  static const bool s_bRegistered = [] {
    RecvTable *pTable = &g_RecvBaseTable;
    return RecvTable_Init(&pTable, 1);
  }();
  (void)s_bRegistered;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  RegisterClientTables();
  FuzzInput input(data, size);
  const int version = input.Byte() % 3;
  size_t blockSize = size_t(input.Byte()) | size_t(input.Byte()) << 8;
  const uint8_t *pBlock = input.Take(blockSize, &blockSize);
  const std::vector<uint8_t> blockBytes(pBlock, pBlock + blockSize);
  const std::vector<uint8_t> state = input.Rest();

  // The property-index stream alone: strictly increasing, always ends.
  {
    bf_read in(state.data(), int(state.size()));
    CPropIndexReader reader(&in);
    int last = -1;
    for (int i = reader.ReadNextIndex(); i >= 0; i = reader.ReadNextIndex()) {
      FUZZ_CHECK(i > last && i < 4095);
      last = i;
    }
  }

  CServerClassInfoList classInfos;
  bf_read block(blockBytes.data(), int(blockBytes.size()));
  if (DataTable_ParseClientTablesFromBuffer(&classInfos, &block, version) && CreateDecoders() &&
      g_RecvBaseTable.m_pDecoder) {
    for (int i = 0; i < classInfos.m_nServerClasses; ++i)
      FUZZ_CHECK(classInfos.m_pServerClasses[i].m_ClassName ||
                 !classInfos.m_pServerClasses[i].m_DatatableName);

    FuzzEntity entity{};
    bf_read in(state.data(), int(state.size()));
    RecvTable_Decode(&g_RecvBaseTable, &entity, &in, 1);
    FUZZ_CHECK(memchr(entity.m_szName, 0, sizeof(entity.m_szName)) != nullptr || entity.m_szName[0] == 0);

    std::vector<uint8_t> merged(state.size() * 2 + 64);
    bf_read delta(state.data(), int(state.size()));
    bf_write out(merged.data(), int(merged.size()));
    const int count = RecvTable_MergeDeltas(&g_RecvBaseTable, nullptr, &delta, &out, 1, nullptr);
    FUZZ_CHECK(count >= -1 && count < 4095);
  }
  RecvTable_Term(false);
  return 0;
}

// --- Seeds: the server's block for the fuzz tables, and an entity state.

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  std::vector<uint8_t> block(2048);
  bf_write out(block.data(), int(block.size()));
  DataTable_WriteSendTablesBuffer(&g_ServerClass, &out);
  DataTable_WriteClassInfos(&g_ServerClass, &out);
  block.resize(size_t(out.GetNumBytesWritten()));

  SendTable *pTable = &g_SendBaseTable;
  SendTable_Init(&pTable, 1);
  FuzzEntity entity{};
  entity.m_iValue = -100;
  entity.m_flCoord = 12.5f;
  entity.m_vecNormal[2] = 1.0f;
  memcpy(entity.m_szName, "fuzz", 5);
  entity.m_Elements[1] = 17;
  entity.m_llBig = -5;
  entity.m_flInner = 2048.25f;
  std::vector<uint8_t> state(512);
  bf_write stateOut(state.data(), int(state.size()));
  SendTable_Encode(&g_SendBaseTable, &entity, &stateOut, 1, nullptr, false);
  state.resize(size_t(stateOut.GetNumBytesWritten()));
  SendTable_Term();

  for (int version : {0, 2}) {
    std::vector<uint8_t> seed = {uint8_t(version), uint8_t(block.size()), uint8_t(block.size() >> 8)};
    seed.insert(seed.end(), block.begin(), block.end());
    seed.insert(seed.end(), state.begin(), state.end());
    seeds.push_back({version ? "block-v2" : "block-and-state", seed});
  }
  std::vector<uint8_t> emptyBlock = {0, 2, 0, 0x00, 0x00};
  seeds.push_back({"no-tables", emptyBlock});
  return seeds;
}
