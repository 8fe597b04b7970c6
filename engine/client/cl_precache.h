// The client's precache and file-consistency services around the sign-on:
// the precache tables' change callbacks (cl_precache.cpp), and the steps
// that replay every table's callbacks, check the map's checksum, apply the
// server's pure-file whitelist and register the world model, which
// seams/cl_precache_seam.cpp answers until they exist (nothing replayed,
// every checksum accepted, no whitelist, no world registered).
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

void CL_InstallAndInvokeClientStringTableCallbacks();
bool CL_CheckCRCs(const char *pMapName);
// Fetches the whitelist from the "server_query_info" table and applies it.
void CL_FetchPureServerWhitelist();
void CL_RegisterResources();
// Makes a whitelist (or none) the one the client state applies.
void CL_ApplyPureServerWhitelist(CPureServerWhitelist *pWhitelist);
// Gives up a whitelist the client state held.
void CL_ReleasePureServerWhitelist(CPureServerWhitelist *pWhitelist);
