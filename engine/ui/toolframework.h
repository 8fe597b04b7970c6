// The tools framework as the engine sees it: an application system of the
// engine group ("VTOOLFRAMEWORKVERSION002") that hears of the server
// library, and the key trap and view switch the engine frame asks of it.
// seams/toolframework_seam.cpp serves it until the tools framework lands.
// Main thread.
#pragma once

#include "appframework/iappsystem.h"
#include "inputhub/buttoncode.h"

#define VTOOLFRAMEWORK_INTERFACE_VERSION "VTOOLFRAMEWORKVERSION002"

class IToolFrameworkInternal : public IAppSystem {
public:
  // The server library is loaded (its factory) / about to go.
  virtual void ServerInit(CreateInterfaceFn serverFactory) = 0;
  virtual void ServerShutdown() = 0;
  // The same for the client library, once it is initialised / before it
  // shuts down.
  virtual void ClientInit(CreateInterfaceFn clientFactory) = 0;
  virtual void ClientShutdown() = 0;
  virtual bool InToolMode() = 0;
  virtual bool ShouldGameRenderView() = 0;
  // The topmost tool's key trap; true when it took the key.
  virtual bool TrapKey(ButtonCode_t code, bool bDown) = 0;

protected:
  ~IToolFrameworkInternal() = default;
};

IToolFrameworkInternal *ToolFramework();
void SetToolFramework(IToolFrameworkInternal *pTools); // null restores the stand-in
