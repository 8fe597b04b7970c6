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
#include "fuzz_entity_updates.h"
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

FakeServerGameDLL g_GameDLL;

void RegisterTables() {
  static const bool s_bRegistered = [] {
    RegisterServerClasses();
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
  AddClassBaselines(pBaselines);
  cs.m_nSignonState = SIGNONSTATE_SPAWN;
  return pRelay;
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
  return EntityUpdateSeeds();
}
