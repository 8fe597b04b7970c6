// The client library's interfaces for the engine. The game's client side
// is not here yet: each operation accepts its call and does nothing, but
// for the user commands the server reads.
#include "ibaseclientdll.h"
#include "mathlib/qangle.h"
#include "usercmd/usercmd.h"

#include "basis0/dbg.h"
#include "basis1/bitbuf.h"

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
  void LevelInitPostEntity() override {}
  void LevelShutdown() override {}
  void HudVidInit() override {}
  void HudProcessInput(bool) override {}
  void HudUpdate(bool) override {}
  void HudText(const char *) override {}
  void VoiceStatus(int, int, bool) override {}
  int OnSplitScreenStateChanged() override { return 1; }
  unsigned int GetFullscreenClientDLLVPanel() override { return 0; }
  void SetBlurFade(float) override {}
  bool ShouldHideLoadingPlaque() override { return true; }
  void SearchPathsChangedAfterInstall() override {}
  void CreateMove(int, float, bool) override {}
  void ExtraMouseSample(float, bool) override {}
  // The input code keeps no commands yet, and a command missing from its
  // ring goes out as an all-zero command against an all-zero reference,
  // so the server reads a well-formed packet.
  bool WriteUsercmdDeltaToBuffer(int, bf_write *buf, int from, int to, bool) override {
    const CUserCmd zero;
    const int startBit = buf->GetNumBitsWritten();
    WriteUsercmd(buf, &zero, &zero);
    if (!buf->IsOverflowed())
      return true;
    Warning("WARNING! User command buffer overflow(%i %i), last cmd was %i bits long\n", from, to,
            buf->GetNumBitsWritten() - startBit);
    return false;
  }
  void SetCrosshairAngle(const QAngle &) override {}
  // No user message is registered yet: each is taken and dropped.
  bool DispatchUserMessage(int, bf_read &) override { return true; }

  // Demos: always allowed; no HUD or user command holds anything to keep.
  bool CanRecordDemo(char *, int) const override { return true; }
  void OnDemoRecordStart(const char *) override {}
  void OnDemoRecordStop() override {}
  void OnDemoPlaybackStart(const char *) override {}
  void OnDemoPlaybackStop() override {}
  void HudReset() override {}
  void EncodeUserCmdToBuffer(int, bf_write &, int) override {}
  void DecodeUserCmdFromBuffer(int, bf_read &, int) override {}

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
