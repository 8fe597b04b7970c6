// What the command system asks of the server library loader, the client and
// the demo code (the host answers through host.h). Stand-ins until those
// systems exist; tests set the stand-in state.
#pragma once

#include "host/host.h"

// The server library is loaded and the local server's player slots.
bool Host_IsServerLibraryLoaded();
int Host_LocalServerMaxClients();
bool Demo_IsPlayingBack();
// Records an executed console command into the demo being recorded.
void Demo_RecordCommand(const char *pCommandLine);
// Sends a string command to the server from the active split-screen client.
void CL_SendStringCmd(const char *pCommand);

struct CmdHostStandIn_t {
  bool bServerLibraryLoaded = false;
  int nMaxClients = 0;
  bool bPlayingDemo = false;
  void (*pfnRecordCommand)(const char *) = nullptr;
  void (*pfnSendStringCmd)(const char *) = nullptr;
};
extern CmdHostStandIn_t g_CmdHostStandIn;
