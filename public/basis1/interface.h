// Interface registry and module loading. Every module lists the singletons
// it exposes under versioned names and serves them through its exported
// CreateInterface; other modules are reached only through such factories.
#pragma once

#include "basis0/platform.h"

// Return codes of a factory.
enum { IFACE_OK = 0, IFACE_FAILED = 1 };

using CreateInterfaceFn = void *(*)(const char *pName, int *pReturnCode);
using InstantiateInterfaceFn = void *(*)();

// One static record per exposed singleton; records are pushed on the front of
// the module's list during static initialisation and never removed.
class InterfaceReg {
public:
  InterfaceReg(InstantiateInterfaceFn fn, const char *pName);

  InstantiateInterfaceFn m_CreateFn;
  const char *m_pName;
  InterfaceReg *m_pNext;
  static InterfaceReg *s_pInterfaceRegs;
};

#define EXPOSE_INTERFACE_FN(functionName, interfaceName, versionName)                                    \
  static InterfaceReg __g_Create##interfaceName##_reg(functionName, versionName)

#define EXPOSE_INTERFACE(className, interfaceName, versionName)                                          \
  static void *__Create##className##_interface() { return static_cast<interfaceName *>(new className); } \
  static InterfaceReg __g_Create##className##_reg(__Create##className##_interface, versionName)

#define EXPOSE_SINGLE_INTERFACE_GLOBALVAR(className, interfaceName, versionName, globalVarName)          \
  static void *__Create##className##interfaceName##_interface() {                                        \
    return static_cast<interfaceName *>(&globalVarName);                                                 \
  }                                                                                                      \
  static InterfaceReg __g_Create##className##interfaceName##_reg(                                        \
      __Create##className##interfaceName##_interface, versionName)

#define EXPOSE_SINGLE_INTERFACE(className, interfaceName, versionName)                                   \
  static className __g_##className##_singleton;                                                          \
  EXPOSE_SINGLE_INTERFACE_GLOBALVAR(className, interfaceName, versionName, __g_##className##_singleton)

// The module's exported factory.
DLL_EXPORT void *CreateInterface(const char *pName, int *pReturnCode);
// Walks this module's list; the record constructed last is found first.
void *CreateInterfaceInternal(const char *pName, int *pReturnCode);
CreateInterfaceFn Sys_GetFactoryThis();

class CSysModule;
// Loads a module by name: from <cwd>/bin (or <cwd> when that is bin/), then
// by the bare name; honours "-ds" and "-xlsp" name variants.
CSysModule *Sys_LoadModule(const char *pModuleName);
void Sys_UnloadModule(CSysModule *pModule);
// The module's "CreateInterface" export, or null.
CreateInterfaceFn Sys_GetFactory(CSysModule *pModule);
// Loads a module and returns its factory (null when either fails).
bool Sys_LoadInterface(const char *pModuleName, const char *pInterfaceVersionName,
                       CSysModule **pOutModule, void **pOutInterface);

// Fills this module's connection-table globals from the factories; nests by
// connection level.
void ConnectInterfaces(CreateInterfaceFn *pFactoryList, int nFactoryCount);
void DisconnectInterfaces();
void ReconnectInterface(CreateInterfaceFn factory, const char *pInterfaceName);
void ConnectBasis1Libraries(CreateInterfaceFn *pFactoryList, int nFactoryCount);
void DisconnectBasis1Libraries();
