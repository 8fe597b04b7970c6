// Activating a spawned level: the library activates its entities, then the
// sign-on data every client receives is completed: the voice set-up, the
// class baselines, the game-event list and, with "sv_sendtables", the full
// send-table descriptions.
#include "server.h"
#include "sv_plugin.h"

#include "sv_cvars.h"

#include "basis0/dbg.h"
#include "gvtv/gvtv_cvars.h"
#include "gvtv/gvtvserver.h"
#include "net/net.h"
#include "sv_client.h"
#include "basis0/icommandline.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "edict.h"
#include "host/common.h"
#include "host/host.h"
#include "host/sys.h"
#include "icvar.h"
#include "iservergamedll.h"
#include "iservernetworkable.h"
#include "net/netmessages_svc.h"
#include "networktables/dt_delta.h"
#include "networktables/dt_recv_eng.h"
#include "networktables/gameeventmanager.h"
#include "networktables/networkstringtablecontainer.h"
#include "server_class.h"
#include "ui/enginemgui.h"

#include <memory>

namespace {

constexpr int kProgressActivate = 11;
constexpr int kBaselineBufferSize = 16384;
constexpr int kSendTableMessageSize = 4096;
constexpr int kEventListBufferSize = 96000;
// Guards the walk over nested tables against a cycle.
constexpr int kMaxTableDepth = 1024;

void WriteSendTableMessage(SendTable *pTable, bool bNeedsDecoder, bf_write &buf) {
  pTable->m_Flags |= SENDTABLE_WRITTEN;
  auto pData = std::make_unique<unsigned char[]>(kSendTableMessageSize);
  SVC_SendTable msg;
  msg.m_bNeedsDecoder = bNeedsDecoder;
  msg.m_DataOut.StartWriting(pData.get(), kSendTableMessageSize);
  SendTable_WriteInfos(pTable, &msg.m_DataOut);
  msg.WriteToBuffer(buf);
}

void ClearSentMarks(SendTable *pTable, int depth) {
  if (depth > kMaxTableDepth)
    return;
  pTable->m_Flags &= uint8(~SENDTABLE_WRITTEN);
  for (int i = 0; i < pTable->m_nProps; ++i) {
    const SendProp &prop = pTable->m_pProps[i];
    if (prop.m_Type == DPT_DataTable && prop.m_pDataTable)
      ClearSentMarks(prop.m_pDataTable, depth + 1);
  }
}

void WriteNestedTables(SendTable *pTable, bf_write &buf, int depth) {
  if (depth > kMaxTableDepth)
    return;
  if (!(pTable->m_Flags & SENDTABLE_WRITTEN))
    WriteSendTableMessage(pTable, false, buf);
  for (int i = 0; i < pTable->m_nProps; ++i) {
    const SendProp &prop = pTable->m_pProps[i];
    if (prop.m_Type == DPT_DataTable && prop.m_pDataTable)
      WriteNestedTables(prop.m_pDataTable, buf, depth + 1);
  }
}

void WriteVoiceInit() {
  SVC_VoiceInit voiceInit;
  voiceInit.m_szVoiceCodec = sv.IsMultiplayer() ? sv_voicecodec.GetString() : "";
  voiceInit.m_nQuality = 5;
  voiceInit.WriteToBuffer(sv.m_Signon);
}

// False after a host error.
bool WriteFullSendTables() {
  ServerClass *pClasses = serverGameDLL->GetAllServerClasses();
  if (sv.m_FullSendTablesBuffer.Count() < FULL_SEND_TABLES_SIZE)
    sv.m_FullSendTablesBuffer.SetCount(FULL_SEND_TABLES_SIZE);
  sv.m_FullSendTables.StartWriting(sv.m_FullSendTablesBuffer.Base(), sv.m_FullSendTablesBuffer.Count());
  SV_EmitSendTableDescriptions(pClasses, sv.m_FullSendTables);
  if (sv.m_FullSendTables.IsOverflowed()) {
    Host_Error("SV_CreateBaseline: WriteSendTables overflow.\n");
    return false;
  }
  SV_EmitClassInfos(pClasses, sv.m_FullSendTables);
  if (sv.m_FullSendTables.IsOverflowed()) {
    Host_Error("SV_CreateBaseline: WriteClassInfos overflow.\n");
    return false;
  }
  return true;
}

void WriteClassBaselines() {
  auto pBuffer = std::make_unique<unsigned char[]>(kBaselineBufferSize);
  int nClasses = 0;
  int nBytes = 0;
  for (int i = 0; i < sv.num_edicts; ++i) {
    edict_t *pEdict = &sv.edicts[i];
    if (pEdict->IsFree() || !pEdict->m_pUnk)
      continue;
    IServerNetworkable *pNetworkable = pEdict->m_pNetworkable;
    ServerClass *pClass = pNetworkable ? pNetworkable->GetServerClass() : nullptr;
    if (!pClass || pClass->m_InstanceBaselineIndex != INVALID_STRING_INDEX)
      continue;
    bf_write writeBuf("SV_CreateBaseline->writeBuf", pBuffer.get(), kBaselineBufferSize);
    if (!SendTable_Encode(pClass->m_pTable, pEdict->m_pUnk, &writeBuf, i, nullptr, false)) {
      Host_Error("SV_CreateBaseline: SendTable_Encode returned false (ent %d).\n", i);
      return;
    }
    SV_EnsureInstanceBaseline(pClass, i, writeBuf.GetBasePointer(), writeBuf.GetNumBytesWritten());
    ++nClasses;
    nBytes += writeBuf.GetNumBytesWritten();
  }
  DevMsg("Created class baseline: %i classes, %i bytes.\n", nClasses, nBytes);
}

void WriteGameEventList() {
  g_GameEventManager.ReloadEventDefinitions();
  auto pBuffer = std::make_unique<unsigned char[]>(kEventListBufferSize);
  SVC_GameEventList msg;
  msg.m_DataOut.StartWriting(pBuffer.get(), kEventListBufferSize);
  msg.m_nNumEvents = g_GameEventManager.WriteEventList(msg.m_DataOut);
  msg.WriteToBuffer(sv.m_Signon);
}

} // namespace

void SV_EmitSendTableDescriptions(ServerClass *pClasses, bf_write &buf) {
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext)
    ClearSentMarks(pClass->m_pTable, 0);
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext) {
    if (!(pClass->m_pTable->m_Flags & SENDTABLE_WRITTEN))
      WriteSendTableMessage(pClass->m_pTable, true, buf);
  }
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext)
    WriteNestedTables(pClass->m_pTable, buf, 0);
}

void SV_EmitClassInfos(ServerClass *pClasses, bf_write &buf) {
  SVC_ClassInfo classInfo;
  classInfo.m_bCreateOnClient = false;
  for (ServerClass *pClass = pClasses; pClass; pClass = pClass->m_pNext) {
    SVC_ClassInfo::class_t entry;
    entry.classID = pClass->m_ClassID;
    Q_strncpy(entry.datatablename, pClass->m_pTable->GetName(), sizeof(entry.datatablename));
    Q_strncpy(entry.classname, pClass->GetName(), sizeof(entry.classname));
    classInfo.m_Classes.AddToTail(entry);
  }
  classInfo.WriteToBuffer(buf);
}

void SV_CreateBaseline() {
  WriteVoiceInit();
  if (sv_sendtables.GetBool() && !WriteFullSendTables())
    return;
  // The local network backdoor, which would make the baselines needless,
  // comes with the local client's shortcut; until then every level has them.
  WriteClassBaselines();
  WriteGameEventList();
}

// The broadcast of this level: the relay starts as master with the
// "QuarnTV" player, the one it already had when it survived a level change.
static void SV_StartRelayMaster() {
  if (!tv_enable.GetBool()) {
    if (g_pRelayServer)
      g_pRelayServer->Shutdown();
    return;
  }
  if (CommandLine()->FindParm("-nogvtv")) {
    ConMsg("QuarnTV is disabled on this server.\n");
    return;
  }
  if (!g_pRelayServer) {
    g_pRelayServer = new CGVTVServer;
    g_pRelayServer->Init(NET_IsDedicated());
  }
  CGameClient *pMaster = g_pRelayServer->IsActive() ? g_pRelayServer->GetMasterClient() : nullptr;
  if (pMaster && pMaster->m_Server == &sv) {
    pMaster->ActivatePlayer();
  } else {
    pMaster = static_cast<CGameClient *>(sv.CreateFakeClient(tv_name.GetString()));
  }
  g_pRelayServer->StartMaster(pMaster);
}

bool SV_ActivateServer() {
  COM_TimestampedLog("SV_ActivateServer");
  if (EngineMGui())
    EngineMGui()->UpdateProgressBar(kProgressActivate);

  COM_TimestampedLog("serverGameDLL->ServerActivate");
  const bool bPreviousLock = networkStringTableContainerServer->Lock(false);
  g_pServerPluginHandler->ServerActivate(sv.edicts, sv.num_edicts, sv.GetMaxClients());

  sv.m_State = ss_active;
  COM_TimestampedLog("SV_CreateBaseline");
  SV_CreateBaseline();
  sv.allowsignonwrites = false;

  const ConVar *pSkyName = g_pCVar ? g_pCVar->FindVar("sv_skyname") : nullptr;
  Q_strncpy(sv.m_szSkyName, pSkyName ? pSkyName->GetString() : "unknown", sizeof(sv.m_szSkyName));

  COM_TimestampedLog("Send Reconnects");
  sv.ReconnectClients();

  if (sv.IsMultiplayer())
    DevMsg("%i player server started\n", sv.GetMaxClients());
  else
    DevMsg("Game started\n");

  SV_StartRelayMaster();

  networkStringTableContainerServer->Lock(bPreviousLock);
  COM_TimestampedLog("SV_ActivateServer(finished)");
  return true;
}
