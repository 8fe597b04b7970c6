// Printing and setting variables from a command line, and the rules that
// refuse a set.
#include "cvar.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "client/client.h"
#include "cmd.h"
#include "host/common.h"
#include "host/host.h"
#include "host/host_systems.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int SignonState() { return GetBaseLocalClient().m_nSignonState; }

bool CheatsAllowed() {
  if (Host_IsSinglePlayerGame() || Cmd_IsRptActive() || HostSystems().DemoIsPlayingBack())
    return true;
  const ConVarRef cheats("sv_cheats", true);
  return cheats.IsValid() && cheats.GetInt() != 0;
}

// The refusals shared by typing a value and "toggle"; prints the reason.
bool RefusesSet(const ConVar *pVar, cmd_source_t source) {
  const char *pName = pVar->GetName();
  if (pVar->IsBitSet(FCVAR_SPONLY) && SignonState() > 1 && HostSystems().LocalServerMaxClients() > 1) {
    ConMsg("Can't set %s in multiplayer\n", pName);
    return true;
  }
  if (pVar->IsBitSet(FCVAR_NOTCONNECTED) && SignonState() > 1) {
    ConMsg("Can't set %s when connected\n", pName);
    return true;
  }
  if (pVar->IsBitSet(FCVAR_CHEAT) && !CheatsAllowed()) {
    ConMsg("Can't use cheat cvar %s in multiplayer, unless the server has sv_cheats set to 1.\n", pName);
    return true;
  }
  if (pVar->IsBitSet(FCVAR_REPLICATED) && !HostSystems().DemoIsPlayingBack() &&
      HostSystems().LocalServerMaxClients() == 0 && source == src_command &&
      SignonState() >= SIGNONSTATE_CONNECTED) {
    ConMsg("Can't change replicated ConVar %s from console of client, only server operator can change its value\n",
           pName);
    return true;
  }
  return false;
}

// Keeps printable text: control characters (C0, DEL and the UTF-8 encoded
// C1 range) and "~" go; nothing or only white space left is "#empty".
std::string PrintableOnly(const char *pValue) {
  std::string out;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(pValue); *p; ++p) {
    if (*p < 32 || *p == 127 || *p == '~')
      continue;
    if (*p == 0xC2 && p[1] >= 0x80 && p[1] <= 0x9F) {
      ++p;
      continue;
    }
    out += char(*p);
  }
  if (out.find_first_not_of(" \t") == std::string::npos)
    out = "#empty";
  return out;
}

} // namespace

void Cvar_SetTypedValue(ConVar *pVar, const char *pValue) {
  if (pVar->IsBitSet(FCVAR_USERINFO) && Host_IsDedicatedServer())
    return;
  std::string printable;
  if (pVar->IsBitSet(FCVAR_PRINTABLEONLY)) {
    printable = PrintableOnly(pValue);
    if (printable.size() > 1023)
      printable.resize(1023);
    pValue = printable.c_str();
  }
  if (pVar->IsBitSet(FCVAR_NEVER_AS_STRING))
    pVar->SetValue(float(atof(pValue)));
  else
    pVar->SetValue(pValue);
}

ConVar *Cvar_Command(const CCommand &command, int nSlot) {
  if (!g_pCVar || command.ArgC() == 0)
    return nullptr;
  ConVar *pVar = g_pCVar->FindVar(command[0]);
  if (!pVar)
    return nullptr;
  if (nSlot > 0 && pVar->IsBitSet(FCVAR_SS)) {
    char name[256];
    snprintf(name, sizeof(name), "%s%d", pVar->GetName(), nSlot + 1);
    pVar = g_pCVar->FindVar(name);
  }
  if (!pVar || pVar->IsBitSet(FCVAR_NOCONSOLE))
    return nullptr;

  if (command.ArgC() == 1) {
    ConVar_PrintDescription(pVar);
    return pVar;
  }
  if (RefusesSet(pVar, Cmd_Source()))
    return pVar;

  // The value as typed, without a surrounding pair of quotes or trailing
  // blanks and control characters.
  const char *pArgs = command.ArgS();
  const bool bQuoted = *pArgs == '"';
  if (bQuoted)
    ++pArgs;
  char value[1024];
  Q_strncpy(value, pArgs, sizeof(value));
  int len = int(strlen(value));
  while (len > 0 && (unsigned char)value[len - 1] < '!')
    value[--len] = '\0';
  if (bQuoted && len > 0 && value[len - 1] == '"')
    value[--len] = '\0';
  Cvar_SetTypedValue(pVar, value);
  return pVar;
}

bool Cvar_IsConsoleSettable(const char *pName) {
  ConVar *pVar = g_pCVar ? g_pCVar->FindVar(pName) : nullptr;
  if (!pVar) {
    ConMsg("%s is not a valid cvar\n", pName);
    return false;
  }
  if (pVar->IsBitSet(FCVAR_NOCONSOLE | FCVAR_UNLISTED))
    return false;
  return !RefusesSet(pVar, src_command);
}

void Cvar_GlobalChangeCallback(IConVar *pVar, const char *pOldString, float flOldValue) {
  const ConVarRef var(pVar);
  if (pOldString ? !strcmp(var.GetString(), pOldString) : var.GetFloat() == flOldValue)
    return;
  // User information, change announcements and replication to clients go
  // through the client state, game events and the server, which this
  // engine does not have yet.
}

void Cvar_InstallGlobalChangeCallback() {
  if (g_pCVar)
    g_pCVar->InstallGlobalChangeCallback(Cvar_GlobalChangeCallback);
}

void Cvar_RemoveGlobalChangeCallback() {
  if (g_pCVar)
    g_pCVar->RemoveGlobalChangeCallback(Cvar_GlobalChangeCallback);
}
