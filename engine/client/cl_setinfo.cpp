// "setinfo": sets a user-info value (a variable the server hears of),
// creating it when the name is new, and tells a connected server at once.
#include "client/client.h"
#include "net/netmessages_net.h"
#include "server/sv_cvars.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "icvar.h"
#include "inetchannel.h"

namespace {

void SetInfo_f(const CCommand &args) {
  if (args.ArgC() != 3) {
    ConMsg("Syntax: setinfo <key> <value>\n");
    return;
  }
  const char *pName = args[1];
  ConCommandBase *pBase = g_pCVar->FindCommandBase(pName);
  ConVar *pVar = nullptr;
  if (pBase) {
    if (pBase->IsCommand()) {
      ConMsg("Name %s is already registered as console command\n", pName);
      return;
    }
    pVar = static_cast<ConVar *>(pBase);
    if (!pVar->IsFlagSet(FCVAR_USERINFO)) {
      ConMsg("Convar %s is already registered but not as user info value\n", pName);
      return;
    }
    if (pVar->IsFlagSet(FCVAR_CHEAT) && sv_cheats.GetInt() == 0) {
      ConMsg("Convar %s is marked as cheat and cheats are off\n", pName);
      return;
    }
  } else {
    // A new value lives until the process ends, as registered variables do.
    char *pCopy = new char[Q_strlen(pName) + 1];
    Q_strncpy(pCopy, pName, Q_strlen(pName) + 1);
    pVar = new ConVar(pCopy, "", FCVAR_USERINFO, "Custom user info value");
  }
  pVar->SetValue(args[2]);
  CClientState &client = GetBaseLocalClient();
  if (client.IsConnected() && client.GetNetChannel()) {
    NET_SetConVar message(pName, pVar->GetString());
    client.GetNetChannel()->SendNetMsg(message);
  }
}

ConCommand setinfo("setinfo", SetInfo_f, "Adds a new user info value", FCVAR_CLIENTCMD_CAN_EXECUTE);

} // namespace
