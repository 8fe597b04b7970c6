// The entity list's game system: the companion lists listen to the entity
// list while a level runs and are emptied when it ends.
#include "entitylist/simthinklist.h"

#include "gamesystems/igamesystem.h"

namespace {

class CEntityListSystem final : public CAutoGameSystemPerFrame {
public:
  CEntityListSystem() : CAutoGameSystemPerFrame("CEntityListSystem") {}

  void LevelInitPreEntity() override { gEntList.AddListenerEntity(&g_SimThinkManager); }
  void LevelShutdownPostEntity() override {
    gEntList.RemoveListenerEntity(&g_SimThinkManager);
    g_SimThinkManager.LevelShutdownPostEntity();
  }
};

CEntityListSystem s_EntityListSystem;

} // namespace
