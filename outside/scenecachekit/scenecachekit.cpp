// The scene cache, as a system that starts and holds no scenes yet.
#include "scenecachekit/iscenecachekit.h"

#include "appframework/baseappsystem.h"

namespace {
class CSceneFileCache final : public CBaseAppSystem<ISceneFileCache> {
public:
  int GetSceneBufferSize(const char *) override { return 0; }
  bool GetSceneData(const char *, unsigned char *, int) override { return false; }
  bool GetSceneCachedData(const char *, SceneCachedData_t *) override { return false; }
  int GetSceneCachedSound(int, int) override { return -1; }
  const char *GetSceneString(int) override { return nullptr; }
  void Reload() override {}
};
} // namespace

EXPOSE_SINGLE_INTERFACE(CSceneFileCache, ISceneFileCache, SCENE_FILE_CACHE_INTERFACE_VERSION);
