// The ban lists and their commands.
#include "sv_filter.h"

#include "baseclient.h"
#include "server.h"
#include "sv_cvars.h"

#include "host/engine.h"
#include "host/host_admin.h"
#include "net/net_chan.h"
#include "networktables/gameeventmanager.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "basis1/interface_connect.h"
#include "filesystem.h"

#include <cctype>
#include <cstring>

CUtlVector<ipfilter_t> g_IPFilters;
CUtlVector<userfilter_t> g_UserFilters;

namespace {

constexpr float kMinBanMinutes = 0.01f;

void AddressOctets(const netadr_t &adr, uint8 octets[4]) {
  const uint32 ip = adr.GetIPHostByteOrder();
  octets[0] = uint8(ip >> 24);
  octets[1] = uint8(ip >> 16);
  octets[2] = uint8(ip >> 8);
  octets[3] = uint8(ip);
}

bool IsDigit(char c) { return isdigit(static_cast<unsigned char>(c)) != 0; }

// Minutes below 0.01 are a permanent ban.
float BanMinutes(const char *pText) {
  const float flMinutes = float(V_atof(pText));
  return flMinutes < kMinBanMinutes ? 0.0f : flMinutes;
}

float BanEndTime(float flMinutes) { return flMinutes == 0.0f ? 0.0f : float(Engine_Time() + flMinutes * 60.0); }

void DurationText(float flMinutes, char *pText, int nSize) {
  if (flMinutes == 0.0f)
    Q_strncpy(pText, "permanently", nSize);
  else
    Q_snprintf(pText, nSize, "for %.2f minutes", double(flMinutes));
}

bool SameUser(const USERID_t &a, const USERID_t &b) {
  return a.idtype == b.idtype && (a.idtype == IDTYPE_PLEXO || a.idtype == 2) &&
         a.uid.m_unInstance == b.uid.m_unInstance && a.uid.m_unFirstHalf == b.uid.m_unFirstHalf &&
         a.uid.m_unSecondHalf == b.uid.m_unSecondHalf;
}

// Players a ban may reach: in the game and not bots.
bool IsBannableClient(const CBaseClient *pClient) {
  return pClient && pClient->IsActive() && pClient->IsConnected() && pClient->IsSpawned() && !pClient->IsFakeClient();
}

void FireAddBan(const CBaseClient *pClient, const char *pNetworkId, const char *pIP, const char *pDuration,
                bool bKicked) {
  IGameEvent *pEvent = g_GameEventManager.CreateEvent("server_addban");
  if (!pEvent)
    return;
  pEvent->SetString("name", pClient ? pClient->GetClientName() : "");
  pEvent->SetInt("userid", pClient ? pClient->GetUserID() : 0);
  pEvent->SetString("networkid", pClient ? pClient->GetNetworkIDString() : pNetworkId);
  pEvent->SetString("ip", pIP);
  pEvent->SetString("duration", pDuration);
  pEvent->SetString("by", Host_CommandIssuerName());
  pEvent->SetBool("kicked", bKicked);
  g_GameEventManager.FireEvent(pEvent);
}

void FireRemoveBan(const char *pNetworkId, const char *pIP) {
  IGameEvent *pEvent = g_GameEventManager.CreateEvent("server_removeban");
  if (!pEvent)
    return;
  pEvent->SetString("networkid", pNetworkId);
  pEvent->SetString("ip", pIP);
  pEvent->SetString("by", Host_CommandIssuerName());
  g_GameEventManager.FireEvent(pEvent);
}

void AddIP_f(const CCommand &args) {
  if (!Q_stricmp(args[0], "banip"))
    ConMsg("Note: should use \"addip\" instead of \"banip\".\n");
  if (args.ArgC() != 3) {
    ConMsg("Usage:  addip < minutes > < ipaddress >\nUse 0 minutes for permanent\n");
    return;
  }
  ipfilter_t parsed{};
  if (!StringToFilter(args[2], &parsed))
    return;

  int index = -1;
  for (int i = 0; i < g_IPFilters.Count(); ++i) {
    const ipfilter_t &f = g_IPFilters[i];
    if (f.compare.u32 == IPFILTER_UNREADABLE ||
        (f.compare.u32 == parsed.compare.u32 && f.mask.u32 == parsed.mask.u32)) {
      index = i;
      break;
    }
  }
  const bool bNew = index < 0;
  if (bNew) {
    if (g_IPFilters.Count() >= MAX_IPFILTERS) {
      ConMsg("addip:  IP filter list is full\n");
      return;
    }
    index = g_IPFilters.AddToTail(ipfilter_t{});
  }
  const float flMinutes = BanMinutes(args[1]);
  ipfilter_t &filter = g_IPFilters[index];
  filter.banTime = flMinutes;
  filter.banEndTime = BanEndTime(flMinutes);
  filter.mask = parsed.mask;
  filter.compare = parsed.compare;

  CBaseClient *pKicked = nullptr;
  if (bNew) {
    for (int i = 0; i < sv.GetClientCount() && !pKicked; ++i) {
      CBaseClient *pClient = sv.GetClient(i);
      if (IsBannableClient(pClient) && pClient->GetNetChannel() &&
          Filter_ShouldDiscard(pClient->GetNetChannel()->GetRemoteAddress()))
        pKicked = pClient;
    }
  }
  char duration[64];
  DurationText(flMinutes, duration, sizeof(duration));
  FireAddBan(pKicked, "", args[2], duration, pKicked != nullptr);
  if (pKicked) {
    pKicked->ClientPrintf("The server operator has added you to the banned list.\n");
    pKicked->Disconnect("Added to banned list");
  }
}

void FormatFilterAddress(const ipfilter_t &f, const char *pFormat, char *pText, int nSize) {
  Q_snprintf(pText, nSize, pFormat, f.compare.b[0], f.compare.b[1], f.compare.b[2], f.compare.b[3]);
}

void RemoveIP_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    ConMsg("Usage:  removeip < slot | ipaddress >\n");
    return;
  }
  const char *pArg = args[1];
  if (strchr(pArg, '.')) {
    ipfilter_t parsed{};
    if (!StringToFilter(pArg, &parsed))
      return;
    for (int i = 0; i < g_IPFilters.Count(); ++i) {
      if (g_IPFilters[i].mask.u32 == parsed.mask.u32 && g_IPFilters[i].compare.u32 == parsed.compare.u32) {
        g_IPFilters.Remove(i);
        ConMsg("removeip:  filter removed for %s\n", pArg);
        FireRemoveBan("", pArg);
        return;
      }
    }
    ConMsg("removeip:  couldn't find %s\n", pArg);
    return;
  }
  const int slot = Q_atoi(pArg);
  if (slot < 1 || slot > g_IPFilters.Count()) {
    ConMsg("removeip:  invalid slot %i\n", slot);
    return;
  }
  char address[32];
  FormatFilterAddress(g_IPFilters[slot - 1], "%3i.%3i.%3i.%3i", address, sizeof(address));
  g_IPFilters.Remove(slot - 1);
  ConMsg("removeip:  filter removed for %s, IP %s\n", pArg, address);
  FireRemoveBan("", address);
}

void ListIP_f(const CCommand &) {
  const int count = g_IPFilters.Count();
  if (count == 0) {
    ConMsg("IP filter list: empty\n");
    return;
  }
  ConMsg(count == 1 ? "IP filter list: %i entry\n" : "IP filter list: %i entries\n", count);
  for (int i = 0; i < count; ++i) {
    const ipfilter_t &f = g_IPFilters[i];
    if (f.banTime == 0.0f)
      ConMsg("%i %3i.%3i.%3i.%3i : permanent\n", i + 1, f.compare.b[0], f.compare.b[1], f.compare.b[2],
             f.compare.b[3]);
    else
      ConMsg("%i %3i.%3i.%3i.%3i : %.3f min\n", i + 1, f.compare.b[0], f.compare.b[1], f.compare.b[2],
             f.compare.b[3], double(f.banTime));
  }
}

// One "<command> 0 <ban>" line per permanent ban, as console commands that
// recreate the bans when the file is executed.
template <typename Record, typename WriteLine>
void WriteBanFile(const char *pFileName, const CUtlVector<Record> &list, WriteLine writeLine) {
  ConMsg("Writing %s.\n", pFileName);
  FileHandle_t file = g_pFullFileSystem ? g_pFullFileSystem->Open(pFileName, "wb") : nullptr;
  if (!file) {
    ConMsg("Couldn't open %s\n", pFileName);
    return;
  }
  for (int i = 0; i < list.Count(); ++i) {
    if (list[i].banTime != 0.0f)
      continue;
    char line[128];
    writeLine(list[i], line, int(sizeof(line)));
    g_pFullFileSystem->Write(line, Q_strlen(line), file);
  }
  g_pFullFileSystem->Close(file);
}

void WriteIP_f(const CCommand &) {
  WriteBanFile("cfg/banned_ip.cfg", g_IPFilters, [](const ipfilter_t &f, char *pLine, int nSize) {
    FormatFilterAddress(f, "addip 0 %i.%i.%i.%i\r\n", pLine, nSize);
  });
}

void WriteID_f(const CCommand &) {
  WriteBanFile("cfg/banned_user.cfg", g_UserFilters, [](const userfilter_t &f, char *pLine, int nSize) {
    Q_snprintf(pLine, nSize, "banid 0 %s\r\n", NetworkIDText(f.userid));
  });
}

// "PLEXO_0:1:23" comes from the tokenizer as five tokens; the id text is
// rebuilt from tokens 1, 3 and 5.
void JoinNetworkID(const CCommand &args, char *pText, int nSize) {
  Q_snprintf(pText, nSize, "%s:%s:%s", args[2], args[4], args[6]);
}

void BanID_f(const CCommand &args) {
  if (sv_lan.GetInt()) {
    ConMsg("Can't ban users on a LAN\n");
    return;
  }
  const char *const pUsage = "Usage:  banid < minutes > < userid | uniqueid > { kick }\n";
  if (args.ArgC() < 3 || args.ArgC() > 8) {
    ConMsg("%s", pUsage);
    ConMsg("Use 0 minutes for permanent\n");
    return;
  }
  const float flMinutes = BanMinutes(args[1]);
  const bool bKick = args.ArgC() >= 4 && !Q_stricmp(args[args.ArgC() - 1], "kick");
  const char *pId = args[2];
  if (pId[0] == '#') {
    ConMsg("%s", pUsage);
    ConMsg("No # necessary\n");
    return;
  }
  const bool bUserId = IsDigit(pId[0]);
  char idText[64] = {};
  if (!bUserId) {
    if (Q_strnicmp(pId, "PLEXO_", 6) || !strchr(args[3], ':')) {
      ConMsg("Can't ban users with ID \"%s\"\n", pId);
      return;
    }
    JoinNetworkID(args, idText, sizeof(idText) - 1);
  }

  CBaseClient *pFound = nullptr;
  const int nUserId = bUserId ? Q_atoi(pId) : -1;
  for (int i = 0; i < sv.GetClientCount() && !pFound; ++i) {
    CBaseClient *pClient = sv.GetClient(i);
    if (!IsBannableClient(pClient))
      continue;
    if (bUserId ? pClient->GetUserID() == nUserId : !Q_stricmp(pClient->GetNetworkIDString(), idText))
      pFound = pClient;
  }
  USERID_t id{};
  if (pFound) {
    id = pFound->GetNetworkID();
  } else if (bUserId) {
    ConMsg("banid:  couldn't find userid %d\n", nUserId);
    return;
  } else {
    id = *StringToNetworkID(idText);
  }

  int index = -1;
  for (int i = 0; i < g_UserFilters.Count(); ++i) {
    if (SameUser(g_UserFilters[i].userid, id)) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    if (g_UserFilters.Count() >= MAX_USERFILTERS) {
      ConMsg("banid:  user filter list is full\n");
      return;
    }
    index = g_UserFilters.AddToTail(userfilter_t{});
  }
  userfilter_t &filter = g_UserFilters[index];
  filter.banTime = flMinutes;
  filter.banEndTime = BanEndTime(flMinutes);
  filter.userid = id;

  char duration[64];
  DurationText(flMinutes, duration, sizeof(duration));
  const bool bKicked = bKick && pFound;
  FireAddBan(pFound, NetworkIDText(filter.userid), "", duration, bKicked);
  if (bKicked) {
    pFound->ClientPrintf("You have been kicked and banned %s by the server.\n", duration);
    pFound->Disconnect("Kicked and banned");
  }
}

void RemoveID_f(const CCommand &args) {
  if (args.ArgC() != 2 && args.ArgC() != 6) {
    ConMsg("Usage:  removeid < slot | uniqueid >\n");
    return;
  }
  const char *pArg = args[1];
  if (pArg[0] == '#') {
    ConMsg("Usage:  removeid < userid | uniqueid >\n");
    ConMsg("No # necessary\n");
    return;
  }
  if (!IsDigit(pArg[0])) {
    if (Q_strnicmp(pArg, "PLEXO_", 6) || !strchr(args[2], ':')) {
      ConMsg("removeid:  invalid ban ID \"%s\"\n", pArg);
      return;
    }
    char idText[64];
    Q_snprintf(idText, sizeof(idText), "%s:%s:%s", args[1], args[3], args[5]);
    for (int i = 0; i < g_UserFilters.Count(); ++i) {
      if (!Q_stricmp(NetworkIDText(g_UserFilters[i].userid), idText)) {
        g_UserFilters.Remove(i);
        ConMsg("removeid:  filter removed for %s\n", idText);
        FireRemoveBan(idText, "");
        return;
      }
    }
    ConMsg("removeid:  couldn't find %s\n", idText);
    return;
  }
  const int slot = Q_atoi(pArg);
  if (slot < 1 || slot > g_UserFilters.Count()) {
    ConMsg("removeid:  invalid slot %i\n", slot);
    return;
  }
  char idText[64];
  Q_strncpy(idText, NetworkIDText(g_UserFilters[slot - 1].userid), sizeof(idText));
  g_UserFilters.Remove(slot - 1);
  ConMsg("removeid:  filter removed for %s, ID %s\n", pArg, idText);
  FireRemoveBan(idText, "");
}

void ListID_f(const CCommand &) {
  const int count = g_UserFilters.Count();
  if (count == 0) {
    ConMsg("ID filter list: empty\n");
    return;
  }
  ConMsg(count == 1 ? "ID filter list: %i entry\n" : "ID filter list: %i entries\n", count);
  for (int i = 0; i < count; ++i) {
    const userfilter_t &f = g_UserFilters[i];
    if (f.banTime == 0.0f)
      ConMsg("%i %s : permanent\n", i + 1, NetworkIDText(f.userid));
    else
      ConMsg("%i %s : %.3f min\n", i + 1, NetworkIDText(f.userid), double(f.banTime));
  }
}

ConCommand s_addip("addip", AddIP_f, "Add an IP address to the ban list.");
ConCommand s_banip("banip", AddIP_f, "Add an IP address to the ban list.");
ConCommand s_removeip("removeip", RemoveIP_f, "Remove an IP address from the ban list.");
ConCommand s_listip("listip", ListIP_f, "List IP addresses on the ban list.");
ConCommand s_writeip("writeip", WriteIP_f, "Save the ban list to banned_ip.cfg.");
ConCommand s_banid("banid", BanID_f, "Add a user ID to the ban list.");
ConCommand s_removeid("removeid", RemoveID_f, "Remove a user ID from the ban list.");
ConCommand s_listid("listid", ListID_f, "Lists banned users.");
ConCommand s_writeid("writeid", WriteID_f, "Writes a list of permanently-banned user IDs to banned_user.cfg.");

} // namespace

bool StringToFilter(const char *pText, ipfilter_t *pFilter) {
  uint8 octets[4] = {};
  uint8 mask[4] = {};
  const char *p = pText;
  for (int i = 0; i < 4; ++i) {
    if (!IsDigit(*p)) {
      ConMsg("Bad filter address: %s\n", p);
      return false;
    }
    unsigned int value = 0;
    while (IsDigit(*p)) {
      value = value * 10 + unsigned(*p - '0');
      value &= 0xFFFFFFu; // only the low 8 bits matter; keeps long digit runs from overflowing
      ++p;
    }
    octets[i] = uint8(value);
    mask[i] = octets[i] ? 255 : 0;
    if (!*p)
      break;
    ++p; // any one separator
    if (!*p)
      break;
  }
  std::memcpy(pFilter->mask.b, mask, 4);
  std::memcpy(pFilter->compare.b, octets, 4);
  return true;
}

USERID_t *StringToNetworkID(const char *pText) {
  static USERID_t s_Id;
  s_Id = USERID_t{};
  if (!pText || !pText[0] || Q_strnicmp(pText, "PLEXO_", 6))
    return &s_Id;
  s_Id.idtype = IDTYPE_PLEXO;
  char rest[128];
  Q_strncpy(rest, pText + 6, sizeof(rest));
  CCommand tokens;
  if (tokens.Tokenize(rest) && tokens.ArgC() >= 5) {
    s_Id.uid.m_unInstance = uint16(Q_atoi(tokens[0]));
    s_Id.uid.m_unSecondHalf = uint32(Q_atoi(tokens[2]));
    s_Id.uid.m_unFirstHalf = uint32(Q_atoi(tokens[4]));
  }
  return &s_Id;
}

const char *NetworkIDText(const USERID_t &id) {
  // Shared: valid until the next call.
  static char s_Text[64];
  Q_snprintf(s_Text, sizeof(s_Text), "PLEXO_%u:%u:%u", unsigned(id.uid.m_unInstance), id.uid.m_unSecondHalf,
             id.uid.m_unFirstHalf);
  return s_Text;
}

bool Filter_ShouldDiscard(const netadr_t &adr) {
  const int mode = sv_filterban.GetInt();
  if (mode == 0)
    return false;
  uint8 octets[4];
  AddressOctets(adr, octets);
  uint32 address;
  std::memcpy(&address, octets, 4);
  const double now = Engine_Time();
  for (int i = g_IPFilters.Count() - 1; i >= 0; --i) {
    const ipfilter_t &f = g_IPFilters[i];
    if (f.compare.u32 != IPFILTER_UNREADABLE && f.banEndTime != 0.0f && now >= f.banEndTime) {
      g_IPFilters.Remove(i);
      continue;
    }
    if ((address & f.mask.u32) == f.compare.u32)
      return mode == 1;
  }
  return mode != 1;
}
