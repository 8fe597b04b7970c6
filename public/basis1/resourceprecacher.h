// Connects a module's resource precaching to the precache system
// (g_pPrecacheSystem) and the resource system (g_pResourceSystem): called
// from the module's start-up and shutdown. Main thread only.
#pragma once

#include "assetcache/iassetcache.h"

// The number of precache systems a precacher may belong to.
constexpr int PRECACHE_SYSTEM_COUNT = 5;

// One named group of resources: asked by the precache system, it hands each
// of its resources, with its type, to the handler.
class IResourcePrecacher {
public:
  virtual void Cache(IPrecacheHandler *pPrecacheHandler, bool bPrecache, ResourceList_t hResourceList,
                     bool bIgnoreConditionals) = 0;
  virtual int GetPrecacheSystem() const = 0;
  virtual const char *GetName() const = 0;
  virtual IResourcePrecacher *GetNext() const = 0;
  virtual void SetNext(IResourcePrecacher *pNext) = 0;

protected:
  ~IResourcePrecacher() = default;
};

// A static precacher: construction puts it at the front of its system's
// list, which the precache system is handed at registration.
class CBaseResourcePrecacher : public IResourcePrecacher {
public:
  CBaseResourcePrecacher(int nSystem, const char *pName);
  CBaseResourcePrecacher(const CBaseResourcePrecacher &) = delete;
  CBaseResourcePrecacher &operator=(const CBaseResourcePrecacher &) = delete;

  int GetPrecacheSystem() const override { return m_nSystem; }
  const char *GetName() const override { return m_pName; }
  IResourcePrecacher *GetNext() const override { return m_pNext; }
  void SetNext(IResourcePrecacher *pNext) override { m_pNext = pNext; }

  // The newest precacher of a system; null for none or a system out of range.
  static IResourcePrecacher *First(int nSystem);

protected:
  ~CBaseResourcePrecacher() = default;

private:
  int m_nSystem;
  const char *m_pName;
  IResourcePrecacher *m_pNext = nullptr;
};

// Registers the module's resource types (once per process) and its precache
// list with its handlers (once until unregistered), with whichever of the
// two systems is present.
void RegisterResourcePrecachers();
void UnregisterResourcePrecachers();
