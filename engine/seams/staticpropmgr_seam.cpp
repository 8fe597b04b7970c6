// Stands in for the static-prop manager: no props, and one object under both library faces.
#include "render/staticpropmgr.h"

#include "basis1/interface.h"

namespace {

class CStaticPropMgrEngine final : public IStaticPropMgrEngine {
public:
  bool Init() override { return true; }
  void Shutdown() override {}
  void LevelShutdown() override {}
  void LevelInitClient() override {}
};

CStaticPropMgr s_StaticPropMgr;

} // namespace

IStaticPropMgrEngine *StaticPropMgr() {
  static CStaticPropMgrEngine s_Mgr;
  return &s_Mgr;
}

EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CStaticPropMgr, IStaticPropMgrClient, "StaticPropMgrClient005",
                                  s_StaticPropMgr);
EXPOSE_SINGLE_INTERFACE_GLOBALVAR(CStaticPropMgr, IStaticPropMgrServer, "StaticPropMgrServer002",
                                  s_StaticPropMgr);
