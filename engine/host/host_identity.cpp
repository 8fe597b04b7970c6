// The server's name and the launch arguments the server library reads.
#include "host_admin.h"

#include "basis1/convar.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"
#include "host.h"
#include "host_cvars.h"
#include "host_neighbours.h"

#include <memory>

namespace {
std::unique_ptr<KeyValues, KeyValuesDeleter> g_pLaunchOptions;
} // namespace

void Host_FillDefaultHostname() {
  if (hostname.IsFlagSet(FCVAR_NEVER_AS_STRING) || hostname.GetString()[0])
    return;
  const char *pUserName = Host_IsDedicatedServer() ? "" : CL_PlatformUserName();
  hostname.SetValue(pUserName && pUserName[0] ? pUserName : SV_GameDLLGetGameDescription());
}

void Host_StoreLaunchArguments(int nArgC, const char *const *ppArgV) {
  g_pLaunchOptions.reset(new KeyValues("LaunchOptions"));
  for (int i = 0; i < nArgC; ++i) {
    char key[32];
    Q_snprintf(key, sizeof(key), "Arg%d", i);
    g_pLaunchOptions->SetString(key, ppArgV[i] ? ppArgV[i] : "");
  }
}

KeyValues *Host_GetLaunchOptions() { return g_pLaunchOptions.get(); }
