// The collision model's calls until the map loader lands: no map is loaded.
#include "cmodel/cmodel.h"

const char *CM_EntityString() { return ""; }
int CM_NumClusters() { return 0; }
void CM_ReleaseMap() {}
void LightcacheClear(const CCommand &) {}

namespace {
class CStaticPropMgrSeam final : public IStaticPropMgrEngine {
public:
  bool Init() override { return true; }
  void Shutdown() override {}
  void LevelShutdown() override {}
};
} // namespace

IStaticPropMgrEngine *StaticPropMgr() {
  static CStaticPropMgrSeam s_Mgr;
  return &s_Mgr;
}
