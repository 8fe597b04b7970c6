// State shared by the host's start-up, configuration and level files.
#pragma once

// One controller slot in this system.
constexpr int HOST_CONFIG_SLOTS = 1;

struct HostStatus_t {
  bool bDedicated = false;
  bool bShutdownActive = false;
  bool bErrorActive = false;
  bool bConfigWriteAllowed = false;
  bool bConfigLoaded[HOST_CONFIG_SLOTS] = {};
  bool bHeapCheck = false;
  bool bPME = false;
  bool bLowViolence = false;
  int nHunkLowMark = 0;
};
extern HostStatus_t g_HostStatus;

// The registry key of this game's own settings:
// "Software\\Morvane\\Quarn\\<game folder's last component>\\Settings".
void Host_GameSettingsKey(const char *pGameDir, char *pKey, int nKeySize);
