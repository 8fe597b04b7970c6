// Stands in for what the socket layer asks of the server, split screen and split screen.
#include "net/net_local.h"

float NET_ServerTimescale() { return 1.0f; }
int NET_SplitScreenUserCount() { return 1; }
bool NET_LocalServerIsSinglePlayer() { return false; }
