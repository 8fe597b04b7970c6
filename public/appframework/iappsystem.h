// IAppSystem: the base interface of every application system. A module
// creates its systems by versioned name through its factory; a group then
// connects them to one another, initialises them, runs and shuts them down
// in a fixed order (see appframework.h). A system belongs to its module:
// nothing deletes one through this interface. Main thread only.
#pragma once

#include "basis1/interface.h"

// Results of IAppSystem::Init.
enum InitReturnVal_t {
  INIT_FAILED = 0,
  INIT_OK = 1,
  // Failed, and asks the launcher to start the whole group again.
  INIT_RESTART = 2,
};

// One entry of a dependency list: the module file and the interface name of
// a system that must exist and start before the asking one. A list ends with
// an entry whose interface name is null or empty.
struct AppSystemInfo_t {
  const char *m_pModuleName;
  const char *m_pInterfaceName;
};

class IAppSystem {
public:
  // Looks up the interfaces this system needs through the factory (which
  // answers with the systems of the running groups). False means failure.
  virtual bool Connect(CreateInterfaceFn factory) = 0;
  // Drops what Connect acquired.
  virtual void Disconnect() = 0;
  // The object serving one of this system's own interface names, else null.
  virtual void *QueryInterface(const char *pInterfaceName) = 0;
  // Runs once every system of the group is connected.
  virtual InitReturnVal_t Init() = 0;
  // Undoes Init.
  virtual void Shutdown() = 0;
  // The systems this one needs, or null for none.
  virtual const AppSystemInfo_t *GetDependencies() = 0;
  virtual int GetTier() = 0;
  // Re-queries one named interface from a new factory and updates the
  // pointer kept for it.
  virtual void Reconnect(CreateInterfaceFn factory, const char *pInterfaceName) = 0;

protected:
  ~IAppSystem() = default;
};
