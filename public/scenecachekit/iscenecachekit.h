// The scene cache, "SceneCacheKit002" of scenecachekit: holds the compiled
// scenes of "scenes.image" and their string pool, shared by the server and
// client libraries. Main thread.
#pragma once

#include "appframework/iappsystem.h"

#define SCENE_FILE_CACHE_INTERFACE_VERSION "SceneCacheKit002"

// What the cache tells of one scene.
struct SceneCachedData_t {
  int m_nMsecs; // duration in milliseconds
  int m_nUnused;
  int m_nNumSounds;      // sounds the scene speaks
  int m_nSoundListStart; // position of its first sound in the cache's sound list
};

class ISceneFileCache : public IAppSystem {
public:
  // Size in bytes of the compiled scene, 0 when the image holds no such scene.
  virtual int GetSceneBufferSize(const char *pFilename) = 0;
  // True when the scene's bytes were copied into the buffer.
  virtual bool GetSceneData(const char *pFilename, unsigned char *pBuffer, int nBufferSize) = 0;
  // True when the scene is known; fills the summary.
  virtual bool GetSceneCachedData(const char *pFilename, SceneCachedData_t *pData) = 0;
  // String index of the scene's i-th sound name.
  virtual int GetSceneCachedSound(int nSoundListStart, int nSound) = 0;
  // The string, or null for an index the cache does not hold.
  virtual const char *GetSceneString(int nStringId) = 0;
  // Drops the cached image and reads it again.
  virtual void Reload() = 0;

protected:
  ~ISceneFileCache() = default;
};
