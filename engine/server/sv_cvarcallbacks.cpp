// Change callbacks of "sv_tags", "sv_cheats" and the variables the master
// servers must hear about at once.
#include "sv_cvarcallbacks.h"

#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "console/cmd.h"
#include "server.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The items of a comma-separated list, each without its surrounding blanks,
// joined by ","; items left empty are dropped. Never longer than the input.
void NormaliseTags(const char *pTags, char *pOut, int nOutSize) {
  int used = 0;
  pOut[0] = 0;
  for (const char *pItem = pTags; *pItem;) {
    const char *pEnd = pItem;
    while (*pEnd && *pEnd != ',')
      ++pEnd;
    const char *pFirst = pItem;
    const char *pLast = pEnd;
    while (pFirst < pLast && IsBlank(*pFirst))
      ++pFirst;
    while (pLast > pFirst && IsBlank(pLast[-1]))
      --pLast;
    const int len = int(pLast - pFirst);
    if (len > 0 && used + (used ? 1 : 0) + len < nOutSize) {
      if (used)
        pOut[used++] = ',';
      memcpy(pOut + used, pFirst, size_t(len));
      used += len;
      pOut[used] = 0;
    }
    pItem = *pEnd ? pEnd + 1 : pEnd;
  }
}

} // namespace

void SV_TagsChanged(IConVar *pConVar, const char *, float) {
  static bool s_bRewriting = false;
  if (s_bRewriting)
    return;

  sv.RecalculateTags();
  if (sv.IsActive())
    Cbuf_AddText(0, "heartbeat\n");

  ConVarRef var(pConVar);
  const char *pTags = var.GetString();
  const int nSize = Q_strlen(pTags) + 1;
  CUtlVector<char> tags;
  tags.SetCount(nSize);
  NormaliseTags(pTags, tags.Base(), nSize);

  s_bRewriting = true;
  var.SetValue(tags.Base());
  s_bRewriting = false;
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
