// The client main services as the client state calls them. Until they
// exist seams/cl_main_seam.cpp answers: nothing is retried, nothing follows
// the end of the sign-on.
#pragma once

// Connects again to the server of the current connection (a refused
// sign-on state).
void CL_RetryConnection();
// The sign-on reached the game: the level starts on the client.
void CL_OnSignonComplete();
// Change callback of the "userinfo" table: a player's record arrived.
class INetworkStringTable;
void CL_OnUserInfoTableChanged(void *pObject, INetworkStringTable *pTable, int stringNumber,
                               const char *pNewString, const void *pNewData);
