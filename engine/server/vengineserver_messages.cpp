// Engine-server operations that send: server and client commands, light
// styles, static decals, the user- and entity-message protocol, console
// output, views, crosshair angles, cvar queries, key-value commands and
// paint data.
#include "vengineserver_local.h"

#include "baseclient.h"
#include "server.h"
#include "sv_client.h"
#include "sv_edict.h"
#include "sv_vis.h"
#include "vengineserver_neighbours.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/byteswap.h"
#include "basis1/keyvalues.h"
#include "console/cmd.h"
#include "console/console.h"
#include "host/common.h"
#include "host/host.h"
#include "host/sys.h"
#include "irecipientfilter.h"
#include "iservergamedll.h"
#include "net/netmessages_cmdkeyvalues.h"
#include "net/netmessages_net.h"
#include "net/netmessages_svc.h"
#include "networkstringtabledefs.h"
#include "networktables/networkstringtablecontainer.h"
#include "server_class.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

enum class MsgKind { None, Entity, User };

// The message under construction: one at a time, from a begin call to
// MessageEnd.
struct MsgData_t {
  MsgData_t() {
    entityMsg.m_DataOut.StartWriting(entityData, sizeof(entityData));
    entityMsg.m_DataOut.SetDebugName("s_MsgData.entityMsg.m_DataOut");
    userMsg.m_DataOut.StartWriting(userData, sizeof(userData));
    userMsg.m_DataOut.SetDebugName("s_MsgData.userMsg.m_DataOut");
  }
  void Clear() {
    pFilter = nullptr;
    bReliable = false;
    kind = MsgKind::None;
    bStarted = false;
  }

  unsigned char userData[MAX_USER_MSG_DATA + 1];
  unsigned char entityData[MAX_ENTITY_MSG_DATA + 1];
  IRecipientFilter *pFilter = nullptr;
  bool bReliable = false;
  MsgKind kind = MsgKind::None;
  bool bStarted = false;
  SVC_EntityMessage entityMsg;
  SVC_UserMessage userMsg;
};

MsgData_t &MsgData() {
  static MsgData_t s_MsgData;
  return s_MsgData;
}

// Every cvar query, the library's and the plugins', takes the next value.
int s_nCvarQueryCounter = 0;

// Queues a server command unless it is malformed: a command must end in a
// newline or ";" so that it cannot run together with the next one.
void QueueServerCommand(const char *pCommand, const char *pNullMessage, const char *pBadFormat) {
  if (!pCommand)
    Sys_Error("%s", pNullMessage);
  const size_t len = strlen(pCommand);
  if (len == 0 || (pCommand[len - 1] != '\n' && pCommand[len - 1] != ';')) {
    ConMsg(pBadFormat, pCommand);
    return;
  }
  Cbuf_AddText(1, pCommand);
}

int BytesWritten(const bf_write &buf) { return (buf.GetNumBitsWritten() + 7) / 8; }

void EndUserMessage(MsgData_t &data) {
  char name[256] = {};
  int size = -1;
  if (!serverGameDLL ||
      !serverGameDLL->GetUserMessageInfo(data.userMsg.m_nMsgType, name, sizeof(name), size)) {
    Warning("Unable to find user message for index %i\n", data.userMsg.m_nMsgType);
    return;
  }
  const int bytes = BytesWritten(data.userMsg.m_DataOut);
  if (size == -1) {
    if (bytes > MAX_USER_MSG_DATA) {
      Warning(
          "DLL_MessageEnd:  Refusing to send user message %s of %i bytes to client, user message size limit "
          "is %i bytes\n",
          name, bytes, MAX_USER_MSG_DATA);
      return;
    }
  } else if (bytes != size) {
    Warning("User Msg '%s': %d bytes written, expected %d\n", name, bytes, size);
    return;
  }
  sv.BroadcastMessage(data.userMsg, *data.pFilter);
}

void EndEntityMessage(MsgData_t &data) {
  const int bytes = BytesWritten(data.entityMsg.m_DataOut);
  if (bytes > MAX_ENTITY_MSG_DATA) {
    Warning("Entity Message to %i, %i bytes written (max is %d)\n", data.entityMsg.m_nEntityIndex, bytes,
            MAX_ENTITY_MSG_DATA);
    return;
  }
  sv.BroadcastMessage(data.entityMsg, true, data.bReliable);
}

} // namespace

void CVEngineServer::ServerCommand(const char *pCommand) {
  QueueServerCommand(pCommand, "ServerCommand with NULL string\n", "Error, bad server command %s\n");
}

void CVEngineServer::InsertServerCommand(const char *pCommand) {
  // Appended like ServerCommand: the buffer keeps the order text came in.
  QueueServerCommand(pCommand, "InsertServerCommand with NULL string\n",
                     "Error, bad server command %s (InsertServerCommand)\n");
}

void CVEngineServer::ServerExecute() { Cbuf_Execute(); }

void CVEngineServer::ClientCommand(edict_t *pEdict, const char *pFormat, ...) {
  char text[1024];
  va_list args;
  va_start(args, pFormat);
  vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  if (!text[0]) {
    Warning("ClientCommand, 0 length string supplied.\n");
    return;
  }
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pEdict);
  if (!pClient) {
    ConMsg(
        "\n!!!\n\nStuffCmd:  Some entity tried to stuff '%s' to console buffer of entity %i when maxclients "
        "was set to %i, ignoring\n\n",
        text, pEdict && sv.edicts ? NUM_FOR_EDICT(pEdict) : -1, sv.GetMaxClients());
    return;
  }
  NET_StringCmd msg(text);
  pClient->SendNetMsg(msg);
}

void CVEngineServer::LightStyle(int style, const char *pPattern) {
  if (!pPattern)
    Sys_Error("LightStyle with NULL value!\n");
  INetworkStringTable *pTable = sv.GetLightStyleTable();
  if (pTable)
    pTable->SetStringUserData(style, int(strlen(pPattern)) + 1, pPattern);
}

void CVEngineServer::StaticDecal(const Vector &origin, int decalIndex, int entityIndex, int modelIndex,
                                 bool bLowPriority) {
  SVC_BSPDecal msg;
  msg.m_Pos = origin;
  msg.m_nDecalTextureIndex = decalIndex;
  msg.m_nEntityIndex = entityIndex;
  msg.m_nModelIndex = modelIndex;
  msg.m_bLowPriority = bLowPriority;
  if (sv.allowsignonwrites)
    msg.WriteToBuffer(sv.m_Signon);
  else
    sv.BroadcastMessage(msg, false, true);
}

void CVEngineServer::Message_DetermineMulticastRecipients(bool bUsePAS, const Vector &origin,
                                                          CPlayerBitVec &playerBits) {
  SV_FindMulticastRecipients(bUsePAS, origin, playerBits);
}

bf_write *CVEngineServer::EntityMessageBegin(int entIndex, ServerClass *pClass, bool bReliable) {
  MsgData_t &data = MsgData();
  if (data.bStarted)
    Sys_Error("EntityMessageBegin:  New message started before matching call to EndMessage.\n ");
  data.Clear();
  data.bReliable = bReliable;
  data.bStarted = true;
  data.kind = MsgKind::Entity;
  data.entityMsg.m_nEntityIndex = entIndex;
  data.entityMsg.m_nClassID = pClass ? pClass->m_ClassID : 0;
  data.entityMsg.m_DataOut.Reset();
  return &data.entityMsg.m_DataOut;
}

bf_write *CVEngineServer::UserMessageBegin(IRecipientFilter *pFilter, int msgType, const char *pName) {
  MsgData_t &data = MsgData();
  if (data.bStarted)
    Sys_Error("UserMessageBegin:  New message started before matching call to EndMessage.\n ");
  data.Clear();
  data.pFilter = pFilter;
  data.bReliable = pFilter && pFilter->IsReliable();
  data.bStarted = true;
  data.kind = MsgKind::User;
  data.userMsg.m_nMsgType = msgType;
  data.userMsg.m_szName = pName ? pName : "";
  data.userMsg.m_DataOut.Reset();
  return &data.userMsg.m_DataOut;
}

void CVEngineServer::MessageEnd() {
  MsgData_t &data = MsgData();
  if (!data.bStarted)
    Sys_Error("MESSAGE_END called with no active message\n");
  if (data.kind == MsgKind::User && data.pFilter)
    EndUserMessage(data);
  else if (data.kind == MsgKind::Entity)
    EndEntityMessage(data);
  else
    Warning("MessageEnd unknown message type.\n");
  data.Clear();
}

void CVEngineServer::ClientPrintf(edict_t *pEdict, const char *pText) {
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pEdict);
  if (!pClient) {
    ConMsg("tried to sprint to a non-client\n");
    return;
  }
  pClient->ClientPrintf("%s", pText);
}

void CVEngineServer::Con_NPrintf(int pos, const char *pFormat, ...) {
  if (sv.IsDedicated())
    return;
  char text[4096];
  va_list args;
  va_start(args, pFormat);
  vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  ::Con_NPrintf(pos, "%s", text);
}

void CVEngineServer::Con_NXPrintf(const con_nprint_t *pInfo, const char *pFormat, ...) {
  if (sv.IsDedicated())
    return;
  char text[4096];
  va_list args;
  va_start(args, pFormat);
  vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  ::Con_NXPrintf(pInfo, "%s", text);
}

void CVEngineServer::SetView(const edict_t *pClientEdict, const edict_t *pViewEntity) {
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pClientEdict);
  if (!pClient) {
    Host_Error("DLL_SetView: not a client");
    return;
  }
  static_cast<CGameClient *>(pClient)->m_pViewEntity = const_cast<edict_t *>(pViewEntity);
  SVC_SetView msg;
  msg.m_nEntityIndex = pViewEntity && sv.edicts ? NUM_FOR_EDICT(pViewEntity) : 0;
  pClient->SendNetMsg(msg);
}

void CVEngineServer::CrosshairAngle(const edict_t *pClientEdict, float pitch, float) {
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pClientEdict);
  if (!pClient) {
    Host_Error("DLL_Crosshairangle: not a client");
    return;
  }
  if (pitch > 180.0f)
    pitch -= 360.0f;
  if (pitch < -180.0f)
    pitch += 360.0f;
  SVC_CrosshairAngle msg;
  msg.m_Angle = QAngle(pitch, 0.0f, 0.0f);
  pClient->SendNetMsg(msg);
}

void CVEngineServer::GetGameDir(char *pBuffer, int nLength) { COM_GetGameDir(pBuffer, nLength); }

int CVEngineServer::CompareFileTime(const char *pFileName1, const char *pFileName2, int *pCompare) {
  if (pCompare)
    *pCompare = 0;
  if (!pFileName1 || !pFileName2)
    return 0;
  int compare = 0;
  COM_CompareFileTime(pFileName1, pFileName2, &compare);
  if (pCompare)
    *pCompare = compare;
  return 1;
}

bool CVEngineServer::LockNetworkStringTables(bool bLock) {
  return networkStringTableContainerServer ? networkStringTableContainerServer->Lock(bLock) : false;
}

const char *CVEngineServer::ParseFile(const char *pData, char *pToken, int nMaxLength) {
  return COM_ParseToBuffer(pData, pToken, nMaxLength);
}

bool CVEngineServer::CopyLocalFile(const char *pSource, const char *pDestination) {
  return COM_CopyFile(pSource, pDestination);
}

int VEngineServer_NextCvarQueryValue() { return ++s_nCvarQueryCounter; }

QueryCvarCookie_t CVEngineServer::StartQueryCvarValue(edict_t *pPlayerEdict, const char *pName) {
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pPlayerEdict);
  if (!pClient) {
    Host_Error("StartQueryCvarValue: not a client");
    return 0;
  }
  // The library's cookies are the negatives; the plugins' the values.
  const int cookie = -VEngineServer_NextCvarQueryValue();
  SVC_GetCvarValue msg;
  msg.m_iCookie = cookie;
  msg.m_szCvarName = pName;
  pClient->SendNetMsg(msg);
  return cookie;
}

void CVEngineServer::ClientCommandKeyValues(edict_t *pEdict, KeyValues *pCommand) {
  if (!pCommand)
    return;
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pEdict);
  if (!pClient) {
    ConMsg("\n!!!\n\nClientCommandKeyValues:  Some entity tried to stuff '%s' to console buffer of entity %i "
           "when maxclients was set to %i, ignoring\n\n",
           pCommand->GetName(), pEdict && sv.edicts ? NUM_FOR_EDICT(pEdict) : -1, sv.GetMaxClients());
    return;
  }
  SVC_CmdKeyValues msg(pCommand); // frees the tree once sent
  pClient->SendNetMsg(msg);
}

void CVEngineServer::SendPaintmapDataToClient(edict_t *pEdict) {
  CBaseClient *pClient = VEngineServer_ClientOfEdict(pEdict);
  if (!pClient)
    return;
  CUtlVector<uint32_t> data;
  Paint_GetMapDataRLE(data);
  if (data.Count() == 0)
    return;
  CUtlVector<unsigned char> bytes;
  bytes.SetCount(data.Count() * 4);
  for (int i = 0; i < data.Count(); ++i) {
    const uint32_t value = data[i];
    // Big-endian on the wire.
    bytes[i * 4 + 0] = static_cast<unsigned char>(value >> 24);
    bytes[i * 4 + 1] = static_cast<unsigned char>(value >> 16);
    bytes[i * 4 + 2] = static_cast<unsigned char>(value >> 8);
    bytes[i * 4 + 3] = static_cast<unsigned char>(value);
  }
  SVC_PaintmapData msg;
  msg.m_DataOut.StartWriting(bytes.Base(), bytes.Count(), bytes.Count() * 8);
  pClient->SendNetMsg(msg, true);
}
