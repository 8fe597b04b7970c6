// The platform's utilities as the game-statistics upload reads them. This
// build has no platform client: the utilities are absent (offline) unless
// "-statsserver <ip:port>" names a statistics server or a test installs its
// own answers.
#pragma once

#include <cstdint>

class IPlexoUtils {
public:
  virtual uint32_t GetAppID() = 0;
  virtual int GetConnectedUniverse() = 0;
  // The statistics server's IPv4 address (host byte order, 0 while unknown)
  // and port.
  virtual void GetCSERIPPort(uint32_t *pIP, uint16_t *pPort) = 0;

protected:
  ~IPlexoUtils() = default;
};

// None when the platform is offline.
IPlexoUtils *PlexoUtils();
// Replaces the answers (none: back to what the command line gives).
void PlexoUtils_SetForTest(IPlexoUtils *pUtils);
