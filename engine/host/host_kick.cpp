// "kick" and "kickid": dropping a client from the local server by name, by
// user id or by network id.
#include "host_admin.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "client/client.h"
#include "host.h"
#include "server/server.h"

#include <cctype>
#include <cstdlib>

namespace {

constexpr int kMaxKickNameLength = 63;

// The local player of a listen server may not drop itself.
bool IsLocalPlayer(const CBaseClient &client) {
  const CClientState &local = GetBaseLocalClient();
  return !Host_IsDedicatedServer() && local.IsConnected() && client.GetPlayerSlot() == local.m_nPlayerSlot;
}

// A split-screen player goes with its parent's connection.
CBaseClient *ConnectionOwner(CBaseClient *pClient) {
  return pClient->IsSplitScreenUser() ? pClient->GetSplitScreenOwner() : pClient;
}

void Host_Kick_f(const CCommand &args) {
  if (args.ArgC() <= 1) {
    ConMsg("Usage:  kick < name >\n");
    return;
  }
  char name[kMaxKickNameLength + 1];
  Q_strncpy(name, args.ArgS(), sizeof(name));
  const int nLength = Q_strlen(name);
  // Both quotes, and only a pair of them: a lone quote stays the name.
  if (nLength >= 2 && name[0] == '"' && name[nLength - 1] == '"') {
    name[nLength - 1] = '\0';
    memmove(name, name + 1, nLength - 1);
  }
  for (int i = 0; i < sv.GetClientCount(); ++i) {
    CBaseClient *pClient = sv.GetClient(i);
    if (!pClient->IsConnected() || Q_stricmp(pClient->GetClientName(), name))
      continue;
    pClient = ConnectionOwner(pClient);
    if (IsLocalPlayer(*pClient))
      return;
    pClient->Disconnect("Kicked by %s", Host_CommandIssuerName());
    return;
  }
  ConMsg("Can't kick \"%s\", name not found\n", name);
}

// The raw argument text after the first nSkip arguments, found token by
// token so that arguments the tokenizer split without spaces (an id's
// colons) are skipped exactly. Null when the text holds nothing more.
const char *TextAfterArguments(const CCommand &args, int nSkip) {
  const char *pText = args.ArgS();
  for (int i = 1; i <= nSkip; ++i) {
    const char *pFound = strstr(pText, args[i]);
    if (!pFound)
      return nullptr;
    pText = pFound + strlen(args[i]);
    if (*pText == '"')
      ++pText;
  }
  while (*pText && isspace(static_cast<unsigned char>(*pText)))
    ++pText;
  return *pText ? pText : nullptr;
}

void Host_KickID_f(const CCommand &args) {
  if (args.ArgC() <= 1) {
    ConMsg("Usage:  kickid < userid | uniqueid > { message }\n");
    return;
  }
  const char *pId = args[1];
  const bool bUserId = isdigit(static_cast<unsigned char>(pId[0])) != 0;
  const int nUserId = bUserId ? atoi(pId) : -1;

  char networkId[128];
  int nIdArguments = 1;
  if (strchr(args[2], ':')) {
    // "PLEXO_0:1:2" comes as five tokens: the tokenizer splits at colons.
    Q_snprintf(networkId, sizeof(networkId), "%s:%s:%s", args[1], args[3], args[5]);
    nIdArguments = 5;
  } else {
    Q_strncpy(networkId, pId, sizeof(networkId));
  }
  const char *pMessage = args.ArgC() > nIdArguments + 1 ? TextAfterArguments(args, nIdArguments) : nullptr;

  for (int i = 0; i < sv.GetClientCount(); ++i) {
    CBaseClient *pClient = sv.GetClient(i);
    if (!pClient->IsConnected())
      continue;
    const bool bMatch = bUserId ? pClient->GetUserID() == nUserId
                                : !Q_stricmp(pClient->GetNetworkIDString(), networkId);
    if (!bMatch)
      continue;
    pClient = ConnectionOwner(pClient);
    if (IsLocalPlayer(*pClient) || (!bUserId && pClient->IsFakeClient()))
      return;
    if (pMessage)
      pClient->Disconnect("Kicked by %s : %s", Host_CommandIssuerName(), pMessage);
    else
      pClient->Disconnect("Kicked by %s", Host_CommandIssuerName());
    return;
  }
  if (bUserId)
    ConMsg("userid \"%d\" not found\n", nUserId);
  else
    ConMsg("uniqueid \"%s\" not found\n", networkId);
}

ConCommand kick("kick", Host_Kick_f, "Kick a player by name.");
ConCommand kickid("kickid", Host_KickID_f, "Kick a player by userid or uniqueid, with a message.");

} // namespace
