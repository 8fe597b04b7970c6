// The collision model's neighbours until their owners land: the light cache
// and the static-prop manager.
#include "cmodel/cmodel.h"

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
