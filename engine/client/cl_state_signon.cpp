// The client state's part of the sign-on: waiting for the level's resources
// and downloads, the step that finishes the new-level state, and the check
// of files the server enforces.
#include "client.h"
#include "net/net_download_rules.h"

#include "cl_precache.h"

#include "basis1/checksum_crc.h"
#include "host/cheatcodes.h"
#include "host/common.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "color.h"
#include "host/host.h"
#include "inetchannel.h"
#include "net/netmessages_net.h"
#include "networkstringtabledefs.h"
#include "server/sv_cvars.h"
#include "ui/enginemgui.h"

ConVar cl_downloadfilter("cl_downloadfilter", "all", FCVAR_ARCHIVE,
                         "Determines which files can be downloaded from the server (all, none, nosounds)");

namespace {

// Nothing is downloaded yet: the queue a download manager would fill is
// always empty and no map build is ever pending.
bool DownloadsPending() { return false; }
bool MapBuildPending() { return false; }

} // namespace

void CClientState::CheckUpdatingPlexoResources() {
  if (m_bWaitingForResources) {
    // The level's resources are on disk already, so the wait is over at
    // the first look and no progress is shown.
    m_bWaitingForResources = false;
    m_bResourceProgressShown = false;
    m_bWaitingForDownloads = false;
    if (!m_pDownloadableFileTable) {
      Host_Error("Invalid download file table.");
      return;
    }
    if (DownloadsPending() || MapBuildPending())
      m_bWaitingForDownloads = true;
    else
      FinishSignonState_New();
    return;
  }
  if (m_bWaitingForDownloads && !DownloadsPending() && !MapBuildPending()) {
    m_bWaitingForDownloads = false;
    FinishSignonState_New();
  }
}

void CClientState::FinishSignonState_New() {
  if (m_nSignonState != SIGNONSTATE_NEW)
    return;
  m_bSignonFinished = true;

  m_bCheckFileCRCs = false;
  CL_FetchPureServerWhitelist();

  if (!CL_CheckCRCs(m_szLevelFileName)) {
    Host_Error("Unabled to verify map %s\n", m_szLevelBaseName[0] ? m_szLevelBaseName : "unknown");
    return;
  }

  COM_TimestampedLog("CL_InstallAndInvokeClientStringTableCallbacks");
  CL_InstallAndInvokeClientStringTableCallbacks();
  COM_TimestampedLog("materials->CacheUsedMaterials");
  COM_TimestampedLog("ConsistencyCheck");
  ConsistencyCheck(true);
  COM_TimestampedLog("CL_RegisterResources");
  CL_RegisterResources();
  EngineMGui()->UpdateProgressBar(PROGRESS_SENDCLIENTINFO);

  if (!m_NetChannel)
    return;
  SendClientInfoMessage();
  NET_SignonState signon(m_nSignonState, m_nServerCount);
  m_NetChannel->SendNetMsg(signon);
}

void CClientState::ConsistencyCheck(bool bForce) {
  if (!m_pDownloadableFileTable || m_nMaxClients == 1 || IsPlayingBackDemo() ||
      m_nSignonState <= SIGNONSTATE_CHALLENGE || !sv_consistency.GetBool())
    return;
  // The check reruns when the material configuration changed; without a
  // material system there is none to change, so only a forced check runs.
  if (!bForce)
    return;

  const char *pFailed = nullptr;
  const Color red(200, 20, 20, 255);
  for (int i = 0; i < m_pDownloadableFileTable->GetNumStrings(); ++i) {
    int length = 0;
    const void *pData = m_pDownloadableFileTable->GetStringUserData(i, &length);
    const char *pName = m_pDownloadableFileTable->GetString(i);
    if (!pData || !pName || length < 4)
      continue;
    int32 kind = 0;
    memcpy(&kind, pData, sizeof(kind));
    // Exact-file entries: {kind 1, CRC32}. Model bounds (kind 3) need the
    // model's data, which no loader reads yet; they pass.
    if (kind != 1 || length != 8)
      continue;
    // The name comes from the server: only game files are checksummed, so
    // a server cannot learn whether a file elsewhere on the machine exists.
    if (!IsValidFileForRequest(pName)) {
      ConDMsg("Ignoring consistency entry %s\n", pName);
      continue;
    }
    uint32 expected = 0;
    memcpy(&expected, static_cast<const unsigned char *>(pData) + 4, sizeof(expected));
    CRC32_t crc = 0;
    CRC32_Init(&crc);
    const bool bRead = CRC_File(&crc, pName);
    if (!bRead || CRC32_Final(crc) != expected) {
      ConColorMsg(red, "Bad CRC for %s\n", pName);
      pFailed = pName;
    }
  }
  if (pFailed) {
    COM_ExplainDisconnection(true, "Server is enforcing consistency for this file:\n%s\n", pFailed);
    Host_Error("Server is enforcing file consistency for %s\n", pFailed);
  }
}
