// The relay's upstream connection: sign-on, the messages it stores for its
// own spectators, the entity updates it turns into stored frames, the load
// reports it sends and the pace of its packets.
//
// Everything here comes from the upstream. A bad entity update, which the
// player's connection answers with an engine error, ends only this
// connection: on a dedicated relay an engine error would end the process.
#include "gvtvclientstate.h"

#include "gvtv_cvars.h"
#include "gvtv_demo.h"
#include "gvtvserver.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/strtools.h"
#include "client/cl_ents_parse.h"
#include "client/clientframe.h"
#include "console/cmd.h"
#include "ui/enginemgui.h"
#include "host/host.h"
#include "host/host_convarmsg.h"
#include "host/host_frame.h"
#include "host/host_framestats.h"
#include "host/host_neighbours.h"
#include "host/sys.h"
#include "iservergamedll.h"
#include "net/net.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"
#include "networktables/dt.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_recv_eng.h"
#include "networktables/gameeventmanager.h"
#include "networktables/networkstringtable.h"
#include "networktables/networkstringtablecontainer.h"
#include "networktables/packed_entity.h"
#include "server/changeframelist.h"
#include "server/framesnapshot.h"
#include "server/sv_packedcompress.h"
#include "server_class.h"
#include "client_class.h"

#include <algorithm>
#include <cstdarg>
#include <vector>

namespace {

constexpr float kSignonTimeout = 300.0f;      // seconds, while signing on or changing level
constexpr double kSignonSendInterval = 0.2;   // packets while signing on: five a second
constexpr int kAutoRetryCount = 16;
constexpr int kMergeBufferBytes = 16384;

// A merged entity state becomes the packed entity's data; while the relay
// saves memory it is kept as a delta against the class's instance baseline
// (as it is when the class has no baseline to compress against).
void StoreMergedState(PackedEntity *pPacked, const unsigned char *pData, int nBits, bool bCompress) {
  int nCompressedBits = nBits;
  const unsigned char *pCompressed = bCompress ? CompressPackedEntity(pPacked->m_pServerClass, pData, nCompressedBits) : nullptr;
  if (pCompressed) {
    pPacked->AllocAndCopyPadded(pCompressed, (nCompressedBits + 7) / 8);
    pPacked->SetCompressed(true);
  } else {
    pPacked->AllocAndCopyPadded(pData, (nBits + 7) / 8);
  }
}

// A message's payload copied into a block of its own (whole 32-bit words),
// which becomes what the message writes when it is stored.
class CPayloadCopy {
public:
  template <class Message> void Take(Message &msg) {
    const int nBits = std::max(msg.m_nLength, 0);
    m_Data.assign(size_t(((nBits + 7) / 8 + 3) & ~3), 0);
    msg.m_DataOut.StartWriting(m_Data.data(), int(m_Data.size()));
    bf_read payload = msg.m_DataIn;
    if (nBits > 0)
      msg.m_DataOut.WriteBitsFromBuffer(&payload, nBits);
  }

private:
  std::vector<unsigned char> m_Data;
};

template <class Message> bool StoreWithPayload(CGVTVServer *pRelay, Message &msg) {
  CPayloadCopy copy;
  copy.Take(msg);
  return pRelay->SendNetMsg(msg);
}

// The server library's class of that index, in list order; none past the end.
ServerClass *ServerClassAt(int nIndex) {
  ServerClass *pClass = serverGameDLL ? serverGameDLL->GetAllServerClasses() : nullptr;
  for (int i = 0; pClass && i < nIndex; ++i)
    pClass = pClass->m_pNext;
  return nIndex >= 0 ? pClass : nullptr;
}

// A bad update from upstream: says why and fails the read; the connection
// is dropped once the packet is done (RunFrame).
void FailRead(CEntityReadInfo &u, bool &bDrop, const char *pFormat, ...) FMTFUNC(3, 4);
void FailRead(CEntityReadInfo &u, bool &bDrop, const char *pFormat, ...) {
  char text[512];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  ConMsg("%s", text);
  u.m_nStep = CEntityReadInfo::Failed;
  u.m_bHostError = true;
  bDrop = true;
}

// Gives slot nEntity of the snapshot a packed entity handle, letting go of
// the one it held.
void SetSlotPacked(CFrameSnapshot *pSnapshot, int nEntity, PackedEntityHandle_t h) {
  SnapshotSlot &slot = pSnapshot->m_pSlots[nEntity];
  if (slot.m_hPacked != INVALID_PACKED_ENTITY_HANDLE && slot.m_hPacked != h)
    framesnapshotmanager.UnholdPackedEntity(slot.m_hPacked);
  slot.m_hPacked = h;
}

void ClearSlot(CFrameSnapshot *pSnapshot, int nEntity) {
  SetSlotPacked(pSnapshot, nEntity, INVALID_PACKED_ENTITY_HANDLE);
  pSnapshot->m_pSlots[nEntity].m_pSlotClass = nullptr;
  pSnapshot->m_pSlots[nEntity].m_iSerial = -1;
}

} // namespace

CGVTVClientState::~CGVTVClientState() { FreeNewFrame(); }

void CGVTVClientState::FreeNewFrame() {
  delete m_pNewClientFrame;
  m_pNewClientFrame = nullptr;
}

void CGVTVClientState::QueueRetry() {
  if (!tv_autoretry.GetBool() || m_ConnectAddresses.Count() == 0)
    return;
  char command[300];
  Q_snprintf(command, sizeof(command), "tv_relay %s\n", m_ConnectAddresses[0].m_Address.Get());
  Cbuf_AddText(GetActiveSplitScreenSlot(), command);
}

// Only a connection the upstream ended is retried: a disconnect of our own
// has left the sign-on state at none before the channel closes.
void CGVTVClientState::ConnectionClosing(const char *reason) {
  const bool bWasConnected = m_nSignonState > SIGNONSTATE_NONE;
  CBaseClientState::ConnectionClosing(reason);
  if (bWasConnected)
    QueueRetry();
}

void CGVTVClientState::ConnectionCrashed(const char *reason) {
  const bool bWasConnected = m_nSignonState > SIGNONSTATE_NONE;
  CBaseClientState::ConnectionCrashed(reason);
  if (bWasConnected)
    QueueRetry();
}

void CGVTVClientState::PacketEnd() {
  if (!m_pNewClientFrame)
    return;
  // Stored frames stay in tick order: an update for a tick not after the
  // newest one (an upstream gone back in time) is dropped.
  const CClientFrame *pNewest = m_pRelayServer ? m_pRelayServer->GetFirstClientFrame() : nullptr;
  while (pNewest && pNewest->m_pNextFrame)
    pNewest = pNewest->m_pNextFrame;
  if (pNewest && pNewest->m_nTickCount >= m_pNewClientFrame->m_nTickCount) {
    DevMsg("CGVTVClientState: update for tick %i dropped, tick %i is stored.\n", m_pNewClientFrame->m_nTickCount,
           pNewest->m_nTickCount);
    FreeNewFrame();
    return;
  }
  if (m_pRelayServer) {
    m_pRelayServer->AddNewFrame(m_pNewClientFrame);
    m_pCurrentClientFrame = m_pRelayServer->GetClientFrame(m_pNewClientFrame->m_nTickCount, true);
  }
  FreeNewFrame();
}

void CGVTVClientState::Clear() {
  CBaseClientState::Clear();
  FreeNewFrame();
  m_pCurrentClientFrame = nullptr;
}

bool CGVTVClientState::SetSignonState(int state, int count, NET_SignonState *msg) {
  if (!CBaseClientState::SetSignonState(state, count, msg))
    return false;

  switch (state) {
  case SIGNONSTATE_CONNECTED:
    if (m_NetChannel) {
      m_NetChannel->SetTimeout(kSignonTimeout);
      m_NetChannel->Clear();
      HostConVarPairs_t pairs;
      Host_BuildSlotUserInfoMessage(0, pairs, false);
      NET_SetConVar convars;
      for (const HostConVarPair_t &pair : pairs)
        convars.AddConVar(pair.m_Name, pair.m_Value);
      convars.AddConVar("tv_relay", "1");
      m_NetChannel->SendNetMsg(convars);
    }
    break;
  case SIGNONSTATE_NEW:
    if (m_NetChannel) {
      CLC_ClientInfo info;
      info.m_nSendTableCRC = SendTable_GetCRC();
      info.m_nServerCount = m_nServerCount;
      info.m_bIsRelay = true;
      m_NetChannel->SendNetMsg(info);
    }
    break;
  case SIGNONSTATE_SPAWN:
    if (m_pRelayServer)
      m_pRelayServer->SignonComplete();
    break;
  case SIGNONSTATE_FULL:
    if (m_NetChannel)
      m_NetChannel->SetTimeout(tv_timeout.GetFloat());
    if (tv_autorecord.GetBool() && m_pRelayServer) {
      m_pRelayServer->Recorder().StartAutoRecording();
      if (m_NetChannel)
        m_NetChannel->SetDemoRecorder(&m_pRelayServer->Recorder());
    }
    break;
  case SIGNONSTATE_CHANGELEVEL:
    if (m_pRelayServer)
      m_pRelayServer->Changelevel();
    if (m_NetChannel)
      m_NetChannel->SetTimeout(kSignonTimeout);
    break;
  default:
    break;
  }

  if (state > SIGNONSTATE_CHALLENGE && m_NetChannel) {
    NET_SignonState signon(state, count);
    m_NetChannel->SendNetMsg(signon);
  }
  return true;
}

void CGVTVClientState::RunFrame() {
  if (m_bDropConnection) {
    m_bDropConnection = false;
    Disconnect(true);
    return;
  }
  CBaseClientState::RunFrame();
  if (m_NetChannel && m_NetChannel->IsTimedOut() && m_nSignonState >= SIGNONSTATE_CONNECTED) {
    ConMsg("\nQuarnTV connection timed out.\n");
    Disconnect(true);
    // Our own disconnect is not retried by the channel's closing.
    QueueRetry();
    return;
  }
  UpdateStats();
}

void CGVTVClientState::UpdateStats() {
  if (m_nSignonState < SIGNONSTATE_FULL) {
    m_flNextStatsTime = 0.0f;
    return;
  }
  const float flNow = float(NET_GetTime());
  if (m_flNextStatsTime > flNow || !m_pRelayServer || !m_NetChannel)
    return;
  m_flNextStatsTime = flNow + GVTV_STATS_INTERVAL;

  int nProxies = 0, nSlots = 0, nClients = 0;
  m_pRelayServer->GetRelayStats(nProxies, nSlots, nClients);
  char proxies[16], clients[16], slots[16], address[64];
  Q_snprintf(proxies, sizeof(proxies), "%d", nProxies + 1);
  Q_snprintf(clients, sizeof(clients), "%d", nClients + m_pRelayServer->GetNumClients());
  Q_snprintf(slots, sizeof(slots), "%d", nSlots + m_pRelayServer->GetMaxClients());
  Q_snprintf(address, sizeof(address), "%s:%u", NET_LocalAddress().ToString(true),
             unsigned(m_pRelayServer->GetUDPPort()));
  NET_SetConVar msg;
  msg.AddConVar("gvtv_proxies", proxies);
  msg.AddConVar("gvtv_clients", clients);
  msg.AddConVar("gvtv_slots", slots);
  msg.AddConVar("gvtv_addr", address);
  m_NetChannel->SendNetMsg(msg);
}

void CGVTVClientState::SendPacket() {
  if (m_nSignonState < SIGNONSTATE_CONNECTED || !m_NetChannel)
    return;
  const double now = NET_GetTime();
  if (now < m_flNextCmdTime || !m_NetChannel->CanPacket())
    return;
  if (m_nSignonState == SIGNONSTATE_FULL) {
    NET_Tick tick(m_nDeltaTick, host_frametime, host_frametime_stddeviation);
    m_NetChannel->SendNetMsg(tick);
  }
  m_NetChannel->SendDatagram(nullptr);

  if (m_nSignonState == SIGNONSTATE_FULL) {
    // 1.5 packets per broadcast snapshot; a late frame is caught up by at
    // most one interval or one tick.
    const float flRate = std::max(tv_snapshotrate.GetFloat(), 1.0f);
    const double flInterval = double(0.6666667f / flRate);
    const double flTick = m_pRelayServer ? double(m_pRelayServer->GetTickInterval()) : flInterval;
    const double flLate = std::clamp(now - m_flNextCmdTime, 0.0, std::min(flInterval, flTick));
    m_flNextCmdTime = now + flInterval - flLate;
  } else {
    m_flNextCmdTime = now + kSignonSendInterval;
  }
}

void CGVTVClientState::InstallTableCallbacks(const char *pTableName) { HookStringTable(pTableName); }

bool CGVTVClientState::HookStringTable(const char *pTableName) {
  INetworkStringTable *pTable = FindStringTableByName(pTableName);
  if (!pTable || !pTableName || Q_stricmp(pTableName, "instancebaseline") != 0 || !m_pRelayServer)
    return false;
  pTable->SetStringChangedCallback(m_pRelayServer, [](void *object, INetworkStringTable *, int, const char *,
                                                      const void *) {
    static_cast<CGVTVServer *>(object)->UpdateInstanceBaselines();
  });
  return true;
}

int CGVTVClientState::GetConnectionRetryNumber() const {
  return tv_autoretry.GetBool() ? kAutoRetryCount : CBaseClientState::GetConnectionRetryNumber();
}

const char *CGVTVClientState::GetClientName() { return tv_name.GetString(); }

// --- Messages ---------------------------------------------------------------

bool CGVTVClientState::ProcessStringCmd(NET_StringCmd *msg) { return m_pRelayServer->SendNetMsg(*msg); }

bool CGVTVClientState::ProcessSetConVar(NET_SetConVar *msg) {
  if (!CBaseClientState::ProcessSetConVar(msg))
    return false;
  return m_pRelayServer->SendNetMsg(*msg);
}

bool CGVTVClientState::ProcessServerInfo(SVC_ServerInfo *msg) {
  Clear();
  if (!msg->m_bIsRelay) {
    ConMsg("Server (%s) is not a QuarnTV proxy.\n", m_NetChannel ? m_NetChannel->GetAddress() : "");
    Disconnect(true);
    return false;
  }
  m_pRelayServer->StartRelay();
  if (!CBaseClientState::ProcessServerInfo(msg)) {
    Disconnect(true);
    return false;
  }

  m_StringTableContainer = &m_pRelayServer->m_StringTables;
  m_StringTableContainer->EnableRollback(false);

  CGVTVServer &relay = *m_pRelayServer;
  relay.m_nGameServerMaxClients = m_nMaxClients;
  relay.m_nServerClasses = m_nServerClasses;
  relay.m_nServerClassBits = m_nServerClassBits;
  relay.m_nPlayerSlot = m_nPlayerSlot;
  relay.m_nMapCRC = msg->m_nMapCRC;
  relay.m_nClientLibCRC = msg->m_nClientCRC;
  relay.m_nStringTableCRC = msg->m_nStringTableCRC;
  relay.m_flTickInterval = msg->m_fTickInterval;
  host_state.interval_per_tick = msg->m_fTickInterval;
  Q_strncpy(relay.m_szMapName, msg->m_szMapName, std::min<int>(sizeof(relay.m_szMapName), 64));
  Q_strncpy(relay.m_szSkyName, msg->m_szSkyName, std::min<int>(sizeof(relay.m_szSkyName), 64));
  return true;
}

bool CGVTVClientState::ProcessClassInfo(SVC_ClassInfo *msg) {
  if (!msg->m_bCreateOnClient) {
    ConMsg("GVTV SendTable CRC differs from server.\n");
    Disconnect(true);
    return false;
  }
  ServerClass *pClasses = serverGameDLL ? serverGameDLL->GetAllServerClasses() : nullptr;
  if (!pClasses) {
    ConMsg("GVTV SendTable CRC differs from server.\n");
    Disconnect(true);
    return false;
  }
  if (m_ServerClassInfo.m_nServerClasses > 0) {
    // Sent again: the decoders are made anew, not added to.
    m_ServerClassInfo.Free();
    RecvTable_Term(false);
  }
  DataTable_CreateClientTablesFromServerTables(pClasses);
  DataTable_CreateClientClassInfosFromServerClasses(&m_ServerClassInfo, pClasses);
  if (!LinkClasses())
    return false;
  if (!CreateDecoders()) {
    Host_EndGame(true, "CL_ParseClassInfo_EndClasses: CreateDecoders failed.\n");
    return false;
  }
  return true;
}

bool CGVTVClientState::ProcessSetView(SVC_SetView *msg) {
  if (!CBaseClientState::ProcessSetView(msg))
    return false;
  return m_pRelayServer->SendNetMsg(*msg);
}

bool CGVTVClientState::ProcessMenu(SVC_Menu *msg) { return m_pRelayServer->SendNetMsg(*msg); }

bool CGVTVClientState::ProcessGameEventList(SVC_GameEventList *msg) {
  // The event manager reads the descriptors from a reader of its own, so
  // that the payload is still whole for the copy that is stored.
  SVC_GameEventList copy;
  copy.m_nNumEvents = msg->m_nNumEvents;
  copy.m_nLength = msg->m_nLength;
  copy.m_DataIn = msg->m_DataIn;
  CBaseClientState::ProcessGameEventList(&copy);
  return StoreWithPayload(m_pRelayServer, *msg);
}

bool CGVTVClientState::ProcessVoiceInit(SVC_VoiceInit *msg) { return m_pRelayServer->SendNetMsg(*msg); }

bool CGVTVClientState::ProcessVoiceData(SVC_VoiceData *msg) { return StoreWithPayload(m_pRelayServer, *msg); }

bool CGVTVClientState::ProcessSounds(SVC_Sounds *msg) { return StoreWithPayload(m_pRelayServer, *msg); }

bool CGVTVClientState::ProcessFixAngle(SVC_FixAngle *msg) { return m_pRelayServer->SendNetMsg(*msg); }

bool CGVTVClientState::ProcessCrosshairAngle(SVC_CrosshairAngle *msg) { return m_pRelayServer->SendNetMsg(*msg); }

bool CGVTVClientState::ProcessBSPDecal(SVC_BSPDecal *msg) { return m_pRelayServer->SendNetMsg(*msg); }

bool CGVTVClientState::ProcessGameEvent(SVC_GameEvent *msg) {
  bf_read payload = msg->m_DataIn;
  if (IGameEvent *pEvent = g_GameEventManager.UnserializeEvent(&payload)) {
    bool bConsumed = false;
    const char *pName = pEvent->GetName();
    if (!Q_strcmp(pName, "gvtv_status")) {
      m_pRelayServer->m_nGlobalSlots = pEvent->GetInt("slots", 0);
      m_pRelayServer->m_nGlobalProxies = pEvent->GetInt("proxies", 0);
      m_pRelayServer->m_nGlobalClients = pEvent->GetInt("clients", 0);
      netadr_t root;
      root.Clear();
      root.SetType(NA_IP);
      NET_StringToAdr(pEvent->GetString("master", ""), &root);
      m_pRelayServer->m_RootAddress = root;
      bConsumed = true;
    } else if (!Q_strcmp(pName, "gvtv_title")) {
      // Every relay shows its own title.
      bConsumed = true;
    }
    g_GameEventManager.FreeEvent(pEvent);
    if (bConsumed)
      return true;
  }
  return StoreWithPayload(m_pRelayServer, *msg);
}

bool CGVTVClientState::ProcessUserMessage(SVC_UserMessage *msg) { return StoreWithPayload(m_pRelayServer, *msg); }

bool CGVTVClientState::ProcessEntityMessage(SVC_EntityMessage *msg) {
  return StoreWithPayload(m_pRelayServer, *msg);
}

bool CGVTVClientState::ProcessTempEntities(SVC_TempEntities *msg) {
  return StoreWithPayload(m_pRelayServer, *msg);
}

bool CGVTVClientState::ProcessPrefetch(SVC_Prefetch *msg) { return m_pRelayServer->SendNetMsg(*msg); }

// A received message writes only what it is given to write: without its
// payload copied, the stored message would be empty.
bool CGVTVClientState::ProcessPaintmapData(SVC_PaintmapData *msg) { return StoreWithPayload(m_pRelayServer, *msg); }

// --- Entity updates -----------------------------------------------------------

bool CGVTVClientState::ProcessPacketEntities(SVC_PacketEntities *msg) {
  // Entities before the spawn state are refused by the sign-on check below,
  // before any frame is built.
  if (m_nSignonState < SIGNONSTATE_SPAWN || !m_pRelayServer)
    return CBaseClientState::ProcessPacketEntities(msg);

  CClientFrame *pOldFrame = nullptr;
  if (msg->m_bIsDelta) {
    if (msg->m_nDeltaFrom == m_nServerTick) {
      ConMsg("Update self-referencing, connection dropped.\n");
      m_bDropConnection = true;
      return false;
    }
    pOldFrame = m_pRelayServer->GetClientFrame(msg->m_nDeltaFrom, true);
  }
  if (msg->m_nMaxEntries < 0 || msg->m_nMaxEntries > MAX_EDICTS) {
    ConMsg("CL_ParsePacketEntities: bad entity count %i.\n", msg->m_nMaxEntries);
    m_bDropConnection = true;
    return false;
  }

  // One frame per packet: a second update in it replaces the first.
  FreeNewFrame();
  CFrameSnapshot *pSnapshot = framesnapshotmanager.NewEmptySnapshot(m_nServerTick, msg->m_nMaxEntries);
  m_pNewClientFrame = new CClientFrame;
  m_pNewClientFrame->m_nTickCount = m_nServerTick;
  m_pNewClientFrame->SetSnapshot(pSnapshot);
  // The frame holds the snapshot from here on.
  pSnapshot->ReleaseReference();

  if (msg->m_bUpdateBaseline) {
    const int nFrom = msg->m_nBaseline & 1;
    CopyBaselineSet(nFrom, 1 - nFrom);
    if (m_NetChannel) {
      CLC_BaselineAck ack(m_nServerTick, msg->m_nBaseline);
      m_NetChannel->SendNetMsg(ack, true);
    }
  }

  if (m_pCurrentClientFrame && m_pCurrentClientFrame->m_pFrameSnapshot) {
    const CFrameSnapshot *pCurrent = m_pCurrentClientFrame->m_pFrameSnapshot;
    const int nSlots = std::min(pCurrent->m_nSlots, pSnapshot->m_nSlots);
    for (int i = 0; i < nSlots; ++i) {
      pSnapshot->m_pSlots[i].m_pSlotClass = pCurrent->m_pSlots[i].m_pSlotClass;
      pSnapshot->m_pSlots[i].m_iSerial = pCurrent->m_pSlots[i].m_iSerial;
    }
  }

  CEntityReadInfo u;
  u.m_pData = &msg->m_DataIn;
  u.m_pOldFrame = pOldFrame;
  u.m_pNewFrame = m_pNewClientFrame;
  u.m_bIsDelta = msg->m_bIsDelta;
  u.m_nHeadersLeft = msg->m_nUpdatedEntries;
  u.m_nPrevHeaderIndex = -1;
  u.m_nOldEntityIndex = -1;
  u.m_nNewEntity = -1;
  u.m_nBaselineIndex = msg->m_nBaseline & 1;
  u.m_bStoreBaselines = msg->m_bUpdateBaseline;
  u.m_nStep = CEntityReadInfo::PreserveEnt;
  ParsePacketEntities(u);
  if (u.m_bHostError) {
    FreeNewFrame();
    return false;
  }
  return CBaseClientState::ProcessPacketEntities(msg);
}

void CGVTVClientState::ParsePacketEntities(CEntityReadInfo &u) {
  CL_WalkEntityUpdate(u, [this](CEntityReadInfo &step) {
    switch (step.m_nStep) {
    case CEntityReadInfo::EnterPVS:
      ReadEnterPVS(step);
      break;
    case CEntityReadInfo::LeavePVS:
      // The entity is not carried into the new frame; a deleted one loses
      // its slot too.
      if (step.m_nHeaderFlags & CEntityReadInfo::FHDR_DELETE) {
        CFrameSnapshot *pSnapshot = step.m_pNewFrame->m_pFrameSnapshot;
        if (step.m_nOldEntityIndex >= 0 && step.m_nOldEntityIndex < pSnapshot->m_nSlots)
          ClearSlot(pSnapshot, step.m_nOldEntityIndex);
      }
      step.NextOldEntity();
      break;
    case CEntityReadInfo::DeltaEnt:
      ReadDeltaEnt(step);
      break;
    default:
      ReadPreserveEnt(step);
      break;
    }
  });

  if (u.m_bHostError)
    return;
  if (u.m_nStep == CEntityReadInfo::Finished && u.m_bIsDelta)
    ReadDeletions(u);
  if (u.m_pData->IsOverflowed()) {
    FailRead(u, m_bDropConnection, "CL_ParsePacketEntities:  buffer read overflow\n");
    return;
  }
  if (!u.m_bIsDelta)
    m_flNextCmdTime = 0.0;
}

void CGVTVClientState::ReadEnterPVS(CEntityReadInfo &u) {
  const int iClass = int(u.m_pData->ReadUBitLong(m_nServerClassBits));
  const int iSerialNum = int(u.m_pData->ReadUBitLong(NUM_NETWORKED_EHANDLE_SERIAL_NUMBER_BITS));
  if (u.m_pData->IsOverflowed()) {
    u.m_nStep = CEntityReadInfo::Failed;
    return;
  }
  CopyNewEntity(u, iClass, iSerialNum);
  if (u.m_nStep == CEntityReadInfo::Failed)
    return;
  if (u.m_nNewEntity == u.m_nOldEntityIndex)
    u.NextOldEntity();
}

void CGVTVClientState::CopyNewEntity(CEntityReadInfo &u, int iClass, int iSerialNum) {
  CFrameSnapshot *pSnapshot = u.m_pNewFrame->m_pFrameSnapshot;
  const int nEntity = u.m_nNewEntity;
  if (nEntity < 0 || nEntity >= pSnapshot->m_nSlots) {
    FailRead(u, m_bDropConnection, "GVTV_CopyNewEntity: entity %i out of range.\n", nEntity);
    return;
  }
  ServerClass *pServerClass = iClass < m_nServerClasses ? ServerClassAt(iClass) : nullptr;
  ClientClass *pClientClass = ClientClassOfServerClass(iClass);
  if (!pServerClass || !pClientClass || !pClientClass->m_pRecvTable) {
    FailRead(u, m_bDropConnection, "GVTV_CopyNewEntity: invalid class index (%d).\n", iClass);
    return;
  }
  pSnapshot->m_pSlots[nEntity].m_pSlotClass = pServerClass;
  pSnapshot->m_pSlots[nEntity].m_iSerial = iSerialNum;

  const void *pFromData = nullptr;
  int nFromBits = 0;
  const PackedEntity *pBaseline = u.m_bIsDelta ? BaselineAt(u.m_nBaselineIndex, nEntity) : nullptr;
  if (pBaseline && pBaseline->m_nClassID == iClass) {
    pFromData = pBaseline->GetData();
    nFromBits = pBaseline->GetNumBits();
  } else {
    int nBytes = 0;
    if (!GetDynamicBaseline(iClass, pFromData, nBytes)) {
      // The upstream sent no baseline for the class: its fault, not ours.
      FailRead(u, m_bDropConnection, "GVTV_CopyNewEntity: GetDynamicBaseline(%d) failed.\n", iClass);
      return;
    }
    nFromBits = nBytes * 8;
  }

  IChangeFrameList *pChanges = nullptr;
  if (!m_bSaveMemory)
    pChanges = CreateChangeFrameList(SendTable_GetNumFlatProps(pServerClass->m_pTable), 0);

  PackedEntity *pPacked = framesnapshotmanager.NewPackedEntity(pSnapshot, nEntity);
  if (!pPacked) {
    if (pChanges)
      pChanges->DestroyList();
    FailRead(u, m_bDropConnection, "GVTV_CopyNewEntity: out of packed entities.\n");
    return;
  }
  pPacked->SetChangeFrameList(pChanges);
  pPacked->SetServerAndClientClass(pServerClass, pClientClass);
  pPacked->m_nClassID = iClass;

  alignas(4) unsigned char merged[kMergeBufferBytes];
  bf_read from("GVTV_ReadEnterPVS1", pFromData, (nFromBits + 7) / 8, nFromBits);
  bf_write to("GVTV_ReadEnterPVS2", merged, sizeof(merged));
  int changed[MAX_DATATABLE_PROPS];
  const int nChanged = RecvTable_MergeDeltas(pClientClass->m_pRecvTable, &from, u.m_pData, &to, -1, changed);
  if (nChanged < 0 || to.IsOverflowed()) {
    FailRead(u, m_bDropConnection, "GVTV_CopyNewEntity: bad entity data for %i.\n", nEntity);
    return;
  }
  if (pChanges)
    pChanges->StampChangeTick(changed, nChanged, pSnapshot->m_iTick);

  if (u.m_bStoreBaselines)
    StoreBaseline(u.m_nBaselineIndex == 0 ? 1 : 0, iClass, nEntity, merged, to.GetNumBitsWritten());

  pPacked->AllocAndCopyPadded(merged, to.GetNumBytesWritten());
  u.m_pNewFrame->m_TransmitBits.Set(nEntity);
  u.m_pNewFrame->m_nLastEntity = nEntity;
}

void CGVTVClientState::ReadDeltaEnt(CEntityReadInfo &u) {
  const int nEntity = u.m_nNewEntity;
  u.m_nOldEntityIndex = nEntity;
  CFrameSnapshot *pSnapshot = u.m_pNewFrame->m_pFrameSnapshot;
  const CFrameSnapshot *pOldSnapshot = u.m_pOldFrame ? u.m_pOldFrame->m_pFrameSnapshot : nullptr;
  if (!pOldSnapshot || nEntity < 0 || nEntity >= pSnapshot->m_nSlots || nEntity >= pOldSnapshot->m_nSlots) {
    FailRead(u, m_bDropConnection, "GVTV_ReadDeltaEnt: entity %i not in the old frame.\n", nEntity);
    return;
  }
  const SnapshotSlot &oldSlot = pOldSnapshot->m_pSlots[nEntity];
  PackedEntity *pOld = framesnapshotmanager.GetPackedEntity(oldSlot.m_hPacked);
  if (!pOld || !pOld->m_pClientClass || !pOld->m_pClientClass->m_pRecvTable) {
    FailRead(u, m_bDropConnection, "GVTV_ReadDeltaEnt: entity %i has no state.\n", nEntity);
    return;
  }
  pSnapshot->m_pSlots[nEntity].m_pSlotClass = oldSlot.m_pSlotClass;
  pSnapshot->m_pSlots[nEntity].m_iSerial = oldSlot.m_iSerial;

  PackedEntity *pPacked = framesnapshotmanager.NewPackedEntity(pSnapshot, nEntity);
  if (!pPacked) {
    FailRead(u, m_bDropConnection, "GVTV_ReadDeltaEnt: out of packed entities.\n");
    return;
  }
  pPacked->SetServerAndClientClass(pOld->m_pServerClass, pOld->m_pClientClass);
  pPacked->m_nClassID = pOld->m_nClassID;
  if (!m_bSaveMemory && pOld->GetChangeFrameList())
    pPacked->SetChangeFrameList(pOld->GetChangeFrameList()->CloneList());

  int nOldBits = 0;
  const unsigned char *pOldData = PackedEntityData(pOld, nOldBits);
  if (!pOldData) {
    FailRead(u, m_bDropConnection, "GVTV_ReadDeltaEnt: entity %i has no state.\n", nEntity);
    return;
  }
  alignas(4) unsigned char merged[kMergeBufferBytes];
  bf_read from("GVTV_ReadEnterPVS1", pOldData, (nOldBits + 7) / 8, nOldBits);
  bf_write to("GVTV_ReadEnterPVS2", merged, sizeof(merged));
  int changed[MAX_DATATABLE_PROPS];
  const int nChanged = RecvTable_MergeDeltas(pOld->m_pClientClass->m_pRecvTable, &from, u.m_pData, &to, -1, changed);
  if (nChanged < 0 || to.IsOverflowed()) {
    FailRead(u, m_bDropConnection, "GVTV_ReadDeltaEnt: bad entity data for %i.\n", nEntity);
    return;
  }
  if (IChangeFrameList *pChanges = pPacked->GetChangeFrameList())
    pChanges->StampChangeTick(changed, nChanged, pSnapshot->m_iTick);
  StoreMergedState(pPacked, merged, to.GetNumBitsWritten(), m_bSaveMemory);
  u.m_pNewFrame->m_TransmitBits.Set(nEntity);
  u.m_pNewFrame->m_nLastEntity = nEntity;
  u.NextOldEntity();
}

void CGVTVClientState::ReadPreserveEnt(CEntityReadInfo &u) {
  if (u.m_nNewEntity >= MAX_EDICTS) {
    FailRead(u, m_bDropConnection, "CL_ReadPreserveEnt: u.m_nNewEntity == MAX_EDICTS\n");
    return;
  }
  if (!u.m_bIsDelta) {
    ConMsg("WARNING: CopyExitingEnt on full update.\n");
    u.m_nStep = CEntityReadInfo::Failed;
    return;
  }
  const int nOld = u.m_nOldEntityIndex;
  CFrameSnapshot *pSnapshot = u.m_pNewFrame->m_pFrameSnapshot;
  const CFrameSnapshot *pOldSnapshot = u.m_pOldFrame->m_pFrameSnapshot;
  if (!pOldSnapshot || nOld < 0 || nOld >= pOldSnapshot->m_nSlots || nOld >= pSnapshot->m_nSlots) {
    FailRead(u, m_bDropConnection, "CL_ReadPreserveEnt: entity %i out of range.\n", nOld);
    return;
  }
  const SnapshotSlot &oldSlot = pOldSnapshot->m_pSlots[nOld];
  pSnapshot->m_pSlots[nOld].m_pSlotClass = oldSlot.m_pSlotClass;
  pSnapshot->m_pSlots[nOld].m_iSerial = oldSlot.m_iSerial;
  if (oldSlot.m_hPacked != INVALID_PACKED_ENTITY_HANDLE)
    framesnapshotmanager.HoldPackedEntity(oldSlot.m_hPacked);
  SetSlotPacked(pSnapshot, nOld, oldSlot.m_hPacked);
  u.m_pNewFrame->m_TransmitBits.Set(nOld);
  u.m_pNewFrame->m_nLastEntity = nOld;
  u.NextOldEntity();
}

void CGVTVClientState::ReadDeletions(CEntityReadInfo &u) {
  CFrameSnapshot *pSnapshot = u.m_pNewFrame->m_pFrameSnapshot;
  while (u.m_pData->ReadOneBit()) {
    const int nEntity = int(u.m_pData->ReadUBitLong(MAX_EDICT_BITS));
    if (u.m_pData->IsOverflowed())
      return;
    // Not sent on: a deleted entity the frame still named would reach the
    // spectators without a class.
    if (nEntity < pSnapshot->m_nSlots)
      ClearSlot(pSnapshot, nEntity);
    u.m_pNewFrame->m_TransmitBits.Clear(nEntity);
  }
}
