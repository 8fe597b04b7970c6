// The entity list's game system: the companion lists listen to the entity
// list while a level runs and are emptied when it ends; after the thinks
// of each frame the touch-check list ends stale touches.
#include "entitylist/simthinklist.h"
#include "entitylist/touchchecklist.h"

#include "gamesystems/igamesystem.h"

namespace {

class CEntityListSystem final : public CAutoGameSystemPerFrame {
public:
  CEntityListSystem() : CAutoGameSystemPerFrame("CEntityListSystem") {}

  void LevelInitPreEntity() override {
    gEntList.AddListenerEntity(&g_TouchManager);
    gEntList.AddListenerEntity(&g_SimThinkManager);
    g_TouchManager.Clear();
  }
  void LevelShutdownPostEntity() override {
    gEntList.RemoveListenerEntity(&g_TouchManager);
    gEntList.RemoveListenerEntity(&g_SimThinkManager);
    g_TouchManager.Clear();
    g_SimThinkManager.LevelShutdownPostEntity();
    EntityList_ClearPostClientMessages();
  }
  // Touches not refreshed this frame end.
  void FrameUpdatePostEntityThink() override { g_TouchManager.FrameUpdatePostEntityThink(); }
};

CEntityListSystem s_EntityListSystem;

} // namespace
