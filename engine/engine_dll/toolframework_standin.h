// The tool framework's engine-side interface as the engine group uses it.
// A stand-in serves "VTOOLFRAMEWORKVERSION002" until the tools framework
// lands.
#pragma once

#include "appframework/iappsystem.h"

#define VTOOLFRAMEWORK_INTERFACE_VERSION "VTOOLFRAMEWORKVERSION002"

class IToolFrameworkInternal : public IAppSystem {
public:
  // The server library is loaded (its factory) / about to go.
  virtual void ServerInit(CreateInterfaceFn serverFactory) = 0;
  virtual void ServerShutdown() = 0;

protected:
  ~IToolFrameworkInternal() = default;
};
