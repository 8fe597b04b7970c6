// What the command system asks of the host, the client, the server and the
// demo code. Stand-ins until those systems exist (each replaces its part of
// this header and cmd_host_standin.cpp); tests set the stand-in state.
#pragma once

bool Host_IsSinglePlayerGame();
bool Host_IsDedicatedServer();
// The server library is loaded and the local server's player slots.
bool Host_IsServerLibraryLoaded();
int Host_LocalServerMaxClients();
bool Demo_IsPlayingBack();
// Records an executed console command into the demo being recorded.
void Demo_RecordCommand(const char *pCommandLine);
// Sends a string command to the server from the active split-screen client.
void CL_SendStringCmd(const char *pCommand);

struct CmdHostStandIn_t {
  bool bSinglePlayer = true;
  bool bDedicated = false;
  bool bServerLibraryLoaded = false;
  int nMaxClients = 0;
  bool bPlayingDemo = false;
  void (*pfnRecordCommand)(const char *) = nullptr;
  void (*pfnSendStringCmd)(const char *) = nullptr;
};
extern CmdHostStandIn_t g_CmdHostStandIn;
