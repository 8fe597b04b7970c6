#include "sv_plexoutils.h"

#include "host/host_version.h"

#include "basis0/icommandline.h"
#include "basis1/netadr.h"

namespace {

// The statistics server named on the command line, with the engine's own
// application id; no universe, as nobody is logged on.
class CCommandLinePlexoUtils final : public IPlexoUtils {
public:
  uint32_t GetAppID() override { return static_cast<uint32_t>(Host_GetPlatformAppId()); }
  int GetConnectedUniverse() override { return 0; }
  void GetCSERIPPort(uint32_t *pIP, uint16_t *pPort) override {
    netadr_t adr;
    adr.SetFromString(CommandLine()->ParmValue("-statsserver", ""));
    *pIP = adr.GetType() == NA_IP ? adr.GetIPHostByteOrder() : 0;
    *pPort = adr.GetPort();
  }
};

CCommandLinePlexoUtils s_CommandLineUtils;
IPlexoUtils *s_pTestUtils = nullptr;

} // namespace

IPlexoUtils *PlexoUtils() {
  if (s_pTestUtils)
    return s_pTestUtils;
  const char *pServer = CommandLine()->ParmValue("-statsserver", "");
  return pServer[0] ? &s_CommandLineUtils : nullptr;
}

void PlexoUtils_SetForTest(IPlexoUtils *pUtils) { s_pTestUtils = pUtils; }
