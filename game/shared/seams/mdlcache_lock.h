// Stand-in for the model cache's critical section until assetcache gives
// its lock pair: model data is loaded on the calling thread, so there is
// nothing yet to hold. The sections are marked where the lock will go.
#pragma once

class CMDLCacheCriticalSection {
public:
  CMDLCacheCriticalSection() = default;
  CMDLCacheCriticalSection(const CMDLCacheCriticalSection &) = delete;
  CMDLCacheCriticalSection &operator=(const CMDLCacheCriticalSection &) = delete;
};

#define MDLCACHE_CRITICAL_SECTION() [[maybe_unused]] CMDLCacheCriticalSection mdlCacheCriticalSection
