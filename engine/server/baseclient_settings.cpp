// A connection's identity: the user settings its client sends, the player's
// name and how it is kept unique, the network id and the player record of
// the user-info table.
#include "baseclient.h"

#include "baseserver.h"
#include "sv_cvars.h"
#include "sv_filter.h"

#include "basis0/dbg.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"

#include <cstdlib>
#include <cstring>

void CBaseClient::SetConVars(const UserSettingList_t &list) {
  if (!m_ConVars)
    m_ConVars = new KeyValues("userinfo");
  for (const NET_SetConVar::cvar_t &var : list)
    m_ConVars->SetString(var.name, var.value);
  m_bConVarsChanged = true;
}

void CBaseClient::SetUserCVar(const char *pName, const char *pValue) {
  if (!pName || !pValue)
    return;
  if (!m_ConVars)
    m_ConVars = new KeyValues("userinfo");
  m_ConVars->SetString(pName, pValue);
}

const char *CBaseClient::GetUserSetting(const char *pName) const {
  if (!m_ConVars || !pName || !pName[0])
    return "";
  const char *pValue = m_ConVars->GetString(pName, "");
  if (pValue[0])
    return pValue;
  if (m_bSplitScreenUser && m_pSplitScreenOwner)
    return m_pSplitScreenOwner->GetUserSetting(pName);
  if (!m_ConVars->FindKey(pName))
    DevMsg("GetUserSetting: cvar '%s' unknown.\n", pName);
  return "";
}

void CBaseClient::UpdateUserSettings() {
  // Copied out: SetName rewrites the "name" setting it would read from.
  char name[MAX_PLAYER_NAME_LENGTH];
  Q_strncpy(name, m_ConVars ? m_ConVars->GetString("name", "unnamed") : "unnamed", sizeof(name));
  SetName(name);
  SetRate(m_ConVars ? m_ConVars->GetInt("rate", 5000) : 5000, false);
  SetUpdateRate(m_ConVars ? m_ConVars->GetInt("cl_updaterate", 20) : 20, false);
  SetMaxRoutablePayloadSize(m_ConVars ? m_ConVars->GetInt("net_maxroutable", MAX_ROUTABLE_PAYLOAD)
                                      : MAX_ROUTABLE_PAYLOAD);
  if (m_Server)
    m_Server->UserInfoChanged(m_nPlayerSlot);
  m_bConVarsChanged = false;
}

namespace {

// "(n)" at the start of a name, as the uniqueness rule adds it: a '(' first
// and a ')' third or fourth. The rest of the name, or the name itself.
const char *WithoutCounterPrefix(const char *pName) {
  if (pName[0] != '(')
    return pName;
  if (pName[1] && pName[2] == ')')
    return pName + 3;
  if (pName[1] && pName[2] && pName[3] == ')')
    return pName + 4;
  return pName;
}

// Another connected client of the server with this name, ignoring ASCII case.
bool NameTaken(CBaseServer *pServer, const CBaseClient *pSelf, const char *pName) {
  if (!pServer)
    return false;
  for (int i = 0; i < pServer->GetClientCount(); ++i) {
    const IClient *pClient = pServer->GetClient(i);
    if (pClient && pClient != pSelf && pClient->IsConnected() && !Q_stricmp(pClient->GetClientName(), pName))
      return true;
  }
  return false;
}

} // namespace

void CBaseClient::SetName(const char *pName) {
  if (!pName)
    pName = "";
  // An empty stored name is no name yet (a slot just cleared): an empty
  // new one still becomes "unnamed" below.
  if (m_Name[0] && !strncmp(pName, m_Name, sizeof(m_Name)))
    return;

  // Cut to the field, then printf markers and colour codes are dropped, and
  // a leading '#' (a localisation token).
  char cut[sizeof(m_Name)];
  Q_strncpy(cut, pName, sizeof(cut));
  int nOut = 0;
  for (const char *p = cut; *p; ++p) {
    if (*p == '%' || *p == '~' || (*p == '#' && p == cut))
      continue;
    m_Name[nOut++] = *p;
  }
  m_Name[nOut] = '\0';
  if (!m_Name[0])
    Q_strncpy(m_Name, "unnamed", sizeof(m_Name));

  for (int nCounter = 1; NameTaken(m_Server, this, m_Name); ++nCounter) {
    char base[sizeof(m_Name)];
    Q_strncpy(base, WithoutCounterPrefix(m_Name), sizeof(base));
    char unique[64];
    Q_snprintf(unique, sizeof(unique), "(%d)%-.*s", nCounter, 28, base);
    Q_strncpy(m_Name, unique, sizeof(m_Name));
  }

  SetUserCVar("name", m_Name);
  if (m_Server)
    m_Server->UserInfoChanged(m_nPlayerSlot);
}

const USERID_t CBaseClient::GetNetworkID() const {
  USERID_t id;
  memset(&id, 0, sizeof(id));
  id.idtype = IDTYPE_PLEXO;
  id.uid.m_unInstance = 1;
  id.uid.m_unFirstHalf = m_PlexoID.GetAccountID() >> 1;
  id.uid.m_unSecondHalf = m_PlexoID.GetAccountID() & 1u;
  return id;
}

const char *CBaseClient::GetNetworkIDString() const {
  if (m_bFakePlayer)
    return "BOT";
  const char *pForced = GetUserSetting("networkid_force");
  if (pForced[0])
    return pForced;

  const USERID_t id = GetNetworkID();
  switch (id.idtype) {
  case IDTYPE_PLEXO: {
    if (!id.uid.m_unInstance && !id.uid.m_unFirstHalf && !id.uid.m_unSecondHalf)
      return sv_lan.GetBool() ? "PLEXO_ID_LAN" : "PLEXO_ID_PENDING";
    return NetworkIDText(id);
  }
  case IDTYPE_GVTV:
    return "GVTV";
  case IDTYPE_REPLAY:
    return "REPLAY";
  default:
    return "UNKNOWN";
  }
}

uint64 CBaseClient::GetXUID() const {
  // "hhhhhhhh:llllllll": the high and low halves in hexadecimal.
  const char *pForced = GetUserSetting("networkid_force");
  if (strlen(pForced) > 10) {
    const uint64 high = strtoul(pForced, nullptr, 16) & 0xFFFFFFFFu;
    const uint64 low = strtoul(pForced + 9, nullptr, 16) & 0xFFFFFFFFu;
    return high << 32 | low;
  }
  return m_bFakePlayer ? 0 : m_PlexoID.ConvertToUint64();
}

bool CBaseClient::FillUserInfo(player_info_t &info) {
  memset(&info, 0, sizeof(info));
  if (!IsConnected())
    return false;
  Q_strncpy(info.name, m_Name, sizeof(info.name));
  Q_strncpy(info.guid, GetNetworkIDString(), sizeof(info.guid));
  info.friendsID = m_PlexoID.GetAccountID();
  info.xuid = GetXUID();
  Q_strncpy(info.friendsName, m_FriendsName, sizeof(info.friendsName));
  info.userID = m_UserID;
  info.fakeplayer = m_bFakePlayer && !m_bSplitScreenUser;
  info.isgvtv = m_bIsGVTV;
  for (int i = 0; i < MAX_CUSTOM_FILES; ++i)
    info.customFiles[i] = m_nCustomFiles[i].crc;
  info.filesDownloaded = uint8(m_nFilesDownloaded);
  return true;
}
