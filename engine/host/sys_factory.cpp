// The engine's factory, handed to the game libraries and the engine UI: the
// running group's systems first, then the client library's interfaces.
#include "sys.h"

#include "client/cl_dll.h"

#include <initializer_list>

CreateInterfaceFn g_AppSystemFactory = nullptr;

void *EngineFactory(const char *pName, int *pReturnCode) {
  // The menu shell's factory joins once the engine UI keeps one.
  for (CreateInterfaceFn factory : {g_AppSystemFactory, ClientDLL_GetFactory()}) {
    if (!factory)
      continue;
    if (void *pInterface = factory(pName, pReturnCode))
      return pInterface;
  }
  return nullptr;
}
