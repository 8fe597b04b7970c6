// The flag name tables and the one-line description of a variable or command.
#include "convar_local.h"

#include "basis1/strtools.h"

#include <cmath>
#include <cstdarg>

const ConVarFlagName_t g_ConVarFindFlags[CONVAR_FIND_FLAG_COUNT] = {
    {FCVAR_GAMEDLL, "GAMEDLL", "\"sv\""},
    {FCVAR_CLIENTDLL, "CLIENTDLL", "\"cl\""},
    {FCVAR_PROTECTED, "PROTECTED", "\"prot\""},
    {FCVAR_SPONLY, "SPONLY", "\"sp\""},
    {FCVAR_ARCHIVE, "ARCHIVE", "\"a\""},
    {FCVAR_NOTIFY, "NOTIFY", "\"nf\""},
    {FCVAR_USERINFO, "USERINFO", "\"user\""},
    {FCVAR_PRINTABLEONLY, "PRINTABLEONLY", "\"print\""},
    {FCVAR_UNLOGGED, "UNLOGGED", "\"log\""},
    {FCVAR_NEVER_AS_STRING, "NEVER_AS_STRING", "\"numeric\""},
    {FCVAR_REPLICATED, "REPLICATED", "\"rep\""},
    {FCVAR_CHEAT, "CHEAT", "\"cheat\""},
    {FCVAR_SS, "SS", "\"ss\""},
    {FCVAR_DEMO, "DEMO", "\"demo\""},
    {FCVAR_DONTRECORD, "DONTRECORD", "\"norecord\""},
    {FCVAR_SS_ADDED, "SS_ADDED", "\"ss_added\""},
    {FCVAR_SERVER_CAN_EXECUTE, "SERVER_CAN_EXECUTE", "\"server_can_execute\""},
    {FCVAR_CLIENTCMD_CAN_EXECUTE, "CLIENTCMD_CAN_EXECUTE", "\"clientcmd_can_execute\""},
};

const ConVarFlagDescription_t g_ConVarDescriptionFlags[CONVAR_DESCRIPTION_FLAG_COUNT] = {
    {FCVAR_GAMEDLL, "game"},
    {FCVAR_CLIENTDLL, "client"},
    {FCVAR_ARCHIVE, "archive"},
    {FCVAR_NOTIFY, "notify"},
    {FCVAR_SPONLY, "singleplayer"},
    {FCVAR_NOTCONNECTED, "notconnected"},
    {FCVAR_CHEAT, "cheat"},
    {FCVAR_REPLICATED, "replicated"},
    {FCVAR_SERVER_CAN_EXECUTE, "server_can_execute"},
    {FCVAR_CLIENTCMD_CAN_EXECUTE, "clientcmd_can_execute"},
    {FCVAR_USERINFO, "user"},
    {FCVAR_SS, "ss"},
    {FCVAR_SS_ADDED, "ss_added"},
};

namespace {

// A bounded line that formats append to.
class CDescriptionLine {
public:
  CDescriptionLine() { m_Text[0] = 0; }
  void Append(const char *pFormat, ...) FMTFUNC(2, 3) {
    va_list args;
    va_start(args, pFormat);
    const int used = Q_strlen(m_Text);
    Q_vsnprintf(m_Text + used, int(sizeof(m_Text)) - used, pFormat, args);
    va_end(args);
  }
  const char *Get() const { return m_Text; }

private:
  char m_Text[4096];
};

// A value as an integer when it is one, else as "%f".
void WriteNumber(char *pOut, int nSize, int nValue, float flValue) {
  if (std::fabs(float(nValue) - flValue) < 0.000001f)
    Q_snprintf(pOut, nSize, "%d", nValue);
  else
    ConVar_WriteFloat(pOut, nSize, flValue);
}

void AppendVariable(CDescriptionLine &line, ConVar *pVar) {
  float fMin, fMax;
  const bool bMin = pVar->GetMin(fMin);
  const bool bMax = pVar->GetMax(fMax);
  const ConVar_ServerBounded *pBounded =
      pVar->IsServerBounded() ? static_cast<const ConVar_ServerBounded *>(pVar) : nullptr;

  char number[64];
  const char *pValue;
  if (pBounded) {
    WriteNumber(number, sizeof(number), pBounded->GetInt(), pBounded->GetFloat());
    pValue = number;
  } else if (pVar->IsFlagSet(FCVAR_NEVER_AS_STRING)) {
    WriteNumber(number, sizeof(number), pVar->GetInt(), pVar->GetFloat());
    pValue = number;
  } else {
    pValue = pVar->GetString();
  }

  line.Append("\"%s\" = \"%s\"", pVar->GetName(), pValue);
  if (Q_stricmp(pValue, pVar->GetDefault()))
    line.Append(" ( def. \"%s\" )", pVar->GetDefault());
  if (bMin) {
    ConVar_WriteFloat(number, sizeof(number), fMin);
    line.Append(" min. %s", number);
  }
  if (bMax) {
    ConVar_WriteFloat(number, sizeof(number), fMax);
    line.Append(" max. %s", number);
  }
  if (pBounded && std::fabs(pBounded->GetFloat() - pVar->GetFloat()) > 0.0001f) {
    char clamped[64];
    ConVar_WriteFloat(number, sizeof(number), pVar->GetFloat(), 3);
    ConVar_WriteFloat(clamped, sizeof(clamped), pBounded->GetFloat(), 3);
    line.Append(" [%s server clamped to %s]", number, clamped);
  }
}

} // namespace

void ConVar_PrintDescription(const ConCommandBase *pVar) {
  Assert(pVar);
  if (!pVar)
    return;

  CDescriptionLine line;
  // Reading needs the variable view, which is not const.
  ConVar *pConVar = const_cast<ConCommandBase *>(pVar)->AsConVar();
  if (!pConVar)
    line.Append("\"%s\" ", pVar->GetName());
  else
    AppendVariable(line, pConVar);

  for (const ConVarFlagDescription_t &flag : g_ConVarDescriptionFlags) {
    if (pVar->IsBitSet(flag.bit))
      line.Append(" %s", flag.desc);
  }

  const char *pHelp = pVar->GetHelpText();
  if (pHelp && *pHelp)
    ConMsg("%-80s - %.80s\n", line.Get(), pHelp);
  else
    ConMsg("%-80s\n", line.Get());
}
