// The engine-client interface's tables: player records from the
// "userinfo" table and the demo custom-data callbacks.
#include "client/cdll_engine_int.h"
#include "client/demo.h"

#include "client/client.h"
#include "host/host_systems.h"

#include "basis0/dbg.h"
#include "networkstringtabledefs.h"
#include "player_info.h"

#include <algorithm>
#include <cstring>

namespace {

uint32 FromBigEndian32(uint32 v) { return __builtin_bswap32(v); }
uint64 FromBigEndian64(uint64 v) { return __builtin_bswap64(v); }

// The record of a "userinfo" entry in host order; false when the entry has
// no full record.
bool ReadPlayerRecord(INetworkStringTable *pTable, int entry, player_info_t &info) {
  if (!pTable || entry < 0 || entry >= pTable->GetNumStrings())
    return false;
  int length = 0;
  const void *pData = pTable->GetStringUserData(entry, &length);
  if (!pData || length < int(sizeof(player_info_t)))
    return false;
  std::memcpy(&info, pData, sizeof(info));
  // The server writes the numbers big-endian.
  info.xuid = FromBigEndian64(info.xuid);
  info.userID = int32(FromBigEndian32(uint32(info.userID)));
  info.friendsID = FromBigEndian32(info.friendsID);
  for (uint32 &crc : info.customFiles)
    crc = FromBigEndian32(crc);
  return true;
}

} // namespace

bool CEngineClient::GetPlayerInfo(int ent_num, player_info_t *pinfo) {
  if (!pinfo)
    return false;
  const CClientState &cl = GetBaseLocalClient();
  if (ent_num >= 1 && ent_num <= cl.m_nMaxClients && ReadPlayerRecord(cl.m_pUserInfoTable, ent_num - 1, *pinfo))
    return true;
  std::memset(pinfo, 0, sizeof(*pinfo));
  return false;
}

int CEngineClient::GetPlayerForUserID(int userID) {
  const CClientState &cl = GetBaseLocalClient();
  for (int i = 0; i < cl.m_nMaxClients; ++i) {
    player_info_t info;
    if (ReadPlayerRecord(cl.m_pUserInfoTable, i, info) && info.userID == userID)
      return i + 1;
  }
  return 0;
}

int CEngineClient::FindDemoCustomDataCallback(pfnDemoCustomDataCallback pCallback) const {
  const auto key = reinterpret_cast<uintptr_t>(pCallback);
  int low = 0;
  int high = m_DemoCallbacks.Count() - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const auto at = reinterpret_cast<uintptr_t>(m_DemoCallbacks[mid].pCallback);
    if (at == key)
      return mid;
    if (at < key)
      low = mid + 1;
    else
      high = mid - 1;
  }
  return -1;
}

void CEngineClient::RegisterDemoCustomDataCallback(const char *szCallbackSaveID, pfnDemoCustomDataCallback pCallback) {
  if (IsRecordingDemo())
    Warning("Late registration of demo custom data callback.\n");
  if (FindDemoCustomDataCallback(pCallback) >= 0) {
    Warning("Double registration of demo custom data callback.\n");
    return;
  }
  const auto key = reinterpret_cast<uintptr_t>(pCallback);
  int at = 0;
  while (at < m_DemoCallbacks.Count() && reinterpret_cast<uintptr_t>(m_DemoCallbacks[at].pCallback) < key)
    ++at;
  m_DemoCallbacks.InsertBefore(at, DemoCustomDataCallback_t{pCallback, szCallbackSaveID});
}

void CEngineClient::RecordDemoCustomData(pfnDemoCustomDataCallback pCallback, const void *pData,
                                         size_t iDataLength) {
  if (!IsRecordingDemo())
    Warning("IEngineClient::RecordDemoCustomData(): Not recording a demo.\n");
  const int iIndex = FindDemoCustomDataCallback(pCallback);
  if (iIndex < 0) {
    Warning("Demo recording custom data for unregistered callback.\n");
    return;
  }
  demorecorder->RecordCustomData(iIndex, pData, iDataLength);
}

// The demo's clock and state as the client library reads them.
bool CEngineClient::IsPlayingDemo() { return demoplayer && demoplayer->IsPlayingBack(); }
bool CEngineClient::IsRecordingDemo() { return demorecorder->IsRecording(); }
bool CEngineClient::IsPlayingTimeDemo() { return demoplayer && demoplayer->IsPlayingTimeDemo(); }
int CEngineClient::GetDemoRecordingTick() { return demorecorder->GetRecordingTick(); }
int CEngineClient::GetDemoPlaybackTick() { return demoplayer ? demoplayer->GetPlaybackTick() : 0; }
int CEngineClient::GetDemoPlaybackStartTick() { return demoplayer ? demoplayer->GetPlaybackStartTick() : 0; }
float CEngineClient::GetDemoPlaybackTimeScale() { return demoplayer ? demoplayer->GetPlaybackTimeScale() : 1.0f; }
int CEngineClient::GetDemoPlaybackTotalTicks() { return demoplayer ? demoplayer->GetTotalTicks() : 0; }
void CEngineClient::ResetDemoInterpolation() {
  if (demorecorder->IsRecording())
    demorecorder->ResetDemoInterpolation();
  if (demoplayer && demoplayer->IsPlayingBack())
    demoplayer->ResetDemoInterpolation();
}
