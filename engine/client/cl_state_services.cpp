// The client state's services to the rest of the engine: the clock, the
// messages it sends the server, the user's customization files, entity
// messages waiting for their entity, and the area visibility.
#include "client.h"
#include "client/cl_dll.h"
#include "icliententitylist.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"
#include "basis1/checksum_crc.h"
#include "basis1/convar.h"
#include "basis1/interface_connect.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "filesystem.h"
#include "host/cheatcodes.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_systems.h"
#include "inetchannel.h"
#include "net/netmessages_clc.h"
#include "net/netmessages_cmdkeyvalues.h"
#include "net/netmessages_svc.h"
#include "networktables/dt.h"

#include <algorithm>
#include <cstring>
#include <vector>

ConVar cl_logofile("cl_logofile", "materials/mgui/logos/spray_bullseye.mtf", FCVAR_ARCHIVE,
                   "Spraypoint logo decal.");
ConVar cl_soundfile("cl_soundfile", "", FCVAR_ARCHIVE, "Jingle sound file.");
ConVar cl_allowdownload("cl_allowdownload", "1", FCVAR_ARCHIVE, "Client downloads customization files");

namespace {

constexpr float PAUSED_TIME_OFFSET = 0.00001f;

// "downloads/<crc as 8 hex digits>.dat": where a customization file with
// that checksum is cached.
void CustomizationCacheName(uint32_t crc, char *pOut, int nSize) {
  char hex[16];
  Q_binarytohex(reinterpret_cast<const byte *>(&crc), sizeof(crc), hex, sizeof(hex));
  Q_snprintf(pOut, nSize, "%s/%s.dat", "downloads", hex);
}

bool FileCRC(const char *pPath, CRC32_t &crc) {
  CRC32_Init(&crc);
  if (!CRC_File(&crc, pPath))
    return false;
  crc = CRC32_Final(crc);
  return true;
}

bool CopyGameFile(const char *pFrom, const char *pTo) {
  FileHandle_t in = g_pFullFileSystem->Open(pFrom, "rb");
  if (!in)
    return false;
  std::vector<unsigned char> bytes(g_pFullFileSystem->Size(in));
  const bool bRead = g_pFullFileSystem->Read(bytes.data(), int(bytes.size()), in) == int(bytes.size());
  g_pFullFileSystem->Close(in);
  if (!bRead)
    return false;
  char folder[MAX_PATH];
  Q_ExtractFilePath(pTo, folder, sizeof(folder));
  g_pFullFileSystem->CreateDirHierarchy(folder, "DEFAULT_WRITE_PATH");
  FileHandle_t out = g_pFullFileSystem->Open(pTo, "wb", "DEFAULT_WRITE_PATH");
  if (!out)
    return false;
  const bool bWritten = g_pFullFileSystem->Write(bytes.data(), int(bytes.size()), out) == int(bytes.size());
  g_pFullFileSystem->Close(out);
  return bWritten;
}

// Puts the user's file into the download cache under its checksum and
// records it in the slot; problems are printed and leave the slot empty.
void CacheCustomFiles(CustomFile_t *pFiles, int nSlot, const char *pPath) {
  if (!pPath || !pPath[0])
    return;
  if (!COM_IsValidPath(pPath)) {
    ConMsg("Customization file '%s' has invalid path.\n", pPath);
    return;
  }
  if (nSlot < 0 || nSlot >= MAX_CUSTOM_FILES || !g_pFullFileSystem)
    return;
  if (!g_pFullFileSystem->FileExists(pPath)) {
    ConDMsg("Couldn't find customization file '%s'.\n", pPath);
    return;
  }
  if (g_pFullFileSystem->Size(pPath) > unsigned(MAX_CUSTOMIZATION_FILE_BYTES)) {
    ConMsg("Customization file '%s' is too big ( >%i bytes).\n", pPath, MAX_CUSTOMIZATION_FILE_BYTES);
    return;
  }
  CRC32_t crc = 0;
  if (!FileCRC(pPath, crc))
    return;
  char cacheName[MAX_PATH];
  CustomizationCacheName(crc, cacheName, sizeof(cacheName));
  CRC32_t cachedCRC = 0;
  if (!g_pFullFileSystem->FileExists(cacheName) || !FileCRC(cacheName, cachedCRC) || cachedCRC != crc) {
    if (!CopyGameFile(pPath, cacheName)) {
      ConMsg("CacheCustomFiles: can't copy '%s' to '%s'.\n", pPath, cacheName);
      return;
    }
  }
  pFiles[nSlot].crc = crc;
  pFiles[nSlot].reqID = 0;
}

} // namespace

float CClientState::GetTime() const {
  const float flInterval = host_state.interval_per_tick;
  float flTime = float(m_nClientTick) * flInterval;
  if (m_bSimulating)
    return flTime;
  if (GetBaseLocalClient().IsPaused())
    return flTime + flInterval - PAUSED_TIME_OFFSET;
  return flTime + m_flTickFraction;
}

float CClientState::GetFrameTime() const {
  if (m_bSimulating && !m_ClockDriftMgr.IsCorrectionEnabled())
    return float(m_nClientTick - m_nPrevClientTick) * host_state.interval_per_tick;
  return IsPaused() ? 0.0f : m_flClientFrameTime;
}

bool CClientState::IsPaused() const {
  return m_bPaused || !host_initialized || HostSystems().DemoIsPlaybackPaused();
}

float ComputeInterpolationAmount() {
  // The client library registers these; a quiet lookup, as each rendered
  // frame asks and a library without them is no fault.
  const ConVar *pInterp = g_pCVar ? g_pCVar->FindVar("cl_interp") : nullptr;
  const ConVar *pInterpRatio = g_pCVar ? g_pCVar->FindVar("cl_interp_ratio") : nullptr;
  const ConVar *pUpdateRate = g_pCVar ? g_pCVar->FindVar("cl_updaterate") : nullptr;
  if (!pInterp || !pInterpRatio || !pUpdateRate)
    return 0.1f;
  const float flRate = pUpdateRate->GetFloat();
  const float flRatio = pInterpRatio->GetFloat();
  return std::max(pInterp->GetFloat(), flRate > 0.0f ? flRatio / flRate : 0.0f);
}

void CClientState::SendClientInfoMessage() {
  if (!m_NetChannel)
    return;
  CLC_ClientInfo info;
  info.m_nSendTableCRC = SendTable_GetCRC();
  info.m_nServerCount = m_nServerCount;
  info.m_bIsRelay = false;
  info.m_nPlatformAccountID = 0;
  Q_strncpy(info.m_szPlayerName, m_PlatformFriendName, sizeof(info.m_szPlayerName));
  CacheOwnCustomizationFiles();
  for (int i = 0; i < MAX_CUSTOM_FILES; ++i)
    info.m_nCustomFiles[i] = m_CustomizationFiles[i].crc;
  m_NetChannel->SendNetMsg(info);
}

void CClientState::SendLoadingProgress(int nProgress) {
  if (!m_NetChannel || nProgress <= m_nLastProgressSent)
    return;
  m_nLastProgressSent = nProgress;
  CLC_LoadingProgress progress(nProgress);
  m_NetChannel->SendNetMsg(progress);
}

void CClientState::ReportFileHashes() {
  // The file system keeps no record of loaded files' hashes yet, so there
  // is never one to report.
}

void CClientState::SendKeyValuesCommand(KeyValues *pCommand) {
  if (!pCommand)
    return;
  CLC_CmdKeyValues message(pCommand); // takes the tree and frees it
  if (m_NetChannel)
    m_NetChannel->SendNetMsg(message);
}

void CClientState::CacheOwnCustomizationFiles() {
  for (CustomFile_t &file : m_CustomizationFiles)
    file = CustomFile_t();
  if (m_nMaxClients == 1)
    return;
  CacheCustomFiles(m_CustomizationFiles, 0, cl_logofile.GetString());
  CacheCustomFiles(m_CustomizationFiles, 1, cl_soundfile.GetString());
}

void CClientState::RequestMissingCustomizationFile(uint32_t crc) {
  if (!crc || !cl_allowdownload.GetBool() || !m_NetChannel || !g_pFullFileSystem)
    return;
  char cacheName[MAX_PATH];
  CustomizationCacheName(crc, cacheName, sizeof(cacheName));
  if (!g_pFullFileSystem->FileExists(cacheName))
    m_NetChannel->RequestFile(cacheName, false);
}

void CClientState::QueueEntityMessage(const SVC_EntityMessage &msg) {
  CQueuedEntityMessage &queued = m_PendingEntityMessages[m_PendingEntityMessages.AddToTail()];
  queued.m_nEntityIndex = msg.m_nEntityIndex;
  queued.m_nClassID = msg.m_nClassID;
  // The message's bits not read yet, up to what the copy holds.
  bf_read data = msg.m_DataIn;
  queued.m_nBits = std::clamp(data.GetNumBitsLeft(), 0, MAX_QUEUED_ENTITY_MESSAGE_BYTES * 8);
  data.ReadBits(queued.m_Data, queued.m_nBits);
}

void CClientState::DeliverPendingEntityMessages(int nEntityIndex) {
  // The handler may queue again; deliver what was queued before.
  CUtlVector<CQueuedEntityMessage> pending;
  for (const CQueuedEntityMessage &queued : m_PendingEntityMessages) {
    if (queued.m_nEntityIndex == nEntityIndex)
      pending.AddToTail(queued);
  }
  DropPendingEntityMessages(nEntityIndex);
  for (const CQueuedEntityMessage &queued : pending) {
    SVC_EntityMessage msg;
    msg.m_nEntityIndex = queued.m_nEntityIndex;
    msg.m_nClassID = queued.m_nClassID;
    msg.m_nLength = queued.m_nBits;
    msg.m_DataIn.StartReading(queued.m_Data, sizeof(queued.m_Data), 0, queued.m_nBits);
    msg.m_DataIn.SetDebugName("EntityMessage(read) Queued");
    // Delivered only to an entity that exists by now, else dropped (never
    // queued again).
    if (entitylist && entitylist->GetClientNetworkable(nEntityIndex))
      ProcessEntityMessage(&msg);
  }
}

void CClientState::DropPendingEntityMessages(int nEntityIndex) {
  for (int i = m_PendingEntityMessages.Count() - 1; i >= 0; --i) {
    if (m_PendingEntityMessages[i].m_nEntityIndex == nEntityIndex)
      m_PendingEntityMessages.Remove(i);
  }
}

void CClientState::StoreFriendInfo(int nFriendId, const char *pName) {
  m_nPlatformFriendId = nFriendId;
  Q_strncpy(m_PlatformFriendName, pName ? pName : "", sizeof(m_PlatformFriendName));
}

void CClientState::UpdateAreaVisibility() {
  if (!m_pLocalAreaVisibility)
    return;
  memcpy(m_AreaVisibility, m_pLocalAreaVisibility, sizeof(m_AreaVisibility));
  memset(m_AreaPortalState, 0xFF, sizeof(m_AreaPortalState));
  m_bAreaStateValid = true;
}
