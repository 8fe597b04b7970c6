// Stand-ins for the networking calls of the host: no sockets, single-player.
#include "net_seam.h"

namespace {
bool s_bMultiplayer = false;
} // namespace

void NET_Init(bool) {}
void NET_Shutdown() {}
void NET_SetMultiplayer(bool bMultiplayer) { s_bMultiplayer = bMultiplayer; }
bool NET_IsMultiplayer() { return s_bMultiplayer; }
void NET_ListenSocket(int, bool) {}
int NET_GetUDPPort(int) { return 27015; }
void InstallBitBufErrorHandler() {}
void PlexoSocketMgr_Init() {}
void PlexoSocketMgr_Shutdown() {}
void DTI_Term() {}
