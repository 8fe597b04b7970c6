// CBaseAppSystem<IInterface>: an application system that needs nothing and
// always starts. Modules derive their systems from it and override only the
// stages that do work.
#pragma once

#include "appframework/iappsystem.h"

template <class IInterface> class CBaseAppSystem : public IInterface {
public:
  bool Connect(CreateInterfaceFn factory) override { return true; }
  void Disconnect() override {}
  // Answers every name this module serves, so a group that created one of
  // the module's systems also finds the module's other services.
  void *QueryInterface(const char *pInterfaceName) override {
    return Sys_GetFactoryThis()(pInterfaceName, nullptr);
  }
  InitReturnVal_t Init() override { return INIT_OK; }
  void Shutdown() override {}
  const AppSystemInfo_t *GetDependencies() override { return nullptr; }
  // Services outside the engine sit below all of its tiers.
  int GetTier() override { return 0; }
  void Reconnect(CreateInterfaceFn factory, const char *pInterfaceName) override {}
};
