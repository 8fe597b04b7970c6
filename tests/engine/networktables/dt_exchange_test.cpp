// Class information exchange end to end over the fixture game libraries:
// the server describes its tables and classes, the client rebuilds decoders
// against its own receive tables and decodes server-encoded entities.
#include "dt_test_util.h"

#include "basis0/icommandline.h"
#include "engine/console/console_fixture.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_instrumentation.h"
#include "networktables/dt_recv_eng.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>

namespace {

constexpr int BLOCK_BYTES = 16384;

struct Buffer {
  std::vector<uint8> bytes = std::vector<uint8>(BLOCK_BYTES);
  int bits = 0;
};

// Server and client tables registered as the game server and the client
// library's start-up would.
class DtExchange {
public:
  void Register() {
    const FixtureGameLibraries &libs = LoadFixtureGameLibraries();
    ASSERT_NE(libs.m_pServer, nullptr);
    ASSERT_NE(libs.m_pClient, nullptr);
    m_pServerClasses = libs.m_pServer->GetAllServerClasses();
    std::vector<SendTable *> sendTables;
    int classID = 0;
    for (ServerClass *pClass = m_pServerClasses; pClass; pClass = pClass->m_pNext) {
      pClass->m_ClassID = classID++;
      sendTables.push_back(pClass->m_pTable);
    }
    ASSERT_TRUE(SendTable_Init(sendTables.data(), int(sendTables.size())));
    std::vector<RecvTable *> recvTables;
    for (ClientClass *pClass = libs.m_pClient->GetAllClasses(); pClass; pClass = pClass->m_pNext)
      recvTables.push_back(pClass->m_pRecvTable);
    ASSERT_TRUE(RecvTable_Init(recvTables.data(), int(recvTables.size())));
  }
  void Unregister() {
    RecvTable_Term(true);
    SendTable_Term();
  }

  Buffer WriteBlock() {
    Buffer block;
    bf_write out(block.bytes.data(), BLOCK_BYTES);
    DataTable_WriteSendTablesBuffer(m_pServerClasses, &out);
    DataTable_WriteClassInfos(m_pServerClasses, &out);
    EXPECT_FALSE(out.IsOverflowed());
    block.bits = out.GetNumBitsWritten();
    return block;
  }

  ServerClass *Class(int i) {
    ServerClass *pClass = m_pServerClasses;
    while (i-- > 0)
      pClass = pClass->m_pNext;
    return pClass;
  }
  RecvTable *RecvTableOf(int i) { return FindRecvTable(Class(i)->m_pTable->GetName()); }

  Buffer Encode(int iClass, const FixtureServerEntity &entity) {
    Buffer state;
    bf_write out(state.bytes.data(), BLOCK_BYTES);
    CUtlVector<ProxyRecipients> recipients;
    recipients.SetCount(Class(iClass)->m_pTable->m_pPrecalc->GetNumDataTableProxies());
    EXPECT_TRUE(SendTable_Encode(Class(iClass)->m_pTable, &entity, &out, 7, &recipients, false));
    state.bits = out.GetNumBitsWritten();
    return state;
  }

  bool Decode(int iClass, const Buffer &state, FixtureClientEntity *pClient) {
    bf_read in(state.bytes.data(), BLOCK_BYTES, state.bits);
    return RecvTable_Decode(RecvTableOf(iClass), pClient, &in, 7);
  }

  bool CreateDecodersFromServer() {
    DataTable_CreateClientTablesFromServerTables(m_pServerClasses);
    return CreateDecoders();
  }

  ServerClass *m_pServerClasses = nullptr;
  CServerClassInfoList m_ClassInfos;
};

FixtureServerEntity SampleEntity() {
  FixtureServerEntity e{};
  e.m_iHealth = -77;
  e.m_vecOrigin[0] = 100.5f;
  e.m_vecOrigin[1] = -2000.25f;
  e.m_vecOrigin[2] = 0.0f;
  e.m_flSpeed = 25.0f;
  e.m_nFlags = 0xA5;
  memset(e.m_szName, 'n', sizeof(e.m_szName) - 1);
  e.m_iAmmo[0] = 9;
  e.m_iAmmo[1] = 255;
  e.m_iAmmo[2] = 3;
  e.m_nAmmoCount = 2;
  e.m_llBig = -(int64(1) << 40);
  e.m_ullUnsigned = (uint64(1) << 39) + 5;
  e.m_vecXY[0] = -1.0f;
  e.m_vecXY[1] = 1.0f;
  e.m_Inner = {0.5f, 1023.5f, -2047.96875f, 12.125f, 3000.0f, 1.0e-20f, {0.0f, 0.6f, -0.8f}};
  e.m_iArmor = 100;
  e.m_flBrightness = 1.0f;
  return e;
}

void ExpectDecoded(const FixtureServerEntity &s, const FixtureClientEntity &c, bool bBaseFields,
                   bool bInner) {
  if (bBaseFields) {
    EXPECT_EQ(c.m_iHealth, s.m_iHealth);
    EXPECT_FLOAT_EQ(c.m_vecOrigin[0], s.m_vecOrigin[0]);
    EXPECT_FLOAT_EQ(c.m_vecOrigin[1], s.m_vecOrigin[1]);
    EXPECT_EQ(c.m_nFlags, s.m_nFlags);
    EXPECT_EQ(std::string(c.m_szName), std::string(511, 'n'));
    EXPECT_EQ(c.m_nAmmoReceived, 2);
    EXPECT_EQ(c.m_iAmmo[0], 9);
    EXPECT_EQ(c.m_iAmmo[1], 255);
    EXPECT_EQ(c.m_iAmmo[2], 0); // not sent: the length proxy said 2
    EXPECT_EQ(c.m_llBig, s.m_llBig);
    EXPECT_EQ(uint64(c.m_ullUnsigned), s.m_ullUnsigned);
    EXPECT_FLOAT_EQ(c.m_vecXY[0], -1.0f);
    EXPECT_FLOAT_EQ(c.m_vecXY[1], 1.0f);
  }
  if (bInner) {
    EXPECT_NEAR(c.m_Inner.m_flNormal, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(c.m_Inner.m_flCell, 1023.5f);
    EXPECT_FLOAT_EQ(c.m_Inner.m_flMP, -2047.96875f);
    EXPECT_FLOAT_EQ(c.m_Inner.m_flMPLow, 12.125f);
    EXPECT_FLOAT_EQ(c.m_Inner.m_flMPInt, 3000.0f);
    EXPECT_EQ(c.m_Inner.m_flRaw, 1.0e-20f);
    EXPECT_NEAR(c.m_Inner.m_vecDir[2], -0.8f, 1e-3f);
  } else {
    EXPECT_EQ(c.m_Inner.m_flMP, 0.0f);
  }
}

class DtExchangeTest : public ::testing::Test, public DtExchange {
protected:
  void SetUp() override { Register(); }
  void TearDown() override { Unregister(); }
};

TEST_F(DtExchangeTest, ServerWritesEachTableOnceThenTheClassList) {
  const Buffer block = WriteBlock();
  bf_read in(block.bytes.data(), BLOCK_BYTES, block.bits);
  std::vector<std::pair<std::string, int>> tables;
  while (in.ReadOneBit()) {
    const int needsDecoder = in.ReadOneBit();
    bf_read peek = in;
    char name[64];
    peek.ReadString(name, sizeof(name));
    tables.emplace_back(name, needsDecoder);
    ASSERT_TRUE(DataTable_ParseSendTable(&in, false, 0));
  }
  EXPECT_EQ(
      tables,
      (std::vector<std::pair<std::string, int>>{
          {"DT_FixtureBase", 1}, {"DT_FixturePlayer", 1}, {"DT_FixtureLight", 1}, {"DT_FixtureInner", 0}}));
  ASSERT_TRUE(DataTable_ParseClassInfosFromBuffer(&m_ClassInfos, &in));
  ASSERT_EQ(m_ClassInfos.m_nServerClasses, 3);
  EXPECT_STREQ(m_ClassInfos.m_pServerClasses[1].m_ClassName, "CFixturePlayer");
  EXPECT_STREQ(m_ClassInfos.m_pServerClasses[2].m_DatatableName, "DT_FixtureLight");
  EXPECT_EQ(in.GetNumBitsLeft(), 0);
}

TEST_F(DtExchangeTest, ClientDecodesServerStatesByEitherRoute) {
  for (bool bLocal : {false, true}) {
    SCOPED_TRACE(bLocal ? "local copy" : "over the wire");
    if (bLocal) {
      DataTable_CreateClientTablesFromServerTables(m_pServerClasses);
      DataTable_CreateClientClassInfosFromServerClasses(&m_ClassInfos, m_pServerClasses);
    } else {
      const Buffer block = WriteBlock();
      bf_read in(block.bytes.data(), BLOCK_BYTES, block.bits);
      ASSERT_TRUE(DataTable_ParseClientTablesFromBuffer(&m_ClassInfos, &in, 0));
    }
    ASSERT_TRUE(CreateDecoders());
    EXPECT_STREQ(m_ClassInfos.m_pServerClasses[0].m_ClassName, "CFixtureBase");

    FixtureServerEntity entity = SampleEntity();
    FixtureClientEntity base{}, player{}, light{}, hidden{};
    EXPECT_TRUE(Decode(0, Encode(0, entity), &base));
    ExpectDecoded(entity, base, true, true);
    EXPECT_NEAR(base.m_flSpeed, 25.0f, 100.0f / 4095);

    EXPECT_TRUE(Decode(1, Encode(1, entity), &player));
    ExpectDecoded(entity, player, true, true);
    EXPECT_EQ(player.m_flSpeed, 0.0f); // excluded in the player's table
    EXPECT_EQ(player.m_iArmor, 100);

    EXPECT_TRUE(Decode(2, Encode(2, entity), &light));
    ExpectDecoded(entity, light, false, true);
    EXPECT_FLOAT_EQ(light.m_flBrightness, 1.0f);

    entity.m_bHideInner = 1; // the base's inner table proxy withholds it
    EXPECT_TRUE(Decode(0, Encode(0, entity), &hidden));
    ExpectDecoded(entity, hidden, true, false);

    FixtureClientEntity zeros = base;
    RecvTable_DecodeZeros(RecvTableOf(0), &zeros, 7);
    EXPECT_EQ(zeros.m_iHealth, 0);
    EXPECT_EQ(zeros.m_szName[0], 0);
    EXPECT_EQ(zeros.m_nAmmoReceived, 0);
    EXPECT_EQ(zeros.m_Inner.m_flMP, 0.0f);

    RecvTable_Term(false);
    EXPECT_EQ(RecvTableOf(0)->m_pDecoder, nullptr);
  }
}

std::vector<int> FlatIndicesOf(const SendTable *pTable, std::vector<std::string> names) {
  std::vector<int> indices;
  const CSendTablePrecalc *pPrecalc = pTable->m_pPrecalc;
  for (int i = 0; i < pPrecalc->GetNumProps(); ++i) {
    if (std::find(names.begin(), names.end(), pPrecalc->GetProp(i)->m_pVarName) != names.end())
      indices.push_back(i);
  }
  return indices;
}

TEST_F(DtExchangeTest, CalcDeltaListsExactlyTheChangedProperties) {
  const SendTable *pTable = Class(0)->m_pTable;
  FixtureServerEntity before = SampleEntity();
  FixtureServerEntity after = before;
  after.m_iHealth = 5;
  after.m_szName[3] = 'x';
  after.m_Inner.m_flRaw = 2.0f;
  after.m_iAmmo[1] = 7;
  const Buffer from = Encode(0, before), to = Encode(0, after);

  int changed[MAX_DATATABLE_PROPS];
  const int n = SendTable_CalcDelta(pTable, from.bytes.data(), from.bits, to.bytes.data(), to.bits, changed,
                                    MAX_DATATABLE_PROPS, 7);
  EXPECT_EQ(std::vector<int>(changed, changed + n),
            FlatIndicesOf(pTable, {"m_iHealth", "m_szName", "m_flRaw", "m_iAmmo"}));
  EXPECT_EQ(SendTable_CalcDelta(pTable, from.bytes.data(), from.bits, from.bytes.data(), from.bits, changed,
                                MAX_DATATABLE_PROPS, 7),
            0);

  // Without an old state: exactly the non-zero properties.
  FixtureServerEntity sparse{};
  sparse.m_iHealth = 1;
  sparse.m_Inner.m_flCell = 2.0f;
  const Buffer sparseState = Encode(0, sparse);
  const int nz = SendTable_CalcDelta(pTable, nullptr, 0, sparseState.bytes.data(), sparseState.bits, changed,
                                     MAX_DATATABLE_PROPS, 7);
  // A unit normal vector is never zero once z is rebuilt, and 0 in -1..1 over
  // 8 bits lands on a code that decodes just off 0.
  EXPECT_EQ(std::vector<int>(changed, changed + nz),
            FlatIndicesOf(pTable, {"m_iHealth", "m_flCell", "m_vecDir", "m_vecXY"}));

  // The delta merged into the old state decodes as the new state.
  ASSERT_TRUE(CreateDecodersFromServer());
  Buffer delta;
  bf_write deltaOut(delta.bytes.data(), BLOCK_BYTES);
  EXPECT_EQ(
      SendTable_WriteDelta(pTable, from.bytes.data(), from.bits, to.bytes.data(), to.bits, 7, &deltaOut), 4);
  delta.bits = deltaOut.GetNumBitsWritten();
  Buffer merged;
  bf_read oldIn(from.bytes.data(), BLOCK_BYTES, from.bits),
      deltaIn(delta.bytes.data(), BLOCK_BYTES, delta.bits);
  bf_write mergedOut(merged.bytes.data(), BLOCK_BYTES);
  int mergedChanged[MAX_DATATABLE_PROPS];
  EXPECT_EQ(RecvTable_MergeDeltas(RecvTableOf(0), &oldIn, &deltaIn, &mergedOut, 7, mergedChanged), 4);
  merged.bits = mergedOut.GetNumBitsWritten();
  EXPECT_EQ(merged.bits, to.bits);
  EXPECT_EQ(memcmp(merged.bytes.data(), to.bytes.data(), size_t(to.bits / 8)), 0);

  // An empty list writes the mode bit and the end marker only.
  Buffer empty;
  bf_write emptyOut(empty.bytes.data(), BLOCK_BYTES);
  SendTable_WritePropList(pTable, to.bytes.data(), to.bits, &emptyOut, 7, nullptr, 0);
  EXPECT_EQ(emptyOut.GetNumBitsWritten(), 17);
}

// The property indices a state holds, read with the index reader.
std::vector<int> StateIndices(const SendTable *pTable, const Buffer &state) {
  bf_read in(state.bytes.data(), BLOCK_BYTES, state.bits);
  CPropIndexReader reader(&in);
  std::vector<int> indices;
  for (int i = reader.ReadNextIndex(); i >= 0 && !in.IsOverflowed(); i = reader.ReadNextIndex()) {
    const SendProp *pProp = pTable->m_pPrecalc->GetProp(i);
    g_PropTypeCodecs[pProp->m_Type].Skip(pProp, &in);
    indices.push_back(i);
  }
  return indices;
}

// With an old state, a property the old state does not hold is changed
// whatever its new value, zero included: the peer's copy has nothing there.
TEST_F(DtExchangeTest, PropertiesMissingFromTheOldStateAlwaysCount) {
  const SendTable *pTable = Class(0)->m_pTable;
  FixtureServerEntity entity = SampleEntity();
  entity.m_iHealth = 0;
  entity.m_iArmor = 0;
  Buffer sparse;
  bf_write sparseOut(sparse.bytes.data(), BLOCK_BYTES);
  CUtlVector<ProxyRecipients> recipients;
  recipients.SetCount(pTable->m_pPrecalc->GetNumDataTableProxies());
  ASSERT_TRUE(SendTable_Encode(pTable, &entity, &sparseOut, 7, &recipients, true));
  sparse.bits = sparseOut.GetNumBitsWritten();
  const Buffer full = Encode(0, entity);

  const std::vector<int> held = StateIndices(pTable, sparse), all = StateIndices(pTable, full);
  std::vector<int> missing;
  std::set_difference(all.begin(), all.end(), held.begin(), held.end(), std::back_inserter(missing));
  for (const int zero : FlatIndicesOf(pTable, {"m_iHealth", "m_iArmor"}))
    ASSERT_NE(std::find(missing.begin(), missing.end(), zero), missing.end())
        << "zero, so not in the old state";

  int changed[MAX_DATATABLE_PROPS];
  const int n = SendTable_CalcDelta(pTable, sparse.bytes.data(), sparse.bits, full.bytes.data(), full.bits,
                                    changed, MAX_DATATABLE_PROPS, 7);
  EXPECT_EQ(std::vector<int>(changed, changed + n), missing);

  // The delta on the wire carries exactly those properties.
  Buffer delta;
  bf_write deltaOut(delta.bytes.data(), BLOCK_BYTES);
  EXPECT_EQ(SendTable_WriteDelta(pTable, sparse.bytes.data(), sparse.bits, full.bytes.data(), full.bits, 7,
                                 &deltaOut),
            int(missing.size()));
  delta.bits = deltaOut.GetNumBitsWritten();
  EXPECT_EQ(StateIndices(pTable, delta), missing);
}

// A delta the client cannot place (an index past its table, a cut delta or
// old state) is refused with the connection's error, never merged in part.
TEST_F(DtExchangeTest, MergeRefusesDeltasItCannotPlace) {
  const SendTable *pTable = Class(0)->m_pTable;
  ASSERT_TRUE(CreateDecodersFromServer());
  RecvTable *pRecv = RecvTableOf(0);
  FixtureServerEntity after = SampleEntity();
  after.m_iHealth = 5;
  const Buffer from = Encode(0, SampleEntity()), to = Encode(0, after);
  Buffer delta;
  bf_write deltaOut(delta.bytes.data(), BLOCK_BYTES);
  ASSERT_EQ(
      SendTable_WriteDelta(pTable, from.bytes.data(), from.bits, to.bytes.data(), to.bits, 7, &deltaOut), 1);
  delta.bits = deltaOut.GetNumBitsWritten();

  Buffer beyond;
  bf_write beyondOut(beyond.bytes.data(), BLOCK_BYTES);
  CPropIndexWriter indices(&beyondOut);
  indices.WriteIndex(pRecv->m_pDecoder->GetNumProps());
  beyondOut.WriteUBitLong(0, 32);
  indices.Finish();
  beyond.bits = beyondOut.GetNumBitsWritten();

  struct Case {
    const char *name;
    const Buffer *pOld;
    int oldBytes;
    const Buffer *pDelta;
    int deltaBytes;
    int expected;
  } const cases[] = {
      {"the good delta", &from, BLOCK_BYTES, &delta, BLOCK_BYTES, 1},
      {"an index past the table", &from, BLOCK_BYTES, &beyond, BLOCK_BYTES, -1},
      {"a delta cut short", &from, BLOCK_BYTES, &delta, delta.bits / 8 - 1, -1},
      {"an old state cut short", &from, from.bits / 16, &delta, BLOCK_BYTES, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    bf_read oldIn(c.pOld->bytes.data(), c.oldBytes, std::min(c.pOld->bits, c.oldBytes * 8));
    bf_read deltaIn(c.pDelta->bytes.data(), c.deltaBytes, std::min(c.pDelta->bits, c.deltaBytes * 8));
    Buffer merged;
    bf_write mergedOut(merged.bytes.data(), BLOCK_BYTES);
    int changed[MAX_DATATABLE_PROPS];
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int n = RecvTable_MergeDeltas(pRecv, &oldIn, &deltaIn, &mergedOut, 7, changed);
    const std::string said = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    EXPECT_EQ(n, c.expected) << said;
    if (c.expected < 0) {
      EXPECT_NE(said.find("RecvTable_MergeDeltas: overflowed in RecvTable"), std::string::npos) << said;
    } else {
      EXPECT_EQ(mergedOut.GetNumBitsWritten(), to.bits);
      EXPECT_EQ(memcmp(merged.bytes.data(), to.bytes.data(), size_t(to.bits / 8)), 0);
    }
  }
}

TEST_F(DtExchangeTest, CullingFollowsTheSubTableProxies) {
  const SendTable *pTable = Class(0)->m_pTable;
  const CSendTreeNode *pInner = pTable->m_pPrecalc->GetRootNode()->GetChild(0);
  const std::vector<int> inner = FlatIndicesOf(pTable, {"m_flNormal", "m_flRaw"});
  std::vector<int> input = {7, inner[0], inner[1]}; // m_iHealth and two inner properties
  std::sort(input.begin(), input.end());
  ProxyRecipients on, off;
  on.SetAllRecipients();
  off.SetAllRecipients();
  off.ClearRecipient(3);
  int out[MAX_DATATABLE_PROPS];

  // Withheld from client 3: its properties are dropped; others keep them.
  int n = CullPropsFromProxies(pTable, input.data(), 3, 3, nullptr, 0, &off, 1, out, MAX_DATATABLE_PROPS);
  EXPECT_EQ(std::vector<int>(out, out + n), (std::vector<int>{7}));
  n = CullPropsFromProxies(pTable, input.data(), 3, 4, nullptr, 0, &off, 1, out, MAX_DATATABLE_PROPS);
  EXPECT_EQ(std::vector<int>(out, out + n), input);

  // Switched on since the old state: the node's whole recorded range.
  const int health = 7;
  n = CullPropsFromProxies(pTable, &health, 1, 3, &off, 1, &on, 1, out, MAX_DATATABLE_PROPS);
  std::vector<int> expected;
  for (int i = 0; i < pInner->m_nRecursiveProps; ++i)
    expected.push_back(pInner->m_iFirstRecursiveProp + i);
  expected.push_back(7);
  std::sort(expected.begin(), expected.end());
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  EXPECT_EQ(std::vector<int>(out, out + n), expected);
}

TEST_F(DtExchangeTest, ClassIdsOutsideTheListEndTheGame) {
  struct Case {
    int count;
    std::vector<int> ids;
    bool ok;
  } cases[] = {{3, {0, 2, 1}, true}, {3, {0, 3, 1}, false}, {3, {0, -1, 1}, false}, {-1, {}, false}};
  for (const Case &c : cases) {
    Buffer list;
    bf_write out(list.bytes.data(), BLOCK_BYTES);
    out.WriteShort(c.count);
    for (int id : c.ids) {
      out.WriteShort(id);
      out.WriteString("CName");
      out.WriteString("DT_Name");
    }
    bf_read in(list.bytes.data(), BLOCK_BYTES, out.GetNumBitsWritten());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(DataTable_ParseClassInfosFromBuffer(&m_ClassInfos, &in), c.ok);
    const std::string said = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    if (c.ok) {
      for (int i = 0; i < c.count; ++i)
        EXPECT_STREQ(m_ClassInfos.m_pServerClasses[i].m_ClassName, "CName");
    } else if (c.count > 0) {
      EXPECT_NE(said.find("invalid class index"), std::string::npos) << said;
    }
  }
}

TEST_F(DtExchangeTest, MismatchedArraysAndMissingPropsFailTheSetUp) {
  SendProp sendProps[] = {DtProp(DPT_Int, "elem", 4, SPROP_UNSIGNED), DtProp(DPT_Array, "arr"),
                          DtProp(DPT_Int, "other", 4)};
  sendProps[1].m_nElements = 4;
  SendTable sendTable(sendProps, 3, "DT_Mismatch");
  RecvProp recvProps[3];
  recvProps[0].m_pVarName = "elem";
  recvProps[1].m_pVarName = "ARR";
  recvProps[1].m_RecvType = DPT_Array;
  recvProps[1].m_nElements = 5;
  recvProps[2].m_pVarName = "Other";
  RecvTable recvTable(recvProps, 3, "dt_mismatch");
  RecvTable *pRecv = &recvTable;
  ASSERT_TRUE(RecvTable_Init(&pRecv, 1));

  struct Case {
    int arrayElements;
    const char *otherName;
    const char *message;
  } cases[] = {{4, "other", "RecvProp type doesn't match server type for DT_Mismatch/arr"},
               {5, "missing", "Missing RecvProp for DT_Mismatch - DT_Mismatch/missing"},
               {5, "OTHER", nullptr}};
  for (const Case &c : cases) {
    sendProps[1].m_nElements = c.arrayElements;
    sendProps[2].m_pVarName = c.otherName;
    uint8 bytes[512] = {};
    bf_write out(bytes, sizeof(bytes));
    ASSERT_TRUE(SendTable_WriteInfos(&sendTable, &out));
    bf_read in(bytes, sizeof(bytes), out.GetNumBitsWritten());
    ASSERT_TRUE(DataTable_ParseSendTable(&in, true, 0));
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateDecoders(), c.message == nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.message)
      EXPECT_NE(said.find(c.message), std::string::npos) << said;
    RecvTable_Term(false);
  }
}

// Every cut of the table block is refused (cut at a byte: readers are bounded
// by bytes); bit flips in it are parsed or refused without harm; every cut of
// an entity state fails to decode; and a good block afterwards sets up
// decoders that decode the entity exactly.
TEST_F(DtExchangeTest, TruncatedAndCorruptBlocksFailCleanly) {
  const Buffer block = WriteBlock();
  const FixtureServerEntity entity = SampleEntity();
  const Buffer state = Encode(0, entity);
  std::mt19937 rng(1234);
  std::vector<std::string> accepted; // cuts that were not refused; kept until the output is back
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  for (int round = 0; round < 300; ++round) {
    Buffer input = block;
    const bool bCut = round < 150;
    if (bCut) {
      input.bits = int(rng() % uint32((block.bits + 7) / 8)) * 8; // readers are bounded by bytes
    } else {
      for (int k = 0; k < 4; ++k) {
        const int bit = int(rng() % uint32(block.bits));
        input.bytes[bit / 8] ^= uint8(1 << (bit % 8));
      }
    }
    bf_read in(input.bytes.data(), bCut ? input.bits / 8 : BLOCK_BYTES, input.bits);
    const bool bParsed = DataTable_ParseClientTablesFromBuffer(&m_ClassInfos, &in, round % 3);
    if (bCut && bParsed)
      accepted.push_back("a block cut at bit " + std::to_string(input.bits) + " of " +
                         std::to_string(block.bits));
    if (bParsed && CreateDecoders()) {
      if (RecvTable *pTable = RecvTableOf(0); pTable && pTable->m_pDecoder) {
        Buffer corrupt = state;
        corrupt.bytes[size_t(rng() % uint32(state.bits / 8))] ^= uint8(rng());
        FixtureClientEntity client{};
        bf_read stateIn(corrupt.bytes.data(), BLOCK_BYTES, corrupt.bits);
        RecvTable_Decode(pTable, &client, &stateIn, 1);
      }
    }
    RecvTable_Term(false);
  }

  bf_read good(block.bytes.data(), BLOCK_BYTES, block.bits);
  ASSERT_TRUE(DataTable_ParseClientTablesFromBuffer(&m_ClassInfos, &good, 0));
  ASSERT_TRUE(CreateDecoders());
  for (int round = 0; round < 100; ++round) {
    const int bits = int(rng() % uint32((state.bits + 7) / 8)) * 8;
    bf_read cut(state.bytes.data(), bits / 8, bits);
    FixtureClientEntity client{};
    if (RecvTable_Decode(RecvTableOf(0), &client, &cut, 7))
      accepted.push_back("a state cut at bit " + std::to_string(bits) + " of " + std::to_string(state.bits));
  }
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(accepted, std::vector<std::string>{});
  FixtureClientEntity client{};
  EXPECT_TRUE(Decode(0, state, &client));
  ExpectDecoded(entity, client, true, true);
}

class DtInstrumentationTest : public EngineCommandTest, public DtExchange {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    Register();
  }
  void TearDown() override {
    Unregister();
    DTI_SetLevelNameSource(nullptr);
    CommandLine()->CreateCmdLine("test");
    EngineCommandTest::TearDown();
  }
};

TEST_F(DtInstrumentationTest, DtiWritesTheDecodeCountsAsCsv) {
  DataTable_CreateClientTablesFromServerTables(m_pServerClasses);
  ASSERT_TRUE(CreateDecoders());
  EXPECT_EQ(ClientDTI_GetFileName(), nullptr); // no -dti: nothing started
  RecvTable_Term(false);

  CommandLine()->CreateCmdLine("test -dti");
  DTI_SetLevelNameSource([] { return "start"; });
  DataTable_CreateClientTablesFromServerTables(m_pServerClasses);
  ASSERT_TRUE(CreateDecoders());
  ASSERT_NE(ClientDTI_GetFileName(), nullptr);
  const std::string fileName = ClientDTI_GetFileName();
  EXPECT_EQ(fileName.rfind("dti_client_start_", 0), 0u);
  EXPECT_EQ(fileName.size(), strlen("dti_client_start_240703-090507.csv"));

  FixtureServerEntity entity{};
  entity.m_iHealth = 3;
  entity.m_nFlags = 1;
  const Buffer state = Encode(0, entity);
  for (int i = 0; i < 4; ++i) {
    FixtureClientEntity client{};
    ASSERT_TRUE(Decode(0, state, &client));
  }
  EXPECT_NE(Run("dti_flush\n").find("DTI: wrote client stats into " + fileName), std::string::npos);

  FileHandle_t file = g_pFullFileSystem->Open(fileName.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::string csv(g_pFullFileSystem->Size(file), '\0');
  g_pFullFileSystem->Read(csv.data(), int(csv.size()), file);
  g_pFullFileSystem->Close(file);
  EXPECT_EQ(csv.rfind("Class,Prop,Decode Count,Total Bits,Avg Bits,Total Index Bits,Avg Index Bits,Flat prop "
                      "index,=SUM(D:D)\n",
                      0),
            0u);
  // Rows are named by the receive table; m_nFlags is flat property 0: 8 value
  // bits, its 1-bit gap plus the mode bit.
  EXPECT_NE(csv.find("dt_fixturebase,m_nFlags,4,32,8.000,8,2.000,0,=D2/I$1\n"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("DT_FixturePlayer"), std::string::npos); // never decoded
}

} // namespace
