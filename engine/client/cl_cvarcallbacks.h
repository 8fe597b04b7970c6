// Change callbacks of the client's connection settings ("name",
// "cl_cloud_settings", "rcon_address") and the pieces of the client they
// reach: the platform's user and application identity
// (seams/cl_cvarcallbacks_seam.cpp until the platform client is built) and
// the remote console client's target. Main thread only.
#pragma once

#include "basis1/netadr.h"

#include <cstdint>

class IConVar;

void CL_NameChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
void CL_CloudSettingsChanged(IConVar *pConVar, const char *pOldString, float flOldValue);
void RCon_AddressChanged(IConVar *pConVar, const char *pOldString, float flOldValue);

// The platform's name for the local user; false while the platform's user or
// friends interface is missing.
bool CL_GetPlatformUserName(char *pName, int nNameSize);
// The application's platform identifier; false while the platform's
// interfaces are missing.
bool CL_GetPlatformAppId(int *pAppId);
// The platform's identifier of the local user; false while there is none.
bool CL_GetPlatformUserID(uint64_t *pID);
// Writes an integer value at a full registry path through the UI toolkit's
// system interface.
void CL_SetRegistryInteger(const char *pPath, int nValue);

