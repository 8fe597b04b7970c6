// The client library's interfaces for the engine. The game's client side
// is not here yet: each operation accepts its call and does nothing.
#include "ibaseclientdll.h"

namespace {

class CGVClient final : public IBaseClientDLL {
public:
  bool Connect(CreateInterfaceFn appSystemFactory, CGlobalVarsBase *pGlobals) override {
    m_AppSystemFactory = appSystemFactory;
    m_pGlobals = pGlobals;
    return true;
  }
  void Disconnect() override {
    m_AppSystemFactory = nullptr;
    m_pGlobals = nullptr;
  }
  int Init(CreateInterfaceFn appSystemFactory, CGlobalVarsBase *pGlobals) override {
    m_pGlobals = pGlobals;
    return 1;
  }
  void PostInit() override {}
  void Shutdown() override {}
  void LevelInitPreEntity(const char *) override {}
  ClientClass *GetAllClasses() override { return nullptr; }
  void InstallStringTableCallback(const char *) override {}
  void FrameStageNotify(ClientFrameStage_t) override {}

private:
  CreateInterfaceFn m_AppSystemFactory = nullptr;
  CGlobalVarsBase *m_pGlobals = nullptr;
};

class CClientRenderTargets final : public IClientRenderTargets {
public:
  void InitClientRenderTargets(void *pMaterialSystem, void *pHardwareConfig) override {}
  void ShutdownClientRenderTargets() override {}
};

} // namespace

EXPOSE_SINGLE_INTERFACE(CGVClient, IBaseClientDLL, CLIENT_DLL_INTERFACE_VERSION);
EXPOSE_SINGLE_INTERFACE(CClientRenderTargets, IClientRenderTargets, CLIENTRENDERTARGETS_INTERFACE_VERSION);
