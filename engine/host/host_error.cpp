// Host errors and the end of a game: both stop the running game without
// ending the process and abandon the frame that raised them.
#include "host.h"
#include "host_recovery.h"

#include "basis1/strtools.h"
#include "ui/enginemgui.h"
#include "host_local.h"
#include "host_neighbours.h"

#include <cstdarg>

void Host_Error(const char *pFormat, ...) {
  if (g_HostStatus.bErrorActive)
    Sys_Error("Host_Error: recursively entered");
  g_HostStatus.bErrorActive = true;

  char message[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(message, sizeof(message), pFormat, args);
  va_end(args);

  if (g_HostStatus.bDedicated)
    Sys_Error("Host_Error: %s\n", message);

  SCR_EndLoadingPlaque();
  ConMsg("\nHost_Error: %s\n\n", message);
  Host_Disconnect(true);
  CL_SetDemoNum(-1);
  g_HostStatus.bErrorActive = false;

  if (hostStateRecoveryArmed)
    throw CHostRecoveryUnwind{HostRecoveryPoint::HostState};
}

void Host_EndGame(bool bShowMainMenu, const char *pFormat, ...) {
  char message[1024];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(message, sizeof(message), pFormat, args);
  va_end(args);
  ConMsg("Host_EndGame: %s\n", message);

  SCR_BlockUpdates(true);
  const int nDemoNum = CL_GetDemoNum();
  CL_SetDemoNum(-1);
  Host_Disconnect(bShowMainMenu);
  CL_SetDemoNum(nDemoNum);

  if (g_HostStatus.bDedicated)
    Sys_Error("Host_EndGame: %s\n", message);

  if (CL_GetDemoNum() != -1) {
    CL_NextDemo();
    throw CHostRecoveryUnwind{HostRecoveryPoint::Frame};
  }
  SCR_BlockUpdates(false);
  if (hostStateRecoveryArmed)
    throw CHostRecoveryUnwind{HostRecoveryPoint::HostState};
}
