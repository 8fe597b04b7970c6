// The version-control client, as a system that starts and reaches no
// depot yet: every file operation succeeds without doing anything.
#include "depotlib/idepotlib.h"

#include "appframework/baseappsystem.h"

namespace {
class CDepot final : public CBaseAppSystem<IDepot> {
public:
  bool FileBeforeWrite(const char *) override { return true; }
  bool FileAfterWrite(const char *) override { return true; }
  void SetChangeListName(const char *) override {}
};
} // namespace

EXPOSE_SINGLE_INTERFACE(CDepot, IDepot, DEPOT_INTERFACE_VERSION);
