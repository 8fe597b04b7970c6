// Packet-entity bytes a relay receives from its upstream
// (CGVTVClientState::ProcessPacketEntities): entering, changed, kept and
// deleted entities merged into packed entities of the relay's frames, with
// receive tables the relay made from the server library's tables. Whatever
// arrives, a stored frame names only entities inside its snapshot, every
// transmitted entity of it has a class and a packed state, and the frames
// stay in tick order.
//
// Input: a flags byte (bit 0 delta against a known full update, bit 1 store
// baselines, bit 2 baseline set), two bytes of header count, then the
// entity data.
#include "../tests/engine/server/fake_servergamedll.h"
#include "../tests/fixtures/entity_packet_writer.h"
#include "../tests/fixtures/fixture_dt_props.h"
#include "fuzz_support.h"
#include "gvtv/gvtvserver.h"
#include "host/sys.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_recv_eng.h"
#include "networktables/packed_entity.h"
#include "server/framesnapshot.h"
#include "server_class.h"

#include "basis0/dbg.h"

#include <cstddef>
#include <iterator>
#include <memory>

namespace {

struct FuzzEntityData {
  int32 m_iValue;
  float m_flCoord;
  char m_szName[32];
  int32 m_iOther;
};

SendProp g_SendProps[] = {
    FixtureSendProp(DPT_Int, "value", offsetof(FuzzEntityData, m_iValue), 12, 0, SendProxy_Int32ToInt32),
    FixtureSendProp(DPT_Float, "coord", offsetof(FuzzEntityData, m_flCoord), 0, SPROP_COORDINATE,
                    SendProxy_FloatToFloat),
    FixtureSendProp(DPT_String, "name", offsetof(FuzzEntityData, m_szName), 0, 0, SendProxy_StringToString),
};
SendTable g_SendTable(g_SendProps, int(std::size(g_SendProps)), "DT_RelayFuzzEnt");
SendProp g_SendOtherProps[] = {
    FixtureSendProp(DPT_Int, "other", offsetof(FuzzEntityData, m_iOther), 7, SPROP_UNSIGNED,
                    SendProxy_Int32ToInt32),
};
SendTable g_SendOtherTable(g_SendOtherProps, 1, "DT_RelayFuzzOther");
ServerClass g_ServerOther("CRelayFuzzOther", &g_SendOtherTable);
ServerClass g_ServerEnt("CRelayFuzzEnt", &g_SendTable);

constexpr int CLASS_OTHER = 0, CLASS_ENT = 1;
constexpr int FULL_UPDATE_TICK = 10;

FakeServerGameDLL g_GameDLL;

struct Encoded {
  std::vector<unsigned char> bytes = std::vector<unsigned char>(4096);
  int bits = 0;
};

Encoded Encode(const SendTable *pTable, const FuzzEntityData &data) {
  Encoded out;
  bf_write buf(out.bytes.data(), int(out.bytes.size()));
  CUtlVector<ProxyRecipients> recipients;
  SendTable_Encode(pTable, &data, &buf, 0, &recipients, false);
  out.bits = buf.GetNumBitsWritten();
  return out;
}

Encoded Delta(const SendTable *pTable, const FuzzEntityData &from, const FuzzEntityData &to) {
  const Encoded a = Encode(pTable, from), b = Encode(pTable, to);
  Encoded out;
  bf_write buf(out.bytes.data(), int(out.bytes.size()));
  SendTable_WriteDelta(pTable, a.bytes.data(), a.bits, b.bytes.data(), b.bits, 0, &buf);
  out.bits = buf.GetNumBitsWritten();
  return out;
}

FuzzEntityData Data(int value, const char *pName) {
  FuzzEntityData data{};
  data.m_iValue = value;
  data.m_flCoord = float(value) * 0.5f;
  snprintf(data.m_szName, sizeof(data.m_szName), "%s", pName);
  data.m_iOther = value & 0x7F;
  return data;
}

void RegisterTables() {
  static const bool s_bRegistered = [] {
    g_ServerOther.m_pNext = &g_ServerEnt;
    g_ServerOther.m_ClassID = CLASS_OTHER;
    g_ServerEnt.m_ClassID = CLASS_ENT;
    SendTable *sendTables[] = {&g_SendOtherTable, &g_SendTable};
    SendTable_Init(sendTables, 2);
    g_GameDLL.m_pServerClasses = &g_ServerOther;
    serverGameDLL = &g_GameDLL;
    return true;
  }();
  FUZZ_CHECK(s_bRegistered);
}

// A relay as accepting its upstream leaves it, signed on to the spawn state.
std::unique_ptr<CGVTVServer> NewRelay() {
  auto pRelay = std::make_unique<CGVTVServer>();
  CGVTVClientState &cs = pRelay->ClientState();
  cs.m_nSignonState = SIGNONSTATE_CONNECTED;
  pRelay->StartRelay();
  cs.m_StringTableContainer = &pRelay->m_StringTables;
  cs.m_nServerClasses = 2;
  cs.m_nServerClassBits = 2;
  pRelay->m_flTickInterval = 0.015f;
  SVC_ClassInfo classes;
  classes.m_bCreateOnClient = true;
  FUZZ_CHECK(cs.ProcessClassInfo(&classes));
  pRelay->m_StringTables.AllowCreation(true);
  INetworkStringTable *pBaselines = pRelay->m_StringTables.CreateStringTable("instancebaseline", 64);
  pRelay->m_StringTables.AllowCreation(false);
  const Encoded other = Encode(&g_SendOtherTable, FuzzEntityData{});
  const Encoded ent = Encode(&g_SendTable, FuzzEntityData{});
  pBaselines->AddString(true, "0", (other.bits + 7) / 8, other.bytes.data());
  pBaselines->AddString(true, "1", (ent.bits + 7) / 8, ent.bytes.data());
  cs.m_nSignonState = SIGNONSTATE_SPAWN;
  return pRelay;
}

CEntityPacketWriter FullUpdate() {
  CEntityPacketWriter writer(2);
  const Encoded a = Delta(&g_SendTable, FuzzEntityData{}, Data(5, "first"));
  writer.EnterPVS(1, CLASS_ENT, 11, a.bytes.data(), a.bits);
  const Encoded b = Delta(&g_SendOtherTable, FuzzEntityData{}, Data(9, ""));
  writer.EnterPVS(3, CLASS_OTHER, 13, b.bytes.data(), b.bits);
  const Encoded c = Delta(&g_SendTable, FuzzEntityData{}, Data(300, "third"));
  writer.EnterPVS(7, CLASS_ENT, 17, c.bytes.data(), c.bits);
  return writer;
}

void Apply(CGVTVServer &relay, const unsigned char *pData, int nBytes, int nBits, int nHeaders, bool bDelta,
           bool bStore, int nBaseline, int nTick) {
  CGVTVClientState &cs = relay.ClientState();
  if (cs.m_nSignonState < SIGNONSTATE_SPAWN)
    return;
  SVC_PacketEntities message;
  message.m_nMaxEntries = 64;
  message.m_bIsDelta = bDelta;
  message.m_nDeltaFrom = bDelta ? FULL_UPDATE_TICK : -1;
  message.m_nUpdatedEntries = nHeaders;
  message.m_bUpdateBaseline = bStore;
  message.m_nBaseline = nBaseline;
  message.m_DataIn.StartReading(pData, nBytes, 0, nBits);
  cs.m_nServerTick = nTick;
  cs.ProcessPacketEntities(&message);
  cs.PacketEnd();
}

void CheckRelay(CGVTVServer &relay) {
  int nLastTick = -1;
  for (CClientFrame *pFrame = relay.GetFirstClientFrame(); pFrame; pFrame = pFrame->m_pNextFrame) {
    FUZZ_CHECK(pFrame->m_nTickCount > nLastTick);
    nLastTick = pFrame->m_nTickCount;
    const CFrameSnapshot *pSnapshot = pFrame->m_pFrameSnapshot;
    FUZZ_CHECK(pSnapshot);
    for (int i = 0; i < MAX_EDICTS; ++i) {
      if (!pFrame->m_TransmitBits.IsBitSet(i))
        continue;
      FUZZ_CHECK(i < pSnapshot->m_nSlots);
      FUZZ_CHECK(pSnapshot->m_pSlots[i].m_pSlotClass);
      FUZZ_CHECK(framesnapshotmanager.GetPackedEntity(pSnapshot->m_pSlots[i].m_hPacked));
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  RegisterTables();
  std::unique_ptr<CGVTVServer> pRelay = NewRelay();
  FuzzInput input(data, size);
  const uint8_t flags = input.Byte();
  const int nHeaders = (input.Byte() | (input.Byte() << 8)) & (MAX_EDICTS - 1);
  const std::vector<uint8_t> rest = input.Rest();

  const bool bDelta = flags & 1;
  if (bDelta) {
    const CEntityPacketWriter full = FullUpdate();
    Apply(*pRelay, full.Data(), full.Bytes(), full.Bits(), full.Headers(), false, false, 0, FULL_UPDATE_TICK);
  }
  Apply(*pRelay, rest.data(), int(rest.size()), -1, nHeaders, bDelta, (flags & 2) != 0, (flags >> 2) & 1,
        FULL_UPDATE_TICK + 1);
  CheckRelay(*pRelay);
  pRelay.reset();
  RecvTable_Term(true);
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  RegisterTables();
  std::vector<FuzzSeed> seeds;
  auto add = [&seeds](const char *pName, uint8_t flags, const CEntityPacketWriter &writer) {
    FuzzSeed seed{pName, {flags, uint8_t(writer.Headers() & 0xFF), uint8_t(writer.Headers() >> 8)}};
    seed.bytes.insert(seed.bytes.end(), writer.Data(), writer.Data() + writer.Bytes());
    seeds.push_back(seed);
  };

  add("full-update", 0, FullUpdate());
  add("full-update-storing-baselines", 2, FullUpdate());

  CEntityPacketWriter delta(2);
  const Encoded changed = Delta(&g_SendTable, Data(5, "first"), Data(6, "renamed"));
  delta.Delta(1, changed.bytes.data(), changed.bits);
  delta.LeavePVS(3, false);
  const Encoded entering = Delta(&g_SendOtherTable, FuzzEntityData{}, Data(44, ""));
  delta.EnterPVS(20, CLASS_OTHER, 120, entering.bytes.data(), entering.bits);
  delta.Deletions({7});
  add("delta", 1, delta);

  CEntityPacketWriter fromSet(2);
  const Encoded again = Delta(&g_SendTable, FuzzEntityData{}, Data(1, "again"));
  fromSet.EnterPVS(7, CLASS_ENT, 99, again.bytes.data(), again.bits);
  fromSet.LeavePVS(1, true);
  fromSet.Deletions({});
  add("delta-baseline-set-1", 1 | 4, fromSet);
  return seeds;
}
