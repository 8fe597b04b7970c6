// IAppSystemGroup: the stage hooks a concrete application-system group
// supplies. CAppSystemGroup (appframework.h) calls them while it drives its
// systems through start-up and shutdown. Main thread only.
#pragma once

class IAppSystemGroup {
public:
  virtual ~IAppSystemGroup() = default;

  // Loads modules and adds systems; false aborts the start-up.
  virtual bool Create() = 0;
  // After every system is connected, before any is initialised; false aborts.
  virtual bool PreInit() = 0;
  // After every system is initialised; false aborts.
  virtual bool PostInit() = 0;
  // The run; its result is the group's run result.
  virtual int Main() = 0;
  // Before the systems are shut down.
  virtual void PreShutdown() = 0;
  // After the systems are shut down, before they are disconnected.
  virtual void PostShutdown() = 0;
  // Final clean-up, after the group's modules are released.
  virtual void Destroy() = 0;
};
