// The game's time-scale keeper: a per-frame game system that holds the
// engine's time scale at 1.
#include "gamesystems/igamesystem.h"
#include "seams/engine_server_seam.h"

namespace {

class CGameTimescale final : public CAutoGameSystemPerFrame {
public:
  CGameTimescale() : CAutoGameSystemPerFrame("CGameTimescale") {}

  bool Init() override {
    EngineServer_SetTimescale(1.0f);
    return true;
  }
  void Shutdown() override { EngineServer_SetTimescale(1.0f); }
  void LevelInitPostEntity() override { EngineServer_SetTimescale(1.0f); }
  void LevelShutdownPostEntity() override { EngineServer_SetTimescale(1.0f); }
  void FrameUpdatePostEntityThink() override {
    if (!EngineServer_IsPaused() && EngineServer_GetTimescale() != 1.0f)
      EngineServer_SetTimescale(1.0f);
  }
};

CGameTimescale g_GameTimescale;

} // namespace
