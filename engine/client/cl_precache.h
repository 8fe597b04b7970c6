// The client's precache and file-consistency services around the sign-on:
// the precache tables' change callbacks (cl_precache.cpp); the steps that
// replay every table's callbacks, check the map's and the client library's
// checksums and register the world model (cl_consistency.cpp); and the
// server's pure-file whitelist (cl_purewhitelist.cpp).
#pragma once

class INetworkStringTable;
class CPureServerWhitelist;

// Change callbacks of the four precache tables: each stores the changed
// index's item in the base client state when the table is its table of
// that kind.
void CL_OnModelPrecacheChanged(void *pObject, INetworkStringTable *pTable, int stringNumber,
                               const char *pNewString, const void *pNewData);
void CL_OnGenericPrecacheChanged(void *pObject, INetworkStringTable *pTable, int stringNumber,
                                 const char *pNewString, const void *pNewData);
void CL_OnSoundPrecacheChanged(void *pObject, INetworkStringTable *pTable, int stringNumber,
                               const char *pNewString, const void *pNewData);
void CL_OnDecalPrecacheChanged(void *pObject, INetworkStringTable *pTable, int stringNumber,
                               const char *pNewString, const void *pNewData);
// The one byte of precache flags of an entry (0 without user data); any
// other length is a host error and reads as 0.
int CL_GetPrecacheUserData(INetworkStringTable *pTable, int index);

// Lets the client state install its callback on every table (or the client
// library its own) and, where that changed the table's callback, replays
// every entry through it.
void CL_InstallAndInvokeClientStringTableCallbacks();
// Against a remote server: the map must match the server's checksum (a
// host error ends the connection otherwise, except during demo playback);
// a client library that differs only warns, one that cannot be read ends
// the connection. A local server, or a server that sent no checksums,
// passes at once.
bool CL_CheckCRCs(const char *pMapName);
// In a game for several players not relayed: reads the whitelist from the
// "server_query_info" table's entry "PureServerWhitelist" and applies it,
// or applies none.
void CL_FetchPureServerWhitelist();
// The client's model 1 becomes the host's world; a host error without it.
void CL_RegisterResources();
// Makes a whitelist (or none) the one the client state applies; the client
// state takes its own reference.
void CL_ApplyPureServerWhitelist(CPureServerWhitelist *pWhitelist);
// Gives up a whitelist the client state held.
void CL_ReleasePureServerWhitelist(CPureServerWhitelist *pWhitelist);
// "The server is using sv_pure = ..." and, for a whitelist with rules, its
// listing.
void CL_PrintWhitelistInfo();
