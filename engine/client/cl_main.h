// The client main services: start-up, the clearing of the client's world
// between levels, the end of the sign-on and the retry of a connection.
// Player records (the user-info table's callback) are answered by
// seams/cl_main_seam.cpp until they exist.
#pragma once

#include <string>

// Connects again to the server of the current connection (a refused
// sign-on state).
void CL_RetryConnection();
// The sign-on reached the game: the level starts on the client.
void CL_OnSignonComplete();
// Change callback of the "userinfo" table: a player's record arrived.
class INetworkStringTable;
void CL_OnUserInfoTableChanged(void *pObject, INetworkStringTable *pTable, int stringNumber,
                               const char *pNewString, const void *pNewData);

// At engine start: clears every split-screen slot, reads the network rate
// from the registry, the language from cfg/language.cfg and the cloud
// preference.
void CL_StartupInit();
// A connection ended or a new map begins: per-map state of every client
// system goes, the client state is cleared.
void CL_ResetClientWorldState();
// The registry's rate text as the "rate" value (clamped to 1000..30000);
// false for an empty text.
bool CL_RateFromRegistryText(const char *pText, int *pRate);
// The letters and digits of the language file (at most 63), "unknown" when
// there are none.
std::string CL_LanguageFromConfigText(const char *pText);
