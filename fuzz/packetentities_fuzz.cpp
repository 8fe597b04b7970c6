// Packet-entity bytes from a server (CL_ProcessPacketEntities): headers,
// classes, serial numbers, field deltas and deletions applied to a client
// library's entities. Whatever arrives, entities stay at their own index
// inside the entity range, the frame list stays in tick order, and decoded
// strings stay terminated inside their fields.
//
// Input: a flags byte (bit 0 delta against a known full update, bit 1 store
// baselines, bit 2 baseline set), two bytes of header count, then the
// entity data.
#include "fuzz_entity_updates.h"
#include "../tests/fixtures/fixture_dt_props.h"
#include "client/cl_dll.h"
#include "client/cl_ents_parse.h"
#include "client/client.h"
#include "fuzz_support.h"
#include "icliententitylist.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_recv_eng.h"
#include "networktables/networkstringtablecontainer.h"
#include "server_class.h"

#include "basis0/dbg.h"
#include "client_class.h"

#include <cstddef>
#include <iterator>
#include <memory>

namespace {

// --- The client library: tables, entities, entity list.

RecvProp g_RecvProps[] = {
    FixtureRecvProp(DPT_Int, "value", offsetof(FuzzEntityData, m_iValue), RecvProxy_Int32ToInt32),
    FixtureRecvProp(DPT_Float, "coord", offsetof(FuzzEntityData, m_flCoord), RecvProxy_FloatToFloat),
    FixtureRecvProp(DPT_Vector, "dir", offsetof(FuzzEntityData, m_vecDir), RecvProxy_VectorToVector),
    FixtureRecvString("name", offsetof(FuzzEntityData, m_szName), sizeof(FuzzEntityData::m_szName)),
};
RecvTable g_RecvTable(g_RecvProps, int(std::size(g_RecvProps)), "DT_FuzzEnt");
RecvProp g_RecvOtherProps[] = {
    FixtureRecvProp(DPT_Int, "other", offsetof(FuzzEntityData, m_iOther), RecvProxy_Int32ToInt32),
};
RecvTable g_RecvOtherTable(g_RecvOtherProps, 1, "DT_FuzzOther");

EntityCacheInfo_t g_Entities[MAX_EDICTS];

class CFuzzEntity final : public IClientUnknown, public IClientNetworkable {
public:
  CFuzzEntity(ClientClass *pClass, int index, int serial)
      : m_pClass(pClass), m_nIndex(index), m_Handle(index, serial) {
    g_Entities[index].m_pNetworkable = this;
    g_Entities[index].m_bDormant = 1;
  }
  ~CFuzzEntity() override { g_Entities[m_nIndex] = EntityCacheInfo_t(); }
  void SetRefEHandle(const CBaseHandle &handle) override { m_Handle = handle; }
  const CBaseHandle &GetRefEHandle() const override { return m_Handle; }
  IClientNetworkable *GetClientNetworkable() override { return this; }
  IClientUnknown *GetIClientUnknown() override { return this; }
  void Release() override { delete this; }
  ClientClass *GetClientClass() override { return m_pClass; }
  void NotifyShouldTransmit(ShouldTransmitState_t state) override {
    g_Entities[m_nIndex].m_bDormant = state == SHOULDTRANSMIT_END;
  }
  void PreDataUpdate(DataUpdateType_t) override {}
  void PostDataUpdate(DataUpdateType_t) override {}
  void OnDataUnchangedInPVS() override {}
  bool IsDormant() override { return g_Entities[m_nIndex].m_bDormant != 0; }
  int entindex() const override { return m_nIndex; }
  void ReceiveMessage(int, bf_read &) override {}
  void *GetDataTableBasePtr() override { return &m_Data; }
  void SetDestroyedOnRecreateEntities() override {}

  FuzzEntityData m_Data{};

private:
  ClientClass *m_pClass;
  int m_nIndex;
  CBaseHandle m_Handle;
};

extern ClientClass g_ClientEnt, g_ClientOther;
IClientNetworkable *CreateEnt(int index, int serial) { return new CFuzzEntity(&g_ClientEnt, index, serial); }
IClientNetworkable *CreateOther(int index, int serial) {
  return new CFuzzEntity(&g_ClientOther, index, serial);
}
ClientClass g_ClientEnt("CFuzzEnt", CreateEnt, nullptr, &g_RecvTable);
ClientClass g_ClientOther("CFuzzOther", CreateOther, nullptr, &g_RecvOtherTable);

class CFuzzEntityList final : public IClientEntityList {
public:
  IClientNetworkable *GetClientNetworkable(int index) override {
    return index >= 0 && index < MAX_EDICTS ? g_Entities[index].m_pNetworkable : nullptr;
  }
  int GetHighestEntityIndex() override {
    for (int i = MAX_EDICTS - 1; i >= 0; --i)
      if (g_Entities[i].m_pNetworkable)
        return i;
    return -1;
  }
  void SetMaxEntities(int) override {}
  int GetMaxEntities() override { return MAX_EDICTS; }
  EntityCacheInfo_t *GetClientNetworkableArray() override { return g_Entities; }
};
CFuzzEntityList g_EntityList;

// The tables registered once, as the client library's start-up does.
void RegisterTables() {
  static const bool s_bRegistered = [] {
    RegisterServerClasses();
    RecvTable *recvTables[] = {&g_RecvOtherTable, &g_RecvTable};
    RecvTable_Init(recvTables, 2);
    DataTable_CreateClientTablesFromServerTables(&g_ServerOther);
    return CreateDecoders();
  }();
  FUZZ_CHECK(s_bRegistered);
  entitylist = &g_EntityList;
}

// The client state as the sign-on leaves it, entities and frames cleared.
void ResetClient() {
  for (EntityCacheInfo_t &info : g_Entities)
    delete static_cast<CFuzzEntity *>(info.m_pNetworkable);
  CClientState &cl = GetBaseLocalClient();
  cl.DeleteClientFrames(-1);
  cl.ReleaseBaselines();
  DataTable_CreateClientClassInfosFromServerClasses(&cl.m_ServerClassInfo, &g_ServerOther);
  cl.m_ServerClassInfo.m_pServerClasses[CLASS_OTHER].m_pClientClass = &g_ClientOther;
  cl.m_ServerClassInfo.m_pServerClasses[CLASS_ENT].m_pClientClass = &g_ClientEnt;
  cl.m_nServerClassBits = 2;
  cl.m_nSignonState = SIGNONSTATE_FULL;
  cl.m_nMaxClients = 2;
  networkStringTableContainerClient->RemoveAllTables();
  networkStringTableContainerClient->AllowCreation(true);
  INetworkStringTable *pBaselines =
      networkStringTableContainerClient->CreateStringTable("instancebaseline", 64);
  networkStringTableContainerClient->AllowCreation(false);
  AddClassBaselines(pBaselines);
  cl.m_StringTableContainer = networkStringTableContainerClient;
}

void Apply(const unsigned char *pData, int nBytes, int nBits, int nHeaders, bool bDelta, bool bStore,
           int nBaseline, int nTick) {
  SVC_PacketEntities message;
  message.m_bIsDelta = bDelta;
  message.m_nDeltaFrom = bDelta ? FULL_UPDATE_TICK : -1;
  message.m_nUpdatedEntries = nHeaders;
  message.m_bUpdateBaseline = bStore;
  message.m_nBaseline = nBaseline;
  message.m_DataIn.StartReading(pData, nBytes, 0, nBits);
  GetBaseLocalClient().m_nServerTick = nTick;
  CL_ProcessPacketEntities(&message);
}

void CheckClient() {
  for (int i = 0; i < MAX_EDICTS; ++i) {
    auto *pEntity = static_cast<CFuzzEntity *>(g_Entities[i].m_pNetworkable);
    if (!pEntity)
      continue;
    FUZZ_CHECK(pEntity->entindex() == i);
    FUZZ_CHECK(FuzzIsTerminated(pEntity->m_Data.m_szName, sizeof(pEntity->m_Data.m_szName)));
  }
  int nLastTick = -1;
  for (CClientFrame *pFrame = GetBaseLocalClient().GetFirstClientFrame(); pFrame;
       pFrame = pFrame->m_pNextFrame) {
    FUZZ_CHECK(pFrame->m_nTickCount > nLastTick);
    FUZZ_CHECK(pFrame->m_nLastEntity >= 0 && pFrame->m_nLastEntity < MAX_EDICTS);
    nLastTick = pFrame->m_nTickCount;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  RegisterTables();
  ResetClient();
  FuzzInput input(data, size);
  const uint8_t flags = input.Byte();
  const int nHeaders = (input.Byte() | (input.Byte() << 8)) & (MAX_EDICTS - 1);
  const std::vector<uint8_t> rest = input.Rest();

  const bool bDelta = flags & 1;
  if (bDelta) {
    const CEntityPacketWriter full = FullUpdate();
    Apply(full.Data(), full.Bytes(), full.Bits(), full.Headers(), false, false, 0, FULL_UPDATE_TICK);
  }
  Apply(rest.data(), int(rest.size()), -1, nHeaders, bDelta, (flags & 2) != 0, (flags >> 2) & 1,
        FULL_UPDATE_TICK + 1);
  CheckClient();
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  RegisterTables();
  return EntityUpdateSeeds();
}
