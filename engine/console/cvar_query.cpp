// CCvarQuery: the engine's answer to whether the console-variable service
// may link same-named variables of different modules.
#include "appframework/baseappsystem.h"
#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/interface.h"
#include "basis1/interface_connect.h"
#include "basis1/strtools.h"
#include "cvar.h"
#include "icvar.h"

#include <cstdio>

namespace {

class CCvarQuery final : public CBaseAppSystem<ICvarQuery> {
public:
  bool Connect(CreateInterfaceFn factory) override {
    ICvar *pCvar = factory ? static_cast<ICvar *>(factory(CVAR_INTERFACE_VERSION, nullptr)) : nullptr;
    if (!pCvar)
      return false;
    pCvar->InstallCVarQuery(this);
    m_pCvar = pCvar;
    return true;
  }
  // The service must not keep a query that is about to be unloaded.
  void Disconnect() override {
    if (m_pCvar)
      m_pCvar->InstallCVarQuery(nullptr);
    m_pCvar = nullptr;
  }
  void *QueryInterface(const char *pName) override {
    return pName && !Q_stricmp(pName, "VCvarQuery001") ? static_cast<ICvarQuery *>(this) : nullptr;
  }
  InitReturnVal_t Init() override {
    if (!m_bInitialized) {
      Cvar_InstallGlobalChangeCallback();
      m_bInitialized = true;
    }
    return INIT_OK;
  }
  void Shutdown() override {
    Cvar_RemoveGlobalChangeCallback();
    m_bInitialized = false;
  }
  int GetTier() override { return 4; }
  void Reconnect(CreateInterfaceFn factory, const char *pInterfaceName) override {
    if (!factory || !pInterfaceName)
      return;
    for (int row = 0; row < kInterfaceConnectionRows; ++row)
      if (!Q_strcmp(InterfaceConnectionName(row), pInterfaceName))
        *InterfaceConnectionGlobal(row) = factory(pInterfaceName, nullptr);
  }

  bool CheckConVarLinkage(ConCommandBase *pChild, ConCommandBase *pParent) override {
    const char *pRefusal = Refusal(pChild, pParent);
    if (!pRefusal)
      return true;
    char message[512];
    snprintf(message, sizeof(message), pRefusal, pChild->GetName());
    if (g_pCVar)
      g_pCVar->ConsolePrintf("%s", message);
    return false;
  }

private:
  static const char *Refusal(const ConCommandBase *pChild, const ConCommandBase *pParent) {
    const bool bChildReplicated = pChild->IsBitSet(FCVAR_REPLICATED);
    const bool bParentReplicated = pParent->IsBitSet(FCVAR_REPLICATED);
    if (bChildReplicated) {
      if (!bParentReplicated)
        return "Both ConVars must be marked FCVAR_REPLICATED for linkage to work (%s)\n";
      if (pChild->IsBitSet(FCVAR_PROTECTED) || pParent->IsBitSet(FCVAR_PROTECTED))
        return "FCVAR_REPLICATED can't also be FCVAR_PROTECTED (%s)\n";
      if (pChild->IsCommand() || pParent->IsCommand())
        return "FCVAR_REPLICATED not valid on ConCommands (%s)\n";
      if ((pChild->IsBitSet(FCVAR_GAMEDLL) && !pParent->IsBitSet(FCVAR_CLIENTDLL)) ||
          (pChild->IsBitSet(FCVAR_CLIENTDLL) && !pParent->IsBitSet(FCVAR_GAMEDLL)))
        return "For FCVAR_REPLICATED, ConVar must be defined in client and game .dlls (%s)\n";
      return nullptr;
    }
    if (bParentReplicated)
      return "Both ConVars must be marked FCVAR_REPLICATED for linkage to work (%s)\n";
    if (pParent->IsBitSet(FCVAR_CLIENTDLL))
      return "Parent cvar in client.dll not allowed (%s)\n";
    if (pParent->IsBitSet(FCVAR_GAMEDLL))
      return "Parent cvar in server.dll not allowed (%s)\n";
    return nullptr;
  }

  bool m_bInitialized = false;
  ICvar *m_pCvar = nullptr;
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CCvarQuery, ICvarQuery, "VCvarQuery001");

ICvarQuery *Cvar_GetQuery() { return &__g_CCvarQuery_singleton; }
