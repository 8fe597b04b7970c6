// The game server's commands about its players: "user", "users" and
// "maxplayers".
#include "server.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "host/sys.h"
#include "iservergamedll.h"

namespace {

bool ServerRunning() { return sv.IsActive(); }

void User_f(const CCommand &args) {
  if (!ServerRunning()) {
    ConMsg("Can't 'user', not running a server\n");
    return;
  }
  if (args.ArgC() != 2) {
    ConMsg("Usage: user <username / userid>\n");
    return;
  }
  // Only a number names a slot: any other text read as a number would be
  // slot 0.
  const char *pArg = args[1];
  bool bNumber = pArg[0] != 0;
  for (const char *p = pArg; *p; ++p)
    bNumber = bNumber && *p >= '0' && *p <= '9';
  const int nSlot = bNumber ? Q_atoi(pArg) : -1;
  for (int i = 0; i < sv.GetClientCount(); ++i) {
    const CBaseClient *pClient = sv.GetClient(i);
    if (!pClient->IsConnected())
      continue;
    if (pClient->GetPlayerSlot() == nSlot || !Q_strcmp(pClient->GetClientName(), args[1])) {
      ConMsg("TODO: SV_User_f.\n");
      return;
    }
  }
  ConMsg("User not in server.\n");
}

void Users_f(const CCommand &) {
  if (!ServerRunning()) {
    ConMsg("Can't 'users', not running a server\n");
    return;
  }
  ConMsg("<slot:userid:\"name\">\n");
  int nCount = 0;
  for (int i = 0; i < sv.GetClientCount(); ++i) {
    const CBaseClient *pClient = sv.GetClient(i);
    if (!pClient->IsConnected())
      continue;
    ConMsg("%i:%i:\"%s\"\n", pClient->GetPlayerSlot(), pClient->GetUserID(), pClient->GetClientName());
    ++nCount;
  }
  ConMsg("%i users\n", nCount);
}

void MaxPlayers_f(const CCommand &args) {
  if (args.ArgC() < 2) {
    ConMsg("\"maxplayers\" is \"%u\"\n", unsigned(sv.GetMaxClients()));
    if (serverGameDLL) {
      int nMin = 1, nMax = ABSOLUTE_PLAYER_LIMIT, nDefault = 1;
      if (serverGameClients)
        serverGameClients->GetPlayerLimits(nMin, nMax, nDefault);
      ConMsg("\"mininum_maxplayers\" is \"%u\"\n", unsigned(nMin));
      ConMsg("\"absolute_maxplayers\" is \"%u\"\n", unsigned(nMax));
      ConMsg("\"default_maxplayers\" is \"%u\"\n", unsigned(nDefault));
      ConMsg("\"max_splitscreen_players\" is \"%u\"\n", 1u);
    }
    return;
  }
  if (sv.IsActive()) {
    ConMsg("Cannot change maxplayers while the server is running\n");
    return;
  }
  sv.SetMaxClients(Q_atoi(args[1]));
}

ConCommand s_user("user", User_f, "Show user data.");
ConCommand s_users("users", Users_f, "Show user info for players on server.");
ConCommand s_maxplayers("maxplayers", MaxPlayers_f, "Change the maximum number of players allowed on this server.");

} // namespace
