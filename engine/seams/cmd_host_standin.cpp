// Stand-in answers for the command system until the host, server library
// loader and demo code exist.
#include "console/cmd_host.h"

CmdHostStandIn_t g_CmdHostStandIn;

bool Host_IsServerLibraryLoaded() { return g_CmdHostStandIn.bServerLibraryLoaded; }
int Host_LocalServerMaxClients() { return g_CmdHostStandIn.nMaxClients; }
bool Demo_IsPlayingBack() { return g_CmdHostStandIn.bPlayingDemo; }

void Demo_RecordCommand(const char *pCommandLine) {
  if (g_CmdHostStandIn.pfnRecordCommand)
    g_CmdHostStandIn.pfnRecordCommand(pCommandLine);
}

void CL_SendStringCmd(const char *pCommand) {
  if (g_CmdHostStandIn.pfnSendStringCmd)
    g_CmdHostStandIn.pfnSendStringCmd(pCommand);
}
