// Stand-ins for the systems boot_standin.h names: headless, with no frames.
#include "boot_standin.h"

#include "basis0/dbg.h"
#include "basis0/platform.h"
#include "mstdlib/random.h"
#include "sys.h"

namespace {

class CEngineStandIn final : public IEngine {
public:
  bool Load(bool bDedicated, const char *pBaseDir) override {
    m_nState = 1;
    return Sys_Init(g_AppSystemFactory, pBaseDir, nullptr, bDedicated);
  }
  void Unload() override {
    Sys_Shutdown();
    m_nState = 0;
  }
  void SetNextState(int nNextState) override {}
  int GetState() override { return m_nState; }
  // No host frames yet: the first frame asks to quit.
  void Frame() override { m_nQuitting = QUIT_TODESKTOP; }
  float GetFrameTime() override { return 0.0f; }
  double GetCurTime() override { return 0.0; }
  int GetQuitting() override { return m_nQuitting; }
  void SetQuitting(int nQuitting) override { m_nQuitting = nQuitting; }

private:
  int m_nState = 0;
  int m_nQuitting = QUIT_NOTQUITTING;
} s_Engine;

class CVideoModeStandIn final : public IVideoMode {
public:
  bool Init() override { return true; }
  void Shutdown() override {}
  bool CreateGameWindow(int, int, bool, bool) override { return true; }
};

class CGameStandIn final : public IGame {
public:
  bool Init(void *) override { return true; }
  bool Shutdown() override { return true; }
} s_Game;

} // namespace

IEngine *eng = &s_Engine;
IVideoMode *videomode = nullptr;
IGame *game = &s_Game;

void VideoMode_Create() {
  static CVideoModeStandIn s_VideoMode;
  videomode = &s_VideoMode;
}
void VideoMode_Destroy() { videomode = nullptr; }

void Host_Init(bool) { host_initialized = true; }
void Host_Shutdown() { host_initialized = false; }
void Host_ReadPreStartupConfiguration() {}

void TraceInit(const char *pInitName, const char *, int) { COM_TimestampedLog("%s", pInitName); }
void TraceShutdown(const char *, int) {}

void SV_SeedRandom(bool bInvariant) { RandomSeed(bInvariant ? 0 : static_cast<int>(Plat_MSTime())); }
