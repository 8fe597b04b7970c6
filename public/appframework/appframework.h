// CAppSystemGroup: owns a set of loaded modules and the application systems
// created from them, and drives those systems through their stages:
//
//   start-up:  create, load dependencies, connect, pre-init, init, post-init
//   shutdown:  pre-shutdown, shutdown (reverse), post-shutdown,
//              disconnect (reverse), unload modules, destroy
//
// A group is used once: constructed, Run (or Startup and later Shutdown),
// destroyed. Systems belong to their modules; the group never deletes one,
// it drops its pointers and unloads the modules. Groups nest: a factory call
// made while an inner group runs searches that group first, then its
// parents. Single-threaded: every stage runs on the caller's thread.
#pragma once

#include "appframework/iappsystem.h"
#include "appframework/iappsystemgroup.h"
#include "basis1/utldict.h"
#include "basis1/utlvector.h"

class CAppSystemDependencySets;

// The factory handed to every system's Connect: asks the current group's
// FindSystem. Sets the return code (when given) to IFACE_OK or IFACE_FAILED.
void *AppSystemCreateInterfaceFn(const char *pName, int *pReturnCode);

class CAppSystemGroup : public IAppSystemGroup {
public:
  // Stage numbers, as stored and compared by callers.
  enum AppSystemGroupStage_t {
    CREATION = 0,
    LOADING_DEPENDENCIES,
    CONNECTION,
    PREINITIALIZATION,
    INITIALIZATION,
    POSTINITIALIZATION,
    RUNNING,
    PRESHUTDOWN,
    SHUTDOWN,
    POSTSHUTDOWN,
    DISCONNECTION,
    DESTRUCTION,
  };

  explicit CAppSystemGroup(CAppSystemGroup *pParentAppSystem = nullptr);
  ~CAppSystemGroup() override;
  CAppSystemGroup(const CAppSystemGroup &) = delete;
  CAppSystemGroup &operator=(const CAppSystemGroup &) = delete;

  // Loads a module by file name once per group (names compared without
  // regard to case); the module's index, or -1 when it cannot be loaded.
  int LoadModule(const char *pDLLName);
  // Registers a factory as a module once; its index, or -1 for null.
  int LoadModule(CreateInterfaceFn factory);
  // Creates a system through the module's factory and registers it under the
  // interface name; null when it cannot be created. A name already
  // registered returns the system it names.
  IAppSystem *AddSystem(int nModuleIndex, const char *pInterfaceName);
  // Adds each {module, interface} of a list ended by an empty module name;
  // false at the first system that cannot be created.
  bool AddSystems(const AppSystemInfo_t *pSystems);
  // The object serving an interface: a system of this group registered under
  // the name, one whose QueryInterface answers it, else the parent's answer.
  void *FindSystem(const char *pInterfaceName);
  static CreateInterfaceFn GetFactory();

  // Start-up, Main, shutdown; Main's result, or -1 when start-up failed.
  int Run();
  AppSystemGroupStage_t GetCurrentStage() const { return m_nCurrentStage; }

  bool PostInit() override { return true; }
  void PreShutdown() override {}

  // The start-up stages alone: 1 when they all passed, else -1 (the stage
  // tells where it stopped).
  virtual int Startup();
  // The shutdown stages alone, undoing exactly the stages reached.
  virtual void Shutdown();
  // Loads one module file; the basis loader, searching <cwd>/bin first.
  virtual CSysModule *LoadModuleDLL(const char *pDLLName);

protected:
  // Sets the parent before the group starts (a group set up by its owner).
  void SetParentAppSystemGroup(CAppSystemGroup *pParent) { m_pParentAppSystem = pParent; }
  int OnStartup();
  void OnShutdown();
  bool LoadDependentSystems();
  bool ConnectSystems();
  InitReturnVal_t InitSystems();
  void ComputeDependencies(CAppSystemDependencySets &sets);
  void OrderSystemsByDependencies(CAppSystemDependencySets &sets);
  void UnloadAllModules();

private:
  struct LoadedModule {
    CSysModule *m_pModule;       // null for a module given as a factory
    CreateInterfaceFn m_Factory; // null for a module loaded from a file
    char *m_pModuleName;         // lower-cased copy; null for a factory
  };

  // The name a system was registered under, or null.
  const char *SystemName(int nSystemIndex) const;
  void ReportStageFailure(int nSystemIndex, const char *pStage) const;

  CUtlVector<LoadedModule> m_Modules;
  CUtlVector<IAppSystem *> m_Systems;
  CUtlDict<int> m_SystemDict;
  CAppSystemGroup *m_pParentAppSystem;
  AppSystemGroupStage_t m_nCurrentStage;
};
