// The engine's console-variable query object ("VCvarQuery001"). It installs
// itself in the console-variable service; until the engine decides on
// linkage, every link is allowed.
#include "appframework/baseappsystem.h"
#include "basis1/interface.h"
#include "icvar.h"

namespace {

class CCvarQuery final : public CBaseAppSystem<ICvarQuery> {
public:
  bool Connect(CreateInterfaceFn factory) override {
    m_pCVar = static_cast<ICvar *>(factory(CVAR_INTERFACE_VERSION, nullptr));
    return m_pCVar != nullptr;
  }
  InitReturnVal_t Init() override {
    m_pCVar->InstallCVarQuery(this);
    return INIT_OK;
  }
  void Shutdown() override { m_pCVar->InstallCVarQuery(nullptr); }
  void Disconnect() override { m_pCVar = nullptr; }
  int GetTier() override { return 3; }
  bool CheckConVarLinkage(ConCommandBase *pChild, ConCommandBase *pParent) override { return true; }

private:
  ICvar *m_pCVar = nullptr;
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CCvarQuery, ICvarQuery, "VCvarQuery001");
