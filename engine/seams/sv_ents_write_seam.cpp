// Stands in for the snapshot delta writer: no entity update is written.
#include "server/baseserver.h"

void CBaseServer::WriteDeltaEntities(CBaseClient *, CClientFrame *, CClientFrame *, bf_write &) {}
