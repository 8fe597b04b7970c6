// The game's precache lists: before a level's entities are created the
// precache system runs the lists through the library's handler, which
// precaches each named resource (and may record it under a resource list).
// Precache files are key-value files naming further resources. Main server
// thread only.
#pragma once

#include "assetcache/iassetcache.h"

#include <string>
#include <vector>

class CPrecacheHandler final : public IPrecacheHandler {
public:
  // With bPrecache off only the index is set (to 0); type numbers outside
  // 1 to 11 do nothing.
  void CacheResource(PrecacheResourceType_t type, const char *pName, bool bPrecache,
                     ResourceList_t hResourceList, int *pIndex = nullptr) override;

  // Every key of the precache file, in file order; keys that name no type
  // are reported and skipped, and so is a file that names itself, directly
  // or through others.
  void ParsePrecacheFile(const char *pPath, bool bPrecache, ResourceList_t hResourceList);
  // The sound scripts of one group of every physics surface: "BulletSounds",
  // "StepSounds" or "PhysicsImpactSounds".
  void PrecachePhysicsSounds(const char *pGroup, bool bPrecache, ResourceList_t hResourceList);

private:
  void ParseOpenFile(const char *pPath, bool bPrecache, ResourceList_t hResourceList);
  // The chain of files being read, outermost first.
  std::vector<std::string> m_OpenFiles;
};

// The library's handler, handed to the precache system.
CPrecacheHandler *PrecacheHandler();
