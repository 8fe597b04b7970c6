// Registration of the library's console variables and commands: each goes
// to the service with the game flag; a variable named on the command line
// ("+name value" or "-name value") takes that value, and a replicated one
// without it takes its default, whatever a config may have left in the
// service's copy.
#include "gameinterface/gameinterface_local.h"

#include "basis0/icommandline.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "icvar.h"

namespace {

const char *CommandLineValue(const char *pName) {
  char parm[256];
  for (const char *pPrefix : {"+", "-"}) {
    Q_snprintf(parm, sizeof(parm), "%s%s", pPrefix, pName);
    if (const char *pValue = CommandLine()->ParmValue(parm, static_cast<const char *>(nullptr)))
      return pValue;
  }
  return nullptr;
}

class CGameDLL_ConVarAccessor final : public IConCommandBaseAccessor {
public:
  bool RegisterConCommandBase(ConCommandBase *pCommand) override {
    const bool bReplicated = !pCommand->IsCommand() && (pCommand->GetFlags() & FCVAR_REPLICATED);
    const char *pDefault = pCommand->IsCommand() ? nullptr : static_cast<ConVar *>(pCommand)->GetDefault();
    g_pCVar->RegisterConCommand(pCommand);
    if (pCommand->IsCommand())
      return true;
    ConVar *pVar = static_cast<ConVar *>(pCommand);
    if (const char *pValue = CommandLineValue(pCommand->GetName()))
      pVar->SetValue(pValue);
    else if (bReplicated)
      pVar->SetValue(pDefault);
    return true;
  }
};

CGameDLL_ConVarAccessor g_ConVarAccessor;

} // namespace

void InitializeServerCvars(CreateInterfaceFn) { ConVar_Register(FCVAR_GAMEDLL, &g_ConVarAccessor); }

void ShutdownServerCvars() { ConVar_Unregister(); }
