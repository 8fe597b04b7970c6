// Stands in for server remote access: no listener exists to be told.
#include "server/sv_remoteaccess.h"

void SV_NotifyRemoteAdminUpdatePlayers() {}
