// Change callbacks of "sv_tags", "sv_cheats" and the variables the master
// servers must hear about at once.
#include "sv_cvarcallbacks.h"

#include "basis1/convar.h"
#include "console/cmd.h"
#include "server.h"

void SV_TagsChanged(IConVar *, const char *, float) {
  sv.RebuildTagStrings();
  if (sv.IsActive())
    Cbuf_AddText(0, "heartbeat\n");
  sv.NormaliseTags();
}

void SV_CheatsChanged(IConVar *pConVar, const char *, float) {
  ConVarRef var(pConVar);
  if (var.GetInt() == 0 && g_pCVar) {
    g_pCVar->RevertFlaggedConVars(FCVAR_CHEAT);
    DevMsg("FCVAR_CHEAT cvars reverted to defaults.\n");
  }
}

// A new password or group must reach the master servers at once.
void SV_PasswordChanged(IConVar *, const char *, float) {
  if (sv.IsActive())
    Cbuf_AddText(0, "heartbeat\n");
}

void SV_HeartbeatOnChange(IConVar *, const char *, float) {
  if (sv.GetState() > ss_loading)
    Cbuf_AddText(0, "heartbeat\n");
}
