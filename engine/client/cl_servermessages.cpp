// What every client state does with the server's channel messages: the
// tick, string commands, replicated variables, sign-on states, server
// information, class tables, string tables, the sign-on side of entity
// updates, event lists and variable queries. A false answer stops the
// packet; every refusal says why on the console. Server texts are printed
// as data, never used as formats.
#include "client/baseclientstate.h"

#include "client/cl_dll.h"
#include "client/cl_pluginhelpers.h"
#include "console/cmd.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_neighbours.h"
#include "host/host_version.h"
#include "net/net_chan.h"
#include "net/netmessages_catalogue.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_cmdkeyvalues.h"
#include "net/netmessages_svc.h"
#include "networktables/gameeventmanager.h"
#include "networktables/networkstringtable.h"
#include "networktables/networkstringtablecontainer.h"
#include "server/server.h"
#include "ui/enginemgui.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "client_class.h"
#include "icvar.h"
#include "mathlib/mathlib.h"

#include <cctype>
#include <cmath>

namespace {

// The tick interval a server may announce, compared in double precision.
constexpr double kMinTickInterval = 0.001;
constexpr double kMaxTickInterval = 0.1;

char *CopyText(const char *pText) {
  const int nLength = Q_strlen(pText) + 1;
  char *pCopy = new char[nLength];
  Q_strncpy(pCopy, pText, nLength);
  return pCopy;
}

// Every split-screen slot this client offers (one).
bool IsValidSplitScreenSlot(int nSlot) { return nSlot == 0; }

} // namespace

void CBaseClientState::ConnectionStart(INetChannel *chan) {
  CUtlVector<INetMessage *> messages;
  SVC_CreateAllMessages(this, messages);
  for (INetMessage *pMessage : messages)
    chan->RegisterMessage(pMessage);
}

bool CBaseClientState::ProcessTick(NET_Tick *msg) {
  if (m_NetChannel)
    m_NetChannel->SetRemoteFramerate(msg->m_flHostFrameTime, msg->m_flHostFrameTimeStdDeviation);
  m_nClientTick = msg->m_nTick;
  m_nServerTick = msg->m_nTick;
  if (m_StringTableContainer)
    m_StringTableContainer->SetTick(msg->m_nTick);
  return msg->m_nTick > 0;
}

bool CBaseClientState::QueueServerCommandText(const char *pText, bool bAllowConnect) {
  const int nSlot = GetActiveSplitScreenSlot();
  if (!m_bRestrictServerCommands || sv.IsActive()) {
    Cbuf_AddText(nSlot, pText);
    return true;
  }
  CCommand args;
  args.Tokenize(pText);
  if (args.ArgC() == 0)
    return true;
  if (bAllowConnect && !Q_stricmp(args[0], "Connect")) {
    Cbuf_AddText(nSlot, pText);
    return true;
  }
  // Between the markers the command buffer runs only what a server may.
  Cbuf_AddExecutionMarker(nSlot, 'a');
  Cbuf_AddText(nSlot, pText);
  Cbuf_AddExecutionMarker(nSlot, 'b');
  return true;
}

bool CBaseClientState::ProcessStringCmd(NET_StringCmd *msg) {
  return QueueServerCommandText(msg->m_szCommand, false);
}

bool CBaseClientState::ProcessSetConVar(NET_SetConVar *msg) {
  // The local server shares this process's variables.
  if (m_NetChannel && m_NetChannel->IsLoopback())
    return true;
  for (const NET_SetConVar::cvar_t &pair : msg->m_ConVars) {
    ConVar *pVar = g_pCVar ? g_pCVar->FindVar(pair.name) : nullptr;
    if (!pVar) {
      ConMsg("SetConVar: No such cvar ( %s set to %s), skipping\n", pair.name, pair.value);
      continue;
    }
    if (!pVar->IsFlagSet(FCVAR_REPLICATED)) {
      ConMsg("SetConVar: Can't set server cvar %s to %s, not marked as FCVAR_REPLICATED on client\n",
             pair.name, pair.value);
      continue;
    }
    if (!sv.IsActive()) {
      pVar->SetValue(pair.value);
      DevMsg("SetConVar: %s = \"%s\"\n", pair.name, pair.value);
    }
  }
  return true;
}

bool CBaseClientState::ProcessSignonState(NET_SignonState *msg) {
  return SetSignonState(msg->m_nSignonState, msg->m_nSpawnCount, msg);
}

bool CBaseClientState::ProcessSplitScreenUser(NET_SplitScreenUser *msg) {
  if (IsValidSplitScreenSlot(msg->m_nSlot))
    SetActiveSplitScreenSlot(msg->m_nSlot);
  return true;
}

bool CBaseClientState::ProcessPrint(SVC_Print *msg) {
  ConMsg("%s", msg->m_szText ? msg->m_szText : "");
  return true;
}

bool CBaseClientState::ProcessServerInfo(SVC_ServerInfo *msg) {
  EngineMGui()->UpdateProgressBar(PROGRESS_SERVERINFO);
  COM_TimestampedLog(" CBaseClient::ProcessServerInfo");

  if (msg->m_nProtocol != GetHostVersion()) {
    ConMsg("Server returned version %i, expected %i.\n", msg->m_nProtocol, GetHostVersion());
    return false;
  }

  m_nServerCount = msg->m_nServerCount;
  m_nMaxClients = msg->m_nMaxClients;
  m_nServerClasses = msg->m_nMaxClasses;
  m_nServerClassBits = FloorLog2(uint32(m_nServerClasses)) + 1;
  if (m_nMaxClients < 1 || m_nMaxClients > MAX_CLIENT_PLAYERS) {
    ConMsg("Bad maxclients (%u) from server.\n", unsigned(m_nMaxClients));
    return false;
  }
  if (m_nServerClasses < 1 || m_nServerClasses > MAX_SERVER_CLASSES) {
    ConMsg("Bad maxclasses (%u) from server.\n", unsigned(m_nServerClasses));
    return false;
  }

  // A remote server may not keep the settings this machine's last game left.
  if (!sv.IsActive() && m_NetChannel && !m_NetChannel->IsLoopback() && !m_NetChannel->IsNull() &&
      !m_NetChannel->GetRemoteAddress().IsLocalhost() && g_pCVar) {
    g_pCVar->RevertFlaggedConVars(FCVAR_REPLICATED);
    g_pCVar->RevertFlaggedConVars(FCVAR_CHEAT);
    DevMsg("FCVAR_CHEAT cvars reverted to defaults.\n");
  }

  ReleaseBaselines();
  g_GameEventManager.HasClientListenersChanged(true);
  m_nPlayerSlot = msg->m_nPlayerSlot;
  m_nViewEntity = m_nPlayerSlot + 1;

  // Checked wide, and so that a value that is no number fails too.
  const double flInterval = double(msg->m_fTickInterval);
  if (!(flInterval >= kMinTickInterval && flInterval <= kMaxTickInterval)) {
    ConMsg("Interval_per_tick %f out of range [%f to %f]\n", flInterval, kMinTickInterval, kMaxTickInterval);
    return false;
  }
  if (!COM_CheckGameDirectory(msg->m_szGameDir))
    return false;

  Q_snprintf(m_szLevelFileName, sizeof(m_szLevelFileName), "maps/%s%s.bsp", msg->m_szMapName, "");
  Q_strncpy(m_szLevelBaseName, msg->m_szMapName, sizeof(m_szLevelBaseName));
  if (ConVar *pSkyName = g_pCVar ? g_pCVar->FindVar("sv_skyname") : nullptr)
    pSkyName->SetValue(msg->m_szSkyName);
  m_nDeltaTick = -1;

  if (IGameEvent *pEvent = g_GameEventManager.CreateEvent("server_spawn")) {
    const netadr_t remote = m_NetChannel ? m_NetChannel->GetRemoteAddress() : netadr_t();
    const char os[2] = {char(toupper(static_cast<unsigned char>(msg->m_cOS))), '\0'};
    pEvent->SetString("hostname", msg->m_szHostName);
    pEvent->SetString("address", remote.ToString(true));
    pEvent->SetInt("port", remote.GetPort());
    pEvent->SetString("game", msg->m_szGameDir);
    pEvent->SetString("mapname", msg->m_szMapName);
    pEvent->SetInt("maxplayers", m_nMaxClients);
    pEvent->SetInt("password", 0);
    pEvent->SetString("os", os);
    pEvent->SetBool("dedicated", msg->m_bIsDedicated);
    g_GameEventManager.FireEventClientSide(pEvent);
  }

  m_bServerInfoProcessed = true;
  // Loading the level's world for a remote server, and checking its string
  // table checksum, belong to the world loader once it exists.
  COM_TimestampedLog("CBaseClient::ProcessServerInfo(done)");
  return true;
}

bool CBaseClientState::ProcessSendTable(SVC_SendTable *msg) {
  if (!DataTable_ParseSendTable(&msg->m_DataIn, msg->m_bNeedsDecoder, 0)) {
    Host_EndGame(true, "ProcessSendTable: RecvTable_RecvClassInfos failed.\n");
    return false;
  }
  return true;
}

bool CBaseClientState::ProcessClassInfo(SVC_ClassInfo *msg) {
  COM_TimestampedLog(" CBaseClient::ProcessClassInfo");
  if (msg->m_bCreateOnClient) {
    ConMsg("Can't create class tables.\n");
    return false;
  }
  m_ServerClassInfo.Free();
  const int nCount = msg->m_nNumServerClasses;
  if (nCount < 1 || nCount > MAX_SERVER_CLASSES || !m_ServerClassInfo.Allocate(nCount)) {
    Host_EndGame(true, "ProcessClassInfo: can't allocate %d C_ServerClassInfos.\n", nCount);
    return false;
  }
  m_nServerClasses = nCount;
  for (const SVC_ClassInfo::class_t &entry : msg->m_Classes) {
    if (entry.classID < 0 || entry.classID >= nCount) {
      Host_EndGame(true, "ProcessClassInfo: invalid class index (%d).\n", entry.classID);
      return false;
    }
    C_ServerClassInfo &info = m_ServerClassInfo.m_pServerClasses[entry.classID];
    delete[] info.m_ClassName;
    delete[] info.m_DatatableName;
    info.m_ClassName = CopyText(entry.classname);
    info.m_DatatableName = CopyText(entry.datatablename);
  }
  COM_TimestampedLog(" CBaseClient::ProcessClassInfo(done)");
  return LinkClasses();
}

ClientClass *CBaseClientState::ClientClassByNetworkName(const char *pName) {
  for (ClientClass *pClass = ClientDLL_GetAllClasses(); pClass; pClass = pClass->m_pNext)
    if (!Q_stricmp(pClass->GetName(), pName))
      return pClass;
  return nullptr;
}

bool CBaseClientState::LinkClasses() {
  for (int i = 0; i < m_ServerClassInfo.m_nServerClasses; ++i) {
    C_ServerClassInfo &info = m_ServerClassInfo.m_pServerClasses[i];
    if (!info.m_DatatableName) {
      Host_EndGame(true, "CL_ParseClassInfo_EndClasses: class %d not initialized.\n", i);
      return false;
    }
    ClientClass *pClass = ClientClassByNetworkName(info.m_ClassName ? info.m_ClassName : "");
    if (!pClass) {
      ConMsg("Client missing DT class %s\n", info.m_ClassName ? info.m_ClassName : "");
      continue;
    }
    const char *pClientTable = pClass->m_pRecvTable ? pClass->m_pRecvTable->GetName() : "";
    if (Q_stricmp(pClientTable, info.m_DatatableName) != 0) {
      Host_EndGame(
          true,
          "CL_ParseClassInfo_EndClasses: server and client classes for '%s' use different datatables "
          "(server: %s, client: %s)",
          info.m_ClassName, info.m_DatatableName, pClientTable);
      return false;
    }
    info.m_pClientClass = pClass;
    pClass->m_ClassID = i;
  }
  return true;
}

bool CBaseClientState::ProcessSetPause(SVC_SetPause *msg) {
  m_bPaused = msg->m_bPaused;
  return true;
}

bool CBaseClientState::ProcessCreateStringTable(SVC_CreateStringTable *msg) {
  EngineMGui()->UpdateProgressBar(PROGRESS_STRINGTABLE);
  const char *pName = msg->m_szTableName ? msg->m_szTableName : "";
  COM_TimestampedLog(" CBaseClient::ProcessCreateStringTable(%s)", pName);
  if (!m_StringTableContainer) {
    Warning("m_StringTableContainer is NULL in CBaseClientState::ProcessCreateStringTable\n");
    return false;
  }

  m_StringTableContainer->AllowCreation(true);
  INetworkStringTable *pTable = m_StringTableContainer->CreateStringTable(
      pName, msg->m_nMaxEntries, msg->m_nUserDataSize, msg->m_nUserDataSizeBits, msg->m_bIsFilenames);
  CNetworkStringTable *pOwnTable =
      pTable ? m_StringTableContainer->GetTableInternal(pTable->GetTableId()) : nullptr;
  // The payload reader starts where the message's data begins in the packet.
  const int nStartBit = msg->m_DataIn.GetNumBitsRead();
  bool bParsed = false;
  if (pOwnTable) {
    pOwnTable->SetTick(m_nServerTick);
    HookStringTable(pName);
    bParsed =
        StringTable_ReadCreatePayload(pOwnTable, msg->m_DataIn, msg->m_bDataCompressed, msg->m_nNumEntries);
  }
  m_StringTableContainer->AllowCreation(false);
  COM_TimestampedLog(" CBaseClient::ProcessCreateStringTable(%s)-done", pName);
  return bParsed && msg->m_DataIn.GetNumBitsRead() - nStartBit == msg->m_nLength;
}

bool CBaseClientState::ProcessUpdateStringTable(SVC_UpdateStringTable *msg) {
  if (!m_StringTableContainer) {
    Warning("m_StringTableContainer is NULL in CBaseClientState::ProcessUpdateStringTable\n");
    return false;
  }
  CNetworkStringTable *pTable = m_StringTableContainer->GetTableInternal(msg->m_nTableID);
  const int nStartBit = msg->m_DataIn.GetNumBitsRead();
  if (!pTable || !pTable->ParseUpdate(msg->m_DataIn, msg->m_nChangedEntries))
    return false;
  return msg->m_DataIn.GetNumBitsRead() - nStartBit == msg->m_nLength;
}

bool CBaseClientState::ProcessSetView(SVC_SetView *msg) {
  m_nViewEntity = msg->m_nEntityIndex;
  return true;
}

bool CBaseClientState::ProcessPacketEntities(SVC_PacketEntities *msg) {
  if (m_nSignonState < SIGNONSTATE_SPAWN) {
    ConMsg("Received packet entities while connecting!\n");
    return false;
  }
  if (m_nSignonState == SIGNONSTATE_SPAWN) {
    if (msg->m_bIsDelta) {
      ConMsg("Received delta packet entities while spawing!\n");
      return false;
    }
    SetSignonState(SIGNONSTATE_FULL, m_nServerCount, nullptr);
  }
  if (m_nDeltaTick >= 0 || !msg->m_bIsDelta)
    m_nDeltaTick = m_nServerTick;
  return true;
}

bool CBaseClientState::ProcessMenu(SVC_Menu *msg) {
  CL_ShowPluginMessage(msg->m_Type, msg->m_MenuKeyValues);
  return true;
}

bool CBaseClientState::ProcessGameEventList(SVC_GameEventList *msg) {
  return g_GameEventManager.ParseEventList(msg->m_DataIn, msg->m_nNumEvents);
}

bool CBaseClientState::ProcessGetCvarValue(SVC_GetCvarValue *msg) {
  CLC_RespondCvarValue reply;
  reply.m_iCookie = msg->m_iCookie;
  Q_strncpy(reply.m_szCvarName, msg->m_szCvarName ? msg->m_szCvarName : "", sizeof(reply.m_szCvarName));

  ConVar *pVar = g_pCVar ? g_pCVar->FindVar(reply.m_szCvarName) : nullptr;
  if (!pVar) {
    const bool bCommand = g_pCVar && g_pCVar->FindCommand(reply.m_szCvarName);
    reply.m_eStatusCode = bCommand ? eQueryCvarValueStatus_NotACvar : eQueryCvarValueStatus_CvarNotFound;
  } else if (pVar->IsFlagSet(FCVAR_NOQUERY)) {
    reply.m_eStatusCode = eQueryCvarValueStatus_CvarProtected;
  } else {
    reply.m_eStatusCode = eQueryCvarValueStatus_ValueIntact;
    if (pVar->IsFlagSet(FCVAR_NEVER_AS_STRING)) {
      const float flValue = pVar->GetFloat();
      const int nValue = pVar->GetInt();
      if (std::fabs(flValue - float(nValue)) < 0.001f)
        Q_snprintf(reply.m_szCvarValue, sizeof(reply.m_szCvarValue), "%d", nValue);
      else
        Q_snprintf(reply.m_szCvarValue, sizeof(reply.m_szCvarValue), "%f", flValue);
    } else {
      Q_strncpy(reply.m_szCvarValue, pVar->GetString(), sizeof(reply.m_szCvarValue));
    }
  }
  if (m_NetChannel)
    m_NetChannel->SendNetMsg(reply, true);
  return true;
}

// Split-screen players beyond slot 0 are not offered: nothing to add or
// remove.
bool CBaseClientState::ProcessSplitScreen(SVC_SplitScreen *) { return true; }

bool CBaseClientState::ProcessCmdKeyValues(SVC_CmdKeyValues *) { return true; }
