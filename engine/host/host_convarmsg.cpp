// Collecting the console variables a client hands to the server.
#include "host_convarmsg.h"

#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "icvar.h"
#include "sys.h"

namespace {

// The set-variables message carries at most this many pairs.
constexpr int kMaxConVarsPerMessage = 255;

bool DiffersFromDefault(const ConVar &var) { return Q_stricmp(var.GetString(), var.GetDefault()) != 0; }

void AppendPair(HostConVarPairs_t &message, const ConVar &var) {
  HostConVarPair_t &pair = message[message.AddToTail()];
  Q_strncpy(pair.m_Name, var.GetName(), sizeof(pair.m_Name));
  Q_strncpy(pair.m_Value, Host_TrimNumberText(var.GetString()), sizeof(pair.m_Value));
}

// Calls fn on every registered variable.
template <typename Fn> void ForEachVariable(Fn fn) {
  for (int i = 0; i < g_pCVar->GetCommandBaseCount(); ++i) {
    ConCommandBase *pBase = g_pCVar->GetCommandBase(i);
    if (pBase && !pBase->IsCommand())
      fn(*static_cast<ConVar *>(pBase));
  }
}

bool PlainDecimal(const char *pText) {
  int nPlus = 0, nMinus = 0, nPoints = 0;
  for (const char *p = pText; *p; ++p) {
    if (*p == '+')
      ++nPlus;
    else if (*p == '-')
      ++nMinus;
    else if (*p == '.')
      ++nPoints;
    else if (*p < '0' || *p > '9')
      return false;
  }
  return nPlus <= 1 && nMinus <= 1 && nPoints <= 1 && !(nPlus && nMinus);
}

} // namespace

int Host_CountFlaggedVariables(int nFlags, bool bOnlyChanged) {
  int nCount = 0;
  ForEachVariable([&](ConVar &var) {
    if (var.IsFlagSet(nFlags) && (!bOnlyChanged || DiffersFromDefault(var)))
      ++nCount;
  });
  return nCount;
}

void Host_BuildConVarUpdateMessage(HostConVarPairs_t &message, int nFlags, bool bOnlyChanged) {
  if (Host_CountFlaggedVariables(nFlags, bOnlyChanged) > kMaxConVarsPerMessage)
    Sys_Error("Engine only supports 255 ConVars marked %i\n", nFlags);
  ForEachVariable([&](ConVar &var) {
    if (var.IsFlagSet(nFlags) && (!bOnlyChanged || DiffersFromDefault(var)))
      AppendPair(message, var);
  });
}

void Host_BuildSlotUserInfoMessage(int nSlot, HostConVarPairs_t &message, bool bOnlyChanged) {
  const int nWanted = nSlot == 0 ? FCVAR_USERINFO : FCVAR_USERINFO | FCVAR_SS_ADDED;
  const int nLeftOut = nSlot == 0 ? FCVAR_SS_ADDED : FCVAR_SS;
  if (Host_CountFlaggedVariables(nWanted, bOnlyChanged) == 0)
    return;
  ForEachVariable([&](ConVar &var) {
    if (!var.IsFlagSet(nWanted) || var.IsFlagSet(nLeftOut))
      return;
    if ((bOnlyChanged && !DiffersFromDefault(var)) || var.GetSplitScreenSlot() != nSlot)
      return;
    AppendPair(message, var);
  });
  if (message.Count() > kMaxConVarsPerMessage)
    Sys_Error("Engine only supports 255 ConVars marked %i\n", FCVAR_USERINFO);
}

const char *Host_TrimNumberText(const char *pText) {
  static thread_local char s_Text[256];
  Q_strncpy(s_Text, pText ? pText : "", sizeof(s_Text));
  if (!PlainDecimal(s_Text) || !strchr(s_Text, '.'))
    return s_Text;
  int nLength = Q_strlen(s_Text);
  while (nLength > 0 && s_Text[nLength - 1] == '0')
    s_Text[--nLength] = '\0';
  if (nLength > 0 && s_Text[nLength - 1] == '.') {
    if (nLength == 1)
      Q_strncpy(s_Text, "0", sizeof(s_Text));
    else
      s_Text[--nLength] = '\0';
  }
  return s_Text;
}
