// Answers for systems the socket layer consults that do not exist yet: the
// game server's time scale, split-screen play, the local server's player
// slots, the remote consoles and the dedicated-server parent connection.
#include "net/net_local.h"

float NET_ServerTimescale() { return 1.0f; }
int NET_SplitScreenUserCount() { return 1; }
bool NET_LocalServerIsSinglePlayer() { return false; }
void NET_RunRemoteConsoleFrames() {}
int NET_DedicatedChildNumber() { return 0; }
